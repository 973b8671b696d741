// Loaded into the installed program by Qt itself (QT_QPA_GENERIC_PLUGINS=tazuvesigninprobe), so that the
// package test can watch an unmodified program start: it prints every message box and closes it, and
// once the sign-in window has been painted it prints its title and operators and ends the run the
// ordinary way. A start that shows nothing ends after a minute. At the sign-in window it also loads
// the charts module from beside the program, as the charts window would, and has it draw a chart.
#include "accounts/ChartDrawing.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGenericPlugin>
#include <QLibrary>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QString chartsModule() {
    QLibrary library(QCoreApplication::applicationDirPath() + QStringLiteral("/tazuvell-charts.so"));
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library.load()) return library.errorString();
    const auto entry =
        reinterpret_cast<yearcharts::ChartDrawingEntry>(library.resolve(yearcharts::kChartDrawingEntry));
    if (!entry) return QStringLiteral("no entry");
    const std::unique_ptr<yearcharts::ChartDrawing> drawing(entry(yearcharts::kChartDrawingVersion));
    if (!drawing) return QStringLiteral("another version");
    yearcharts::Chart chart;
    chart.title = QStringLiteral("probe");
    chart.categories = {QStringLiteral("1月"), QStringLiteral("2月")};
    chart.bars = {{QStringLiteral("收入"), Qt::darkGreen, {1, 2}, {}}};
    const QImage picture = drawing->render({chart}, {1}, QSizeF(40, 30), 96);
    int inked = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            inked += picture.pixelColor(x, y).lightness() < 200 ? 1 : 0;
    return inked > 50 ? QStringLiteral("drawn") : QStringLiteral("blank");
}

class Probe : public QObject {
public:
    Probe() {
        qApp->installEventFilter(this);
        QTimer::singleShot(60000, qApp, [] {
            say(QStringLiteral("probe: nothing shown within a minute"));
            std::_Exit(3);
        });
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (!o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        if (e->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                say(QStringLiteral("message: %1: %2").arg(box->windowTitle(), box->text()));
                QTimer::singleShot(0, box, [box] { box->done(0); });
            }
        } else if (e->type() == QEvent::Paint && !done_ && w->isWindow() &&
                   w->objectName() == QLatin1String("TLoginForm")) {
            done_ = true;
            QTimer::singleShot(0, w, [w] {
                QStringList operators;
                if (auto* list = w->findChild<QComboBox*>(QStringLiteral("ComboBox1")))
                    for (int i = 0; i < list->count(); ++i)
                        operators << list->itemText(i);
                say(QStringLiteral("sign-in window: %1 | %2").arg(w->windowTitle(), operators.join(',')));
                say(QStringLiteral("charts module: ") + chartsModule());
                w->close();
            });
        }
        return false;
    }

private:
    bool done_ = false;
};

} // namespace

class SignInProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "probe.json")
public:
    QObject* create(const QString&, const QString&) override { return new Probe; }
};

#include "SignInProbe.moc"
