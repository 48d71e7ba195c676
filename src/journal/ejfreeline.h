// The generation-III free-line-text decoders: one free-line record (up to
// three numeric, separated numeric, text or data-block fields, each after
// the first at its own column) placed into the line being rebuilt, with the
// line-end count of the last field placed.
//
// A record's layout follows from its template number by family; a number
// without a layout reads and places nothing. Records are read into a
// cleared buffer of their slots' size (1993 and 1995 whole, into the
// free-text work buffer), and every field is placed only inside the
// caller's line buffer. In a compact reading a data block that gets a node
// becomes a reference (0x1E, node number, one CR per line end) and the
// fields after it on the line move left by the columns it saved.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "journal/ejhndlr.h"
#include "journal/ejrecords.h"

namespace ejfw {

constexpr uint16_t EJ_LINE_BUFFER = 61;  // 60 characters and a NUL
constexpr uint16_t EJ_FREE_TEXT_WORK = 512;
constexpr uint16_t EJ_ATTRIBUTE_BUFFER = 60;
constexpr uint16_t TEMPLATE_LINE_ATTRIBUTES = 2145;

namespace freeline {

enum class Kind : uint8_t { Numeric, NumericSep, Text, DataBlock };

struct tField {
    Kind kind;
    bool column;
};

struct tLayout {
    tField fields[3];
    uint8_t count;
    bool whole;  // one field read whole into the work buffer
};

constexpr uint16_t NUMERIC_DATA = 31, TEXT_DATA = 61, BLOCK_NUMBER = 2;

constexpr uint16_t wSlotBytes(const tField& f) {
    const uint16_t data = f.kind == Kind::Numeric      ? NUMERIC_DATA
                          : f.kind == Kind::NumericSep ? NUMERIC_DATA + 1
                          : f.kind == Kind::Text       ? TEXT_DATA
                                                       : BLOCK_NUMBER;
    return static_cast<uint16_t>(data + (f.column ? 1 : 0));
}

inline uint16_t wRecordBytes(const tLayout& layout) {
    uint16_t n = 0;
    for (uint8_t i = 0; i < layout.count; ++i) n = static_cast<uint16_t>(n + wSlotBytes(layout.fields[i]));
    return n;
}

// The decoders' families: first number, last number laid out, and how the
// number picks the fields.
enum class Family : uint8_t { Single, Two01, Two02, Three01, Three02, Three03, Three04 };

struct tFamilyRange {
    Family family;
    uint16_t first, last;  // the numbers the rebuilders route to the family
};
constexpr tFamilyRange ROUTES[] = {
    {Family::Single, 1993, 2000},  {Family::Two01, 2001, 2024},   {Family::Two02, 2033, 2064},
    {Family::Three01, 2065, 2088}, {Family::Three02, 2089, 2112}, {Family::Three03, 2113, 2128},
    {Family::Three04, 2129, 2144},
};

inline bool bSingleLayout(uint16_t offset, tLayout* layout) {
    static constexpr tLayout SINGLE[8] = {
        {{{Kind::Numeric, false}}, 1, true},    {{{Kind::Text, true}}, 1, false},
        {{{Kind::Text, false}}, 1, true},       {{{Kind::Numeric, true}}, 1, false},
        {{{Kind::DataBlock, true}}, 1, false},  {{{Kind::DataBlock, false}}, 1, false},
        {{{Kind::NumericSep, true}}, 1, false}, {{{Kind::NumericSep, false}}, 1, false},
    };
    if (offset >= 8) return false;
    *layout = SINGLE[offset];
    return true;
}

// Two fields: number = first + 4a + b; a picks the first field (0, 1, 4, 5), b the second.
inline bool bTwoLayout(uint16_t offset, Kind low, Kind high, tLayout* layout) {
    static constexpr Kind SECOND[4] = {Kind::Numeric, Kind::NumericSep, Kind::DataBlock, Kind::Text};
    const uint16_t a = offset / 4, b = offset % 4;
    if (a != 0 && a != 1 && a != 4 && a != 5) return false;
    *layout = {{{a >= 4 ? high : low, a % 2 == 0}, {SECOND[b], true}}, 2, false};
    return true;
}

// Three fields: number = first + stride * a + k; a picks the first field's column.
inline bool bThreeLayout(uint16_t offset, uint16_t stride, Kind first, tLayout* layout) {
    static constexpr Kind PAIRS[12][2] = {
        {Kind::Numeric, Kind::Numeric},       {Kind::Numeric, Kind::NumericSep},
        {Kind::Numeric, Kind::Text},          {Kind::Numeric, Kind::DataBlock},
        {Kind::NumericSep, Kind::Numeric},    {Kind::NumericSep, Kind::NumericSep},
        {Kind::NumericSep, Kind::Text},       {Kind::NumericSep, Kind::DataBlock},
        {Kind::Text, Kind::Numeric},          {Kind::Text, Kind::NumericSep},
        {Kind::DataBlock, Kind::Numeric},     {Kind::DataBlock, Kind::NumericSep},
    };
    const uint16_t a = offset / stride, k = offset % stride;
    if (a > 1) return false;
    *layout = {{{first, a == 0}, {PAIRS[k][0], true}, {PAIRS[k][1], true}}, 3, false};
    return true;
}

// The layout of a number within a family; false for a number the family does not lay out.
inline bool bLayout(Family family, uint16_t number, tLayout* layout) {
    for (const tFamilyRange& range : ROUTES) {
        if (range.family != family) continue;
        if (number < range.first || number > range.last) return false;
        const uint16_t offset = static_cast<uint16_t>(number - range.first);
        switch (family) {
            case Family::Single: return bSingleLayout(offset, layout);
            case Family::Two01: return bTwoLayout(offset, Kind::Numeric, Kind::NumericSep, layout);
            case Family::Two02: return bTwoLayout(offset, Kind::Text, Kind::DataBlock, layout);
            case Family::Three01: return bThreeLayout(offset, 12, Kind::Numeric, layout);
            case Family::Three02: return bThreeLayout(offset, 12, Kind::NumericSep, layout);
            case Family::Three03: return bThreeLayout(offset, 8, Kind::Text, layout);
            case Family::Three04: return bThreeLayout(offset, 8, Kind::DataBlock, layout);
        }
    }
    return false;
}

// The family the rebuilders route a number to; false when none does.
inline bool bRoute(uint16_t number, Family* family) {
    for (const tFamilyRange& range : ROUTES)
        if (number >= range.first && number <= range.last) {
            *family = range.family;
            return true;
        }
    return false;
}

}  // namespace freeline

// The decoders over a reader (free-text helpers, work buffer, data-block
// nodes) and its journal (record reads and data blocks).
template <class Reader, class Journal>
class CEJFreeLineText_III {
public:
    CEJFreeLineText_III(Reader& reader, Journal& journal) : rReader(reader), rJournal(journal) {}

    // The seven decoders: template number, the line (lineSize bytes, its
    // last one never written), the line-ended flag and line-end count.
    void recover_free_line_text01(uint16_t n, uint8_t* line, bool* ended, uint8_t* count,
                                  uint16_t lineSize = EJ_LINE_BUFFER) {
        vDecode(freeline::Family::Single, n, line, lineSize, ended, count);
    }
    void recover_free_line_text0201(uint16_t n, uint8_t* line, bool* ended, uint8_t* count,
                                    uint16_t lineSize = EJ_LINE_BUFFER) {
        vDecode(freeline::Family::Two01, n, line, lineSize, ended, count);
    }
    void recover_free_line_text0202(uint16_t n, uint8_t* line, bool* ended, uint8_t* count,
                                    uint16_t lineSize = EJ_LINE_BUFFER) {
        vDecode(freeline::Family::Two02, n, line, lineSize, ended, count);
    }
    void recover_free_line_text0301(uint16_t n, uint8_t* line, bool* ended, uint8_t* count,
                                    uint16_t lineSize = EJ_LINE_BUFFER) {
        vDecode(freeline::Family::Three01, n, line, lineSize, ended, count);
    }
    void recover_free_line_text0302(uint16_t n, uint8_t* line, bool* ended, uint8_t* count,
                                    uint16_t lineSize = EJ_LINE_BUFFER) {
        vDecode(freeline::Family::Three02, n, line, lineSize, ended, count);
    }
    void recover_free_line_text0303(uint16_t n, uint8_t* line, bool* ended, uint8_t* count,
                                    uint16_t lineSize = EJ_LINE_BUFFER) {
        vDecode(freeline::Family::Three03, n, line, lineSize, ended, count);
    }
    void recover_free_line_text0304(uint16_t n, uint8_t* line, bool* ended, uint8_t* count,
                                    uint16_t lineSize = EJ_LINE_BUFFER) {
        vDecode(freeline::Family::Three04, n, line, lineSize, ended, count);
    }

    // The rebuilders' routing: the record decoded by the decoder of its
    // number's family. False (nothing read) when no decoder lays the number
    // out; the caller then passes over the record so that the walk moves on.
    bool bDecodeRouted(uint16_t n, uint8_t* line, uint16_t lineSize, bool* ended, uint8_t* count) {
        freeline::Family family{};
        freeline::tLayout layout{};
        if (!freeline::bRoute(n, &family) || !freeline::bLayout(family, n, &layout)) return false;
        vDecode(family, n, line, lineSize, ended, count);
        return true;
    }

private:
    void vDecode(freeline::Family family, uint16_t n, uint8_t* line, uint16_t lineSize, bool* ended,
                 uint8_t* count) {
        freeline::tLayout layout{};
        if (!freeline::bLayout(family, n, &layout)) return;
        uint8_t record[3 * (freeline::TEXT_DATA + 1)] = {};
        uint8_t* buffer = record;
        uint16_t size = freeline::wRecordBytes(layout);
        if (layout.whole) {
            buffer = rReader.FreeTextWork();
            size = EJ_FREE_TEXT_WORK;
        }
        std::memset(buffer, 0, size);
        bool end = false;
        rJournal.fEJ_RetrieveNextRecord(buffer, size, &end);
        uint16_t at = 0;
        for (uint8_t i = 0; i < layout.count; ++i) {
            const freeline::tField& field = layout.fields[i];
            const uint8_t column = field.column ? buffer[at++] : 0;
            const uint16_t data = layout.whole ? size : static_cast<uint16_t>(freeline::wSlotBytes(field) - field.column);
            vPlace(field.kind, buffer + at, data, column, line, lineSize, ended, count);
            at = static_cast<uint16_t>(at + data);
        }
    }

    void vPlace(freeline::Kind kind, const uint8_t* data, uint16_t size, uint8_t column, uint8_t* line,
                uint16_t lineSize, bool* ended, uint8_t* count) {
        switch (kind) {
            case freeline::Kind::Numeric:
                rReader.free_text_add_numeric_field(line, lineSize, data, size, column, ended, count);
                break;
            case freeline::Kind::NumericSep:
                rReader.free_text_add_numeric_sep_field(line, lineSize, data + 1, static_cast<uint16_t>(size - 1),
                                                        data[0], column, ended, count);
                break;
            case freeline::Kind::Text:
                rReader.free_text_add_string_field(line, lineSize, data, size, column, ended, count);
                break;
            case freeline::Kind::DataBlock:
                vPlaceDataBlock(wField(data), column, line, lineSize, ended, count);
                break;
        }
    }

    // The block's text, or in a compact reading its reference, at the
    // column; the fields after it move left by the columns it saved.
    void vPlaceDataBlock(uint16_t block, uint8_t column, uint8_t* line, uint16_t lineSize, bool* ended,
                         uint8_t* count) {
        uint8_t* work = rReader.FreeTextWork();
        std::memset(work, 0, EJ_FREE_TEXT_WORK);
        uint16_t length = 0;
        bool done = false;
        rJournal.fEJ_DecompressDataBlock(block, work, EJ_FREE_TEXT_WORK, &length, &done);
        uint16_t node = 0;
        int saved = 0;
        const bool made = rReader.node_add_datablock(block, &node);
        if (made) {
            saved = static_cast<int>(std::find(work, work + EJ_FREE_TEXT_WORK, 0) - work);
            rReader._recover_set_datablock_node(&saved);
        }
        rReader.free_text_add_string_field(line, lineSize, work, EJ_FREE_TEXT_WORK, column, ended, count);
        rReader.free_text_add_compact_column(static_cast<uint8_t>(saved), made);
    }

    Reader& rReader;
    Journal& rJournal;
};

}  // namespace ejfw
