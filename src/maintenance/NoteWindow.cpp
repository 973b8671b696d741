#include "maintenance/NoteWindow.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace notewindow {

void build(QDialog* window, QPlainTextEdit* note, const QString& text, QPushButton* button) {
    note->setObjectName(QStringLiteral("Memo1"));
    note->setReadOnly(true);
    note->setPlainText(text);
    note->setAccessibleName(window->windowTitle());
    QPalette p = note->palette();
    p.setColor(QPalette::Text, QColor(255, 0, 0));
    p.setColor(QPalette::Base, window->palette().color(QPalette::Window));
    note->setPalette(p);
    QFont f = note->font();
    f.setPointSizeF(f.pointSizeF() * 1.1);
    note->setFont(f);
    note->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    note->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    note->setFixedSize(400, 130);
    button->setObjectName(QStringLiteral("BitBtn1"));
    button->setAutoDefault(false);
    button->setMinimumWidth(110);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(16, 16, 16, 14);
    layout->setSpacing(14);
    layout->addWidget(note);
    layout->addLayout(buttons);
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace notewindow
