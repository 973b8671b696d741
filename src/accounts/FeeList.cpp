/*
 * Lists the fee and refund bookings and starts the work done on them. New bookings go through the
 * desk set as editor; deleting and reprinting act on the current row of dataset(), and the summary
 * takes the rows of the same dataset. The meal refund and unpaid windows are handed in after
 * construction by their setters, so their buttons do nothing until then.
 */
#include "accounts/FeeList.h"

#include "accounts/FeeEntry.h"
#include "accounts/FeeSummary.h"
#include "accounts/Fees.h"
#include "accounts/MealRefundForm.h"
#include "accounts/Receipt.h"
#include "accounts/UnpaidList.h"
#include "core/Dates.h"
#include "data/BookItems.h"
#include "ui/DatasetModel.h"
#include "ui/FilterBar.h"
#include "ui/Guard.h"
#include "ui/Openers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

TyesfForm::TyesfForm(AppContext& ctx, TyesfsForm& entry, QWidget* parent)
    : ListWindow(ctx, ctx.dm.ADODS_yestf, parent) {
    setObjectName(QStringLiteral("TyesfForm"));
    setWindowTitle(QStringLiteral("幼儿收退费"));
    DBGrid1->datasetModel()->setObjectName(QStringLiteral("DS_yestf"));
    setEditor(&entry);

    addToolButton(QStringLiteral("SpeedButton1"), QStringLiteral("收费"), QStyle::SP_FileDialogNewFolder,
                  [this] { SpeedButton1Click(); });
    addToolButton(QStringLiteral("SpeedButton2"), QStringLiteral("删除"), [this] { SpeedButton2Click(); });
    addToolSeparator();
    addToolButton(QStringLiteral("SpeedButton3"), QStringLiteral("重打单据"),
                  QStyle::SP_FileDialogContentsView, [this] { SpeedButton3Click(); });
    addToolButton(QStringLiteral("SpeedButton4"), QStringLiteral("打印汇总"), QStyle::SP_FileDialogListView,
                  [this] { SpeedButton4Click(); });
    addToolButton(QStringLiteral("SpeedButton5"), QStringLiteral("导出"), [this] { SpeedButton5Click(); });
    addToolButton(QStringLiteral("SpeedButton7"), QStringLiteral("伙食费退费"), QStyle::SP_ArrowBack,
                  [this] { SpeedButton7Click(); });
    addToolButton(QStringLiteral("SpeedButton8"), QStringLiteral("欠费名单"), QStyle::SP_MessageBoxWarning,
                  [this] { SpeedButton8Click(); });
    addToolSeparator();
    // Leaving the list goes through reject(), as closing a dialog with Escape does.
    addToolButton(QStringLiteral("SpeedButton6"), QStringLiteral("退出"), [this] { reject(); });

    FilterBar* bar = filterBar();
    bar->addPeriod(QStringLiteral("日期"));
    ComboBox1 =
        bar->addPick(QStringLiteral("ComboBox1"), QStringLiteral("班级名称："), QStringLiteral("班级名称"));
    // The caption and the column differ: the bar reads 幼儿姓名, but the filter works on the column
    // 学生姓名.
    Edit1 =
        bar->addContains(QStringLiteral("Edit1"), QStringLiteral("幼儿姓名："), QStringLiteral("学生姓名"));
    BitBtn1 = bar->addQueryButton();

    QHash<QString, int> widths = {{QStringLiteral("日期"), 90},     {QStringLiteral("合计金额"), 80},
                                  {QStringLiteral("班级名称"), 80}, {QStringLiteral("学号"), 70},
                                  {QStringLiteral("学生姓名"), 70}, {QStringLiteral("退费"), 64},
                                  {QStringLiteral("备注"), 160}};
    // An item's column as wide as its title asks: wider for more than three characters.
    for (const BookItem& item : bookitems::feeItems())
        widths.insert(item.column, item.column.size() > 3 ? 80 : 64);
    setUpColumns({}, widths);
    resize(1100, 600);
}

bool TyesfForm::prepare() {
    // The result is not looked at: when the classes cannot be read, the bookings are still opened,
    // and prepare() reports on those alone.
    guarded(ctx_.messages, [this] { openers::fillClassList(ComboBox1, ctx_.dm); });
    return openMonth();
}

void TyesfForm::SpeedButton7Click() {
    if (!refund_) return;
    // The first entry of the list stands for no particular class, so index 0, like -1 for no
    // choice, passes an empty name.
    const QString className = ComboBox1->currentIndex() > 0 ? ComboBox1->currentText() : QString();
    // Going to the first of the month before stepping back keeps the day out of it: 31 March
    // becomes 1 March, then 1 February.
    if (refund_->prepare(className, dates::firstOfMonth(ctx_.today()).addMonths(-1)))
        ctx_.modal.exec(*refund_);
}

void TyesfForm::SpeedButton8Click() {
    // The window is shown only if its data could be prepared.
    if (unpaid_ && unpaid_->prepare()) ctx_.modal.exec(*unpaid_);
}

void TyesfForm::SpeedButton2Click() {
    // The rows are checked first, so an empty list asks no question.
    if (!hasRows() || !ctx_.messages.confirmDelete()) return;
    // The operator's name and the present time go along with the deletion, which works on the
    // current row.
    guarded(ctx_.messages,
            [this] { fees::remove(ctx_.dm, dataset(), ctx_.session.operatorName(), ctx_.clock.now()); });
}

void TyesfForm::SpeedButton3Click() {
    if (!hasRows()) return;
    Receipt r;
    // The receipt is rebuilt from the stored booking. If reading fails, r is incomplete, so
    // nothing is printed.
    if (!guarded(ctx_.messages,
                 [&] { r = Receipt::again(ctx_.dm, dataset(), ctx_.session.kindergartenName()); }))
        return;
    receipts::print(ctx_, r);
}

void TyesfForm::SpeedButton4Click() {
    Report r = TyestfhzreportForm::QuickRep1(dataset());
    // The report itself does not know the filter bar, so the class shown there is added here,
    // before printing.
    r.leftHeader = QStringLiteral("班级名称：") + ComboBox1->currentText();
    printReport(r, TyestfhzreportForm::caption());
}
