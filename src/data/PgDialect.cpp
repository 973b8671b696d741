#include "data/PgDialect.h"
#include "data/PgTokens.h"

#include <QSet>

namespace pgdialect {
namespace {

using namespace tokens;

// "order by a, b desc" → "order by a nulls first, b desc nulls last": the file puts NULL before
// every value.
void orderNullsFirst(QList<Token>& t) {
    for (qsizetype i = 0; i + 1 < t.size(); ++i) {
        if (!(isWord(t, i, "order") && isWord(t, i + 1, "by"))) continue;
        qsizetype k = i + 2;
        int depth = 0;
        qsizetype termStart = k;
        bool hasNulls = false;
        auto endTerm = [&](qsizetype at) {
            if (at > termStart && !hasNulls) {
                const bool desc = isWord(t, at - 1, "desc");
                t.insert(at, word(QStringLiteral("nulls")));
                t.insert(at + 1, word(desc ? QStringLiteral("last") : QStringLiteral("first")));
                return at + 2;
            }
            return at;
        };
        for (; k < t.size(); ++k) {
            if (isPunct(t, k, "(")) ++depth;
            if (isPunct(t, k, ")")) {
                if (depth == 0) break;
                --depth;
            }
            if (depth > 0) continue;
            if (isWord(t, k, "nulls")) hasNulls = true;
            if (isPunct(t, k, ",")) {
                k = endTerm(k);
                termStart = k + 1;
                hasNulls = false;
                continue;
            }
            if (isPunct(t, k, ";") || isWord(t, k, "limit") || isWord(t, k, "offset") ||
                isWord(t, k, "union"))
                break;
        }
        k = endTerm(k);
        i = k;
    }
}

// A select of one table reads its rows in the file's order: by row id, as the file's table scan
// does, unless the statement says otherwise; "select *" leaves the server's own row id out; and
// "select distinct" gives each value where it first appears.
void selectLikeTheFile(QList<Token>& t, const QString& table, const QString& key,
                       const std::function<QStringList(const QString&)>& columnsOf) {
    if (table.isEmpty()) return;
    int depth = 0;
    qsizetype from = -1, listStart = 1;
    bool distinct = false, plainList = true, aggregate = false, other = false;
    if (isWord(t, 1, "distinct")) {
        distinct = true;
        listStart = 2;
    }
    static const QSet<QString> aggregates = {QStringLiteral("count"),     QStringLiteral("sum"),
                                             QStringLiteral("min"),       QStringLiteral("max"),
                                             QStringLiteral("avg"),       QStringLiteral("coalesce(sum"),
                                             QStringLiteral("string_agg")};
    for (qsizetype i = listStart; i < t.size(); ++i) {
        if (from < 0 && t[i].kind == Token::Word && aggregates.contains(t[i].text.toLower()))
            aggregate = true;
        if (isPunct(t, i, "(")) ++depth;
        if (isPunct(t, i, ")")) --depth;
        if (depth > 0) continue;
        if (from < 0) {
            if (isWord(t, i, "from")) {
                from = i;
                continue;
            }
            if (!(isName(t, i) || isPunct(t, i, ",") || isPunct(t, i, "."))) plainList = false;
            continue;
        }
        if (isPunct(t, i, ",") || isWord(t, i, "join") || isWord(t, i, "order") || isWord(t, i, "group") ||
            isWord(t, i, "union") || isWord(t, i, "limit") || isWord(t, i, "offset") ||
            isWord(t, i, "having"))
            other = true;
    }
    if (from < 0 || !isName(t, from + 1) || nameText(t[from + 1]) != table) return;
    // An alias, or more than the table: left as written.
    if (from + 2 < t.size() && (isName(t, from + 2) || t[from + 2].kind == Token::Word)) {
        static const QSet<QString> after = {QStringLiteral("where"), QStringLiteral("order"),
                                            QStringLiteral("group"), QStringLiteral("limit"),
                                            QStringLiteral("union"), QStringLiteral("having")};
        if (isName(t, from + 2) || !after.contains(t[from + 2].lower)) other = true;
    }

    const QStringList columns = columnsOf ? columnsOf(table) : QStringList();
    if (columns.contains(QLatin1String(kRowId))) {
        for (qsizetype i = listStart; i < from; ++i) {
            const bool star = isPunct(t, i, "*") && (i == listStart || isPunct(t, i - 1, ",")) &&
                              (isPunct(t, i + 1, ",") || i + 1 == from);
            if (!star) continue;
            QStringList shown;
            for (const QString& c : columns)
                if (c != QLatin1String(kRowId)) shown << QString::fromUtf8(quoted(c));
            t[i] = raw(shown.join(QLatin1Char(',')), t[i].spaceBefore);
            break;
        }
    }
    if (other || aggregate) return;
    const QString order = QString::fromUtf8(quoted(key));
    if (distinct) {
        if (!plainList) return;
        QStringList list;
        for (qsizetype i = listStart; i < from; ++i)
            if (isName(t, i)) list << QString::fromUtf8(quoted(nameText(t[i])));
        t.removeAt(1);
        t.append(word(QStringLiteral("group by")));
        t.append(raw(list.join(QLatin1Char(','))));
        t.append(word(QStringLiteral("order by")));
        t.append(raw(QStringLiteral("min(%1)").arg(order)));
        return;
    }
    t.append(word(QStringLiteral("order by")));
    t.append(raw(order));
}

} // namespace

QByteArray quoted(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return "\"" + n.toUtf8() + "\"";
}

Translation translate(const QString& sql, const std::function<QStringList(const QString&)>& columnsOf) {
    Translation out;
    QList<Token> t = lex(sql);
    while (!t.isEmpty() && isPunct(t, t.size() - 1, ";"))
        t.removeLast();
    const QString first = t.isEmpty() ? QString() : t[0].lower;
    const bool createTable = first == QLatin1String("create") &&
                             (isWord(t, 1, "table") || (isWord(t, 1, "temp") && isWord(t, 2, "table")) ||
                              (isWord(t, 1, "temporary") && isWord(t, 2, "table")));
    const bool createIndex = first == QLatin1String("create") &&
                             (isWord(t, 1, "index") || (isWord(t, 1, "unique") && isWord(t, 2, "index")));
    out.changesTables =
        first == QLatin1String("create") || first == QLatin1String("alter") || first == QLatin1String("drop");
    const QString table = mainTable(t);
    auto keyOf = [&](const QString& of) {
        const QStringList columns = of.isEmpty() || !columnsOf ? QStringList() : columnsOf(of);
        return columns.contains(QLatin1String(kRowId)) ? QString::fromLatin1(kRowId) : QStringLiteral("编号");
    };
    const QString key = keyOf(table);

    out.verb = first.toUtf8();
    if (first == QLatin1String("begin")) {
        out.text = "BEGIN";
        return out;
    }

    if (createTable) {
        // Column types in the file's words become the server's: exact cents, 0/1, dates, texts
        // in the file's order, the key a number the server gives and never gives again.
        qsizetype open = 0;
        while (open < t.size() && !isPunct(t, open, "("))
            ++open;
        const qsizetype close = closing(t, open);
        bool withKey = false, withPrimary = false;
        for (qsizetype k = open + 1; k < close; ++k) {
            if (isWord(t, k, "autoincrement")) withKey = true;
            if (isWord(t, k, "primary")) withPrimary = true;
        }
        // A table without a key of its own gets one that only the program reads: the file's
        // row id, which keeps the rows in the order they were written whatever is changed. Where
        // the table names a primary key of its own (a text), the row id is only unique.
        if (!withKey && close < t.size())
            t.insert(close,
                     raw(QStringLiteral(", %1 bigint generated by default as identity %2")
                             .arg(QString::fromUtf8(quoted(QString::fromLatin1(kRowId))),
                                  withPrimary ? QStringLiteral("unique") : QStringLiteral("primary key")),
                         false));
        for (qsizetype k = open + 1; k < close;) {
            const qsizetype end = commaAt(t, k, close);
            if (isName(t, k) && k + 1 < end && t[k + 1].kind == Token::Word) {
                const QString type = t[k + 1].lower;
                if (type == QLatin1String("integer") && isWord(t, k + 2, "primary") &&
                    isWord(t, k + 3, "key") && isWord(t, k + 4, "autoincrement")) {
                    t[k + 1] = raw(QStringLiteral("bigint generated by default as identity primary key"));
                    t.remove(k + 2, 3);
                    k = commaAt(t, k, closing(t, open)) + 1;
                    continue;
                }
                if (type == QLatin1String("integer") || type == QLatin1String("int"))
                    t[k + 1] = raw(QStringLiteral("bigint"));
                else if (type == QLatin1String("money"))
                    t[k + 1] = raw(QStringLiteral("cents"));
                else if (type == QLatin1String("boolean"))
                    t[k + 1] = raw(QStringLiteral("yesno"));
                else if (type == QLatin1String("text"))
                    t[k + 1] = raw(QStringLiteral("text collate \"C\""));
                else if (type == QLatin1String("real") || type == QLatin1String("double"))
                    t[k + 1] = raw(QStringLiteral("double precision"));
            }
            k = end + 1;
        }
    } else if (createIndex) {
        // Indexes in the order the lists read them: NULL first.
        qsizetype open = 0;
        while (open < t.size() && !isPunct(t, open, "("))
            ++open;
        if (open < t.size()) {
            qsizetype k = open + 1;
            while (k < closing(t, open)) {
                const qsizetype end = commaAt(t, k, closing(t, open));
                t.insert(end, word(QStringLiteral("nulls")));
                t.insert(end + 1, word(QStringLiteral("first")));
                k = end + 3;
            }
        }
    } else {
        orderNullsFirst(t);
    }

    for (qsizetype i = 0; i < t.size(); ++i) {
        Token& k = t[i];
        if (k.kind != Token::Word) continue;
        const QString& w = k.lower;
        if (w == QLatin1String("like") && !isPunct(t, i - 1, ".")) {
            // The file's like ignores the case of ASCII letters, and knows no escape unless told.
            k.text = QStringLiteral("ilike");
            const qsizetype end = operandEnd(t, i + 1);
            if (!isWord(t, end, "escape")) {
                t.insert(end, word(QStringLiteral("escape")));
                t.insert(end + 1, raw(QStringLiteral("''")));
            }
        } else if (w == QLatin1String("ifnull") && isPunct(t, i + 1, "(")) {
            k.text = QStringLiteral("coalesce");
        } else if (w == QLatin1String("instr") && isPunct(t, i + 1, "(")) {
            const qsizetype close = closing(t, i + 1);
            const qsizetype comma = commaAt(t, i + 2, close);
            k.text = QStringLiteral("strpos");
            t.insert(comma, raw(QStringLiteral(")::text"), false));
            t.insert(i + 2, punct(QStringLiteral("(")));
        } else if (w == QLatin1String("group_concat") && isPunct(t, i + 1, "(")) {
            const qsizetype close = closing(t, i + 1);
            const qsizetype comma = commaAt(t, i + 2, close);
            k.text = QStringLiteral("string_agg");
            t.insert(comma,
                     raw(comma == close ? QStringLiteral(")::text,','") : QStringLiteral(")::text"), false));
            t.insert(i + 2, punct(QStringLiteral("(")));
        } else if (w == QLatin1String("total") && isPunct(t, i + 1, "(")) {
            const qsizetype close = closing(t, i + 1);
            t.insert(close + 1, raw(QStringLiteral(",0)"), false));
            k.text = QStringLiteral("coalesce(sum");
        } else if (w == QLatin1String("is")) {
            // The file's "is" compares any two values, NULL as one of them.
            const bool negated = isWord(t, i + 1, "not");
            const qsizetype next = negated ? i + 2 : i + 1;
            if (!isWord(t, next, "null") && !isWord(t, next, "true") && !isWord(t, next, "false") &&
                !isWord(t, next, "distinct")) {
                k.text =
                    negated ? QStringLiteral("is distinct from") : QStringLiteral("is not distinct from");
                if (negated) t.remove(i + 1);
            }
        } else if (w == QLatin1String("rowid") || w == QLatin1String("_rowid_") ||
                   w == QLatin1String("oid")) {
            if (w == QLatin1String("oid") && !isPunct(t, i - 1, ".")) continue;
            QString of = table;
            QByteArray qualifier;
            qsizetype from = i;
            if (isPunct(t, i - 1, ".") && i >= 2) {
                from = i - 2;
                qualifier = t[i - 2].kind == Token::Name ? quoted(t[i - 2].text) : t[i - 2].text.toUtf8();
                if (t[i - 2].kind != Token::Word) of = nameText(t[i - 2]);
            }
            const QByteArray expr =
                (qualifier.isEmpty() ? QByteArray() : qualifier + ".") + quoted(keyOf(of));
            t[from] = raw(QString::fromUtf8(expr), t[from].spaceBefore);
            t.remove(from + 1, i - from);
            i = from;
        }
    }

    if (first == QLatin1String("select")) selectLikeTheFile(t, table, key, columnsOf);

    // The new row's key comes back with the insert itself.
    bool hasReturning = false, hasValues = false;
    for (const Token& k : t) {
        if (k.kind == Token::Word && k.lower == QLatin1String("returning")) hasReturning = true;
        if (k.kind == Token::Word &&
            (k.lower == QLatin1String("values") || k.lower == QLatin1String("default")))
            hasValues = true;
    }
    if (first == QLatin1String("insert") && hasValues && !hasReturning) {
        out.returnsKey = true;
        t.append(word(QStringLiteral("returning")));
        t.append(raw(QString::fromUtf8(quoted(key))));
    }

    QString text;
    text.reserve(sql.size() + 64);
    for (const Token& k : t) {
        if (k.spaceBefore && !text.isEmpty()) text += QLatin1Char(' ');
        switch (k.kind) {
        case Token::Name:
            text += QString::fromUtf8(quoted(k.text));
            break;
        case Token::Param: {
            const QByteArray name = ':' + k.text.toUtf8();
            qsizetype at = out.parameters.indexOf(name);
            if (at < 0) {
                out.parameters.append(name);
                at = out.parameters.size() - 1;
            }
            text += QLatin1Char('$') + QString::number(at + 1);
            break;
        }
        default:
            text += k.text;
        }
    }
    out.text = text.toUtf8();
    return out;
}

} // namespace pgdialect
