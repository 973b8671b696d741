#include "accounts/LoanList.h"

#include "accounts/LoanEntry.h"
#include "accounts/LoanReport.h"
#include "accounts/Loans.h"
#include "ui/DatasetModel.h"
#include "ui/FilterBar.h"

#include <QComboBox>

TjddjjlForm::TjddjjlForm(AppContext& ctx, TjddjsForm& entry, QWidget* parent)
    : ListWindow(ctx, ctx.dm.ADODS_jddj, parent) {
    setObjectName(QStringLiteral("TjddjjlForm"));
    setWindowTitle(QStringLiteral("借贷登记"));
    DBGrid1->datasetModel()->setObjectName(QStringLiteral("DS_jddj"));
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
    resize(860, 520);
}

void TjddjjlForm::SpeedButton4Click() {
    printReport(TjddjreportForm::QuickRep1(), TjddjreportForm::caption());
}
