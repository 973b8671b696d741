/*
 * Connects menu and toolbar captions to module windows and builds those windows on demand.
 * installModules registers lambdas that call the accessors of InstalledModules; an accessor makes
 * its group on the first call, hands the windows to the shell and returns the same group
 * afterwards. Groups reach each other through these accessors too, so a child, salary, fee or
 * attendance action can bring in another group whatever was opened before. The groups share the
 * shell's AppContext, and the lambdas hold plain pointers and references, so the shell and the
 * returned object must outlive every command and signal that uses them.
 */
#include "app/Modules.h"

#include "app/LoginForm.h"
#include "app/MainForm.h"
#include "app/Shell.h"
#include "data/SignIn.h"
#include "maintenance/Backup.h"
#include "ui/Guard.h"
#include "ui/Permission.h"

// The null test is the whole once-only rule: registers_ is filled before any window is added, so
// later calls skip the block and get the same object. If the constructor throws, the pointer stays
// null and the next call tries again.
BasicRegisterWindows& InstalledModules::registers() {
    if (!registers_) {
        registers_ = std::make_unique<BasicRegisterWindows>(shell_.ctx);
        BasicRegisterWindows& r = *registers_;
        // The shell is given plain pointers; the group keeps ownership of its eight forms. A form
        // added to the group must be listed here as well, or the shell is not told of it.
        for (QWidget* w :
             std::initializer_list<QWidget*>{r.jbsz.get(), r.jsrxx.get(), r.jgdazl.get(), r.bjsz.get(),
                                             r.sfbzsz.get(), r.gzbz.get(), r.jsrsz.get(), r.jgzl.get()})
            shell_.addWindow(w);
    }
    return *registers_;
}

ChildrenWindows& InstalledModules::children() {
    if (!children_) {
        // The basic registers come first because wire() below needs them. If the child records are
        // the first thing opened, this call makes two groups and adds 8 + 4 = 12 windows.
        // registers_ is declared before children_, so it is destroyed after it and outlasts the
        // wired windows.
        BasicRegisterWindows& r = registers();
        children_ = std::make_unique<ChildrenWindows>(shell_.ctx);
        ChildrenWindows& c = *children_;
        c.wire(shell_.ctx, r);
        for (QWidget* w :
             std::initializer_list<QWidget*>{c.yeda.get(), c.yedas.get(), c.xsdacx.get(), c.plcz.get()})
            shell_.addWindow(w);
    }
    return *children_;
}

// A group of one form: the accessor returns the form itself, and callers take its address where a
// dialog pointer is wanted.
TszrjzForm& InstalledModules::journal() {
    if (!journal_) {
        journal_ = std::make_unique<TszrjzForm>(shell_.ctx);
        shell_.addWindow(journal_.get());
    }
    return *journal_;
}

TsztjtForm& InstalledModules::yearCharts() {
    if (!yearCharts_) {
        yearCharts_ = std::make_unique<TsztjtForm>(shell_.ctx);
        shell_.addWindow(yearCharts_.get());
    }
    return *yearCharts_;
}

TyjForm& InstalledModules::monthClose() {
    if (!monthClose_) {
        monthClose_ = std::make_unique<TyjForm>(shell_.ctx);
        shell_.addWindow(monthClose_.get());
    }
    return *monthClose_;
}

ExaminationWindows& InstalledModules::examinations() {
    if (!examinations_) {
        examinations_ = std::make_unique<ExaminationWindows>(shell_.ctx);
        for (QWidget* w :
             std::initializer_list<QWidget*>{examinations_->yetjjl.get(), examinations_->yetjs.get()})
            shell_.addWindow(w);
    }
    return *examinations_;
}

DailyWorkWindows& InstalledModules::dailyWork() {
    if (!dailyWork_) {
        dailyWork_ = std::make_unique<DailyWorkWindows>(shell_.ctx);
        for (QWidget* w : std::initializer_list<QWidget*>{dailyWork_->rcgz.get(), dailyWork_->rcgzs.get()})
            shell_.addWindow(w);
    }
    return *dailyWork_;
}

AttendanceWindows& InstalledModules::attendance() {
    if (!attendance_) {
        AppContext& ctx = shell_.ctx;
        // Set when the group is made, but run only when a refund is asked for, so taking
        // attendance does not build the fee windows.
        attendance_ = std::make_unique<AttendanceWindows>(ctx);
        // The refund books money: it asks for the fee right, whoever may take attendance.
        attendance_->yekq->openRefund = [this, &ctx](const QString& className, const QDate& month) {
            // Checked before fees() is called: without the right, the fee group is not even made
            // by this path.
            if (!CheckPermission(ctx, QStringLiteral("幼儿收退费"))) return;
            ThsftfForm& refund = *fees().hsftf;
            // prepare() decides whether the refund is shown: on false the dialog stays closed and
            // the attendance window simply carries on.
            if (refund.prepare(className, month)) ctx.modal.exec(refund);
        };
        for (QWidget* w : std::initializer_list<QWidget*>{attendance_->yekq.get(), attendance_->kqyb.get()})
            shell_.addWindow(w);
    }
    return *attendance_;
}

ReminderWindows& InstalledModules::reminders() {
    if (!reminders_) {
        reminders_ = std::make_unique<ReminderWindows>(shell_.ctx);
        for (QWidget* w : std::initializer_list<QWidget*>{reminders_->mrtx.get(), reminders_->txsz.get()})
            shell_.addWindow(w);
    }
    return *reminders_;
}

SalaryWindows& InstalledModules::salaries() {
    if (!salaries_) {
        // Fetched now rather than at the click, so opening salaries also makes the basic
        // registers. The lambda below keeps a reference to that object, which stays valid because
        // registers_ is never replaced and is destroyed after salaries_.
        BasicRegisterWindows& r = registers();
        salaries_ = std::make_unique<SalaryWindows>(shell_.ctx);
        // The payment's standard button opens the salary standards as the staff editor does.
        QObject::connect(salaries_->jggzs.get(), &TjggzsForm::standardsWanted, salaries_->jggzs.get(),
                         [&r] { r.jbsz->ShowKind(3); });
        shell_.addWindow(salaries_->jggzjl.get());
        shell_.addWindow(salaries_->jggzs.get());
    }
    return *salaries_;
}

CommissionWindows& InstalledModules::commissions() {
    if (!commissions_) {
        commissions_ = std::make_unique<CommissionWindows>(shell_.ctx);
        shell_.addWindow(commissions_->zfyjjl.get());
        shell_.addWindow(commissions_->zfyjs.get());
    }
    return *commissions_;
}

OtherIncomeWindows& InstalledModules::otherIncome() {
    if (!otherIncome_) {
        otherIncome_ = std::make_unique<OtherIncomeWindows>(shell_.ctx);
        OtherIncomeWindows& o = *otherIncome_;
        for (QWidget* w : std::initializer_list<QWidget*>{o.qtszjl.get(), o.qtszs.get(), o.szxm.get()})
            shell_.addWindow(w);
    }
    return *otherIncome_;
}

LoanWindows& InstalledModules::loans() {
    if (!loans_) {
        loans_ = std::make_unique<LoanWindows>(shell_.ctx);
        shell_.addWindow(loans_->jddjjl.get());
        shell_.addWindow(loans_->jddjs.get());
    }
    return *loans_;
}

FeeWindows& InstalledModules::fees() {
    if (!fees_) {
        fees_ = std::make_unique<FeeWindows>(shell_.ctx);
        // Unlike the salary link, the lambda below calls registers() at the click, so opening the
        // fee desk alone does not make the basic registers. Both links lead to the same jbsz
        // window, with ShowKind(2) for fees and ShowKind(3) for salaries.
        FeeWindows& f = *fees_;
        // The fee desk's "收费标准设置": the fee standards of the basic registers.
        QObject::connect(f.yesfs.get(), &TyesfsForm::standardsWanted, f.yesfs.get(),
                         [this] { registers().jbsz->ShowKind(2); });
        for (QWidget* w :
             std::initializer_list<QWidget*>{f.yesf.get(), f.yesfs.get(), f.hsftf.get(), f.qfmd.get()})
            shell_.addWindow(w);
    }
    return *fees_;
}

MaintenanceWindows& InstalledModules::maintenance() {
    if (!maintenance_) {
        AppContext& ctx = shell_.ctx;
        maintenance_ = std::make_unique<MaintenanceWindows>(ctx);
        MaintenanceWindows& x = *maintenance_;
        // A restored file may carry another kindergarten's name, and may lack the operator signed
        // in: the run would go on under a name that no longer exists.
        QObject::connect(x.restore.get(), &TrestoreForm::restored, x.restore.get(), [this, &ctx] {
            Dataset& info = ctx.dm.ADODS_userinfo;
            // Starts as true so that only a finished lookup answering false forces a new sign-in;
            // if a step before it fails, the operator is not sent away on a guess.
            bool known = true;
            guarded(ctx.messages, [&] {
                // Closed before it is opened so that the name is read from the restored data, not
                // from rows fetched before the restore.
                info.close();
                info.open();
                info.first();
                ctx.session.setKindergartenName(info.text(QStringLiteral("用户名称")));
                info.close();
                // The session still holds the name used before the restore; that name is looked up
                // in the restored data.
                known = signin::exists(ctx.dm, ctx.session.operatorName());
            });
            // Runs after the guarded block, once the dataset is closed and the kindergarten's name
            // has been taken over.
            if (!known)
                shell_.signInAgain(QStringLiteral("恢复的数据中没有操作人员“%1”，请重新登录。")
                                       .arg(ctx.session.operatorName()));
        });
        for (QWidget* w : std::initializer_list<QWidget*>{x.czsz.get(), x.gzrysingle.get(), x.backup.get(),
                                                          x.selctdirectory.get(), x.restore.get(),
                                                          x.sjys.get(), x.sjql.get(), x.czrz.get()})
            shell_.addWindow(w);
    }
    return *maintenance_;
}

// The order is free, since a group that needs another calls its accessor: children() and
// salaries() find the registers already made here, and would make them otherwise.
void InstalledModules::makeAll() {
    registers();
    children();
    journal();
    yearCharts();
    monthClose();
    examinations();
    dailyWork();
    attendance();
    reminders();
    salaries();
    commissions();
    otherIncome();
    loans();
    fees();
    maintenance();
}

std::unique_ptr<InstalledModules> installModules(Shell& shell) {
    auto m = std::make_unique<InstalledModules>(shell);
    // The lambdas keep this plain pointer. Returning m moves only the ownership, not the object,
    // so p stays valid as long as the caller holds the result.
    InstalledModules* p = m.get();
    // The pattern for most modules: a caption, a step whose bool result reports whether
    // preparation succeeded, and a getter for the dialog. Both go through the accessor, so
    // registering makes no window. The caption must match the one sent by the form's menu and
    // toolbar handlers exactly.
    shell.addModule(
        QStringLiteral("班级设置"), [p] { return p->registers().jbsz->prepare(); },
        [p]() -> QDialog* { return p->registers().jbsz.get(); });
    shell.addModule(
        QStringLiteral("介绍人信息"), [p] { return p->registers().jsrxx->prepare(); },
        [p]() -> QDialog* { return p->registers().jsrxx.get(); });
    shell.addModule(
        QStringLiteral("幼儿档案资料"), [p] { return p->children().yeda->prepare(); },
        [p]() -> QDialog* { return p->children().yeda.get(); });
    shell.addModule(
        QStringLiteral("教工档案资料"), [p] { return p->registers().jgdazl->prepare(); },
        [p]() -> QDialog* { return p->registers().jgdazl.get(); });
    // The toolbar's "收支日记帐".
    shell.addModule(
        QStringLiteral("收支日记帐"), [p] { return p->journal().prepare(); },
        [p]() -> QDialog* { return &p->journal(); });
    // Behind the journal's right (catalogue::sharedRights).
    shell.addModule(
        QStringLiteral("收支统计图"), [p] { return p->yearCharts().prepare(); },
        [p]() -> QDialog* { return &p->yearCharts(); });
    shell.addModule(
        QStringLiteral("月结"), [p] { return p->monthClose().prepare(); },
        [p]() -> QDialog* { return &p->monthClose(); });
    shell.addModule(
        QStringLiteral("幼儿体检"), [p] { return p->examinations().yetjjl->prepare(); },
        [p]() -> QDialog* { return p->examinations().yetjjl.get(); });
    shell.addModule(
        QStringLiteral("日常工作"), [p] { return p->dailyWork().rcgz->prepare(); },
        [p]() -> QDialog* { return p->dailyWork().rcgz.get(); });
    shell.addModule(
        QStringLiteral("幼儿考勤"), [p] { return p->attendance().yekq->prepare(); },
        [p]() -> QDialog* { return p->attendance().yekq.get(); });
    // Goes straight to the dispatcher with Gate::None, because it is an action without a prepare
    // step and dialog pair; toolbarReminders() does the rest.
    shell.desk().dispatcher().add(QStringLiteral("每日提醒"), Dispatcher::Gate::None,
                                  [p] { p->reminders().mrtx->toolbarReminders(); });
    shell.addModule(
        QStringLiteral("支付工资"), [p] { return p->salaries().jggzjl->prepare(); },
        [p]() -> QDialog* { return p->salaries().jggzjl.get(); });
    shell.addModule(
        QStringLiteral("借贷登记"), [p] { return p->loans().jddjjl->prepare(); },
        [p]() -> QDialog* { return p->loans().jddjjl.get(); });
    shell.addModule(
        QStringLiteral("支付佣金"), [p] { return p->commissions().zfyjjl->prepare(); },
        [p]() -> QDialog* { return p->commissions().zfyjjl.get(); });
    shell.addModule(
        QStringLiteral("其它收支"), [p] { return p->otherIncome().qtszjl->prepare(); },
        [p]() -> QDialog* { return p->otherIncome().qtszjl.get(); });
    shell.addModule(
        QStringLiteral("幼儿收退费"), [p] { return p->fees().yesf->prepare(); },
        [p]() -> QDialog* { return p->fees().yesf.get(); });

    AppContext& ctx = shell.ctx;
    shell.addModule(
        QStringLiteral("操作权限"), [p] { return p->maintenance().czsz->prepare(); },
        [p]() -> QDialog* { return p->maintenance().czsz.get(); });
    shell.addModule(
        QStringLiteral("数据备份"),
        [p, &ctx] {
            // The folder is asked for at each opening, so a changed path is picked up. The lambda
            // returns true itself, so this step never reports a refusal.
            p->maintenance().backup->prepare(ctx.paths.backupFolder());
            return true;
        },
        [p]() -> QDialog* { return p->maintenance().backup.get(); });
    shell.addModule(
        QStringLiteral("数据恢复"),
        [p, &ctx] {
            p->maintenance().restore->prepare(ctx.paths.backupFolder());
            return true;
        },
        [p]() -> QDialog* { return p->maintenance().restore.get(); });
    // The empty braces mean that no prepare step is supplied; only the dialog getter is.
    shell.addModule(QStringLiteral("数据压缩"), {},
                    [p]() -> QDialog* { return p->maintenance().sjys.get(); });
    shell.addModule(QStringLiteral("数据清理"), {},
                    [p]() -> QDialog* { return p->maintenance().sjql.get(); });
    shell.addModule(
        QStringLiteral("操作日志"), [p] { return p->maintenance().czrz->prepare(); },
        [p]() -> QDialog* { return p->maintenance().czrz.get(); });
    // Tied to exiting and not to ended, because the backup needs the connection that is still open
    // at that point. The desk is also the context object, so the link goes when the desk does.
    QObject::connect(&shell.desk(), &TmainForm::exiting, &shell.desk(), [&ctx] {
        ctx.progress().run({QStringLiteral("自动备份"), QStringLiteral("正在自动备份数据…"), false},
                           [&ctx](Progress& p) { backup::makeAutomatic(ctx, p); });
    });
    // A failed automatic backup is told first, then the reminders of the day.
    QObject::connect(shell.login.get(), &TLoginForm::signInCompleted, shell.login.get(), [p, &ctx] {
        backup::tellFailure(ctx);
        p->reminders().mrtx->signInReminders();
    });
    return m;
}
