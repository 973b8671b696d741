#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

// The pictures of the commands come from an installed freedesktop icon theme, by the standard
// names: the desktop's own theme where the platform names one, Adwaita (which the package
// depends on) otherwise and behind any theme that lacks a name.
namespace icons {

// The theme the program runs with. Without a desktop (a plain X session, the offscreen platform)
// Qt names no theme and may search no folder: then the XDG folders are searched and Adwaita is
// used.
void useTheme();

// The icon of the first of names that a theme has, made from the theme's pictures of every size
// (a toolbar of 32 pixels gets the 48 pixel picture made smaller, not the 24 pixel one);
// fallback when no theme has any of them.
QIcon named(const QStringList& names, const QIcon& fallback = QIcon());

// The freedesktop names of a command's picture by its caption ("打印", "删除", "幼儿收退费" …), in
// the order they are tried; the same in the main window, the menus and every list. Empty for a
// caption without a picture.
QStringList namesFor(const QString& caption);
// named(namesFor(caption), fallback).
QIcon command(const QString& caption, const QIcon& fallback = QIcon());

} // namespace icons
