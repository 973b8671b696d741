#include "TestMain.h"
#include "tst_children_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "ui/DateEdit.h"

namespace {

QString s(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Seven children that tell the conditions apart.
void seed(Kids& k) {
    k.classes({s("小班"), s("大班")});
    k.t.insert(s("介绍人"), {{s("姓名"), s("王老师")}});
    k.t.insert(s("收费标准"), {{s("标准名称"), s("全托")}});
    k.child(s("小明"), s("大班"),
            {{s("性别"), s("女")},
             {s("出生年月"), "2001-01-01"},
             {s("入学年月"), "2004-09-01"},
             {s("月龄"), 48},
             {s("家庭住址"), s("幸福路'3号")},
             {s("备注"), ""}});
    k.child(s("明明"), s("小班"),
            {{s("性别"), s("男")},
             {s("出生年月"), "2000-12-31"},
             {s("入学年月"), "2004-09-02"},
             {s("月龄"), 49}});
    k.child(s("大明"), s("大班"), {{s("性别"), s("女")}, {s("月龄"), 60}, {s("家庭住址"), s("50%路")}});
    k.child(s("小红"), s("小班"),
            {{s("性别"), s("女")},
             {s("出生年月"), "2002-05-05"},
             {s("入学年月"), "2005-03-01"},
             {s("月龄"), 47},
             {s("介绍人"), s("王老师")},
             {s("民族"), s("回族")}});
    k.child(s("小刚"), "",
            {{s("性别"), ""}, {s("月龄"), 0}, {s("收费标准"), s("全托")}, {s("备注"), s("爱画画")}});
}

} // namespace

class StudentQueryTest : public QObject {
    Q_OBJECT
private slots:
    void openingResetsEverything() {
        Kids k;
        seed(k);
        TxsdacxForm& q = *k.w.xsdacx;
        q.Edit2->setText(s("旧的"));
        q.DateEdit1->setText("2001-01-01");
        q.RadioButton1->setChecked(true);
        q.CheckBox[7]->setChecked(true);
        q.prepare();
        for (int i = 1; i <= 20; ++i)
            QVERIFY2(!q.CheckBox[i]->isChecked(), qPrintable(QString::number(i)));
        QVERIFY(q.Edit2->text().isEmpty());
        QVERIFY(q.DateEdit1->text().isEmpty());
        QVERIFY(q.ComboBox1->currentText().isEmpty());
        QVERIFY(q.RadioButton2->isChecked());
        QCOMPARE(q.ComboBox2->count(), 19);
        QCOMPARE(q.ComboBox2->itemText(18), s("哈萨克族"));
        QCOMPARE(q.ComboBox3->count(), 2);
        QCOMPARE(q.ComboBox4->itemText(0), s("王老师"));
        QCOMPARE(q.ComboBox5->itemText(0), s("全托"));
        QVERIFY(q.ComboBox2->isEditable());
    }

    void tickingFollowsTheInput() {
        Kids k;
        TxsdacxForm& q = *k.w.xsdacx;
        q.prepare();
        QTest::keyClicks(q.Edit2, "Ming");
        QVERIFY(q.CheckBox[2]->isChecked());
        q.Edit2->clear();
        QVERIFY(!q.CheckBox[2]->isChecked());
        q.Edit3->setText("   ");
        QVERIFY(!q.CheckBox[5]->isChecked());
        q.ComboBox2->setCurrentText(s("其它民族")); // typed, not in its list
        QVERIFY(q.CheckBox[4]->isChecked());
        q.ComboBox1->setCurrentIndex(1);
        QVERIFY(q.CheckBox[3]->isChecked());
        q.DateEdit4->setText("2005-01-01");
        QVERIFY(q.CheckBox[19]->isChecked());
        q.DateEdit3->setText("2004-01-01");
        q.DateEdit4->clear();
        QVERIFY(q.CheckBox[19]->isChecked());
        q.DateEdit3->clear();
        QVERIFY(!q.CheckBox[19]->isChecked());
        QTest::keyClicks(q.Edit13, "4x8");
        QCOMPARE(q.Edit13->text(), QStringLiteral("48"));
        QVERIFY(q.CheckBox[20]->isChecked());
    }

    // Each row: the inputs to set, the boxes to tick by hand, and the children expected.
    void query_data() {
        QTest::addColumn<QVariantMap>("inputs");
        QTest::addColumn<QList<int>>("hand");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("nothing ticked")
            << QVariantMap{} << QList<int>{} << QStringList{"小明", "明明", "大明", "小红", "小刚"};
        QTest::newRow("name and sex") << QVariantMap{{"Edit2", "明"}, {"ComboBox1", "女"}} << QList<int>{}
                                      << QStringList{"小明", "大明"};
        QTest::newRow("born from, inclusive, empty dates excluded")
            << QVariantMap{{"DateEdit1", "2001-01-01"}} << QList<int>{} << QStringList{"小明", "小红"};
        QTest::newRow("born up to") << QVariantMap{{"DateEdit2", "2001-01-01"}} << QList<int>{}
                                    << QStringList{"小明", "明明"};
        QTest::newRow("entered between, both inclusive")
            << QVariantMap{{"DateEdit3", "2004-09-01"}, {"DateEdit4", "2004-09-02"}} << QList<int>{}
            << QStringList{"小明", "明明"};
        QTest::newRow("month age greater")
            << QVariantMap{{"Edit13", "48"}, {"radio", 1}} << QList<int>{} << QStringList{"明明", "大明"};
        QTest::newRow("month age equal")
            << QVariantMap{{"Edit13", "48"}} << QList<int>{} << QStringList{"小明"};
        QTest::newRow("month age less")
            << QVariantMap{{"Edit13", "48"}, {"radio", 3}} << QList<int>{} << QStringList{"小红", "小刚"};
        QTest::newRow("class equals, introducer equals")
            << QVariantMap{{"ComboBox3", "小班"}, {"ComboBox4", "王老师"}} << QList<int>{}
            << QStringList{"小红"};
        QTest::newRow("fee standard and remark contains")
            << QVariantMap{{"ComboBox5", "全托"}, {"Edit12", "画"}} << QList<int>{} << QStringList{"小刚"};
        QTest::newRow("equals with empty input matches empty text")
            << QVariantMap{} << QList<int>{3} << QStringList{"小刚"};
        QTest::newRow("contains with empty input keeps every value")
            << QVariantMap{} << QList<int>{17} << QStringList{"小明", "小刚"};
        QTest::newRow("apostrophe searched as it is")
            << QVariantMap{{"Edit3", "'"}} << QList<int>{} << QStringList{"小明"};
        QTest::newRow("percent searched as it is")
            << QVariantMap{{"Edit3", "%"}} << QList<int>{} << QStringList{"大明"};
        QTest::newRow("nationality typed")
            << QVariantMap{{"ComboBox2", "回族"}} << QList<int>{} << QStringList{"小红"};
    }
    void query() {
        QFETCH(QVariantMap, inputs);
        QFETCH(QList<int>, hand);
        QFETCH(QStringList, found);
        Kids k;
        seed(k);
        TyedaForm& f = *k.w.yeda;
        QVERIFY(f.prepare());
        int result = -1;
        k.t.modal.then([&](QDialog& d) {
            auto& q = static_cast<TxsdacxForm&>(d);
            for (auto it = inputs.begin(); it != inputs.end(); ++it) {
                if (it.key() == "radio") {
                    q.findChild<QRadioButton*>(QStringLiteral("RadioButton%1").arg(it.value().toInt()))
                        ->click();
                } else if (auto* c = q.findChild<QComboBox*>(it.key())) {
                    c->setCurrentText(it.value().toString());
                } else {
                    QLineEdit* e = q.findChild<QLineEdit*>(it.key());
                    QVERIFY2(e, qPrintable(it.key()));
                    e->setText(it.value().toString());
                }
            }
            for (int n : hand)
                q.CheckBox[n]->setChecked(true);
            q.BitBtn1->click();
            result = q.result();
        });
        f.findChild<QToolButton*>("SpeedButton7")->click();
        QCOMPARE(result, int(QDialog::Accepted));
        QStringList want;
        for (const QString& n : found)
            want << n;
        want.sort();
        QCOMPARE(k.shownSorted(), want);
        QCOMPARE(k.xsda().isFiltered(), !k.xsda().filter().isEmpty());
        QVERIFY(k.xsda().isOpen());
        QVERIFY(f.grid()->isColumnHidden(k.xsda().fieldIndex(s("照片"))));
        QVERIFY(k.t.messages.log.isEmpty());
    }

    void conditionsAreValuesInTheFilter() {
        Kids k;
        TxsdacxForm& q = *k.w.xsdacx;
        q.prepare();
        q.Edit2->setText(s(" 明' "));
        q.ComboBox1->setCurrentText(s("女"));
        q.DateEdit1->setText("2001-01-01");
        q.Edit13->setText("48");
        q.RadioButton1->setChecked(true);
        Filter f;
        QVERIFY(q.conditions(f));
        QCOMPARE(f.text(),
                 s("[姓名] like '*明''*' and [性别]='女' and [出生年月]>='2001-01-01' and [月龄]>48"));
    }

    void monthAgeWithoutNumberIsRefused() {
        Kids k;
        seed(k);
        TyedaForm& f = *k.w.yeda;
        QVERIFY(f.prepare());
        f.Edit1->setText(s("明"));
        f.BitBtn1->click();
        const Filter before = k.xsda().filter();
        bool stillOpen = false;
        k.t.modal.then([&](QDialog& d) {
            auto& q = static_cast<TxsdacxForm&>(d);
            q.Edit2->setText(s("红"));
            q.CheckBox[20]->setChecked(true);
            q.BitBtn1->click();
            stillOpen = q.isVisible();
        });
        f.SpeedButton7Click();
        QVERIFY(stillOpen);
        QCOMPARE(k.t.messages.texts(), QStringList{s("请输入要比较的月龄！")});
        QCOMPARE(k.xsda().filter(), before);
    }

    void invalidDateIsRefused() {
        Kids k;
        TxsdacxForm& q = *k.w.xsdacx;
        q.prepare();
        q.DateEdit2->setText("2001-13-01");
        Filter f;
        QVERIFY(!q.conditions(f));
        QCOMPARE(k.t.messages.log.size(), 1);
        QVERIFY(k.t.messages.lastText().contains(s("出生年月")));
    }

    void cancelLeavesTheRegisterAsItWas() {
        Kids k;
        seed(k);
        TyedaForm& f = *k.w.yeda;
        QVERIFY(f.prepare());
        f.ComboBox1->setCurrentText(s("大班"));
        f.BitBtn1->click();
        const Filter before = k.xsda().filter();
        k.t.modal.then([](QDialog& d) {
            auto& q = static_cast<TxsdacxForm&>(d);
            q.Edit2->setText(QString::fromUtf8("红"));
            q.BitBtn2->click();
        });
        f.SpeedButton7Click();
        QCOMPARE(k.xsda().filter(), before);
        QCOMPARE(k.shownSorted(), (QStringList{s("大明"), s("小明")}));
    }

    // Enter walks the whole window field by field, through the editable lists too, and the field
    // that has the focus is highlighted, lists included.
    void enterWalksEveryFieldAndHighlightsIt() {
        Kids k;
        seed(k);
        TxsdacxForm& q = *k.w.xsdacx;
        q.prepare();
        q.show();
        q.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&q));
        auto field = [](QWidget* w) -> QWidget* {
            if (auto* cb = qobject_cast<QComboBox*>(w->parentWidget()); cb && cb->lineEdit() == w) return cb;
            return w;
        };
        q.CheckBox[1]->setFocus();
        QList<QWidget*> seen{field(QApplication::focusWidget())};
        while (seen.size() < 80 && !qobject_cast<QPushButton*>(seen.last())) {
            QWidget* at = QApplication::focusWidget();
            if (auto* cb = qobject_cast<QComboBox*>(seen.last())) {
                const QPalette p = cb->isEditable() ? cb->lineEdit()->palette() : cb->palette();
                QCOMPARE(p.color(cb->isEditable() ? QPalette::Base : QPalette::Button), QColor(0, 255, 255));
            }
            QTest::keyClick(at, Qt::Key_Return);
            QWidget* next = field(QApplication::focusWidget());
            QVERIFY2(next != seen.last(), qPrintable(seen.last()->objectName()));
            seen << next;
        }
        QVERIFY(qobject_cast<QPushButton*>(seen.last()));
        for (QWidget* w : std::initializer_list<QWidget*>{q.ComboBox1, q.ComboBox2, q.ComboBox3, q.ComboBox4,
                                                          q.ComboBox5, q.Edit1, q.Edit13, q.DateEdit4})
            QCOMPARE(seen.count(w), 1);
        // A list that has lost the focus is drawn plain again.
        QCOMPARE(q.ComboBox1->lineEdit()->palette().color(QPalette::Base) == QColor(0, 255, 255), false);
        q.hide();
    }

    void registerSearchIsUntouchedAndReplacesTheQuery() {
        Kids k;
        seed(k);
        TyedaForm& f = *k.w.yeda;
        QVERIFY(f.prepare());
        f.Edit1->setText(s("明"));
        k.t.modal.then([](QDialog& d) {
            auto& q = static_cast<TxsdacxForm&>(d);
            q.ComboBox1->setCurrentText(QString::fromUtf8("男"));
            q.BitBtn1->click();
        });
        f.SpeedButton7Click();
        QCOMPARE(k.shown(), QStringList{s("明明")});
        QCOMPARE(f.Edit1->text(), s("明"));
        f.BitBtn1->click();
        QCOMPARE(k.shownSorted(), (QStringList{s("大明"), s("小明"), s("明明")}));
    }
};
TAZUVE_TEST(StudentQueryTest)

#include "tst_children_query.moc"
