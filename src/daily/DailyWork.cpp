#include "daily/DailyWork.h"

#include "data/RecordLayout.h"

namespace {

const RecordLayout<DailyWork>& layout() {
    static const RecordLayout<DailyWork> l("日常工作", {{"日期", "rq", &DailyWork::day},
                                                        {"工作主题", "gzzt", &DailyWork::subject},
                                                        {"负责人", "fzr", &DailyWork::person},
                                                        {"联系电话", "lxdh", &DailyWork::phone},
                                                        {"具体安排", "jtzp", &DailyWork::plan}});
    return l;
}

} // namespace

DailyWork DailyWork::fromRow(const Dataset& row) {
    return layout().fromRow(row);
}

namespace dailywork {

Check check(const DailyWork& r) {
    if (r.subject.trimmed().isEmpty())
        return Refusal{QStringLiteral("工作主题"), QStringLiteral("工作主题不能为空！")};
    // A task is kept by its day: without one it would never be listed or reminded.
    if (!r.day.isValid())
        return Refusal{QStringLiteral("日期"),
                       QStringLiteral("“日期”不是有效的日期，请按“年-月-日”（如 2024-05-17）输入！")};
    return std::nullopt;
}

qint64 store(DMForm& dm, const DailyWork& r, qint64 key) {
    return layout().store(dm, r, key);
}

} // namespace dailywork
