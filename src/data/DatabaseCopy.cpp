#include "data/DatabaseCopy.h"

#include "core/PasswordHash.h"
#include "core/SafeFile.h"
#include "data/DMForm.h"
#include "data/Database.h"
#include "data/Schema.h"

#include <QDir>
#include <QFileInfo>

namespace databasecopy {

Report figures(Database& db, const QStringList& tables) {
    Report out;
    for (const QString& table : tables) {
        QStringList money;
        Statement probe = db.prepare(QStringLiteral("select * from [%1] where 1=0").arg(table));
        for (int i = 0; i < probe.columnCount(); ++i)
            if (db.columnType(table, probe.columnName(i)) == FieldType::Money) money << probe.columnName(i);
        QString sql = QStringLiteral("select count(*)");
        for (const QString& c : money)
            sql += QStringLiteral(", coalesce(sum([%1]),0)").arg(c);
        const QueryResult r = db.select(sql + QStringLiteral(" from [%1]").arg(table));
        Figures f;
        f.rows = r.rows.value(0).value(0).toLongLong();
        for (qsizetype i = 0; i < money.size(); ++i)
            f.sums.insert(money[i], r.rows.value(0).value(int(i) + 1).value<Money>());
        out.insert(table, f);
    }
    return out;
}

Report copyTables(Database& from, Database& to, const QStringList& tables) {
    for (const QString& table : tables) {
        Statement read = from.prepare(QStringLiteral("select * from [%1]").arg(table));
        QList<int> taken;
        QStringList columns, names;
        for (int i = 0; i < read.columnCount(); ++i) {
            const QString c = read.columnName(i);
            if (to.columnType(table, c) == FieldType::Unknown) continue;
            taken << i;
            columns << QStringLiteral("[%1]").arg(c);
            names << QStringLiteral(":c%1").arg(i);
        }
        Statement write =
            to.prepare(QStringLiteral("insert into [%1] (%2) values (%3)")
                           .arg(table, columns.join(QLatin1Char(',')), names.join(QLatin1Char(','))));
        while (read.step()) {
            for (int i : taken)
                write.bind(QStringLiteral("c%1").arg(i), read.column(i));
            write.execute();
        }
        // Keys given out and deleted since are not given again in the copy either.
        to.setKeySequence(table, from.keySequence(table));
    }
    const Report source = figures(from, tables);
    const Report copy = figures(to, tables);
    for (const QString& table : tables) {
        const Figures& a = source.value(table);
        const Figures& b = copy.value(table);
        if (a.rows != b.rows)
            throw DbError(
                QStringLiteral("复制后数据表[%1]的记录数不同（原有 %2 条，复制了 %3 条），没有复制。")
                    .arg(table)
                    .arg(a.rows)
                    .arg(b.rows));
        for (auto it = a.sums.begin(); it != a.sums.end(); ++it)
            if (b.sums.value(it.key()) != it.value())
                throw DbError(
                    QStringLiteral("复制后数据表[%1]的[%2]合计不同（%3 和 %4），没有复制。")
                        .arg(table, it.key(), it.value().toString(), b.sums.value(it.key()).toString()));
    }
    return source;
}

namespace {

// The first rows a new database is made with; the copy brings the source's own instead.
void emptyAll(Database& db, const QStringList& tables) {
    for (const QString& t : tables)
        db.exec(QStringLiteral("delete from [%1]").arg(t));
}

} // namespace

Report toServer(const DataSource& file, const DataSource& target) {
    DMForm source; // a file of an earlier version gets the later tables first
    source.openDatabase(file);
    const QStringList tables = schema::tableNames();
    Report report;
    Database::setUpServer(target,
                          schema::newDatabaseStatements(password::hash(schema::initialSuperUserPassword())),
                          [&](Database& to) {
                              emptyAll(to, tables);
                              report = copyTables(source.mainADOC, to, tables);
                          });
    return report;
}

Report toFile(const DataSource& server, const QString& path, const QString& key) {
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        throw DbError(QStringLiteral("数据文件已存在，不能覆盖：%1").arg(QDir::toNativeSeparators(path)));
    DMForm source;
    source.openDatabase(server);
    schema::createNewDatabase(path, key);
    const QStringList tables = schema::tableNames();
    try {
        Database to;
        to.setSource(datasource::file(path, key));
        to.open();
        Transaction t(to);
        emptyAll(to, tables);
        const Report report = copyTables(source.mainADOC, to, tables);
        t.commit();
        return report;
    } catch (...) {
        Database::removeFile(path);
        throw;
    }
}

QStringList describe(const Report& report) {
    QStringList out;
    for (auto it = report.begin(); it != report.end(); ++it) {
        QString line = QStringLiteral("[%1] %2 条").arg(it.key()).arg(it.value().rows);
        for (auto s = it.value().sums.begin(); s != it.value().sums.end(); ++s)
            line += QStringLiteral("，[%1] 合计 %2").arg(s.key(), s.value().toString());
        out << line;
    }
    return out;
}

} // namespace databasecopy
