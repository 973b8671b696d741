#include "accounts/SalaryList.h"

#include "accounts/SalaryEntry.h"
#include "accounts/SalaryReport.h"
#include "ui/DatasetModel.h"
#include "ui/FilterBar.h"

TjggzjlForm::TjggzjlForm(AppContext& ctx, TjggzsForm& entry, QWidget* parent)
    : ListWindow(ctx, ctx.dm.ADODS_jggz, parent) {
    setObjectName(QStringLiteral("TjggzjlForm"));
    setWindowTitle(QStringLiteral("支付教工工资"));
    DBGrid1->datasetModel()->setObjectName(QStringLiteral("DS_jggz"));
    setEditor(&entry);
    addToolButton(QStringLiteral("SpeedButton1"), QStringLiteral("支付"), QStyle::SP_DialogApplyButton,
                  [this] { SpeedButton1Click(); });
    addToolButton(QStringLiteral("SpeedButton3"), QStringLiteral("删除"), [this] { SpeedButton3Click(); });
    addPrintExportExit([this] { SpeedButton4Click(); }, QStringLiteral("教工工资"));
    FilterBar* bar = filterBar();
    bar->addPeriod(QStringLiteral("日期"));
    Edit1 =
        bar->addContains(QStringLiteral("Edit1"), QStringLiteral("教工姓名："), QStringLiteral("教工姓名"));
    bar->addQueryButton();
    setUpColumns({}, {{QStringLiteral("日期"), 96},
                      {QStringLiteral("工号"), 70},
                      {QStringLiteral("教工姓名"), 90},
                      {QStringLiteral("备注"), 200}});
    resize(960, 560);
}

void TjggzjlForm::SpeedButton4Click() {
    printReport(TjggzreportForm::QuickRep1(), TjggzreportForm::caption());
}
