// Readings by COO over a store-built journal of reports and events with the
// library's rebuilders: the initial documents, a day opening, an X report, a
// fiscal-memory reading, a long manager report of lines and one of a change
// record, both interventions and a Z report; the image joined from chunks of
// 1,100, 2,053 and 4,256 bytes is the same, and holds each document's
// records as the rebuilders write them.
#include <gtest/gtest.h>

#include <string>

#include "journal_text_helpers.h"
#include "reading_fixture.h"

using namespace ejfw;
using ejtest::Chunk;
using ejtest::JoinChunks;

namespace {

// Builds a generation-III journal image from a recipe of templates and documents, reads it back by
// COO with a fresh reader at chunk limits of 1,100, 2,053 and 4,256 bytes, and checks that the
// joined chunks come out the same each time. It also checks that each document's rebuilt records
// appear in order. ReportJournal lays out the documents and SetUp writes the image. Image then
// creates a new reader for every reading, because a reader keeps the journal period of its last
// reading. The manager report of 400 lines is longer than any chunk, so each reading must also
// yield a chunk that starts with the 0xFF 0xFF continuation mark. DAY is the date that every
// opening and closing carries.
constexpr uint16_t DAY = 8830;
constexpr int LINES = 400;  // longer than any chunk

// parseRecipe reads these templates. Each template number the documents use appears here under the
// same kind its records pass, for example 1161 under 2 for ShortClosing and 1994 under 4 for the
// manager lines.
const char TEMPLATES[] = R"(generation 3
template 0 12 6:0:3 7:0:5
template 3 1880 7:0:28
template 3 1873 7:0:1
template 3 1875 7:0:93
template 2 1161 7:0:5
template 0 13 6:0:3 7:0:5
template 3 1876 7:0:19
template 0 3 6:0:3 7:0:9
template 0 4 6:0:3 7:0:5
template 0 5 6:0:3 7:0:7
template 0 7 6:0:3 7:0:6
template 0 8 6:0:3 7:0:7
template 0 10 6:0:3 7:0:7
template 0 11 6:0:3 7:0:7
template 3 1724 7:0:3
template 3 1725 7:0:1
template 3 1862 7:0:26
template 3 1863 7:0:180
template 3 1883 7:0:21
template 3 1897 7:0:1
template 3 1900 7:0:1
template 3 1919 7:0:108
template 4 1994 7:0:62
template 4 2146 7:0:1
template 2 1162 7:0:5
template 2 1164 7:0:5
template 2 1165 7:0:17
)";

// Two bytes, low byte first.
std::string Le16(uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; }
std::string Le32(uint32_t v) { return Le16(static_cast<uint16_t>(v)) + Le16(static_cast<uint16_t>(v >> 16)); }
std::string Line(int n) {
    std::string text = "LINE " + std::to_string(1000 + n).substr(1);
    return text;
}

journaltest::RecipeRecord Record(uint8_t kind, uint16_t number, const std::string& value) {
    return {kind, number, {value}};
}
journaltest::RecipeRecord Opening(uint16_t type, uint8_t userBit, uint32_t coo, const std::string& rest) {
    // An opening record is the key, a zero flags byte, then DAY and time 600 as two-byte values,
    // followed by any rest.
    return {0, type, {journaltest::documentKey(userBit, coo), std::string(1, '\0') + Le16(DAY) + Le16(600) + rest}};
}
// A closing of flags, DAY and time 700.
journaltest::RecipeRecord ShortClosing(uint16_t number) { return Record(2, number, std::string(1, '\0') + Le16(DAY) + Le16(700)); }
journaltest::RecipeRecord LongClosing() {
    // The long closing 1165 adds the 4-byte values 11 and 22 and the 2-byte values 33 and 44 to
    // the short closing.
    return Record(2, 1165, std::string(1, '\0') + Le16(DAY) + Le16(700) + Le32(11) + Le32(22) + Le16(33) + Le16(44));
}

journaltest::JournalRecipe ReportJournal(uint8_t user) {
    journaltest::JournalRecipe recipe;
    std::string error;
    if (!journaltest::parseRecipe(TEMPLATES, &recipe, &error)) ADD_FAILURE() << error;
    // A 93-byte serialization record with "ZV0001" at offset 4.
    std::string serialization(93, '\0');
    serialization.replace(4, 6, "ZV0001");
    const std::string module = std::string("MODULE") + std::string(22, '\0');
    // The first three are the user-0 initial documents of COO 0 to 2. The user-1 document of COO 0
    // carries record 1876 with the user at byte 18, and COO 1 to 8 follow, where COO 4 is added
    // below.
    recipe.documents = {
        {{Opening(12, 0, 0, ""), Record(3, 1880, module), Record(3, 1873, "7"), ShortClosing(1161)}},
        {{Opening(12, 0, 1, ""), Record(3, 1875, serialization), ShortClosing(1161)}},
        {{Opening(12, 0, 2, ""), Record(3, 1880, module), Record(3, 1873, "8"), ShortClosing(1161)}},
        {{Opening(13, 1, 0, ""), Record(3, 1876, std::string(18, '\x11') + std::string(1, static_cast<char>(user)))}},
        {{Opening(8, 1, 1, Le16(0)), Record(3, 1900, "\x01"), LongClosing()}},
        {{Opening(5, 1, 2, Le16(1)), Record(3, 1725, "\x01"), Record(3, 1897, "\x02"), LongClosing()}},
        {{Opening(4, 1, 3, ""), Record(3, 1883, "ANA"), ShortClosing(1162)}},
        {{Opening(7, 1, 5, "\x02"), Record(3, 1724, "\x04\x34\x12"), ShortClosing(1164)}},
        {{Opening(10, 1, 6, Le16(0)), Record(3, 1863, std::string(180, '\x05')), LongClosing()}},
        {{Opening(11, 1, 7, Le16(0)), LongClosing()}},
        {{Opening(3, 1, 8, Le16(7) + Le16(6)), Record(3, 1862, std::string(26, '\x01')),
          Record(3, 1919, std::string(108, '\x02')), LongClosing()}},
    };
    // The long manager report of COO 4 opens with a key reference record 2146.
    journaltest::RecipeDocument manager{{Opening(7, 1, 4, "\x02"), Record(4, 2146, "\x02")}};
    // Each line is a zero column byte, the text and a carriage return.
    for (int n = 0; n < LINES; ++n) manager.records.push_back({4, 1994, {std::string(1, '\0') + Line(n) + "\r"}});
    manager.records.push_back(ShortClosing(1164));
    // Index 7 puts COO 4 right after the COO 3 document and before COO 5, which keeps the
    // documents in COO order.
    recipe.documents.insert(recipe.documents.begin() + 7, manager);
    return recipe;
}

class ReportReading : public ejtest::ReadingTest {
protected:
    void SetUp() override {
        ejtest::ReadingTest::SetUp();
        // An empty string from writeJournalImage means the image was written.
        ASSERT_EQ(journaltest::writeJournalImage("reports3.img", ReportJournal(USER)), "");
    }
    // The image of a reading of the whole journal by a reader that read nothing before
    // (a reader keeps the journal period of its last reading).
    std::string Image(uint16_t chunkSize) {
        reader = std::make_unique<CZavroEJInterface_III>();
        EXPECT_EQ(reader->NAND_SetMFDFile("reports3.img"), 0);
        reader->CEJInit_III();
        // The clock is pinned so that every reading runs at the same local time.
        ejtest::PinLocalClock(2024, 3, 6, 10, 0, 0);
        reader->vSetChunkLimit(chunkSize);
        const std::vector<Chunk> chunks = ReadByCoo(CooRequest(1, 8));
        bool continued = false;
        for (const Chunk& c : chunks) {
            EXPECT_LE(c.size(), chunkSize);
            // Marks a chunk that begins with the 0xFF 0xFF continuation mark.
            continued |= c.size() >= 2 && c[0] == 0xFF && c[1] == 0xFF;
        }
        EXPECT_TRUE(continued) << chunkSize << ": the long manager report goes on after the mark";
        const Chunk joined = JoinChunks(chunks);
        return std::string(joined.begin(), joined.end());
    }
};

TEST_F(ReportReading, TheJoinedImageIsTheSameForEveryChunkSize) {
    // The 4,256-byte reading serves as the reference for the other two limits.
    const std::string whole = Image(4256);
    EXPECT_EQ(Image(1100), whole);
    EXPECT_EQ(Image(2053), whole);

    // The documents' records in order, as the rebuilders write them.
    const std::string header = std::string(1, '\0') + Le16(DAY) + Le32(600);
    const std::string longClosing = Le16(1165) + std::string(1, '\0') + Le16(DAY) + Le32(700) + Le32(11) + Le32(22) +
                                    Le16(33) + Le16(44);
    std::vector<std::string> pieces = {
        Le16(12) + Le16(DAY) + Le32(600) + "MODULE" + std::string(1, '\0') + "7",
        std::string("ZV0001") + std::string(1, '\0'),
        Le16(8) + header + Le16(1900) + "\x01" + longClosing,
        Le16(5) + header + Le16(1725) + "\x01" + Le16(1897) + "\x02" + longClosing,
        Le16(4) + header + Le16(1883) + "ANA" + std::string(1, '\0') + Le16(1162) + std::string(1, '\0') + Le16(DAY) +
            Le32(700),
        Le16(7) + header + "\x02",
    };
    // Each line is written as 1994, a byte 1, the text, and a zero in place of the carriage
    // return. The key reference 2146 does not appear.
    for (int n = 0; n < LINES; ++n) pieces.push_back(Le16(1994) + "\x01" + Line(n) + std::string(1, '\0'));
    pieces.push_back(Le16(1164) + std::string(1, '\0') + Le16(DAY) + Le32(700));
    // The COO 5 manager report carries the VAT change 1724 with code 4 and value 0x1234.
    pieces.push_back(Le16(7) + header + "\x02" + Le16(1724) + "\x04" + Le16(0x1234) + Le16(1164));
    pieces.push_back(Le16(10) + header + Le16(1863) + std::string(180, '\x05') + longClosing);
    pieces.push_back(Le16(11) + header + longClosing);
    pieces.push_back(Le16(3) + header + Le16(1862) + std::string(26, '\x01') + Le16(1919) + std::string(108, '\x02') +
                     longClosing);
    size_t at = 0;
    for (const std::string& piece : pieces) {
        // Each search starts where the previous piece ended, so the order is checked as well as
        // presence, with bytes allowed between pieces.
        const size_t found = whole.find(piece, at);
        ASSERT_NE(found, std::string::npos) << "piece " << &piece - pieces.data();
        at = found + piece.size();
    }
}

}  // namespace
