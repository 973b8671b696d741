#include "TestApp.h"
#include "TestMain.h"

#include "core/Money.h"
#include "data/Dataset.h"
#include "ui/Export.h"
#include "ui/ListGrid.h"
#include "ui/ProgressWindow.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// A progress window host on a clock the test moves by hand.
struct Host {
    qint64 now = 0;
    WindowProgressHost host{[this] { return now; }};
};

void fillBook(TestApp& t, int rows) {
    Transaction tr(t.dm.mainADOC);
    for (int i = 0; i < rows; ++i)
        t.insert("其它收支", {{"日期", "2024-05-01"},
                              {"收支项目", QStringLiteral("伙食费")},
                              {"类型", QStringLiteral("收入")},
                              {"金额", QVariant::fromValue(Money::fromCents(100 + i))},
                              {"备注", QStringLiteral("第%1条").arg(i)}});
    tr.commit();
}

QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class ProgressWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Work done within half a second shows nothing; longer work shows the window from then on,
    // over the program, with its stage and share, until it ends.
    void showsOnlyForLongWork() {
        Host h;
        bool quickShown = true;
        QVERIFY(h.host.run({"打印预览", "正在生成报表…", true}, [&](Progress& p) {
            for (int i = 0; i <= 10; ++i) {
                h.now += 40; // 440 ms in all
                p.share(i, 10);
                p.cancelled();
            }
            quickShown = h.host.window() != nullptr;
        }));
        QVERIFY(!quickShown);

        QString line;
        bool visible = false, modal = false, cancelOffered = false, barAt35 = false;
        QVERIFY(h.host.run({"打印预览", "正在生成报表…", true}, [&](Progress& p) {
            p.share(0, 100);
            h.now += 600;
            p.share(35, 100);
            TysgcForm* w = h.host.window();
            QVERIFY(w);
            visible = w->isVisible();
            modal = w->windowModality() == Qt::ApplicationModal;
            line = w->Panel1->text();
            barAt35 = w->ProgressBar1->value() == 35;
            cancelOffered = w->BitBtn1->isVisible() && w->BitBtn1->isEnabled();
        }));
        QVERIFY(visible);
        QVERIFY(modal);
        QCOMPARE(line, QStringLiteral("正在生成报表… 35%"));
        QVERIFY(barAt35);
        QVERIFY(cancelOffered);
        QVERIFY(!h.host.window());
        QVERIFY(!QApplication::overrideCursor());
    }

    // 取消 is heard by the work at its next question; work that must not stop offers none, and a
    // stage that must not be cut short withdraws it; a stage whose share is not known runs the bar
    // to and fro.
    void cancelAsOffered() {
        Host h;
        int asked = 0;
        QVERIFY(!h.host.run({"数据备份", "正在备份数据…", true}, [&](Progress& p) {
            h.now += 600;
            p.share(1, 4);
            h.host.window()->BitBtn1->click();
            QCOMPARE(h.host.window()->BitBtn1->text(), QStringLiteral("正在取消…"));
            for (asked = 1; asked < 100; ++asked)
                p.checkCancelled();
        }));
        QCOMPARE(asked, 1);

        QVERIFY(h.host.run({"清理数据", "正在清理，请稍候......", false}, [&](Progress& p) {
            h.now += 600;
            p.share(1, 2);
            QVERIFY(!h.host.window()->BitBtn1->isVisible());
            QTest::keyClick(h.host.window(), Qt::Key_Escape);
            QVERIFY(!p.cancelled());
        }));

        QVERIFY(h.host.run({"数据恢复", "正在检查备份文件…", true}, [&](Progress& p) {
            h.now += 600;
            p.share(0, 0);
            QCOMPARE(h.host.window()->ProgressBar1->maximum(), 0);
            QCOMPARE(h.host.window()->Panel1->text(), QStringLiteral("正在检查备份文件…"));
            p.allowCancel(false);
            p.step("正在替换数据文件…");
            QVERIFY(!h.host.window()->BitBtn1->isEnabled());
            h.host.window()->BitBtn1->click();
            QVERIFY(!p.cancelled());
        }));
    }

    // Work asked for by an event while the windows paint (a posted call, a timer) is not started
    // in the middle of the work running; work the running work starts itself shows in its window.
    void oneWorkAtATime() {
        Host h;
        bool fromEvent = true, eventWorkRan = false, nestedRan = false;
        QVERIFY(h.host.run({"收支日记帐", "正在生成收支日记帐…", true}, [&](Progress& p) {
            QTimer::singleShot(0, [&] {
                fromEvent = h.host.run({"导出", "正在导出…", true}, [&](Progress&) { eventWorkRan = true; });
            });
            h.now += 600;
            p.share(1, 2);
            QVERIFY(h.host.run({"导出", "正在导出…", false}, [&](Progress& inner) {
                nestedRan = true;
                QCOMPARE(h.host.window()->Panel1->text(), QStringLiteral("正在导出…"));
                QVERIFY(!h.host.window()->BitBtn1->isEnabled());
                inner.share(1, 1);
            }));
            QVERIFY(h.host.window()->BitBtn1->isEnabled());
            QCOMPARE(h.host.window()->Panel1->text(), QStringLiteral("正在生成收支日记帐…"));
        }));
        QVERIFY(!fromEvent);
        QVERIFY(!eventWorkRan);
        QVERIFY(nestedRan);
    }
};
TAZUVE_TEST(ProgressWindowTest)

class ExportProgressTest : public QObject {
    Q_OBJECT
private slots:
    // An export stopped half-way leaves no file, and a file it would have replaced as it was; one
    // that runs to its end tells 100 %.
    void stoppedExportLeavesNoFile_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("xlsx") << "收支.xlsx";
        QTest::newRow("csv") << "收支.csv";
    }
    void stoppedExportLeavesNoFile() {
        QFETCH(QString, name);
        TestApp t;
        fillBook(t, 2000);
        Dataset& ds = t.dm.ADODS_qtsz;
        ds.open();
        ListGrid grid(ds);
        grid.setUpColumns({"编号"});
        const QString out = t.folder() + "/out";
        QVERIFY(QDir().mkpath(out));

        t.progress.stopAtPercent = 30;
        t.files.answers = {out + "/" + name};
        exporting::exportGrid(*t.ctx, nullptr, grid, "收支");
        QVERIFY(t.progress.last().stopped);
        QCOMPARE(t.progress.last().job.title, QStringLiteral("导出"));
        QVERIFY(t.progress.last().lastPercent() < 100);
        QCOMPARE(filesIn(out), QStringList());
        QVERIFY(t.messages.log.isEmpty());

        t.progress.stopAtPercent = -1;
        t.files.answers = {out + "/" + name};
        exporting::exportGrid(*t.ctx, nullptr, grid, "收支");
        QCOMPARE(t.progress.last().lastPercent(), 100);
        QVERIFY(!t.progress.last().stopped);
        QCOMPARE(filesIn(out), QStringList{name});
        QCOMPARE(t.messages.log.size(), 1);
        const QByteArray whole = bytesOf(out + "/" + name);

        t.progress.stopAtPercent = 30;
        t.files.answers = {out + "/" + name};
        exporting::exportGrid(*t.ctx, nullptr, grid, "收支");
        QVERIFY(t.progress.last().stopped);
        QCOMPARE(filesIn(out), QStringList{name});
        QCOMPARE(bytesOf(out + "/" + name), whole);
        QCOMPARE(t.messages.log.size(), 1);
    }
};
TAZUVE_TEST(ExportProgressTest)

#include "tst_progress.moc"
