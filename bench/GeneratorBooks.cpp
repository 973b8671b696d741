// The books: fees, salaries, commissions, other income and expense, loans, examinations, daily work.
#include "GeneratorParts.h"

#include "core/Dates.h"

#include <algorithm>

namespace bench::generator {

const FeeStandard& Gen::standardNamed(const QString& name) const {
    for (const FeeStandard& s : feeStandards_)
        if (s.name == name) return s;
    return feeStandards_.first();
}

void Gen::fees() {
    const QStringList& items = feeItems();
    QString cols, names;
    for (int i = 0; i < items.size(); ++i) {
        cols += QStringLiteral(",[%1]").arg(items.at(i));
        names += QStringLiteral(",:i%1").arg(i);
    }
    Transaction tx(db_);
    Statement st =
        db_.prepare(u("insert into [幼儿收退费] ([日期],[合计金额],[班级名称],[学号],[学生姓名]") + cols +
                    u(",[退费],[备注]) values (:rq,:hjje,:bjmc,:xh,:xsxm") + names + u(",:tf,:bz)"));
    for (const QDate& day : spread(sizes_.fees, historyStart())) {
        const Child& c = childOn(day);
        const FeeStandard& s = standardNamed(c.standard);
        qint64 total = 0;
        const bool term = day.month() == 9 || day.month() == 3; // books and examinations at term start
        for (int i = 0; i < items.size(); ++i) {
            qint64 v = s.cents.at(i);
            if ((i == 3 || i == 6) && !term) v = 0;
            if (i == 8 && chance(0.6)) v = 0; // most children are fetched by their parents
            if (i == 9 && chance(0.8)) v = 0;
            total += v;
            st.bind(QStringLiteral("i%1").arg(i), QVariant::fromValue(Money::fromCents(v)));
        }
        // Now and then meals not taken are paid back.
        const qint64 refund = chance(0.05) ? s.cents.at(7) * between(1, 10) / 22 : 0;
        st.bind(u("rq"), day);
        st.bind(u("hjje"), QVariant::fromValue(Money::fromCents(total - refund)));
        st.bind(u("bjmc"), classOn(c, day));
        st.bind(u("xh"), c.number);
        st.bind(u("xsxm"), c.name);
        st.bind(u("tf"), QVariant::fromValue(Money::fromCents(refund)));
        st.bind(u("bz"), refund ? u("病假退伙食费") : QString());
        st.execute();
    }
    tx.commit();
}

const SalaryStandard& Gen::salaryNamed(const QString& name) const {
    for (const SalaryStandard& s : salaryStandards_)
        if (s.name == name) return s;
    return salaryStandards_.first();
}

void Gen::salaries() {
    // Monthly pay for every member of staff, going back month by month until the book is full.
    QVector<QPair<QDate, int>> payments;
    payments.reserve(sizes_.books);
    QDate month(today_.year(), today_.month(), 5);
    if (month > today_) month = month.addMonths(-1);
    while (payments.size() < sizes_.books) {
        for (int s = 0; s < staff_.size() && payments.size() < sizes_.books; ++s)
            payments.append({month, s});
        month = month.addMonths(-1);
    }
    std::reverse(payments.begin(), payments.end());
    Transaction tx(db_);
    Statement st =
        db_.prepare(u("insert into [教工工资] ([日期],[合计金额],[工号],[教工姓名],[基本工资],[补贴],"
                      "[奖金],[其它],[扣除],[备注]) values (:rq,:hjje,:gh,:jgxm,:jbgz,:bt,:jj,:qt,:kc,:bz)"));
    for (const auto& [day, who] : payments) {
        const Staff& s = staff_.at(who);
        const SalaryStandard& pay = salaryNamed(s.standard);
        const qint64 bonus = pay.bonus * between(50, 150) / 100 / 100 * 100;
        const qint64 deduction = pay.basic / 10 + (chance(0.1) ? 10000 : 0);
        const qint64 total = pay.basic + pay.allowance + bonus + pay.other - deduction;
        st.bind(u("rq"), day);
        st.bind(u("hjje"), QVariant::fromValue(Money::fromCents(total)));
        st.bind(u("gh"), s.number);
        st.bind(u("jgxm"), s.name);
        st.bind(u("jbgz"), QVariant::fromValue(Money::fromCents(pay.basic)));
        st.bind(u("bt"), QVariant::fromValue(Money::fromCents(pay.allowance)));
        st.bind(u("jj"), QVariant::fromValue(Money::fromCents(bonus)));
        st.bind(u("qt"), QVariant::fromValue(Money::fromCents(pay.other)));
        st.bind(u("kc"), QVariant::fromValue(Money::fromCents(deduction)));
        st.bind(u("bz"), deduction > pay.basic / 10 ? u("事假扣款") : QString());
        st.execute();
    }
    tx.commit();
}

void Gen::commissions() {
    Transaction tx(db_);
    Statement st = db_.prepare(
        u("insert into [支付佣金] ([日期],[介绍人姓名],[支付金额],[备注]) values (:rq,:jsrxm,:zfje,:bz)"));
    for (const QDate& day : spread(sizes_.books, historyStart())) {
        st.bind(u("rq"), day);
        st.bind(u("jsrxm"), pick(introducers_));
        st.bind(u("zfje"), QVariant::fromValue(Money::fromCents(between(10, 50) * 1000)));
        st.bind(u("bz"), u("介绍幼儿入园"));
        st.execute();
    }
    tx.commit();
}

void Gen::otherBooks() {
    Transaction tx(db_);
    Statement st = db_.prepare(u("insert into [其它收支] ([日期],[收支项目],[类型],[金额],[备注]) values "
                                 "(:rq,:szxm,:lx,:je,:bz)"));
    for (const QDate& day : spread(sizes_.books, historyStart())) {
        const bool income = chance(0.35);
        st.bind(u("rq"), day);
        st.bind(u("szxm"), income ? pick(incomeItems_) : pick(expenseItems_));
        st.bind(u("lx"), income ? u("收入") : u("支出"));
        st.bind(u("je"), QVariant::fromValue(Money::fromCents(qint64(between(50, 500000)) * 10)));
        st.bind(u("bz"), chance(0.3) ? u("发票已入账") : QString());
        st.execute();
    }
    tx.commit();
}

void Gen::loans() {
    const QStringList kinds = {u("借入"), u("归还"), u("借出"), u("收回")};
    const QStringList banks = {u("中国工商银行"), u("中国建设银行"), u("农村信用社")};
    Transaction tx(db_);
    Statement st = db_.prepare(u("insert into [借贷登记] ([日期],[借贷类型],[金额],[相关人员],[备注]) "
                                 "values (:rq,:jdlx,:je,:xgry,:bz)"));
    for (const QDate& day : spread(sizes_.books, historyStart())) {
        const QString kind = pick(kinds);
        const bool bank = kind == kinds.at(0) || kind == kinds.at(1);
        st.bind(u("rq"), day);
        st.bind(u("jdlx"), kind);
        st.bind(u("je"), QVariant::fromValue(Money::fromCents(qint64(between(1, 200)) * 50000)));
        st.bind(u("xgry"), bank && chance(0.5) ? pick(banks) : pick(staff_).name);
        st.bind(u("bz"), bank ? u("周转资金") : u("职工借款"));
        st.execute();
    }
    tx.commit();
}

void Gen::examinations() {
    const QStringList findings = {u("正常"), u("正常"), u("正常"), u("正常"), u("异常")};
    const QStringList ratings = {u("健康"), u("良好"), u("良好"), u("一般")};
    const QString normal = u("正常");
    Transaction tx(db_);
    Statement st = db_.prepare(u("insert into [学生体检] ([班级名称],[学号],[学生姓名],[出生日期],"
                                 "[体检时间],[身高],[体重],[左眼视力],[右眼视力],[牙齿数],[龋齿数],"
                                 "[听力],[心脏],[腹部],[肝功能],[血色素],[肺部],[胸透],[淋巴结],"
                                 "[扁桃体],[健康评价],[备注]) values (:bjmc,:xh,:xsxm,:csrq,:tjsj,"
                                 ":sg,:tz,:zysl,:yysl,:ycs,:qcs,:tl,:xz,:fb,:ggn,:xss,:fb2,:xt,:lbj,"
                                 ":btt,:jkpj,:bz)"));
    for (const QDate& day : spread(sizes_.books, historyStart())) {
        const Child& c = childOn(day);
        const int months = qMax(24, dates::monthAge(c.born, day));
        st.bind(u("bjmc"), classOn(c, day));
        st.bind(u("xh"), c.number);
        st.bind(u("xsxm"), c.name);
        st.bind(u("csrq"), c.born);
        st.bind(u("tjsj"), day);
        st.bind(u("sg"), QString::number(75 + months * 0.55 + between(-5, 5), 'f', 1));
        st.bind(u("tz"), QString::number(9 + months * 0.15 + between(-2, 2), 'f', 1));
        st.bind(u("zysl"), QStringLiteral("4.%1").arg(between(7, 9)));
        st.bind(u("yysl"), QStringLiteral("4.%1").arg(between(7, 9)));
        st.bind(u("ycs"), QString::number(20));
        st.bind(u("qcs"), QString::number(chance(0.2) ? between(1, 4) : 0));
        st.bind(u("tl"), normal);
        st.bind(u("xz"), pick(findings));
        st.bind(u("fb"), normal);
        st.bind(u("ggn"), normal);
        st.bind(u("xss"), QStringLiteral("%1g/L").arg(between(110, 140)));
        st.bind(u("fb2"), normal);
        st.bind(u("xt"), normal);
        st.bind(u("lbj"), normal);
        st.bind(u("btt"), chance(0.1) ? u("肿大") : normal);
        st.bind(u("jkpj"), pick(ratings));
        st.bind(u("bz"), QString());
        st.execute();
    }
    tx.commit();
}

void Gen::dailyWork() {
    const QStringList subjects = {u("家长会"),     u("消防演练"),   u("体检安排"), u("六一活动准备"),
                                  u("教研活动"),   u("卫生大扫除"), u("春游"),     u("开学准备"),
                                  u("膳食委员会"), u("安全检查")};
    Transaction tx(db_);
    Statement st = db_.prepare(u("insert into [日常工作] ([日期],[工作主题],[负责人],[联系电话],[具体安排]) "
                                 "values (:rq,:gzzt,:fzr,:lxdh,:jtap)"));
    // The calendar reaches a few weeks past today.
    for (const QDate& day : spread(sizes_.books, historyStart())) {
        const Staff& s = pick(staff_);
        const QString subject = pick(subjects);
        st.bind(u("rq"), day.addDays(30));
        st.bind(u("gzzt"), subject);
        st.bind(u("fzr"), s.name);
        st.bind(u("lxdh"), s.phone);
        st.bind(u("jtap"), subject + u("：上午九点在多功能厅，各班班主任参加，\n提前一天通知家长。"));
        st.execute();
    }
    tx.commit();
}
// Every child still at the kindergarten today, in its class of today (classes change in
// September), on every weekday since it entered: mostly present, now and then ill, on leave
// or absent.
void Gen::attendance() {
    const QDate yearStart(today_.month() >= 9 ? today_.year() : today_.year() - 1, 9, 1);
    const QDate from = sizes_.schoolYearAttendance ? yearStart : dates::firstOfMonth(today_).addMonths(-1);
    const QStringList statuses = {u("出勤"), u("病假"), u("事假"), u("缺勤")};
    const QStringList remarks = {u("发烧"), u("感冒"), u("家里有事"), u("回老家"), QString()};
    QList<const Child*> present;
    for (const Child& c : children_)
        if (dates::monthAge(c.born, today_) < 78) present << &c;
    Transaction tx(db_);
    Statement st = db_.prepare(u("insert into [幼儿考勤] ([日期],[学号],[姓名],[班级名称],[状态],[备注]) "
                                 "values (:rq,:xh,:xm,:bjmc,:zt,:bz)"));
    for (QDate day = from; day <= today_; day = day.addDays(1)) {
        if (day.dayOfWeek() > 5) continue;
        for (const Child* c : present) {
            if (c->entered > day) continue;
            const int r = between(0, 999);
            const int status = r < 950 ? 0 : r < 975 ? 1 : r < 990 ? 2 : 3;
            st.bind(u("rq"), day);
            st.bind(u("xh"), c->number);
            st.bind(u("xm"), c->name);
            st.bind(u("bjmc"), c->className);
            st.bind(u("zt"), statuses.at(status));
            st.bind(u("bz"), status == 0 ? QString() : pick(remarks));
            st.execute();
        }
    }
    tx.commit();
}

} // namespace bench::generator
