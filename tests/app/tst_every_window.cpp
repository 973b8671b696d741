#include "ShellFixture.h"
#include "TestMain.h"

#include "app/Modules.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>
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
};

TAZUVE_TEST(EveryWindowTest)
#include "tst_every_window.moc"
