// Expansion of a compressed journal dump into the flat journal image the
// stores read: every unit the dump holds at its place, every unit it leaves
// out as erased memory (0xFF), written under a temporary name and put in
// place only when the whole image was written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace ejfw {

// The two compressed forms and the units they index.
constexpr uint32_t DUMP_SECTOR_BYTES = 528;                        // 512 data and 16 spare bytes
constexpr uint32_t DUMP_PAGE_BYTES = 8 * DUMP_SECTOR_BYTES;        // a generation-III unit
constexpr uint32_t DUMP_LEAD_BYTES = 4 + DUMP_PAGE_BYTES;          // generation-III lead record
constexpr uint32_t DUMP_SECTOR_PAIR_BYTES = 2 * DUMP_SECTOR_BYTES;  // a generation-II record
constexpr uint32_t DUMP_LAST_PAGE = 0x1FFFF;
constexpr uint32_t DUMP_LAST_SECTOR = 0x3FFFF;
constexpr uint32_t DUMP_END_BLOCK_BYTES = 404;
constexpr size_t DUMP_PATH_LIMIT = 520;  // longest image path the journal stores keep

enum class DumpForm : uint8_t { GenerationII, GenerationIII };

enum class DumpExpansion : uint8_t {
    Done,
    DumpUnreadable,    // the dump cannot be opened or read
    ImageUnwritable,   // the image cannot be created or written
    IndexPastMemory,   // a record names a unit beyond the memory's last
    DumpCut,           // the file ends inside a record
    PathTooLong,
};

// Where the flat image goes, a unit's bytes at a time.
class DumpSink {
public:
    virtual ~DumpSink() = default;
    virtual bool bWrite(const uint8_t* bytes, size_t n) = 0;
};

// The form of a dump from its first bytes: "HIIIB" at offset 4 is the
// generation-III form.
DumpForm eDumpForm(const uint8_t* head, size_t n);

// Expands the dump read from `dump` (its whole length `size`, read from its
// start) into `sink`. A record index lower than the next expected one ends
// the image there; the last unit of the memory ends the expansion. After
// the whole records the file may end, or hold the 404-byte closing block
// that the printer's export writes last; anything else (a file that runs
// out inside its lead or a record) is a cut dump: DumpCut.
DumpExpansion eExpandDump(FILE* dump, uint64_t size, DumpSink& sink);

// Expands the dump file into the image file: the image is removed first and
// exists afterwards only when the expansion was done in full. The dump is
// only read.
DumpExpansion eExpandDumpFile(const char* dumpPath, const char* imagePath);

}  // namespace ejfw
