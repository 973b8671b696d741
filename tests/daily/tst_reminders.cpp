#include "TestApp.h"
#include "TestMain.h"

#include "daily/DailyWindows.h"
#include "daily/Reminders.h"
#include "ui/ListGrid.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

void settings(TestApp& t, int birthdays, int work, bool atSignIn) {
    t.dm.mainADOC.exec("update [提醒设置] set [生日提醒]=:a,[工作提醒]=:b,[每日提醒]=:c",
                       {{"a", birthdays}, {"b", work}, {"c", atSignIn}});
}

void child(TestApp& t, const char* name, const QVariant& born, const char* cls = "大班") {
    t.insert("学生档案", {{"姓名", QString::fromUtf8(name)},
                          {"班级名称", QString::fromUtf8(cls)},
                          {"出生年月", born},
                          {"母亲电话", "139"},
                          {"父亲电话", "138"}});
}

QStringList column(const Dataset& ds, const char* name) {
    QStringList out;
    for (int i = 0; i < ds.recordCount(); ++i)
        out << ds.value(i, ds.fieldIndex(QString::fromUtf8(name))).toString();
    return out;
}

// What the reminder window shows when it comes up: the page and the two lists.
struct Seen {
    QString page;
    QStringList birthdays;
    QStringList work;
};

Seen look(TestApp& t, QDialog& d) {
    auto& w = static_cast<TmrtxForm&>(d);
    Seen s;
    s.page = w.PageControl1->tabText(w.PageControl1->currentIndex());
    s.birthdays = column(t.dm.ADODS_tmpsrtx, "姓名");
    s.work = column(t.dm.ADODS_tmpgztx, "工作主题");
    return s;
}

} // namespace

class ReminderTest : public QObject {
    Q_OBJECT
private slots:
    void birthdayDue_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("due");
        QTest::newRow("seven days ahead") << QDate(2024, 3, 10) << QDate(2019, 3, 17) << 7 << true;
        QTest::newRow("eight days ahead") << QDate(2024, 3, 10) << QDate(2019, 3, 18) << 7 << false;
        QTest::newRow("yesterday") << QDate(2024, 3, 10) << QDate(2019, 3, 9) << 7 << false;
        QTest::newRow("today") << QDate(2024, 3, 10) << QDate(2020, 3, 10) << 0 << true;
        QTest::newRow("tomorrow, none ahead") << QDate(2024, 3, 10) << QDate(2020, 3, 11) << 0 << false;
        QTest::newRow("early next year") << QDate(2024, 12, 28) << QDate(2019, 1, 2) << 7 << false;
        QTest::newRow("new year's eve") << QDate(2024, 12, 28) << QDate(2019, 12, 31) << 7 << true;
        QTest::newRow("29 Feb on 28 Feb") << QDate(2023, 2, 28) << QDate(2020, 2, 29) << 0 << true;
        QTest::newRow("29 Feb ahead") << QDate(2023, 2, 21) << QDate(2020, 2, 29) << 7 << true;
        QTest::newRow("29 Feb passed on 1 Mar") << QDate(2023, 3, 1) << QDate(2020, 2, 29) << 30 << false;
        QTest::newRow("29 Feb in a leap year") << QDate(2024, 2, 28) << QDate(2020, 2, 29) << 0 << false;
        QTest::newRow("29 Feb itself") << QDate(2024, 2, 29) << QDate(2020, 2, 29) << 0 << true;
        QTest::newRow("born in the future") << QDate(2024, 3, 10) << QDate(2025, 3, 12) << 7 << true;
        QTest::newRow("largest count") << QDate(2024, 1, 1) << QDate(2019, 12, 31) << 2147483647 << true;
    }
    void birthdayDue() {
        QFETCH(QDate, today);
        QFETCH(QDate, birth);
        QFETCH(int, days);
        QFETCH(bool, due);
        QCOMPARE(reminders::birthdayDue(birth, today, days), due);
    }

    void dayCounts() {
        QCOMPARE(reminders::dayCount("0"), std::optional<qint64>(0));
        QCOMPARE(reminders::dayCount("2147483647"), std::optional<qint64>(2147483647));
        QCOMPARE(reminders::dayCount("2147483648"), std::nullopt);
        QCOMPARE(reminders::dayCount("99999999999"), std::nullopt);
        QCOMPARE(reminders::dayCount("7a"), std::nullopt);
        QCOMPARE(reminders::dayCount(""), std::nullopt);
        QCOMPARE(reminders::lastDay(QDate(2024, 5, 17), 2147483647), QDate(9999, 12, 31));
    }

    // 10 March, seven days ahead: 17 March is listed, 18 and 9 March are not, nor a child without
    // a birth date; the phones are the mother's, a space, the father's.
    void birthdaysOfTheNextDays() {
        TestApp t(QDate(2024, 3, 10));
        settings(t, 7, 0, true);
        child(t, "九日", "2019-03-09");
        child(t, "十七日", "2019-03-17", "小班");
        child(t, "十八日", "2020-03-18");
        child(t, "无生日", QVariant());
        child(t, "今天", "2021-03-10");
        ReminderWindows w(*t.ctx);
        Seen seen;
        QStringList phones, classes, births;
        t.modal.then([&](QDialog& d) {
            seen = look(t, d);
            phones = column(t.dm.ADODS_tmpsrtx, "联系电话");
            classes = column(t.dm.ADODS_tmpsrtx, "班级名称");
            births = column(t.dm.ADODS_tmpsrtx, "出生年月");
            static_cast<TmrtxForm&>(d).BitBtn1->click();
        });
        w.mrtx->toolbarReminders();
        QCOMPARE(seen.page, QStringLiteral("幼儿生日提醒"));
        QCOMPARE(seen.birthdays, (QStringList{"十七日", "今天"}));
        QCOMPARE(classes, (QStringList{"小班", "大班"}));
        QCOMPARE(births, (QStringList{"2019-03-17", "2021-03-10"}));
        QCOMPARE(phones, (QStringList{"139 138", "139 138"}));
        QCOMPARE(t.count("临时生日提醒"), 2);
        // Closing closes both lists.
        QVERIFY(!t.dm.ADODS_tmpsrtx.isOpen());
        QVERIFY(!t.dm.ADODS_tmpgztx.isOpen());

        // Each computation starts afresh.
        settings(t, 0, 0, true);
        t.modal.then([&](QDialog& d) { seen = look(t, d); });
        w.mrtx->toolbarReminders();
        QCOMPARE(seen.birthdays, QStringList{"今天"});
        QCOMPARE(t.count("临时生日提醒"), 1);
    }

    // None ahead: only today's birthdays and today's work.
    void noDaysAheadMeansToday() {
        TestApp t(QDate(2024, 3, 10));
        settings(t, 0, 0, true);
        child(t, "今天", "2021-03-10");
        child(t, "明天", "2021-03-11");
        t.insert("日常工作", {{"日期", "2024-03-09"}, {"工作主题", "昨天"}});
        t.insert("日常工作", {{"日期", "2024-03-10"}, {"工作主题", "今天的事"}});
        t.insert("日常工作", {{"日期", "2024-03-11"}, {"工作主题", "明天的事"}});
        ReminderWindows w(*t.ctx);
        Seen seen;
        t.modal.then([&](QDialog& d) { seen = look(t, d); });
        QVERIFY(w.mrtx->signInReminders());
        QCOMPARE(seen.birthdays, QStringList{"今天"});
        QCOMPARE(seen.work, QStringList{"今天的事"});
    }

    // 28 December: a birthday on 2 January is next year's and is not reminded.
    void lateDecemberLooksAtThisYearOnly() {
        TestApp t(QDate(2024, 12, 28));
        settings(t, 7, 7, true);
        child(t, "元月二日", "2020-01-02");
        child(t, "除夕前", "2020-12-31");
        t.insert("日常工作", {{"日期", "2025-01-02"}, {"工作主题", "新年开学"}});
        ReminderWindows w(*t.ctx);
        Seen seen;
        t.modal.then([&](QDialog& d) { seen = look(t, d); });
        w.mrtx->toolbarReminders();
        QCOMPARE(seen.birthdays, QStringList{"除夕前"});
        // Work is looked up by its date: 2 January is five days ahead.
        QCOMPARE(seen.work, QStringList{"新年开学"});
    }

    // A child born on 29 February is reminded on 28 February in a year without that day.
    void leapDayBirthday() {
        TestApp t(QDate(2023, 2, 28));
        settings(t, 0, 0, true);
        child(t, "闰日", "2020-02-29");
        ReminderWindows w(*t.ctx);
        Seen seen;
        t.modal.then([&](QDialog& d) { seen = look(t, d); });
        QVERIFY(w.mrtx->signInReminders());
        QCOMPARE(seen.birthdays, QStringList{"闰日"});
        QCOMPARE(column(t.dm.ADODS_tmpsrtx, "出生年月"), QStringList{"2020-02-29"});
    }

    void atSignIn_data() {
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("birthday");
        QTest::addColumn<bool>("work");
        QTest::addColumn<QString>("signInPage"); // empty: no window at sign-in
        QTest::newRow("off, something due") << false << true << true << "";
        QTest::newRow("on, nothing due") << true << false << false << "";
        QTest::newRow("on, birthday and work") << true << true << true << "幼儿生日提醒";
        QTest::newRow("on, work only") << true << false << true << "日常工作提醒";
        QTest::newRow("on, birthday only") << true << true << false << "幼儿生日提醒";
    }
    // At sign-in the settings decide and nothing due shows nothing; the toolbar always shows the
    // window, on the birthdays.
    void atSignIn() {
        QFETCH(bool, on);
        QFETCH(bool, birthday);
        QFETCH(bool, work);
        QFETCH(QString, signInPage);
        TestApp t;
        settings(t, 3, 3, on);
        child(t, "过去", "2019-05-01");
        if (birthday) child(t, "寿星", "2019-05-19");
        if (work) t.insert("日常工作", {{"日期", "2024-05-20"}, {"工作主题", "家长会"}});
        ReminderWindows w(*t.ctx);
        Seen seen;
        t.modal.then([&](QDialog& d) {
            seen = look(t, d);
            d.close();
        });
        QCOMPARE(w.mrtx->signInReminders(), !signInPage.isEmpty());
        if (signInPage.isEmpty()) {
            QVERIFY(t.modal.shown.isEmpty());
            // Off: nothing computed at all.
            if (!on) QCOMPARE(t.count("临时生日提醒"), 0);
        } else {
            QCOMPARE(t.modal.shown, QStringList{"TmrtxForm"});
            QCOMPARE(seen.page, signInPage);
        }
        QVERIFY(!t.dm.ADODS_tmpsrtx.isOpen());
        QVERIFY(!t.dm.ADODS_tmpgztx.isOpen());

        t.modal.shown.clear();
        t.modal.steps.clear();
        t.modal.then([&](QDialog& d) { seen = look(t, d); });
        w.mrtx->toolbarReminders();
        QCOMPARE(t.modal.shown, QStringList{"TmrtxForm"});
        QCOMPARE(seen.page, QStringLiteral("幼儿生日提醒"));
        QCOMPARE(seen.birthdays, birthday ? QStringList{"寿星"} : QStringList{});
        QCOMPARE(seen.work, work ? QStringList{"家长会"} : QStringList{});
        QVERIFY(t.messages.log.isEmpty());
    }

    // The window: two pages of list grids, the picture blinking every 600 ms while shown.
    void windowLooksAndBlinks() {
        TestApp t;
        ReminderWindows w(*t.ctx);
        TmrtxForm& m = *w.mrtx;
        QCOMPARE(m.windowTitle(), QStringLiteral("每日提醒"));
        QCOMPARE(m.PageControl1->count(), 2);
        QCOMPARE(m.PageControl1->tabText(0), QStringLiteral("幼儿生日提醒"));
        QCOMPARE(m.PageControl1->tabText(1), QStringLiteral("日常工作提醒"));
        QCOMPARE(m.SpeedButton1->text(), QStringLiteral("提醒设置"));
        QCOMPARE(m.BitBtn1->text(), QStringLiteral("关闭"));
        QCOMPARE(m.Timer1->interval(), 600);
        QVERIFY(!m.Timer1->isActive());
        child(t, "寿星", "2019-05-18");
        t.insert("日常工作", {{"日期", "2024-05-17"}, {"工作主题", "体检"}});
        QStringList titles1, titles2;
        QList<bool> blink;
        t.modal.then([&](QDialog&) {
            for (int c = 0; c < m.DBGrid1->model()->columnCount(); ++c)
                titles1 << m.DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
            for (int c = 0; c < m.DBGrid2->model()->columnCount(); ++c)
                titles2 << m.DBGrid2->model()->headerData(c, Qt::Horizontal).toString();
            QVERIFY(m.Timer1->isActive());
            blink << m.Image1->isVisible();
            QMetaObject::invokeMethod(m.Timer1, "timeout");
            blink << m.Image1->isVisible();
            QMetaObject::invokeMethod(m.Timer1, "timeout");
            blink << m.Image1->isVisible();
            QCOMPARE(m.Image1->width(), 96); // blinking moves nothing
            m.close();
        });
        m.toolbarReminders();
        QCOMPARE(titles1, (QStringList{"班级名称", "姓名", "出生年月", "联系电话"}));
        QCOMPARE(titles2, (QStringList{"日期", "工作主题", "负责人", "联系电话"}));
        QCOMPARE(blink, (QList<bool>{true, false, true}));
        QVERIFY(!m.Timer1->isActive());
        QVERIFY(!t.dm.ADODS_tmpsrtx.isOpen());
    }

    // The settings, reached from the reminder window: saved with a message; the lists on screen
    // stay as computed.
    void settingsFromTheReminderWindow() {
        TestApp t;
        settings(t, 3, 5, true);
        child(t, "寿星", "2019-05-19");
        ReminderWindows w(*t.ctx);
        QStringList before, after;
        t.modal.then([&](QDialog& d) {
            before = column(t.dm.ADODS_tmpsrtx, "姓名");
            static_cast<TmrtxForm&>(d).SpeedButton1->click();
            after = column(t.dm.ADODS_tmpsrtx, "姓名");
        });
        t.modal.then([&](QDialog& d) {
            auto& s = static_cast<TtxszForm&>(d);
            QCOMPARE(d.windowTitle(), QStringLiteral("提醒设置"));
            QCOMPARE(s.Edit1->text(), QStringLiteral("3"));
            QCOMPARE(s.Edit2->text(), QStringLiteral("5"));
            QVERIFY(s.CheckBox1->isChecked());
            QCOMPARE(s.CheckBox1->text(), QStringLiteral("系统运行时显示每日提醒窗口"));
            s.Edit1->setText("0");
            s.Edit2->clear();
            s.CheckBox1->setChecked(false);
            s.BitBtn1->click();
            QVERIFY(!d.isVisible());
        });
        w.mrtx->toolbarReminders();
        QCOMPARE(t.modal.shown, (QStringList{"TmrtxForm", "TtxszForm"}));
        QCOMPARE(before, QStringList{"寿星"});
        QCOMPARE(after, QStringList{"寿星"});
        QCOMPARE(t.messages.texts(), QStringList{"提醒设置保存成功！"});
        QCOMPARE(t.messages.lastTitle(), QStringLiteral("提示信息"));
        const reminders::Settings s = reminders::read(t.dm);
        QCOMPARE(s.birthdayDays, 0);
        QCOMPARE(s.workDays, 0);
        QVERIFY(!s.atSignIn);
        QCOMPARE(t.count("提醒设置"), 1);
    }

    // Only digits go in; an empty box becomes 0 when left; a number too large for a day count is
    // refused and nothing is saved; "取消" saves nothing.
    void settingsBoxes() {
        TestApp t;
        settings(t, 3, 3, true);
        ReminderWindows w(*t.ctx);
        TtxszForm& s = *w.txsz;
        QVERIFY(s.prepare());
        s.show();
        s.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&s));
        s.Edit1->setFocus();
        s.Edit1->clear();
        QTest::keyClicks(s.Edit1, "1a-2.");
        QCOMPARE(s.Edit1->text(), QStringLiteral("12"));
        QTest::keyClick(s.Edit1, Qt::Key_Backspace);
        QTest::keyClick(s.Edit1, Qt::Key_Backspace);
        QVERIFY(s.Edit1->text().isEmpty());
        QTest::keyClick(s.Edit1, Qt::Key_Return); // Enter moves on
        QCOMPARE(s.Edit1->text(), QStringLiteral("0"));
        QCOMPARE(QApplication::focusWidget(), s.Edit2);

        s.Edit2->setText("99999999999");
        s.BitBtn1->click();
        QVERIFY(s.isVisible());
        QCOMPARE(t.messages.log.size(), 1);
        QCOMPARE(t.messages.log[0].kind, QStringLiteral("error"));
        QCOMPARE(QApplication::focusWidget(), s.Edit2);
        QCOMPARE(reminders::read(t.dm).workDays, 3);
        QCOMPARE(reminders::read(t.dm).birthdayDays, 3);

        s.Edit2->setText("2147483647");
        s.BitBtn2->click();
        QCOMPARE(reminders::read(t.dm).workDays, 3);
        QVERIFY(s.prepare());
        s.show();
        s.Edit2->setText("2147483647");
        s.BitBtn1->click();
        QCOMPARE(reminders::read(t.dm).workDays, 2147483647);
        QCOMPARE(reminders::read(t.dm).birthdayDays, 3);

        // Looking that far ahead still lists the work, up to the last day a date can be written.
        t.insert("日常工作", {{"日期", "9999-12-31"}, {"工作主题", "最后一天"}});
        QCOMPARE(reminders::openWork(t.dm, QDate(2024, 5, 17), 2147483647), 1);
    }
};

TAZUVE_TEST(ReminderTest)
#include "tst_reminders.moc"
