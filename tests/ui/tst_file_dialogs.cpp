#include "TemporaryHome.h"
#include "TestMain.h"

#include "ui/FileDialogs.h"

#include <QAbstractProxyModel>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSignalSpy>
#include <QTest>

// The choosers of files and folders.
class FileDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // Every drive mounted for the user is a place beside the chooser, after the home and documents
    // folders.
    void placesHoldHomeDocumentsAndDrives() {
        TemporaryHome home;
        QDir(home.path()).mkpath("media/U盘");
        QDir(home.path()).mkpath("run/KINGSTON");
        const QStringList drives = filedialogs::removableDrives(
            {home.path() + "/media", home.path() + "/run", home.path() + "/none"});
        QCOMPARE(drives, (QStringList{home.path() + "/media/U盘", home.path() + "/run/KINGSTON"}));
        const QList<QUrl> places = filedialogs::places();
        QCOMPARE(places.first(), QUrl::fromLocalFile(home.path()));
        QCOMPARE(places.at(1), QUrl::fromLocalFile(home.documents()));
        QCOMPARE(places.last(), QUrl::fromLocalFile("/"));
    }

    // Qt's own dialog, its places at the side; a folder's kind and a file's date in Chinese.
    void dialogIsTheProgramsOwn() {
        TemporaryHome home;
        QDir(home.documents()).mkpath("账本");
        QFileDialog d(nullptr, QStringLiteral("导出"), home.documents());
        filedialogs::prepare(d);
        QVERIFY(d.testOption(QFileDialog::DontUseNativeDialog));
        QCOMPARE(d.sidebarUrls().first(), QUrl::fromLocalFile(home.path()));
        auto* proxy = d.proxyModel();
        QVERIFY(proxy);
        auto* files = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
        QVERIFY(files);
        QTRY_VERIFY(files->index(home.documents() + "/账本").isValid());
        const QModelIndex folder = proxy->mapFromSource(files->index(home.documents() + "/账本"));
        QTRY_COMPARE(folder.siblingAtColumn(2).data().toString(), QStringLiteral("文件夹"));
        QCOMPARE(folder.siblingAtColumn(3).data().toString(),
                 QFileInfo(home.documents() + "/账本").lastModified().toString("yyyy-MM-dd HH:mm"));
    }
};

TAZUVE_TEST(FileDialogsTest)
#include "tst_file_dialogs.moc"
