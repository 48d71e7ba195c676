// Tickets, receipts, slips and voids of a journal built through the flash
// store, read by COO through the read command with the library's
// rebuilders: each document's records in the image as the rebuilders write
// them, and one joined image for chunks of 1,100, 2,053 and 4,256 bytes
// with documents longer than a chunk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journal_fixture.h"
#include "reading_fixture.h"

using ejtest::AsString;
using ejtest::Chunk;
using ejtest::Dword;
using ejtest::Fields;
using ejtest::Join;
using ejtest::Octets;
using ejtest::Text;
using ejtest::Word;
using journaltest::documentKey;
using journaltest::JournalRecipe;
using journaltest::RecipeDocument;

namespace {

// The date word in every opening and closing record, in both the recipe and the expected images.
constexpr uint16_t DAY = 9000;

// Every record code the documents below use has a template line here.
const char TEMPLATES[] = R"(generation 3
template 0 13 6:0:3 7:0:5
template 3 1876 7:0:19
template 0 1 6:0:3 7:0:5
template 0 2 6:0:3 7:0:5
template 0 6 6:0:3 7:0:10
template 0 9 6:0:3 7:0:5
template 4 1994 7:0:62
template 3 1737 7:0:2
template 3 1902 7:0:16
template 3 1861 7:0:4
template 3 1867 7:0:2
template 2 1149 7:0:5
template 2 1150 7:0:5
template 2 1154 7:0:5
)";

class TicketReading : public ejtest::ReadingTest {
protected:
    JournalRecipe recipe;
    std::vector<Octets> expected;  // each document's records in the image

    void SetUp() override {
        ejtest::ReadingTest::SetUp();
        std::string error;
        ASSERT_TRUE(journaltest::parseRecipe(TEMPLATES, &recipe, &error)) << error;
        // The first document is code 13 with key (1, 0), followed by a 1876 record of 19 bytes
        // whose last byte is USER.
        std::string user(19, '\x11');
        user[18] = static_cast<char>(USER);
        recipe.documents.push_back(
            {{{0, 13, {documentKey(1, 0), std::string(5, '\0')}}, {3, 1876, {user}}}});
    }
    // The opening record carries the key (1, coo), the flags, DAY and time 600, with openingRest
    // added in the recipe only. The expected image starts with the matching Fields and then the
    // caller's image.
    void Add(uint32_t coo, uint16_t type, uint8_t flags, const std::vector<journaltest::RecipeRecord>& body,
             const Octets& image, const std::string& openingRest = "") {
        RecipeDocument document;
        document.records.push_back(
            {0, type, {documentKey(1, coo), AsString(Join({{flags}, Word(DAY), Word(600)})) + openingRest}});
        document.records.insert(document.records.end(), body.begin(), body.end());
        recipe.documents.push_back(document);
        expected.push_back(Join({Fields(type, flags, DAY, 600), image}));
    }
    static journaltest::RecipeRecord Line(const std::string& text) {
        // A line record: a leading zero byte, then the text ending in a carriage return.
        return {4, 1994, {std::string(1, '\0') + text + "\r"}};
    }
    static journaltest::RecipeRecord Closing(uint16_t number) {
        // Closes a document with flag 0, DAY and time 700.
        return {2, number, {AsString(Join({{0}, Word(DAY), Word(700)}))}};
    }
    void Build() {
        // The current image is closed before it is rewritten and opened again.
        reader->NAND_CloseMFDFile();
        ASSERT_EQ(journaltest::writeJournalImage("tickets3.img", recipe), "");
        ASSERT_EQ(reader->NAND_SetMFDFile("tickets3.img"), 0);
        reader->CEJInit_III();
        // The journal holds no initial documents: the reading starts without them.
        reader->Rebuilders().pEjData = nullptr;
        reader->Rebuilders().pSerializationData = nullptr;
    }
};

TEST_F(TicketReading, EveryTicketLikeDocumentComesOutWholeForEveryChunkSize) {
    // In the image every closing code is followed by the same fields and one zero byte.
    const Octets closing = Join({Fields(1149, 0, DAY, 700), {0}});
    // A fiscal ticket with a payment and 3 lines; a receipt longer than the smallest chunk.
    std::vector<journaltest::RecipeRecord> ticket = {Line("OBRIGADO"), Line("VOLTE"), Line("SEMPRE"),
                                                     {3, 1737, {"\x10\x27"}}, Closing(1149)};
    Add(101, 1, 0, ticket,
        Join({Word(1994), Text("OBRIGADO"), Word(1994), Text("VOLTE"), Word(1994), Text("SEMPRE"), Word(1737), {1},
              {0x10, 0x27}, closing}));
    std::vector<journaltest::RecipeRecord> receipt;
    Octets receiptImage;
    // 120 lines make this receipt longer than the smallest chunk, so it has to span chunks.
    for (int i = 0; i < 120; ++i) {
        const std::string text = "LINHA " + std::to_string(i);
        receipt.push_back(Line(text));
        receiptImage = Join({receiptImage, Word(1994), Text(text)});
    }
    receipt.push_back(Closing(1149));
    Add(102, 2, 0, receipt, Join({receiptImage, Fields(1149, 0, DAY, 700)}));
    Add(103, 6, 0, {Line("VIA 1"), Closing(1154)},
        Join({{0}, Word(0), {0}, Dword(103), Word(1994), {0}, Text("VIA 1"), Fields(1154, 0, DAY, 700)}),
        std::string(5, '\0'));
    Add(104, 9, 0x18, {{3, 1861, {"\x01\x02"}}, {3, 1867, {"\x05\x09"}}, Closing(1150)},
        Join({Word(1861), {1}, {2}, Word(1867), {5, 9}, Fields(1150, 0, DAY, 700)}));
    Build();

    std::vector<Chunk> joined;
    for (uint16_t size : {uint16_t{1100}, uint16_t{2053}, uint16_t{4256}}) {
        // The clock is pinned before each read so that any time in the output is the same for all
        // three chunk sizes.
        ejtest::PinLocalClock(2024, 3, 6, 10, 0, 0);
        reader->vSetChunkLimit(size);
        const std::vector<Chunk> chunks = ReadByCoo(CooRequest(101, 104));
        for (const Chunk& c : chunks) EXPECT_LE(c.size(), size);
        joined.push_back(ejtest::JoinChunks(chunks));
    }
    // The chunk size may change where the chunks split, but never the joined image.
    EXPECT_EQ(joined[0], joined[2]);
    EXPECT_EQ(joined[1], joined[2]);
    const std::string image(joined[2].begin(), joined[2].end());
    size_t at = 0;
    for (const Octets& document : expected) {
        // Each document must appear after the end of the previous one, which keeps them in order.
        const size_t found = image.find(AsString(document), at);
        ASSERT_NE(found, std::string::npos) << "document " << &document - expected.data();
        at = found + document.size();
    }
}

}  // namespace
