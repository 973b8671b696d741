#include "ShellFixture.h"
#include "TestMain.h"

#include "app/Modules.h"
#include "app/MonthAges.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class SessionProgressTest : public QObject {
    Q_OBJECT
private slots:
    // The month ages at sign-in run under the progress window, without 取消 (the ages must be
    // right before work begins), over keys far apart in slices of the table, to 100 %.
    void monthAgesAtSignIn() {
        ShellApp a;
        for (const qint64 key : {1, 4096, 4097, 9000, 30000})
            a.t.dm.mainADOC.exec(
                "insert into [学生档案] ([编号],[姓名],[出生年月],[月龄]) values (:k,'甲','2023-05-18',0)",
                {{"k", key}});
        a.shell.login->show();
        a.shell.login->Edit1->setText(QStringLiteral("7305"));
        a.shell.login->BitBtn1->click();
        QCOMPARE(a.t.scalar("select count(*) from [学生档案] where [月龄]=11").toInt(), 5);
        const RecordingProgressHost::Run* ages = nullptr;
        for (const auto& run : a.t.progress.runs)
            if (run.texts() == QStringList{QStringLiteral("正在计算幼儿月龄…")}) ages = &run;
        QVERIFY(ages);
        QVERIFY(!ages->job.cancellable);
        QCOMPARE(ages->lastPercent(), 100);
        QVERIFY(ages->percents.size() > 3);
    }

    // The automatic backup at the end of the run shows its progress too, without 取消.
    void automaticBackupAtExit() {
        ShellApp a(QDate(2024, 3, 15));
        const auto modules = installModules(a.shell);
        a.shell.main->show();
        a.t.messages.answers = {true};
        a.shell.main->N7Click();
        QCOMPARE(a.t.progress.last().job.title, QStringLiteral("自动备份"));
        QCOMPARE(a.t.progress.last().texts(),
                 (QStringList{QStringLiteral("正在自动备份数据…"), QStringLiteral("正在检查备份副本…")}));
        QVERIFY(!a.t.progress.last().job.cancellable);
        QCOMPARE(a.t.progress.last().lastPercent(), 100);
    }
};
TAZUVE_TEST(SessionProgressTest)

#include "tst_progress.moc"
