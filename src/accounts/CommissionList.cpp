/*
 * Sets up the commissions list over ADODS_zfyj: the payment dialog is registered as its editor,
 * the filter bar narrows by date and introducer, and the report is printed from here. Querying,
 * adding, changing and exporting come from ListWindow.
 */
#include "accounts/CommissionList.h"

#include "accounts/CommissionEntry.h"
#include "accounts/CommissionReport.h"
#include "ui/DatasetModel.h"
#include "ui/FilterBar.h"

TzfyjjlForm::TzfyjjlForm(AppContext& ctx, TzfyjsForm& entry, QWidget* parent)
    : ListWindow(ctx, ctx.dm.ADODS_zfyj, parent) {
    setObjectName(QStringLiteral("TzfyjjlForm"));
    setWindowTitle(QStringLiteral("介绍人支付佣金"));
    DBGrid1->datasetModel()->setObjectName(QStringLiteral("DS_zfyj"));
    // The entry window is borrowed: CommissionWindows owns it and creates it before this list.
    setEditor(&entry);
    addRegisterButtons([this] { SpeedButton4Click(); }, QStringLiteral("支付佣金"));
    FilterBar* bar = filterBar();
    bar->addPeriod(QStringLiteral("日期"));
    Edit1 = bar->addContains(QStringLiteral("Edit1"), QStringLiteral("介绍人姓名："),
                             QStringLiteral("介绍人姓名"));
    bar->addQueryButton();
    setUpColumns({}, {{QStringLiteral("日期"), 100},
                      {QStringLiteral("介绍人姓名"), 120},
                      {QStringLiteral("支付金额"), 100},
                      {QStringLiteral("备注"), 320}});
    resize(820, 520);
}

void TzfyjjlForm::SpeedButton4Click() {
    printReport(TzfyjreportForm::QuickRep1(), TzfyjreportForm::caption());
}
