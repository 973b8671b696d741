#include "ui/Export.h"

#include "core/Money.h"
#include "data/Dataset.h"
#include "data/RowStore.h"
#include "ui/AppContext.h"
#include "ui/ExportCells.h"
#include "ui/FileDialogs.h"
#include "ui/ListGrid.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <xlsxwriter.h>

namespace exporting {

namespace {

struct Sheet {
    QStringList titles;
    QList<int> columns; // dataset column indices, in grid order
    const Dataset* ds = nullptr;
};

Sheet sheetOf(const ListGrid& grid) {
    Sheet s;
    s.ds = &grid.dataset();
    s.columns = grid.visibleColumns();
    for (int c : s.columns)
        s.titles << grid.model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return s;
}

// The mode a file written in place of path gets: that of the file it replaces, else what a new
// file gets under the user's umask (temporary files are private to their owner).
mode_t modeFor(const QString& path) {
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Why writing failed: the system's error number and the text of the library or the system.
struct Failure {
    int error = 0;
    QString detail;
    bool failed() const { return error != 0 || !detail.isEmpty(); }
};

Failure systemFailure(int error) {
    return {error, QString::fromLocal8Bit(std::strerror(error))};
}

// A file written beside its target under a temporary name, forced to the disk and renamed over the
// target in one step: the target is complete or as it was, and nothing half-written stays.
class Replacement {
public:
    explicit Replacement(const QString& target) : target_(QFileInfo(target).absoluteFilePath()) {
        const QFileInfo t(target_);
        temp_ = QFile::encodeName(t.absolutePath() + QStringLiteral("/.") + t.fileName() +
                                  QStringLiteral(".XXXXXX"));
        const mode_t mode = modeFor(target_);
        fd_ = ::mkstemp(temp_.data());
        if (fd_ < 0) {
            failure_ = systemFailure(errno);
            return;
        }
        created_ = true;
        if (::fchmod(fd_, mode) != 0) fail(errno);
    }
    ~Replacement() {
        if (fd_ >= 0) ::close(fd_);
        if (created_ && !done_) ::unlink(temp_.constData());
    }
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    const Failure& failure() const { return failure_; }
    const QByteArray& temporaryName() const { return temp_; }
    // The temporary file closed for another writer (the workbook library opens it by name).
    void release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    bool write(const char* data, qsizetype size) {
        while (!failure_.failed() && size > 0) {
            const ssize_t n = ::write(fd_, data, size_t(size));
            if (n < 0) {
                if (errno != EINTR) fail(errno);
                continue;
            }
            data += n;
            size -= n;
        }
        return !failure_.failed();
    }
    void fail(const Failure& f) {
        if (!failure_.failed()) failure_ = f;
    }
    void fail(int error) { fail(systemFailure(error)); }
    // Forced to the disk, then in place of the target.
    Failure commit() {
        if (failure_.failed()) return failure_;
        const int fd = fd_ >= 0 ? fd_ : ::open(temp_.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0) fail(errno);
        if (fd >= 0 && fd != fd_) ::close(fd);
        if (fd_ >= 0 && ::close(fd_) != 0) fail(errno);
        fd_ = -1;
        if (failure_.failed()) return failure_;
        if (::rename(temp_.constData(), QFile::encodeName(target_).constData()) != 0) {
            fail(errno);
            return failure_;
        }
        done_ = true;
        // The new name on the disk too.
        const int folder = ::open(QFile::encodeName(QFileInfo(target_).absolutePath()).constData(),
                                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
        return {};
    }

private:
    QString target_;
    QByteArray temp_;
    int fd_ = -1;
    bool created_ = false;
    bool done_ = false;
    Failure failure_;
};

// Tells the share every so many rows, and hears whether the work is to stop.
void tell(Progress& progress, int row, int rows, double from = 0, double to = 1) {
    if (row % 256 != 0) return;
    ProgressPart(progress, from, to).share(row, rows);
    progress.checkCancelled();
}

Failure writeCsv(const Sheet& s, const QString& path, Progress& progress) {
    Replacement file(path);
    if (file.failure().failed()) return file.failure();
    // UTF-8 with its byte order mark, so that a spreadsheet reads the Chinese right; lines end in
    // CR LF. Built in a buffer straight from the stored values and written in pieces of about a
    // megabyte.
    constexpr qsizetype piece = 1 << 20;
    QByteArray out;
    out.reserve(piece + (64 << 10));
    out += "\xEF\xBB\xBF";
    for (int c = 0; c < s.titles.size(); ++c) {
        if (c) out += ',';
        exportcells::appendCsv(out, s.titles.at(c));
    }
    out += "\r\n";
    const int rows = s.ds->recordCount();
    for (int r = 0; r < rows; ++r) {
        // Stopped, the file is never renamed into place: there is none.
        tell(progress, r, rows);
        const auto [store, at] = s.ds->storedRow(r);
        bool first = true;
        for (int c : s.columns) {
            if (!first) out += ',';
            first = false;
            exportcells::appendCsv(out, *store, at, c);
        }
        out += "\r\n";
        if (out.size() >= piece) {
            if (!file.write(out.constData(), out.size())) return file.failure();
            out.resize(0);
        }
    }
    if (!file.write(out.constData(), out.size())) return file.failure();
    const Failure f = file.commit();
    if (!f.failed()) progress.share(1, 1);
    return f;
}

QString sheetName(const QString& path) {
    QString n = QFileInfo(path).completeBaseName();
    for (QChar bad : QStringLiteral("[]:*?/\\"))
        n.remove(bad);
    n = n.trimmed().left(31);
    return n.isEmpty() ? QStringLiteral("Sheet1") : n;
}

struct Formats {
    lxw_format* money;
    lxw_format* date;
    lxw_format* whole;
};

// One cell from its stored value; returns its width in character cells.
int writeXlsxCell(lxw_worksheet* ws, lxw_row_t row, lxw_col_t col, const RowStore& rows, int r, int c,
                  const Formats& f, std::string& buf) {
    if (rows.isNull(r, c)) return 0;
    switch (rows.type(c)) {
    case FieldType::Text: {
        int width = 0;
        worksheet_write_string(ws, row, col, exportcells::xlsxText(buf, rows, r, c, &width), nullptr);
        return width;
    }
    case FieldType::Money:
        worksheet_write_number(ws, row, col, double(rows.number(r, c)) / 100, f.money);
        return exportcells::displayWidth(rows.displayText(r, c));
    case FieldType::Date: {
        const QDate d = QDate::fromJulianDay(rows.number(r, c));
        if (d.year() >= 1900) {
            lxw_datetime dt = {d.year(), d.month(), d.day(), 0, 0, 0};
            worksheet_write_datetime(ws, row, col, &dt, f.date);
            return 10;
        }
        break;
    }
    case FieldType::Integer:
        if (qAbs(rows.number(r, c)) < (1LL << 53)) {
            worksheet_write_number(ws, row, col, double(rows.number(r, c)), f.whole);
            return exportcells::displayWidth(rows.displayText(r, c));
        }
        break;
    case FieldType::Real:
        worksheet_write_number(ws, row, col, rows.value(r, c).toDouble(), nullptr);
        return exportcells::displayWidth(rows.displayText(r, c));
    case FieldType::Unknown: {
        // As read: by the value's own type.
        const QVariant v = rows.value(r, c);
        const QString shown = rows.displayText(r, c);
        const int type = v.typeId();
        if ((type == QMetaType::LongLong || type == QMetaType::Int) && qAbs(v.toLongLong()) < (1LL << 53))
            worksheet_write_number(ws, row, col, double(v.toLongLong()), f.whole);
        else if (type == QMetaType::Double)
            worksheet_write_number(ws, row, col, v.toDouble(), nullptr);
        else
            worksheet_write_string(ws, row, col, shown.left(32767).toUtf8().constData(), nullptr);
        return exportcells::displayWidth(shown);
    }
    case FieldType::Boolean:
        break;
    }
    const QString shown = rows.displayText(r, c).left(32767);
    worksheet_write_string(ws, row, col, shown.toUtf8().constData(), nullptr);
    return exportcells::displayWidth(shown);
}

// How much of an Excel export the cells take; the rest is the library putting the workbook together.
constexpr double kCells = 0.45;

// Writes the workbook to `file`; the library's failure with the system's error number.
Failure writeXlsxTo(const Sheet& s, const QByteArray& file, const QString& name, Progress& progress) {
    lxw_workbook* wb = workbook_new(file.constData());
    if (!wb) return {errno ? errno : ENOMEM, QStringLiteral("workbook_new")};
    lxw_worksheet* ws = workbook_add_worksheet(wb, name.toUtf8().constData());
    if (!ws) ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* head = workbook_add_format(wb);
    format_set_bold(head);
    format_set_align(head, LXW_ALIGN_CENTER);
    Formats f{workbook_add_format(wb), workbook_add_format(wb), workbook_add_format(wb)};
    format_set_num_format(f.money, "0.00");
    format_set_num_format(f.date, "yyyy-mm-dd");
    format_set_num_format(f.whole, "0");

    QList<int> widths;
    for (int i = 0; i < s.titles.size(); ++i) {
        worksheet_write_string(ws, 0, lxw_col_t(i), s.titles.at(i).toUtf8().constData(), head);
        widths << exportcells::displayWidth(s.titles.at(i));
    }
    std::string buf;
    const int rows = qMin(s.ds->recordCount(), int(LXW_ROW_MAX) - 1);
    for (int r = 0; r < rows; ++r) {
        try {
            tell(progress, r, rows, 0, kCells);
        } catch (const Cancelled&) {
            lxw_workbook_free(wb);
            throw;
        }
        const auto [store, at] = s.ds->storedRow(r);
        for (int i = 0; i < s.columns.size(); ++i) {
            const int w =
                writeXlsxCell(ws, lxw_row_t(r + 1), lxw_col_t(i), *store, at, s.columns.at(i), f, buf);
            if (w > widths[i]) widths[i] = w;
        }
    }
    for (int i = 0; i < widths.size(); ++i)
        worksheet_set_column(ws, lxw_col_t(i), lxw_col_t(i), qBound(6, widths.at(i) + 2, 60), nullptr);
    worksheet_freeze_panes(ws, 1, 0);
    // The library puts the workbook together in one call that touches nothing of ours: it runs
    // beside the window thread, which keeps painting. A stop is heard when it is done (the
    // temporary file then goes). The error number is the closing thread's.
    progress.step(QStringLiteral("正在写入文件…"));
    progress.share(0, 0);
    auto close = [wb] {
        errno = 0;
        const lxw_error err = workbook_close(wb);
        return std::pair{err, errno};
    };
    std::pair<lxw_error, int> closed;
    if (progress.watched()) {
        auto closing = std::async(std::launch::async, close);
        while (closing.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
            progress.cancelled();
        closed = closing.get();
        progress.checkCancelled();
    } else {
        closed = close();
    }
    if (closed.first != LXW_NO_ERROR) return {closed.second, QString::fromUtf8(lxw_strerror(closed.first))};
    return {};
}

Failure writeXlsx(const Sheet& s, const QString& path, Progress& progress) {
    // On failure or a stop the temporary file goes with `file`.
    Replacement file(path);
    if (file.failure().failed()) return file.failure();
    file.release();
    file.fail(writeXlsxTo(s, file.temporaryName(), sheetName(path), progress));
    const Failure f = file.commit();
    if (!f.failed()) progress.share(1, 1);
    return f;
}

// What the library's text leaves open, found on the folder itself: no room left, or no right to
// write there.
int probableCause(const QString& path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    struct statvfs fs;
    if (::statvfs(folder.constData(), &fs) == 0 && (fs.f_flag & ST_RDONLY)) return EROFS;
    if (::access(folder.constData(), W_OK) != 0) return errno;
    if (::statvfs(folder.constData(), &fs) == 0 && fs.f_bavail * fs.f_frsize < (1u << 20)) return ENOSPC;
    return 0;
}

// What went wrong and what to do, in the operator's words, with the library's text as the detail.
QString failureText(const QString& path, const Failure& f) {
    int error = f.error;
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOENT:
    case ENOTDIR:
    case EISDIR:
    case ENAMETOOLONG:
    case EFBIG:
    case EIO:
        break;
    default:
        if (const int cause = probableCause(path)) error = cause;
    }
    QString what, todo;
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        what = QStringLiteral("磁盘空间不足");
        todo = QStringLiteral("请删除不用的文件腾出空间，或者导出到另一块磁盘或 U 盘上，然后再导出。");
        break;
    case EACCES:
    case EPERM:
        what = QStringLiteral("没有在这个文件夹中写入文件的权限");
        todo = QStringLiteral("请另选一个可以写入的文件夹（例如自己主目录下的文件夹），然后再导出。");
        break;
    case EROFS:
        what = QStringLiteral("这个磁盘只能读、不能写");
        todo = QStringLiteral("请另选一个文件夹，或者打开 U 盘的写保护开关，然后再导出。");
        break;
    case ENOENT:
    case ENOTDIR:
        what = QStringLiteral("要保存到的文件夹不存在");
        todo = QStringLiteral("请重新选择保存的文件夹，然后再导出。");
        break;
    case EISDIR:
        what = QStringLiteral("已有一个同名的文件夹");
        todo = QStringLiteral("请另起一个文件名，然后再导出。");
        break;
    case ENAMETOOLONG:
        what = QStringLiteral("文件名太长");
        todo = QStringLiteral("请换一个短一些的文件名，然后再导出。");
        break;
    case EFBIG:
        what = QStringLiteral("文件超过了这个磁盘能存放的大小");
        todo = QStringLiteral("请导出到另一块磁盘上，然后再导出。");
        break;
    case EIO:
        what = QStringLiteral("读写磁盘时出错");
        todo = QStringLiteral("请检查磁盘或 U 盘是否插好、是否完好，然后再导出。");
        break;
    default:
        what = QStringLiteral("写入文件时出错");
        todo = QStringLiteral("请检查磁盘后再导出。");
    }
    QString text = f.detail;
    if (f.error && !text.contains(QString::fromLocal8Bit(std::strerror(f.error))))
        text += QStringLiteral(" — ") + QString::fromLocal8Bit(std::strerror(f.error));
    return QStringLiteral("无法写入文件“%1”：%2，文件没有导出。\n%3\n\n（详细信息：%4）")
        .arg(QDir::toNativeSeparators(path), what, todo, text);
}

bool isCsv(const QString& path) {
    return QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
}

} // namespace

QString xlsxFilter() {
    return QStringLiteral("Excel 工作簿 (*.xlsx)");
}
QString csvFilter() {
    return QStringLiteral("CSV 文件 (*.csv)");
}

QString exportPath(const QString& chosen, const QString& selectedFilter) {
    const QString suffix = QFileInfo(chosen).suffix().toLower();
    if (suffix == QLatin1String("xlsx") || suffix == QLatin1String("csv")) return chosen;
    return chosen + (selectedFilter == csvFilter() ? QStringLiteral(".csv") : QStringLiteral(".xlsx"));
}

QString writeGrid(const ListGrid& grid, const QString& path, Progress& progress) {
    const Sheet s = sheetOf(grid);
    const Failure f = isCsv(path) ? writeCsv(s, path, progress) : writeXlsx(s, path, progress);
    return f.failed() ? failureText(path, f) : QString();
}

void exportGrid(AppContext& ctx, QWidget* parent, const ListGrid& grid, const QString& suggestedName) {
    if (!grid.dataset().isOpen()) return;
    QString filter = xlsxFilter();
    // The chooser opens on the documents folder, the suggested name filled in.
    const QString suggested = QDir(filedialogs::documentsFolder())
                                  .filePath(suggestedName.isEmpty() ? QString() : exportPath(suggestedName));
    const QString chosen = ctx.files.saveFile(parent, QStringLiteral("导出"), suggested,
                                              xlsxFilter() + QStringLiteral(";;") + csvFilter(), &filter);
    if (chosen.isEmpty()) return;
    const QString path = exportPath(chosen, filter);
    QString err;
    // Stopped, no file is written and nothing is said.
    if (!ctx.progress().run({QStringLiteral("导出"), QStringLiteral("正在导出…"), true},
                            [&](Progress& p) { err = writeGrid(grid, path, p); }))
        return;
    if (!err.isEmpty()) {
        ctx.messages.hint(err);
        return;
    }
    ctx.messages.success(QStringLiteral("已导出 %1 条记录到文件“%2”。")
                             .arg(grid.dataset().recordCount())
                             .arg(QDir::toNativeSeparators(path)));
}

QString pngFilter() {
    return QStringLiteral("PNG 图片 (*.png)");
}

QString writeImage(const QImage& image, const QString& path) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    Failure f;
    if (!writer.write(image)) {
        f.detail = writer.errorString();
    } else {
        Replacement file(path);
        file.write(png.constData(), png.size());
        f = file.commit();
    }
    return f.failed() ? failureText(path, f) : QString();
}

void exportImage(AppContext& ctx, QWidget* parent, const QImage& image, const QString& suggestedName) {
    // The chooser opens on the documents folder, as the export of a list does.
    const QString suggested = QDir(filedialogs::documentsFolder()).filePath(suggestedName);
    QString path = ctx.files.saveFile(parent, QStringLiteral("导出图片"), suggested, pngFilter());
    if (path.isEmpty()) return;
    if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) path += QStringLiteral(".png");
    const QString err = writeImage(image, path);
    if (!err.isEmpty()) {
        ctx.messages.hint(err);
        return;
    }
    ctx.messages.success(QStringLiteral("已导出图片到文件“%1”。").arg(QDir::toNativeSeparators(path)));
}

} // namespace exporting
