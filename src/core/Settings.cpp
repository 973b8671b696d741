/*
 * Reads and writes the program's settings as lines of text. Nothing is cached: a read goes to the
 * file each time, and setValue reads it, changes or adds one line and writes the whole file back
 * through safefile. The named settings are thin layers over value and setValue, except the
 * database key, which looks at every occurrence of its line so that it can refuse an ambiguous
 * one.
 */
#include "core/Settings.h"

#include "core/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace {

const QString kSection = QStringLiteral("tazuvell");

struct Lines {
    QStringList lines;
    QString ending = QStringLiteral("\n");
};

// A file that cannot be opened gives no lines and the ending "\n", so a missing settings file
// reads as empty.
Lines readLines(const QString& path) {
    Lines out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return out;
    QString text = QString::fromUtf8(f.readAll());
    // A byte order mark left on the first line would keep a section header there from being
    // recognized.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    // The ending is kept for the whole file: one "\r\n" anywhere makes setValue write all lines
    // with it.
    if (text.contains(QLatin1String("\r\n"))) out.ending = QStringLiteral("\r\n");
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.lines = text.split(QLatin1Char('\n'));
    // Text that ends in a line break splits into one empty piece too many: "a\nb\n" gives "a", "b"
    // and "". Without this, each write would add a blank line.
    if (!out.lines.isEmpty() && out.lines.last().isEmpty()) out.lines.removeLast();
    return out;
}

// Sets name only when the line is a header, so callers can keep the current section in one
// variable across the lines between headers.
bool isSection(const QString& line, QString* name) {
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']'))) return false;
    *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

bool isComment(const QString& line) {
    const QString t = line.trimmed();
    return t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'));
}

// The line's key when it is "key=value" (spaces around the key are not part of it).
QString keyOf(const QString& line, qsizetype* equals) {
    // Only the first "=" separates. For "Input = a=b" the key is "Input", equals is 6 and the
    // value that follows is " a=b", its leading space included.
    const qsizetype e = line.indexOf(QLatin1Char('='));
    if (e < 0) return {};
    *equals = e;
    return line.left(e).trimmed();
}

// Every value of key in the section, in file order.
QStringList valuesOf(const Lines& file, const QString& key) {
    QStringList out;
    QString section;
    for (const QString& line : file.lines) {
        if (isSection(line, &section) || isComment(line)) continue;
        // Lines before the first header have an empty section name and are skipped. A section that
        // appears twice is read as one. Section names ignore case, but keys do not.
        if (section.compare(kSection, Qt::CaseInsensitive) != 0) continue;
        qsizetype e = 0;
        if (keyOf(line, &e) == key) out << line.mid(e + 1);
    }
    return out;
}

} // namespace

Settings::Settings(QString iniPath) : path_(std::move(iniPath)) {}

QString Settings::value(const QString& key) const {
    const QStringList v = valuesOf(readLines(path_), key);
    // The first occurrence wins, which is also the one setValue replaces.
    return v.isEmpty() ? QString() : v.first();
}

QString Settings::setValue(const QString& key, const QString& value) {
    // A line break inside a value would be read back as separate lines, possibly as another key or
    // a section header.
    if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
        return QStringLiteral("设置的值不能分行。");
    Lines file = readLines(path_);
    const QString written = key + QLatin1Char('=') + value;
    QString section;
    // The index just after the section's last header or entry, where a new key goes; -1 while the
    // section has not been seen. With "[tazuvell]", "Input=a", "" and "[other]" it ends at 2, so
    // the new line lands before the blank one.
    qsizetype sectionEnd = -1;
    bool inSection = false, done = false;
    for (qsizetype i = 0; i < file.lines.size() && !done; ++i) {
        const QString& line = file.lines[i];
        if (isSection(line, &section)) {
            inSection = section.compare(kSection, Qt::CaseInsensitive) == 0;
            if (inSection) sectionEnd = i + 1;
            continue;
        }
        if (!inSection) continue;
        // Blank lines and comments do not move the insertion point, so those standing before the
        // next header stay next to it.
        if (!isComment(line)) sectionEnd = i + 1;
        qsizetype e = 0;
        if (!isComment(line) && keyOf(line, &e) == key) {
            file.lines[i] = written;
            done = true;
        }
    }
    if (!done) {
        if (sectionEnd < 0) {
            // An empty line sets the new section apart from what is above it, unless there is one
            // already.
            if (!file.lines.isEmpty() && !file.lines.last().trimmed().isEmpty()) file.lines << QString();
            file.lines << QLatin1Char('[') + kSection + QLatin1Char(']') << written;
        } else {
            file.lines.insert(sectionEnd, written);
        }
    }
    // join puts the ending only between lines, so the last one gets its own.
    const QByteArray bytes = (file.lines.join(file.ending) + file.ending).toUtf8();
    return safefile::write(path_, bytes, safefile::Private);
}

QString Settings::inputMethod() const {
    return value(QStringLiteral("Input"));
}

void Settings::setInputMethod(const QString& name) {
    setValue(QStringLiteral("Input"), name);
}

Settings::Key Settings::databaseKey() const {
    const QString where = QStringLiteral("设置文件“%1”中 [tazuvell] 节的 DatabasePassword")
                              .arg(QDir::toNativeSeparators(path_));
    const QStringList v = valuesOf(readLines(path_), QStringLiteral("DatabasePassword"));
    // Even two identical lines count as a problem.
    if (v.size() > 1)
        return {QString(),
                where + QStringLiteral("写了不止一次，无法确定数据库密码。请只保留一行后重新启动。")};
    if (v.isEmpty() || v.first().isEmpty()) return {defaultDatabasePassword(), QString()};
    const QString k = v.first();
    // A value of nothing but spaces is not empty, so it ends up here and does not fall back to the
    // standard key.
    if (k.trimmed() != k)
        return {
            QString(),
            where +
                QStringLiteral(
                    "前后有空格，无法确定数据库密码是否包括这些空格。请去掉等号后和行尾的空格后重新启动。")};
    return {k, QString()};
}

QString Settings::defaultDatabasePassword() {
    return QStringLiteral("qn52ub39xoke");
}

QString Settings::autoBackupFolder() const {
    const QString v = value(QStringLiteral("AutoBackupFolder")).trimmed();
    // A blank setting means the default folder. cleanPath tidies the rest, so "/a//b/" becomes
    // "/a/b".
    return v.isEmpty() ? defaultAutoBackupFolder() : QDir::cleanPath(v);
}

void Settings::setAutoBackupFolder(const QString& folder) {
    setValue(QStringLiteral("AutoBackupFolder"), folder);
}

QString Settings::defaultAutoBackupFolder() {
    return QDir::homePath() + QStringLiteral("/vtbak");
}

std::optional<Settings::BackupFailure> Settings::backupFailure() const {
    const QString reason = value(QStringLiteral("BackupFailedReason"));
    // The reason alone marks a stored failure; the folder and time are not looked at without it.
    if (reason.isEmpty()) return std::nullopt;
    return BackupFailure{value(QStringLiteral("BackupFailedFolder")), reason,
                         QDateTime::fromString(value(QStringLiteral("BackupFailedAt")), Qt::ISODate)};
}

void Settings::setBackupFailure(const BackupFailure& failure) {
    // One line each: a reason of several lines is joined.
    auto line = [](QString s) {
        return s.replace(QLatin1String("\r\n"), QLatin1String(" "))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
    };
    setValue(QStringLiteral("BackupFailedFolder"), line(failure.folder));
    setValue(QStringLiteral("BackupFailedAt"), failure.when.toString(Qt::ISODate));
    // The reason is written last because it makes the record count: with none stored before, an
    // interruption leaves no half-filled failure to report.
    setValue(QStringLiteral("BackupFailedReason"), line(failure.reason));
}

void Settings::clearBackupFailure() {
    // Saves rewriting the file three times when there is nothing to clear.
    if (value(QStringLiteral("BackupFailedReason")).isEmpty()) return;
    // The reason goes first, so the failure no longer counts even if the later writes do not
    // happen.
    for (const char* k : {"BackupFailedReason", "BackupFailedFolder", "BackupFailedAt"})
        setValue(QString::fromLatin1(k), QString());
}
