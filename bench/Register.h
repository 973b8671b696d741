#pragma once

// The children register as the benchmark's operations on it use it.
#include "registers/ChildrenWindows.h"

#include <QString>

namespace bench {

inline const QString kRegisterSql = QStringLiteral("select * from [学生档案]  order by [班级名称]");
// What an operator types into the register's name box: a common character of given names.
inline const QString kSearchText = QStringLiteral("明");

// The children register window, made as the start-up makes it and, unless told otherwise, prepared
// as its opener leaves it (dataset open, columns set up).
struct Register {
    explicit Register(AppContext& ctx, bool open = true) : windows(ctx) {
        if (open && !windows.yeda->prepare())
            throw DbError(QStringLiteral("the children register did not open"));
    }
    TyedaForm& form() { return *windows.yeda; }
    Dataset& rows() { return form().dataset(); }
    ChildrenWindows windows;
};

} // namespace bench
