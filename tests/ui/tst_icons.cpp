#include "TestMain.h"

#include "ui/Icons.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A theme folder below root/icons/NAME holding one 24 pixel picture of the given colour.
void writeTheme(const QString& root, const QString& name, const QString& picture, QColor colour) {
    const QString dir = root + QStringLiteral("/icons/") + name;
    QVERIFY(QDir().mkpath(dir + QStringLiteral("/24x24/actions")));
    QFile index(dir + QStringLiteral("/index.theme"));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=" + name.toUtf8() +
                "\nInherits=hicolor\nDirectories=24x24/actions\n\n"
                "[24x24/actions]\nSize=24\nContext=Actions\nType=Fixed\n");
    index.close();
    QImage img(24, 24, QImage::Format_ARGB32);
    img.fill(colour);
    QVERIFY(img.save(dir + QStringLiteral("/24x24/actions/") + picture + QStringLiteral(".png")));
}

} // namespace

// The commands' pictures come from the installed icon theme, also where no desktop names one.
class IconsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        QIcon::setThemeName(QString());
        icons::useTheme();
    }

    // The offscreen platform names no theme and searches no folder, as a plain X session names
    // none: the XDG folders are searched and Adwaita is used.
    void themeWithoutADesktop() {
        QIcon::setThemeName(QString());
        icons::useTheme();
        QCOMPARE(QIcon::themeName(), QStringLiteral("Adwaita"));
        QVERIFY(QIcon::themeSearchPaths().contains(QStringLiteral("/usr/share/icons")));
        const QIcon print = icons::command(QStringLiteral("打印"));
        QVERIFY(!print.isNull());
        // The theme has 24 and 48 pixel pictures: a 32 pixel button gets the larger made smaller,
        // not the smaller one left as it is.
        QCOMPARE(print.pixmap(32, 32).size(), QSize(32, 32));
        QCOMPARE(print.pixmap(16, 16).size(), QSize(16, 16));
        QCOMPARE(print.pixmap(24, 24).size(), QSize(24, 24));
    }

    // The desktop's own theme wins; a name it lacks comes from Adwaita; a name no theme has gives
    // the fallback.
    void desktopThemeFirstThenAdwaitaThenTheFallback() {
        QTemporaryDir data;
        writeTheme(data.path(), QStringLiteral("Office"), QStringLiteral("list-add"), Qt::red);
        const QByteArray before = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_DIRS", (data.path() + QStringLiteral(":/usr/share")).toUtf8());
        QIcon::setThemeName(QStringLiteral("Office"));
        icons::useTheme();
        qputenv("XDG_DATA_DIRS", before);
        QVERIFY(QIcon::themeSearchPaths().contains(data.path() + QStringLiteral("/icons")));
        QCOMPARE(QIcon::themeName(), QStringLiteral("Office"));
        QCOMPARE(icons::command(QStringLiteral("增加")).pixmap(24, 24).toImage().pixelColor(12, 12),
                 QColor(Qt::red));
        QVERIFY(!icons::command(QStringLiteral("删除")).isNull());

        QPixmap blue(16, 16);
        blue.fill(Qt::blue);
        const QIcon fallback(blue);
        QCOMPARE(icons::named({QStringLiteral("no-such-picture-anywhere")}, fallback).cacheKey(),
                 fallback.cacheKey());
        QCOMPARE(icons::command(QStringLiteral("没有图片的命令"), fallback).cacheKey(), fallback.cacheKey());
        // The first name a theme has is taken.
        QCOMPARE(icons::named({QStringLiteral("no-such-picture-anywhere"), QStringLiteral("list-add")})
                     .pixmap(24, 24)
                     .toImage()
                     .pixelColor(3, 3),
                 QColor(Qt::red));
    }
};

TAZUVE_TEST(IconsTest)
#include "tst_icons.moc"
