#include "daily/ExaminationEntry.h"

#include "data/PickLists.h"
#include "ui/DateEdit.h"
#include "ui/EntryKit.h"
#include "ui/Guard.h"
#include "ui/PickTree.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using entry::named;

namespace {

QLineEdit* line(QWidget* parent, const char* name) {
    auto* e = named(new QLineEdit(parent), name);
    e->setMinimumWidth(120);
    return e;
}

} // namespace

TyetjsForm::TyetjsForm(AppContext& ctx, QWidget* parent)
    : EntryWindow(ctx, parent), TreeView1(new PickTree(this)), Edit2(line(this, "Edit2")),
      Edit1(line(this, "Edit1")), DateEdit1(named(new DateEdit(this), "DateEdit1")),
      DateEdit2(named(new DateEdit(this), "DateEdit2")), Edit3(line(this, "Edit3")),
      Edit4(line(this, "Edit4")), Edit5(line(this, "Edit5")), Edit6(line(this, "Edit6")),
      Edit7(line(this, "Edit7")), Edit8(line(this, "Edit8")), Edit9(line(this, "Edit9")),
      Edit10(line(this, "Edit10")), Edit11(line(this, "Edit11")), Edit12(line(this, "Edit12")),
      Edit13(line(this, "Edit13")), Edit14(line(this, "Edit14")), Edit15(line(this, "Edit15")),
      Edit16(line(this, "Edit16")), Edit17(line(this, "Edit17")), Edit18(line(this, "Edit18")),
      Memo1(entry::memo(this, "Memo1", 4)),
      BitBtn2(named(new QPushButton(QStringLiteral("保存"), this), "BitBtn2")),
      BitBtn7(named(new QPushButton(QStringLiteral("退出"), this), "BitBtn7")) {
    setObjectName(QStringLiteral("TyetjsForm"));
    setWindowTitle(QStringLiteral("幼儿体检登记"));
    Edit2->setReadOnly(true);
    TreeView1->setMinimumSize(170, 300);
    TreeView1->setAccessibleName(QStringLiteral("班级名称"));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    addField(grid, 0, 0, QStringLiteral("幼儿姓名："), Edit2);
    // The second box of a line keeps its distance from the first.
    auto second = [](QLabel* label) { label->setContentsMargins(18, 0, 0, 0); };
    second(addField(grid, 0, 1, QStringLiteral("学    号："), Edit1));
    addField(grid, 1, 0, QStringLiteral("出生日期："), DateEdit1);
    second(addField(grid, 1, 1, QStringLiteral("体检时间："), DateEdit2));

    // The measurements and findings two to a line, in the table's order; height and weight
    // carry their units.
    const QList<std::pair<QString, QLineEdit*>> boxes = {
        {QStringLiteral("身    高："), Edit3},  {QStringLiteral("体    重："), Edit4},
        {QStringLiteral("左眼视力："), Edit5},  {QStringLiteral("右眼视力："), Edit6},
        {QStringLiteral("牙 齿 数："), Edit7},  {QStringLiteral("龋 齿 数："), Edit8},
        {QStringLiteral("听    力："), Edit9},  {QStringLiteral("心    脏："), Edit10},
        {QStringLiteral("腹    部："), Edit11}, {QStringLiteral("肝 功 能："), Edit12},
        {QStringLiteral("血 色 素："), Edit13}, {QStringLiteral("肺    部："), Edit14},
        {QStringLiteral("胸    透："), Edit15}, {QStringLiteral("淋 巴 结："), Edit16},
        {QStringLiteral("扁 桃 体："), Edit17}, {QStringLiteral("健康评价："), Edit18}};
    for (int i = 0; i < boxes.size(); ++i) {
        const auto& [caption, box] = boxes.at(i);
        const int row = 2 + i / 2, col = i % 2;
        if (box != Edit3 && box != Edit4) {
            QLabel* label = addField(grid, row, col, caption, box);
            if (col == 1) second(label);
            continue;
        }
        auto* label = new QLabel(caption, this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (col == 1) second(label);
        entry::caption(label, box);
        auto* withUnit = new QHBoxLayout;
        withUnit->setContentsMargins(0, 0, 0, 0);
        withUnit->addWidget(box, 1);
        withUnit->addWidget(new QLabel(box == Edit3 ? QStringLiteral("cm") : QStringLiteral("kg"), this));
        grid->addWidget(label, row, col * 2);
        grid->addLayout(withUnit, row, col * 2 + 1);
    }
    addField(grid, 10, 0, QStringLiteral("备    注："), Memo1, Qt::AlignRight | Qt::AlignTop, 3);
    // The tree may be taller than the boxes: the room left goes below them.
    grid->setRowStretch(11, 1);

    auto* content = new QHBoxLayout;
    content->setSpacing(16);
    content->addWidget(TreeView1);
    content->addLayout(grid, 1);
    finishLayout(content, BitBtn2, BitBtn7);

    // Enter and Tab go through the boxes as they are read: name, number, dates, then line by line.
    QList<QWidget*> order = {Edit2, Edit1, DateEdit1, DateEdit2};
    for (QLineEdit* e : measures())
        order << e;
    order << Memo1;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    connect(TreeView1, &PickTree::memberChosen, this, &TyetjsForm::childPicked);
    connect(BitBtn2, &QPushButton::clicked, this, &TyetjsForm::BitBtn2Click);
    connect(BitBtn7, &QPushButton::clicked, this, &QDialog::reject);
    finishFields();
}

QList<QLineEdit*> TyetjsForm::measures() const {
    return {Edit3,  Edit4,  Edit5,  Edit6,  Edit7,  Edit8,  Edit9,  Edit10,
            Edit11, Edit12, Edit13, Edit14, Edit15, Edit16, Edit17, Edit18};
}

bool TyetjsForm::prepareAdd() {
    for (QLineEdit* e : measures())
        e->clear();
    Edit1->clear();
    Edit2->clear();
    Memo1->clear();
    DateEdit1->setDate(QDate());
    DateEdit2->setDate(ctx_.today());
    QList<picklists::Group> groups;
    if (!guarded(ctx_.messages, [&] { groups = picklists::classesWithChildren(ctx_.dm); })) return false;
    TreeView1->setGroups(groups);
    class_.clear();
    AddMode = true;
    return true;
}

void TyetjsForm::childPicked(const QString& className, const QString& name) {
    Edit2->setText(name);
    class_ = className;
    examinations::ChildFacts facts;
    guarded(ctx_.messages, [&] { facts = examinations::lookUp(ctx_.dm, name); });
    Edit1->setText(facts.number);
    DateEdit1->setDate(facts.birth);
}

Examination TyetjsForm::values() const {
    Examination r;
    r.className = class_;
    r.number = Edit1->text();
    r.name = Edit2->text();
    r.birth = DateEdit1->date();
    r.examined = DateEdit2->date();
    QString* texts[] = {&r.height,    &r.weight,     &r.leftEye, &r.rightEye,  &r.teeth,       &r.decayed,
                        &r.hearing,   &r.heart,      &r.abdomen, &r.liver,     &r.haemoglobin, &r.lungs,
                        &r.chestXray, &r.lymphNodes, &r.tonsils, &r.assessment};
    const QList<QLineEdit*> boxes = measures();
    for (int i = 0; i < boxes.size(); ++i)
        *texts[i] = boxes.at(i)->text();
    r.remark = Memo1->toPlainText();
    return r;
}

void TyetjsForm::BitBtn2Click() {
    const Examination r = values();
    if (const Check refused = examinations::check(r)) {
        ctx_.messages.warning(QStringLiteral("提示信息"), refused->message);
        Edit2->setFocus();
        return;
    }
    // A date that cannot be read is refused before anything is closed or written.
    if (!validDates({{DateEdit1, QStringLiteral("出生日期")}, {DateEdit2, QStringLiteral("体检时间")}}))
        return;
    if (!save(ctx_.dm.ADODS_yetj, [&] { examinations::store(ctx_.dm, r); })) return;
    ctx_.messages.success(QStringLiteral("已成功录入 ") + r.name.trimmed() + QStringLiteral(" 体检情况！"));
    // The next child takes the same date, values and remark unless they are changed.
    Edit1->clear();
    Edit2->clear();
    DateEdit1->setDate(QDate());
    TreeView1->setFocus();
}
