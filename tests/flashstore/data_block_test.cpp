// Data blocks: a text stored once, texts of one hash kept apart, the
// lengths a block takes, block numbers and the reads that cut or pad,
// queries, a full journal, blocks over several stream blocks read back
// after a restart, and the longest texts at the end of a sector.
#include "record_fixture.h"

using namespace flashtest;
using namespace flashstore;
using namespace recordtest;

namespace {

// Builds deterministic letters: byte i is 'A' + (i * 7 + seed) % 26. With seed 0 the text starts
// "AHOV" (0, 7, 14, 21), and another seed shifts the whole pattern.
std::string textOf(size_t n, int seed) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('A' + (i * 7 + static_cast<size_t>(seed)) % 26);
    return s;
}

// Helpers that pass a string and its length, cut to 16 bits, to the store's compress and
// decompress calls.
class DataBlockTest : public RecordTest {
protected:
    template <class Store>
    uint8_t storeText(Store& s, const std::string& text, uint16_t* number) {
        return s.compress_data_block(u8(text), static_cast<uint16_t>(text.size()), 0, number);
    }
    template <class Store>
    uint8_t read(Store& s, uint16_t number, std::string* buffer, uint16_t* length) {
        // The buffer's size is passed as its capacity. The read shortens or pads the data to fit
        // it, and still reports the block's full length.
        return s.decompress_data_block(number, u8(*buffer), static_cast<uint16_t>(buffer->size()), length);
    }
    // Two different texts of three letters with the same 16-bit hash.
    std::pair<std::string, std::string> collision() {
        // Walks all 17,576 three-letter texts in order and keeps the first one per hash. It
        // returns that one with the first later text of the same hash, or an empty pair if there
        // is none, which the caller asserts against.
        std::map<uint16_t, std::string> seen;
        for (char a = 'A'; a <= 'Z'; ++a)
            for (char b = 'A'; b <= 'Z'; ++b)
                for (char c = 'A'; c <= 'Z'; ++c) {
                    const std::string t{a, b, c};
                    const auto inserted = seen.emplace(hashes.hash16(t), t);
                    if (!inserted.second) return {inserted.first->second, t};
                }
        return {"", ""};
    }
};

}  // namespace

// Storing the same text again returns number 1 without moving the stream's end. A text differing
// by one letter gets 2, and after a restart the index still finds 1; two records in all.
TEST_F(DataBlockTest, ATextIsStoredOnce) {
    fresh();
    uint16_t first = 0, again = 0, other = 0;
    EXPECT_EQ(storeText(*store, "Obrigado", &first), 0);
    EXPECT_EQ(first, 1) << "the first block of a journal";
    const uint32_t end = j().dwStreamEnd(FILE_DATABLOCKS);
    EXPECT_EQ(storeText(*store, "Obrigado", &again), 0);
    EXPECT_EQ(again, 1);
    EXPECT_EQ(j().dwStreamEnd(FILE_DATABLOCKS), end) << "nothing written the second time";
    EXPECT_EQ(storeText(*store, "Obrigada", &other), 0);
    EXPECT_EQ(other, 2);
    restart();
    EXPECT_EQ(storeText(*store, "Obrigado", &again), 0);
    EXPECT_EQ(again, 1) << "found again through the index after a restart";
    EXPECT_EQ(records(FILE_DATABLOCKS).size(), 2u);
}

// Texts that share a hash get numbers 1 and 2. The query answers 1 with each one's own number, and
// reading 2 gives back its text, before and after a restart.
TEST_F(DataBlockTest, TextsOfOneHashGetTheirOwnNumbers) {
    const std::pair<std::string, std::string> texts = collision();
    ASSERT_FALSE(texts.first.empty());
    ASSERT_EQ(hashes.hash16(texts.first), hashes.hash16(texts.second));
    fresh();
    uint16_t a = 0, b = 0;
    ASSERT_EQ(storeText(*store, texts.first, &a), 0);
    ASSERT_EQ(storeText(*store, texts.second, &b), 0);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    for (int pass = 0; pass < 2; ++pass) {
        uint16_t n = 0;
        EXPECT_EQ(store->query_data_block(u8(texts.second), 3, &n), 1);
        EXPECT_EQ(n, 2);
        EXPECT_EQ(store->query_data_block(u8(texts.first), 3, &n), 1);
        EXPECT_EQ(n, 1);
        std::string buffer(3, '\0');
        uint16_t length = 0;
        EXPECT_EQ(read(*store, 2, &buffer, &length), 0);
        EXPECT_EQ(buffer, texts.second);
        restart();
    }
    uint16_t hash = 0, n = 9;
    // data_block_search returns 0 when the text is found. For an unknown text it returns 1 with
    // number 0, and the hash is filled in either way.
    EXPECT_EQ(store->data_block_search(u8(texts.second), 3, &hash, &n), 0);
    EXPECT_EQ(hash, hashes.hash16(texts.second));
    EXPECT_EQ(store->data_block_search(u8(std::string("ZZZZ")), 4, &hash, &n), 1);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(hash, hashes.hash16("ZZZZ"));
}

TEST_F(DataBlockTest, LengthsABlockTakes) {
    fresh();
    const struct {
        size_t length;
        uint8_t expected;
    } cases[] = {{15862, 0}, {15863, 1}, {0, 1}, {1, 0}};
    uint16_t expectedNumber = 1;
    for (const auto& c : cases) {
        const std::string text = textOf(c.length, static_cast<int>(c.length));
        uint16_t number = 0;
        EXPECT_EQ(store->compress_data_block(u8(text), static_cast<uint16_t>(c.length), 0, &number), c.expected)
            << c.length;
        if (c.expected != 0) continue;
        EXPECT_EQ(number, expectedNumber++);
        std::string back(c.length, '\0');
        uint16_t length = 0;
        EXPECT_EQ(read(*store, number, &back, &length), 0);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(back, text) << c.length;
    }
    // Only the two stored texts became records; the refusals wrote nothing.
    EXPECT_EQ(j().ejfile_gettotrec(FILE_DATABLOCKS), 2);
}

TEST_F(DataBlockTest, NumbersAndReadsThatCutOrPad) {
    fresh();
    uint16_t number = 0;
    ASSERT_EQ(storeText(*store, "0123456789", &number), 0);
    const struct {
        uint16_t number;
        size_t buffer;
        uint8_t expected;
        std::string bytes;  // the buffer afterwards (filled with 'x' before)
        uint16_t length;
    } cases[] = {
        {1, 4, 1, "0123", 10},
        {1, 16, 0, std::string("0123456789") + std::string(6, '\0'), 10},
        {1, 10, 0, "0123456789", 10},
        {0, 4, 2, "xxxx", 77},
        {2, 4, 2, "xxxx", 77},
    };
    for (const auto& c : cases) {
        std::string buffer(c.buffer, 'x');
        uint16_t length = 77;
        EXPECT_EQ(read(*store, c.number, &buffer, &length), c.expected) << c.number << "/" << c.buffer;
        EXPECT_EQ(buffer, c.bytes) << c.number << "/" << c.buffer;
        EXPECT_EQ(length, c.length) << c.number << "/" << c.buffer;
    }
    uint16_t length = 0;
    // A null buffer returns 4.
    EXPECT_EQ(store->decompress_data_block(1, nullptr, 4, &length), 4) << "no buffer";
}

TEST_F(DataBlockTest, AFullJournalGivesTheNumbersOfStoredTextsOnly) {
    fresh();
    uint16_t number = 0;
    ASSERT_EQ(storeText(*store, "stored", &number), 0);
    // After JOURNAL_FULL, a known text still gets its number. A new one returns 2 with number 0,
    // and queries keep working.
    store->fatal_error(JOURNAL_FULL);
    EXPECT_EQ(storeText(*store, "stored", &number), 0);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(storeText(*store, "new", &number), 2);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(store->query_data_block(u8(std::string("stored")), 6, &number), 1);
    EXPECT_EQ(number, 1);
}

TEST_F(DataBlockTest, BlocksOverSeveralStreamBlocksReadBackAfterARestart) {
    auto check = [&](auto s, const std::string& what) {
        std::vector<std::string> texts;
        for (int i = 0; i < 60; ++i) {
            // Lengths run from 900 to 1,667 bytes (900 + 59 * 13), about 77,000 bytes in all. That
            // spans well over four stream blocks of 16,384 bytes.
            texts.push_back(textOf(900 + static_cast<size_t>(i) * 13, i));
            uint16_t number = 0;
            ASSERT_EQ(storeText(*s, texts.back(), &number), 0) << what << " " << i;
            ASSERT_EQ(number, i + 1) << what;
        }
        ASSERT_EQ(startAll(*s), 0);
        // The texts are read back last to first after the restart. Storing each one again must
        // find its old number.
        for (size_t i = texts.size(); i-- > 0;) {
            std::string buffer(texts[i].size(), '\0');
            uint16_t length = 0;
            ASSERT_EQ(read(*s, static_cast<uint16_t>(i + 1), &buffer, &length), 0) << what << " " << i;
            EXPECT_EQ(buffer, texts[i]) << what << " " << i;
            uint16_t number = 0;
            EXPECT_EQ(storeText(*s, texts[i], &number), 0);
            EXPECT_EQ(number, i + 1) << what;
        }
        std::string buffer(4, 'x');
        uint16_t length = 0;
        // Number 61 is one past the last block stored, so it returns 2.
        EXPECT_EQ(read(*s, 61, &buffer, &length), 2) << what;
    };
    check(startedBlank<CZavroBiosHIII>(), "generation 3");
    check(startedBlank<CZavroBiosHII>(), "generation 2");
}

TEST_F(DataBlockTest, TheLongestTextsWhereTheyCannotGoOutInOneWriteAreRefusedUnwritten) {
    fresh();
    // A first block of 1,016 bytes ends stream 64 at byte 1,022 of its
    // stream block, 510 into a sector: a block of 15,862 bytes from there
    // would fill 32 more sectors (its record, the trailer and the back link).
    uint16_t number = 0;
    ASSERT_EQ(storeText(*store, textOf(1016, 1), &number), 0);
    ASSERT_EQ(j().dwStreamEnd(FILE_DATABLOCKS) % 16384, 1022u);
    const uint32_t end = j().dwStreamEnd(FILE_DATABLOCKS);
    EXPECT_EQ(storeText(*store, textOf(15862, 2), &number), 1);
    EXPECT_EQ(j().dwStreamEnd(FILE_DATABLOCKS), end) << "nothing written";
    ASSERT_EQ(storeText(*store, textOf(15860, 3), &number), 0) << "two bytes fewer go out";
    EXPECT_EQ(number, 2);
    std::string back(15860, '\0');
    uint16_t length = 0;
    EXPECT_EQ(read(*store, 2, &back, &length), 0);
    EXPECT_EQ(back, textOf(15860, 3));
}

// On a store that was never started, search returns internal error with detail "stream not opened"
// and sets number to 0; it takes nullptr for the hash. The other three calls answer
// JOURNAL_NOT_READY.
TEST_F(DataBlockTest, AStoreThatIsNotUp) {
    auto s = std::make_unique<CZavroBiosHIII>();
    uint16_t number = 7, length = 0;
    uint8_t bytes[8] = {};
    EXPECT_EQ(s->data_block_search(bytes, 4, nullptr, &number), JOURNAL_INTERNAL_ERROR);
    EXPECT_EQ(s->uchErrorDetail(), DETAIL_STREAM_NOT_OPENED);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(s->query_data_block(bytes, 4, &number), JOURNAL_NOT_READY);
    EXPECT_EQ(s->compress_data_block(bytes, 4, 0, &number), JOURNAL_NOT_READY);
    EXPECT_EQ(s->decompress_data_block(1, bytes, 8, &length), JOURNAL_NOT_READY);
}
