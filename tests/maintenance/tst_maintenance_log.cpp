#include "LogRows.h"
#include "MaintenanceFixture.h"
#include "TestMain.h"

#include "core/Settings.h"
#include "maintenance/Backup.h"
#include "maintenance/Cleanup.h"
#include "maintenance/Operators.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

// Backup, restore, compaction and cleanup each leave their row in the operations log, signed by
// the operator at work; the log itself is never emptied nor lost by them.
class MaintenanceLogTest : public QObject {
    Q_OBJECT

    static void press(Maint& m, QDialog& window, QPushButton* button) {
        m.t.modal.then([&](QDialog&) {
            button->click();
            if (window.isVisible()) window.reject();
        });
        m.t.modal.exec(window);
    }

private slots:
    void backupRestoreCompactionAndCleanupAreLogged() {
        Maint m;
        m.fill(3);
        m.t.ctx->session.setOperator("王老师");
        oplog::append(m.t.dm, "幼儿收退费", "增加", "在备份之前");
        const QString folder = m.t.folder() + "backup";
        const QString copy = QDir::toNativeSeparators(folder + "/tazuve.ktb");

        m.w.backup->prepare(folder);
        press(m, *m.w.backup, m.w.backup->BitBtn1);
        QCOMPARE(m.t.messages.lastText(), QStringLiteral("恭喜，您已经备份数据成功！"));
        oplog::append(m.t.dm, "幼儿收退费", "增加", "在备份之后");

        m.w.restore->prepare(folder + "/tazuve.ktb");
        press(m, *m.w.restore, m.w.restore->BitBtn1);
        QCOMPARE(m.t.messages.lastText(), QStringLiteral("恭喜，您已经恢复数据成功！"));
        // The restored file's log goes on from the backup, with the restore after it.
        QCOMPARE(wholeLogRows(m.t.dm.mainADOC),
                 (QList<QStringList>{{"王老师", "幼儿收退费", "增加", "在备份之前"},
                                     {"王老师", "数据恢复", "恢复", "从 " + copy + " 恢复"}}));

        press(m, *m.w.sjys, m.w.sjys->BitBtn1);
        press(m, *m.w.sjql, m.w.sjql->BitBtn1);
        QCOMPARE(m.t.messages.lastText(), QStringLiteral("数据清理完毕！"));
        const QList<QStringList> rows = wholeLogRows(m.t.dm.mainADOC);
        QCOMPARE(rows.size(), 2 + 1 + cleanup::tables().size());
        QCOMPARE(rows[2].mid(0, 3), (QStringList{"王老师", "数据压缩", "压缩"}));
        if (m.t.onServer())
            QCOMPARE(rows[2][3], QStringLiteral("数据库服务器整理了数据（VACUUM ANALYZE）"));
        else
            QVERIFY2(rows[2][3].startsWith("数据文件压缩前 ") && rows[2][3].contains(" KB，压缩后 "),
                     qPrintable(rows[2][3]));
        // One row per table, in the cleanup's order.
        const auto cleaned = [&](const char* table) {
            return rows.value(3 + cleanup::tables().indexOf(table));
        };
        QCOMPARE(cleaned("学生档案"),
                 (QStringList{"王老师", "数据清理", "清理", "清空学生档案，删除 3 条记录"}));
        QCOMPARE(cleaned("幼儿收退费"),
                 (QStringList{"王老师", "数据清理", "清理", "清空幼儿收退费，删除 1 条记录"}));
        QCOMPARE(cleaned("日常工作"),
                 (QStringList{"王老师", "数据清理", "清理", "清空日常工作，删除 0 条记录"}));
        QCOMPARE(rows.last(),
                 (QStringList{"王老师", "数据清理", "清理", "清空伙食费退费记录，删除 0 条记录"}));
    }

    void manualAndAutomaticBackupsNameTheirCopy() {
        Maint m;
        m.t.ctx->session.setOperator("王老师");
        const QString folder = m.t.folder() + "backup";
        m.w.backup->prepare(folder);
        press(m, *m.w.backup, m.w.backup->BitBtn1);
        QCOMPARE(backup::makeAutomatic(*m.t.ctx), QString());
        const QString automatic =
            m.t.ctx->settings.autoBackupFolder() + "/" + backup::automaticName(m.t.clock.today());
        QCOMPARE(
            wholeLogRows(m.t.dm.mainADOC),
            (QList<QStringList>{
                {"王老师", "数据备份", "备份", "备份到 " + QDir::toNativeSeparators(folder + "/tazuve.ktb")},
                {"王老师", "数据备份", "备份", "自动备份到 " + QDir::toNativeSeparators(automatic)}}));
    }

    // An operator made, its rights changed and the operator deleted, each with its row; a save
    // that changes no tick writes none.
    void operatorsAndRightsAreLogged() {
        Maint m;
        m.t.ctx->session.setOperator("超级用户");
        operators::create(m.t.dm, {"王老师", "1", "1"});
        Dataset& rights = m.t.dm.ADOQ_czqx;
        auto tick = [&](const QString& function, bool on) {
            QVERIFY(rights.locate("系统功能名称", function));
            rights.edit();
            rights.setField("操作权限", on);
            rights.post();
        };
        rights.setParam("czry", "王老师");
        rights.open();
        tick("幼儿收退费", true);
        tick("数据备份", true);
        operators::saveRights(m.t.dm);
        tick("数据备份", false);
        tick("操作日志", true);
        operators::saveRights(m.t.dm);
        tick("操作日志", false);
        tick("操作日志", true);
        operators::saveRights(m.t.dm); // back as it was
        rights.close();
        m.t.dm.ADODS_gzry.open();
        operators::removeCurrent(m.t.dm);
        QCOMPARE(wholeLogRows(m.t.dm.mainADOC),
                 (QList<QStringList>{
                     {"超级用户", "操作权限", "增加", "操作人员“王老师”，所有权限未授予"},
                     {"超级用户", "操作权限", "修改", "操作人员“王老师”：授予 幼儿收退费、数据备份"},
                     {"超级用户", "操作权限", "修改", "操作人员“王老师”：授予 操作日志；收回 数据备份"},
                     {"超级用户", "操作权限", "删除",
                      "操作人员“王老师”及其权限（曾授予 幼儿收退费、操作日志）"}}));
    }

    // A cleanup stopped by a refusal leaves the rows of the tables it emptied, and no more.
    void aStoppedCleanupLogsWhatItDid() {
        Maint m;
        for (const QString& table : cleanup::tables())
            m.t.dm.mainADOC.exec(QStringLiteral("insert into [%1] default values").arg(table));
        m.t.refuse("delete", "介绍人", "不许删除");
        QVERIFY_THROWS_EXCEPTION(DbError, cleanup::run(m.t.dm));
        QCOMPARE(wholeLogRows(m.t.dm.mainADOC),
                 (QList<QStringList>{{"超级用户", "数据清理", "清理", "清空月结，删除 1 条记录"},
                                     {"超级用户", "数据清理", "清理", "清空学生档案，删除 1 条记录"},
                                     {"超级用户", "数据清理", "清理", "清空教师档案，删除 1 条记录"}}));
    }
};

TAZUVE_TEST(MaintenanceLogTest)
#include "tst_maintenance_log.moc"
