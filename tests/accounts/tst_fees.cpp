/*
 * Exercises the fee desk, the dialog in which an operator picks a child and a fee standard, books
 * the amounts and prints a receipt. Most tests pass a handler to atDesk, which runs it while the
 * desk is open, and afterwards compare the stored row, the list behind the desk, the messages and
 * the captured receipts. The last tests skip the desk and hand a Receipt straight to the layout to
 * check that extreme amounts fit the paper. Boxes 1 to 10 are the items, box 11 is the refund and
 * box 12 the read-only total.
 */
#include "FeeFixture.h"
#include "PrintChecks.h"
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

using namespace feetest;

// Where a standard is picked, 全托 adds up to 1200.00 and 半托 to 800.00; most of the expected totals
// follow from these two sums.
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
            // 中班 has no children but still gets its node; 小班 has two, the second of them a
            // namesake of the 王明 in 大班.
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
        // Added between the two openings, so the counts rise from 3 to 4 classes and from 2 to 3
        // standards only if the desk reads both tables again.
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
        // The second computer is put together by hand: its own clock, messages, dialogs, data
        // module and windows. It shares nothing with the first but the data source and the paths.
        FixedClock clock(QDate(2024, 5, 17));
        RecordingMessages messages;
        ScriptedModalHost modal;
        ScriptedFileChooser files;
        CapturingPreviewHost preview;
        DMForm dm;
        // Opened before the context and the windows are built on it.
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
        // The order is date, total in cents, class, number, name, ten items, refund, remark. The
        // items 10000 + 60000 + 5000 + 4999 + 40001 give the 120000.
        QCOMPARE(d.row(),
                 QStringLiteral(
                     "2024-05-17|120000|大班|001|王明|10000|60000|5000|0|0|4999|0|40001|0|0|0|幼儿收费"));
        // The second list does not follow the database by itself; preparing it again is what reads
        // the new row.
        QVERIFY(second.yesf->prepare());
        QCOMPARE(dm.ADODS_yestf.recordCount(), 1);
        QCOMPARE(dm.ADODS_yestf.field("合计金额").value<Money>(), Money::fromCents(120000));

        Booking b;
        b.date = QDate(2024, 5, 17);
        b.className = QStringLiteral("小班");
        b.number = QStringLiteral("002");
        b.name = QStringLiteral("李红");
        // A single item of 500.01, the odd cent showing that the amount is stored without
        // rounding.
        for (int i = 0; i < 10; ++i)
            b.items << Money::fromCents(i == 1 ? 50001 : 0);
        b.total = bookitems::total(b);
        // Books through the second data module without a dialog. The returned key is then used to
        // find the row from the first computer.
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
        // Keeps the preview open after the click, so the test can see that the success message has
        // not come yet; it appears once closeAll() shuts the receipt.
        d.t.preview.holdOpen = true;
        // Declared outside the handler, because the pages are examined after the desk has closed.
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
            // The total follows the refund at once: 1200.00 - 200 = 1000.00.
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
            // After a booking the child is cleared, so a second click cannot book the same child
            // by accident, while the standard and the amounts stay for the next one.
            QVERIFY(e.Edit1->text().isEmpty() && e.Edit2->text().isEmpty() && e.chosenClass().isEmpty());
            QCOMPARE(e.ComboBox1->currentText(), QStringLiteral("全托"));
            // The box keeps the text as it was typed and is not rewritten as 200.00.
            QCOMPARE(box(e, 11)->text(), QStringLiteral("200"));
            QCOMPARE(box(e, 12)->text(), QStringLiteral("1000.00"));

            // The next child, the same amounts.
            QVERIFY(e.TreeView1->choose("小班", "李红"));
            e.BitBtn1->click();
            receipts = d.t.preview.captured;
        });
        QCOMPARE(d.t.count("幼儿收退费"), 2);
        // The refund is stored as a positive 20000 and already taken off in the total of 100000.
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
            // Typed before the standard is picked: 800.00 of items less 900.50 gives -100.50.
            // Picking a standard fills the items and must not reset the refund.
            box(e, 11)->setText("900.50"); // the refund stays when a standard is chosen
            pick(e, "半托");
            QCOMPARE(box(e, 11)->text(), QStringLiteral("900.50"));
            QCOMPARE(box(e, 12)->text(), QStringLiteral("-100.50"));
            e.BitBtn1->click();
            const Page& p = d.t.preview.captured.last().pages.first();
            capitals = textOf(p, "capitals");
            total = textOf(p, "total");
        });
        // The negative total is stored with its sign, and the capitals put 负 in front of the
        // amount.
        QCOMPARE(d.t.scalar("select [合计金额] from [幼儿收退费]").value<Money>(), Money::fromCents(-10050));
        QCOMPARE(capitals, QStringLiteral("负壹佰元伍角"));
        QCOMPARE(total, QStringLiteral("-100.50"));
    }

    // Nothing is written, no receipt, no success message; the boxes keep what the operator typed.
    void refusedBookings_data() {
        // An empty child or standard means that none is chosen. With engineRefuses the form is
        // valid but the insert itself fails, and an empty focus means that the focus is not
        // checked.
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
        // A day that does not exist and a text that is no date share this message; an empty box
        // has one of its own.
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
        // One booking is there beforehand, so the list behind the desk has a row to keep and a
        // refused booking must leave the count at 1.
        d.t.insert("幼儿收退费", {{"日期", "2024-05-02"}, {"学生姓名", "早到"}, {"合计金额", 1}});
        // Set up before the desk opens, so that the insert behind the click fails with this text.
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
            // The total stays as the standard left it, which shows that a refusal does not clear
            // the amounts.
            QCOMPARE(box(e, 12)->text(),
                     standard.isEmpty() ? QStringLiteral("0.00") : QStringLiteral("1200.00"));
            QCOMPARE(e.DateEdit1->text(), date);
        });
        QCOMPARE(d.t.count("幼儿收退费"), 1);
        QVERIFY(d.t.preview.captured.isEmpty());
        QCOMPARE(d.t.messages.log.size(), 1);
        QCOMPARE(d.t.messages.log[0].kind, kind);
        QCOMPARE(d.t.messages.log[0].title, QStringLiteral("提示信息"));
        // Looks for the text inside the message, as a message may say more than the part given in
        // the table.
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
            // Nodes under a closed parent have no visible rectangle, so without this the click on
            // a child would miss it.
            tree->expandAll();
            // A child is chosen first; on an empty desk a press that wrongly cleared the choice
            // would go unnoticed.
            e.TreeView1->choose("大班", "王明");
            const auto click = [&](QTreeWidgetItem* item) {
                // Without an item the point lies 3 pixels above the lower edge of the tree, in the
                // blank space under the last node.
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
            // Fills the number with 001 first, so a number left over from the child before would
            // show up in the next check.
            e.TreeView1->choose("大班", "王明");
            // The register row goes while the desk is open, leaving a node in the tree that has no
            // number to look up.
            d.t.dm.mainADOC.exec("delete from [学生档案] where [姓名]='李红'");
            e.TreeView1->choose("小班", "李红"); // still in the tree read at the opening
            QCOMPARE(e.Edit1->text(), QString());
            e.Edit1->setText(" 099 "); // the operator may type it
            pick(e, "半托");
            e.BitBtn1->click();
        });
        // The typed number is stored without the spaces around it and with its leading zero.
        QCOMPARE(d.t.scalar("select [学号] from [幼儿收退费]").toString(), QStringLiteral("099"));
    }

    // The second button only prints: even with no child and no standard it gives a receipt of
    // zeros, without a message and without a stored row.
    void printWithNothingChosenSavesNothing() {
        Desk d;
        d.atDesk([&](TyesfsForm& e) { e.BitBtn2->click(); });
        QCOMPARE(d.t.count("幼儿收退费"), 0);
        QVERIFY(d.t.messages.log.isEmpty());
        QCOMPARE(d.t.preview.captured.size(), 1);
        const Page& p = d.t.preview.captured[0].pages.first();
        QCOMPARE(textOf(p, "payer"), QStringLiteral("今收到    交来："));
        // Ten items and the refund make eleven amounts.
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
            // Overwrites an item that the standard left at 0.00, so the total becomes 1200.05; the
            // capitals need a 零 for the missing tenths.
            box(e, 5)->setText("0.05");
            e.DateEdit1->setText("2024-5-9"); // as shown, not yet written out
            e.BitBtn2->click();
        });
        QCOMPARE(d.t.count("幼儿收退费"), 0);
        const Page& p = d.t.preview.captured[0].pages.first();
        // Printing takes the date as typed and does not pad it to 2024-05-09.
        QCOMPARE(textOf(p, "date"), QStringLiteral("2024-5-9"));
        QCOMPARE(textOf(p, "payer"), QStringLiteral("今收到  李红  交来："));
        QCOMPARE(amountsOf(p)[4], QStringLiteral("0.05"));
        QCOMPARE(textOf(p, "capitals"), QStringLiteral("壹仟贰佰元零伍分"));
    }

    void standardButtonOpensTheStandards() {
        Desk d;
        int opened = 0;
        // Connected before the desk opens, on the same form that atDesk then shows, so the click
        // inside is counted.
        QObject::connect(&d.desk(), &TyesfsForm::standardsWanted, [&] { ++opened; });
        d.atDesk([&](TyesfsForm& e) {
            QCOMPARE(e.SpeedButton1->toolTip(), QStringLiteral("收费标准设置"));
            // Stands in for the operator adding a standard in the register. It is inserted before
            // the click, as the desk reads the standards again when the signal returns.
            d.t.insert("收费标准", {{"标准名称", "新标准"}});
            e.SpeedButton1->click();
            QCOMPARE(e.ComboBox1->count(), 3); // the new standard is there when the register closes
        });
        QCOMPARE(opened, 1);
    }

    // Every amount a box takes, and a total of ten of them less a refund, prints whole in its
    // cell: on the rendered page the figure's ink lies inside the cell, nothing of it clipped.
    void receiptFiguresPrintWhole_data() {
        // The total is given apart from the items, as the layout prints both as they come. In the
        // first row ten items less the refund give 10800.00; the last row's total could not come
        // from its items and only tests the width.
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
        // The same amount fills all ten items and the refund, so every one of these cells is tried
        // with the widest figure.
        const Receipt r{"阳光幼儿园", "2024-05-17",           "欧阳娜娜", QList<Money>(10, amount),
                        amount,       Money::fromCents(total)};
        const auto pages = TyestfreportForm::layout(r);
        // The layout result can be empty, so it is checked before it is dereferenced.
        QVERIFY(pages);
        QCOMPARE(printchecks::faults(*pages), QStringList());
        const Page& p = pages->pages.first();
        int figures = 0;
        for (const PageItem& i : p.items) {
            if (i.role != "amount" && i.role != "total" && i.role != "capitals") continue;
            ++figures;
            // Receives the measured extent of the printed figure, which the failure message
            // compares with the cell.
            QRectF ink;
            QVERIFY2(printchecks::inkInsideItsBox(p, i, &ink),
                     qPrintable(QStringLiteral("%1: ink %2..%3 mm, cell %4..%5 mm")
                                    .arg(i.text)
                                    .arg(ink.left())
                                    .arg(ink.right())
                                    .arg(i.rect.left())
                                    .arg(i.rect.right())));
        }
        // Eleven amounts, the total and the capitals. Without this count a renamed role would let
        // the loop pass without checking a thing.
        QCOMPARE(figures, 13);
        QCOMPARE(textOf(p, "total"), Money::fromCents(total).toString());
    }

    void receiptFrameHoldsEverythingFromThePayerToTheSignatures() {
        // The total has nine digits before the point and none of them zero, which makes its
        // capitals about as long as they get.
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
        // A page of 210 × 93 mm with a margin of 10 mm on each side leaves 190 × 73 mm.
        QVERIFY(QRectF(10, 10, 190, 73).contains(f));
        // A rule has no height, and QRectF::contains never accepts an empty rectangle, so lines
        // are tested by their two end points, with 0.01 mm of play above and below for rounding.
        const auto inside = [](const QRectF& area, const PageItem& i) {
            if (i.kind == PageItem::Kind::Line)
                return area.adjusted(0, -0.01, 0, 0.01).contains(i.rect.topLeft()) &&
                       area.adjusted(0, -0.01, 0, 0.01).contains(i.rect.bottomRight());
            return area.contains(i.rect);
        };
        for (const PageItem& i : p.items) {
            QVERIFY2(inside(QRectF(10, 10, 190, 73), i), qPrintable(i.text));
            // The title, the date and its label may stand outside the frame, and the frame is not
            // measured against itself; the margins above hold for these too.
            if (i.role == "title" || i.role == "date" || i.text == "日期：" || i.role == "frame") continue;
            QVERIFY2(inside(f, i), qPrintable(i.text));
        }
        QCOMPARE(textOf(p, "capitals"), QStringLiteral("负玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"));
        QCOMPARE(textOf(p, "total"), QStringLiteral("-999999999.99"));
    }
};

TAZUVE_TEST(FeeDeskTest)

#include "tst_fees.moc"
