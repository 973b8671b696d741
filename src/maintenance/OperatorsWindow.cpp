#include "maintenance/OperatorsWindow.h"

#include "maintenance/NewOperatorWindow.h"
#include "maintenance/Operators.h"
#include "ui/EntryKit.h"
#include "ui/Guard.h"
#include "ui/ListGrid.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
const QString kOperator = QStringLiteral("操作人员");
const QString kRight = QStringLiteral("操作权限");
} // namespace

TczszForm::TczszForm(AppContext& ctx, TgzrysingleForm& single, QWidget* parent)
    : QDialog(parent), ctx_(ctx), single_(single) {
    setObjectName(QStringLiteral("TczszForm"));
    setWindowTitle(QStringLiteral("操作人员权限设置"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    DBGrid1 = new ListGrid(ctx.dm.ADODS_gzry, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("操作人员"));
    DBGrid2 = new ListGrid(ctx.dm.ADOQ_czqx, this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setAccessibleName(QStringLiteral("操作权限"));
    DBGrid2->setCheckColumn(kRight);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid2->horizontalHeader()->setStretchLastSection(true);

    BitBtn1 =
        new QPushButton(style()->standardIcon(QStyle::SP_FileDialogNewFolder), QStringLiteral("增加"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_TrashIcon), QStringLiteral("删除"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    for (QPushButton* b : {BitBtn1, BitBtn2}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(80);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* left = new QVBoxLayout;
    left->addWidget(DBGrid1, 1);
    left->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addLayout(left, 0);
    layout->addWidget(DBGrid2, 1);
    DBGrid1->setMinimumWidth(180);
    resize(720, 520);
    entry::installFocusOrder(this);

    connect(DBGrid1, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& i) { DBGrid1CellClick(i.row()); });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur) {
                // Moving through the operators with the keys shows their rights as a click does.
                if (moving_ || !cur.isValid() || !ctx_.dm.ADOQ_czqx.isOpen()) return;
                Dataset& list = ctx_.dm.ADODS_gzry;
                if (list.value(cur.row(), list.fieldIndex(kOperator)) !=
                    ctx_.dm.ADOQ_czqx.param(QStringLiteral("czry")))
                    DBGrid1CellClick(cur.row());
            });
    connect(DBGrid2, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& i) { DBGrid2CellClick(i); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

bool TczszForm::prepare() {
    moving_ = true;
    const bool ok = guarded(ctx_.messages, [this] {
        Dataset& list = ctx_.dm.ADODS_gzry;
        ctx_.dm.ADOQ_czqx.close();
        list.close();
        list.open();
        DBGrid1->setUpColumns({}, {{kOperator, 160}});
    });
    moving_ = false;
    if (!ok) return false;
    // With no operator but the super user both lists stay empty.
    if (ctx_.dm.ADODS_gzry.isEmpty()) return true;
    return showRightsOfCurrent();
}

bool TczszForm::showRightsOfCurrent() {
    Dataset& rights = ctx_.dm.ADOQ_czqx;
    const QString name = ctx_.dm.ADODS_gzry.text(kOperator);
    return guarded(ctx_.messages, [&] {
        rights.close();
        rights.setParam(QStringLiteral("czry"), name);
        rights.open();
        DBGrid2->setUpColumns(
            {kOperator},
            {{QStringLiteral("系统功能类别"), 120}, {QStringLiteral("系统功能名称"), 150}, {kRight, 80}});
    });
}

bool TczszForm::writeTicks() {
    return guarded(ctx_.messages, [this] { operators::saveRights(ctx_.dm); });
}

void TczszForm::DBGrid1CellClick(int row) {
    Dataset& list = ctx_.dm.ADODS_gzry;
    if (!list.isOpen() || list.isEmpty()) return;
    if (!writeTicks()) return;
    moving_ = true;
    list.moveTo(row);
    moving_ = false;
    showRightsOfCurrent();
}

void TczszForm::DBGrid2CellClick(const QModelIndex& cell) {
    Dataset& rights = ctx_.dm.ADOQ_czqx;
    if (!cell.isValid() || rights.fieldName(cell.column()) != kRight) return;
    if (!rights.isOpen() || rights.isEmpty()) return;
    guarded(ctx_.messages, [&] {
        rights.moveTo(cell.row());
        const QVariant now = rights.field(kRight);
        rights.edit();
        rights.setField(kRight, !(now.isValid() && !now.isNull() && now.toBool()));
        rights.post();
    });
}

void TczszForm::BitBtn1Click() {
    // Ticks not yet written are kept: they go to the database before the new operator is made.
    if (!writeTicks()) return;
    single_.prepareAdd();
    if (ctx_.modal.exec(single_) != QDialog::Accepted) return;
    moving_ = true;
    guarded(ctx_.messages, [this] {
        ctx_.dm.ADODS_gzry.close();
        ctx_.dm.ADODS_gzry.open();
        ctx_.dm.ADOQ_czqx.close();
    });
    moving_ = false;
    if (ctx_.dm.ADODS_gzry.isOpen() && !ctx_.dm.ADODS_gzry.isEmpty()) showRightsOfCurrent();
}

void TczszForm::BitBtn2Click() {
    Dataset& list = ctx_.dm.ADODS_gzry;
    if (!list.isOpen() || list.isEmpty()) return;
    if (list.text(kOperator) == ctx_.session.operatorName()) {
        ctx_.messages.hint(operators::selfDeletionRefusal());
        return;
    }
    if (!ctx_.messages.confirmDelete()) return;
    if (!writeTicks()) return;
    moving_ = true;
    const bool deleted = guarded(ctx_.messages, [this] { operators::removeCurrent(ctx_.dm); });
    moving_ = false;
    if (!deleted) return;
    if (list.isEmpty()) {
        list.close();
        ctx_.dm.ADOQ_czqx.close();
        close();
        return;
    }
    showRightsOfCurrent();
}

void TczszForm::FormClose() {
    writeTicks();
    ctx_.dm.ADOQ_czqx.close();
    ctx_.dm.ADODS_gzry.close();
}

void TczszForm::done(int r) {
    FormClose();
    QDialog::done(r);
}

void TczszForm::closeEvent(QCloseEvent* e) {
    FormClose();
    QDialog::closeEvent(e);
}
