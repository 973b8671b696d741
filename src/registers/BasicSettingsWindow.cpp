#include "registers/BasicSettingsWindow.h"

#include "registers/ClassEditor.h"
#include "registers/StandardEditor.h"
#include "ui/DatasetModel.h"
#include "ui/Guard.h"
#include "ui/Permission.h"

#include <QCloseEvent>

namespace {
const char* const kCaptions[3] = {"班级设置", "收费标准设置", "工资标准设置"};
}

TjbszForm::TjbszForm(AppContext& ctx, TbjszForm& classEditor, TsfbzszForm& feeEditor, TgzbzForm& salaryEditor,
                     QWidget* parent)
    : ListWindow(ctx, ctx.dm.ADODS_bj, parent), editors_{&classEditor, &feeEditor, &salaryEditor} {
    setObjectName(QStringLiteral("TjbszForm"));
    setWindowTitle(QStringLiteral("基本数据设置"));
    // One grid per register, so each keeps its own column set-up; the one of the kind is shown.
    grids_[0] = DBGrid1;
    grids_[1] = new ListGrid(ctx.dm.ADODS_sfbz, this);
    grids_[2] = new ListGrid(ctx.dm.ADODS_gzbz, this);
    for (ListGrid* g : {grids_[1], grids_[2]}) {
        g->setObjectName(QString());
        g->hide();
    }
    for (int kind = 0; kind < 3; ++kind)
        grids_[kind]->setAccessibleName(QString::fromUtf8(kCaptions[kind]));
    // Each grid keeps its own column set-up.
    grids_[0]->setUpColumns({QStringLiteral("编号")}, {{QStringLiteral("班级名称"), 140},
                                                       {QStringLiteral("班主任"), 110},
                                                       {QStringLiteral("简要描述"), 420}});
    for (ListGrid* g : {grids_[1], grids_[2]})
        g->setUpColumns({QStringLiteral("编号")}, {{QStringLiteral("标准名称"), 140}});
    addToolButton(QStringLiteral("SpeedButton1"), QStringLiteral("增加"), [this] { SpeedButton1Click(); });
    addToolButton(QStringLiteral("SpeedButton2"), QStringLiteral("修改"), [this] { SpeedButton2Click(); });
    addToolButton(QStringLiteral("SpeedButton3"), QStringLiteral("删除"), [this] { SpeedButton3Click(); });
    addToolSeparator();
    addToolButton(QStringLiteral("SpeedButton4"), QStringLiteral("退出"), [this] { reject(); });
    resize(900, 480);
}

Dataset& TjbszForm::kindDataset(int kind) const {
    return grids_[kind - 1]->dataset();
}

bool TjbszForm::prepare() {
    return prepareKind(1);
}

bool TjbszForm::prepareKind(int kind) {
    if (kind < 1 || kind > 3) return false;
    // The grid of the kind first, so that the list opens its register.
    showGrid(grids_[kind - 1]);
    if (!openList()) return false;
    // DS_jbsz is the source of the grid shown, bound to the kind's register.
    for (ListGrid* g : grids_)
        g->datasetModel()->setObjectName(g == DBGrid1 ? QStringLiteral("DS_jbsz") : QString());
    setEditor(editors_[kind - 1]);
    SettingKind = kind;
    setWindowTitle(QString::fromUtf8(kCaptions[kind - 1]));
    return true;
}

void TjbszForm::ShowKind(int kind) {
    if (CheckPermission(ctx_, QStringLiteral("班级设置")) && prepareKind(kind)) ctx_.modal.exec(*this);
}

void TjbszForm::closeRegisters() {
    for (ListGrid* g : grids_)
        g->dataset().close();
}

void TjbszForm::done(int r) {
    ListWindow::done(r);
    closeRegisters();
}

void TjbszForm::closeEvent(QCloseEvent* e) {
    ListWindow::closeEvent(e);
    closeRegisters();
}
