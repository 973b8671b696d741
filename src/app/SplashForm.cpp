#include "app/SplashForm.h"

#include "app/Artwork.h"
#include "app/WindowLook.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

TsplashForm::TsplashForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      Image1(new QLabel(this)) {
    setObjectName(QStringLiteral("TsplashForm"));
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(artwork::splash());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Image1);
    setFixedSize(500, 228);
}

void TsplashForm::showNow() {
    look::centreOnScreen(this);
    show();
    raise();
    repaint();
    QApplication::processEvents();
}
