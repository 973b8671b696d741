#pragma once

#include "printing/PageStore.h"

// Where laid-out pages go to be seen and printed. The program opens a fresh preview window per
// request and returns when it is closed; tests capture the pages instead.
class PreviewHost {
public:
    virtual ~PreviewHost() = default;
    virtual void preview(const PageStore& pages) = 0;
};

class CapturingPreviewHost : public PreviewHost {
public:
    void preview(const PageStore& pages) override { captured.append(pages); }
    QList<PageStore> captured;
};
