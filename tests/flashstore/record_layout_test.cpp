// Record layouts by hand, both ways: what the write side puts into the
// streams (the dependent record with its reference, the shared structure's
// address and the variable fields only; the shared structure; the data
// block), compared byte for byte with layouts written out here; and
// journals whose streams are filled with such hand-made bytes, read
// through the record operations. A fault that the writer and the reader
// shared would show on one side or the other.
#include "record_fixture.h"

using namespace flashtest;
using namespace flashstore;
using namespace recordtest;

namespace {

constexpr uint32_t FIRST_SHARED = START128_III + 2;  // the first record of stream 128, after the back link

class RecordLayoutTest : public RecordTest {
protected:
    uint8_t put(uint8_t kind, uint16_t number, const std::vector<RecipeField>& fields, const std::string& record,
                uint8_t close = 1) {
        const std::string t = templateOf(number, fields);
        EXPECT_LE(store->register_template(u8(t), kind), 1);
        EXPECT_EQ(store->select_template(number, kind), 0);
        return store->compress_data_structure(u8(record), close);
    }
    // Reads the record at the walk into a buffer of `length` bytes of `fill`.
    std::string retrieve(uint16_t length, uint8_t* status, char fill = '\0') {
        uint16_t number = 0;
        uint8_t kind = 0;
        *status = store->get_next_record_type(&number, &kind);
        if (*status != 0) return "";
        std::string buffer(length, fill);
        *status = store->retrieve_next_record(u8(buffer), length);
        return buffer;
    }
};

}  // namespace

TEST_F(RecordLayoutTest, AKindOneRecordKeepsItsReferenceTheAddressAndItsVariableFieldsOnly) {
    fresh();
    const uint32_t subfile = hashes.primary(1, 90);
    const std::string record = "WXYZ" + std::string("ABC") + std::string(17, '\0');
    ASSERT_EQ(put(1, 90, {text(1, 4), text(5, 20)}, record), 0);
    const std::vector<Item> items = readAll(j(), FILE_RECORDS);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].status, 0);
    EXPECT_EQ(items[1].type, subfile);
    EXPECT_EQ(items[1].data, std::string(1, '\0') + address24(FIRST_SHARED) + std::string("ABC\0", 4))
        << "8 bytes: reference, address, the text and its 0 byte";
    EXPECT_EQ(items[2].status, EJ_MARKER);
    EXPECT_EQ(items[2].value, 9) << "the closing marker counts the header and the 8 bytes";
    const std::vector<Item> shared = records(FILE_SHARED);
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].data, "WXYZ");
    restart();
    ASSERT_EQ(store->reset_to_first_record(), 0);
    uint8_t status = 9;
    EXPECT_EQ(retrieve(24, &status), record);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(store->get_item_node(), FIRST_SHARED);
}

TEST_F(RecordLayoutTest, VariableFieldsOfOtherKindsAndRecordsWithoutThem) {
    const struct {
        const char* what;
        uint8_t kind;
        std::vector<RecipeField> fields;
        std::string image;
        std::string stored;  // after the reference byte (and the address of kind 1)
    } cases[] = {
        {"a text without a 0 byte is stored whole", 2, {text(5, 4), text(6, 3), text(7, 2)}, "ABCDxyz12", "ABCDxyz12"},
        {"texts cut after their 0 byte",
         3,
         {text(5, 6), text(7, 2), text(5, 5)},
         std::string("AB\0CD\0", 6) + "12" + std::string("\0\0\0\0\0", 5),
         std::string("AB\0", 3) + "12" + std::string(1, '\0')},
        {"kind 1 with fixed fields only", 1, {text(0, 6), text(4, 2)}, std::string("OP\0\0\0\0", 6) + "77", ""},
        {"a document start",
         0,
         {text(6, 3), text(5, 8)},
         std::string("\x80\x00\x05", 3) + std::string("DOC\0\0\0\0\0", 8),
         std::string("\x80\x00\x05", 3) + std::string("DOC\0", 4)},
    };
    for (const auto& c : cases) {
        fresh();
        ASSERT_EQ(put(c.kind, 60, c.fields, c.image), 0) << c.what;
        const std::vector<Item> written = records(FILE_RECORDS);
        ASSERT_EQ(written.size(), 1u) << c.what;
        const std::string head = c.kind == 1 ? std::string(1, '\0') + address24(FIRST_SHARED) : std::string(1, '\0');
        EXPECT_EQ(written[0].data, head + c.stored) << c.what;
        ASSERT_EQ(store->reset_to_first_record(), 0);
        uint8_t status = 9;
        std::string expected = c.image;
        if (c.kind == 3) expected = std::string("AB\0\0\0\0", 6) + "12" + std::string(5, '\0');
        EXPECT_EQ(retrieve(static_cast<uint16_t>(c.image.size()), &status), expected) << c.what;
        EXPECT_EQ(status, 0) << c.what;
    }
}

TEST_F(RecordLayoutTest, ABufferOneByteShortCutsTheLastFieldAndGivesTheFullSize) {
    fresh();
    const std::string record = std::string("KEY") + "0123456789";
    ASSERT_EQ(put(2, 61, {text(6, 3), text(7, 10)}, record), 0);
    ASSERT_EQ(store->reset_to_first_record(), 0);
    uint16_t number = 0;
    uint8_t kind = 0;
    ASSERT_EQ(store->get_next_record_type(&number, &kind), 0);
    std::string read(12, '\x55');
    uint32_t address = 0;
    EXPECT_EQ(store->ejdep_cmpread(store->cache().ejcache_getcurrent(), store->recordCursor(), u8(read), 12, &address),
              EJ_DATA_GREATER);
    EXPECT_EQ(read, record.substr(0, 12));
    EXPECT_EQ(store->wLastRecordBytes(), 13) << "the full size of the template's record";
}

TEST_F(RecordLayoutTest, JournalsOfHandMadeBytesReadThroughTheRecordOperations) {
    fresh();
    // Templates in their sub-files: a document start (key of 3 bytes, a
    // text of 6), a kind-1 record (a text and a number shared, an amount of
    // its own) and a kind-4 record.
    const std::string docTemplate = bytesOf({0x10, 0x00, 2, 6, 0, 3, 5, 0, 6});
    const std::string itemTemplate = bytesOf({0x20, 0x00, 3, 0, 0, 8, 4, 0, 2, 7, 0, 4});
    const std::string noteTemplate = bytesOf({0x30, 0x00, 1, 5, 0, 12});
    raw(8, 8, docTemplate);
    raw(10, 10, itemTemplate);
    raw(13, 13, noteTemplate);
    // Two shared structures: "PAO\0" and the number 0x0102, then "LEITE\0" and 0x0304.
    raw(FILE_SHARED, 0, std::string("PAO\0", 4) + bytesOf({0x02, 0x01}));
    raw(FILE_SHARED, 0, std::string("LEITE\0", 6) + bytesOf({0x04, 0x03}));
    const uint32_t second = FIRST_SHARED + 1 + 6;
    // Two documents (key 0x000005 and 0x000009), each closed by a marker.
    raw(FILE_RECORDS, 8, bytesOf({0, 0, 0, 5}) + std::string("CUPOM\0", 6));
    raw(FILE_RECORDS, 10, std::string(1, '\0') + address24(FIRST_SHARED) + bytesOf({0xE8, 0x03, 0, 0}));
    raw(FILE_RECORDS, 13, std::string(1, '\0') + std::string("OBS\0", 4), true);
    raw(FILE_RECORDS, 8, bytesOf({0, 0, 0, 9}) + std::string("NAO F\0", 6));
    raw(FILE_RECORDS, 10, std::string(1, '\0') + address24(second) + bytesOf({0x10, 0x27, 0, 0}), true);
    // One data block, numbered 1.
    raw(FILE_DATABLOCKS, 0, bytesOf({1, 0}) + "Obrigado!");
    restart();

    const uint8_t key9[3] = {0, 0, 9};
    ASSERT_EQ(store->search_for_record(key9), 0);
    uint8_t status = 9;
    EXPECT_EQ(retrieve(9, &status), bytesOf({0, 0, 9}) + std::string("NAO F\0", 6));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(retrieve(14, &status), std::string("LEITE\0\0\0", 8) + bytesOf({0x04, 0x03, 0x10, 0x27, 0, 0}));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(store->get_item_node(), second);
    uint16_t number = 0;
    uint8_t kind = 0;
    EXPECT_EQ(store->get_next_record_type(&number, &kind), 1) << "the end of the journal";

    const uint8_t key5[3] = {0, 0, 5};
    ASSERT_EQ(store->search_for_record(key5), 0);
    const struct {
        uint16_t number;
        uint8_t kind;
        uint16_t length;
        std::string fields;
    } walk[] = {
        {0x10, 0, 9, bytesOf({0, 0, 5}) + std::string("CUPOM\0", 6)},
        {0x20, 1, 14, std::string("PAO\0\0\0\0\0", 8) + bytesOf({0x02, 0x01, 0xE8, 0x03, 0, 0})},
        {0x30, 4, 12, std::string("OBS\0", 4) + std::string(8, '\0')},
    };
    for (const auto& w : walk) {
        ASSERT_EQ(store->get_next_record_type(&number, &kind), 0) << w.number;
        EXPECT_EQ(number, w.number);
        EXPECT_EQ(kind, w.kind);
        std::string buffer(w.length, '\0');
        EXPECT_EQ(store->retrieve_next_record(u8(buffer), w.length), 0) << w.number;
        EXPECT_EQ(buffer, w.fields) << w.number;
    }
    uint8_t item[254] = {};
    uint16_t length = 0;
    EXPECT_EQ(store->get_item_data(FIRST_SHARED, item, &length), 0);
    EXPECT_EQ(length, 4) << "up to and including the 0 byte";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(item), 6), std::string("PAO\0", 4) + bytesOf({0x02, 0x01}));

    std::string block(12, '\x55');
    EXPECT_EQ(store->decompress_data_block(1, u8(block), 12, &length), 0);
    EXPECT_EQ(length, 9);
    EXPECT_EQ(block, std::string("Obrigado!\0\0\0", 12));
    uint16_t found = 0;
    EXPECT_EQ(store->query_data_block(u8(block), 9, &found), 1);
    EXPECT_EQ(found, 0) << "a block written by hand is in no index";
}

TEST_F(RecordLayoutTest, WrittenDataBlocksAndOneStoredUnderAnotherNumber) {
    fresh();
    uint16_t number = 0;
    const std::string text = "Volte sempre";
    ASSERT_EQ(store->compress_data_block(u8(text), 12, 0, &number), 0);
    EXPECT_EQ(number, 1);
    const std::vector<Item> blocks = records(FILE_DATABLOCKS);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].data, bytesOf({1, 0}) + text) << "the number, little-endian, then the text";
    // A record of stream 64 whose number is not its place.
    raw(FILE_DATABLOCKS, 0, bytesOf({7, 0}) + "sete");
    restart();
    std::string buffer(8, '\x55');
    uint16_t length = 0;
    EXPECT_EQ(store->decompress_data_block(2, u8(buffer), 8, &length), JOURNAL_INTERNAL_ERROR);
    EXPECT_EQ(store->uchErrorDetail(), DETAIL_MARKER_IN_RECORD);
    EXPECT_EQ(buffer, std::string(8, '\x55')) << "nothing copied";
    EXPECT_EQ(store->decompress_data_block(7, u8(buffer), 8, &length), 2);
    EXPECT_EQ(store->decompress_data_block(1, u8(buffer), 8, &length), 1);
    EXPECT_EQ(buffer, text.substr(0, 8));
}

TEST_F(RecordLayoutTest, ATextWhoseZeroByteIsTheLastByteOfAStreamBlock) {
    fresh();
    // Records of 200 bytes, each closed, until the end of stream 192 lies
    // within a text's reach of the end of the first stream block's data
    // area (16,318 bytes); then a document whose text ends there, its 0
    // byte the block's last data byte, and whose last field lies in the
    // next block.
    const std::string filler(200, 'f');
    do {
        ASSERT_EQ(put(2, 61, {text(7, 200)}, filler), 0);
    } while ((j().dwStreamEnd(FILE_RECORDS) & 0x3FFF) < 16060);
    const uint32_t end = j().dwStreamEnd(FILE_RECORDS) & 0x3FFF;
    // Header (2 bytes, the record being longer than 14), reference, key, text.
    const uint32_t textBytes = 16318 - (end + 2 + 1 + 3);
    ASSERT_GE(textBytes, 1u);
    ASSERT_LE(textBytes, 255u);
    const std::string record =
        bytesOf({0, 0, 7}) + std::string(textBytes - 1, 't') + std::string(256 - textBytes, '\0') + "WXYZ";
    ASSERT_EQ(put(0, 62, {text(6, 3), text(5, 255), text(6, 4)}, record), 0);
    for (int pass = 0; pass < 2; ++pass) {
        const uint8_t key[3] = {0, 0, 7};
        ASSERT_EQ(store->search_for_record(key), 0);
        uint8_t status = 9;
        EXPECT_EQ(retrieve(262, &status), record);
        EXPECT_EQ(status, 0);
        restart();
    }
}
