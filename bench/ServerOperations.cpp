// The fee month and the journal on a database server, against bare libpq on the same database.
// Only with TAZUVE_BENCH_SERVER set (a libpq connection string to a server where the user may
// create databases): the generated kindergarten is copied once into a database of its own there
// ("tzbench_" and a number from the data file's size and time), which later runs reuse.
#include "Harness.h"

#include "accounts/FeeWindows.h"
#include "accounts/JournalForm.h"
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Dates.h"
#include "core/Settings.h"
#include "data/DMForm.h"
#include "data/DatabaseCopy.h"
#include "data/Schema.h"
#include "printing/PreviewHost.h"
#include "ui/AppContext.h"
#include "ui/DateEdit.h"
#include "ui/Messages.h"
#include "ui/ModalHost.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <array>
#include <libpq-fe.h>

namespace bench {
namespace {

QString server() {
    return qEnvironmentVariable("TAZUVE_BENCH_SERVER").trimmed();
}

PGconn* connect(const QString& conninfo) {
    PGconn* c = PQconnectdb(conninfo.toUtf8().constData());
    if (PQstatus(c) != CONNECTION_OK) {
        const QString why = QString::fromUtf8(PQerrorMessage(c));
        PQfinish(c);
        throw DbError(why);
    }
    return c;
}

void run(PGconn* c, const QByteArray& sql) {
    PGresult* r = PQexec(c, sql.constData());
    const ExecStatusType s = PQresultStatus(r);
    const QString why = QString::fromUtf8(PQresultErrorMessage(r));
    PQclear(r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) throw DbError(why);
}

// The server database holding the generated kindergarten, copied there on first use.
QString database(Env& env) {
    const QFileInfo file(env.dataFile());
    const QByteArray id =
        QByteArray::number(file.size()) + file.lastModified().toString(Qt::ISODate).toUtf8();
    const QString name =
        QStringLiteral("tzbench_") +
        QString::fromLatin1(QCryptographicHash::hash(id, QCryptographicHash::Md5).toHex().left(12));
    const QString conninfo = server() + QStringLiteral(" dbname=") + name;
    PGconn* admin = connect(server());
    PGresult* r =
        PQexecParams(admin, "SELECT 1 FROM pg_database WHERE datname = $1", 1, nullptr,
                     std::array<const char*, 1>{name.toUtf8().constData()}.data(), nullptr, nullptr, 0);
    const bool exists = PQntuples(r) > 0;
    PQclear(r);
    if (!exists) {
        run(admin, "CREATE DATABASE " + name.toUtf8() + " TEMPLATE template0 ENCODING 'UTF8'");
        DataSource target;
        target.server = conninfo;
        try {
            databasecopy::toServer(datasource::file(env.dataFile(), env.key()), target);
        } catch (...) {
            run(admin, "DROP DATABASE " + name.toUtf8());
            PQfinish(admin);
            throw;
        }
        PGconn* c = connect(conninfo);
        run(c, "VACUUM ANALYZE");
        PQfinish(c);
    }
    PQfinish(admin);
    return conninfo;
}

// What the windows share, over the program's data module on the server.
struct ServerProgram {
    explicit ServerProgram(Env& env) : paths(env.appDir()), clock(env.today) {
        DataSource source;
        source.server = database(env);
        dm.openDatabase(source);
        ctx = std::make_unique<AppContext>(dm, clock, messages, modal, files, preview, paths);
        ctx->session.setOperator(schema::superUserName());
    }
    AppPaths paths;
    FixedClock clock;
    RecordingMessages messages;
    ScriptedModalHost modal;
    ScriptedFileChooser files;
    CapturingPreviewHost preview;
    DMForm dm;
    std::unique_ptr<AppContext> ctx;
};

// Reads every row of a result into values, as a program on libpq alone would.
qint64 readAll(PGresult* r) {
    QList<QList<QVariant>> rows;
    const int n = PQnfields(r);
    for (int i = 0; i < PQntuples(r); ++i) {
        QList<QVariant> row;
        row.reserve(n);
        for (int k = 0; k < n; ++k)
            row << (PQgetisnull(r, i, k)
                        ? QVariant()
                        : QVariant(QString::fromUtf8(PQgetvalue(r, i, k), PQgetlength(r, i, k))));
        rows << row;
    }
    return rows.size();
}

struct Bare {
    explicit Bare(Env& env) : conn(connect(database(env))) {}
    ~Bare() { PQfinish(conn); }
    PGconn* conn;
};

QDate yearFrom(const Env& env) {
    return env.today.addYears(-1).addDays(1);
}

void registerAll() {
    static const Registration feeMonth{{
        .name = QStringLiteral("server: fee list, opening on a month"),
        .timeTarget = 1.5,
        .note = QStringLiteral("against PQexecParams of the month's rows, read into values"),
        .program =
            [](Env& env) {
                auto p = std::make_shared<ServerProgram>(env);
                auto w = std::make_shared<FeeWindows>(*p->ctx);
                TyesfForm* list = w->yesf.get();
                if (!list->prepare()) throw DbError(QStringLiteral("the fee list did not open"));
                const qint64 rows = list->dataset().recordCount();
                return Case{
                    .run = [list] { list->prepare(); },
                    .beforeEach = [list] { list->reject(); },
                    .rows = rows,
                    .keep = std::make_shared<
                        std::pair<std::shared_ptr<ServerProgram>, std::shared_ptr<FeeWindows>>>(p, w)};
            },
        .bare =
            [](Env& env) {
                auto b = std::make_shared<Bare>(env);
                const QByteArray from = dates::toText(dates::firstOfMonth(env.today)).toUtf8();
                const QByteArray to = dates::toText(env.today).toUtf8();
                auto once = [b, from, to] {
                    const char* args[] = {from.constData(), to.constData()};
                    PGresult* r =
                        PQexecParams(b->conn,
                                     "SELECT * FROM \"幼儿收退费\" WHERE \"日期\" >= $1 AND \"日期\" <= $2 "
                                     "ORDER BY \"日期\", \"班级名称\"",
                                     2, nullptr, args, nullptr, nullptr, 0);
                    const qint64 n = readAll(r);
                    PQclear(r);
                    return n;
                };
                const qint64 rows = once();
                return Case{.run = [once] { once(); }, .rows = rows, .keep = b};
            },
    }};
    static const Registration journal{{
        .name = QStringLiteral("server: journal rebuild, one year"),
        .timeTarget = 2,
        .note = QStringLiteral("the query shown in the grid, against the same INSERT … SELECT"),
        .program =
            [](Env& env) {
                auto p = std::make_shared<ServerProgram>(env);
                auto w = std::make_shared<TszrjzForm>(*p->ctx);
                TszrjzForm* f = w.get();
                const QDate from = yearFrom(env), to = env.today;
                auto ready = [f, from, to] {
                    if (!f->prepare()) throw DbError(QStringLiteral("the journal did not open"));
                    f->DateEdit1->setDate(from);
                    f->DateEdit2->setDate(to);
                };
                ready();
                f->BitBtn1Click();
                const qint64 rows = p->dm.ADODS_szrjz.recordCount();
                return Case{
                    .run = [f] { f->BitBtn1Click(); },
                    .beforeEach = ready,
                    .rows = rows,
                    .keep = std::make_shared<
                        std::pair<std::shared_ptr<ServerProgram>, std::shared_ptr<TszrjzForm>>>(p, w)};
            },
        .bare =
            [](Env& env) {
                auto b = std::make_shared<Bare>(env);
                const QByteArray period = QStringLiteral(" WHERE \"日期\" >= '%1' AND \"日期\" <= '%2'")
                                              .arg(dates::toText(yearFrom(env)), dates::toText(env.today))
                                              .toUtf8();
                const QByteArray into =
                    "INSERT INTO \"收支日记帐\" "
                    "(\"日期\",\"金额\",\"相关教师\",\"相关幼儿\",\"相关介绍人\",\"备注\") ";
                const QByteArray sql =
                    "BEGIN;" + into +
                    "SELECT \"日期\",\"合计金额\",'',\"学生姓名\",'',\"备注\" FROM \"幼儿收退费\"" + period +
                    " ORDER BY \"日期\",\"班级名称\",\"编号\";" + into +
                    "SELECT \"日期\",-\"合计金额\",\"教工姓名\",'','',\"备注\" FROM \"教工工资\"" + period +
                    " ORDER BY \"日期\",\"编号\";" + into +
                    "SELECT \"日期\",CASE WHEN \"借贷类型\"='借入' OR \"借贷类型\"='收回' THEN \"金额\" ELSE "
                    "-\"金额\" END,'','','',coalesce(\"借贷类型\",'')||','||coalesce(\"相关人员\",'')||','||"
                    "coalesce(\"备注\",'') FROM \"借贷登记\"" +
                    period + " ORDER BY \"日期\",\"编号\";" + into +
                    "SELECT \"日期\",-\"支付金额\",'','',\"介绍人姓名\",\"备注\" FROM \"支付佣金\"" + period +
                    " ORDER BY \"日期\",\"编号\";" + into +
                    "SELECT \"日期\",CASE WHEN \"类型\"='收入' THEN \"金额\" ELSE -\"金额\" END,'','','',"
                    "coalesce(\"收支项目\",'')||','||coalesce(\"备注\",'') FROM \"其它收支\"" +
                    period + " ORDER BY \"日期\",\"编号\";COMMIT;";
                // As the grid shows it afterwards.
                const QByteArray shown = "SELECT * FROM \"收支日记帐\" ORDER BY \"日期\"";
                auto once = [b, sql, shown] {
                    run(b->conn, sql);
                    PGresult* r = PQexec(b->conn, shown.constData());
                    const qint64 n = readAll(r);
                    PQclear(r);
                    return n;
                };
                auto empty = [b] { run(b->conn, "DELETE FROM \"收支日记帐\""); };
                empty();
                const qint64 rows = once();
                return Case{.run = [once] { once(); }, .beforeEach = empty, .rows = rows, .keep = b};
            },
    }};
}

const bool registered = [] {
    if (!server().isEmpty()) registerAll();
    return true;
}();

} // namespace
} // namespace bench
