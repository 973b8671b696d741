#include "accounts/MonthCloseForm.h"

#include "data/ClosedMonths.h"
#include "ui/DatasetModel.h"
#include "ui/EntryKit.h"
#include "ui/FilterBar.h"
#include "ui/Guard.h"
#include "ui/MonthEdit.h"

#include <QLabel>

using closedmonths::monthText;

TyjForm::TyjForm(AppContext& ctx, QWidget* parent)
    : ListWindow(ctx, ctx.dm.ADODS_yj, parent), MonthEdit1(entry::named(new MonthEdit(this), "MonthEdit1")),
      Label1(entry::named(new QLabel(this), "Label1")) {
    setObjectName(QStringLiteral("TyjForm"));
    setWindowTitle(QStringLiteral("月结"));
    DBGrid1->datasetModel()->setObjectName(QStringLiteral("DS_yj"));
    addToolButton(QStringLiteral("SpeedButton1"), QStringLiteral("月结"), [this] { SpeedButton1Click(); });
    addToolButton(QStringLiteral("SpeedButton2"), QStringLiteral("取消月结"),
                  [this] { SpeedButton2Click(); });
    addToolSeparator();
    addToolButton(QStringLiteral("SpeedButton6"), QStringLiteral("退出"), [this] { reject(); });
    FilterBar* bar = filterBar();
    bar->addWidget(QStringLiteral("月结月份："), MonthEdit1);
    bar->addWidget(QString(), Label1);
    setUpColumns(
        {}, {{QStringLiteral("月份"), 90}, {QStringLiteral("操作人员"), 110}, {QStringLiteral("时间"), 160}});
    resize(520, 420);
}

bool TyjForm::prepare() {
    return read();
}

bool TyjForm::read() {
    QDate last, next;
    if (!guarded(ctx_.messages, [&] {
            last = closedmonths::lastClosed(ctx_.dm.mainADOC);
            next = closedmonths::nextToClose(ctx_.dm.mainADOC, ctx_.today());
        }))
        return false;
    MonthEdit1->setMonth(next);
    Label1->setText(last.isValid() ? QStringLiteral("已月结至 %1").arg(monthText(last))
                                   : QStringLiteral("还没有月结过"));
    return openList();
}

void TyjForm::SpeedButton1Click() {
    Database& db = ctx_.dm.mainADOC;
    const QDate month = MonthEdit1->month(), today = ctx_.today();
    QString refusal;
    if (!guarded(ctx_.messages, [&] { refusal = closedmonths::closeRefusal(db, month, today); })) return;
    if (!refusal.isEmpty()) {
        ctx_.messages.hint(refusal);
        MonthEdit1->setFocus();
        return;
    }
    const QString m = monthText(month);
    QString question =
        QStringLiteral("确定对 %1 进行月结吗？\n月结后，%1 及以前各月的收退费、工资、佣金、其它收支"
                       "和借贷记录都不能再增加、修改或删除。")
            .arg(m);
    if (month.addMonths(1) > today) question.prepend(QStringLiteral("%1 还没有结束。").arg(m));
    if (!ctx_.messages.question(QStringLiteral("月结"), question)) return;
    const bool done = guarded(ctx_.messages, [&] {
        closedmonths::close(db, month, today, ctx_.session.operatorName(), ctx_.clock.now());
    });
    read();
    if (done) ctx_.messages.success(QStringLiteral("%1 月结完成！").arg(m));
}

void TyjForm::SpeedButton2Click() {
    Database& db = ctx_.dm.mainADOC;
    QDate last;
    if (!guarded(ctx_.messages, [&] { last = closedmonths::lastClosed(db); })) return;
    if (!last.isValid()) {
        ctx_.messages.hint(QStringLiteral("还没有月结过的月份！"));
        return;
    }
    const QString m = monthText(last);
    if (!ctx_.messages.question(
            QStringLiteral("取消月结"),
            QStringLiteral("确定取消 %1 的月结吗？\n取消后，%1 的记录又可以增加、修改或删除。").arg(m)))
        return;
    const bool done = guarded(
        ctx_.messages, [&] { closedmonths::reopenLast(db, ctx_.session.operatorName(), ctx_.clock.now()); });
    read();
    if (done) ctx_.messages.success(QStringLiteral("已取消 %1 的月结！").arg(m));
}
