#include "TestMain.h"

#include "app/Startup.h"
#include "core/Settings.h"
#include "data/Schema.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class StartUpTest : public QObject {
    Q_OBJECT
private slots:
    void databaseThatCannotBeOpenedEndsTheRunWritingNothing_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "missing"
                                 << "找不到数据库文件";
        QTest::newRow("other key") << "key"
                                   << "";
        QTest::newRow("not a database") << "junk"
                                        << "";
    }
    void databaseThatCannotBeOpenedEndsTheRunWritingNothing() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString folder = dir.path() + "/";
        if (kind == "key") {
            schema::createNewDatabase(folder + "data/tazuve.ktd", "another key");
        } else if (kind == "junk") {
            QDir().mkpath(folder + "data");
            QFile f(folder + "data/tazuve.ktd");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        }
        const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const QByteArray dataBefore = [&] {
            QFile f(folder + "data/tazuve.ktd");
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        RecordingMessages messages;
        const int rc = runProgram(*qApp, {"tazuvell", "--appdir", dir.path()}, messages);
        QVERIFY(rc != 0);
        QCOMPARE(messages.log.size(), 1);
        QCOMPARE(messages.log[0].kind, QStringLiteral("error"));
        QVERIFY(!messages.lastText().isEmpty());
        if (!message.isEmpty())
            QVERIFY2(messages.lastText().contains(message), qPrintable(messages.lastText()));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        QFile f(folder + "data/tazuve.ktd");
        QCOMPARE(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), dataBefore);
        QVERIFY(QApplication::topLevelWidgets().isEmpty() ||
                std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
                             [](QWidget* w) { return w->isVisible(); }));
    }
};
TAZUVE_TEST(StartUpTest)

#include "tst_startup.moc"
