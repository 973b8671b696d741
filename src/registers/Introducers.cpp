#include "registers/Introducers.h"

#include "data/RecordLayout.h"

namespace {

const RecordLayout<Introducer>& layout() {
    static const RecordLayout<Introducer> l("介绍人", {{"姓名", "xm", &Introducer::name},
                                                       {"性别", "xb", &Introducer::sex},
                                                       {"联系电话", "lxdh", &Introducer::phone},
                                                       {"家庭住址", "jtzz", &Introducer::address},
                                                       {"备注", "bz", &Introducer::remark}});
    return l;
}

} // namespace

Introducer Introducer::fromRow(const Dataset& row) {
    return layout().fromRow(row);
}

namespace introducers {

Check check(const Introducer& r) {
    if (r.name.trimmed().isEmpty())
        return Refusal{QStringLiteral("姓名"), QStringLiteral("介绍人姓名不能为空！")};
    return std::nullopt;
}

qint64 store(DMForm& dm, const Introducer& r, qint64 key) {
    return layout().store(dm, r, key);
}

} // namespace introducers
