/*
 * Builds the journal's printed report and the four balance texts it shares with the window. The
 * report starts as six columns with a total; given a position, it gains a running balance column,
 * and the balances go into the header and the note.
 */
#include "accounts/JournalReport.h"

// Users pick these by index, the report taking the first for its header and the rest for its note,
// so the order is fixed.
QStringList journal::positionTexts(const Position& p) {
    return {QStringLiteral("期初余额：") + p.opening.toString(),
            QStringLiteral("本期收入：") + p.income.toString(),
            QStringLiteral("本期支出：") + p.expense.toString(),
            QStringLiteral("期末余额：") + p.closing.toString()};
}

Report TszrjzreportForm::QuickRep1(const QString& period, const std::optional<journal::Position>& position) {
    Report r;
    r.paper = Report::Paper::A4Portrait;
    r.pageNumbers = false; // no page footer
    r.title = QStringLiteral("收支日记帐报表");
    r.leftHeader = period;
    // 190 mm between the margins of A4 portrait.
    r.columns = {
        {QStringLiteral("日期"), QStringLiteral("日期"), 24, Qt::AlignCenter, ReportColumn::Format::Date},
        {QStringLiteral("金额"), QStringLiteral("金额"), 26, Qt::AlignRight | Qt::AlignVCenter,
         ReportColumn::Format::Money},
        {QStringLiteral("相关教师"), QStringLiteral("相关教师"), 22},
        {QStringLiteral("相关幼儿"), QStringLiteral("相关幼儿"), 22},
        {QStringLiteral("相关介绍人"), QStringLiteral("相关介绍人"), 24},
        {QStringLiteral("备        注"), QStringLiteral("备注"), 72},
    };
    // Starts at 2 to spare the date and amount formats, and runs before the balance column is
    // inserted there, which would otherwise lose its money format.
    for (int c = 2; c < r.columns.size(); ++c)
        r.columns[c].format = ReportColumn::Format::Text;
    r.summaryCaption = QStringLiteral("金额合计：");
    r.sumField = QStringLiteral("金额");
    if (!position) return r;
    // The balance after each line, from the opening balance to the closing one.
    const QStringList texts = journal::positionTexts(*position);
    r.leftHeader = period + QStringLiteral("    ") + texts.at(0);
    // Reads the same field as the amount column but adds it up: from an opening 100.00, rows of
    // 50.00 and -30.00 print 150.00 and 120.00.
    ReportColumn balance{QStringLiteral("余额"), QStringLiteral("金额"), 26,
                         Qt::AlignRight | Qt::AlignVCenter, ReportColumn::Format::Money};
    balance.running = true;
    r.columns.insert(2, balance);
    // The remarks give up the room, 72 - 26 = 46 mm, so the columns still add up to 190 mm.
    r.columns.last().widthMm -= balance.widthMm;
    r.runningFrom = position->opening;
    r.note = texts.mid(1).join(QStringLiteral("    "));
    return r;
}
