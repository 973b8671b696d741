#pragma once

#include <QDialog>

class QFileSystemModel;
class QGroupBox;
class QPushButton;
class QTreeView;

// The tree of the file system's folders from which the backup folder is chosen.
class TselctdirectoryForm : public QDialog {
    Q_OBJECT
public:
    explicit TselctdirectoryForm(QWidget* parent = nullptr);

    // Before every showing: the given folder (or the home folder) selected and in view.
    void prepare(const QString& folder);
    void selectFolder(const QString& folder);
    // The full path of the selected folder; empty when none is selected.
    QString selectedFolder() const;

    QGroupBox* GroupBox1;
    QTreeView* ShellTreeView1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void bringSelectedIntoView();
    QFileSystemModel* model_;
};
