#include "data/Dataset.h"

#include "core/Dates.h"
#include "core/Money.h"
#include "data/DatasetSql.h"
#include "data/Schema.h"

namespace {

const QString kRowid = QStringLiteral("__rowid__");

} // namespace

Dataset::Dataset(Database& db, QString name, QString sql, QObject* parent)
    : QObject(parent), db_(db), name_(std::move(name)), sql_(std::move(sql)) {}

void Dataset::setSql(const QString& sql) {
    if (isOpen()) throw DbError(QStringLiteral("%1 已打开，不能更改语句。").arg(name_));
    sql_ = sql;
}

void Dataset::setPaged(bool on) {
    if (isOpen()) throw DbError(QStringLiteral("%1 已打开，不能更改读取方式。").arg(name_));
    paged_ = on;
}

void Dataset::setParam(const QString& name, const QVariant& value) {
    params_.insert(name.startsWith(QLatin1Char(':')) ? name.mid(1) : name, value);
}

void Dataset::readRows(Statement& st, int keyColumn, int offset) {
    while (st.step()) {
        const int r = rows_.appendRow();
        st.readRow(rows_, r, offset);
        rowids_.push_back(offset > 0       ? st.column(0).toLongLong()
                          : keyColumn >= 0 ? rows_.number(r, keyColumn)
                                           : 0);
    }
}

void Dataset::open() {
    if (isOpen()) return;
    QString table, list, rest;
    QString sql = sql_;
    hasRowid_ = false;
    table_.clear();
    QVariantMap params = params_;
    // Every row's id comes from the table's key when the statement reads it, else from a column
    // read for it in front of the others.
    bool keySelected = false;
    if (datasetsql::singleTable(sql_, &table, &list, &rest)) {
        table_ = table;
        hasRowid_ = true;
        if (!loadFilter_.isEmpty())
            rest = datasetsql::withCondition(rest, datasetsql::whereClause(loadFilter_, &params));
        keySelected = !paged_ && list.trimmed() == QLatin1String("*") && schema::numberedTable(table);
        sql =
            keySelected
                ? QStringLiteral("select * from [%1]%2").arg(table, rest)
                : QStringLiteral("select [%1].rowid as [%2], %3 from [%1]%4").arg(table, kRowid, list, rest);
    } else if (!loadFilter_.isEmpty()) {
        throw DbError(QStringLiteral("%1 不能按条件读取。").arg(name_));
    } else if (paged_) {
        throw DbError(QStringLiteral("%1 不能分页读取。").arg(name_));
    }
    rows_ = RowStore();
    rowids_.clear();
    pages_.clear();
    columns_.clear();
    types_.clear();
    index_.clear();
    if (paged_) {
        // The row ids in the statement's order; the values of a page of them when they are shown.
        readKeys(table, rest, params);
        sql = pageSql_ = pageStatement(table, kRowid, list);
        params.clear();
    }
    // Straight into the rows: a list may hold tens of thousands of them.
    Statement st = db_.prepare(sql);
    const int offset = hasRowid_ && !keySelected ? 1 : 0;
    const int n = st.columnCount();
    for (int i = offset; i < n; ++i) {
        columns_ << st.columnName(i);
        types_ << st.columnType(i);
        if (!index_.contains(columns_.last())) index_.insert(columns_.last(), i - offset);
    }
    if (!paged_) {
        st.bindAll(params);
        rows_ = RowStore(types_);
        readRows(st, keySelected ? fieldIndex(QStringLiteral("编号")) : -1, offset);
    }
    state_ = State::Browse;
    pending_.clear();
    // Every row the statement read already meets a filter that asks only what it asked.
    rebuildVisible(hasRowid_ && !loadFilter_.isEmpty() && filter_ == loadFilter_);
    setCursor(visible_.isEmpty() ? -1 : 0);
    emit opened();
}

void Dataset::close() {
    if (!isOpen()) return;
    state_ = State::Inactive;
    rows_ = RowStore();
    rowids_.clear();
    rowids_.shrink_to_fit();
    pages_.clear();
    visible_.all(0);
    columns_.clear();
    types_.clear();
    index_.clear();
    changed_.clear();
    pending_.clear();
    cursor_ = -1;
    eof_ = true;
    emit closed();
}

void Dataset::refresh() {
    const qint64 keep = (cursor_ >= 0 && cursor_ < visible_.size()) ? rowids_[size_t(currentIndex())] : -1;
    close();
    open();
    if (keep >= 0)
        for (int i = 0; i < visible_.size(); ++i)
            if (rowids_[size_t(visible_[i])] == keep) {
                setCursor(i);
                break;
            }
}

int Dataset::execSql() {
    if (isOpen()) close();
    return db_.exec(sql_, params_);
}

void Dataset::setFilter(const Filter& f) {
    filter_ = f;
    if (isOpen() && filtered_) {
        rebuildVisible();
        setCursor(visible_.isEmpty() ? -1 : 0);
    }
}

void Dataset::setFiltered(bool on) {
    if (filtered_ == on) return;
    filtered_ = on;
    if (isOpen()) {
        rebuildVisible();
        setCursor(visible_.isEmpty() ? -1 : 0);
    }
}

void Dataset::applyFilter(const Filter& f, bool on) {
    filter_ = f;
    filtered_ = on;
    if (isOpen()) {
        rebuildVisible();
        setCursor(visible_.isEmpty() ? -1 : 0);
    }
}

void Dataset::rebuildVisible(bool allMatch) {
    const int count = int(rowids_.size());
    if (filtered_ && !filter_.isEmpty() && !allMatch) {
        QVector<int> shown;
        const BoundFilter f(
            filter_, [this](const QString& c) { return fieldIndex(c); },
            [this](int c) { return fieldType(c); });
        for (int i = 0; i < count; ++i) {
            const auto [store, at] = paged_ ? pageRow(i) : std::pair<const RowStore*, int>(&rows_, i);
            if (f.matches(*store, at)) shown.append(i);
        }
        visible_.only(std::move(shown));
    } else {
        visible_.all(count);
    }
    emit rowsChanged();
}

void Dataset::setCursor(int row) {
    cursor_ = row;
    eof_ = row < 0 || row >= visible_.size();
    if (eof_ && !visible_.isEmpty()) cursor_ = int(visible_.size()) - 1;
    emit currentChanged(cursor_);
}

void Dataset::first() {
    setCursor(visible_.isEmpty() ? -1 : 0);
}

void Dataset::next() {
    if (visible_.isEmpty() || cursor_ + 1 >= visible_.size()) {
        eof_ = true;
        return;
    }
    setCursor(cursor_ + 1);
}

void Dataset::prior() {
    if (cursor_ > 0) setCursor(cursor_ - 1);
}

void Dataset::last() {
    setCursor(int(visible_.size()) - 1);
}

void Dataset::moveTo(int visibleRow) {
    if (visibleRow >= 0 && visibleRow < visible_.size()) setCursor(visibleRow);
}

bool Dataset::locate(const QString& column, const QVariant& value) {
    const int c = fieldIndex(column);
    if (c < 0) return false;
    for (int i = 0; i < visible_.size(); ++i)
        if (compareValues(this->value(i, c), value) == 0) {
            setCursor(i);
            return true;
        }
    return false;
}

QVariant Dataset::field(int i) const {
    if (i < 0 || i >= columns_.size()) return {};
    if (state_ == State::Edit || state_ == State::Insert) return editBuffer_.values.value(i);
    return value(cursor_, i);
}

QVariant Dataset::field(const QString& name) const {
    return field(fieldIndex(name));
}

QString Dataset::text(const QString& name) const {
    const QVariant v = field(name);
    if (v.isNull()) return {};
    if (v.typeId() == qMetaTypeId<Money>()) return v.value<Money>().toString();
    if (v.typeId() == QMetaType::QDate) return dates::toText(v.toDate());
    return v.toString();
}

std::pair<const RowStore*, int> Dataset::storedRow(int visibleRow) const {
    if (visibleRow < 0 || visibleRow >= visible_.size()) return {nullptr, -1};
    const int index = visible_[visibleRow];
    if (paged_) return pageRow(index);
    return {&rows_, index};
}

QVariant Dataset::value(int visibleRow, int column) const {
    if (column < 0 || column >= columns_.size()) return {};
    const auto [store, at] = storedRow(visibleRow);
    return store ? store->value(at, column) : QVariant();
}

QString Dataset::displayText(int visibleRow, int column) const {
    if (column < 0 || column >= columns_.size()) return {};
    const auto [store, at] = storedRow(visibleRow);
    return store ? store->displayText(at, column) : QString();
}
