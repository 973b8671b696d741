#include "data/KeyChange.h"

#include "core/SafeFile.h"
#include "core/Settings.h"
#include "data/Database.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

namespace keychange {
namespace {

void openAndVerify(const QString& file, const QString& key) {
    Database db;
    db.setFile(file);
    db.setKey(key);
    db.open();
    db.verify();
}

} // namespace

QString keyProblem(const QString& key) {
    if (key.isEmpty()) return QStringLiteral("新的数据库密码不能为空。");
    if (key.contains(QLatin1Char('\n')) || key.contains(QLatin1Char('\r')))
        return QStringLiteral("新的数据库密码不能分行。");
    if (key.trimmed() != key) return QStringLiteral("新的数据库密码前后不能有空格。");
    if (key.size() < 8) return QStringLiteral("新的数据库密码至少要 8 个字符。");
    return {};
}

QString changeKey(const QString& linkOrFile, Settings& settings, const QString& newKey) {
    // The file itself: a copy put back over a link would take the link's place.
    const QString dataFile = safefile::resolved(linkOrFile);
    if (const QString p = keyProblem(newKey); !p.isEmpty()) return p;
    const Settings::Key old = settings.databaseKey();
    if (!old.problem.isEmpty()) return old.problem;
    if (old.key == newKey) return QStringLiteral("新的数据库密码与现在的相同。");
    const QString copy = dataFile + QStringLiteral(".before-key-change");
    try {
        // Opening and closing once also rolls back a journal left by an interrupted write.
        openAndVerify(dataFile, old.key);
    } catch (const DbError& e) {
        return e.message();
    }
    QFile::remove(copy);
    if (!QFile::copy(dataFile, copy) || ::chmod(QFile::encodeName(copy).constData(), 0600) != 0) {
        QFile::remove(copy);
        return QStringLiteral("无法在“%1”建立数据库文件的副本，密码没有更改。")
            .arg(QDir::toNativeSeparators(copy));
    }
    auto putBack = [&](const QString& why) {
        // The copy holds the file as it was, under the old key.
        const QString err = safefile::replace(copy, dataFile);
        if (!err.isEmpty())
            return why + QStringLiteral("\n原来的数据库文件保存在“%1”，请把它改名为“%2”。")
                             .arg(QDir::toNativeSeparators(copy), QDir::toNativeSeparators(dataFile));
        return why + QStringLiteral("\n数据库文件已恢复原样，密码没有更改。");
    };
    try {
        Database db;
        db.setFile(dataFile);
        db.setKey(old.key);
        db.open();
        db.rekey(newKey);
        db.close();
        openAndVerify(dataFile, newKey);
    } catch (const DbError& e) {
        return putBack(e.message());
    }
    if (const QString err = settings.setValue(QStringLiteral("DatabasePassword"), newKey); !err.isEmpty())
        return putBack(
            QStringLiteral("无法写入设置文件“%1”：%2").arg(QDir::toNativeSeparators(settings.path()), err));
    if (settings.databaseKey().key != newKey) {
        settings.setValue(QStringLiteral("DatabasePassword"), old.key);
        return putBack(QStringLiteral("设置文件中读回的密码与新密码不同。"));
    }
    QFile::remove(copy);
    return {};
}

} // namespace keychange
