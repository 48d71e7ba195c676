// The journal streams: what a format creates, record headers, block
// crossings with back link and trailer, the checkpoint table of stream 192,
// the step back to a transaction's marker, data blocks by number,
// comparisons, writes that do not keep to what they announced, and what a
// start on a written image recovers.
#include "journal_fixture.h"
#include "flashstore/SectorSpare.h"

using namespace flashtest;
using namespace flashstore;

namespace {

constexpr uint32_t S = SECTORS_PER_BLOCK * DATA;       // bytes of an erase block in the journal's space
constexpr uint32_t START192 = FIRST192_III * S;
constexpr uint32_t START128 = START128_BLOCK * S;
constexpr uint32_t START64 = START64_BLOCK * S;
constexpr uint32_t START0 = START0_BLOCK * S;
constexpr uint32_t BLOCK16K = 16384;

std::string pattern(size_t n, int seed) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + static_cast<size_t>(seed) * 13) & 0xFF);
    return s;
}

class StreamTest : public JournalTest {
protected:
    CJournalSide& fresh() {
        store = blank<CZavroBiosHIII>();
        return store->journal();
    }
    CJournalSide& j() { return store->journal(); }
    CFlashModule& m() { return store->module(); }
    uint8_t restart() { return start(*store); }
    // The last temp sector the module holds for a stream, as written.
    std::string lastTempSector(uint8_t code) {
        const TLST_Block_t& primary = m().primaryEntry(code);
        return slotOf(m(), primary.block * SECTORS_PER_BLOCK + primary.used - 1u);
    }
    // A slot of the data area, read as the module reads it.
    std::string dataAt(uint32_t address) { return slotOf(m(), address / DATA); }
    // Puts the cursor on the n-th record of stream 192 (0 = the first after
    // the opening marker), its header read.
    record* onRecord(uint32_t n) {
        record* r = j().ejfile_open(FILE_RECORDS);
        uint32_t seen = 0;
        for (uint32_t guard = 0; guard < 10000; ++guard) {
            uint16_t length = 0;
            const uint8_t status = j().ejfile_readrec(r, nullptr, &length, 0);
            if (status == 0 && seen++ == n) return r;
            if (status != 0 && status != EJ_MARKER) break;
            j().ejfile_skiprec(r);
        }
        ADD_FAILURE() << "no record " << n;
        return r;
    }
    std::unique_ptr<CZavroBiosHIII> store;
};

}  // namespace

TEST_F(StreamTest, AFormatCreatesFourEmptyStreams) {
    fresh();
    uint8_t last = 0;
    const std::vector<Item> items = readAll(j(), FILE_RECORDS, &last);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].status, EJ_MARKER);
    EXPECT_EQ(items[0].value, 0x3FFF) << "the marker of the start of the journal";
    EXPECT_EQ(last, EJ_END_OF_STREAM);
    for (uint32_t stream : {uint32_t{FILE_SHARED}, uint32_t{FILE_DATABLOCKS}, uint32_t{FILE_TEMPLATES}, 4u, 14u}) {
        EXPECT_TRUE(readAll(j(), stream, &last).empty()) << stream;
        EXPECT_EQ(last, EJ_END_OF_STREAM) << stream;
    }
    // On the flash: the back link 0xFFFF (and the opening marker) as the
    // first temp sector of each stream, its tag the stream's start.
    const struct {
        uint8_t code;
        uint32_t start;
        std::string bytes;
    } streams[] = {{CODE_192, START192, bytesOf({0xFF, 0xFF, 0x3F, 0xFF})}, {CODE_128, START128, bytesOf({0xFF, 0xFF})},
                   {CODE_64, START64, bytesOf({0xFF, 0xFF})},                 {CODE_0, START0, bytesOf({0xFF, 0xFF})}};
    for (const auto& s : streams) {
        const std::string sector = lastTempSector(s.code);
        EXPECT_EQ(sector, tempSlot(s.start / DATA, 0, s.bytes, s.code, 0, static_cast<uint8_t>(sector[517])))
            << int(s.code);
    }
    EXPECT_EQ(j().wCheckpoint(FILE_RECORDS, 0), 4);
    EXPECT_EQ(j().wCheckpoint(FILE_RECORDS, 1), 0xFFFF);
    EXPECT_EQ(j().wCheckpoint(FILE_SHARED, 0), 2);
    EXPECT_EQ(j().ejfile_gettotrec(FILE_DATABLOCKS), 0);
    EXPECT_EQ(j().ejfile_gettotrec(4), 0);
    EXPECT_EQ(j().ejfile_gettotrec(FILE_SHARED), 0xFFFF);
    // Stepping back from the opening marker: the start of the journal.
    record* r = j().ejfile_open(FILE_RECORDS);
    uint16_t length = 0;
    EXPECT_EQ(j().ejfile_readrec(r, nullptr, &length, 0), EJ_MARKER);
    EXPECT_EQ(j().ejfile_findprevclose(r), EJ_END_OF_STREAM);
    EXPECT_EQ(r->curaddr, START192 + 2);
    EXPECT_EQ(r->recaddr, START192 + 2);
}

TEST_F(StreamTest, RecordHeadersOfStream192) {
    const struct {
        uint32_t type;
        uint16_t length;
        std::string header;
    } cases[] = {
        {4, 15, bytesOf({0x4F})},         {6, 31, bytesOf({0x60, 0x1F})},  {8, 15, bytesOf({0x80, 0x0F})},
        {10, 300, bytesOf({0xAF, 0x2C})}, {8, 0, bytesOf({0x80, 0x00})},   {9, 14, bytesOf({0x9E})},
        {6, 30, bytesOf({0x7E})},         {12, 255, bytesOf({0xC0, 0xFF})}, {13, 256, bytesOf({0xDF, 0x00})},
        {4, 511, bytesOf({0x5F, 0xFF})},  {15, 14, bytesOf({0xFE})},        {15, 255, bytesOf({0xF0, 0xFF})},
    };
    for (const auto& c : cases) {
        fresh();
        const std::string data = pattern(c.length, static_cast<int>(c.type));
        ASSERT_EQ(writeRecord(j(), FILE_RECORDS, c.type, data, true), 0) << c.type << "/" << c.length;
        // The record follows the opening marker in the stream's first sector.
        std::string onFlash = lastTempSector(CODE_192).substr(0, DATA);
        if (4 + c.header.size() + c.length + 2 > DATA) onFlash = dataAt(START192).substr(4);
        EXPECT_EQ(onFlash.substr(0, c.header.size()), c.header) << c.type << "/" << c.length;
        const std::vector<Item> items = readAll(j(), FILE_RECORDS);
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[1].type, c.type);
        EXPECT_EQ(items[1].data, data);
        EXPECT_EQ(items[2].value, c.header.size() + c.length) << "the closing marker counts header and data";
    }
}

TEST_F(StreamTest, RecordsAHeaderCannotCarryAreRefusedBeforeAnythingIsWritten) {
    const struct {
        uint32_t stream, type;
        uint16_t length;
        uint8_t detail;
    } cases[] = {
        {FILE_RECORDS, 15, 256, DETAIL_HEADER_FORM},  // its header would begin with 0xFF, erased flash
        {FILE_RECORDS, 8, 512, DETAIL_HEADER_FORM},
        {FILE_RECORDS, 3, 5, DETAIL_HEADER_FORM},     // a first byte below 0x40 is a marker
        {FILE_SHARED, 0, 255, DETAIL_HEADER_FORM},
        {9, 0, 255, DETAIL_HEADER_FORM},
        {FILE_DATABLOCKS, 0, 0xFFFF, DETAIL_HEADER_FORM},
        {FILE_TEMPLATES, 0, 10, DETAIL_STREAM_NUMBER},  // stream 0 is written through a sub-file
    };
    fresh();
    for (const auto& c : cases) {
        record* r = j().ejfile_open(c.stream);
        const uint32_t end = r->endaddr;
        const std::string data(c.length, 'x');
        EXPECT_EQ(j().ejfile_writerec(r, c.type, bytesOfString(data), c.length, 1), JOURNAL_INTERNAL_ERROR);
        EXPECT_EQ(store->uchErrorDetail(), c.detail) << c.stream << "/" << c.type;
        EXPECT_EQ(r->endaddr, end);
        EXPECT_EQ(r->error, 0) << "the stream stays writable";
    }
    EXPECT_EQ(writeRecord(j(), FILE_RECORDS, 15, std::string(255, 'y'), true), 0);
}

TEST_F(StreamTest, ARecordEndingAtTheDataLimitMovesTheWriteIntoTheNextBlock) {
    fresh();
    // 64 records of 255 bytes (length byte and 254) end at 16,322; one of 58 at the limit 16,380.
    for (int k = 0; k < 64; ++k) ASSERT_EQ(writeRecord(j(), FILE_SHARED, 0, pattern(254, k)), 0);
    ASSERT_EQ(writeRecord(j(), FILE_SHARED, 0, pattern(57, 64)), 0);
    record* r = j().ejfile_open(FILE_SHARED);
    EXPECT_EQ(r->endaddr, START128 + BLOCK16K + 2);
    const std::string trailer = dataAt(START128 + BLOCK16K - DATA);
    EXPECT_EQ(trailer.substr(504, 8), pattern(57, 64).substr(53, 4) + words({16322, (START128 + BLOCK16K) >> 14}))
        << "the data up to the limit, then the checkpoint of the last record finished and the forward link";
    std::string next(SLOT, '\0');
    EXPECT_EQ(j().ejflash_readtempsect(CODE_128, 0, bytesOfString(next)), 0);
    EXPECT_EQ(next.substr(0, 2), words({START128 >> 14})) << "the next block's back link, written in the same write";
    EXPECT_EQ(dwTag(bytesOfString(next)), START128 + BLOCK16K);
    EXPECT_EQ(dwBytesUsed(bytesOfString(next)), 2u);
    EXPECT_EQ(j().wCheckpoint(FILE_SHARED, 0), 2) << "the record's checkpoint belongs to the new block";

    ASSERT_EQ(restart(), 0);
    const std::vector<Item> items = readAll(j(), FILE_SHARED);
    ASSERT_EQ(items.size(), 65u);
    EXPECT_EQ(items[63].data, pattern(254, 63));
    EXPECT_EQ(items[64].data, pattern(57, 64));
    EXPECT_EQ(j().ejfile_open(FILE_SHARED)->endaddr, START128 + BLOCK16K + 2);
}

TEST_F(StreamTest, ADataBlockCrossingABlockIsReadBackWhole) {
    fresh();
    // 16 data blocks of 1,000 bytes (2-byte length) end at 16,034; the
    // 17th has 342 bytes before the limit 16,378 and 658 after the back link.
    for (int k = 0; k < 17; ++k) ASSERT_EQ(writeRecord(j(), FILE_DATABLOCKS, 0, pattern(1000, k)), 0);
    const std::string crossing = pattern(1000, 16);
    const std::string first = dataAt(START64 + BLOCK16K);
    EXPECT_EQ(first.substr(0, 2), words({START64 >> 14}));
    EXPECT_EQ(first.substr(2, 510), crossing.substr(342, 510)) << "510 of its bytes after the back link";
    ASSERT_EQ(restart(), 0);
    const std::vector<Item> items = readAll(j(), FILE_DATABLOCKS);
    ASSERT_EQ(items.size(), 17u);
    EXPECT_EQ(items[16].data, crossing);
    EXPECT_EQ(j().ejfile_gettotrec(FILE_DATABLOCKS), 17);
}

TEST_F(StreamTest, The33rdMarkerOfABlockThinsTheCheckpointTable) {
    // After the opening marker (checkpoint 4), transactions of one record of
    // 20 bytes (2-byte header) and a closing marker: 24 bytes each, so
    // checkpoint k lies at 4 + 24 k. The 32nd transaction's marker is the
    // block's 33rd.
    const struct {
        uint16_t lastLength;
        uint16_t lastCheckpoint;
        bool dropsFirst;
        const char* what;
    } cases[] = {
        {20, 772, true, "all spans 48, the first on ties; 772 - 724 is not below it: checkpoint 1 is dropped"},
        {1, 752, false, "752 - 724 lies below the span: checkpoint 31 gives way"},
    };
    for (const auto& c : cases) {
        fresh();
        for (int k = 1; k <= 31; ++k) ASSERT_EQ(writeRecord(j(), FILE_RECORDS, 10, pattern(20, k), true), 0);
        ASSERT_EQ(writeRecord(j(), FILE_RECORDS, 10, pattern(c.lastLength, 32), true), 0);
        std::vector<uint16_t> expected;
        for (int k = 0; k <= 31; ++k) expected.push_back(static_cast<uint16_t>(4 + 24 * k));
        if (c.dropsFirst) expected.erase(expected.begin() + 1);
        else expected.pop_back();
        expected.push_back(c.lastCheckpoint);
        std::vector<uint16_t> table;
        for (uint32_t i = 0; i < 32; ++i) table.push_back(j().wCheckpoint(FILE_RECORDS, i));
        EXPECT_EQ(table, expected) << c.what;
        ASSERT_EQ(restart(), 0);
        table.clear();
        for (uint32_t i = 0; i < 32; ++i) table.push_back(j().wCheckpoint(FILE_RECORDS, i));
        EXPECT_EQ(table, expected) << "rebuilt the same at start-up";
    }
}

TEST_F(StreamTest, SteppingBackFindsTheMarkerThatOpensTheTransaction) {
    fresh();
    // Stream 192 from its start s: s+2 opening marker; A (8, 10 bytes) at
    // s+4, B (10, 20) at s+15, marker 33 at s+37; C (9, 5) at s+39, marker 6
    // at s+45; D (10, 40) at s+47, marker 42 before the document start E
    // (8, 3) at s+89, E at s+91, marker 4 at s+95; G (10, 16) at s+97, H
    // (11, 2) at s+115, open.
    ASSERT_EQ(writeRecord(j(), FILE_RECORDS, 8, pattern(10, 1)), 0);
    ASSERT_EQ(writeRecord(j(), FILE_RECORDS, 10, pattern(20, 2), true), 0);
    ASSERT_EQ(writeRecord(j(), FILE_RECORDS, 9, pattern(5, 3), true), 0);
    ASSERT_EQ(writeRecord(j(), FILE_RECORDS, 10, pattern(40, 4)), 0);
    ASSERT_EQ(writeRecord(j(), FILE_RECORDS, 8, pattern(3, 5), true), 0);
    ASSERT_EQ(writeRecord(j(), FILE_RECORDS, 10, pattern(16, 6)), 0);
    ASSERT_EQ(writeRecord(j(), FILE_RECORDS, 11, pattern(2, 7)), 0);
    EXPECT_EQ(j().ejfile_open(FILE_RECORDS)->endaddr, START192 + 118);
    const struct {
        uint32_t record;
        uint8_t status;
        uint32_t marker;
        const char* what;
    } cases[] = {
        {0, EJ_END_OF_STREAM, 2, "A follows the opening marker: nothing before"},
        {1, 0, 2, "B: the marker of its transaction, from the checkpoints"},
        {2, 0, 2, "C right after a marker: the marker before that one"},
        {3, 0, 37, "D right after the marker 6"},
        {4, 0, 45, "E right after the marker 42"},
        {6, 0, 95, "H: the marker before G"},
    };
    for (const auto& c : cases) {
        record* r = onRecord(c.record);
        EXPECT_EQ(j().ejfile_findprevclose(r), c.status) << c.what;
        EXPECT_EQ(r->recaddr, START192 + c.marker) << c.what;
        EXPECT_EQ(r->curaddr, r->recaddr);
    }
}

TEST_F(StreamTest, SteppingBackFromABlockWithoutMarkersUsesThePreviousTrailer) {
    fresh();
    // Records of 502 bytes, no transaction closed: a marker of 16,064 goes
    // before the 33rd at 16,068; the 33rd crosses into the second block.
    for (int k = 0; k < 34; ++k) ASSERT_EQ(writeRecord(j(), FILE_RECORDS, 10, pattern(500, k)), 0);
    record* r = onRecord(33);
    EXPECT_EQ(r->recaddr, START192 + BLOCK16K + 256);
    EXPECT_EQ(j().ejfile_findprevclose(r), 0);
    EXPECT_EQ(r->recaddr, START192 + 16068);
    // A restart closes the open transaction: two records since that marker,
    // less the block overhead.
    ASSERT_EQ(restart(), 0);
    const std::vector<Item> items = readAll(j(), FILE_RECORDS);
    ASSERT_EQ(items.back().status, EJ_MARKER);
    EXPECT_EQ(items.back().value, 2 * 502);
    EXPECT_EQ(items[items.size() - 4].value, 32 * 502);
    EXPECT_EQ(recordsOf(items).size(), 34u);
}

TEST_F(StreamTest, ARestartClosesAnOpenTransactionWithTheBytesWrittenSinceItsMarker) {
    fresh();
    ASSERT_EQ(writeRecord(j(), FILE_RECORDS, 8, pattern(10, 1), true), 0);
    ASSERT_EQ(writeRecord(j(), FILE_RECORDS, 10, pattern(20, 2)), 0);   // 22 bytes
    ASSERT_EQ(writeRecord(j(), FILE_RECORDS, 11, pattern(5, 3)), 0);    // 6
    ASSERT_EQ(writeRecord(j(), FILE_RECORDS, 12, pattern(100, 4)), 0);  // 102
    ASSERT_EQ(restart(), 0);
    std::vector<Item> items = readAll(j(), FILE_RECORDS);
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[2].value, 11);
    EXPECT_EQ(items[6].status, EJ_MARKER);
    EXPECT_EQ(items[6].value, 130);
    ASSERT_EQ(restart(), 0);
    EXPECT_EQ(readAll(j(), FILE_RECORDS).size(), 7u) << "a closed journal gets nothing more";
    ASSERT_EQ(writeRecord(j(), FILE_RECORDS, 9, pattern(7, 5), true), 0);
    EXPECT_EQ(recordsOf(readAll(j(), FILE_RECORDS)).size(), 5u);
}

TEST_F(StreamTest, DataBlocksAreFoundByNumber) {
    fresh();
    // 40 data blocks of 1,500 bytes over four stream blocks.
    for (int k = 0; k < 40; ++k) ASSERT_EQ(writeRecord(j(), FILE_DATABLOCKS, 0, pattern(1500, k)), 0);
    for (int pass = 0; pass < 2; ++pass) {
        for (uint16_t n : {0, 1, 9, 10, 11, 21, 32, 39}) {
            record* r = j().ejfile_open(FILE_DATABLOCKS);
            EXPECT_EQ(r->total, 40);
            ASSERT_EQ(j().ejfile_skiptorec(r, n), 0) << n;
            std::string data(1500, '\0');
            uint16_t length = 1500;
            ASSERT_EQ(j().ejfile_readrec(r, bytesOfString(data), &length, 0), 0) << n;
            EXPECT_EQ(data, pattern(1500, n)) << n;
        }
        record* r = j().ejfile_open(FILE_DATABLOCKS);
        EXPECT_EQ(j().ejfile_skiptorec(r, 40), EJ_END_OF_STREAM);
        EXPECT_EQ(j().ejfile_skiptorec(r, 400), EJ_END_OF_STREAM);
        ASSERT_EQ(restart(), 0);
    }
    EXPECT_EQ(j().ejfile_skiptorec(j().ejfile_open(FILE_SHARED), 0), JOURNAL_INTERNAL_ERROR);
    EXPECT_EQ(store->uchErrorDetail(), DETAIL_NOT_STREAM_64);
}

TEST_F(StreamTest, ComparingRecords) {
    fresh();
    ASSERT_EQ(writeRecord(j(), FILE_SHARED, 0, bytesOf({0x02, 0x01})), 0);
    ASSERT_EQ(writeRecord(j(), FILE_SHARED, 0, "abcdef"), 0);
    auto first = [&]() {
        record* r = j().ejfile_open(FILE_SHARED);
        uint16_t length = 0;
        EXPECT_EQ(j().ejfile_readrec(r, nullptr, &length, 0), 0);
        return r;
    };
    auto second = [&]() {
        record* r = j().ejfile_open(FILE_SHARED);
        EXPECT_EQ(j().ejfile_skiprec(r), 0);
        return r;
    };
    const uint8_t given[2] = {0x01, 0x02};
    uint16_t n = 2;
    EXPECT_EQ(j().comp_data(first(), given, &n, SCAN_UP), EJ_DATA_SMALLER) << "the first difference decides";
    EXPECT_EQ(n, 1);
    n = 2;
    EXPECT_EQ(j().comp_data(first(), given, &n, SCAN_DOWN), EJ_DATA_GREATER) << "the last difference decides";
    EXPECT_EQ(n, 2);
    const struct {
        std::string data;
        uint8_t verdict;
    } strings[] = {{"abcdef", 0}, {"abcdeg", EJ_OTHER_RECORD}, {"abcde", EJ_OTHER_RECORD}, {"abcdefg", EJ_OTHER_RECORD}};
    for (const auto& c : strings)
        EXPECT_EQ(j().ejfile_compstr(second(), bytesOfString(c.data), static_cast<uint16_t>(c.data.size())), c.verdict)
            << c.data;
    const struct {
        std::string data;
        uint16_t skip;
        uint8_t verdict;
    } parts[] = {
        {"cd", 2, 0}, {"ce", 2, EJ_DATA_GREATER}, {"cc", 2, EJ_DATA_SMALLER},
        {"cdefgh", 2, EJ_DATA_SMALLER},  // the stored record is shorter than the bytes compared
        {"", 9, 0},
    };
    for (const auto& c : parts)
        EXPECT_EQ(j().ejfile_compdat(second(), bytesOfString(c.data), static_cast<uint16_t>(c.data.size()), c.skip, SCAN_UP),
                  c.verdict)
            << c.data;
}

TEST_F(StreamTest, WritesMustKeepToTheBytesTheyAnnounce) {
    const std::string bytes(700, 'w');
    const struct {
        uint16_t announced, added;
        uint8_t failsAt;  // 1 adding, 2 ending
        uint8_t detail;
    } cases[] = {
        {10, 600, 1, DETAIL_SECTOR_OVERRUN},  // a sector fills with no further sector announced
        {600, 700, 1, DETAIL_SECTOR_OVERRUN},  // a sector fills with fewer bytes announced
        {10, 12, 2, DETAIL_FLUSH_SHORT},       // more bytes than announced, within the sector
        {10, 8, 2, DETAIL_FLUSH_SHORT},        // fewer
    };
    for (const auto& c : cases) {
        fresh();
        record* r = j().ejfile_open(FILE_SHARED);
        r->curaddr = r->endaddr;
        ASSERT_EQ(j().ejfile_wrbuf_start(r, c.announced, r->rdbuf), 0);
        const uint8_t added = j().ejfile_wrbuf_data(bytesOfString(bytes), c.added);
        uint32_t end = 0;
        const uint8_t ended = c.failsAt == 2 ? j().ejfile_wrbuf_flush(&end) : added;
        EXPECT_EQ(c.failsAt == 1 ? added : ended, JOURNAL_INTERNAL_ERROR) << c.announced << "/" << c.added;
        EXPECT_EQ(store->uchErrorDetail(), c.detail) << c.announced << "/" << c.added;
    }
}

TEST_F(StreamTest, AWriteSpanning32SectorsIsRefusedBeforeAnythingIsWritten) {
    fresh();
    const uint16_t used = m().primaryEntry(CODE_64).used;
    record* r = j().ejfile_open(FILE_DATABLOCKS);
    const std::string big = pattern(16383, 1);  // 2 + 2 + 16,383 + 8 bytes of trailer and back link: 32 sectors
    EXPECT_EQ(j().ejfile_writerec(r, 0, bytesOfString(big), 16383, 0), JOURNAL_INTERNAL_ERROR);
    EXPECT_EQ(store->uchErrorDetail(), DETAIL_WRITE_SPAN);
    EXPECT_EQ(m().primaryEntry(CODE_64).used, used) << "no temp sector sent";
    EXPECT_EQ(r->endaddr, START64 + 2);
    EXPECT_EQ(r->error, JOURNAL_INTERNAL_ERROR) << "the failed write stays on the cursor";
    EXPECT_EQ(j().ejfile_writerec(r, 0, bytesOfString(big), 10, 0), JOURNAL_INTERNAL_ERROR);

    ASSERT_EQ(restart(), 0);
    const std::string most = pattern(15000, 2);  // 31 sectors
    EXPECT_EQ(writeRecord(j(), FILE_DATABLOCKS, 0, most), 0);
    ASSERT_EQ(restart(), 0);
    const std::vector<Item> items = readAll(j(), FILE_DATABLOCKS);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].data, most);
}

TEST_F(StreamTest, LinksThatLeadNowhereEndTheWalk) {
    // Stream 128 over two blocks: 70 records of 255 bytes, the 65th crossing.
    const uint32_t trailerSector = (START128 + BLOCK16K - DATA) / DATA;
    const struct {
        uint16_t link;
        uint8_t status, detail;
        size_t records;
        const char* what;
    } cases[] = {
        {START128 >> 14, JOURNAL_INTERNAL_ERROR, DETAIL_LINK_LOOP, 64, "back to the same block"},
        {(START128 >> 14) - 1, JOURNAL_INTERNAL_ERROR, DETAIL_OUTSIDE_AREA, 64, "into stream 64's block"},
        {0x0001, JOURNAL_INTERNAL_ERROR, DETAIL_OUTSIDE_AREA, 64, "into the format header's block"},
        {0xFFFF, EJ_END_OF_STREAM, 0, 64, "no link: the end of the stream"},
        {(START128 >> 14) + 1, EJ_END_OF_STREAM, 0, 70, "as written"},
    };
    for (const auto& c : cases) {
        fresh();
        for (int k = 0; k < 70; ++k) ASSERT_EQ(writeRecord(j(), FILE_SHARED, 0, pattern(254, k)), 0);
        std::string trailer = dataAt(START128 + BLOCK16K - DATA);
        trailer.replace(510, 2, words({c.link}));
        placeSlot(*store, trailerSector, recoded(trailer));
        uint8_t last = 0;
        EXPECT_EQ(readAll(j(), FILE_SHARED, &last).size(), c.records) << c.what;
        EXPECT_EQ(last, c.status) << c.what;
        if (c.detail != 0) {
            EXPECT_EQ(store->uchErrorDetail(), c.detail) << c.what;
        }
        // The start scans from the last checkpoint of the first block over the crossing record.
        EXPECT_EQ(restart(), c.status == JOURNAL_INTERNAL_ERROR ? JOURNAL_INTERNAL_ERROR : 0) << c.what;
    }
}

TEST_F(StreamTest, TemplateRecordsOfNoSubFileArePassedOver) {
    fresh();
    ASSERT_EQ(writeRecord(j(), 4, 0, "first of 4"), 0);
    // A record whose sub-file byte is 15, as a damaged or foreign stream may hold.
    record* r = j().ejfile_open(FILE_TEMPLATES);
    r->curaddr = r->endaddr;
    ASSERT_EQ(j().ejfile_wrbuf_start(r, 5, r->rdbuf), 0);
    const std::string raw = bytesOf({3, 15, 'x', 'y', 'z'});
    ASSERT_EQ(j().ejfile_wrbuf_data(bytesOfString(raw), 5), 0);
    ASSERT_EQ(j().ejfile_wrbuf_flush(&r->endaddr), 0);
    ASSERT_EQ(writeRecord(j(), 6, 0, "one of 6"), 0);
    ASSERT_EQ(writeRecord(j(), 4, 0, "second of 4"), 0);
    ASSERT_EQ(restart(), 0);
    EXPECT_EQ(j().ejfile_gettotrec(4), 2);
    EXPECT_EQ(j().ejfile_gettotrec(6), 1);
    const std::vector<Item> all = readAll(j(), FILE_TEMPLATES);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[1].type, 15u);
    EXPECT_EQ(all[1].data, "xyz");
    const std::vector<Item> four = readAll(j(), 4);
    ASSERT_EQ(four.size(), 2u);
    EXPECT_EQ(four[1].data, "second of 4");
    for (uint32_t number : {5u, 7u, 15u, 1u, 65u, 200u}) EXPECT_EQ(j().ejfile_open(number), nullptr) << number;
}

TEST_F(StreamTest, AStartRefusesStreamEndsThatCannotBe) {
    // A temp sector that puts the end of stream 128 into the index log.
    fresh();
    const TLST_Block_t primary = m().primaryEntry(CODE_128);
    placeSlot(*store, primary.block * SECTORS_PER_BLOCK,
              tempSlot(5 * SECTORS_PER_BLOCK, 0, "\xFF\xFF", CODE_128, 0, primary.sequence));
    EXPECT_EQ(restart(), JOURNAL_INTERNAL_ERROR);
    EXPECT_EQ(store->uchErrorDetail(), DETAIL_OUTSIDE_AREA);

    // Stream 128 whose temp sectors are gone while its first sector holds
    // data: starting it afresh would hide that data.
    fresh();
    for (int k = 0; k < 4; ++k) ASSERT_EQ(writeRecord(j(), FILE_SHARED, 0, pattern(200, k)), 0);
    const TLST_Block_t written = m().primaryEntry(CODE_128);
    for (uint32_t k = 0; k < written.used; ++k) placeSlot(*store, written.block * SECTORS_PER_BLOCK + k, std::string(SLOT, '\xFF'));
    EXPECT_EQ(restart(), JOURNAL_INTERNAL_ERROR);
    EXPECT_EQ(store->uchErrorDetail(), DETAIL_END_LOST);
}
