#include "ui/ModalHost.h"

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

QString FileChooser::openFile(QWidget* parent, const QString& caption, const QString& dir,
                              const QString& filters) {
    return QFileDialog::getOpenFileName(parent, caption, dir, filters);
}

QString FileChooser::saveFile(QWidget* parent, const QString& caption, const QString& dir,
                              const QString& filters, QString* selectedFilter) {
    return QFileDialog::getSaveFileName(parent, caption, dir, filters, selectedFilter);
}

QString FileChooser::folder(QWidget* parent, const QString& caption, const QString& dir) {
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}
