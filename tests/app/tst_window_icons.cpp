#include "ShellFixture.h"
#include "TestMain.h"

#include "app/Modules.h"
#include "ui/Icons.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

// Every command of the main window (toolbar, side bar, menus) and every list's toolbar shows the
// icon theme's picture for its caption: none is left with a drawn or built-in stand-in.
class WindowIconsTest : public QObject {
    Q_OBJECT
private slots:
    void everyCommandShowsTheThemesPicture() {
        icons::useTheme();
        ShellApp a;
        const auto modules = installModules(a.shell);
        modules->makeAll();
        QStringList missing;
        int seen = 0;
        auto check = [&](const QString& where, const QString& caption, const QIcon& shown) {
            ++seen;
            const QIcon themed = icons::command(caption);
            if (themed.isNull() || shown.cacheKey() != themed.cacheKey()) missing << where + ": " + caption;
        };
        for (QWidget* w : QApplication::allWidgets()) {
            auto* b = qobject_cast<QToolButton*>(w);
            if (b && qobject_cast<QToolBar*>(b->parentWidget()) && !b->text().isEmpty())
                check(b->window()->objectName(), b->text(), b->icon());
        }
        TmainForm& m = *a.shell.main;
        for (QAction* menu : m.menuBar()->actions())
            if (menu->menu())
                for (QAction* e : menu->menu()->actions())
                    check(QStringLiteral("menu ") + menu->text(), e->text(), e->icon());
        for (QListWidget* list : m.findChildren<QListWidget*>())
            for (int i = 0; i < list->count(); ++i)
                check(list->objectName(), list->item(i)->text(), list->item(i)->icon());
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("; "))));
        // The main window's 7 toolbar buttons, 19 entries in the menus and in the side bar, and the
        // lists' toolbars.
        QVERIFY2(seen > 7 + 2 * 19 + 30, qPrintable(QString::number(seen)));
    }
};

TAZUVE_TEST(WindowIconsTest)
#include "tst_window_icons.moc"
