#include "app/Artwork.h"

#include <QFont>
#include <QFontMetricsF>
#include <QIconEngine>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QRadialGradient>

namespace artwork {
namespace {

QFont cjkFont(int pixelSize, bool bold) {
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// The program's name in large heavy type: the regular face drawn nine times over, around a circle
// of a pen's breadth, which reads as bold without loading the bold face (some 2 MiB of memory at
// start-up, for one line on the splash and the sign-in banner) and without tracing the outlines
// (a dozen milliseconds a picture). The nine go onto a layer of their own, so that a translucent
// colour is laid on once.
void drawTitle(QPainter& p, const QRectF& box, int pixelSize, const QColor& colour) {
    const QFont f = cjkFont(pixelSize, false);
    const QFontMetricsF m(f);
    const QString text = QStringLiteral("Vetrio幼儿园管理系统");
    const qreal r = pixelSize / 36.0;
    const QRect area = box.adjusted(-2 * r, -2 * r, 2 * r, 2 * r).toAlignedRect();
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter l(&layer);
        l.setRenderHint(QPainter::Antialiasing);
        l.setFont(f);
        l.setPen(QColor(colour.red(), colour.green(), colour.blue()));
        const QPointF at(box.left() - area.left(),
                         box.center().y() - area.top() + (m.ascent() - m.descent()) / 2);
        static constexpr qreal kRound[8][2] = {{1, 0},         {0.7071, 0.7071}, {0, 1},  {-0.7071, 0.7071},
                                               {-1, 0},        {-0.7071, -0.7071}, {0, -1}, {0.7071, -0.7071}};
        for (const auto& d : kRound)
            l.drawText(at + QPointF(d[0] * r, d[1] * r), text);
        l.drawText(at, text);
    }
    p.save();
    p.setOpacity(p.opacity() * colour.alphaF());
    p.drawImage(area.topLeft(), layer);
    p.restore();
}

void drawSun(QPainter& p, QPointF centre, qreal r) {
    QRadialGradient g(centre, r * 1.8);
    g.setColorAt(0, QColor(255, 236, 120));
    g.setColorAt(0.55, QColor(255, 200, 60, 200));
    g.setColorAt(1, QColor(255, 200, 60, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, r * 1.8, r * 1.8);
    p.setBrush(QColor(255, 214, 70));
    p.drawEllipse(centre, r, r);
}

void drawCloud(QPainter& p, QPointF at, qreal s) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawEllipse(at, 28 * s, 16 * s);
    p.drawEllipse(at + QPointF(-22 * s, 6 * s), 20 * s, 12 * s);
    p.drawEllipse(at + QPointF(24 * s, 6 * s), 22 * s, 12 * s);
}

// A small schoolhouse with a coloured roof, standing on baseline.
void drawHouse(QPainter& p, QPointF base, qreal s) {
    const QRectF body(base.x() - 60 * s, base.y() - 70 * s, 120 * s, 70 * s);
    p.setPen(QPen(QColor(150, 90, 40), 1.5 * s));
    p.setBrush(QColor(255, 246, 222));
    p.drawRect(body);
    QPainterPath roof;
    roof.moveTo(body.left() - 14 * s, body.top());
    roof.lineTo(body.center().x(), body.top() - 46 * s);
    roof.lineTo(body.right() + 14 * s, body.top());
    roof.closeSubpath();
    p.setBrush(QColor(232, 88, 70));
    p.drawPath(roof);
    p.setBrush(QColor(120, 190, 240));
    p.drawRect(QRectF(body.left() + 14 * s, body.top() + 16 * s, 24 * s, 20 * s));
    p.drawRect(QRectF(body.right() - 38 * s, body.top() + 16 * s, 24 * s, 20 * s));
    p.setBrush(QColor(190, 120, 60));
    p.drawRect(QRectF(body.center().x() - 13 * s, body.bottom() - 36 * s, 26 * s, 36 * s));
    p.setBrush(QColor(255, 214, 70));
    p.drawEllipse(QPointF(body.center().x(), body.top() - 20 * s), 8 * s, 8 * s);
}

void drawHills(QPainter& p, const QRectF& r) {
    QPainterPath back;
    back.moveTo(r.left(), r.bottom());
    back.lineTo(r.left(), r.top() + r.height() * 0.45);
    back.cubicTo(r.left() + r.width() * 0.25, r.top(), r.left() + r.width() * 0.55,
                 r.top() + r.height() * 0.7, r.right(), r.top() + r.height() * 0.25);
    back.lineTo(r.right(), r.bottom());
    back.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 210, 120));
    p.drawPath(back);
    QPainterPath front;
    front.moveTo(r.left(), r.bottom());
    front.lineTo(r.left(), r.top() + r.height() * 0.75);
    front.cubicTo(r.left() + r.width() * 0.4, r.top() + r.height() * 0.35, r.left() + r.width() * 0.7,
                  r.top() + r.height() * 0.9, r.right(), r.top() + r.height() * 0.6);
    front.lineTo(r.right(), r.bottom());
    front.closeSubpath();
    p.setBrush(QColor(110, 185, 90));
    p.drawPath(front);
}

} // namespace

void paintSplash(QPainter& p) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 228);
    sky.setColorAt(0, QColor(120, 190, 245));
    sky.setColorAt(1, QColor(215, 238, 255));
    p.fillRect(QRect(0, 0, 500, 228), sky);
    drawSun(p, QPointF(440, 52), 22);
    drawCloud(p, QPointF(90, 40), 0.9);
    drawCloud(p, QPointF(330, 30), 0.7);
    drawHills(p, QRectF(0, 150, 500, 78));
    drawHouse(p, QPointF(420, 196), 0.55);

    const QRectF titleBox(24, 64, 370, 50);
    drawTitle(p, titleBox.translated(2, 2), 34, QColor(255, 255, 255, 170));
    drawTitle(p, titleBox, 34, QColor(20, 70, 140));
    p.setFont(cjkFont(16, false));
    p.setPen(QColor(30, 80, 130));
    p.drawText(QRectF(26, 114, 370, 26), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("5.1版    幼儿 · 收费 · 教工 · 日常工作"));
    p.setFont(cjkFont(13, false));
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRectF(0, 200, 490, 24), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("正在启动，请稍候……"));
    p.setPen(QColor(60, 120, 180));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, 499, 227));
    p.restore();
}

QPixmap banner(const QSize& size) {
    // Drawn once while the start-up waits for the data file's key, and taken again by the sign-in
    // window that follows.
    const QString key = QStringLiteral("tazuvell-banner-%1x%2").arg(size.width()).arg(size.height());
    QPixmap pm;
    if (QPixmapCache::find(key, &pm)) return pm;
    pm = QPixmap(size);
    const qreal w = size.width(), h = size.height();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(120, 190, 245));
    sky.setColorAt(1, QColor(220, 240, 255));
    p.fillRect(pm.rect(), sky);
    drawSun(p, QPointF(w - 42, 30), 15);
    drawCloud(p, QPointF(w * 0.62, 22), 0.55);
    drawHills(p, QRectF(0, h * 0.72, w, h * 0.28));
    drawHouse(p, QPointF(w - 58, h - 8), 0.36);
    const QRectF titleBox(20, h * 0.16, w * 0.75, h * 0.42);
    drawTitle(p, titleBox.translated(2, 2), int(h * 0.3), QColor(255, 255, 255, 170));
    drawTitle(p, titleBox, int(h * 0.3), QColor(20, 70, 140));
    p.setFont(cjkFont(int(h * 0.14), false));
    p.setPen(QColor(30, 80, 130));
    p.drawText(QRectF(22, h * 0.56, w * 0.7, h * 0.2), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("5.1版  请选择操作人员并输入密码"));
    p.end();
    QPixmapCache::insert(key, pm);
    return pm;
}

QPixmap background(const QSize& size) {
    QPixmap pm(size);
    const qreal w = size.width(), h = size.height();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(170, 215, 250));
    sky.setColorAt(0.7, QColor(232, 245, 255));
    sky.setColorAt(1, QColor(240, 250, 240));
    p.fillRect(pm.rect(), sky);
    const qreal s = h / 640.0;
    drawSun(p, QPointF(w * 0.86, h * 0.16), 40 * s);
    drawCloud(p, QPointF(w * 0.18, h * 0.14), 1.6 * s);
    drawCloud(p, QPointF(w * 0.52, h * 0.10), 1.2 * s);
    drawHills(p, QRectF(0, h * 0.68, w, h * 0.32));
    drawHouse(p, QPointF(w * 0.78, h * 0.86), 1.5 * s);

    p.setFont(cjkFont(int(56 * s), true));
    const QRectF titleBox(w * 0.06, h * 0.30, w * 0.7, h * 0.14);
    p.setPen(QColor(255, 255, 255, 180));
    p.drawText(titleBox.translated(3, 3), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Vetrio幼儿园管理系统"));
    p.setPen(QColor(30, 85, 150));
    p.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Vetrio幼儿园管理系统"));
    p.setFont(cjkFont(int(22 * s), false));
    p.setPen(QColor(50, 100, 150));
    p.drawText(QRectF(w * 0.062, h * 0.44, w * 0.7, h * 0.06), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("用心管理每一天，陪伴孩子快乐成长"));
    return pm;
}

QIcon commandIcon(const QString& glyph, const QColor& colour, int size) {
    QIcon icon;
    for (int px : {size, size * 2}) {
        QPixmap pm(px, px);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(px * 0.06, px * 0.06, px * 0.88, px * 0.88);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, colour.lighter(135));
        g.setColorAt(1, colour.darker(110));
        p.setPen(QPen(colour.darker(140), px / 32.0));
        p.setBrush(g);
        p.drawRoundedRect(r, px * 0.2, px * 0.2);
        p.setPen(Qt::white);
        p.setFont(cjkFont(int(px * 0.52), true));
        p.drawText(r, Qt::AlignCenter, glyph);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

QList<int> programIconSizes() {
    return {16, 22, 24, 32, 48, 64, 128, 256};
}

QImage programIconImage(int size) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 256 × 256 plan.
    p.scale(size / 256.0, size / 256.0);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(10, 10, 236, 236), 50, 50);
    QLinearGradient sky(0, 10, 0, 246);
    sky.setColorAt(0, QColor(96, 178, 245));
    sky.setColorAt(1, QColor(205, 236, 255));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawPath(tile);
    p.save();
    p.setClipPath(tile);
    drawSun(p, QPointF(70, 70), 24);
    p.setBrush(QColor(112, 196, 84));
    p.drawEllipse(QPointF(128, 320), 210, 112);
    p.restore();
    drawHouse(p, QPointF(138, 214), 1.22);
    p.setPen(QPen(QColor(40, 110, 190), 6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tile);
    p.end();
    return img;
}

namespace {

// The program's icon drawn at the size asked for and not kept: the window system takes the sizes it
// wants when a window is made, and nothing is drawn before.
class ProgramIconEngine : public QIconEngine {
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const QPixmap pm = QPixmap::fromImage(programIconImage(qMax(1, qMin(size.width(), size.height()))));
        // Other modes (disabled, selected) as the style makes them from the normal picture.
        return mode == QIcon::Normal ? pm : QIcon(pm).pixmap(size, mode, state);
    }
    void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        p->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> out;
        for (int px : programIconSizes())
            out << QSize(px, px);
        return out;
    }
    QIconEngine* clone() const override { return new ProgramIconEngine; }
};

} // namespace

QIcon programIcon() {
    return QIcon(new ProgramIconEngine);
}

} // namespace artwork
