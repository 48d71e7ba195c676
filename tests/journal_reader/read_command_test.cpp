// The generation-III reading by COO and by date over real journal images:
// the refusals, the clipped range in the reading header (pinned clock), the
// order of the image (header, settings block, one document a chunk, end
// tables), the unit protocol across chunks, the item table of compact
// readings, COOs without documents or without rebuilders, units too large
// for any chunk, and the same joined image for every chunk size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "journal_text_helpers.h"
#include "reading_fixture.h"

using namespace ejfw;
using ejtest::Chunk;
using ejtest::JoinChunks;
using journaltest::ReadingDocument;
using journaltest::ReadingTickets;

namespace {

constexpr uint16_t DAY = 8830;  // 06/03/2024

Chunk Le16(uint16_t v) { return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}; }

void Append(Chunk* out, const Chunk& more) { out->insert(out->end(), more.begin(), more.end()); }

Chunk Slice(const Chunk& c, size_t from, size_t n) {
    return Chunk(c.begin() + static_cast<long>(from), c.begin() + static_cast<long>(from + n));
}

// The opening record of a ticket as the stand-in rebuilder copies it.
Chunk TicketOpening(uint32_t coo, uint16_t date) {
    Chunk out = Le16(1);
    Append(&out, {static_cast<uint8_t>(0x80 | (coo >> 16)), static_cast<uint8_t>(coo >> 8), static_cast<uint8_t>(coo),
                  0, static_cast<uint8_t>(date), static_cast<uint8_t>(date >> 8), 0, 0});
    return out;
}

// A ticket of the reading journal as the stand-in rebuilder copies it:
// each record's template code and bytes, laid out as the journal holds them
// (bodies: its body records, COO mod 5 in the reading journal's tickets).
Chunk TicketImage(uint32_t coo, uint16_t date, uint32_t bodies) {
    Chunk out = TicketOpening(coo, date);
    for (uint32_t i = 0; i < bodies; ++i) {
        Append(&out, Le16(journaltest::READING_BODY));
        for (uint32_t b = 0; b < 20; ++b) out.push_back(static_cast<uint8_t>(coo * 7 + i * 31 + b));
    }
    Append(&out, Le16(journaltest::READING_FOOTER));
    Append(&out, {0, static_cast<uint8_t>(date), static_cast<uint8_t>(date >> 8), 0, 0});
    return out;
}
Chunk TicketImage(uint32_t coo, uint16_t date) { return TicketImage(coo, date, coo % 5); }

std::string Text(const Chunk& c, size_t from, size_t n) {
    return std::string(reinterpret_cast<const char*>(c.data()) + from, n);
}

const Chunk NON_COMPACT_END = {0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0};

class ReadCommand : public ejtest::ReadingTest {
protected:
    // A compact reading of first..last in chunks of the given size, the clock pinned.
    std::vector<Chunk> ReadCompact(uint32_t first, uint32_t last, uint16_t size) {
        ejtest::PinLocalClock(2024, 3, 6, 10, 0, 0);
        reader->vSetChunkLimit(size);
        auto request = CooRequest(first, last);
        request.uchCompact = 1;
        return ReadByCoo(request);
    }
};

}  // namespace

TEST_F(ReadCommand, RefusedRequests) {
    Open(ReadingTickets(120, 300, DAY));
    struct Case {
        uint32_t first, last;
        uint8_t user;
        int expected;
    };
    const Case cases[] = {
        {0, 10, USER, 1795},      // first COO 0 on a first call
        {500, 400, USER, 1795},   // first above last
        {1, 119, USER, 1795},     // wholly before the journal
        {301, 900, USER, 1795},   // wholly after it
        {1, 1000, USER + 1, 1796}, {1, 1000, USER - 1, 1796}, {1, 1000, 16, 1796}, {1, 1000, 0, 1796},
    };
    for (const Case& c : cases) {
        auto request = CooRequest(c.first, c.last, c.user);
        tEJReadBySerialReply reply{};
        EXPECT_EQ(c.expected, reader->command_ej_read_by_serial(&request, &reply)) << c.first << ".." << c.last;
    }
    auto reversed = DateRequest(DAY, DAY - 1, false);
    tEJReadByDateReply dateReply{};
    EXPECT_EQ(524, reader->command_ej_read_by_date(&reversed, &dateReply));
    auto wrongUser = DateRequest(DAY, DAY, true, USER + 1);
    EXPECT_EQ(1796, reader->command_ej_read_by_date(&wrongUser, &dateReply));
}

TEST_F(ReadCommand, AnEmptyJournal) {
    Open({});
    auto byDate = DateRequest(0, 13880, false);
    tEJReadByDateReply dateReply{};
    EXPECT_EQ(1540, reader->command_ej_read_by_date(&byDate, &dateReply));
    auto byCoo = CooRequest(1, 10);
    tEJReadBySerialReply reply{};
    EXPECT_EQ(1795, reader->command_ej_read_by_serial(&byCoo, &reply));
}

// A journal whose COOs passed 1,000,000: a reading by COO (no COO
// adjustment) takes the journal's first COO modulo 1,000,000 as its lower
// bound, so a request below the first COO but not below 120 is taken, and
// a request from 1 is clipped to 120.
TEST_F(ReadCommand, AJournalAboveAMillionStartsAtItsFirstCooModuloAMillion) {
    Open(ReadingTickets(1000120, 1000130, DAY));
    ejtest::PinLocalClock(2024, 3, 5, 14, 7, 9);
    auto request = CooRequest(1, 1000125);
    tEJReadBySerialReply reply{};
    ASSERT_EQ(0, reader->command_ej_read_by_serial(&request, &reply));
    EXPECT_EQ(120u, uint32_t{request.dwFirstCoo});
    EXPECT_EQ(1000125u, uint32_t{request.dwLastCoo});
    ASSERT_GE(uint16_t{reply.wChunkLength}, 108);
    EXPECT_EQ("0000120", Text(ejtest::ChunkOf(reply), 69, 7));
    auto below = CooRequest(500, 600);
    EXPECT_EQ(0, reader->command_ej_read_by_serial(&below, &reply));
    auto lower = CooRequest(1, 119);
    EXPECT_EQ(1795, reader->command_ej_read_by_serial(&lower, &reply));
}

TEST_F(ReadCommand, TheHeaderShowsTheClippedRange) {
    Open(ReadingTickets(120, 300, DAY));
    ejtest::PinLocalClock(2024, 3, 5, 14, 7, 9);
    auto request = CooRequest(1, 1000);
    tEJReadBySerialReply reply{};
    ASSERT_EQ(0, reader->command_ej_read_by_serial(&request, &reply));
    // The records are packed: their fields are read by value.
    EXPECT_EQ(120u, uint32_t{request.dwFirstCoo});
    EXPECT_EQ(300u, uint32_t{request.dwLastCoo});
    // No serialization documents in this journal: the serial fields are zero bytes.
    const std::string expected = std::string("HIIIB") + "05032024" + "140709" + std::string(20, '\0') +
                                 std::string(19, '\0') + "01.00.01" + "310" + "0000120" + "0000300" + "0000" +
                                 "0000" + "00000000" + "00000000" + "2";
    ASSERT_EQ(108u, expected.size());
    ASSERT_EQ(108, uint16_t{reply.wChunkLength});
    EXPECT_EQ(expected, Text(ejtest::ChunkOf(reply), 0, 108));
    EXPECT_EQ(1, reply.uchMoreData);
}

TEST_F(ReadCommand, AJournalWithoutTemplatesHasTheShortHeader) {
    journaltest::JournalRecipe empty;
    ASSERT_EQ(journaltest::writeJournalImage("empty3.img", empty), "");
    ASSERT_EQ(reader->NAND_SetMFDFile("empty3.img"), 0);
    reader->CEJInit_III();
    ejtest::PinLocalClock(2031, 12, 30, 23, 59, 58);
    uint8_t chunk[EJ_CHUNK_ROOM] = {};
    uint16_t length = 0;
    EXPECT_EQ(20, reader->recover_serial_reading_header(5, 6, 0, 0, nullptr, nullptr, 2, chunk, &length));
    EXPECT_EQ(20, length);
    EXPECT_EQ("HIIIB30122031235958" "2", Text(Chunk(chunk, chunk + 20), 0, 20));
}

TEST_F(ReadCommand, HeaderSettingsOneDocumentAChunkThenTheEndTables) {
    Open(ReadingTickets(120, 123, DAY));
    const std::vector<Chunk> chunks = ReadByCoo(CooRequest(120, 123));
    ASSERT_EQ(6u, chunks.size());  // header, settings, four documents (the last with the end tables)
    EXPECT_EQ("HIIIB", Text(chunks[0], 0, 5));
    EXPECT_EQ(108u, chunks[0].size());
    ASSERT_GE(chunks[1].size(), 4u);
    EXPECT_EQ((Chunk{0x83, 0x07}), Chunk(chunks[1].begin(), chunks[1].begin() + 2));
    EXPECT_EQ((Chunk{0x84, 0x07}), Chunk(chunks[1].end() - 2, chunks[1].end()));
    for (uint32_t coo = 120; coo <= 122; ++coo) EXPECT_EQ(TicketImage(coo, DAY), chunks[coo - 118]) << coo;
    Chunk last = TicketImage(123, DAY);
    Append(&last, NON_COMPACT_END);
    EXPECT_EQ(last, chunks[5]);
    // One start-up read of the journal's limits and one silent replay for the whole reading.
    EXPECT_EQ(1u, reader->ReadingCounts().dwSilentReplays);
    EXPECT_EQ(1u, reader->ReadingCounts().dwLimitLookups);
}

TEST_F(ReadCommand, GapsAndTypesWithoutRebuilderAreSkippedInTheSameCall) {
    std::vector<ReadingDocument> documents = ReadingTickets(120, 121, DAY);
    ReadingDocument manager;  // a manager report: no rebuilder here
    manager.coo = 123;
    manager.type = 7;
    documents.push_back(manager);
    for (const ReadingDocument& d : ReadingTickets(126, 126, DAY)) documents.push_back(d);
    Open(documents, {1});
    const std::vector<Chunk> chunks = ReadByCoo(CooRequest(120, 130));
    ASSERT_EQ(5u, chunks.size());
    EXPECT_EQ(TicketImage(120, DAY), chunks[2]);
    EXPECT_EQ(TicketImage(121, DAY), chunks[3]);
    Chunk last = TicketImage(126, DAY);
    Append(&last, NON_COMPACT_END);
    EXPECT_EQ(last, chunks[4]);
    for (const Chunk& c : chunks) EXPECT_FALSE(c.empty());
}

TEST_F(ReadCommand, ADocumentCutByTheChunkGoesOnAfterTheMark) {
    // A document of four units (2 + 98 + 100 + 100 bytes) with 100 bytes of
    // the chunk left, then the same document rebuilt for the next chunk.
    reader->StatusFlag(FLAG_OUTPUT) = true;
    tEJReadingState& state = reader->ReadingState();
    const Chunk units[] = {Chunk(2, 0x01), Chunk(98, 0x02), Chunk(100, 0x03), Chunk(100, 0x04)};
    auto rebuild = [&] {
        for (const Chunk& u : units)
            if (reader->_ej_write_on_buffer(u.data(), static_cast<uint16_t>(u.size()), 1)) return true;
        return false;
    };
    state.wChunkLength = EJ_CHUNK_LIMIT - 100;
    EXPECT_TRUE(rebuild());
    EXPECT_EQ(EJ_CHUNK_LIMIT, state.wChunkLength);
    EXPECT_EQ(0x02, state.abChunk[EJ_CHUNK_LIMIT - 1]);
    vStartChunk(state);
    EXPECT_FALSE(rebuild());
    Chunk expected = {0xFF, 0xFF};
    Append(&expected, units[2]);
    Append(&expected, units[3]);
    EXPECT_EQ(expected, Chunk(state.abChunk, state.abChunk + state.wChunkLength));
}

TEST_F(ReadCommand, AFirstUnitThatDoesNotFitOpensTheNextChunkWithoutAMark) {
    reader->StatusFlag(FLAG_OUTPUT) = true;
    tEJReadingState& state = reader->ReadingState();
    const uint8_t code[2] = {0x01, 0x00};
    state.wChunkLength = EJ_CHUNK_LIMIT - 1;
    EXPECT_TRUE(reader->_ej_write_on_buffer(code, 2, 1));
    vStartChunk(state);
    EXPECT_FALSE(reader->_ej_write_on_buffer(code, 2, 1));
    EXPECT_EQ((Chunk{0x01, 0x00}), Chunk(state.abChunk, state.abChunk + state.wChunkLength));
}

TEST_F(ReadCommand, TheCompactItemTableHoldsEachStructureOnce) {
    ReadingDocument ticket;
    ticket.coo = 120;
    ticket.date = DAY;
    ticket.items = {"ARROZ", "FEIJAO", "ARROZ"};
    Open({ticket});
    auto request = CooRequest(120, 120);
    request.uchCompact = 1;
    const Chunk last = ReadByCoo(request).back();
    // Each item record carries its node identifier: A is 0, B is 1, A again 0.
    std::vector<uint16_t> identifiers;
    for (size_t at = 0; at + 24 <= last.size(); ++at)
        if (last[at] == 0xA4 && last[at + 1] == 0x06) identifiers.push_back(last[at + 22] | last[at + 23] << 8);
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 0}), identifiers);
    // The item table: mark, (identifier, structure up to its NUL) for A and
    // B, the total of the entries; then the empty data-block table.
    Chunk tables = {0xFF, 0xFF, 0, 0, 'A', 'R', 'R', 'O', 'Z', 0, 1, 0, 'F', 'E', 'I', 'J', 'A', 'O', 0};
    Append(&tables, {(6 + 2) + (7 + 2), 0, 0, 0});
    Append(&tables, {0xFF, 0xFF, 0, 0, 0, 0});
    ASSERT_GE(last.size(), tables.size());
    EXPECT_EQ(tables, Chunk(last.end() - static_cast<long>(tables.size()), last.end()));
}

TEST_F(ReadCommand, AUnitLargerThanAnyChunkIsRefused) {
    Open(ReadingTickets(120, 121, DAY));
    reader->vSetChunkLimit(150);  // the header fits, the 180-byte VAT record does not
    int failed = 0;
    const std::vector<Chunk> chunks = ReadByCoo(CooRequest(120, 121), &failed, 100);
    EXPECT_EQ(READ_UNIT_TOO_LARGE, failed);
    EXPECT_LT(chunks.size(), 100u);
}

TEST_F(ReadCommand, TheJoinedImageIsTheSameForEveryChunkSize) {
    std::vector<ReadingDocument> documents = ReadingTickets(200, 260, DAY);
    documents[7].items = {"CAFE", "LEITE", "CAFE"};
    documents[10].bodyRecords = 60;   // longer than the smallest chunk
    documents[30].bodyRecords = 200;  // longer than any chunk
    documents.erase(documents.begin() + 20, documents.begin() + 23);  // a gap
    Open(documents);
    std::vector<Chunk> joined;
    for (uint16_t size : {uint16_t{1100}, uint16_t{2053}, uint16_t{4256}}) {
        const std::vector<Chunk> chunks = ReadCompact(190, 270, size);
        bool continued = false;
        for (const Chunk& c : chunks) {
            EXPECT_LE(c.size(), size);
            continued |= c.size() >= 2 && c[0] == 0xFF && c[1] == 0xFF;
        }
        EXPECT_TRUE(continued) << size << ": long documents go on after the mark";
        joined.push_back(JoinChunks(chunks));
    }
    EXPECT_EQ(joined[0], joined[2]);
    EXPECT_EQ(joined[1], joined[2]);
    // Every document of the range is in the image, in COO order, those cut by chunks whole.
    const std::string image(joined[2].begin(), joined[2].end());
    size_t at = 0;
    for (const ReadingDocument& d : documents) {
        if (!d.items.empty()) continue;
        const Chunk ticket = TicketImage(d.coo, DAY, d.bodyRecords);
        const size_t found = image.find(std::string(ticket.begin(), ticket.end()), at);
        ASSERT_NE(std::string::npos, found) << d.coo;
        at = found + ticket.size();
    }
}

TEST_F(ReadCommand, ATicketOfTwoThousandItemsIsReadOnceWhateverTheChunkSize) {
    constexpr uint32_t ITEMS = 2000, TEXTS = 300;
    ReadingDocument ticket;
    ticket.coo = 120;
    ticket.date = DAY;
    for (uint32_t i = 0; i < ITEMS; ++i) ticket.items.push_back("ITEM " + std::to_string(i % TEXTS));
    Open({ticket});
    const uint32_t records = ITEMS + 2;  // the opening, the items and the footer
    std::vector<Chunk> joined;
    for (uint16_t size : {uint16_t{1100}, uint16_t{2053}, uint16_t{4256}}) {
        const uint32_t before = reader->journal().records().dwRetrieves();
        const std::vector<Chunk> chunks = ReadCompact(120, 120, size);
        const uint32_t retrieves = reader->journal().records().dwRetrieves() - before;
        // The ticket (24 bytes an item) spans many chunks; each of its
        // records is retrieved once, not again for every chunk it spans.
        EXPECT_GT(chunks.size(), 2 + ITEMS * 24 / size) << size;
        EXPECT_LT(retrieves, 2 * records) << size;
        for (size_t c = 3; c < chunks.size(); ++c) {
            EXPECT_LE(chunks[c].size(), size);
            EXPECT_TRUE(chunks[c].size() >= 2 && chunks[c][0] == 0xFF && chunks[c][1] == 0xFF) << size << " " << c;
        }
        joined.push_back(JoinChunks(chunks));
    }
    EXPECT_EQ(joined[0], joined[2]);
    EXPECT_EQ(joined[1], joined[2]);
    // Every item in journal order after the opening: its code, its 20 bytes
    // and its identifier (the position of its text among the texts met).
    const Chunk opening = TicketOpening(120, DAY);
    const auto start = std::search(joined[2].begin(), joined[2].end(), opening.begin(), opening.end());
    ASSERT_NE(joined[2].end(), start);
    size_t at = static_cast<size_t>(start - joined[2].begin()) + opening.size();
    ASSERT_LE(at + ITEMS * 24, joined[2].size());
    for (uint32_t i = 0; i < ITEMS; ++i, at += 24) {
        ASSERT_EQ(Le16(journaltest::READING_ITEM), Slice(joined[2], at, 2)) << i;
        ASSERT_EQ(i % TEXTS, static_cast<uint32_t>(joined[2][at + 22] | joined[2][at + 23] << 8)) << i;
    }
    EXPECT_EQ(Le16(journaltest::READING_FOOTER), Slice(joined[2], at, 2));
}

TEST_F(ReadCommand, AReadingFromCooZeroGoesThroughOnce) {
    Open(ReadingTickets(120, 122, DAY));
    auto request = CooRequest(0, 122);
    request.uchExtend = 1;
    const std::vector<Chunk> chunks = ReadByCoo(request, nullptr, 50);
    // The header (the initial documents once), then the documents from COO 1: no settings block.
    ASSERT_EQ(4u, chunks.size());
    EXPECT_EQ("HIIIB", Text(chunks[0], 0, 5));
    EXPECT_EQ(TicketImage(120, DAY), chunks[1]);
    EXPECT_EQ(TicketImage(121, DAY), chunks[2]);
    Chunk last = TicketImage(122, DAY);
    Append(&last, NON_COMPACT_END);
    EXPECT_EQ(last, chunks[3]);
}

namespace {

// A rebuilder that refers to data blocks 2, 1 and 2 of the journal by their
// node identifiers (as the free-line decoders do), then completes.
int ReferToBlocks(CZavroEJInterface_III& reader, uint8_t, uint32_t, uint16_t*, uint16_t*, uint16_t*) {
    for (uint16_t block : {2, 1, 2}) {
        uint16_t id = 0;
        if (!reader.node_add_datablock(block, &id)) return 1;
        const uint8_t bytes[2] = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
        if (reader._ej_write_on_buffer(bytes, 2, 1)) return 0;
    }
    vDocumentComplete(reader.ReadingState());
    return 0;
}

}  // namespace

TEST_F(ReadCommand, TheCompactDataBlockTableHoldsEachBlockOnce) {
    journaltest::JournalRecipe recipe = journaltest::ReadingRecipe(3, USER, ReadingTickets(120, 120, DAY));
    recipe.blocks = {"PRIMEIRO BLOCO", "SEGUNDO"};
    ASSERT_EQ(journaltest::writeJournalImage("journal3.img", recipe), "");
    ASSERT_EQ(reader->NAND_SetMFDFile("journal3.img"), 0);
    reader->CEJInit_III();
    reader->Rebuilders() = ejfw::tEJRebuilders<CZavroEJInterface_III>{};
    reader->Rebuilders().apDocument[1] = ReferToBlocks;
    auto request = CooRequest(120, 120);
    request.uchCompact = 1;
    const Chunk last = ReadByCoo(request).back();
    // Block 2 first met: 0x8001; block 1: 0x8003; then the tables.
    Chunk expected = {0x01, 0x80, 0x03, 0x80, 0x01, 0x80, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF, 0x01, 0x80};
    for (char c : std::string("SEGUNDO")) expected.push_back(static_cast<uint8_t>(c));
    Append(&expected, {0, 0x03, 0x80});
    for (char c : std::string("PRIMEIRO BLOCO")) expected.push_back(static_cast<uint8_t>(c));
    Append(&expected, {0, (8 + 2) + (15 + 2), 0, 0, 0});
    EXPECT_EQ(expected, last);
}

namespace {

// Initial-document rebuilders that write one marked unit each.
bool WriteEjData(CZavroEJInterface_III& r) {
    const Chunk unit(700, 0xA1);
    r._ej_write_on_buffer(unit.data(), static_cast<uint16_t>(unit.size()), 1);
    return true;
}
bool WriteSerialization(CZavroEJInterface_III& r) {
    const Chunk unit(600, 0xB2);
    r._ej_write_on_buffer(unit.data(), static_cast<uint16_t>(unit.size()), 1);
    return true;
}
void WriteFiscalization(CZavroEJInterface_III& r, uint16_t*, uint32_t*, bool write) {
    const Chunk unit(3, 0xC3);
    if (write) r._ej_write_on_buffer(unit.data(), static_cast<uint16_t>(unit.size()), 1);
}

}  // namespace

TEST_F(ReadCommand, InitialDocumentsFollowTheHeaderAcrossChunks) {
    Open(ReadingTickets(120, 121, DAY));
    reader->Rebuilders().pEjData = WriteEjData;
    reader->Rebuilders().pSerializationData = WriteSerialization;
    reader->Rebuilders().pFiscalizationData = WriteFiscalization;
    // The user's document 0 is a fiscalization document (template 13): its code, then its records.
    Chunk initial(700, 0xA1);
    Append(&initial, Chunk(600, 0xB2));
    Append(&initial, {0x0D, 0x00, 0xC3, 0xC3, 0xC3});
    for (uint16_t size : {uint16_t{4256}, uint16_t{1100}}) {
        ejtest::PinLocalClock(2024, 3, 6, 10, 0, 0);
        reader->vSetChunkLimit(size);
        const std::vector<Chunk> chunks = ReadByCoo(CooRequest(120, 121));
        const Chunk joined = JoinChunks(chunks);
        ASSERT_GE(joined.size(), 108 + initial.size() + 2) << size;
        EXPECT_EQ(initial, Chunk(joined.begin() + 108, joined.begin() + 108 + static_cast<long>(initial.size())))
            << size;
        EXPECT_EQ(0x83, joined[108 + initial.size()]) << "the settings block follows";
    }
}
