// Helpers of the journal reader's tests: texts and numbers made from plain
// values and read back as plain values.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "journal/fstring.h"

namespace ejtest {

// A plain text of the given capacity holding the characters.
template <class Text = ejfw::tString>
Text Text_(const std::string& chars, uint16_t capacity = ejfw::STR_MAX_CAPACITY) {
    Text text;
    ejfw::STR_Init(&text, capacity);
    ejfw::STR_FromBuffer(&text, reinterpret_cast<const uint8_t*>(chars.data()), static_cast<uint16_t>(chars.size()));
    return text;
}

inline std::string Chars(const ejfw::tStr& text) {
    return std::string(reinterpret_cast<const char*>(text.chars), text.length);
}

inline std::vector<uint8_t> Bytes(std::initializer_list<int> bytes) {
    std::vector<uint8_t> out;
    for (int b : bytes) out.push_back(static_cast<uint8_t>(b));
    return out;
}

}  // namespace ejtest
