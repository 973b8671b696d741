#pragma once

#include "printing/PreviewHost.h"

#include <functional>

class Messages;
class ModalHost;
class ProgressHost;
class TKeltPreview;

// The program's preview: a fresh TKeltPreview for every request, opened maximised, and the
// request returns at once. A preview opened from a modal window belongs to it (so that it can be
// used while that window is modal) and closes with it; the window frees itself when closed.
class WindowPreviewHost : public PreviewHost {
public:
    WindowPreviewHost(Messages& messages, ModalHost& modal) : messages_(messages), modal_(modal) {}

    void preview(const PageStore& pages) override { previewThen(pages, {}); }
    void previewThen(const PageStore& pages, std::function<void()> afterClosed) override;

    // Called with each window once it is shown (tests drive and close it from here).
    std::function<void(TKeltPreview&)> onShown;
    // Where a print shows its progress; nowhere when not set.
    ProgressHost* progress = nullptr;

private:
    Messages& messages_;
    ModalHost& modal_;
};
