#include "Harness.h"

namespace bench {
namespace {

const Registration startUp{{
    .name = QStringLiteral("start-up to the sign-in window"),
    .timeTarget = 1.2,
    .memoryTarget = 1.3,
    // A start is short and the machine's other work weighs on it: many of them.
    .runs = 30,
    .programExecutable = QStringLiteral("tazuvell-bench-start"),
    .bareExecutable = QStringLiteral("tazuvell-bench-start-bare"),
}};

} // namespace
} // namespace bench
