#include "TestApp.h"
#include "TestMain.h"

#include "core/Settings.h"
#include "data/DatabaseCopy.h"
#include "data/Schema.h"

#include <QFile>
#include <QTest>

namespace {

// Every row of every table as text, in the order the tables give them.
QStringList content(Database& db) {
    QStringList out;
    for (const QString& table : schema::tableNames())
        for (const auto& row : db.select(QStringLiteral("select * from [%1]").arg(table)).rows) {
            QStringList cells;
            for (const QVariant& v : row)
                cells << (v.isNull() ? QStringLiteral("∅") : v.toString());
            out << table + QLatin1Char(':') + cells.join(QLatin1Char('|'));
        }
    return out;
}

QStringList contentOf(const DataSource& source) {
    Database db;
    db.setSource(source);
    db.open();
    return content(db);
}

} // namespace

// A data file moved onto a server and back: every row with its key, the key counters, and the
// copy checked by counts and money sums; nothing is overwritten, and a copy that fails leaves
// nothing behind.
class CopyTest : public QObject {
    Q_OBJECT
private slots:
    void aFileGoesToTheServerAndBack() {
        TestApp t;
        if (!t.onServer()) QSKIP("needs a server");
        QTemporaryDir dir;
        const QString key = Settings::defaultDatabasePassword();
        const DataSource file = datasource::file(dir.filePath("data/tazuve.ktd"), key);
        schema::createNewDatabase(file.file, key);
        {
            DMForm dm;
            dm.openDatabase(file);
            Database& db = dm.mainADOC;
            Transaction tr(db);
            for (int i = 0; i < 30; ++i) {
                db.exec("insert into [学生档案] ([姓名],[出生年月],[班级名称]) values (:a,:b,:c)",
                        {{"a", QStringLiteral("幼儿%1").arg(i)},
                         {"b", QDate(2020, 1, 1).addDays(i * 9)},
                         {"c", "大班"}});
                db.exec("insert into [幼儿收退费] ([日期],[合计金额],[学生姓名],[管理费],[退费]) values "
                        "(:a,:b,:c,:d,:e)",
                        {{"a", QDate(2024, 5, 1).addDays(i % 20)},
                         {"b", QVariant::fromValue(Money::fromCents(123401 + i))},
                         {"c", QStringLiteral("幼儿%1").arg(i)},
                         {"d", QVariant::fromValue(Money::fromCents(-5 - i))},
                         {"e", i % 3 ? QVariant() : QVariant::fromValue(Money::fromCents(99))}});
            }
            db.exec("insert into [收支日记帐] ([日期],[金额],[备注]) values ('2024-05-02', 100, 'O''Neil "
                    "50%_*')");
            db.exec("update [提醒设置] set [每日提醒]=0");
            // Keys given and deleted: the copy does not give them again.
            db.exec("delete from [学生档案] where [编号]>25");
            tr.commit();
        }
        const QStringList before = contentOf(file);

        DataSource server = t.source();
        server.server = t.emptyServerDatabase();
        const databasecopy::Report sent = databasecopy::toServer(file, server);
        QCOMPARE(sent.value("学生档案").rows, 25);
        QCOMPARE(sent.value("幼儿收退费").sums.value("合计金额"), Money::fromCents(30 * 123401 + 435));
        QCOMPARE(contentOf(server), before);
        {
            DMForm dm;
            dm.openDatabase(server);
            QCOMPARE(databasecopy::figures(dm.mainADOC, schema::tableNames()), sent);
            dm.mainADOC.exec("insert into [学生档案] ([姓名]) values ('新来的')");
            QCOMPARE(dm.mainADOC.lastInsertId(), 31);
            dm.mainADOC.exec("delete from [学生档案] where [姓名]='新来的'");
        }
        // Never over what a database already holds.
        QVERIFY_THROWS_EXCEPTION(DbError, databasecopy::toServer(file, server));
        QCOMPARE(contentOf(server), before);

        const QString back = dir.filePath("back/tazuve.ktd");
        QDir().mkpath(dir.filePath("back"));
        const databasecopy::Report received = databasecopy::toFile(server, back, key);
        QCOMPARE(received, sent);
        QCOMPARE(contentOf(datasource::file(back, key)), before);
        {
            DMForm dm;
            dm.openDatabase(datasource::file(back, key));
            dm.mainADOC.exec("insert into [学生档案] ([姓名]) values ('又一个')");
            QCOMPARE(dm.mainADOC.lastInsertId(), 32);
        }
        const QByteArray bytes = [&] {
            QFile f(back);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QVERIFY_THROWS_EXCEPTION(DbError, databasecopy::toFile(server, back, key));
        QFile f(back);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes);
    }

    // A row the server will not take (a text with a NUL in it, which the file keeps): the copy is
    // refused and the server database stays empty, ready for another try.
    void aFailedCopyLeavesTheServerEmpty() {
        TestApp t;
        if (!t.onServer()) QSKIP("needs a server");
        QTemporaryDir dir;
        const DataSource file =
            datasource::file(dir.filePath("tazuve.ktd"), Settings::defaultDatabasePassword());
        schema::createNewDatabase(file.file, file.key);
        {
            Database db;
            db.setSource(file);
            db.open();
            db.exec("insert into [班级] ([班级名称]) values ('大班')");
            db.exec("insert into [介绍人] ([姓名]) values (:n)", {{"n", QString::fromUtf8("张\0三", 7)}});
        }
        DataSource server = t.source();
        server.server = t.emptyServerDatabase();
        QVERIFY_THROWS_EXCEPTION(DbError, databasecopy::toServer(file, server));
        QCOMPARE(Database::serverState(server, schema::tableNames()), Database::ServerState::Empty);
    }
};

TAZUVE_TEST(CopyTest)
#include "tst_copy.moc"
