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

#include "journal/ejgeneration.h"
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
    bool whole;               // one field read whole into the work buffer
    uint16_t wFirstData = 0;  // the first field's data bytes when not its slot's
    uint8_t uchExtraRead = 0;  // bytes read past the slots
};

constexpr uint16_t NUMERIC_DATA = 31, TEXT_DATA = 61, BLOCK_NUMBER = 2;

constexpr uint16_t wSlotBytes(const tField& f) {
    const uint16_t data = f.kind == Kind::Numeric      ? NUMERIC_DATA
                          : f.kind == Kind::NumericSep ? NUMERIC_DATA + 1
                          : f.kind == Kind::Text       ? TEXT_DATA
                                                       : BLOCK_NUMBER;
    return static_cast<uint16_t>(data + (f.column ? 1 : 0));
}

// The data bytes of a field of the layout (after its column byte).
inline uint16_t wDataBytes(const tLayout& layout, uint8_t i) {
    const tField& f = layout.fields[i];
    if (i == 0 && layout.wFirstData != 0) return layout.wFirstData;
    return static_cast<uint16_t>(wSlotBytes(f) - (f.column ? 1 : 0));
}

inline uint16_t wRecordBytes(const tLayout& layout) {
    uint16_t n = layout.uchExtraRead;
    for (uint8_t i = 0; i < layout.count; ++i)
        n = static_cast<uint16_t>(n + wDataBytes(layout, i) + (layout.fields[i].column ? 1 : 0));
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

// The older single-field numbers, 1992 to 2000: 1992 a 61-byte number, 1995
// a number with column read as 33 bytes.
inline bool bSingleLayoutOld(uint16_t offset, tLayout* layout) {
    static constexpr tLayout SINGLE[9] = {
        {{{Kind::Numeric, false}}, 1, false, 61},  {{{Kind::Text, true}}, 1, false},
        {{{Kind::Text, false}}, 1, false},         {{{Kind::Numeric, true}}, 1, false, 32},
        {{{Kind::Numeric, false}}, 1, false},      {{{Kind::DataBlock, true}}, 1, false},
        {{{Kind::DataBlock, false}}, 1, false},    {{{Kind::NumericSep, true}}, 1, false},
        {{{Kind::NumericSep, false}}, 1, false},
    };
    if (offset >= 9) return false;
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

// The older layouts: 1992 to 2000 by the older single table, 2001 to 2056
// as the two-field families (2002 and 2006 read one byte more), 2057 to
// 2064 none, 2065 to 2144 as the three-field families.
inline bool bLayoutOld(uint16_t number, tLayout* layout) {
    if (number >= 1992 && number <= 2000) return bSingleLayoutOld(static_cast<uint16_t>(number - 1992), layout);
    if (number >= 2057 && number <= 2064) return false;
    Family family{};
    for (const tFamilyRange& range : ROUTES)
        if (range.family != Family::Single && number >= range.first && number <= range.last) family = range.family;
    if (family == Family::Single || !bLayout(family, number, layout)) return false;
    if (number == 2002 || number == 2006) layout->uchExtraRead = 1;
    return true;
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

// Reads a free-line record of a known layout and places its fields: the
// shared part of both generations' decoders. Generation III places data
// blocks through the free-text work buffer (as references in compact
// readings); the older generation places a block's first 61 bytes inline.
template <class Reader, class Journal, EJGeneration G>
class CEJFreeLineFields {
public:
    CEJFreeLineFields(Reader& reader, Journal& journal) : rReader(reader), rJournal(journal) {}

protected:
    static constexpr uint16_t OLD_BLOCK_TEXT = 61;

    void vDecodeLayout(const freeline::tLayout& layout, uint8_t* line, uint16_t lineSize, bool* ended,
                       uint8_t* count) {
        uint8_t record[3 * (freeline::TEXT_DATA + 1) + 2] = {};
        uint8_t* buffer = record;
        uint16_t size = freeline::wRecordBytes(layout);
        if constexpr (G == EJGeneration::III) {
            if (layout.whole) {
                buffer = rReader.FreeTextWork();
                size = EJ_FREE_TEXT_WORK;
            }
        }
        std::memset(buffer, 0, size);
        bool end = false;
        rJournal.fEJ_RetrieveNextRecord(buffer, size, &end);
        uint16_t at = 0;
        for (uint8_t i = 0; i < layout.count; ++i) {
            const freeline::tField& field = layout.fields[i];
            const uint8_t column = field.column ? buffer[at++] : 0;
            const uint16_t data = layout.whole ? size : freeline::wDataBytes(layout, i);
            vPlace(field.kind, buffer + at, data, column, line, lineSize, ended, count);
            at = static_cast<uint16_t>(at + data);
        }
    }

    Reader& rReader;
    Journal& rJournal;

private:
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
                if constexpr (G == EJGeneration::III)
                    vPlaceDataBlock(wField(data), column, line, lineSize, ended, count);
                else
                    vPlaceDataBlockInline(wField(data), column, line, lineSize, ended, count);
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

    // The older form: the block's first 61 bytes placed as a text.
    void vPlaceDataBlockInline(uint16_t block, uint8_t column, uint8_t* line, uint16_t lineSize, bool* ended,
                               uint8_t* count) {
        uint8_t text[OLD_BLOCK_TEXT] = {};
        uint16_t length = 0;
        bool done = false;
        rJournal.fEJ_DecompressDataBlock(block, text, OLD_BLOCK_TEXT, &length, &done);
        rReader.free_text_add_string_field(line, lineSize, text, OLD_BLOCK_TEXT, column, ended, count);
    }
};

// The generation-III decoders over a reader (free-text helpers, work
// buffer, data-block nodes) and its journal (record reads and data blocks).
template <class Reader, class Journal>
class CEJFreeLineText_III : public CEJFreeLineFields<Reader, Journal, EJGeneration::III> {
public:
    CEJFreeLineText_III(Reader& reader, Journal& journal)
        : CEJFreeLineFields<Reader, Journal, EJGeneration::III>(reader, journal) {}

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
        this->vDecodeLayout(layout, line, lineSize, ended, count);
        return true;
    }

private:
    void vDecode(freeline::Family family, uint16_t n, uint8_t* line, uint16_t lineSize, bool* ended,
                 uint8_t* count) {
        freeline::tLayout layout{};
        if (freeline::bLayout(family, n, &layout)) this->vDecodeLayout(layout, line, lineSize, ended, count);
    }
};

// The older generation's decoders and their dispatchers; lines of
// lineSize bytes (the older rebuilders' 64 or 65), no compact column.
template <class Reader, class Journal>
class CEJFreeLineText : public CEJFreeLineFields<Reader, Journal, EJGeneration::Old> {
public:
    static constexpr uint16_t LINE = 65;

    CEJFreeLineText(Reader& reader, Journal& journal)
        : CEJFreeLineFields<Reader, Journal, EJGeneration::Old>(reader, journal) {}

    // 1992..2000 to the single-field decoder, 2001..2064 to the two-field
    // one, 2065..2144 to the three-field dispatcher; the last byte is not used.
    void recover_free_line_text(uint16_t n, uint8_t* line, bool* ended, uint8_t* count, uint8_t = 0,
                                uint16_t lineSize = LINE) {
        if (n >= 1992 && n <= 2000)
            recover_free_line_text01(n, line, ended, count, lineSize);
        else if (n >= 2001 && n <= 2064)
            recover_free_line_text02(n, line, ended, count, lineSize);
        else if (n >= 2065 && n <= 2144)
            recover_free_line_text03(n, line, ended, count, lineSize);
    }
    void recover_free_line_text03(uint16_t n, uint8_t* line, bool* ended, uint8_t* count, uint16_t lineSize = LINE) {
        if (n >= 2065 && n <= 2088)
            recover_free_line_text0301(n, line, ended, count, lineSize);
        else if (n >= 2089 && n <= 2112)
            recover_free_line_text0302(n, line, ended, count, lineSize);
        else if (n >= 2113 && n <= 2128)
            recover_free_line_text0303(n, line, ended, count, lineSize);
        else if (n >= 2129 && n <= 2144)
            recover_free_line_text0304(n, line, ended, count, lineSize);
    }
    void recover_free_line_text01(uint16_t n, uint8_t* line, bool* ended, uint8_t* count, uint16_t lineSize = LINE) {
        vDecode(1992, 2000, n, line, lineSize, ended, count);
    }
    void recover_free_line_text02(uint16_t n, uint8_t* line, bool* ended, uint8_t* count, uint16_t lineSize = LINE) {
        vDecode(2001, 2064, n, line, lineSize, ended, count);
    }
    void recover_free_line_text0301(uint16_t n, uint8_t* line, bool* ended, uint8_t* count,
                                    uint16_t lineSize = LINE) {
        vDecode(2065, 2088, n, line, lineSize, ended, count);
    }
    void recover_free_line_text0302(uint16_t n, uint8_t* line, bool* ended, uint8_t* count,
                                    uint16_t lineSize = LINE) {
        vDecode(2089, 2112, n, line, lineSize, ended, count);
    }
    void recover_free_line_text0303(uint16_t n, uint8_t* line, bool* ended, uint8_t* count,
                                    uint16_t lineSize = LINE) {
        vDecode(2113, 2128, n, line, lineSize, ended, count);
    }
    void recover_free_line_text0304(uint16_t n, uint8_t* line, bool* ended, uint8_t* count,
                                    uint16_t lineSize = LINE) {
        vDecode(2129, 2144, n, line, lineSize, ended, count);
    }

private:
    void vDecode(uint16_t first, uint16_t last, uint16_t n, uint8_t* line, uint16_t lineSize, bool* ended,
                 uint8_t* count) {
        freeline::tLayout layout{};
        if (n < first || n > last || !freeline::bLayoutOld(n, &layout)) return;
        this->vDecodeLayout(layout, line, lineSize, ended, count);
    }
};

}  // namespace ejfw
