#include "PrintChecks.h"
#include "TestApp.h"
#include "TestMain.h"

#include "daily/DailyWindows.h"
#include "ui/DateEdit.h"
#include "ui/FilterBar.h"
#include "ui/PickTree.h"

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

// A mouse press on the node with the given text, as the operator makes it.
bool pressNode(PickTree* tree, const QString& text) {
    const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty()) return false;
    QTreeWidgetItem* item = found.first();
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    return true;
}

// Three classes: 大班 with two children, 小班 without any, 中班 with one.
void register_(TestApp& t) {
    t.insert("班级", {{"班级名称", "大班"}});
    t.insert("班级", {{"班级名称", "小班"}});
    t.insert("班级", {{"班级名称", "中班"}});
    t.insert("学生档案",
             {{"学号", "D01"}, {"姓名", "小明"}, {"班级名称", "大班"}, {"出生年月", "2019-03-17"}});
    t.insert("学生档案",
             {{"学号", "Z01"}, {"姓名", "小芳"}, {"班级名称", "中班"}, {"出生年月", "2020-01-02"}});
    t.insert("学生档案", {{"学号", "D02"}, {"姓名", "小红"}, {"班级名称", "大班"}});
}

QStringList tree(const PickTree* t) {
    QStringList out;
    for (int i = 0; i < t->topLevelItemCount(); ++i) {
        QStringList kids;
        for (int j = 0; j < t->topLevelItem(i)->childCount(); ++j)
            kids << t->topLevelItem(i)->child(j)->text(0);
        out << t->topLevelItem(i)->text(0) + ":" + kids.join(',');
    }
    return out;
}

QStringList names(const Dataset& ds) {
    QStringList out;
    for (int i = 0; i < ds.recordCount(); ++i)
        out << ds.value(i, ds.fieldIndex("学生姓名")).toString();
    return out;
}

void exam(TestApp& t, const char* day, const char* cls, const char* name) {
    t.insert(
        "学生体检",
        {{"体检时间", day}, {"班级名称", QString::fromUtf8(cls)}, {"学生姓名", QString::fromUtf8(name)}});
}

} // namespace

class ExaminationTest : public QObject {
    Q_OBJECT
private slots:
    // The opener: every class after "所有班级", the name box empty, this month up to today.
    void openingShowsThisMonth() {
        TestApp t;
        register_(t);
        exam(t, "2024-04-30", "大班", "小明");
        exam(t, "2024-05-01", "大班", "小红");
        exam(t, "2024-05-17", "中班", "小芳");
        exam(t, "2024-05-18", "大班", "小明");
        ExaminationWindows w(*t.ctx);
        TyetjjlForm& l = *w.yetjjl;
        l.Edit1->setText("旧的");
        QVERIFY(l.prepare());
        QCOMPARE(l.windowTitle(), QStringLiteral("幼儿体检登记"));
        QStringList entries;
        for (int i = 0; i < l.ComboBox1->count(); ++i)
            entries << l.ComboBox1->itemText(i);
        QCOMPARE(entries, (QStringList{"所有班级", "大班", "小班", "中班"}));
        QCOMPARE(l.ComboBox1->currentIndex(), 0);
        QVERIFY(l.Edit1->text().isEmpty());
        auto* from = l.findChild<DateEdit*>("DateEdit1");
        auto* to = l.findChild<DateEdit*>("DateEdit2");
        QCOMPARE(from->text(), QStringLiteral("2024-05-01"));
        QCOMPARE(to->text(), QStringLiteral("2024-05-17"));
        Dataset& ds = t.dm.ADODS_yetj;
        QCOMPARE(ds.filter().text(), QStringLiteral("[体检时间]>='2024-05-01' and [体检时间]<='2024-05-17'"));
        QCOMPARE(names(ds), (QStringList{"小红", "小芳"}));
        // Every column in table order under its name, the key hidden.
        QCOMPARE(ds.fieldName(0), QStringLiteral("编号"));
        QVERIFY(l.grid()->isColumnHidden(0));
        QCOMPARE(ds.fieldCount(), 23);
        for (int c = 1; c < ds.fieldCount(); ++c) {
            QVERIFY(!l.grid()->isColumnHidden(c));
            QCOMPARE(l.grid()->model()->headerData(c, Qt::Horizontal).toString(), ds.fieldName(c));
        }
        l.reject();
        QVERIFY(!ds.isOpen());
        QVERIFY(!ds.isFiltered());
    }

    void query_data() {
        QTest::addColumn<int>("cls");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("date alone") << 0 << "  " << QStringList{"小明", "O'Neil", "100%", "小明明", "李_"};
        QTest::newRow("class") << 1 << "" << QStringList{"小明", "O'Neil", "小明明"};
        QTest::newRow("class and name") << 1 << " 明 " << QStringList{"小明", "小明明"};
        QTest::newRow("apostrophe") << 0 << "'" << QStringList{"O'Neil"};
        QTest::newRow("percent") << 0 << "%" << QStringList{"100%"};
        QTest::newRow("underscore") << 0 << "_" << QStringList{"李_"};
        QTest::newRow("star") << 0 << "*" << QStringList{};
    }
    // Period, class and a name contained literally, whatever it holds.
    void query() {
        QFETCH(int, cls);
        QFETCH(QString, name);
        QFETCH(QStringList, expected);
        TestApp t;
        register_(t);
        exam(t, "2024-04-02", "大班", "小明");
        exam(t, "2024-04-03", "大班", "O'Neil");
        exam(t, "2024-04-03", "小班", "100%");
        exam(t, "2024-04-09", "大班", "小明明");
        exam(t, "2024-04-10", "中班", "李_");
        exam(t, "2024-04-11", "大班", "晚了");
        ExaminationWindows w(*t.ctx);
        TyetjjlForm& l = *w.yetjjl;
        QVERIFY(l.prepare());
        auto* bar = l.findChild<FilterBar*>();
        bar->setPeriod(QDate(2024, 4, 1), QDate(2024, 4, 10));
        l.ComboBox1->setCurrentIndex(cls);
        l.Edit1->setText(name);
        press(l, "BitBtn1");
        QCOMPARE(names(t.dm.ADODS_yetj), expected);
        QVERIFY(t.messages.log.isEmpty());
    }

    // Picking children from the tree, saving one after another with the values kept.
    void entryPicksAndSaves() {
        TestApp t;
        register_(t);
        ExaminationWindows w(*t.ctx);
        TyetjjlForm& l = *w.yetjjl;
        QVERIFY(l.prepare());
        t.modal.then([&](QDialog& d) {
            auto& e = static_cast<TyetjsForm&>(d);
            QCOMPARE(d.windowTitle(), QStringLiteral("幼儿体检登记"));
            QCOMPARE(tree(e.TreeView1), (QStringList{"大班:小明,小红", "小班:", "中班:小芳"}));
            QCOMPARE(e.DateEdit2->text(), QStringLiteral("2024-05-17"));
            QVERIFY(e.DateEdit1->text().isEmpty());
            QVERIFY(e.Edit2->isReadOnly());
            e.TreeView1->expandAll();

            // A class, with or without children, changes nothing.
            QVERIFY(pressNode(e.TreeView1, "大班"));
            QVERIFY(pressNode(e.TreeView1, "小班"));
            QVERIFY(e.Edit2->text().isEmpty());
            QVERIFY(e.rememberedClass().isEmpty());

            QVERIFY(pressNode(e.TreeView1, "小明"));
            QCOMPARE(e.Edit2->text(), QStringLiteral("小明"));
            QCOMPARE(e.Edit1->text(), QStringLiteral("D01"));
            QCOMPARE(e.DateEdit1->text(), QStringLiteral("2019-03-17"));
            QCOMPARE(e.rememberedClass(), QStringLiteral("大班"));
            const QStringList typed = {" 110 ", "19",   "5.0", "4.9", "20",       "2",      "正常", "正常",
                                       "软",    "正常", "120", "清",  "未见异常", "无肿大", "Ⅰ度",  "良好 "};
            const QList<QLineEdit*> boxes = {e.Edit3,  e.Edit4,  e.Edit5,  e.Edit6,  e.Edit7,  e.Edit8,
                                             e.Edit9,  e.Edit10, e.Edit11, e.Edit12, e.Edit13, e.Edit14,
                                             e.Edit15, e.Edit16, e.Edit17, e.Edit18};
            for (int i = 0; i < boxes.size(); ++i)
                boxes[i]->setText(typed[i]);
            e.Memo1->setPlainText(" 复查视力\n下月 ");
            e.BitBtn2->click();
            QVERIFY(d.isVisible());
            QCOMPARE(t.messages.lastTitle(), QStringLiteral("提示信息"));
            QCOMPARE(t.messages.lastText(), QStringLiteral("已成功录入 小明 体检情况！"));
            QVERIFY(e.Edit1->text().isEmpty());
            QVERIFY(e.Edit2->text().isEmpty());
            QVERIFY(e.DateEdit1->text().isEmpty());
            QCOMPARE(e.DateEdit2->text(), QStringLiteral("2024-05-17"));
            QCOMPARE(e.Edit3->text(), QStringLiteral(" 110 "));
            QCOMPARE(e.rememberedClass(), QStringLiteral("大班"));
            QCOMPARE(t.dm.ADODS_yetj.recordCount(), 1); // the list read again behind the window

            // Saving again without a new child is refused.
            t.messages.clear();
            e.BitBtn2->click();
            QCOMPARE(t.messages.log.size(), 1);
            QCOMPARE(t.messages.log[0].kind, QStringLiteral("warning"));
            QCOMPARE(t.messages.log[0].text, QStringLiteral("请点击左框班级名称，选择体检幼儿！"));
            QCOMPARE(d.focusWidget(), e.Edit2);

            // A child without a birth date: no date stored.
            QVERIFY(pressNode(e.TreeView1, "小红"));
            QCOMPARE(e.Edit1->text(), QStringLiteral("D02"));
            QVERIFY(e.DateEdit1->text().isEmpty());
            e.BitBtn2->click();
            e.BitBtn7->click();
        });
        press(l, "SpeedButton1");
        QCOMPARE(t.count("学生体检"), 2);
        QCOMPARE(
            t.scalar(
                 "select [班级名称]||'|'||[学号]||'|'||[学生姓名]||'|'||[出生日期]||'|'||[体检时间]||'|'||"
                 "[身高]||'|'||[体重]||'|'||[左眼视力]||'|'||[右眼视力]||'|'||[牙齿数]||'|'||[龋齿数]||'|'||"
                 "[听力]||'|'||[心脏]||'|'||[腹部]||'|'||[肝功能]||'|'||[血色素]||'|'||[肺部]||'|'||"
                 "[胸透]||'|'||[淋巴结]||'|'||[扁桃体]||'|'||[健康评价]||'|'||[备注] from [学生体检] "
                 "where [学生姓名]='小明'")
                .toString(),
            QStringLiteral("大班|D01|小明|2019-03-17|2024-05-17|110|19|5.0|4.9|20|2|正常|正常|软|正常|120|清|"
                           "未见异常|无肿大|Ⅰ度|良好|复查视力\n下月"));
        QVERIFY(t.scalar("select [出生日期] from [学生体检] where [学生姓名]='小红'").isNull());
        QCOMPARE(t.scalar("select [身高] from [学生体检] where [学生姓名]='小红'").toString(),
                 QStringLiteral("110"));
        QCOMPARE(names(t.dm.ADODS_yetj), (QStringList{"小明", "小红"}));
    }

    // A name changed in the register after the tree was read: number and birth date blank, the
    // record still saved with class and name.
    void childRenamedAfterTheTreeWasRead() {
        TestApp t;
        register_(t);
        ExaminationWindows w(*t.ctx);
        QVERIFY(w.yetjjl->prepare());
        t.modal.then([&](QDialog& d) {
            auto& e = static_cast<TyetjsForm&>(d);
            t.dm.mainADOC.exec("update [学生档案] set [姓名]='小芳芳' where [姓名]='小芳'");
            e.Edit1->setText("旧");
            e.DateEdit1->setText("2020-01-01");
            QVERIFY(e.TreeView1->choose("中班", "小芳"));
            QVERIFY(e.Edit1->text().isEmpty());
            QVERIFY(e.DateEdit1->text().isEmpty());
            e.BitBtn2->click();
        });
        press(*w.yetjjl, "SpeedButton1");
        QCOMPARE(t.scalar("select [班级名称]||'|'||[学号]||'|'||[学生姓名] from [学生体检]").toString(),
                 QStringLiteral("中班||小芳"));
    }

    // A date outside the list's period is stored but not shown; an unreadable date stores nothing
    // and leaves the list as it was.
    void datesOfTheEntry() {
        TestApp t;
        register_(t);
        exam(t, "2024-05-02", "大班", "小红");
        ExaminationWindows w(*t.ctx);
        QVERIFY(w.yetjjl->prepare());
        t.modal.then([&](QDialog& d) {
            auto& e = static_cast<TyetjsForm&>(d);
            QVERIFY(e.TreeView1->choose("大班", "小明"));
            e.DateEdit2->setText("2024-02-30");
            e.BitBtn2->click();
            QCOMPARE(t.messages.lastText(),
                     QStringLiteral("“体检时间”不是有效的日期，请按“年-月-日”（如 2024-05-17）输入！"));
            QCOMPARE(e.Edit2->text(), QStringLiteral("小明"));
            QVERIFY(t.dm.ADODS_yetj.isOpen());
            QCOMPARE(t.dm.ADODS_yetj.recordCount(), 1);
            e.DateEdit2->setText("2024-04-20");
            e.BitBtn2->click();
            QCOMPARE(t.messages.lastText(), QStringLiteral("已成功录入 小明 体检情况！"));
            e.BitBtn7->click();
        });
        press(*w.yetjjl, "SpeedButton1");
        QCOMPARE(t.count("学生体检"), 2);
        QCOMPARE(names(t.dm.ADODS_yetj), QStringList{"小红"});
    }

    void deleteAsksFirst() {
        TestApp t;
        exam(t, "2024-05-03", "大班", "小明");
        ExaminationWindows w(*t.ctx);
        press(*w.yetjjl, "SpeedButton2"); // closed: nothing
        QVERIFY(w.yetjjl->prepare());
        t.messages.answers = {false, true};
        press(*w.yetjjl, "SpeedButton2");
        QCOMPARE(t.count("学生体检"), 1);
        press(*w.yetjjl, "SpeedButton2");
        QCOMPARE(t.count("学生体检"), 0);
        press(*w.yetjjl, "SpeedButton2"); // empty: nothing
        QCOMPARE(t.messages.texts(), (QStringList{"您确定删除本记录吗？", "您确定删除本记录吗？"}));
    }

    // Nine-digit student numbers print whole on the landscape report, every row one line high.
    void reportKeepsNumbersWhole() {
        TestApp t;
        for (int i = 1; i <= 30; ++i)
            t.insert("学生体检", {{"体检时间", "2024-05-10"},
                                  {"班级名称", "大班"},
                                  {"学号", QString::number(202200000 + i)},
                                  {"学生姓名", "欧阳娜娜"},
                                  {"出生日期", "2019-03-17"},
                                  {"身高", "112.5"},
                                  {"体重", "20.35"},
                                  {"左眼视力", "5.0"},
                                  {"血色素", "120"},
                                  {"扁桃体", "正常"}});
        ExaminationWindows w(*t.ctx);
        QVERIFY(w.yetjjl->prepare());
        press(*w.yetjjl, "SpeedButton4");
        const PageStore& s = t.preview.captured.first();
        QCOMPARE(printchecks::faults(s), QStringList());
        for (const PageItem& i : s.pages.first().itemsOf("detail"))
            if (i.kind == PageItem::Kind::Text) QVERIFY2(i.lines.size() <= 1, qPrintable(i.text));
    }

    // The report on A4 landscape: nineteen boxed columns, the list's rows in its order, no footer.
    void reportOnLandscape() {
        TestApp t;
        for (int i = 1; i <= 40; ++i)
            t.insert("学生体检",
                     {{"体检时间", QStringLiteral("2024-05-%1").arg(1 + i % 15, 2, 10, QLatin1Char('0'))},
                      {"班级名称", "大班"},
                      {"学号", QStringLiteral("D%1").arg(i, 2, 10, QLatin1Char('0'))},
                      {"学生姓名", QStringLiteral("幼儿%1").arg(i)},
                      {"出生日期", "2019-03-17"},
                      {"身高", "110"},
                      {"扁桃体", "正常"},
                      {"健康评价", "良好"},
                      {"备注", "不印"}});
        ExaminationWindows w(*t.ctx);
        QVERIFY(w.yetjjl->prepare());
        press(*w.yetjjl, "SpeedButton4");
        QCOMPARE(t.preview.captured.size(), 1);
        const PageStore& s = t.preview.captured.first();
        QCOMPARE(s.title, QStringLiteral("幼儿体检情况"));
        const QStringList heads = {"学号", "学生姓名", "出生日期", "体检时间", "身高",
                                   "体重", "左眼视力", "右眼视力", "牙齿数",   "龋齿数",
                                   "听力", "心脏",     "腹部",     "肝功能",   "血色素",
                                   "肺部", "胸透",     "淋巴结",   "扁桃体"};
        QList<QStringList> rows;
        for (const Page& p : s.pages) {
            QCOMPARE(p.orientation(), QPageLayout::Landscape);
            QCOMPARE(p.texts("header"), heads);
            QVERIFY(p.texts("page").isEmpty());
            for (const PageItem& i : p.items)
                QVERIFY2(i.rect.right() <= 297.01 && i.rect.bottom() <= 210.01, qPrintable(i.text));
            rows += p.detailRows();
        }
        QCOMPARE(s.pages[0].texts("title"), QStringList{"幼儿体检情况"});
        QCOMPARE(s.pages[0].texts("rightHeader"), QStringList{"打印时间：2024-05-17  "});
        QCOMPARE(rows.size(), 40);
        // In the list's order: by date, then class.
        const Dataset& ds = t.dm.ADODS_yetj;
        QCOMPARE(rows[0].at(0), ds.value(0, ds.fieldIndex("学号")).toString());
        QCOMPARE(rows[0].mid(2, 5), (QStringList{"2019-03-17", "2024-05-01", "110", "", ""}));
        QCOMPARE(rows[0].last(), QStringLiteral("正常"));
        QVERIFY(!s.pages[0].texts().contains("不印"));
        QVERIFY(!s.pages[0].texts().contains("良好"));

        // Printed also when nothing is listed.
        w.yetjjl->Edit1->setText("无此人");
        press(*w.yetjjl, "BitBtn1");
        press(*w.yetjjl, "SpeedButton4");
        QCOMPARE(t.preview.captured.size(), 2);
        QCOMPARE(t.preview.captured[1].pageCount(), 1);
        QCOMPARE(t.preview.captured[1].pages[0].texts("header"), heads);
        QVERIFY(t.preview.captured[1].pages[0].detailRows().isEmpty());
    }

    void exportWritesTheRowsShown() {
        TestApp t;
        exam(t, "2024-05-03", "大班", "小明");
        ExaminationWindows w(*t.ctx);
        QVERIFY(w.yetjjl->prepare());
        const QString path = t.folder() + "/tj.csv";
        t.files.answers = {path};
        press(*w.yetjjl, "SpeedButton5");
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines =
            QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].startsWith("班级名称,学号,学生姓名,出生日期,体检时间,身高"));
        QVERIFY(lines[1].startsWith("大班,,小明,,2024-05-03,"));
    }
};

TAZUVE_TEST(ExaminationTest)
#include "tst_examinations.moc"
