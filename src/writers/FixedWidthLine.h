// One line of a fixed-width register file, built field by field: every field
// takes exactly its width whatever it is given, so no value can shift the
// columns after it, and the line ends with CR LF.
//
// Field kinds: text (left-aligned, blank-padded, cut keeping its first
// characters), right-aligned text (blank-padded on the left), digits given as
// text (right-aligned and zero-filled; an absent value gives zeros), dates and
// times given as text (right-aligned; an absent or blank value gives zeros),
// numbers (zero-padded) and single characters. A control character of a text
// or character field is written as a blank, so that no text can break a line.
//
// A number, or digits given as text, that is negative or longer than its
// field makes the line unfit: iFailure() tells why (a code of
// WriterFailure.h) and the writers refuse to write such a line.
#pragma once

#include <cstddef>
#include <cstdint>

#include "writers/WriterFailure.h"

// A field given as text, for lines described as tables of fields.
struct TextField {
    enum Kind : uint8_t {
        Text,    // left-aligned, blank-padded
        Right,   // right-aligned, blank-padded
        Digits,  // right-aligned, zero-filled
        Date,    // a date or time: right-aligned, zeros when absent
        Char,    // the first character, a blank when the text is empty
    };
    Kind kind;
    uint8_t width;
};

class FixedWidthLine {
public:
    // The longest line of the files (R01, 310 characters) and its CR LF fit.
    static constexpr size_t CAPACITY = 320;

    FixedWidthLine() = default;

    // Starts a new line with the register code.
    void vStart(const char* code);
    // The common prefix: register code, serial (text 20), the character at
    // position 24 (the MF-additional letter or a blank) and the model (text 20).
    void vPrefix(const char* code, const char* serial, char letter, const char* model);

    void vText(const char* text, size_t width);
    void vRightText(const char* text, size_t width);
    void vDigits(const char* text, size_t width);
    // A date or time: the text right-aligned, or zeros when it is absent
    // (null, empty or blank).
    void vDate(const char* text, size_t width);
    void vNumber(long long value, size_t width);
    // The character, or `whenZero` in its place when it is zero.
    void vChar(char ch, char whenZero);
    void vBlanks(size_t width);
    // The texts in the fields of the table, one text per field.
    template <size_t N>
    void vTextFields(const TextField (&fields)[N], const char* const (&texts)[N]) {
        for (size_t i = 0; i < N; ++i) vTextField(fields[i], texts[i]);
    }
    void vTextField(const TextField& field, const char* text);
    // Ends the line with CR LF.
    void vEnd();

    const char* pszData() const { return buffer; }
    size_t uSize() const { return length; }
    // WRITER_NO_FAILURE, or the first reason the line is unfit to be written.
    int iFailure() const { return failure; }

private:
    // Room for width more characters; false (and nothing written) when the
    // line would pass its capacity.
    bool bRoomFor(size_t width) const { return width <= CAPACITY - length; }
    void vRightAligned(const char* text, size_t width, char fill);
    void vFail(int why) {
        if (failure == WRITER_NO_FAILURE) failure = why;
    }

    char buffer[CAPACITY];
    size_t length = 0;
    int failure = WRITER_NO_FAILURE;
};
