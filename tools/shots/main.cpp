// Takes the user guide's pictures: tazuvell-shots --appdir DIR --out DIR [--today yyyy-mm-dd] [--password P]
// Runs the program itself on the installation in --appdir, on a fixed day (so that the pictures come
// out the same each time), signs in and walks through the main windows; each picture is the window
// with its frame, as the screen shows it. Meant for a virtual screen with a window manager
// (scripts/screenshots.sh).
#include "Shots.h"

#include "accounts/YearChartsForm.h"
#include "app/LoginForm.h"
#include "app/MainForm.h"
#include "app/Startup.h"
#include "core/Clock.h"
#include "daily/AttendanceForm.h"
#include "daily/AttendanceModel.h"
#include "daily/AttendanceSheet.h"
#include "ui/DateEdit.h"
#include "ui/Messages.h"
#include "ui/MonthEdit.h"
#include "ui/PickTree.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>

namespace {

QString option(const QStringList& args, const QString& name, const QString& fallback) {
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
}

// Clicks a window's button (found by its name) once the walk has come to it.
std::function<void()> click(const QString& window, const QString& button) {
    return [window, button] {
        if (QWidget* w = ShotWalk::window(window))
            if (auto* b = w->findChild<QAbstractButton*>(button)) b->click();
    };
}

// Runs a main-window command by its caption, as its menu entry does.
std::function<void()> command(const QString& caption) {
    return [caption] {
        if (auto* m = qobject_cast<TmainForm*>(ShotWalk::window(QStringLiteral("TmainForm"))))
            m->command(caption);
    };
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // A steady text cursor: a blinking one would make each picture differ from the last.
    QApplication::setCursorFlashTime(0);
    const QStringList args = app.arguments();
    const QString out = option(args, QStringLiteral("--out"), QDir::currentPath());
    const QDate today =
        QDate::fromString(option(args, QStringLiteral("--today"), QStringLiteral("2024-05-17")), Qt::ISODate);
    const QString password = option(args, QStringLiteral("--password"), QStringLiteral("7305"));
    if (!today.isValid() || !QDir().mkpath(out)) {
        std::fprintf(stderr,
                     "usage: tazuvell-shots --appdir DIR --out DIR [--today yyyy-mm-dd] [--password P]\n");
        return 2;
    }

    ShotWalk walk(out);
    walk.waitFor("signin", "TLoginForm");
    walk.act("signin", [password] {
        if (auto* l = qobject_cast<TLoginForm*>(ShotWalk::window("TLoginForm"))) l->Edit1->setText(password);
    });
    walk.waitFor("signin", "TLoginForm");
    walk.shoot("signin", "TLoginForm", "signin.png");
    walk.act("signin", click("TLoginForm", "BitBtn1"));
    walk.waitFor("signin", "TmainForm");
    // The day's reminders come up over the desk at the sign-in when there are any; their picture
    // blinks, so it is held still for the picture.
    walk.waitFor("signin/reminders", "TmrtxForm");
    walk.act("signin/reminders", [] {
        if (QWidget* w = ShotWalk::window("TmrtxForm")) {
            if (auto* blink = w->findChild<QTimer*>("Timer1")) blink->stop();
            if (QWidget* picture = w->findChild<QWidget*>("Image1")) picture->show();
        }
    });
    walk.waitFor("signin/reminders", "TmrtxForm");
    walk.shoot("signin/reminders", "TmrtxForm", "reminders.png");
    walk.close("signin/reminders", "TmrtxForm");
    walk.waitFor("signin", "TmainForm");
    walk.shoot("signin", "TmainForm", "main.png");

    // Each scene: a window opened by a main-window command or by a button of the window before it,
    // its picture, and at the end of the scene the window closed again.
    const auto open = [&walk](const QString& scene, std::function<void()> opener, const QString& window,
                              const QString& file) {
        walk.act(scene, std::move(opener));
        walk.waitFor(scene, window);
        walk.shoot(scene, window, file);
    };

    open("password", command("更改密码"), "TchangemmForm", "password.png");
    walk.close("password", "TchangemmForm");
    // Closing this window saves it: the name stays as it was.
    open("kindergarten", command("幼儿园设置"), "TuserinfoForm", "kindergarten.png");
    walk.close("kindergarten", "TuserinfoForm");

    open("children", command("幼儿档案资料"), "TyedaForm", "children.png");
    open("children/child", click("TyedaForm", "SpeedButton2"), "TyedasForm", "child.png");
    walk.close("children/child", "TyedasForm");
    walk.close("children", "TyedaForm");

    // The daily fee desk: the month's bookings, a new booking, the month's summary report.
    open("fees", command("幼儿收退费"), "TyesfForm", "fees.png");
    // The desk as it looks once a child of a class and a fee standard are chosen.
    walk.act("fees/entry", click("TyesfForm", "SpeedButton1"));
    walk.waitFor("fees/entry", "TyesfsForm");
    walk.act("fees/entry", [] {
        QWidget* w = ShotWalk::window("TyesfsForm");
        auto* tree = w ? w->findChild<QTreeWidget*>("TreeView1") : nullptr;
        QTreeWidgetItem* group = tree && tree->topLevelItemCount() > 0 ? tree->topLevelItem(0) : nullptr;
        for (int i = 0; tree && i < tree->topLevelItemCount() && (!group || group->childCount() == 0); ++i)
            group = tree->topLevelItem(i);
        if (!group || group->childCount() == 0) return;
        group->setExpanded(true);
        tree->setCurrentItem(group->child(0));
        tree->scrollToItem(group->child(0));
        if (auto* press = qobject_cast<PickTree*>(tree))
            press->choose(group->text(0), group->child(0)->text(0));
        if (auto* standards = w->findChild<QComboBox*>("ComboBox1"); standards && standards->count() > 0)
            standards->setCurrentIndex(0);
    });
    walk.waitFor("fees/entry", "TyesfsForm");
    walk.shoot("fees/entry", "TyesfsForm", "fee-entry.png");
    // The fee standards, behind the "…" beside 收费标准.
    open("fees/entry/standards", click("TyesfsForm", "SpeedButton1"), "TjbszForm", "fee-standards.png");
    walk.close("fees/entry/standards", "TjbszForm");
    walk.waitFor("fees/entry", "TyesfsForm");
    // "收费" books it (on the generated kindergarten) and shows its receipt.
    open("fees/entry/receipt", click("TyesfsForm", "BitBtn1"), "TKeltPreview", "receipt.png");
    walk.close("fees/entry/receipt", "TKeltPreview");
    walk.close("fees/entry", "TyesfsForm");
    open("fees/report", click("TyesfForm", "SpeedButton4"), "TKeltPreview", "fee-report.png");
    walk.close("fees/report", "TKeltPreview");
    // Who has paid nothing this month.
    open("fees/unpaid", click("TyesfForm", "SpeedButton8"), "TqfmdForm", "unpaid.png");
    walk.close("fees/unpaid", "TqfmdForm");
    walk.close("fees", "TyesfForm");

    // The month's income and expenditure: the journal opens empty, for the day; it is asked for the
    // month so far.
    walk.act("journal", command("收支日记帐"));
    walk.waitFor("journal", "TszrjzForm");
    walk.act("journal", [today] {
        if (QWidget* w = ShotWalk::window("TszrjzForm"))
            if (auto* from = w->findChild<DateEdit*>("DateEdit1"))
                from->setDate(QDate(today.year(), today.month(), 1));
    });
    walk.act("journal", click("TszrjzForm", "BitBtn1"));
    walk.waitFor("journal", "TszrjzForm");
    walk.shoot("journal", "TszrjzForm", "journal.png");
    walk.close("journal", "TszrjzForm");

    // The year at a glance, shown for last year (a whole one): each of its three charts, and the
    // fees chart's printed page.
    walk.act("charts", command("收支统计图"));
    walk.waitFor("charts", "TsztjtForm");
    const auto chartPage = [today](int page) {
        return [today, page] {
            if (auto* w = qobject_cast<TsztjtForm*>(ShotWalk::window("TsztjtForm"))) {
                if (w->SpinEdit1->value() != today.year() - 1) w->SpinEdit1->setValue(today.year() - 1);
                w->PageControl1->setCurrentIndex(page);
            }
        };
    };
    const QStringList chartFiles = {"charts-cash.png", "charts-fees.png", "charts-children.png"};
    for (int page = 0; page < chartFiles.size(); ++page) {
        walk.act("charts", chartPage(page));
        walk.waitFor("charts", "TsztjtForm");
        walk.shoot("charts", "TsztjtForm", chartFiles.at(page));
    }
    walk.act("charts", chartPage(TsztjtForm::Fees));
    open("charts/report", click("TsztjtForm", "SpeedButton1"), "TKeltPreview", "charts-report.png");
    walk.close("charts/report", "TKeltPreview");
    walk.close("charts", "TsztjtForm");

    // Attendance: the morning window on the class with the most children, two more of them away
    // today, saved; the month sheet of last month and its printed page; the month's meal-fee refund.
    walk.act("attendance", command("幼儿考勤"));
    walk.waitFor("attendance", "TyekqForm");
    walk.act("attendance", [] {
        auto* w = qobject_cast<TyekqForm*>(ShotWalk::window("TyekqForm"));
        if (!w) return;
        int best = 0, most = -1;
        for (int i = 0; i < w->ComboBox1->count(); ++i) {
            w->ComboBox1->setCurrentIndex(i);
            if (const AttendanceDay d = w->day(); d.saved && d.entries.size() > most) {
                best = i;
                most = int(d.entries.size());
            }
        }
        w->ComboBox1->setCurrentIndex(best);
        auto* model = static_cast<AttendanceModel*>(w->DBGrid1->model());
        model->setStatus(1, QStringLiteral("病假"));
        model->setData(model->index(1, AttendanceModel::Remark), QStringLiteral("发烧，妈妈来电话请假"));
        model->setStatus(4, QStringLiteral("事假"));
        w->BitBtn1->click();
        w->DBGrid1->setCurrentIndex(model->index(5, AttendanceModel::Status));
        w->DBGrid1->setFocus();
    });
    walk.waitFor("attendance", "TyekqForm");
    walk.shoot("attendance", "TyekqForm", "attendance.png");
    walk.act("attendance/sheet", click("TyekqForm", "BitBtn2"));
    walk.waitFor("attendance/sheet", "TkqybForm");
    walk.act("attendance/sheet", [today] {
        if (auto* w = qobject_cast<TkqybForm*>(ShotWalk::window("TkqybForm"))) {
            w->MonthEdit1->setMonth(QDate(today.year(), today.month(), 1).addMonths(-1));
            w->BitBtn1Click();
        }
    });
    walk.waitFor("attendance/sheet", "TkqybForm");
    walk.shoot("attendance/sheet", "TkqybForm", "attendance-sheet.png");
    open("attendance/sheet/report", click("TkqybForm", "SpeedButton4"), "TKeltPreview",
         "attendance-report.png");
    walk.close("attendance/sheet/report", "TKeltPreview");
    walk.close("attendance/sheet", "TkqybForm");
    open("attendance/refund", click("TyekqForm", "BitBtn3"), "ThsftfForm", "meal-refund.png");
    walk.close("attendance/refund", "ThsftfForm");
    walk.close("attendance", "TyekqForm");

    // Backups: the operator types the folder of a USB stick (the box starts on the application
    // folder's own backup folder, whose path here is a temporary one), and restores from there.
    const auto typed = [](const QString& window, const QString& text) {
        return [window, text] {
            if (QWidget* w = ShotWalk::window(window))
                if (auto* box = w->findChild<QLineEdit*>("Edit1")) box->setText(text);
        };
    };
    walk.act("backup", command("数据备份"));
    walk.waitFor("backup", "TbackupForm");
    walk.act("backup", typed("TbackupForm", "/media/office/U盘/幼儿园备份"));
    walk.waitFor("backup", "TbackupForm");
    walk.shoot("backup", "TbackupForm", "backup.png");
    walk.close("backup", "TbackupForm");
    walk.act("restore", command("数据恢复"));
    walk.waitFor("restore", "TrestoreForm");
    walk.act("restore", typed("TrestoreForm", "/media/office/U盘/幼儿园备份/tazuve.ktb"));
    walk.waitFor("restore", "TrestoreForm");
    walk.shoot("restore", "TrestoreForm", "restore.png");
    walk.close("restore", "TrestoreForm");

    // The month close, last: April closed (the question answered yes), which holds its books.
    walk.act("monthclose", command("月结"));
    walk.waitFor("monthclose", "TyjForm");
    walk.act("monthclose", click("TyjForm", "SpeedButton1"));
    walk.waitFor("monthclose", "TyjForm");
    walk.shoot("monthclose", "TyjForm", "month-close.png");
    walk.close("monthclose", "TyjForm");
    // The operations log after all of it: the sign-in, the kindergarten, the bookings, the close.
    open("oplog", command("操作日志"), "TczrzForm", "oplog.png");
    walk.close("oplog", "TczrzForm");

    walk.start();
    FixedClock clock(today);
    RecordingMessages messages;
    const int rc = runProgram(app, args, messages, &clock);
    for (const auto& m : messages.log)
        std::fprintf(stderr, "message %s: %s: %s\n", qPrintable(m.kind), qPrintable(m.title),
                     qPrintable(m.text));
    for (const QString& s : walk.skipped)
        std::fprintf(stderr, "not in this build: %s\n", qPrintable(s));
    return rc;
}
