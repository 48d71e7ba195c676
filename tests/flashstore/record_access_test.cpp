// Record access on journals built through the write side: finding a
// document by its key (before the first, equal, between, after the last, a
// run of equal keys) over journals of a few documents and of thousands
// (halving and walking back across erase blocks), the walk (a peek that
// does not advance, retrieval, skipping, markers never reported, stepping
// back), shared structures stored once, texts cut at their 0 byte, records
// of unknown templates, buffers of every size, and what a journal that is
// full or not started answers.
#include "record_fixture.h"

using namespace flashtest;
using namespace flashstore;
using namespace recordtest;
using journaltest::documentKey;

namespace {

// Template numbers of the three record kinds: a document's start is kind 0 with number DOC, which
// documentAtWalk and the searches look for; ITEM is kind 1 and SERIAL kind 2.
constexpr uint16_t DOC = 100, ITEM = 200, SERIAL = 300;
// item(i) takes kProducts[i % 4], so products repeat every four documents.
const char* const kProducts[] = {"PAO", "LEITE", "CAFE", "ACUCAR"};

// Four bytes, low byte first: 300 (0x012C) gives 0x2C, 0x01, 0, 0. Used for serials and item
// amounts.
std::string number32(uint32_t n) {
    return std::string{static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16),
                       static_cast<char>(n >> 24)};
}

// Templates: a document start (key, text), an item (product text and code
// shared, amount its own), a serial number.
void addTemplates(JournalRecipe* recipe) {
    // Field lengths 3 and 12 make a 15-byte document record. The 3-byte key is what wKeyLength
    // later reports, and the 15-byte buffers in documentAtWalk match it.
    recipe->templates.push_back(RecipeTemplate{0, DOC, {text(6, 3), text(5, 12)}});
    // Lengths 16 + 2 + 4 make the 22-byte item record that the 22-byte buffers below expect.
    recipe->templates.push_back(RecipeTemplate{1, ITEM, {text(0, 16), text(4, 2), text(7, 4)}});
    recipe->templates.push_back(RecipeTemplate{2, SERIAL, {text(6, 4)}});
}

RecipeRecord item(uint32_t i) {
    // A two-byte code: i % 3, then a 0 byte. Codes repeat every three documents, so a (product,
    // code) pair repeats every twelve.
    const std::string code{static_cast<char>(i % 3), 0};
    // The amount is i * 100, so item(0) carries number32(0).
    return RecipeRecord{1, ITEM, {kProducts[i % 4], code, number32(i * 100)}};
}

// Document i: its key, "DOC <i>", one item and its serial.
JournalRecipe journalOf(const std::vector<uint32_t>& keys, uint8_t generation = 3) {
    JournalRecipe recipe;
    recipe.generation = generation;
    addTemplates(&recipe);
    for (uint32_t i = 0; i < keys.size(); ++i) {
        journaltest::RecipeDocument d;
        // The text carries the index i, not the key, so documentAtWalk names a document by its
        // place in keys.
        d.records.push_back(RecipeRecord{0, DOC, {documentKey(0, keys[i]), "DOC " + std::to_string(i)}});
        d.records.push_back(item(i));
        d.records.push_back(RecipeRecord{2, SERIAL, {number32(i)}});
        recipe.documents.push_back(d);
    }
    return recipe;
}

// Keys 10, 20, 30, 40, 40, 40, 50, ...: a run of three equal keys at 3..5.
std::vector<uint32_t> keysWithARun(uint32_t n) {
    std::vector<uint32_t> keys;
    // Traced: i = 0, 1, 2 give 10, 20, 30; i = 3..5 give 40; i = 6 gives 10 * (7 - 2) = 50 and i =
    // 7 gives 60. The keys never decrease, as the searches need.
    for (uint32_t i = 0; i < n; ++i) keys.push_back(i >= 3 && i <= 5 ? 40 : 10 * (i + 1 - (i > 5 ? 2 : 0)));
    return keys;
}

// Helpers shared by the tests. Each works on either store class through the template parameter.
class RecordAccessTest : public RecordTest {
protected:
    // The document at the walk: the number in its text ("DOC <i>"), or -1.
    template <class Store>
    int documentAtWalk(Store& s) {
        uint16_t number = 0;
        uint8_t kind = 9;
        // kind starts at 9 so that a failed peek cannot be taken for kind 0. Anything other than a
        // DOC record of kind 0 gives -1.
        if (s.get_next_record_type(&number, &kind) != 0 || kind != 0 || number != DOC) return -1;
        std::string fields(15, '\0');
        // The 15 bytes hold the 3-byte key, then the 12-byte text. atoi from offset 7 reads the
        // digits after "DOC " and stops at the padding 0 bytes. Retrieval consumes the record, so
        // the walk moves on to the item.
        if (s.retrieve_next_record(u8(fields), 15) != 0 || fields.compare(3, 4, "DOC ") != 0) return -1;
        return std::atoi(fields.c_str() + 7);
    }
    // Searches each probe: the result and the document the walk stands on.
    template <class Store>
    void expectSearches(Store& s, const std::vector<uint32_t>& keys, const std::string& what) {
        // Probe 0 lies below every key used here, and the last two probes lie above the last key.
        // k + 5 falls between keys spaced 10 apart.
        std::vector<uint32_t> probes = {0, keys.back() + 1, keys.back() + 1000};
        for (uint32_t k : keys) {
            probes.push_back(k);
            probes.push_back(k + 5);
        }
        for (uint32_t probe : probes) {
            // For the run of 40s at indexes 3..5, probe 40 expects index 5, the last of the run.
            // Probe 45 also expects 5 but is not equal, so the result is 1.
            int expected = -1;  // the last document whose key is not greater
            for (size_t i = 0; i < keys.size(); ++i)
                if (keys[i] <= probe) expected = static_cast<int>(i);
            const bool equal = expected >= 0 && keys[expected] == probe;
            const std::string key = documentKey(0, probe);
            const uint8_t r = s.search_for_record(u8(key));
            // Result 0 for an equal key, 1 for a lower one, 2 when every key is greater. With
            // result 2 the walk stands on document 0.
            ASSERT_EQ(r, expected < 0 ? 2 : equal ? 0 : 1) << what << " key " << probe;
            ASSERT_EQ(documentAtWalk(s), expected < 0 ? 0 : expected) << what << " key " << probe;
        }
    }
    // Every record of the journal from the first: (number, kind).
    template <class Store>
    std::vector<std::pair<uint16_t, uint8_t>> walk(Store& s) {
        std::vector<std::pair<uint16_t, uint8_t>> seen;
        // The walk starts at the first record, so the order of earlier calls does not matter.
        EXPECT_EQ(s.reset_to_first_record(), 0);
        uint16_t number = 0;
        uint8_t kind = 0;
        // The 100000 cap ends the loop if a step failed to advance.
        while (s.get_next_record_type(&number, &kind) == 0 && seen.size() < 100000) {
            seen.emplace_back(number, kind);
            EXPECT_EQ(s.goto_next_record(), 0);
        }
        return seen;
    }
};

}  // namespace

TEST_F(RecordAccessTest, SearchesOverJournalsOfAFewAndOfThousandsOfDocuments) {
    const std::vector<std::vector<uint32_t>> journals = {
        {10}, {10, 20}, keysWithARun(7), keysWithARun(300), keysWithARun(5000)};
    for (const std::vector<uint32_t>& keys : journals) {
        const std::string size = std::to_string(keys.size()) + " documents";
        // Each key list is built into a generation-3 store and a generation-2 store and searched
        // the same way in both.
        auto iii = startedBlank<CZavroBiosHIII>();
        build(*iii, journalOf(keys));
        expectSearches(*iii, keys, "generation 3, " + size);
        auto ii = startedBlank<CZavroBiosHII>();
        build(*ii, journalOf(keys, 2));
        expectSearches(*ii, keys, "generation 2, " + size);
        if (keys.size() == 5000) {
            const uint32_t mask = iii->journal().dwBlockMask();
            // The stream's start and end addresses, with the bits of dwBlockMask cleared, must
            // differ.
            EXPECT_NE(iii->journal().dwStreamEnd(FILE_RECORDS) & ~mask,
                      iii->journal().dwStreamStart(FILE_RECORDS) & ~mask)
                << "stream 192 runs over more than one erase block";
        }
    }
}

TEST_F(RecordAccessTest, SearchModesAndJournalsWithoutDocuments) {
    fresh();
    const std::string key = documentKey(0, 10);
    // The store is freshly formatted, and nothing has been built into it yet.
    EXPECT_EQ(store->search_for_record(u8(key)), 2) << "no template of kind 0";
    JournalRecipe templatesOnly;
    addTemplates(&templatesOnly);
    build(*store, templatesOnly);
    EXPECT_EQ(store->search_for_record(u8(key)), 2) << "templates, but no document";
    // After a search with templates present, the key length comes from the DOC template's first
    // field: 3.
    EXPECT_EQ(store->wKeyLength(), 3);
    restart();
    // After restart, mode 2 answers 4 and leaves the key length unread.
    EXPECT_EQ(store->search_for_record_config(u8(key), 2), 4);
    EXPECT_EQ(store->wKeyLength(), 0xFFFF) << "mode 2 reads no key length";
    // Keys that differ in their last byte only compare alike in both modes.
    const std::vector<uint32_t> keys = {1, 2, 3, 5, 8, 13};
    build(*store, journalOf(keys));
    const std::string k8 = documentKey(0, 8), k9 = documentKey(0, 9);
    for (uint16_t mode : {0, 1}) {
        // Keys 1, 2, 3, 5, 8, 13: key 8 is index 4, an equal hit. Key 9 lies between 8 and 13, so
        // the result is 1 and the walk still stands on index 4.
        EXPECT_EQ(store->search_for_record_config(u8(k8), mode), 0) << mode;
        EXPECT_EQ(documentAtWalk(*store), 4);
        EXPECT_EQ(store->search_for_record_config(u8(k9), mode), 1) << mode;
        EXPECT_EQ(documentAtWalk(*store), 4);
    }
    // A key shorter than the journal's keys is not searched.
    EXPECT_EQ(store->search_for_record_config(u8(k8), 0, 2), JOURNAL_INTERNAL_ERROR);
    EXPECT_EQ(store->uchErrorDetail(), DETAIL_KEY_LENGTH);
}

TEST_F(RecordAccessTest, APeekDoesNotAdvanceRetrievalConsumesAndMarkersAreNeverReported) {
    fresh();
    build(*store, journalOf({10, 20, 30}));
    ASSERT_EQ(store->reset_to_first_record(), 0);
    uint16_t number = 0;
    uint8_t kind = 9;
    // Peeking twice returns the same DOC record, and it stays pending.
    for (int peek = 0; peek < 2; ++peek) {
        ASSERT_EQ(store->get_next_record_type(&number, &kind), 0);
        EXPECT_EQ(number, DOC);
        EXPECT_EQ(kind, 0);
        EXPECT_EQ(store->uchRecordPending(), 1);
    }
    std::string fields(15, '\0');
    ASSERT_EQ(store->retrieve_next_record(u8(fields), 15), 0);
    // The 3-byte key, then "DOC 0" padded with seven 0 bytes to the field's 12.
    EXPECT_EQ(fields, documentKey(0, 10) + std::string("DOC 0\0\0\0\0\0\0\0", 12));
    // Retrieval clears the pending state, and the next peek sees the item.
    EXPECT_EQ(store->uchRecordPending(), 0);
    ASSERT_EQ(store->get_next_record_type(&number, &kind), 0);
    EXPECT_EQ(number, ITEM);
    EXPECT_EQ(kind, 1);
    // The whole journal, markers between the documents passed unseen.
    const std::vector<std::pair<uint16_t, uint8_t>> seen = walk(*store);
    // Three documents of three records each. i % 3 is both the position in the document and the
    // kind.
    ASSERT_EQ(seen.size(), 9u);
    for (size_t i = 0; i < seen.size(); ++i) {
        const uint16_t expected[] = {DOC, ITEM, SERIAL};
        EXPECT_EQ(seen[i].first, expected[i % 3]) << i;
        EXPECT_EQ(seen[i].second, i % 3) << i;
    }
    // At the end, the peek answers 1 and the cache holds no current entry. Skipping and retrieval
    // then both answer 2.
    EXPECT_EQ(store->get_next_record_type(&number, &kind), 1) << "the end of the journal";
    EXPECT_EQ(store->cache().ejcache_getcurrent(), nullptr);
    EXPECT_EQ(store->goto_next_record(), 2) << "nothing to skip";
    std::string buffer(4, '\0');
    EXPECT_EQ(store->retrieve_next_record(u8(buffer), 4), 2) << "no current template";
}

TEST_F(RecordAccessTest, StepsBackToTheLastAndThePreviousDocuments) {
    fresh();
    // The store is empty, so it has no last document.
    ASSERT_EQ(store->reset_to_last_record(), 2) << "no document";
    JournalRecipe recipe = journalOf({10, 20, 30});
    build(*store, recipe);
    // Resetting to the last record places the walk at the start of the last document, index 2.
    ASSERT_EQ(store->reset_to_last_record(), 0);
    EXPECT_EQ(documentAtWalk(*store), 2);
    for (int back = 1; back <= 2; ++back) {
        ASSERT_EQ(store->reset_to_last_record(), 0);
        // Each step back moves one document: one step reaches index 1, two steps reach index 0.
        for (int i = 0; i < back; ++i) ASSERT_EQ(store->scan_to_previous_transaction(), 0) << back;
        EXPECT_EQ(documentAtWalk(*store), 2 - back);
    }
    ASSERT_EQ(store->reset_to_last_record(), 0);
    for (int i = 0; i < 2; ++i) ASSERT_EQ(store->scan_to_previous_transaction(), 0);
    EXPECT_EQ(store->scan_to_previous_transaction(), 2) << "the start of the journal";
    // A last document of several transactions: the steps back pass its inner markers.
    const RecipeRecord start{0, DOC, {documentKey(0, 40), "DOC 9"}};
    const std::string record = journaltest::recordImage(*recipe.find(0, DOC), start);
    ASSERT_EQ(store->select_template(DOC, 0), 0);
    // Passing 1 as the second argument closes with a marker: compare ClosingMarkersWithoutARecord
    // below. Each of the four calls here therefore leaves a marker inside this one document.
    ASSERT_EQ(store->compress_data_structure(u8(record), 1), 0);
    ASSERT_EQ(store->select_template(SERIAL, 2), 0);
    for (uint32_t i = 0; i < 3; ++i) ASSERT_EQ(store->compress_data_structure(u8(number32(i)), 1), 0);
    ASSERT_EQ(store->reset_to_last_record(), 0);
    // The hand-written document says "DOC 9", so 9 is its number, not its index.
    EXPECT_EQ(documentAtWalk(*store), 9);
    ASSERT_EQ(store->reset_to_last_record(), 0);
    // A single step back passes the three inner markers and lands on document 2.
    ASSERT_EQ(store->scan_to_previous_transaction(), 0);
    EXPECT_EQ(documentAtWalk(*store), 2);
}

TEST_F(RecordAccessTest, EqualSharedFieldsAreStoredOnceAndTextsEndAtTheirZeroByte) {
    fresh();
    // Indexes 0..7 give eight distinct (i % 4, i % 3) pairs, so eight shared structures are
    // expected.
    JournalRecipe recipe = journalOf({10, 20, 30, 40, 50, 60, 70, 80});  // products repeat every 4, codes every 3
    build(*store, recipe);
    const std::vector<Item> shared = records(FILE_SHARED);
    ASSERT_EQ(shared.size(), 8u) << "one structure for each product and code met";
    // PAO is stored up to and including its 0 byte, not across the field's full 16 bytes, followed
    // by code {0, 0}.
    EXPECT_EQ(shared[0].data, std::string("PAO\0", 4) + bytesOf({0, 0}));
    // Two documents 12 apart share product and code: their records name one address.
    recipe = journalOf({90});
    // The one new document takes item(0): PAO, code 0, amount 0, the same shared fields as
    // document 0.
    recipe.documents[0].records[1] = item(0);
    build(*store, recipe);
    EXPECT_EQ(records(FILE_SHARED).size(), 8u) << "PAO with code 0 was stored already";
    std::vector<std::string> addresses;
    for (const Item& r : records(FILE_RECORDS))
        if (CZavroBiosHIII::file_to_template(r.type) == 1) addresses.push_back(r.data.substr(1, 3));
    // Eight items from the first journal and one from the second.
    ASSERT_EQ(addresses.size(), 9u);
    EXPECT_EQ(addresses[8], addresses[0]);
    EXPECT_EQ(addresses[0], address24(START128_III + 2));
    // The product's text comes back up to its 0 byte; the rest of the
    // field keeps what the buffer held.
    const std::string key = documentKey(0, 90);
    ASSERT_EQ(store->search_for_record(u8(key)), 0);
    // The second recipe holds one document, so its text is "DOC 0".
    ASSERT_EQ(documentAtWalk(*store), 0);
    uint16_t number = 0;
    uint8_t kind = 0;
    ASSERT_EQ(store->get_next_record_type(&number, &kind), 0);
    // The buffer is filled with 0xEE so that the bytes retrieval leaves alone show up.
    std::string fields(22, '\xEE');
    ASSERT_EQ(store->retrieve_next_record(u8(fields), 22), 0);
    // PAO with its 0 byte, twelve untouched bytes of the 16-byte field, code {0, 0}, then amount
    // 0.
    EXPECT_EQ(fields, std::string("PAO\0", 4) + std::string(12, '\xEE') + bytesOf({0, 0}) + number32(0));
    // The item's node is the shared address seen in its record above.
    EXPECT_EQ(store->get_item_node(), START128_III + 2);
    uint8_t bytes[254];
    uint16_t length = 0;
    // The test expects 4 bytes from the node's data.
    EXPECT_EQ(store->get_item_data(store->get_item_node(), bytes, &length), 0);
    EXPECT_EQ(length, 4);
}

TEST_F(RecordAccessTest, BuffersOfEverySize) {
    const struct {
        const char* what;
        size_t record;  // 1: the item (kind 1), 2: the serial (kind 2)
        uint16_t length;
        uint8_t expected;
        // The buffer's first intact bytes must equal the record's image, even when the buffer is
        // short.
        size_t intact;  // bytes of the record that come back
    } cases[] = {
        {"kind 1, exactly its record", 1, 22, 0, 22}, {"kind 1, one byte longer", 1, 23, 0, 22},
        {"kind 1, one byte short", 1, 21, 3, 21},     {"kind 1, in the shared fields", 1, 10, 3, 10},
        {"kind 2, exactly its record", 2, 4, 0, 4},   {"kind 2, one byte short", 2, 3, 3, 3},
    };
    for (const auto& c : cases) {
        fresh();
        build(*store, journalOf({10}));
        ASSERT_EQ(store->reset_to_first_record(), 0);
        // From the first record, one skip reaches the item and two skips reach the serial.
        for (size_t i = 0; i < c.record; ++i) ASSERT_EQ(store->goto_next_record(), 0);
        uint16_t number = 0;
        uint8_t kind = 0;
        ASSERT_EQ(store->get_next_record_type(&number, &kind), 0);
        std::string buffer(c.length, '\0');
        // A buffer at least the record's length answers 0, and a shorter one answers 3.
        EXPECT_EQ(store->retrieve_next_record(u8(buffer), c.length), c.expected) << c.what;
        // The buffer starts with 0 bytes, so the untouched rest of the product field reads as 12
        // zeros.
        const std::string full = c.record == 1
                                     ? std::string("PAO\0", 4) + std::string(12, '\0') + bytesOf({0, 0}) + number32(0)
                                     : number32(0);
        EXPECT_EQ(buffer.substr(0, c.intact), full.substr(0, c.intact)) << c.what;
        // Even a refused short buffer consumes the record. After the item, the serial follows
        // (peek 0); after the serial, the journal ends (peek 1).
        EXPECT_EQ(store->get_next_record_type(&number, &kind), c.record == 1 ? 0 : 1)
            << c.what << ": the record was consumed";
    }
}

TEST_F(RecordAccessTest, ANullBufferIsRefusedAndTheWalkStaysPut) {
    fresh();
    build(*store, journalOf({10}));
    ASSERT_EQ(store->reset_to_first_record(), 0);
    uint16_t number = 0;
    uint8_t kind = 0;
    ASSERT_EQ(store->get_next_record_type(&number, &kind), 0);
    // The cursor's address before the refusal is compared with the one after it.
    const uint32_t at = store->recordCursor()->curaddr;
    // With a null buffer, retrieval answers 4 and does not consume the record.
    EXPECT_EQ(store->retrieve_next_record(nullptr, 15), 4);
    EXPECT_EQ(store->recordCursor()->curaddr, at);
    EXPECT_EQ(documentAtWalk(*store), 0);
}

TEST_F(RecordAccessTest, ARecordOfAnUnregisteredTemplate) {
    fresh();
    build(*store, journalOf({10}));
    // A record naming the sixth template of the serial's sub-file, which holds one.
    raw(FILE_RECORDS, hashes.primary(2, SERIAL), bytesOf({5, 1, 2, 3, 4}), true);
    // This record follows the unregistered one, and the walk never reaches it.
    raw(FILE_RECORDS, hashes.primary(2, SERIAL), bytesOf({0, 1, 2, 3, 4}), true);
    ASSERT_EQ(store->reset_to_first_record(), 0);
    // Three skips pass document 0's DOC, item and serial records.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(store->goto_next_record(), 0);
    uint16_t number = 0;
    uint8_t kind = 0;
    // The peek answers 3 and leaves no current cache entry.
    EXPECT_EQ(store->get_next_record_type(&number, &kind), 3);
    EXPECT_EQ(store->cache().ejcache_getcurrent(), nullptr);
    // Skipping answers 2, and the following peek still answers 3.
    EXPECT_EQ(store->goto_next_record(), 2);
    EXPECT_EQ(store->get_next_record_type(&number, &kind), 3) << "the walk stays on it";
}

TEST_F(RecordAccessTest, ClosingMarkersWithoutARecord) {
    fresh();
    build(*store, journalOf({10}));
    const size_t before = readAll(j(), FILE_RECORDS).size();
    // A null record with closing flag 0 leaves the stream as it was.
    EXPECT_EQ(store->compress_data_structure(nullptr, 0), 0);
    EXPECT_EQ(readAll(j(), FILE_RECORDS).size(), before) << "nothing written";
    // With closing flag 1, exactly one item is appended, and it is a marker.
    EXPECT_EQ(store->compress_data_structure(nullptr, 1), 0);
    const std::vector<Item> items = readAll(j(), FILE_RECORDS);
    ASSERT_EQ(items.size(), before + 1);
    EXPECT_EQ(items.back().status, EJ_MARKER);
}

TEST_F(RecordAccessTest, AFullJournalReadsButDoesNotWrite) {
    fresh();
    build(*store, journalOf({10, 20}));
    // JOURNAL_FULL is raised by hand. Selecting a template still answers 0, but the write after it
    // answers 2.
    store->fatal_error(JOURNAL_FULL);
    ASSERT_EQ(store->select_template(SERIAL, 2), 0);
    EXPECT_EQ(store->compress_data_structure(u8(number32(1)), 1), 2);
    const std::string key = documentKey(0, 20);
    // Searching and the walk keep working on the full journal.
    EXPECT_EQ(store->search_for_record(u8(key)), 0);
    EXPECT_EQ(documentAtWalk(*store), 1);
}

TEST_F(RecordAccessTest, AStoreThatIsNotUpAnswersItsStatus) {
    // This store is constructed but never started.
    auto s = std::make_unique<CZavroBiosHIII>();
    const std::string key = documentKey(0, 1);
    uint16_t number = 0;
    uint8_t kind = 0;
    uint8_t bytes[254];
    EXPECT_EQ(s->search_for_record(u8(key)), JOURNAL_NOT_READY);
    EXPECT_EQ(s->reset_to_first_record(), JOURNAL_NOT_READY);
    EXPECT_EQ(s->reset_to_last_record(), JOURNAL_NOT_READY);
    EXPECT_EQ(s->get_next_record_type(&number, &kind), JOURNAL_NOT_READY);
    EXPECT_EQ(s->retrieve_next_record(bytes, 4), JOURNAL_NOT_READY);
    EXPECT_EQ(s->goto_next_record(), JOURNAL_NOT_READY);
    EXPECT_EQ(s->scan_to_previous_transaction(), JOURNAL_NOT_READY);
    EXPECT_EQ(s->compress_data_structure(bytes, 0), JOURNAL_NOT_READY);
    EXPECT_EQ(s->num_registered_templates(0, &number), JOURNAL_NOT_READY);
    // get_item_data and the two address searches answer JOURNAL_INTERNAL_ERROR rather than
    // JOURNAL_NOT_READY. The detail is checked only after get_item_data.
    EXPECT_EQ(s->get_item_data(0, bytes, &number), JOURNAL_INTERNAL_ERROR);
    EXPECT_EQ(s->uchErrorDetail(), DETAIL_STREAM_NOT_OPENED);
    uint32_t address = 0;
    EXPECT_EQ(s->search_for_record_at(u8(key), 3, &address, 0), JOURNAL_INTERNAL_ERROR);
    EXPECT_EQ(s->search_for_record_following(u8(key), 3, &address, 0), JOURNAL_INTERNAL_ERROR);
}

TEST_F(RecordAccessTest, AMarkerWhereFieldsWereDueIsDamageInGenerationThreeAndAMarkerInGenerationTwo) {
    // A second retrieval without a peek reads on in the same template: after
    // the document's last record stands its closing marker.
    auto retrieveTwice = [&](auto s) {
        // The lambda takes a raw pointer, so both store classes share it.
        build(*s, journalOf({10}));
        EXPECT_EQ(s->reset_to_first_record(), 0);
        // Two skips reach the serial, the document's last record.
        for (int i = 0; i < 2; ++i) EXPECT_EQ(s->goto_next_record(), 0);
        uint16_t number = 0;
        uint8_t kind = 0;
        EXPECT_EQ(s->get_next_record_type(&number, &kind), 0);
        std::string serial(4, '\0');
        EXPECT_EQ(s->retrieve_next_record(u8(serial), 4), 0);
        // The second retrieval comes without a peek, so it reads on in the serial's template.
        return s->retrieve_next_record(u8(serial), 4);
    };
    auto iii = startedBlank<CZavroBiosHIII>();
    // Generation 3 reports internal damage with DETAIL_DEPENDENT_MARKER.
    EXPECT_EQ(retrieveTwice(iii.get()), JOURNAL_INTERNAL_ERROR);
    EXPECT_EQ(iii->uchErrorDetail(), DETAIL_DEPENDENT_MARKER);
    auto ii = startedBlank<CZavroBiosHII>();
    // Generation 2 answers EJ_MARKER instead.
    EXPECT_EQ(retrieveTwice(ii.get()), EJ_MARKER);
}
