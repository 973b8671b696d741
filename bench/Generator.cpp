#include "Generator.h"
#include "GeneratorParts.h"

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

namespace generator {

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

QString Gen::personName(const QString& surname, const QStringList& given) {
    QString n = surname + pick(given);
    if (chance(0.7)) n += pick(given);
    return n;
}

QString Gen::mobile() {
    static const QStringList heads = {"133", "135", "136", "138", "139", "150", "152", "158", "186", "189"};
    return pick(heads) + QString::number(between(10000000, 99999999));
}

QString Gen::address() {
    return pick(districts()) + pick(roads()) +
           QStringLiteral("%1号%2栋%3室").arg(between(1, 300)).arg(between(1, 30)).arg(between(101, 1806));
}

// A day between from and to, both included.
QDate Gen::dayBetween(const QDate& from, const QDate& to) {
    return from.addDays(between(0, int(qMax<qint64>(0, from.daysTo(to)))));
}

// count days spread evenly from `from` to today, in order (as the bookings were entered).
QVector<QDate> Gen::spread(int count, const QDate& from) {
    QVector<QDate> out;
    out.reserve(count);
    const qint64 span = from.daysTo(today_);
    for (int i = 0; i < count; ++i)
        out << from.addDays(qMin(span, span * i / qMax(1, count) + between(0, 2)));
    std::sort(out.begin(), out.end());
    return out;
}
} // namespace generator

void generate(Database& db, const Sizes& sizes, const QDate& today, unsigned seed) {
    generator::Gen(db, sizes, today, seed).run();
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
