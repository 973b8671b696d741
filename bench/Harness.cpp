#include "Harness.h"

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Settings.h"
#include "data/DMForm.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "printing/PreviewHost.h"
#include "ui/AppContext.h"
#include "ui/ListGrid.h"
#include "ui/Messages.h"
#include "ui/ModalHost.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <chrono>
#include <cstdio>
#include <sqlcipher/sqlite3.h>

namespace bench {

// --- registry ------------------------------------------------------------------------------

namespace {
QList<Operation>& registry() {
    static QList<Operation> ops;
    return ops;
}
} // namespace

Registration::Registration(Operation op) {
    registry().append(std::move(op));
}

const QList<Operation>& operations() {
    return registry();
}

qint64 steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

qint64 peakMemoryKiB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// --- Env -----------------------------------------------------------------------------------

struct Env::Program {
    Program(const QString& dir, const QDate& today) : paths(dir), clock(today) {}
    AppPaths paths;
    FixedClock clock;
    RecordingMessages messages;
    ScriptedModalHost modal;
    ScriptedFileChooser files;
    CapturingPreviewHost preview;
    DMForm dm;
    std::unique_ptr<AppContext> ctx;
};

Env::Env(QString appDir, const Sizes& s, const QDate& day)
    : sizes(s), today(day), appDir_(std::move(appDir)) {}

Env::~Env() {
    if (program_) program_->dm.closeDatabase();
    if (bare_) sqlite3_close_v2(bare_);
}

QString Env::dataFile() const {
    return AppPaths(appDir_).dataFile();
}

QString Env::key() const {
    return Settings(AppPaths(appDir_).settingsFile()).databasePassword();
}

DMForm& Env::dm() {
    if (!program_) {
        program_ = std::make_unique<Program>(appDir_, today);
        program_->dm.openDatabase(dataFile(), key());
    }
    return program_->dm;
}

AppContext& Env::ctx() {
    dm();
    Program& p = *program_;
    if (!p.ctx) {
        p.ctx = std::make_unique<AppContext>(p.dm, p.clock, p.messages, p.modal, p.files, p.preview, p.paths);
        p.ctx->session.setOperator(schema::superUserName());
        // As the start-up leaves the program before any list opens: the sign-in and main windows
        // drawn (the fonts of the Chinese texts loaded), the lists' titles laid out and the tables'
        // column types read while the sign-in waited for the password.
        QLabel drawn(QStringLiteral("Vetrio幼儿园管理系统：操作人员、用户密码、基本数据、日常操作"));
        drawn.grab();
        ListGrid::measureTitles(schema::columnNames());
        for (const QString& table : schema::tableNames())
            p.dm.mainADOC.columnType(table, QString());
    }
    return *p.ctx;
}

sqlite3* Env::bare() {
    if (bare_) return bare_;
    const QByteArray file = QFile::encodeName(dataFile());
    const QByteArray k = key().toUtf8();
    if (sqlite3_open_v2(file.constData(), &bare_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_key(bare_, k.constData(), int(k.size())) != SQLITE_OK ||
        sqlite3_exec(
            bare_, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; SELECT count(*) FROM sqlite_master;",
            nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(bare_)));
    return bare_;
}

QStringList Env::shownErrors() const {
    QStringList out;
    if (program_)
        for (const auto& e : program_->messages.log)
            if (e.kind == QLatin1String("error")) out << e.title + QStringLiteral("：") + e.text;
    return out;
}

QString Env::scratch(const QString& name) {
    if (!scratch_) scratch_ = std::make_unique<QTemporaryDir>();
    return scratch_->filePath(name);
}

} // namespace bench
