#include "TestApp.h"
#include "TestMain.h"

#include "daily/Attendance.h"
#include "data/AttendanceBook.h"

#include <QTest>

namespace {

QString s(const char* t) {
    return QString::fromUtf8(t);
}

void child(TestApp& t, const char* number, const char* name, const char* cls, const char* entered = nullptr) {
    QVariantMap v = {{"学号", s(number)}, {"姓名", s(name)}, {"班级名称", s(cls)}};
    if (entered) v.insert("入学年月", s(entered));
    t.insert("学生档案", v);
}

// The entries as "学号 姓名 状态 备注".
QStringList entries(const AttendanceDay& d) {
    QStringList out;
    for (const AttendanceEntry& e : d.entries)
        out << QStringList{e.number, e.name, e.status, e.remark}.join(' ').trimmed();
    return out;
}

// Every row of the register, "日期 学号 姓名 班级 状态 备注", in key order.
QStringList rows(TestApp& t) {
    QStringList out;
    for (const auto& r : t.dm.mainADOC
                             .select("select [日期],[学号],[姓名],[班级名称],[状态],[备注] from [幼儿考勤] "
                                     "order by [编号]")
                             .rows) {
        QStringList cells;
        for (const QVariant& v : r)
            cells << (v.isNull() ? s("∅") : v.toString());
        out << cells.join(' ').trimmed();
    }
    return out;
}

void setStatus(AttendanceDay& d, const char* name, const char* status, const char* remark = "") {
    for (AttendanceEntry& e : d.entries)
        if (e.name == s(name)) {
            e.status = s(status);
            e.remark = s(remark);
            return;
        }
    QFAIL(name);
}

} // namespace

class AttendanceTest : public QObject {
    Q_OBJECT
private slots:
    // An unsaved day lists the class's children, all present; saved twice, it keeps one row per
    // child with the last statuses, and reads them back.
    void savingADayTwiceKeepsOneRowPerChild() {
        TestApp t;
        child(t, "002", "小红", "大班");
        child(t, "001", "小明", "大班");
        child(t, "", "无号", "大班");
        child(t, "101", "别班", "小班");
        const QDate day(2024, 5, 16);
        AttendanceDay d = attendance::loadDay(t.dm, "大班", day);
        QVERIFY(!d.saved);
        QCOMPARE(entries(d), (QStringList{"无号 出勤", "001 小明 出勤", "002 小红 出勤"}));

        setStatus(d, "小明", "病假", "发烧");
        QCOMPARE(attendance::check(d, t.clock.today()), std::nullopt);
        QCOMPARE(attendance::saveDay(t.dm, d), std::nullopt);
        setStatus(d, "小明", "事假");
        setStatus(d, "无号", "缺勤");
        QCOMPARE(attendance::saveDay(t.dm, d), std::nullopt);
        QCOMPARE(rows(t), (QStringList{"2024-05-16  无号 大班 缺勤", "2024-05-16 001 小明 大班 事假",
                                       "2024-05-16 002 小红 大班 出勤"}));

        const AttendanceDay again = attendance::loadDay(t.dm, "大班", day);
        QVERIFY(again.saved);
        QCOMPARE(entries(again), (QStringList{"无号 缺勤", "001 小明 事假", "002 小红 出勤"}));
        // Another day of the same class is its own.
        QVERIFY(!attendance::loadDay(t.dm, "大班", day.addDays(1)).saved);
        // The unique indexes hold the rule even against a writer that forgets it.
        QVERIFY_THROWS_EXCEPTION(DbError, t.insert("幼儿考勤", {{"日期", "2024-05-16"},
                                                                {"学号", "001"},
                                                                {"姓名", "小明"},
                                                                {"班级名称", "中班"},
                                                                {"状态", "出勤"}}));
        QVERIFY_THROWS_EXCEPTION(DbError, t.insert("幼儿考勤", {{"日期", "2024-05-16"},
                                                                {"学号", ""},
                                                                {"姓名", "无号"},
                                                                {"班级名称", "大班"},
                                                                {"状态", "出勤"}}));
    }

    // A saved day keeps its children when the register changes: one who left the class stays on
    // the day, one who joined later is added; one who entered after the day is not on it.
    void theRosterOfASavedDay() {
        TestApp t;
        child(t, "001", "小明", "大班");
        child(t, "002", "小红", "大班");
        const QDate day(2024, 5, 10);
        AttendanceDay d = attendance::loadDay(t.dm, "大班", day);
        setStatus(d, "小红", "病假");
        QCOMPARE(attendance::saveDay(t.dm, d), std::nullopt);

        t.dm.mainADOC.exec("update [学生档案] set [班级名称]='中班' where [姓名]='小红'");
        child(t, "003", "新来", "大班");
        child(t, "004", "下周来", "大班", "2024-05-13");
        QCOMPARE(entries(attendance::loadDay(t.dm, "大班", day)),
                 (QStringList{"001 小明 出勤", "002 小红 病假", "003 新来 出勤"}));
        QCOMPARE(entries(attendance::loadDay(t.dm, "大班", QDate(2024, 5, 13))),
                 (QStringList{"001 小明 出勤", "003 新来 出勤", "004 下周来 出勤"}));

        // 中班 that day: 小红 comes with her status from 大班, and saving moves her row.
        AttendanceDay middle = attendance::loadDay(t.dm, "中班", day);
        QCOMPARE(entries(middle), QStringList{"002 小红 病假"});
        QCOMPARE(attendance::saveDay(t.dm, middle), std::nullopt);
        QCOMPARE(rows(t), (QStringList{"2024-05-10 001 小明 大班 出勤", "2024-05-10 002 小红 中班 病假"}));
    }

    void refusals_data() {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("message");
        const QDate today(2024, 5, 17);
        QTest::newRow("no class") << "" << today << "班级名称"
                                  << "请选择班级名称！";
        QTest::newRow("no day") << "大班" << QDate() << "日期"
                                << "“考勤日期”不是有效的日期，请按“年-月-日”（如 2024-05-17）输入！";
        QTest::newRow("tomorrow") << "大班" << today.addDays(1) << "日期"
                                  << "不能登记今天以后的考勤！";
        QTest::newRow("empty class") << "空班" << today << "班级名称"
                                     << "班级“空班”没有幼儿，无法考勤！";
        QTest::newRow("a number twice")
            << "重号班" << today << "班级名称"
            << "学号“007”有两名幼儿（乙、甲），无法分别考勤。请先在幼儿档案中改正学号！";
        QTest::newRow("a name twice without number")
            << "重名班" << today << "班级名称"
            << "本班有两名没有学号的幼儿都叫“同名”，无法分别考勤。请先在幼儿档案中为他们填写学号！";
    }
    void refusals() {
        QFETCH(QString, className);
        QFETCH(QDate, day);
        QFETCH(QString, column);
        QFETCH(QString, message);
        TestApp t;
        child(t, "1", "甲", "大班");
        child(t, "007", "甲", "重号班");
        child(t, "007", "乙", "重号班");
        child(t, "", "同名", "重名班");
        child(t, "", "同名", "重名班");
        child(t, "", "同名", "大班");
        const AttendanceDay d = attendance::loadDay(t.dm, className, day);
        const Check c = attendance::check(d, t.clock.today());
        QVERIFY(c);
        QCOMPARE(c->column, column);
        QCOMPARE(c->message, message);
    }

    // A number that stands for another child in another class's rows that day is a register
    // fault: nothing is written, and the message names both.
    void aNumberGivenTwiceAcrossClassesIsRefused() {
        TestApp t;
        child(t, "001", "小明", "大班");
        child(t, "001", "小刚", "中班");
        const QDate day(2024, 5, 17);
        QCOMPARE(attendance::saveDay(t.dm, attendance::loadDay(t.dm, "大班", day)), std::nullopt);
        const Check c = attendance::saveDay(t.dm, attendance::loadDay(t.dm, "中班", day));
        QVERIFY(c);
        QCOMPARE(c->message, s("学号“001”在班级“大班”这一天的考勤中是“小明”，在本班是“小刚”，无法分别考勤。"
                               "请先在幼儿档案中改正学号！"));
        QCOMPARE(rows(t), QStringList{"2024-05-17 001 小明 大班 出勤"});
    }

    void countsText_data() {
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<QString>("text");
        QStringList many(25, "出勤");
        many[3] = "病假";
        many[7] = "事假";
        QTest::newRow("one ill, one on leave") << many << "应到 25 人，实到 23 人，病假 1 人，事假 1 人";
        QTest::newRow("all there") << QStringList{"出勤", "出勤"}
                                   << "应到 2 人，实到 2 人，病假 0 人，事假 0 人";
        QTest::newRow("absent told") << QStringList{"缺勤", "出勤", "缺勤", "病假"}
                                     << "应到 4 人，实到 1 人，病假 1 人，事假 0 人，缺勤 2 人";
        QTest::newRow("nobody") << QStringList{} << "应到 0 人，实到 0 人，病假 0 人，事假 0 人";
    }
    void countsText() {
        QFETCH(QStringList, statuses);
        QFETCH(QString, text);
        QList<AttendanceEntry> list;
        for (const QString& st : statuses)
            list << AttendanceEntry{"", "某", st, ""};
        QCOMPARE(attendance::countsText(attendance::counts(list)), text);
    }

    // The month's tallies and sheet of a class: school days are the days its attendance was
    // taken; a child is one line however its name was written; other classes and months apart.
    void monthTalliesAndSheet() {
        TestApp t;
        auto row = [&](const char* day, const char* number, const char* name, const char* cls,
                       const char* status) {
            t.insert("幼儿考勤", {{"日期", s(day)},
                                  {"学号", s(number)},
                                  {"姓名", s(name)},
                                  {"班级名称", s(cls)},
                                  {"状态", s(status)},
                                  {"备注", ""}});
        };
        row("2024-05-06", "001", "小明", "大班", "出勤");
        row("2024-05-07", "001", "小明明", "大班", "病假"); // renamed: still the same child
        row("2024-05-31", "001", "小明", "大班", "缺勤");
        row("2024-05-06", "", "无号", "大班", "事假");
        row("2024-05-07", "", "无号", "大班", "出勤");
        row("2024-05-07", "", "无号", "中班", "缺勤");    // another class
        row("2024-04-30", "001", "小明", "大班", "缺勤"); // another month
        row("2024-06-01", "001", "小明", "大班", "缺勤");

        const attendance::MonthTallies m =
            attendance::monthTallies(t.dm.mainADOC, "大班", QDate(2024, 5, 20));
        QCOMPARE(m.schoolDays, 3);
        QCOMPARE(m.children.size(), 2);
        QCOMPARE(m.children[0].child.name, s("无号"));
        QCOMPARE(m.children[0].present, 1);
        QCOMPARE(m.children[0].away(), 1);
        QCOMPARE(m.children[1].child.number, s("001"));
        QCOMPARE(m.children[1].present, 1);
        QCOMPARE(m.children[1].sick, 1);
        QCOMPARE(m.children[1].absent, 1);
        QCOMPARE(m.children[1].away(), 2);

        Dataset sheet(t.dm.mainADOC, "sheet", attendance::monthSheetSql(QDate(2024, 5, 1)));
        const QVariantMap p = attendance::monthSheetParams("大班", QDate(2024, 5, 1));
        for (auto it = p.begin(); it != p.end(); ++it)
            sheet.setParam(it.key(), it.value());
        sheet.open();
        QStringList expectedColumns = {"学号", "姓名"};
        for (int d = 1; d <= 31; ++d)
            expectedColumns << QString::number(d);
        expectedColumns << QStringList{"出勤", "病假", "事假", "缺勤", "缺勤合计"};
        QCOMPARE(sheet.fieldNames(), expectedColumns);
        QCOMPARE(sheet.recordCount(), 2);
        auto line = [&](int r) {
            QStringList cells;
            for (int c = 0; c < sheet.fieldCount(); ++c)
                cells << sheet.value(r, c).toString();
            return cells;
        };
        auto expected = [](const char* number, const char* name, QHash<int, QString> marks,
                           const QStringList& counts) {
            QStringList cells = {s(number), s(name)};
            for (int d = 1; d <= 31; ++d)
                cells << marks.value(d);
            return cells + counts;
        };
        QCOMPARE(line(0), expected("", "无号", {{6, "事"}, {7, "√"}}, {"1", "0", "1", "0", "1"}));
        QCOMPARE(line(1),
                 expected("001", "小明明", {{6, "√"}, {7, "病"}, {31, "缺"}}, {"1", "1", "0", "1", "2"}));
        QCOMPARE(sheet.fieldCount(), 2 + 31 + 5);
        QCOMPARE(attendance::monthSheetDayColumns(QDate(2024, 2, 9)).size(), 29);
        QCOMPARE(attendance::monthSheetDayColumns(QDate(2023, 2, 9)).size(), 28);
    }
};
TAZUVE_TEST(AttendanceTest)

#include "tst_attendance.moc"
