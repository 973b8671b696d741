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

class ChildrenRegisterTest : public QObject {
    Q_OBJECT
private slots:
    void opensUnfilteredWithClassListAndHiddenColumns() {
        Kids k;
        k.classes({s("小班"), s("大班")});
        k.child(s("乙"), s("小班"));
        k.child(s("甲"), s("大班"));
        k.child(s("丙"), s("中班"));
        // Left over from an earlier use of the dataset: the opener starts without it.
        k.xsda().setFilter(Filter().addEq(s("班级名称"), s("小班")));
        k.xsda().setFiltered(true);
        TyedaForm& f = *k.w.yeda;
        f.Edit1->setText(s("旧"));
        f.Edit2->setText(s("3"));

        QVERIFY(f.prepare());
        QCOMPARE(k.xsda().isFiltered(), false);
        QCOMPARE(k.xsda().recordCount(), 3);
        QStringList byClass;
        for (const auto& row :
             k.t.dm.mainADOC.select(s("select [姓名] from [学生档案] order by [班级名称]")).rows)
            byClass << row.first().toString();
        QCOMPARE(k.shown(), byClass);
        QCOMPARE(byClass.size(), 3);
        QCOMPARE(f.ComboBox1->count(), 3);
        QCOMPARE(f.ComboBox1->itemText(0), s("所有班级"));
        QCOMPARE(f.ComboBox1->itemText(1), s("小班"));
        QCOMPARE(f.ComboBox1->itemText(2), s("大班"));
        QCOMPARE(f.ComboBox1->currentIndex(), 0);
        QVERIFY(f.Edit1->text().isEmpty());
        QVERIFY(f.Edit2->text().isEmpty());
        ListGrid* g = f.grid();
        QCOMPARE(f.findChild<QAbstractItemModel*>("DS_xsda"), g->model());
        QVERIFY(g->isColumnHidden(k.xsda().fieldIndex(s("编号"))));
        QVERIFY(g->isColumnHidden(k.xsda().fieldIndex(s("照片"))));
        QVERIFY(!g->isColumnHidden(k.xsda().fieldIndex(s("姓名"))));
        QCOMPARE(g->visibleColumns().size(), 20);
    }

    void refusedOpenIsReported() {
        Kids k;
        k.t.dm.mainADOC.exec(s("drop table [学生档案]"));
        QVERIFY(!k.w.yeda->prepare());
        QCOMPARE(k.t.messages.log.size(), 1);
        QVERIFY(k.t.messages.lastText().contains(s("学生档案")));
    }

    void search_data() {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("age");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QString>("filter");
        QTest::newRow("nothing: every child")
            << QString() << ""
            << "" << QStringList{"O'Brien", "a_b", "x*y", "50%", "小明", "明明", "小红", "大明"} << "";
        QTest::newRow("name contains")
            << QString() << s(" 明 ") << "" << QStringList{"小明", "明明", "大明"} << s("[姓名] like '*明*'");
        QTest::newRow("class and month age")
            << s("大班") << ""
            << "60" << QStringList{"小明"} << s("[班级名称]='大班' and [月龄]=60");
        QTest::newRow("all three") << s("大班") << s("明") << "61" << QStringList{"大明"}
                                   << s("[班级名称]='大班' and [姓名] like '*明*' and [月龄]=61");
        QTest::newRow("apostrophe") << QString() << "'"
                                    << "" << QStringList{"O'Brien"} << "[姓名] like '*''*'";
        QTest::newRow("percent") << QString() << "%"
                                 << "" << QStringList{"50%"} << "[姓名] like '*%*'";
        QTest::newRow("underscore") << QString() << "_"
                                    << "" << QStringList{"a_b"} << "[姓名] like '*_*'";
        QTest::newRow("star") << QString() << "*"
                              << "" << QStringList{"x*y"} << "[姓名] like '***'";
        QTest::newRow("none found") << s("小班") << ""
                                    << "60" << QStringList{} << s("[班级名称]='小班' and [月龄]=60");
    }
    void search() {
        QFETCH(QString, cls);
        QFETCH(QString, name);
        QFETCH(QString, age);
        QFETCH(QStringList, found);
        QFETCH(QString, filter);
        Kids k;
        k.classes({s("小班"), s("大班")});
        k.child("O'Brien", s("小班"));
        k.child("a_b", s("小班"));
        k.child("x*y", s("小班"));
        k.child("50%", s("小班"));
        k.child(s("小明"), s("大班"), {{s("月龄"), 60}});
        k.child(s("明明"), s("中班"), {{s("月龄"), 60}});
        k.child(s("小红"), s("大班"), {{s("月龄"), 59}});
        k.child(s("大明"), s("大班"), {{s("月龄"), 61}});
        TyedaForm& f = *k.w.yeda;
        QVERIFY(f.prepare());
        if (!cls.isNull()) f.ComboBox1->setCurrentText(cls);
        f.Edit1->setText(name);
        f.Edit2->setText(age);
        f.BitBtn1->click();
        QStringList want = found;
        want.sort();
        QCOMPARE(k.shownSorted(), want);
        QCOMPARE(k.xsda().filter().text(), filter);
        QCOMPARE(k.t.count(s("学生档案")), 8);
    }

    void searchReplacesWhateverFilterWasSet() {
        Kids k;
        k.child(s("小明"), s("大班"));
        k.child(s("小红"), s("小班"));
        TyedaForm& f = *k.w.yeda;
        QVERIFY(f.prepare());
        k.xsda().setFilter(Filter().addEq(s("班级名称"), s("小班")));
        k.xsda().setFiltered(true);
        f.BitBtn1->click();
        QCOMPARE(k.xsda().isFiltered(), false);
        QCOMPARE(k.shown().size(), 2);
    }

    void monthAgeTakesDigitsOnly() {
        Kids k;
        QVERIFY(k.w.yeda->prepare());
        QLineEdit* e = k.w.yeda->Edit2;
        QTest::keyClicks(e, "6a0-b.");
        QCOMPARE(e->text(), QStringLiteral("60"));
        QTest::keyClick(e, Qt::Key_Backspace);
        QCOMPARE(e->text(), QStringLiteral("6"));
    }

    void modifyAndDeleteSilentOnEmptyList() {
        Kids k;
        TyedaForm& f = *k.w.yeda;
        QVERIFY(f.prepare());
        f.findChild<QToolButton*>("SpeedButton2")->click();
        f.findChild<QToolButton*>("SpeedButton3")->click();
        QVERIFY(k.t.messages.log.isEmpty());
        QVERIFY(k.t.modal.shown.isEmpty());
    }

    void deleteAsksAndLeavesOtherRecords() {
        Kids k;
        k.child(s("小明"), s("大班"), {{s("学号"), "007"}});
        k.child(s("小红"), s("小班"));
        k.t.insert(s("幼儿收退费"), {{s("学号"), "007"}, {s("学生姓名"), s("小明")}});
        k.t.insert(s("学生体检"), {{s("学号"), "007"}, {s("学生姓名"), s("小明")}});
        TyedaForm& f = *k.w.yeda;
        QVERIFY(f.prepare());
        QVERIFY(k.xsda().locate(s("姓名"), s("小明")));

        k.t.messages.answers = {false};
        f.SpeedButton3Click();
        QCOMPARE(k.t.count(s("学生档案")), 2);
        k.t.messages.answers = {true};
        f.SpeedButton3Click();
        QCOMPARE(k.t.messages.log.last().title, s("删除"));
        QCOMPARE(k.t.messages.log.last().text, s("您确定删除本记录吗？"));
        QCOMPARE(k.t.count(s("学生档案")), 1);
        QCOMPARE(k.shown(), QStringList{s("小红")});
        QCOMPARE(k.t.scalar(s("select [学生姓名] from [幼儿收退费] where [学号]='007'")).toString(),
                 s("小明"));
        QCOMPARE(k.t.scalar(s("select [学生姓名] from [学生体检] where [学号]='007'")).toString(), s("小明"));
    }

    void exportWritesTheRowsShown() {
        Kids k;
        k.child(s("小明"), s("大班"), {{s("照片"), "/photos/a.jpg"}});
        k.child(s("小红"), s("小班"));
        k.child(s("明明"), s("小班"));
        TyedaForm& f = *k.w.yeda;
        QVERIFY(f.prepare());
        f.Edit1->setText(s("明"));
        f.BitBtn1->click();
        const QString path = k.t.folder() + "/children.csv";
        k.t.files.answers = {path};
        f.findChild<QToolButton*>("SpeedButton5")->click();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines =
            QString::fromUtf8(file.readAll()).remove(QChar(0xFEFF)).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.first().startsWith(s("学号,姓名,")));
        QVERIFY(!lines.first().contains(s("照片")));
        QVERIFY(!lines.first().contains(s("编号")));
        QVERIFY(!lines.join("").contains("a.jpg"));
    }

    void closingRemovesFilterAndClosesDataset() {
        Kids k;
        k.child(s("小明"));
        TyedaForm& f = *k.w.yeda;
        QVERIFY(f.prepare());
        f.Edit1->setText(s("明"));
        f.BitBtn1->click();
        QVERIFY(k.xsda().isFiltered());
        k.t.modal.then([](QDialog& d) { d.findChild<QToolButton*>("SpeedButton6")->click(); });
        k.t.ctx->modal.exec(f);
        QVERIFY(!k.xsda().isFiltered());
        QVERIFY(!k.xsda().isOpen());
    }

    void filterSurvivesEditorSaveAndBatchOperation() {
        Kids k;
        k.classes({s("小班"), s("大班"), s("中班")});
        k.child(s("小明"), s("大班"));
        k.child(s("小红"), s("小班"));
        TyedaForm& f = *k.w.yeda;
        QVERIFY(f.prepare());
        f.ComboBox1->setCurrentText(s("大班"));
        f.BitBtn1->click();
        const Filter search = k.xsda().filter();
        QCOMPARE(k.shown(), QStringList{s("小明")});

        // A new child of another class is saved but does not show.
        k.t.modal.then([](QDialog& d) {
            auto& e = static_cast<TyedasForm&>(d);
            e.Edit2->setText(QString::fromUtf8("新新"));
            e.ComboBox3->setCurrentText(QString::fromUtf8("小班"));
            e.BitBtn8->click();
        });
        f.findChild<QToolButton*>("SpeedButton1")->click();
        QCOMPARE(k.t.count(s("学生档案")), 3);
        QVERIFY(k.xsda().isOpen());
        QVERIFY(k.xsda().isFiltered());
        QCOMPARE(k.xsda().filter(), search);
        QCOMPARE(k.shown(), QStringList{s("小明")});
        // Its column set-up is applied again after the reopen.
        QVERIFY(f.grid()->isColumnHidden(k.xsda().fieldIndex(s("照片"))));

        // Changing the shown child keeps the filter too.
        k.t.modal.then([](QDialog& d) {
            auto& e = static_cast<TyedasForm&>(d);
            e.Edit1->setText("A1");
            e.BitBtn8->click();
        });
        f.findChild<QToolButton*>("SpeedButton2")->click();
        QCOMPARE(k.t.scalar(s("select [学号] from [学生档案] where [姓名]='小明'")).toString(),
                 QStringLiteral("A1"));
        QCOMPARE(k.shown(), QStringList{s("小明")});

        // The batch class change moves 小班 into 大班: now shown under the same filter.
        k.t.modal.then([](QDialog& d) {
            auto& b = static_cast<TplczForm&>(d);
            b.ComboBox1->setCurrentText(QString::fromUtf8("小班"));
            b.ComboBox2->setCurrentText(QString::fromUtf8("大班"));
            b.BitBtn1->click();
        });
        f.findChild<QToolButton*>("SpeedButton8")->click();
        QCOMPARE(k.xsda().filter(), search);
        QCOMPARE(k.shownSorted(), (QStringList{s("小明"), s("小红"), s("新新")}));
        QVERIFY(f.grid()->isColumnHidden(k.xsda().fieldIndex(s("照片"))));
    }

    // Search and save with the register's filter in force over many rows (their speed is measured
    // by the benchmark).
    void fiveThousandChildren() {
        Kids k;
        k.classes({s("小班"), s("中班"), s("大班")});
        {
            Transaction tr(k.t.dm.mainADOC);
            Statement st = k.t.dm.mainADOC.prepare(
                s("insert into [学生档案] ([学号],[姓名],[班级名称],[出生年月],[月龄],[家庭住址]) "
                  "values (:xh,:xm,:bj,:cs,:yl,:dz)"));
            const QStringList cls{s("小班"), s("中班"), s("大班")};
            for (int i = 0; i < 5000; ++i) {
                st.bind("xh", QString::number(10000 + i));
                st.bind("xm", (i % 10 == 0 ? s("明") : s("童")) + QString::number(i));
                st.bind("bj", cls.at(i % 3));
                st.bind("cs", "2020-01-01");
                st.bind("yl", 52);
                st.bind("dz", s("幸福路") + QString::number(i) + s("号"));
                st.execute();
            }
            tr.commit();
        }
        TyedaForm& f = *k.w.yeda;
        f.resize(1000, 600);
        f.show();
        QVERIFY(f.prepare());
        QCoreApplication::processEvents();
        QCOMPARE(k.xsda().recordCount(), 5000);
        f.Edit1->setText(s("明"));
        f.BitBtn1->click();
        QCoreApplication::processEvents();
        QCOMPARE(k.xsda().recordCount(), 500);
        k.t.modal.then([](QDialog& d) {
            auto& e = static_cast<TyedasForm&>(d);
            e.Edit11->setText(QString::fromUtf8("好"));
            e.BitBtn8->click();
        });
        f.SpeedButton2Click();
        QCoreApplication::processEvents();
        QCOMPARE(k.xsda().recordCount(), 500);
        f.hide();
    }
};
TAZUVE_TEST(ChildrenRegisterTest)

#include "tst_children.moc"
