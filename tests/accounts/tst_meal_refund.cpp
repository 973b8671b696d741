#include "BookFixture.h"
#include "TestMain.h"

#include "accounts/FeeWindows.h"
#include "accounts/Journal.h"
#include "accounts/MealRefund.h"
#include "accounts/MealRefundModel.h"
#include "ui/MonthEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <limits>

namespace {

QString s(const char* t) {
    return QString::fromUtf8(t);
}

Money m(const char* t) {
    return *Money::parse(QString::fromLatin1(t));
}

QVariant money(const char* t) {
    return QVariant::fromValue(m(t));
}

struct Absence {
    const char* standard; // "" for none
    int sick, leave, absent;
};

// 大班: 25 children numbered D01 … D25 over May 2024, attendance taken on its 22 school days (the
// weekdays but 1 May). The children with an entry here were away; the others always present.
// Standard A has 伙食费 300.00, B 285.50, C 0.00 and D 0.11.
const QHash<int, Absence>& absences() {
    static const QHash<int, Absence> a = {
        {1, {"A", 1, 0, 0}}, {2, {"A", 0, 2, 0}},  {3, {"A", 0, 0, 3}},  {4, {"A", 1, 1, 1}},
        {5, {"A", 5, 0, 0}}, {6, {"A", 10, 6, 6}}, {7, {"B", 1, 0, 0}},  {8, {"B", 4, 4, 3}},
        {9, {"B", 0, 7, 0}}, {10, {"", 2, 0, 0}},  {11, {"C", 1, 0, 0}}, {12, {"D", 0, 0, 1}},
    };
    return a;
}

QList<QDate> schoolDays() {
    QList<QDate> out;
    for (QDate d(2024, 5, 2); d.month() == 5; d = d.addDays(1))
        if (d.dayOfWeek() <= 5) out << d;
    return out;
}

QString number(int i) {
    return QStringLiteral("D%1").arg(i, 2, 10, QLatin1Char('0'));
}

void makeClass(TestApp& t) {
    Transaction tr(t.dm.mainADOC);
    t.insert("班级", {{"班级名称", "大班"}});
    const std::pair<const char*, const char*> standards[] = {
        {"A", "300.00"}, {"B", "285.50"}, {"C", "0"}, {"D", "0.11"}};
    for (const auto& [name, meal] : standards)
        t.insert("收费标准", {{"标准名称", s(name)}, {"伙食费", money(meal)}, {"保教费", money("1200")}});
    const QList<QDate> days = schoolDays();
    for (int i = 1; i <= 25; ++i) {
        const Absence a = absences().value(i, {"A", 0, 0, 0});
        const QString name = s("幼儿") + QString::number(i);
        t.insert("学生档案",
                 {{"学号", number(i)}, {"姓名", name}, {"班级名称", "大班"}, {"收费标准", s(a.standard)}});
        for (int d = 0; d < days.size(); ++d) {
            QString status = "出勤";
            if (d < a.sick)
                status = "病假";
            else if (d < a.sick + a.leave)
                status = "事假";
            else if (d < a.sick + a.leave + a.absent)
                status = "缺勤";
            t.insert("幼儿考勤", {{"日期", days[d]},
                                  {"学号", number(i)},
                                  {"姓名", name},
                                  {"班级名称", "大班"},
                                  {"状态", status},
                                  {"备注", ""}});
        }
    }
    // Another class and another month do not count.
    t.insert("幼儿考勤", {{"日期", QDate(2024, 5, 1)},
                          {"学号", "X1"},
                          {"姓名", "别班"},
                          {"班级名称", "小班"},
                          {"状态", "出勤"}});
    t.insert("幼儿考勤", {{"日期", QDate(2024, 4, 30)},
                          {"学号", number(1)},
                          {"姓名", "幼儿1"},
                          {"班级名称", "大班"},
                          {"状态", "病假"}});
    tr.commit();
}

// "学号 天数 退费 说明" of every line.
QStringList described(const QList<MealRefundLine>& lines) {
    QStringList out;
    for (const MealRefundLine& l : lines)
        out << QStringList{l.number, QString::number(l.away), l.amount.toString(), l.note}
                   .join(' ')
                   .trimmed();
    return out;
}

const QStringList kFirstRun = {
    "D01 1 13.64",           "D02 2 27.27", "D03 3 40.91",   "D04 3 40.91", "D05 5 68.18",
    "D06 22 300.00",         "D07 1 12.98", "D08 11 142.75", "D09 7 90.84", "D10 2 0.00 没有收费标准",
    "D11 1 0.00 伙食费为 0", "D12 1 0.01"};

} // namespace

class MealRefundTest : public QObject {
    Q_OBJECT
private slots:
    void amount_data() {
        QTest::addColumn<int>("away");
        QTest::addColumn<QString>("meal");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("refund");
        QTest::newRow("a third of a fen down") << 1 << "300.00" << 22 << "13.64";
        QTest::newRow("exact") << 11 << "285.50" << 22 << "142.75";
        QTest::newRow("half a fen up") << 1 << "0.11" << 22 << "0.01";
        QTest::newRow("just under half") << 1 << "0.01" << 3 << "0.00";
        QTest::newRow("the whole month") << 22 << "300.00" << 22 << "300.00";
        QTest::newRow("no day away") << 0 << "300.00" << 22 << "0.00";
        QTest::newRow("no school day") << 3 << "300.00" << 0 << "0.00";
    }
    void amount() {
        QFETCH(int, away);
        QFETCH(QString, meal);
        QFETCH(int, days);
        QFETCH(QString, refund);
        QCOMPARE(mealrefund::amount(away, *Money::parse(meal), days).toString(), refund);
    }

    // No product of the amount and the days that could wrap.
    void amountOfTheLargestMoney() {
        const Money most = Money::fromCents(std::numeric_limits<std::int64_t>::max());
        QCOMPARE(mealrefund::amount(31, most, 31), most);
        QCOMPARE(mealrefund::amount(30, most, 31).cents(),
                 std::int64_t(8925843906633654007)); // 30/31, rounded
    }

    // A class of 25 over a month of 22 school days: the refunds equal the hand-computed amounts
    // to the fen; booked once into the fee records, refused the second time; the journal shows
    // them; a refund whose booking was deleted can be made again.
    void aMonthOfAClass() {
        TestApp t(QDate(2024, 6, 3));
        makeClass(t);
        QList<MealRefundLine> lines = mealrefund::lines(t.dm, "大班", QDate(2024, 5, 15));
        QCOMPARE(described(lines), kFirstRun);
        for (const MealRefundLine& l : lines)
            QCOMPARE(l.schoolDays, 22);
        QCOMPARE(lines[6].standard, s("B"));
        QCOMPARE(lines[6].mealFee, m("285.50"));

        // 幼儿5 is left for later.
        QList<MealRefundLine> chosen = lines;
        chosen.removeAt(4);
        const mealrefund::Result r = mealrefund::book(t.dm, QDate(2024, 5, 1), chosen, t.clock.today());
        QVERIFY(r.refusal.isEmpty());
        QCOMPARE(r.booked, 9);
        QCOMPARE(r.total, m("669.31"));

        const auto booked =
            t.dm.mainADOC
                .select("select [日期],[合计金额],[班级名称],[学号],[学生姓名],[管理费]+[保教费]+[保健费]+"
                        "[体检费]+[伙食预交费]+[生活用品费]+[书本费]+[伙食费]+[接送费]+[其它费用],"
                        "[退费],[备注] from [幼儿收退费] order by [学号]")
                .rows;
        QCOMPARE(booked.size(), 9);
        QCOMPARE(booked[0], (QList<QVariant>{QDate(2024, 6, 3), money("-13.64"), "大班", "D01", "幼儿1",
                                             money("0"), money("13.64"), "2024-05 缺勤 1 天退伙食费"}));
        QCOMPARE(booked[4], (QList<QVariant>{QDate(2024, 6, 3), money("-300.00"), "大班", "D06", "幼儿6",
                                             money("0"), money("300.00"), "2024-05 缺勤 22 天退伙食费"}));
        QCOMPARE(t.scalar("select sum([退费]) from [幼儿收退费]").value<Money>(), m("669.31"));
        QCOMPARE(t.count("伙食费退费记录"), 9);

        // The second run: the nine are refunded already; asking again refuses the whole run.
        lines = mealrefund::lines(t.dm, "大班", QDate(2024, 5, 1));
        QCOMPARE(lines[0].note, s("已于 2024-06-03 退费"));
        QCOMPARE(lines[0].amount, m("13.64"));
        QVERIFY(lines[4].refundable());
        const mealrefund::Result again = mealrefund::book(t.dm, QDate(2024, 5, 1), chosen, QDate(2024, 6, 4));
        QCOMPARE(again.booked, 0);
        QCOMPARE(again.refusal,
                 s("幼儿1、幼儿2、幼儿3、幼儿4、幼儿6、幼儿7、幼儿8、幼儿9、幼儿12 已经退过 2024-05 "
                   "的伙食费，不能再退！"));
        QCOMPARE(t.count("幼儿收退费"), 9);
        // What the table itself holds to: one refund per child and month.
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 t.insert("伙食费退费记录", {{"月份", QDate(2024, 5, 1)}, {"学号", "D01"}}));

        const mealrefund::Result later =
            mealrefund::book(t.dm, QDate(2024, 5, 1), {lines[4]}, QDate(2024, 6, 4));
        QCOMPARE(later.booked, 1);
        QCOMPARE(later.total, m("68.18"));

        // The journal of June: every refund money paid out.
        QCOMPARE(journal::rebuild(t.dm, QDate(2024, 6, 1), QDate(2024, 6, 30)), 10);
        QCOMPARE(t.scalar("select sum([金额]) from [收支日记帐]").value<Money>(), m("-737.49"));
        QCOMPARE(t.scalar("select [金额] from [收支日记帐] where [相关幼儿]='幼儿8'").value<Money>(),
                 m("-142.75"));

        // The booking of 幼儿2 deleted from the fee records: 幼儿2 can be refunded again, once.
        t.dm.mainADOC.exec("delete from [幼儿收退费] where [学号]='D02'");
        lines = mealrefund::lines(t.dm, "大班", QDate(2024, 5, 1));
        QCOMPARE(described(lines)[1], s("D02 2 27.27"));
        QCOMPARE(mealrefund::book(t.dm, QDate(2024, 5, 1), {lines[1]}, QDate(2024, 6, 5)).booked, 1);
        QCOMPARE(t.scalar("select count(*) from [伙食费退费记录] where [学号]='D02'").toInt(), 1);
        QCOMPARE(mealrefund::lines(t.dm, "大班", QDate(2024, 5, 1))[1].note, s("已于 2024-06-05 退费"));
    }

    // A child without a number is known by name and class; one the register no longer holds is
    // shown but not refunded.
    void childrenWithoutANumber() {
        TestApp t(QDate(2024, 6, 3));
        t.insert("收费标准", {{"标准名称", "A"}, {"伙食费", money("200.00")}});
        t.insert("学生档案", {{"学号", ""}, {"姓名", "小明"}, {"班级名称", "中班"}, {"收费标准", "A"}});
        t.insert("学生档案", {{"学号", ""}, {"姓名", "小明"}, {"班级名称", "小班"}, {"收费标准", ""}});
        for (const char* day : {"2024-05-06", "2024-05-07", "2024-05-08", "2024-05-09"}) {
            t.insert("幼儿考勤", {{"日期", s(day)},
                                  {"学号", ""},
                                  {"姓名", "小明"},
                                  {"班级名称", "中班"},
                                  {"状态", QByteArray(day) == "2024-05-06" ? "病假" : "出勤"}});
            t.insert(
                "幼儿考勤",
                {{"日期", s(day)}, {"学号", ""}, {"姓名", "走了"}, {"班级名称", "中班"}, {"状态", "缺勤"}});
        }
        const QList<MealRefundLine> lines = mealrefund::lines(t.dm, "中班", QDate(2024, 5, 1));
        QCOMPARE(described(lines), (QStringList{"1 50.00", "4 0.00 幼儿档案中没有这名幼儿"}));
        QCOMPARE(lines[0].name, s("小明"));
        const mealrefund::Result r = mealrefund::book(t.dm, QDate(2024, 5, 1), lines, t.clock.today());
        QCOMPARE(r.booked, 1);
        QCOMPARE(t.scalar("select [班级名称] from [幼儿收退费]").toString(), s("中班"));
        QCOMPARE(mealrefund::lines(t.dm, "中班", QDate(2024, 5, 1))[0].note, s("已于 2024-06-03 退费"));
    }

    // From the fee records list: the month before, the class chosen there; untick, "退费" after
    // the question, the message, the list showing the refunds.
    void throughTheWindow() {
        TestApp t(QDate(2024, 6, 3));
        makeClass(t);
        FeeWindows w(*t.ctx);
        QVERIFY(w.yesf->prepare());
        w.yesf->ComboBox1->setCurrentText("大班");
        bool shown = false;
        t.modal.then([&](QDialog& d) {
            shown = true;
            auto& f = static_cast<ThsftfForm&>(d);
            QCOMPARE(f.windowTitle(), s("伙食费退费"));
            QCOMPARE(f.ComboBox1->currentText(), s("大班"));
            QCOMPARE(f.MonthEdit1->month(), QDate(2024, 5, 1));
            QCOMPARE(f.Label1->text(), s("2024-05 上学 22 天"));
            QCOMPARE(f.model()->rowCount(), 12);
            QCOMPARE(f.Label2->text(), s("共 10 人，退费合计 737.49 元"));
            QVERIFY(!f.model()->isChosen(9)); // no fee standard: not ticked, not tickable
            f.model()->toggle(9);
            QVERIFY(!f.model()->isChosen(9));
            // Unticked by a click and by Space.
            QTest::mouseClick(f.DBGrid1->viewport(), Qt::LeftButton, {},
                              f.DBGrid1->visualRect(f.model()->index(4, MealRefundModel::Chosen)).center());
            f.DBGrid1->setCurrentIndex(f.model()->index(5, MealRefundModel::Name));
            QTest::keyClick(f.DBGrid1, Qt::Key_Space);
            QCOMPARE(f.Label2->text(), s("共 8 人，退费合计 369.31 元"));

            t.messages.answers = {false};
            f.BitBtn2->click();
            QCOMPARE(t.messages.lastText(), s("确定为 8 名幼儿退 2024-05 的伙食费，合计 369.31 元吗？"));
            QCOMPARE(t.count("幼儿收退费"), 0);
            f.BitBtn2->click();
            QCOMPARE(t.messages.lastText(), s("已成功录入 8 笔伙食费退费，合计 369.31 元！"));
            QCOMPARE(t.count("幼儿收退费"), 8);
            QCOMPARE(f.model()->lines()[0].note, s("已于 2024-06-03 退费"));
            QCOMPARE(f.Label2->text(), s("共 2 人，退费合计 368.18 元"));

            // A month not over yet: the question says so.
            t.clock.setToday(QDate(2024, 5, 31));
            t.messages.answers = {false};
            f.BitBtn2->click();
            QCOMPARE(t.messages.lastText(), s("确定为 2 名幼儿退 2024-05 的伙食费，合计 368.18 元吗？\n\n"
                                              "2024-05 还没有结束，本月以后的缺勤将不能再退伙食费。"));
            QCOMPARE(t.count("幼儿收退费"), 8);
            t.clock.setToday(QDate(2024, 6, 3));
            f.MonthEdit1->setMonth(QDate(2024, 6, 1));
            f.BitBtn1->click();
            QCOMPARE(f.model()->rowCount(), 0);
            f.BitBtn2->click();
            QCOMPARE(t.messages.lastText(), s("请勾选要退伙食费的幼儿！"));
            d.reject();
        });
        books::press(*w.yesf, "SpeedButton7");
        QVERIFY(shown);
        // The fee records behind show the refunds (the list reads the current month).
        QCOMPARE(w.yesf->dataset().recordCount(), 8);
    }
};
TAZUVE_TEST(MealRefundTest)

#include "tst_meal_refund.moc"
