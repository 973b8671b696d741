/*
 * Runs the query of a month's unpaid children and feeds the grid, the line of totals, the printed
 * report and the export name from its result. prepare() fills the class box, sets the month and
 * calls read(); the query button and a visit to the fee desk call read() again. read() copies the
 * filter boxes into month_ and className_, and the report header and the export name use these
 * copies, so they describe the last query even after the boxes have been changed.
 */
#include "accounts/UnpaidList.h"

#include "accounts/Unpaid.h"
#include "core/Money.h"
#include "printing/BookReport.h"
#include "ui/DatasetModel.h"
#include "ui/EntryKit.h"
#include "ui/FilterBar.h"
#include "ui/Guard.h"
#include "ui/MonthEdit.h"
#include "ui/Openers.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The query's column, the grid, the report and totals() must agree on this name; where totals()
// finds no such column, nothing is added up.
const QString kAmount = QStringLiteral("应收金额");

QString monthText(const QDate& month) {
    return month.toString(QStringLiteral("yyyy-MM"));
}

} // namespace

TqfmdForm::TqfmdForm(AppContext& ctx, QWidget* parent)
    : ListWindow(ctx, ctx.dm.ADODS_qfmd, parent), MonthEdit1(entry::named(new MonthEdit(this), "MonthEdit1")),
      ComboBox1(entry::pickList(this, "ComboBox1")), Label1(entry::named(new QLabel(this), "Label1")) {
    setObjectName(QStringLiteral("TqfmdForm"));
    setWindowTitle(QStringLiteral("欠费名单"));
    DBGrid1->datasetModel()->setObjectName(QStringLiteral("DS_qfmd"));
    addPrintExportExit([this] { SpeedButton4Click(); }, [this] { return exportName(); });

    ComboBox1->setMinimumWidth(120);
    FilterBar* bar = filterBar();
    bar->addWidget(QStringLiteral("统计月份："), MonthEdit1);
    bar->addWidget(QStringLiteral("班级名称："), ComboBox1);
    BitBtn1 = bar->addQueryButton();
    connect(BitBtn1, &QAbstractButton::clicked, this, &TqfmdForm::BitBtn1Click);
    body()->addWidget(Label1);

    setUpColumns({}, {{QStringLiteral("班级名称"), 90},
                      {QStringLiteral("学号"), 90},
                      {QStringLiteral("姓名"), 80},
                      {QStringLiteral("收费标准"), 110},
                      {kAmount, 90},
                      {QStringLiteral("父亲电话"), 110},
                      {QStringLiteral("母亲电话"), 110}});
    resize(820, 560);
}

bool TqfmdForm::prepare() {
    // The class box is filled before read() looks at its index; if that fails, no query is run.
    if (!guarded(ctx_.messages, [this] { openers::fillClassList(ComboBox1, ctx_.dm); })) return false;
    MonthEdit1->setMonth(ctx_.today());
    return read();
}

void TqfmdForm::BitBtn1Click() {
    read();
}

bool TqfmdForm::read() {
    month_ = MonthEdit1->month();
    // Index 0 and no selection (-1) both count as every class, so the wording of the first entry
    // does not matter.
    className_ = ComboBox1->currentIndex() > 0 ? ComboBox1->currentText() : QString();
    Dataset& ds = dataset();
    // The statement differs with and without a class, so the old parameters are cleared before the
    // new text and its own parameters are set.
    ds.close();
    ds.clearParams();
    ds.setSql(unpaid::sql(!className_.isEmpty()));
    const QVariantMap p = unpaid::params(month_, className_);
    for (auto it = p.begin(); it != p.end(); ++it)
        ds.setParam(it.key(), it.value());
    const bool open = openList();
    // Set even when the list did not open: totals() then counts 0 rows instead of leaving the
    // previous query's figures.
    Label1->setText(totals());
    return open;
}

QString TqfmdForm::totals() const {
    const Dataset& ds = dataset();
    Money sum;
    const int n = ds.isOpen() ? ds.recordCount() : 0;
    const int c = ds.fieldIndex(kAmount);
    for (int row = 0; row < n && c >= 0; ++row)
        sum += ds.value(row, c).value<Money>();
    return QStringLiteral("共 %1 人，应收合计 %2 元").arg(n).arg(sum.toString());
}

Report TqfmdForm::report() const {
    Report r = moneyBookReport(QStringLiteral("欠费名单"), kAmount);
    r.pageNumbers = true;
    r.leftHeader =
        QStringLiteral("统计月份：%1    班级名称：%2")
            .arg(monthText(month_), className_.isEmpty() ? QStringLiteral("所有班级") : className_);
    r.summaryCaption =
        QStringLiteral("共 %1 人，应收合计：").arg(dataset().isOpen() ? dataset().recordCount() : 0);
    r.columns = {
        textColumn(QStringLiteral("班级名称"), QStringLiteral("班级名称"), 24),
        textColumn(QStringLiteral("学号"), QStringLiteral("学号"), 24),
        textColumn(QStringLiteral("姓名"), QStringLiteral("姓名"), 20),
        textColumn(QStringLiteral("收费标准"), QStringLiteral("收费标准"), 28),
        amountColumn(kAmount, kAmount, 24),
        textColumn(QStringLiteral("父亲电话"), QStringLiteral("父亲电话"), 30),
        textColumn(QStringLiteral("母亲电话"), QStringLiteral("母亲电话"), 30),
    };
    return r;
}

void TqfmdForm::SpeedButton4Click() {
    printReport(report(), QStringLiteral("欠费名单"));
}

QString TqfmdForm::exportName() const {
    return QStringLiteral("欠费名单-%1").arg(monthText(month_));
}

void TqfmdForm::modifyCurrent() {
    // The braces below fill UnpaidChild by position: class, number, name, standard. The list is
    // read again as soon as openDesk_ returns, so the opener has to return only after the booking
    // is finished.
    if (!openDesk_ || !hasRows()) return;
    const Dataset& ds = dataset();
    openDesk_({ds.text(QStringLiteral("班级名称")), ds.text(QStringLiteral("学号")),
               ds.text(QStringLiteral("姓名")), ds.text(QStringLiteral("收费标准"))});
    // The child booked there is no longer one who has not paid.
    read();
}
