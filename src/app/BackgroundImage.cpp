#include "app/BackgroundImage.h"

#include "app/Artwork.h"

#include <QPainter>

BackgroundImage::BackgroundImage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Image1"));
    setBuiltIn();
}

void BackgroundImage::setPixmap(const QPixmap& p) {
    pixmap_ = p;
    builtIn_ = false;
    update();
}

void BackgroundImage::setBuiltIn() {
    pixmap_ = artwork::background();
    builtIn_ = true;
    update();
}

void BackgroundImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(rect(), pixmap_);
}
