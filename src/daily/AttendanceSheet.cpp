#include "daily/AttendanceSheet.h"

#include "core/Dates.h"
#include "daily/AttendanceSheetReport.h"
#include "data/AttendanceBook.h"
#include "data/PickLists.h"
#include "ui/DatasetModel.h"
#include "ui/EntryKit.h"
#include "ui/FilterBar.h"
#include "ui/Guard.h"
#include "ui/MonthEdit.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TkqybForm::TkqybForm(AppContext& ctx, QWidget* parent)
    : ListWindow(ctx, ctx.dm.ADODS_kqyb, parent), ComboBox1(entry::pickList(this, "ComboBox1")),
      MonthEdit1(entry::named(new MonthEdit(this), "MonthEdit1")),
      Label1(entry::named(new QLabel(this), "Label1")) {
    setObjectName(QStringLiteral("TkqybForm"));
    setWindowTitle(TkqybreportForm::caption());
    DBGrid1->datasetModel()->setObjectName(QStringLiteral("DS_kqyb"));
    // The end of every list's toolbar; the export's name carries the class and month.
    addPrintExportExit([this] { SpeedButton4Click(); }, [this] { return exportName(); });

    ComboBox1->setMinimumWidth(120);
    FilterBar* bar = filterBar();
    bar->addWidget(QStringLiteral("班级名称："), ComboBox1);
    bar->addWidget(QStringLiteral("统计月份："), MonthEdit1);
    connect(bar->addQueryButton(), &QAbstractButton::clicked, this, &TkqybForm::BitBtn1Click);
    body()->addWidget(Label1);

    QHash<QString, int> widths = {{QStringLiteral("学号"), 70}, {QStringLiteral("姓名"), 80}};
    for (int d = 1; d <= 31; ++d)
        widths.insert(QString::number(d), 24);
    for (const QString& c : attendance::monthSheetCountColumns())
        widths.insert(c, c == attendance::monthSheetCountColumns().last() ? 64 : 44);
    DBGrid1->horizontalHeader()->setMinimumSectionSize(20);
    setUpColumns({}, widths);
    resize(1200, 600);
}

bool TkqybForm::prepare(const QString& className, const QDate& day) {
    QStringList classes;
    if (!guarded(ctx_.messages, [&] { classes = picklists::classes(ctx_.dm); })) return false;
    ComboBox1->clear();
    ComboBox1->addItems(classes);
    entry::selectStored(ComboBox1, className);
    MonthEdit1->setMonth(day.isValid() ? day : ctx_.today());
    return read();
}

void TkqybForm::BitBtn1Click() {
    if (ComboBox1->currentText().isEmpty()) {
        ctx_.messages.hint(QStringLiteral("请选择班级名称！"));
        ComboBox1->setFocus();
        return;
    }
    read();
}

bool TkqybForm::read() {
    className_ = ComboBox1->currentText();
    month_ = MonthEdit1->month();
    Dataset& ds = dataset();
    ds.close();
    ds.clearParams();
    ds.setSql(attendance::monthSheetSql(month_));
    const QVariantMap p = attendance::monthSheetParams(className_, month_);
    for (auto it = p.begin(); it != p.end(); ++it)
        ds.setParam(it.key(), it.value());
    schoolDays_ = 0;
    if (!guarded(ctx_.messages,
                 [&] { schoolDays_ = attendance::schoolDays(ctx_.dm.mainADOC, className_, month_); }))
        return false;
    if (!openList()) return false;
    Label1->setText(QStringLiteral("共 %1 名幼儿，上学 %2 天").arg(ds.recordCount()).arg(schoolDays_));
    return true;
}

QString TkqybForm::label() const {
    return QStringLiteral("班级名称：%1    统计月份：%2    上学天数：%3 天")
        .arg(className_, month_.toString(QStringLiteral("yyyy-MM")))
        .arg(schoolDays_);
}

void TkqybForm::SpeedButton4Click() {
    printReport(TkqybreportForm::QuickRep1(month_, label()), TkqybreportForm::caption());
}

QString TkqybForm::exportName() const {
    return QStringLiteral("幼儿考勤月报表-%1-%2").arg(className_, month_.toString(QStringLiteral("yyyy-MM")));
}
