#include "printing/TextFit.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QRawFont>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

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

// A font with the advance of every character it has set, measured once (in measuring pixels).
// Text is measured as the sum of its characters' advances, read from the font's design (no glyph
// is rendered for it): the painter sets these fonts' glyphs one advance after the other, so the
// sum is what it draws. A character the font lacks is measured as the fallback font sets it.
struct Measure {
    QFont font;
    QFontMetricsF metrics;
    QRawFont raw;
    std::vector<float> bmp; // -1: not measured yet
    QHash<char32_t, double> astral;
    explicit Measure(const QFont& f)
        : font(f), metrics(f, &measureDevice()), raw(QRawFont::fromFont(f)), bmp(0x10000, -1.f) {
        if (raw.isValid()) raw.setPixelSize(f.pointSizeF() * kMeasureDpi / 72);
    }

    double advance(char32_t c) {
        if (c < 0x10000) {
            float& a = bmp[c];
            if (a < 0) a = float(designAdvance(char16_t(c)));
            return a;
        }
        auto it = astral.constFind(c);
        if (it != astral.constEnd()) return *it;
        const char32_t one[1] = {c};
        const double a = metrics.horizontalAdvance(QString::fromUcs4(one, 1));
        astral.insert(c, a);
        return a;
    }
    double designAdvance(char16_t c) {
        const QChar ch(c);
        quint32 glyph = 0;
        int n = 1;
        if (raw.isValid() && !ch.isSurrogate() && raw.glyphIndexesForChars(&ch, 1, &glyph, &n) &&
            glyph != 0) {
            QPointF a;
            if (raw.advancesForGlyphIndexes(&glyph, &a, 1, QRawFont::UseDesignMetrics)) return a.x();
        }
        return metrics.horizontalAdvance(ch);
    }
    double width(QStringView s) {
        double w = 0;
        for (qsizetype i = 0; i < s.size(); ++i) {
            const QChar ch = s.at(i);
            if (ch.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
                w += advance(QChar::surrogateToUcs4(ch, s.at(++i)));
            else
                w += advance(ch.unicode());
        }
        return w;
    }
};

// Fonts and metrics are made once per size and weight: a report uses only a handful.
Measure& measure(double pt, bool bold, bool serif) {
    static std::unordered_map<quint64, std::unique_ptr<Measure>> cache;
    const quint64 key = (quint64(std::llround(pt * 100)) << 2) | (bold ? 1 : 0) | (serif ? 2 : 0);
    std::unique_ptr<Measure>& m = cache[key];
    if (!m) m = std::make_unique<Measure>(pageFont(pt, bold, serif));
    return *m;
}

QString trimmedEnd(QString s) {
    int n = int(s.size());
    while (n > 0 && (s.at(n - 1).isSpace() || s.at(n - 1) == QChar::LineSeparator))
        --n;
    s.truncate(n);
    return s;
}

// Chinese and other wide text may break between any two characters.
bool wide(char16_t c) {
    return c >= 0x2E80 && !QChar::isSurrogate(c);
}
// Punctuation that never starts a line, and that never ends one.
bool closing(char16_t c) {
    static const QString set = QStringLiteral("，。、；：？！）」』】》〉”’…·％,.;:?!)]}%");
    return set.contains(QChar(c));
}
bool opening(char16_t c) {
    static const QString set = QStringLiteral("（「『【《〈“‘([{");
    return set.contains(QChar(c));
}
bool breakBefore(QStringView s, qsizetype i) {
    const char16_t prev = s.at(i - 1).unicode(), cur = s.at(i).unicode();
    if (QChar::isLowSurrogate(cur) || cur == u' ') return false;
    if (prev == u' ') return true;
    if (closing(cur) || opening(prev)) return false;
    return wide(prev) || wide(cur);
}

// Breaks one paragraph (no line breaks inside) into lines of at most widthPx: at the last place a
// line may break, or anywhere in a word longer than the line. Spaces at a break are dropped.
void breakParagraph(const QString& para, Measure& m, double widthPx, QStringList& out) {
    const int n = int(para.size());
    int start = 0;
    while (start < n) {
        double w = 0;
        int lastBreak = -1;
        int i = start;
        for (; i < n; ++i) {
            const QChar ch = para.at(i);
            if (i > start && breakBefore(para, i)) lastBreak = i;
            if (ch == QLatin1Char(' ')) {
                w += m.advance(' ');
                continue; // spaces may hang past the edge
            }
            char32_t c = ch.unicode();
            int len = 1;
            if (ch.isHighSurrogate() && i + 1 < n && para.at(i + 1).isLowSurrogate()) {
                c = QChar::surrogateToUcs4(ch, para.at(i + 1));
                len = 2;
            }
            const double a = m.advance(c);
            if (w + a > widthPx && i > start) break;
            w += a;
            i += len - 1;
        }
        if (i >= n) {
            out << trimmedEnd(para.mid(start));
            return;
        }
        const int end = lastBreak > start ? lastBreak : i;
        out << trimmedEnd(para.mid(start, end - start));
        start = end;
        while (start < n && para.at(start) == QLatin1Char(' '))
            ++start;
    }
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
    Measure& m = measure(pt, bold, serif);
    if (!text.contains(QLatin1Char('\n'))) return m.width(trimmedEnd(text)) / kPxPerMm;
    double w = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        w = qMax(w, m.width(trimmedEnd(line)));
    return w / kPxPerMm;
}

QStringList breakLines(const QString& text, double pt, bool bold, bool serif, double widthMm, bool wrap) {
    const double em = pt * 25.4 / 72;
    const bool oneLine = !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
    // No glyph of these fonts is wider than 1 em: a short line surely fits as it is.
    if (oneLine && (!wrap || text.size() * em <= widthMm)) return {trimmedEnd(text)};
    Measure& m = measure(pt, bold, serif);
    const double widthPx = qMax(0.0, widthMm) * kPxPerMm;
    QString t = text;
    if (!oneLine) {
        t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    QStringList out;
    for (const QString& para : t.split(QLatin1Char('\n'))) {
        if (!wrap || para.size() * em <= widthMm)
            out << trimmedEnd(para);
        else
            breakParagraph(para, m, widthPx, out);
    }
    return out;
}

TextExtent textExtentMm(QStringView text, double pt, bool bold, bool serif) {
    Measure& m = measure(pt, bold, serif);
    TextExtent e;
    double line = 0, piece = 0;
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r')) {
            e.whole = qMax(e.whole, line);
            e.unbroken = qMax(e.unbroken, piece);
            line = piece = 0;
            continue;
        }
        if (ch == QLatin1Char(' ')) {
            line += m.advance(' '); // counted only when something follows on the line
            continue;
        }
        if (i > 0 && text.at(i - 1) != QLatin1Char('\n') && text.at(i - 1) != QLatin1Char('\r') &&
            breakBefore(text, i)) {
            e.unbroken = qMax(e.unbroken, piece);
            piece = 0;
        }
        char32_t c = ch.unicode();
        if (ch.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(ch, text.at(++i));
        const double a = m.advance(c);
        line += a;
        piece += a;
        e.whole = qMax(e.whole, line);
    }
    e.unbroken = qMax(e.unbroken, piece);
    e.whole /= kPxPerMm;
    e.unbroken /= kPxPerMm;
    return e;
}

double textHeightMm(const QString& text, double pt, bool bold, double widthMm) {
    return breakLines(text, pt, bold, false, widthMm).size() * linePitchMm(pt);
}

bool fitText(PageItem& item, double minPt) {
    const double w = item.rect.width(), h = item.rect.height();
    const double from = qMax(item.fontPt, minPt);
    constexpr double eps = 0.001;
    auto fits = [&](double pt, const QStringList& lines, bool whole) {
        if (lines.size() * linePitchMm(pt) > h + eps) return false;
        if (!item.wrap) {
            for (const QString& l : lines)
                if (textWidthMm(l, pt, item.bold, item.serif) > w + eps) return false;
        } else if (whole && textExtentMm(item.text, pt, item.bold, item.serif).unbroken > w + eps) {
            return false;
        }
        return true;
    };
    // First the largest type at which no figure or word is broken; failing that, the largest at
    // which the text fits at all.
    for (bool whole : {true, false}) {
        if (!whole && !item.wrap) break;
        for (double pt = from; pt >= minPt - eps; pt -= 0.5) {
            const QStringList lines = breakLines(item.text, pt, item.bold, item.serif, w, item.wrap);
            if (fits(pt, lines, whole)) {
                item.fontPt = pt;
                item.lines = lines;
                return true;
            }
        }
    }
    // Even the smallest type does not hold it all: what fits, with a sign that more was there.
    item.fontPt = minPt;
    const QStringList lines = breakLines(item.text, minPt, item.bold, item.serif, w, item.wrap);
    const int keep = qMax(1, int(std::floor((h + eps) / linePitchMm(minPt))));
    QStringList kept = lines.mid(0, keep);
    auto shorten = [&](QString line, bool always) {
        if (!always && textWidthMm(line, minPt, item.bold, item.serif) <= w + eps) return line;
        while (!line.isEmpty() && textWidthMm(line + kEllipsis, minPt, item.bold, item.serif) > w)
            line.chop(1);
        return line + kEllipsis;
    };
    QString last = kept.isEmpty() ? QString() : kept.takeLast();
    if (!item.wrap)
        for (QString& l : kept)
            l = shorten(l, false);
    kept << shorten(last, true);
    item.lines = kept;
    return false;
}

} // namespace printing
