#include "registers/StaffList.h"

#include "registers/StaffEditor.h"
#include "registers/StaffReport.h"
#include "ui/DatasetModel.h"

TjgdazlForm::TjgdazlForm(AppContext& ctx, TjgzlForm& editor, QWidget* parent)
    : ListWindow(ctx, ctx.dm.ADODS_jsda, parent) {
    setObjectName(QStringLiteral("TjgdazlForm"));
    setWindowTitle(QStringLiteral("教工档案资料"));
    DBGrid1->datasetModel()->setObjectName(QStringLiteral("DS_jsda"));
    setEditor(&editor);
    addRegisterButtons([this] { SpeedButton4Click(); }, QStringLiteral("教工档案资料"));
    setUpColumns({}, {{QStringLiteral("工号"), 70},
                      {QStringLiteral("姓名"), 80},
                      {QStringLiteral("性别"), 50},
                      {QStringLiteral("出生日期"), 96},
                      {QStringLiteral("入园日期"), 96},
                      {QStringLiteral("家庭住址"), 200},
                      {QStringLiteral("个人简介"), 200},
                      {QStringLiteral("论文"), 200}});
    resize(980, 560);
}

void TjgdazlForm::SpeedButton4Click() {
    printReport(TjsdareportForm::QuickRep1(), TjsdareportForm::caption());
}
