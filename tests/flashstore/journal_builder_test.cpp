// The journal builder: recipes from text, journals written through the
// store's write side and read back against their recipes (a journal that
// differs is caught), a journal image file, and the soak: a generation-2
// journal of 20,000 documents, past two erase blocks of stream 192 and
// round the index ring, read back whole after a restart.
#include "record_fixture.h"

using namespace flashtest;
using namespace flashstore;
using namespace recordtest;
using journaltest::documentKey;

namespace {

// The sample recipe: each record of kind 0 opens a new document, so these five records make two
// documents of three and one records. Keys are written key:kind:document, a lone - is an empty
// value, hex values keep their byte order, and a quoted text takes escapes and \" quotes.
const char kRecipe[] = R"(# a bakery's morning
generation 2
template 0 100 6:0:3 5:0:12
template 1 200 0:0:16 4:0:2 7:0:4     # product and code shared
template 2 300 6:2:4
block "Obrigado\x21"
block 0x0102FF
record 0 100 key:0:1 "CUPOM"
record 1 200 "PAO" 0x0100 0xE8030000
record 2 300 -
record 0 100 key:1:70000 "NAO \"FISCAL\""
)";

// Returns "" when the text parses and the parser's message otherwise, so each fault case below is
// checked with one string comparison.
std::string loaded(const std::string& text, std::string* error) {
    JournalRecipe recipe;
    return journaltest::parseRecipe(text, &recipe, error) ? "" : *error;
}

// Document i of the soak: key i + 1, a text, an item (four products and
// seven codes shared among the documents), its serial; and a data block.
JournalRecipe soak(uint32_t documents) {
    JournalRecipe recipe;
    recipe.generation = 2;
    recipe.templates = {RecipeTemplate{0, 100, {text(6, 3), text(5, 16)}},
                        RecipeTemplate{1, 200, {text(0, 12), text(4, 1), text(7, 4)}},
                        RecipeTemplate{2, 300, {text(6, 4)}}};
    static const char* const products[] = {"PAO", "LEITE", "CAFE", "QUEIJO"};
    for (uint32_t i = 0; i < documents; ++i) {
        // A four-byte little-endian serial: the low three bytes of i, then a zero byte; for
        // example, i = 70000 (0x011170) gives 0x70 0x11 0x01 0x00.
        const std::string n{static_cast<char>(i), static_cast<char>(i >> 8), static_cast<char>(i >> 16), 0};
        journaltest::RecipeDocument d;
        // Only record 0 differs in its key, so each of the 20,000 documents gets its own key, i +
        // 1.
        d.records = {RecipeRecord{0, 100, {documentKey(0, i + 1), "CUPOM " + std::to_string(i)}},
                     RecipeRecord{1, 200, {products[i % 4], std::string(1, static_cast<char>(i % 7)), n}},
                     RecipeRecord{2, 300, {n}}};
        recipe.documents.push_back(d);
        recipe.blocks.push_back("Documento " + std::to_string(i));
    }
    return recipe;
}

}  // namespace

TEST_F(RecordTest, RecipesFromText) {
    JournalRecipe recipe;
    std::string error;
    ASSERT_TRUE(journaltest::parseRecipe(kRecipe, &recipe, &error)) << error;
    EXPECT_EQ(recipe.generation, 2);
    ASSERT_EQ(recipe.templates.size(), 3u);
    // A template's bytes are its number as two little-endian bytes, a field count, then three
    // bytes per field. Template 1 gives 200, 0, then 3, then 0 0 16, 4 0 2 and 7 0 4, and 300
    // gives 0x2C, 1.
    EXPECT_EQ(recipe.templates[1].bytes(), bytesOf({200, 0, 3, 0, 0, 16, 4, 0, 2, 7, 0, 4}));
    EXPECT_EQ(recipe.templates[2].bytes(), bytesOf({0x2C, 1, 1, 6, 2, 4}));
    EXPECT_EQ(recipe.blocks, (std::vector<std::string>{"Obrigado!", bytesOf({1, 2, 0xFF})}));
    ASSERT_EQ(recipe.documents.size(), 2u);
    ASSERT_EQ(recipe.documents[0].records.size(), 3u);
    EXPECT_EQ(recipe.documents[0].records[0].values, (std::vector<std::string>{bytesOf({0, 0, 1}), "CUPOM"}));
    EXPECT_EQ(recipe.documents[0].records[1].values[2], bytesOf({0xE8, 3, 0, 0}));
    EXPECT_EQ(recipe.documents[0].records[2].values, std::vector<std::string>{""});
    // The key kind and document number pack into the three bytes shown, unlike key:0:1, which is
    // 0, 0, 1.
    EXPECT_EQ(recipe.documents[1].records[0].values[0], bytesOf({0x81, 0x11, 0x70})) << "kind 1, document 70,000";
    EXPECT_EQ(recipe.documents[1].records[0].values[1], "NAO \"FISCAL\"");
    const struct {
        std::string text;
        std::string error;
    } faults[] = {
        {"generation 4", "line 1: generation is 2 or 3"},
        {"\ntemplate 0 70000 6:0:3", "line 2: template <kind> <number> <fields>"},
        {"template 0 7 6:0", "line 1: a field is <type>:<flags>:<length>: 6:0"},
        {"record 1 200 \"PAO\"", "line 1: a record before the first document"},
        {"record 0 100 \"open", "line 1: a quoted text does not end"},
        {"record 0 100 0x123", "line 1: not a value: 0x123"},
        {"record 0 100 key:2:1", "line 1: not a value: key:2:1"},
        {"block", "line 1: block <value>"},
        {"blocks \"x\"", "line 1: unknown statement blocks"},
    };
    for (const auto& f : faults) EXPECT_EQ(loaded(f.text, &error), f.error) << f.text;
}

TEST_F(RecordTest, JournalsReadBackAgainstTheirRecipesAndDifferencesAreCaught) {
    JournalRecipe recipe;
    std::string error;
    ASSERT_TRUE(journaltest::parseRecipe(kRecipe, &recipe, &error));
    for (uint8_t generation : {2, 3}) {
        recipe.generation = generation;
        // A generic lambda, so the same build-and-verify check runs on either store type chosen
        // below.
        auto check = [&](auto s) {
            build(*s, recipe);
            EXPECT_EQ(journaltest::verifyJournal(*s, recipe).summary(), "2 passed, 0 failed") << int(generation);
            JournalRecipe other = recipe;
            // Changing one text in document 1 and data block 1 should fail exactly one document
            // and one block, which gives two problems, while document 0 still passes.
            other.documents[1].records[0].values[1] = "NAO FISCAL";
            other.blocks[1] = "X";
            const journaltest::Verification v = journaltest::verifyJournal(*s, other);
            EXPECT_EQ(v.summary(), "1 passed, 1 failed, 1 data blocks failed") << int(generation);
            EXPECT_EQ(v.problems.size(), 2u);
        };
        if (generation == 2)
            check(startedBlank<CZavroBiosHII>());
        else
            check(startedBlank<CZavroBiosHIII>());
    }
}

TEST_F(RecordTest, AJournalImageFile) {
    JournalRecipe recipe;
    std::string error;
    ASSERT_TRUE(journaltest::parseRecipe(kRecipe, &recipe, &error));
    const std::string path = "bakery.img";
    ASSERT_EQ(journaltest::writeJournalImage(path, recipe), "");
    const uint64_t size = fileSize(path);
    // The image is written in whole sector slots, so its size is a multiple of SLOT.
    EXPECT_EQ(size % SLOT, 0u) << "whole sector slots";
    EXPECT_GT(size, static_cast<uint64_t>(BLOCKS_II / 2) * BLOCK_BYTES)
        << "up to the top of the flash, where stream 192 lies";
    EXPECT_EQ(fileBytes(path, 0, 4), "2.13") << "the format header";
    EXPECT_EQ(journaltest::verifyJournalImage(path, recipe).summary(), "2 passed, 0 failed");
    // Only document 0's product changes, so verification against the image fails one document of
    // the two.
    recipe.documents[0].records[1].values[0] = "PAES";
    EXPECT_EQ(journaltest::verifyJournalImage(path, recipe).summary(), "1 passed, 1 failed");
    EXPECT_EQ(journaltest::writeJournalImage("no/such/folder/x.img", recipe), "cannot make a file in no/such/folder");
}

TEST_F(RecordTest, SoakTwentyThousandDocumentsOfGenerationTwoReadBackAfterARestart) {
    const JournalRecipe recipe = soak(20000);
    auto s = startedBlank<CZavroBiosHII>();
    build(*s, recipe);
    CJournalSide& journal = s->journal();
    // Shifting the stream's start and end addresses by the block shift gives their erase-block
    // numbers. Their difference counts the block boundaries the records stream spans, taking the
    // start as the higher address.
    const uint32_t blocks = (journal.dwStreamStart(FILE_RECORDS) >> journal.wBlockShift()) -
                            (journal.dwStreamEnd(FILE_RECORDS) >> journal.wBlockShift());
    EXPECT_GE(blocks, 2u) << "stream 192 past two erase blocks";
    // More inserts than ring sections means the index ring has wrapped at least once.
    EXPECT_GT(s->index().dwInserts(), s->index().dwRingSections()) << "the index ring written round";
    // A full restart with the pinned clock, so the read-back below comes from the stored journal
    // after a fresh start, not from state left by the writes.
    ASSERT_EQ(startAll(*s), 0);
    const journaltest::Verification v = journaltest::verifyJournal(*s, recipe);
    EXPECT_EQ(v.summary(), "20000 passed, 0 failed");
    // Each problem is reported as its own failure, so a soak failure names the documents involved
    // and not just the count.
    for (const std::string& p : v.problems) ADD_FAILURE() << p;
    EXPECT_EQ(recordsOf(readAll(journal, FILE_SHARED)).size(), 28u) << "one structure for each product and code met";
}
