#include "data/DatasetSql.h"

#include <QRegularExpression>
#include <QStringList>

namespace datasetsql {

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

} // namespace datasetsql
