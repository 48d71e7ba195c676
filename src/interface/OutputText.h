// Writing the interface's fixed-width outputs: a caller's buffer of a known
// width filled piece by piece, never past that width whatever the pieces hold.
#pragma once

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdio>

inline char* pszOf(unsigned char* text) { return reinterpret_cast<char*>(text); }

class COutputText {
public:
    COutputText(char* out, size_t size) : pszOut(out), uSize(size), uUsed(0) { pszOut[0] = '\0'; }
    COutputText(unsigned char* out, size_t size) : COutputText(pszOf(out), size) {}

    __attribute__((format(printf, 2, 3))) void vAdd(const char* format, ...) {
        if (uUsed + 1 >= uSize) return;
        va_list args;
        va_start(args, format);
        const int n = std::vsnprintf(pszOut + uUsed, uSize - uUsed, format, args);
        va_end(args);
        if (n > 0) uUsed = std::min(uSize - 1, uUsed + static_cast<size_t>(n));
    }

    size_t uLength() const { return uUsed; }

private:
    char* pszOut;
    size_t uSize;
    size_t uUsed;
};
