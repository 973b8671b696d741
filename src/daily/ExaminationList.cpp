#include "daily/ExaminationList.h"

#include "core/Dates.h"
#include "daily/ExaminationEntry.h"
#include "daily/ExaminationReport.h"
#include "ui/DatasetModel.h"
#include "ui/FilterBar.h"
#include "ui/Guard.h"
#include "ui/Openers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

TyetjjlForm::TyetjjlForm(AppContext& ctx, TyetjsForm& entry, QWidget* parent)
    : ListWindow(ctx, ctx.dm.ADODS_yetj, parent) {
    setObjectName(QStringLiteral("TyetjjlForm"));
    setWindowTitle(QStringLiteral("幼儿体检登记"));
    DBGrid1->datasetModel()->setObjectName(QStringLiteral("DS_yetj"));
    setEditor(&entry);
    addToolButton(QStringLiteral("SpeedButton1"), QStringLiteral("登记"), QStyle::SP_FileDialogNewFolder,
                  [this] { SpeedButton1Click(); });
    addToolButton(QStringLiteral("SpeedButton2"), QStringLiteral("删除"), [this] { SpeedButton2Click(); });
    addPrintExportExit([this] { SpeedButton4Click(); }, QStringLiteral("幼儿体检登记"));

    FilterBar* bar = filterBar();
    bar->addPeriod(QStringLiteral("体检时间"));
    ComboBox1 =
        bar->addPick(QStringLiteral("ComboBox1"), QStringLiteral("班级名称："), QStringLiteral("班级名称"));
    Edit1 =
        bar->addContains(QStringLiteral("Edit1"), QStringLiteral("幼儿姓名："), QStringLiteral("学生姓名"));
    bar->addQueryButton();

    QHash<QString, int> widths = {{QStringLiteral("班级名称"), 90}, {QStringLiteral("学号"), 80},
                                  {QStringLiteral("学生姓名"), 80}, {QStringLiteral("出生日期"), 90},
                                  {QStringLiteral("体检时间"), 90}, {QStringLiteral("健康评价"), 120},
                                  {QStringLiteral("备注"), 160}};
    for (const char* c : {"身高", "体重", "左眼视力", "右眼视力", "牙齿数", "龋齿数", "听力", "心脏", "腹部",
                          "肝功能", "血色素", "肺部", "胸透", "淋巴结", "扁桃体"})
        widths.insert(QString::fromUtf8(c), 72);
    setUpColumns({}, widths);
    resize(1100, 600);
}

bool TyetjjlForm::prepare() {
    if (!guarded(ctx_.messages, [this] { openers::fillClassList(ComboBox1, ctx_.dm); })) return false;
    const QDate today = ctx_.today();
    return openPeriod(dates::firstOfMonth(today), today);
}

void TyetjjlForm::SpeedButton4Click() {
    printReport(TyetjreportForm::QuickRep1(), TyetjreportForm::caption());
}
