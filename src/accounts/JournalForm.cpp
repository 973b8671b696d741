/*
 * Rebuilds the journal for the period in the date boxes and shows its rows with four balance lines
 * underneath. prepare starts from an emptied journal; each query then runs the rebuild, reads the
 * cash position and reopens the list, in that order. position_ links the steps: while it is empty
 * the labels show bare captions and the printed report has no balances.
 */
#include "accounts/JournalForm.h"

#include "accounts/Journal.h"
#include "accounts/JournalReport.h"
#include "ui/DatasetModel.h"
#include "ui/DateEdit.h"
#include "ui/EntryKit.h"
#include "ui/FilterBar.h"
#include "ui/Guard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TszrjzForm::TszrjzForm(AppContext& ctx, QWidget* parent) : ListWindow(ctx, ctx.dm.ADODS_szrjz, parent) {
    setObjectName(QStringLiteral("TszrjzForm"));
    setWindowTitle(QStringLiteral("收支日记帐"));
    DBGrid1->datasetModel()->setObjectName(QStringLiteral("DS_szrjz"));
    addToolButton(QStringLiteral("SpeedButton1"), QStringLiteral("打印"), [this] { SpeedButton1Click(); });
    addToolButton(QStringLiteral("SpeedButton2"), QStringLiteral("导出"), [this] { SpeedButton2Click(); });
    addToolSeparator();
    addToolButton(QStringLiteral("SpeedButton3"), QStringLiteral("退出"), [this] { SpeedButton3Click(); });

    // "查询" rebuilds the journal instead of filtering a list, so the bar is the window's own.
    bar_ = new FilterBar(this);
    body()->insertWidget(1, bar_);
    bar_->addPeriod(QStringLiteral("日期"), QStringLiteral("统计日期："));
    BitBtn1 = bar_->addQueryButton(QStringLiteral("BitBtn1"));
    // These are the bar's own boxes under a second name, so the window and the bar read the same
    // dates.
    DateEdit1 = bar_->DateEdit1;
    DateEdit2 = bar_->DateEdit2;
    connect(bar_, &FilterBar::queried, this, &TszrjzForm::BitBtn1Click);

    // The cash position under the grid.
    auto* balances = new QHBoxLayout;
    balances->setContentsMargins(4, 2, 4, 2);
    balances->setSpacing(28);
    int n = 0;
    // The loop runs over the addresses of the members, so each pass sets the pointer itself; n
    // numbers the object names from Label1 to Label4.
    for (QLabel** l : {&Label1, &Label2, &Label3, &Label4}) {
        *l = new QLabel(this);
        (*l)->setObjectName(QStringLiteral("Label%1").arg(++n));
        (*l)->setTextInteractionFlags(Qt::TextSelectableByMouse);
        balances->addWidget(*l);
    }
    balances->addStretch(1);
    body()->addLayout(balances);
    // Needs all four labels in place, since it writes to each of them.
    showPosition();

    setUpColumns({}, {{QStringLiteral("日期"), 96},
                      {QStringLiteral("金额"), 100},
                      {QStringLiteral("相关教师"), 90},
                      {QStringLiteral("相关幼儿"), 90},
                      {QStringLiteral("相关介绍人"), 100},
                      {QStringLiteral("备注"), 320}});
    resize(880, 540);
}

// Stops at the first step that fails and returns false; the dates and the position then stay as
// they were.
bool TszrjzForm::prepare() {
    // Emptying closes the dataset as well, so the list is opened only afterwards.
    if (!guarded(ctx_.messages, [this] { journal::clear(ctx_.dm); })) return false;
    if (!openList()) return false;
    const QDate today = ctx_.today();
    bar_->setPeriod(today, today);
    // The journal is empty now, so figures from an earlier query no longer belong to it.
    position_.reset();
    showPosition();
    return true;
}

void TszrjzForm::showPosition() {
    const QStringList texts = position_
                                  ? journal::positionTexts(*position_)
                                  : QStringList{QStringLiteral("期初余额："), QStringLiteral("本期收入："),
                                                QStringLiteral("本期支出："), QStringLiteral("期末余额：")};
    // Labels and texts are paired by index, so this order has to match positionTexts: opening,
    // income, expense, closing.
    const QList<QLabel*> labels = {Label1, Label2, Label3, Label4};
    for (int i = 0; i < labels.size(); ++i) {
        labels[i]->setText(texts.at(i));
        labels[i]->setAccessibleName(texts.at(i));
    }
}

void TszrjzForm::BitBtn1Click() {
    // A box that is no date is refused before anything changes.
    if (!bar_->validate(ctx_.messages)) return;
    // Stopped half-way, the rebuild is rolled back.
    guarded(ctx_.messages, [this] {
        // Dropped before the rebuild starts, so a failure or a stop leaves captions without
        // figures.
        position_.reset();
        ctx_.progress().run({windowTitle(), QStringLiteral("正在生成收支日记帐…"), true},
                            [this](Progress& p) { journal::rebuild(ctx_.dm, bar_->from(), bar_->to(), p); });
        // Income and expense are summed from the journal's rows, so this can only follow a
        // finished rebuild; an exception from the rebuild skips it.
        position_ = journal::position(ctx_.dm, bar_->from());
    });
    // The journal as it stands: the new period's rows, or after a failure or a stop the last rebuild's.
    openList();
    // Stands outside the guarded block, so the labels are refreshed after a failure too.
    showPosition();
}

void TszrjzForm::SpeedButton1Click() {
    const QString period =
        QStringLiteral("统计日期：") + DateEdit1->text() + QStringLiteral(" 至 ") + DateEdit2->text();
    printReport(TszrjzreportForm::QuickRep1(period, position_), TszrjzreportForm::caption());
}
