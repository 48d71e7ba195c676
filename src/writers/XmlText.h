// The text of an XML document as it goes to its file: markup as it stands,
// values escaped so that no text can break the document (&, <, > and both
// quotes as entities; tab, line feed and carriage return as character
// references; other control characters, which XML 1.0 does not allow, as
// blanks), and amounts written as decimal numbers. Bytes are kept in a
// buffer and handed to the file in large writes.
#pragma once

#include <cstddef>

#include "link/ReplacingFile.h"

// A whole number with implied decimals as "units,decimals" with one sign:
// -150 with two decimals is "-1,50". out holds at least 32 bytes; the
// length of the text.
constexpr size_t DECIMAL_TEXT_SIZE = 32;
size_t uDecimalText(long long value, int decimals, char* out);
inline void vDecimalText(long long value, int decimals, char* out) { uDecimalText(value, decimals, out); }

// Markup fixed in the program (a literal): its bytes and how many, known
// without counting them.
struct Markup {
    template <size_t N>
    constexpr Markup(const char (&literal)[N]) : psz(literal), n(N - 1) {}
    const char* psz;
    size_t n;
};

class XmlText {
public:
    explicit XmlText(ReplacingFile& target) : file(target) {}
    XmlText(const XmlText&) = delete;
    XmlText& operator=(const XmlText&) = delete;

    // Markup, as it stands.
    void vRaw(Markup markup) { vPut(markup.psz, markup.n); }
    // A value, escaped.
    void vEscaped(const char* text);
    // An attribute: a blank, the name, '=' and the value escaped in quotes.
    void vAttribute(Markup name, const char* value);
    void vAttribute(Markup name, long long value);
    // An amount attribute with implied decimals (digits need no escaping).
    void vDecimalAttribute(Markup name, long long value, int decimals);

    // Hands what is left in the buffer to the file; false when any write failed.
    bool bFinish();

private:
    static constexpr size_t BUFFER_SIZE = 32 * 1024;

    void vPut(const char* bytes, size_t n);
    void vFlush();
    // A blank, the name and '=' with the opening quote.
    void vAttributeStart(Markup name);

    ReplacingFile& file;
    char buffer[BUFFER_SIZE];
    size_t used = 0;
    bool failed = false;
};
