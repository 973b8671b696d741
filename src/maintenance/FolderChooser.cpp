#include "maintenance/FolderChooser.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

TselctdirectoryForm::TselctdirectoryForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TselctdirectoryForm"));
    setWindowTitle(QStringLiteral("硬盘备份路径选择"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setRootPath(QDir::rootPath());
    GroupBox1 = new QGroupBox(QStringLiteral("选择路径"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    ShellTreeView1 = new QTreeView(GroupBox1);
    ShellTreeView1->setObjectName(QStringLiteral("ShellTreeView1"));
    ShellTreeView1->setAccessibleName(QStringLiteral("选择路径"));
    ShellTreeView1->setModel(model_);
    ShellTreeView1->setHeaderHidden(true);
    for (int c = 1; c < model_->columnCount(); ++c)
        ShellTreeView1->hideColumn(c);
    ShellTreeView1->setMinimumSize(400, 380);
    // The folders are read in the background: the selected one is brought into view once its
    // parents have been read.
    connect(model_, &QFileSystemModel::directoryLoaded, this, [this] { bringSelectedIntoView(); });
    auto* group = new QVBoxLayout(GroupBox1);
    group->addWidget(ShellTreeView1);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("确定"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("取消"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    for (QPushButton* b : {BitBtn1, BitBtn2}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1, 1);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        if (!selectedFolder().isEmpty()) accept();
    });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TselctdirectoryForm::prepare(const QString& folder) {
    const QString start = QFileInfo(folder).isDir() ? folder : QDir::homePath();
    selectFolder(start);
}

void TselctdirectoryForm::selectFolder(const QString& folder) {
    const QModelIndex i = model_->index(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    if (!i.isValid()) return;
    ShellTreeView1->setCurrentIndex(i);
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
    const QModelIndex i = ShellTreeView1->currentIndex();
    return i.isValid() ? model_->filePath(i) : QString();
}
