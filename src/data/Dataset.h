#pragma once

#include "data/Database.h"
#include "data/Filter.h"
#include "data/RowStore.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>
#include <deque>

// What the operator is told when a row to be changed or deleted is no longer there.
QString goneMessage(bool deleting);

// A named statement whose rows are read into memory with their declared types, with a cursor,
// a client-side filter that survives close/open, and edit/append/delete that write through by
// row id at once (or, with cached updates, on applyUpdates()). The rows are held compactly
// (RowStore); a paged dataset holds only the row ids and reads the values a page at a time.
class Dataset : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    Dataset(Database& db, QString name, QString sql = {}, QObject* parent = nullptr);

    const QString& name() const { return name_; }
    Database& database() const { return db_; }

    // The statement and its parameters; the statement only while closed.
    void setSql(const QString& sql);
    const QString& sql() const { return sql_; }
    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const { return params_.value(name); }
    void clearParams() { params_.clear(); }

    void open();
    void close();
    bool isOpen() const { return state_ != State::Inactive; }
    // Re-reads the rows with the same statement, parameters and filter; keeps the cursor row when it can.
    void refresh();

    // Runs the held statement without a result set (insert, update, delete); returns rows changed.
    int execSql();

    // Paged: for a read-only list of very many rows (the journal). open() reads only the row ids in
    // the statement's order; the values are read a page of rows at a time when asked for, and a
    // few pages are kept. A statement over one table; only while closed.
    void setPaged(bool on);
    bool isPaged() const { return paged_; }

    // Conditions the statement itself applies when the dataset is opened, so that only those rows
    // are read (through the table's indexes); the filter below then works on them. For a dataset
    // over one table; kept until changed, in force from the next open or refresh.
    void setLoadFilter(const Filter& f) { loadFilter_ = f; }
    const Filter& loadFilter() const { return loadFilter_; }

    // Filter: kept across close/open until changed.
    void setFilter(const Filter& f);
    const Filter& filter() const { return filter_; }
    void setFiltered(bool on);
    // Both at once, the visible rows worked out once.
    void applyFilter(const Filter& f, bool on);
    bool isFiltered() const { return filtered_; }

    // Cursor over the visible rows.
    int recordCount() const { return int(visible_.size()); }
    bool isEmpty() const { return visible_.isEmpty(); }
    bool eof() const { return eof_; }
    void first();
    void next();
    void prior();
    void last();
    int recNo() const { return cursor_; }
    void moveTo(int visibleRow);
    // Moves to the first visible row whose column equals value; false (cursor unchanged) if none.
    bool locate(const QString& column, const QVariant& value);

    int fieldCount() const { return int(columns_.size()); }
    const QStringList& fieldNames() const { return columns_; }
    QString fieldName(int i) const { return columns_.value(i); }
    FieldType fieldType(int i) const { return types_.value(i, FieldType::Unknown); }
    int fieldIndex(const QString& name) const { return index_.value(name, -1); }

    // NULL when there is no current row, no such column, or the column holds NULL.
    QVariant field(const QString& name) const;
    QVariant field(int i) const;
    QString text(const QString& name) const;
    // A visible row's value, for grids and reports.
    QVariant value(int visibleRow, int column) const;
    // The text an operator reads for it (money 0.00, dates yyyy-mm-dd, yes/no as 是/否).
    QString displayText(int visibleRow, int column) const;
    // For reading many rows without a QVariant each (exports): the store that holds a visible row
    // and the row's place in it. Valid until the dataset changes or, when paged, until the next call.
    std::pair<const RowStore*, int> storedRow(int visibleRow) const;

    // Editing. post() writes at once (or caches, with cached updates); throws DbError.
    State state() const { return state_; }
    void edit();
    void append();
    void setField(const QString& name, const QVariant& value);
    void post();
    void cancel();
    void remove();
    // Takes the current row out of the rows read, as remove() does once the row is deleted by
    // other means (the store path); the cursor moves to the next row.
    void dropCurrent();

    void setCachedUpdates(bool on) { cached_ = on; }
    bool cachedUpdates() const { return cached_; }
    bool hasPendingUpdates() const { return !pending_.isEmpty(); }
    void applyUpdates();
    void cancelUpdates();

    // The table written by edits; taken from "from [table]" of a simple one-table select.
    const QString& table() const { return table_; }

signals:
    void opened();
    void closed();
    void rowsChanged();
    void currentChanged(int recNo);

private:
    // A row being edited or appended.
    struct Row {
        qint64 rowid = 0;
        QVector<QVariant> values;
    };
    QVariant normalise(int column, const QVariant& v) const;
    // allMatch: every row is known to meet the filter.
    void rebuildVisible(bool allMatch = false);
    void setCursor(int row);
    void writeRow(qint64 rowid, const QHash<int, QVariant>& changes);
    // The current row's index in rows_.
    int currentIndex() const { return visible_[cursor_]; }
    Row rowAt(int index) const;
    void readRows(Statement& st, int keyColumn, int offset);
    // Paged: the store holding row index, read when it is not held.
    std::pair<const RowStore*, int> pageRow(int index) const;
    void readKeys(const QString& table, const QString& rest, const QVariantMap& params);
    bool readKeysByDay(const QString& table, const QString& rest, const QVariantMap& params);
    static QString pageStatement(const QString& table, const QString& rowid, const QString& list);
    void refuseWhenPaged(const char* what) const;

    Database& db_;
    QString name_;
    QString sql_;
    QVariantMap params_;
    QString table_;
    bool hasRowid_ = false;

    QStringList columns_;
    QVector<FieldType> types_;
    QHash<QString, int> index_;
    RowStore rows_;
    std::deque<qint64>
        rowids_; // of every row in rows_ (or, paged, of every row); in blocks, never moved whole
    // The rows shown, by their index: all of them in order (then held as a count), or those the
    // filter lets through.
    class Visible {
    public:
        void all(int count) {
            all_ = true;
            count_ = count;
            rows_ = {};
        }
        void only(QVector<int> rows) {
            all_ = false;
            rows_ = std::move(rows);
        }
        int size() const { return all_ ? count_ : int(rows_.size()); }
        bool isEmpty() const { return size() == 0; }
        int operator[](int i) const { return all_ ? i : rows_[i]; }

    private:
        bool all_ = true;
        int count_ = 0;
        QVector<int> rows_;
    };
    Visible visible_;
    int cursor_ = -1;
    bool eof_ = true;

    Filter filter_;
    bool filtered_ = false;
    Filter loadFilter_;

    State state_ = State::Inactive;
    Row editBuffer_;
    QHash<int, QVariant> changed_;

    bool cached_ = false;
    QVector<QPair<qint64, QHash<int, QVariant>>> pending_;

    bool paged_ = false;
    QString pageSql_;
    struct Page {
        int first = -1; // the index of its first row
        RowStore rows;
        quint64 used = 0;
    };
    mutable std::vector<Page> pages_;
    mutable quint64 uses_ = 0;
};
