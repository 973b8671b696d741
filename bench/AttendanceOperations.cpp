// Attendance: the month sheet of a class, opened and printed.
#include "Bare.h"
#include "Harness.h"

#include "daily/AttendanceSheetReport.h"
#include "daily/DailyWindows.h"
#include "data/AttendanceBook.h"
#include "data/DMForm.h"
#include "printing/PagePainter.h"

#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <sqlcipher/sqlite3.h>

namespace bench {
namespace {

// The month before the generator's today: a whole month of school days.
QDate sheetMonth(const Env& env) {
    // Built from year and month alone, so the day is 1 whatever today is.
    const QDate first(env.today.year(), env.today.month(), 1);
    // Stepping back from a first never has to clip the day, and it crosses the year: any day of
    // January 2024 gives 2023-12-01.
    return first.addMonths(-1);
}

// Writes a value as a quoted SQL text literal: a date in ISO form, anything else through toString,
// with each single quote doubled so that it cannot end the literal early. O'Neil becomes
// 'O''Neil'. An invalid QVariant becomes the empty literal '', not NULL.
QString literal(const QVariant& v) {
    QString t = v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString();
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// The statement with its parameters written in, for the engine's C API.
QString withValues(const QString& sql, const QVariantMap& params) {
    // One pass from left to right, with the result built apart from the source, so a value that
    // itself holds a colon and a word is never taken for a parameter.
    QString out;
    // Static, so the pattern is compiled once. The capture leaves the colon out, which makes
    // captured(1) the key in params.
    static const QRegularExpression name(QStringLiteral(":(\\w+)"));
    qsizetype at = 0;
    for (auto it = name.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        // Copies the text between the last match and this one, then the value. For "a=:x and b=:y"
        // the copied pieces are "a=" and " and b=". A name that params lacks comes out as ''.
        out += sql.mid(at, m.capturedStart() - at) + literal(params.value(m.captured(1)));
        at = m.capturedEnd();
    }
    // The tail after the last parameter, or the whole statement when it has none, since at is then
    // still 0.
    return out + sql.mid(at);
}

// The class with the most children that month (the same on both sides).
QString biggestClass(sqlite3* db, const QDate& month) {
    // Dates are compared as ISO text, whose alphabetical order is the order of the days. The
    // second sort key, the name, settles ties, so two classes of equal size still give the same
    // answer on each call.
    const bare::Table t = bare::select(
        db, QStringLiteral("select [班级名称],count(distinct [学号]) from [幼儿考勤] where [日期]>='%1' and "
                           "[日期]<='%2' group by [班级名称] order by 2 desc,1 limit 1")
                .arg(month.toString(Qt::ISODate), month.addMonths(1).addDays(-1).toString(Qt::ISODate)));
    if (t.rows() == 0) throw DbError(QStringLiteral("no attendance in the month"));
    return QString::fromStdString(t.at(0, 0).text);
}

// The statements the month sheet's opening runs: the class list, the school days, the sheet.
QStringList bareStatements(const QString& className, const QDate& month) {
    // The last day is found from the next month's first, so month must be a first: 2024-02-01
    // gives 2024-03-01 and then 2024-02-29.
    const QDate last = month.addMonths(1).addDays(-1);
    // The sheet's own statement has to stay last: the cases below take it, or its row count, with
    // last(). The three-argument arg fills its places in one go, so a class name containing %2 is
    // left as it is.
    return {QStringLiteral("select [班级名称] from [班级]"),
            QStringLiteral(
                "select count(distinct [日期]) from [幼儿考勤] where [班级名称]=%1 and [日期]>='%2' and "
                "[日期]<='%3'")
                .arg(literal(className), month.toString(Qt::ISODate), last.toString(Qt::ISODate)),
            withValues(attendance::monthSheetSql(month), attendance::monthSheetParams(className, month))};
}

// The month sheet window of the biggest class, unless told otherwise prepared as by the morning
// window's button.
struct Sheet {
    // With open false the form is left unprepared, for a case whose run does the preparing itself.
    explicit Sheet(Env& env, bool open = true)
        : windows(env.ctx()), month(sheetMonth(env)), className(biggestClass(env.bare(), month)) {
        if (open && !form().prepare(className, month))
            throw DbError(QStringLiteral("the month sheet did not open"));
    }
    // The form belongs to windows, so the reference is good only while this Sheet lives.
    TkqybForm& form() { return *windows.kqyb; }
    // Members are initialised in the order they are declared here. className is looked up with
    // month, so month must stay above it.
    AttendanceWindows windows;
    QDate month;
    QString className;
};

const Registration sheetOpening{{
    .name = QStringLiteral("attendance month sheet of a class, opening"),
    .timeTarget = 1.5,
    .note = QStringLiteral("the biggest class, last month; against its three SELECTs"),
    .program =
        [](Env& env) {
            // Building the windows and finding the biggest class happen here, outside run, which
            // leaves only prepare to be repeated.
            auto s = std::make_shared<Sheet>(env, false);
            Sheet* p = s.get();
            // The lambdas hold the plain pointer p, so keep has to share ownership of the Sheet
            // for as long as the Case is used. The row count is a function because the dataset is
            // filled by run, not during this setup.
            return Case{.run =
                            [p] {
                                if (!p->form().prepare(p->className, p->month))
                                    throw DbError(QStringLiteral("the month sheet did not open"));
                            },
                        .beforeEach = [p] { p->form().reject(); },
                        .countRows = [p] { return qint64(p->form().dataset().recordCount()); },
                        .keep = s};
        },
    .bare =
        [](Env& env) {
            sqlite3* db = env.bare();
            const QDate month = sheetMonth(env);
            // Worked out once, so the search for the biggest class is no part of run.
            const QStringList sql = bareStatements(biggestClass(db, month), month);
            auto tables = std::make_shared<QList<bare::Table>>();
            return Case{.run =
                            [db, sql, tables] {
                                // Results are appended, so beforeEach must clear the list or each
                                // run would add three more tables. countRows reads the last one,
                                // the sheet, and needs a run to have filled the list.
                                for (const QString& s : sql)
                                    *tables << bare::select(db, s);
                            },
                        .beforeEach = [tables] { tables->clear(); },
                        .countRows = [tables] { return qint64(tables->last().rows()); },
                        .keep = tables};
        },
}};

const Registration sheetPrinted{{
    .name = QStringLiteral("attendance month sheet of a class, printed to PDF"),
    .timeTarget = 1.5,
    .note = QStringLiteral("A4 landscape, with the reports' second pass"),
    .runs = 5,
    .program =
        [](Env& env) {
            // Opened here already, so run covers only the layout and the writing, and the row
            // count can be read at once.
            auto s = std::make_shared<Sheet>(env);
            Sheet* p = s.get();
            const QString path = env.scratch(QStringLiteral("sheet.pdf"));
            return Case{.run =
                            [p, path] {
                                Report r = TkqybreportForm::QuickRep1(p->month, p->form().label());
                                // A fixed print time keeps the header text the same in every run.
                                r.rightHeader = QStringLiteral("打印时间：2024-05-17  ");
                                const QString err =
                                    printing::writePdf(layoutReport(r, p->form().dataset()), path);
                                // writePdf reports failure by a text; an empty one means success.
                                if (!err.isEmpty()) throw DbError(err);
                            },
                        .rows = p->form().dataset().recordCount(),
                        .keep = s};
        },
    .bare =
        [](Env& env) {
            // The same columns, boxed, a header on every page, drawn straight onto the writer.
            sqlite3* db = env.bare();
            const QDate month = sheetMonth(env);
            // Only the last statement, the sheet, is needed. It is read once here, so run draws
            // from memory and does not touch the database.
            auto t = std::make_shared<bare::Table>(
                bare::select(db, bareStatements(biggestClass(db, month), month).last()));
            const QString path = env.scratch(QStringLiteral("bare.pdf"));
            return Case{.run =
                            [t, path] {
                                // The layout counts on 2 leading columns, n - 7 equal ones and 5
                                // trailing ones, so n must be above 7.
                                const int n = int(t->columns.size());
                                QList<double> widths = {16, 18};
                                // Millimetres: 267 is the 297 of a landscape A4 less two margins
                                // of 15, and 50 is the sum of the five trailing widths (4 x 9 +
                                // 14). With 37 columns, 30 share 267 - 84 = 183, so each is 6.1
                                // wide.
                                const double day = (267.0 - 16 - 18 - 50) / double(n - 7);
                                for (int c = 2; c < n - 5; ++c)
                                    widths << day;
                                widths << 9 << 9 << 9 << 9 << 14;
                                // Resolution, page size, orientation and margins are set before
                                // the painter starts on the first page. Zero margins put the
                                // origin at the paper's corner, so the 15 mm border is kept by the
                                // coordinates below.
                                QPdfWriter pdf(path);
                                pdf.setResolution(600);
                                pdf.setPageSize(QPageSize(QPageSize::A4));
                                pdf.setPageOrientation(QPageLayout::Landscape);
                                pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
                                // Declared after pdf and so destroyed before it: the painting ends
                                // and the file is completed inside run.
                                QPainter p(&pdf);
                                // Dots per millimetre, about 23.6. Positions are kept in
                                // millimetres and multiplied by k only when drawing.
                                const double k = 600 / 25.4;
                                QFont cell(QStringLiteral("Noto Sans CJK SC"));
                                cell.setPointSizeF(7.5);
                                QFont title = cell;
                                title.setPointSizeF(16);
                                title.setBold(true);
                                QPen pen(Qt::black);
                                pen.setWidthF(0.2 * k);
                                p.setPen(pen);
                                // The lowest edge a row may reach is 195 mm, and a row is 7 mm
                                // high.
                                const double left = 15, bottom = 210 - 15, h = 7;
                                double y = 15;
                                // Draws one boxed row at y and moves y down by its height, so
                                // callers must check the room first. texts.value(c) gives an empty
                                // string past the end, so a short list still gets all its boxes.
                                auto line = [&](const QStringList& texts) {
                                    double x = left;
                                    for (int c = 0; c < n; ++c) {
                                        const QRectF r(x * k, y * k, widths[c] * k, h * k);
                                        p.drawRect(r);
                                        p.drawText(r.adjusted(k / 2, 0, -k / 2, 0), Qt::AlignCenter,
                                                   texts.value(c));
                                        x += widths[c];
                                    }
                                    y += h;
                                };
                                p.setFont(title);
                                p.drawText(QRectF(15 * k, y * k, 267 * k, 10 * k), Qt::AlignCenter,
                                           QStringLiteral("幼儿考勤月报表"));
                                // The title's box is 10 mm high; the other 7 are the gap above the
                                // header row.
                                y += 17;
                                p.setFont(cell);
                                QStringList header;
                                for (const std::string& c : t->columns)
                                    header << QString::fromStdString(c);
                                line(header);
                                for (std::size_t r = 0, rows = t->rows(); r < rows; ++r) {
                                    // Tested before the row is drawn. The first page's header
                                    // starts at 32 and its rows at 39, so 22 rows fit; a later
                                    // page starts its rows at 22 and takes 24.
                                    if (y + h > bottom) {
                                        pdf.newPage();
                                        y = 15;
                                        line(header);
                                    }
                                    QStringList texts;
                                    for (std::size_t c = 0; c < t->columns.size(); ++c) {
                                        const bare::Cell& v = t->at(r, c);
                                        // select puts integers in number and leaves text empty for
                                        // them, so the type decides which to read. A null prints
                                        // as an empty box.
                                        texts << (v.type == SQLITE_INTEGER ? QString::number(v.number)
                                                                           : QString::fromStdString(v.text));
                                    }
                                    line(texts);
                                }
                            },
                        .rows = qint64(t->rows()),
                        .keep = t};
        },
}};

} // namespace
} // namespace bench
