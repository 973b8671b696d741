#include "TestApp.h"
#include "TestMain.h"

#include "registers/ChildrenWindows.h"
#include "registers/RegisterWindows.h"
#include "ui/DateEdit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

void tap(QWidget& window, const char* name) {
    auto* b = window.findChild<QAbstractButton*>(QString::fromLatin1(name));
    QVERIFY2(b, name);
    b->click();
}

const QStringList kColumns{"工号", "姓名",     "性别",     "民族",     "出生日期", "籍贯",     "政治面貌",
                           "学历", "证件号码", "家庭住址", "住宅电话", "移动电话", "电子信箱", "部门",
                           "职务", "技术职称", "工资标准", "入园日期", "证书编号", "个人简介", "论文"};

// Every written column of a staff record, NULL shown as "<null>".
QStringList staffRow(TestApp& t, qint64 bh) {
    QStringList out;
    for (const QString& c : kColumns) {
        const QVariant v =
            t.scalar(QStringLiteral("select [%1] from [教师档案] where [编号]=:bh").arg(c), {{"bh", bh}});
        out << (v.isNull() ? QStringLiteral("<null>") : v.toString());
    }
    return out;
}

void pick(QComboBox* box, const QString& text) {
    const int i = box->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    box->setCurrentIndex(i);
}

} // namespace

class StaffTest : public QObject {
    Q_OBJECT
private slots:
    void addWritesTheTwentyOneColumns() {
        TestApp t;
        BasicRegisterWindows w(*t.ctx);
        t.insert("工资标准", {{"标准名称", "二级"}});
        t.insert("工资标准", {{"标准名称", "一级"}});
        QVERIFY(w.jgdazl->prepare());
        QCOMPARE(w.jgdazl->windowTitle(), QStringLiteral("教工档案资料"));

        t.modal.then([](QDialog& d) {
            auto& e = static_cast<TjgzlForm&>(d);
            QCOMPARE(d.windowTitle(), QStringLiteral("教工档案管理"));
            QCOMPARE(e.PageControl1->currentIndex(), 0);
            QCOMPARE(e.PageControl1->tabText(0), QStringLiteral("基本资料"));
            QCOMPARE(e.PageControl1->tabText(1), QStringLiteral("个人简介"));
            QCOMPARE(e.PageControl1->tabText(2), QStringLiteral("论文"));
            QCOMPARE(e.ComboBox2->count(), 19);
            QCOMPARE(e.ComboBox2->itemText(0), QStringLiteral("汉族"));
            QCOMPARE(e.ComboBox2->itemText(18), QStringLiteral("哈萨克族"));
            QCOMPARE(e.ComboBox4->itemText(5), QStringLiteral("初中及以下"));
            QCOMPARE(e.ComboBox5->count(), 2);
            QCOMPARE(e.ComboBox5->itemText(0), QStringLiteral("二级")); // in the order read
            for (QComboBox* b : {e.ComboBox1, e.ComboBox2, e.ComboBox3, e.ComboBox4, e.ComboBox5})
                QCOMPARE(b->currentIndex(), -1);

            e.Edit1->setText(" T001 ");
            e.Edit2->setText(" 李老师 ");
            pick(e.ComboBox1, "女");
            pick(e.ComboBox2, "蒙古族");
            e.DateEdit1->setText("1990-03-04");
            e.Edit3->setText("湖南长沙 ");
            pick(e.ComboBox3, "团员");
            pick(e.ComboBox4, "大专");
            e.Edit4->setText("430100199003040000");
            e.Edit5->setText("  东街 5 号");
            e.Edit6->setText("0731-1234567");
            e.Edit7->setText("13900000000");
            e.Edit8->setText("li@example.org");
            e.Edit9->setText(" 教学部 ");
            e.Edit10->setText("班主任");
            e.Edit11->setText("一级教师");
            pick(e.ComboBox5, "一级");
            e.DateEdit2->setText("2015-09-01");
            e.Edit12->setText("ZS-01");
            e.Memo1->setPlainText("  简介第一行\n第二行 ");
            e.Memo2->setPlainText("论文一");
            e.BitBtn1->click();
        });
        tap(*w.jgdazl, "SpeedButton1");
        QCOMPARE(t.count("教师档案"), 1);
        QVERIFY(t.messages.log.isEmpty());
        const qint64 bh = t.scalar("select [编号] from [教师档案]").toLongLong();
        QCOMPARE(staffRow(t, bh), (QStringList{"T001",
                                               "李老师",
                                               "女",
                                               "蒙古族",
                                               "1990-03-04",
                                               "湖南长沙",
                                               "团员",
                                               "大专",
                                               "430100199003040000",
                                               "东街 5 号",
                                               "0731-1234567",
                                               "13900000000",
                                               "li@example.org",
                                               "教学部",
                                               "班主任",
                                               "一级教师",
                                               "一级",
                                               "2015-09-01",
                                               "ZS-01",
                                               "简介第一行\n第二行",
                                               "论文一"}));
        QCOMPARE(t.dm.ADODS_jsda.recordCount(), 1);
        QVERIFY(w.jgdazl->grid()->isColumnHidden(0));

        // Only the two required fields: pickers give empty text, empty dates NULL.
        t.modal.then([](QDialog& d) {
            auto& e = static_cast<TjgzlForm&>(d);
            QVERIFY(e.Edit1->text().isEmpty() && e.Memo1->toPlainText().isEmpty());
            QVERIFY(e.DateEdit1->text().isEmpty());
            e.Edit2->setText("王老师");
            e.Edit9->setText("后勤");
            e.BitBtn1->click();
        });
        tap(*w.jgdazl, "SpeedButton1");
        const qint64 bh2 = t.scalar("select max([编号]) from [教师档案]").toLongLong();
        QCOMPARE(staffRow(t, bh2),
                 (QStringList{"", "王老师", "",     "", "<null>", "", "",       "", "", "", "",
                              "", "",       "后勤", "", "",       "", "<null>", "", "", ""}));
    }

    void changeShowsTheRowAndKeepsOthersNamingIt() {
        TestApp t;
        BasicRegisterWindows w(*t.ctx);
        t.insert("工资标准", {{"标准名称", "一级"}});
        const qint64 bh = t.insert("教师档案", {{"姓名", "赵老师"},
                                                {"部门", "教学部"},
                                                {"性别", "男"},
                                                {"民族", "其它民族"},
                                                {"工资标准", "已删除的标准"},
                                                {"出生日期", "1985-12-31"},
                                                {"论文", "旧论文"}});
        t.insert("教工工资", {{"教工姓名", "赵老师"}});
        QVERIFY(w.jgdazl->prepare());
        t.modal.then([](QDialog& d) {
            auto& e = static_cast<TjgzlForm&>(d);
            QVERIFY(!e.AddMode);
            QCOMPARE(e.PageControl1->currentIndex(), 0);
            QCOMPARE(e.Edit2->text(), QStringLiteral("赵老师"));
            QCOMPARE(e.ComboBox1->currentText(), QStringLiteral("男"));
            // Not in the staff list of nationalities, and a standard that no longer exists: both
            // shown and kept.
            QCOMPARE(e.ComboBox2->currentText(), QStringLiteral("其它民族"));
            QCOMPARE(e.ComboBox5->currentText(), QStringLiteral("已删除的标准"));
            QCOMPARE(e.DateEdit1->text(), QStringLiteral("1985-12-31"));
            QVERIFY(e.DateEdit2->text().isEmpty());
            QCOMPARE(e.Memo2->toPlainText(), QStringLiteral("旧论文"));
            e.Edit2->setText("赵大");
            e.DateEdit1->setText("");
            e.BitBtn1->click();
        });
        tap(*w.jgdazl, "SpeedButton2");
        QCOMPARE(t.count("教师档案"), 1);
        const QStringList row = staffRow(t, bh);
        QCOMPARE(row[1], QStringLiteral("赵大"));
        QCOMPARE(row[3], QStringLiteral("其它民族"));
        QCOMPARE(row[4], QStringLiteral("<null>"));
        QCOMPARE(row[16], QStringLiteral("已删除的标准"));
        QCOMPARE(row[20], QStringLiteral("旧论文"));
        QCOMPARE(t.scalar("select [教工姓名] from [教工工资]").toString(), QStringLiteral("赵老师"));

        t.messages.answers = {true};
        tap(*w.jgdazl, "SpeedButton3");
        QCOMPARE(t.messages.lastTitle(), QStringLiteral("删除"));
        QCOMPARE(t.count("教师档案"), 0);
        QCOMPARE(t.count("教工工资"), 1);
    }

    void refusals_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QString>("joined");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("name empty") << " "
                                    << "教学部"
                                    << ""
                                    << ""
                                    << "教师姓名不能为空！"
                                    << "Edit2";
        QTest::newRow("department empty") << "李"
                                          << "  "
                                          << ""
                                          << ""
                                          << "所属部门不能为空！"
                                          << "Edit9";
        QTest::newRow("name checked first") << ""
                                            << ""
                                            << ""
                                            << ""
                                            << "教师姓名不能为空！"
                                            << "Edit2";
        QTest::newRow("birth date not a date")
            << "李"
            << "教学部"
            << "2023-02-29"
            << ""
            << "“出生日期”不是有效的日期，请按“年-月-日”（如 2024-05-17）输入！"
            << "DateEdit1";
        QTest::newRow("joining date not a date")
            << "李"
            << "教学部"
            << ""
            << "2024-13-01"
            << "“入园日期”不是有效的日期，请按“年-月-日”（如 2024-05-17）输入！"
            << "DateEdit2";
    }
    void refusals() {
        QFETCH(QString, name);
        QFETCH(QString, department);
        QFETCH(QString, birth);
        QFETCH(QString, joined);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestApp t;
        BasicRegisterWindows w(*t.ctx);
        QVERIFY(w.jgdazl->prepare());
        t.modal.then([&](QDialog& d) {
            auto& e = static_cast<TjgzlForm&>(d);
            e.Edit2->setText(name);
            e.Edit9->setText(department);
            e.DateEdit1->setText(birth);
            e.DateEdit2->setText(joined);
            e.Memo1->setPlainText("简介");
            // Saved from another page: the refusal brings the basic page back.
            e.PageControl1->setCurrentIndex(1);
            e.BitBtn1->click();
            QVERIFY(d.isVisible());
            QCOMPARE(e.PageControl1->currentIndex(), 0);
            QCOMPARE(d.focusWidget()->objectName(), focus);
            QCOMPARE(e.Memo1->toPlainText(), QStringLiteral("简介"));
        });
        tap(*w.jgdazl, "SpeedButton1");
        QCOMPARE(t.messages.log.size(), 1);
        QCOMPARE(t.messages.log[0].kind, QStringLiteral("error"));
        QCOMPARE(t.messages.log[0].title, QStringLiteral("提示信息"));
        QCOMPARE(t.messages.log[0].text, message);
        QCOMPARE(t.count("教师档案"), 0);
    }

    void salaryStandardButtonOpensTheStandardsList() {
        TestApp t;
        BasicRegisterWindows w(*t.ctx);
        t.insert("工资标准", {{"标准名称", "一级"}});
        QVERIFY(w.jgdazl->prepare());
        int before = -1, after = -1;
        t.modal.then([&](QDialog& d) {
            auto& e = static_cast<TjgzlForm&>(d);
            before = e.ComboBox5->count();
            QCOMPARE(e.SpeedButton1->toolTip(), QStringLiteral("工资标准设置"));
            e.SpeedButton1->click();
            after = e.ComboBox5->count();
        });
        t.modal.then([](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("工资标准设置"));
            tap(d, "SpeedButton1");
        });
        t.modal.then([](QDialog& d) {
            auto& e = static_cast<TgzbzForm&>(d);
            e.Edit1->setText("二级");
            e.BitBtn1->click();
        });
        tap(*w.jgdazl, "SpeedButton1");
        QCOMPARE(t.modal.shown, (QStringList{"TjgzlForm", "TjbszForm", "TgzbzForm"}));
        QCOMPARE(t.count("工资标准"), 2);
        QCOMPARE(before, 1);
        QCOMPARE(after, 2);                // the new standard is there when the register closes
        QVERIFY(t.dm.ADODS_jsda.isOpen()); // the staff list is left as it was
    }

    void reportListsTheStaffInTheListsOrder() {
        TestApp t;
        BasicRegisterWindows w(*t.ctx);
        t.insert("教师档案",
                 {{"工号", "2"}, {"姓名", "乙"}, {"籍贯", "广东"}, {"部门", "后勤"}, {"职务", "厨师"}});
        t.insert("教师档案", {{"工号", "1"},
                              {"姓名", "甲"},
                              {"性别", "女"},
                              {"民族", "汉族"},
                              {"政治面貌", "党员"},
                              {"部门", "教学部"}});
        QVERIFY(w.jgdazl->prepare());
        tap(*w.jgdazl, "SpeedButton4");
        QCOMPARE(t.preview.captured.size(), 1);
        const PageStore& s = t.preview.captured.first();
        QCOMPARE(s.pageCount(), 1);
        QCOMPARE(s.title, QStringLiteral("教职工基本情况报表"));
        const Page& p = s.pages.first();
        QCOMPARE(p.texts("title"), QStringList{"教职工基本情况"});
        QCOMPARE(p.texts("rightHeader"), QStringList{"打印时间：2024-05-17  "});
        QCOMPARE(p.texts("header"),
                 (QStringList{"工号", "姓名", "性别", "民族", "籍  贯", "政治面貌", "部门名称", "职务"}));
        QCOMPARE(p.detailRows(), (QList<QStringList>{{"2", "乙", "", "", "广东", "", "后勤", "厨师"},
                                                     {"1", "甲", "女", "汉族", "", "党员", "教学部", ""}}));
        QVERIFY(p.texts("page").isEmpty());
    }

    void exportAndSilentButtons() {
        TestApp t;
        BasicRegisterWindows w(*t.ctx);
        QVERIFY(w.jgdazl->prepare());
        QCOMPARE(w.jgdazl->findChild<QAbstractItemModel*>("DS_jsda"), w.jgdazl->grid()->model());
        tap(*w.jgdazl, "SpeedButton2");
        tap(*w.jgdazl, "SpeedButton3");
        QVERIFY(t.modal.shown.isEmpty());
        QVERIFY(t.messages.log.isEmpty());

        t.insert("教师档案", {{"工号", "7"}, {"姓名", "丙"}, {"入园日期", "2020-01-02"}});
        QVERIFY(w.jgdazl->prepare());
        const QString path = t.folder() + "/staff.csv";
        t.files.answers = {path};
        tap(*w.jgdazl, "SpeedButton5");
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines =
            QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], kColumns.join(','));
        QCOMPARE(lines[1], QStringLiteral("7,丙,,,,,,,,,,,,,,,,2020-01-02,,,"));
    }

    // The setting buttons beside the editors' pick lists open other registers: each asks the gate
    // for that register's own function. An operator who may keep children and staff only is
    // refused the classes, the fee and salary standards and the introducers there too.
    void settingButtonsAskForTheirOwnRight() {
        TestApp t;
        BasicRegisterWindows r(*t.ctx);
        ChildrenWindows c(*t.ctx);
        c.wire(*t.ctx, r);
        for (const char* f : {"幼儿档案资料", "教工档案资料"})
            t.insert("工作人员操作权限",
                     {{"操作人员", "王老师"}, {"系统功能名称", QString::fromUtf8(f)}, {"操作权限", true}});
        t.ctx->session.setOperator("王老师");
        c.yedas->prepareAdd();
        for (const char* b : {"SpeedButton1", "SpeedButton2", "SpeedButton3"})
            c.yedas->findChild<QToolButton*>(b)->click();
        r.jgzl->prepareAdd();
        r.jgzl->SpeedButton1->click();
        QVERIFY(t.modal.shown.isEmpty());
        QCOMPARE(t.messages.texts(),
                 (QStringList{"对不起，你无权进行班级设置！", "对不起，你无权进行介绍人信息操作！",
                              "对不起，你无权进行班级设置！", "对不起，你无权进行班级设置！"}));
        // With the rights, the same buttons open the registers.
        for (const char* f : {"班级设置", "介绍人信息"})
            t.insert("工作人员操作权限",
                     {{"操作人员", "王老师"}, {"系统功能名称", QString::fromUtf8(f)}, {"操作权限", true}});
        c.yedas->findChild<QToolButton*>("SpeedButton1")->click();
        c.yedas->findChild<QToolButton*>("SpeedButton2")->click();
        QCOMPARE(t.modal.shown, (QStringList{"TjbszForm", "TjsrxxForm"}));
    }
};

TAZUVE_TEST(StaffTest)
#include "tst_staff.moc"
