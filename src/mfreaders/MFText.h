// Short texts that the fiscal-memory readers format for the fan-out:
// counters, amounts, dates, codes and slot labels, made with printf formats
// in a buffer of fixed size and cut to the size of the field they go to.
#pragma once

#include <cstddef>

struct MFText {
    static constexpr size_t SIZE = 40;
    char sz[SIZE] = {};
    const char* c() const { return sz; }
};

// The printf-formatted text (cut to the buffer).
__attribute__((format(printf, 1, 2))) MFText mfText(const char* format, ...);
// Copies at most size - 1 characters of the text into the field and ends it.
void vPutField(char* field, size_t size, const char* text);
template <size_t N>
void vPutField(char (&field)[N], const char* text) {
    vPutField(field, N, text);
}
