#pragma once

#include "printing/PageStore.h"
#include "printing/Report.h"

#include <QImage>
#include <QString>

struct AppContext;
class Dataset;

// The children basic report ("幼儿基本情况报表"): the children the register shows, in its order.
struct TyejbqkreportForm {
    static QString caption() { return QStringLiteral("幼儿基本情况报表"); }
    static Report QuickRep1();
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
