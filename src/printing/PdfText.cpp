#include "printing/PdfText.h"

#include "printing/TextFit.h"

#include <QHash>
#include <QMap>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <optional>
#include <vector>

namespace printing {

namespace {

// Where a reader's text may truly lie when the writer named a glyph by a radical, a stroke or a
// control character.
constexpr std::pair<char16_t, char16_t> kTargets[] = {
    {0x20, 0x7E}, {0xA0, 0xFF}, {0x3000, 0x303F}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}};

// Radicals, strokes, controls: what a reader should get only when it was printed as such.
bool lessLikely(char16_t c) {
    return c < 0x20 || (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x31C0 && c <= 0x31EF) ||
           (c >= 0xF900 && c <= 0xFAFF);
}

// The target code points of each page font the PDF uses, grouped by glyph (made once, when a
// file first needs that font).
class SharedGlyphs {
public:
    // fonts: bit 0 sans, 1 sans bold, 2 serif, 3 serif bold.
    explicit SharedGlyphs(int fonts) {
        for (int i = 0; i < 4; ++i) {
            if (!(fonts & (1 << i))) continue;
            Font& f = font(i);
            if (f.raw.isValid()) used_ << &f;
        }
    }

    // The target code points that share a glyph with c in a font the PDF uses.
    QList<char16_t> othersOf(char16_t c) const {
        QList<char16_t> out;
        for (const Font* f : used_) {
            const QChar ch(c);
            quint32 g = 0;
            int n = 1;
            if (!f->raw.glyphIndexesForChars(&ch, 1, &g, &n) || g == 0) continue;
            for (char16_t o : f->charsOf.value(g))
                if (o != c && !out.contains(o)) out << o;
        }
        return out;
    }

private:
    struct Font {
        QRawFont raw;
        QHash<quint32, QList<char16_t>> charsOf;
    };
    static Font& font(int i) {
        static Font fonts[4];
        static bool made[4] = {};
        Font& f = fonts[i];
        if (made[i]) return f;
        made[i] = true;
        f.raw = QRawFont::fromFont(pageFont(10, i & 1, i & 2));
        if (!f.raw.isValid()) return f;
        std::vector<QChar> chars;
        for (auto [from, to] : kTargets)
            for (uint u = from; u <= to; ++u)
                chars.push_back(QChar(char16_t(u)));
        std::vector<quint32> glyphs(chars.size());
        int n = int(chars.size());
        if (!f.raw.glyphIndexesForChars(chars.data(), n, glyphs.data(), &n)) return f;
        for (int k = 0; k < n && k < int(chars.size()); ++k)
            if (glyphs[k] != 0) f.charsOf[glyphs[k]] << chars[k].unicode();
        return f;
    }
    QList<Font*> used_;
};

struct CMap {
    QByteArray head;            // up to and with "endcodespacerange"
    QByteArray tail;            // from "endcmap"
    QMap<uint, QByteArray> map; // code → destination as hex of UTF-16 units
};

std::optional<CMap> parseCMap(const QByteArray& s) {
    const int spaceEnd = s.indexOf("endcodespacerange");
    const int end = s.indexOf("endcmap");
    if (spaceEnd < 0 || end < spaceEnd) return std::nullopt;
    CMap c;
    c.head = s.left(spaceEnd + int(qstrlen("endcodespacerange")));
    c.tail = s.mid(end);
    const QByteArray body = s.mid(c.head.size(), end - c.head.size());
    static const QRegularExpression token(QStringLiteral("<([0-9A-Fa-f]*)>|\\[|\\]|beginbfrange|endbfrange|"
                                                         "beginbfchar|endbfchar|\\d+"));
    QList<QString> t;
    auto it = token.globalMatch(QString::fromLatin1(body));
    while (it.hasNext())
        t << it.next().captured(0);
    enum { None, Range, Char } mode = None;
    auto hex = [](const QString& tok) { return tok.mid(1, tok.size() - 2).toLatin1().toUpper(); };
    for (int i = 0; i < t.size();) {
        const QString& k = t.at(i);
        if (k == QLatin1String("beginbfrange"))
            mode = Range, ++i;
        else if (k == QLatin1String("beginbfchar"))
            mode = Char, ++i;
        else if (k == QLatin1String("endbfrange") || k == QLatin1String("endbfchar"))
            mode = None, ++i;
        else if (!k.startsWith(QLatin1Char('<')))
            ++i; // counts
        else if (mode == Char && i + 1 < t.size()) {
            c.map.insert(hex(k).toUInt(nullptr, 16), hex(t.at(i + 1)));
            i += 2;
        } else if (mode == Range && i + 2 < t.size()) {
            const uint lo = hex(k).toUInt(nullptr, 16), hi = hex(t.at(i + 1)).toUInt(nullptr, 16);
            if (hi < lo || hi - lo > 0xFFFF) return std::nullopt;
            if (t.at(i + 2) == QLatin1String("[")) {
                int j = i + 3;
                for (uint code = lo; code <= hi && j < t.size() && t.at(j) != QLatin1String("]"); ++code, ++j)
                    c.map.insert(code, hex(t.at(j)));
                while (j < t.size() && t.at(j) != QLatin1String("]"))
                    ++j;
                i = j + 1;
            } else {
                const QByteArray first = hex(t.at(i + 2));
                if (first.size() != 4) return std::nullopt;
                const uint start = first.toUInt(nullptr, 16);
                for (uint code = lo; code <= hi; ++code)
                    c.map.insert(
                        code, QByteArray::number(start + (code - lo), 16).toUpper().rightJustified(4, '0'));
                i += 3;
            }
        } else {
            return std::nullopt;
        }
    }
    return c;
}

QByteArray writeCMap(const CMap& c) {
    QByteArray out = c.head + '\n';
    QList<uint> codes = c.map.keys();
    for (int i = 0; i < codes.size(); i += 100) {
        const int n = int(qMin<qsizetype>(100, codes.size() - i));
        out += QByteArray::number(n) + " beginbfchar\n";
        for (int j = i; j < i + n; ++j)
            out += '<' + QByteArray::number(codes.at(j), 16).toUpper().rightJustified(4, '0') + "> <" +
                   c.map.value(codes.at(j)) + ">\n";
        out += "endbfchar\n";
    }
    return out + c.tail;
}

struct Chunk {
    int number;
    qsizetype from, to;
};

} // namespace

QByteArray fixPdfTextMap(const QByteArray& pdf, const PageStore& printed) {
    // The cross-reference table: where each object starts.
    const qsizetype sx = pdf.lastIndexOf("startxref");
    if (sx < 0) return pdf;
    bool ok = false;
    const qsizetype xref = pdf.mid(sx + 9, 24).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    if (!ok || xref <= 0 || xref >= sx || !pdf.mid(xref).startsWith("xref")) return pdf;
    const QList<QByteArray> xrefLines = pdf.mid(xref, sx - xref).split('\n');
    if (xrefLines.size() < 3) return pdf;
    const QList<QByteArray> sub = xrefLines.at(1).trimmed().split(' ');
    if (sub.size() != 2 || sub.at(0) != "0") return pdf;
    const int count = sub.at(1).toInt();
    if (count < 1 || xrefLines.size() < 2 + count) return pdf;
    QList<Chunk> chunks;
    for (int n = 0; n < count; ++n) {
        const QList<QByteArray> e = xrefLines.at(2 + n).trimmed().split(' ');
        if (e.size() != 3) return pdf;
        if (e.at(2) == "n") chunks << Chunk{n, e.at(0).toLongLong(), 0};
    }
    std::sort(chunks.begin(), chunks.end(), [](const Chunk& a, const Chunk& b) { return a.from < b.from; });
    for (int i = 0; i < chunks.size(); ++i) {
        chunks[i].to = i + 1 < chunks.size() ? chunks.at(i + 1).from : xref;
        if (chunks[i].from <= 0 || chunks[i].to <= chunks[i].from) return pdf;
    }
    const qsizetype trailer = pdf.indexOf("trailer", xref);
    if (trailer < 0 || trailer > sx) return pdf;

    // The text maps and the code points in them that share their glyph with another.
    struct Found {
        int chunk;
        qsizetype streamFrom, streamTo;
        CMap cmap;
    };
    // The page fonts the file uses.
    const bool serif = pdf.contains("Serif"), bold = pdf.contains("Bold");
    const SharedGlyphs glyphs(1 | (bold ? 2 : 0) | (serif ? 4 : 0) | (serif && bold ? 8 : 0));
    QList<Found> maps;
    std::vector<bool> relevant(0x10000, false);
    QHash<char16_t, QList<char16_t>> others;
    for (int i = 0; i < chunks.size(); ++i) {
        const QByteArray obj = pdf.mid(chunks.at(i).from, chunks.at(i).to - chunks.at(i).from);
        if (!obj.contains("begincmap") || !obj.contains("/Ordering (UCS)")) continue;
        const qsizetype s = obj.indexOf("stream\n");
        const qsizetype e = obj.lastIndexOf("endstream");
        if (s < 0 || e < s || obj.left(s).contains("/Filter")) continue;
        auto cmap = parseCMap(obj.mid(s + 7, e - s - 7));
        if (!cmap) continue;
        for (const QByteArray& dst : std::as_const(cmap->map)) {
            if (dst.size() != 4) continue;
            const char16_t c = char16_t(dst.toUInt(nullptr, 16));
            if (c == 0 || !lessLikely(c) || others.contains(c)) continue;
            const QList<char16_t> o = glyphs.othersOf(c);
            if (o.isEmpty()) continue;
            others.insert(c, o);
            relevant[c] = true;
            for (char16_t x : o)
                relevant[x] = true;
        }
        maps << Found{i, chunks.at(i).from + s + 7, chunks.at(i).from + e, *cmap};
    }
    if (others.isEmpty()) return pdf;

    // Which of those the pages print.
    std::vector<bool> seen(0x10000, false);
    auto scan = [&](const QString& t) {
        for (QChar ch : t)
            if (relevant[ch.unicode()]) seen[ch.unicode()] = true;
    };
    for (const Page& p : printed.pages)
        for (const PageItem& i : p.items) {
            if (i.kind != PageItem::Kind::Text) continue;
            if (i.lines.isEmpty())
                scan(i.text);
            else
                for (const QString& l : i.lines)
                    scan(l);
        }

    QSet<char16_t> used;
    for (auto it = others.cbegin(); it != others.cend(); ++it) {
        if (seen[it.key()]) used.insert(it.key());
        for (char16_t o : it.value())
            if (seen[o]) used.insert(o);
    }

    QHash<int, QByteArray> replaced; // chunk index → new object text
    for (Found& f : maps) {
        bool changed = false;
        for (auto it = f.cmap.map.begin(); it != f.cmap.map.end(); ++it) {
            if (it->size() != 4) continue;
            const char16_t c = char16_t(it->toUInt(nullptr, 16));
            if (!others.contains(c)) continue;
            QList<char16_t> cands;
            for (char16_t o : others.value(c) + QList<char16_t>{c})
                if (used.contains(o)) cands << o;
            if (cands.isEmpty()) continue;
            std::sort(cands.begin(), cands.end(), [](char16_t a, char16_t b) {
                return lessLikely(a) != lessLikely(b) ? !lessLikely(a) : a < b;
            });
            if (cands.first() == c) continue;
            *it = QByteArray::number(uint(cands.first()), 16).toUpper().rightJustified(4, '0');
            changed = true;
        }
        if (!changed) continue;
        const Chunk& ch = chunks.at(f.chunk);
        QByteArray head = pdf.mid(ch.from, f.streamFrom - ch.from);
        const QByteArray stream = writeCMap(f.cmap) + '\n';
        static const QRegularExpression length(QStringLiteral("/Length \\d+"));
        QString h = QString::fromLatin1(head);
        if (!h.contains(length)) return pdf;
        h.replace(length, QStringLiteral("/Length %1").arg(stream.size()));
        replaced.insert(f.chunk, h.toLatin1() + stream + pdf.mid(f.streamTo, ch.to - f.streamTo));
    }
    if (replaced.isEmpty()) return pdf;

    // The same file with the mended objects and a new cross-reference table.
    QByteArray out = pdf.left(chunks.first().from);
    QHash<int, qsizetype> at;
    for (int i = 0; i < chunks.size(); ++i) {
        at.insert(chunks.at(i).number, out.size());
        out += replaced.contains(i) ? replaced.value(i)
                                    : pdf.mid(chunks.at(i).from, chunks.at(i).to - chunks.at(i).from);
    }
    const qsizetype newXref = out.size();
    out += "xref\n0 " + QByteArray::number(count) + '\n';
    for (int n = 0; n < count; ++n) {
        if (!at.contains(n)) {
            out += xrefLines.at(2 + n).trimmed() + " \n";
            continue;
        }
        out += QByteArray::number(at.value(n)).rightJustified(10, '0') + " 00000 n \n";
    }
    out += pdf.mid(trailer, sx - trailer);
    out += "startxref\n" + QByteArray::number(newXref) + "\n%%EOF\n";
    return out;
}

} // namespace printing
