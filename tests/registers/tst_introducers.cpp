#include "TestApp.h"
#include "TestMain.h"

#include "registers/IntroducerReport.h"
#include "registers/RegisterWindows.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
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

QString introducerRow(TestApp& t, qint64 bh) {
    return t
        .scalar("select [姓名]||'|'||[性别]||'|'||[联系电话]||'|'||[家庭住址]||'|'||[备注] from [介绍人] "
                "where [编号]=:bh",
                {{"bh", bh}})
        .toString();
}

} // namespace

class IntroducerTest : public QObject {
    Q_OBJECT
private slots:
    void addChangeDelete() {
        TestApp t;
        BasicRegisterWindows w(*t.ctx);
        t.insert("学生档案", {{"姓名", "小红"}, {"介绍人", "张三"}});
        QVERIFY(w.jsrxx->prepare());
        QCOMPARE(w.jsrxx->windowTitle(), QStringLiteral("介绍人信息"));

        t.modal.then([](QDialog& d) {
            auto& e = static_cast<TjsrszForm&>(d);
            QCOMPARE(d.windowTitle(), QStringLiteral("介绍人设置"));
            QCOMPARE(e.ComboBox1->currentIndex(), -1);
            QCOMPARE(e.ComboBox1->count(), 2);
            QCOMPARE(e.ComboBox1->itemText(0), QStringLiteral("男"));
            QCOMPARE(e.ComboBox1->itemText(1), QStringLiteral("女"));
            e.Edit1->setText(" 张三 ");
            e.ComboBox1->setCurrentIndex(1);
            e.Edit2->setText(" 13800000000");
            e.Edit3->setText("幸福路 1 号  ");
            e.Memo1->setPlainText("\n老客户\n");
            e.BitBtn1->click();
        });
        press(*w.jsrxx, "SpeedButton1");
        QCOMPARE(t.count("介绍人"), 1);
        const qint64 bh = t.scalar("select [编号] from [介绍人]").toLongLong();
        QCOMPARE(introducerRow(t, bh), QStringLiteral("张三|女|13800000000|幸福路 1 号|老客户"));
        QVERIFY(t.messages.log.isEmpty()); // no message confirms the save
        QCOMPARE(t.dm.ADODS_jsr.recordCount(), 1);
        QVERIFY(w.jsrxx->grid()->isColumnHidden(t.dm.ADODS_jsr.fieldIndex("编号")));

        // Renaming: the editor shows the row, the child keeps the old name.
        t.modal.then([](QDialog& d) {
            auto& e = static_cast<TjsrszForm&>(d);
            QVERIFY(!e.AddMode);
            QCOMPARE(e.Edit1->text(), QStringLiteral("张三"));
            QCOMPARE(e.ComboBox1->currentText(), QStringLiteral("女"));
            QCOMPARE(e.Memo1->toPlainText(), QStringLiteral("老客户"));
            e.Edit1->setText("张三丰");
            e.ComboBox1->setCurrentIndex(-1);
            e.BitBtn1->click();
        });
        press(*w.jsrxx, "SpeedButton2");
        QCOMPARE(t.count("介绍人"), 1);
        QCOMPARE(introducerRow(t, bh), QStringLiteral("张三丰||13800000000|幸福路 1 号|老客户"));
        QCOMPARE(t.scalar("select [介绍人] from [学生档案]").toString(), QStringLiteral("张三"));

        t.messages.answers = {false, true};
        press(*w.jsrxx, "SpeedButton3");
        QCOMPARE(t.count("介绍人"), 1);
        press(*w.jsrxx, "SpeedButton3");
        QCOMPARE(t.count("介绍人"), 0);
        QCOMPARE(t.messages.texts(), (QStringList{"您确定删除本记录吗？", "您确定删除本记录吗？"}));
        QCOMPARE(t.scalar("select [介绍人] from [学生档案]").toString(), QStringLiteral("张三"));
    }

    void storedSexOutsideTheListIsKept() {
        TestApp t;
        BasicRegisterWindows w(*t.ctx);
        t.insert("介绍人", {{"姓名", "李四"}, {"性别", "未知"}});
        t.insert("介绍人", {{"姓名", "王五"}}); // NULLs everywhere else
        QVERIFY(w.jsrxx->prepare());
        QStringList seen;
        auto look = [&](QDialog& d) {
            auto& e = static_cast<TjsrszForm&>(d);
            seen << QStringLiteral("%1:%2:%3")
                        .arg(e.Edit1->text())
                        .arg(e.ComboBox1->currentIndex())
                        .arg(e.Edit2->text());
            e.BitBtn2->click();
        };
        t.modal.then(look);
        press(*w.jsrxx, "SpeedButton2");
        t.dm.ADODS_jsr.moveTo(1);
        t.modal.then(look);
        press(*w.jsrxx, "SpeedButton2");
        // The stored "未知" is shown as an entry of its own; nothing stored selects nothing.
        QCOMPARE(seen, (QStringList{"李四:2:", "王五:-1:"}));
        QCOMPARE(t.scalar("select [性别] from [介绍人] where [姓名]='李四'").toString(),
                 QStringLiteral("未知"));
    }

    void emptyNameIsRefused() {
        TestApp t;
        BasicRegisterWindows w(*t.ctx);
        QVERIFY(w.jsrxx->prepare());
        t.modal.then([](QDialog& d) {
            auto& e = static_cast<TjsrszForm&>(d);
            e.Edit1->setText("  ");
            e.Edit2->setText("123");
            e.BitBtn1->click();
            QVERIFY(d.isVisible());
            QCOMPARE(d.focusWidget(), e.Edit1);
            QCOMPARE(e.Edit2->text(), QStringLiteral("123"));
        });
        press(*w.jsrxx, "SpeedButton1");
        QCOMPARE(t.messages.log.size(), 1);
        QCOMPARE(t.messages.log[0].title, QStringLiteral("提示信息"));
        QCOMPARE(t.messages.log[0].text, QStringLiteral("介绍人姓名不能为空！"));
        QCOMPARE(t.count("介绍人"), 0);
    }

    void changeAndDeleteSilentOnEmptyList() {
        TestApp t;
        BasicRegisterWindows w(*t.ctx);
        press(*w.jsrxx, "SpeedButton2"); // closed
        press(*w.jsrxx, "SpeedButton3");
        QVERIFY(w.jsrxx->prepare());
        press(*w.jsrxx, "SpeedButton2"); // empty
        press(*w.jsrxx, "SpeedButton3");
        QVERIFY(t.modal.shown.isEmpty());
        QVERIFY(t.messages.log.isEmpty());
    }

    void reportListsTheRowsInTheListsOrder() {
        TestApp t;
        BasicRegisterWindows w(*t.ctx);
        for (int i = 1; i <= 60; ++i)
            t.insert("介绍人", {{"姓名", QStringLiteral("介绍人%1").arg(i)},
                                {"性别", i % 2 ? "男" : "女"},
                                {"联系电话", QStringLiteral("1390000%1").arg(i, 4, 10, QLatin1Char('0'))},
                                {"家庭住址", "北街"},
                                {"备注", i == 1 ? QVariant() : QVariant("备")}});
        QVERIFY(w.jsrxx->prepare());
        press(*w.jsrxx, "SpeedButton4");
        QCOMPARE(t.preview.captured.size(), 1);
        const PageStore& s = t.preview.captured.first();
        QVERIFY(s.pageCount() >= 2);
        const QStringList heads{"姓名", "性别", "联系电话", "家庭住址", "备        注"};
        QList<QStringList> rows;
        for (const Page& p : s.pages) {
            QCOMPARE(p.texts("header"), heads);
            QVERIFY(p.texts("page").isEmpty());
            rows += p.detailRows();
        }
        QCOMPARE(s.title, QStringLiteral("介绍人信息报表"));
        QCOMPARE(s.pages[0].texts("title"), QStringList{"介绍人信息"});
        QCOMPARE(s.pages[0].texts("rightHeader"), QStringList{"打印时间：2024-05-17  "});
        QCOMPARE(rows.size(), 60);
        QCOMPARE(rows[0], (QStringList{"介绍人1", "男", "13900000001", "北街", ""}));
        QCOMPARE(rows[59], (QStringList{"介绍人60", "女", "13900000060", "北街", "备"}));
    }

    void emptyReportStillPrints() {
        TestApp t;
        BasicRegisterWindows w(*t.ctx);
        QVERIFY(w.jsrxx->prepare());
        press(*w.jsrxx, "SpeedButton4");
        QCOMPARE(t.preview.captured.size(), 1);
        const PageStore& s = t.preview.captured.first();
        QCOMPARE(s.pageCount(), 1);
        QCOMPARE(s.pages[0].texts("header").size(), 5);
        QVERIFY(s.pages[0].detailRows().isEmpty());
    }

    void exportWritesTheRowsShown() {
        TestApp t;
        BasicRegisterWindows w(*t.ctx);
        t.insert("介绍人", {{"姓名", "甲"}, {"性别", "男"}, {"备注", "a,b"}});
        t.insert("介绍人", {{"姓名", "乙"}, {"性别", "女"}});
        QVERIFY(w.jsrxx->prepare());
        const QString path = t.folder() + "/jsr.csv";
        t.files.answers = {path};
        press(*w.jsrxx, "SpeedButton5");
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF));
        QCOMPARE(text.split("\r\n", Qt::SkipEmptyParts),
                 (QStringList{"姓名,性别,联系电话,家庭住址,备注", "甲,男,,,\"a,b\"", "乙,女,,,"}));
    }

    void closingClosesTheDataset() {
        TestApp t;
        BasicRegisterWindows w(*t.ctx);
        QVERIFY(w.jsrxx->prepare());
        QCOMPARE(w.jsrxx->findChild<QAbstractItemModel*>("DS_jsr"), w.jsrxx->grid()->model());
        t.modal.then([](QDialog& d) { press(d, "SpeedButton6"); });
        t.ctx->modal.exec(*w.jsrxx);
        QVERIFY(!t.dm.ADODS_jsr.isOpen());
    }
};

TAZUVE_TEST(IntroducerTest)
#include "tst_introducers.moc"
