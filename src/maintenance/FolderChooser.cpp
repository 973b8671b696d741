#include "maintenance/FolderChooser.h"

#include "core/UserFolder.h"
#include "ui/EntryKit.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <tuple>

namespace {

constexpr int kPathRole = Qt::UserRole + 1;

// The tree leaves hidden folders out, except those on the way to the folder chosen, so that a
// folder inside one (the program's own backup folder) is seen where it lies.
class FolderTree : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void showWayTo(const QString& folder) {
        if (folder.isEmpty() || way_.contains(folder)) return;
        way_ << folder;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        auto* files = static_cast<QFileSystemModel*>(sourceModel());
        const QModelIndex i = files->index(row, 0, parent);
        if (!files->fileName(i).startsWith(QLatin1Char('.'))) return true;
        const QString path = files->filePath(i);
        for (const QString& f : way_)
            if (f == path || f.startsWith(path + QLatin1Char('/'))) return true;
        return false;
    }

private:
    QStringList way_;
};

QString absolute(const QString& typed) {
    QString path = typed.trimmed();
    if (path.isEmpty()) return {};
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

TselctdirectoryForm::TselctdirectoryForm(Messages& messages, QWidget* parent)
    : QDialog(parent), messages_(messages), mountFolders_(filedialogs::mountFolders()) {
    setObjectName(QStringLiteral("TselctdirectoryForm"));
    setWindowTitle(QStringLiteral("硬盘备份路径选择"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setMinimumWidth(140);
    ListBox1->setMaximumWidth(200);
    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives | QDir::Hidden);
    model_->setRootPath(QDir::rootPath());
    shown_ = new FolderTree(this);
    shown_->setSourceModel(model_);
    GroupBox1 = new QGroupBox(QStringLiteral("选择路径"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    ShellTreeView1 = new QTreeView(GroupBox1);
    ShellTreeView1->setObjectName(QStringLiteral("ShellTreeView1"));
    ShellTreeView1->setAccessibleName(QStringLiteral("选择路径"));
    ShellTreeView1->setModel(shown_);
    ShellTreeView1->setRootIndex(shown_->mapFromSource(model_->index(QDir::rootPath())));
    ShellTreeView1->setHeaderHidden(true);
    for (int c = 1; c < model_->columnCount(); ++c)
        ShellTreeView1->hideColumn(c);
    ShellTreeView1->setMinimumSize(320, 300);
    // The folders are read in the background: the selected one is brought into view once its
    // parents have been read.
    connect(model_, &QFileSystemModel::directoryLoaded, this, [this] { bringSelectedIntoView(); });
    auto* group = new QVBoxLayout(GroupBox1);
    group->addWidget(ShellTreeView1);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));

    std::tie(BitBtn1, BitBtn2) = entry::okCancel(this);

    auto* placesColumn = new QVBoxLayout;
    placesColumn->addWidget(entry::caption(new QLabel(QStringLiteral("位置"), this), ListBox1));
    placesColumn->addWidget(ListBox1, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(placesColumn);
    top->addWidget(GroupBox1, 1);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(entry::caption(new QLabel(QStringLiteral("文件夹："), this), Edit1));
    pathRow->addWidget(Edit1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(pathRow);
    layout->addLayout(buttons);
    entry::installFocusOrder(this);

    connect(ListBox1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { selectFolder(item->data(kPathRole).toString()); });
    connect(ListBox1, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { selectFolder(item->data(kPathRole).toString()); });
    connect(ShellTreeView1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (!choosing_ && current.isValid())
                    Edit1->setText(model_->filePath(shown_->mapToSource(current)));
            });
    // A path typed and Enter: the tree goes there (a hidden folder too).
    connect(Edit1, &QLineEdit::returnPressed, this, [this] {
        const QString typed = absolute(Edit1->text());
        if (QFileInfo(typed).isDir()) reveal(typed);
    });
    connect(BitBtn1, &QPushButton::clicked, this, &TselctdirectoryForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TselctdirectoryForm::fillPlaces() {
    ListBox1->clear();
    auto add = [this](const QIcon& icon, const QString& name, const QString& path) {
        auto* item = new QListWidgetItem(icon, name, ListBox1);
        item->setData(kPathRole, path);
        item->setToolTip(QDir::toNativeSeparators(path));
    };
    add(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("主文件夹"), QDir::homePath());
    if (filedialogs::documentsFolder() != QDir::homePath())
        add(style()->standardIcon(QStyle::SP_DirIcon), QStringLiteral("文档"),
            filedialogs::documentsFolder());
    for (const QString& drive : filedialogs::removableDrives(mountFolders_))
        add(style()->standardIcon(QStyle::SP_DriveFDIcon), QFileInfo(drive).fileName(), drive);
    add(style()->standardIcon(QStyle::SP_ComputerIcon), QStringLiteral("计算机"), QDir::rootPath());
}

void TselctdirectoryForm::prepare(const QString& folder) {
    fillPlaces();
    const QString start = absolute(folder);
    selectFolder(start.isEmpty() ? QDir::homePath() : start);
}

void TselctdirectoryForm::selectFolder(const QString& folder) {
    const QString path = absolute(folder);
    Edit1->setText(path);
    // A folder not made yet: the nearest one that is.
    QString there = path;
    while (!there.isEmpty() && !QFileInfo(there).isDir() && there != QDir::rootPath())
        there = QFileInfo(there).path();
    if (!there.isEmpty()) reveal(there);
    Edit1->setText(path);
}

void TselctdirectoryForm::reveal(const QString& folder) {
    static_cast<FolderTree*>(shown_)->showWayTo(folder);
    const QModelIndex i = shown_->mapFromSource(model_->index(folder));
    if (!i.isValid()) return;
    choosing_ = true;
    ShellTreeView1->setCurrentIndex(i);
    choosing_ = false;
    ShellTreeView1->scrollTo(i, QAbstractItemView::PositionAtCenter);
}

void TselctdirectoryForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Only a laid-out view can scroll.
    QTimer::singleShot(0, this, [this] { bringSelectedIntoView(); });
}

void TselctdirectoryForm::bringSelectedIntoView() {
    const QModelIndex i = ShellTreeView1->currentIndex();
    if (i.isValid() && isVisible()) ShellTreeView1->scrollTo(i, QAbstractItemView::PositionAtCenter);
}

QString TselctdirectoryForm::selectedFolder() const {
    return absolute(Edit1->text());
}

void TselctdirectoryForm::BitBtn1Click() {
    const QString folder = selectedFolder();
    if (folder.isEmpty()) {
        messages_.hint(QStringLiteral("请选择或输入备份文件夹！"));
        Edit1->setFocus();
        return;
    }
    if (!QFileInfo(folder).isDir()) {
        if (QFileInfo::exists(folder)) {
            messages_.hint(
                QStringLiteral("“%1”不是文件夹，请另选一个！").arg(QDir::toNativeSeparators(folder)));
            Edit1->setFocus();
            return;
        }
        if (!messages_.question(
                QStringLiteral("提示信息"),
                QStringLiteral("文件夹“%1”还没有，现在新建吗？").arg(QDir::toNativeSeparators(folder))))
            return;
        // Made for this user only, as every folder the program makes.
        QString error;
        if (!userfolder::makePrivate(folder, &error)) {
            messages_.hint(
                QStringLiteral("无法新建文件夹“%1”：%2").arg(QDir::toNativeSeparators(folder), error));
            Edit1->setFocus();
            return;
        }
    }
    accept();
}
