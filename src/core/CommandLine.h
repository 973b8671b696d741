#pragma once

#include <QString>
#include <QStringList>

// The options of the installation's two commands: tazuvell (the launcher on the PATH and the
// program itself) and tazuvell-newdb. An option a command does not know is refused, with the
// exit status of a usage error, rather than guessed at: "tazuvell-newdb --hlep" must not make a
// database.
namespace cmdline {

enum class Command { Program, NewDatabase };

// Which folder a command works on when no --appdir is given: the user's own (the installed
// commands on the PATH) or the program's own (the build tree, the private folder).
enum class DefaultFolder { User, Own };

// The exit status of a command whose arguments were not understood.
constexpr int kUsageError = 2;

struct Parsed {
    bool help = false;
    bool version = false;
    // The folder given with --appdir; empty when none is.
    QString appdir;
    // tazuvell-newdb only.
    bool changeKey = false;
    bool resetPassword = false;
    QString resetOperator;
    // A database server (libpq connection string) to set up or join (--server), or to copy the
    // data file into (--copy-to-server); --copy-from-server copies the settings' server back.
    QString server;
    QString copyToServer;
    bool copyFromServer = false;
    bool verifyLog = false;
    // Why the arguments are refused, in the operator's language; empty when they are understood.
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Reads a command's arguments (without the program's name). --help and --version win over
// everything but an unknown option.
Parsed parse(Command command, const QStringList& args);

// What --help prints.
QString usage(Command command, DefaultFolder folder);
// What --version prints: the command's name and the program's version.
QString version(Command command);
// The lines printed for refused arguments: the reason and where to look.
QString refusal(Command command, const QString& error);

} // namespace cmdline
