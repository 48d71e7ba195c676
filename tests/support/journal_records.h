// Journal record fixtures shared by the journal reader's tests and the seeds
// of its decoders' fuzz target, written from the record layouts.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace ejfixtures {

// The names of an item record: VAT field of one byte '!', unit " UN", a
// text code "ABC" ended by ESC and the description "Widget" with the mark
// in bit 7 of its first byte, and its NUL.
inline std::vector<uint8_t> ItemNames() {
    return {0x11, '!', ' ', 'U', 'N', 'A', 'B', 'C', 0x1B, 'W' | 0x80, 'i', 'd', 'g', 'e', 't', 0};
}

// A 512-byte item record: the names, and the value bytes from valuesAt (by
// default a price of 2 bytes, 299, and a quantity of 3, 5,000).
inline std::vector<uint8_t> ItemRecord(size_t valuesAt, const std::vector<uint8_t>& values = {0x2B, 0x01, 0x88, 0x13,
                                                                                                0x00}) {
    std::vector<uint8_t> record(512, 0);
    const std::vector<uint8_t> names = ItemNames();
    std::copy(names.begin(), names.end(), record.begin());
    std::copy(values.begin(), values.end(), record.begin() + static_cast<long>(valuesAt));
    return record;
}

// ----- free-line record slots

// Numeric data of 31 bytes: the odd-count mark (0x1C) or 0x20, the digits
// packed two per byte as 15 minus the digit (an odd first digit alone in
// the low nibble of byte 1, high nibble 0xF), then one 0x0D per line end.
inline std::vector<uint8_t> NumericData(const std::string& digits, int lineEnds = 0) {
    std::vector<uint8_t> data(31, 0);
    const bool odd = digits.size() % 2 == 1;
    data[0] = odd ? 0x1C : 0x20;
    size_t at = 1, i = 0;
    auto nibble = [&](size_t k) { return static_cast<uint8_t>(15 - (digits[k] - '0')); };
    if (odd) data[at++] = static_cast<uint8_t>(0xF0 | nibble(i++));
    for (; i < digits.size(); i += 2)
        data[at++] = static_cast<uint8_t>(nibble(i) << 4 | nibble(i + 1));
    for (int n = 0; n < lineEnds; ++n) data[at++] = 0x0D;
    return data;
}

// A slot with its column byte first.
inline std::vector<uint8_t> AtColumn(uint8_t column, std::vector<uint8_t> slot) {
    slot.insert(slot.begin(), column);
    return slot;
}
inline std::vector<uint8_t> SeparatedData(char separator, const std::string& digits, int lineEnds = 0) {
    std::vector<uint8_t> data = NumericData(digits, lineEnds);
    data.insert(data.begin(), static_cast<uint8_t>(separator));
    return data;
}
// Text of a 61-byte slot (or wider for whole-record texts).
inline std::vector<uint8_t> TextData(const std::string& text, size_t width = 61) {
    std::vector<uint8_t> data(text.begin(), text.end());
    data.resize(width, 0);
    return data;
}
inline std::vector<uint8_t> BlockNumber(uint16_t number) {
    return {static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8)};
}

}  // namespace ejfixtures
