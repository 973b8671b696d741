#include "TestApp.h"
#include "TestMain.h"

#include "accounts/Journal.h"
#include "accounts/JournalForm.h"
#include "core/Money.h"
#include "ui/DateEdit.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>

namespace {

QVariant cents(qint64 c) {
    return QVariant::fromValue(Money::fromCents(c));
}

// Bookings in every book on days spread over 2024, several on a day in more than one class, so
// that the order within a day matters.
void yearOfBookings(TestApp& t) {
    Transaction tr(t.dm.mainADOC);
    for (int i = 0; i < 300; ++i) {
        const QDate day = QDate(2024, 1, 1).addDays((i * 7) % 366);
        t.insert("幼儿收退费", {{"日期", day},
                                {"合计金额", cents(1000 + i)},
                                {"班级名称", i % 2 ? "大一班" : "小二班"},
                                {"学生姓名", QStringLiteral("幼儿%1").arg(i)}});
        if (i % 3 == 0)
            t.insert("教工工资", {{"日期", day}, {"合计金额", cents(500 + i)}, {"教工姓名", "李老师"}});
        if (i % 5 == 0)
            t.insert("借贷登记", {{"日期", day},
                                  {"借贷类型", i % 2 ? "借入" : "借出"},
                                  {"金额", cents(i)},
                                  {"相关人员", "张三"}});
        if (i % 7 == 0)
            t.insert("支付佣金", {{"日期", day}, {"介绍人姓名", "赵介绍"}, {"支付金额", cents(i)}});
        if (i % 4 == 0)
            t.insert("其它收支", {{"日期", day},
                                  {"收支项目", "水电费"},
                                  {"类型", i % 8 ? "支出" : "收入"},
                                  {"金额", cents(i)}});
    }
    tr.commit();
}

// The journal table in its stored order.
QStringList stored(TestApp& t) {
    QStringList out;
    for (const auto& row : t.dm.mainADOC
                               .select("select [日期],[金额],[相关教师],[相关幼儿],[相关介绍人],[备注] from "
                                       "[收支日记帐] order by rowid")
                               .rows) {
        QStringList cells;
        for (const QVariant& v : row)
            cells << (v.typeId() == qMetaTypeId<Money>() ? v.value<Money>().toString() : v.toString());
        out << cells.join('|');
    }
    return out;
}

void query(TszrjzForm& w, const QString& from, const QString& to) {
    w.DateEdit1->setText(from);
    w.DateEdit2->setText(to);
    w.BitBtn1->click();
}

} // namespace

class JournalProgressTest : public QObject {
    Q_OBJECT
private slots:
    // A year rebuilt month by month writes the very rows, in the very order, that one pass over
    // the year writes; the share it tells moves on to 100 %.
    void monthByMonthWritesWhatOnePassWrites() {
        TestApp t;
        yearOfBookings(t);
        QStringList expected;
        {
            Transaction tr(t.dm.mainADOC);
            t.dm.mainADOC.exec("delete from [收支日记帐]");
            for (const QString& sql : journal::rebuildStatements())
                t.dm.mainADOC.exec(sql, {{"rq1", QDate(2024, 1, 15)}, {"rq2", QDate(2024, 11, 20)}});
            expected = stored(t);
        } // rolled back
        QVERIFY(expected.size() > 300);
        TszrjzForm w(*t.ctx);
        QVERIFY(w.prepare());
        query(w, "2024-01-15", "2024-11-20");
        QCOMPARE(stored(t), expected);
        QCOMPARE(t.dm.ADODS_szrjz.recordCount(), expected.size());
        const RecordingProgressHost::Run& run = t.progress.last();
        QCOMPARE(run.job.title, QStringLiteral("收支日记帐"));
        QCOMPARE(run.texts(), QStringList{QStringLiteral("正在生成收支日记帐…")});
        QVERIFY(run.job.cancellable);
        QVERIFY(run.percents.size() > 20); // 11 months of 5 books
        QCOMPARE(run.lastPercent(), 100);
        QVERIFY(t.messages.log.isEmpty());
    }

    // Stopped half-way, the rebuild is rolled back: the journal is the one before, shown again,
    // and nothing is said.
    void stoppedRebuildLeavesTheOldJournal() {
        TestApp t;
        yearOfBookings(t);
        TszrjzForm w(*t.ctx);
        QVERIFY(w.prepare());
        query(w, "2024-03-01", "2024-03-31");
        const QStringList march = stored(t);
        QVERIFY(!march.isEmpty());
        t.progress.stopAtPercent = 50;
        query(w, "2024-01-01", "2024-12-31");
        QVERIFY(t.progress.last().stopped);
        QVERIFY(!t.dm.mainADOC.inTransaction());
        QCOMPARE(stored(t), march);
        QCOMPARE(t.dm.ADODS_szrjz.recordCount(), march.size());
        QVERIFY(t.messages.log.isEmpty());
    }

    // A report stopped while it is laid out opens no preview; one laid out to its end tells 100 %.
    void stoppedReportOpensNoPreview() {
        TestApp t;
        yearOfBookings(t);
        TszrjzForm w(*t.ctx);
        QVERIFY(w.prepare());
        query(w, "2024-01-01", "2024-12-31");
        QVERIFY(t.dm.ADODS_szrjz.recordCount() > 300);
        auto* print = w.findChild<QAbstractButton*>("SpeedButton1");
        t.progress.stopAtPercent = 5;
        print->click();
        QVERIFY(t.progress.last().stopped);
        QCOMPARE(t.progress.last().job.title, QStringLiteral("打印预览"));
        QCOMPARE(t.progress.last().texts(), QStringList{QStringLiteral("正在生成报表…")});
        QVERIFY(t.preview.captured.isEmpty());
        QVERIFY(t.messages.log.isEmpty());

        t.progress.stopAtPercent = -1;
        print->click();
        QCOMPARE(t.preview.captured.size(), 1);
        QCOMPARE(t.progress.last().lastPercent(), 100);
        QVERIFY(t.progress.last().percents.size() > 3);
    }
};
TAZUVE_TEST(JournalProgressTest)

#include "tst_progress.moc"
