// The text of an XML document as it goes to its file: markup as it stands,
// values escaped so that no text can break the document (&, <, > and both
// quotes as entities; tab, line feed and carriage return as character
// references; other control characters, which XML 1.0 does not allow, as
// blanks), and amounts written as decimal numbers. Bytes are kept in a
// buffer and handed to the file in large writes.
#pragma once

#include <cstddef>

#include "writers/ReplacingFile.h"

// A whole number with implied decimals as "units,decimals" with one sign:
// -150 with two decimals is "-1,50". out holds at least 32 bytes.
constexpr size_t DECIMAL_TEXT_SIZE = 32;
void vDecimalText(long long value, int decimals, char* out);

class XmlText {
public:
    explicit XmlText(ReplacingFile& target) : file(target) {}
    XmlText(const XmlText&) = delete;
    XmlText& operator=(const XmlText&) = delete;

    // Markup, as it stands.
    void vRaw(const char* markup);
    // A value, escaped.
    void vEscaped(const char* text);
    // An attribute: a blank, the name, '=' and the value escaped in quotes.
    void vAttribute(const char* name, const char* value);
    void vAttribute(const char* name, long long value);
    // An amount attribute with implied decimals.
    void vDecimalAttribute(const char* name, long long value, int decimals);

    // Hands what is left in the buffer to the file; false when any write failed.
    bool bFinish();

private:
    static constexpr size_t BUFFER_SIZE = 32 * 1024;

    void vPut(const char* bytes, size_t n);
    void vFlush();

    ReplacingFile& file;
    char buffer[BUFFER_SIZE];
    size_t used = 0;
    bool failed = false;
};
