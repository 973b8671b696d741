#include "app/MonthAges.h"

#include "core/Dates.h"
#include "data/DMForm.h"

namespace {

QDate asDate(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    return dates::fromText(v.toString());
}

struct CloseOnExit {
    Dataset& ds;
    ~CloseOnExit() { ds.close(); }
};

} // namespace

int updateMonthAges(DMForm& dm, const QDate& today) {
    Dataset& ds = dm.ADODS_edityeyl;
    ds.close();
    ds.open();
    CloseOnExit closer{ds};

    const QString id = QStringLiteral("编号"), birth = QStringLiteral("出生年月"),
                  age = QStringLiteral("月龄");
    Transaction tx(dm.mainADOC);
    Statement update =
        dm.mainADOC.prepare(QStringLiteral("update [学生档案] set [月龄]=:yl where [编号]=:bh"));
    int changed = 0;
    for (ds.first(); !ds.eof(); ds.next()) {
        const QDate born = asDate(ds.field(birth));
        if (!born.isValid()) continue;
        const int months = dates::monthAge(born, today);
        const QVariant stored = ds.field(age);
        if (!stored.isNull() && stored.toInt() == months) continue;
        update.bind(QStringLiteral("yl"), months);
        update.bind(QStringLiteral("bh"), ds.field(id));
        update.execute();
        ++changed;
    }
    tx.commit();
    return changed;
}
