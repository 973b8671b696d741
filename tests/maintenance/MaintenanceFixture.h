#pragma once

#include "TestApp.h"

#include "core/Money.h"
#include "core/PasswordHash.h"
#include "data/Catalogue.h"
#include "data/OpLog.h"
#include "data/Schema.h"
#include "maintenance/MaintenanceWindows.h"
#include "ui/ListGrid.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <sys/stat.h>

// A temporary installation with the maintenance windows created as the start-up creates them.
struct Maint {
    explicit Maint(QDate today = QDate(2024, 5, 17)) : t(today), w(*t.ctx) {}

    // An operator with every catalogue right (all withdrawn unless granted), as the window makes them.
    void addOperator(const QString& name, const QStringList& granted = {}) {
        // One hash for every operator of the tests: hashing is slow on purpose.
        static const QString hash = password::hash(QStringLiteral("1"));
        Transaction tr(t.dm.mainADOC);
        t.insert(QStringLiteral("操作人员"),
                 {{QStringLiteral("操作人员"), name}, {QStringLiteral("操作密码"), hash}});
        for (const auto& e : catalogue::functions())
            t.insert(QStringLiteral("工作人员操作权限"),
                     {{QStringLiteral("操作人员"), name},
                      {QStringLiteral("系统功能类别"), e.category},
                      {QStringLiteral("系统功能名称"), e.name},
                      {QStringLiteral("操作权限"), granted.contains(e.name)}});
        tr.commit();
    }
    // The functions an operator may use, as stored.
    QStringList granted(const QString& name) {
        QStringList out;
        for (const auto& r :
             t.dm.mainADOC
                 .select(
                     QStringLiteral("select [系统功能名称] from [工作人员操作权限] where [操作人员]=:n and "
                                    "[操作权限]=1"),
                     {{QStringLiteral("n"), name}})
                 .rows)
            out << r.value(0).toString();
        return out;
    }
    // Every row of every table, as text: the whole content of the database but the operations log,
    // which the maintenance functions add their own rows to.
    QStringList content() { return contentOf(t.dm.mainADOC); }
    static QStringList contentOf(Database& db) {
        QStringList out;
        for (const QString& table : schema::tableNames())
            if (table != oplog::tableName() && table != oplog::lastRowTable())
                for (const auto& row : db.select(QStringLiteral("select * from [%1]").arg(table)).rows) {
                    QStringList cells;
                    for (const QVariant& v : row)
                        cells << (v.isNull() ? QStringLiteral("∅") : v.toString());
                    out << table + QLatin1Char(':') + cells.join(QLatin1Char('|'));
                }
        return out;
    }
    // Some rows in the registers and books.
    void fill(int children = 3) {
        Transaction tr(t.dm.mainADOC);
        t.insert(QStringLiteral("班级"), {{QStringLiteral("班级名称"), QStringLiteral("大班")}});
        for (int i = 0; i < children; ++i)
            t.insert(QStringLiteral("学生档案"), {{QStringLiteral("姓名"), QStringLiteral("幼儿%1").arg(i)},
                                                  {QStringLiteral("班级名称"), QStringLiteral("大班")}});
        t.insert(QStringLiteral("幼儿收退费"),
                 {{QStringLiteral("日期"), QDate(2024, 5, 2)},
                  {QStringLiteral("学生姓名"), QStringLiteral("幼儿0")},
                  {QStringLiteral("合计金额"), QVariant::fromValue(Money::fromCents(123456))}});
        tr.commit();
    }

    TestApp t;
    MaintenanceWindows w;
};

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The data file moved to target, with a symbolic link to it in its place (an office that keeps its
// data on another disk); the connection is opened again through the link.
inline void linkDataFileTo(Maint& m, const QString& target) {
    const QString data = m.t.paths.dataFile();
    m.t.dm.closeDatabase();
    QVERIFY(QFile::copy(data, target));
    QVERIFY(QFile::remove(data));
    QVERIFY(QFile::link(target, data));
    m.t.dm.openDatabase(data, m.t.ctx->settings.databasePassword());
}

// The link is still the link to target, and what is booked now lands in target.
inline void stillLinkedTo(Maint& m, const QString& target) {
    const QFileInfo data(m.t.paths.dataFile());
    QVERIFY(data.isSymLink());
    QCOMPARE(data.symLinkTarget(), QFileInfo(target).absoluteFilePath());
    m.t.insert(QStringLiteral("班级"), {{QStringLiteral("班级名称"), QStringLiteral("链接之后")}});
    Database real;
    real.setFile(target);
    real.setKey(m.t.ctx->settings.databasePassword());
    real.open();
    QCOMPARE(real.select(QStringLiteral("select count(*) from [班级] where [班级名称]='链接之后'"))
                 .rows.value(0)
                 .value(0)
                 .toInt(),
             1);
}

inline int modeOf(const QString& path) {
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// Presses a window's button while the main window shows it; true when the window closed after it.
inline bool pressIn(Maint& m, QDialog& f, QAbstractButton* button) {
    bool closed = false;
    m.t.modal.then([&](QDialog& d) {
        button->click();
        closed = !d.isVisible();
        if (!closed) d.reject();
    });
    m.t.modal.exec(f);
    return closed;
}

// Clicks the cell of row in the grid's column of that name, as the mouse does.
inline void clickCell(ListGrid* grid, int row, const QString& column) {
    const int c = grid->dataset().fieldIndex(column);
    QVERIFY2(c >= 0, qPrintable(column));
    const QModelIndex i = grid->model()->index(row, c);
    QVERIFY(i.isValid());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(i).center());
}

// Another program (the engine's own shell) dies in the middle of a write to the file: its changes
// are partly in the file and the journal beside it is hot.
inline void crashMidWrite(const QString& file, const QString& key) {
    QProcess shell;
    shell.start(QStringLiteral("sqlcipher"), {file});
    QVERIFY2(shell.waitForStarted(), "the sqlcipher shell is needed (scripts/packages.txt)");
    // A tiny page cache makes the engine write changed pages into the file before the commit.
    shell.write(QStringLiteral("PRAGMA key='%1';\nPRAGMA cache_size=2;\nBEGIN;\n"
                               "UPDATE [学生档案] SET [备注]=hex(randomblob(400));\nSELECT 'written';\n")
                    .arg(key)
                    .toUtf8());
    QByteArray out;
    while (!out.contains("written")) {
        QVERIFY(shell.waitForReadyRead(20000));
        out += shell.readAllStandardOutput();
    }
    shell.kill(); // SIGKILL: no rollback, no cleanup
    QVERIFY(shell.waitForFinished());
    QVERIFY(QFileInfo(file + QStringLiteral("-journal")).size() > 0);
}

// Sets the umask for the life of the object.
struct Umask {
    explicit Umask(mode_t m) : old(::umask(m)) {}
    ~Umask() { ::umask(old); }
    mode_t old;
};
