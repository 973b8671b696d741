#include "ui/ExportCells.h"

#include "core/Dates.h"
#include "data/RowStore.h"

#include <QDate>
#include <QRegularExpression>
#include <charconv>
#include <cstring>

namespace exportcells {

namespace {

// The rule of a formula-like cell on the text itself.
QString csvSafe(const QString& t) {
    if (t.isEmpty()) return t;
    const QChar c = t.at(0);
    if (c != QLatin1Char('=') && c != QLatin1Char('+') && c != QLatin1Char('-') && c != QLatin1Char('@') &&
        c != QLatin1Char('\t') && c != QLatin1Char('\r'))
        return t;
    static const QRegularExpression number(QStringLiteral("^[+-]?\\d+(\\.\\d+)?$"));
    if (number.match(t).hasMatch()) return t;
    return QLatin1Char('\'') + t;
}

bool formulaStart(char c) {
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

void appendQuoted(QByteArray& out, const char* s, qsizetype n) {
    const char* end = s + n;
    bool quote = false;
    for (const char* p = s; p < end; ++p)
        if (*p == ',' || *p == '"' || *p == '\n' || *p == '\r') {
            quote = true;
            break;
        }
    if (!quote) {
        out.append(s, n);
        return;
    }
    out += '"';
    for (const char* p = s; p < end; ++p) {
        if (*p == '"') out += '"';
        out += *p;
    }
    out += '"';
}

// "1234.50", "-0.05": Money's own form.
void appendCents(QByteArray& out, std::int64_t cents) {
    const std::uint64_t a = cents < 0 ? 0 - std::uint64_t(cents) : std::uint64_t(cents);
    char buf[32];
    char* p = buf;
    if (cents < 0) *p++ = '-';
    // Room kept for the point and the two decimals.
    p = std::to_chars(p, buf + sizeof buf - 3, a / 100).ptr;
    *p++ = '.';
    *p++ = char('0' + a % 100 / 10);
    *p++ = char('0' + a % 10);
    out.append(buf, p - buf);
}

// yyyy-mm-dd for the years of four digits; other years as dates::toText writes them.
void appendDay(QByteArray& out, std::int64_t julianDay) {
    const QDate d = QDate::fromJulianDay(julianDay);
    int y, m, day;
    d.getDate(&y, &m, &day);
    if (y < 1 || y > 9999) {
        out += dates::toText(d).toUtf8();
        return;
    }
    const char text[10] = {char('0' + y / 1000),
                           char('0' + y / 100 % 10),
                           char('0' + y / 10 % 10),
                           char('0' + y % 10),
                           '-',
                           char('0' + m / 10),
                           char('0' + m % 10),
                           '-',
                           char('0' + day / 10),
                           char('0' + day % 10)};
    out.append(text, 10);
}

// A text as UTF-8 counted as the grid's characters are: Chinese and the like (from U+2E80) two cells,
// a character beyond the 16-bit range two of those (as its two UTF-16 halves).
int utf8Width(const char* s, qsizetype n) {
    int w = 0;
    for (qsizetype i = 0; i < n;) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0xE0) {
            w += 1;
            i += c < 0x80 ? 1 : 2;
        } else if (c < 0xF0) {
            const unsigned cp =
                i + 2 < n ? ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) : 0;
            w += cp >= 0x2E80 ? 2 : 1;
            i += 3;
        } else {
            w += 4;
            i += 4;
        }
    }
    return w;
}

} // namespace

void appendCsv(QByteArray& out, const QString& text) {
    const QByteArray b = csvSafe(text).toUtf8();
    appendQuoted(out, b.constData(), b.size());
}

void appendCsv(QByteArray& out, const RowStore& rows, int row, int column) {
    if (rows.isNull(row, column)) return;
    switch (rows.type(column)) {
    case FieldType::Text: {
        const QByteArrayView t = rows.utf8(row, column);
        // A formula-like start is rare: the text's own rule decides it.
        if (!t.isEmpty() && formulaStart(t.front())) {
            appendCsv(out, rows.displayText(row, column));
            return;
        }
        appendQuoted(out, t.data(), t.size());
        return;
    }
    case FieldType::Money:
        appendCents(out, rows.number(row, column));
        return;
    case FieldType::Date:
        appendDay(out, rows.number(row, column));
        return;
    case FieldType::Integer: {
        char buf[24];
        out.append(buf, std::to_chars(buf, buf + sizeof buf, rows.number(row, column)).ptr - buf);
        return;
    }
    default:
        appendCsv(out, rows.displayText(row, column));
    }
}

const char* xlsxText(std::string& buf, const RowStore& rows, int row, int column, int* width) {
    const QByteArrayView t = rows.utf8(row, column);
    // No more UTF-16 characters than bytes: only a longer text can pass a cell's limit.
    if (t.size() > 32767) {
        const QByteArray cut = rows.displayText(row, column).left(32767).toUtf8();
        buf.assign(cut.constData(), size_t(cut.size()));
    } else {
        buf.assign(t.data(), size_t(t.size()));
    }
    *width = utf8Width(buf.data(), qsizetype(buf.size()));
    return buf.c_str();
}

int displayWidth(const QString& text) {
    int w = 0;
    for (QChar ch : text)
        w += ch.unicode() >= 0x2E80 ? 2 : 1;
    return w;
}

} // namespace exportcells
