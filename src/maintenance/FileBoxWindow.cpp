#include "maintenance/FileBoxWindow.h"

#include "ui/EntryKit.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fileboxwindow {

void build(QDialog* window, const QString& caption, QLineEdit* box, QPushButton* choose, QPushButton* action,
           QPushButton* cancel) {
    box->setObjectName(QStringLiteral("Edit1"));
    box->setMinimumWidth(360);
    choose->setObjectName(QStringLiteral("BitBtn2"));
    action->setObjectName(QStringLiteral("BitBtn1"));
    cancel->setObjectName(QStringLiteral("BitBtn3"));
    for (QPushButton* b : {choose, action, cancel}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
    }
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(entry::caption(new QLabel(caption, window), box));
    row->addWidget(box, 1);
    row->addWidget(choose);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(action);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(18);
    layout->addLayout(row);
    layout->addLayout(buttons);
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    entry::install(window);
}

} // namespace fileboxwindow
