#include "ui/WindowRules.h"

#include "ui/Accessibility.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <QtMath>

namespace windowrules {
namespace {

// The scrolling area a window's content moves into: no frame of its own, as tall and wide as the
// content wants when there is room, as small as a few lines when there is not.
class FitArea : public QScrollArea {
public:
    explicit FitArea(QWidget* parent) : QScrollArea(parent) {
        setObjectName(QStringLiteral("fitArea"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setFocusPolicy(Qt::NoFocus);
    }
    QSize sizeHint() const override {
        const QSize content = widget() ? widget()->sizeHint() : QSize(0, 0);
        return content + QSize(2 * frameWidth(), 2 * frameWidth());
    }
    QSize minimumSizeHint() const override {
        const int scroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        return QSize(8 * scroll, 4 * scroll);
    }
};

// Room the window manager takes around a window: what it took last time, before the first
// showing that of a common title bar and border.
QMargins frameOf(QWidget* window) {
    if (QWindow* handle = window->windowHandle()) {
        const QMargins m = handle->frameMargins();
        if (!m.isNull()) return m;
    }
    const qreal ratio = window->devicePixelRatioF() > 0 ? window->devicePixelRatioF() : 1.0;
    auto px = [ratio](int device) { return qCeil(device / ratio); };
    return QMargins(px(4), px(30), px(4), px(4));
}

// A row of push buttons (and the room between them): stays at the foot, out of the scrolling.
bool isButtonRow(QLayoutItem* item) {
    QLayout* row = item ? item->layout() : nullptr;
    if (!row) return false;
    bool anyButton = false;
    for (int i = 0; i < row->count(); ++i) {
        QLayoutItem* it = row->itemAt(i);
        if (it->spacerItem()) continue;
        if (!qobject_cast<QPushButton*>(it->widget())) return false;
        anyButton = true;
    }
    return anyButton;
}

// The row of buttons at the window's foot: the last item of a column that ends the window's
// layout (directly, or as the last of its columns).
QLayout* footRow(QLayout* l) {
    if (!l || l->count() == 0) return nullptr;
    QLayoutItem* last = l->itemAt(l->count() - 1);
    auto* box = qobject_cast<QBoxLayout*>(l);
    if (box && box->direction() == QBoxLayout::TopToBottom && l->count() > 1 && isButtonRow(last))
        return last->layout();
    return footRow(last->layout());
}

QLayout* takeOut(QLayout* from, QLayout* row) {
    // Without a row there is nothing to take out (a widget's item has no layout either).
    if (!row) return nullptr;
    for (int i = 0; i < from->count(); ++i) {
        QLayoutItem* it = from->itemAt(i);
        if (it->layout() == row) return from->takeAt(i)->layout();
        if (it->layout())
            if (QLayout* found = takeOut(it->layout(), row)) return found;
    }
    return nullptr;
}

// Moves what the window's box layout holds into a scrolling area, which takes its place in the
// same layout (the layout stays the window's, so that code holding it still works on it); the
// row of buttons at the foot goes below the area, in view.
bool scrollContent(QWidget* window) {
    auto* top = qobject_cast<QBoxLayout*>(window->layout());
    if (!top || window->findChild<FitArea*>(QString(), Qt::FindDirectChildrenOnly)) return false;
    QLayout* foot = takeOut(top, footRow(top));

    auto* area = new FitArea(window);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("fitContent"));
    auto* inner = new QBoxLayout(top->direction(), content);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(top->spacing());
    while (top->count() > 0) {
        const int stretch = top->stretch(0);
        QLayoutItem* item = top->takeAt(0);
        if (QWidget* w = item->widget()) {
            inner->addWidget(w, stretch, item->alignment());
            delete item;
        } else if (QLayout* l = item->layout()) {
            inner->addLayout(l, stretch);
        } else {
            inner->addItem(item);
            inner->setStretch(inner->count() - 1, stretch);
        }
    }
    area->setWidget(content);
    auto* column = new QVBoxLayout;
    column->setSpacing(top->spacing() >= 0 ? top->spacing() : 6);
    column->addWidget(area, 1);
    if (foot) column->addLayout(foot);
    top->addLayout(column, 1);
    top->setSizeConstraint(QLayout::SetDefaultConstraint);
    return true;
}

// A window given a place is kept inside the room; one without is placed by the window manager,
// which keeps it on the screen.
void placeInside(QWidget* window, const QRect& room) {
    if (!window->testAttribute(Qt::WA_Moved)) return;
    QRect g = window->geometry();
    if (g.right() > room.right()) g.moveRight(room.right());
    if (g.bottom() > room.bottom()) g.moveBottom(room.bottom());
    if (g.left() < room.left()) g.moveLeft(room.left());
    if (g.top() < room.top()) g.moveTop(room.top());
    if (g.topLeft() != window->pos()) window->move(g.topLeft());
}

// Our own windows, not Qt's dialogs (message boxes, file and print dialogs), which lay
// themselves out.
bool isOwn(const QWidget* window) {
    return !QByteArray(window->metaObject()->className()).startsWith('Q');
}

class Rules : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) return pressButton(o, static_cast<QKeyEvent*>(e));
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            const Qt::WindowType type = w->windowType();
            if (w->isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen &&
                !e->spontaneous())
                fitToScreen(w);
        }
        return false;
    }

private:
    static bool pressButton(QObject* o, QKeyEvent* k) {
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return false;
        if (k->modifiers() & ~Qt::KeypadModifier) return false;
        if (!qobject_cast<QPushButton*>(o) && !qobject_cast<QToolButton*>(o)) return false;
        auto* b = static_cast<QAbstractButton*>(o);
        if (!b->hasFocus() || !b->isEnabled() || !b->isVisible()) return false;
        b->click();
        return true;
    }
};

} // namespace

void install() {
    static Rules* rules = nullptr;
    if (rules || !qApp) return;
    rules = new Rules(qApp);
    qApp->installEventFilter(rules);
    accessibility::install();
}

void fitToScreen(QWidget* window) {
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QMargins frame = frameOf(window);
    const QRect room = screen->availableGeometry().marginsRemoved(frame);
    QLayout* layout = window->layout();
    const bool fixed = layout && layout->sizeConstraint() == QLayout::SetFixedSize;
    const QSize wanted = fixed ? layout->totalSizeHint() : window->size();
    const QSize least = fixed ? wanted : window->minimumSizeHint().expandedTo(window->minimumSize());
    if (wanted.width() <= room.width() && wanted.height() <= room.height()) {
        placeInside(window, room);
        return;
    }
    if (least.width() > room.width() || least.height() > room.height()) {
        if (!isOwn(window) || !scrollContent(window)) {
            placeInside(window, room);
            return;
        }
        // The sizes a fixed layout set are the window's no more.
        window->setMinimumSize(0, 0);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        layout->activate();
    }
    // Room for the scroll bar that the cut side brings.
    QSize size = wanted;
    const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (size.height() > room.height()) size.rwidth() += bar;
    if (size.width() > room.width()) size.rheight() += bar;
    size = size.boundedTo(room.size());
    if (fixed)
        window->setFixedSize(size);
    else
        window->resize(size);
    placeInside(window, room);
}

} // namespace windowrules
