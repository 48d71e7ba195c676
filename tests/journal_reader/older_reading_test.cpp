// The older reader's reading by COO through the dump reading bridge over a
// second-generation store image: the caller's header line and the reader's
// own text header, the start walk back to the day opened after the last Z
// report, each document after its type, and the refusals of the range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journal/DumpInformation.h"
#include "journal_text_helpers.h"
#include "reading_fixture.h"

using namespace ejfw;
using ejtest::Chunk;
using journaltest::ReadingDocument;

namespace {

constexpr uint8_t USER = 3;

// Tickets 80 to 86, the Z report at 87 (naming the day opened at 80), the
// day opening at 88, tickets 89 to 95.
std::vector<ReadingDocument> Journal() {
    std::vector<ReadingDocument> d = journaltest::ReadingTickets(80, 86, 0);
    ReadingDocument z;
    z.coo = 87;
    z.type = 3;
    z.time = 8;  // the older Z report's distance: 87 - 8 + 1 = 80
    d.push_back(z);
    ReadingDocument opening;
    opening.coo = 88;
    opening.type = 8;
    d.push_back(opening);
    for (const ReadingDocument& t : journaltest::ReadingTickets(89, 95, 0)) d.push_back(t);
    return d;
}

class OlderReading : public zavrotest::LibraryTest {
protected:
    CDumpInformation bridge{};
    unsigned char folder[8] = "";

    void SetUp() override {
        zavrotest::LibraryTest::SetUp();
        ASSERT_EQ(journaltest::writeJournalImage("journal2.img", journaltest::ReadingRecipe(2, USER, Journal())), "");
        for (uint16_t type : {1, 3, 8}) cEJ.Rebuilders().apDocument[type] = journaltest::CopyDocument<CZavroEJInterface>;
        // The journal holds no initial documents: the reading starts without them.
        cEJ.Rebuilders().pEjData = nullptr;
        cEJ.Rebuilders().pSerializationData = nullptr;
        cEJ.Rebuilders().pFiscalizationData = nullptr;
    }

    // The chunks of a reading (by COO unless another kind is given) and the
    // header line; the failing code to *failed.
    std::vector<Chunk> Read(const char* from, const char* to, std::string* line, int* failed,
                            int kind = DUMP_RANGE_COO) {
        char dump[] = "journal2.img";
        std::string a = from, b = to;
        STBINFILEINFO info{};
        info.iGeneration = 2;
        std::vector<Chunk> chunks;
        *failed = bridge.iInitialize('T', dump, folder, &info, kind, a.data(), b.data());
        if (*failed != 0) return chunks;
        std::vector<char> data(4513);
        bool more = false;
        int length = 0;
        char header[DUMP_HEADER_LINE] = {};
        *failed = bridge.GetFirstBlock(&info, &more, data.data(), &length, header);
        *line = header;
        for (int calls = 0; *failed == 0 && calls < 100; ++calls) {
            chunks.emplace_back(data.begin(), data.begin() + length);
            if (!more) break;
            *failed = bridge.iGetNextBlock(&info, &more, data.data(), &length);
        }
        bridge.iFinalize(&info);
        return chunks;
    }
};

}  // namespace

TEST_F(OlderReading, StartsAtTheDayOpenedAfterTheLastZReport) {
    std::string line;
    int failed = -1;
    const std::vector<Chunk> chunks = Read("90", "92", &line, &failed);
    ASSERT_EQ(0, failed);
    EXPECT_EQ("MFD000COO9092", line);
    ASSERT_EQ(6u, chunks.size());
    EXPECT_EQ("MFD001COO000090000092", std::string(chunks[0].begin(), chunks[0].end()));
    // Documents 88 to 92, each after its type: the day opening, then tickets.
    const uint16_t types[] = {8, 1, 1, 1, 1};
    for (uint32_t coo = 88; coo <= 92; ++coo) {
        const Chunk& c = chunks[coo - 87];
        ASSERT_GE(c.size(), 7u) << coo;
        const uint16_t type = types[coo - 88];
        EXPECT_EQ((Chunk{static_cast<uint8_t>(type), 0, static_cast<uint8_t>(type), 0}), Chunk(c.begin(), c.begin() + 4));
        EXPECT_EQ((Chunk{0x80, 0, static_cast<uint8_t>(coo)}), Chunk(c.begin() + 4, c.begin() + 7)) << coo;
    }
}

TEST_F(OlderReading, RangesItRefuses) {
    struct Case {
        const char* first;
        const char* last;
        int expected;
    };
    const Case cases[] = {{"0", "10", 1795}, {"60", "50", 1795}, {"96", "120", 1795}};
    for (const Case& c : cases) {
        std::string line;
        int failed = -1;
        Read(c.first, c.last, &line, &failed);
        EXPECT_EQ(c.expected, failed) << c.first << ".." << c.last;
    }
}

TEST_F(OlderReading, TheWholeJournalByDate) {
    std::string line;
    int failed = -1;
    const std::vector<Chunk> chunks = Read("", "", &line, &failed, DUMP_RANGE_ALL);
    ASSERT_EQ(0, failed);
    EXPECT_EQ("MFD000DATA0101200001012038", line);
    ASSERT_FALSE(chunks.empty());
    EXPECT_EQ("MFD001DATA0101200001012038", std::string(chunks[0].begin(), chunks[0].end()));
    // Every document of the journal follows, one a chunk, after its type.
    ASSERT_EQ(17u, chunks.size());
    for (uint32_t coo = 80; coo <= 95; ++coo) {
        const Chunk& c = chunks[coo - 79];
        ASSERT_GE(c.size(), 7u) << coo;
        EXPECT_EQ((Chunk{0x80, 0, static_cast<uint8_t>(coo)}), Chunk(c.begin() + 4, c.begin() + 7)) << coo;
    }
}

TEST_F(OlderReading, ADocumentLongerThanAChunkGoesOnAfterTheMarkWhole) {
    // Ticket 81 of 200 body records (4,400 bytes and more) between two short tickets.
    std::vector<ReadingDocument> tickets = journaltest::ReadingTickets(80, 82, 0);
    tickets[1].bodyRecords = 200;
    ASSERT_EQ(journaltest::writeJournalImage("journal2.img", journaltest::ReadingRecipe(2, USER, tickets)), "");
    std::string line;
    int failed = -1;
    const std::vector<Chunk> chunks = Read("80", "82", &line, &failed);
    ASSERT_EQ(0, failed);
    // The header, ticket 80, ticket 81 over three chunks, ticket 82.
    ASSERT_EQ(6u, chunks.size());
    for (size_t c : {3u, 4u}) {
        ASSERT_GE(chunks[c].size(), 2u);
        EXPECT_EQ((Chunk{0xFF, 0xFF}), Chunk(chunks[c].begin(), chunks[c].begin() + 2)) << c;
    }
    for (const Chunk& c : chunks) EXPECT_LE(c.size(), 2048u);
    // The ticket after its type, each record's code and bytes as the journal holds them.
    Chunk ticket = {1, 0, 1, 0, 0x80, 0, 81, 0, 0, 0, 0, 0};
    for (uint32_t i = 0; i < 200; ++i) {
        ticket.insert(ticket.end(), {static_cast<uint8_t>(journaltest::READING_BODY),
                                     static_cast<uint8_t>(journaltest::READING_BODY >> 8)});
        for (uint32_t b = 0; b < 20; ++b) ticket.push_back(static_cast<uint8_t>(81 * 7 + i * 31 + b));
    }
    ticket.insert(ticket.end(), {static_cast<uint8_t>(journaltest::READING_FOOTER),
                                 static_cast<uint8_t>(journaltest::READING_FOOTER >> 8), 0, 0, 0, 0, 0});
    const Chunk joined = ejtest::JoinChunks({chunks[2], chunks[3], chunks[4]});
    EXPECT_EQ(ticket, joined);
    EXPECT_EQ((Chunk{1, 0, 1, 0, 0x80, 0, 82}), Chunk(chunks[5].begin(), chunks[5].begin() + 7));
}
