#include "registers/BatchOperations.h"

#include "data/Records.h"
#include "registers/ChildEditor.h"
#include "ui/EntryKit.h"
#include "ui/Guard.h"
#include "ui/Openers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace batch {

namespace {
const QString kChildren = QStringLiteral("学生档案");
} // namespace

int changeClass(DMForm& dm, const QString& before, const QString& after) {
    return changeRows(dm, RowWrite::Kind::Update, kChildren,
                      QStringLiteral("update [学生档案] set [班级名称]=:after where [班级名称]=:before"),
                      {{QStringLiteral("after"), after}, {QStringLiteral("before"), before}},
                      {QStringLiteral("批量更改：班级名称 %1→%2").arg(before, after)});
}

int deleteChildren(DMForm& dm, const DeleteChoice& c) {
    Transaction t(dm.mainADOC);
    int n = 0;
    auto remove = [&](const QString& sql, const QVariantMap& params, const QString& which) {
        n += changeRows(dm, RowWrite::Kind::Delete, kChildren, sql, params,
                        {QStringLiteral("批量删除：") + which});
    };
    if (c.byClass)
        remove(QStringLiteral("delete from [学生档案] where [班级名称]=:bjmc"),
               {{QStringLiteral("bjmc"), c.className}}, QStringLiteral("班级名称为 ") + c.className);
    if (c.byNationality)
        remove(QStringLiteral("delete from [学生档案] where [民族]=:mz"),
               {{QStringLiteral("mz"), c.nationality}}, QStringLiteral("民族为 ") + c.nationality);
    if (c.byStandard)
        remove(QStringLiteral("delete from [学生档案] where [收费标准]=:sfbz"),
               {{QStringLiteral("sfbz"), c.standard}}, QStringLiteral("收费标准为 ") + c.standard);
    if (c.all) remove(QStringLiteral("delete from [学生档案]"), {}, QStringLiteral("所有记录"));
    t.commit();
    return n;
}

} // namespace batch

TplczForm::TplczForm(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("TplczForm"));
    setWindowTitle(QStringLiteral("批量操作"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto combo = [this](const char* name, bool editable) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->setEditable(editable);
        if (editable) c->setInsertPolicy(QComboBox::NoInsert);
        c->setMinimumContentsLength(10);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        return c;
    };
    auto check = [this](const char* name, const QString& caption) {
        auto* b = new QCheckBox(caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };

    ComboBox1 = combo("ComboBox1", false);
    ComboBox2 = combo("ComboBox2", false);
    BitBtn1 =
        new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload), QStringLiteral("批量更改"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    CheckBox1 = check("CheckBox1", QStringLiteral("班级"));
    ComboBox3 = combo("ComboBox3", true);
    CheckBox2 = check("CheckBox2", QStringLiteral("民族"));
    ComboBox4 = combo("ComboBox4", true);
    ComboBox4->addItems(nationalities());
    CheckBox3 = check("CheckBox3", QStringLiteral("收费类型"));
    ComboBox5 = combo("ComboBox5", true);
    CheckBox4 = check("CheckBox4", QStringLiteral("删除学生档案的所有记录"));
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_TrashIcon), QStringLiteral("批量删除"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    for (QPushButton* b : {BitBtn1, BitBtn2})
        b->setAutoDefault(false);
    ComboBox3->setAccessibleName(QStringLiteral("班级"));
    ComboBox4->setAccessibleName(QStringLiteral("民族"));
    ComboBox5->setAccessibleName(QStringLiteral("收费类型"));

    auto* upper = new QGroupBox(QStringLiteral("批量更改班级"), this);
    auto* u = new QHBoxLayout(upper);
    u->addWidget(entry::caption(new QLabel(QStringLiteral("将班级名称"), this), ComboBox1));
    u->addWidget(ComboBox1, 1);
    u->addWidget(entry::caption(new QLabel(QStringLiteral("更改为"), this), ComboBox2));
    u->addWidget(ComboBox2, 1);
    u->addSpacing(8);
    u->addWidget(BitBtn1);

    auto* lower = new QGroupBox(QStringLiteral("批量删除"), this);
    auto* g = new QGridLayout(lower);
    g->setColumnStretch(1, 1);
    g->addWidget(CheckBox1, 0, 0);
    g->addWidget(ComboBox3, 0, 1);
    g->addWidget(CheckBox2, 1, 0);
    g->addWidget(ComboBox4, 1, 1);
    g->addWidget(CheckBox3, 2, 0);
    g->addWidget(ComboBox5, 2, 1);
    g->addWidget(CheckBox4, 3, 0, 1, 2);
    auto* del = new QHBoxLayout;
    del->addStretch(1);
    del->addWidget(BitBtn2);
    g->addLayout(del, 4, 0, 1, 2);

    auto* main = new QVBoxLayout(this);
    main->addWidget(upper);
    main->addWidget(lower);
    main->addStretch(1);

    // Ticking follows the input of the three lists; the fourth box only by hand.
    const std::pair<QComboBox*, QCheckBox*> follows[] = {
        {ComboBox3, CheckBox1}, {ComboBox4, CheckBox2}, {ComboBox5, CheckBox3}};
    for (const auto& [c, b] : follows) {
        QCheckBox* box = b;
        connect(c, &QComboBox::currentTextChanged, this,
                [box](const QString& t) { box->setChecked(!t.trimmed().isEmpty()); });
    }
    connect(BitBtn1, &QPushButton::clicked, this, &TplczForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TplczForm::BitBtn2Click);
    entry::install(this);
}

void TplczForm::prepare() {
    QStringList classes, standards;
    guarded(ctx_.messages, [&] {
        classes = ctx_.dm.list(QStringLiteral("select [班级名称] from [班级]"));
        standards = ctx_.dm.list(QStringLiteral("select [标准名称] from [收费标准]"));
    });
    for (QComboBox* c : {ComboBox1, ComboBox2, ComboBox3}) {
        c->clear();
        c->addItems(classes);
    }
    ComboBox5->clear();
    ComboBox5->addItems(standards);
    ComboBox1->setCurrentIndex(-1);
    ComboBox2->setCurrentIndex(-1);
    for (QComboBox* c : {ComboBox3, ComboBox4, ComboBox5}) {
        c->setCurrentIndex(-1);
        c->clearEditText();
    }
    for (QCheckBox* b : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
        b->setChecked(false);
}

bool TplczForm::run(const std::function<void()>& op) {
    return openers::rewrite(ctx_.messages, ctx_.dm.ADODS_xsda, op);
}

void TplczForm::BitBtn1Click() {
    const QString before = ComboBox1->currentText().trimmed(), after = ComboBox2->currentText().trimmed();
    if (before.isEmpty()) {
        ctx_.messages.hint(QStringLiteral("更改前班级不能为空！"));
        ComboBox1->setFocus();
        return;
    }
    if (after.isEmpty()) {
        ctx_.messages.hint(QStringLiteral("更改后班级不能为空！"));
        ComboBox2->setFocus();
        return;
    }
    if (run([&] { batch::changeClass(ctx_.dm, before, after); }))
        ctx_.messages.success(QStringLiteral("批量修改完毕！"));
}

void TplczForm::BitBtn2Click() {
    batch::DeleteChoice c;
    c.byClass = CheckBox1->isChecked();
    c.className = ComboBox3->currentText().trimmed();
    c.byNationality = CheckBox2->isChecked();
    c.nationality = ComboBox4->currentText().trimmed();
    c.byStandard = CheckBox3->isChecked();
    c.standard = ComboBox5->currentText().trimmed();
    c.all = CheckBox4->isChecked();
    if (run([&] { batch::deleteChildren(ctx_.dm, c); }))
        ctx_.messages.success(QStringLiteral("批量删除完毕！"));
}
