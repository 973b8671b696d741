#pragma once

class QPainter;

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

// The program's built-in pictures, drawn at run time so that no picture file has to be shipped.
namespace artwork {

// The splash picture, 500 × 228 at the painter's origin.
void paintSplash(QPainter& p);
// The band across the top of the sign-in window.
QPixmap banner(const QSize& size);
// The main window's background until a picture of the operator's choice replaces it.
QPixmap background(const QSize& size = QSize(1024, 640));
// A command picture: a rounded tile in the given colour carrying one character.
QIcon commandIcon(const QString& glyph, const QColor& colour, int size = 32);

// The program's own icon (window frames, the desktop entry): a schoolhouse under the sun on a
// rounded sky tile, size × size pixels with a transparent corner.
QImage programIconImage(int size);
// The same at the sizes desktops ask for.
QIcon programIcon();
// The sizes the installation ships for the desktop's icon theme.
QList<int> programIconSizes();

} // namespace artwork
