#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's built-in pictures, drawn at run time so that no picture file has to be shipped.
namespace artwork {

// The splash picture, 500 × 228.
QPixmap splash();
// The band across the top of the sign-in window.
QPixmap banner(const QSize& size);
// The main window's background until a picture of the operator's choice replaces it.
QPixmap background(const QSize& size = QSize(1024, 640));
// A command picture: a rounded tile in the given colour carrying one character.
QIcon commandIcon(const QString& glyph, const QColor& colour, int size = 32);

} // namespace artwork
