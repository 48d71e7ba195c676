// Tickets, receipts, voids and manager reports, and the initial documents,
// a day opening, an X and a Z report, of a second-generation journal built
// through the flash store, read by COO through the dump reading bridge with
// the older reader's own rebuilders: each document after its type with the
// template numbers and units the rebuilders write, a receipt and a manager
// report longer than the 2,048-byte chunk coming out whole across chunks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "journal/DumpInformation.h"
#include "journal_fixture.h"
#include "reading_fixture.h"

using ejtest::AsString;
using ejtest::Chunk;
using ejtest::Dword;
using ejtest::Field;
using ejtest::Join;
using ejtest::Octets;
using ejtest::Text;
using ejtest::Word;
using journaltest::documentKey;
using journaltest::JournalRecipe;
using journaltest::RecipeDocument;

namespace {

constexpr uint8_t TICKET_USER = 3;
constexpr uint16_t DAY = 9000;

// Dated older openings (21 fiscal ticket, 22 receipt, 29 void): key, flag
// byte, time, date; undated closings: flag byte, time, two spare bytes.
const char TEMPLATES[] = R"(generation 2
template 0 13 6:0:3 7:0:5
template 3 1876 7:0:19
template 0 21 6:0:3 7:0:5
template 0 22 6:0:3 7:0:5
template 0 29 6:0:3 7:0:5
template 0 27 6:0:3 7:0:6
template 4 1993 7:0:62
template 3 1855 7:0:6
template 3 1861 7:0:2
template 3 1867 7:0:2
template 3 1723 7:0:18
template 3 1902 7:0:16
template 2 1149 7:0:5
template 2 1150 7:0:5
template 0 12 6:0:3 7:0:5
template 3 1880 7:0:28
template 3 1881 7:0:1
template 3 1875 7:0:93
template 2 1161 7:0:5
template 3 1879 7:0:2
template 0 8 6:0:3 7:0:5
template 0 25 6:0:3 7:0:5
template 0 23 6:0:3 7:0:7
template 3 1900 7:0:1
template 3 1725 7:0:1
template 3 1883 7:0:21
template 3 2147 7:0:1
template 2 1171 7:0:17
template 2 1173 7:0:17
template 2 1176 7:0:17
template 2 1155 7:0:5
)";

class OlderTicketReading : public zavrotest::LibraryTest {
protected:
    JournalRecipe recipe;
    std::vector<Octets> expected;  // each document's bytes in the image
    CDumpInformation bridge{};
    unsigned char folder[8] = "";

    void SetUp() override {
        zavrotest::LibraryTest::SetUp();
        std::string error;
        ASSERT_TRUE(journaltest::parseRecipe(TEMPLATES, &recipe, &error)) << error;
        std::string user(19, '\x11');
        user[18] = static_cast<char>(TICKET_USER);
        recipe.documents.push_back({{{0, 13, {documentKey(1, 0), std::string(5, '\0')}}, {3, 1876, {user}}}});
        // The journal holds no journal data or serialization documents: the reading starts without them.
        cEJ.Rebuilders().pEjData = nullptr;
        cEJ.Rebuilders().pSerializationData = nullptr;
    }
    // A manager report (27): its opening holds the report index between the
    // time and the date; the image has the index after the time.
    void AddManagerReport(uint32_t coo, const std::vector<journaltest::RecipeRecord>& body, const Octets& image) {
        RecipeDocument document;
        document.records.push_back({0, 27, {documentKey(1, coo), AsString(Join({{0}, Word(600), {4}, Word(DAY)}))}});
        document.records.insert(document.records.end(), body.begin(), body.end());
        recipe.documents.push_back(document);
        expected.push_back(Join({Word(27), {0}, Word(DAY), Word(600), {4}, image}));
    }
    // A document: the driver's type, the opening's flag byte, date and time,
    // then the body's image.
    void Add(uint32_t coo, uint16_t type, uint8_t flags, const std::vector<journaltest::RecipeRecord>& body,
             const Octets& image) {
        RecipeDocument document;
        document.records.push_back({0, type, {documentKey(1, coo), AsString(Join({{flags}, Word(600), Word(DAY)}))}});
        document.records.insert(document.records.end(), body.begin(), body.end());
        recipe.documents.push_back(document);
        expected.push_back(Join({Word(type), {flags}, Word(DAY), Word(600), image}));
    }
    static journaltest::RecipeRecord Line(const std::string& text) {
        return {4, 1993, {std::string(1, '\0') + text + "\r" + std::string(60 - text.size(), '\0')}};
    }
    static journaltest::RecipeRecord Closing(uint16_t number) {
        return {2, number, {AsString(Join({{0}, Word(700), Word(0)}))}};
    }
    static Octets ClosingImage(uint16_t number) { return Join({Word(number), {0}, Word(700)}); }

    // Reads the COO range; the joined image holds the expected documents,
    // each whole and in order; the reading started the store once and
    // walked back to the day's start once.
    void ReadExpectingEveryDocumentInOrder(const char* from, const char* to) {
        const CZavroEJInterface::tReadingCounts before = cEJ.ReadingCounts();
        int failed = -1;
        const Chunk joined = Read(from, to, &failed);
        ASSERT_EQ(failed, 0);
        EXPECT_EQ(cEJ.ReadingCounts().dwStoreStarts - before.dwStoreStarts, 1u);
        EXPECT_EQ(cEJ.ReadingCounts().dwStartWalks - before.dwStartWalks, 1u);
        const std::string image(joined.begin(), joined.end());
        size_t at = 0;
        for (const Octets& document : expected) {
            const size_t found = image.find(AsString(document), at);
            ASSERT_NE(found, std::string::npos) << "document " << &document - expected.data();
            at = found + document.size();
        }
    }
    // The reading's chunks joined; the failing code to *failed.
    Chunk Read(const char* from, const char* to, int* failed) {
        char dump[] = "tickets2.img";
        std::string a = from, b = to;
        STBINFILEINFO info{};
        info.iGeneration = 2;
        std::vector<Chunk> chunks;
        *failed = bridge.iInitialize('T', dump, folder, &info, DUMP_RANGE_COO, a.data(), b.data());
        if (*failed != 0) return {};
        std::vector<char> data(4513);
        bool more = false;
        int length = 0;
        char header[DUMP_HEADER_LINE] = {};
        *failed = bridge.GetFirstBlock(&info, &more, data.data(), &length, header);
        for (int calls = 0; *failed == 0 && calls < 100; ++calls) {
            chunks.emplace_back(data.begin(), data.begin() + length);
            if (!more) break;
            *failed = bridge.iGetNextBlock(&info, &more, data.data(), &length);
        }
        bridge.iFinalize(&info);
        return ejtest::JoinChunks(chunks);
    }
};

TEST_F(OlderTicketReading, EveryTicketLikeDocumentComesOutWholeAndInOrder) {
    Add(101, 21, 0, {Line("OBRIGADO"), Line("VOLTE"), {3, 1855, {"\x01\x02\x03\x04\x05\x06"}}, Closing(1149)},
        Join({Word(1993), Text("OBRIGADO"), Word(1993), Text("VOLTE"), Word(1855), {20}, {1, 2, 3, 4, 5, 6},
              ClosingImage(1149)}));
    // A receipt longer than a chunk.
    std::vector<journaltest::RecipeRecord> receipt;
    Octets receiptImage;
    for (int i = 0; i < 200; ++i) {
        const std::string text = "LINHA " + std::to_string(i);
        receipt.push_back(Line(text));
        receiptImage = Join({receiptImage, Word(1993), Text(text)});
    }
    receipt.push_back(Closing(1150));
    Add(102, 22, 0, receipt, Join({receiptImage, ClosingImage(1150)}));
    Add(103, 29, 0x18, {{3, 1861, {"\x01\x02"}}, {3, 1867, {"\x05\x09"}}, Closing(1150)},
        Join({Word(1861), {1}, {2}, Word(1867), {5, 9}, ClosingImage(1150)}));
    ASSERT_EQ(journaltest::writeJournalImage("tickets2.img", recipe), "");
    ASSERT_GT(expected[1].size(), 2048u);

    ReadExpectingEveryDocumentInOrder("101", "103");
}

TEST_F(OlderTicketReading, ManagerReportsComeOutWholeAcrossChunksAndInOrder) {
    // A text body longer than a chunk, a power failure among its lines.
    std::vector<journaltest::RecipeRecord> lines;
    Octets linesImage;
    for (int i = 0; i < 150; ++i) {
        const std::string text = "RELATORIO " + std::to_string(i);
        lines.push_back(Line(text));
        linesImage = Join({linesImage, Word(1993), {1}, Text(text)});
        if (i == 70) {
            lines.push_back({3, 1902, {AsString(Join({Word(DAY), ejtest::Dword(4000), {1}, Octets(9, 0)}))}});
            linesImage = Join({linesImage, Word(1902), Word(DAY), ejtest::Dword(4000), {1}});
        }
    }
    lines.push_back(Closing(1155));
    AddManagerReport(201, lines, Join({linesImage, ClosingImage(1155)}));
    // A payment change: byte 0, the name, byte 17.
    AddManagerReport(202, {{3, 1723, {AsString(Join({{5}, ejtest::Field("PIX", 16), {1}}))}}, Closing(1155)},
                     Join({Word(1723), {1}, {5}, Text("PIX"), ClosingImage(1155)}));
    Add(203, 21, 0, {Line("FIM"), Closing(1149)}, Join({Word(1993), Text("FIM"), ClosingImage(1149)}));
    ASSERT_EQ(journaltest::writeJournalImage("tickets2.img", recipe), "");
    ASSERT_GT(expected[0].size(), 2048u);

    ReadExpectingEveryDocumentInOrder("201", "203");
}

// A dated long closing (flag byte, time, two values, two packed counts,
// date) and its units: number, flag byte, date, values, counts, time.
journaltest::RecipeRecord LongClosing(uint16_t number) {
    return {2, number, {AsString(Join({{0x01}, Word(700), Dword(3600), Dword(120), {0x12, 0x34}, {0, 5}, Word(DAY)}))}};
}
Octets LongClosingImage(uint16_t number) {
    return Join({Word(number), {0x01}, Word(DAY), Dword(3600), Dword(120), {0x12, 0x34}, {0, 5}, Word(700)});
}
journaltest::RecipeRecord Undated1161(uint16_t time) { return {2, 1161, {AsString(Join({{0}, Word(time), Word(0)}))}}; }
Octets Closing1161(uint16_t time) { return Join({Word(1161), {0}, Word(time)}); }

TEST_F(OlderTicketReading, InitialDocumentsAndTheDaysReportsComeOutInTheirOlderLayouts) {
    cEJ.Rebuilders() = ejfw::stLibraryRebuilders<CZavroEJInterface>();
    recipe.documents.clear();
    recipe.blocks = {std::string("11222333000144\0IE123\0IM9", 24)};
    const std::string module = AsString(Field("MFD0123456789", 28));
    Octets serial(93, 0);
    std::memcpy(serial.data() + 4, "SERIE01", 7);
    std::memcpy(serial.data() + 25, "MODELO", 6);
    std::memcpy(serial.data() + 46, "TIPO", 4);
    std::memcpy(serial.data() + 67, "MARCA", 5);
    auto opening = [](uint8_t kind, uint16_t number, uint32_t coo, const Octets& fields) {
        return journaltest::RecipeRecord{0, number, {documentKey(kind, coo), AsString(fields)}};
    };
    // Journal documents 0 to 2 of user 0 (undated openings: flag byte, time).
    recipe.documents.push_back({{opening(0, 12, 0, Join({{0}, Word(100), Word(0)})), {3, 1880, {module}},
                                 {3, 1881, {"Z"}}, Undated1161(110)}});
    recipe.documents.push_back(
        {{opening(0, 12, 1, Join({{0}, Word(120), Word(0)})), {3, 1875, {AsString(serial)}}, Undated1161(130)}});
    recipe.documents.push_back({{opening(0, 12, 2, Join({{0}, Word(140), Word(0)})), {3, 1880, {module}},
                                 {3, 1881, {"Z"}}, Undated1161(150)}});
    // The user's fiscalization (form 02: flag byte, date, time): block 1, ten characters, split byte, user number.
    std::string fiscalization = AsString(Join({Word(1), {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'}, {0x32}}));
    fiscalization += std::string(5, '\0') + std::string(1, static_cast<char>(TICKET_USER));
    recipe.documents.push_back({{opening(1, 13, 0, Join({{0}, Word(DAY), Word(160)})), {3, 1876, {fiscalization}},
                                 {3, 1879, {AsString(Word(5))}}, Undated1161(170)}});
    recipe.documents.push_back({{opening(1, 8, 10, Join({{0}, Word(DAY), Word(600)})), {3, 1900, {"\x01"}},
                                 LongClosing(1176)}});
    recipe.documents.push_back({{opening(1, 25, 11, Join({{0}, Word(610), Word(DAY)})), {3, 1900, {"\x01"}},
                                 {3, 1725, {"\x01"}}, LongClosing(1173)}});
    recipe.documents.push_back({{opening(1, 23, 12, Join({{0}, Word(620), Word(2), Word(DAY)})),
                                 {3, 1883, {"MARIA"}}, {3, 2147, {"\x01"}}, {3, 1900, {"\x01"}}, LongClosing(1171)}});
    ASSERT_EQ(journaltest::writeJournalImage("tickets2.img", recipe), "");

    int failed = -1;
    const Chunk joined = Read("10", "12", &failed);
    ASSERT_EQ(failed, 0);
    const Octets image = Join({
        Octets{'M', 'F', 'D', '0', '0', '1', 'C', 'O', 'O', '0', '0', '0', '0', '1', '0', '0', '0', '0', '0', '1', '2'},
        // journal data: its type, the module text, the completing byte, its closing
        Word(12), Text("MFD0123456789"), {'Z'}, Closing1161(110),
        // serialization: the undated opening's date (the period's, not set yet) and time, the texts, zeros
        Word(0), Dword(120), Text("SERIE01"), Text("MODELO"), Text("MARCA"), Text("TIPO"), {0, 0, 0}, Word(0),
        Dword(0), Closing1161(130), Closing1161(150),
        // fiscalization: type, date, time, texts, decimals, restart count, closing
        Word(13), Word(DAY), Dword(160), Text("11222333000144"), Text("IE123"), Text("IM9"), Text("ABCDEFGHIJ"),
        {2}, {3}, Word(5), Closing1161(170),
        // day opening: type, date, time, software byte, closing
        Word(8), Word(DAY), Dword(600), Word(1900), {1}, LongClosingImage(1176),
        // X report: type, flag byte, date, time, software byte, summer time, closing
        Word(25), {0}, Word(DAY), Word(610), Word(1900), {1}, Word(1725), {1}, LongClosingImage(1173),
        // Z report: type, opening, operator, software byte (the keys record not written), closing
        Word(23), {0}, Word(DAY), Word(620), Word(1883), Text("MARIA"), Word(1900), {1}, LongClosingImage(1171)});
    EXPECT_EQ(joined, image);
    EXPECT_EQ(cEJ.counters_get_value(30), 12u);
}

}  // namespace
