#include "ui/PreviewWindowHost.h"

#include "printing/TKeltPreview.h"
#include "ui/Messages.h"
#include "ui/ModalHost.h"
#include "ui/ProgressHost.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace {

// Closes a preview when the window it was opened from is hidden (closed, not minimised).
class ClosesWithOwner : public QObject {
public:
    ClosesWithOwner(QWidget* owner, TKeltPreview* preview) : QObject(preview), preview_(preview) {
        owner->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide && !e->spontaneous() && preview_) preview_->close();
        return false;
    }

private:
    QPointer<TKeltPreview> preview_;
};

} // namespace

void WindowPreviewHost::previewThen(const PageStore& pages, std::function<void()> afterClosed) {
    TKeltPreview::Services services;
    services.runDialog = [this](QDialog& d) { return modal_.exec(d); };
    services.hint = [this](const QString& text) { messages_.hint(text); };
    if (progress)
        services.longWork = [host = progress](const QString& text,
                                              const std::function<void(Progress&)>& work) {
            host->run({QStringLiteral("打印"), text, false}, work);
        };
    // A window opened while a module window is modal must belong to it, or it could not be used.
    QWidget* owner = QApplication::activeModalWidget();
    auto* window = new TKeltPreview(pages, services, owner);
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (owner) new ClosesWithOwner(owner, window);
    // What follows comes once the window is gone from the screen, not over it while it closes.
    if (afterClosed)
        QObject::connect(window, &TKeltPreview::closed, qApp,
                         [afterClosed] { QTimer::singleShot(0, qApp, afterClosed); });
    window->open();
    // In front of the window that asked for it, and the one the keys go to.
    window->raise();
    window->activateWindow();
    if (onShown) onShown(*window);
}
