#include "printing/PdfText.h"

#include "printing/TextFit.h"

#include <QFile>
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
    qint64 from, to;
};

QByteArray readAt(QFile& f, qint64 pos, qint64 len) {
    if (!f.seek(pos)) return {};
    return f.read(len);
}

// Copies [from, to) of the file in pieces.
bool copyRange(QFile& in, QIODevice& out, qint64 from, qint64 to) {
    constexpr qint64 kPiece = 1 << 20;
    if (!in.seek(from)) return false;
    for (qint64 at = from; at < to;) {
        const QByteArray piece = in.read(qMin(kPiece, to - at));
        if (piece.isEmpty() || out.write(piece) != piece.size()) return false;
        at += piece.size();
    }
    return true;
}

// What the copy writes: objects as they were except the mended ones, then a new cross-reference table.
struct Plan {
    QList<Chunk> chunks;
    QHash<int, QByteArray> replaced; // chunk index → new object text
    QList<QByteArray> xrefLines;
    int count = 0;
    QByteArray trailer; // from "trailer" up to "startxref"
};

// The mended objects of the file; none when it is not laid out as expected or needs no mending.
Plan planOf(QFile& in, const PrintedText& printed) {
    Plan plan;
    const qint64 size = in.size();
    const qint64 tailFrom = qMax<qint64>(0, size - 1024);
    const QByteArray tail = readAt(in, tailFrom, size - tailFrom);
    const qsizetype sxInTail = tail.lastIndexOf("startxref");
    if (sxInTail < 0) return {};
    const qint64 sx = tailFrom + sxInTail;
    bool ok = false;
    const qint64 xref = tail.mid(sxInTail + 9, 24).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    if (!ok || xref <= 0 || xref >= sx) return {};
    const QByteArray table = readAt(in, xref, sx - xref);
    if (!table.startsWith("xref")) return {};
    plan.xrefLines = table.split('\n');
    const QList<QByteArray>& xrefLines = plan.xrefLines;
    if (xrefLines.size() < 3) return {};
    const QList<QByteArray> sub = xrefLines.at(1).trimmed().split(' ');
    if (sub.size() != 2 || sub.at(0) != "0") return {};
    const int count = sub.at(1).toInt();
    if (count < 1 || xrefLines.size() < 2 + count) return {};
    plan.count = count;
    QList<Chunk>& chunks = plan.chunks;
    for (int n = 0; n < count; ++n) {
        const QList<QByteArray> e = xrefLines.at(2 + n).trimmed().split(' ');
        if (e.size() != 3) return {};
        if (e.at(2) == "n") chunks << Chunk{n, e.at(0).toLongLong(), 0};
    }
    if (chunks.isEmpty()) return {};
    std::sort(chunks.begin(), chunks.end(), [](const Chunk& a, const Chunk& b) { return a.from < b.from; });
    for (int i = 0; i < chunks.size(); ++i) {
        chunks[i].to = i + 1 < chunks.size() ? chunks.at(i + 1).from : xref;
        if (chunks[i].from <= 0 || chunks[i].to <= chunks[i].from) return {};
    }
    const qsizetype trailer = table.indexOf("trailer");
    if (trailer < 0) return {};
    plan.trailer = table.mid(trailer);

    // The page fonts the file uses and the objects that are text maps, from the objects' heads.
    bool serif = false, bold = false;
    QList<int> candidates;
    for (int i = 0; i < chunks.size(); ++i) {
        const QByteArray head =
            readAt(in, chunks.at(i).from, qMin<qint64>(2048, chunks.at(i).to - chunks.at(i).from));
        if (head.contains("/BaseFont") || head.contains("/FontName")) {
            serif = serif || head.contains("Serif");
            bold = bold || head.contains("Bold");
        }
        if (head.contains("begincmap")) candidates << i;
    }
    const SharedGlyphs glyphs(1 | (bold ? 2 : 0) | (serif ? 4 : 0) | (serif && bold ? 8 : 0));

    // The text maps and the code points in them that share their glyph with another.
    struct Found {
        int chunk;
        QByteArray object;
        qsizetype streamFrom, streamTo; // within object
        CMap cmap;
    };
    QList<Found> maps;
    QHash<char16_t, QList<char16_t>> others;
    for (int i : std::as_const(candidates)) {
        const QByteArray obj = readAt(in, chunks.at(i).from, chunks.at(i).to - chunks.at(i).from);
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
            if (!o.isEmpty()) others.insert(c, o);
        }
        maps << Found{i, obj, s + 7, e, *cmap};
    }
    if (others.isEmpty()) return {};

    // Which of those the pages print.
    QSet<char16_t> used;
    for (auto it = others.cbegin(); it != others.cend(); ++it) {
        if (printed.contains(it.key())) used.insert(it.key());
        for (char16_t o : it.value())
            if (printed.contains(o)) used.insert(o);
    }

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
        const QByteArray stream = writeCMap(f.cmap) + '\n';
        static const QRegularExpression length(QStringLiteral("/Length \\d+"));
        QString h = QString::fromLatin1(f.object.left(f.streamFrom));
        if (!h.contains(length)) return {};
        h.replace(length, QStringLiteral("/Length %1").arg(stream.size()));
        plan.replaced.insert(f.chunk, h.toLatin1() + stream + f.object.mid(f.streamTo));
    }
    return plan;
}

} // namespace

QString mendPdfText(QFile& in, QIODevice& out, const PrintedText& printed, bool* changed) {
    const Plan plan = planOf(in, printed);
    if (changed) *changed = !plan.replaced.isEmpty();
    const QString failed = QStringLiteral("无法写入 PDF 文件");
    if (plan.replaced.isEmpty()) return copyRange(in, out, 0, in.size()) ? QString() : failed;

    // The same file with the mended objects and a new cross-reference table.
    const QList<Chunk>& chunks = plan.chunks;
    if (!copyRange(in, out, 0, chunks.first().from)) return failed;
    qint64 at = chunks.first().from;
    QHash<int, qint64> where;
    for (int i = 0; i < chunks.size(); ++i) {
        where.insert(chunks.at(i).number, at);
        if (plan.replaced.contains(i)) {
            const QByteArray& obj = plan.replaced[i];
            if (out.write(obj) != obj.size()) return failed;
            at += obj.size();
        } else {
            if (!copyRange(in, out, chunks.at(i).from, chunks.at(i).to)) return failed;
            at += chunks.at(i).to - chunks.at(i).from;
        }
    }
    QByteArray tail = "xref\n0 " + QByteArray::number(plan.count) + '\n';
    for (int n = 0; n < plan.count; ++n) {
        if (!where.contains(n)) {
            tail += plan.xrefLines.at(2 + n).trimmed() + " \n";
            continue;
        }
        tail += QByteArray::number(where.value(n)).rightJustified(10, '0') + " 00000 n \n";
    }
    tail += plan.trailer;
    tail += "startxref\n" + QByteArray::number(at) + "\n%%EOF\n";
    return out.write(tail) == tail.size() ? QString() : failed;
}

} // namespace printing
