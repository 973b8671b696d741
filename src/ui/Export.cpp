#include "ui/Export.h"

#include "core/Money.h"
#include "data/Dataset.h"
#include "ui/AppContext.h"
#include "ui/DatasetModel.h"
#include "ui/FileDialogs.h"
#include "ui/ListGrid.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <future>
#include <sys/stat.h>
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

// A cell a spreadsheet would take for a formula (=, +, -, @ at its start; tab or return there
// too) is written as text: a leading apostrophe. Plain numbers such as -0.05 stay numbers.
QString csvSafe(const QString& t) {
    if (t.isEmpty()) return t;
    const QChar c = t.at(0);
    if (c != QLatin1Char('=') && c != QLatin1Char('+') && c != QLatin1Char('-') && c != QLatin1Char('@') &&
        c != QLatin1Char('\t') && c != QLatin1Char('\r'))
        return t;
    static const QRegularExpression number(QStringLiteral("^[+-]?\\d+(\\.\\d+)?$"));
    if (number.match(t).hasMatch()) return t;
    return QLatin1Char('\'') + t;
}

// Tells the share every so many rows, and hears whether the work is to stop.
void tell(Progress& progress, int row, int rows, double from = 0, double to = 1) {
    if (row % 256 != 0) return;
    ProgressPart(progress, from, to).share(row, rows);
    progress.checkCancelled();
}

QString writeCsv(const Sheet& s, const QString& path, Progress& progress) {
    const mode_t mode = modeFor(path);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return f.errorString();
    ::fchmod(f.handle(), mode);
    // UTF-8 with its byte order mark, so that a spreadsheet reads the Chinese right; lines end in
    // CR LF. Built in a buffer and written in pieces of about a megabyte.
    QByteArray out("\xEF\xBB\xBF");
    auto cell = [&out](const QString& text) {
        const QString t = csvSafe(text);
        bool quote = false;
        for (QChar ch : t)
            if (ch == QLatin1Char(',') || ch == QLatin1Char('"') || ch == QLatin1Char('\n') ||
                ch == QLatin1Char('\r')) {
                quote = true;
                break;
            }
        if (!quote) {
            out += t.toUtf8();
            return;
        }
        out += '"';
        out += QString(t).replace(QLatin1Char('"'), QLatin1String("\"\"")).toUtf8();
        out += '"';
    };
    for (int c = 0; c < s.titles.size(); ++c) {
        if (c) out += ',';
        cell(s.titles.at(c));
    }
    out += "\r\n";
    constexpr qsizetype piece = 1 << 20;
    for (int r = 0; r < s.ds->recordCount(); ++r) {
        // Stopped, the file is never committed: there is none.
        tell(progress, r, s.ds->recordCount());
        bool first = true;
        for (int c : s.columns) {
            if (!first) out += ',';
            first = false;
            cell(DatasetModel::displayText(s.ds->value(r, c)));
        }
        out += "\r\n";
        if (out.size() >= piece) {
            if (f.write(out) != out.size()) return f.errorString();
            out.resize(0);
        }
    }
    if (f.write(out) != out.size() || !f.commit()) return f.errorString();
    progress.share(1, 1);
    return {};
}

// Display width in character cells: Chinese characters take two.
int cellWidth(const QString& t) {
    int w = 0;
    for (QChar ch : t)
        w += ch.unicode() >= 0x2E80 ? 2 : 1;
    return w;
}

QString sheetName(const QString& path) {
    QString n = QFileInfo(path).completeBaseName();
    for (QChar bad : QStringLiteral("[]:*?/\\"))
        n.remove(bad);
    n = n.trimmed().left(31);
    return n.isEmpty() ? QStringLiteral("Sheet1") : n;
}

// How much of an Excel export the cells take; the rest is the library putting the workbook together.
constexpr double kCells = 0.45;

// Writes the workbook to `file`; empty text on success.
QString writeXlsxTo(const Sheet& s, const QString& file, const QString& name, Progress& progress) {
    lxw_workbook* wb = workbook_new(QFile::encodeName(file).constData());
    if (!wb) return QStringLiteral("无法创建工作簿");
    lxw_worksheet* ws = workbook_add_worksheet(wb, name.toUtf8().constData());
    if (!ws) ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* head = workbook_add_format(wb);
    format_set_bold(head);
    format_set_align(head, LXW_ALIGN_CENTER);
    lxw_format* money = workbook_add_format(wb);
    format_set_num_format(money, "0.00");
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "yyyy-mm-dd");
    lxw_format* whole = workbook_add_format(wb);
    format_set_num_format(whole, "0");

    QList<int> widths;
    for (int i = 0; i < s.titles.size(); ++i) {
        worksheet_write_string(ws, 0, lxw_col_t(i), s.titles.at(i).toUtf8().constData(), head);
        widths << cellWidth(s.titles.at(i));
    }
    const int rows = qMin(s.ds->recordCount(), int(LXW_ROW_MAX) - 1);
    for (int r = 0; r < rows; ++r) {
        try {
            tell(progress, r, rows, 0, kCells);
        } catch (const Cancelled&) {
            lxw_workbook_free(wb);
            throw;
        }
        const lxw_row_t row = lxw_row_t(r + 1);
        for (int i = 0; i < s.columns.size(); ++i) {
            const lxw_col_t col = lxw_col_t(i);
            const QVariant v = s.ds->value(r, s.columns.at(i));
            if (!v.isValid() || v.isNull()) continue;
            QString shown = DatasetModel::displayText(v);
            const int type = v.typeId();
            if (type == qMetaTypeId<Money>()) {
                worksheet_write_number(ws, row, col, double(v.value<Money>().cents()) / 100, money);
            } else if (type == QMetaType::QDate && v.toDate().year() >= 1900) {
                const QDate d = v.toDate();
                lxw_datetime dt = {d.year(), d.month(), d.day(), 0, 0, 0};
                worksheet_write_datetime(ws, row, col, &dt, date);
            } else if ((type == QMetaType::LongLong || type == QMetaType::Int) &&
                       qAbs(v.toLongLong()) < (1LL << 53)) {
                worksheet_write_number(ws, row, col, double(v.toLongLong()), whole);
            } else if (type == QMetaType::Double) {
                worksheet_write_number(ws, row, col, v.toDouble(), nullptr);
            } else {
                // Cells hold at most 32767 characters.
                shown = shown.left(32767);
                worksheet_write_string(ws, row, col, shown.toUtf8().constData(), nullptr);
            }
            widths[i] = qMax(widths[i], cellWidth(shown));
        }
    }
    for (int i = 0; i < widths.size(); ++i)
        worksheet_set_column(ws, lxw_col_t(i), lxw_col_t(i), qBound(6, widths.at(i) + 2, 60), nullptr);
    worksheet_freeze_panes(ws, 1, 0);
    // The library puts the workbook together in one call that touches nothing of ours: it runs
    // beside the window thread, which keeps painting. A stop is heard when it is done (the
    // temporary file then goes).
    progress.step(QStringLiteral("正在写入文件…"));
    progress.share(0, 0);
    lxw_error err;
    if (progress.watched()) {
        auto closing = std::async(std::launch::async, [wb] { return workbook_close(wb); });
        while (closing.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
            progress.cancelled();
        err = closing.get();
        progress.checkCancelled();
    } else {
        err = workbook_close(wb);
    }
    if (err != LXW_NO_ERROR) return QString::fromUtf8(lxw_strerror(err));
    return {};
}

QString writeXlsx(const Sheet& s, const QString& path, Progress& progress) {
    // Written beside the target under a temporary name, then renamed over it in one step.
    const QFileInfo target(path);
    QTemporaryFile tmp(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                       QStringLiteral(".XXXXXX"));
    if (!tmp.open()) return tmp.errorString();
    const QString tmpName = tmp.fileName();
    tmp.close();
    const mode_t mode = modeFor(target.absoluteFilePath());
    QString err = writeXlsxTo(s, tmpName, sheetName(path), progress);
    if (err.isEmpty() && ::chmod(QFile::encodeName(tmpName).constData(), mode) != 0)
        err = QString::fromLocal8Bit(std::strerror(errno));
    if (err.isEmpty()) {
        QFile written(tmpName);
        if (written.open(QIODevice::ReadWrite)) {
            ::fsync(written.handle());
            written.close();
        }
        if (std::rename(QFile::encodeName(tmpName).constData(),
                        QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
            err = QString::fromLocal8Bit(std::strerror(errno));
        else
            tmp.setAutoRemove(false);
    }
    if (err.isEmpty()) progress.share(1, 1);
    return err; // on failure or a stop the temporary file goes with `tmp`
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
    return isCsv(path) ? writeCsv(s, path, progress) : writeXlsx(s, path, progress);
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
        ctx.messages.hint(QStringLiteral("无法写入文件“%1”：%2").arg(QDir::toNativeSeparators(path), err));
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
    const mode_t mode = modeFor(path);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return f.errorString();
    ::fchmod(f.handle(), mode);
    QImageWriter writer(&f, "png");
    if (!writer.write(image)) return writer.errorString();
    if (!f.commit()) return f.errorString();
    return {};
}

void exportImage(AppContext& ctx, QWidget* parent, const QImage& image, const QString& suggestedName) {
    // The chooser opens on the documents folder, as the export of a list does.
    const QString suggested = QDir(filedialogs::documentsFolder()).filePath(suggestedName);
    QString path = ctx.files.saveFile(parent, QStringLiteral("导出图片"), suggested, pngFilter());
    if (path.isEmpty()) return;
    if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) path += QStringLiteral(".png");
    const QString err = writeImage(image, path);
    if (!err.isEmpty()) {
        ctx.messages.hint(QStringLiteral("无法写入文件“%1”：%2").arg(QDir::toNativeSeparators(path), err));
        return;
    }
    ctx.messages.success(QStringLiteral("已导出图片到文件“%1”。").arg(QDir::toNativeSeparators(path)));
}

} // namespace exporting
