#include "BookFixture.h"
#include "TestMain.h"

#include "accounts/CommissionWindows.h"
#include "accounts/LoanWindows.h"
#include "accounts/OtherIncomeWindows.h"
#include "accounts/SalaryWindows.h"
#include "ui/DateEdit.h"
#include "ui/FilterBar.h"

#include <QComboBox>
#include <QLineEdit>
#include <limits>

using namespace books;

namespace {

// One book's list as the tests drive it: its windows, its dataset, how a row of it is written and
// how its own filter (a name, an item, a type) is set.
struct BookCase {
    std::shared_ptr<void> windows;
    ListWindow* list = nullptr;
    std::function<bool()> prepare;
    Dataset* ds = nullptr;
    QString table, amountColumn, whoColumn;
    std::function<QVariantMap(const QString& who)> row;
    std::function<void(const QString& who)> filterOn;
    QString title, reportTitle;
};

BookCase makeBook(TestApp& t, const QString& book) {
    BookCase b;
    AppContext& ctx = *t.ctx;
    if (book == "salaries") {
        auto w = std::make_shared<SalaryWindows>(ctx);
        b.list = w->jggzjl.get();
        b.prepare = [w] { return w->jggzjl->prepare(); };
        b.ds = &t.dm.ADODS_jggz;
        b.table = "教工工资";
        b.amountColumn = "合计金额";
        b.whoColumn = "教工姓名";
        b.row = [](const QString& who) { return QVariantMap{{"教工姓名", who}, {"工号", "G1"}}; };
        b.filterOn = [w](const QString& who) { w->jggzjl->Edit1->setText(who); };
        b.title = "支付教工工资";
        b.reportTitle = "教工工资报表";
        b.windows = w;
    } else if (book == "commissions") {
        auto w = std::make_shared<CommissionWindows>(ctx);
        b.list = w->zfyjjl.get();
        b.prepare = [w] { return w->zfyjjl->prepare(); };
        b.ds = &t.dm.ADODS_zfyj;
        b.table = "支付佣金";
        b.amountColumn = "支付金额";
        b.whoColumn = "介绍人姓名";
        b.row = [](const QString& who) { return QVariantMap{{"介绍人姓名", who}}; };
        b.filterOn = [w](const QString& who) { w->zfyjjl->Edit1->setText(who); };
        b.title = "介绍人支付佣金";
        b.reportTitle = "支付佣金报表";
        b.windows = w;
    } else if (book == "other") {
        t.insert("收支项目", {{"收支项目", "甲"}, {"类型", "收入"}});
        t.insert("收支项目", {{"收支项目", "乙"}, {"类型", "支出"}});
        auto w = std::make_shared<OtherIncomeWindows>(ctx);
        b.list = w->qtszjl.get();
        b.prepare = [w] { return w->qtszjl->prepare(); };
        b.ds = &t.dm.ADODS_qtsz;
        b.table = "其它收支";
        b.amountColumn = "金额";
        b.whoColumn = "收支项目";
        b.row = [](const QString& who) {
            return QVariantMap{{"收支项目", who}, {"类型", who == "甲" ? "收入" : "支出"}};
        };
        b.filterOn = [w](const QString& who) { w->qtszjl->ComboBox1->setCurrentText(who); };
        b.title = "其它收支登记";
        b.reportTitle = "其它收支报表";
        b.windows = w;
    } else {
        auto w = std::make_shared<LoanWindows>(ctx);
        b.list = w->jddjjl.get();
        b.prepare = [w] { return w->jddjjl->prepare(); };
        b.ds = &t.dm.ADODS_jddj;
        b.table = "借贷登记";
        b.amountColumn = "金额";
        b.whoColumn = "借贷类型";
        b.row = [](const QString& who) { return QVariantMap{{"借贷类型", who}, {"相关人员", "某人"}}; };
        b.filterOn = [w](const QString& who) { w->jddjjl->ComboBox1->setCurrentText(who); };
        b.title = "借贷登记";
        b.reportTitle = "借贷登记信息";
        b.windows = w;
    }
    return b;
}

// The two people (or items, or types) the rows belong to.
QStringList whos(const QString& book) {
    if (book == "other") return {"甲", "乙"};
    if (book == "loans") return {"借入", "归还"};
    return {"王一", "李二"};
}

// Rows on both sides of the month up to 17 May: only the middle three belong to the opening period.
void bookRows(TestApp& t, const BookCase& b, const QStringList& who) {
    const struct {
        const char* day;
        int who;
        const char* amount;
    } rows[] = {{"2024-04-30", 0, "1.00"},
                {"2024-05-01", 0, "100.10"},
                {"2024-05-09", 1, "20.20"},
                {"2024-05-17", 0, "3.03"},
                {"2024-05-18", 1, "4000.00"}};
    for (const auto& r : rows) {
        QVariantMap v = b.row(who[r.who]);
        v.insert("日期", r.day);
        v.insert(b.amountColumn, r.amount);
        t.insert(b.table, v);
    }
}

} // namespace

// What the four book lists share, each through its own window.
class BookListsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() {
        QTest::addColumn<QString>("book");
        for (const char* b : {"salaries", "commissions", "other", "loans"})
            QTest::newRow(b) << QString::fromLatin1(b);
    }

    // Opening shows the first of the month to today, read through the period alone; the list's
    // own filter narrows it without reading again; another period is read when asked for.
    void opensOnTheCurrentMonth() {
        QFETCH_GLOBAL(QString, book);
        TestApp t;
        BookCase b = makeBook(t, book);
        const QStringList who = whos(book);
        bookRows(t, b, who);
        QVERIFY(b.prepare());
        QCOMPARE(b.list->windowTitle(), b.title);
        QCOMPARE(column(*b.ds, "日期"), (QStringList{"2024-05-01", "2024-05-09", "2024-05-17"}));
        QCOMPARE(b.ds->loadFilter().text(), QStringLiteral("[日期]>='2024-05-01' and [日期]<='2024-05-17'"));
        auto* from = b.list->findChild<DateEdit*>("DateEdit1");
        auto* to = b.list->findChild<DateEdit*>("DateEdit2");
        QCOMPARE(from->text(), QStringLiteral("2024-05-01"));
        QCOMPARE(to->text(), QStringLiteral("2024-05-17"));
        QVERIFY(b.list->grid()->isColumnHidden(b.ds->fieldIndex("编号")));

        b.filterOn(who[1]);
        press(*b.list, "BitBtn1");
        QCOMPARE(column(*b.ds, b.whoColumn), QStringList{who[1]});
        from->setText("2024-04-01");
        to->setText("2024-05-31");
        press(*b.list, "BitBtn1");
        QCOMPARE(column(*b.ds, "日期"), (QStringList{"2024-05-09", "2024-05-18"}));

        // Reopened, the opener's period and an empty filter are back.
        b.list->reject();
        QVERIFY(!b.ds->isOpen());
        QVERIFY(!b.ds->isFiltered());
        QVERIFY(b.prepare());
        QCOMPARE(b.ds->recordCount(), 3);
        QCOMPARE(to->text(), QStringLiteral("2024-05-17"));
        QVERIFY(t.messages.log.isEmpty());
    }

    // On the first of the month only that day; a period box that is no date is refused.
    void firstOfTheMonthAndBadPeriod() {
        QFETCH_GLOBAL(QString, book);
        TestApp t(QDate(2024, 5, 1));
        BookCase b = makeBook(t, book);
        bookRows(t, b, whos(book));
        QVERIFY(b.prepare());
        QCOMPARE(column(*b.ds, "日期"), QStringList{"2024-05-01"});
        b.list->findChild<DateEdit*>("DateEdit2")->setText("2024-13-01");
        press(*b.list, "BitBtn1");
        QCOMPARE(t.messages.texts(),
                 QStringList{"“2024-13-01”不是有效的日期，请按“年-月-日”（如 2024-05-17）输入！"});
        QCOMPARE(b.ds->recordCount(), 1);
    }

    // The report prints the rows shown with the print time and the plain sum of the amounts.
    void printsTheRowsShownAndTheirSum() {
        QFETCH_GLOBAL(QString, book);
        TestApp t;
        BookCase b = makeBook(t, book);
        bookRows(t, b, whos(book));
        QVERIFY(b.prepare());
        press(*b.list, "SpeedButton4");
        QCOMPARE(t.preview.captured.size(), 1);
        const PageStore& s = t.preview.captured.first();
        QCOMPARE(s.title, b.reportTitle);
        QCOMPARE(s.pageCount(), 1);
        QCOMPARE(s.pages[0].texts("title"), QStringList{b.reportTitle});
        QCOMPARE(s.pages[0].texts("rightHeader"), QStringList{"打印时间：2024-05-17  "});
        QVERIFY(s.pages[0].texts("page").isEmpty());
        QCOMPARE(printedRows(s).size(), 3);
        QCOMPARE(summary(s), (QStringList{"金额合计：", "123.33"}));

        // Empty, the report still prints, with 0.00.
        b.filterOn(book == "other" ? "乙" : book == "loans" ? "收回" : "无人");
        press(*b.list, "BitBtn1");
        if (book == "other") {
            b.list->findChild<DateEdit*>("DateEdit1")->setText("2024-05-10");
            press(*b.list, "BitBtn1");
        }
        QCOMPARE(b.ds->recordCount(), 0);
        press(*b.list, "SpeedButton4");
        QCOMPARE(t.preview.captured.size(), 2);
        QVERIFY(printedRows(t.preview.captured[1]).isEmpty());
        QCOMPARE(summary(t.preview.captured[1]), (QStringList{"金额合计：", "0.00"}));
    }

    // Twelve rows of the largest amount a box takes are summed exactly; rows that another program
    // wrote beyond the range of amounts are refused with a message, never printed with a wrapped sum.
    void aSumIsExactOrRefused() {
        QFETCH_GLOBAL(QString, book);
        TestApp t;
        BookCase b = makeBook(t, book);
        for (int i = 0; i < 12; ++i) {
            QVariantMap v = b.row(whos(book)[0]);
            v.insert("日期", "2024-05-02");
            v.insert(b.amountColumn, QVariant::fromValue(Money::fromCents(Money::kLargestEntryCents)));
            t.insert(b.table, v);
        }
        QVERIFY(b.prepare());
        press(*b.list, "SpeedButton4");
        QCOMPARE(summary(t.preview.captured.last()), (QStringList{"金额合计：", "1199999999.88"}));

        QVariantMap v = b.row(whos(book)[0]);
        v.insert("日期", "2024-05-03");
        v.insert(b.amountColumn, QVariant::fromValue(Money::fromCents(std::numeric_limits<qint64>::max())));
        t.insert(b.table, v);
        QVERIFY(b.prepare());
        press(*b.list, "SpeedButton4");
        QCOMPARE(t.preview.captured.size(), 1);
        QCOMPARE(t.messages.lastText(), sumOutOfRange());
    }

    // "删除" asks first and removes the selected row only on OK; silent on an empty list.
    void deleteAsksFirst() {
        QFETCH_GLOBAL(QString, book);
        TestApp t;
        BookCase b = makeBook(t, book);
        QVERIFY(b.prepare());
        press(*b.list, "SpeedButton3");
        if (book != "salaries") press(*b.list, "SpeedButton2"); // payments are not changed
        QVERIFY(t.messages.log.isEmpty());
        QVERIFY(t.modal.shown.isEmpty());

        bookRows(t, b, whos(book));
        QVERIFY(b.prepare());
        b.ds->moveTo(1);
        t.messages.answers = {false, true};
        press(*b.list, "SpeedButton3");
        QCOMPARE(t.count(b.table), 5);
        press(*b.list, "SpeedButton3");
        QCOMPARE(t.count(b.table), 4);
        QCOMPARE(t.messages.texts(), (QStringList{"您确定删除本记录吗？", "您确定删除本记录吗？"}));
        QCOMPARE(t.messages.log[0].title, QStringLiteral("删除"));
        QCOMPARE(column(*b.ds, "日期"), (QStringList{"2024-05-01", "2024-05-17"}));
        QCOMPARE(t.scalar(QStringLiteral("select count(*) from [%1] where [日期]='2024-05-09'").arg(b.table))
                     .toInt(),
                 0);
    }

    // "导出" writes the rows the list shows, without the key.
    void exportWritesTheRowsShown() {
        QFETCH_GLOBAL(QString, book);
        TestApp t;
        BookCase b = makeBook(t, book);
        bookRows(t, b, whos(book));
        QVERIFY(b.prepare());
        const QString path = t.folder() + "/book.csv";
        t.files.answers = {path};
        press(*b.list, "SpeedButton5");
        const QStringList lines = csvLines(path);
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines[0].startsWith("日期,"));
        QVERIFY(!lines[0].contains("编号"));
        QVERIFY(lines[1].startsWith("2024-05-01,"));
        QVERIFY(lines[3].startsWith("2024-05-17,"));
    }
};

TAZUVE_TEST(BookListsTest)
#include "tst_book_lists.moc"
