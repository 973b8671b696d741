#pragma once

#include "core/Money.h"
#include "printing/PageStore.h"

#include <QList>
#include <optional>

struct AppContext;
struct Booking;
class DMForm;
class Dataset;
class Messages;

// What one fee receipt shows. It is filled from the fee window's boxes ("打印", "收费") or from a
// stored booking ("重打单据"); either way it prints through the same layout.
struct Receipt {
    QString kindergarten;
    QString date; // as printed: the date box's text, or a stored date as yyyy-mm-dd
    QString name;
    QList<Money> items; // the ten fee items
    Money refund;
    Money total; // printed as given, never recomputed from the items
    // The booking's receipt number (No.2024000123) at the top right; empty for a receipt printed
    // without saving, or for a booking made before receipts were numbered.
    QString number = {};
    // A receipt printed again: marked "（补打）" at the top left.
    bool reprint = false;

    // A stored booking's receipt: its own total and date.
    static Receipt of(const Booking& b, const QString& kindergarten);
    // A stored booking's receipt printed again: with its number, marked. Throws DbError.
    static Receipt again(DMForm& dm, const Dataset& row, const QString& kindergarten);
};

// The receipt "幼儿收退费报表": the kindergarten's own form on a page of 210 × 93 mm with 10 mm
// margins; the frame runs from "今收到" to the signature row.
struct TyestfreportForm {
    static QString caption() { return QStringLiteral("幼儿收退费报表"); }
    // The page; nothing, with the refusal of the amount in capitals in *refusal, when the total
    // cannot be written in capitals.
    static std::optional<PageStore> layout(const Receipt& r, QString* refusal = nullptr);
};

namespace receipts {

// The receipt's page; a refusal of the amount in capitals is shown and gives nothing.
std::optional<PageStore> prepare(Messages& messages, const Receipt& r);
// Prepares the receipt and shows it in the print preview; false when it was refused.
bool print(AppContext& ctx, const Receipt& r);

} // namespace receipts
