// A paged dataset: the row ids of the whole list in its order, the values a page at a time.
#include "data/Dataset.h"

#include "data/DatasetSql.h"
#include "data/ValueEdge.h"

#include <QDate>
#include <algorithm>
#include <deque>

namespace {

// A paged dataset reads this many rows at a time and keeps this many pages.
constexpr int kPageRows = 64;
constexpr size_t kPagesKept = 16;

} // namespace

QString Dataset::pageStatement(const QString& table, const QString& rowid, const QString& list) {
    QStringList in;
    for (int i = 0; i < kPageRows; ++i)
        in << QStringLiteral(":__k%1").arg(i);
    return QStringLiteral("select [%1].rowid as [%2], %3 from [%1] where [%1].rowid in (%4)")
        .arg(table, rowid, list, in.join(QLatin1Char(',')));
}

void Dataset::readKeys(const QString& table, const QString& rest, const QVariantMap& params) {
    if (readKeysByDay(table, rest, params)) return;
    rowids_.clear();
    Statement keys = db_.prepare(QStringLiteral("select [%1].rowid from [%1]%2").arg(table, rest));
    keys.bindAll(params);
    while (keys.step())
        rowids_.push_back(keys.column(0).toLongLong());
}

// A list in the order of one date column (the journal) sorted here, on day numbers, as the engine
// sorts it: NULL first, then by the date, rows of the same day in the order the table holds them.
// The engine's own sort of a few hundred thousand rows holds them all in memory, several times the
// ids kept. False, with nothing read, for another order or a date column holding other texts, and
// on a server, which sorts in its own memory and in its own order (NULL last, ties as it finds them).
bool Dataset::readKeysByDay(const QString& table, const QString& rest, const QVariantMap& params) {
    QString before, column;
    if (db_.source().onServer() || !datasetsql::orderedByColumn(rest, &before, &column) ||
        db_.columnType(table, column) != FieldType::Date)
        return false;
    Statement st =
        db_.prepare(QStringLiteral("select [%1].rowid, [%1].[%2] from [%1]%3").arg(table, column, before));
    st.bindAll(params);
    // The date as the engine holds it: a text read as text.
    RowStore day({FieldType::Text});
    // Appended in blocks (nothing moved as they grow); the ids only where they are not simply the
    // first one counted on, as in a table written in one go.
    std::deque<qint64> keys; // day << 32 | place; NULL as day 0
    std::deque<qint64> ids;
    qint64 count = 0, firstId = 0;
    bool counted = true;
    while (st.step()) {
        day.clear();
        st.readRow(day, day.appendRow(), 1);
        std::int64_t d = 0;
        if (!day.isNull(0, 0)) {
            const QByteArrayView t = day.utf8(0, 0);
            const QDate date = valueedge::storedDate(t.data(), int(t.size()));
            if (!date.isValid() || date.toJulianDay() < 0 || date.toJulianDay() >= (1LL << 30)) return false;
            d = date.toJulianDay() + 1;
        }
        if (count >= (1LL << 32) - 1) return false;
        const qint64 id = st.column(0).toLongLong();
        if (count == 0) firstId = id;
        if (counted && id != firstId + count) {
            counted = false;
            for (qint64 i = 0; i < count; ++i)
                ids.push_back(firstId + i);
        }
        if (!counted) ids.push_back(id);
        keys.push_back(d << 32 | count);
        ++count;
    }
    std::sort(keys.begin(), keys.end());
    for (qint64& k : keys)
        k = counted ? firstId + (k & 0xFFFFFFFF) : ids[size_t(k & 0xFFFFFFFF)];
    rowids_ = std::move(keys);
    return true;
}

std::pair<const RowStore*, int> Dataset::pageRow(int index) const {
    const int first = index - index % kPageRows;
    for (Page& p : pages_)
        if (p.first == first) {
            p.used = ++uses_;
            return {&p.rows, index - first};
        }
    // A page not held: read in place of the one used longest ago.
    Page* page = nullptr;
    if (pages_.size() < kPagesKept) {
        page = &pages_.emplace_back();
    } else {
        page = &pages_.front();
        for (Page& p : pages_)
            if (p.used < page->used) page = &p;
    }
    page->first = first;
    page->used = ++uses_;
    page->rows = RowStore(types_);
    const int count = qMin(kPageRows, int(rowids_.size()) - first);
    QHash<qint64, int> slot;
    for (int i = 0; i < count; ++i) {
        page->rows.appendRow();
        slot.insert(rowids_[size_t(first + i)], i);
    }
    Statement st = db_.prepare(pageSql_);
    // Every place given: the last page's empty ones match nothing.
    for (int i = 0; i < kPageRows; ++i)
        st.bind(QStringLiteral("__k%1").arg(i),
                i < count ? QVariant(rowids_[size_t(first + i)]) : QVariant());
    while (st.step()) {
        // A row deleted since the list was opened stays empty.
        const int at = slot.value(st.column(0).toLongLong(), -1);
        if (at < 0) continue;
        st.readRow(page->rows, at, 1);
    }
    return {&page->rows, index - first};
}
