#include "registers/Standards.h"

#include "data/RecordLayout.h"

namespace {

const RecordLayout<SchoolClass>& classLayout() {
    static const RecordLayout<SchoolClass> l("班级", {{"班级名称", "bjmc", &SchoolClass::name},
                                                      {"班主任", "bzr", &SchoolClass::teacher},
                                                      {"简要描述", "jyms", &SchoolClass::description}});
    return l;
}

} // namespace

SchoolClass SchoolClass::fromRow(const Dataset& row) {
    return classLayout().fromRow(row);
}

Standard Standard::fromRow(const Dataset& row, const QList<BookItem>& items) {
    Standard s{row.text(QStringLiteral("标准名称")), {}};
    for (const BookItem& i : items)
        s.amounts << row.field(i.column).value<Money>();
    return s;
}

namespace standards {

Check check(const SchoolClass& r) {
    if (r.name.trimmed().isEmpty())
        return Refusal{QStringLiteral("班级名称"), QStringLiteral("班级名称不能为空！")};
    return std::nullopt;
}

qint64 store(DMForm& dm, const SchoolClass& r, qint64 key) {
    return classLayout().store(dm, r, key);
}

Check check(const Standard& r) {
    if (r.name.trimmed().isEmpty())
        return Refusal{QStringLiteral("标准名称"), QStringLiteral("标准名称不能为空！")};
    return std::nullopt;
}

qint64 store(DMForm& dm, const QString& table, const QList<BookItem>& items, const Standard& r, qint64 key) {
    QList<RecordTable::Column> columns{{QStringLiteral("标准名称"), QStringLiteral("bzmc")}};
    QVariantMap values{{QStringLiteral("bzmc"), r.name.trimmed()}};
    for (qsizetype i = 0; i < items.size(); ++i) {
        columns.append({items[i].column, items[i].param});
        values.insert(items[i].param, QVariant::fromValue(r.amounts.value(i)));
    }
    return storeRecord(dm, RecordTable(table, columns), values, key);
}

} // namespace standards
