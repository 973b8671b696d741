#pragma once

#include "accounts/CommissionWindows.h"
#include "accounts/FeeWindows.h"
#include "accounts/JournalForm.h"
#include "accounts/LoanWindows.h"
#include "accounts/MonthCloseForm.h"
#include "accounts/OtherIncomeWindows.h"
#include "accounts/SalaryWindows.h"
#include "accounts/YearChartsForm.h"
#include "daily/DailyWindows.h"
#include "maintenance/MaintenanceWindows.h"
#include "registers/ChildrenWindows.h"
#include "registers/RegisterWindows.h"

#include <memory>

class Shell;

// The module windows of the installation. Each group is made at the first opening of one of its
// modules (or when another group needs it) and then lives for the run.
class InstalledModules {
public:
    explicit InstalledModules(Shell& shell) : shell_(shell) {}

    BasicRegisterWindows& registers();
    ChildrenWindows& children();
    TszrjzForm& journal();
    TsztjtForm& yearCharts();
    TyjForm& monthClose();
    ExaminationWindows& examinations();
    DailyWorkWindows& dailyWork();
    AttendanceWindows& attendance();
    ReminderWindows& reminders();
    SalaryWindows& salaries();
    CommissionWindows& commissions();
    OtherIncomeWindows& otherIncome();
    LoanWindows& loans();
    FeeWindows& fees();
    MaintenanceWindows& maintenance();
    // Every group at once (for checks that look at all windows).
    void makeAll();

private:
    Shell& shell_;
    std::unique_ptr<BasicRegisterWindows> registers_;
    std::unique_ptr<ChildrenWindows> children_;
    std::unique_ptr<TszrjzForm> journal_;
    std::unique_ptr<TsztjtForm> yearCharts_;
    std::unique_ptr<TyjForm> monthClose_;
    std::unique_ptr<ExaminationWindows> examinations_;
    std::unique_ptr<DailyWorkWindows> dailyWork_;
    std::unique_ptr<AttendanceWindows> attendance_;
    std::unique_ptr<ReminderWindows> reminders_;
    std::unique_ptr<SalaryWindows> salaries_;
    std::unique_ptr<CommissionWindows> commissions_;
    std::unique_ptr<OtherIncomeWindows> otherIncome_;
    std::unique_ptr<LoanWindows> loans_;
    std::unique_ptr<FeeWindows> fees_;
    std::unique_ptr<MaintenanceWindows> maintenance_;
};

// Puts each module behind the gate; the windows are made when first opened. Joining the run's
// windows, they get the input-method setting then. The reminders run at the end of the sign-in
// and from the toolbar; the automatic backup joins the exit, and the note of a failed one the
// sign-in.
std::unique_ptr<InstalledModules> installModules(Shell& shell);
