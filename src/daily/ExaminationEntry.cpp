#include "daily/ExaminationEntry.h"

#include "ui/DateEdit.h"
#include "ui/EntryKit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using entry::named;

TyetjsForm::TyetjsForm(AppContext& ctx, QWidget* parent)
    : DeskWindow(ctx, picklists::Tree::ClassesWithChildren, parent),
      DateEdit1(named(new DateEdit(this), "DateEdit1")), DateEdit2(named(new DateEdit(this), "DateEdit2")),
      Memo1(entry::memo(this, "Memo1", 4)),
      BitBtn2(named(new QPushButton(QStringLiteral("保存"), this), "BitBtn2")),
      BitBtn7(named(new QPushButton(QStringLiteral("退出"), this), "BitBtn7")) {
    setObjectName(QStringLiteral("TyetjsForm"));
    setWindowTitle(QStringLiteral("幼儿体检登记"));
    Edit2->setReadOnly(true);
    QLineEdit** boxes[] = {&Edit3,  &Edit4,  &Edit5,  &Edit6,  &Edit7,  &Edit8,  &Edit9,  &Edit10,
                           &Edit11, &Edit12, &Edit13, &Edit14, &Edit15, &Edit16, &Edit17, &Edit18};
    for (int i = 0; i < 16; ++i)
        *boxes[i] = named(new QLineEdit(this), QStringLiteral("Edit%1").arg(i + 3).toLatin1().constData());
    for (QLineEdit* e : QList<QLineEdit*>{Edit1, Edit2} + measures())
        e->setMinimumWidth(120);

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
    const QStringList captions = {
        QStringLiteral("身    高："), QStringLiteral("体    重："), QStringLiteral("左眼视力："),
        QStringLiteral("右眼视力："), QStringLiteral("牙 齿 数："), QStringLiteral("龋 齿 数："),
        QStringLiteral("听    力："), QStringLiteral("心    脏："), QStringLiteral("腹    部："),
        QStringLiteral("肝 功 能："), QStringLiteral("血 色 素："), QStringLiteral("肺    部："),
        QStringLiteral("胸    透："), QStringLiteral("淋 巴 结："), QStringLiteral("扁 桃 体："),
        QStringLiteral("健康评价：")};
    const QList<QLineEdit*> measured = measures();
    for (int i = 0; i < measured.size(); ++i) {
        QLineEdit* box = measured.at(i);
        const int row = 2 + i / 2, col = i % 2;
        QLabel* label = addField(grid, row, col, captions.at(i), box);
        if (col == 1) second(label);
        if (i > 1) continue;
        auto* withUnit = new QHBoxLayout;
        withUnit->setContentsMargins(0, 0, 0, 0);
        grid->removeWidget(box);
        withUnit->addWidget(box, 1);
        withUnit->addWidget(new QLabel(i == 0 ? QStringLiteral("cm") : QStringLiteral("kg"), this));
        grid->addLayout(withUnit, row, col * 2 + 1);
    }
    addField(grid, 10, 0, QStringLiteral("备    注："), Memo1, Qt::AlignRight | Qt::AlignTop, 3);
    // The tree may be taller than the boxes: the room left goes below them.
    grid->setRowStretch(11, 1);
    // Enter and Tab go through the boxes as they are read: name, number, dates, then line by line.
    entryOrder(QList<QWidget*>{Edit2, Edit1, DateEdit1, DateEdit2} +
               QList<QWidget*>(measured.begin(), measured.end()) + QList<QWidget*>{Memo1, BitBtn2, BitBtn7});
    finishDesk(grid, {BitBtn2, BitBtn7});

    connect(BitBtn2, &QPushButton::clicked, this, &TyetjsForm::BitBtn2Click);
    connect(BitBtn7, &QPushButton::clicked, this, &QDialog::reject);
}

QList<QLineEdit*> TyetjsForm::measures() const {
    return {Edit3,  Edit4,  Edit5,  Edit6,  Edit7,  Edit8,  Edit9,  Edit10,
            Edit11, Edit12, Edit13, Edit14, Edit15, Edit16, Edit17, Edit18};
}

bool TyetjsForm::prepareAdd() {
    for (QLineEdit* e : measures())
        e->clear();
    Memo1->clear();
    DateEdit1->setDate(QDate());
    DateEdit2->setDate(ctx_.today());
    return prepareDesk();
}

void TyetjsForm::picked(const picklists::Member& member) {
    DateEdit1->setDate(member.birth);
}

Examination TyetjsForm::values() const {
    Examination r;
    r.className = chosenGroup();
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
    if (!passes(examinations::check(r), {{"学生姓名", Edit2}})) return;
    // A date that cannot be read is refused before anything is closed or written.
    if (!validDates({{DateEdit1, QStringLiteral("出生日期")}, {DateEdit2, QStringLiteral("体检时间")}}))
        return;
    if (!save(ctx_.dm.ADODS_yetj, [&] { examinations::store(ctx_.dm, r); })) return;
    // The next child takes the same date, values, remark and class unless they are changed.
    ctx_.messages.success(booked(QStringLiteral(" 体检情况！"), Group::Keep));
    DateEdit1->setDate(QDate());
}
