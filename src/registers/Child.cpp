#include "registers/Child.h"

#include "core/Dates.h"
#include "data/RecordLayout.h"

namespace {

const RecordLayout<Child>& layout() {
    using C = Child;
    using L = RecordLayout<C>;
    // The photo is a path: kept exactly as chosen.
    static const L l("学生档案", {{"学号", "xh", &C::number},
                                  {"姓名", "xm", &C::name},
                                  {"性别", "xb", &C::sex},
                                  {"民族", "mz", &C::nationality},
                                  {"家庭住址", "jtzz", &C::address},
                                  {"住宅电话", "zzdh", &C::homePhone},
                                  {"出生年月", "csny", &C::birth},
                                  {"入学年月", "rxny", &C::entry},
                                  {"父亲姓名", "fqxm", &C::fatherName},
                                  {"父亲单位", "fqdw", &C::fatherWork},
                                  {"母亲姓名", "mqxm", &C::motherName},
                                  {"母亲单位", "mqdw", &C::motherWork},
                                  {"父亲电话", "fqdh", &C::fatherPhone},
                                  {"母亲电话", "mqdh", &C::motherPhone},
                                  {"班级名称", "bjmc", &C::className},
                                  {"介绍人", "jsr", &C::introducer},
                                  {"评语", "py", &C::comment},
                                  {"收费标准", "sfbz", &C::feeStandard},
                                  {"备注", "bz", &C::remark},
                                  L::verbatim("照片", "zp", &C::photo),
                                  {"月龄", "yl", &C::monthAge}});
    return l;
}

} // namespace

Child Child::fromRow(const Dataset& row) {
    return layout().fromRow(row);
}

QStringList nationalities() {
    return {QStringLiteral("汉族"),     QStringLiteral("回族"),    QStringLiteral("壮族"),
            QStringLiteral("彝族"),     QStringLiteral("满族"),    QStringLiteral("藏族"),
            QStringLiteral("侗族"),     QStringLiteral("瑶族"),    QStringLiteral("白族"),
            QStringLiteral("傣族"),     QStringLiteral("黎族"),    QStringLiteral("蒙古族"),
            QStringLiteral("土家族"),   QStringLiteral("布依族"),  QStringLiteral("朝鲜族"),
            QStringLiteral("高山族"),   QStringLiteral("哈尼族"),  QStringLiteral("维吾尔族"),
            QStringLiteral("哈萨克族"), QStringLiteral("其它民族")};
}

namespace children {

Check check(const Child& r) {
    if (r.name.trimmed().isEmpty())
        return Refusal{QStringLiteral("姓名"), QStringLiteral("幼儿姓名不能为空！")};
    return std::nullopt;
}

qint64 store(DMForm& dm, Child r, const QDate& today, qint64 key) {
    r.monthAge = dates::monthAge(r.birth, today);
    return layout().store(dm, r, key);
}

} // namespace children
