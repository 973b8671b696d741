#include "data/Dataset.h"

#include "core/Dates.h"
#include "core/Money.h"

#include <QRegularExpression>

namespace {

const QString kRowid = QStringLiteral("__rowid__");

// "select <list> from [T] [where ...] [order by ...]" with exactly one table.
bool singleTable(const QString& sql, QString* table, QString* list, QString* rest) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*select\\s+(.+?)\\s+from\\s+\\[([^\\]]+)\\](\\s+(where|order)\\b.*|\\s*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(sql);
    if (!m.hasMatch()) return false;
    const QString l = m.captured(1);
    if (l.startsWith(QLatin1String("distinct"), Qt::CaseInsensitive)) return false;
    // Grouped rows are no rows of the table: nothing to edit by row id.
    static const QRegularExpression grouped(QStringLiteral("\\bgroup\\s+by\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (grouped.match(m.captured(3)).hasMatch()) return false;
    *list = l;
    *table = m.captured(2);
    *rest = m.captured(3);
    return true;
}

// The load filter as a where clause with its own parameters: text comparisons exact, contains a
// literal substring.
QString whereClause(const Filter& f, QVariantMap* params) {
    QStringList parts;
    int n = 0;
    for (const Condition& c : f.conditions()) {
        const QString p = QStringLiteral("__lf%1").arg(n++);
        const QString col = QLatin1Char('[') + c.column + QLatin1Char(']');
        params->insert(p, c.value);
        switch (c.op) {
        case Condition::Op::Eq:
            parts << col + QStringLiteral("=:") + p;
            break;
        case Condition::Op::Ge:
            parts << col + QStringLiteral(">=:") + p;
            break;
        case Condition::Op::Le:
            parts << col + QStringLiteral("<=:") + p;
            break;
        case Condition::Op::Gt:
            parts << col + QStringLiteral(">:") + p;
            break;
        case Condition::Op::Lt:
            parts << col + QStringLiteral("<:") + p;
            break;
        case Condition::Op::Contains:
            parts << QStringLiteral("instr(%1,:%2)>0").arg(col, p);
            break;
        }
    }
    return parts.join(QStringLiteral(" and "));
}

// rest (" where …", " order by …" or nothing) with the condition added to its where clause.
QString withCondition(const QString& rest, const QString& condition) {
    static const QRegularExpression order(QStringLiteral("\\border\\s+by\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression where(QStringLiteral("^\\s*where\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    qsizetype cut = rest.size();
    for (auto it = order.globalMatch(rest); it.hasNext();)
        cut = it.next().capturedStart();
    QString head = rest.left(cut);
    const QString tail = rest.mid(cut);
    const auto w = where.match(head);
    if (w.hasMatch())
        head = QStringLiteral(" where (%1) and (%2) ").arg(head.mid(w.capturedEnd()).trimmed(), condition);
    else
        head = QStringLiteral(" where %1 ").arg(condition);
    return head + tail;
}

} // namespace

QString goneMessage(bool deleting) {
    return deleting ? QStringLiteral("这条记录已经被别人（可能在另一台电脑上）删除了。请关闭列表后重新打开。")
                    : QStringLiteral("这条记录已经被别人（可能在另一台电脑上）删除了，修改没有保存。"
                                     "请关闭列表后重新打开。");
}

Dataset::Dataset(Database& db, QString name, QString sql, QObject* parent)
    : QObject(parent), db_(db), name_(std::move(name)), sql_(std::move(sql)) {}

void Dataset::setSql(const QString& sql) {
    if (isOpen()) throw DbError(QStringLiteral("%1 已打开，不能更改语句。").arg(name_));
    sql_ = sql;
}

void Dataset::setParam(const QString& name, const QVariant& value) {
    params_.insert(name.startsWith(QLatin1Char(':')) ? name.mid(1) : name, value);
}

void Dataset::open() {
    if (isOpen()) return;
    QString table, list, rest;
    QString sql = sql_;
    hasRowid_ = false;
    table_.clear();
    QVariantMap params = params_;
    if (singleTable(sql_, &table, &list, &rest)) {
        table_ = table;
        hasRowid_ = true;
        if (!loadFilter_.isEmpty()) rest = withCondition(rest, whereClause(loadFilter_, &params));
        sql = QStringLiteral("select [%1].rowid as [%2], %3 from [%1]%4").arg(table, kRowid, list, rest);
    } else if (!loadFilter_.isEmpty()) {
        throw DbError(QStringLiteral("%1 不能按条件读取。").arg(name_));
    }
    // Straight into the rows: a list may hold tens of thousands of them.
    Statement st = db_.prepare(sql);
    st.bindAll(params);
    const int offset = hasRowid_ ? 1 : 0;
    const int n = st.columnCount();
    columns_.clear();
    types_.clear();
    index_.clear();
    for (int i = offset; i < n; ++i) {
        columns_ << st.columnName(i);
        types_ << st.columnType(i);
        if (!index_.contains(columns_.last())) index_.insert(columns_.last(), i - offset);
    }
    rows_.clear();
    while (st.step()) {
        Row row;
        if (hasRowid_) row.rowid = st.column(0).toLongLong();
        row.values.resize(n - offset);
        for (int i = offset; i < n; ++i)
            row.values[i - offset] = st.column(i);
        rows_.append(std::move(row));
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
    rows_.clear();
    visible_.clear();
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
    const qint64 keep = (cursor_ >= 0 && cursor_ < visible_.size()) ? rows_[visible_[cursor_]].rowid : -1;
    close();
    open();
    if (keep >= 0)
        for (int i = 0; i < visible_.size(); ++i)
            if (rows_[visible_[i]].rowid == keep) {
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
    visible_.clear();
    visible_.reserve(rows_.size());
    if (filtered_ && !filter_.isEmpty() && !allMatch) {
        const BoundFilter f(filter_, [this](const QString& c) { return fieldIndex(c); });
        for (int i = 0; i < rows_.size(); ++i)
            if (f.matches(rows_[i].values)) visible_.append(i);
    } else {
        for (int i = 0; i < rows_.size(); ++i)
            visible_.append(i);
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
        if (compareValues(rows_[visible_[i]].values.value(c), value) == 0) {
            setCursor(i);
            return true;
        }
    return false;
}

QVariant Dataset::field(int i) const {
    if (i < 0 || i >= columns_.size()) return {};
    if (state_ == State::Edit || state_ == State::Insert) return editBuffer_.values.value(i);
    if (cursor_ < 0 || cursor_ >= visible_.size()) return {};
    return rows_[visible_[cursor_]].values.value(i);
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

QVariant Dataset::value(int visibleRow, int column) const {
    if (visibleRow < 0 || visibleRow >= visible_.size()) return {};
    return rows_[visible_[visibleRow]].values.value(column);
}

Dataset::Row& Dataset::currentRow() {
    return rows_[visible_[cursor_]];
}

void Dataset::edit() {
    if (state_ != State::Browse) return;
    if (cursor_ < 0 || cursor_ >= visible_.size())
        throw DbError(QStringLiteral("%1 没有当前记录。").arg(name_));
    if (!hasRowid_) throw DbError(QStringLiteral("%1 不能修改。").arg(name_));
    editBuffer_ = currentRow();
    changed_.clear();
    state_ = State::Edit;
}

void Dataset::append() {
    if (state_ == State::Inactive) throw DbError(QStringLiteral("%1 未打开。").arg(name_));
    if (!hasRowid_) throw DbError(QStringLiteral("%1 不能增加记录。").arg(name_));
    editBuffer_ = Row{};
    editBuffer_.values = QVector<QVariant>(columns_.size());
    changed_.clear();
    state_ = State::Insert;
}

QVariant Dataset::normalise(int column, const QVariant& v) const {
    if (!v.isValid() || v.isNull()) return {};
    switch (types_.value(column)) {
    case FieldType::Money:
        if (v.typeId() == qMetaTypeId<Money>()) return v;
        if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
            return QVariant::fromValue(Money::fromCents(v.toLongLong() * 100));
        if (const auto m = Money::parse(v.toString())) return QVariant::fromValue(*m);
        throw DbError(QStringLiteral("“%1”不是有效的金额。").arg(v.toString()));
    case FieldType::Date: {
        const QDate d = v.typeId() == QMetaType::QDate ? v.toDate() : dates::fromText(v.toString());
        if (!d.isValid()) {
            if (v.toString().trimmed().isEmpty()) return {};
            throw DbError(QStringLiteral("“%1”不是有效的日期。").arg(v.toString()));
        }
        return d;
    }
    case FieldType::Boolean:
        return v.toBool();
    case FieldType::Integer:
        return v.toLongLong();
    case FieldType::Text:
        return v.toString();
    default:
        return v;
    }
}

void Dataset::setField(const QString& name, const QVariant& value) {
    if (state_ != State::Edit && state_ != State::Insert)
        throw DbError(QStringLiteral("%1 不在编辑状态。").arg(name_));
    const int c = fieldIndex(name);
    if (c < 0) throw DbError(QStringLiteral("%1 没有字段 [%2]。").arg(name_, name));
    const QVariant v = normalise(c, value);
    editBuffer_.values[c] = v;
    changed_.insert(c, v);
}

void Dataset::writeRow(qint64 rowid, const QHash<int, QVariant>& changes) {
    if (changes.isEmpty()) return;
    QStringList sets;
    QVariantMap params;
    int n = 0;
    for (auto it = changes.begin(); it != changes.end(); ++it, ++n) {
        sets << QStringLiteral("[%1]=:p%2").arg(columns_[it.key()]).arg(n);
        params.insert(QStringLiteral("p%1").arg(n), it.value());
    }
    params.insert(QStringLiteral("rid"), rowid);
    // A row another computer deleted meanwhile is not written again.
    if (db_.exec(
            QStringLiteral("update [%1] set %2 where rowid=:rid").arg(table_, sets.join(QLatin1Char(','))),
            params) == 0)
        throw DbError(goneMessage(false));
}

void Dataset::post() {
    if (state_ == State::Edit) {
        if (cached_) {
            pending_.append({editBuffer_.rowid, changed_});
        } else {
            writeRow(editBuffer_.rowid, changed_);
        }
        currentRow() = editBuffer_;
    } else if (state_ == State::Insert) {
        QStringList cols, names;
        QVariantMap params;
        int n = 0;
        for (auto it = changed_.begin(); it != changed_.end(); ++it, ++n) {
            cols << QStringLiteral("[%1]").arg(columns_[it.key()]);
            names << QStringLiteral(":p%1").arg(n);
            params.insert(QStringLiteral("p%1").arg(n), it.value());
        }
        const QString sql = cols.isEmpty()
                                ? QStringLiteral("insert into [%1] default values").arg(table_)
                                : QStringLiteral("insert into [%1] (%2) values (%3)")
                                      .arg(table_, cols.join(QLatin1Char(',')), names.join(QLatin1Char(',')));
        db_.exec(sql, params);
        editBuffer_.rowid = db_.lastInsertId();
        const int key = fieldIndex(QStringLiteral("编号"));
        if (key >= 0) editBuffer_.values[key] = editBuffer_.rowid;
        rows_.append(editBuffer_);
        state_ = State::Browse;
        changed_.clear();
        const qint64 rid = editBuffer_.rowid;
        rebuildVisible();
        int at = -1;
        for (int i = 0; i < visible_.size(); ++i)
            if (rows_[visible_[i]].rowid == rid) at = i;
        setCursor(at >= 0 ? at : (visible_.isEmpty() ? -1 : 0));
        return;
    } else {
        return;
    }
    state_ = State::Browse;
    changed_.clear();
    emit rowsChanged();
}

void Dataset::cancel() {
    if (state_ == State::Edit || state_ == State::Insert) state_ = State::Browse;
    changed_.clear();
}

void Dataset::remove() {
    if (state_ != State::Browse || cursor_ < 0 || cursor_ >= visible_.size()) return;
    if (!hasRowid_) throw DbError(QStringLiteral("%1 不能删除记录。").arg(name_));
    if (db_.exec(QStringLiteral("delete from [%1] where rowid=:rid").arg(table_),
                 {{QStringLiteral("rid"), currentRow().rowid}}) == 0)
        throw DbError(goneMessage(true));
    dropCurrent();
}

void Dataset::dropCurrent() {
    if (state_ != State::Browse || cursor_ < 0 || cursor_ >= visible_.size()) return;
    const int at = cursor_;
    rows_.remove(visible_[at]);
    rebuildVisible();
    setCursor(visible_.isEmpty() ? -1 : qMin(at, int(visible_.size()) - 1));
}

void Dataset::applyUpdates() {
    if (pending_.isEmpty()) return;
    Transaction t(db_);
    for (const auto& [rowid, changes] : pending_)
        writeRow(rowid, changes);
    t.commit();
    pending_.clear();
}

void Dataset::cancelUpdates() {
    if (pending_.isEmpty()) return;
    pending_.clear();
    refresh();
}
