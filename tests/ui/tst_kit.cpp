#include "TestApp.h"
#include "TestMain.h"

#include "data/BookItems.h"

#include "core/Money.h"
#include "data/RecordLayout.h"
#include "ui/CurrencyEdit.h"
#include "ui/DateEdit.h"
#include "ui/EntryWindow.h"
#include "ui/FilterBar.h"
#include "ui/ListWindow.h"
#include "ui/PickTree.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Bookings on the last day of April and over May, three of them in class 大班.
void bookings(TestApp& t) {
    const struct {
        const char* day;
        const char* cls;
        const char* name;
    } rows[] = {{"2024-04-30", "大班", "王明"},
                {"2024-05-01", "大班", "李明"},
                {"2024-05-10", "小班", "张红"},
                {"2024-05-17", "大班", "明_%"},
                {"2024-06-01", "小班", "赵明"}};
    for (const auto& r : rows)
        t.insert("幼儿收退费", {{"日期", r.day},
                                {"班级名称", QString::fromUtf8(r.cls)},
                                {"学生姓名", QString::fromUtf8(r.name)},
                                {"合计金额", 100}});
}

QStringList names(const Dataset& ds) {
    QStringList out;
    for (int i = 0; i < ds.recordCount(); ++i)
        out << ds.value(i, ds.fieldIndex("学生姓名")).toString();
    return out;
}

// A list with the fee bookings' bar: period, class, name.
class BookList : public ListWindow {
public:
    explicit BookList(AppContext& ctx) : ListWindow(ctx, ctx.dm.ADODS_yestf) {
        FilterBar* bar = filterBar();
        bar->addPeriod("日期");
        cls = bar->addPick("ComboBox1", "班级名称：", "班级名称");
        cls->addItems({"所有班级", "大班", "小班"});
        name = bar->addContains("Edit1", "幼儿姓名：", "学生姓名");
        bar->addQueryButton();
    }
    using ListWindow::addRecord;
    using ListWindow::changeRecord;
    using ListWindow::filterBar;
    using ListWindow::openPeriod;
    using ListWindow::setEditor;
    QComboBox* cls;
    QLineEdit* name;
};

class CountingEditor : public EntryWindow {
public:
    using EntryWindow::EntryWindow;
    bool prepareAdd() override {
        ++adds;
        return true;
    }
    bool prepareEdit(const Dataset& row) override {
        edited << row.text("学生姓名");
        return true;
    }
    int adds = 0;
    QStringList edited;
};

// An entry window with a booking date and an amount, as the books have.
class DatedEntry : public EntryWindow {
public:
    explicit DatedEntry(AppContext& ctx)
        : EntryWindow(ctx), date(new DateEdit(this)), amount(new CurrencyEdit(this)) {}
    bool ok() {
        return requiredDates({{date, QStringLiteral("日    期：")}}) &&
               validAmounts({{amount, QStringLiteral("金    额：")}});
    }
    DateEdit* date;
    CurrencyEdit* amount;
};

struct Booking {
    QDate day;
    Money total;
    QString name;
    qint64 count = 0;
    QList<Money> items;
    QString remark;
};

} // namespace

class KitTest : public QObject {
    Q_OBJECT
private slots:
    // The bar's condition is what its boxes show; typed text is a literal value.
    void filterBarConditions() {
        TestApp t;
        BookList l(*t.ctx);
        FilterBar* bar = l.filterBar();
        bar->setPeriod(QDate(2024, 5, 1), QDate(2024, 5, 17));
        QCOMPARE(bar->filter().text(), QStringLiteral("[日期]>='2024-05-01' and [日期]<='2024-05-17'"));
        l.cls->setCurrentIndex(1);
        l.name->setText(" 明_% ");
        QCOMPARE(bar->filter().text(), QStringLiteral("[日期]>='2024-05-01' and [日期]<='2024-05-17' and "
                                                      "[班级名称]='大班' and [学生姓名] like '*明_%*'"));
        bar->clearChoices();
        QCOMPARE(bar->filter(), bar->periodFilter());
        bar->DateEdit2->setText("2024-02-30");
        QVERIFY(!bar->validate(t.messages));
        QCOMPARE(t.messages.log.size(), 1);
    }

    // Opening reads only the period; a query inside it only filters, one outside it reads the
    // new period; leaving forgets both.
    void periodListsReadTheirPeriodOnly() {
        TestApp t;
        bookings(t);
        BookList l(*t.ctx);
        Dataset& ds = t.dm.ADODS_yestf;
        QVERIFY(l.openPeriod(QDate(2024, 5, 1), QDate(2024, 5, 17)));
        QCOMPARE(names(ds), (QStringList{"李明", "张红", "明_%"}));
        QCOMPARE(l.filterBar()->DateEdit1->text(), QStringLiteral("2024-05-01"));

        // Inside the period read: nothing is read again (a row added behind the list's back
        // stays unseen until the list reads again).
        t.insert("幼儿收退费", {{"日期", "2024-05-02"}, {"学生姓名", "后来的"}});
        l.cls->setCurrentIndex(1);
        l.name->setText("明");
        l.findChild<QPushButton*>("BitBtn1")->click();
        QCOMPARE(names(ds), (QStringList{"李明", "明_%"}));

        // Outside it: the new period is read, with the whole condition in force.
        l.filterBar()->setPeriod(QDate(2024, 4, 1), QDate(2024, 6, 30));
        l.findChild<QPushButton*>("BitBtn1")->click();
        QCOMPARE(names(ds), (QStringList{"王明", "李明", "明_%"}));
        l.cls->setCurrentIndex(0);
        l.name->clear();
        l.findChild<QPushButton*>("BitBtn1")->click();
        QCOMPARE(ds.recordCount(), 6);

        l.reject();
        QVERIFY(!ds.isOpen());
        QVERIFY(ds.loadFilter().isEmpty());
        QVERIFY(!ds.isFiltered());
        ds.open();
        QCOMPARE(ds.recordCount(), 6);
    }

    // "修改" is silent on an empty list; "增加" and "修改" go through the editor's contract.
    void editorContract() {
        TestApp t;
        BookList l(*t.ctx);
        CountingEditor e(*t.ctx);
        l.setEditor(&e);
        QVERIFY(l.openPeriod(QDate(2024, 5, 1), QDate(2024, 5, 17)));
        l.changeRecord();
        QVERIFY(e.edited.isEmpty());
        QVERIFY(t.modal.shown.isEmpty());
        bookings(t);
        QVERIFY(l.openPeriod(QDate(2024, 5, 1), QDate(2024, 5, 17)));
        l.addRecord();
        l.changeRecord();
        QCOMPARE(e.adds, 1);
        QCOMPARE(e.edited, QStringList{"李明"});
        QCOMPARE(t.modal.shown.size(), 2);
    }

    // A press on a member chooses it; on a group, an empty group or nothing, nothing happens.
    void pickTreeChoosesMembersOnly() {
        PickTree tree;
        tree.setGroups({{"大班", {"李明", "王明"}}, {"空班", {}}, {"小班", {"李明"}}});
        tree.expandAll();
        tree.resize(200, 300);
        tree.show();
        QSignalSpy chosen(&tree, &PickTree::memberChosen);
        auto press = [&](QTreeWidgetItem* item) {
            QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
        };
        press(tree.topLevelItem(0));
        press(tree.topLevelItem(1));
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(100, 290));
        QCOMPARE(chosen.count(), 0);
        press(tree.topLevelItem(2)->child(0));
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.last(), (QList<QVariant>{"小班", "李明"}));
        QVERIFY(tree.choose("大班", "王明"));
        QCOMPARE(chosen.last(), (QList<QVariant>{"大班", "王明"}));
        QVERIFY(!tree.choose("空班", "王明"));
    }

    // A booking's date must be given and be a calendar day; the message names the field as the
    // operator reads it, without the spaces that align the captions.
    void bookingDateAndAmount() {
        TestApp t;
        DatedEntry e(*t.ctx);
        const struct {
            const char* date;
            const char* amount;
            const char* message;
        } cases[] = {
            {"", "1.00", "请输入日期（按“年-月-日”，如 2024-05-17）！"},
            {"2024-02-30", "1.00", "“日期”不是有效的日期，请按“年-月-日”（如 2024-05-17）输入！"},
            {"2024-05-17", "1.005", "“金额”不是有效的金额！"},
            {"2024-05-17", "12.30", nullptr},
        };
        for (const auto& c : cases) {
            t.messages.clear();
            e.date->setText(QString::fromUtf8(c.date));
            e.amount->setText(QString::fromUtf8(c.amount));
            QCOMPARE(e.ok(), c.message == nullptr);
            QCOMPARE(t.messages.lastText(), c.message ? QString::fromUtf8(c.message) : QString());
        }
    }

    // A lookup gives its first row by column, or nothing, and leaves the query closed.
    void lookupFirstRow() {
        TestApp t;
        t.insert("工资标准", {{"标准名称", "甲"}, {"基本工资", "3000"}});
        t.insert("工资标准", {{"标准名称", "甲"}, {"基本工资", "1"}});
        const auto row = firstRow(t.dm.ADOQ_xzgz, {{"bzmc", "甲"}});
        QVERIFY(row);
        QCOMPARE(row->value("基本工资").value<Money>(), Money::fromCents(300000));
        QVERIFY(!t.dm.ADOQ_xzgz.isOpen());
        QVERIFY(!firstRow(t.dm.ADOQ_xzgz, {{"bzmc", "乙"}}));
    }

    // A record type round-trips through its layout; texts are stored trimmed, amounts exact.
    void recordLayoutRoundTrip() {
        TestApp t;
        using L = RecordLayout<Booking>;
        const L layout("幼儿收退费", {{"日期", "rq", &Booking::day},
                                      {"合计金额", "hjje", &Booking::total},
                                      {"学生姓名", "xsxm", &Booking::name},
                                      L::items(&Booking::items, bookitems::feeItems()),
                                      L::verbatim("备注", "bz", &Booking::remark)});
        // The list of items takes one column per item, each under the item's own name.
        QCOMPARE(layout.table().columns().size(), 14);
        QCOMPARE(layout.table().columns()[3].column, QStringLiteral("管理费"));
        QCOMPARE(layout.table().columns()[13].param, QStringLiteral("bz"));
        QList<Money> items;
        for (int i = 1; i <= 10; ++i)
            items << Money::fromCents(i);
        const qint64 key = layout.store(
            t.dm, {QDate(2024, 5, 17), Money::fromCents(-1050), " 小明 ", 0, items, " 原样 "}, 0);
        QVERIFY(key > 0);
        layout.store(t.dm, {QDate(), Money::fromCents(1), "小红", 0, {}, {}}, 0);
        Dataset& ds = t.dm.ADODS_yestf;
        ds.open();
        QVERIFY(ds.locate("学生姓名", "小明"));
        const Booking b = layout.fromRow(ds);
        QCOMPARE(b.day, QDate(2024, 5, 17));
        QCOMPARE(b.total, Money::fromCents(-1050));
        QCOMPARE(b.name, QStringLiteral("小明"));
        QCOMPARE(b.items, items);
        QCOMPARE(b.remark, QStringLiteral(" 原样 "));
        ds.close();
        layout.store(t.dm, {QDate(2024, 1, 2), Money::fromCents(5), "改", 0, items, {}}, key);
        QCOMPARE(t.count("幼儿收退费"), 2);
        QCOMPARE(
            t.scalar("select [学生姓名]||[日期] from [幼儿收退费] where [编号]=:k", {{"k", key}}).toString(),
            QStringLiteral("改2024-01-02"));
        QVERIFY(t.scalar("select [日期] from [幼儿收退费] where [学生姓名]='小红'").isNull());
    }
};

TAZUVE_TEST(KitTest)
#include "tst_kit.moc"
