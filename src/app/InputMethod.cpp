#include "app/InputMethod.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QWidget>

namespace inputmethod {
namespace {

const char* const kProperty = "preferredInputMethod";

enum class Framework { None, Ibus, Fcitx5 };

Framework framework() {
    const QString hint =
        (qEnvironmentVariable("QT_IM_MODULE") + qEnvironmentVariable("XMODIFIERS")).toLower();
    const bool ibus = !QStandardPaths::findExecutable(QStringLiteral("ibus")).isEmpty();
    const bool fcitx5 = !QStandardPaths::findExecutable(QStringLiteral("fcitx5-remote")).isEmpty();
    if (hint.contains(QLatin1String("fcitx")) && fcitx5) return Framework::Fcitx5;
    if (hint.contains(QLatin1String("ibus")) && ibus) return Framework::Ibus;
    if (fcitx5) return Framework::Fcitx5;
    if (ibus) return Framework::Ibus;
    return Framework::None;
}

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(500);
        return {};
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

class FocusSwitch : public QObject {
public:
    FocusSwitch(Switch s, QObject* parent) : QObject(parent), switch_(std::move(s)) {
        setObjectName(QStringLiteral("inputMethodFocusSwitch"));
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusIn && switch_) {
            const QString name = o->property(kProperty).toString();
            if (!name.isEmpty()) switch_(name);
        }
        return false;
    }

private:
    Switch switch_;
};

} // namespace

QStringList parseIbusEngines(const QString& output) {
    // "language: Chinese" headers, then one "  name - description" line per engine.
    static const QRegularExpression line(QStringLiteral("^\\s+(\\S+)\\s+-\\s"));
    QStringList out;
    for (const QString& l : output.split(QLatin1Char('\n'))) {
        const auto m = line.match(l);
        if (m.hasMatch() && !out.contains(m.captured(1))) out << m.captured(1);
    }
    return out;
}

QStringList parseFcitx5Profile(const QString& profile) {
    static const QRegularExpression section(QStringLiteral("^\\[(.*)\\]$"));
    static const QRegularExpression name(QStringLiteral("^Name=(.*)$"));
    QStringList out;
    bool inItem = false;
    for (QString l : profile.split(QLatin1Char('\n'))) {
        l = l.trimmed();
        if (const auto m = section.match(l); m.hasMatch()) {
            inItem = m.captured(1).contains(QLatin1String("/Items/"));
            continue;
        }
        if (!inItem) continue;
        if (const auto m = name.match(l); m.hasMatch()) {
            const QString n = m.captured(1).trimmed();
            if (!n.isEmpty() && !out.contains(n)) out << n;
        }
    }
    return out;
}

QStringList installed() {
    switch (framework()) {
    case Framework::Ibus:
        return parseIbusEngines(run(QStringLiteral("ibus"), {QStringLiteral("list-engine")}));
    case Framework::Fcitx5: {
        QFile f(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                QStringLiteral("/fcitx5/profile"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return parseFcitx5Profile(QString::fromUtf8(f.readAll()));
    }
    case Framework::None:
        break;
    }
    return {};
}

Switch platformSwitch() {
    return [](const QString& name) {
        switch (framework()) {
        case Framework::Ibus:
            QProcess::startDetached(QStringLiteral("ibus"), {QStringLiteral("engine"), name});
            break;
        case Framework::Fcitx5:
            QProcess::startDetached(QStringLiteral("fcitx5-remote"), {QStringLiteral("-s"), name});
            break;
        case Framework::None:
            break;
        }
    };
}

const QHash<QString, QStringList>& chineseTextFields() {
    static const QHash<QString, QStringList> table = [] {
        auto edits = [](int from, int to) {
            QStringList l;
            for (int i = from; i <= to; ++i)
                l << QStringLiteral("Edit%1").arg(i);
            return l;
        };
        const QString memo1 = QStringLiteral("Memo1"), memo2 = QStringLiteral("Memo2");
        QHash<QString, QStringList> t;
        t.insert(QStringLiteral("TbjszForm"), edits(1, 2) << memo1);
        t.insert(QStringLiteral("TgzbzForm"), edits(1, 1));
        t.insert(QStringLiteral("TgzrysingleForm"), edits(1, 1));
        t.insert(QStringLiteral("TjddjsForm"), edits(1, 1) << memo1);
        t.insert(QStringLiteral("TjggzjlForm"), edits(1, 1));
        t.insert(QStringLiteral("TjggzsForm"), edits(1, 2) << memo1);
        t.insert(QStringLiteral("TjgzlForm"), edits(1, 12) << memo1 << memo2);
        t.insert(QStringLiteral("TjsrszForm"), edits(1, 3) << memo1);
        t.insert(QStringLiteral("TqtszsForm"), edits(1, 1) << memo1);
        t.insert(QStringLiteral("TrcgzForm"), edits(1, 1));
        t.insert(QStringLiteral("TrcgzsForm"), edits(1, 3) << memo1);
        t.insert(QStringLiteral("TsfbzszForm"), edits(1, 1));
        t.insert(QStringLiteral("TszxmForm"), edits(1, 1));
        t.insert(QStringLiteral("TuserinfoForm"), edits(1, 5));
        t.insert(QStringLiteral("TxsdacxForm"), edits(1, 12));
        t.insert(QStringLiteral("TyedaForm"), edits(1, 1));
        t.insert(QStringLiteral("TyedasForm"), edits(1, 11) << memo1);
        t.insert(QStringLiteral("TyesfForm"), edits(1, 1));
        t.insert(QStringLiteral("TyesfsForm"), edits(1, 2) << memo1);
        t.insert(QStringLiteral("TzfyjjlForm"), edits(1, 1));
        t.insert(QStringLiteral("TzfyjsForm"), QStringList{memo1});
        t.insert(QStringLiteral("TyetjjlForm"), edits(1, 1));
        t.insert(QStringLiteral("TyetjsForm"), edits(1, 2) + edits(9, 18) << memo1);
        return t;
    }();
    return table;
}

void applyInputMethod(QWidget* window, const QStringList& fieldObjectNames, const QString& name,
                      Switch switchTo) {
    if (!window) return;
    auto* filter = dynamic_cast<FocusSwitch*>(
        window->findChild<QObject*>(QStringLiteral("inputMethodFocusSwitch"), Qt::FindDirectChildrenOnly));
    if (!filter) filter = new FocusSwitch(std::move(switchTo), window);
    for (const QString& fieldName : fieldObjectNames) {
        // A window may own other windows as children; only its own fields count.
        QWidget* field = nullptr;
        for (QWidget* w : window->findChildren<QWidget*>(fieldName))
            if (w->window() == window) {
                field = w;
                break;
            }
        if (!field) continue;
        field->setProperty(kProperty, name);
        field->removeEventFilter(filter);
        field->installEventFilter(filter);
    }
}

void applyToWindows(const QList<QWidget*>& windows, const QString& name, Switch switchTo) {
    const auto& table = chineseTextFields();
    for (QWidget* w : windows) {
        if (!w) continue;
        const auto it = table.find(w->objectName());
        if (it != table.end()) applyInputMethod(w, *it, name, switchTo);
    }
}

QString preferredInputMethod(const QWidget* field) {
    return field ? field->property(kProperty).toString() : QString();
}

} // namespace inputmethod
