#include "data/PgTokens.h"

namespace pgdialect::tokens {
namespace {

bool isIdentChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

} // namespace

QList<Token> lex(const QString& s) {
    QList<Token> out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    bool space = false;
    auto add = [&](Token::Kind k, const QString& text) {
        Token t{k, text, k == Token::Word ? text.toLower() : QString(), space};
        out.append(std::move(t));
        space = false;
    };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            space = true;
            ++i;
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n')
                ++i;
            space = true;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            space = true;
        } else if (c == u'[') {
            const qsizetype end = s.indexOf(u']', i + 1);
            const qsizetype stop = end < 0 ? n : end;
            add(Token::Name, s.mid(i + 1, stop - i - 1));
            i = stop + 1;
        } else if (c == u'\'' || c == u'"') {
            // Kept exactly as written, doubled quotes and all.
            qsizetype j = i + 1;
            while (j < n) {
                if (s[j] == c) {
                    if (j + 1 < n && s[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            add(c == u'\'' ? Token::String : Token::Quoted, s.mid(i, j + 1 - i));
            i = j + 1;
        } else if (c == u'$' && (i == 0 || !isIdentChar(s[i - 1])) && s.indexOf(u'$', i + 1) > i) {
            // A dollar-quoted text ($$…$$, $tag$…$tag$), kept as it is.
            const qsizetype tagEnd = s.indexOf(u'$', i + 1);
            const QString tag = s.mid(i, tagEnd - i + 1);
            bool plain = true;
            for (qsizetype k = i + 1; k < tagEnd; ++k)
                plain = plain && (s[k].isLetterOrNumber() || s[k] == u'_');
            const qsizetype end = plain ? s.indexOf(tag, tagEnd + 1) : -1;
            if (end < 0) {
                add(Token::Punct, QStringLiteral("$"));
                ++i;
            } else {
                add(Token::String, s.mid(i, end + tag.size() - i));
                i = end + tag.size();
            }
        } else if (c == u':' && i + 1 < n && isIdentChar(s[i + 1]) && s[i + 1] != u'$') {
            qsizetype j = i + 1;
            while (j < n && isIdentChar(s[j]))
                ++j;
            add(Token::Param, s.mid(i + 1, j - i - 1));
            i = j;
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            qsizetype j = i;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'.'))
                ++j;
            add(Token::Number, s.mid(i, j - i));
            i = j;
        } else if (c.isLetter() || c == u'_') {
            qsizetype j = i;
            while (j < n && isIdentChar(s[j]))
                ++j;
            add(Token::Word, s.mid(i, j - i));
            i = j;
        } else {
            static const QStringList pairs = {
                QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("<>"), QStringLiteral("!="),
                QStringLiteral("=="), QStringLiteral("||"), QStringLiteral("::")};
            const QString two = s.mid(i, 2);
            if (pairs.contains(two)) {
                add(Token::Punct, two == QLatin1String("==") ? QStringLiteral("=") : two);
                i += 2;
            } else {
                add(Token::Punct, QString(c));
                ++i;
            }
        }
    }
    return out;
}

Token word(const QString& w) {
    return Token{Token::Word, w, w.toLower(), true};
}
Token punct(const QString& p, bool space) {
    return Token{Token::Punct, p, QString(), space};
}
// Raw text put into the statement as it is.
Token raw(const QString& text, bool space) {
    return Token{Token::Number, text, QString(), space};
}

bool isWord(const QList<Token>& t, qsizetype i, const char* w) {
    return i >= 0 && i < t.size() && t[i].kind == Token::Word && t[i].lower == QLatin1String(w);
}
bool isPunct(const QList<Token>& t, qsizetype i, const char* p) {
    return i >= 0 && i < t.size() && t[i].kind == Token::Punct && t[i].text == QLatin1String(p);
}
bool isName(const QList<Token>& t, qsizetype i) {
    return i >= 0 && i < t.size() && (t[i].kind == Token::Name || t[i].kind == Token::Quoted);
}

// The closing parenthesis of the one at open.
qsizetype closing(const QList<Token>& t, qsizetype open) {
    int depth = 0;
    for (qsizetype i = open; i < t.size(); ++i) {
        if (isPunct(t, i, "(")) ++depth;
        if (isPunct(t, i, ")") && --depth == 0) return i;
    }
    return t.size();
}

// The first top-level comma between from and to, or to.
qsizetype commaAt(const QList<Token>& t, qsizetype from, qsizetype to) {
    int depth = 0;
    for (qsizetype i = from; i < to; ++i) {
        if (isPunct(t, i, "(")) ++depth;
        if (isPunct(t, i, ")")) --depth;
        if (depth == 0 && isPunct(t, i, ",")) return i;
    }
    return to;
}

// The end (one past) of the operand starting at i: a value, a name, a call or a parenthesis,
// joined by || + - * /.
qsizetype operandEnd(const QList<Token>& t, qsizetype i) {
    while (i < t.size()) {
        if (isPunct(t, i, "+") || isPunct(t, i, "-")) ++i; // a sign
        if (i >= t.size()) break;
        if (isPunct(t, i, "(")) {
            i = closing(t, i) + 1;
        } else if (t[i].kind == Token::Word && isPunct(t, i + 1, "(")) {
            i = closing(t, i + 1) + 1;
        } else {
            ++i;
            while (isPunct(t, i, ".") && i + 1 < t.size())
                i += 2;
        }
        if (i < t.size() && t[i].kind == Token::Punct &&
            (t[i].text == QLatin1String("||") || t[i].text == QLatin1String("+") ||
             t[i].text == QLatin1String("-") || t[i].text == QLatin1String("*") ||
             t[i].text == QLatin1String("/"))) {
            ++i;
            continue;
        }
        break;
    }
    return i;
}

QString nameText(const Token& t) {
    if (t.kind == Token::Quoted) return t.text.mid(1, t.text.size() - 2).replace(QLatin1String("\"\""), "\"");
    return t.text;
}

// The table a statement writes or reads first: after update, into or from.
QString mainTable(const QList<Token>& t) {
    for (qsizetype i = 0; i + 1 < t.size(); ++i)
        if ((isWord(t, i, "update") || isWord(t, i, "into") || isWord(t, i, "from")) && isName(t, i + 1))
            return nameText(t[i + 1]);
    return {};
}

} // namespace pgdialect::tokens
