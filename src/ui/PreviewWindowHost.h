#pragma once

#include "printing/PreviewHost.h"

#include <functional>

class Messages;
class ModalHost;
class TKeltPreview;

// The program's preview: a fresh TKeltPreview for every request, opened maximised; the request
// returns when that window is closed, while the rest of the interface keeps working. The window
// is freed before preview() returns.
class WindowPreviewHost : public PreviewHost {
public:
    WindowPreviewHost(Messages& messages, ModalHost& modal) : messages_(messages), modal_(modal) {}

    void preview(const PageStore& pages) override;

    // Called with each window once it is shown (tests drive and close it from here).
    std::function<void(TKeltPreview&)> onShown;

private:
    Messages& messages_;
    ModalHost& modal_;
};
