#include "ui/Openers.h"

#include "core/Dates.h"
#include "data/DMForm.h"
#include "data/Dataset.h"
#include "ui/DateEdit.h"
#include "ui/Guard.h"

#include <QComboBox>

namespace openers {

void dateRangeFilter(Dataset& ds, const QString& column, const QDate& from, const QDate& to) {
    ds.applyFilter(Filter().addDateRange(column, from, to), true);
}

void monthFilter(Dataset& ds, const QString& column, const QDate& today) {
    dateRangeFilter(ds, column, dates::firstOfMonth(today), today);
}

void setDateBoxes(DateEdit* from, DateEdit* to, const QDate& fromDay, const QDate& toDay) {
    if (from) from->setDate(fromDay);
    if (to) to->setDate(toDay);
}

void monthDateBoxes(DateEdit* from, DateEdit* to, const QDate& today) {
    setDateBoxes(from, to, dates::firstOfMonth(today), today);
}

void fillPickList(QComboBox* box, DMForm& dm, const QString& firstEntry, const QString& sql) {
    box->clear();
    box->addItem(firstEntry);
    box->addItems(dm.list(sql));
    box->setCurrentIndex(0);
}

void fillClassList(QComboBox* box, DMForm& dm) {
    fillPickList(box, dm, QStringLiteral("所有班级"), QStringLiteral("select [班级名称] from [班级]"));
}

bool openDataset(Messages& messages, Dataset& ds) {
    return guarded(messages, [&] {
        ds.close();
        ds.open();
    });
}

bool rewrite(Messages& messages, Dataset& list, const std::function<void()>& write) {
    list.close();
    const bool written = guarded(messages, write);
    openDataset(messages, list);
    return written;
}

} // namespace openers
