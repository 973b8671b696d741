#include "accounts/Unpaid.h"

#include "data/BookItems.h"
#include "data/FeeCollection.h"

#include <QStringList>

namespace unpaid {

QString sql(bool forClass) {
    QStringList items;
    for (const BookItem& item : bookitems::feeItems())
        items << QStringLiteral("coalesce([收费标准].[%1],0)").arg(item.column);
    // Who is due and what pays as the year's collection rate counts them.
    const QString paid = QStringLiteral("from [幼儿收退费] where [日期]>=:rq1 and [日期]<=:rq2 and %1 and ")
                             .arg(feecollection::payingCondition());
    // Of two standards of one name the first counts, as at the fee desk. The classes come in the
    // order of the class register (as in its pick list), a class no longer in it first.
    return QStringLiteral(
               "select [学生档案].[班级名称],[学生档案].[学号],[学生档案].[姓名],[学生档案].[收费标准],"
               "case when [收费标准].[编号] is null then null else %1 end as [应收金额],"
               "[学生档案].[父亲电话],[学生档案].[母亲电话] from [学生档案] "
               "left join [收费标准] on [收费标准].[编号]=(select min([编号]) from [收费标准] where "
               "[标准名称]=[学生档案].[收费标准]) "
               "left join (select [学号] %2[学号]<>'' group by [学号]) [按学号] on "
               "[按学号].[学号]=[学生档案].[学号] "
               "left join (select [班级名称],[学生姓名] %2coalesce([学号],'')='' group by [班级名称],"
               "[学生姓名]) [按姓名] on [按姓名].[班级名称]=[学生档案].[班级名称] and "
               "[按姓名].[学生姓名]=[学生档案].[姓名] "
               "where %4 and [按学号].[学号] is null and "
               "[按姓名].[学生姓名] is null%3 order by coalesce((select min([编号]) from [班级] where "
               "[班级].[班级名称]=[学生档案].[班级名称]),0),[学生档案].[班级名称],[学生档案].[姓名]")
        .arg(items.join(QLatin1Char('+')), paid,
             forClass ? QStringLiteral(" and [学生档案].[班级名称]=:bjmc") : QString(),
             feecollection::dueCondition());
}

QVariantMap params(const QDate& month, const QString& className) {
    const QDate first(month.year(), month.month(), 1);
    QVariantMap p{{QStringLiteral("rq1"), first}, {QStringLiteral("rq2"), first.addMonths(1).addDays(-1)}};
    if (!className.isEmpty()) p.insert(QStringLiteral("bjmc"), className);
    return p;
}

} // namespace unpaid
