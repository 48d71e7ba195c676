// Escaped values, decimal amounts and the buffered text of an XML document.
#include "writers/XmlText.h"

#include <cstring>

namespace {

// What a byte of a value is written as; null for the byte itself.
constexpr const char* pszEscapeOf(unsigned char ch) {
    switch (ch) {
        case '&': return "&amp;";
        case '<': return "&lt;";
        case '>': return "&gt;";
        case '"': return "&quot;";
        case '\'': return "&apos;";
        case '\t': return "&#9;";
        case '\n': return "&#10;";
        case '\r': return "&#13;";
        default: return ch < 0x20 ? " " : nullptr;
    }
}

constexpr size_t uLength(const char* text) {
    size_t n = 0;
    while (text[n] != '\0') ++n;
    return n;
}

// What each byte is written as, looked up per byte: its escape and the
// escape's length, 0 for the byte itself.
struct EscapedBytes {
    const char* apsz[256];
    unsigned char au[256];
    constexpr EscapedBytes() : apsz(), au() {
        for (int ch = 0; ch < 256; ++ch) {
            apsz[ch] = pszEscapeOf(static_cast<unsigned char>(ch));
            au[ch] = static_cast<unsigned char>(apsz[ch] != nullptr ? uLength(apsz[ch]) : 0);
        }
    }
};
constexpr EscapedBytes ESCAPED{};
// The longest escape ("&quot;", "&apos;").
constexpr size_t LONGEST_ESCAPE = 6;

}  // namespace

size_t uDecimalText(long long value, int decimals, char* out) {
    unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    // Digits from the last one back, the comma after the decimals, at least
    // one digit of units.
    char digits[DECIMAL_TEXT_SIZE];
    size_t n = 0;
    for (int i = 0; i < decimals || magnitude > 0 || i == decimals; ++i) {
        if (i == decimals && decimals > 0) digits[n++] = ',';
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    size_t at = 0;
    if (value < 0) out[at++] = '-';
    while (n > 0) out[at++] = digits[--n];
    out[at] = '\0';
    return at;
}

// Each byte goes into the buffer as it is or as its escape, in one pass
// over the text.
void XmlText::vEscaped(const char* text) {
    for (const char* p = text; *p != '\0'; ++p) {
        if (BUFFER_SIZE - used < LONGEST_ESCAPE) vFlush();
        const auto ch = static_cast<unsigned char>(*p);
        const size_t n = ESCAPED.au[ch];
        if (n == 0) {
            buffer[used++] = *p;
            continue;
        }
        std::memcpy(buffer + used, ESCAPED.apsz[ch], n);
        used += n;
    }
}

void XmlText::vAttributeStart(Markup name) {
    vRaw(" ");
    vRaw(name);
    vRaw("=\"");
}

void XmlText::vAttribute(Markup name, const char* value) {
    vAttributeStart(name);
    vEscaped(value);
    vRaw("\"");
}

void XmlText::vAttribute(Markup name, long long value) { vDecimalAttribute(name, value, 0); }

void XmlText::vDecimalAttribute(Markup name, long long value, int decimals) {
    char text[DECIMAL_TEXT_SIZE];
    const size_t n = uDecimalText(value, decimals, text);
    vAttributeStart(name);
    vPut(text, n);
    vRaw("\"");
}

void XmlText::vPut(const char* bytes, size_t n) {
    if (n > BUFFER_SIZE - used) vFlush();
    if (n > BUFFER_SIZE) {
        if (!file.bWrite(bytes, n)) failed = true;
        return;
    }
    std::memcpy(buffer + used, bytes, n);
    used += n;
}

void XmlText::vFlush() {
    if (used > 0 && !file.bWrite(buffer, used)) failed = true;
    used = 0;
}

bool XmlText::bFinish() {
    vFlush();
    return !failed;
}
