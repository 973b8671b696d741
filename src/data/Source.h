#pragma once

#include <QString>

class AppPaths;
class Settings;

// Where an installation's data is: its encrypted data file, or a database on a PostgreSQL server
// that several office computers share (the setting "Server", a libpq connection string).
struct DataSource {
    QString file;
    QString key;
    // Empty: the data file.
    QString server;
    // The server's password when it is neither in the connection string nor in ~/.pgpass
    // (setting "ServerPassword"); never shown or written anywhere else.
    QString serverPassword;
    // The folder of pg_dump and pg_restore when they are not on the PATH (setting "ServerTools").
    QString serverTools;

    bool onServer() const { return !server.trimmed().isEmpty(); }
};

namespace datasource {

// The code of the DbError that says the server asks for a password it was not given.
constexpr int kNeedsPassword = -28000;

DataSource fromSettings(const AppPaths& paths, const Settings& settings);
// The file alone, as before there were servers.
DataSource file(const QString& path, const QString& key);

// The connection string as the operator may read it: host, port, database, user and TLS mode,
// never the password.
QString shownServer(const QString& conninfo);

} // namespace datasource
