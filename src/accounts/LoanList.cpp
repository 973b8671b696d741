/*
 * Lists loan movements by period and type, with a second grid of outstanding balances per party
 * below. The two grids have datasets of their own: a change in the rows of the first, or the
 * window being shown, makes showBalances run the balance query again up to the period's last day.
 */
#include "accounts/LoanList.h"

#include "accounts/LoanEntry.h"
#include "accounts/LoanReport.h"
#include "accounts/Loans.h"
#include "core/Dates.h"
#include "ui/DatasetModel.h"
#include "ui/DateEdit.h"
#include "ui/FilterBar.h"
#include "ui/Guard.h"
#include "ui/ListGrid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

TjddjjlForm::TjddjjlForm(AppContext& ctx, TjddjsForm& entry, QWidget* parent)
    : ListWindow(ctx, ctx.dm.ADODS_jddj, parent) {
    setObjectName(QStringLiteral("TjddjjlForm"));
    setWindowTitle(QStringLiteral("借贷登记"));
    DBGrid1->datasetModel()->setObjectName(QStringLiteral("DS_jddj"));
    // The entry window belongs to LoanWindows, which creates it before this list and destroys it
    // after.
    setEditor(&entry);
    addRegisterButtons([this] { SpeedButton4Click(); }, QStringLiteral("借贷登记"));
    FilterBar* bar = filterBar();
    bar->addPeriod(QStringLiteral("日期"));
    ComboBox1 =
        bar->addPick(QStringLiteral("ComboBox1"), QStringLiteral("借贷类型："), QStringLiteral("借贷类型"));
    ComboBox1->addItem(QStringLiteral("所有类型"));
    ComboBox1->addItems(loans::types());
    bar->addQueryButton();
    setUpColumns({}, {{QStringLiteral("日期"), 100},
                      {QStringLiteral("借贷类型"), 80},
                      {QStringLiteral("金额"), 100},
                      {QStringLiteral("相关人员"), 110},
                      {QStringLiteral("备注"), 300}});

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    DBGrid2 = new ListGrid(ctx.dm.ADODS_jdye, this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->datasetModel()->setObjectName(QStringLiteral("DS_jdye"));
    DBGrid2->setAccessibleName(QStringLiteral("借贷余额"));
    // Keeps a long list of parties from crowding out the movements above.
    DBGrid2->setMaximumHeight(150);
    Label1->setBuddy(DBGrid2);
    body()->addWidget(Label1);
    body()->addWidget(DBGrid2);
    // The text is set once; showBalances supplies :rq before each opening.
    ctx.dm.ADODS_jdye.setSql(loans::balancesSql());
    QHash<QString, int> widths{{QStringLiteral("相关人员"), 110}};
    // The names have to equal the column aliases in balancesSql, or the widths find no column.
    for (const QString& c :
         loans::types() + QStringList{QStringLiteral("借入未还"), QStringLiteral("借出未收")})
        widths.insert(c, 90);
    DBGrid2->setUpColumns({}, widths);
    // Every write reopens the list or takes a row out of it, and a query may change the period:
    // the balances follow while the list is shown.
    connect(&ctx.dm.ADODS_jddj, &Dataset::rowsChanged, this, [this] {
        // Changes made while the window is hidden are passed over; showEvent catches up on them.
        if (isVisible()) showBalances();
    });
    resize(860, 640);
}

void TjddjjlForm::showEvent(QShowEvent* e) {
    ListWindow::showEvent(e);
    showBalances();
}

void TjddjjlForm::showBalances() {
    // Without a valid end date the balances run up to today. Only the end counts: for a period of
    // 1 to 31 March, a loan from January is still included.
    const QDate upTo = filterBar()->to().isValid() ? filterBar()->to() : ctx_.today();
    Label1->setText(QStringLiteral("借贷余额（截至 %1）：").arg(dates::toText(upTo)));
    Dataset& ds = ctx_.dm.ADODS_jdye;
    guarded(ctx_.messages, [&] {
        // Closed first, so that opening runs the query afresh with the new date.
        ds.close();
        ds.setParam(QStringLiteral("rq"), upTo);
        ds.open();
    });
}

void TjddjjlForm::SpeedButton4Click() {
    printReport(TjddjreportForm::QuickRep1(), TjddjreportForm::caption());
}
