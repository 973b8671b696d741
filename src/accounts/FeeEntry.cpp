#include "accounts/FeeEntry.h"

#include "core/Dates.h"
#include "data/BookItems.h"
#include "data/DMForm.h"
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
#include <QVBoxLayout>

using entry::named;

namespace {
const QString kTitle = QStringLiteral("提示信息");
const QString kRefund = QStringLiteral("退    费：");
} // namespace

TyesfsForm::TyesfsForm(AppContext& ctx, QWidget* parent) : EntryWindow(ctx, parent) {
    setObjectName(QStringLiteral("TyesfsForm"));
    setWindowTitle(QStringLiteral("幼儿收退费"));

    // Made in the order Enter and Tab go through them.
    TreeView1 = new PickTree(this);
    TreeView1->setAccessibleName(QStringLiteral("班级名称"));
    TreeView1->setMinimumSize(190, 420);
    DateEdit1 = named(new DateEdit(this), "DateEdit1");
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit2 = named(new QLineEdit(this), "Edit2");
    Edit2->setReadOnly(true);
    auto* standard = new QWidget(this);
    ComboBox1 = entry::pickList(standard, "ComboBox1");
    SpeedButton1 = entry::settingButton(standard, "SpeedButton1", QStringLiteral("收费标准设置"));
    amounts = new AmountBoxes(this, bookitems::feeItems());
    amounts->setObjectName(QStringLiteral("amounts"));
    Memo1 = entry::memo(this, "Memo1", 3);
    BitBtn1 = named(new QPushButton(QStringLiteral("收费"), this), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("打印"), this), "BitBtn2");
    BitBtn3 = named(new QPushButton(QStringLiteral("退出"), this), "BitBtn3");
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
    BitBtn3->setAutoDefault(false);

    auto* standardRow = new QHBoxLayout(standard);
    standardRow->setContentsMargins(0, 0, 0, 0);
    standardRow->setSpacing(2);
    standardRow->addWidget(ComboBox1, 1);
    standardRow->addWidget(SpeedButton1);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    grid->setColumnMinimumWidth(2, 110);
    addField(grid, 0, 0, QStringLiteral("收费日期："), DateEdit1);
    addField(grid, 0, 1, QStringLiteral("学    号："), Edit1);
    addField(grid, 1, 0, QStringLiteral("幼儿姓名："), Edit2);
    QLabel* standardLabel = addField(grid, 1, 1, QStringLiteral("收费标准："), standard);
    standard->setAccessibleName(QString());
    entry::caption(standardLabel, ComboBox1);
    const QList<BookItem>& items = bookitems::feeItems();
    for (qsizetype i = 0; i < items.size(); ++i)
        addField(grid, 2 + int(i) / 2, int(i) % 2, items[i].label, amounts->itemBoxes[i]);
    const int last = 2 + int(items.size() + 1) / 2;
    QLabel* refundLabel = addField(grid, last, 0, kRefund, amounts->takenOffBox);
    refundLabel->setStyleSheet(QStringLiteral("color: red;"));
    amounts->takenOffBox->setStyleSheet(QStringLiteral("color: red;"));
    addField(grid, last, 1, QStringLiteral("收费合计："), amounts->totalBox);
    addField(grid, last + 1, 0, QStringLiteral("备    注："), Memo1, Qt::AlignRight | Qt::AlignTop, 3);
    for (QWidget* w : {static_cast<QWidget*>(DateEdit1), static_cast<QWidget*>(Edit1),
                       static_cast<QWidget*>(Edit2), standard})
        w->setMinimumWidth(150);
    grid->setRowStretch(last + 2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3}) {
        b->setMinimumWidth(88);
        buttons->addWidget(b);
    }
    auto* right = new QVBoxLayout;
    right->addLayout(grid, 1);
    right->addLayout(buttons);
    auto* body = new QHBoxLayout(this);
    body->setContentsMargins(12, 12, 12, 12);
    body->setSpacing(14);
    body->addWidget(TreeView1);
    body->addLayout(right, 1);
    body->setSizeConstraint(QLayout::SetFixedSize);

    connect(TreeView1, &PickTree::memberChosen, this, &TyesfsForm::TreeView1MouseDown);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TyesfsForm::ComboBox1Change);
    connect(SpeedButton1, &QToolButton::clicked, this, &TyesfsForm::SpeedButton1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TyesfsForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TyesfsForm::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    finishFields();
}

bool TyesfsForm::prepareAdd() {
    if (!guarded(ctx_.messages, [this] { TreeView1->setGroups(picklists::classesWithChildren(ctx_.dm)); }))
        return false;
    if (!refillPickList(ComboBox1, picklists::feeStandards)) return false;
    Edit1->clear();
    Edit2->clear();
    Memo1->setPlainText(QStringLiteral("幼儿收费"));
    amounts->clear();
    DateEdit1->setDate(ctx_.today());
    className_.clear();
    AddMode = true;
    DateEdit1->setFocus();
    return true;
}

Booking TyesfsForm::values() const {
    Booking b;
    b.date = DateEdit1->date();
    b.total = amounts->total();
    b.className = className_;
    b.number = Edit1->text();
    b.name = Edit2->text();
    b.items = amounts->amounts();
    b.refund = amounts->takenOff();
    b.remark = Memo1->toPlainText();
    return b;
}

Receipt TyesfsForm::receipt() const {
    return {ctx_.session.kindergartenName(),
            DateEdit1->text(),
            Edit2->text(),
            amounts->amounts(),
            amounts->takenOff(),
            amounts->total()};
}

void TyesfsForm::TreeView1MouseDown(const QString& className, const QString& childName) {
    Edit2->setText(childName);
    className_ = className;
    // By name alone: of two children of that name, the first row's number is taken; the
    // operator may correct it.
    guarded(ctx_.messages, [&] {
        Dataset& q = ctx_.dm.ADOQ_xsxh;
        q.close();
        q.setParam(QStringLiteral("xm"), childName);
        q.open();
        Edit1->setText(q.recordCount() > 0 ? q.text(QStringLiteral("学号")) : QString());
        q.close();
    });
}

void TyesfsForm::ComboBox1Change() {
    const QString name = ComboBox1->currentText();
    if (name.isEmpty()) return;
    guarded(ctx_.messages, [&] {
        if (const auto a = bookitems::standardAmounts(ctx_.dm.ADOQ_xzsf, name, amounts->items()))
            amounts->setAmounts(*a);
    });
}

void TyesfsForm::SpeedButton1Click() {
    openSetting(ComboBox1, picklists::feeStandards, openStandards_);
}

void TyesfsForm::BitBtn1Click() {
    const Booking b = values();
    if (const Check refused = fees::check(b, ComboBox1->currentText())) {
        if (refused->column == QString::fromUtf8(fees::kChildColumn)) {
            ctx_.messages.info(kTitle, refused->message);
            Edit2->setFocus();
            return;
        }
        // A date box left empty is told apart from one that holds no date, as in every book.
        if (refused->column == QStringLiteral("日期"))
            requiredDates({{DateEdit1, QStringLiteral("收费日期：")}});
        else
            passes(refused, {{"收费标准", ComboBox1}});
        return;
    }
    if (!amounts->validate(ctx_.messages, kRefund)) return;
    // The receipt is made before the booking is written, so that a booking is never left without
    // its receipt.
    const std::optional<PageStore> page = receipts::prepare(ctx_.messages, receipt());
    if (!page) return;
    if (!save(ctx_.dm.ADODS_yestf, [&] { fees::book(ctx_.dm, b); })) return;
    // The receipt comes first, in front; the note that the booking is in follows its closing.
    ctx_.preview.previewThen(*page, [&messages = ctx_.messages,
                                     done = QStringLiteral("已成功录入 ") + b.name.trimmed() +
                                            QStringLiteral(" 幼儿收退费！")] { messages.success(done); });
    // Ready for the next child: date, standard, amounts and remark stay.
    Edit1->clear();
    Edit2->clear();
    className_.clear();
    TreeView1->setFocus();
}

void TyesfsForm::BitBtn2Click() {
    receipts::print(ctx_, receipt());
}
