#include "data/DMForm.h"

#include "data/Schema.h"

#define DS(name, sql) name(mainADOC, QStringLiteral(#name), QStringLiteral(sql), this)

DMForm::DMForm(QObject* parent)
    : QObject(parent), DS(ADODS_userinfo, "select * from [用户信息]"),
      DS(ADODS_users, "select [操作人员],[操作密码] from [操作人员]"),
      DS(ADOQ_findkey, "select [操作密码] from [操作人员] where [操作人员]=:zyxm"), DS(ADOQ_change, ""),
      DS(ADODS_gzry, "select [操作人员] from [操作人员] where [操作人员]<>'超级用户'"),
      DS(ADOQ_czqx,
         "select [操作人员],[系统功能类别],[系统功能名称],[操作权限] from [工作人员操作权限] where "
         "[操作人员]=:czry"),
      DS(ADOQ_findsamery, "select * from [操作人员] where [操作人员]=:zyxm"),
      DS(ADODS_gzqx, "select * from [操作权限集合表]"), DS(ADODS_bj, "select * from [班级]"),
      DS(ADODS_jsr, "select * from [介绍人]"),
      DS(ADODS_xsda, "select * from [学生档案]  order by [班级名称]"), DS(ADODS_list, ""),
      DS(ADODS_sfbz, "select * from [收费标准]"), DS(ADODS_jsda, "select * from [教师档案]"),
      DS(ADODS_gzbz, "select * from [工资标准]"),
      DS(ADOQ_bjxsda, "select [姓名] from [学生档案] where [班级名称]=:bjmc"),
      DS(ADOQ_xsxh, "select [学号],[出生年月] from [学生档案] where [姓名]=:xm"),
      DS(ADOQ_xzsf, "select * from [收费标准] where [标准名称]=:bzmc"),
      DS(ADODS_yestf, "select * from [幼儿收退费] order by [日期],[班级名称]"),
      DS(ADODS_jggz, "select * from [教工工资] order by [日期]"),
      DS(ADOQ_bmjsda, "select [姓名] from [教师档案] where [部门]=:bm"),
      DS(ADOQ_xzgz, "select * from [工资标准] where [标准名称]=:bzmc"),
      DS(ADOQ_jsgh, "select [工号] from [教师档案] where [姓名]=:xm"),
      DS(ADODS_jddj, "select * from [借贷登记] order by [日期]"),
      DS(ADODS_zfyj, "select * from [支付佣金] order by [日期]"),
      DS(ADOQ_xgye, "select [学号],[姓名] as [学生姓名] from [学生档案] where [介绍人]=:jsr"),
      DS(ADODS_szxm, "select * from [收支项目]"),
      DS(ADOQ_szlx, "select [类型] from [收支项目] where [收支项目]=:szxm"),
      DS(ADODS_qtsz, "select * from [其它收支] order by [日期]"),
      DS(ADODS_szrjz, "select * from [收支日记帐] order by [日期]"),
      DS(ADODS_yetj, "select * from [学生体检] order by [体检时间],[班级名称]"),
      DS(ADODS_rcgz, "select * from [日常工作] order by [日期]"), DS(ADODS_txsz, "select * from [提醒设置]"),
      DS(ADODS_tmpsrtx, "select * from [临时生日提醒]"),
      DS(ADODS_tmpgztx, "select [日期],[工作主题],[负责人],[联系电话] from [日常工作] order by [日期]"),
      DS(ADODS_edityeyl, "select [编号],[出生年月],[月龄] from [学生档案]"),
      DS(ADOQ_findgzqx,
         "select [操作权限] from [工作人员操作权限] where [操作人员]=:czry and [系统功能名称]=:gnmc"),
      DS(ADODS_kqyb, ""), DS(ADODS_qfmd, ""), DS(ADODS_jdye, ""),
      DS(ADODS_yj, "select [月份],[操作人员],[时间] from [月结] order by [月份] desc"),
      DS(ADODS_czrz, "select [编号] as [序号],[时间],[操作人员],[功能],[动作],[内容] "
                     "from [操作日志] where [时间]>=:sjq and "
                     "[时间]<:sjz order by [编号]") {
    all_ = {&ADODS_userinfo,  &ADODS_users, &ADOQ_findkey, &ADOQ_change,   &ADODS_gzry,    &ADOQ_czqx,
            &ADOQ_findsamery, &ADODS_gzqx,  &ADODS_bj,     &ADODS_jsr,     &ADODS_xsda,    &ADODS_list,
            &ADODS_sfbz,      &ADODS_jsda,  &ADODS_gzbz,   &ADOQ_bjxsda,   &ADOQ_xsxh,     &ADOQ_xzsf,
            &ADODS_yestf,     &ADODS_jggz,  &ADOQ_bmjsda,  &ADOQ_xzgz,     &ADOQ_jsgh,     &ADODS_jddj,
            &ADODS_zfyj,      &ADOQ_xgye,   &ADODS_szxm,   &ADOQ_szlx,     &ADODS_qtsz,    &ADODS_szrjz,
            &ADODS_yetj,      &ADODS_rcgz,  &ADODS_txsz,   &ADODS_tmpsrtx, &ADODS_tmpgztx, &ADODS_edityeyl,
            &ADOQ_findgzqx,   &ADODS_kqyb,  &ADODS_qfmd,   &ADODS_jdye,    &ADODS_yj,      &ADODS_czrz};
    ADOQ_czqx.setCachedUpdates(true);
    // A year's journal of a large kindergarten is hundreds of thousands of rows, only looked at.
    ADODS_szrjz.setPaged(true);
}

#undef DS

DMForm::~DMForm() {
    closeDatabase();
}

void DMForm::openDatabase(const QString& file, const QString& key) {
    openDatabase(datasource::file(file, key));
}

void DMForm::openDatabase(const DataSource& source) {
    mainADOC.close();
    mainADOC.setSource(source);
    mainADOC.open();
    schema::upgrade(mainADOC);
}

void DMForm::closeDatabase() {
    for (Dataset* d : all_)
        d->close();
    mainADOC.close();
}

Dataset* DMForm::dataset(const QString& name) const {
    for (Dataset* d : all_)
        if (d->name() == name) return d;
    return nullptr;
}

int DMForm::change(const QString& sql, const QVariantMap& params) {
    ADOQ_change.close();
    ADOQ_change.clearParams();
    ADOQ_change.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        ADOQ_change.setParam(it.key(), it.value());
    return ADOQ_change.execSql();
}

QStringList DMForm::list(const QString& sql) {
    ADODS_list.close();
    ADODS_list.clearParams();
    ADODS_list.setSql(sql);
    ADODS_list.open();
    QStringList out;
    for (ADODS_list.first(); !ADODS_list.eof(); ADODS_list.next())
        out << ADODS_list.field(0).toString();
    ADODS_list.close();
    return out;
}
