// The children register: month ages at sign-in, opening, export and the basic report.
#include "Bare.h"
#include "Harness.h"
#include "Register.h"

#include "app/MonthAges.h"
#include "data/DMForm.h"
#include "printing/PagePainter.h"
#include "ui/AppContext.h"
#include "ui/Export.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <charconv>
#include <cstdio>
#include <sqlcipher/sqlite3.h>
#include <xlsxwriter.h>

namespace bench {
namespace {

// Every stored month age wrong, as after a long pause: the update has to write every child.
const QString kStaleAges = QStringLiteral("update [学生档案] set [月龄]=-1");

// Both sides set every age back to -1 before each run. A computed age is never negative, so every
// child with a readable birth date has to be written again; without the reset a second run of the
// bare update would find nothing to change.
const Registration monthAges{{
    .name = QStringLiteral("month ages at sign-in, every age stale"),
    .timeTarget = 1.2,
    .program =
        [](Env& env) {
            DMForm& dm = env.dm();
            // env and dm are captured by reference, so both must outlive the Case.
            return Case{.run = [&env, &dm] { updateMonthAges(dm, env.today); },
                        .beforeEach = [&dm] { dm.mainADOC.exec(kStaleAges); },
                        .rows = env.sizes.children};
        },
    .bare =
        [](Env& env) {
            sqlite3* db = env.bare();
            // Age in whole months by integer arithmetic: days * 16 / 487, which is days divided by
            // 30.4375. 1000 days give 16000 / 487 = 32. The cast covers only the day count, so the
            // division drops the remainder. "is not" also counts a null age as different, and a
            // birth date that julianday cannot read leaves the row alone.
            const QString sql =
                QStringLiteral("update [学生档案] set [月龄]=cast(abs(julianday('%1')-julianday([出生年月])) "
                               "as integer)*16/487 "
                               "where julianday([出生年月]) is not null and [月龄] is not "
                               "cast(abs(julianday('%1')-julianday([出生年月])) as integer)*16/487")
                    .arg(env.today.toString(Qt::ISODate));
            return Case{.run = [db, sql] { bare::exec(db, sql); },
                        .beforeEach = [db] { bare::exec(db, kStaleAges); },
                        .rows = env.sizes.children};
        },
}};

const Registration openRegister{{
    .name = QStringLiteral("opening the children register"),
    .timeTarget = 1.5,
    .program =
        [](Env& env) {
            // The list is prepared by run, not here, so opening it is exactly what gets repeated.
            auto r = std::make_shared<Register>(env.ctx(), false);
            Register* p = r.get();
            // Rows are counted by a function because the dataset is open only between a run and
            // the next reject.
            return Case{.run = [p] { p->form().prepare(); },
                        // Leaving the list closes its dataset.
                        .beforeEach = [p] { p->form().reject(); },
                        .countRows = [p] { return qint64(p->rows().recordCount()); },
                        .keep = r};
        },
    .bare =
        [](Env& env) {
            sqlite3* db = env.bare();
            // Shared by the three lambdas: run fills it, countRows reads it and beforeEach empties
            // it, so a run does not also free the previous result.
            auto t = std::make_shared<bare::Table>();
            return Case{.run = [db, t] { *t = bare::select(db, kRegisterSql); },
                        .beforeEach = [t] { *t = {}; },
                        .countRows = [t] { return qint64(t->rows()); },
                        .keep = t};
        },
}};

// The columns the register's grid shows (all but the key and the photo), in table order.
std::vector<std::size_t> shownColumns(const bare::Table& t) {
    // Gives positions in t, not names, so a caller reads a cell with t.at(row, cols[c]) and
    // numbers its own output columns by c without gaps.
    std::vector<std::size_t> out;
    for (std::size_t c = 0; c < t.columns.size(); ++c)
        if (t.columns[c] != "编号" && t.columns[c] != "照片") out.push_back(c);
    return out;
}

// Serves both the .xlsx and the .csv case, which differ only in the file name they pass. The
// register is opened during setup, so run only writes the grid out.
Case programExport(Env& env, const QString& file) {
    auto r = std::make_shared<Register>(env.ctx());
    Register* p = r.get();
    const QString path = env.scratch(file);
    return Case{.run =
                    [p, path] {
                        // An empty text means the file was written; anything else is the error and
                        // ends the run.
                        const QString err = exporting::writeGrid(*p->form().grid(), path);
                        if (!err.isEmpty()) throw DbError(err);
                    },
                .rows = p->rows().recordCount(),
                .keep = r};
}

// yyyy-mm-dd as the engine holds a date.
bool storedDate(const std::string& s, lxw_datetime* d) {
    // The cheap test of the shape comes first, and it makes sure that the fixed positions read
    // below exist.
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    auto digits = [&s](std::size_t at, std::size_t n, int* out) {
        // from_chars stops at the first character that is no digit, so the number counts only if
        // it used up all n characters: "1a" for a month stops after the 1 and fails.
        return std::from_chars(s.data() + at, s.data() + at + n, *out).ptr == s.data() + at + n;
    };
    // The engine's text has no time of day, so the time parts are zeroed for a plain date.
    d->hour = d->min = 0;
    d->sec = 0;
    // A failure part way leaves d half filled, so it may be used only when the result is true.
    return digits(0, 4, &d->year) && digits(5, 2, &d->month) && digits(8, 2, &d->day);
}

const Registration exportXlsx{{
    .name = QStringLiteral("children export to .xlsx"),
    .timeTarget = 1.2,
    .program = [](Env& env) { return programExport(env, QStringLiteral("children.xlsx")); },
    .bare =
        [](Env& env) {
            // Read once during setup; the run builds the workbook from memory.
            auto t = std::make_shared<bare::Table>(bare::select(env.bare(), kRegisterSql));
            // The library takes a narrow path, so the name is encoded as the file system expects.
            // The lambda keeps its own copy, which holds the bytes that constData points to.
            const QByteArray path = QFile::encodeName(env.scratch(QStringLiteral("bare.xlsx")));
            return Case{
                .run =
                    [t, path] {
                        const std::vector<std::size_t> cols = shownColumns(*t);
                        // The workbook owns its sheet and formats; workbook_close frees them all,
                        // so none is released by hand.
                        lxw_workbook* wb = workbook_new(path.constData());
                        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
                        // A date cell holds a plain number, and this format is what makes it show
                        // as a date.
                        lxw_format* date = workbook_add_format(wb);
                        format_set_num_format(date, "yyyy-mm-dd");
                        for (std::size_t c = 0; c < cols.size(); ++c)
                            worksheet_write_string(ws, 0, lxw_col_t(c), t->columns[cols[c]].c_str(), nullptr);
                        for (std::size_t r = 0, n = t->rows(); r < n; ++r) {
                            // Row 0 is the header, so record r goes to row r + 1.
                            const lxw_row_t y = lxw_row_t(r + 1);
                            for (std::size_t c = 0; c < cols.size(); ++c) {
                                // The storage class picks the kind of cell. Integers become
                                // numbers, and text becomes a date if it has that form, otherwise
                                // a string. The rest, such as a null, write nothing and leave the
                                // cell blank.
                                const bare::Cell& v = t->at(r, cols[c]);
                                lxw_datetime d;
                                if (v.type == SQLITE_INTEGER)
                                    worksheet_write_number(ws, y, lxw_col_t(c), double(v.number), nullptr);
                                else if (v.type != SQLITE_TEXT)
                                    continue;
                                else if (storedDate(v.text, &d))
                                    worksheet_write_datetime(ws, y, lxw_col_t(c), &d, date);
                                else
                                    worksheet_write_string(ws, y, lxw_col_t(c), v.text.c_str(), nullptr);
                            }
                        }
                        // The file is put together and written only on closing, so this belongs to
                        // the run, and write errors show up here.
                        if (workbook_close(wb) != LXW_NO_ERROR) throw DbError(QStringLiteral("xlsx"));
                    },
                .rows = qint64(t->rows()),
                .keep = t};
        },
}};

// A CSV cell from the value's bytes, quoted when it holds a comma, a quote or a line break.
void csvCell(std::string& out, const bare::Cell& v) {
    // Integers need no quoting. The longest 64-bit value has 20 characters with its sign, so 24
    // are enough. to_chars adds no terminator, which is why the text is appended up to the pointer
    // it returns.
    if (v.type == SQLITE_INTEGER) {
        char digits[24];
        out.append(digits, std::to_chars(digits, digits + sizeof digits, v.number).ptr);
        return;
    }
    // The common case, copied as it is. A null has empty text, so nothing stands between its
    // commas.
    if (v.text.find_first_of(",\"\r\n") == std::string::npos) {
        out += v.text;
        return;
    }
    out += '"';
    // A quote inside the value is doubled, so a"b is written as "a""b".
    for (char ch : v.text) {
        if (ch == '"') out += '"';
        out += ch;
    }
    out += '"';
}

const Registration exportCsv{{
    .name = QStringLiteral("children export to .csv"),
    .timeTarget = 1.5,
    .program = [](Env& env) { return programExport(env, QStringLiteral("children.csv")); },
    .bare =
        [](Env& env) {
            // The query is done once, ahead of the runs, so that only building and writing the
            // text is repeated.
            auto t = std::make_shared<bare::Table>(bare::select(env.bare(), kRegisterSql));
            const QByteArray path = QFile::encodeName(env.scratch(QStringLiteral("bare.csv")));
            return Case{.run =
                            [t, path] {
                                const std::vector<std::size_t> cols = shownColumns(*t);
                                // Binary mode, so the \r\n written below reaches the file
                                // unchanged on every platform.
                                std::FILE* f = std::fopen(path.constData(), "wb");
                                if (!f) throw DbError(QStringLiteral("csv"));
                                // The UTF-8 byte order mark, by which a spreadsheet program can
                                // tell the encoding of the Chinese text.
                                std::string out = "\xEF\xBB\xBF";
                                for (std::size_t c = 0; c < cols.size(); ++c)
                                    out += (c ? "," : "") + t->columns[cols[c]];
                                out += "\r\n";
                                for (std::size_t r = 0, n = t->rows(); r < n; ++r) {
                                    for (std::size_t c = 0; c < cols.size(); ++c) {
                                        if (c) out += ',';
                                        csvCell(out, t->at(r, cols[c]));
                                    }
                                    out += "\r\n";
                                    // The text is gathered in memory and written in blocks of at
                                    // least 1 MiB (1,048,576 bytes), which keeps the calls to
                                    // fwrite few. The test comes after a whole row, so a block may
                                    // run over by part of a row.
                                    if (out.size() >= (1 << 20)) {
                                        std::fwrite(out.data(), 1, out.size(), f);
                                        out.clear();
                                    }
                                }
                                // What is left after the last full block, which for a small
                                // register is the whole file.
                                std::fwrite(out.data(), 1, out.size(), f);
                                // Closing flushes what stdio still holds, so an error in that last
                                // write is seen only in this result.
                                if (std::fclose(f) != 0) throw DbError(QStringLiteral("csv"));
                            },
                        .rows = qint64(t->rows()),
                        .keep = t};
        },
}};

const Registration reportPdf{{
    .name = QStringLiteral("children report to PDF"),
    .timeTarget = 1.3,
    .note = QStringLiteral("with the reports' second pass"),
    .runs = 3,
    .program =
        [](Env& env) {
            // Opened during setup, so the records are at hand for the row count and every run.
            auto r = std::make_shared<Register>(env.ctx());
            Register* p = r.get();
            // The report's description is built once and copied into the lambda; each run lays it
            // out afresh over the records.
            Report report = TyejbqkreportForm::QuickRep1();
            // A fixed text in place of the current time, so each run prints the same header.
            report.rightHeader = QStringLiteral("打印时间：2024-05-17  ");
            const QString path = env.scratch(QStringLiteral("children.pdf"));
            return Case{.run =
                            [p, report, path] {
                                const QString err = printing::writePdf(layoutReport(report, p->rows()), path);
                                if (!err.isEmpty()) throw DbError(err);
                            },
                        .rows = p->rows().recordCount(),
                        .keep = r};
        },
    .bare =
        [](Env& env) {
            // The same nine columns, boxed, a header on every page, drawn straight onto the writer.
            auto t = std::make_shared<bare::Table>(bare::select(
                env.bare(),
                QStringLiteral(
                    "select [学号],[姓名],[班级名称],[性别],[月龄],[出生年月],[入学年月],[家庭住址],"
                    "[住宅电话] from [学生档案]  order by [班级名称]")));
            const QString path = env.scratch(QStringLiteral("bare.pdf"));
            return Case{.run =
                            [t, path] {
                                // Millimetres, in the order of the select above. They add up to
                                // 182, the figure used for left below, so a changed width has to
                                // be carried over there.
                                const double widths[9] = {18, 18, 20, 10, 10, 21, 21, 40, 24};
                                QPdfWriter pdf(path);
                                // Set before the painter begins, so that the first page already
                                // has this size. With no margins the coordinates count from the
                                // paper's edge.
                                pdf.setResolution(600);
                                pdf.setPageSize(QPageSize(QPageSize::A4));
                                pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
                                // Destroyed before pdf, as it is declared later, which finishes
                                // the document before the run returns.
                                QPainter p(&pdf);
                                // 600 dots per inch over 25.4 mm per inch. Everything below is in
                                // millimetres until it is multiplied by k.
                                const double k = 600 / 25.4;
                                QFont cell(QStringLiteral("Noto Sans CJK SC"));
                                cell.setPointSizeF(10);
                                QFont title = cell;
                                title.setPointSizeF(16);
                                title.setBold(true);
                                QPen pen(Qt::black);
                                pen.setWidthF(0.2 * k);
                                p.setPen(pen);
                                // The table is centred on the 210 mm page, which puts its left
                                // edge at 14. Rows must end by 282, 15 mm above the bottom edge.
                                const double left = (210 - 182) / 2.0, bottom = 297 - 15, h = 7;
                                double y = 15;
                                // Draws nine boxes side by side at the current y and then moves y
                                // down one row. It does not look for the page end; the loop below
                                // does that before each call.
                                auto line = [&](const QStringList& texts) {
                                    double x = left;
                                    for (int c = 0; c < 9; ++c) {
                                        const QRectF r(x * k, y * k, widths[c] * k, h * k);
                                        p.drawRect(r);
                                        // The text is kept 1 mm away from the box's left and right
                                        // lines.
                                        p.drawText(r.adjusted(k, 0, -k, 0), Qt::AlignLeft | Qt::AlignVCenter,
                                                   texts.value(c));
                                        x += widths[c];
                                    }
                                    y += h;
                                };
                                p.setFont(title);
                                p.drawText(QRectF(15 * k, y * k, 180 * k, 10 * k), Qt::AlignCenter,
                                           QStringLiteral("幼儿基本情况"));
                                // 10 mm for the title's box and 7 of space, so the header row
                                // starts at 32.
                                y += 17;
                                // Must follow the order of the select's columns, since headings
                                // and values are matched by position only.
                                const QStringList header = {
                                    QStringLiteral("学号"),     QStringLiteral("姓名"),
                                    QStringLiteral("班级名称"), QStringLiteral("性别"),
                                    QStringLiteral("月龄"),     QStringLiteral("出生年月"),
                                    QStringLiteral("入学年月"), QStringLiteral("家庭住址"),
                                    QStringLiteral("住宅电话")};
                                p.setFont(cell);
                                line(header);
                                for (std::size_t r = 0, n = t->rows(); r < n; ++r) {
                                    // A row that would pass 282 starts a new page with the header
                                    // repeated. The first page takes 34 rows, from 39 on, and the
                                    // later ones 37, from 22 on.
                                    if (y + h > bottom) {
                                        pdf.newPage();
                                        y = 15;
                                        line(header);
                                    }
                                    QStringList texts;
                                    for (std::size_t c = 0; c < t->columns.size(); ++c) {
                                        const bare::Cell& v = t->at(r, c);
                                        // The number field is filled only for integers; text is
                                        // read for the others, and a null leaves its box empty.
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
