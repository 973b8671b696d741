#include "TestApp.h"
#include "TestMain.h"

#include "daily/DailyWindows.h"
#include "ui/DateEdit.h"
#include "ui/FilterBar.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

void press(QWidget& window, const char* name) {
    auto* b = window.findChild<QAbstractButton*>(QString::fromLatin1(name));
    QVERIFY2(b, name);
    b->click();
}

QStringList subjects(const Dataset& ds) {
    QStringList out;
    for (int i = 0; i < ds.recordCount(); ++i)
        out << ds.value(i, ds.fieldIndex("工作主题")).toString();
    return out;
}

qint64 task(TestApp& t, const char* day, const char* subject) {
    return t.insert("日常工作", {{"日期", day}, {"工作主题", QString::fromUtf8(subject)}});
}

} // namespace

class DailyWorkTest : public QObject {
    Q_OBJECT
private slots:
    // Opened on 10 May: the tasks of 10 May up to and including 9 June.
    void openingShowsTheNextThirtyDays() {
        TestApp t(QDate(2024, 5, 10));
        task(t, "2024-06-10", "六月十日");
        task(t, "2024-05-09", "昨天");
        task(t, "2024-06-09", "六月九日");
        task(t, "2024-05-10", "今天");
        DailyWorkWindows w(*t.ctx);
        TrcgzForm& l = *w.rcgz;
        l.Edit1->setText("旧");
        QVERIFY(l.prepare());
        QCOMPARE(l.windowTitle(), QStringLiteral("日常工作安排"));
        QVERIFY(l.Edit1->text().isEmpty());
        QCOMPARE(l.findChild<DateEdit*>("DateEdit1")->text(), QStringLiteral("2024-05-10"));
        QCOMPARE(l.findChild<DateEdit*>("DateEdit2")->text(), QStringLiteral("2024-06-09"));
        Dataset& ds = t.dm.ADODS_rcgz;
        QCOMPARE(ds.filter().text(), QStringLiteral("[日期]>='2024-05-10' and [日期]<='2024-06-09'"));
        QCOMPARE(subjects(ds), (QStringList{"今天", "六月九日"}));
        QVERIFY(l.grid()->isColumnHidden(ds.fieldIndex("编号")));
        QCOMPARE(l.grid()->visibleColumns().size(), 5);

        // Yesterday's task once the period includes it.
        l.findChild<FilterBar*>()->setPeriod(QDate(2024, 5, 9), QDate(2024, 6, 9));
        press(l, "BitBtn1");
        QCOMPARE(subjects(ds), (QStringList{"昨天", "今天", "六月九日"}));
    }

    void subjectFilter_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("none") << " " << QStringList{"家长会", "O'Brien 来访", "100% 出勤", "a_b"};
        QTest::newRow("contains") << "家长" << QStringList{"家长会"};
        QTest::newRow("apostrophe") << "'" << QStringList{"O'Brien 来访"};
        QTest::newRow("percent") << "%" << QStringList{"100% 出勤"};
        QTest::newRow("underscore") << "_" << QStringList{"a_b"};
    }
    void subjectFilter() {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        TestApp t;
        for (const char* s : {"家长会", "O'Brien 来访", "100% 出勤", "a_b"})
            task(t, "2024-05-20", s);
        DailyWorkWindows w(*t.ctx);
        QVERIFY(w.rcgz->prepare());
        w.rcgz->Edit1->setText(text);
        press(*w.rcgz, "BitBtn1");
        QCOMPARE(subjects(t.dm.ADODS_rcgz), expected);
    }

    // Adding, changing (also to a day outside the list's period) and deleting.
    void addChangeDelete() {
        TestApp t;
        DailyWorkWindows w(*t.ctx);
        TrcgzForm& l = *w.rcgz;
        QVERIFY(l.prepare());
        t.modal.then([&](QDialog& d) {
            auto& e = static_cast<TrcgzsForm&>(d);
            QCOMPARE(d.windowTitle(), QStringLiteral("日常工作安排"));
            QVERIFY(e.AddMode);
            QCOMPARE(e.DateEdit1->text(), QStringLiteral("2024-05-17"));
            e.DateEdit1->setText("2024-05-20");
            e.Edit1->setText(" 家长会 ");
            e.Edit2->setText(" 王园长");
            e.Edit3->setText("13800000000 ");
            e.Memo1->setPlainText("\n礼堂\n准备茶水\n");
            e.BitBtn1->click();
            QVERIFY(!d.isVisible());
        });
        press(l, "SpeedButton1");
        QVERIFY(t.messages.log.isEmpty()); // no message confirms the save
        QCOMPARE(t.scalar("select [日期]||'|'||[工作主题]||'|'||[负责人]||'|'||[联系电话]||'|'||[具体安排] "
                          "from [日常工作]")
                     .toString(),
                 QStringLiteral("2024-05-20|家长会|王园长|13800000000|礼堂\n准备茶水"));
        QCOMPARE(subjects(t.dm.ADODS_rcgz), QStringList{"家长会"});

        // Changing the date to beyond the period: the task leaves the list.
        t.modal.then([&](QDialog& d) {
            auto& e = static_cast<TrcgzsForm&>(d);
            QVERIFY(!e.AddMode);
            QCOMPARE(e.EditBh, t.scalar("select [编号] from [日常工作]").toLongLong());
            QCOMPARE(e.DateEdit1->text(), QStringLiteral("2024-05-20"));
            QCOMPARE(e.Memo1->toPlainText(), QStringLiteral("礼堂\n准备茶水"));
            e.DateEdit1->setText("2024-07-01");
            e.BitBtn1->click();
        });
        l.grid()->doubleClicked(l.grid()->model()->index(0, 1));
        QCOMPARE(t.count("日常工作"), 1);
        QCOMPARE(t.scalar("select [日期] from [日常工作]").toString(), QStringLiteral("2024-07-01"));
        QVERIFY(t.dm.ADODS_rcgz.isEmpty());

        // On an empty list: "修改", double click and "删除" do nothing.
        press(l, "SpeedButton2");
        press(l, "SpeedButton3");
        l.grid()->doubleClicked(QModelIndex());
        QCOMPARE(t.modal.shown, (QStringList{"TrcgzsForm", "TrcgzsForm"}));
        QVERIFY(t.messages.log.isEmpty());

        l.findChild<FilterBar*>()->setPeriod(QDate(2024, 7, 1), QDate(2024, 7, 1));
        press(l, "BitBtn1");
        t.messages.answers = {false, true};
        press(l, "SpeedButton3");
        QCOMPARE(t.count("日常工作"), 1);
        press(l, "SpeedButton3");
        QCOMPARE(t.count("日常工作"), 0);
    }

    void refusals_data() {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("spaces only") << "   "
                                     << "2024-05-20"
                                     << "工作主题不能为空！"
                                     << "Edit1";
        QTest::newRow("subject before date") << ""
                                             << ""
                                             << "工作主题不能为空！"
                                             << "Edit1";
        QTest::newRow("blank date") << "家长会"
                                    << ""
                                    << "“日期”不是有效的日期，请按“年-月-日”（如 2024-05-17）输入！"
                                    << "DateEdit1";
        QTest::newRow("no such day") << "家长会"
                                     << "2024-02-30"
                                     << "“日期”不是有效的日期，请按“年-月-日”（如 2024-05-17）输入！"
                                     << "DateEdit1";
    }
    // Refused with the message and the focus on the box; nothing stored; the list still open.
    void refusals() {
        QFETCH(QString, subject);
        QFETCH(QString, day);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestApp t;
        task(t, "2024-05-18", "已有");
        DailyWorkWindows w(*t.ctx);
        QVERIFY(w.rcgz->prepare());
        t.modal.then([&](QDialog& d) {
            auto& e = static_cast<TrcgzsForm&>(d);
            e.Edit1->setText(subject);
            e.DateEdit1->setText(day);
            e.Edit2->setText("王");
            e.BitBtn1->click();
            QVERIFY(d.isVisible());
            QCOMPARE(d.focusWidget()->objectName(), focus);
            QCOMPARE(e.Edit2->text(), QStringLiteral("王"));
        });
        press(*w.rcgz, "SpeedButton1");
        QCOMPARE(t.messages.log.size(), 1);
        QCOMPARE(t.messages.log[0].title, QStringLiteral("提示信息"));
        QCOMPARE(t.messages.log[0].kind, QStringLiteral("error"));
        QCOMPARE(t.messages.log[0].text, message);
        QCOMPARE(t.count("日常工作"), 1);
        QCOMPARE(t.dm.ADODS_rcgz.recordCount(), 1);
    }

    void reportListsTheTasksByDate() {
        TestApp t;
        task(t, "2024-05-30", "后");
        t.insert("日常工作", {{"日期", "2024-05-18"},
                              {"工作主题", "先"},
                              {"负责人", "李"},
                              {"联系电话", "123"},
                              {"具体安排", "一\n二"}});
        DailyWorkWindows w(*t.ctx);
        QVERIFY(w.rcgz->prepare());
        press(*w.rcgz, "SpeedButton4");
        QCOMPARE(t.preview.captured.size(), 1);
        const PageStore& s = t.preview.captured.first();
        QCOMPARE(s.title, QStringLiteral("日常工作安排"));
        QCOMPARE(s.pageCount(), 1);
        const Page& p = s.pages[0];
        QCOMPARE(p.orientation(), QPageLayout::Portrait);
        QCOMPARE(p.texts("title"), QStringList{"日常工作安排"});
        QCOMPARE(p.texts("rightHeader"), QStringList{"打印时间：2024-05-17  "});
        QCOMPARE(p.texts("header"), (QStringList{"日期", "工作主题", "负责人", "联系电话", "具体安排"}));
        QCOMPARE(p.detailRows(), (QList<QStringList>{{"2024-05-18", "先", "李", "123", "一\n二"},
                                                     {"2024-05-30", "后", "", "", ""}}));
        QVERIFY(p.texts("page").isEmpty());
    }
};

TAZUVE_TEST(DailyWorkTest)
#include "tst_dailywork.moc"
