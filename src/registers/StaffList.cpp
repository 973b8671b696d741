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
    addToolButton(QStringLiteral("SpeedButton1"), QStringLiteral("增加"), [this] { SpeedButton1Click(); });
    addToolButton(QStringLiteral("SpeedButton2"), QStringLiteral("修改"), [this] { SpeedButton2Click(); });
    addToolButton(QStringLiteral("SpeedButton3"), QStringLiteral("删除"), [this] { SpeedButton3Click(); });
    addToolSeparator();
    addToolButton(QStringLiteral("SpeedButton4"), QStringLiteral("打印"), [this] { SpeedButton4Click(); });
    addToolButton(QStringLiteral("SpeedButton5"), QStringLiteral("导出"), [this] { SpeedButton5Click(); });
    addToolSeparator();
    addToolButton(QStringLiteral("SpeedButton6"), QStringLiteral("退出"), [this] { reject(); });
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
