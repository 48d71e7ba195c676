// Texts of the MFD analysers: a text copied into a field of fixed size, cut
// to the field and always terminated.
#pragma once

#include <cstring>

template <size_t N>
void vCopyText(char (&out)[N], const char* text) {
    const size_t length = strnlen(text, N - 1);
    std::memcpy(out, text, length);
    out[length] = '\0';
}
