#include "registers/StaffList.h"

#include "registers/StaffEditor.h"
#include "registers/StaffReport.h"
#include "ui/DatasetModel.h"

TjgdazlForm::TjgdazlForm(AppContext& ctx, TjgzlForm& editor, QWidget* parent)
    : ListWindow(ctx, ctx.dm.ADODS_jsda, parent), editor_(editor) {
    setObjectName(QStringLiteral("TjgdazlForm"));
    setWindowTitle(QStringLiteral("教工档案资料"));
    DBGrid1->datasetModel()->setObjectName(QStringLiteral("DS_jsda"));
    addToolButton(QStringLiteral("SpeedButton1"), QStringLiteral("增加"), [this] { SpeedButton1Click(); });
    addToolButton(QStringLiteral("SpeedButton2"), QStringLiteral("修改"), [this] { SpeedButton2Click(); });
    addToolButton(QStringLiteral("SpeedButton3"), QStringLiteral("删除"), [this] { SpeedButton3Click(); });
    addToolSeparator();
    addToolButton(QStringLiteral("SpeedButton4"), QStringLiteral("打印"), [this] { SpeedButton4Click(); });
    addToolButton(QStringLiteral("SpeedButton5"), QStringLiteral("导出"), [this] { SpeedButton5Click(); });
    addToolSeparator();
    addToolButton(QStringLiteral("SpeedButton6"), QStringLiteral("退出"), [this] { reject(); });
    resize(980, 560);
}

bool TjgdazlForm::prepare() {
    ds_.close();
    if (!openDataset()) return false;
    setUpColumns({}, {{QStringLiteral("工号"), 70},
                      {QStringLiteral("姓名"), 80},
                      {QStringLiteral("性别"), 50},
                      {QStringLiteral("出生日期"), 96},
                      {QStringLiteral("入园日期"), 96},
                      {QStringLiteral("家庭住址"), 200},
                      {QStringLiteral("个人简介"), 200},
                      {QStringLiteral("论文"), 200}});
    return true;
}

void TjgdazlForm::SpeedButton1Click() {
    if (editor_.prepareAdd()) ctx_.modal.exec(editor_);
}

void TjgdazlForm::SpeedButton2Click() {
    if (!hasRows()) return;
    if (editor_.prepareEdit(ds_)) ctx_.modal.exec(editor_);
}

void TjgdazlForm::SpeedButton3Click() {
    deleteCurrent();
}

void TjgdazlForm::SpeedButton4Click() {
    printReport(TjsdareportForm::QuickRep1(), TjsdareportForm::caption());
}

void TjgdazlForm::SpeedButton5Click() {
    exportRows(QStringLiteral("教工档案资料"));
}
