#include "data/SqlShape.h"

#include <QSet>

namespace sqlshape {
namespace {

struct Token {
    enum Kind { Word, Name, Param, Number, String, Punct } kind;
    QString text;
};

// Splits a statement into words, [names], :parameters, numbers, 'strings' and punctuation.
QList<Token> tokens(const QString& s) {
    QList<Token> out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = s.indexOf(QLatin1Char(']'), i + 1);
            const qsizetype stop = end < 0 ? n : end;
            out.append({Token::Name, s.mid(i + 1, stop - i - 1)});
            i = stop + 1;
        } else if (c == QLatin1Char('\'')) {
            qsizetype j = i + 1;
            QString text;
            while (j < n) {
                if (s[j] == QLatin1Char('\'')) {
                    if (j + 1 < n && s[j + 1] == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        j += 2;
                        continue;
                    }
                    break;
                }
                text += s[j++];
            }
            out.append({Token::String, text});
            i = j + 1;
        } else if (c == QLatin1Char(':') && i + 1 < n && (s[i + 1].isLetterOrNumber() || s[i + 1] == u'_')) {
            qsizetype j = i + 1;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_'))
                ++j;
            out.append({Token::Param, s.mid(i + 1, j - i - 1)});
            i = j;
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
            qsizetype j = i;
            while (j < n && (s[j].isDigit() || s[j] == QLatin1Char('.')))
                ++j;
            out.append({Token::Number, s.mid(i, j - i)});
            i = j;
        } else if (c.isLetter() || c == u'_') {
            qsizetype j = i;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_'))
                ++j;
            out.append({Token::Word, s.mid(i, j - i).toLower()});
            i = j;
        } else {
            // Two-character operators stay together.
            static const QStringList pairs = {QStringLiteral(">="), QStringLiteral("<="),
                                              QStringLiteral("<>"), QStringLiteral("!="),
                                              QStringLiteral("=="), QStringLiteral("||")};
            const QString two = s.mid(i, 2);
            if (pairs.contains(two)) {
                out.append({Token::Punct, two});
                i += 2;
            } else {
                out.append({Token::Punct, QString(c)});
                ++i;
            }
        }
    }
    return out;
}

bool isComparison(const Token& t) {
    static const QSet<QString> ops = {QStringLiteral("="),  QStringLiteral("=="), QStringLiteral("<>"),
                                      QStringLiteral("!="), QStringLiteral(">="), QStringLiteral("<="),
                                      QStringLiteral(">"),  QStringLiteral("<")};
    return t.kind == Token::Punct && ops.contains(t.text);
}

bool isPunct(const Token& t, const char* p) {
    return t.kind == Token::Punct && t.text == QLatin1String(p);
}

bool isWord(const Token& t, const char* w) {
    return t.kind == Token::Word && t.text == QLatin1String(w);
}

// A column reference starting at i ("[c]" or "[t].[c]"); returns the tokens it takes, 0 if none.
int columnAt(const QList<Token>& t, qsizetype i, ColumnRef* ref) {
    if (i >= t.size() || t[i].kind != Token::Name) return 0;
    if (i + 2 < t.size() && isPunct(t[i + 1], ".") && t[i + 2].kind == Token::Name) {
        *ref = {t[i].text, t[i + 2].text};
        return 3;
    }
    *ref = {QString(), t[i].text};
    return 1;
}

// The tokens between parentheses starting at open (the index of "("), split at top-level commas.
QList<QList<Token>> parenthesised(const QList<Token>& t, qsizetype open, qsizetype* after) {
    QList<QList<Token>> parts{{}};
    int depth = 0;
    qsizetype i = open;
    for (; i < t.size(); ++i) {
        if (isPunct(t[i], "(")) {
            if (depth++ == 0) continue;
        } else if (isPunct(t[i], ")")) {
            if (--depth == 0) break;
        } else if (depth == 1 && isPunct(t[i], ",")) {
            parts.append(QList<Token>());
            continue;
        }
        parts.last().append(t[i]);
    }
    if (after) *after = i + 1;
    return parts;
}

// The text of the select list of a select statement, split at top-level commas.
QStringList selectList(const QString& sql) {
    // "select", then "distinct" or "all" when there, by hand: a pattern would be compiled the
    // first time a list opens.
    const qsizetype n = sql.size();
    auto spaces = [&](qsizetype i) {
        while (i < n && sql[i].isSpace())
            ++i;
        return i;
    };
    auto keyword = [&](qsizetype i, QLatin1StringView word) {
        return i + word.size() < n &&
               QStringView(sql).mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0 &&
               sql[i + word.size()].isSpace();
    };
    qsizetype from = spaces(0);
    if (!keyword(from, QLatin1StringView("select"))) return {};
    from = spaces(from + 6);
    if (keyword(from, QLatin1StringView("distinct")))
        from = spaces(from + 8);
    else if (keyword(from, QLatin1StringView("all")))
        from = spaces(from + 3);
    QStringList out;
    int depth = 0;
    QString cur;
    for (qsizetype i = from; i < n; ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('[')) {
            const qsizetype end = sql.indexOf(QLatin1Char(']'), i);
            const qsizetype stop = end < 0 ? n - 1 : end;
            cur += sql.mid(i, stop - i + 1);
            i = stop;
            continue;
        }
        if (c == QLatin1Char('\'')) {
            qsizetype j = i + 1;
            while (j < n && !(sql[j] == QLatin1Char('\'') && (j + 1 >= n || sql[j + 1] != QLatin1Char('\''))))
                j += sql[j] == QLatin1Char('\'') ? 2 : 1;
            cur += sql.mid(i, j - i + 1);
            i = j;
            continue;
        }
        if (c == QLatin1Char('(')) ++depth;
        if (c == QLatin1Char(')')) --depth;
        if (depth == 0 && c == QLatin1Char(',')) {
            out << cur.trimmed();
            cur.clear();
            continue;
        }
        if (depth == 0 && (c == u'f' || c == u'F') && (i == 0 || !sql[i - 1].isLetterOrNumber()) &&
            sql.mid(i, 4).compare(QLatin1String("from"), Qt::CaseInsensitive) == 0 &&
            (i + 4 >= n || !sql[i + 4].isLetterOrNumber()))
            break;
        cur += c;
    }
    if (!cur.trimmed().isEmpty()) out << cur.trimmed();
    // Each expression without its " as [name]" or " as name" at the end.
    for (QString& e : out) {
        qsizetype j = e.size();
        while (j > 0 && e[j - 1].isSpace())
            --j;
        qsizetype k = j;
        if (j > 0 && e[j - 1] == QLatin1Char(']')) {
            k = e.lastIndexOf(QLatin1Char('['), j - 1);
            if (k < 0 || e.lastIndexOf(QLatin1Char(']'), j - 2) > k) continue;
        } else {
            while (k > 0 && (e[k - 1].isLetterOrNumber() || e[k - 1] == QLatin1Char('_')))
                --k;
            if (k == j) continue;
        }
        qsizetype m = k;
        while (m > 0 && e[m - 1].isSpace())
            --m;
        if (m == k || m < 3 ||
            QStringView(e).mid(m - 2, 2).compare(QLatin1String("as"), Qt::CaseInsensitive) != 0 ||
            !e[m - 3].isSpace())
            continue;
        qsizetype start = m - 2;
        while (start > 0 && e[start - 1].isSpace())
            --start;
        e.truncate(start);
    }
    return out;
}

} // namespace

Shape analyse(const QString& sql) {
    Shape shape;
    const QList<Token> t = tokens(sql);
    for (qsizetype i = 0; i + 1 < t.size(); ++i) {
        if (t[i].kind == Token::Word && t[i + 1].kind == Token::Name &&
            (t[i].text == QLatin1String("from") || t[i].text == QLatin1String("join") ||
             t[i].text == QLatin1String("into") || t[i].text == QLatin1String("update")) &&
            !shape.tables.contains(t[i + 1].text))
            shape.tables << t[i + 1].text;
    }

    // insert into [T] ([a],[b]) values (:a,:b)
    if (t.size() > 3 && isWord(t[0], "insert") && isWord(t[1], "into") && t[2].kind == Token::Name &&
        isPunct(t[3], "(")) {
        qsizetype after = 0;
        const auto columns = parenthesised(t, 3, &after);
        if (after < t.size() && isWord(t[after], "values") && after + 1 < t.size() &&
            isPunct(t[after + 1], "(")) {
            const auto values = parenthesised(t, after + 1, nullptr);
            for (qsizetype k = 0; k < columns.size() && k < values.size(); ++k)
                if (columns[k].size() == 1 && columns[k][0].kind == Token::Name && values[k].size() == 1 &&
                    values[k][0].kind == Token::Param)
                    shape.parameter.insert(values[k][0].text, {t[2].text, columns[k][0].text});
        }
    }

    // [c] op :p, :p op [c], [c] between :a and :b
    for (qsizetype i = 0; i < t.size(); ++i) {
        ColumnRef ref;
        const int len = columnAt(t, i, &ref);
        if (len > 0) {
            const qsizetype j = i + len;
            if (j + 1 < t.size() && isComparison(t[j]) && t[j + 1].kind == Token::Param)
                shape.parameter.insert(t[j + 1].text, ref);
            if (j + 3 < t.size() && isWord(t[j], "between") && t[j + 1].kind == Token::Param &&
                isWord(t[j + 2], "and") && t[j + 3].kind == Token::Param) {
                shape.parameter.insert(t[j + 1].text, ref);
                shape.parameter.insert(t[j + 3].text, ref);
            }
        }
        if (t[i].kind == Token::Param && i + 2 < t.size() && isComparison(t[i + 1]) &&
            columnAt(t, i + 2, &ref) > 0)
            shape.parameter.insert(t[i].text, ref);
    }

    shape.results = selectList(sql);
    return shape;
}

ExpressionParts expressionParts(const QString& expression) {
    static const QSet<QString> keeping = {
        QStringLiteral("sum"),  QStringLiteral("total"),    QStringLiteral("min"),    QStringLiteral("max"),
        QStringLiteral("abs"),  QStringLiteral("coalesce"), QStringLiteral("ifnull"), QStringLiteral("case"),
        QStringLiteral("then"), QStringLiteral("else"),     QStringLiteral("end"),    QStringLiteral("null")};
    ExpressionParts parts;
    const QList<Token> t = tokens(expression);
    for (qsizetype i = 0; i < t.size(); ++i) {
        const Token& k = t[i];
        if (isWord(k, "when")) {
            // The condition of a case decides which branch is taken, not the branch's type.
            int depth = 0;
            while (++i < t.size() && !(depth == 0 && isWord(t[i], "then"))) {
                if (isPunct(t[i], "(")) ++depth;
                if (isPunct(t[i], ")")) --depth;
            }
            continue;
        }
        ColumnRef ref;
        if (const int len = columnAt(t, i, &ref)) {
            parts.columns << ref;
            i += len - 1;
            continue;
        }
        switch (k.kind) {
        case Token::Word:
            // "a." before a column names a table alias.
            if (i + 1 < t.size() && isPunct(t[i + 1], ".")) {
                ++i;
                continue;
            }
            if (!keeping.contains(k.text)) parts.plainArithmetic = false;
            break;
        case Token::Number:
            break;
        case Token::Punct:
            if (!(k.text == QLatin1String("+") || k.text == QLatin1String("-") ||
                  k.text == QLatin1String("(") || k.text == QLatin1String(")") ||
                  k.text == QLatin1String(",")))
                parts.plainArithmetic = false;
            break;
        default:
            parts.plainArithmetic = false;
        }
    }
    return parts;
}

} // namespace sqlshape
