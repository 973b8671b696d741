/*
 * Runs the fee desk, from choosing a child to the printed receipt. The fee standard picked in
 * ComboBox1 fills the amount boxes, which the operator may then change, so values() and receipt()
 * read the boxes and not the standard. BitBtn1Click checks the booking, tries out the receipt,
 * writes the booking, and prepares the receipt again with its number. BitBtn2Click prints from the
 * boxes alone and books nothing.
 */
#include "accounts/FeeEntry.h"

#include "data/DMForm.h"
#include "data/PickLists.h"
#include "data/ReceiptNumbers.h"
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

namespace {
const QString kRefund = QStringLiteral("退    费：");
} // namespace

TyesfsForm::TyesfsForm(AppContext& ctx, QWidget* parent)
    : DeskWindow(ctx, picklists::Tree::ClassesWithChildren, parent),
      DateEdit1(named(new DateEdit(this), "DateEdit1")),
      amounts(new AmountBoxes(this, bookitems::feeItems())), Memo1(entry::memo(this, "Memo1", 3)),
      BitBtn1(named(new QPushButton(QStringLiteral("收费"), this), "BitBtn1")),
      BitBtn2(named(new QPushButton(QStringLiteral("打印"), this), "BitBtn2")),
      BitBtn3(named(new QPushButton(QStringLiteral("退出"), this), "BitBtn3")) {
    setObjectName(QStringLiteral("TyesfsForm"));
    setWindowTitle(QStringLiteral("幼儿收退费"));
    TreeView1->setMinimumSize(190, 420);
    Edit2->setReadOnly(true);
    amounts->setObjectName(QStringLiteral("amounts"));
    auto* standard = new QWidget(this);
    ComboBox1 = entry::pickList(standard, "ComboBox1");
    SpeedButton1 = entry::settingButton(standard, "SpeedButton1", QStringLiteral("收费标准设置"));
    auto* standardRow = new QHBoxLayout(standard);
    standardRow->setContentsMargins(0, 0, 0, 0);
    standardRow->setSpacing(2);
    standardRow->addWidget(ComboBox1, 1);
    standardRow->addWidget(SpeedButton1);
    // Qt makes buttons in a dialog auto-default, so Enter in a box could press one of them; here
    // that could book a fee by accident.
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3})
        b->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    grid->setColumnMinimumWidth(2, 110);
    addField(grid, 0, 0, QStringLiteral("收费日期："), DateEdit1);
    addField(grid, 0, 1, QStringLiteral("学    号："), Edit1);
    addField(grid, 1, 0, QStringLiteral("幼儿姓名："), Edit2);
    QLabel* standardLabel = addField(grid, 1, 1, QStringLiteral("收费标准："), standard);
    // The label was tied to the container of combo box and button; the name is taken off the
    // container and the caption given to the combo box, which is what receives the focus.
    standard->setAccessibleName(QString());
    entry::caption(standardLabel, ComboBox1);
    // The refund in red.
    addAmounts(grid, 2, amounts, kRefund, QStringLiteral("收费合计："))
        ->setStyleSheet(QStringLiteral("color: red;"));
    amounts->takenOffBox->setStyleSheet(QStringLiteral("color: red;"));
    // The items stand two to a row from row 2, an odd one taking a row of its own. Ten items give
    // 2 + 11 / 2 = 7, so the remark goes to row 8 and the stretch to row 9.
    const int last = 2 + int(amounts->items().size() + 1) / 2;
    addField(grid, last + 1, 0, QStringLiteral("备    注："), Memo1, Qt::AlignRight | Qt::AlignTop, 3);
    for (QWidget* w : std::initializer_list<QWidget*>{DateEdit1, Edit1, Edit2, standard})
        w->setMinimumWidth(150);
    grid->setRowStretch(last + 2, 1);
    // The order is built from the item boxes themselves, so it follows the list of fee items when
    // that changes.
    QList<QWidget*> order = {DateEdit1, Edit1, Edit2, ComboBox1};
    for (CurrencyEdit* e : amounts->itemBoxes)
        order << e;
    entryOrder(order << amounts->takenOffBox << Memo1 << BitBtn1 << BitBtn2 << BitBtn3);
    finishDesk(grid, {BitBtn1, BitBtn2, BitBtn3});

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TyesfsForm::ComboBox1Change);
    connect(SpeedButton1, &QToolButton::clicked, this, &TyesfsForm::SpeedButton1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TyesfsForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TyesfsForm::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
}

bool TyesfsForm::prepareAdd() {
    // Both reads come before any box is reset; when one fails, the remark, amounts and date are
    // still as they were.
    if (!prepareDesk() || !refillPickList(ComboBox1, picklists::feeStandards)) return false;
    fees::prepareBooking(ctx_.dm);
    Memo1->setPlainText(QStringLiteral("幼儿收费"));
    amounts->clear();
    DateEdit1->setDate(ctx_.today());
    DateEdit1->setFocus();
    return true;
}

bool TyesfsForm::prepareFor(const QString& className, const QString& number, const QString& name,
                            const QString& standard) {
    if (!prepareAdd()) return false;
    // This must follow prepareAdd(), which leaves no child and no standard chosen.
    choose(className, number, name);
    // Selecting the standard emits currentIndexChanged, and ComboBox1Change then fills the
    // amounts. A standard that is not in the list leaves the amounts at 0.00 for the operator to
    // enter.
    if (const int i = ComboBox1->findText(standard); i >= 0) ComboBox1->setCurrentIndex(i);
    return true;
}

Booking TyesfsForm::values() const {
    Booking b;
    b.date = DateEdit1->date();
    b.total = amounts->total();
    // The class comes from the choice in the tree, while number and name come from the boxes.
    b.className = chosenGroup();
    b.number = Edit1->text();
    b.name = Edit2->text();
    b.items = amounts->amounts();
    b.takenOff = amounts->takenOff();
    b.remark = Memo1->toPlainText();
    b.standard = ComboBox1->currentText();
    return b;
}

Receipt TyesfsForm::receipt() const {
    // The number stays unset here, because it exists only once the booking is written;
    // BitBtn1Click adds it then.
    Receipt r;
    r.kindergarten = ctx_.session.kindergartenName();
    r.date = DateEdit1->text();
    r.name = Edit2->text();
    r.items = amounts->amounts();
    r.refund = amounts->takenOff();
    r.total = amounts->total();
    return r;
}

void TyesfsForm::SpeedButton1Click() {
    openSetting(ComboBox1, picklists::feeStandards, [this] { emit standardsWanted(); });
}

void TyesfsForm::ComboBox1Change() {
    const QString name = ComboBox1->currentText();
    if (name.isEmpty()) return;
    guarded(ctx_.messages, [&] {
        // When no amounts come back for the name, the boxes keep what they hold.
        if (const auto a = bookitems::standardAmounts(ctx_.dm.ADOQ_xzsf, name, amounts->items()))
            amounts->setAmounts(*a);
    });
}

void TyesfsForm::BitBtn1Click() {
    // The booking is copied once, so that what is checked is also what is written.
    const Booking b = values();
    if (!passes(fees::check(b), {{"学生姓名", Edit2}, {"收费标准", ComboBox1}})) return;
    if (!requiredDates({{DateEdit1, QStringLiteral("收费日期：")}})) return;
    if (!amounts->validate(ctx_.messages, kRefund)) return;
    // The receipt is made before the booking is written, so that a booking is never left without
    // its receipt.
    Receipt r = receipt();
    // This first page is thrown away: it only shows that the receipt can be made, while stopping
    // still costs nothing.
    if (!receipts::prepare(ctx_.messages, r)) return;
    // The receipt carries the number taken with the booking.
    if (!save(ctx_.dm.ADODS_yestf, [&] {
            const qint64 key = fees::book(ctx_.dm, b);
            // The key of the new booking leads to its receipt number, which is put into the
            // receipt outside the lambda. An exception in either call keeps the save from
            // succeeding.
            r.number = receiptno::of(ctx_.dm.mainADOC, key).text();
        }))
        return;
    const std::optional<PageStore> page = receipts::prepare(ctx_.messages, r);
    if (!page) return;
    // Ready for the next child: date, standard, amounts and remark stay. The receipt comes first,
    // in front; the note that the booking is in follows its closing.
    const QString note = booked(QStringLiteral(" 幼儿收退费！"), Group::Forget);
    // The note is captured by value because the lambda may run after this method has returned; the
    // messages object is held by reference.
    ctx_.preview.previewThen(*page, [&messages = ctx_.messages, note] { messages.success(note); });
}

void TyesfsForm::BitBtn2Click() {
    receipts::print(ctx_, receipt());
}
