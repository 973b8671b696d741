#include "accounts/YearSheets.h"

#include "core/Dates.h"
#include "data/BookItems.h"
#include "printing/TextFit.h"

#include <algorithm>

namespace yearcharts {
namespace {

using yearfigures::CashYear;
using yearfigures::ChildrenCounts;
using yearfigures::FeeYear;

const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment kCentre = Qt::AlignCenter;

QString rateText(int paying, int due) {
    if (due <= 0) return QStringLiteral("—");
    return QString::number(100.0 * paying / due, 'f', 1) + QLatin1Char('%');
}

} // namespace

QString monthName(int month) {
    return QStringLiteral("%1月").arg(month + 1);
}

bool begun(int year, int month, const QDate& today) {
    return QDate(year, month + 1, 1) <= today;
}

QString className(const QString& name) {
    return name.isEmpty() ? QStringLiteral("（未分班）") : name;
}

Sheet cashSheet(const CashYear& c, const QDate& today) {
    Sheet s;
    s.title = QStringLiteral("收支统计图");
    Money closing = c.balance(11);
    s.label =
        QStringLiteral(
            "统计年度：%1年    期初余额：%2 元    本期收入：%3 元    本期支出：%4 元    期末余额：%5 元")
            .arg(c.year)
            .arg(c.opening.toString(), c.totalIncome().toString(), c.totalExpense().toString(),
                 closing.toString());
    s.columns = {{QStringLiteral("月份"), {}, 22, kCentre},
                 {QStringLiteral("收入"), {}, 40, kRight},
                 {QStringLiteral("支出"), {}, 40, kRight},
                 {QStringLiteral("收支差额"), {}, 40, kRight},
                 {QStringLiteral("月末余额"), {}, 44, kRight}};
    for (int m = 0; m < 12; ++m)
        s.rows << QStringList{monthName(m), c.income.at(m).toString(), c.expense.at(m).toString(),
                              c.net(m).toString(),
                              begun(c.year, m, today) ? c.balance(m).toString() : QStringLiteral("—")};
    s.rows << QStringList{QStringLiteral("全年"), c.totalIncome().toString(), c.totalExpense().toString(),
                          (c.totalIncome() - c.totalExpense()).toString(), closing.toString()};
    return s;
}

Sheet feeSheet(const FeeYear& f, const QDate& today) {
    Sheet s;
    s.title = QStringLiteral("幼儿收费统计图");
    s.label = QStringLiteral("统计年度：%1年    有收费标准的幼儿：%2 人").arg(f.year).arg(f.due);
    s.columns = {{QStringLiteral("月份"), {}, 14, kCentre}};
    for (const BookItem& item : bookitems::feeItems())
        s.columns.append({item.column, {}, 16, kRight});
    s.columns.append({QStringLiteral("退费"), {}, 16, kRight});
    s.columns.append({QStringLiteral("收费合计"), {}, 20, kRight});
    s.columns.append({QStringLiteral("缴费人数"), {}, 13, kRight});
    s.columns.append({QStringLiteral("欠费人数"), {}, 13, kRight});
    s.columns.append({QStringLiteral("收费率"), {}, 13, kRight});
    auto line = [](const QString& caption, const yearfigures::FeeMonth& m) {
        QStringList row{caption};
        for (const Money& item : m.items)
            row << item.toString();
        row << m.refund.toString() << m.total.toString();
        return row;
    };
    for (int m = 0; m < 12; ++m) {
        QStringList row = line(monthName(m), f.months.at(m));
        if (begun(f.year, m, today))
            row << QString::number(f.paying.at(m)) << QString::number(f.due - f.paying.at(m))
                << rateText(f.paying.at(m), f.due);
        else
            row << QStringLiteral("—") << QStringLiteral("—") << QStringLiteral("—");
        s.rows << row;
    }
    s.rows << (line(QStringLiteral("全年"), f.sum()) << QString() << QString() << QString());
    return s;
}

Sheet childrenSheet(const ChildrenCounts& c, const QDate& today) {
    Sheet s;
    s.title = QStringLiteral("幼儿人数统计图");
    s.label = QStringLiteral("统计日期：%1    幼儿总数：%2 人    月龄每 12 个月为一段")
                  .arg(dates::toText(today))
                  .arg(c.total());
    s.columns = {{QStringLiteral("班级名称"), {}, 34, kLeft}};
    for (int band : c.bands) {
        const QString months = yearfigures::bandMonths(band);
        s.columns.append(
            {yearfigures::bandLabel(band) + (months.isEmpty() ? QString() : QLatin1Char('\n') + months),
             {},
             18,
             kRight});
    }
    s.columns.append({QStringLiteral("合计"), {}, 16, kRight});
    for (int k = 0; k < c.classes.size(); ++k) {
        QStringList row{className(c.classes.at(k))};
        for (int b = 0; b < c.bands.size(); ++b)
            row << QString::number(c.counts.at(k).at(b));
        row << QString::number(c.classTotal(k));
        s.rows << row;
    }
    QStringList total{QStringLiteral("合计")};
    for (int b = 0; b < c.bands.size(); ++b)
        total << QString::number(c.bandTotal(b));
    total << QString::number(c.total());
    s.rows << total;
    return s;
}

Report report(const Sheet& sheet, const QDate& today, std::function<QImage(const QSizeF&)> picture) {
    Report r;
    r.paper = Report::Paper::A4Landscape;
    r.title = sheet.title;
    r.leftHeader = sheet.label;
    r.rightHeader = QStringLiteral("打印时间：") + dates::toText(today) + QStringLiteral("  ");
    r.columns = sheet.columns;
    r.cellPt = 8;
    r.rowHeightMm = 5.5;
    r.picture = std::move(picture);
    // The picture takes what the table leaves of the first page, within bounds; a table too long
    // for that goes on over the next pages under a picture of a good size.
    constexpr double kBody = 210 - 2 * 15 - 6; // between the margins, above the page number
    const double pitch = printing::linePitchMm(r.cellPt);
    int headerLines = 1;
    for (const ReportColumn& c : r.columns)
        headerLines = std::max(
            headerLines, int(printing::breakLines(c.caption, r.cellPt, true, false, c.widthMm - 2).size()));
    const double header = std::max(r.rowHeightMm, headerLines * pitch + 1.2);
    const double table = header + double(sheet.rows.size()) * r.rowHeightMm;
    const double above = 11 + 7 + 2; // title, the labels, the gap under the picture
    const double left = kBody - above - table - 3;
    r.pictureHeightMm = left >= 70 ? std::min(left, 115.0) : 95.0;
    return r;
}

} // namespace yearcharts
