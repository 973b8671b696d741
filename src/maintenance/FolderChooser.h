#pragma once

#include <QDialog>
#include <QStringList>

class Messages;
class QFileSystemModel;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSortFilterProxyModel;
class QTreeView;

// The backup folder is chosen here: the places at the left (the home and documents folders, each
// removable drive, the whole computer), the tree of folders, and the folder's path, which may also
// be typed (a hidden folder, a new one).
class TselctdirectoryForm : public QDialog {
    Q_OBJECT
public:
    explicit TselctdirectoryForm(Messages& messages, QWidget* parent = nullptr);

    // Before every showing: the places read again, the given folder (or the home folder) chosen
    // and in view, even when it lies in a hidden folder.
    void prepare(const QString& folder);
    // Chooses a folder: its path in the box, the folder (or the nearest one there is) selected.
    void selectFolder(const QString& folder);
    // The folder chosen: the path in the box, made absolute; empty when none is given.
    QString selectedFolder() const;
    // The folders the drives are looked for in (tests give their own).
    void setMountFolders(const QStringList& folders) { mountFolders_ = folders; }

    QListWidget* ListBox1;
    QGroupBox* GroupBox1;
    QTreeView* ShellTreeView1;
    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void fillPlaces();
    void reveal(const QString& folder);
    void bringSelectedIntoView();
    void BitBtn1Click();

    Messages& messages_;
    QFileSystemModel* model_;
    QSortFilterProxyModel* shown_;
    QStringList mountFolders_;
    bool choosing_ = false;
};
