// The registers: classes, fee and salary standards, introducers, staff and children.
#include "GeneratorParts.h"

#include "core/Dates.h"

#include <algorithm>

namespace bench::generator {

void Gen::classes() {
    // 托班 two, 小中大班 six each: twenty classes.
    const QStringList nums = chars("一二三四五六");
    for (int i = 0; i < 2; ++i)
        classNames_ << u("托") + nums.at(i) + u("班");
    for (const char* level : {"小", "中", "大"})
        for (int i = 0; i < 6; ++i)
            classNames_ << u(level) + nums.at(i) + u("班");
    Transaction tx(db_);
    Statement st =
        db_.prepare(u("insert into [班级] ([班级名称],[班主任],[简要描述]) values (:bjmc,:bzr,:jyms)"));
    for (const QString& c : classNames_) {
        st.bind(u("bjmc"), c);
        st.bind(u("bzr"), personName(pick(surnames()), adultChars()) + u("老师"));
        st.bind(u("jyms"), c + u("，保教人员三名，活动室在") + QString::number(between(1, 3)) + u("楼。"));
        st.execute();
    }
    tx.commit();
}

void Gen::standards() {
    const QList<QPair<QString, double>> fees = {{u("全日制标准"), 1.0},
                                                {u("半日制标准"), 0.6},
                                                {u("寄宿制标准"), 1.5},
                                                {u("双语班标准"), 1.3},
                                                {u("托班标准"), 1.1}};
    // Base amounts per item in fen.
    const qint64 base[10] = {20000, 80000, 3000, 5000, 30000, 8000, 12000, 45000, 15000, 2000};
    Transaction tx(db_);
    Statement st = db_.prepare(
        u("insert into [收费标准] "
          "([标准名称],[管理费],[保教费],[保健费],[体检费],[伙食预交费],[生活用品费],"
          "[书本费],[伙食费],[接送费],[其它费用]) values (:bzmc,:i0,:i1,:i2,:i3,:i4,:i5,:i6,:i7,:i8,:i9)"));
    for (const auto& [name, factor] : fees) {
        FeeStandard s{name, {}};
        st.bind(u("bzmc"), name);
        for (int i = 0; i < 10; ++i) {
            const qint64 c = qRound64(base[i] * factor / 100) * 100; // whole yuan
            s.cents << c;
            st.bind(QStringLiteral("i%1").arg(i), QVariant::fromValue(Money::fromCents(c)));
        }
        st.execute();
        feeStandards_ << s;
    }
    const QList<SalaryStandard> salaries = {
        {u("园长"), 650000, 120000, 80000, 20000},    {u("高级教师"), 520000, 80000, 60000, 10000},
        {u("一级教师"), 450000, 60000, 50000, 10000}, {u("二级教师"), 380000, 50000, 40000, 10000},
        {u("保育员"), 300000, 40000, 30000, 5000},    {u("后勤人员"), 280000, 30000, 20000, 5000}};
    Statement ss = db_.prepare(u("insert into [工资标准] ([标准名称],[基本工资],[补贴],[奖金],[其它]) "
                                 "values (:bzmc,:jbgz,:bt,:jj,:qt)"));
    for (const SalaryStandard& s : salaries) {
        ss.bind(u("bzmc"), s.name);
        ss.bind(u("jbgz"), QVariant::fromValue(Money::fromCents(s.basic)));
        ss.bind(u("bt"), QVariant::fromValue(Money::fromCents(s.allowance)));
        ss.bind(u("jj"), QVariant::fromValue(Money::fromCents(s.bonus)));
        ss.bind(u("qt"), QVariant::fromValue(Money::fromCents(s.other)));
        ss.execute();
        salaryStandards_ << s;
    }
    Statement items = db_.prepare(u("insert into [收支项目] ([收支项目],[类型]) values (:szxm,:lx)"));
    for (const char* i : {"兴趣班收入", "场地出租", "捐赠收入", "其他收入"})
        incomeItems_ << u(i);
    for (const char* i : {"水电费", "教具采购", "食材采购", "维修费", "办公用品", "通讯费", "其他支出"})
        expenseItems_ << u(i);
    for (const QString& i : incomeItems_) {
        items.bind(u("szxm"), i);
        items.bind(u("lx"), u("收入"));
        items.execute();
    }
    for (const QString& i : expenseItems_) {
        items.bind(u("szxm"), i);
        items.bind(u("lx"), u("支出"));
        items.execute();
    }
    tx.commit();
}

void Gen::introducers() {
    const int n = qMax(10, sizes_.children / 50);
    Transaction tx(db_);
    Statement st = db_.prepare(u("insert into [介绍人] ([姓名],[性别],[联系电话],[家庭住址],[备注]) "
                                 "values (:xm,:xb,:lxdh,:jtzz,:bz)"));
    for (int i = 0; i < n; ++i) {
        const QString name = personName(pick(surnames()), adultChars());
        introducers_ << name;
        st.bind(u("xm"), name);
        st.bind(u("xb"), chance(0.6) ? u("女") : u("男"));
        st.bind(u("lxdh"), mobile());
        st.bind(u("jtzz"), address());
        st.bind(u("bz"), chance(0.3) ? u("老客户推荐") : QString());
        st.execute();
    }
    tx.commit();
}

void Gen::staff() {
    const int n = qMax(20, sizes_.children / 15);
    const QStringList departments = {u("教学部"), u("保育部"), u("后勤部"), u("行政部")};
    const QStringList posts = {u("教师"), u("保育员"), u("厨师"), u("会计"), u("门卫"), u("主任")};
    const QStringList politics = {u("群众"), u("共青团员"), u("中共党员")};
    const QStringList education = {u("中专"), u("大专"), u("本科"), u("研究生")};
    const QStringList titles = {u("幼儿园二级教师"), u("幼儿园一级教师"), u("幼儿园高级教师"), u("无")};
    Transaction tx(db_);
    Statement st = db_.prepare(u("insert into [教师档案] ([工号],[姓名],[性别],[民族],[出生日期],"
                                 "[籍贯],[政治面貌],[学历],[证件号码],[家庭住址],[住宅电话],"
                                 "[移动电话],[电子信箱],[部门],[职务],[技术职称],[工资标准],"
                                 "[入园日期],[证书编号],[个人简介],[论文]) values (:gh,:xm,:xb,:mz,"
                                 ":csrq,:jg,:zzmm,:xl,:zjhm,:jtzz,:zzdh,:yddh,:dzxx,:bm,:zw,:jszc,"
                                 ":gzbz,:yrrq,:zsbh,:grjj,:lw)"));
    for (int i = 0; i < n; ++i) {
        Staff s;
        s.number = QStringLiteral("T%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        s.name = personName(pick(surnames()), adultChars());
        s.standard = i == 0 ? salaryStandards_.first().name : pick(salaryStandards_).name;
        s.phone = mobile();
        const QDate born = dayBetween(QDate(today_.year() - 55, 1, 1), QDate(today_.year() - 21, 12, 31));
        st.bind(u("gh"), s.number);
        st.bind(u("xm"), s.name);
        st.bind(u("xb"), chance(0.85) ? u("女") : u("男"));
        st.bind(u("mz"), pick(nations()));
        st.bind(u("csrq"), born);
        st.bind(u("jg"), pick(districts()).left(2) + u("区"));
        st.bind(u("zzmm"), pick(politics));
        st.bind(u("xl"), pick(education));
        st.bind(u("zjhm"), QStringLiteral("3201%1%2%3")
                               .arg(between(10, 99))
                               .arg(born.toString(QStringLiteral("yyyyMMdd")))
                               .arg(between(1000, 9999)));
        st.bind(u("jtzz"), address());
        st.bind(u("zzdh"), homePhone());
        st.bind(u("yddh"), s.phone);
        st.bind(u("dzxx"), QStringLiteral("t%1@kindergarten.cn").arg(i + 1));
        st.bind(u("bm"), pick(departments));
        st.bind(u("zw"), pick(posts));
        st.bind(u("jszc"), pick(titles));
        st.bind(u("gzbz"), s.standard);
        st.bind(u("yrrq"), dayBetween(QDate(today_.year() - 15, 1, 1), today_));
        st.bind(u("zsbh"), QStringLiteral("JS%1").arg(between(100000, 999999)));
        st.bind(u("grjj"), u("从事学前教育工作多年，热爱幼儿。"));
        st.bind(u("lw"), chance(0.2) ? u("《幼儿游戏活动的组织与指导》") : QString());
        st.execute();
        staff_ << s;
    }
    tx.commit();
}

// The class a child was in on a day: the level by its age then, the same group throughout.
QString Gen::classOn(const Child& c, const QDate& day) const {
    const int months = dates::monthAge(c.born, day);
    if (months < 36) return classNames_.at(c.group % 2);
    if (months < 48) return classNames_.at(2 + c.group);
    if (months < 60) return classNames_.at(8 + c.group);
    return classNames_.at(14 + c.group); // 大班, and those who have left the kindergarten
}

// A child already at the kindergarten on the day (any child when none was yet).
const Child& Gen::childOn(const QDate& day) {
    const auto end = std::upper_bound(byEntry_.begin(), byEntry_.end(), day,
                                      [this](const QDate& d, int i) { return d < children_.at(i).entered; });
    const int eligible = int(end - byEntry_.begin());
    return eligible > 0 ? children_.at(byEntry_.at(between(0, eligible - 1))) : pick(children_);
}

void Gen::children() {
    const QStringList comments = {u("活泼开朗，乐于助人。"), u("安静懂事，喜欢画画。"), u("动手能力强。"),
                                  u("语言表达能力有进步。"), u("爱运动，团结同学。"),   QString()};
    Transaction tx(db_);
    Statement st = db_.prepare(u("insert into [学生档案] ([学号],[姓名],[性别],[民族],[家庭住址],[住宅电话],"
                                 "[出生年月],[入学年月],[月龄],[父亲姓名],[父亲单位],[母亲姓名],[母亲单位],"
                                 "[父亲电话],[母亲电话],[班级名称],[介绍人],[评语],[收费标准],[备注],[照片]) "
                                 "values (:xh,:xm,:xb,:mz,:jtzz,:zzdh,:csny,:rxny,:yl,:fqxm,:fqdw,:mqxm,"
                                 ":mqdw,:fqdh,:mqdh,:bjmc,:jsr,:py,:sfbz,:bz,:zp)"));
    QVector<int> perYear(today_.year() + 1, 0);
    for (int i = 0; i < sizes_.children; ++i) {
        Child c;
        const QString surname = pick(surnames());
        c.name = personName(surname, childChars());
        // The register keeps those who have left too: birth dates over nine years.
        c.born = dayBetween(today_.addYears(-9), today_.addMonths(-26));
        // In at the September after the third birthday; the youngest into the nursery classes.
        c.entered = QDate(c.born.year() + (c.born.month() < 9 ? 3 : 4), 9, 1);
        if (c.entered > today_) c.entered = dayBetween(c.born.addMonths(24), today_);
        const int year = c.entered.year();
        c.number = QStringLiteral("%1%2").arg(year).arg(++perYear[year], 5, 10, QLatin1Char('0'));
        c.group = between(0, 5);
        c.className = classOn(c, today_);
        c.standard = c.className.startsWith(u("托")) ? feeStandards_.last().name
                                                     : feeStandards_.at(between(0, 3)).name;
        st.bind(u("xh"), c.number);
        st.bind(u("xm"), c.name);
        st.bind(u("xb"), chance(0.5) ? u("男") : u("女"));
        st.bind(u("mz"), pick(nations()));
        st.bind(u("jtzz"), address());
        st.bind(u("zzdh"), chance(0.4) ? homePhone() : QString());
        st.bind(u("csny"), c.born);
        st.bind(u("rxny"), c.entered);
        st.bind(u("yl"), dates::monthAge(c.born, today_));
        st.bind(u("fqxm"), personName(surname, adultChars()));
        st.bind(u("fqdw"), pick(employers()));
        st.bind(u("mqxm"), personName(pick(surnames()), adultChars()));
        st.bind(u("mqdw"), pick(employers()));
        st.bind(u("fqdh"), mobile());
        st.bind(u("mqdh"), mobile());
        st.bind(u("bjmc"), c.className);
        st.bind(u("jsr"), chance(0.25) ? pick(introducers_) : QString());
        st.bind(u("py"), pick(comments));
        st.bind(u("sfbz"), c.standard);
        st.bind(u("bz"), chance(0.1) ? u("对牛奶过敏。") : QString());
        st.bind(u("zp"), QString());
        st.execute();
        children_ << c;
    }
    tx.commit();
    for (int i = 0; i < children_.size(); ++i)
        byEntry_ << i;
    std::sort(byEntry_.begin(), byEntry_.end(),
              [this](int a, int b) { return children_.at(a).entered < children_.at(b).entered; });
}
} // namespace bench::generator
