#include "registers/ChildrenList.h"

#include "data/PickLists.h"
#include "registers/BatchOperations.h"
#include "registers/ChildEditor.h"
#include "registers/ChildReports.h"
#include "registers/StudentQuery.h"
#include "ui/DatasetModel.h"
#include "ui/FilterBar.h"
#include "ui/Guard.h"
#include "ui/Openers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

TyedaForm::TyedaForm(AppContext& ctx, TyedasForm& editor, TxsdacxForm& query, TplczForm& batch,
                     QWidget* parent)
    : ListWindow(ctx, ctx.dm.ADODS_xsda, parent), query_(query), batch_(batch) {
    setObjectName(QStringLiteral("TyedaForm"));
    setWindowTitle(QStringLiteral("幼儿档案资料"));
    DBGrid1->datasetModel()->setObjectName(QStringLiteral("DS_xsda"));
    setEditor(&editor);

    addToolButton(QStringLiteral("SpeedButton1"), QStringLiteral("增加"), [this] { SpeedButton1Click(); });
    addToolButton(QStringLiteral("SpeedButton2"), QStringLiteral("修改"), [this] { SpeedButton2Click(); });
    addToolButton(QStringLiteral("SpeedButton3"), QStringLiteral("删除"), [this] { SpeedButton3Click(); });
    addToolSeparator();
    addToolButton(QStringLiteral("SpeedButton7"), QStringLiteral("详细查询"),
                  [this] { SpeedButton7Click(); });
    addToolButton(QStringLiteral("SpeedButton8"), QStringLiteral("批量处理"),
                  [this] { SpeedButton8Click(); });
    addToolSeparator();
    addToolButton(QStringLiteral("SpeedButton4"), QStringLiteral("打印"), [this] { SpeedButton4Click(); });
    addToolButton(QStringLiteral("SpeedButton5"), QStringLiteral("导出"), [this] { SpeedButton5Click(); });
    addToolButton(QStringLiteral("SpeedButton6"), QStringLiteral("退出"), [this] { reject(); });

    FilterBar* bar = filterBar();
    ComboBox1 =
        bar->addPick(QStringLiteral("ComboBox1"), QStringLiteral("班级名称："), QStringLiteral("班级名称"));
    Edit1 = bar->addContains(QStringLiteral("Edit1"), QStringLiteral("幼儿姓名："), QStringLiteral("姓名"));
    Edit2 = bar->addNumber(QStringLiteral("Edit2"), QStringLiteral("月龄："), QStringLiteral("月龄"));
    BitBtn1 = bar->addQueryButton();

    setUpColumns({QStringLiteral("照片")}, {{QStringLiteral("学号"), 70},
                                            {QStringLiteral("姓名"), 70},
                                            {QStringLiteral("性别"), 44},
                                            {QStringLiteral("民族"), 64},
                                            {QStringLiteral("家庭住址"), 180},
                                            {QStringLiteral("住宅电话"), 100},
                                            {QStringLiteral("出生年月"), 90},
                                            {QStringLiteral("入学年月"), 90},
                                            {QStringLiteral("月龄"), 48},
                                            {QStringLiteral("父亲单位"), 130},
                                            {QStringLiteral("母亲单位"), 130},
                                            {QStringLiteral("父亲电话"), 100},
                                            {QStringLiteral("母亲电话"), 100},
                                            {QStringLiteral("备注"), 160}});
    resize(1000, 600);
}

bool TyedaForm::prepare() {
    ds_.setFiltered(false);
    ds_.setFilter({});
    if (!openList()) return false;
    guarded(ctx_.messages, [this] { openers::fillClassList(ComboBox1, ctx_.dm); });
    filterBar()->clearChoices();
    return true;
}

void TyedaForm::SpeedButton7Click() {
    query_.prepare();
    ctx_.modal.exec(query_);
}

void TyedaForm::SpeedButton8Click() {
    batch_.prepare();
    ctx_.modal.exec(batch_);
}

void TyedaForm::SpeedButton4Click() {
    printReport(TyejbqkreportForm::QuickRep1(), TyejbqkreportForm::caption());
}
