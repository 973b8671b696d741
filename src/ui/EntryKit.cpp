#include "ui/EntryKit.h"

#include "ui/CurrencyEdit.h"
#include "ui/DateEdit.h"
#include "ui/Messages.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

namespace entry {
namespace {

class EnterAsTab : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)) return false;
        if (auto* cb = qobject_cast<QComboBox*>(w); cb && cb->view() && cb->view()->isVisible()) return false;
        if (QWidget* top = w->window()) {
            QWidget* next = w->nextInFocusChain();
            while (next && next != w &&
                   (!next->isEnabled() || !next->isVisible() || next->focusPolicy() == Qt::NoFocus ||
                    !top->isAncestorOf(next)))
                next = next->nextInFocusChain();
            if (next && next != w) next->setFocus(Qt::TabFocusReason);
        }
        return true;
    }
};

class Highlight : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w) return false;
        if (e->type() == QEvent::FocusIn) {
            QPalette p = w->palette();
            p.setColor(QPalette::Base, QColor(0, 255, 255));
            p.setColor(QPalette::Text, QColor(0, 0, 255));
            w->setPalette(p);
        } else if (e->type() == QEvent::FocusOut) {
            apply(w);
        }
        return false;
    }
    static void apply(QWidget* w) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, w->window()->palette().color(QPalette::Window).lighter(104));
        p.setColor(QPalette::Text, Qt::black);
        w->setPalette(p);
    }
};

bool isInput(QWidget* w) {
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
           qobject_cast<QTextEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QCheckBox*>(w) ||
           qobject_cast<QRadioButton*>(w);
}

} // namespace

void installEnterAsTab(QWidget* window) {
    auto* f = new EnterAsTab(window);
    for (QWidget* w : window->findChildren<QWidget*>())
        if (isInput(w) && !qobject_cast<QLineEdit*>(w->parentWidget())) w->installEventFilter(f);
}

void installHighlight(QWidget* window) {
    auto* f = new Highlight(window);
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)) {
            if (qobject_cast<QComboBox*>(w->parentWidget())) continue;
            w->installEventFilter(f);
            Highlight::apply(w);
        }
    }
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

bool checkDate(Messages& messages, DateEdit* edit, const QString& caption) {
    if (edit->isValidInput()) return true;
    QString c = caption;
    c.remove(QChar(0xFF1A)).remove(QLatin1Char(':'));
    messages.hint(
        QStringLiteral("“%1”不是有效的日期，请按“年-月-日”（如 2024-05-17）输入！").arg(c.trimmed()));
    edit->setFocus();
    return false;
}

bool checkAmount(Messages& messages, CurrencyEdit* edit, const QString& caption) {
    if (edit->isValidInput()) return true;
    QString c = caption;
    c.remove(QChar(0xFF1A)).remove(QLatin1Char(':'));
    messages.hint(QStringLiteral("“%1”不是有效的金额！").arg(c.trimmed()));
    edit->setFocus();
    return false;
}

} // namespace entry
