// Builder of compressed journal dumps and of their flat images.
#include "journal_dump.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace journal_dump {

namespace {

// Writes the value least significant byte first, so 0x01020304 becomes bytes 04 03 02 01.
void appendLe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The byte distance between consecutive index values in a flat image: a generation-II index counts
// sectors, even though its unit spans two of them.
size_t unitBytes(Generation g) { return g == Generation::III ? PAGE_BYTES : SECTOR_BYTES; }

}  // namespace

size_t recordBytes(Generation g) { return g == Generation::III ? PAGE_BYTES : 2 * SECTOR_BYTES; }

// With `counting`, the uint8_t sum wraps, so a fill of 250 gives 250..255, then 0, 1 and so on.
Unit unitOf(Generation g, uint32_t index, uint8_t fill, bool counting) {
    Unit u{index, std::vector<uint8_t>(recordBytes(g), fill)};
    if (counting) {
        for (size_t i = 0; i < u.bytes.size(); ++i) u.bytes[i] = static_cast<uint8_t>(fill + i);
    }
    return u;
}

std::vector<uint8_t> compressed(Generation g, const std::vector<Unit>& units, size_t trailer,
                                const std::string& lead) {
    std::vector<uint8_t> out;
    if (g == Generation::III) {
        appendLe32(out, 0);
        std::vector<uint8_t> header(PAGE_BYTES, ' ');
        // A caller's lead longer than a page is cut to the page; the rest of the header stays
        // blank.
        const std::string start = lead.empty() ? std::string("HIIIB") : lead.substr(0, PAGE_BYTES);
        std::copy(start.begin(), start.end(), header.begin());
        out.insert(out.end(), header.begin(), header.end());
    }
    for (const Unit& u : units) {
        appendLe32(out, u.index);
        out.insert(out.end(), u.bytes.begin(), u.bytes.end());
    }
    // The trailer bytes are appended after every unit record and belong to no unit.
    out.insert(out.end(), trailer, 0xEE);
    return out;
}

std::vector<uint8_t> flat(Generation g, const std::vector<Unit>& units) {
    std::vector<uint8_t> image;
    for (const Unit& u : units) {
        // For generation II, index 3 lands at byte 3 * 528 = 1584 and its two sectors fill bytes
        // 1584 to 2639.
        const size_t at = u.index * unitBytes(g);
        // The image only grows, with gaps filled as erased 0xFF; a later unit at a lower index
        // overwrites what is already there.
        if (image.size() < at + u.bytes.size()) image.resize(at + u.bytes.size(), 0xFF);
        std::copy(u.bytes.begin(), u.bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return image;
}

namespace {

// Adds the record at byte `at` of an image (`count` bytes of it, the rest
// erased) to the units when it holds a byte other than 0xFF.
void vAddIfPresent(Generation g, const uint8_t* record, size_t count, uint64_t at, std::vector<Unit>* units) {
    // At least as long as any record, so the comparison below never reads past it.
    static const std::vector<uint8_t> erased(2 * PAGE_BYTES, 0xFF);
    const size_t step = recordBytes(g);
    if (std::memcmp(record, erased.data(), count) == 0) return;
    std::vector<uint8_t> bytes(record, record + count);
    // A short final record is padded with erased bytes to a full unit.
    bytes.resize(step, 0xFF);
    const uint32_t unitsPerRecord = g == Generation::III ? 1 : 2;
    // Converts a byte offset back to an index: for generation II, byte 2112 / 1056 gives pair 2,
    // which is sector 4.
    units->push_back({static_cast<uint32_t>(at / step * unitsPerRecord), std::move(bytes)});
}

}  // namespace

std::vector<Unit> unitsOf(Generation g, const std::vector<uint8_t>& image) {
    std::vector<Unit> units;
    const size_t step = recordBytes(g);
    for (size_t at = 0; at < image.size(); at += step)
        vAddIfPresent(g, image.data() + at, std::min(step, image.size() - at), at, &units);
    return units;
}

bool unitsOfFile(Generation g, const std::string& path, std::vector<Unit>* units) {
    units->clear();
    FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return false;
    const size_t step = recordBytes(g);
    // The piece is a whole number of records, so every full read splits into whole records.
    std::vector<uint8_t> piece(256 * step);
    uint64_t at = 0;
    size_t got = 0;
    while ((got = std::fread(piece.data(), 1, piece.size(), in)) > 0) {
        for (size_t i = 0; i < got; i += step) vAddIfPresent(g, piece.data() + i, std::min(step, got - i), at + i, units);
        at += got;
        // A short read ends the loop; ferror below tells an end of file from a read error.
        if (got < piece.size()) break;
    }
    const bool read = std::ferror(in) == 0;
    std::fclose(in);
    return read;
}

namespace {

// A text cut or padded with blanks to its width.
std::string fixed(const std::string& text, size_t width) {
    std::string out = text.substr(0, width);
    out.resize(width, ' ');
    return out;
}

// A number in decimal, left-filled with '0' to its width.
std::string digits(uint32_t value, size_t width) {
    std::string out = std::to_string(value);
    // A number wider than its field keeps its leading digits: 12345678 at width 7 gives 1234567.
    return out.size() >= width ? out.substr(0, width) : std::string(width - out.size(), '0') + out;
}

}  // namespace

std::string readingHeader(const ReadingHeader& h) {
    // Widths 5+8+6+20+19+8+3+7+7+4+4+8+8+1 add up to exactly 108 characters.
    return "HIIIB" + fixed(h.date, 8) + fixed(h.time, 6) + fixed(h.serial, 20) + fixed(h.journalSerial, 19) +
           fixed(h.version, 8) + fixed(h.build, 3) + digits(h.firstCoo, 7) + digits(h.lastCoo, 7) +
           digits(h.firstCrz, 4) + digits(h.lastCrz, 4) + fixed(h.firstDate, 8) + fixed(h.lastDate, 8) +
           std::string(1, h.kindDigit);
}

std::vector<uint8_t> exportedDump(const std::vector<Unit>& units, const ReadingHeader& header) {
    return compressed(Generation::III, units, END_BLOCK_BYTES, readingHeader(header));
}

bool writeExportedDumpOfImage(const std::string& imagePath, ReadingHeader header,
                              const std::string& dumpPath) {
    std::vector<Unit> units;
    if (!unitsOfFile(Generation::III, imagePath, &units)) return false;
    // Whatever kind the caller set is replaced here, so every dump header page carries '4'.
    header.kindDigit = '4';
    const std::vector<uint8_t> dump = exportedDump(units, header);
    FILE* out = std::fopen(dumpPath.c_str(), "wb");
    if (out == nullptr) return false;
    const bool written = std::fwrite(dump.data(), 1, dump.size(), out) == dump.size();
    // The close is attempted even after a short write, and the result is true only when both
    // succeed.
    return std::fclose(out) == 0 && written;
}

}  // namespace journal_dump
