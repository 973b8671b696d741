#include "daily/DailyWorkEditor.h"

#include "data/DMForm.h"
#include "ui/DateEdit.h"
#include "ui/EntryKit.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using entry::named;

TrcgzsForm::TrcgzsForm(AppContext& ctx, QWidget* parent)
    : RecordEditor(ctx, parent), DateEdit1(named(new DateEdit(this), "DateEdit1")),
      Edit1(named(new QLineEdit(this), "Edit1")), Edit2(named(new QLineEdit(this), "Edit2")),
      Edit3(named(new QLineEdit(this), "Edit3")), Memo1(entry::memo(this, "Memo1", 8)),
      BitBtn1(named(new QPushButton(QStringLiteral("保存"), this), "BitBtn1")),
      BitBtn2(named(new QPushButton(QStringLiteral("取消"), this), "BitBtn2")) {
    setObjectName(QStringLiteral("TrcgzsForm"));
    setWindowTitle(QStringLiteral("日常工作安排"));
    Edit1->setMinimumWidth(360);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* grid = new QGridLayout;
    addField(grid, 0, 0, QStringLiteral("日    期："), DateEdit1);
    addField(grid, 1, 0, QStringLiteral("工作主题："), Edit1);
    addField(grid, 2, 0, QStringLiteral("负 责 人："), Edit2);
    addField(grid, 3, 0, QStringLiteral("联系电话："), Edit3);
    addField(grid, 4, 0, QStringLiteral("具体安排："), Memo1, Qt::AlignRight | Qt::AlignTop);
    finishLayout(grid, BitBtn1, BitBtn2);

    connect(BitBtn1, &QPushButton::clicked, this, &TrcgzsForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    finishFields();
}

DailyWork TrcgzsForm::values() const {
    return {DateEdit1->date(), Edit1->text(), Edit2->text(), Edit3->text(), Memo1->toPlainText()};
}

void TrcgzsForm::fill(const DailyWork& r) {
    DateEdit1->setDate(r.day);
    Edit1->setText(r.subject);
    Edit2->setText(r.person);
    Edit3->setText(r.phone);
    Memo1->setPlainText(r.plan);
    DateEdit1->setFocus();
}

bool TrcgzsForm::prepareAdd() {
    RecordEditor::prepareAdd();
    DateEdit1->setDate(ctx_.today());
    return true;
}

void TrcgzsForm::BitBtn1Click() {
    const DailyWork r = values();
    if (!passes(dailywork::check(r), {{"工作主题", Edit1}, {"日期", DateEdit1}})) return;
    if (save(ctx_.dm.ADODS_rcgz, [&] { dailywork::store(ctx_.dm, r, editKey()); })) accept();
}
