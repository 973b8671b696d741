#include "registers/IntroducerList.h"

#include "registers/IntroducerEditor.h"
#include "registers/IntroducerReport.h"
#include "ui/DatasetModel.h"
#include "ui/Permission.h"

TjsrxxForm::TjsrxxForm(AppContext& ctx, TjsrszForm& editor, QWidget* parent)
    : ListWindow(ctx, ctx.dm.ADODS_jsr, parent) {
    setObjectName(QStringLiteral("TjsrxxForm"));
    setWindowTitle(QStringLiteral("介绍人信息"));
    DBGrid1->datasetModel()->setObjectName(QStringLiteral("DS_jsr"));
    setEditor(&editor);
    addRegisterButtons([this] { SpeedButton4Click(); }, QStringLiteral("介绍人信息"));
    setUpColumns({}, {{QStringLiteral("姓名"), 100},
                      {QStringLiteral("性别"), 50},
                      {QStringLiteral("联系电话"), 130},
                      {QStringLiteral("家庭住址"), 240},
                      {QStringLiteral("备注"), 240}});
    resize(820, 500);
}

void TjsrxxForm::ShowFromSetting() {
    if (CheckPermission(ctx_, QStringLiteral("介绍人信息")) && prepare()) ctx_.modal.exec(*this);
}

void TjsrxxForm::SpeedButton4Click() {
    printReport(TjsrreportForm::QuickRep1(), TjsrreportForm::caption());
}
