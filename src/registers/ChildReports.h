#pragma once

#include "printing/PageStore.h"
#include "printing/Report.h"

#include <QImage>
#include <QString>

struct AppContext;
class Dataset;

// The children basic report: a list of the children the register shows, in its order.
class TyejbqkreportForm {
public:
    explicit TyejbqkreportForm(AppContext& ctx) : ctx_(ctx) {}

    // The print-date label, set by the register before previewing.
    QString QRLabel2;

    Report QuickRep1() const;
    PageStore layout(const Dataset& rows) const;
    // Hands the pages over the dataset's visible rows to the print preview.
    void QuickRep1Preview(const Dataset& rows);

private:
    AppContext& ctx_;
};

// What the child record card prints: the editor's values at the moment of printing.
struct ChildCard {
    QString xh, xm, xb, mz, jtzz, zzdh, csny, rxny, fqxm, fqdw, mqxm, mqdw, fqdh, mqdh, bjmc, jsr, py, sfbz,
        bz;
    QImage photo; // null when the editor shows no picture
};

// The child record card: one free-form page describing one child.
class TyezlkreportForm {
public:
    explicit TyezlkreportForm(AppContext& ctx) : ctx_(ctx) {}

    ChildCard values;

    PageStore layout() const;
    void QuickRep1Preview();

private:
    AppContext& ctx_;
};
