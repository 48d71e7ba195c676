// Composition of the text mirror's lines.
#include "writers/MirrorLine.h"

#include <climits>
#include <cstdarg>
#include <cstdio>

// The limit is capped so the copy never passes text, which holds MIRROR_TEXT_LIMIT characters and
// the terminator; a null source reads as empty.
MirrorText::MirrorText(const char* source, size_t limit) {
    if (limit > MIRROR_TEXT_LIMIT) limit = MIRROR_TEXT_LIMIT;
    const size_t n = source == nullptr ? 0 : strnlen(source, limit);
    if (n > 0) std::memcpy(text, source, n);
    text[n] = '\0';
    length = static_cast<int>(n);
}

void MirrorLine::vClear() {
    length = 0;
    buffer[0] = '\0';
}

void MirrorLine::vFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, CAPACITY, format, args);
    va_end(args);
    // vsnprintf returns the length the whole text would have had, so a cut result is clamped to
    // the CAPACITY - 1 characters actually stored, and a negative return leaves the line empty.
    length = n < 0 ? 0 : (static_cast<size_t>(n) < CAPACITY ? static_cast<size_t>(n) : CAPACITY - 1);
    buffer[length] = '\0';
}

void MirrorLine::vAppend(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Here room counts the terminator's byte, so a cut append stores room - 1 characters and keeps
    // the last byte for the terminator.
    const size_t room = CAPACITY - length;
    const int n = std::vsnprintf(buffer + length, room, format, args);
    va_end(args);
    if (n > 0) length += static_cast<size_t>(n) < room ? static_cast<size_t>(n) : room - 1;
    buffer[length] = '\0';
}

void MirrorLine::vAppendText(const char* text, size_t n) {
    // Unlike vAppend, room here leaves out the terminator's byte, so n is cut to what still leaves
    // space for it.
    const size_t room = CAPACITY - 1 - length;
    if (n > room) n = room;
    if (n > 0) std::memcpy(buffer + length, text, n);
    length += n;
    buffer[length] = '\0';
}

MirrorLine& MirrorLine::rPut(char ch) {
    // On a full line the character is dropped, but the line still ends with its terminator.
    if (length < CAPACITY - 1) buffer[length++] = ch;
    buffer[length] = '\0';
    return *this;
}

MirrorLine& MirrorLine::rPutUpTo(const char* text, size_t n) {
    vAppendText(text, strnlen(text, n));
    return *this;
}

MirrorLine& MirrorLine::rPutPad(int n) {
    // Negating INT_MIN would overflow, so it gives INT_MAX blanks, which vRepeat cuts to the room
    // left.
    vRepeat(' ', n >= 0 ? n : (n < -INT_MAX ? INT_MAX : -n));
    return *this;
}

MirrorLine& MirrorLine::rPutWhole(long long value, int columns, int digits) {
    char reversed[24];
    int n = 0;
    unsigned long long magnitude = static_cast<unsigned long long>(value);
    // Negating in unsigned arithmetic also gives the magnitude of LLONG_MIN, which -value cannot.
    if (value < 0) magnitude = 0ULL - magnitude;
    do {
        reversed[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    const int zeros = digits > n ? digits - n : 0;
    // Example: value -5, columns 4, digits 1 gives one digit and no zeros, so 4 - 0 - 1 - 1 = 2
    // blanks and "  -5"; a negative blank count adds nothing.
    vRepeat(' ', columns - zeros - n - (value < 0 ? 1 : 0));
    if (value < 0) rPut('-');
    vRepeat('0', zeros);
    while (n > 0) rPut(reversed[--n]);
    return *this;
}

MirrorLine& MirrorLine::rPutNumber(long long value, int columns) { return rPutWhole(value, columns, 1); }

MirrorLine& MirrorLine::rPutZeroFilled(long long value, int width) {
    // For a negative value the sign takes one of the width's columns: -5 in width 4 asks for 3
    // digits and gives "-005".
    return rPutWhole(value, 0, value < 0 ? width - 1 : width);
}

MirrorLine& MirrorLine::rPutDigits(long long value, int digits) { return rPutWhole(value, 0, digits); }

void MirrorLine::vRepeat(char ch, int n) {
    if (n <= 0) return;
    const size_t room = CAPACITY - 1 - length;
    const size_t count = static_cast<size_t>(n) < room ? static_cast<size_t>(n) : room;
    std::memset(buffer + length, ch, count);
    length += count;
    buffer[length] = '\0';
}

void MirrorLine::vCenterWord(const char* text, char pad) {
    vClear();
    if (text != nullptr) vAppendText(text, std::strlen(text));
    vCenterInPlace(pad);
}

void MirrorLine::vCenterInPlace(char pad) {
    const int n = iLen();
    if (n >= MIRROR_COLUMNS) return;
    // Example: 5 characters give before = 28 - 3 = 25 and after = 56 - 25 - 5 = 26.
    const int before = MIRROR_COLUMNS / 2 - (n + 1) / 2;
    const int after = MIRROR_COLUMNS - before - n;
    // The text moves right first, because the pad written in front of it would overwrite its
    // start; memmove allows the overlap.
    std::memmove(buffer + before, buffer, length);
    std::memset(buffer, pad, static_cast<size_t>(before));
    std::memset(buffer + before + n, pad, static_cast<size_t>(after));
    length = MIRROR_COLUMNS;
    buffer[length] = '\0';
}
