#include "accounts/OtherIncomeEntry.h"

#include "accounts/OtherIncomeItems.h"
#include "data/Dataset.h"
#include "data/PickLists.h"
#include "ui/CurrencyEdit.h"
#include "ui/DateEdit.h"
#include "ui/EntryKit.h"
#include "ui/Guard.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

using entry::named;

TqtszsForm::TqtszsForm(AppContext& ctx, TszxmForm& items, QWidget* parent)
    : RecordEditor(ctx, parent), DateEdit1(named(new DateEdit(this), "DateEdit1")),
      ComboBox1(entry::pickList(this, "ComboBox1")),
      SpeedButton1(entry::settingButton(this, "SpeedButton1", QStringLiteral("收支项目设置"))),
      Edit1(named(new QLineEdit(this), "Edit1")),
      CurrencyEdit1(named(new CurrencyEdit(this), "CurrencyEdit1")), Memo1(entry::memo(this, "Memo1", 3)),
      BitBtn1(named(new QPushButton(QStringLiteral("保存"), this), "BitBtn1")),
      BitBtn2(named(new QPushButton(QStringLiteral("取消"), this), "BitBtn2")), items_(items) {
    setObjectName(QStringLiteral("TqtszsForm"));
    setWindowTitle(QStringLiteral("其它收支登记"));
    SpeedButton1->setText(QStringLiteral("设置"));
    // The type is the item's: shown, never typed.
    Edit1->setReadOnly(true);
    for (QWidget* w : std::initializer_list<QWidget*>{DateEdit1, ComboBox1, Edit1, CurrencyEdit1})
        w->setMinimumWidth(180);

    auto* item = new QHBoxLayout;
    item->setSpacing(2);
    item->addWidget(ComboBox1, 1);
    item->addWidget(SpeedButton1);
    auto* grid = new QGridLayout;
    addField(grid, 0, 0, QStringLiteral("日    期："), DateEdit1);
    addField(grid, 1, 0, QStringLiteral("收支项目："), ComboBox1);
    grid->addLayout(item, 1, 1);
    addField(grid, 2, 0, QStringLiteral("类    型："), Edit1);
    addField(grid, 3, 0, QStringLiteral("金    额："), CurrencyEdit1);
    addField(grid, 4, 0, QStringLiteral("备    注："), Memo1, Qt::AlignRight | Qt::AlignTop);
    finishLayout(grid, BitBtn1, BitBtn2);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TqtszsForm::ComboBox1Change);
    connect(SpeedButton1, &QToolButton::clicked, this, &TqtszsForm::SpeedButton1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TqtszsForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    finishFields();
}

OtherBooking TqtszsForm::values() const {
    return {DateEdit1->date(), ComboBox1->currentText(), Edit1->text(), CurrencyEdit1->value(),
            Memo1->toPlainText()};
}

void TqtszsForm::fill(const OtherBooking& b) {
    {
        // The type shown is the booking's own, not looked up again.
        const QSignalBlocker block(ComboBox1);
        EntryWindow::fill(ComboBox1, b.item);
    }
    Edit1->setText(b.type);
    CurrencyEdit1->setValue(b.amount);
    Memo1->setPlainText(b.remark);
    DateEdit1->setDate(b.date);
    DateEdit1->setFocus();
}

OtherBooking TqtszsForm::blank() const {
    return {ctx_.today(), QString(), QString(), Money{}, QString()};
}

bool TqtszsForm::prepareAdd() {
    return refillPickList(ComboBox1, picklists::incomeItems) && RecordEditor::prepareAdd();
}

bool TqtszsForm::prepareEdit(const Dataset& row) {
    return refillPickList(ComboBox1, picklists::incomeItems) && RecordEditor::prepareEdit(row);
}

void TqtszsForm::ComboBox1Change() {
    Edit1->clear();
    const QString item = ComboBox1->currentText();
    if (item.isEmpty()) return;
    guarded(ctx_.messages, [&] { Edit1->setText(otherincome::itemType(ctx_.dm, item)); });
}

void TqtszsForm::SpeedButton1Click() {
    openSetting(ComboBox1, picklists::incomeItems, [this] {
        if (items_.prepareAdd()) ctx_.modal.exec(items_);
    });
}

void TqtszsForm::BitBtn1Click() {
    const OtherBooking b = values();
    if (!passes(otherincome::check(b), {{"收支项目", ComboBox1}, {"类型", Edit1}, {"金额", CurrencyEdit1}}))
        return;
    if (!requiredDates({{DateEdit1, QStringLiteral("日    期：")}})) return;
    if (!validAmounts({{CurrencyEdit1, QStringLiteral("金    额：")}})) return;
    if (save(ctx_.dm.ADODS_qtsz, [&] { otherincome::store(ctx_.dm, b, editKey()); })) accept();
}
