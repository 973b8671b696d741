#include "ui/Openers.h"

#include "data/DMForm.h"
#include "data/Dataset.h"
#include "ui/Guard.h"

#include <QComboBox>

namespace openers {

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
