#pragma once

#include "printing/PageStore.h"

#include <QByteArray>

namespace printing {

// Qt's PDF writer tells a reader which character each glyph stands for by taking the lowest code
// point the font maps to that glyph. The CJK fonts share one glyph between an ideograph and its
// Kangxi radical (人 and ⼈, 长 and ⻓), and between space and tab, so copied or searched text
// would come out as radicals. This puts the characters the pages actually print back into the
// PDF's text maps. One glyph has one entry, so where a page prints both an ideograph and its
// radical in the same font, both read as the ideograph. The file is returned unchanged when it is
// not laid out as expected.
QByteArray fixPdfTextMap(const QByteArray& pdf, const PageStore& printed);

} // namespace printing
