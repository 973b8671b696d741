#pragma once

#include <QString>
#include <QStringList>

namespace schema {

// The statements that make a new, empty database: every table, the single rows of
// [用户信息] and [提醒设置], the rights catalogue, and the super user with its initial password.
QStringList newDatabaseStatements(const QString& superUserPasswordHash);

// The 21 tables of every database, in the order they are made.
QStringList tableNames();

QString superUserName();
QString initialSuperUserPassword();

// Writes a new database at path (refusing to overwrite); creates the folder when needed.
void createNewDatabase(const QString& path, const QString& key);

} // namespace schema
