// The end text tables of a third-generation image and the expansion of the
// data-block references in texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "library_test.h"
#include "mfd/MFDCORE.h"
#include "mfd_image.h"
#include "writers/DOCGEN.h"

using mfdimage::ImageBuilder;

namespace {

// AddItem returns 1 even for an id that is already there, but SearchItem gives back the first
// text. A 300-character item comes back as 255 characters and a 70-character data block as 60.
// Each table is searched on its own, so id 9, which is only a data block, is not found as an item.
TEST(TextTables, TheFirstTextOfAnIdIsKeptAndCutToItsWidth) {
    cMFDList list;
    EXPECT_TRUE(list.isItemListEmpty());
    EXPECT_EQ(list.AddItem(7, "ARROZ"), 1);
    EXPECT_EQ(list.AddItem(7, "FEIJAO"), 1);
    EXPECT_EQ(list.AddItem(8, std::string(300, 'I').c_str()), 1);
    EXPECT_EQ(list.AddDataBlock(7, std::string(70, 'D').c_str()), 1);
    EXPECT_EQ(list.AddDataBlock(9, "ABC\r\r"), 1);
    EXPECT_EQ(list.AddDataBlock(10, "\r\r"), 1);
    char item[cMFDList::ITEM_TEXT_SIZE];
    char block[cMFDList::DATA_BLOCK_TEXT_SIZE];
    EXPECT_EQ(list.SearchItem(7, item), 1);
    EXPECT_STREQ(item, "ARROZ");
    EXPECT_EQ(list.SearchItem(8, item), 1);
    EXPECT_EQ(std::string(item), std::string(255, 'I'));
    EXPECT_EQ(list.SearchItem(9, item), 0);
    EXPECT_EQ(list.SearchDataBlock(7, block), 1);
    EXPECT_EQ(std::string(block), std::string(60, 'D'));
    // Two closing carriage returns become one, in the table too.
    EXPECT_EQ(list.SearchDataBlock(9, block), 1);
    EXPECT_STREQ(block, "ABC\r");
    // A second search gives the same text, so the collapsed form is what the table stored.
    EXPECT_EQ(list.SearchDataBlock(9, block), 1);
    EXPECT_STREQ(block, "ABC\r");
    // A text made only of two returns is kept as it is.
    EXPECT_EQ(list.SearchDataBlock(10, block), 1);
    EXPECT_STREQ(block, "\r\r");
    // Clearing the item table leaves the data blocks in place.
    list.ClearItemList();
    EXPECT_TRUE(list.isItemListEmpty());
    EXPECT_FALSE(list.isDataBlockListEmpty());
}

// The fixture calls the table loader directly. It sets the reading kind and keys, opens the image
// as pImage, loads the tables, then closes the file and sets pImage back to null.
class TableLoadTest : public zavrotest::LibraryTest {
protected:
    // Loads the tables of an image with the given reading kind and keys.
    void load(const std::string& image, bool kind3, int keysId = 0) {
        zavrotest::writeFile("image.bin", image);
        analyser.bKind3Reading = kind3;
        analyser.iKeysId = keysId;
        analyser.pImage = std::fopen("image.bin", "rb");
        ASSERT_NE(analyser.pImage, nullptr);
        analyser.vLoadItemDataBlockTables();
        std::fclose(analyser.pImage);
        analyser.pImage = nullptr;
    }
    std::string item(int id) {
        char text[cMFDList::ITEM_TEXT_SIZE];
        return analyser.clsTextTables.SearchItem(id, text) ? text : "<none>";
    }
    std::string block(int id) {
        char text[cMFDList::DATA_BLOCK_TEXT_SIZE];
        return analyser.clsTextTables.SearchDataBlock(id, text) ? text : "<none>";
    }

    // The generator is declared before the analyser, so it is built first, and the analyser can
    // take its address.
    DOCGEN generator{DOCGEN::THIRD_GENERATION};
    MFDCORE_III analyser{&generator};
};

// The repeated 0x0101 checks that the first copy is kept. The 300-character text checks the cut to
// the item width.
const mfdimage::TextTable ITEMS = {{0x0101, "ARROZ TIPO 1"}, {0x0202, std::string(300, 'L')}, {0x0101, "OUTRO"}};
const mfdimage::TextTable BLOCKS = {{0x0303, "BLOCO"}, {0x0404, std::string(80, 'B')}};

// The loop runs once without keys and once with keys id 1, expecting the same texts. Through the
// loader the long item comes back as 254 characters and the long block as 60.
TEST_F(TableLoadTest, BothTablesOfAnImageAndTheClosingBlock) {
    for (int keys : {0, 1}) {
        SCOPED_TRACE(keys);
        analyser.clsTextTables.ClearItemList();
        analyser.clsTextTables.ClearDataBlockList();
        ImageBuilder image;
        image.readingHeader('1').powerFail(1, 1).endTables(ITEMS, BLOCKS, false, keys ? 404 : 0);
        load(image.str(), false, keys);
        EXPECT_EQ(item(0x0101), "ARROZ TIPO 1");
        EXPECT_EQ(item(0x0202), std::string(254, 'L'));
        EXPECT_EQ(block(0x0303), "BLOCO");
        EXPECT_EQ(block(0x0404), std::string(60, 'B'));
    }
    // A kind-3 reading has the item table alone, before a longer closing block.
    analyser.clsTextTables.ClearItemList();
    analyser.clsTextTables.ClearDataBlockList();
    // A kind-3 load with keys id 5 and only an item table leaves the data-block list empty.
    load(ImageBuilder().readingHeader('3').endTables(ITEMS, {}, true, 674).str(), true, 5);
    EXPECT_EQ(item(0x0101), "ARROZ TIPO 1");
    EXPECT_TRUE(analyser.clsTextTables.isDataBlockListEmpty());
    // Loading again keeps the first copies.
    load(ImageBuilder().readingHeader('3').endTables({{0x0101, "NOVO"}}, {}, true, 674).str(), true, 5);
    EXPECT_EQ(item(0x0101), "ARROZ TIPO 1");
}

TEST_F(TableLoadTest, CountsThatPointBeforeTheImageOrPastItsEnd) {
    // A data-block count larger than the image: nothing is loaded.
    load(ImageBuilder().endTables(ITEMS, {}, true).number(0xFFFF, 2).number(1000, 4).str(), false);
    EXPECT_TRUE(analyser.clsTextTables.isItemListEmpty());
    EXPECT_TRUE(analyser.clsTextTables.isDataBlockListEmpty());
    // An item count larger than the image: the data blocks alone.
    ImageBuilder image;
    // This image is built by hand from codes, counts and a text, so its item count can reach past
    // the image while its data-block table stays readable.
    image.code(0xFFFF).number(5000, 4).code(0xFFFF).code(0x0303).text("BLOCO").number(8, 4);
    load(image.str(), false);
    EXPECT_TRUE(analyser.clsTextTables.isItemListEmpty());
    EXPECT_EQ(block(0x0303), "BLOCO");
    // Images shorter than their counts, and an entry cut by its table's end.
    for (const std::string& tiny : {std::string(), std::string("\x01\x02", 2), std::string("\x05\x00\x00\x00", 4)}) {
        load(tiny, false);
        load(tiny, true);
    }
    analyser.clsTextTables.ClearDataBlockList();
    ImageBuilder cut;
    // The second entry's text is written raw, so its table ends inside it. That entry is dropped
    // while the whole first one is kept.
    cut.code(0x0505).text("INTEIRO").code(0x0606).raw("CORTADO").number(19, 4);
    load(cut.str(), true);
    EXPECT_EQ(item(0x0505), "INTEIRO");
    EXPECT_EQ(item(0x0606), "<none>");
}

// A full run with a kind-3 reading header loads the item table by itself, with no call to the
// loader from the test.
TEST_F(TableLoadTest, AKind3ReadingHeaderLoadsTheItems) {
    zavrotest::writeFile("image.bin", ImageBuilder().readingHeader('3').powerFail(1, 1).endTables(ITEMS, {}, true).str());
    EXPECT_EQ(analyser.vStartMFDAnalyzer("image.bin", true), 0);
    EXPECT_EQ(item(0x0101), "ARROZ TIPO 1");
}

// The blocks include one ending in a return, one whose text holds a reference, a 60-character one,
// id 0x0005 whose high byte is zero, and one holding a printer byte.
TEST_F(TableLoadTest, DataBlockReferencesExpandInPlace) {
    analyser.clsTextTables.AddDataBlock(0x0101, "UM");
    analyser.clsTextTables.AddDataBlock(0x0202, "DOIS\r");
    analyser.clsTextTables.AddDataBlock(0x0303, "Z\x1E\x01\x01");
    analyser.clsTextTables.AddDataBlock(0x0404, std::string(60, 'Q').c_str());
    analyser.clsTextTables.AddDataBlock(0x0005, "CINCO\r");
    analyser.clsTextTables.AddDataBlock(0x0606, "\x87");
    // The inserted texts are converted from printer code to host code, so 0x87 becomes 0xE7 both
    // in the text and in the block put in its place.
    analyser.clsConversion.vSetTables(CCodeConversion::CODE_PRINTER, CCodeConversion::CODE_HOST);
    struct Case {
        const char* name;
        std::string text;
        size_t size;
        std::string expanded;
    };
    const Case cases[] = {
        {"two references", "<\x1E\x01\x01>\x1E\x02\x02", 64, "<UM>DOIS"},
        {"a return kept inside", "\x1E\x02\x02!", 64, "DOIS\r!"},
        {"an unknown id", "A\x1E\x09\x09" "B", 64, "AB"},
        {"an unknown id at the end drops the return before it", "AB\r\x1E\x09\x09", 64, "AB"},
        {"the terminator as the id's high byte", "X\x1E\x05", 64, "XCINCO"},
        {"a lone marker at the end", "X\x1E", 64, "X"},
        {"an inserted text is not read again", "\x1E\x03\x03.", 64, "Z\x1E\x01\x01."},
        {"cut to the caller's buffer", "ab\x1E\x04\x04", 8, "abQQQQQ"},
        {"converted to Latin-1", "\x87\x1E\x06\x06", 64, "\xE7\xE7"},
        {"no reference", "PLAIN", 64, "PLAIN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The buffer is zero-filled, so each shorter input stays terminated. The size passed in
        // limits the result: with 8, the cut case keeps 7 characters and the terminator.
        char text[64] = {};
        std::memcpy(text, c.text.data(), c.text.size());
        analyser.vRecoveryDataBlockText(text, c.size);
        EXPECT_EQ(std::string(text), c.expanded);
    }
}

}  // namespace
