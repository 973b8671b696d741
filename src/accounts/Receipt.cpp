#include "accounts/Receipt.h"

#include "accounts/Fees.h"
#include "core/AmountInCapitals.h"
#include "core/Dates.h"
#include "data/BookItems.h"
#include "data/DMForm.h"
#include "data/ReceiptNumbers.h"
#include "printing/FreeLayout.h"
#include "printing/PagePainter.h"
#include "ui/AppContext.h"

Receipt Receipt::of(const Booking& b, const QString& kindergarten) {
    return {kindergarten, dates::toText(b.date), b.name, b.items, b.takenOff, b.total};
}

Receipt Receipt::again(DMForm& dm, const Dataset& row, const QString& kindergarten) {
    Receipt r = of(Booking::fromRow(row), kindergarten);
    r.number = receiptno::of(dm.mainADOC, row.field(QStringLiteral("编号")).toLongLong()).text();
    r.reprint = true;
    return r;
}

namespace {

// Geometry in mm: the printable area is 190 × 73 from (10, 10); four columns of caption and amount.
// An amount too wide for its cell (from ten million up) is set in smaller type, never clipped.
constexpr double kLeft = 10, kWidth = 190;
constexpr double kColumn = kWidth / 4;
constexpr double kCaption = 23, kAmount = 21;
constexpr double kFrameTop = 26, kRow = 8.5;
constexpr double kPt = 10.5;

double rowTop(int row) {
    return kFrameTop + 1 + row * kRow;
}
QRectF captionRect(int row, int col) {
    return {kLeft + col * kColumn + 1, rowTop(row), kCaption, kRow};
}
QRectF amountRect(int row, int col) {
    return {kLeft + col * kColumn + 1 + kCaption, rowTop(row), kAmount, kRow};
}

} // namespace

std::optional<PageStore> TyestfreportForm::layout(const Receipt& r, QString* refusal) {
    const AmountInCapitalsResult capital = AmountInCapitals(0, r.total);
    if (!capital.ok()) {
        if (refusal) *refusal = capital.error;
        return std::nullopt;
    }
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const QString label = QStringLiteral("label"), amount = QStringLiteral("amount");

    FreeLayout f(FreeLayout::receiptSize());
    f.text({kLeft, 10, kWidth, 9}, r.kindergarten + QStringLiteral("专用收据"), 16, true, Qt::AlignCenter)
        .role = QStringLiteral("title");
    // The number at the top right, the mark of a receipt printed again at the top left, both on
    // the title's line and clear of it.
    if (!r.number.isEmpty())
        f.text({kLeft + kWidth - 40, 10, 40, 9}, r.number, kPt, true, right).role = QStringLiteral("number");
    if (r.reprint)
        f.text({kLeft, 10, 30, 9}, QStringLiteral("（补打）"), kPt, true, left).role =
            QStringLiteral("reprint");
    // The date ends at the frame's right edge, its caption just before it.
    const double dateWidth = qMin(60.0, printing::textWidthMm(r.date, kPt, false) + 0.5);
    f.text({kLeft + kWidth - dateWidth - 30, 19.5, 30, 6}, QStringLiteral("日期："), kPt, false, right).role =
        label;
    f.text({kLeft + kWidth - dateWidth, 19.5, dateWidth, 6}, r.date, kPt, false, right).role =
        QStringLiteral("date");

    f.text({kLeft + 2, rowTop(0), kWidth - 4, kRow},
           QStringLiteral("今收到  ") + r.name + QStringLiteral("  交来："), kPt, false, left)
        .role = QStringLiteral("payer");

    // Items 1 to 8 on two rows, 9 and 10 on the third with the refund at the right.
    for (int i = 0; i < 10; ++i) {
        const int row = 1 + i / 4, col = i % 4;
        // The item's column name: shorter than the window's spaced caption.
        f.text(captionRect(row, col), bookitems::feeItems().at(i).column + QStringLiteral("："), kPt, false,
               right)
            .role = label;
        PageItem& v = f.fitLine(amountRect(row, col), r.items.value(i).toString(), kPt, false, right);
        v.role = amount;
        v.column = i;
    }
    const QRectF refundCaption = captionRect(3, 2).united(captionRect(3, 3));
    f.text(refundCaption, QStringLiteral("另：退还给该幼儿："), kPt, false, right).role = label;
    PageItem& refund = f.fitLine(amountRect(3, 3), r.refund.toString(), kPt, false, right);
    refund.role = amount;
    refund.column = 10;

    // The total, once in capitals and once as a number, set apart from the items by a rule.
    const double totalTop = rowTop(4) + 1;
    f.line({kLeft, totalTop - 0.5}, {kLeft + kWidth, totalTop - 0.5});
    f.text({kLeft + 2, totalTop, 26, kRow}, QStringLiteral("合计（大写）"), kPt, false, left).role = label;
    f.fitLine({kLeft + 28, totalTop, captionRect(4, 3).left() - kLeft - 28, kRow}, capital.text, kPt, true,
              left)
        .role = QStringLiteral("capitals");
    f.text(captionRect(4, 3).translated(0, 1), QStringLiteral("总计："), kPt, false, right).role = label;
    f.fitLine(amountRect(4, 3).translated(0, 1), r.total.toString(), kPt, true, right).role =
        QStringLiteral("total");

    const double signTop = totalTop + kRow + 1;
    f.line({kLeft, signTop - 0.5}, {kLeft + kWidth, signTop - 0.5});
    f.text({kLeft + 2, signTop, 40, kRow}, QStringLiteral("单位（盖章）"), kPt, false, left).role = label;
    f.text({kLeft + 2 * kColumn + 1, signTop, 40, kRow}, QStringLiteral("经手人："), kPt, false, left).role =
        label;
    f.text({kLeft + 3 * kColumn + 1, signTop, 40, kRow}, QStringLiteral("核准："), kPt, false, left).role =
        label;

    f.box({kLeft, kFrameTop, kWidth, signTop + kRow + 1 - kFrameTop}).role = QStringLiteral("frame");
    return f.store(caption());
}

namespace receipts {

std::optional<PageStore> prepare(Messages& messages, const Receipt& r) {
    QString refusal;
    std::optional<PageStore> pages = TyestfreportForm::layout(r, &refusal);
    if (!pages) messages.warning(QStringLiteral("提示信息"), refusal);
    return pages;
}

bool print(AppContext& ctx, const Receipt& r) {
    std::optional<PageStore> pages = prepare(ctx.messages, r);
    if (!pages) return false;
    ctx.preview.preview(*pages);
    return true;
}

} // namespace receipts
