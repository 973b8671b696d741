#include "maintenance/OpLogWindow.h"

#include "core/Dates.h"
#include "ui/DatasetModel.h"
#include "ui/FilterBar.h"
#include "ui/Guard.h"
#include "ui/Openers.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TczrzForm::TczrzForm(AppContext& ctx, QWidget* parent) : ListWindow(ctx, ctx.dm.ADODS_czrz, parent) {
    setObjectName(QStringLiteral("TczrzForm"));
    setWindowTitle(QStringLiteral("操作日志"));
    DBGrid1->datasetModel()->setObjectName(QStringLiteral("DS_czrz"));
    addPrintExportExit([this] { SpeedButton4Click(); }, QStringLiteral("操作日志"));

    FilterBar* bar = filterBar();
    bar->addPeriod(QStringLiteral("时间"));
    ComboBox1 =
        bar->addPick(QStringLiteral("ComboBox1"), QStringLiteral("操作人员："), QStringLiteral("操作人员"));
    ComboBox2 = bar->addPick(QStringLiteral("ComboBox2"), QStringLiteral("功能："), QStringLiteral("功能"));
    Edit1 = bar->addContains(QStringLiteral("Edit1"), QStringLiteral("包含："), QStringLiteral("内容"));
    bar->addQueryButton();

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setContentsMargins(6, 4, 6, 4);
    QFont f = Label1->font();
    f.setBold(true);
    Label1->setFont(f);
    // Above the filter bar, under the toolbar.
    body()->insertWidget(1, Label1);

    setUpColumns({}, {{QStringLiteral("序号"), 60},
                      {QStringLiteral("时间"), 150},
                      {QStringLiteral("操作人员"), 90},
                      {QStringLiteral("功能"), 100},
                      {QStringLiteral("动作"), 70},
                      {QStringLiteral("内容"), 420}});
    resize(960, 580);
}

bool TczrzForm::prepare() {
    // The whole log is read to follow its chain: a second or so for a few hundred thousand rows.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool read = guarded(ctx_.messages, [this] {
        verdict_ = oplog::verify(ctx_.dm.mainADOC);
        openers::fillPickList(
            ComboBox1, ctx_.dm, QStringLiteral("所有操作人员"),
            QStringLiteral("select distinct [操作人员] from [操作日志] order by [操作人员]"));
        openers::fillPickList(ComboBox2, ctx_.dm, QStringLiteral("所有功能"),
                              QStringLiteral("select distinct [功能] from [操作日志] order by [功能]"));
    });
    QApplication::restoreOverrideCursor();
    if (!read) return false;
    Label1->setText(QStringLiteral("日志校验：") + verdict_.text());
    Label1->setStyleSheet(verdict_.whole() ? QString() : QStringLiteral("color: #c00000;"));
    FilterBar* bar = filterBar();
    const QDate today = ctx_.today();
    bar->setPeriod(dates::firstOfMonth(today), today);
    bar->clearChoices();
    return load(bar->from(), bar->to(), {});
}

Filter TczrzForm::narrowing() {
    Filter f;
    FilterBar* bar = filterBar();
    // The bar's filter is a value: kept while its conditions are read.
    const Filter all = bar->filter();
    for (const Condition& c : all.conditions())
        if (c.column != bar->periodColumn()) f.add(c.column, c.op, c.value);
    return f;
}

void TczrzForm::query() {
    FilterBar* bar = filterBar();
    if (!bar->validate(ctx_.messages)) return;
    load(bar->from(), bar->to(), narrowing());
}

bool TczrzForm::load(const QDate& from, const QDate& to, const Filter& narrowing) {
    Dataset& ds = dataset();
    ds.close();
    // [时间] is yyyy-mm-dd hh:mm:ss: the period's days are the texts from its first day up to,
    // and not including, the day after it.
    ds.setParam(QStringLiteral("sjq"), dates::toText(from));
    ds.setParam(QStringLiteral("sjz"), dates::toText(to.addDays(1)));
    ds.setFiltered(false);
    ds.setFilter(narrowing);
    ds.setFiltered(!narrowing.isEmpty());
    return openList();
}

void TczrzForm::SpeedButton4Click() {
    Report r;
    r.paper = Report::Paper::A4Landscape;
    r.title = QStringLiteral("操作日志");
    FilterBar* bar = filterBar();
    r.leftHeader = QStringLiteral("查询日期：%1 至 %2    %3")
                       .arg(dates::toText(bar->from()), dates::toText(bar->to()), Label1->text());
    r.columns = {{QStringLiteral("序号"), QStringLiteral("序号"), 14, Qt::AlignRight | Qt::AlignVCenter},
                 {QStringLiteral("时间"), QStringLiteral("时间"), 36},
                 {QStringLiteral("操作人员"), QStringLiteral("操作人员"), 22},
                 {QStringLiteral("功能"), QStringLiteral("功能"), 24},
                 {QStringLiteral("动作"), QStringLiteral("动作"), 16},
                 {QStringLiteral("内容"), QStringLiteral("内容"), 120}};
    printReport(r, QStringLiteral("操作日志"));
}
