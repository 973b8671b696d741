#include "accounts/SalaryEntry.h"

#include "data/BookItems.h"
#include "data/PickLists.h"
#include "ui/AmountBoxes.h"
#include "ui/CurrencyEdit.h"
#include "ui/DateEdit.h"
#include "ui/EntryKit.h"
#include "ui/Guard.h"
#include "ui/PickTree.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using entry::named;

TjggzsForm::TjggzsForm(AppContext& ctx, QWidget* parent)
    : DeskWindow(ctx, picklists::Tree::DepartmentsWithStaff, parent),
      DateEdit1(named(new DateEdit(this), "DateEdit1")), ComboBox1(entry::pickList(this, "ComboBox1")),
      SpeedButton1(entry::settingButton(this, "SpeedButton1", QStringLiteral("工资标准设置"))),
      amounts(new AmountBoxes(this, bookitems::payItems())), CurrencyEdit1(amounts->itemBoxes[0]),
      CurrencyEdit2(amounts->itemBoxes[1]), CurrencyEdit3(amounts->itemBoxes[2]),
      CurrencyEdit4(amounts->itemBoxes[3]), CurrencyEdit5(amounts->takenOffBox),
      CurrencyEdit6(amounts->totalBox), Memo1(entry::memo(this, "Memo1", 3)),
      BitBtn1(named(new QPushButton(QStringLiteral("支付"), this), "BitBtn1")),
      BitBtn2(named(new QPushButton(QStringLiteral("退出"), this), "BitBtn2")) {
    setObjectName(QStringLiteral("TjggzsForm"));
    setWindowTitle(QStringLiteral("支付教工工资"));
    for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Edit2, DateEdit1, ComboBox1})
        w->setMinimumWidth(150);

    auto* standard = new QHBoxLayout;
    standard->setSpacing(2);
    standard->addWidget(ComboBox1, 1);
    standard->addWidget(SpeedButton1);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    addField(grid, 0, 0, QStringLiteral("工    号："), Edit1);
    addField(grid, 0, 1, QStringLiteral("教师姓名："), Edit2);
    addField(grid, 1, 0, QStringLiteral("发放日期："), DateEdit1);
    addField(grid, 1, 1, QStringLiteral("工资标准："), ComboBox1);
    grid->addLayout(standard, 1, 3);
    addAmounts(grid, 2, amounts, QStringLiteral("各项扣除："), QStringLiteral("合    计："));
    addField(grid, 5, 0, QStringLiteral("备    注："), Memo1, Qt::AlignRight | Qt::AlignTop, 3);
    grid->setRowStretch(6, 1);
    finishDesk(grid, {BitBtn1, BitBtn2});

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TjggzsForm::ComboBox1Change);
    connect(SpeedButton1, &QToolButton::clicked, this, &TjggzsForm::SpeedButton1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TjggzsForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

bool TjggzsForm::prepareAdd() {
    if (!prepareDesk() || !refillPickList(ComboBox1, picklists::salaryStandards)) return false;
    Memo1->setPlainText(QStringLiteral("支付工资"));
    DateEdit1->setDate(ctx_.today());
    amounts->clear();
    TreeView1->setFocus();
    return true;
}

SalaryPayment TjggzsForm::values() const {
    SalaryPayment p;
    p.date = DateEdit1->date();
    p.number = Edit1->text();
    p.name = Edit2->text();
    p.items = amounts->amounts();
    p.takenOff = amounts->takenOff();
    p.remark = Memo1->toPlainText();
    p.standard = ComboBox1->currentText();
    p.total = amounts->total();
    return p;
}

void TjggzsForm::SpeedButton1Click() {
    openSetting(ComboBox1, picklists::salaryStandards, [this] { emit standardsWanted(); });
}

void TjggzsForm::ComboBox1Change() {
    const QString name = ComboBox1->currentText();
    if (name.isEmpty()) return;
    guarded(ctx_.messages, [&] {
        // The deduction stays as it is; the total follows the boxes.
        if (const auto pay = bookitems::standardAmounts(ctx_.dm.ADOQ_xzgz, name, amounts->items()))
            amounts->setAmounts(*pay);
    });
}

void TjggzsForm::BitBtn1Click() {
    if (!passes(salaries::check(values()), {{"教工姓名", Edit2},
                                            {"工资标准", ComboBox1},
                                            {"基本工资", CurrencyEdit1},
                                            {"补贴", CurrencyEdit2},
                                            {"奖金", CurrencyEdit3},
                                            {"其它", CurrencyEdit4},
                                            {"扣除", CurrencyEdit5}}))
        return;
    if (!requiredDates({{DateEdit1, QStringLiteral("发放日期：")}})) return;
    if (!amounts->validate(ctx_.messages, QStringLiteral("各项扣除："))) return;
    if (!save(ctx_.dm.ADODS_jggz, [&] { salaries::store(ctx_.dm, values()); })) return;
    // Ready for the next staff member: date, standard, amounts and remark stay.
    ctx_.messages.success(booked(QStringLiteral(" 教工工资！"), Group::Forget));
}
