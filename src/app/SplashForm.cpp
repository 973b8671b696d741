#include "app/SplashForm.h"

#include "app/Artwork.h"
#include "app/WindowLook.h"

#include <QApplication>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The picture painted straight onto the window, which keeps its pixels: no copy of it is held while
// the start-up goes on.
class SplashPicture : public QWidget {
public:
    explicit SplashPicture(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(500, 228);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        artwork::paintSplash(p);
    }
};

} // namespace

TsplashForm::TsplashForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      Image1(new SplashPicture(this)) {
    setObjectName(QStringLiteral("TsplashForm"));
    Image1->setObjectName(QStringLiteral("Image1"));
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
