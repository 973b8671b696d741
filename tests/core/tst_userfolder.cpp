#include "TestMain.h"

#include "core/UserFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

class UserFolderTest : public QObject {
    Q_OBJECT
private slots:
    void location_data() {
        QTest::addColumn<QString>("dataHome");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unset") << QString() << "/home/ann/.local/share/tazuvell";
        QTest::newRow("absolute") << "/srv/xdg/"
                                  << "/srv/xdg/tazuvell";
        // Relative values are invalid and ignored.
        QTest::newRow("relative") << "xdg"
                                  << "/home/ann/.local/share/tazuvell";
    }
    void location() {
        QFETCH(QString, dataHome);
        QFETCH(QString, expected);
        QProcessEnvironment env;
        env.insert("HOME", "/home/ann");
        if (!dataHome.isNull()) env.insert("XDG_DATA_HOME", dataHome);
        QCOMPARE(userfolder::location(env), expected);
    }

    void firstStart_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("first");
        QTest::newRow("no folder") << QStringList{} << true;
        QTest::newRow("settings only") << QStringList{"tazuvell.INI"} << true;
        QTest::newRow("empty data folder") << QStringList{"data/"} << true;
        QTest::newRow("database") << QStringList{"data/tazuve.ktd"} << false;
        QTest::newRow("compaction leftover") << QStringList{"data/tazuve1.ktd"} << false;
        QTest::newRow("journal leftover") << QStringList{"data/tazuve.ktd-journal"} << false;
    }
    void firstStart() {
        QFETCH(QStringList, files);
        QFETCH(bool, first);
        QTemporaryDir dir;
        const QString folder = dir.path() + "/tazuvell";
        for (const QString& f : files) {
            QDir().mkpath(QFileInfo(folder + "/" + f).absolutePath());
            if (f.endsWith('/')) continue;
            QFile file(folder + "/" + f);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(userfolder::isFirstStart(folder), first);
    }

    void makePrivate() {
        QTemporaryDir dir;
        const QString folder = dir.path() + "/home/.local/share/tazuvell";
        QString error;
        QVERIFY2(userfolder::makePrivate(folder, &error), qPrintable(error));
        for (const QString& f : {folder, dir.path() + "/home/.local", dir.path() + "/home"})
            QCOMPARE(int(QFileInfo(f).permissions() & QFile::Permissions(0x7077)), 0x7000);
        // An existing folder is fine and keeps its mode.
        QFile::setPermissions(folder, QFile::permissions(folder) | QFile::ReadGroup | QFile::ExeGroup);
        QVERIFY(userfolder::makePrivate(folder, &error));
        QVERIFY(QFileInfo(folder).permissions() & QFile::ReadGroup);
    }

    void makePrivateRefusesAFile() {
        QTemporaryDir dir;
        QFile blocker(dir.path() + "/share");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        for (const QString& folder : {dir.path() + "/share", dir.path() + "/share/tazuvell"}) {
            QString error;
            QVERIFY(!userfolder::makePrivate(folder, &error));
            QVERIFY2(error.contains(QDir::toNativeSeparators(dir.path() + "/share")), qPrintable(error));
        }
    }
};
TAZUVE_TEST(UserFolderTest)

#include "tst_userfolder.moc"
