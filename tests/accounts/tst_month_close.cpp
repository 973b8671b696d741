#include "BookFixture.h"
#include "TestMain.h"

#include "accounts/CommissionWindows.h"
#include "accounts/FeeWindows.h"
#include "accounts/LoanWindows.h"
#include "accounts/MealRefund.h"
#include "accounts/MonthCloseForm.h"
#include "accounts/OtherIncomeWindows.h"
#include "accounts/SalaryWindows.h"
#include "data/ClosedMonths.h"
#include "data/Records.h"
#include "ui/AmountBoxes.h"
#include "ui/DateEdit.h"
#include "ui/ListGrid.h"
#include "ui/MonthEdit.h"
#include "ui/PickTree.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace books;

namespace {

const QString kApril = QStringLiteral("2024-04 已月结，不能增加、修改或删除该月的记录。");

// The five money books, each with its money column.
const std::pair<const char*, const char*> kBooks[] = {
    {"幼儿收退费", "合计金额"}, {"教工工资", "合计金额"}, {"支付佣金", "支付金额"},
    {"其它收支", "金额"},       {"借贷登记", "金额"},
};

// A row of every book on 2024-04-10 and on 2024-05-02 (keys 1 and 2 of each), and April closed.
struct Closed {
    Closed() {
        t.insert("班级", {{"班级名称", "大班"}});
        t.insert("学生档案", {{"学号", "001"}, {"姓名", "王明"}, {"班级名称", "大班"}, {"收费标准", "全托"}});
        t.insert("收费标准", {{"标准名称", "全托"}, {"保教费", "1000.00"}});
        for (const auto& [table, money] : kBooks)
            for (const char* day : {"2024-04-10", "2024-05-02"})
                t.insert(table, {{"日期", day},
                                 {money, "100.00"},
                                 {"备注", "x"},
                                 {QString::fromUtf8(table) == "借贷登记" ? "借贷类型" : "备注", "借入"}});
        closeApril();
    }
    void closeApril() {
        closedmonths::close(t.dm.mainADOC, QDate(2024, 4, 1), t.clock.today(), "超级用户", t.clock.now());
    }
    TestApp t;
};

RecordTable bookTable(const char* table, const char* money) {
    return RecordTable(QString::fromUtf8(table), {{QStringLiteral("日期"), QStringLiteral("rq")},
                                                  {QString::fromUtf8(money), QStringLiteral("je")}});
}

QVariantMap on(const char* day) {
    return {{QStringLiteral("rq"), QDate::fromString(QString::fromLatin1(day), Qt::ISODate)},
            {QStringLiteral("je"), QVariant::fromValue(Money::fromCents(5000))}};
}

// What a write through the one store path is told; empty when it went through.
QString refusalOf(const std::function<void()>& write) {
    try {
        write();
    } catch (const closedmonths::MonthClosedError& e) {
        return e.message();
    }
    return {};
}

} // namespace

class ClosedMonthTest : public QObject {
    Q_OBJECT
private slots:
    // In each book: no row added, changed or deleted in April, none moved into it or out of it;
    // May stays open, and once April is opened again everything goes through.
    void everyBookRefusesTheClosedMonth() {
        Closed c;
        TestApp& t = c.t;
        for (const auto& [table, money] : kBooks) {
            const QString name = QString::fromUtf8(table);
            const RecordTable book = bookTable(table, money);
            DMForm& dm = t.dm;
            QCOMPARE(refusalOf([&] { storeRecord(dm, book, on("2024-04-30"), 0); }), kApril);
            QCOMPARE(refusalOf([&] { storeRecord(dm, book, on("2024-04-10"), 1); }), kApril);
            QCOMPARE(refusalOf([&] { storeRecord(dm, book, on("2024-05-10"), 1); }), kApril);
            QCOMPARE(refusalOf([&] { storeRecord(dm, book, on("2024-04-01"), 2); }), kApril);
            QCOMPARE(refusalOf([&] { storeRecord(dm, book, on("2023-12-31"), 0); }),
                     QStringLiteral("2023-12 已月结，不能增加、修改或删除该月的记录。"));
            QCOMPARE(refusalOf([&] { removeRecord(t.dm, name, 1); }), kApril);
            QCOMPARE(t.count(name), 2);
            QCOMPARE(t.scalar(QStringLiteral("select [日期] from [%1] where [编号]=1").arg(name)).toDate(),
                     QDate(2024, 4, 10));
            QVERIFY(!t.dm.mainADOC.inTransaction());
            // May is open.
            QCOMPARE(refusalOf([&] { storeRecord(dm, book, on("2024-05-01"), 0); }), QString());
            QCOMPARE(refusalOf([&] { storeRecord(dm, book, on("2024-05-31"), 2); }), QString());
            QCOMPARE(refusalOf([&] { removeRecord(t.dm, name, 3); }), QString());
        }
        // Other tables are not held.
        QCOMPARE(refusalOf([&] {
                     storeRecord(t.dm,
                                 RecordTable("日常工作", {{QStringLiteral("日期"), QStringLiteral("rq")}}),
                                 {{"rq", QDate(2024, 4, 2)}}, 0);
                 }),
                 QString());

        QCOMPARE(closedmonths::reopenLast(t.dm.mainADOC, "超级用户", t.clock.now()), QDate(2024, 4, 1));
        for (const auto& [table, money] : kBooks) {
            const QString name = QString::fromUtf8(table);
            QCOMPARE(refusalOf([&] { storeRecord(t.dm, bookTable(table, money), on("2024-04-11"), 1); }),
                     QString());
            QCOMPARE(refusalOf([&] { removeRecord(t.dm, name, 1); }), QString());
            QCOMPARE(t.count(name), 1);
        }
    }

    // Every list's "删除" on an April row tells the month and keeps the row.
    void everyListTellsTheMonth() {
        Closed c;
        TestApp& t = c.t;
        FeeWindows fees(*t.ctx);
        SalaryWindows salaries(*t.ctx);
        CommissionWindows commissions(*t.ctx);
        OtherIncomeWindows other(*t.ctx);
        LoanWindows loans(*t.ctx);
        struct List {
            ListWindow* window;
            std::function<bool()> prepare;
            const char* remove;
            const char* table;
        } lists[] = {
            {fees.yesf.get(), [&] { return fees.yesf->prepare(); }, "SpeedButton2", "幼儿收退费"},
            {salaries.jggzjl.get(), [&] { return salaries.jggzjl->prepare(); }, "SpeedButton3", "教工工资"},
            {commissions.zfyjjl.get(), [&] { return commissions.zfyjjl->prepare(); }, "SpeedButton3",
             "支付佣金"},
            {other.qtszjl.get(), [&] { return other.qtszjl->prepare(); }, "SpeedButton3", "其它收支"},
            {loans.jddjjl.get(), [&] { return loans.jddjjl->prepare(); }, "SpeedButton3", "借贷登记"},
        };
        for (const List& l : lists) {
            t.messages.clear();
            QVERIFY(l.prepare());
            l.window->findChild<DateEdit*>("DateEdit1")->setText("2024-04-01");
            press(*l.window, "BitBtn1");
            QCOMPARE(l.window->grid()->dataset().recordCount(), 2);
            press(*l.window, l.remove);
            QCOMPARE(t.messages.texts(), (QStringList{"您确定删除本记录吗？", kApril}));
            QCOMPARE(t.messages.log.last().kind, QStringLiteral("error"));
            QCOMPARE(l.window->grid()->dataset().recordCount(), 2);
            QCOMPARE(t.count(QString::fromUtf8(l.table)), 2);
            l.window->reject();
        }
    }

    // The fee desk books nothing into April (and shows no receipt); a loan moved into April is
    // refused and its window stays open for another date.
    void entriesTellTheMonth() {
        Closed c;
        TestApp& t = c.t;
        FeeWindows fees(*t.ctx);
        QVERIFY(fees.yesf->prepare());
        t.modal.then([&](QDialog& d) {
            auto& desk = static_cast<TyesfsForm&>(d);
            QVERIFY(desk.TreeView1->choose("大班", "王明"));
            desk.ComboBox1->setCurrentText("全托");
            desk.DateEdit1->setText("2024-04-30");
            desk.BitBtn1->click();
            QCOMPARE(t.messages.texts(), QStringList{kApril});
            QVERIFY(t.preview.captured.isEmpty());
            desk.DateEdit1->setText("2024-05-17");
            desk.BitBtn1->click();
            QCOMPARE(t.preview.captured.size(), 1);
        });
        press(*fees.yesf, "SpeedButton1");
        QCOMPARE(t.count("幼儿收退费"), 3);

        t.messages.clear();
        LoanWindows loans(*t.ctx);
        QVERIFY(loans.jddjjl->prepare());
        t.modal.then([&](QDialog& d) {
            auto& e = static_cast<TjddjsForm&>(d);
            e.DateEdit1->setText("2024-04-30");
            e.BitBtn1->click();
            QCOMPARE(t.messages.texts(), QStringList{kApril});
            QVERIFY(d.isVisible());
            d.reject();
        });
        press(*loans.jddjjl, "SpeedButton2");
        QCOMPARE(t.scalar("select [日期] from [借贷登记] where [编号]=2").toDate(), QDate(2024, 5, 2));
    }

    // A meal-fee refund run dated in a closed month books none of its refunds.
    void mealRefundsInAClosedMonth() {
        Closed c;
        TestApp& t = c.t;
        closedmonths::close(t.dm.mainADOC, QDate(2024, 5, 1), t.clock.today(), "超级用户", t.clock.now());
        MealRefundLine l;
        l.number = "001";
        l.name = "王明";
        l.className = l.bookedClass = "大班";
        l.standard = "全托";
        l.away = 2;
        l.schoolDays = 20;
        l.amount = Money::fromCents(2000);
        QCOMPARE(refusalOf([&] {
                     mealrefund::book(t.dm, QDate(2024, 4, 1), {l, l}, t.clock.today());
                 }),
                 QStringLiteral("2024-05 已月结，不能增加、修改或删除该月的记录。"));
        QCOMPARE(t.count("幼儿收退费"), 2);
        QCOMPARE(t.count("伙食费退费记录"), 0);
    }
};

TAZUVE_TEST(ClosedMonthTest)

class MonthCloseWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Months close one after the other, each after a question; a month to come, one closed
    // already and one out of turn are refused; the last closed is opened again, down to none.
    void closesInOrderAndOpensTheLastAgain() {
        TestApp t;
        TyjForm w(*t.ctx);
        QVERIFY(w.prepare());
        QCOMPARE(w.windowTitle(), QStringLiteral("月结"));
        QCOMPARE(w.Label1->text(), QStringLiteral("还没有月结过"));
        QCOMPARE(w.MonthEdit1->text(), QStringLiteral("2024-04"));

        auto closeMonth = [&](const char* month, bool yes = true) {
            t.messages.clear();
            t.messages.answers = {yes};
            w.MonthEdit1->setMonth(QDate::fromString(QString::fromLatin1(month) + "-01", Qt::ISODate));
            press(w, "SpeedButton1");
            return t.messages.texts();
        };
        QCOMPARE(closeMonth("2024-06"), QStringList{"2024-06 还没有到，不能月结！"});
        QCOMPARE(closeMonth("2024-03", false),
                 QStringList{
                     "确定对 2024-03 进行月结吗？\n月结后，2024-03 及以前各月的收退费、工资、佣金、其它收支"
                     "和借贷记录都不能再增加、修改或删除。"});
        QCOMPARE(t.count("月结"), 0);
        QCOMPARE(closeMonth("2024-03").last(), QStringLiteral("2024-03 月结完成！"));
        QCOMPARE(t.messages.log.last().kind, QStringLiteral("info"));
        QCOMPARE(w.Label1->text(), QStringLiteral("已月结至 2024-03"));
        QCOMPARE(w.MonthEdit1->text(), QStringLiteral("2024-04"));
        QCOMPARE(column(t.dm.ADODS_yj, "月份"), QStringList{"2024-03"});
        QCOMPARE(column(t.dm.ADODS_yj, "操作人员"), QStringList{"超级用户"});
        QCOMPARE(column(t.dm.ADODS_yj, "时间"), QStringList{"2024-05-17 09:30:00"});

        QCOMPARE(closeMonth("2024-02"), QStringList{"2024-02 已经月结过了！"});
        QCOMPARE(closeMonth("2024-05"),
                 QStringList{"月结要按月份顺序进行：2024-03 已月结，下一个要月结的月份是 2024-04。"});
        QCOMPARE(closeMonth("2024-04").last(), QStringLiteral("2024-04 月结完成！"));
        // The current month may be closed, once told it has not ended.
        const QStringList current = closeMonth("2024-05");
        QVERIFY2(current.first().startsWith("2024-05 还没有结束。确定对 2024-05 进行月结吗？"),
                 qPrintable(current.first()));
        QCOMPARE(column(t.dm.ADODS_yj, "月份"), (QStringList{"2024-05", "2024-04", "2024-03"}));
        QVERIFY(closedmonths::isClosed(t.dm.mainADOC, QDate(2023, 1, 1)));
        QVERIFY(!closedmonths::isClosed(t.dm.mainADOC, QDate(2024, 6, 1)));

        auto reopen = [&](bool yes = true) {
            t.messages.clear();
            t.messages.answers = {yes};
            press(w, "SpeedButton2");
            return t.messages.texts();
        };
        QCOMPARE(reopen(false),
                 QStringList{"确定取消 2024-05 的月结吗？\n取消后，2024-05 的记录又可以增加、修改或删除。"});
        QCOMPARE(t.count("月结"), 3);
        QCOMPARE(reopen().last(), QStringLiteral("已取消 2024-05 的月结！"));
        QCOMPARE(reopen().last(), QStringLiteral("已取消 2024-04 的月结！"));
        QCOMPARE(w.Label1->text(), QStringLiteral("已月结至 2024-03"));
        QCOMPARE(w.MonthEdit1->text(), QStringLiteral("2024-04"));
        QCOMPARE(reopen().last(), QStringLiteral("已取消 2024-03 的月结！"));
        QCOMPARE(reopen(), QStringList{"还没有月结过的月份！"});
        QCOMPARE(w.Label1->text(), QStringLiteral("还没有月结过"));
        QCOMPARE(t.count("月结"), 0);
    }

    // Another computer closed the month meanwhile: the close is refused, not made twice.
    void aMonthClosedMeanwhileIsRefused() {
        TestApp t;
        TyjForm w(*t.ctx);
        QVERIFY(w.prepare());
        closedmonths::close(t.dm.mainADOC, QDate(2024, 4, 1), t.clock.today(), "张会计", t.clock.now());
        press(w, "SpeedButton1");
        QCOMPARE(t.messages.texts(), QStringList{"2024-04 已经月结过了！"});
        QVERIFY_THROWS_EXCEPTION(DbError, closedmonths::close(t.dm.mainADOC, QDate(2024, 4, 1),
                                                              t.clock.today(), "超级用户", t.clock.now()));
        QCOMPARE(t.count("月结"), 1);
    }
};

TAZUVE_TEST(MonthCloseWindowTest)
#include "tst_month_close.moc"
