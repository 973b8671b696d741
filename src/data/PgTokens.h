#pragma once

#include <QList>
#include <QString>

// The server dialect's statements taken apart into words, names, strings, parameters, numbers and
// punctuation, and the few questions its translation asks of them.
namespace pgdialect::tokens {

struct Token {
    enum Kind { Word, Name, Quoted, String, Param, Number, Punct } kind;
    QString text;  // as written (a Name without its brackets, a Param without its colon)
    QString lower; // words only
    bool spaceBefore = false;
};

QList<Token> lex(const QString& s);

Token word(const QString& w);
Token punct(const QString& p, bool space = false);
// Raw text put into the statement as it is.
Token raw(const QString& text, bool space = true);

bool isWord(const QList<Token>& t, qsizetype i, const char* w);
bool isPunct(const QList<Token>& t, qsizetype i, const char* p);
bool isName(const QList<Token>& t, qsizetype i);
// The closing parenthesis of the one at open.
qsizetype closing(const QList<Token>& t, qsizetype open);
// The first top-level comma between from and to, or to.
qsizetype commaAt(const QList<Token>& t, qsizetype from, qsizetype to);
// The end (one past) of the operand starting at i: a value, a name, a call or a parenthesis,
// joined by || + - * /.
qsizetype operandEnd(const QList<Token>& t, qsizetype i);
// A name's text without its brackets or quotes.
QString nameText(const Token& t);
// The table a statement writes or reads first: after update, into or from.
QString mainTable(const QList<Token>& t);

} // namespace pgdialect::tokens
