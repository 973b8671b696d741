#include "ui/ModalHost.h"

#include "ui/FileDialogs.h"

#include <QDialog>
#include <QFileDialog>

int ModalHost::exec(QDialog& dialog) {
    return dialog.exec();
}

int ScriptedModalHost::exec(QDialog& dialog) {
    shown << dialog.objectName();
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    if (!steps.isEmpty()) {
        Step s = steps.takeFirst();
        s(dialog);
    }
    const int r = dialog.result();
    if (dialog.isVisible()) dialog.hide();
    return r;
}

namespace {
QString chosen(QFileDialog& dialog, QString* selectedFilter = nullptr) {
    filedialogs::prepare(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    if (selectedFilter) *selectedFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().first();
}
} // namespace

QString FileChooser::openFile(QWidget* parent, const QString& caption, const QString& dir,
                              const QString& filters) {
    QFileDialog dialog(parent, caption, dir, filters);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chosen(dialog);
}

QString FileChooser::saveFile(QWidget* parent, const QString& caption, const QString& dir,
                              const QString& filters, QString* selectedFilter) {
    QFileDialog dialog(parent, caption, dir, filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (selectedFilter && !selectedFilter->isEmpty()) dialog.selectNameFilter(*selectedFilter);
    return chosen(dialog, selectedFilter);
}

QString FileChooser::folder(QWidget* parent, const QString& caption, const QString& dir) {
    QFileDialog dialog(parent, caption, dir);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return chosen(dialog);
}
