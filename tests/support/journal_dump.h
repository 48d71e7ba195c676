// Builder of journal dumps in their compressed forms from a list of present
// units, and of the flat images they stand for (tests, fuzz seeds and
// benchmark), free of the library sources.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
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
// a header page that starts with `lead`, "HIIIB" when empty, blanks after
// it), then each unit as its u32 index and bytes, in the order given;
// `trailer` bytes of 0xEE follow the last record.
std::vector<uint8_t> compressed(Generation g, const std::vector<Unit>& units, size_t trailer = 0,
                                const std::string& lead = "");

// The fields of the 108-character reading header that begins a
// generation-III reading and the header page of a dump, all text.
struct ReadingHeader {
    std::string date = "22082024";        // DDMMYYYY
    std::string time = "120000";          // HHMMSS
    std::string serial = "ZA0123456789ABCDEF01";  // 20 characters
    std::string journalSerial = "MFD0000000000000001";  // 19 characters
    std::string version = "01.00.01";
    std::string build = "310";
    uint32_t firstCoo = 0, lastCoo = 0;   // 7 digits each
    uint32_t firstCrz = 0, lastCrz = 0;   // 4 digits each
    std::string firstDate = "00000000", lastDate = "00000000";
    char kindDigit = '2';                 // '4' on the header page of a dump
};
std::string readingHeader(const ReadingHeader& h);

// The dump as the printer's dump export writes it on builds from 300: the
// header page as block 0 (u32 0 and 4224 bytes that begin with the reading
// header), each unit as its u32 page number and page, the 404-byte closing
// block.
std::vector<uint8_t> exportedDump(const std::vector<Unit>& units, const ReadingHeader& header);

// The exported dump of a flat generation-III image file, written to
// dumpPath, with the header's serial number and COO range on its header
// page (kind '4'); false when the image cannot be read or the dump written.
bool writeExportedDumpOfImage(const std::string& imagePath, ReadingHeader header, const std::string& dumpPath);

// The flat image the units stand for, from unit 0 to the last unit given
// (units in rising order), absent units erased.
std::vector<uint8_t> flat(Generation g, const std::vector<Unit>& units);
// The present units of a flat image: the units (generation II: sector pairs
// from even sectors) that hold a byte other than 0xFF.
std::vector<Unit> unitsOf(Generation g, const std::vector<uint8_t>& image);
// The same for a flat image file, read a piece at a time so that an image
// of the whole memory is never held at once; false when it cannot be read.
bool unitsOfFile(Generation g, const std::string& path, std::vector<Unit>* units);

}  // namespace journal_dump
