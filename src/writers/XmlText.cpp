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

// Whether a byte is written as something else, looked up per byte.
struct EscapedBytes {
    bool ab[256];
    constexpr EscapedBytes() : ab() {
        for (int ch = 0; ch < 256; ++ch) ab[ch] = pszEscapeOf(static_cast<unsigned char>(ch)) != nullptr;
    }
};
constexpr EscapedBytes ESCAPED{};

}  // namespace

void vDecimalText(long long value, int decimals, char* out) {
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
}

void XmlText::vRaw(const char* markup) { vPut(markup, std::strlen(markup)); }

void XmlText::vEscaped(const char* text) {
    const char* run = text;  // bytes written as they are, not yet put
    for (const char* p = text; *p != '\0'; ++p) {
        if (!ESCAPED.ab[static_cast<unsigned char>(*p)]) continue;
        const char* escape = pszEscapeOf(static_cast<unsigned char>(*p));
        vPut(run, static_cast<size_t>(p - run));
        vRaw(escape);
        run = p + 1;
    }
    vRaw(run);
}

void XmlText::vAttribute(const char* name, const char* value) {
    vRaw(" ");
    vRaw(name);
    vRaw("=\"");
    vEscaped(value);
    vRaw("\"");
}

void XmlText::vAttribute(const char* name, long long value) {
    char text[DECIMAL_TEXT_SIZE];
    vDecimalText(value, 0, text);
    vAttribute(name, text);
}

void XmlText::vDecimalAttribute(const char* name, long long value, int decimals) {
    char text[DECIMAL_TEXT_SIZE];
    vDecimalText(value, decimals, text);
    vAttribute(name, text);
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
