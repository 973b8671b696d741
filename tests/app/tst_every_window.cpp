#include "ShellFixture.h"
#include "TestMain.h"

#include "app/ChangePasswordForm.h"
#include "app/Modules.h"
#include "core/PasswordHash.h"
#include "ui/Language.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

namespace {

QRect placeIn(QWidget* window, QWidget* w) {
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// What Tab visits until it comes round again.
QList<QWidget*> tabRound(QWidget* window) {
    QList<QWidget*> seen;
    if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
    QTest::keyClick(window, Qt::Key_Tab);
    for (int i = 0; i < 300; ++i) {
        QWidget* f = QApplication::focusWidget();
        if (!f || f->window() != window) break;
        while (f->focusProxy())
            f = f->focusProxy();
        if (seen.contains(f)) break;
        seen << f;
        QTest::keyClick(f, Qt::Key_Tab);
    }
    return seen;
}

// The pairs of a round that go against the reading order: a control reached after one that
// stands below it in its column, or to its right in its row.
QList<std::pair<QWidget*, QWidget*>> againstReading(QWidget* window, const QList<QWidget*>& round) {
    QList<std::pair<QWidget*, QWidget*>> wrong;
    for (qsizetype i = 0; i < round.size(); ++i) {
        const QRect early = placeIn(window, round[i]);
        for (qsizetype j = i + 1; j < round.size(); ++j) {
            const QRect late = placeIn(window, round[j]);
            const bool sameColumn = qMin(early.right(), late.right()) - qMax(early.left(), late.left()) > 2;
            const bool sameRow = qMin(early.bottom(), late.bottom()) - qMax(early.top(), late.top()) > 2;
            const bool above = late.bottom() <= early.top() + 2;
            const bool leftOf = late.right() <= early.left() + 2;
            if ((sameColumn && above) || (sameRow && leftOf))
                wrong.append(std::make_pair(round[i], round[j]));
        }
    }
    return wrong;
}

QString nameOf(QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

} // namespace

// What every window of the run shares, checked over all of them at once.
class EveryWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Tab goes through a window the way it is read: no control is reached after one that stands
    // below it in its column, or to its right in its row.
    void focusFollowsTheReadingOrder() {
        ShellApp a;
        const auto modules = installModules(a.shell);
        modules->makeAll();
        QStringList wrong;
        for (QWidget* w : a.shell.windows()) {
            w->show();
            w->activateWindow();
            if (!QTest::qWaitForWindowActive(w)) {
                wrong << nameOf(w) + ": not active";
                w->hide();
                continue;
            }
            // Each page of a paged window in turn.
            auto* pages = w->findChild<QTabWidget*>();
            for (int page = 0; page < (pages ? pages->count() : 1); ++page) {
                if (pages) pages->setCurrentIndex(page);
                // The round may be entered anywhere: it is read from where it goes against the
                // reading order least.
                QList<QWidget*> round = tabRound(w);
                QList<std::pair<QWidget*, QWidget*>> best = againstReading(w, round);
                for (qsizetype r = 1; r < round.size() && !best.isEmpty(); ++r) {
                    std::rotate(round.begin(), round.begin() + 1, round.end());
                    const auto found = againstReading(w, round);
                    if (found.size() < best.size()) best = found;
                }
                for (const auto& [early, late] : best)
                    wrong << QStringLiteral("%1 page %2: %3 after %4")
                                 .arg(nameOf(w))
                                 .arg(page)
                                 .arg(nameOf(late), nameOf(early));
            }
            w->hide();
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));
    }

    // Enter on a focused button presses it: the password change's 确定, a list's toolbar button.
    void enterPressesTheFocusedButton() {
        ShellApp a;
        const auto modules = installModules(a.shell);
        TchangemmForm& w = *a.shell.changemm;
        w.prepare();
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.Edit1->setText("7305");
        w.Edit2->setText("新密码");
        w.Edit3->setText("新密码");
        w.BitBtn1->setFocus();
        QTest::keyClick(w.BitBtn1, Qt::Key_Return);
        QVERIFY(!w.isVisible());
        QVERIFY(password::verify("新密码", a.t.scalar("select [操作密码] from [操作人员]").toString()));

        ListWindow& list = *modules->registers().jsrxx;
        list.show();
        list.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&list));
        auto* exit = list.findChild<QToolButton*>("SpeedButton6");
        exit->setFocus();
        QCOMPARE(QApplication::focusWidget(), exit);
        QTest::keyClick(exit, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(!list.isVisible());
        QCOMPARE(a.t.messages.texts(), QStringList{"密码已更改！"});
    }
};

// Every window fits the screen it is shown on, whatever the desktop's scale (the tests
// app_scale_* run this on a 1366 x 768 screen at 125 %, 150 % and 200 %): it lies within the
// screen, and each of its buttons can be reached: in view, in a
// scrolling area, or behind its toolbar's extension button, and never squeezed below its size.
// (The window's frame is the window manager's; offscreen it is a pixel wide.)
class WindowsFitTest : public QObject {
    Q_OBJECT
private slots:
    void everyButtonCanBeReached() {
        language::useChinese(*qApp);
        ShellApp a;
        const auto modules = installModules(a.shell);
        modules->makeAll();
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        QStringList wrong;
        for (QWidget* w : a.shell.windows()) {
            if (qobject_cast<TmainForm*>(w))
                w->showMaximized();
            else
                w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            if (!room.contains(w->geometry()))
                wrong << QStringLiteral("%1: %2 x %3 at (%4, %5) on a screen of %6 x %7")
                             .arg(nameOf(w))
                             .arg(w->width())
                             .arg(w->height())
                             .arg(w->x())
                             .arg(w->y())
                             .arg(room.width())
                             .arg(room.height());
            // Nothing of the window is left outside its layout (laid over the rest at its corner).
            for (QWidget* c : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                if (!c->isWindow() && c->isVisibleTo(w) && w->layout() && !inLayout(w->layout(), c))
                    wrong << QStringLiteral("%1: %2 outside the layout").arg(nameOf(w), nameOf(c));
            for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
                if (qobject_cast<QTabBar*>(b->parentWidget()) || b->objectName() == "qt_toolbar_ext_button" ||
                    qobject_cast<QLineEdit*>(b->parentWidget()))
                    continue;
                if (const QString why = unreachable(w, b); !why.isEmpty())
                    wrong << QStringLiteral("%1: %2 %3").arg(nameOf(w), nameOf(b), why);
            }
            w->hide();
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));
    }

private:
    static bool inLayout(QLayout* l, QWidget* w) {
        if (l->menuBar() == w) return true;
        for (int i = 0; i < l->count(); ++i) {
            QLayoutItem* it = l->itemAt(i);
            if (it->widget() == w || (it->layout() && inLayout(it->layout(), w))) return true;
        }
        return false;
    }
    // Why an operator could not press the button; empty when they can.
    static QString unreachable(QWidget* window, QAbstractButton* b) {
        if (auto* bar = qobject_cast<QToolBar*>(b->parentWidget()); bar && !b->isVisible()) {
            auto* more = bar->findChild<QToolButton*>("qt_toolbar_ext_button");
            return more && more->isVisible() && window->rect().contains(placeIn(window, more))
                       ? QString()
                       : QStringLiteral("hidden, no way to it");
        }
        if (!b->isVisibleTo(window)) return {};
        if (b->width() < b->minimumSizeHint().width() || b->height() < b->minimumSizeHint().height())
            return QStringLiteral("squeezed to %1 x %2").arg(b->width()).arg(b->height());
        for (QWidget* p = b->parentWidget(); p && p != window; p = p->parentWidget())
            if (auto* area = qobject_cast<QAbstractScrollArea*>(p->parentWidget());
                area && p == area->viewport())
                return area->viewport()->width() > 0 && area->viewport()->height() > 0 &&
                               window->rect().contains(placeIn(window, area))
                           ? QString()
                           : QStringLiteral("in a scrolling area out of view");
        return window->rect().contains(placeIn(window, b)) ? QString() : QStringLiteral("out of the window");
    }
};

TAZUVE_TEST(EveryWindowTest)
TAZUVE_TEST(WindowsFitTest)
#include "tst_every_window.moc"
