#pragma once

#include "TestApp.h"

#include "core/Money.h"
#include "printing/PageStore.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QTest>

namespace books {

inline void press(QWidget& window, const char* name) {
    auto* b = window.findChild<QAbstractButton*>(QString::fromLatin1(name));
    QVERIFY2(b, name);
    b->click();
}

// The summary band of the last page: caption and sum.
inline QStringList summary(const PageStore& s) {
    return s.pages.isEmpty() ? QStringList() : s.pages.last().texts("summary");
}

// Every printed line, over all pages.
inline QList<QStringList> printedRows(const PageStore& s) {
    QList<QStringList> rows;
    for (const Page& p : s.pages)
        rows += p.detailRows();
    return rows;
}

// The lines of a CSV file written by "导出", without its byte-order mark.
inline QStringList csvLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split("\r\n", Qt::SkipEmptyParts);
}

// A column of the dataset's visible rows, as text.
inline QStringList column(const Dataset& ds, const QString& name) {
    QStringList out;
    const int c = ds.fieldIndex(name);
    for (int i = 0; i < ds.recordCount(); ++i) {
        const QVariant v = ds.value(i, c);
        out << (v.typeId() == qMetaTypeId<Money>() ? v.value<Money>().toString() : v.toString());
    }
    return out;
}

} // namespace books
