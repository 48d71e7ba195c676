// Fixed-width fields of the register lines.
#include "writers/FixedWidthLine.h"

#include <cstring>

namespace {

// strnlen reads at most width characters, so a longer text is cut to its first width characters.
size_t uLengthWithin(const char* text, size_t width) { return text == nullptr ? 0 : strnlen(text, width); }

bool bIsControl(unsigned char ch) { return ch < 0x20 || ch == 0x7F; }

// The characters of a text field; a control character becomes a blank.
void vCopy(char* to, const char* text, size_t n) {
    // The cast keeps bytes from 0x80 up, which are negative where char is signed, from being taken
    // as controls.
    for (size_t i = 0; i < n; ++i) to[i] = bIsControl(static_cast<unsigned char>(text[i])) ? ' ' : text[i];
}

bool bIsAbsent(const char* text) {
    if (text == nullptr) return true;
    while (*text == ' ') ++text;
    return *text == '\0';
}

}  // namespace

void FixedWidthLine::vStart(const char* code) {
    length = 0;
    failure = WRITER_NO_FAILURE;
    // Resetting length and failure here means a previous line's content and failure never carry
    // into this one.
    vText(code, std::strlen(code));
}

void FixedWidthLine::vPrefix(const char* code, const char* serial, char letter, const char* model) {
    vStart(code);
    vText(serial, 20);
    vChar(letter, ' ');
    vText(model, 20);
}

void FixedWidthLine::vText(const char* text, size_t width) {
    // Without room the whole field is left out, not cut.
    if (!bRoomFor(width)) return;
    const size_t n = uLengthWithin(text, width);
    vCopy(buffer + length, text, n);
    std::memset(buffer + length + n, ' ', width - n);
    length += width;
}

void FixedWidthLine::vRightText(const char* text, size_t width) { vRightAligned(text, width, ' '); }

void FixedWidthLine::vDigits(const char* text, size_t width) {
    if (text != nullptr && text[0] == '-') vFail(WRITER_NEGATIVE_NUMBER);
    // Reading width + 1 characters is enough to detect overlength: "1234" in width 3 fails and is
    // written as "123".
    if (text != nullptr && strnlen(text, width + 1) > width) vFail(WRITER_NUMBER_TOO_WIDE);
    vRightAligned(text, width, '0');
}

void FixedWidthLine::vDate(const char* text, size_t width) {
    if (bIsAbsent(text))
        vRightAligned(nullptr, width, '0');
    else
        vRightAligned(text, width, ' ');
}

void FixedWidthLine::vRightAligned(const char* text, size_t width, char fill) {
    if (!bRoomFor(width)) return;
    const size_t n = uLengthWithin(text, width);
    std::memset(buffer + length, fill, width - n);
    // "42" in width 5 with fill '0' gives "00042".
    vCopy(buffer + length + width - n, text, n);
    length += width;
}

void FixedWidthLine::vNumber(long long value, size_t width) {
    if (!bRoomFor(width)) return;
    if (value < 0) vFail(WRITER_NEGATIVE_NUMBER);
    // A negative value is written as zeros once the line has failed; the value is converted only
    // when it is not negative.
    unsigned long long rest = value < 0 ? 0 : static_cast<unsigned long long>(value);
    size_t i = width;
    // Digits are written from the right: 305 in width 5 puts 5, 0 and 3 in the last three places,
    // and i stops at 2 for the two leading zeros.
    for (; i > 0 && rest != 0; --i) {
        buffer[length + i - 1] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    // Digits left over mean the value was wider than the field, which then holds its lowest
    // digits: 12345 in width 3 gives "345".
    if (rest != 0) vFail(WRITER_NUMBER_TOO_WIDE);
    // The wide fields mostly hold small numbers: the zeros in front at once.
    std::memset(buffer + length, '0', i);
    length += width;
}

void FixedWidthLine::vChar(char ch, char whenZero) {
    if (!bRoomFor(1)) return;
    buffer[length++] = ch == '\0' ? whenZero : bIsControl(static_cast<unsigned char>(ch)) ? ' ' : ch;
}

void FixedWidthLine::vBlanks(size_t width) { vText(nullptr, width); }

void FixedWidthLine::vTextField(const TextField& field, const char* text) {
    switch (field.kind) {
        case TextField::Text: return vText(text, field.width);
        case TextField::Right: return vRightText(text, field.width);
        case TextField::Digits: return vDigits(text, field.width);
        case TextField::Date: return vDate(text, field.width);
        // A null or empty text gives a blank.
        case TextField::Char: return vChar(text == nullptr ? '\0' : text[0], ' ');
    }
}

void FixedWidthLine::vEnd() {
    if (!bRoomFor(2)) return;
    buffer[length++] = '\r';
    buffer[length++] = '\n';
}
