#include "ui/Messages.h"

#include <QApplication>
#include <QMessageBox>

namespace {
QWidget* owner() {
    return QApplication::activeWindow();
}
} // namespace

void BoxMessages::error(const QString& title, const QString& text) {
    QMessageBox::critical(owner(), title, text, QMessageBox::Ok);
}

void BoxMessages::info(const QString& title, const QString& text) {
    QMessageBox::warning(owner(), title, text, QMessageBox::Ok);
}

void BoxMessages::warning(const QString& title, const QString& text) {
    QMessageBox::warning(owner(), title, text, QMessageBox::Ok);
}

bool BoxMessages::question(const QString& title, const QString& text) {
    return QMessageBox::question(owner(), title, text, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Cancel) == QMessageBox::Ok;
}
