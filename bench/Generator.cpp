#include "Generator.h"

#include "core/AppPaths.h"
#include "core/Dates.h"
#include "core/Money.h"
#include "core/Settings.h"
#include "data/Database.h"
#include "data/Schema.h"

#include <QLocale>
#include <QStringList>
#include <QVector>
#include <algorithm>
#include <random>

namespace bench {

QString Sizes::text() const {
    const QLocale c = QLocale::c();
    return QStringLiteral("%1 children, %2 fee bookings, %3 rows in each other book, attendance %4")
        .arg(c.toString(children), c.toString(fees), c.toString(books),
             schoolYearAttendance ? QStringLiteral("of the school year") : QStringLiteral("of two months"));
}

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

QStringList chars(const char* s) {
    QStringList out;
    for (QChar c : QString::fromUtf8(s))
        out << QString(c);
    return out;
}

const QStringList& surnames() {
    static const QStringList l =
        chars("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘于蒋蔡"
              "余杜叶程苏魏吕丁任沈姚卢姜崔钟谭陆汪范金石廖贾夏韦付方白邹孟熊秦邱江尹薛");
    return l;
}
const QStringList& childChars() {
    static const QStringList l =
        chars("子涵欣怡浩宇轩梓诗雨佳琪明博文睿思晨一嘉俊泽可馨悦航铭宸瑞依若晗奕辰安乐彤萱煜"
              "皓伊沐芮语桐昊然天佑亦凡书瑶心妍锦程楷");
    return l;
}
const QStringList& adultChars() {
    static const QStringList l =
        chars("建国伟强军华平芳娟敏静丽艳勇杰涛明超秀英霞红玲刚磊洋辉斌鹏飞波宁海燕萍志峰颖");
    return l;
}
const QStringList& employers() {
    static const QStringList l = {
        u("市第一人民医院"), u("市实验中学"),   u("中国银行支行"), u("市税务局"),
        u("供电公司"),       u("自来水公司"),   u("个体经营"),     u("华信科技有限公司"),
        u("市规划设计院"),   u("区教育局"),     u("长江物流公司"), u("东方百货"),
        u("市妇幼保健院"),   u("恒达建设集团"), u("邮政储蓄银行"), u("无")};
    return l;
}
const QStringList& districts() {
    static const QStringList l = {u("鼓楼区"), u("玄武区"), u("秦淮区"),
                                  u("建邺区"), u("栖霞区"), u("江宁区")};
    return l;
}
const QStringList& roads() {
    static const QStringList l = {u("中山路"), u("北京东路"), u("汉中路"), u("龙蟠路"), u("草场门大街"),
                                  u("上海路"), u("广州路"),   u("湖南路"), u("瑞金路"), u("太平南路")};
    return l;
}
const QStringList& nations() {
    // Mostly 汉族, now and then another.
    static const QStringList l = {u("汉族"), u("汉族"),   u("汉族"), u("汉族"), u("汉族"),
                                  u("汉族"), u("汉族"),   u("汉族"), u("汉族"), u("回族"),
                                  u("满族"), u("蒙古族"), u("壮族")};
    return l;
}

// The ten fee items in their order, as column names.
const QStringList& feeItems() {
    static const QStringList l = {u("管理费"),     u("保教费"), u("保健费"), u("体检费"), u("伙食预交费"),
                                  u("生活用品费"), u("书本费"), u("伙食费"), u("接送费"), u("其它费用")};
    return l;
}

struct FeeStandard {
    QString name;
    QVector<qint64> cents; // per item
};

struct SalaryStandard {
    QString name;
    qint64 basic, allowance, bonus, other;
};

struct Child {
    QString number, name, className, standard;
    QDate born, entered;
    int group = 0; // which of the classes of a level (一班, 二班, ...)
};

struct Staff {
    QString number, name, standard, phone;
};

class Gen {
public:
    Gen(Database& db, const Sizes& sizes, const QDate& today, unsigned seed)
        : db_(db), sizes_(sizes), today_(today), rng_(seed) {}

    void run() {
        classes();
        standards();
        introducers();
        staff();
        children();
        fees();
        salaries();
        commissions();
        otherBooks();
        loans();
        examinations();
        dailyWork();
        attendance();
    }

private:
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    template <class T> const T& pick(const QList<T>& l) { return l.at(between(0, int(l.size()) - 1)); }

    QString personName(const QString& surname, const QStringList& given) {
        QString n = surname + pick(given);
        if (chance(0.7)) n += pick(given);
        return n;
    }
    QString mobile() {
        static const QStringList heads = {"133", "135", "136", "138", "139",
                                          "150", "152", "158", "186", "189"};
        return pick(heads) + QString::number(between(10000000, 99999999));
    }
    QString homePhone() { return QStringLiteral("025-%1").arg(between(52000000, 86999999)); }
    QString address() {
        return pick(districts()) + pick(roads()) +
               QStringLiteral("%1号%2栋%3室")
                   .arg(between(1, 300))
                   .arg(between(1, 30))
                   .arg(between(101, 1806));
    }
    // A day between from and to, both included.
    QDate dayBetween(const QDate& from, const QDate& to) {
        return from.addDays(between(0, int(qMax<qint64>(0, from.daysTo(to)))));
    }
    // count days spread evenly from `from` to today, in order (as the bookings were entered).
    QVector<QDate> spread(int count, const QDate& from) {
        QVector<QDate> out;
        out.reserve(count);
        const qint64 span = from.daysTo(today_);
        for (int i = 0; i < count; ++i)
            out << from.addDays(qMin(span, span * i / qMax(1, count) + between(0, 2)));
        std::sort(out.begin(), out.end());
        return out;
    }
    QDate historyStart() const { return QDate(today_.year() - 5, 9, 1); }

    void classes() {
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
            st.bind(u("jyms"),
                    c + u("，保教人员三名，活动室在") + QString::number(between(1, 3)) + u("楼。"));
            st.execute();
        }
        tx.commit();
    }

    void standards() {
        const QList<QPair<QString, double>> fees = {{u("全日制标准"), 1.0},
                                                    {u("半日制标准"), 0.6},
                                                    {u("寄宿制标准"), 1.5},
                                                    {u("双语班标准"), 1.3},
                                                    {u("托班标准"), 1.1}};
        // Base amounts per item in fen.
        const qint64 base[10] = {20000, 80000, 3000, 5000, 30000, 8000, 12000, 45000, 15000, 2000};
        Transaction tx(db_);
        Statement st = db_.prepare(u(
            "insert into [收费标准] "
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

    void introducers() {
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

    void staff() {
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
    QString classOn(const Child& c, const QDate& day) const {
        const int months = dates::monthAge(c.born, day);
        if (months < 36) return classNames_.at(c.group % 2);
        if (months < 48) return classNames_.at(2 + c.group);
        if (months < 60) return classNames_.at(8 + c.group);
        return classNames_.at(14 + c.group); // 大班, and those who have left the kindergarten
    }

    // A child already at the kindergarten on the day (any child when none was yet).
    const Child& childOn(const QDate& day) {
        const auto end =
            std::upper_bound(byEntry_.begin(), byEntry_.end(), day,
                             [this](const QDate& d, int i) { return d < children_.at(i).entered; });
        const int eligible = int(end - byEntry_.begin());
        return eligible > 0 ? children_.at(byEntry_.at(between(0, eligible - 1))) : pick(children_);
    }

    void children() {
        const QStringList comments = {u("活泼开朗，乐于助人。"), u("安静懂事，喜欢画画。"), u("动手能力强。"),
                                      u("语言表达能力有进步。"), u("爱运动，团结同学。"),   QString()};
        Transaction tx(db_);
        Statement st =
            db_.prepare(u("insert into [学生档案] ([学号],[姓名],[性别],[民族],[家庭住址],[住宅电话],"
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

    const FeeStandard& standardNamed(const QString& name) const {
        for (const FeeStandard& s : feeStandards_)
            if (s.name == name) return s;
        return feeStandards_.first();
    }

    void fees() {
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

    const SalaryStandard& salaryNamed(const QString& name) const {
        for (const SalaryStandard& s : salaryStandards_)
            if (s.name == name) return s;
        return salaryStandards_.first();
    }

    void salaries() {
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
        Statement st = db_.prepare(
            u("insert into [教工工资] ([日期],[合计金额],[工号],[教工姓名],[基本工资],[补贴],"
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

    void commissions() {
        Transaction tx(db_);
        Statement st = db_.prepare(u(
            "insert into [支付佣金] ([日期],[介绍人姓名],[支付金额],[备注]) values (:rq,:jsrxm,:zfje,:bz)"));
        for (const QDate& day : spread(sizes_.books, historyStart())) {
            st.bind(u("rq"), day);
            st.bind(u("jsrxm"), pick(introducers_));
            st.bind(u("zfje"), QVariant::fromValue(Money::fromCents(between(10, 50) * 1000)));
            st.bind(u("bz"), u("介绍幼儿入园"));
            st.execute();
        }
        tx.commit();
    }

    void otherBooks() {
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

    void loans() {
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

    void examinations() {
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

    void dailyWork() {
        const QStringList subjects = {u("家长会"),     u("消防演练"),   u("体检安排"), u("六一活动准备"),
                                      u("教研活动"),   u("卫生大扫除"), u("春游"),     u("开学准备"),
                                      u("膳食委员会"), u("安全检查")};
        Transaction tx(db_);
        Statement st =
            db_.prepare(u("insert into [日常工作] ([日期],[工作主题],[负责人],[联系电话],[具体安排]) "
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
    void attendance() {
        const QDate yearStart(today_.month() >= 9 ? today_.year() : today_.year() - 1, 9, 1);
        const QDate from =
            sizes_.schoolYearAttendance ? yearStart : dates::firstOfMonth(today_).addMonths(-1);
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

    Database& db_;
    Sizes sizes_;
    QDate today_;
    std::mt19937 rng_;
    QStringList classNames_, introducers_, incomeItems_, expenseItems_;
    QList<FeeStandard> feeStandards_;
    QList<SalaryStandard> salaryStandards_;
    QList<Child> children_;
    QVector<int> byEntry_; // children_ by date of entry
    QList<Staff> staff_;
};

} // namespace

void generate(Database& db, const Sizes& sizes, const QDate& today, unsigned seed) {
    Gen(db, sizes, today, seed).run();
}

void makeInstallation(const QString& dir, const Sizes& sizes, const QDate& today) {
    const AppPaths paths(dir);
    const QString key = Settings::defaultDatabasePassword();
    schema::createNewDatabase(paths.dataFile(), key);
    Database db;
    db.setFile(paths.dataFile());
    db.setKey(key);
    db.open();
    generate(db, sizes, today);
    db.close();
}

} // namespace bench
