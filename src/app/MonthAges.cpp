#include "app/MonthAges.h"

#include "data/DMForm.h"
#include "data/Records.h"

int updateMonthAges(DMForm& dm, const QDate& today) {
    // One statement over the table: the engine reads and writes each row once, and only the rows
    // whose age has changed are written.
    return changeRows(
        dm, RowWrite::Kind::Update, QStringLiteral("学生档案"),
        QStringLiteral(
            "update [学生档案] set [月龄]=month_age([出生年月],:today) "
            "where month_age([出生年月],:today) is not null and [月龄] is not month_age([出生年月],:today)"),
        {{QStringLiteral("today"), today}});
}
