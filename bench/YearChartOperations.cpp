// The year at a glance: "收支统计图" opening on the current year (its figures read, its three charts
// and their grids made) against the same statements on the bare engine.
#include "Bare.h"
#include "Harness.h"

#include "accounts/YearChartsForm.h"
#include "core/Dates.h"
#include "data/YearFigures.h"
#include "ui/AppContext.h"

#include <QSpinBox>
#include <algorithm>
#include <sqlcipher/sqlite3.h>

namespace bench {
namespace {

// The statement with its parameters written in as the text the file holds (dates as yyyy-mm-dd),
// the longest names first so that :z1 does not take the front of :z11.
QString withValues(QString sql, const QVariantMap& params) {
    QStringList names = params.keys();
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& name : names) {
        const QVariant v = params.value(name);
        const QString text = v.typeId() == QMetaType::QDate ? dates::toText(v.toDate()) : v.toString();
        sql.replace(QLatin1Char(':') + name, QLatin1Char('\'') + text + QLatin1Char('\''));
    }
    return sql;
}

const Registration open{{
    .name = QStringLiteral("charts window, opening on the current year"),
    .timeTarget = 2,
    .note = QStringLiteral("its four charts and three grids made too, against the same SELECTs"),
    .program =
        [](Env& env) {
            auto w = std::make_shared<TsztjtForm>(env.ctx());
            TsztjtForm* p = w.get();
            if (!p->prepare()) throw DbError(QStringLiteral("the charts did not open"));
            qint64 rows = 0;
            for (const auto& [sql, params] : yearfigures::statements(env.today.year()))
                rows += qint64(bare::select(env.bare(), withValues(sql, params)).rows());
            return Case{.run = [p] { p->prepare(); }, .rows = rows, .keep = w};
        },
    .bare =
        [](Env& env) {
            sqlite3* db = env.bare();
            QStringList statements;
            for (const auto& [sql, params] : yearfigures::statements(env.today.year()))
                statements << withValues(sql, params);
            auto t = std::make_shared<QList<bare::Table>>();
            qint64 rows = 0;
            for (const QString& sql : statements)
                rows += qint64(bare::select(db, sql).rows());
            return Case{.run =
                            [db, statements, t] {
                                t->clear();
                                for (const QString& sql : statements)
                                    t->append(bare::select(db, sql));
                            },
                        .rows = rows,
                        .keep = t};
        },
}};

} // namespace
} // namespace bench
