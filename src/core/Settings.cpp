#include "core/Settings.h"

#include <QSettings>

namespace {
const char* const kSection = "tazuvell";
}

Settings::Settings(QString iniPath) : path_(std::move(iniPath)) {}

QString Settings::inputMethod() const {
    QSettings s(path_, QSettings::IniFormat);
    return s.value(QStringLiteral("%1/Input").arg(QLatin1String(kSection))).toString();
}

void Settings::setInputMethod(const QString& name) {
    QSettings s(path_, QSettings::IniFormat);
    s.setValue(QStringLiteral("%1/Input").arg(QLatin1String(kSection)), name);
    s.sync();
}

QString Settings::databasePassword() const {
    QSettings s(path_, QSettings::IniFormat);
    const QString v = s.value(QStringLiteral("%1/DatabasePassword").arg(QLatin1String(kSection))).toString();
    return v.isEmpty() ? defaultDatabasePassword() : v;
}

QString Settings::defaultDatabasePassword() { return QStringLiteral("qn52ub39xoke"); }
