#pragma once

#include <QList>
#include <QString>

// The functions that carry a right: the rows of the rights catalogue in every new database, the
// names the permission gate is asked for, and the message it shows on refusal. One table, read by
// the schema, the gate, the main window and the rights window.
namespace catalogue {

struct Function {
    QString category; // groups the functions in the rights window and the menus
    QString name;     // the command's caption, and the name the gate is asked for
    QString refusal;  // shown titled "操作禁止" when the operator lacks the right
};

// The functions in menu order (a database made before one joined gets it at its next opening).
const QList<Function>& functions();
// Null when name carries no right.
const Function* find(const QString& name);

// A command behind another function's right, listed in that function's category: the year's
// charts ("收支统计图") show the journal's books, so whoever may see the journal may see them.
struct SharedRight {
    QString category;
    QString name;  // the command's caption
    QString right; // the function whose right the gate asks for
};
const QList<SharedRight>& sharedRights();
// The function whose right the gate asks for before command: the command itself when it carries
// a right, the function it shares one with, or null for a command behind no right.
const Function* rightFor(const QString& command);

} // namespace catalogue
