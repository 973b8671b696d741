#include "data/DatasetSql.h"

#include <QStringList>

namespace datasetsql {

namespace {

// Statements are looked at by hand: a pattern would be compiled the first time a list opens.
bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

qsizetype skipSpace(QStringView s, qsizetype i) {
    while (i < s.size() && s[i].isSpace())
        ++i;
    return i;
}

// Whether the word stands at i, whole (no word character right after it), in any case.
bool wordAt(QStringView s, qsizetype i, QLatin1StringView word) {
    if (i < 0 || i + word.size() > s.size()) return false;
    if (s.mid(i, word.size()).compare(word, Qt::CaseInsensitive) != 0) return false;
    return i + word.size() == s.size() || !isWordChar(s[i + word.size()]);
}

// Whether a "group by" stands anywhere from i on.
bool groupedFrom(QStringView s, qsizetype i) {
    for (; i < s.size(); ++i) {
        if ((i > 0 && isWordChar(s[i - 1])) || !wordAt(s, i, QLatin1StringView("group"))) continue;
        const qsizetype by = skipSpace(s, i + 5);
        if (by > i + 5 && wordAt(s, by, QLatin1StringView("by"))) return true;
    }
    return false;
}

} // namespace

bool singleTable(const QString& sql, QString* table, QString* list, QString* rest) {
    const QStringView s(sql);
    qsizetype i = skipSpace(s, 0);
    if (!wordAt(s, i, QLatin1StringView("select"))) return false;
    const qsizetype listStart = skipSpace(s, i + 6);
    if (listStart == i + 6 || listStart >= s.size()) return false;
    // The first " from [T]" that the rest of the statement follows as a where or an order by.
    for (qsizetype at = listStart + 1; at < s.size(); ++at) {
        if (!s[at - 1].isSpace() || !wordAt(s, at, QLatin1StringView("from"))) continue;
        qsizetype listEnd = at - 1;
        while (listEnd > listStart && s[listEnd - 1].isSpace())
            --listEnd;
        if (listEnd <= listStart) continue;
        const qsizetype open = skipSpace(s, at + 4);
        if (open == at + 4 || open >= s.size() || s[open] != QLatin1Char('[')) continue;
        const qsizetype close = s.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0) return false;
        if (close == open + 1) continue;
        const qsizetype next = skipSpace(s, close + 1);
        const bool tail =
            next == s.size() || (next > close + 1 && (wordAt(s, next, QLatin1StringView("where")) ||
                                                      wordAt(s, next, QLatin1StringView("order"))));
        if (!tail) continue;
        const QStringView l = s.mid(listStart, listEnd - listStart);
        if (l.startsWith(QLatin1StringView("distinct"), Qt::CaseInsensitive)) return false;
        // Grouped rows are no rows of the table: nothing to edit by row id.
        if (groupedFrom(s, close + 1)) return false;
        *list = l.toString();
        *table = s.mid(open + 1, close - open - 1).toString();
        *rest = s.mid(close + 1).toString();
        return true;
    }
    return false;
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

namespace {

// Where the last "order by" starts, or the end; after is where its terms start.
qsizetype lastOrderBy(QStringView r, qsizetype* after = nullptr) {
    qsizetype cut = r.size();
    for (qsizetype i = 0; i < r.size(); ++i) {
        if ((i > 0 && isWordChar(r[i - 1])) || !wordAt(r, i, QLatin1StringView("order"))) continue;
        const qsizetype by = skipSpace(r, i + 5);
        if (by > i + 5 && wordAt(r, by, QLatin1StringView("by"))) {
            cut = i;
            if (after) *after = by + 2;
        }
    }
    return cut;
}

} // namespace

bool orderedByColumn(const QString& rest, QString* before, QString* column) {
    const QStringView r(rest);
    qsizetype at = 0;
    const qsizetype cut = lastOrderBy(r, &at);
    if (cut == r.size()) return false;
    at = skipSpace(r, at);
    if (at >= r.size() || r[at] != QLatin1Char('[')) return false;
    const qsizetype close = r.indexOf(QLatin1Char(']'), at);
    if (close < 0 || close == at + 1 || skipSpace(r, close + 1) != r.size()) return false;
    *before = rest.left(cut);
    *column = rest.mid(at + 1, close - at - 1);
    return true;
}

QString withCondition(const QString& rest, const QString& condition) {
    const qsizetype cut = lastOrderBy(QStringView(rest));
    QString head = rest.left(cut);
    const QString tail = rest.mid(cut);
    const qsizetype w = skipSpace(head, 0);
    if (wordAt(head, w, QLatin1StringView("where")))
        head = QStringLiteral(" where (%1) and (%2) ").arg(QStringView(head).mid(w + 5).trimmed(), condition);
    else
        head = QStringLiteral(" where %1 ").arg(condition);
    return head + tail;
}

} // namespace datasetsql
