#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The small settings file beside the program (tazuvell.INI), section "tazuvell". The file is read
// and written here line by line, so that a value is read exactly as written after its "=" (a key
// such as "abc,def" or "x;y" is not a list or a comment) and every other line stays as it was.
class Settings {
public:
    explicit Settings(QString iniPath);

    const QString& path() const { return path_; }

    // A key of the section, exactly as written after "=" without the line ending; empty when the
    // key or the file is missing.
    QString value(const QString& key) const;
    // Writes one key of the section and keeps every other line. The file is written whole under
    // a temporary name and renamed into place, readable by its owner only. Empty on success, else
    // the reason.
    QString setValue(const QString& key, const QString& value);

    QString inputMethod() const;
    void setInputMethod(const QString& name);

    // The key of the encrypted data file: the setting "DatabasePassword" exactly as written, the
    // installation's standard key when it is missing or empty. problem is set (and the key must
    // not be used) when the setting cannot be read exactly: spaces before or after it, or the key
    // written twice.
    struct Key {
        QString key;
        QString problem;
    };
    Key databaseKey() const;
    QString databasePassword() const { return databaseKey().key; }

    static QString defaultDatabasePassword();

    // Where the dated copy is written when the program ends ("AutoBackupFolder"); a folder "vtbak"
    // in the user's home unless the settings file names another.
    QString autoBackupFolder() const;
    void setAutoBackupFolder(const QString& folder);
    static QString defaultAutoBackupFolder();

    // An automatic backup that failed, kept until the next sign-in tells the operator.
    struct BackupFailure {
        QString folder;
        QString reason;
        QDateTime when;
    };
    std::optional<BackupFailure> backupFailure() const;
    void setBackupFailure(const BackupFailure& failure);
    void clearBackupFailure();

private:
    QString path_;
};
