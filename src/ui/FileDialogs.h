#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

class QFileDialog;

// What every file and folder chooser of the program shares.
namespace filedialogs {

// Where a chooser opens when nothing better is known: the user's documents folder, or the home
// folder when there is none.
QString documentsFolder();

// The folders removable drives are mounted in for this user (/media/$USER, /run/media/$USER).
QStringList mountFolders();
// The drives mounted below those folders, by name.
QStringList removableDrives(const QStringList& mountFolders = filedialogs::mountFolders());

// The places beside a chooser: the home folder, the documents folder and every removable drive.
QList<QUrl> places();

// Qt's own dialog whatever the desktop (the desktop's would follow its own language), with the
// places at its side and the dates and kinds of its files in Chinese.
void prepare(QFileDialog& dialog);

} // namespace filedialogs
