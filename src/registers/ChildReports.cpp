#include "registers/ChildReports.h"

#include "data/Dataset.h"
#include "printing/FreeLayout.h"
#include "ui/AppContext.h"

Report TyejbqkreportForm::QuickRep1() {
    using F = ReportColumn::Format;
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    Report r;
    r.paper = Report::Paper::A4Portrait;
    r.title = QStringLiteral("幼儿基本情况");
    r.pageNumbers = false; // the list has no page footer
    r.columns = {
        {QStringLiteral("学号"), QStringLiteral("学号"), 18, left, F::Text},
        {QStringLiteral("姓名"), QStringLiteral("姓名"), 18, left, F::Text},
        {QStringLiteral("班级名称"), QStringLiteral("班级名称"), 20, left, F::Text},
        {QStringLiteral("性别"), QStringLiteral("性别"), 10, centre, F::Text},
        {QStringLiteral("月龄"), QStringLiteral("月龄"), 10, Qt::AlignRight | Qt::AlignVCenter, F::Integer},
        {QStringLiteral("出生年月"), QStringLiteral("出生年月"), 21, centre, F::Date},
        {QStringLiteral("入学年月"), QStringLiteral("入学年月"), 21, centre, F::Date},
        {QStringLiteral("家庭住址"), QStringLiteral("家庭住址"), 36, left, F::Text},
        {QStringLiteral("住宅电话"), QStringLiteral("住宅电话"), 30, left, F::Text},
    };
    return r;
}

namespace {

// Card geometry in mm: nine rows of caption/value pairs, the photo beside the first four.
constexpr double kLeft = 15, kWidth = 180, kTop = 36, kRow = 11, kFoot = 282;
constexpr double kCaption = 24, kValue = 48, kPhoto = 36;

} // namespace

PageStore TyezlkreportForm::layout() const {
    const ChildCard& v = values;
    FreeLayout f(FreeLayout::a4Portrait());
    f.text(QRectF(kLeft, 14, kWidth, 16), QStringLiteral("幼 儿 档 案 卡"), 22, true, Qt::AlignCenter).role =
        QStringLiteral("title");

    const QString rows[9][4] = {
        {QStringLiteral("学    号"), v.xh, QStringLiteral("姓    名"), v.xm},
        {QStringLiteral("性    别"), v.xb, QStringLiteral("民    族"), v.mz},
        {QStringLiteral("家庭住址"), v.jtzz, QStringLiteral("住宅电话"), v.zzdh},
        {QStringLiteral("出生年月"), v.csny, QStringLiteral("入学年月"), v.rxny},
        {QStringLiteral("父亲姓名"), v.fqxm, QStringLiteral("父亲单位"), v.fqdw},
        {QStringLiteral("母亲姓名"), v.mqxm, QStringLiteral("母亲单位"), v.mqdw},
        {QStringLiteral("父亲电话"), v.fqdh, QStringLiteral("母亲电话"), v.mqdh},
        {QStringLiteral("班级名称"), v.bjmc, QStringLiteral("介 绍 人"), v.jsr},
        {QStringLiteral("评    语"), v.py, QStringLiteral("收费标准"), v.sfbz},
    };
    const QString caption = QStringLiteral("caption"), value = QStringLiteral("value");
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    for (int i = 0; i < 9; ++i) {
        const double y = kTop + i * kRow;
        double x = kLeft;
        f.fitCell(QRectF(x, y, kCaption, kRow), rows[i][0], 11).role = caption;
        x += kCaption;
        // Values wrap and shrink to fit their cells: an address or a remark is printed whole.
        f.fitCell(QRectF(x, y, kValue, kRow), rows[i][1], 11, false, left).role = value;
        x += kValue;
        f.fitCell(QRectF(x, y, kCaption, kRow), rows[i][2], 11).role = caption;
        x += kCaption;
        // The first four rows leave room for the photo at the right edge.
        const double right = kLeft + kWidth - (i < 4 ? kPhoto : 0);
        f.fitCell(QRectF(x, y, right - x, kRow), rows[i][3], 11, false, left).role = value;
    }

    const QRectF photo(kLeft + kWidth - kPhoto, kTop, kPhoto, 4 * kRow);
    f.box(photo).role = QStringLiteral("photo");
    if (!v.photo.isNull()) {
        const QRectF inner = photo.adjusted(0.3, 0.3, -0.3, -0.3);
        // Stretched to the box: the painter keeps proportions, so hand it the box's own.
        const QImage stretched = v.photo.scaled(int(inner.width() * 12), int(inner.height() * 12),
                                                Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        f.image(inner, stretched).role = QStringLiteral("photo");
    }

    const double heading = kTop + 9 * kRow;
    f.fitCell(QRectF(kLeft, heading, kWidth, kRow), QStringLiteral("幼  儿  备  注"), 11).role = caption;
    const QRectF remark(kLeft, heading + kRow, kWidth, kFoot - heading - kRow);
    f.box(remark);
    f.fitText(remark.adjusted(3, 3, -3, -3), v.bz, 11, false, Qt::AlignLeft | Qt::AlignTop).role =
        QStringLiteral("remark");

    return f.store(QStringLiteral("幼儿资料卡"));
}

void TyezlkreportForm::QuickRep1Preview() {
    ctx_.preview.preview(layout());
}
