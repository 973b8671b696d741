/*
 * Builds the payment dialog, fills it from a Commission and reads it back into one. Choosing an
 * introducer reopens the query ADOQ_xgye through commissions::showChildren, and the grid built on
 * that query shows the children found. Saving takes the boxes once through values(), checks that
 * copy and hands it to commissions::store with editKey(), where 0 means a new row. fill() opens
 * the query and done() closes it again.
 */
#include "accounts/CommissionEntry.h"

#include "data/Dataset.h"
#include "data/PickLists.h"
#include "ui/CurrencyEdit.h"
#include "ui/DatasetModel.h"
#include "ui/DateEdit.h"
#include "ui/EntryKit.h"
#include "ui/Guard.h"
#include "ui/ListGrid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using entry::named;

TzfyjsForm::TzfyjsForm(AppContext& ctx, QWidget* parent)
    : RecordEditor(ctx, parent), DateEdit1(named(new DateEdit(this), "DateEdit1")),
      ComboBox1(entry::pickList(this, "ComboBox1")),
      CurrencyEdit1(named(new CurrencyEdit(this), "CurrencyEdit1")), Memo1(entry::memo(this, "Memo1", 3)),
      DBGrid1(new ListGrid(ctx.dm.ADOQ_xgye, this)),
      BitBtn1(named(new QPushButton(QStringLiteral("保存"), this), "BitBtn1")),
      BitBtn2(named(new QPushButton(QStringLiteral("取消"), this), "BitBtn2")) {
    setObjectName(QStringLiteral("TzfyjsForm"));
    setWindowTitle(QStringLiteral("支付佣金"));
    DBGrid1->datasetModel()->setObjectName(QStringLiteral("DS_xgye"));
    DBGrid1->setUpColumns({}, {{QStringLiteral("学号"), 90}, {QStringLiteral("学生姓名"), 120}});
    DBGrid1->setMinimumSize(250, 150);
    // The grid is for looking only: without focus, Tab and clicks leave the cursor in the entry
    // boxes.
    DBGrid1->setFocusPolicy(Qt::NoFocus);
    for (QWidget* w : std::initializer_list<QWidget*>{DateEdit1, ComboBox1, CurrencyEdit1})
        w->setMinimumWidth(180);

    auto* grid = new QGridLayout;
    addField(grid, 0, 0, QStringLiteral("日    期："), DateEdit1);
    addField(grid, 1, 0, QStringLiteral("介绍人姓名："), ComboBox1);
    addField(grid, 2, 0, QStringLiteral("支付金额："), CurrencyEdit1);
    addField(grid, 3, 0, QStringLiteral("备    注："), Memo1, Qt::AlignRight | Qt::AlignTop);
    auto* children = new QLabel(QStringLiteral("附：该介绍人相关幼儿"), this);
    entry::caption(children, DBGrid1);
    auto* content = new QVBoxLayout;
    content->addLayout(grid);
    content->addWidget(children);
    content->addWidget(DBGrid1, 1);
    finishLayout(content, BitBtn1, BitBtn2);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TzfyjsForm::ComboBox1Change);
    connect(BitBtn1, &QPushButton::clicked, this, &TzfyjsForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    finishFields();
}

void TzfyjsForm::showChildren(const QVariant& introducer) {
    // The query can throw DbError, and this also runs from a combo box signal, through which Qt
    // does not support passing an exception.
    guarded(ctx_.messages, [&] { commissions::showChildren(ctx_.dm, introducer); });
}

Commission TzfyjsForm::values() const {
    return {DateEdit1->date(), ComboBox1->currentText(), CurrencyEdit1->value(), Memo1->toPlainText()};
}

void TzfyjsForm::fill(const Commission& c) {
    {
        // The children are shown once, for the introducer filled in.
        const QSignalBlocker block(ComboBox1);
        EntryWindow::fill(ComboBox1, c.introducer);
    }
    // Until an introducer is chosen the grid shows its titles and no child.
    showChildren(c.introducer.isEmpty() ? QVariant() : QVariant(c.introducer));
    CurrencyEdit1->setValue(c.amount);
    Memo1->setPlainText(c.remark);
    DateEdit1->setDate(c.date);
    DateEdit1->setFocus();
}

Commission TzfyjsForm::blank() const {
    return {ctx_.today(), QString(), Money{}, QStringLiteral("支付佣金")};
}

bool TzfyjsForm::prepareAdd() {
    // The names are read again before the base class prepares the record, so that it works with a
    // current list. If the reading fails, && stops here and the window is not prepared.
    return refillPickList(ComboBox1, picklists::introducers) && RecordEditor::prepareAdd();
}

bool TzfyjsForm::prepareEdit(const Dataset& row) {
    return refillPickList(ComboBox1, picklists::introducers) && RecordEditor::prepareEdit(row);
}

void TzfyjsForm::ComboBox1Change() {
    const QString name = ComboBox1->currentText();
    // An empty choice leaves the grid alone; fill() blocks this signal and clears the grid itself
    // by passing a null name.
    if (!name.isEmpty()) showChildren(name);
}

void TzfyjsForm::BitBtn1Click() {
    const Commission c = values();
    // The first check that fails ends the click, so nothing is written and the dialog stays open
    // with what was typed.
    if (!passes(commissions::check(c), {{"介绍人姓名", ComboBox1}, {"支付金额", CurrencyEdit1}})) return;
    if (!requiredDates({{DateEdit1, QStringLiteral("日    期：")}})) return;
    if (!validAmounts({{CurrencyEdit1, QStringLiteral("支付金额：")}})) return;
    if (save(ctx_.dm.ADODS_zfyj, [&] { commissions::store(ctx_.dm, c, editKey()); })) accept();
}

void TzfyjsForm::done(int r) {
    // The query belongs to the data module and not to this window, so it is closed by hand
    // whichever way the dialog ends.
    ctx_.dm.ADOQ_xgye.close();
    RecordEditor::done(r);
}
