#include "registers/Standards.h"

#include "data/RecordLayout.h"

namespace {

const RecordLayout<SchoolClass>& classLayout() {
    static const RecordLayout<SchoolClass> l("班级", {{"班级名称", "bjmc", &SchoolClass::name},
                                                      {"班主任", "bzr", &SchoolClass::teacher},
                                                      {"简要描述", "jyms", &SchoolClass::description}});
    return l;
}

const RecordLayout<Standard>& standardLayout(StandardKind kind) {
    using L = RecordLayout<Standard>;
    static const L fee("收费标准", {{"标准名称", "bzmc", &Standard::name},
                                    L::items(&Standard::amounts, bookitems::feeItems())});
    static const L salary("工资标准", {{"标准名称", "bzmc", &Standard::name},
                                       L::items(&Standard::amounts, bookitems::payItems())});
    return kind == StandardKind::Fee ? fee : salary;
}

} // namespace

SchoolClass SchoolClass::fromRow(const Dataset& row) {
    return classLayout().fromRow(row);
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

const QList<BookItem>& items(StandardKind kind) {
    return kind == StandardKind::Fee ? bookitems::feeItems() : bookitems::payItems();
}

Standard read(StandardKind kind, const Dataset& row) {
    return standardLayout(kind).fromRow(row);
}

qint64 store(DMForm& dm, StandardKind kind, const Standard& r, qint64 key) {
    return standardLayout(kind).store(dm, r, key);
}

} // namespace standards
