#include "BookFixture.h"
#include "TestApp.h"
#include "TestMain.h"

#include "accounts/Journal.h"
#include "accounts/YearChartsForm.h"
#include "data/BookItems.h"
#include "data/FeeCollection.h"
#include "data/YearFigures.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineSeries>
#include <QSpinBox>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

Money cents(qint64 c) {
    return Money::fromCents(c);
}
QVariant money(qint64 c) {
    return QVariant::fromValue(cents(c));
}

// A year of every book, made up the same way each run: movements on the first and the last day
// of months, refunds larger than the fees, loans of every type (and of none), amounts of nothing,
// and movements before and after the year.
void generatedYear(TestApp& t) {
    quint32 seed = 20240101;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % quint32(n));
    };
    const QStringList loanTypes = {"借入", "归还", "借出", "收回", ""};
    for (int i = 0; i < 240; ++i) {
        const QDate first(2023 + next(3), 1 + next(12), 1);
        const int pick = next(4);
        const QDate day = pick == 0   ? first
                          : pick == 1 ? first.addMonths(1).addDays(-1)
                                      : first.addDays(next(first.daysInMonth()));
        const qint64 amount = next(10) == 0 ? 0 : 100 + next(500000);
        switch (i % 5) {
        case 0: {
            QVariantMap fee{
                {"日期", day}, {"班级名称", "大一班"}, {"学号", QString("G%1").arg(i)}, {"学生姓名", "甲"}};
            qint64 total = 0;
            for (const BookItem& item : bookitems::feeItems()) {
                const qint64 v = next(3) == 0 ? 0 : next(100000);
                fee.insert(item.column, money(v));
                total += v;
            }
            const qint64 refund = next(4) == 0 ? next(300000) : 0;
            fee.insert("退费", money(refund));
            fee.insert("合计金额", money(total - refund));
            t.insert("幼儿收退费", fee);
            break;
        }
        case 1:
            t.insert("教工工资", {{"日期", day}, {"合计金额", money(amount)}, {"教工姓名", "乙"}});
            break;
        case 2: {
            QVariantMap loan{{"日期", day}, {"金额", money(amount)}};
            if (const QString type = loanTypes.at(next(5)); !type.isEmpty()) loan.insert("借贷类型", type);
            t.insert("借贷登记", loan);
            break;
        }
        case 3:
            t.insert("支付佣金", {{"日期", day}, {"支付金额", money(amount)}, {"介绍人姓名", "丙"}});
            break;
        default:
            t.insert("其它收支", {{"日期", day},
                                  {"类型", next(2) ? "收入" : "支出"},
                                  {"金额", money(amount)},
                                  {"收支项目", "杂"}});
        }
    }
    // An amount never given, and a movement without a date: neither counts anywhere.
    t.insert("其它收支", {{"日期", QDate(2024, 3, 3)}, {"类型", "收入"}});
    t.insert("教工工资", {{"合计金额", money(99999)}, {"教工姓名", "无日期"}});
}

// What the journal holds now: the income (its positive amounts), the expense (its negative ones)
// and the net total.
struct JournalSums {
    Money income, expense, net;
};
JournalSums journalSums(TestApp& t) {
    JournalSums s;
    for (const auto& row : t.dm.mainADOC.select("select [金额] from [收支日记帐]").rows) {
        const Money m = row.value(0).value<Money>();
        (m.cents() > 0 ? s.income : s.expense) += m.cents() > 0 ? m : -m;
        s.net += m;
    }
    return s;
}

// Children for the collection: every way a booking is matched to a child, or not.
void collectionMonths(TestApp& t) {
    auto child = [&](const QString& number, const QString& name, const QString& cls,
                     const QString& standard) {
        QVariantMap c{{"学号", number}, {"姓名", name}, {"班级名称", cls}};
        if (!standard.isNull()) c.insert("收费标准", standard);
        t.insert("学生档案", c);
    };
    child("001", "王小明", "大一班", "全托"); // pays on 1 January, twice in February, only a refund in March
    child("", "李小红", "大一班", "全托");    // no number: paid by name and class on 31 January
    child("003", "张小兵", "小一班", "半托"); // by number under another name; by name without a number
    child(QString("004"), "赵小亮", "小一班", QString()); // no fee standard: never due
    child("005", "钱小玉", "小一班", "全托");             // never pays
    child("007", "孙小强", "小一班", "全托"); // a booking in its name and class under another number
    auto fee = [&](const QDate& day, const QString& number, const QString& name, const QString& cls,
                   qint64 total) {
        t.insert("幼儿收退费", {{"日期", day},
                                {"学号", number},
                                {"学生姓名", name},
                                {"班级名称", cls},
                                {"保教费", money(std::max<qint64>(total, 0))},
                                {"退费", money(std::max<qint64>(-total, 0))},
                                {"合计金额", money(total)}});
    };
    fee({2024, 1, 1}, "001", "王小明", "大一班", 100000);
    fee({2024, 1, 31}, "", "李小红", "大一班", 100000);
    fee({2024, 1, 15}, "003", "张三", "中一班", 80000);
    fee({2024, 1, 20}, "004", "赵小亮", "小一班", 80000);
    fee({2024, 1, 9}, "999", "孙小强", "小一班", 80000);
    fee({2024, 2, 1}, "001", "王小明", "大一班", 50000);
    fee({2024, 2, 29}, "001", "王小明", "大一班", 50000);
    fee({2024, 2, 10}, "", "李小红", "大二班", 100000); // another class: not hers
    fee({2024, 2, 12}, "", "张小兵", "小一班", 80000);
    fee({2024, 3, 5}, "001", "王小明", "大一班", -20000);
    fee({2024, 3, 6}, "001", "王小明", "大一班", 0);
    fee({2023, 12, 31}, "005", "钱小玉", "小一班", 80000);
    fee({2024, 4, 1}, "005", "钱小玉", "小一班", 80000);
}

// The same rule worked out child by child from the rows, for any data.
QList<int> payingByHand(TestApp& t, int year) {
    QList<int> paying(12, 0);
    const auto kids =
        t.dm.mainADOC
            .select("select [学号],[姓名],[班级名称] from [学生档案] where coalesce([收费标准],'')<>''")
            .rows;
    const auto fees =
        t.dm.mainADOC.select("select [日期],[学号],[学生姓名],[班级名称],[合计金额] from [幼儿收退费]").rows;
    for (int m = 0; m < 12; ++m)
        for (const auto& k : kids) {
            bool paid = false;
            for (const auto& f : fees) {
                const QDate day = f.value(0).toDate();
                if (day.year() != year || day.month() != m + 1 || f.value(4).value<Money>().cents() <= 0)
                    continue;
                const QString number = f.value(1).toString();
                paid = paid || (number.isEmpty() ? f.value(2) == k.value(1) && f.value(3) == k.value(2)
                                                 : number == k.value(0).toString());
            }
            paying[m] += paid ? 1 : 0;
        }
    return paying;
}

// The chart a view of the charts module shows.
QChart* shown(const TsztjtForm& w, TsztjtForm::Page page, int i = 0) {
    auto* view = qobject_cast<QChartView*>(w.chartViews(page).value(i));
    return view ? view->chart() : nullptr;
}

QStringList column(const yearcharts::Sheet& s, const QString& caption) {
    int c = -1;
    for (int i = 0; i < s.columns.size(); ++i)
        if (s.columns.at(i).caption == caption) c = i;
    QStringList out;
    for (const QStringList& row : s.rows)
        out << row.value(c);
    return out;
}

} // namespace

// The year at a glance: its figures are the journal's and the unpaid list's, its charts show
// them, and it prints and exports them.
class YearChartsTest : public QObject {
    Q_OBJECT
private slots:
    // Each month's income and expense are the journal's of that month, built by the journal's own
    // rebuild; each month's end balance is the journal of everything up to that day.
    void cashIsTheJournalsMonthByMonth() {
        TestApp t;
        generatedYear(t);
        const yearfigures::CashYear c = yearfigures::cash(t.dm.mainADOC, 2024);
        const QDate dawn(1900, 1, 1);
        journal::rebuild(t.dm, dawn, QDate(2023, 12, 31));
        QCOMPARE(c.opening, journalSums(t).net);
        QVERIFY(!c.opening.isZero());
        for (int m = 0; m < 12; ++m) {
            const QDate first(2024, m + 1, 1), last = first.addMonths(1).addDays(-1);
            journal::rebuild(t.dm, first, last);
            const JournalSums month = journalSums(t);
            QCOMPARE(c.income.at(m), month.income);
            QCOMPARE(c.expense.at(m), month.expense);
            journal::rebuild(t.dm, dawn, last);
            QCOMPARE(c.balance(m), journalSums(t).net);
        }
        journal::rebuild(t.dm, QDate(2024, 1, 1), QDate(2024, 12, 31));
        QCOMPARE(c.totalIncome(), journalSums(t).income);
        QCOMPARE(c.totalExpense(), journalSums(t).expense);

        // A year without a movement carries the balance through.
        const yearfigures::CashYear empty = yearfigures::cash(t.dm.mainADOC, 2030);
        journal::rebuild(t.dm, dawn, QDate(2029, 12, 31));
        QCOMPARE(empty.opening, journalSums(t).net);
        QCOMPARE(empty.balance(11), empty.opening);
        QCOMPARE(empty.totalIncome(), Money());
    }

    // The fees item by item: each month's sums are those of its bookings, first and last day
    // included, and the items less the refunds are the fee book's part of the journal.
    void feesAreTheMonthsBookingsByItem() {
        TestApp t;
        generatedYear(t);
        const yearfigures::FeeYear f = yearfigures::fees(t.dm.mainADOC, 2024);
        const QList<BookItem>& items = bookitems::feeItems();
        QStringList columns;
        for (const BookItem& item : items)
            columns << QString("[%1]").arg(item.column);
        const auto rows =
            t.dm.mainADOC
                .select(
                    QString("select [日期],%1,[退费],[合计金额] from [幼儿收退费]").arg(columns.join(',')))
                .rows;
        for (int m = 0; m < 12; ++m) {
            yearfigures::FeeMonth hand;
            hand.items = QList<Money>(items.size());
            for (const auto& r : rows) {
                const QDate day = r.value(0).toDate();
                if (day.year() != 2024 || day.month() != m + 1) continue;
                for (int i = 0; i < items.size(); ++i)
                    hand.items[i] += r.value(1 + i).value<Money>();
                hand.refund += r.value(1 + items.size()).value<Money>();
                hand.total += r.value(2 + items.size()).value<Money>();
            }
            QCOMPARE(f.months.at(m).items, hand.items);
            QCOMPARE(f.months.at(m).refund, hand.refund);
            QCOMPARE(f.months.at(m).total, hand.total);
        }
        Money year;
        for (const auto& m : f.months)
            year += m.total;
        QCOMPARE(f.sum().total, year);
        QCOMPARE(f.sum().total,
                 t.scalar("select sum([合计金额]) from [幼儿收退费] where [日期]>='2024-01-01' and "
                          "[日期]<='2024-12-31'")
                     .value<Money>());
    }

    // Who paid in each month: by number where the booking has one, else by name and class; a
    // positive total only; each child once; no child without a fee standard. The unpaid are the
    // rest of those due.
    void collectionFollowsTheUnpaidListsRule() {
        TestApp t;
        collectionMonths(t);
        const yearfigures::FeeYear f = yearfigures::fees(t.dm.mainADOC, 2024);
        QCOMPARE(f.due, 5);
        const QList<int> paying(f.paying.begin(), f.paying.end());
        QCOMPARE(paying, (QList<int>{3, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(paying, payingByHand(t, 2024));

        const yearcharts::Sheet s = yearcharts::feeSheet(f, t.clock.today());
        QCOMPARE(column(s, "缴费人数").mid(0, 6), (QStringList{"3", "2", "0", "1", "0", "—"}));
        QCOMPARE(column(s, "欠费人数").mid(0, 6), (QStringList{"2", "3", "5", "4", "5", "—"}));
        QCOMPARE(column(s, "收费率").mid(0, 6),
                 (QStringList{"60.0%", "40.0%", "0.0%", "20.0%", "0.0%", "—"}));
        QCOMPARE(column(s, "退费").at(2), QString("200.00"));
        QCOMPARE(column(s, "收费合计").at(2), QString("-200.00"));

        // Any set of periods, one statement: the days between them count for none.
        const QList<int> split =
            feecollection::payingCounts(t.dm.mainADOC, {{QDate(2024, 1, 1), QDate(2024, 1, 1)},
                                                        {QDate(2024, 1, 10), QDate(2024, 2, 29)}});
        QCOMPARE(split, (QList<int>{1, 3}));
    }

    // On a generated kindergarten the one statement and the child-by-child count agree month by month.
    void collectionAgreesOnGeneratedChildren() {
        TestApp t;
        quint32 seed = 7;
        auto next = [&seed](int n) {
            seed = seed * 1664525u + 1013904223u;
            return int((seed >> 8) % quint32(n));
        };
        const QStringList classes = {"大一班", "大二班", "小一班"};
        for (int i = 0; i < 40; ++i)
            t.insert("学生档案", {{"学号", next(4) == 0 ? QString() : QString("N%1").arg(i)},
                                  {"姓名", QString("幼儿%1").arg(i % 30)},
                                  {"班级名称", classes.at(next(3))},
                                  {"收费标准", next(5) == 0 ? QString() : QString("全托")}});
        for (int i = 0; i < 300; ++i) {
            const QDate first(2024, 1 + next(12), 1);
            const QDate day = next(3) == 0 ? first.addMonths(1).addDays(-1) : first.addDays(next(28));
            t.insert("幼儿收退费", {{"日期", day},
                                    {"学号", next(3) == 0 ? QString() : QString("N%1").arg(next(45))},
                                    {"学生姓名", QString("幼儿%1").arg(next(32))},
                                    {"班级名称", classes.at(next(3))},
                                    {"合计金额", money(next(4) == 0 ? -next(1000) : next(100000))}});
        }
        const yearfigures::FeeYear f = yearfigures::fees(t.dm.mainADOC, 2024);
        QCOMPARE(QList<int>(f.paying.begin(), f.paying.end()), payingByHand(t, 2024));
        QCOMPARE(f.due,
                 t.scalar("select count(*) from [学生档案] where coalesce([收费标准],'')<>''").toInt());
    }

    // Children by the register's classes in order (then the others, and those in none) and by
    // whole years of month age, every year between the youngest and the oldest.
    void childrenByClassAndAge() {
        TestApp t;
        t.insert("班级", {{"班级名称", "小一班"}});
        t.insert("班级", {{"班级名称", "大一班"}});
        t.insert("班级", {{"班级名称", "空班"}});
        auto child = [&](const QVariant& cls, const QVariant& age) {
            t.insert("学生档案", {{"姓名", "某"}, {"班级名称", cls}, {"月龄", age}});
        };
        child("大一班", 60);
        child("大一班", 71);
        child("大一班", 72);
        child("小一班", 36);
        child("小一班", 35);
        child("小一班", QVariant());
        child("托班", 26); // a class no longer in the register
        child(QVariant(), 47);
        const yearfigures::ChildrenCounts c = yearfigures::children(t.dm.mainADOC);
        QCOMPARE(c.classes, (QStringList{"小一班", "大一班", "空班", "", "托班"}));
        QCOMPARE(c.bands, (QList<int>{2, 3, 4, 5, 6, yearfigures::ChildrenCounts::kUnknownBand}));
        QCOMPARE(c.counts.at(0), (QList<int>{1, 1, 0, 0, 0, 1}));
        QCOMPARE(c.counts.at(1), (QList<int>{0, 0, 0, 2, 1, 0}));
        QCOMPARE(c.counts.at(2), (QList<int>{0, 0, 0, 0, 0, 0}));
        QCOMPARE(c.classTotal(4), 1);
        QCOMPARE(c.bandTotal(1), 2);
        QCOMPARE(c.total(), 8);

        const yearcharts::Sheet s = yearcharts::childrenSheet(c, t.clock.today());
        QCOMPARE(s.columns.first().caption, QString("班级名称"));
        QCOMPARE(s.columns.at(1).caption, QString("2岁\n24–35个月"));
        QCOMPARE(s.columns.at(6).caption, QString("不详"));
        QCOMPARE(s.rows.at(3).first(), QString("（未分班）"));
        QCOMPARE(s.rows.last(), (QStringList{"合计", "2", "2", "0", "2", "1", "1", "8"}));
    }

    // The window opens on the current year and shows each chart with its figures; another year is
    // read when it is chosen.
    void windowShowsTheYearChosen() {
        TestApp t;
        generatedYear(t);
        collectionMonths(t);
        TsztjtForm w(*t.ctx);
        QVERIFY(w.prepare());
        QCOMPARE(w.SpinEdit1->value(), 2024);
        QCOMPARE(w.PageControl1->count(), 3);
        QCOMPARE(w.PageControl1->currentIndex(), int(TsztjtForm::Cash));

        const yearfigures::CashYear c = yearfigures::cash(t.dm.mainADOC, 2024);
        QChart* cash = shown(w, TsztjtForm::Cash);
        QVERIFY(cash);
        QList<QAbstractSeries*> series = cash->series();
        QCOMPARE(series.size(), 2);
        auto* bars = qobject_cast<QBarSeries*>(series.at(0));
        QVERIFY(bars);
        QCOMPARE(bars->barSets().at(0)->label(), QString("收入"));
        QCOMPARE(bars->barSets().at(0)->count(), 12);
        QCOMPARE(bars->barSets().at(1)->label(), QString("支出"));
        // The month's figures, in 元 on an axis that says so.
        QVERIFY(cash->axes(Qt::Vertical).first()->titleText().endsWith("（元）"));
        for (int m = 0; m < 12; ++m) {
            QCOMPARE(bars->barSets().at(0)->at(m), double(c.income.at(m).cents()) / 100);
            QCOMPARE(bars->barSets().at(1)->at(m), double(c.expense.at(m).cents()) / 100);
        }
        // The balance line stops at the month of today (May).
        auto* balance = qobject_cast<QLineSeries*>(series.at(1));
        QVERIFY(balance);
        QCOMPARE(balance->count(), 5);

        QTableView* grid = w.figures(TsztjtForm::Cash);
        QCOMPARE(grid->model()->rowCount(), 13);
        QCOMPARE(grid->model()->index(0, 1).data().toString(), c.income.at(0).toString());
        QCOMPARE(grid->model()->index(12, 0).data().toString(), QString("全年"));
        QCOMPARE(grid->model()->index(5, 4).data().toString(), QString("—"));
        QVERIFY(w.findChild<QLabel*>("Label1")->text().contains("期初余额：" + c.opening.toString() + " 元"));

        QChart* fees = shown(w, TsztjtForm::Fees);
        QVERIFY(fees);
        auto* stack = qobject_cast<QStackedBarSeries*>(fees->series().at(0));
        QVERIFY(stack);
        QCOMPARE(stack->count(), 11);
        QCOMPARE(stack->barSets().last()->label(), QString("退费"));
        QCOMPARE(w.chartViews(TsztjtForm::Children).size(), 2);
        QVERIFY(shown(w, TsztjtForm::Children, 1));
        QCOMPARE(shown(w, TsztjtForm::Children, 1)->title(), QString("月龄分布"));

        w.SpinEdit1->setValue(2023);
        const yearfigures::CashYear before = yearfigures::cash(t.dm.mainADOC, 2023);
        QCOMPARE(w.figures(TsztjtForm::Cash)->model()->index(11, 4).data().toString(),
                 before.balance(11).toString());
        QCOMPARE(w.figures(TsztjtForm::Cash)->model()->index(11, 4).data().toString(), c.opening.toString());
        QVERIFY(t.messages.log.isEmpty());
    }

    // Each chart prints on A4 landscape: the title, the year and the print time, the chart as a
    // picture made for its place at print resolution, and the figures in a table below it.
    void eachChartPrintsWithItsFigures() {
        TestApp t;
        generatedYear(t);
        collectionMonths(t);
        t.insert("班级", {{"班级名称", "大一班"}});
        TsztjtForm w(*t.ctx);
        QVERIFY(w.prepare());
        const QStringList titles = {"收支统计图", "幼儿收费统计图", "幼儿人数统计图"};
        for (int page = 0; page < 3; ++page) {
            w.PageControl1->setCurrentIndex(page);
            t.preview.captured.clear();
            books::press(w, "SpeedButton1");
            QCOMPARE(t.preview.captured.size(), 1);
            const PageStore& s = t.preview.captured.first();
            QCOMPARE(s.title, titles.at(page));
            const Page& first = s.pages.first();
            QCOMPARE(first.orientation(), QPageLayout::Landscape);
            QCOMPARE(first.texts("title"), QStringList{titles.at(page)});
            QVERIFY(first.texts("rightHeader").first().startsWith("打印时间：2024-05-17"));
            const QList<PageItem> pictures = first.itemsOf("picture");
            QCOMPARE(pictures.size(), 1);
            const PageItem& picture = pictures.first();
            QCOMPARE(picture.kind, PageItem::Kind::Image);
            QVERIFY(!picture.image.isNull());
            // 300 dots per inch over the picture's place.
            QCOMPARE(picture.image.width(), qRound(picture.rect.width() / 25.4 * 300));
            QCOMPARE(picture.image.height(), qRound(picture.rect.height() / 25.4 * 300));
            // The table under it, its lines the figures shown in the window.
            const double tableTop = first.itemsOf("header").first().rect.top();
            QVERIFY(tableTop >= picture.rect.bottom());
            QAbstractItemModel* m = w.figures(TsztjtForm::Page(page))->model();
            QList<QStringList> shown;
            for (int r = 0; r < m->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < m->columnCount(); ++c)
                    cells << m->index(r, c).data().toString();
                shown << cells;
            }
            QCOMPARE(books::printedRows(s), shown);
            QStringList captions;
            for (int c = 0; c < m->columnCount(); ++c)
                captions << m->headerData(c, Qt::Horizontal).toString();
            QCOMPARE(first.texts("header"), captions);
            // Not blank: the chart's bars are drawn.
            const QImage small = picture.image.scaled(200, 60);
            int inked = 0;
            for (int y = 0; y < small.height(); ++y)
                for (int x = 0; x < small.width(); ++x)
                    inked += small.pixelColor(x, y).lightness() < 200 ? 1 : 0;
            QVERIFY2(inked > 100, qPrintable(QString::number(inked)));
        }
    }

    // "导出图片" writes the chart shown as a PNG of its size on the screen; a file that cannot be
    // written is told and nothing is left.
    void exportWritesThePictureShown() {
        TestApp t;
        generatedYear(t);
        TsztjtForm w(*t.ctx);
        QVERIFY(w.prepare());
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.PageControl1->setCurrentIndex(TsztjtForm::Children);
        const QString path = t.dir.filePath("人数");
        t.files.answers << path;
        books::press(w, "SpeedButton2");
        QCOMPARE(QFileInfo(t.files.lastDir).fileName(), QString("幼儿人数统计图-2024-05-17.png"));
        QCOMPARE(t.messages.lastText(), QString("已导出图片到文件“%1.png”。").arg(path));
        QImageReader reader(path + ".png");
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage image = reader.read();
        QCOMPARE(image.size(), w.chartArea(TsztjtForm::Children)->size() * w.devicePixelRatioF());

        w.PageControl1->setCurrentIndex(TsztjtForm::Cash);
        const QString nowhere = t.dir.filePath("没有的文件夹/收支.png");
        t.files.answers << nowhere;
        books::press(w, "SpeedButton2");
        QCOMPARE(QFileInfo(t.files.lastDir).fileName(), QString("收支统计图-2024.png"));
        QVERIFY(t.messages.lastText().startsWith(QString("无法写入文件“%1”：").arg(nowhere)));
        QVERIFY(!QFile::exists(nowhere));

        // Nothing chosen: nothing written, nothing said.
        t.messages.clear();
        books::press(w, "SpeedButton2");
        QVERIFY(t.messages.log.isEmpty());
    }

    // Without the charts module (missing, damaged, or another program's library) the window still
    // opens: where the charts would be it says which file is wrong, the figures are shown and
    // printed as ever, and "导出图片" tells the same instead of writing a picture of that text.
    void withoutTheModuleTheFiguresStay_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("not a library") << "text";
        QTest::newRow("another library") << "other";
    }
    void withoutTheModuleTheFiguresStay() {
        QFETCH(QString, kind);
        TestApp t;
        generatedYear(t);
        QString file = t.dir.filePath("没有的文件夹/tazuvell-charts.so");
        QString said = QString("找不到统计图模块文件“%1”").arg(file);
        if (kind == "text") {
            file = t.dir.filePath("tazuvell-charts.so");
            QFile text(file);
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("not a library\n");
            text.close();
            said = QString("统计图模块“%1”无法载入（").arg(file);
        } else if (kind == "other") {
            file = QLibraryInfo::path(QLibraryInfo::LibrariesPath) + "/libQt6Core.so.6";
            QVERIFY(QFile::exists(file));
            said = QString("统计图模块“%1”不是本版本程序的模块").arg(file);
        }
        TsztjtForm w(*t.ctx, nullptr, file);
        QVERIFY(w.prepare());
        QVERIFY(t.messages.log.isEmpty());
        for (int page = 0; page < 3; ++page) {
            QVERIFY(w.chartViews(TsztjtForm::Page(page)).isEmpty());
            auto* why = w.chartArea(TsztjtForm::Page(page))->findChild<QLabel*>();
            QVERIFY(why);
            QVERIFY2(why->text().startsWith(said), qPrintable(why->text()));
            QVERIFY(why->text().endsWith("统计图无法显示，各表的数字照常显示和打印。请重新安装本系统。"));
        }
        const yearfigures::CashYear c = yearfigures::cash(t.dm.mainADOC, 2024);
        QAbstractItemModel* figures = w.figures(TsztjtForm::Cash)->model();
        QCOMPARE(figures->rowCount(), 13);
        QCOMPARE(figures->index(0, 1).data().toString(), c.income.at(0).toString());

        books::press(w, "SpeedButton1");
        QCOMPARE(t.preview.captured.size(), 1);
        const Page& first = t.preview.captured.first().pages.first();
        QCOMPARE(first.texts("title"), QStringList{"收支统计图"});
        QVERIFY(first.itemsOf("picture").isEmpty());
        QCOMPARE(books::printedRows(t.preview.captured.first()).size(), 13);

        books::press(w, "SpeedButton2");
        QVERIFY(t.files.lastDir.isEmpty());
        QCOMPARE(t.messages.log.size(), 1);
        QCOMPARE(t.messages.lastText(), w.chartArea(TsztjtForm::Cash)->findChild<QLabel*>()->text());
    }
};

TAZUVE_TEST(YearChartsTest)
#include "tst_year_charts.moc"
