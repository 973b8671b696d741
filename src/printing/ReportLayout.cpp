#include "printing/Report.h"

#include "data/Dataset.h"

// Placeholder until the banded engine lands: one page with the title.
PageStore layoutReport(const Report& report, const Dataset&) {
    PageStore s;
    s.title = report.title;
    Page p;
    PageItem t;
    t.text = report.title;
    t.role = QStringLiteral("title");
    t.rect = QRectF(10, 10, 190, 10);
    p.items << t;
    s.pages << p;
    return s;
}
