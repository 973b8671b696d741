/*
 * Drives the operations log window over a log of five known entries and compares what it lists,
 * offers and prints. Each test builds its own Maint, so no state passes between tests, then fills
 * the log and calls prepare() before it reads the window. From there the choices go into the
 * filter fields, a button is pressed by its object name, and the window's dataset or the captured
 * print preview is read back.
 */
#include "MaintenanceFixture.h"
#include "TestMain.h"

#include "ui/DateEdit.h"
#include "ui/FilterBar.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

namespace {

void press(QWidget& window, const char* name) {
    // QVERIFY2 returns from this helper only: when the button is missing the test is marked
    // failed, but the calling test runs on to its next line.
    auto* b = window.findChild<QAbstractButton*>(QString::fromLatin1(name));
    QVERIFY2(b, name);
    b->click();
}

void logAt(TestApp& t, const QString& time, const QString& who, const QString& function,
           const QString& content) {
    // The action is fixed to 增加, as no test here chooses by it. A time that doesn't fit the
    // pattern would give an invalid QDateTime, so callers must write all six parts.
    oplog::append(t.dm.mainADOC, who, QDateTime::fromString(time, "yyyy-MM-dd HH:mm:ss"),
                  {function, QStringLiteral("增加"), content});
}

// The rows shown: 序号 and 内容.
QStringList shown(const Dataset& ds) {
    QStringList out;
    // Rows are taken in the dataset's own order, so comparing the result checks the sorting as
    // well as the choice of rows.
    for (int i = 0; i < ds.recordCount(); ++i)
        out << ds.value(i, ds.fieldIndex("序号")).toString() + " " +
                   ds.value(i, ds.fieldIndex("内容")).toString();
    return out;
}

// A log over a month's edges: the last second of April, the first of May, the last of today
// (17 May) and the first of tomorrow.
void fill(TestApp& t) {
    // The order of these calls matters: the entries are numbered 1 to 5 as they are appended, and
    // the expected rows and the update of [编号]=3 count on it.
    logAt(t, "2024-04-30 23:59:59", "王老师", "幼儿收退费", "四月 小明 合计 100.00");
    logAt(t, "2024-05-01 00:00:00", "李会计", "支付工资", "五月 张三 合计 3000.00");
    logAt(t, "2024-05-17 09:30:00", "王老师", "幼儿收退费", "五月 小红 合计 800.00");
    logAt(t, "2024-05-17 23:59:59", "王老师", "数据备份", "备份到 /tmp/tazuve.ktb");
    logAt(t, "2024-05-18 00:00:00", "李会计", "幼儿收退费", "明天 小明 合计 1.00");
}

} // namespace

// The operations log window: read only, by period, operator, function and contained text, with
// the chain's verdict at the top.
class OpLogWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheMonthWithTheVerdict() {
        Maint m;
        fill(m.t);
        TczrzForm& w = *m.w.czrz;
        QVERIFY(w.prepare());
        QCOMPARE(w.windowTitle(), QStringLiteral("操作日志"));
        QCOMPARE(w.Label1->text(), QStringLiteral("日志校验：完整"));
        
        // The period starts as the first of the month to today, so entry 1 misses it by one second
        // at the front and entry 5 by one second at the end.
        QCOMPARE(shown(w.dataset()), (QStringList{"2 五月 张三 合计 3000.00", "3 五月 小红 合计 800.00",
                                                  "4 备份到 /tmp/tazuve.ktb"}));
        QCOMPARE(w.ComboBox1->itemText(0), QStringLiteral("所有操作人员"));
        QCOMPARE(w.ComboBox2->itemText(0), QStringLiteral("所有功能"));
        QStringList functions;
        // Item 0 is the choice of all functions and is skipped. Five entries give three names,
        // since 幼儿收退费 occurs three times and must be offered once.
        for (int i = 1; i < w.ComboBox2->count(); ++i)
            functions << w.ComboBox2->itemText(i);
        QCOMPARE(functions.size(), 3);
        QVERIFY(functions.contains("支付工资"));
        // Read only: no add, change or delete; a double click changes nothing.
        QStringList buttons;
        // The name test leaves out tool buttons that Qt itself puts into a toolbar, such as the
        // one for overflowing items.
        for (QToolButton* b : w.findChild<QToolBar*>("ToolBar1")->findChildren<QToolButton*>())
            if (b->objectName().startsWith("SpeedButton")) buttons << b->text();
        QCOMPARE(buttons, (QStringList{"打印", "导出", "退出"}));
        QCOMPARE(w.grid()->visibleColumns().size(), 6);
    }

    void choicesNarrowAndThePeriodReads_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("who");
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("contains");
        QTest::addColumn<QStringList>("rows");
        // Choice 1 is 李会计, who wrote entries 2 and 5; the period ends on 17 May, so only entry 2
        // remains.
        QTest::newRow("operator") << "2024-05-01"
                                  << "2024-05-17" << 1 << ""
                                  << "" << QStringList{"2 五月 张三 合计 3000.00"};
        QTest::newRow("function") << "2024-04-01"
                                  << "2024-05-31" << 0 << "幼儿收退费"
                                  << ""
                                  << QStringList{"1 四月 小明 合计 100.00", "3 五月 小红 合计 800.00",
                                                 "5 明天 小明 合计 1.00"};
        QTest::newRow("contains") << "2024-04-01"
                                  << "2024-05-31" << 0 << ""
                                  << "小明"
                                  << QStringList{"1 四月 小明 合计 100.00", "5 明天 小明 合计 1.00"};
        // As a wildcard in LIKE, % would match all five entries. No entry contains the character
        // itself, so the right answer is no rows.
        QTest::newRow("contains taken literally") << "2024-04-01"
                                                  << "2024-05-31" << 0 << ""
                                                  << "%" << QStringList{};
        // Entry 4, at 23:59:59, is in and entry 5, one second later, is out: the end date counts
        // as a whole day.
        QTest::newRow("one day, both of its edges")
            << "2024-05-17"
            << "2024-05-17" << 0 << ""
            << "" << QStringList{"3 五月 小红 合计 800.00", "4 备份到 /tmp/tazuve.ktb"};
        QTest::newRow("the day before") << "2024-04-30"
                                        << "2024-04-30" << 0 << ""
                                        << "" << QStringList{"1 四月 小明 合计 100.00"};
    }
    void choicesNarrowAndThePeriodReads() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, who);
        QFETCH(QString, function);
        QFETCH(QString, contains);
        QFETCH(QStringList, rows);
        Maint m;
        fill(m.t);
        TczrzForm& w = *m.w.czrz;
        QVERIFY(w.prepare());
        FilterBar* bar = w.findChild<FilterBar*>();
        bar->DateEdit1->setText(from);
        bar->DateEdit2->setText(to);
        // 李会计 before 王老师.
        w.ComboBox1->setCurrentIndex(who);
        // An empty function leaves the box as prepare() set it.
        if (!function.isEmpty()) w.ComboBox2->setCurrentText(function);
        w.Edit1->setText(contains);
        press(w, "BitBtn1");
        QCOMPARE(shown(w.dataset()), rows);
        QVERIFY(m.t.messages.log.isEmpty());
    }

    void aBrokenChainIsShownInRedAndPrinted() {
        Maint m;
        fill(m.t);
        // Plain SQL changes the text without going through oplog::append, so entry 3 no longer
        // agrees with what the chain recorded for it.
        m.t.dm.mainADOC.exec("update [操作日志] set [内容]='五月 小红 合计 8.00' where [编号]=3");
        TczrzForm& w = *m.w.czrz;
        QVERIFY(w.prepare());
        QCOMPARE(w.Label1->text(), QStringLiteral("日志校验：第 3 条记录不符"));
        
        QVERIFY(w.Label1->styleSheet().contains("#c00000"));
        press(w, "SpeedButton4");
        QCOMPARE(m.t.preview.captured.size(), 1);
        const Page& p = m.t.preview.captured.first().pages[0];
        QCOMPARE(p.orientation(), QPageLayout::Landscape);
        QCOMPARE(p.texts("title"), QStringList{"操作日志"});
        QCOMPARE(p.texts("leftHeader"),
                 QStringList{"查询日期：2024-05-01 至 2024-05-17    日志校验：第 3 条记录不符"});
        QCOMPARE(p.texts("header"), (QStringList{"序号", "时间", "操作人员", "功能", "动作", "内容"}));
        // Entries 2, 3 and 4 are printed, so index 1 is entry 3. With too few rows, value() gives
        // an empty list and the comparison fails without a crash.
        QCOMPARE(p.detailRows().value(1), (QStringList{"3", "2024-05-17 09:30:00", "王老师", "幼儿收退费",
                                                       "增加", "五月 小红 合计 8.00"}));

        // Mended (here: put back as it was), the next opening says so.
        m.t.dm.mainADOC.exec("update [操作日志] set [内容]='五月 小红 合计 800.00' where [编号]=3");
        // The verdict has to be worked out anew at each prepare(), and the red style taken off
        // again, or a mended log would still look broken.
        QVERIFY(w.prepare());
        QCOMPARE(w.Label1->text(), QStringLiteral("日志校验：完整"));
        QCOMPARE(w.Label1->styleSheet(), QString());
    }
};

TAZUVE_TEST(OpLogWindowTest)
#include "tst_oplog_window.moc"
