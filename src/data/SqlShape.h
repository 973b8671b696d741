#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// What the data layer needs to know of a statement's text to give values their column's form:
// which column each named parameter is written into or compared with, and which result
// expressions are built from which columns. Only the statement forms the program writes are
// recognised (bracketed names, ":name" parameters); anything else is simply not typed.
namespace sqlshape {

struct ColumnRef {
    QString table; // empty when the statement does not say
    QString column;
};

struct Shape {
    QStringList tables;                  // every [table] after from / join / into / update
    QHash<QString, ColumnRef> parameter; // parameter name without ':' -> its column
    QStringList results;                 // the select list's expressions, aliases removed
};

Shape analyse(const QString& sql);

// The parts of an expression that decide its type: the column references outside the
// conditions of "case when … then", and whether anything else than sums, signs, numbers and a
// few value-preserving functions (sum, total, min, max, abs, coalesce, ifnull) takes part.
struct ExpressionParts {
    QList<ColumnRef> columns;
    bool plainArithmetic = true;
};
ExpressionParts expressionParts(const QString& expression);

} // namespace sqlshape
