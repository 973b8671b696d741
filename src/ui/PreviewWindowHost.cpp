#include "ui/PreviewWindowHost.h"

#include "printing/TKeltPreview.h"
#include "ui/Messages.h"
#include "ui/ModalHost.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>

void WindowPreviewHost::preview(const PageStore& pages) {
    TKeltPreview::Services services;
    services.runDialog = [this](QDialog& d) { return modal_.exec(d); };
    services.hint = [this](const QString& text) { messages_.hint(text); };
    // A window opened while a module window is modal must belong to it, or it could not be used.
    QPointer<TKeltPreview> window = new TKeltPreview(pages, services, QApplication::activeModalWidget());
    QEventLoop loop;
    bool closed = false;
    QObject::connect(window, &TKeltPreview::closed, &loop, [&] {
        closed = true;
        loop.quit();
    });
    QObject::connect(window, &QObject::destroyed, &loop, [&] {
        closed = true;
        loop.quit();
    });
    window->open();
    if (onShown) onShown(*window);
    if (!closed) loop.exec();
    delete window.data();
}
