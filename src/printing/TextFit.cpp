#include "printing/TextFit.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>

namespace printing {

namespace {

constexpr double kMeasureDpi = 1200;
constexpr double kPxPerMm = kMeasureDpi / 25.4;
constexpr double kPitchEm = 1.25;
const QChar kEllipsis(0x2026);

QPaintDevice& measureDevice() {
    static QImage img = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(qRound(kMeasureDpi / 0.0254));
        i.setDotsPerMeterY(qRound(kMeasureDpi / 0.0254));
        return i;
    }();
    return img;
}

struct Measure {
    QFont font;
    QFontMetricsF metrics;
    Measure(const QFont& f) : font(f), metrics(f, &measureDevice()) {}
};

// Fonts and metrics are made once per size and weight: a report uses only a handful.
const Measure& measure(double pt, bool bold, bool serif) {
    static QHash<quint64, Measure*> cache;
    const quint64 key = (quint64(std::llround(pt * 100)) << 2) | (bold ? 1 : 0) | (serif ? 2 : 0);
    Measure*& m = cache[key];
    if (!m) m = new Measure(pageFont(pt, bold, serif));
    return *m;
}

QString trimmedEnd(QString s) {
    int n = int(s.size());
    while (n > 0 && (s.at(n - 1).isSpace() || s.at(n - 1) == QChar::LineSeparator))
        --n;
    s.truncate(n);
    return s;
}

// Breaks one paragraph (no line breaks inside) into lines of at most widthPx.
void breakParagraph(const QString& para, const QFont& font, double widthPx, QStringList& out) {
    QTextLayout tl(para, font, &measureDevice());
    QTextOption opt;
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    tl.setTextOption(opt);
    tl.beginLayout();
    for (QTextLine line = tl.createLine(); line.isValid(); line = tl.createLine()) {
        line.setLineWidth(widthPx);
        out << trimmedEnd(para.mid(line.textStart(), line.textLength()));
    }
    tl.endLayout();
}

} // namespace

QFont pageFont(double pt, bool bold, bool serif) {
    QFont f(serif ? QStringLiteral("Noto Serif CJK SC") : QStringLiteral("Noto Sans CJK SC"));
    f.setPointSizeF(pt);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

double linePitchMm(double pt) {
    return pt * kPitchEm * 25.4 / 72;
}

double textWidthMm(const QString& text, double pt, bool bold, bool serif) {
    const Measure& m = measure(pt, bold, serif);
    double w = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        w = qMax(w, m.metrics.horizontalAdvance(trimmedEnd(line)));
    return w / kPxPerMm;
}

QStringList breakLines(const QString& text, double pt, bool bold, bool serif, double widthMm, bool wrap) {
    const double em = pt * 25.4 / 72;
    const bool oneLine = !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
    // No glyph of these fonts is wider than 1 em: a short line surely fits as it is.
    if (oneLine && (!wrap || text.size() * em <= widthMm)) return {trimmedEnd(text)};
    const Measure& m = measure(pt, bold, serif);
    const double widthPx = qMax(0.0, widthMm) * kPxPerMm;
    QString t = text;
    if (!oneLine) {
        t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    QStringList out;
    for (const QString& para : t.split(QLatin1Char('\n'))) {
        if (!wrap || para.size() * em <= widthMm || m.metrics.horizontalAdvance(para) <= widthPx)
            out << trimmedEnd(para);
        else
            breakParagraph(para, m.font, widthPx, out);
    }
    return out;
}

double textHeightMm(const QString& text, double pt, bool bold, double widthMm) {
    return breakLines(text, pt, bold, false, widthMm).size() * linePitchMm(pt);
}

bool fitText(PageItem& item, double minPt) {
    const double w = item.rect.width(), h = item.rect.height();
    const double from = qMax(item.fontPt, minPt);
    for (double pt = from; pt >= minPt - 0.001; pt -= 0.5) {
        const QStringList lines = breakLines(item.text, pt, item.bold, item.serif, w, item.wrap);
        if (lines.size() * linePitchMm(pt) <= h + 0.001) {
            item.fontPt = pt;
            item.lines = lines;
            return true;
        }
    }
    // Even the smallest type does not hold it all: what fits, with a sign that more was there.
    item.fontPt = minPt;
    const QStringList lines = breakLines(item.text, minPt, item.bold, item.serif, w, item.wrap);
    const int keep = qMax(1, int(std::floor((h + 0.001) / linePitchMm(minPt))));
    QStringList kept = lines.mid(0, keep);
    QString last = kept.isEmpty() ? QString() : kept.takeLast();
    while (!last.isEmpty() && textWidthMm(last + kEllipsis, minPt, item.bold, item.serif) > w)
        last.chop(1);
    kept << last + kEllipsis;
    item.lines = kept;
    return false;
}

} // namespace printing
