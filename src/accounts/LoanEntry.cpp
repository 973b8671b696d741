/*
 * Edits one loan movement: fill puts a Loan into the fields, values reads it back, and the save
 * button checks and stores it. Checks run one after the other and the first refusal keeps the
 * window open with the input intact; it closes only once the save has succeeded.
 */
#include "accounts/LoanEntry.h"

#include "ui/CurrencyEdit.h"
#include "ui/DateEdit.h"
#include "ui/EntryKit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using entry::named;

// Members are built in the order the class declares them, whatever the order here; the two agree
// and should be kept so.
TjddjsForm::TjddjsForm(AppContext& ctx, QWidget* parent)
    : RecordEditor(ctx, parent), DateEdit1(named(new DateEdit(this), "DateEdit1")),
      ComboBox1(entry::pickList(this, "ComboBox1", loans::types())),
      CurrencyEdit1(named(new CurrencyEdit(this), "CurrencyEdit1")),
      Edit1(named(new QLineEdit(this), "Edit1")), Memo1(entry::memo(this, "Memo1", 3)),
      BitBtn1(named(new QPushButton(QStringLiteral("保存"), this), "BitBtn1")),
      BitBtn2(named(new QPushButton(QStringLiteral("取消"), this), "BitBtn2")) {
    setObjectName(QStringLiteral("TjddjsForm"));
    setWindowTitle(QStringLiteral("借贷登记"));
    for (QWidget* w : std::initializer_list<QWidget*>{DateEdit1, ComboBox1, CurrencyEdit1, Edit1})
        w->setMinimumWidth(200);
    auto* grid = new QGridLayout;
    addField(grid, 0, 0, QStringLiteral("日    期："), DateEdit1);
    addField(grid, 1, 0, QStringLiteral("借贷类型："), ComboBox1);
    addField(grid, 2, 0, QStringLiteral("金    额："), CurrencyEdit1);
    addField(grid, 3, 0, QStringLiteral("相关人员："), Edit1);
    addField(grid, 4, 0, QStringLiteral("备    注："), Memo1, Qt::AlignRight | Qt::AlignTop);
    finishLayout(grid, BitBtn1, BitBtn2);

    connect(BitBtn1, &QPushButton::clicked, this, &TjddjsForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    finishFields();
}

Loan TjddjsForm::values() const {
    // The order has to follow the fields of Loan. Party and remark are both strings, so swapping
    // them would still compile.
    return {DateEdit1->date(), ComboBox1->currentText(), CurrencyEdit1->value(), Edit1->text(),
            Memo1->toPlainText()};
}

void TjddjsForm::fill(const Loan& l) {
    DateEdit1->setDate(l.date);
    // The class name is needed: this class's own fill hides the inherited one.
    EntryWindow::fill(ComboBox1, l.type);
    CurrencyEdit1->setValue(l.amount);
    Edit1->setText(l.party);
    Memo1->setPlainText(l.remark);
    DateEdit1->setFocus();
}

Loan TjddjsForm::blank() const {
    // The empty type does not pass loans::check, so a new movement cannot be saved until a type is
    // chosen.
    return {ctx_.today(), QString(), Money{}, QString(), QString()};
}

void TjddjsForm::BitBtn1Click() {
    // Read once, so the values that are checked are the very ones stored.
    const Loan l = values();
    // The names match those in the refusals of loans::check and lead from a refusal to its field.
    if (!passes(loans::check(l), {{"借贷类型", ComboBox1}, {"金额", CurrencyEdit1}})) return;
    if (!requiredDates({{DateEdit1, QStringLiteral("日    期：")}})) return;
    if (!validAmounts({{CurrencyEdit1, QStringLiteral("金    额：")}})) return;
    // The key decides between the two kinds of write: 0 adds a row, another value changes that
    // row.
    if (save(ctx_.dm.ADODS_jddj, [&] { loans::store(ctx_.dm, l, editKey()); })) accept();
}
