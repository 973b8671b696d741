#include "PrintChecks.h"
#include "TestApp.h"
#include "TestMain.h"

#include "accounts/FeeWindows.h"
#include "accounts/Fees.h"
#include "accounts/Receipt.h"
#include "ui/AmountBoxes.h"
#include "ui/CurrencyEdit.h"
#include "ui/DateEdit.h"
#include "ui/PickTree.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

void press(QWidget& window, const char* name) {
    auto* b = window.findChild<QAbstractButton*>(QString::fromLatin1(name));
    QVERIFY2(b, name);
    b->click();
}

// Three classes (中班 without children), two children called 王明 in different classes, and two
// fee standards: 全托 comes to 1200.00, 半托 to 800.00.
struct Desk {
    Desk() : w(*t.ctx) {
        t.ctx->session.setKindergartenName("阳光幼儿园");
        for (const char* c : {"大班", "中班", "小班"})
            t.insert("班级", {{"班级名称", QString::fromUtf8(c)}});
        t.insert("学生档案", {{"学号", "001"}, {"姓名", "王明"}, {"班级名称", "大班"}});
        t.insert("学生档案", {{"学号", "002"}, {"姓名", "李红"}, {"班级名称", "小班"}});
        t.insert("学生档案", {{"学号", "003"}, {"姓名", "王明"}, {"班级名称", "小班"}});
        t.insert("收费标准", {{"标准名称", "全托"},
                              {"管理费", "100.00"},
                              {"保教费", "600.00"},
                              {"保健费", "50.00"},
                              {"生活用品费", "49.99"},
                              {"伙食费", "400.01"}});
        t.insert("收费标准", {{"标准名称", "半托"}, {"保教费", "500.00"}, {"伙食费", "300.00"}});
    }
    TyesfsForm& desk() { return *w.yesfs; }
    // The list opened as its opener leaves it, then the fee desk from its "收费".
    void atDesk(const std::function<void(TyesfsForm&)>& step) {
        if (!t.dm.ADODS_yestf.isOpen()) QVERIFY(w.yesf->prepare());
        t.modal.then([step](QDialog& d) { step(static_cast<TyesfsForm&>(d)); });
        press(*w.yesf, "SpeedButton1");
    }
    // The stored row, amounts in the cents they are kept in.
    QString row(const QString& where = "1=1") {
        return t
            .scalar("select [日期]||'|'||[合计金额]||'|'||[班级名称]||'|'||[学号]||'|'||[学生姓名]||'|'||"
                    "[管理费]||'|'||[保教费]||'|'||[保健费]||'|'||[体检费]||'|'||[伙食预交费]||'|'||"
                    "[生活用品费]||'|'||[书本费]||'|'||[伙食费]||'|'||[接送费]||'|'||[其它费用]||'|'||"
                    "[退费]||'|'||[备注] from [幼儿收退费] where " +
                    where + " order by [编号] desc limit 1")
            .toString();
    }

    TestApp t;
    FeeWindows w;
};

void pick(TyesfsForm& e, const QString& standard) {
    e.ComboBox1->setCurrentIndex(e.ComboBox1->findText(standard));
}

CurrencyEdit* box(TyesfsForm& e, int n) {
    return e.findChild<CurrencyEdit*>(QStringLiteral("CurrencyEdit%1").arg(n));
}

QString textOf(const Page& p, const QString& role) {
    const QStringList t = p.texts(role);
    return t.size() == 1 ? t.first() : QStringLiteral("<%1 × %2>").arg(role).arg(t.size());
}

// The receipt's amounts as printed: the ten items and the refund.
QStringList amountsOf(const Page& p) {
    QStringList out(11);
    for (const PageItem& i : p.itemsOf("amount"))
        out[i.column] = i.text;
    return out;
}

} // namespace

class FeeDeskTest : public QObject {
    Q_OBJECT
private slots:
    void deskIsPreparedForEachOpening() {
        Desk d;
        d.atDesk([&](TyesfsForm& e) {
            QCOMPARE(e.windowTitle(), QStringLiteral("幼儿收退费"));
            PickTree* tree = e.TreeView1;
            QCOMPARE(tree->topLevelItemCount(), 3);
            QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("大班"));
            QCOMPARE(tree->topLevelItem(1)->childCount(), 0);
            QCOMPARE(tree->topLevelItem(2)->childCount(), 2);
            QCOMPARE(tree->topLevelItem(2)->child(1)->text(0), QStringLiteral("王明"));
            QCOMPARE(e.ComboBox1->count(), 2);
            QCOMPARE(e.ComboBox1->currentIndex(), -1);
            QCOMPARE(e.DateEdit1->text(), QStringLiteral("2024-05-17"));
            QCOMPARE(e.Memo1->toPlainText(), QStringLiteral("幼儿收费"));
            for (int n = 1; n <= 12; ++n)
                QCOMPARE(box(e, n)->text(), QStringLiteral("0.00"));
            QVERIFY(box(e, 12)->isReadOnly());
            QVERIFY(e.Edit2->isReadOnly());
            // Left as an operator might leave it; the next opening starts afresh.
            e.TreeView1->choose("大班", "王明");
            pick(e, "全托");
            e.Memo1->setPlainText("x");
            e.DateEdit1->setText("2024-05-01");
        });
        d.t.insert("班级", {{"班级名称", "托班"}});
        d.t.insert("收费标准", {{"标准名称", "寒假班"}});
        d.atDesk([&](TyesfsForm& e) {
            QCOMPARE(e.TreeView1->topLevelItemCount(), 4);
            QCOMPARE(e.ComboBox1->count(), 3);
            QCOMPARE(e.ComboBox1->currentIndex(), -1);
            QVERIFY(e.Edit1->text().isEmpty() && e.Edit2->text().isEmpty() && e.chosenClass().isEmpty());
            QCOMPARE(e.Memo1->toPlainText(), QStringLiteral("幼儿收费"));
            QCOMPARE(e.DateEdit1->text(), QStringLiteral("2024-05-17"));
            QCOMPARE(box(e, 12)->text(), QStringLiteral("0.00"));
        });
        QVERIFY(d.t.messages.log.isEmpty());
    }

    // Two computers on one database: a fee booked at the first's desk is stored exactly and shows in
    // the second's list when it next looks, and a booking the second makes shows on the first.
    void twoComputersBookIntoOneDatabase() {
        Desk d;
        FixedClock clock(QDate(2024, 5, 17));
        RecordingMessages messages;
        ScriptedModalHost modal;
        ScriptedFileChooser files;
        CapturingPreviewHost preview;
        DMForm dm;
        dm.openDatabase(d.t.source());
        AppContext ctx(dm, clock, messages, modal, files, preview, d.t.paths);
        ctx.session.setOperator(QStringLiteral("超级用户"));
        FeeWindows second(ctx);
        QVERIFY(second.yesf->prepare());
        QCOMPARE(dm.ADODS_yestf.recordCount(), 0);

        d.atDesk([&](TyesfsForm& e) {
            QVERIFY(e.TreeView1->choose("大班", "王明"));
            pick(e, "全托");
            e.BitBtn1->click();
        });
        QCOMPARE(d.row(),
                 QStringLiteral(
                     "2024-05-17|120000|大班|001|王明|10000|60000|5000|0|0|4999|0|40001|0|0|0|幼儿收费"));
        QVERIFY(second.yesf->prepare());
        QCOMPARE(dm.ADODS_yestf.recordCount(), 1);
        QCOMPARE(dm.ADODS_yestf.field("合计金额").value<Money>(), Money::fromCents(120000));

        Booking b;
        b.date = QDate(2024, 5, 17);
        b.className = QStringLiteral("小班");
        b.number = QStringLiteral("002");
        b.name = QStringLiteral("李红");
        for (int i = 0; i < 10; ++i)
            b.items << Money::fromCents(i == 1 ? 50001 : 0);
        b.total = fees::total(b.items, b.refund);
        const qint64 key = fees::book(dm, b);
        QVERIFY(d.w.yesf->prepare());
        QCOMPARE(d.t.dm.ADODS_yestf.recordCount(), 2);
        QVERIFY(d.t.dm.ADODS_yestf.locate("编号", key));
        QCOMPARE(d.t.dm.ADODS_yestf.field("合计金额").value<Money>(), Money::fromCents(50001));
        QVERIFY(messages.log.isEmpty());
    }

    // 1200.00 of items less 200.00 refunded: 1000.00 booked and printed as 壹仟元整, the note that it
    // is in once the receipt is closed; then the next child takes the same amounts.
    void bookingPrintsItsReceiptAndWaitsForTheNext() {
        Desk d;
        d.t.preview.holdOpen = true;
        QList<PageStore> receipts;
        d.atDesk([&](TyesfsForm& e) {
            // The second 王明, in 小班: the class is the clicked node's, the number the first row's.
            QVERIFY(e.TreeView1->choose("小班", "王明"));
            QCOMPARE(e.Edit2->text(), QStringLiteral("王明"));
            QCOMPARE(e.Edit1->text(), QStringLiteral("001"));
            QCOMPARE(e.chosenClass(), QStringLiteral("小班"));
            pick(e, "全托");
            QCOMPARE(box(e, 1)->text(), QStringLiteral("100.00"));
            QCOMPARE(box(e, 8)->text(), QStringLiteral("400.01"));
            QCOMPARE(box(e, 12)->text(), QStringLiteral("1200.00"));
            box(e, 11)->setText("200");
            QCOMPARE(box(e, 12)->text(), QStringLiteral("1000.00"));
            e.BitBtn1->click();
            QVERIFY(e.isVisible()); // the desk stays for the next child
            QCOMPARE(d.t.preview.captured.size(), 1);
            QVERIFY(d.t.messages.log.isEmpty());
            d.t.preview.closeAll();

            QCOMPARE(d.t.messages.log.size(), 1);
            QCOMPARE(d.t.messages.log[0].kind, QStringLiteral("info"));
            QCOMPARE(d.t.messages.log[0].title, QStringLiteral("提示信息"));
            QCOMPARE(d.t.messages.log[0].text, QStringLiteral("已成功录入 王明 幼儿收退费！"));
            QVERIFY(e.Edit1->text().isEmpty() && e.Edit2->text().isEmpty() && e.chosenClass().isEmpty());
            QCOMPARE(e.ComboBox1->currentText(), QStringLiteral("全托"));
            QCOMPARE(box(e, 11)->text(), QStringLiteral("200"));
            QCOMPARE(box(e, 12)->text(), QStringLiteral("1000.00"));

            // The next child, the same amounts.
            QVERIFY(e.TreeView1->choose("小班", "李红"));
            e.BitBtn1->click();
            receipts = d.t.preview.captured;
        });
        QCOMPARE(d.t.count("幼儿收退费"), 2);
        QCOMPARE(d.row("[学生姓名]='王明'"),
                 QStringLiteral(
                     "2024-05-17|100000|小班|001|王明|10000|60000|5000|0|0|4999|0|40001|0|0|20000|幼儿收费"));
        QCOMPARE(d.row("[学生姓名]='李红'"),
                 QStringLiteral(
                     "2024-05-17|100000|小班|002|李红|10000|60000|5000|0|0|4999|0|40001|0|0|20000|幼儿收费"));
        // Both rows are in the list behind the desk.
        QCOMPARE(d.t.dm.ADODS_yestf.recordCount(), 2);

        QCOMPARE(receipts.size(), 2);
        const Page& p = receipts[0].pages.first();
        QCOMPARE(receipts[0].title, QStringLiteral("幼儿收退费报表"));
        QCOMPARE(p.sizeMm, QSizeF(210, 93));
        QCOMPARE(textOf(p, "title"), QStringLiteral("阳光幼儿园专用收据"));
        QCOMPARE(textOf(p, "date"), QStringLiteral("2024-05-17"));
        QCOMPARE(textOf(p, "payer"), QStringLiteral("今收到  王明  交来："));
        QCOMPARE(amountsOf(p), (QStringList{"100.00", "600.00", "50.00", "0.00", "0.00", "49.99", "0.00",
                                            "400.01", "0.00", "0.00", "200.00"}));
        QCOMPARE(textOf(p, "capitals"), QStringLiteral("壹仟元整"));
        QCOMPARE(textOf(p, "total"), QStringLiteral("1000.00"));
        QCOMPARE(p.texts("label"),
                 (QStringList{"日期：", "管理费：", "保教费：", "保健费：", "体检费：", "伙食预交费：",
                              "生活用品费：", "书本费：", "伙食费：", "接送费：", "其它费用：",
                              "另：退还给该幼儿：", "合计（大写）", "总计：", "单位（盖章）", "经手人：",
                              "核准："}));
        QCOMPARE(textOf(receipts[1].pages.first(), "payer"), QStringLiteral("今收到  李红  交来："));
    }

    void refundAboveTheFeesBooksANegativeTotal() {
        Desk d;
        QString capitals, total;
        d.atDesk([&](TyesfsForm& e) {
            e.TreeView1->choose("大班", "王明");
            box(e, 11)->setText("900.50"); // the refund stays when a standard is chosen
            pick(e, "半托");
            QCOMPARE(box(e, 11)->text(), QStringLiteral("900.50"));
            QCOMPARE(box(e, 12)->text(), QStringLiteral("-100.50"));
            e.BitBtn1->click();
            const Page& p = d.t.preview.captured.last().pages.first();
            capitals = textOf(p, "capitals");
            total = textOf(p, "total");
        });
        QCOMPARE(d.t.scalar("select [合计金额] from [幼儿收退费]").value<Money>(), Money::fromCents(-10050));
        QCOMPARE(capitals, QStringLiteral("负壹佰元伍角"));
        QCOMPARE(total, QStringLiteral("-100.50"));
    }

    // Nothing is written, no receipt, no success message; the boxes keep what the operator typed.
    void refusedBookings_data() {
        QTest::addColumn<QString>("child");
        QTest::addColumn<QString>("standard");
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("engineRefuses");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no child") << ""
                                  << "全托"
                                  << "2024-05-17" << false << "info"
                                  << "请点击左框班级名称，选择交费幼儿！"
                                  << "Edit2";
        QTest::newRow("no standard") << "李红"
                                     << ""
                                     << "2024-05-17" << false << "error"
                                     << "收费标准不能为空！"
                                     << "ComboBox1";
        const QString badDate = "“收费日期”不是有效的日期，请按“年-月-日”（如 2024-05-17）输入！";
        QTest::newRow("no such day") << "李红"
                                     << "全托"
                                     << "2024-02-30" << false << "error" << badDate << "DateEdit1";
        QTest::newRow("not a date") << "李红"
                                    << "全托"
                                    << "五月" << false << "error" << badDate << "DateEdit1";
        QTest::newRow("empty date") << "李红"
                                    << "全托"
                                    << "" << false << "error"
                                    << "请输入收费日期（按“年-月-日”，如 2024-05-17）！"
                                    << "DateEdit1";
        QTest::newRow("insert refused") << "李红"
                                        << "全托"
                                        << "2024-05-17" << true << "error"
                                        << "磁盘已满"
                                        << "";
    }
    void refusedBookings() {
        QFETCH(QString, child);
        QFETCH(QString, standard);
        QFETCH(QString, date);
        QFETCH(bool, engineRefuses);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        Desk d;
        d.t.insert("幼儿收退费", {{"日期", "2024-05-02"}, {"学生姓名", "早到"}, {"合计金额", 1}});
        if (engineRefuses) d.t.refuse("insert", "幼儿收退费", "磁盘已满");
        d.atDesk([&](TyesfsForm& e) {
            if (!child.isEmpty()) e.TreeView1->choose("小班", child);
            if (!standard.isEmpty()) pick(e, standard);
            e.DateEdit1->setText(date);
            e.BitBtn1->click();
            QVERIFY(e.isVisible());
            if (!focus.isEmpty()) QCOMPARE(e.focusWidget()->objectName(), focus);
            QCOMPARE(e.Edit2->text(), child);
            QCOMPARE(e.chosenClass(), child.isEmpty() ? QString() : QStringLiteral("小班"));
            QCOMPARE(box(e, 12)->text(),
                     standard.isEmpty() ? QStringLiteral("0.00") : QStringLiteral("1200.00"));
            QCOMPARE(e.DateEdit1->text(), date);
        });
        QCOMPARE(d.t.count("幼儿收退费"), 1);
        QVERIFY(d.t.preview.captured.isEmpty());
        QCOMPARE(d.t.messages.log.size(), 1);
        QCOMPARE(d.t.messages.log[0].kind, kind);
        QCOMPARE(d.t.messages.log[0].title, QStringLiteral("提示信息"));
        QVERIFY2(d.t.messages.log[0].text.contains(message), qPrintable(d.t.messages.log[0].text));
        // The list behind the desk still shows what it showed.
        QVERIFY(d.t.dm.ADODS_yestf.isOpen());
        QCOMPARE(d.t.dm.ADODS_yestf.recordCount(), 1);
    }

    // A press on a class, on a class without children or outside any node changes nothing.
    void onlyAChildNodeChooses() {
        Desk d;
        d.atDesk([&](TyesfsForm& e) {
            PickTree* tree = e.TreeView1;
            tree->expandAll();
            e.TreeView1->choose("大班", "王明");
            const auto click = [&](QTreeWidgetItem* item) {
                const QPoint at =
                    item ? tree->visualItemRect(item).center() : QPoint(5, tree->viewport()->height() - 3);
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
            };
            click(tree->topLevelItem(2)); // 小班
            click(tree->topLevelItem(1)); // 中班, no children
            click(nullptr);               // below the last node
            QCOMPARE(e.Edit2->text(), QStringLiteral("王明"));
            QCOMPARE(e.Edit1->text(), QStringLiteral("001"));
            QCOMPARE(e.chosenClass(), QStringLiteral("大班"));
            click(tree->topLevelItem(2)->child(0)); // 李红, by the mouse
            QCOMPARE(e.Edit2->text(), QStringLiteral("李红"));
            QCOMPARE(e.Edit1->text(), QStringLiteral("002"));
            QCOMPARE(e.chosenClass(), QStringLiteral("小班"));
        });
        QVERIFY(d.t.messages.log.isEmpty());
    }

    void childWithoutRegisterRowGetsNoNumber() {
        Desk d;
        d.atDesk([&](TyesfsForm& e) {
            e.TreeView1->choose("大班", "王明");
            d.t.dm.mainADOC.exec("delete from [学生档案] where [姓名]='李红'");
            e.TreeView1->choose("小班", "李红"); // still in the tree read at the opening
            QCOMPARE(e.Edit1->text(), QString());
            e.Edit1->setText(" 099 "); // the operator may type it
            pick(e, "半托");
            e.BitBtn1->click();
        });
        QCOMPARE(d.t.scalar("select [学号] from [幼儿收退费]").toString(), QStringLiteral("099"));
    }

    void printWithNothingChosenSavesNothing() {
        Desk d;
        d.atDesk([&](TyesfsForm& e) { e.BitBtn2->click(); });
        QCOMPARE(d.t.count("幼儿收退费"), 0);
        QVERIFY(d.t.messages.log.isEmpty());
        QCOMPARE(d.t.preview.captured.size(), 1);
        const Page& p = d.t.preview.captured[0].pages.first();
        QCOMPARE(textOf(p, "payer"), QStringLiteral("今收到    交来："));
        QCOMPARE(amountsOf(p), QStringList(11, "0.00"));
        QCOMPARE(textOf(p, "capitals"), QStringLiteral("零元整"));
        QCOMPARE(textOf(p, "total"), QStringLiteral("0.00"));
        QCOMPARE(textOf(p, "date"), QStringLiteral("2024-05-17"));
    }

    void printShowsTheBoxesAsTheyStand() {
        Desk d;
        d.atDesk([&](TyesfsForm& e) {
            e.TreeView1->choose("小班", "李红");
            pick(e, "全托");
            box(e, 5)->setText("0.05");
            e.DateEdit1->setText("2024-5-9"); // as shown, not yet written out
            e.BitBtn2->click();
        });
        QCOMPARE(d.t.count("幼儿收退费"), 0);
        const Page& p = d.t.preview.captured[0].pages.first();
        QCOMPARE(textOf(p, "date"), QStringLiteral("2024-5-9"));
        QCOMPARE(textOf(p, "payer"), QStringLiteral("今收到  李红  交来："));
        QCOMPARE(amountsOf(p)[4], QStringLiteral("0.05"));
        QCOMPARE(textOf(p, "capitals"), QStringLiteral("壹仟贰佰元零伍分"));
    }

    void standardButtonOpensTheStandards() {
        Desk d;
        int opened = 0;
        QObject::connect(&d.desk(), &TyesfsForm::standardsWanted, [&] { ++opened; });
        d.atDesk([&](TyesfsForm& e) {
            QCOMPARE(e.SpeedButton1->toolTip(), QStringLiteral("收费标准设置"));
            d.t.insert("收费标准", {{"标准名称", "新标准"}});
            e.SpeedButton1->click();
            QCOMPARE(e.ComboBox1->count(), 3); // the new standard is there when the register closes
        });
        QCOMPARE(opened, 1);
    }

    // Every amount a box takes, and a total of ten of them less a refund, prints whole in its
    // cell: on the rendered page the figure's ink lies inside the cell, nothing of it clipped.
    void receiptFiguresPrintWhole_data() {
        QTest::addColumn<qint64>("item");  // cents, in each of the ten items and the refund
        QTest::addColumn<qint64>("total"); // cents
        QTest::newRow("ordinary") << qint64(120000) << qint64(1080000);
        QTest::newRow("ten million") << qint64(1000000000) << qint64(9000000000);
        QTest::newRow("largest amounts") << qint64(9999999999) << qint64(89999999991);
        QTest::newRow("largest refund") << qint64(9999999999) << qint64(-9999999999);
        QTest::newRow("largest total") << qint64(9999999999) << qint64(99999999990);
        QTest::newRow("negative total") << qint64(9999999999) << qint64(-99999999999);
    }
    void receiptFiguresPrintWhole() {
        QFETCH(qint64, item);
        QFETCH(qint64, total);
        const Money amount = Money::fromCents(item);
        const Receipt r{"阳光幼儿园", "2024-05-17",           "欧阳娜娜", QList<Money>(10, amount),
                        amount,       Money::fromCents(total)};
        const auto pages = TyestfreportForm::layout(r);
        QVERIFY(pages);
        QCOMPARE(printchecks::faults(*pages), QStringList());
        const Page& p = pages->pages.first();
        int figures = 0;
        for (const PageItem& i : p.items) {
            if (i.role != "amount" && i.role != "total" && i.role != "capitals") continue;
            ++figures;
            QRectF ink;
            QVERIFY2(printchecks::inkInsideItsBox(p, i, &ink),
                     qPrintable(QStringLiteral("%1: ink %2..%3 mm, cell %4..%5 mm")
                                    .arg(i.text)
                                    .arg(ink.left())
                                    .arg(ink.right())
                                    .arg(i.rect.left())
                                    .arg(i.rect.right())));
        }
        QCOMPARE(figures, 13);
        QCOMPARE(textOf(p, "total"), Money::fromCents(total).toString());
    }

    void receiptFrameHoldsEverythingFromThePayerToTheSignatures() {
        Receipt r{"幼儿园",
                  "2024-05-17",
                  "张三",
                  QList<Money>(10, Money::fromCents(123456789)),
                  Money::fromCents(1),
                  Money::fromCents(-99999999999)};
        const auto pages = TyestfreportForm::layout(r);
        QVERIFY(pages);
        const Page& p = pages->pages.first();
        const QList<PageItem> frame = p.itemsOf("frame");
        QCOMPARE(frame.size(), 1);
        const QRectF f = frame[0].rect;
        QVERIFY(QRectF(10, 10, 190, 73).contains(f));
        const auto inside = [](const QRectF& area, const PageItem& i) {
            if (i.kind == PageItem::Kind::Line)
                return area.adjusted(0, -0.01, 0, 0.01).contains(i.rect.topLeft()) &&
                       area.adjusted(0, -0.01, 0, 0.01).contains(i.rect.bottomRight());
            return area.contains(i.rect);
        };
        for (const PageItem& i : p.items) {
            QVERIFY2(inside(QRectF(10, 10, 190, 73), i), qPrintable(i.text));
            if (i.role == "title" || i.role == "date" || i.text == "日期：" || i.role == "frame") continue;
            QVERIFY2(inside(f, i), qPrintable(i.text));
        }
        QCOMPARE(textOf(p, "capitals"), QStringLiteral("负玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"));
        QCOMPARE(textOf(p, "total"), QStringLiteral("-999999999.99"));
    }
};

class FeeListTest : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheMonthAndQueries() {
        Desk d;
        const struct {
            const char* day;
            const char* cls;
            const char* name;
        } rows[] = {{"2024-04-30", "大班", "王明"}, {"2024-05-01", "大班", "李明"},
                    {"2024-05-10", "小班", "张红"}, {"2024-05-17", "大班", "明_%"},
                    {"2024-05-18", "小班", "赵明"}, {"2024-06-01", "小班", "钱明"}};
        for (const auto& r : rows)
            d.t.insert("幼儿收退费", {{"日期", r.day},
                                      {"班级名称", QString::fromUtf8(r.cls)},
                                      {"学生姓名", QString::fromUtf8(r.name)},
                                      {"合计金额", "10.00"}});
        TyesfForm& l = *d.w.yesf;
        QVERIFY(l.prepare());
        Dataset& ds = d.t.dm.ADODS_yestf;
        const auto shown = [&] {
            QStringList out;
            for (int i = 0; i < ds.recordCount(); ++i)
                out << ds.value(i, ds.fieldIndex("学生姓名")).toString();
            return out;
        };
        QCOMPARE(l.windowTitle(), QStringLiteral("幼儿收退费"));
        QCOMPARE(ds.filter().text(), QStringLiteral("[日期]>='2024-05-01' and [日期]<='2024-05-17'"));
        QCOMPARE(shown(), (QStringList{"李明", "张红", "明_%"}));
        QCOMPARE(l.ComboBox1->itemText(0), QStringLiteral("所有班级"));
        QCOMPARE(l.ComboBox1->count(), 4);
        QCOMPARE(l.findChild<DateEdit*>("DateEdit1")->text(), QStringLiteral("2024-05-01"));
        QCOMPARE(l.findChild<DateEdit*>("DateEdit2")->text(), QStringLiteral("2024-05-17"));
        QVERIFY(l.grid()->isColumnHidden(ds.fieldIndex("编号")));
        // Only the period is read: the rest of the history stays on disk.
        QCOMPARE(ds.loadFilter().text(), ds.filter().text());

        l.ComboBox1->setCurrentText("大班");
        l.BitBtn1->click();
        QCOMPARE(shown(), (QStringList{"李明", "明_%"}));
        l.Edit1->setText(" _% ");
        l.BitBtn1->click();
        QCOMPARE(shown(), QStringList{"明_%"}); // taken literally
        l.ComboBox1->setCurrentIndex(0);
        l.Edit1->setText("明");
        l.findChild<DateEdit*>("DateEdit1")->setText("2024-04-30");
        l.findChild<DateEdit*>("DateEdit2")->setText("2024-06-01");
        l.BitBtn1->click();
        QCOMPARE(shown(), (QStringList{"王明", "李明", "明_%", "赵明", "钱明"}));
        QVERIFY(d.t.messages.log.isEmpty());

        // Leaving switches the filter off and closes the bookings.
        press(l, "SpeedButton6");
        QVERIFY(!ds.isOpen());
        QVERIFY(!ds.isFiltered());
    }

    void deleteAsksFirst() {
        Desk d;
        d.t.insert("幼儿收退费", {{"日期", "2024-05-03"}, {"学生姓名", "甲"}, {"合计金额", 1}});
        d.t.insert("幼儿收退费", {{"日期", "2024-05-04"}, {"学生姓名", "乙"}, {"合计金额", 2}});
        TyesfForm& l = *d.w.yesf;
        QVERIFY(l.prepare());
        d.t.dm.ADODS_yestf.moveTo(1);
        d.t.messages.answers = {false, true};
        press(l, "SpeedButton2");
        QCOMPARE(d.t.count("幼儿收退费"), 2);
        press(l, "SpeedButton2");
        QCOMPARE(d.t.count("幼儿收退费"), 1);
        QCOMPARE(d.t.scalar("select [学生姓名] from [幼儿收退费]").toString(), QStringLiteral("甲"));
        QCOMPARE(d.t.messages.log[0].title, QStringLiteral("删除"));
        QCOMPARE(d.t.messages.texts(), (QStringList{"您确定删除本记录吗？", "您确定删除本记录吗？"}));
    }

    void emptyListIsSilent() {
        Desk d;
        TyesfForm& l = *d.w.yesf;
        press(l, "SpeedButton2"); // closed
        press(l, "SpeedButton3");
        QVERIFY(l.prepare());
        press(l, "SpeedButton2"); // empty
        press(l, "SpeedButton3");
        QVERIFY(d.t.messages.log.isEmpty());
        QVERIFY(d.t.preview.captured.isEmpty());
    }

    // The stored total as stored, the date as yyyy-mm-dd; the same receipt as at the desk.
    void receiptAgainFromTheStoredRow() {
        Desk d;
        d.t.insert("幼儿收退费", {{"日期", "2024-05-03"},
                                  {"合计金额", "999.99"},
                                  {"班级名称", "大班"},
                                  {"学号", "001"},
                                  {"学生姓名", "王明"},
                                  {"管理费", "1200"},
                                  {"退费", "0.01"}});
        TyesfForm& l = *d.w.yesf;
        QVERIFY(l.prepare());
        press(l, "SpeedButton3");
        QCOMPARE(d.t.preview.captured.size(), 1);
        const Page& p = d.t.preview.captured[0].pages.first();
        QCOMPARE(textOf(p, "title"), QStringLiteral("阳光幼儿园专用收据"));
        QCOMPARE(textOf(p, "date"), QStringLiteral("2024-05-03"));
        QCOMPARE(textOf(p, "payer"), QStringLiteral("今收到  王明  交来："));
        QCOMPARE(amountsOf(p), (QStringList{"1200.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00",
                                            "0.00", "0.00", "0.01"}));
        QCOMPARE(textOf(p, "capitals"), QStringLiteral("玖佰玖拾玖元玖角玖分"));
        QCOMPARE(textOf(p, "total"), QStringLiteral("999.99"));
        QVERIFY(d.t.messages.log.isEmpty());

        // A booking made at the desk prints again just as it printed then.
        d.atDesk([&](TyesfsForm& e) {
            e.TreeView1->choose("小班", "李红");
            pick(e, "全托");
            box(e, 11)->setText("0.99");
            e.Memo1->setPlainText("  预交  ");
            e.BitBtn1->click();
        });
        QCOMPARE(d.t.scalar("select [备注] from [幼儿收退费] where [学生姓名]='李红'").toString(),
                 QStringLiteral("预交"));
        QVERIFY(d.t.dm.ADODS_yestf.locate("学生姓名", "李红"));
        press(l, "SpeedButton3");
        QCOMPARE(d.t.preview.captured.size(), 3);
        const Page& atDesk = d.t.preview.captured[1].pages.first();
        const Page& again = d.t.preview.captured[2].pages.first();
        QCOMPARE(again.texts(), atDesk.texts());
        QCOMPARE(textOf(again, "capitals"), QStringLiteral("壹仟壹佰玖拾玖元零壹分"));
    }

    void summaryOfTheBookingsShown() {
        Desk d;
        const struct {
            const char* day;
            const char* cls;
            const char* total;
            const char* refund;
        } rows[] = {{"2024-05-02", "大班", "1000.00", "200.00"},
                    {"2024-05-03", "小班", "-100.50", "900.50"},
                    {"2024-05-04", "大班", "0.01", "0"},
                    {"2024-04-04", "大班", "77.00", "0"}};
        for (const auto& r : rows)
            d.t.insert("幼儿收退费", {{"日期", r.day},
                                      {"班级名称", QString::fromUtf8(r.cls)},
                                      {"学号", "007"},
                                      {"学生姓名", "王明"},
                                      {"合计金额", r.total},
                                      {"保教费", "1200"},
                                      {"退费", r.refund}});
        TyesfForm& l = *d.w.yesf;
        QVERIFY(l.prepare());
        press(l, "SpeedButton4");
        l.ComboBox1->setCurrentText("大班");
        l.BitBtn1->click();
        press(l, "SpeedButton4");
        l.ComboBox1->setCurrentText("中班");
        l.BitBtn1->click();
        press(l, "SpeedButton4");
        QCOMPARE(d.t.preview.captured.size(), 3);

        const PageStore& all = d.t.preview.captured[0];
        QCOMPARE(all.title, QStringLiteral("幼儿收费退费报表"));
        const Page& p = all.pages.first();
        QCOMPARE(p.orientation(), QPageLayout::Portrait);
        QCOMPARE(textOf(p, "title"), QStringLiteral("幼儿收费退费报表"));
        QCOMPARE(textOf(p, "leftHeader"), QStringLiteral("班级名称：所有班级"));
        QCOMPARE(textOf(p, "rightHeader"), QStringLiteral("打印时间：2024-05-17  "));
        QCOMPARE(p.texts("header"),
                 (QStringList{"日期", "金额", "学号", "姓名", "管理", "保教", "保健", "体检", "伙食预交",
                              "生活用品", "书本", "伙食", "接送", "其它", "退费"}));
        const QList<QStringList> lines = p.detailRows();
        QCOMPARE(lines.size(), 3);
        // Fifteen columns on portrait paper, each value on one line of small type.
        for (const PageItem& i : p.itemsOf("detail"))
            if (i.kind == PageItem::Kind::Text) {
                QCOMPARE(i.fontPt, 7.5);
                QVERIFY2(i.lines.size() <= 1, qPrintable(i.text));
            }
        QCOMPARE(lines[1], (QStringList{"2024-05-03", "-100.50", "007", "王明", "", "1200.00", "", "", "", "",
                                        "", "", "", "", "900.50"}));
        Money column;
        for (const QStringList& line : lines)
            column += *Money::parse(line[1]);
        QCOMPARE(p.texts("summary").join(""), "合计金额：" + column.toString());
        QCOMPARE(column, Money::fromCents(89951));

        const Page& big = d.t.preview.captured[1].pages.first();
        QCOMPARE(textOf(big, "leftHeader"), QStringLiteral("班级名称：大班"));
        QCOMPARE(big.detailRows().size(), 2);
        QCOMPARE(big.texts("summary").join(""), QStringLiteral("合计金额：1000.01"));

        const Page& none = d.t.preview.captured[2].pages.first();
        QCOMPARE(none.detailRows().size(), 0);
        QCOMPARE(none.texts("header").size(), 15);
        QCOMPARE(none.texts("summary").join(""), QStringLiteral("合计金额：0.00"));
    }

    // A month where a hundred children paid 1,200.00 and ten were refunded 3,000.00: every amount,
    // date and student number on one line, the sum whole, right-aligned under "金额".
    void summaryPrintsEveryFigureWhole() {
        Desk d;
        for (int i = 0; i < 110; ++i) {
            const bool refund = i >= 100;
            d.t.insert("幼儿收退费",
                       {{"日期", QStringLiteral("2024-05-%1").arg(1 + i % 17, 2, 10, QLatin1Char('0'))},
                        {"班级名称", "大班"},
                        {"学号", QString::number(202200001 + i % 100)},
                        {"学生姓名", "欧阳娜娜"},
                        {"合计金额", refund   ? "-3000.00"
                                     : i == 7 ? "88888.88"
                                              : "1200.00"},
                        {"保教费", refund   ? "0"
                                   : i == 7 ? "88888.88"
                                            : "1200"},
                        {"退费", refund ? "3000" : "0"}});
        }
        TyesfForm& l = *d.w.yesf;
        QVERIFY(l.prepare());
        press(l, "SpeedButton4");
        const PageStore& s = d.t.preview.captured.first();
        QCOMPARE(printchecks::faults(s), QStringList());
        int rows = 0;
        for (const Page& p : s.pages) {
            rows += int(p.detailRows().size());
            for (const PageItem& i : p.itemsOf("detail"))
                if (i.kind == PageItem::Kind::Text) QVERIFY2(i.lines.size() <= 1, qPrintable(i.text));
        }
        QCOMPARE(rows, 110);
        const Page& last = s.pages.last();
        QCOMPARE(last.texts("summary"), (QStringList{"合计金额：", "177688.88"}));
        const PageItem amount = s.pages.first().itemsOf("header").at(2); // the box of "金额"
        for (const PageItem& i : last.itemsOf("summary"))
            if (i.kind == PageItem::Kind::Text && i.column == 1)
                QVERIFY(qAbs(i.rect.right() + 1 - amount.rect.right()) < 0.01);
    }

    void exportWritesTheBookingsShown() {
        Desk d;
        d.t.insert("幼儿收退费",
                   {{"日期", "2024-05-03"}, {"学生姓名", "甲"}, {"合计金额", "12.50"}, {"班级名称", "大班"}});
        d.t.insert("幼儿收退费", {{"日期", "2024-04-03"}, {"学生姓名", "乙"}, {"合计金额", 1}});
        TyesfForm& l = *d.w.yesf;
        QVERIFY(l.prepare());
        const QString path = d.t.folder() + "/fees.csv";
        d.t.files.answers = {path};
        press(l, "SpeedButton5");
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines =
            QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].startsWith("日期,合计金额,班级名称,学号,学生姓名,管理费"));
        QVERIFY2(lines[1].startsWith("2024-05-03,12.50,大班,,甲,"), qPrintable(lines[1]));
    }
};

TAZUVE_TEST(FeeDeskTest)
TAZUVE_TEST(FeeListTest)
#include "tst_fees.moc"
