// The journal side of the flash store, up to its journal streams: the flash
// link (ej_flash: numbered module commands, sector reads with remapping, code
// check and repair requests, temp and index writes), the block layer with the
// format header (ej_block: geometry, block tables, allocation fronts, the
// backward arithmetic of stream 192) and the four append-only journal streams
// (ej_file for reading, ej_file_write for the write buffer and records,
// ej_file_init for creating and recovering them at start-up).
//
// Every operation returns an unsigned byte status, 0 for success; 138 comes
// with an `error detail` in the store's journal state. The journal side
// allocates nothing: its sector images, tables and the four stream cursors
// are members. It reaches the flash only through module commands, with one
// exception: the chip identification takes the chip that the module
// identified, so that a blank flash is formatted for the flash it is.
#pragma once

#include <cstdint>
#include <ctime>

#include "flashstore/FlashModule.h"
#include "flashstore/FlashStatus.h"
#include "flashstore/ej_hash.h"

namespace flashstore {

// Stream numbers; the sub-files of stream 0 are 4, 6 and 8 to 14.
enum _ffile : uint32_t {
    FILE_TEMPLATES = 0,
    FILE_DATABLOCKS = 64,
    FILE_SHARED = 128,
    FILE_RECORDS = 192,
};
using _ffile_OLD = _ffile;

// Whether a number names a template sub-file of stream 0.
bool bIsSubFile(uint32_t file);

// Direction of a block scan (0 upward, 1 downward), and of a comparison
// (0 ends at the first difference, 1 compares every byte).
enum scandir : uint8_t {
    SCAN_UP = 0,
    SCAN_DOWN = 1,
};
using scandir_OLD = scandir;

// A stream cursor.
struct record {
    uint32_t file;       // stream number, or the sub-file read from stream 0 (0: all of them)
    uint32_t recaddr;    // the current record's header; equal to curaddr before the next header is read
    uint32_t curaddr;    // read position
    uint32_t endaddr;    // where the next record will be written
    uint16_t hdrword;    // headers are read into it; the value of a marker after one
    uint16_t remaining;  // data bytes of the current record not read yet
    uint32_t rectype;    // 192: record type, 255 after a marker; 0: sub-file byte; else 0
    uint8_t error;       // sticky status of a failed sector load or record write
    uint16_t limit;      // the stream's data limit within a 16 KB stream block
    uint16_t count;      // 192: record bytes since the last marker; else records passed
    uint16_t total;      // sub-file: its records; 64: data blocks; 128: 0xFFFF; 192: marker value
    uint32_t bufaddr;    // sector held in rdbuf (0: none)
    uint8_t rdbuf[SLOT_SIZE];     // that sector; the staging sector during a write
    uint8_t tempsect[SLOT_SIZE];  // the stream's unfinished last sector; spare byte 0 counts temp sectors
};
using record_OLD = record;

// Host local time as the block layer's clock gives it.
struct stDateTime {
    uint8_t second;
    uint8_t minute;
    uint8_t hour;
    uint8_t day;
    uint8_t month;    // 0..11
    uint8_t weekday;  // 0 = Sunday
    uint8_t year;     // years since 1900, low 8 bits
};

// Where the journal side of the two generations differs.
struct JournalGeneration {
    bool bRepairResultTaken;  // a failed repair request replaces the corrected read's 253
    bool bTableReadsChecked;  // start-up returns failed reads of the block tables
    bool bSummaryFailuresTaken;  // a failed summary write is the index write's result
    bool bFirstGroupRecovered;   // index start-up gives older sections of the first group to nodes without one
    bool bTemplateScanChecked;   // the cache's scan of stream 0 returns read and skip failures, not the end
};

// The one write under way: an exact number of bytes for one stream.
struct WriteBuffer {
    uint32_t wb_file;      // stream being written
    uint16_t wb_start;     // offset in the current sector where this write's bytes begin
    uint16_t wb_fill;      // bytes in the staging sector
    uint16_t wb_left;      // announced bytes still to come
    uint32_t wb_addr;      // where the next byte goes
    uint8_t wb_sectors;    // sectors still to come after the current one
    uint8_t wb_flags;      // the announced sector count; bit 7: a lower block was allocated
    uint8_t* wb_stage;     // the staging sector (the cursor's rdbuf)
    uint8_t* wb_temp;      // the temp image (the cursor's tempsect)
    uint16_t wb_limit;     // the stream's data limit
};

// Stream-block layout shared by the stream layer's files.
constexpr uint32_t STREAM_BLOCK_BYTES = 16384;              // streams are chained from 16 KB blocks
constexpr uint32_t STREAM_SECTOR_MASK = SECTOR_DATA - 1;    // the byte within a sector
constexpr uint32_t STREAM_OFFSET_MASK = STREAM_BLOCK_BYTES - 1;  // the byte within a stream block
constexpr uint16_t STREAM_BACK_LINK = 2;                    // bytes of the back link opening a stream block
constexpr uint32_t STREAM_LAST_SECTOR = STREAM_BLOCK_BYTES - SECTOR_DATA;  // offset of a block's last sector (its trailer's)
constexpr uint32_t TEMP_COUNT_BYTE = SECTOR_DATA;           // spare byte 0 of a temp image: temp sectors sent
constexpr uint16_t STREAM0_CHECKPOINTS = 11;                // one per sub-file 4..14
constexpr uint16_t STREAM192_CHECKPOINTS = 32;
constexpr uint32_t LOWEST_SUBFILE = 4;
inline uint32_t dwStreamBlockStart(uint32_t address) { return address & ~STREAM_OFFSET_MASK; }

// Where the store's clock comes from (a seam: tests pin the creation time).

class CJournalSide {
public:
    static constexpr uint32_t NO_ADDRESS = 0x3FFFC000;   // a link of 0xFFFF leads here
    static constexpr uint32_t STREAM_BLOCK = STREAM_BLOCK_BYTES;
    static constexpr uint32_t STREAM_BLOCK_SHIFT = 14;
    static constexpr uint16_t NO_LINK = 0xFFFF;
    static constexpr uint16_t FREE_CHECKPOINT = 0xFFFF;
    static constexpr uint16_t FIRST_MARKER = 0x3FFF;     // the marker that opens stream 192
    static constexpr uint16_t MARKER_SPAN = 16256;       // record bytes between two markers at most
    static constexpr uint8_t TIME_LIMITS = 24;

    CJournalSide(CFlashModule& module, uint8_t& errorDetail, uint8_t* hashtab,
                 const JournalGeneration& generation);
    CJournalSide(const CJournalSide&) = delete;
    CJournalSide& operator=(const CJournalSide&) = delete;

    // ----- flash link (ej_flash)
    uint8_t ejflash_command(uint8_t number, const uint8_t* request, uint16_t length, uint32_t timelimit,
                            uint8_t* reply);
    uint8_t ejflash_readdatafast(uint8_t* destination, uint16_t length);
    uint8_t ejflash_eccwrite(uint8_t* sector);
    uint8_t ejflash_ecccheck(uint8_t* sector);
    uint8_t ejflash_init(uint16_t startword);
    uint8_t ejflash_readid(uint16_t* id, uint32_t* pagebytes, uint32_t* blockbytes, uint32_t* blocks,
                           uint16_t* tableblocks);
    uint8_t ejflash_format(uint8_t* header);
    uint8_t ejflash_readsection(uint32_t address, uint8_t* buffer);
    uint8_t ejflash_readheader(uint32_t address, uint8_t* spare);
    uint8_t ejflash_readsection_large(uint32_t address, uint8_t* buffer, uint32_t count);
    uint8_t ejflash_readsection_skip(uint32_t address, uint8_t* buffer, uint32_t count, uint32_t* start);
    uint8_t ejflash_readtempsect(uint8_t stream, uint8_t sector, uint8_t* buffer);
    uint8_t ejflash_readtempheader(uint8_t stream, uint8_t sector, uint8_t* spare);
    uint8_t ejflash_writedata(uint8_t* sector);
    uint8_t ejflash_writeindex(uint8_t* sector);
    uint8_t ejflash_checkindex(uint32_t address);
    uint8_t ejflash_eraseindex(uint16_t block);
    uint8_t ejflash_repair(uint32_t address);
    uint8_t ejflash_sugg_compress(uint8_t stream);
    uint8_t ejflash_sugg_flush(uint8_t stream);
    uint8_t ejflash_sugg_migrate(uint8_t* streams);
    uint8_t ejflash_version(char text[5]);
    uint8_t ejflash_romstart(uint32_t* size);
    uint8_t ejflash_romread(uint8_t* byte);
    uint8_t ejflash_status(void*, void*, void*) { return JOURNAL_DONE; }
    uint32_t* ejflash_timeouts() { return timelimits; }
    // What a reply to Init means: the status, and the link state it leaves.
    static uint8_t uchInitOutcome(uint8_t reply, uint8_t* linkstate);

    uint8_t uchLinkState() const { return linkstate; }
    // Sectors read through ejflash_readsection since the object was made.
    uint32_t dwSectorReads() const { return dwSectorReadCount; }
    bool bLargePage() const { return largepage; }
    uint16_t wAnnouncedIndexBlock() const { return ndxblock; }

    // ----- block layer and format header (ej_block)
    uint8_t ejblock_init(uint8_t start);
    uint32_t ejblock_remapped(uint32_t address) const;
    uint8_t ejblock_reread();
    uint32_t ejblock_allocate(uint32_t address);
    void ejblock_initalloc(uint32_t stream, uint32_t address);
    void ejblock_watermark(uint32_t stream);
    void ejblock_backout(uint32_t stream);
    uint32_t ejblock_transback(uint32_t address, int16_t bytes) const;
    int32_t ejblock_transdiff(uint32_t a, uint32_t b) const;
    uint32_t ejblock_transsplit(uint32_t a, uint32_t b, uint32_t* half) const;
    uint16_t getnextgood(uint16_t block, uint16_t* cursor, scandir direction) const;
    void sortlists();
    uint8_t ejblock_readlastsect(const uint16_t* blocks, uint16_t count, uint8_t* buffer, uint32_t* address);
    uint8_t ejblock_readnextsect(const uint16_t* blocks, uint16_t count, uint8_t* buffer, uint32_t* address);
    void read_clock(stDateTime* now) const;
    // Index-log blocks that a format lays out for a flash of this geometry.
    static uint16_t wIndexBlockCount(uint32_t blocks, uint16_t blockshift);

    const uint8_t* formatHeader() const { return fmthdr; }
    uint32_t dwHeaderField(uint32_t offset) const;   // u32 of the format header
    uint16_t wHeaderField(uint32_t offset) const;    // u16 of the format header
    uint32_t dwBlockMask() const { return blockmask; }
    uint16_t wBlockShift() const { return blockshift; }
    uint16_t wBadBlockCount() const { return badbcount; }
    uint16_t wBadBlock(uint16_t i) const;
    uint16_t wRemapLast() const { return rmaplast; }
    uint16_t wTableBlocks() const { return tblblocks; }
    const uint16_t* badBlockTableBlocks() const { return badbblocks; }
    const uint16_t* remapTableBlocks() const { return rmapblocks; }
    uint32_t dwBadBlockPosition() const { return badbpos; }
    uint32_t dwRemapPosition() const { return rmappos; }
    uint16_t wIndexBlock(uint16_t i) const { return ndxblocks[i]; }
    uint32_t dwFront192() const { return front192; }
    uint32_t dwFrontUp() const { return frontup; }

    // ----- journal streams (ej_file, ej_file_write, ej_file_init)
    uint8_t ejfile_init(uint16_t unused = 0);
    record* ejfile_open(uint32_t stream);
    uint8_t ejfile_close(record*) { return JOURNAL_DONE; }
    uint16_t ejfile_gettotrec(uint32_t stream) const;
    // Where the next record of a stream will be written (its cursor's `endaddr`).
    uint32_t dwStreamEnd(uint32_t stream) const;
    uint8_t get_data(record* cur);
    uint8_t getdata_length(record* cur);
    uint8_t read_data(record* cur, uint8_t* buffer, uint16_t n);
    uint8_t read_toeos(record* cur, uint8_t* buffer, uint16_t* n);
    uint8_t comp_data(record* cur, const uint8_t* data, uint16_t* n, scandir direction);
    uint8_t ejfile_skiprec(record* cur);
    uint8_t ejfile_skiptorec(record* cur, uint16_t n);
    uint8_t ejfile_readrec(record* cur, uint8_t* buffer, uint16_t* length, uint8_t toEndOfString);
    uint8_t ejfile_compstr(record* cur, const uint8_t* data, uint16_t n);
    uint8_t ejfile_compdat(record* cur, const uint8_t* data, uint16_t n, uint16_t skip, scandir direction);
    uint8_t ejfile_initcomp(record*, const uint8_t*, uint16_t) { return JOURNAL_DONE; }
    uint8_t ejfile_writerec(record* cur, uint32_t type, const uint8_t* data, uint16_t length, uint8_t close);
    uint8_t ejfile_writerec_open(record* cur, uint32_t type, uint16_t length, uint8_t close);
    uint8_t ejfile_writerec_data(record* cur, const uint8_t* data, uint16_t n);
    uint8_t ejfile_writerec_close(record* cur, uint8_t close);
    uint8_t ejfile_findprevclose(record* cur);
    uint8_t ejfile_updcheckpoint(record* cur);
    uint8_t ejfile_wrbuf_start(record* cur, uint16_t total, uint8_t* stage);
    uint8_t ejfile_wrbuf_data(const uint8_t* data, uint16_t n);
    uint8_t ejfile_wrbuf_chkpnt(uint8_t* destination, uint32_t stream, uint16_t next);
    uint8_t ejfile_wrbuf_flush(uint32_t* endaddr);
    uint8_t ejfile_wrbuf_length(uint32_t stream, uint16_t type, uint16_t length, uint8_t header[2]);
    uint8_t ejfile_wrbuf_updcheck(record* cur);
    // Whether a write of `total` bytes (headers and markers included) at a
    // stream's end spans fewer than 32 sectors, as one write must.
    bool bWriteFits(uint32_t stream, uint32_t total) const;

    // The checkpoint table of a stream as its block trailer lays it out.
    const uint8_t* checkpointTable(uint32_t stream) const;
    uint16_t wCheckpoint(uint32_t stream, uint32_t i) const;
    // Where a stream begins (from the format header) and its data limit.
    uint32_t dwStreamStart(uint32_t stream) const;
    static uint16_t wStreamLimit(uint32_t stream);

private:
    struct RequestRow;
    // link
    uint8_t uchSend(uint8_t command, const uint8_t* request, uint16_t length, uint8_t* reply);
    uint8_t uchSendSector(uint8_t command, uint32_t sector, uint8_t* reply);
    uint8_t uchEndRead(uint8_t status);
    uint8_t uchFetchSector(uint8_t* buffer);
    uint8_t uchCheckedRead(uint8_t status, uint8_t verdict, uint32_t address);
    uint8_t uchWriteSector(uint8_t command, uint8_t detail, uint8_t* sector);
    uint8_t uchRequest(const RequestRow& row, const uint8_t* request, uint16_t length);
    bool bModuleChip(uint8_t id[2]) const;
    // block layer
    uint32_t dwBlockBytes() const { return blockmask + 1; }
    uint32_t dwBlockAddress(uint16_t block) const { return static_cast<uint32_t>(block) << blockshift; }
    uint16_t wBlockOf(uint32_t address) const { return static_cast<uint16_t>(address >> blockshift); }
    void vSetHeaderField(uint32_t offset, uint32_t value, uint32_t width);
    uint8_t uchIdentify();
    uint8_t uchFormat();
    void vFillFormatIdentity();
    uint8_t uchFindBadBlockTable(uint16_t* block);
    void vLayOutTables(uint16_t first);
    void vLayOutIndexLog(uint16_t after);
    uint16_t wFirst192AtFormat();
    uint8_t uchStartFormatted(uint8_t start);
    bool bHeaderSound() const;
    uint8_t uchTableRead(uint8_t status) const;
    uint16_t wBadBlockEntry(uint16_t i) const;
    uint16_t wBadBlocksBelow(uint16_t block, bool inclusive) const;
    uint32_t dwInverted(uint32_t address) const { return address ^ blockmask; }
    bool bBlocksAdjacent(uint32_t a, uint32_t b) const;
    // streams
    record* pCursor(uint32_t stream);
    uint8_t* pTable(uint32_t stream);
    uint16_t wTableSize(uint32_t stream) const;
    uint8_t uchStreamCode(uint32_t file) const { return static_cast<uint8_t>((file & 0xC0) >> 6); }
    bool bIsStream192(const record* cur) const { return (cur->file & 0xC0) == FILE_RECORDS; }
    bool bLater(uint32_t stream, uint32_t a, uint32_t b) const;
    bool bInArea(uint32_t stream, uint32_t address) const;
    uint8_t uchFail(record* cur, uint8_t detail);
    uint8_t uchFollowLink(record* cur, uint32_t from, uint16_t link, uint32_t* next);
    uint8_t uchCheckPosition(record* cur, uint32_t block, uint16_t offset);
    template <class Visit>
    uint8_t uchWalk(record* cur, uint16_t n, uint16_t* consumed, Visit visit);
    void vRecordCheckpoint(record* cur, uint32_t at);
    void vThinCheckpoints192(uint16_t v);
    uint8_t uchWriteMarker(uint16_t value);
    uint8_t uchStartRecord(record* cur, uint32_t type, const uint8_t* header, uint8_t headerBytes,
                           uint16_t length, uint8_t close);
    uint8_t uchEndRecord(record* cur, uint8_t close);
    uint8_t uchRecordFailure(record* cur, uint8_t status);
    uint8_t uchWriteStaging(uint32_t descriptorBytes);
    static uint32_t dwSectorsToCome(uint32_t address, uint32_t total, uint16_t limit);
    uint8_t uchStartPrevious(record* cur, uint32_t at, uint32_t* start);
    uint8_t uchCreateStream(uint32_t stream);
    uint8_t uchRecoverStream(uint32_t stream);
    uint8_t uchRecoverEnd(record* cur, bool* fresh);
    uint8_t uchScanToEnd(record* cur, uint32_t start, uint32_t* lastMarker);
    uint8_t uchCloseOpenTransaction(record* cur, uint32_t lastMarker);
    void vResetStreams();
    uint8_t uchLoadAt(record* cur, uint32_t address);
    uint16_t wTrailerCheckpoint(const uint8_t* sector, uint32_t stream, uint32_t i) const;
    uint8_t uchPreviousMarkerIn(record* cur, uint32_t block, uint16_t offset, uint32_t* at, bool* found);
    uint8_t uchStartOfStream(record* cur);
    uint8_t uchStepBack(record* cur, uint32_t from, uint16_t bytes, uint32_t* to);

    CFlashModule& clsModule;
    uint8_t& uchDetail;            // `error detail` of the store's journal state
    const uint8_t* pHashtab;       // the store's `hashtab`
    const JournalGeneration& gen;

    // format header copy
    uint8_t fmthdr[SLOT_SIZE];

    // stream layer: checkpoint tables laid out as the block trailers
    uint8_t auchTable192[66];
    uint8_t auchTable128[4];
    uint8_t auchTable0[35];
    uint8_t auchTable64[6];
    uint16_t marker_value = 0;
    record aCursors[STREAM_CODES];   // streams 192, 128, 0, 64
    WriteBuffer wb = {};

    // block layer
    uint8_t badblist[SLOT_SIZE];
    uint8_t rmaplist[SLOT_SIZE];
    uint16_t badbcount = 0;
    uint16_t rmaplast = 0;
    uint16_t tblblocks = 0;
    uint16_t badbblocks[3] = {};
    uint16_t rmapblocks[3] = {};
    uint32_t badbpos = 0;
    uint32_t rmappos = 0;
    uint32_t blockmask = 0x3FFF;
    uint16_t blockshift = 14;
    uint32_t front192 = 0;
    uint16_t cursor192 = 0xFFFF;
    uint32_t frontup = 0;
    uint16_t cursorup = 0xFFFF;
    uint32_t wmaddr = 0;
    uint16_t wmcursor = 0xFFFF;
    uint16_t ndxblocks[MAX_INDEX_BLOCKS] = {};
    uint32_t dwChipBlocks = 0;     // erase blocks of the chip as identified

    // flash link
    uint32_t timelimits[TIME_LIMITS] = {};
    bool largepage = false;
    uint8_t linkstate = 0;
    bool eccon = false;
    uint16_t ndxblock = 0;
    uint32_t dwSectorReadCount = 0;
};

}  // namespace flashstore
