// Builder of compressed journal dumps and of their flat images.
#include "journal_dump.h"

#include <algorithm>
#include <cstring>

namespace journal_dump {

namespace {

void appendLe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

size_t unitBytes(Generation g) { return g == Generation::III ? PAGE_BYTES : SECTOR_BYTES; }

}  // namespace

size_t recordBytes(Generation g) { return g == Generation::III ? PAGE_BYTES : 2 * SECTOR_BYTES; }

Unit unitOf(Generation g, uint32_t index, uint8_t fill, bool counting) {
    Unit u{index, std::vector<uint8_t>(recordBytes(g), fill)};
    if (counting) {
        for (size_t i = 0; i < u.bytes.size(); ++i) u.bytes[i] = static_cast<uint8_t>(fill + i);
    }
    return u;
}

std::vector<uint8_t> compressed(Generation g, const std::vector<Unit>& units, size_t trailer) {
    std::vector<uint8_t> out;
    if (g == Generation::III) {
        appendLe32(out, 0);
        std::vector<uint8_t> header(PAGE_BYTES, ' ');
        std::memcpy(header.data(), "HIIIB", 5);
        out.insert(out.end(), header.begin(), header.end());
    }
    for (const Unit& u : units) {
        appendLe32(out, u.index);
        out.insert(out.end(), u.bytes.begin(), u.bytes.end());
    }
    out.insert(out.end(), trailer, 0xEE);
    return out;
}

std::vector<uint8_t> flat(Generation g, const std::vector<Unit>& units) {
    std::vector<uint8_t> image;
    for (const Unit& u : units) {
        const size_t at = u.index * unitBytes(g);
        if (image.size() < at + u.bytes.size()) image.resize(at + u.bytes.size(), 0xFF);
        std::copy(u.bytes.begin(), u.bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return image;
}

std::vector<Unit> unitsOf(Generation g, const std::vector<uint8_t>& image) {
    std::vector<Unit> units;
    const size_t step = recordBytes(g);
    const uint32_t unitsPerRecord = g == Generation::III ? 1 : 2;
    for (size_t at = 0; at < image.size(); at += step) {
        std::vector<uint8_t> bytes(image.begin() + static_cast<std::ptrdiff_t>(at),
                                   image.begin() + static_cast<std::ptrdiff_t>(std::min(image.size(), at + step)));
        bytes.resize(step, 0xFF);
        if (std::any_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b != 0xFF; }))
            units.push_back({static_cast<uint32_t>(at / step * unitsPerRecord), bytes});
    }
    return units;
}

}  // namespace journal_dump
