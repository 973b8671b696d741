#include "daily/DailyWorkList.h"

#include "daily/DailyWorkEditor.h"
#include "daily/DailyWorkReport.h"
#include "ui/DatasetModel.h"
#include "ui/FilterBar.h"

#include <QLineEdit>

TrcgzForm::TrcgzForm(AppContext& ctx, TrcgzsForm& editor, QWidget* parent)
    : ListWindow(ctx, ctx.dm.ADODS_rcgz, parent) {
    setObjectName(QStringLiteral("TrcgzForm"));
    setWindowTitle(QStringLiteral("日常工作安排"));
    DBGrid1->datasetModel()->setObjectName(QStringLiteral("DS_rcgz"));
    setEditor(&editor);
    addRegisterButtons([this] { SpeedButton4Click(); }, QStringLiteral("日常工作安排"));

    FilterBar* bar = filterBar();
    bar->addPeriod(QStringLiteral("日期"));
    Edit1 =
        bar->addContains(QStringLiteral("Edit1"), QStringLiteral("工作主题："), QStringLiteral("工作主题"));
    bar->addQueryButton();

    setUpColumns({}, {{QStringLiteral("日期"), 90},
                      {QStringLiteral("工作主题"), 200},
                      {QStringLiteral("负责人"), 80},
                      {QStringLiteral("联系电话"), 120},
                      {QStringLiteral("具体安排"), 360}});
    resize(900, 540);
}

bool TrcgzForm::prepare() {
    const QDate today = ctx_.today();
    return openPeriod(today, today.addDays(30));
}

void TrcgzForm::SpeedButton4Click() {
    printReport(TrcgzreportForm::QuickRep1(), TrcgzreportForm::caption());
}
