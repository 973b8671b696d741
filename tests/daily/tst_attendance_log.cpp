#include "LogRows.h"
#include "TestApp.h"
#include "TestMain.h"

#include "daily/Attendance.h"

#include <QTest>

// A saved day of attendance stands in the operations log with the statuses that changed.
class AttendanceLogTest : public QObject {
    Q_OBJECT

    static void setStatus(AttendanceDay& d, const QString& name, const QString& status) {
        for (AttendanceEntry& e : d.entries)
            if (e.name == name) e.status = status;
    }

private slots:
    void savedDaysAreLoggedWithWhatChanged() {
        TestApp t;
        t.ctx->session.setOperator("王老师");
        t.insert("学生档案", {{"学号", "001"}, {"姓名", "小明"}, {"班级名称", "大班"}});
        t.insert("学生档案", {{"学号", ""}, {"姓名", "无号"}, {"班级名称", "大班"}});
        const QDate day(2024, 5, 16);
        AttendanceDay d = attendance::loadDay(t.dm, "大班", day);
        setStatus(d, "小明", "病假");
        QCOMPARE(attendance::saveDay(t.dm, d), std::nullopt);
        QCOMPARE(attendance::saveDay(t.dm, d), std::nullopt); // nothing changed: no row
        setStatus(d, "小明", "出勤");
        setStatus(d, "无号", "事假");
        QCOMPARE(attendance::saveDay(t.dm, d), std::nullopt);
        QCOMPARE(wholeLogRows(t.dm.mainADOC),
                 (QList<QStringList>{{"王老师", "幼儿考勤", "增加",
                                      "大班 2024-05-16（应到 2 人，实到 1 人，病假 1 人，事假 0 人）"},
                                     {"王老师", "幼儿考勤", "修改",
                                      "大班 2024-05-16：无号 出勤→事假，小明 病假→出勤（应到 2 人，实到 1 "
                                      "人，病假 0 人，事假 1 人）"}}));
    }
};

TAZUVE_TEST(AttendanceLogTest)
#include "tst_attendance_log.moc"
