#include "registers/IntroducerList.h"

#include "registers/IntroducerEditor.h"
#include "registers/IntroducerReport.h"
#include "ui/DatasetModel.h"

TjsrxxForm::TjsrxxForm(AppContext& ctx, TjsrszForm& editor, QWidget* parent)
    : ListWindow(ctx, ctx.dm.ADODS_jsr, parent) {
    setObjectName(QStringLiteral("TjsrxxForm"));
    setWindowTitle(QStringLiteral("介绍人信息"));
    DBGrid1->datasetModel()->setObjectName(QStringLiteral("DS_jsr"));
    setEditor(&editor);
    addToolButton(QStringLiteral("SpeedButton1"), QStringLiteral("增加"), [this] { SpeedButton1Click(); });
    addToolButton(QStringLiteral("SpeedButton2"), QStringLiteral("修改"), [this] { SpeedButton2Click(); });
    addToolButton(QStringLiteral("SpeedButton3"), QStringLiteral("删除"), [this] { SpeedButton3Click(); });
    addToolSeparator();
    addToolButton(QStringLiteral("SpeedButton4"), QStringLiteral("打印"), [this] { SpeedButton4Click(); });
    addToolButton(QStringLiteral("SpeedButton5"), QStringLiteral("导出"), [this] { SpeedButton5Click(); });
    addToolSeparator();
    addToolButton(QStringLiteral("SpeedButton6"), QStringLiteral("退出"), [this] { reject(); });
    setUpColumns({}, {{QStringLiteral("姓名"), 100},
                      {QStringLiteral("性别"), 50},
                      {QStringLiteral("联系电话"), 130},
                      {QStringLiteral("家庭住址"), 240},
                      {QStringLiteral("备注"), 240}});
    resize(820, 500);
}

void TjsrxxForm::SpeedButton4Click() {
    printReport(TjsrreportForm::QuickRep1(), TjsrreportForm::caption());
}
