// Builder of journal dumps in their compressed forms from a list of present
// units, and of the flat images they stand for (tests, fuzz seeds and
// benchmark), free of the library sources.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace journal_dump {

constexpr size_t SECTOR_BYTES = 528;
constexpr size_t PAGE_BYTES = 8 * SECTOR_BYTES;
constexpr size_t LEAD_BYTES = 4 + PAGE_BYTES;
constexpr size_t END_BLOCK_BYTES = 404;

enum class Generation { II, III };

// A present unit: a page (generation III) or the first sector of a sector
// pair (generation II), and its bytes.
struct Unit {
    uint32_t index;
    std::vector<uint8_t> bytes;  // one page, or two sectors
};

size_t recordBytes(Generation g);
// A unit whose every byte is `fill`, or counts up from `fill` when `counting`.
Unit unitOf(Generation g, uint32_t index, uint8_t fill, bool counting = false);

// The compressed dump: for generation III the lead record (block number and
// a header page that starts with "HIIIB"), then each unit as its u32 index and
// bytes, in the order given; `trailer` bytes of 0xEE follow the last record.
std::vector<uint8_t> compressed(Generation g, const std::vector<Unit>& units, size_t trailer = 0);

// The flat image the units stand for, from unit 0 to the last unit given
// (units in rising order), absent units erased.
std::vector<uint8_t> flat(Generation g, const std::vector<Unit>& units);

// The present units of a flat image: the units (generation II: sector pairs
// from even sectors) that hold a byte other than 0xFF.
std::vector<Unit> unitsOf(Generation g, const std::vector<uint8_t>& image);

}  // namespace journal_dump
