#include "registers/Staff.h"

#include "data/RecordLayout.h"

namespace {

const RecordLayout<StaffMember>& layout() {
    using S = StaffMember;
    static const RecordLayout<S> l("教师档案", {{"工号", "gh", &S::number},
                                                {"姓名", "xm", &S::name},
                                                {"性别", "xb", &S::sex},
                                                {"民族", "mz", &S::nationality},
                                                {"出生日期", "csrq", &S::birth},
                                                {"籍贯", "jg", &S::nativePlace},
                                                {"政治面貌", "zzmm", &S::political},
                                                {"学历", "xl", &S::education},
                                                {"证件号码", "zjhm", &S::idNumber},
                                                {"家庭住址", "jtzz", &S::address},
                                                {"住宅电话", "zzdh", &S::homePhone},
                                                {"移动电话", "yddh", &S::mobile},
                                                {"电子信箱", "dzxx", &S::email},
                                                {"部门", "bm", &S::department},
                                                {"职务", "zw", &S::post},
                                                {"技术职称", "jszc", &S::title},
                                                {"工资标准", "gzbz", &S::salaryStandard},
                                                {"入园日期", "ryrq", &S::joined},
                                                {"证书编号", "zsbh", &S::certificate},
                                                {"个人简介", "grjj", &S::resume},
                                                {"论文", "lw", &S::papers}});
    return l;
}

} // namespace

StaffMember StaffMember::fromRow(const Dataset& row) {
    return layout().fromRow(row);
}

namespace staff {

Check check(const StaffMember& r) {
    if (r.name.trimmed().isEmpty())
        return Refusal{QStringLiteral("姓名"), QStringLiteral("教师姓名不能为空！")};
    if (r.department.trimmed().isEmpty())
        return Refusal{QStringLiteral("部门"), QStringLiteral("所属部门不能为空！")};
    return std::nullopt;
}

qint64 store(DMForm& dm, const StaffMember& r, qint64 key) {
    return layout().store(dm, r, key);
}

} // namespace staff
