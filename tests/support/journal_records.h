// Journal record fixtures shared by the journal reader's tests and the seeds
// of its decoders' fuzz target, written from the record layouts.
#pragma once

#include <algorithm>
#include <cstdint>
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

}  // namespace ejfixtures
