#pragma once

#include "printing/PageStore.h"

#include <functional>
#include <utility>

// Where laid-out pages go to be seen and printed. The program opens a fresh preview window per
// request and returns at once, so that the window that asked stays free to close and its module
// to open again; tests capture the pages instead.
class PreviewHost {
public:
    virtual ~PreviewHost() = default;
    virtual void preview(const PageStore& pages) = 0;
    // The same; afterClosed runs once the operator has closed the preview (at once where nothing
    // is shown), for what comes after a printed receipt.
    virtual void previewThen(const PageStore& pages, std::function<void()> afterClosed) {
        preview(pages);
        if (afterClosed) afterClosed();
    }
};

class CapturingPreviewHost : public PreviewHost {
public:
    void preview(const PageStore& pages) override { captured.append(pages); }
    // With holdOpen, what follows a closing waits for closeAll(), as if the operator still looked.
    void previewThen(const PageStore& pages, std::function<void()> afterClosed) override {
        preview(pages);
        if (!afterClosed) return;
        if (holdOpen)
            pending.append(std::move(afterClosed));
        else
            afterClosed();
    }
    void closeAll() {
        const QList<std::function<void()>> due = std::exchange(pending, {});
        for (const auto& f : due)
            f();
    }
    QList<PageStore> captured;
    bool holdOpen = false;
    QList<std::function<void()>> pending;
};
