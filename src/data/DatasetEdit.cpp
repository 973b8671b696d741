// Editing a dataset: edit/append/post and delete write through by row id at once, or with cached
// updates on applyUpdates().
#include "data/Dataset.h"

#include "core/Dates.h"
#include "core/Money.h"

QString goneMessage(bool deleting) {
    return deleting ? QStringLiteral("这条记录已经被别人（可能在另一台电脑上）删除了。请关闭列表后重新打开。")
                    : QStringLiteral("这条记录已经被别人（可能在另一台电脑上）删除了，修改没有保存。"
                                     "请关闭列表后重新打开。");
}

Dataset::Row Dataset::rowAt(int index) const {
    Row r;
    r.rowid = rowids_[size_t(index)];
    r.values.resize(columns_.size());
    for (int c = 0; c < columns_.size(); ++c)
        r.values[c] = rows_.value(index, c);
    return r;
}

void Dataset::refuseWhenPaged(const char* what) const {
    if (paged_) throw DbError(QStringLiteral("%1 不能%2。").arg(name_, QString::fromUtf8(what)));
}

void Dataset::edit() {
    if (state_ != State::Browse) return;
    if (cursor_ < 0 || cursor_ >= visible_.size())
        throw DbError(QStringLiteral("%1 没有当前记录。").arg(name_));
    if (!hasRowid_) throw DbError(QStringLiteral("%1 不能修改。").arg(name_));
    refuseWhenPaged("修改");
    editBuffer_ = rowAt(currentIndex());
    changed_.clear();
    state_ = State::Edit;
}

void Dataset::append() {
    if (state_ == State::Inactive) throw DbError(QStringLiteral("%1 未打开。").arg(name_));
    if (!hasRowid_) throw DbError(QStringLiteral("%1 不能增加记录。").arg(name_));
    refuseWhenPaged("增加记录");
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
        rows_.setRow(currentIndex(), editBuffer_.values);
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
        rows_.setRow(rows_.appendRow(), editBuffer_.values);
        rowids_.push_back(editBuffer_.rowid);
        state_ = State::Browse;
        changed_.clear();
        const qint64 rid = editBuffer_.rowid;
        rebuildVisible();
        int at = -1;
        for (int i = 0; i < visible_.size(); ++i)
            if (rowids_[size_t(visible_[i])] == rid) at = i;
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
    refuseWhenPaged("删除记录");
    if (db_.exec(QStringLiteral("delete from [%1] where rowid=:rid").arg(table_),
                 {{QStringLiteral("rid"), rowids_[size_t(currentIndex())]}}) == 0)
        throw DbError(goneMessage(true));
    dropCurrent();
}

void Dataset::dropCurrent() {
    if (state_ != State::Browse || cursor_ < 0 || cursor_ >= visible_.size()) return;
    const int at = cursor_;
    const int index = currentIndex();
    if (paged_)
        pages_.clear(); // held by place in the list, and the places after this one move up
    else
        rows_.removeRow(index);
    rowids_.erase(rowids_.begin() + index);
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
