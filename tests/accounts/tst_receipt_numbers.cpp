#include "BookFixture.h"
#include "TestMain.h"

#include "accounts/FeeWindows.h"
#include "accounts/Fees.h"
#include "accounts/MealRefund.h"
#include "data/ClosedMonths.h"
#include "data/ReceiptNumbers.h"
#include "ui/DateEdit.h"
#include "ui/PickTree.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace books;

namespace {

// Two children and a fee standard; the fee list open as its opener leaves it.
struct Numbered {
    Numbered() : w(*t.ctx) {
        t.ctx->session.setKindergartenName("阳光幼儿园");
        t.insert("班级", {{"班级名称", "大班"}});
        t.insert("学生档案", {{"学号", "001"}, {"姓名", "王明"}, {"班级名称", "大班"}});
        t.insert("学生档案", {{"学号", "002"}, {"姓名", "李红"}, {"班级名称", "大班"}});
        t.insert("收费标准", {{"标准名称", "全托"}, {"保教费", "1000.00"}});
        open();
    }
    void open() { QVERIFY(w.yesf->prepare()); }
    // Books at the desk on day; gives the receipt's number as printed.
    QString book(const char* child, const char* day) {
        const qsizetype before = t.preview.captured.size();
        t.modal.then([=](QDialog& d) {
            auto& desk = static_cast<TyesfsForm&>(d);
            QVERIFY(desk.TreeView1->choose("大班", QString::fromUtf8(child)));
            desk.ComboBox1->setCurrentText("全托");
            desk.DateEdit1->setText(QString::fromLatin1(day));
            desk.BitBtn1->click();
        });
        press(*w.yesf, "SpeedButton1");
        if (t.preview.captured.size() != before + 1) return QStringLiteral("<no receipt>");
        const QStringList n = t.preview.captured.last().pages.first().texts("number");
        return n.size() == 1 ? n.first() : QString();
    }
    QString stored(qint64 key) { return receiptno::of(t.dm.mainADOC, key).text(); }
    qint64 keyOf(const char* child, const char* day) {
        return t
            .scalar("select [编号] from [幼儿收退费] where [学生姓名]=:xm and [日期]=:rq",
                    {{"xm", QString::fromUtf8(child)}, {"rq", QString::fromLatin1(day)}})
            .toLongLong();
    }
    // The list on the booking, then "删除" (after the question, answered yes).
    void remove(qint64 key) {
        QVERIFY(t.dm.ADODS_yestf.locate("编号", key));
        press(*w.yesf, "SpeedButton2");
    }

    TestApp t;
    FeeWindows w;
};

} // namespace

class ReceiptNumberTest : public QObject {
    Q_OBJECT
private slots:
    // Each year's serial runs from 000001 on, across a restart and past a deleted booking (whose
    // number is not given again), and the year is the booking's date's.
    void numbersRunOnAcrossRestartsYearsAndDeletions() {
        Numbered n;
        QCOMPARE(n.book("王明", "2024-05-17"), QStringLiteral("No.2024000001"));
        QCOMPARE(n.book("李红", "2024-05-17"), QStringLiteral("No.2024000002"));
        n.remove(n.keyOf("李红", "2024-05-17"));
        QCOMPARE(n.t.count("幼儿收退费"), 1);

        // The program started again.
        n.w.yesf->reject();
        n.t.dm.closeDatabase();
        n.t.dm.openDatabase(n.t.source());
        n.open();
        QCOMPARE(n.book("李红", "2024-05-18"), QStringLiteral("No.2024000003"));
        QCOMPARE(n.book("王明", "2025-01-02"), QStringLiteral("No.2025000001"));
        QCOMPARE(n.book("李红", "2024-12-31"), QStringLiteral("No.2024000004"));
        QCOMPARE(n.book("王明", "2025-01-03"), QStringLiteral("No.2025000002"));
        QCOMPARE(n.stored(n.keyOf("李红", "2024-12-31")), QStringLiteral("No.2024000004"));
        QCOMPARE(n.t.scalar("select count(*) from [收据编号]").toInt(), 5);

        // "打印" at the desk saves nothing and prints no number.
        n.t.modal.then([](QDialog& d) { static_cast<TyesfsForm&>(d).BitBtn2->click(); });
        press(*n.w.yesf, "SpeedButton1");
        QVERIFY(n.t.preview.captured.last().pages.first().texts("number").isEmpty());
        QCOMPARE(n.t.scalar("select count(*) from [收据编号]").toInt(), 5);
    }

    // A deletion keeps the number as a void with what the receipt said, who deleted it and when,
    // in the same transaction: a refused deletion leaves none, a cancelled one nothing at all.
    void aDeletionIsKeptAsAVoid() {
        Numbered n;
        n.book("王明", "2024-04-30");
        n.book("李红", "2024-05-17");
        const qint64 april = n.keyOf("王明", "2024-04-30"), may = n.keyOf("李红", "2024-05-17");
        n.w.yesf->findChild<DateEdit*>("DateEdit1")->setText("2024-04-01");
        press(*n.w.yesf, "BitBtn1");

        n.t.messages.answers = {false};
        n.remove(may);
        QCOMPARE(n.t.count("作废收据"), 0);
        n.t.ctx->session.setOperator("张会计");
        n.remove(may);
        QCOMPARE(n.t.count("幼儿收退费"), 1);
        QCOMPARE(
            n.t.scalar("select [年份]||'|'||[序号]||'|'||[收退费编号]||'|'||[日期]||'|'||[学生姓名]||'|'||"
                       "[合计金额]||'|'||[操作人员]||'|'||[时间] from [作废收据]")
                .toString(),
            QStringLiteral("2024|2|%1|2024-05-17|李红|100000|张会计|2024-05-17 09:30:00").arg(may));
        QCOMPARE(n.stored(may), QString());

        closedmonths::close(n.t.dm.mainADOC, QDate(2024, 4, 1), n.t.clock.today(), "超级用户",
                            n.t.clock.now());
        n.t.messages.clear();
        n.remove(april);
        QCOMPARE(n.t.messages.lastText(), QStringLiteral("2024-04 已月结，不能增加、修改或删除该月的记录。"));
        QCOMPARE(n.t.count("作废收据"), 1);
        QCOMPARE(n.stored(april), QStringLiteral("No.2024000001"));
        QCOMPARE(n.book("王明", "2024-05-17"), QStringLiteral("No.2024000003"));
    }

    // Two computers on one data file take numbers one after the other, never the same one; a
    // number that is somehow taken already refuses the booking, which is then not written.
    void twoComputersNeverShareANumber() {
        TestApp t;
        DMForm other;
        other.openDatabase(t.source());
        Booking b;
        b.date = QDate(2024, 5, 17);
        b.name = QStringLiteral("王明");
        b.items = QList<Money>(10);
        QStringList numbers;
        for (int i = 0; i < 6; ++i) {
            DMForm& dm = i % 2 ? other : t.dm;
            numbers << receiptno::of(dm.mainADOC, fees::book(dm, b)).text();
        }
        QCOMPARE(numbers, (QStringList{"No.2024000001", "No.2024000002", "No.2024000003", "No.2024000004",
                                       "No.2024000005", "No.2024000006"}));

        t.dm.mainADOC.exec("update [收据序号] set [序号]=5 where [年份]=2024");
        QVERIFY_THROWS_EXCEPTION(DbError, fees::book(other, b));
        QCOMPARE(t.count("幼儿收退费"), 6);
        QCOMPARE(t.scalar("select [序号] from [收据序号] where [年份]=2024").toInt(), 5);
        other.closeDatabase();
    }

    // The meal-fee refunds are numbered with the run, like every booking.
    void mealRefundsAreNumbered() {
        Numbered n;
        n.book("王明", "2024-05-02");
        MealRefundLine l;
        l.number = "002";
        l.name = "李红";
        l.className = l.bookedClass = "大班";
        l.standard = "全托";
        l.away = 1;
        l.schoolDays = 20;
        l.amount = Money::fromCents(1000);
        QCOMPARE(mealrefund::book(n.t.dm, QDate(2024, 4, 1), {l}, n.t.clock.today()).booked, 1);
        QCOMPARE(n.stored(n.keyOf("李红", "2024-05-17")), QStringLiteral("No.2024000002"));
    }
};

TAZUVE_TEST(ReceiptNumberTest)
#include "tst_receipt_numbers.moc"
