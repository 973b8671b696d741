// The children register: month ages at sign-in, opening, searching, export and the basic report.
#include "Bare.h"
#include "Harness.h"

#include "app/MonthAges.h"
#include "data/DMForm.h"
#include "printing/PagePainter.h"
#include "registers/ChildrenWindows.h"
#include "ui/AppContext.h"
#include "ui/Export.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <cstdio>
#include <sqlcipher/sqlite3.h>
#include <xlsxwriter.h>

namespace bench {
namespace {

const QString kRegisterSql = QStringLiteral("select * from [学生档案]  order by [班级名称]");
// What an operator types into the register's name box: a common character of given names.
const QString kSearchText = QStringLiteral("明");

// The children register window, prepared as its opener leaves it (dataset open, columns set up).
struct Register {
    explicit Register(AppContext& ctx) : windows(ctx) {
        if (!windows.yeda->prepare()) throw DbError(QStringLiteral("the children register did not open"));
    }
    TyedaForm& form() { return *windows.yeda; }
    Dataset& rows() { return form().dataset(); }
    ChildrenWindows windows;
};

// Every stored month age wrong, as after a long pause: the update has to write every child.
const QString kStaleAges = QStringLiteral("update [学生档案] set [月龄]=-1");

const Registration monthAges{{
    .name = QStringLiteral("month ages at sign-in, every age stale"),
    .timeTarget = 1.2,
    .program =
        [](Env& env) {
            DMForm& dm = env.dm();
            return Case{.run = [&env, &dm] { updateMonthAges(dm, env.today); },
                        .beforeEach = [&dm] { dm.mainADOC.exec(kStaleAges); },
                        .rows = env.sizes.children};
        },
    .bare =
        [](Env& env) {
            sqlite3* db = env.bare();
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
            auto r = std::make_shared<Register>(env.ctx());
            Register* p = r.get();
            return Case{.run = [p] { p->form().prepare(); },
                        // Leaving the list closes its dataset.
                        .beforeEach = [p] { p->form().reject(); },
                        .rows = p->rows().recordCount(),
                        .keep = r};
        },
    .bare =
        [](Env& env) {
            sqlite3* db = env.bare();
            auto t = std::make_shared<bare::Table>();
            return Case{.run = [db, t] { *t = bare::select(db, kRegisterSql); },
                        .beforeEach = [t] { *t = {}; },
                        .rows = qint64(bare::select(db, kRegisterSql).rows.size()),
                        .keep = t};
        },
}};

const Registration searchRegister{{
    .name = QStringLiteral("register search, name contains"),
    .timeTarget = 3,
    .program =
        [](Env& env) {
            auto r = std::make_shared<Register>(env.ctx());
            Register* p = r.get();
            // Timed from the click: the whole register shown, the name typed.
            return Case{.run = [p] { p->form().BitBtn1->click(); },
                        .beforeEach =
                            [p] {
                                p->form().Edit1->clear();
                                p->form().BitBtn1->click();
                                p->form().Edit1->setText(kSearchText);
                            },
                        .rows = p->rows().recordCount(),
                        .keep = r};
        },
    .bare =
        [](Env& env) {
            auto t = std::make_shared<bare::Table>(bare::select(env.bare(), kRegisterSql));
            auto hits = std::make_shared<QList<int>>();
            const int name = t->column(QStringLiteral("姓名"));
            return Case{.run =
                            [t, hits, name] {
                                hits->clear();
                                for (int i = 0; i < t->rows.size(); ++i)
                                    if (t->rows.at(i).at(name).toString().contains(kSearchText))
                                        hits->append(i);
                            },
                        .rows = qint64(t->rows.size()),
                        .keep = t};
        },
}};

// The columns the register's grid shows (all but the key and the photo), in table order.
QStringList shownColumns(const bare::Table& t) {
    QStringList out;
    for (const QString& c : t.columns)
        if (c != QStringLiteral("编号") && c != QStringLiteral("照片")) out << c;
    return out;
}

Case programExport(Env& env, const QString& file) {
    auto r = std::make_shared<Register>(env.ctx());
    Register* p = r.get();
    const QString path = env.scratch(file);
    return Case{.run =
                    [p, path] {
                        const QString err = exporting::writeGrid(*p->form().grid(), path);
                        if (!err.isEmpty()) throw DbError(err);
                    },
                .rows = p->rows().recordCount(),
                .keep = r};
}

const Registration exportXlsx{{
    .name = QStringLiteral("children export to .xlsx"),
    .timeTarget = 1.2,
    .program = [](Env& env) { return programExport(env, QStringLiteral("children.xlsx")); },
    .bare =
        [](Env& env) {
            auto t = std::make_shared<bare::Table>(bare::select(env.bare(), kRegisterSql));
            const QByteArray path = QFile::encodeName(env.scratch(QStringLiteral("bare.xlsx")));
            return Case{.run =
                            [t, path] {
                                const QStringList cols = shownColumns(*t);
                                QList<int> at;
                                for (const QString& c : cols)
                                    at << t->column(c);
                                lxw_workbook* wb = workbook_new(path.constData());
                                lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
                                lxw_format* date = workbook_add_format(wb);
                                format_set_num_format(date, "yyyy-mm-dd");
                                for (int c = 0; c < cols.size(); ++c)
                                    worksheet_write_string(ws, 0, lxw_col_t(c),
                                                           cols.at(c).toUtf8().constData(), nullptr);
                                for (int r = 0; r < t->rows.size(); ++r) {
                                    const QList<QVariant>& row = t->rows.at(r);
                                    for (int c = 0; c < at.size(); ++c) {
                                        const QVariant& v = row.at(at.at(c));
                                        if (v.isNull()) continue;
                                        const lxw_row_t y = lxw_row_t(r + 1);
                                        if (v.typeId() == QMetaType::LongLong) {
                                            worksheet_write_number(ws, y, lxw_col_t(c),
                                                                   double(v.toLongLong()), nullptr);
                                            continue;
                                        }
                                        const QByteArray s = v.toString().toUtf8();
                                        int yy, mm, dd;
                                        if (s.size() == 10 &&
                                            std::sscanf(s.constData(), "%4d-%2d-%2d", &yy, &mm, &dd) == 3) {
                                            lxw_datetime dt = {yy, mm, dd, 0, 0, 0};
                                            worksheet_write_datetime(ws, y, lxw_col_t(c), &dt, date);
                                        } else {
                                            worksheet_write_string(ws, y, lxw_col_t(c), s.constData(),
                                                                   nullptr);
                                        }
                                    }
                                }
                                if (workbook_close(wb) != LXW_NO_ERROR) throw DbError(QStringLiteral("xlsx"));
                            },
                        .rows = qint64(t->rows.size()),
                        .keep = t};
        },
}};

const Registration exportCsv{{
    .name = QStringLiteral("children export to .csv"),
    .timeTarget = 1.5,
    .program = [](Env& env) { return programExport(env, QStringLiteral("children.csv")); },
    .bare =
        [](Env& env) {
            auto t = std::make_shared<bare::Table>(bare::select(env.bare(), kRegisterSql));
            const QByteArray path = QFile::encodeName(env.scratch(QStringLiteral("bare.csv")));
            return Case{.run =
                            [t, path] {
                                const QStringList cols = shownColumns(*t);
                                QList<int> at;
                                for (const QString& c : cols)
                                    at << t->column(c);
                                std::FILE* f = std::fopen(path.constData(), "wb");
                                if (!f) throw DbError(QStringLiteral("csv"));
                                std::string line =
                                    "\xEF\xBB\xBF" + cols.join(QLatin1Char(',')).toStdString() + "\r\n";
                                std::fwrite(line.data(), 1, line.size(), f);
                                for (const QList<QVariant>& row : t->rows) {
                                    line.clear();
                                    for (int c = 0; c < at.size(); ++c) {
                                        if (c) line += ',';
                                        const QByteArray s = row.at(at.at(c)).toString().toUtf8();
                                        if (s.contains(',') || s.contains('"') || s.contains('\n')) {
                                            line += '"';
                                            line += QByteArray(s).replace("\"", "\"\"").toStdString();
                                            line += '"';
                                        } else {
                                            line.append(s.constData(), size_t(s.size()));
                                        }
                                    }
                                    line += "\r\n";
                                    std::fwrite(line.data(), 1, line.size(), f);
                                }
                                std::fclose(f);
                            },
                        .rows = qint64(t->rows.size()),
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
            auto r = std::make_shared<Register>(env.ctx());
            Register* p = r.get();
            Report report = TyejbqkreportForm::QuickRep1();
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
                                const double widths[9] = {18, 18, 20, 10, 10, 21, 21, 40, 24};
                                QPdfWriter pdf(path);
                                pdf.setResolution(600);
                                pdf.setPageSize(QPageSize(QPageSize::A4));
                                pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
                                QPainter p(&pdf);
                                const double k = 600 / 25.4;
                                QFont cell(QStringLiteral("Noto Sans CJK SC"));
                                cell.setPointSizeF(10);
                                QFont title = cell;
                                title.setPointSizeF(16);
                                title.setBold(true);
                                QPen pen(Qt::black);
                                pen.setWidthF(0.2 * k);
                                p.setPen(pen);
                                const double left = (210 - 182) / 2.0, bottom = 297 - 15, h = 7;
                                double y = 15;
                                auto line = [&](const QStringList& texts) {
                                    double x = left;
                                    for (int c = 0; c < 9; ++c) {
                                        const QRectF r(x * k, y * k, widths[c] * k, h * k);
                                        p.drawRect(r);
                                        p.drawText(r.adjusted(k, 0, -k, 0), Qt::AlignLeft | Qt::AlignVCenter,
                                                   texts.value(c));
                                        x += widths[c];
                                    }
                                    y += h;
                                };
                                p.setFont(title);
                                p.drawText(QRectF(15 * k, y * k, 180 * k, 10 * k), Qt::AlignCenter,
                                           QStringLiteral("幼儿基本情况"));
                                y += 17;
                                const QStringList header = {
                                    QStringLiteral("学号"),     QStringLiteral("姓名"),
                                    QStringLiteral("班级名称"), QStringLiteral("性别"),
                                    QStringLiteral("月龄"),     QStringLiteral("出生年月"),
                                    QStringLiteral("入学年月"), QStringLiteral("家庭住址"),
                                    QStringLiteral("住宅电话")};
                                p.setFont(cell);
                                line(header);
                                for (const QList<QVariant>& row : t->rows) {
                                    if (y + h > bottom) {
                                        pdf.newPage();
                                        y = 15;
                                        line(header);
                                    }
                                    QStringList texts;
                                    for (const QVariant& v : row)
                                        texts << v.toString();
                                    line(texts);
                                }
                            },
                        .rows = qint64(t->rows.size()),
                        .keep = t};
        },
}};

} // namespace
} // namespace bench
