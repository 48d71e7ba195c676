// Readings by document date and by journal date over store-built journals
// of day openings, tickets and Z reports: the COO range each day range
// finds (shown in the reading header), ranges that need no walk, ranges
// outside the journal, the cache of a reading's later calls, marker links
// that are zero or do not go down, and a Z report that names no day opening.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reading_fixture.h"

using namespace ejfw;
using ejtest::Chunk;
using journaltest::ReadingDocument;

namespace {

constexpr uint16_t D1 = 9000, D2 = 9001, D3 = 9002;

ReadingDocument Marker(uint32_t coo, uint16_t type, uint16_t date, uint16_t firstLink, uint16_t secondLink = 0) {
    ReadingDocument d;
    d.coo = coo;
    d.type = type;
    d.date = date;
    d.firstLink = firstLink;
    d.secondLink = secondLink;
    return d;
}

void AddTickets(std::vector<ReadingDocument>* out, uint32_t first, uint32_t last, uint16_t date) {
    for (const ReadingDocument& d : journaltest::ReadingTickets(first, last, date)) out->push_back(d);
}

// Three days: opened at 100, 106 and 112, closed by Z reports at 105 and
// 111; the first opening's link back is zero. openingLink106 is the link of
// the second day's opening (1: the Z report before it).
std::vector<ReadingDocument> ThreeDays(uint16_t openingLink106 = 1) {
    std::vector<ReadingDocument> d = {Marker(100, 8, D1, 100)};
    AddTickets(&d, 101, 104, D1);
    d.push_back(Marker(105, 3, D1, 5, 5));
    d.push_back(Marker(106, 8, D2, openingLink106));
    AddTickets(&d, 107, 110, D2);
    d.push_back(Marker(111, 3, D2, 5, 5));
    d.push_back(Marker(112, 8, D3, 1));
    AddTickets(&d, 113, 115, D3);
    return d;
}

// A day opened at 500 and closed by its Z report at 540 (zFirstLink: the
// Z report's distance to its day opening), between the day closed at 499
// and the day opened at 541.
std::vector<ReadingDocument> DayOf500(uint16_t zFirstLink = 40) {
    std::vector<ReadingDocument> d = {Marker(480, 8, D1, 480)};
    AddTickets(&d, 481, 498, D1);
    d.push_back(Marker(499, 3, D1, 19, 19));
    d.push_back(Marker(500, 8, D2, 1));
    AddTickets(&d, 501, 539, D2);
    d.push_back(Marker(540, 3, D2, zFirstLink, 40));
    d.push_back(Marker(541, 8, D3, 1));
    AddTickets(&d, 542, 545, D3);
    return d;
}

class DateRange : public ejtest::ReadingTest {
protected:
    // The COO range of the reading header of the first chunk ("first-last"),
    // or the result code.
    std::string Range(uint16_t first, uint16_t last, bool byJournal, tEJReadByDateReply* reply = nullptr) {
        int failed = 0;
        const std::vector<Chunk> chunks = ReadByDate(DateRequest(first, last, byJournal), reply, &failed);
        if (failed != 0) return std::to_string(failed);
        if (chunks.empty() || chunks[0].size() < 108) return "no header";
        const std::string header(chunks[0].begin(), chunks[0].end());
        return header.substr(69, 7) + "-" + header.substr(76, 7);
    }
};

}  // namespace

TEST_F(DateRange, ByDocumentDate) {
    Open(ThreeDays());
    struct Case {
        uint16_t first, last;
        std::string expected;
        uint32_t walks;  // marker walks of the conversion
    };
    const Case cases[] = {
        {D1, D3, "0000100-0000115", 0},           // the journal's own dates: no walk
        {D1 - 30, D3 + 30, "0000100-0000115", 0},
        {D2, D2, "0000106-0000111", 1},
        {D2, D3 + 1, "0000106-0000115", 1},
        {D3 + 1, D3 + 9, "1795", 0},               // wholly after the journal
        {D1 - 9, D1 - 1, "1795", 0},               // wholly before it
        {D1 - 9, D1, "0000100-0000105", 1},        // the walk ends at the zero link of COO 100
    };
    for (const Case& c : cases) {
        const uint32_t before = reader->ReadingCounts().dwMarkerWalks;
        EXPECT_EQ(c.expected, Range(c.first, c.last, false)) << c.first << ".." << c.last;
        EXPECT_EQ(c.walks, reader->ReadingCounts().dwMarkerWalks - before) << c.first << ".." << c.last;
    }
}

TEST_F(DateRange, AMarkerLinkThatDoesNotGoDownStepsOneCoo) {
    Open(ThreeDays(0));  // the second day's opening links to itself
    EXPECT_EQ("0000106-0000111", Range(D2, D2, false));
}

TEST_F(DateRange, ByJournalDateTheDayOfItsOpeningAndZReport) {
    Open(DayOf500());
    tEJReadByDateReply reply{};
    EXPECT_EQ("0000500-0000540", Range(D2, D2, true, &reply));
    // The reply is packed: its fields are read by value.
    EXPECT_EQ(500u, uint32_t{reply.dwFirstCoo});
    EXPECT_EQ(540u, uint32_t{reply.dwLastCoo});
    EXPECT_EQ("0000480-0000499", Range(D1, D1, false));
}

TEST_F(DateRange, AZReportThatNamesNoDayOpeningIsRefused) {
    Open(DayOf500(30));  // COO 510 is a ticket
    EXPECT_EQ("1795", Range(D2, D2, true));
}

TEST_F(DateRange, LaterCallsOfAReadingUseTheRangeFound) {
    Open(ThreeDays());
    auto request = DateRequest(D2, D2, false);
    tEJReadByDateReply reply{};
    ASSERT_EQ(0, reader->command_ej_read_by_date(&request, &reply));
    EXPECT_EQ(1u, reader->ReadingCounts().dwDateConversions);
    request.uchFirstCall = 0;
    for (int call = 0; call < 3; ++call) ASSERT_EQ(0, reader->command_ej_read_by_date(&request, &reply));
    EXPECT_EQ(1u, reader->ReadingCounts().dwDateConversions);
    // Another image is another journal: its range is found again.
    Open(ThreeDays());
    ASSERT_EQ(0, reader->command_ej_read_by_date(&request, &reply));
    EXPECT_EQ(2u, reader->ReadingCounts().dwDateConversions);
    // A new reading searches again.
    request.uchFirstCall = 1;
    ASSERT_EQ(0, reader->command_ej_read_by_date(&request, &reply));
    EXPECT_EQ(3u, reader->ReadingCounts().dwDateConversions);
}

TEST_F(DateRange, AReadingByDateWritesEveryDocumentOfItsRange) {
    Open(ThreeDays());
    const std::vector<Chunk> chunks = ReadByDate(DateRequest(D2, D2, false));
    // Header, settings, the six documents 106 to 111 (the last with the end tables).
    ASSERT_EQ(8u, chunks.size());
    for (size_t i = 2; i < chunks.size(); ++i) {
        const uint32_t coo = static_cast<uint32_t>(104 + i);
        ASSERT_GE(chunks[i].size(), 5u);
        EXPECT_EQ((Chunk{static_cast<uint8_t>(coo >> 8), static_cast<uint8_t>(coo)}),
                  Chunk(chunks[i].begin() + 3, chunks[i].begin() + 5));
    }
}
