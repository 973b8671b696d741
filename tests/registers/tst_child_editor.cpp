#include "TemporaryHome.h"
#include "TestMain.h"
#include "tst_children_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "ui/DateEdit.h"

namespace {

QString s(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

class ChildEditorTest : public QObject {
    Q_OBJECT
private slots:
    void monthAgeOnSave_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("birth");
        QTest::addColumn<int>("age");
        QTest::newRow("1710 days") << QDate(2005, 9, 7) << "2001-01-01" << 56;
        QTest::newRow("30 days") << QDate(2005, 9, 7) << "2005-08-08" << 0;
        QTest::newRow("31 days") << QDate(2005, 9, 7) << "2005-08-07" << 1;
        QTest::newRow("exactly 48") << QDate(2005, 3, 1) << "2001-03-01" << 48;
        QTest::newRow("in the future") << QDate(2005, 9, 7) << "2006-01-01" << 3;
        QTest::newRow("no birth date") << QDate(2005, 9, 7) << "" << 0;
    }
    void monthAgeOnSave() {
        QFETCH(QDate, today);
        QFETCH(QString, birth);
        QFETCH(int, age);
        Kids k(today);
        TyedasForm& e = *k.w.yedas;
        e.prepareAdd();
        e.Edit2->setText(QString::fromUtf8("小明"));
        e.DateEdit1->setText(birth);
        e.BitBtn8->click();
        QCOMPARE(k.t.count(QStringLiteral("学生档案")), 1);
        QCOMPARE(k.t.scalar(QStringLiteral("select [月龄] from [学生档案]")).toInt(), age);
        const QVariant stored = k.t.scalar(QStringLiteral("select [出生年月] from [学生档案]"));
        if (birth.isEmpty())
            QVERIFY(stored.isNull());
        else
            QCOMPARE(stored.toString(), birth);
    }

    void addStoresTrimmedAndStaysOpenForTheNext() {
        Kids k;
        k.classes({s("小班"), s("大班")});
        k.t.insert(s("介绍人"), {{s("姓名"), s("王老师")}});
        k.t.insert(s("收费标准"), {{s("标准名称"), s("全托")}});
        TyedaForm& f = *k.w.yeda;
        QVERIFY(f.prepare());
        k.t.modal.then([](QDialog& d) {
            auto& e = static_cast<TyedasForm&>(d);
            QCOMPARE(e.AddMode, true);
            QCOMPARE(e.ComboBox3->currentIndex(), -1);
            const QList<QLineEdit*> edits{e.Edit1, e.Edit2, e.Edit3, e.Edit4,  e.Edit5, e.Edit6,
                                          e.Edit7, e.Edit8, e.Edit9, e.Edit10, e.Edit11};
            for (int i = 0; i < edits.size(); ++i)
                edits[i]->setText(QStringLiteral("  v%1 ").arg(i + 1));
            e.ComboBox1->setCurrentText(QString::fromUtf8("女"));
            e.ComboBox2->setCurrentText(QString::fromUtf8("回族"));
            e.ComboBox3->setCurrentText(QString::fromUtf8("大班"));
            e.ComboBox4->setCurrentText(QString::fromUtf8("王老师"));
            e.ComboBox5->setCurrentText(QString::fromUtf8("全托"));
            e.DateEdit1->setText("2020-02-29");
            e.DateEdit2->setText("2023-09-01");
            e.Memo1->setPlainText(QString::fromUtf8("  第一行\n第二行  "));
            e.BitBtn8->click();
            QVERIFY(e.isVisible()); // stays open for the next child
            QCOMPARE(e.AddMode, true);
            for (QLineEdit* x : edits)
                QVERIFY(x->text().isEmpty());
            QVERIFY(e.DateEdit1->text().isEmpty());
            QVERIFY(e.Memo1->toPlainText().isEmpty());
            QCOMPARE(e.ComboBox3->currentIndex(), -1);
            QCOMPARE(e.ComboBox3->count(), 2); // pickers keep their entries
            QCOMPARE(e.ComboBox2->count(), 20);
            QCOMPARE(e.focusWidget(), e.Edit1);
            e.Edit2->setText(QString::fromUtf8("第二个"));
            e.BitBtn8->click();
            e.BitBtn9->click();
        });
        f.SpeedButton1Click();
        QCOMPARE(k.t.messages.texts(), (QStringList{s("已成功录入幼儿档案！"), s("已成功录入幼儿档案！")}));
        QCOMPARE(k.t.messages.log.first().kind, QStringLiteral("info"));
        QCOMPARE(k.t.messages.log.first().title, s("提示信息"));
        QCOMPARE(k.t.count(s("学生档案")), 2);
        const QueryResult r = k.t.dm.mainADOC.select(
            s("select "
              "[学号],[姓名],[家庭住址],[住宅电话],[父亲姓名],[父亲单位],[母亲姓名],[母亲单位],[父亲电话],"
              "[母亲电话],[评语],[性别],[民族],[班级名称],[介绍人],[收费标准],[出生年月],[入学年月],[备注],["
              "照片],"
              "[月龄] from [学生档案] order by [编号]"));
        const QList<QVariant> first = r.rows.at(0);
        for (int i = 0; i < 11; ++i)
            QCOMPARE(first.at(i).toString(), QStringLiteral("v%1").arg(i + 1));
        QCOMPARE(first.mid(11, 5), (QList<QVariant>{s("女"), s("回族"), s("大班"), s("王老师"), s("全托")}));
        QCOMPARE(first.at(16).toString(), QStringLiteral("2020-02-29"));
        QCOMPARE(first.at(17).toString(), QStringLiteral("2023-09-01"));
        QCOMPARE(first.at(18).toString(), s("第一行\n第二行"));
        QCOMPARE(first.at(19).toString(), QString());
        QCOMPARE(first.at(20).toInt(), 50);
        // The second child has empty texts where nothing was chosen, not NULLs.
        QCOMPARE(r.rows.at(1).at(13), QVariant(QString()));
        QCOMPARE(r.rows.at(1).at(13).isNull(), false);
    }

    void refusals_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty name") << ""
                                    << "" << s("幼儿姓名不能为空！");
        QTest::newRow("spaces only") << "   "
                                     << "2020-01-01" << s("幼儿姓名不能为空！");
        QTest::newRow("not a date") << s("小明") << "2021-02-30"
                                    << s("“出生年月”不是有效的日期，请按“年-月-日”（如 2024-05-17）输入！");
    }
    void refusals() {
        QFETCH(QString, name);
        QFETCH(QString, birth);
        QFETCH(QString, message);
        Kids k;
        TyedasForm& e = *k.w.yedas;
        e.prepareAdd();
        e.Edit1->setText("001");
        e.Edit2->setText(name);
        e.DateEdit1->setText(birth);
        e.BitBtn8->click();
        QCOMPARE(k.t.messages.texts(), QStringList{message});
        QCOMPARE(k.t.messages.log.first().kind, QStringLiteral("error"));
        QCOMPARE(k.t.count(s("学生档案")), 0);
        QCOMPARE(e.Edit1->text(), QStringLiteral("001")); // contents kept
        QCOMPARE(e.DateEdit1->text(), birth);
    }

    void engineRefusalKeepsEditorAndRegister() {
        Kids k;
        k.child(s("小明"));
        TyedaForm& f = *k.w.yeda;
        QVERIFY(f.prepare());
        k.t.refuse("insert", "学生档案", "不许再加");
        TyedasForm& e = *k.w.yedas;
        e.prepareAdd();
        e.Edit2->setText(s("小红"));
        e.BitBtn8->click();
        QCOMPARE(k.t.messages.texts(), QStringList{s("不许再加")});
        QCOMPARE(e.Edit2->text(), s("小红"));
        QVERIFY(k.xsda().isOpen()); // the register is not left empty behind the editor
        QCOMPARE(k.shown(), QStringList{s("小明")});
    }

    void editShowsStoredValuesAndWritesThemBack() {
        Kids k;
        k.classes({s("小班")});
        const QString gone = k.t.folder() + "/gone.jpg";
        const qint64 bh = k.child(s("小明"), s("已撤销的班"),
                                  {{s("性别"), s("男")},
                                   {s("民族"), s("满族")},
                                   {s("出生年月"), "2019-06-01"},
                                   {s("备注"), s("多行\n备注")},
                                   {s("照片"), gone}});
        k.child(s("别人"), s("小班"));
        TyedaForm& f = *k.w.yeda;
        QVERIFY(f.prepare());
        QVERIFY(k.xsda().locate(s("姓名"), s("小明")));
        int result = -1;
        k.t.modal.then([&](QDialog& d) {
            auto& e = static_cast<TyedasForm&>(d);
            QCOMPARE(e.AddMode, false);
            QCOMPARE(e.EditBh, bh);
            QCOMPARE(e.Edit2->text(), s("小明"));
            QCOMPARE(e.ComboBox1->currentText(), s("男"));
            QCOMPARE(e.ComboBox2->currentText(), s("满族"));
            // Its class is no longer in the register: shown, and kept unless another is picked.
            QCOMPARE(e.ComboBox3->currentText(), s("已撤销的班"));
            QCOMPARE(e.ComboBox3->count(), 2);
            QCOMPARE(e.DateEdit1->text(), QStringLiteral("2019-06-01"));
            QVERIFY(e.DateEdit2->text().isEmpty());
            QCOMPARE(e.Memo1->toPlainText(), s("多行\n备注"));
            QCOMPARE(e.PhotoPath, gone);
            QVERIFY(e.photo().isNull());
            e.BitBtn8->click();
            result = e.result();
        });
        f.findChild<QToolButton*>("SpeedButton2")->click();
        QCOMPARE(result, int(QDialog::Accepted)); // a change closes the editor
        QVERIFY(k.t.messages.log.isEmpty());
        QCOMPARE(k.t.count(s("学生档案")), 2);
        QCOMPARE(k.t.scalar(s("select [班级名称] from [学生档案] where [编号]=:b"), {{"b", bh}}),
                 QVariant(s("已撤销的班")));
        QCOMPARE(k.t.scalar(s("select [照片] from [学生档案] where [编号]=:b"), {{"b", bh}}).toString(),
                 gone);
        QCOMPARE(k.t.scalar(s("select [月龄] from [学生档案] where [编号]=:b"), {{"b", bh}}).toInt(), 59);
        QCOMPARE(k.t.scalar(s("select [班级名称] from [学生档案] where [姓名]='别人'")).toString(),
                 s("小班"));
    }

    void photoChosenShownAndCleared() {
        Kids k;
        const QString path = k.t.folder() + "/child.png";
        QImage img(60, 80, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        QVERIFY(img.save(path));
        TyedasForm& e = *k.w.yedas;
        e.prepareAdd();
        k.t.files.answers = {path};
        {
            // The chooser opens on the documents folder, or the home folder when there is none.
            TemporaryHome home(false);
            e.SpeedButton4->click();
            QCOMPARE(k.t.files.lastDir, home.path());
        }
        QCOMPARE(e.PhotoPath, path);
        QVERIFY(!e.photo().isNull());
        QVERIFY(!e.Image1->pixmap().isNull());
        e.SpeedButton4->click(); // the chooser cancelled: nothing changes
        QCOMPARE(e.PhotoPath, path);
        const QString notPicture = k.t.folder() + "/note.jpg";
        QFile f(notPicture);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
        f.close();
        k.t.files.answers = {notPicture};
        e.SpeedButton4->click();
        QCOMPARE(k.t.messages.log.size(), 1);
        QCOMPARE(e.PhotoPath, path);

        e.Edit2->setText(s("小明"));
        e.BitBtn8->click();
        QCOMPARE(k.t.scalar(s("select [照片] from [学生档案]")).toString(), path);
        QVERIFY(e.PhotoPath.isEmpty()); // the next child starts without a photo

        e.prepareAdd();
        k.t.files.answers = {path};
        e.SpeedButton4->click();
        e.SpeedButton5->click();
        QVERIFY(e.PhotoPath.isEmpty());
        QVERIFY(e.Image1->pixmap().isNull());
    }

    void pickLists() {
        Kids k;
        TyedasForm& e = *k.w.yedas;
        QStringList items;
        for (int i = 0; i < e.ComboBox2->count(); ++i)
            items << e.ComboBox2->itemText(i);
        QCOMPARE(items.size(), 20);
        QCOMPARE(items.first(), s("汉族"));
        QCOMPARE(items.at(11), s("蒙古族"));
        QCOMPARE(items.last(), s("其它民族"));
        QCOMPARE(e.ComboBox1->count(), 2);
        QVERIFY(!e.ComboBox2->isEditable());
        // Filled at each opening, in the order the registers return them.
        k.classes({s("中班"), s("小班")});
        e.prepareAdd();
        QCOMPARE(e.ComboBox3->itemText(0), s("中班"));
        QCOMPARE(e.ComboBox3->itemText(1), s("小班"));
        k.classes({s("大班")});
        QCOMPARE(e.ComboBox3->count(), 2);
        e.prepareAdd();
        QCOMPARE(e.ComboBox3->count(), 3);
    }

    // Nothing is cut without a word: a text longer than its box takes is refused by name and
    // nothing is written; one that fits is stored whole.
    void overlongTextIsRefusedNotCut() {
        Kids k;
        TyedasForm& e = *k.w.yedas;
        QVERIFY(k.w.yeda->prepare());
        e.prepareAdd();
        const QString pasted(100000, QChar(0x660E));
        e.Edit2->setText(pasted);
        e.BitBtn8->click();
        QCOMPARE(k.t.count(s("学生档案")), 0);
        QVERIFY2(k.t.messages.lastText().contains(s("“姓名”最多可以输入 100 个字")),
                 qPrintable(k.t.messages.lastText()));
        QCOMPARE(e.Edit2->text().size(), 32767); // the box's own cap; nothing reached the database
        e.Edit2->setText(QString(100, QChar(0x660E)));
        e.Memo1->setPlainText(QString(4001, QLatin1Char('x')));
        e.BitBtn8->click();
        QCOMPARE(k.t.count(s("学生档案")), 0);
        QVERIFY2(k.t.messages.lastText().contains(s("“备注”最多可以输入 4000 个字")),
                 qPrintable(k.t.messages.lastText()));
        e.Memo1->setPlainText(QString(4000, QLatin1Char('x')));
        e.BitBtn8->click();
        QCOMPARE(k.t.count(s("学生档案")), 1);
        QCOMPARE(k.t.scalar(s("select length([姓名])+length([备注]) from [学生档案]")).toInt(), 4100);
    }

    void enterMovesOnExceptInTheRemark() {
        Kids k;
        TyedasForm& e = *k.w.yedas;
        e.prepareAdd();
        e.show();
        e.activateWindow();
        e.Edit1->setFocus();
        QTest::keyClick(e.Edit1, Qt::Key_Return);
        QCOMPARE(e.focusWidget(), static_cast<QWidget*>(e.Edit2));
        e.Memo1->setFocus();
        QTest::keyClicks(e.Memo1, "a");
        QTest::keyClick(e.Memo1, Qt::Key_Return);
        QTest::keyClicks(e.Memo1, "b");
        QCOMPARE(e.Memo1->toPlainText(), QStringLiteral("a\nb"));
        e.hide();
    }
};
TAZUVE_TEST(ChildEditorTest)

#include "tst_child_editor.moc"
