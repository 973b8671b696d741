#include "data/Source.h"

#include "core/AppPaths.h"
#include "core/Settings.h"
#include "data/DbError.h"
#include "data/Pg.h"

namespace datasource {

DataSource fromSettings(const AppPaths& paths, const Settings& settings) {
    DataSource s;
    s.file = paths.dataFile();
    s.key = settings.databasePassword();
    s.server = settings.value(QStringLiteral("Server")).trimmed();
    s.serverPassword = settings.value(QStringLiteral("ServerPassword"));
    s.serverTools = settings.value(QStringLiteral("ServerTools")).trimmed();
    return s;
}

DataSource file(const QString& path, const QString& key) {
    DataSource s;
    s.file = path;
    s.key = key;
    return s;
}

QString shownServer(const QString& conninfo) {
    DataSource s;
    s.server = conninfo;
    try {
        return pg::params(s).shown;
    } catch (const DbError&) {
        return QStringLiteral("（无法读取的连接设置）");
    }
}

} // namespace datasource
