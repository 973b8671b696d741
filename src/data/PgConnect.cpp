// The server engine's connection parameters, its connections, and its refusals told in the
// operator's language.
#include "data/Pg.h"
#include "data/PgDialect.h"

#include "data/DbError.h"

namespace pg {

using valueedge::Trouble;

namespace {

QByteArray quotedValue(const QByteArray& v) {
    QByteArray out = "'";
    for (const char c : v) {
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
    }
    return out + "'";
}

} // namespace

QString scrub(QString text, const QString& password) {
    if (password.size() >= 3) text.replace(password, QStringLiteral("******"));
    return text;
}

Params params(const DataSource& source) {
    Params p;
    p.tools = source.serverTools;
    char* err = nullptr;
    const QByteArray conninfo = source.server.trimmed().toUtf8();
    PQconninfoOption* opts = PQconninfoParse(conninfo.constData(), &err);
    if (!opts) {
        const QString why = err ? QString::fromUtf8(err).trimmed() : QStringLiteral("out of memory");
        PQfreemem(err);
        throw DbError(QStringLiteral("设置文件中的数据库服务器（Server=）写得不对，无法连接：%1")
                          .arg(scrub(why, source.serverPassword)));
    }
    QByteArray options;
    QStringList shown, tools;
    bool timeout = false;
    for (PQconninfoOption* o = opts; o->keyword; ++o) {
        if (!o->val || !*o->val) continue;
        const QByteArray k(o->keyword), v(o->val);
        if (k == "password") {
            p.password = QString::fromUtf8(v);
            continue;
        }
        if (k == "options") {
            options = v;
            continue;
        }
        if (k == "connect_timeout") timeout = true;
        p.keys.push_back(k);
        p.values.push_back(v);
        tools << QString::fromUtf8(k + '=' + quotedValue(v));
        if (k == "host" || k == "hostaddr" || k == "port" || k == "dbname" || k == "user" || k == "sslmode")
            shown << QString::fromUtf8(k + '=' + v);
    }
    PQconninfoFree(opts);
    if (p.password.isEmpty()) p.password = source.serverPassword;
    if (!p.password.isEmpty()) {
        p.keys.push_back("password");
        p.values.push_back(p.password.toUtf8());
    }
    p.forTools = tools.join(QLatin1Char(' '));
    if (!options.isEmpty())
        p.forTools += QStringLiteral(" options=") + QString::fromUtf8(quotedValue(options));
    // A write waits five seconds for another computer's transaction, as the file's writes do;
    // dates and numbers come in the forms the data layer reads.
    options +=
        " -c lock_timeout=5000 -c DateStyle=ISO,YMD -c extra_float_digits=3 -c client_min_messages=warning";
    p.keys.push_back("options");
    p.values.push_back(options.trimmed());
    p.keys.push_back("client_encoding");
    p.values.push_back("UTF8");
    p.keys.push_back("fallback_application_name");
    p.values.push_back("tazuvell");
    if (!timeout) {
        // A computer switched off answers nothing: the program says so within a few seconds.
        p.keys.push_back("connect_timeout");
        p.values.push_back("8");
    }
    p.shown = shown.join(QLatin1Char(' '));
    return p;
}

PGconn* connect(const Params& p) {
    std::vector<const char*> keys, values;
    for (size_t i = 0; i < p.keys.size(); ++i) {
        keys.push_back(p.keys[i].constData());
        values.push_back(p.values[i].constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* conn = PQconnectdbParams(keys.data(), values.data(), 0);
    if (conn && PQstatus(conn) == CONNECTION_OK) return conn;
    // libpq's text runs over lines with tabs; one line reads better in a message box.
    const QString engine =
        scrub(conn ? QString::fromUtf8(PQerrorMessage(conn)).simplified() : QStringLiteral("out of memory"),
              p.password);
    const bool needsPassword = conn && PQconnectionNeedsPassword(conn);
    const bool refused =
        engine.contains(QLatin1String("authentication")) || engine.contains(QLatin1String("role"));
    PQfinish(conn);
    QString what;
    if (needsPassword)
        what = QStringLiteral(
            "数据库服务器要求输入密码。请把密码写进本机的 ~/.pgpass 文件，或者用 tazuvell-newdb --server "
            "重新设置这台电脑。");
    else if (refused)
        what = QStringLiteral("数据库服务器拒绝了登录：用户名或密码不对，或者这个用户不能使用这个数据库。请与"
                              "数据库服务器的管理员联系。");
    else
        what = QStringLiteral(
            "无法连接数据库服务器。请检查网络和数据库服务器是否在运行，以及设置文件中的 Server= 是否正确。");
    const QString text = what + QStringLiteral("\n\n（数据库服务器：%1）\n（%2）").arg(p.shown, engine);
    throw DbError(text, needsPassword ? datasource::kNeedsPassword : 0, engine);
}

Trouble troubleOf(const QByteArray& s) {
    if (s == "55P03" || s == "40P01" || s == "40001" || s == "57014" || s == "55006") return Trouble::Busy;
    if (s.startsWith("08") || s == "57P01" || s == "57P02" || s == "57P03") return Trouble::Unreachable;
    if (s == "53100") return Trouble::DiskFull;
    if (s == "53200") return Trouble::NoMemory;
    if (s == "25006") return Trouble::ReadOnly;
    if (s == "42501" || s.startsWith("28")) return Trouble::Permission;
    if (s == "XX001" || s == "XX002") return Trouble::Damaged;
    if (s.startsWith("58")) return Trouble::Io;
    return Trouble::Other;
}

void fail(PGconn* conn, const PGresult* res, const QString& password, bool wholeDatabase) {
    const bool lost = !conn || PQstatus(conn) == CONNECTION_BAD;
    QByteArray state = res ? QByteArray(PQresultErrorField(res, PG_DIAG_SQLSTATE)) : QByteArray();
    QString text;
    if (res && PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY))
        text = QString::fromUtf8(PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY));
    else if (conn)
        text = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    if (text.isEmpty()) text = QStringLiteral("no answer from the server");
    if (res && PQresultErrorField(res, PG_DIAG_MESSAGE_DETAIL))
        text += QStringLiteral(" (") + QString::fromUtf8(PQresultErrorField(res, PG_DIAG_MESSAGE_DETAIL)) +
                QLatin1Char(')');
    text = scrub(text, password);
    Trouble t = lost ? Trouble::Unreachable : troubleOf(state);
    // What holds the data here is another computer's transaction, not a program beside this one.
    if (t == Trouble::Busy && !wholeDatabase)
        throw DbBusyError(
            QStringLiteral("数据库服务器上的数据正被其它电脑修改，这次的操作没有完成。请稍后再试。"), 0,
            text);
    valueedge::refuse(t, 0, text, wholeDatabase);
}

void exec(PGconn* conn, const QByteArray& sql, const QString& password) {
    Result r(PQexec(conn, sql.constData()));
    if (!r.ok()) fail(conn, r.r, password);
}

QString scalar(PGconn* conn, const QByteArray& sql, const QList<QByteArray>& args, const QString& password) {
    std::vector<const char*> v;
    for (const QByteArray& a : args)
        v.push_back(a.constData());
    Result r(PQexecParams(conn, sql.constData(), int(v.size()), nullptr, v.data(), nullptr, nullptr, 0));
    if (!r.ok()) fail(conn, r.r, password);
    if (PQntuples(r.r) == 0 || PQgetisnull(r.r, 0, 0)) return {};
    return QString::fromUtf8(PQgetvalue(r.r, 0, 0));
}

namespace {
// The counter of a table's key, [编号] or the server's own row id; with the key's column.
QByteArray sequenceOf(PGconn* conn, const QString& table, const QString& password, QByteArray* column) {
    const QByteArray t = pgdialect::quoted(table);
    *column =
        scalar(
            conn,
            "SELECT attname FROM pg_attribute WHERE attrelid = to_regclass($1) AND attname IN ('编号', $2) "
            "AND NOT attisdropped ORDER BY attname = $2",
            {t, pgdialect::kRowId}, password)
            .toUtf8();
    if (column->isEmpty()) return {};
    return scalar(conn, "SELECT pg_get_serial_sequence($1, $2)", {t, *column}, password).toUtf8();
}
} // namespace

qint64 keySequence(PGconn* conn, const QString& table, const QString& password) {
    QByteArray column;
    const QByteArray seq = sequenceOf(conn, table, password, &column);
    if (seq.isEmpty()) return 0;
    return scalar(conn, "SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM " + seq, {}, password)
        .toLongLong();
}

void setKeySequence(PGconn* conn, const QString& table, qint64 highest, const QString& password) {
    QByteArray column;
    const QByteArray seq = sequenceOf(conn, table, password, &column);
    if (seq.isEmpty()) return;
    const QByteArray top = "greatest($2::bigint, (SELECT max(" +
                           pgdialect::quoted(QString::fromUtf8(column)) + ") FROM " +
                           pgdialect::quoted(table) + "), 0)";
    const QByteArray sql = "SELECT setval($1::regclass, greatest(" + top + ", 1), " + top + " > 0)";
    scalar(conn, sql, {seq, QByteArray::number(highest)}, password);
}

} // namespace pg
