#include "ui/FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QStandardPaths>

namespace filedialogs {
namespace {

// Qt's file list writes its dates by the desktop's locale and names a folder "Folder" whatever
// the translation: both are given here in the program's own way.
class ChineseColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (files && role == Qt::DisplayRole && (index.column() == 2 || index.column() == 3)) {
            const QModelIndex source = mapToSource(index);
            if (index.column() == 3)
                return QLocale().toString(files->lastModified(source), QStringLiteral("yyyy-MM-dd HH:mm"));
            if (files->isDir(source)) return QStringLiteral("文件夹");
        }
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

QString documentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QStringList mountFolders() {
    const QString user = qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME"));
    if (user.isEmpty()) return {};
    return {QStringLiteral("/media/") + user, QStringLiteral("/run/media/") + user};
}

QStringList removableDrives(const QStringList& folders) {
    QStringList drives;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            drives << dir.filePath(name);
    }
    return drives;
}

QList<QUrl> places() {
    QList<QUrl> out{QUrl::fromLocalFile(QDir::homePath())};
    if (documentsFolder() != QDir::homePath()) out << QUrl::fromLocalFile(documentsFolder());
    for (const QString& drive : removableDrives())
        out << QUrl::fromLocalFile(drive);
    out << QUrl::fromLocalFile(QDir::rootPath());
    return out;
}

void prepare(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setSidebarUrls(places());
    dialog.setProxyModel(new ChineseColumns(&dialog));
}

} // namespace filedialogs
