#include "registers/StudentQuery.h"

#include "registers/ChildEditor.h"
#include "ui/DateEdit.h"
#include "ui/EntryKit.h"
#include "ui/Guard.h"
#include "ui/Openers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <tuple>

namespace {

const char* const kColumns[21] = {nullptr,    "学号",     "姓名",     "性别",     "民族",     "家庭住址",
                                  "住宅电话", "父亲姓名", "父亲单位", "母亲姓名", "母亲单位", "父亲电话",
                                  "母亲电话", "班级名称", "介绍人",   "评语",     "收费标准", "备注",
                                  "出生年月", "入学年月", "月龄"};

QString column(int row) {
    return QString::fromUtf8(kColumns[row]);
}

// Rows whose column must equal the input; the other text rows are contains-conditions.
bool isEquals(int row) {
    return row == 3 || row == 4 || row == 13 || row == 14 || row == 16;
}

} // namespace

TxsdacxForm::TxsdacxForm(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("TxsdacxForm"));
    setWindowTitle(QStringLiteral("学生档案查询"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    CheckBox[0] = nullptr;
    for (int i = 1; i <= 20; ++i) {
        CheckBox[i] = new QCheckBox(column(i), this);
        CheckBox[i]->setObjectName(QStringLiteral("CheckBox%1").arg(i));
    }
    auto edit = [this](int n) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("Edit%1").arg(n));
        e->setMinimumWidth(150);
        return e;
    };
    auto combo = [this](int n) {
        auto* c = new QComboBox(this);
        c->setObjectName(QStringLiteral("ComboBox%1").arg(n));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMinimumContentsLength(10);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        return c;
    };
    auto date = [this](int n) {
        auto* d = new DateEdit(this);
        d->setObjectName(QStringLiteral("DateEdit%1").arg(n));
        d->setMinimumWidth(d->fontMetrics().horizontalAdvance(d->placeholderText()) + 44);
        return d;
    };

    // Created in the order of the rows, so that Enter and Tab walk them top to bottom.
    Edit1 = edit(1);
    Edit2 = edit(2);
    ComboBox1 = combo(1);
    ComboBox1->addItems({QStringLiteral("男"), QStringLiteral("女")});
    ComboBox2 = combo(2);
    ComboBox2->addItems(nationalities().mid(0, 19));
    Edit3 = edit(3);
    Edit4 = edit(4);
    Edit5 = edit(5);
    Edit6 = edit(6);
    Edit7 = edit(7);
    Edit8 = edit(8);
    Edit9 = edit(9);
    Edit10 = edit(10);
    ComboBox3 = combo(3);
    ComboBox4 = combo(4);
    Edit11 = edit(11);
    ComboBox5 = combo(5);
    Edit12 = edit(12);
    DateEdit1 = date(1);
    DateEdit2 = date(2);
    DateEdit3 = date(3);
    DateEdit4 = date(4);
    RadioButton1 = new QRadioButton(QStringLiteral("大于"), this);
    RadioButton2 = new QRadioButton(QStringLiteral("等于"), this);
    RadioButton3 = new QRadioButton(QStringLiteral("小于"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    auto* group = new QButtonGroup(this);
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3})
        group->addButton(r);
    Edit13 = edit(13);
    Edit13->setMinimumWidth(60);
    Edit13->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit13));
    Edit13->setMaxLength(9);

    QWidget* inputs[21] = {nullptr,   Edit1,  Edit2,     ComboBox1, ComboBox2, Edit3,     Edit4,
                           Edit5,     Edit6,  Edit7,     Edit8,     Edit9,     Edit10,    ComboBox3,
                           ComboBox4, Edit11, ComboBox5, Edit12,    DateEdit1, DateEdit3, Edit13};
    for (int i = 1; i <= 20; ++i)
        inputs[i]->setAccessibleName(column(i));
    DateEdit2->setAccessibleName(column(18) + QStringLiteral(" 至"));
    DateEdit4->setAccessibleName(column(19) + QStringLiteral(" 至"));

    // Ticking follows the input.
    auto follow = [](QCheckBox* box, const QString& text) { box->setChecked(!text.trimmed().isEmpty()); };
    const std::pair<QLineEdit*, int> edits[] = {
        {Edit1, 1},  {Edit2, 2},  {Edit3, 5},   {Edit4, 6},   {Edit5, 7},   {Edit6, 8},  {Edit7, 9},
        {Edit8, 10}, {Edit9, 11}, {Edit10, 12}, {Edit11, 15}, {Edit12, 17}, {Edit13, 20}};
    for (const auto& [e, n] : edits) {
        QCheckBox* box = CheckBox[n];
        connect(e, &QLineEdit::textChanged, this, [box, follow](const QString& t) { follow(box, t); });
    }
    const std::pair<QComboBox*, int> combos[] = {
        {ComboBox1, 3}, {ComboBox2, 4}, {ComboBox3, 13}, {ComboBox4, 14}, {ComboBox5, 16}};
    for (const auto& [c, n] : combos) {
        QCheckBox* box = CheckBox[n];
        connect(c, &QComboBox::currentTextChanged, this, [box, follow](const QString& t) { follow(box, t); });
    }
    const std::tuple<DateEdit*, DateEdit*, int> ranges[] = {{DateEdit1, DateEdit2, 18},
                                                            {DateEdit3, DateEdit4, 19}};
    for (const auto& [a, b, n] : ranges) {
        QCheckBox* box = CheckBox[n];
        auto both = [a, b, box] { box->setChecked(!a->isEmpty() || !b->isEmpty()); };
        connect(a, &QLineEdit::textChanged, this, both);
        connect(b, &QLineEdit::textChanged, this, both);
    }

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
    grid->setColumnMinimumWidth(2, 24);
    auto range = [this](DateEdit* a, DateEdit* b) {
        auto* h = new QHBoxLayout;
        h->addWidget(a, 1);
        h->addWidget(new QLabel(QStringLiteral("至"), this));
        h->addWidget(b, 1);
        return h;
    };
    for (int i = 1; i <= 20; ++i) {
        const int r = (i - 1) % 10, c = i <= 10 ? 0 : 3;
        grid->addWidget(CheckBox[i], r, c);
        if (i == 18)
            grid->addLayout(range(DateEdit1, DateEdit2), r, c + 1);
        else if (i == 19)
            grid->addLayout(range(DateEdit3, DateEdit4), r, c + 1);
        else if (i == 20) {
            auto* h = new QHBoxLayout;
            for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton3})
                h->addWidget(b);
            h->addWidget(Edit13, 1);
            grid->addLayout(h, r, c + 1);
        } else
            grid->addWidget(inputs[i], r, c + 1);
    }

    auto* frame = new QGroupBox(QStringLiteral("查询条件"), this);
    frame->setLayout(grid);

    std::tie(BitBtn1, BitBtn2) = entry::okCancel(this);
    connect(BitBtn1, &QPushButton::clicked, this, &TxsdacxForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* main = new QVBoxLayout(this);
    main->addWidget(frame);
    main->addLayout(buttons);
    entry::install(this);
}

void TxsdacxForm::prepare() {
    const std::pair<QComboBox*, const char*> lists[] = {{ComboBox3, "select [班级名称] from [班级]"},
                                                        {ComboBox4, "select [姓名] from [介绍人]"},
                                                        {ComboBox5, "select [标准名称] from [收费标准]"}};
    for (const auto& [box, sql] : lists) {
        box->clear();
        guarded(ctx_.messages, [&] { box->addItems(ctx_.dm.list(QString::fromUtf8(sql))); });
    }
    for (QLineEdit* e :
         {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12, Edit13})
        e->clear();
    for (QComboBox* c : {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5}) {
        c->setCurrentIndex(-1);
        c->clearEditText();
    }
    for (DateEdit* d : {DateEdit1, DateEdit2, DateEdit3, DateEdit4})
        d->clear();
    RadioButton2->setChecked(true);
    for (int i = 1; i <= 20; ++i)
        CheckBox[i]->setChecked(false);
    Edit1->setFocus();
}

bool TxsdacxForm::conditions(Filter& out) {
    Filter f;
    QWidget* const texts[21] = {nullptr,   Edit1,  Edit2,     ComboBox1, ComboBox2, Edit3,   Edit4,
                                Edit5,     Edit6,  Edit7,     Edit8,     Edit9,     Edit10,  ComboBox3,
                                ComboBox4, Edit11, ComboBox5, Edit12,    nullptr,   nullptr, nullptr};
    auto textOf = [](QWidget* w) {
        if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText().trimmed();
        return static_cast<QLineEdit*>(w)->text().trimmed();
    };
    for (int i = 1; i <= 17; ++i) {
        if (!CheckBox[i]->isChecked()) continue;
        const QString t = textOf(texts[i]);
        if (isEquals(i))
            f.addEq(column(i), t);
        else
            f.addContains(column(i), t);
    }
    const std::tuple<int, DateEdit*, DateEdit*> ranges[] = {{18, DateEdit1, DateEdit2},
                                                            {19, DateEdit3, DateEdit4}};
    for (const auto& [n, from, to] : ranges) {
        if (!CheckBox[n]->isChecked()) continue;
        if (!entry::checkDate(ctx_.messages, from, column(n)) ||
            !entry::checkDate(ctx_.messages, to, column(n)))
            return false;
        if (!from->isEmpty()) f.add(column(n), Condition::Op::Ge, from->date());
        if (!to->isEmpty()) f.add(column(n), Condition::Op::Le, to->date());
    }
    if (CheckBox[20]->isChecked()) {
        const QString t = Edit13->text().trimmed();
        if (t.isEmpty()) {
            // A month-age comparison without a number cannot be meant as "any child".
            ctx_.messages.hint(QStringLiteral("请输入要比较的月龄！"));
            Edit13->setFocus();
            return false;
        }
        const Condition::Op op = RadioButton1->isChecked()   ? Condition::Op::Gt
                                 : RadioButton3->isChecked() ? Condition::Op::Lt
                                                             : Condition::Op::Eq;
        f.add(column(20), op, t.toLongLong());
    }
    out = f;
    return true;
}

void TxsdacxForm::BitBtn1Click() {
    Filter f;
    if (!conditions(f)) return;
    Dataset& ds = ctx_.dm.ADODS_xsda;
    ds.close();
    ds.setFiltered(false);
    ds.setFilter(f);
    ds.setFiltered(!f.isEmpty());
    openers::openDataset(ctx_.messages, ds);
    accept();
}
