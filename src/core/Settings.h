#pragma once

#include <QString>

// The small settings file beside the program (tazuvell.INI), section "tazuvell".
class Settings {
public:
    explicit Settings(QString iniPath);

    QString inputMethod() const;
    void setInputMethod(const QString& name);

    // The key of the encrypted data file; defaults to the installation's standard key when missing.
    QString databasePassword() const;

    static QString defaultDatabasePassword();

private:
    QString path_;
};
