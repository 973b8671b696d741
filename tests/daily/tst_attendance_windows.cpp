#include "TestApp.h"
#include "TestMain.h"

#include "daily/AttendanceModel.h"
#include "daily/DailyWindows.h"
#include "ui/DateEdit.h"
#include "ui/MonthEdit.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

QString s(const char* t) {
    return QString::fromUtf8(t);
}

// A class of n children numbered prefix01 … prefix n.
void classOf(TestApp& t, const char* cls, int n, const char* prefix = "") {
    t.insert("班级", {{"班级名称", s(cls)}});
    for (int i = 1; i <= n; ++i)
        t.insert("学生档案", {{"学号", s(prefix) + QString::asprintf("%02d", i)},
                              {"姓名", s(cls) + QString::number(i) + s("号")},
                              {"班级名称", s(cls)}});
}

QStringList statuses(const AttendanceModel& m) {
    QStringList out;
    for (const AttendanceEntry& e : m.entries())
        out << e.status;
    return out;
}

void key(QTableView* grid, Qt::Key k) {
    QTest::keyClick(grid, k);
}

} // namespace

class AttendanceWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Today, the first class, everybody present; keys and clicks change the statuses; "保存"
    // writes the day and the window says so; opened again it shows the saved day.
    void takingTheMorningsAttendance() {
        TestApp t;
        classOf(t, "大班", 25);
        classOf(t, "小班", 3, "X");
        AttendanceWindows w(*t.ctx);
        TyekqForm& f = *w.yekq;
        QVERIFY(f.prepare());
        QCOMPARE(f.windowTitle(), s("幼儿考勤"));
        QCOMPARE(f.DateEdit1->text(), s("2024-05-17"));
        QCOMPARE(f.ComboBox1->currentText(), s("大班"));
        auto* model = static_cast<AttendanceModel*>(f.DBGrid1->model());
        QCOMPARE(statuses(*model), QStringList(25, "出勤"));
        QCOMPARE(f.Label1->text(), s("应到 25 人，实到 25 人，病假 0 人，事假 0 人"));
        QCOMPARE(f.Label2->text(), s("本日尚未考勤"));
        QVERIFY(!f.hasChanges());

        // 2 on the first child: 病假, and on to the second; 3 there: 事假; Space on the third twice.
        f.DBGrid1->setCurrentIndex(model->index(0, AttendanceModel::Status));
        key(f.DBGrid1, Qt::Key_2);
        QCOMPARE(f.DBGrid1->currentIndex().row(), 1);
        key(f.DBGrid1, Qt::Key_3);
        key(f.DBGrid1, Qt::Key_Space);
        key(f.DBGrid1, Qt::Key_Space);
        QCOMPARE(f.DBGrid1->currentIndex().row(), 2);
        // A click on a status cell; 4 and 1 set, whatever was there.
        QTest::mouseClick(f.DBGrid1->viewport(), Qt::LeftButton, {},
                          f.DBGrid1->visualRect(model->index(3, AttendanceModel::Status)).center());
        f.DBGrid1->setCurrentIndex(model->index(24, AttendanceModel::Status));
        key(f.DBGrid1, Qt::Key_4);
        QCOMPARE(f.DBGrid1->currentIndex().row(), 24); // the last child stays
        model->setData(model->index(0, AttendanceModel::Remark), s("发烧"));
        QStringList expected(25, "出勤");
        expected[0] = "病假";
        expected[1] = "事假";
        expected[2] = "事假"; // 出勤 → 病假 → 事假
        expected[3] = "病假";
        expected[24] = "缺勤";
        QCOMPARE(statuses(*model), expected);
        QCOMPARE(f.Label1->text(), s("应到 25 人，实到 20 人，病假 2 人，事假 2 人，缺勤 1 人"));
        QCOMPARE(f.Label2->text(), s("已修改，尚未保存"));
        QVERIFY(f.hasChanges());

        f.BitBtn1->click();
        QCOMPARE(
            t.messages.lastText(),
            s("已保存“大班” 2024-05-17 的考勤：应到 25 人，实到 20 人，病假 2 人，事假 2 人，缺勤 1 人。"));
        QVERIFY(!f.hasChanges());
        QCOMPARE(f.Label2->text(), s("本日考勤已保存"));
        QCOMPARE(t.count("幼儿考勤"), 25);
        QCOMPARE(t.scalar("select [备注] from [幼儿考勤] where [学号]='01'").toString(), s("发烧"));
        // Saved again unchanged: still one row per child.
        f.BitBtn1->click();
        QCOMPARE(t.count("幼儿考勤"), 25);

        // The next opening shows the saved day; another class is its own.
        f.reject();
        QVERIFY(f.prepare());
        QCOMPARE(statuses(*model), expected);
        f.ComboBox1->setCurrentText(s("小班"));
        QCOMPARE(statuses(*model), QStringList(3, "出勤"));
        QCOMPARE(f.Label1->text(), s("应到 3 人，实到 3 人，病假 0 人，事假 0 人"));
    }

    // Changes not saved: leaving, another class and another day each ask first; "取消" keeps the
    // changes and what they belong to.
    void unsavedChangesAreNotDroppedUnasked() {
        TestApp t;
        classOf(t, "大班", 2);
        classOf(t, "小班", 2, "X");
        AttendanceWindows w(*t.ctx);
        TyekqForm& f = *w.yekq;
        QVERIFY(f.prepare());
        auto* model = static_cast<AttendanceModel*>(f.DBGrid1->model());
        model->setStatus(0, s("病假"));
        const QString question = s("“大班” 2024-05-17 的考勤已修改，还没有保存。确定不保存吗？");

        t.messages.answers = {false, false, false};
        f.ComboBox1->setCurrentText(s("小班"));
        f.DateEdit1->setText("2024-05-16");
        t.modal.then([&](QDialog& d) {
            d.reject();
            QVERIFY(d.isVisible());
            d.setVisible(false);
        });
        t.modal.exec(f);
        QCOMPARE(t.messages.texts(), QStringList(3, question));
        QCOMPARE(f.ComboBox1->currentText(), s("大班"));
        QCOMPARE(f.DateEdit1->text(), s("2024-05-17"));
        QCOMPARE(statuses(*model), (QStringList{"病假", "出勤"}));

        // "确定": the other class, the changes gone, nothing written.
        t.messages.clear();
        t.messages.answers = {true};
        f.ComboBox1->setCurrentText(s("小班"));
        QCOMPARE(t.messages.texts(), QStringList{question});
        QCOMPARE(statuses(*model), (QStringList{"出勤", "出勤"}));
        QVERIFY(!f.hasChanges());
        QCOMPARE(t.count("幼儿考勤"), 0);

        // A date typed in another form is the day it names: its roster comes first, nothing is
        // saved under a day the grid does not show.
        f.DateEdit1->setText("2024-5-6");
        QCOMPARE(statuses(*model), (QStringList{"出勤", "出勤"}));
        f.BitBtn1->click();
        QCOMPARE(t.count("幼儿考勤"), 0);
        QCOMPARE(f.DateEdit1->text(), s("2024-05-06"));
        f.BitBtn1->click();
        QCOMPARE(t.scalar("select count(*) from [幼儿考勤] where [日期]='2024-05-06' and [班级名称]='小班'")
                     .toInt(),
                 2);

        // A day after today is refused at the save.
        f.DateEdit1->setText("2024-05-18");
        f.BitBtn1->click();
        QCOMPARE(t.messages.lastText(), s("不能登记今天以后的考勤！"));
        QCOMPARE(t.count("幼儿考勤"), 2);
    }

    // The month sheet from the morning window: the class and month chosen there; printed on A4
    // landscape with whole figures, and exported with its columns.
    void theMonthSheet() {
        TestApp t;
        classOf(t, "大班", 3);
        AttendanceWindows w(*t.ctx);
        TyekqForm& f = *w.yekq;
        QVERIFY(f.prepare());
        auto* model = static_cast<AttendanceModel*>(f.DBGrid1->model());
        for (const char* day : {"2024-05-06", "2024-05-07", "2024-05-16"}) {
            f.DateEdit1->setText(day);
            if (QByteArray(day) == "2024-05-07") model->setStatus(1, s("病假"));
            if (QByteArray(day) == "2024-05-16") model->setStatus(2, s("缺勤"));
            f.BitBtn1->click();
        }
        t.messages.clear();

        bool shown = false;
        t.modal.then([&](QDialog& d) {
            shown = true;
            auto& m = static_cast<TkqybForm&>(d);
            QCOMPARE(m.windowTitle(), s("幼儿考勤月报表"));
            QCOMPARE(m.ComboBox1->currentText(), s("大班"));
            QCOMPARE(m.MonthEdit1->month(), QDate(2024, 5, 1));
            QCOMPARE(m.dataset().recordCount(), 3);
            QCOMPARE(m.Label1->text(), s("共 3 名幼儿，上学 3 天"));
            QCOMPARE(m.grid()->visibleColumns().size(), 2 + 31 + 5);

            m.findChild<QAbstractButton*>("SpeedButton4")->click();
            QCOMPARE(t.preview.captured.size(), 1);
            const PageStore& pages = t.preview.captured[0];
            QCOMPARE(pages.title, s("幼儿考勤月报表"));
            QCOMPARE(pages.pageCount(), 1);
            const Page& p = pages.pages[0];
            QCOMPARE(p.orientation(), QPageLayout::Landscape);
            QCOMPARE(p.texts("title"), QStringList{"幼儿考勤月报表"});
            QCOMPARE(p.texts("leftHeader"),
                     QStringList{"班级名称：大班    统计月份：2024-05    上学天数：3 天"});
            QCOMPARE(p.texts("rightHeader"), QStringList{"打印时间：2024-05-17  "});
            QStringList header = {"学号", "姓名"};
            for (int d = 1; d <= 31; ++d)
                header << QString::number(d);
            header << QStringList{"出勤", "病假", "事假", "缺勤", "缺勤合计"};
            QCOMPARE(p.texts("header"), header);
            auto line = [](const char* number, const char* name, QHash<int, QString> marks,
                           QStringList counts) {
                QStringList cells = {s(number), s(name)};
                for (int d = 1; d <= 31; ++d)
                    cells << marks.value(d);
                return cells + counts;
            };
            QCOMPARE(
                p.detailRows(),
                (QList<QStringList>{
                    line("01", "大班1号", {{6, "√"}, {7, "√"}, {16, "√"}}, {"3", "0", "0", "0", "0"}),
                    line("02", "大班2号", {{6, "√"}, {7, "病"}, {16, "√"}}, {"2", "1", "0", "0", "1"}),
                    line("03", "大班3号", {{6, "√"}, {7, "√"}, {16, "缺"}}, {"2", "0", "0", "1", "1"})}));

            // Another month: nobody.
            m.MonthEdit1->setMonth(QDate(2024, 4, 3));
            m.BitBtn1Click();
            QCOMPARE(m.dataset().recordCount(), 0);
            QCOMPARE(m.grid()->visibleColumns().size(), 2 + 30 + 5);
            QCOMPARE(m.label(), s("班级名称：大班    统计月份：2024-04    上学天数：0 天"));

            m.MonthEdit1->setMonth(QDate(2024, 5, 3));
            m.BitBtn1Click();
            const QString file = t.folder() + "/sheet.csv";
            t.files.answers = {file};
            m.findChild<QAbstractButton*>("SpeedButton5")->click();
            QCOMPARE(t.messages.lastText(), s("已导出 3 条记录到文件“%1”。").arg(file));
            t.messages.clear();
            QFile csv(file);
            QVERIFY(csv.open(QIODevice::ReadOnly));
            const QByteArray bytes = csv.readAll();
            QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
            const QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n", Qt::SkipEmptyParts);
            QCOMPARE(lines.size(), 4);
            QCOMPARE(lines[0], header.join(','));
            QCOMPARE(
                lines[2],
                line("02", "大班2号", {{6, "√"}, {7, "病"}, {16, "√"}}, {"2", "1", "0", "0", "1"}).join(','));
            d.reject();
        });
        f.BitBtn2->click();
        QVERIFY(shown);
        QVERIFY(t.messages.log.isEmpty());
    }
};
TAZUVE_TEST(AttendanceWindowTest)

#include "tst_attendance_windows.moc"
