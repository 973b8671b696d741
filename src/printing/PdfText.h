#pragma once

#include "printing/PageStore.h"

#include <QByteArray>
#include <QStringView>
#include <vector>

class QFile;
class QIODevice;

namespace printing {

// The characters a run of pages printed, gathered while they are painted.
class PrintedText {
public:
    void add(QStringView line) {
        for (QChar c : line)
            seen_[c.unicode()] = true;
    }
    bool contains(char16_t c) const { return seen_[c]; }

private:
    std::vector<bool> seen_ = std::vector<bool>(0x10000, false);
};

// Qt's PDF writer tells a reader which character each glyph stands for by taking the lowest code
// point the font maps to that glyph. The CJK fonts share one glyph between an ideograph and its
// Kangxi radical (人 and ⼈, 长 and ⻓), and between space and tab, so copied or searched text
// would come out as radicals. This copies the PDF file `in` to `out` with the characters the pages
// actually printed put back into its text maps; only the maps are read whole, the rest is copied
// in pieces. One glyph has one entry, so where a page prints both an ideograph and its radical in
// the same font, both read as the ideograph. A file not laid out as expected is copied unchanged.
// *changed (when given) tells whether anything was mended; the text is the error, empty on success.
QString mendPdfText(QFile& in, QIODevice& out, const PrintedText& printed, bool* changed = nullptr);

} // namespace printing
