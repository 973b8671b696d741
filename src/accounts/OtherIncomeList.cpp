#include "accounts/OtherIncomeList.h"

#include "accounts/OtherIncomeEntry.h"
#include "accounts/OtherIncomeReport.h"
#include "ui/DatasetModel.h"
#include "ui/FilterBar.h"
#include "ui/Guard.h"
#include "ui/Openers.h"

#include <QComboBox>

TqtszjlForm::TqtszjlForm(AppContext& ctx, TqtszsForm& entry, QWidget* parent)
    : ListWindow(ctx, ctx.dm.ADODS_qtsz, parent) {
    setObjectName(QStringLiteral("TqtszjlForm"));
    setWindowTitle(QStringLiteral("其它收支登记"));
    DBGrid1->datasetModel()->setObjectName(QStringLiteral("DS_qtsz"));
    setEditor(&entry);
    addRegisterButtons([this] { SpeedButton4Click(); }, QStringLiteral("其它收支"));
    FilterBar* bar = filterBar();
    bar->addPeriod(QStringLiteral("日期"));
    ComboBox1 =
        bar->addPick(QStringLiteral("ComboBox1"), QStringLiteral("收支项目："), QStringLiteral("收支项目"));
    bar->addQueryButton();
    setUpColumns({}, {{QStringLiteral("日期"), 100},
                      {QStringLiteral("收支项目"), 140},
                      {QStringLiteral("类型"), 60},
                      {QStringLiteral("金额"), 100},
                      {QStringLiteral("备注"), 300}});
    resize(860, 520);
}

bool TqtszjlForm::prepare() {
    const bool read = guarded(ctx_.messages, [this] {
        openers::fillPickList(ComboBox1, ctx_.dm, QStringLiteral("所有项目"),
                              QStringLiteral("select [收支项目] from [收支项目]"));
    });
    return read && openMonth();
}

void TqtszjlForm::SpeedButton4Click() {
    printReport(TqtszreportForm::QuickRep1(), TqtszreportForm::caption());
}
