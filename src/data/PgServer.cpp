// The server's database as a whole: the foundations its tables stand on, backups through pg_dump
// and their restore through pg_restore.
#include "data/Pg.h"
#include "data/PgDialect.h"

#include "core/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace pgserver {

QStringList foundations() {
    return {
        // Money in exact cents, yes/no as 0 and 1: the file's stored forms, under names that
        // tell a column's meaning to the program and to whoever reads the tables.
        QStringLiteral("CREATE DOMAIN cents AS bigint"),
        QStringLiteral("COMMENT ON DOMAIN cents IS '金额：以分为单位的整数'"),
        QStringLiteral("CREATE DOMAIN yesno AS smallint CHECK (VALUE IN (0, 1))"),
        QStringLiteral("COMMENT ON DOMAIN yesno IS '是/否：1 或 0'"),
        // A child's month age on a day: whole days apart times 16 / 487 (days / 30.4375).
        QStringLiteral(
            "CREATE FUNCTION month_age(born date, day date) RETURNS integer LANGUAGE sql IMMUTABLE "
            "STRICT PARALLEL SAFE AS $$ SELECT (abs(day - born)::bigint * 16 / 487)::integer $$"),
    };
}

namespace {

QString tool(const pg::Params& p, const QString& name) {
    if (!p.tools.trimmed().isEmpty()) {
        const QString in = QDir(p.tools.trimmed()).filePath(name);
        if (QFileInfo(in).isExecutable()) return in;
    } else if (const QString found = QStandardPaths::findExecutable(name); !found.isEmpty()) {
        return found;
    }
    throw DbError(
        QStringLiteral("找不到 %1（PostgreSQL 的客户端程序，Debian 软件包 postgresql-client）。请安装它，"
                       "或者在设置文件中用 ServerTools= 写明它所在的文件夹。")
            .arg(name));
}

QByteArray passfileField(const QString& v) {
    QByteArray out;
    for (const char c : v.toUtf8()) {
        if (c == ':' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// A tool of the server's started with the connection's password in a passfile of its own (never
// on its command line, which every user of the computer can read).
class ToolRun {
public:
    ToolRun(const pg::Params& p, const QString& name, const QStringList& args) : password_(p.password) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("PGPASSWORD"));
        if (!p.password.isEmpty()) {
            if (!dir_.isValid()) throw DbError(QStringLiteral("无法建立临时文件夹"));
            const QString passfile = dir_.filePath(QStringLiteral("pgpass"));
            const QString err =
                safefile::write(passfile, "*:*:*:*:" + passfileField(p.password) + "\n", safefile::Private);
            if (!err.isEmpty()) throw DbError(err);
            env.insert(QStringLiteral("PGPASSFILE"), passfile);
        }
        env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("8"));
        // Every statement of a restore waits for other computers as the program's do.
        env.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c lock_timeout=5000"));
        process_.setProcessEnvironment(env);
        process_.start(tool(p, name), args);
        if (!process_.waitForStarted(-1))
            throw DbError(QStringLiteral("无法启动 %1：%2").arg(name, process_.errorString()));
    }
    ~ToolRun() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(-1);
        }
    }
    QProcess& process() { return process_; }
    // Waits for the end; the tool's own complaint when it failed, else empty.
    QString finish() {
        process_.waitForFinished(-1);
        if (process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0) return {};
        QString err = QString::fromUtf8(process_.readAllStandardError()).trimmed();
        if (err.isEmpty()) err = process_.errorString();
        return pg::scrub(err, password_);
    }

private:
    QString password_;
    QTemporaryDir dir_;
    QProcess process_;
};

// "COPY public.\"班级\" (\"编号\", …) FROM stdin;" → the table's name and the column list.
bool copyLine(const QString& line, QString* table, QString* columns) {
    static const QRegularExpression re(QStringLiteral("^COPY (.+?) (\\(.*\\) )?FROM stdin;$"));
    const auto m = re.match(line);
    if (!m.hasMatch()) return false;
    QString name = m.captured(1);
    // The last part of a qualified name, without its quotes.
    QString last;
    bool inQuotes = false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c == u'"') {
            if (inQuotes && i + 1 < name.size() && name[i + 1] == u'"') {
                last += c;
                ++i;
            } else {
                inQuotes = !inQuotes;
            }
        } else if (c == u'.' && !inQuotes) {
            last.clear();
        } else {
            last += c;
        }
    }
    *table = last;
    *columns = m.captured(2).trimmed();
    return true;
}

} // namespace

void dump(const pg::Params& p, const QString& path, Progress& progress) {
    const QString part = path + QStringLiteral(".part");
    // The copy is the office's alone from its first byte.
    if (const QString err = safefile::createEmptyPrivate(part); !err.isEmpty()) throw DbError(err);
    QString err;
    {
        ToolRun run(p, QStringLiteral("pg_dump"),
                    {QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                     QStringLiteral("--file=") + part, QStringLiteral("--dbname=") + p.forTools});
        // The tool tells nothing of its share; the windows paint while it runs, and a stop ends it
        // (the run kills the tool) with the unfinished archive removed.
        progress.share(0, 1);
        while (!run.process().waitForFinished(40)) {
            if (run.process().state() == QProcess::NotRunning) break;
            if (progress.cancelled()) {
                run.process().kill();
                run.process().waitForFinished(-1);
                QFile::remove(part);
                throw Cancelled();
            }
        }
        err = run.finish();
    }
    if (err.isEmpty()) err = safefile::syncFile(part);
    if (err.isEmpty()) err = safefile::replace(part, path);
    if (!err.isEmpty()) {
        QFile::remove(part);
        throw DbError(QStringLiteral("数据库服务器的备份没有完成：%1").arg(err));
    }
}

QStringList archivedTables(const pg::Params& p, const QString& path) {
    ToolRun run(p, QStringLiteral("pg_restore"), {QStringLiteral("--list"), path});
    run.process().waitForFinished(-1);
    const QByteArray out = run.process().readAllStandardOutput();
    if (const QString err = run.finish(); !err.isEmpty())
        throw DbError(QStringLiteral("这不是数据库服务器的备份文件，或者文件已损坏（%1）").arg(err));
    // "3358; 0 16407 TABLE DATA public 幼儿收退费 owner"
    static const QRegularExpression entry(QStringLiteral("^\\d+; \\d+ \\d+ TABLE DATA \\S+ (.+) \\S+$"));
    QStringList tables;
    for (const QByteArray& line : out.split('\n'))
        if (const auto m = entry.match(QString::fromUtf8(line).trimmed()); m.hasMatch())
            tables << m.captured(1);
    return tables;
}

namespace {

// The rows of an archive as pg_restore gives them: each table's COPY block of rows in the
// server's text form, and the key counters.
class ArchiveData {
public:
    struct Item {
        enum Kind { Table, Row, TableEnd, Counter, End } kind = End;
        QString table;       // Table
        QString columns;     // Table: "(\"a\", \"b\")"
        QByteArray row;      // Row, without its line end
        QString counter;     // Counter: the sequence's own name
        QByteArray value;    // Counter
        bool called = false; // Counter
    };

    ArchiveData(const pg::Params& p, const QString& path)
        : run_(p, QStringLiteral("pg_restore"),
               {QStringLiteral("--data-only"), QStringLiteral("--file=-"), path}) {}

    bool next(Item* item) {
        QByteArray line;
        while (readLine(&line)) {
            if (inTable_) {
                if (line == "\\.") {
                    inTable_ = false;
                    *item = Item();
                    item->kind = Item::TableEnd;
                    return true;
                }
                item->kind = Item::Row;
                item->row = line;
                return true;
            }
            const QString text = QString::fromUtf8(line);
            QString table, columns;
            if (copyLine(text, &table, &columns)) {
                inTable_ = true;
                *item = Item();
                item->kind = Item::Table;
                item->table = table;
                item->columns = columns;
                return true;
            }
            static const QRegularExpression setval(
                QStringLiteral("^SELECT pg_catalog\\.setval\\('(.+)', (\\d+), (true|false)\\);$"));
            if (const auto m = setval.match(text); m.hasMatch()) {
                // The archive's schema may have another name than this database's: the counter
                // goes by its own name.
                QString name = m.captured(1);
                name.replace(QLatin1String("''"), QLatin1String("'"));
                const qsizetype dot = name.lastIndexOf(QLatin1String(".\""));
                *item = Item();
                item->kind = Item::Counter;
                item->counter = dot >= 0 ? name.mid(dot + 1) : name.mid(name.lastIndexOf(u'.') + 1);
                item->value = m.captured(2).toUtf8();
                item->called = m.captured(3) == QLatin1String("true");
                return true;
            }
            // Everything else is the tool's session settings: the reading session keeps its own.
        }
        if (const QString err = run_.finish(); !err.isEmpty())
            throw DbError(QStringLiteral("这不是数据库服务器的备份文件，或者文件已损坏（%1）").arg(err));
        if (inTable_) throw DbError(QStringLiteral("备份文件不完整"));
        *item = Item();
        return false;
    }

private:
    bool readLine(QByteArray* line) {
        QProcess& proc = run_.process();
        while (!proc.canReadLine()) {
            if (proc.state() == QProcess::NotRunning) {
                if (proc.bytesAvailable() == 0) return false;
                *line = proc.readAll();
                return true;
            }
            proc.waitForReadyRead(-1);
        }
        *line = proc.readLine();
        line->chop(1);
        return true;
    }

    ToolRun run_;
    bool inTable_ = false;
};

} // namespace

QHash<QString, qint64> archivedRows(const pg::Params& p, const QString& path) {
    const QStringList tables = archivedTables(p, path);
    QHash<QString, qint64> rows;
    ArchiveData data(p, path);
    ArchiveData::Item item;
    QString table;
    while (data.next(&item)) {
        if (item.kind == ArchiveData::Item::Table) {
            table = item.table;
            rows.insert(table, 0);
        } else if (item.kind == ArchiveData::Item::Row) {
            ++rows[table];
        }
    }
    // A table without rows has no data in the archive.
    for (const QString& t : tables)
        rows.insert(t, rows.value(t));
    return rows;
}

void restore(PGconn* conn, const pg::Params& p, const QString& path, const QStringList& tables,
             Progress& progress) {
    // A backup of an earlier version lacks the tables that came since: they are left empty, as
    // in a restored data file of that version.
    if (!archivedTables(p, path).contains(QStringLiteral("操作人员")))
        throw DbError(QStringLiteral("备份文件中没有数据表[操作人员]，不是本系统的备份。"));

    const QSet<QString> ours(tables.begin(), tables.end());
    pg::exec(conn, "BEGIN; SELECT pg_advisory_xact_lock(" + QByteArray::number(kApplicationId) + ")",
             p.password);
    try {
        // A key given out since the backup (on a printed receipt, say) is never given again.
        QHash<QString, qint64> given;
        for (const QString& t : tables)
            given.insert(t, pg::keySequence(conn, t, p.password));
        // The old rows stay visible to every other computer until the whole backup is in.
        for (const QString& t : tables)
            pg::exec(conn, "DELETE FROM " + pgdialect::quoted(t), p.password);
        ArchiveData data(p, path);
        ArchiveData::Item item;
        QString table;
        bool loading = false;
        qint64 sent = 0;
        qint64 loaded = 0;
        progress.share(0, tables.size());
        while (data.next(&item)) {
            switch (item.kind) {
            case ArchiveData::Item::Table: {
                table = item.table;
                loading = ours.contains(table);
                sent = 0;
                if (!loading) break;
                const QByteArray copy =
                    "COPY " + pgdialect::quoted(table) + ' ' + item.columns.toUtf8() + " FROM STDIN";
                pg::Result r(PQexec(conn, copy.constData()));
                if (!r.r || PQresultStatus(r.r) != PGRES_COPY_IN) pg::fail(conn, r.r, p.password);
                break;
            }
            case ArchiveData::Item::Row:
                if (!loading) break;
                item.row += '\n';
                if (PQputCopyData(conn, item.row.constData(), int(item.row.size())) != 1)
                    pg::fail(conn, nullptr, p.password);
                if (++sent % 1000 == 0) progress.checkCancelled();
                break;
            case ArchiveData::Item::TableEnd: {
                if (!loading) break;
                loading = false;
                if (PQputCopyEnd(conn, nullptr) != 1) pg::fail(conn, nullptr, p.password);
                pg::Result done(PQgetResult(conn));
                while (PGresult* more = PQgetResult(conn))
                    PQclear(more);
                if (!done.ok()) pg::fail(conn, done.r, p.password);
                if (QByteArray(PQcmdTuples(done.r)).toLongLong() != sent)
                    throw DbError(QStringLiteral("备份文件中数据表[%1]的记录没有全部恢复。").arg(table));
                progress.share(++loaded, tables.size());
                progress.checkCancelled();
                break;
            }
            case ArchiveData::Item::Counter:
                pg::scalar(conn,
                           "SELECT setval(to_regclass($1), $2::bigint, $3::boolean) WHERE to_regclass($1) IS "
                           "NOT NULL",
                           {item.counter.toUtf8(), item.value, item.called ? "true" : "false"}, p.password);
                break;
            case ArchiveData::Item::End:
                break;
            }
        }
        // A table the backup lacks is left empty.
        progress.share(tables.size(), tables.size());
        // Keys are never given twice, whatever the backup's counters said.
        for (const QString& t : tables)
            pg::setKeySequence(conn, t, qMax(given.value(t), pg::keySequence(conn, t, p.password)),
                               p.password);
        pg::exec(conn, "COMMIT", p.password);
    } catch (...) {
        if (PQstatus(conn) == CONNECTION_OK && PQtransactionStatus(conn) != PQTRANS_IDLE) {
            // A copy still running is ended first.
            if (PQtransactionStatus(conn) == PQTRANS_ACTIVE) {
                PQputCopyEnd(conn, "restore abandoned");
                while (PGresult* more = PQgetResult(conn))
                    PQclear(more);
            }
            pg::Result r(PQexec(conn, "ROLLBACK"));
        }
        throw;
    }
}

} // namespace pgserver
