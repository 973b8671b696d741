#include "ui/EntryKit.h"

#include "ui/CurrencyEdit.h"
#include "ui/DateEdit.h"
#include "ui/Messages.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>

namespace entry {
namespace {

// The field a widget belongs to: an editable list's own line is part of the list.
QWidget* fieldOf(QWidget* w) {
    if (auto* cb = qobject_cast<QComboBox*>(w->parentWidget()); cb && cb->lineEdit() == w) return cb;
    return w;
}

// The control Tab would go to from field: the next one in the focus order that takes the focus
// by Tab, is shown and enabled, and is not a part of field itself.
QWidget* nextControl(QWidget* field) {
    QWidget* top = field->window();
    for (QWidget* next = field->nextInFocusChain(); next && next != field; next = next->nextInFocusChain()) {
        QWidget* target = next;
        while (target->focusProxy())
            target = target->focusProxy();
        if (target == field || field->isAncestorOf(next) || !top->isAncestorOf(next)) continue;
        if (!next->isEnabled() || !next->isVisible() || !(next->focusPolicy() & Qt::TabFocus)) continue;
        return next;
    }
    return nullptr;
}

class EnterAsTab : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)) return false;
        QWidget* field = fieldOf(w);
        if (auto* cb = qobject_cast<QComboBox*>(field); cb && cb->view() && cb->view()->isVisible())
            return false;
        if (QWidget* next = nextControl(field)) next->setFocus(Qt::TabFocusReason);
        return true;
    }
};

// The focused field aqua with blue text, the others plain. A pick list is drawn in its button
// colours, an editable one in those of its line: both are set.
class Highlight : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w) return false;
        if (e->type() == QEvent::FocusIn)
            paint(w, QColor(0, 255, 255), QColor(0, 0, 255));
        else if (e->type() == QEvent::FocusOut)
            apply(w);
        return false;
    }
    static void apply(QWidget* w) {
        paint(w, w->window()->palette().color(QPalette::Window).lighter(104), Qt::black);
    }
    static void paint(QWidget* w, const QColor& background, const QColor& text) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, background);
        p.setColor(QPalette::Text, text);
        auto* cb = qobject_cast<QComboBox*>(w);
        if (cb) {
            p.setColor(QPalette::Button, background);
            p.setColor(QPalette::ButtonText, text);
        }
        w->setPalette(p);
        if (cb && cb->lineEdit()) cb->lineEdit()->setPalette(p);
    }
};

bool isInput(QWidget* w) {
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
           qobject_cast<QTextEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QCheckBox*>(w) ||
           qobject_cast<QRadioButton*>(w);
}

// The controls below a widget in reading order (see installFocusOrder). A control is what Tab
// stops at; what lies inside one (a pick list's line, a spin box's text) belongs to it.
class ReadingOrder {
public:
    QList<QWidget*> of(QWidget* window) {
        if (window->layout()) layout(window->layout());
        rest(window);
        return out_;
    }

private:
    static bool isControl(const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy(); }

    void widget(QWidget* w) {
        if (!w || w->isWindow() || seen_.contains(w)) return;
        seen_.insert(w);
        if (isControl(w)) {
            out_ << w;
            return;
        }
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            widget(tabs->tabBar());
            for (int i = 0; i < tabs->count(); ++i)
                widget(tabs->widget(i));
        } else if (auto* area = qobject_cast<QScrollArea*>(w)) {
            widget(area->widget());
        } else if (w->layout()) {
            layout(w->layout());
        }
        rest(w);
    }

    void layout(QLayout* l) {
        struct Placed {
            int row, column;
            QLayoutItem* item;
        };
        QList<Placed> items;
        auto* grid = qobject_cast<QGridLayout*>(l);
        auto* form = qobject_cast<QFormLayout*>(l);
        auto* box = qobject_cast<QBoxLayout*>(l);
        const bool backwards = box && (box->direction() == QBoxLayout::RightToLeft ||
                                       box->direction() == QBoxLayout::BottomToTop);
        for (int i = 0; i < l->count(); ++i) {
            int row = i, column = 0, rowSpan = 1, columnSpan = 1;
            if (grid) {
                grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            } else if (form) {
                QFormLayout::ItemRole role;
                form->getItemPosition(i, &row, &role);
                column = role == QFormLayout::LabelRole ? 0 : 1;
            } else if (backwards) {
                row = l->count() - 1 - i;
            }
            items.append({row, column, l->itemAt(i)});
        }
        std::stable_sort(items.begin(), items.end(), [](const Placed& a, const Placed& b) {
            return a.row != b.row ? a.row < b.row : a.column < b.column;
        });
        for (const Placed& p : items) {
            if (QWidget* w = p.item->widget())
                widget(w);
            else if (QLayout* inner = p.item->layout())
                layout(inner);
        }
    }

    // Children that no layout places, by where they stand.
    void rest(QWidget* parent) {
        QList<QWidget*> left;
        for (QWidget* c : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!c->isWindow() && !seen_.contains(c)) left << c;
        std::stable_sort(left.begin(), left.end(), [](QWidget* a, QWidget* b) {
            return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
        });
        for (QWidget* c : left)
            widget(c);
    }

    QList<QWidget*> out_;
    QSet<QWidget*> seen_;
};

class FocusOrder : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o == parent()) orderFocus(static_cast<QWidget*>(o));
        return false;
    }
};

} // namespace

void orderFocus(QWidget* window) {
    const QList<QWidget*> order = ReadingOrder().of(window);
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void installFocusOrder(QWidget* window) {
    constexpr const char* kOrdered = "entryFocusOrder";
    if (window->property(kOrdered).toBool()) return;
    window->setProperty(kOrdered, true);
    window->installEventFilter(new FocusOrder(window));
}

void installEnterAsTab(QWidget* window) {
    installFocusOrder(window);
    auto* f = new EnterAsTab(window);
    for (QWidget* w : window->findChildren<QWidget*>())
        if (isInput(w) && !qobject_cast<QLineEdit*>(w->parentWidget())) w->installEventFilter(f);
}

void installHighlight(QWidget* window) {
    auto* f = new Highlight(window);
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
            qobject_cast<QComboBox*>(w)) {
            if (qobject_cast<QComboBox*>(w->parentWidget())) continue;
            w->installEventFilter(f);
            Highlight::apply(w);
        }
    }
}

void selectStored(QComboBox* box, const QString& text) {
    // Entries put in for an earlier record's stored value go first.
    constexpr int kStoredRole = Qt::UserRole + 71;
    for (int i = box->count() - 1; i >= 0; --i)
        if (box->itemData(i, kStoredRole).toBool()) box->removeItem(i);
    if (text.isEmpty()) {
        box->setCurrentIndex(-1);
        if (box->isEditable()) box->setEditText(QString());
        return;
    }
    int i = box->findText(text, Qt::MatchExactly);
    if (i < 0 && box->isEditable()) {
        box->setCurrentIndex(-1);
        box->setEditText(text);
        return;
    }
    if (i < 0) {
        box->addItem(text);
        i = box->count() - 1;
        box->setItemData(i, true, kStoredRole);
        box->setItemData(i, QStringLiteral("已不在列表中的原有内容"), Qt::ToolTipRole);
    }
    box->setCurrentIndex(i);
}

void refill(QComboBox* box, const QStringList& entries) {
    const QString shown = box->currentText();
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(entries);
    selectStored(box, shown);
}

QComboBox* pickList(QWidget* parent, const char* name, const QStringList& entries) {
    auto* box = named(new QComboBox(parent), name);
    box->addItems(entries);
    box->setCurrentIndex(-1);
    return box;
}

QPlainTextEdit* memo(QWidget* parent, const char* name, int lines) {
    auto* m = named(new QPlainTextEdit(parent), name);
    m->setTabChangesFocus(true);
    m->setFixedHeight(m->fontMetrics().lineSpacing() * lines + 12);
    return m;
}

QToolButton* settingButton(QWidget* parent, const char* name, const QString& hint) {
    auto* b = named(new QToolButton(parent), name);
    b->setText(QStringLiteral("…"));
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

std::pair<QPushButton*, QPushButton*> okCancel(QWidget* window, bool okIsDefault) {
    QStyle* style = window->style();
    auto* ok =
        named(new QPushButton(style->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("确定"), window),
              "BitBtn1");
    auto* cancel = named(
        new QPushButton(style->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("取消"), window),
        "BitBtn2");
    if (okIsDefault)
        ok->setDefault(true);
    else
        ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    for (QPushButton* b : {ok, cancel})
        b->setMinimumWidth(90);
    return {ok, cancel};
}

namespace {
constexpr const char* kLimit = "entryLimit";
}

void setLimit(QWidget* box, int characters) {
    box->setProperty(kLimit, characters);
}

int limitOf(const QWidget* box) {
    const QVariant v = box->property(kLimit);
    if (v.isValid()) return v.toInt();
    return qobject_cast<const QLineEdit*>(box) ? 100 : 4000;
}

bool withinLimits(Messages& messages, QWidget* window) {
    for (QWidget* w : window->findChildren<QWidget*>()) {
        QString text;
        QWidget* box = w;
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (e->isReadOnly() || e->echoMode() != QLineEdit::Normal) continue;
            text = e->text();
            if (auto* cb = qobject_cast<QComboBox*>(w->parentWidget())) box = cb;
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
            if (m->isReadOnly()) continue;
            text = m->toPlainText();
        } else {
            continue;
        }
        const int limit = limitOf(box);
        const QString kept = text.trimmed();
        if (kept.size() <= limit) continue;
        QString caption = box->accessibleName();
        caption.remove(QChar(0xFF1A)).remove(QLatin1Char(':')).remove(QLatin1Char(' '));
        // The page holding the box comes to the front first.
        for (QWidget* p = box; p && p != window; p = p->parentWidget())
            if (auto* stack = qobject_cast<QStackedWidget*>(p->parentWidget())) stack->setCurrentWidget(p);
        messages.hint(QStringLiteral("“%1”最多可以输入 %2 个字，现在有 %3 个字，请删减后再保存。")
                          .arg(caption.isEmpty() ? QStringLiteral("文字") : caption)
                          .arg(limit)
                          .arg(kept.size()));
        box->setFocus();
        return false;
    }
    return true;
}

void passwordBox(QLineEdit* edit) {
    edit->setEchoMode(QLineEdit::Password);
    // The style's own mask is a bullet; operators are told their password shows as asterisks.
    edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

QLabel* caption(QLabel* label, QWidget* field) {
    label->setBuddy(field);
    QString name = label->text();
    name.remove(QLatin1Char('&'));
    field->setAccessibleName(name);
    return label;
}

namespace {
// A field's caption as a message names it: without the colon and the spaces that align it.
QString bareCaption(QString c) {
    c.remove(QChar(0xFF1A)).remove(QLatin1Char(':')).remove(QLatin1Char(' ')).remove(QChar(0x3000));
    return c;
}
} // namespace

bool checkDate(Messages& messages, DateEdit* edit, const QString& caption) {
    if (edit->isValidInput()) return true;
    messages.hint(QStringLiteral("“%1”不是有效的日期，请按“年-月-日”（如 2024-05-17）输入！")
                      .arg(bareCaption(caption)));
    edit->setFocus();
    return false;
}

bool checkRequiredDate(Messages& messages, DateEdit* edit, const QString& caption) {
    if (!edit->isEmpty()) return checkDate(messages, edit, caption);
    messages.hint(QStringLiteral("请输入%1（按“年-月-日”，如 2024-05-17）！").arg(bareCaption(caption)));
    edit->setFocus();
    return false;
}

bool checkAmount(Messages& messages, CurrencyEdit* edit, const QString& caption) {
    if (edit->isValidInput()) return true;
    messages.hint(QStringLiteral("“%1”不是有效的金额！").arg(bareCaption(caption)));
    edit->setFocus();
    return false;
}

} // namespace entry
