#include "daily/Examination.h"

#include "data/DMForm.h"
#include "data/RecordLayout.h"

namespace {

using E = Examination;

const RecordLayout<Examination>& layout() {
    static const RecordLayout<Examination> l("学生体检", {{"班级名称", "bjmc", &E::className},
                                                          {"学号", "xh", &E::number},
                                                          {"学生姓名", "xsxm", &E::name},
                                                          {"出生日期", "csrq", &E::birth},
                                                          {"体检时间", "tjsj", &E::examined},
                                                          {"身高", "sg", &E::height},
                                                          {"体重", "tz", &E::weight},
                                                          {"左眼视力", "zysl", &E::leftEye},
                                                          {"右眼视力", "yysl", &E::rightEye},
                                                          {"牙齿数", "ycs", &E::teeth},
                                                          {"龋齿数", "jcs", &E::decayed},
                                                          {"听力", "tl", &E::hearing},
                                                          {"心脏", "xz", &E::heart},
                                                          {"腹部", "fb", &E::abdomen},
                                                          {"肝功能", "ggn", &E::liver},
                                                          {"血色素", "xss", &E::haemoglobin},
                                                          {"肺部", "feib", &E::lungs},
                                                          {"胸透", "xt", &E::chestXray},
                                                          {"淋巴结", "lbj", &E::lymphNodes},
                                                          {"扁桃体", "btt", &E::tonsils},
                                                          {"健康评价", "jkpj", &E::assessment},
                                                          {"备注", "bz", &E::remark}});
    return l;
}

} // namespace

Examination Examination::fromRow(const Dataset& row) {
    return layout().fromRow(row);
}

namespace examinations {

Check check(const Examination& r) {
    if (r.name.trimmed().isEmpty())
        return Refusal{QStringLiteral("学生姓名"), QStringLiteral("请点击左框班级名称，选择体检幼儿！"),
                       Refusal::Icon::Warning};
    return std::nullopt;
}

qint64 store(DMForm& dm, const Examination& r) {
    return layout().store(dm, r, 0);
}

} // namespace examinations
