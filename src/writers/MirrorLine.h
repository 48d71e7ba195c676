// One line of the text mirror being composed: printf-style pieces into a
// fixed buffer that no line can overrun, and the caller's texts as the lines
// take them (null reads as empty, at most MIRROR_TEXT_LIMIT characters).
//
// Lines follow the tape's formats literally: a pad ("%*s" with an empty
// text) that comes out negative gives as many blanks as its absolute value,
// so a line whose fields exceed their widths grows past 56 columns. The
// capacity holds the widest such line: at most three caller texts of
// MIRROR_TEXT_LIMIT characters, three number texts and two pads, each pad at
// most its width plus the fields it is computed from (under 2,100 bytes).
#pragma once

#include <cstddef>
#include <cstring>

// Tape width in columns.
constexpr int MIRROR_COLUMNS = 56;
// Longest caller text a line takes; longer texts are cut.
constexpr size_t MIRROR_TEXT_LIMIT = 255;

// A caller's text, or a text field of a record, as a line takes it.
class MirrorText {
public:
    explicit MirrorText(const char* text, size_t limit = MIRROR_TEXT_LIMIT);
    // A record's text field: at most its width less the terminator.
    template <size_t N>
    static MirrorText Field(const char (&field)[N]) {
        return MirrorText(field, N - 1);
    }

    const char* psz() const { return text; }
    int iLen() const { return length; }
    bool bEmpty() const { return length == 0; }

private:
    char text[MIRROR_TEXT_LIMIT + 1];
    int length;
};

class MirrorLine {
public:
    static constexpr size_t CAPACITY = 4096;

    // Replaces the line with the formatted text.
    void vFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Appends the formatted text.
    void vAppend(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void vAppendText(const char* text, size_t n);
    // Pieces appended as the formats write them, without formatting: a text
    // ("%s"), a character ("%c"), the first n characters of a text at most
    // ("%.*s"), the pad of an empty text in n columns ("%*s": |n| blanks) and
    // a whole number right-aligned in its columns ("%*lld").
    MirrorLine& rPut(const char* text) { return rPutUpTo(text, CAPACITY); }
    MirrorLine& rPut(char ch);
    MirrorLine& rPutUpTo(const char* text, size_t n);
    MirrorLine& rPutPad(int n);
    MirrorLine& rPutNumber(long long value, int columns);
    // A whole number zero-filled to the width, its sign included ("%0*lld"),
    // or to that many digits after its sign ("%.*lld").
    MirrorLine& rPutZeroFilled(long long value, int width);
    MirrorLine& rPutDigits(long long value, int digits);
    // n times the character (n below 0 gives none).
    void vRepeat(char ch, int n);
    // Blanks up to the column (none when the line is already that long).
    void vPadTo(int columns) { vRepeat(' ', columns - iLen()); }
    // The text centred in 56 columns: 28 - ceil(n/2) pad characters before a
    // text of n characters and the rest after it (an odd leftover column falls
    // on the right); a text of 56 characters or more gets no padding.
    void vCenterWord(const char* text, char pad);
    // The line's own text centred the same way.
    void vCenterInPlace(char pad);
    void vClear();

    const char* psz() const { return buffer; }
    int iLen() const { return static_cast<int>(length); }

private:
    // The sign (blank-padded to `columns` in front of it) and the digits of
    // the value, zero-filled to `digits`.
    MirrorLine& rPutWhole(long long value, int columns, int digits);

    char buffer[CAPACITY] = {};
    size_t length = 0;
};
