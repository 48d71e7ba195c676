// Formatting of the fiscal-memory readers' short texts.
#include "mfreaders/MFText.h"

#include <cstdarg>
#include <cstdio>

#include "writers/RegisterText.h"

MFText mfText(const char* format, ...) {
    MFText out;
    va_list args;
    va_start(args, format);
    // Output longer than 39 characters is cut, and vsnprintf always ends the buffer with a zero.
    std::vsnprintf(out.sz, sizeof out.sz, format, args);
    va_end(args);
    return out;
}

void vPutField(char* field, size_t size, const char* text) { regtext::vSetSlot(field, size, text); }
