// The record access of both readers over a scripted store: searches and
// their document keys, the nine attempts and the retry counter, a record
// longer than the buffer, the journal's user number, the template check and
// the sector reads; and the storage adapters' result codes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "journal_fixture.h"

using namespace ejfw;
using ejtest::Octets;
using ejtest::ScriptedStore;

namespace {

// Drives both journal readers, the generation-III CEJJournal_III and the older CEJJournal, over a
// ScriptedStore whose records, failure status and failure count each test sets, then checks the
// readers' answers, the store's call counts and position, and the retry counter read through
// Retries(). Records are added to the store before a walk starts, and every navigation call goes
// through the store, so a scripted failure shows up in the call counts. Failures are injected with
// failStatus and failures: -1 keeps every call failing, while a positive count fails that many
// calls and then lets them pass. The last test runs CEJStorageAdapters on its own and maps store
// statuses to their result codes.
class RecordAccessIII : public ejtest::JournalIII {};
// The older reader's fixture runs the same always-failing checks, but without the
// generation-III-only operations, and has a user-number rule of its own.
class RecordAccessOld : public ejtest::JournalOld {};

// A journal of two documents: COO 1 and COO 70,000, each an opening record and one more.
void AddTwoDocuments(ScriptedStore& store) {
    // Store positions 0 to 3 in order: the opening of COO 1 (template 3, type 0) at 0, its record
    // 1862 at 1, the opening of COO 70,000 (template 1) at 2 and a type-2 record 1149 at 3. The
    // positions the searches below expect come from this order.
    store.add(3, 0, ejtest::Join({ScriptedStore::key(1, 1), {0, 0, 0, 0, 0}}))
        .add(1862, 3, Octets(26, 1))
        .add(1, 0, ejtest::Join({ScriptedStore::key(1, 70000), {0, 0, 0, 0, 0}}))
        .add(1149, 2, Octets(5, 2));
}

TEST_F(RecordAccessIII, DocumentKeys) {
    struct Case {
        uint8_t user;
        uint32_t coo;
        Octets key;
    } cases[] = {
        {1, 70000, {0x81, 0x11, 0x70}},
        {7, 70000, {0x81, 0x11, 0x70}},  // any user number from 1 sets the same bit
        {0, 70000, {0x01, 0x11, 0x70}},
        {255, 0x7FFFFF, {0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        uint8_t key[3] = {};
        // The key is the COO in three big-endian bytes, with bit 7 of the first byte set for any
        // nonzero user. 70,000 is 0x011170, so user 1 or 7 gives 81 11 70 and user 0 gives 01 11
        // 70. 0x7FFFFF fills the 23 bits below that flag.
        vDocumentKey(c.user, c.coo, key);
        EXPECT_EQ(Octets(key, key + 3), c.key) << int(c.user) << " " << c.coo;
    }
}

TEST_F(RecordAccessIII, SearchesFindDocumentsByKey) {
    AddTwoDocuments(store);
    struct Case {
        uint8_t user;
        uint32_t coo;
        bool found;
        // The index of the matching opening record: 2 for COO 70,000 and 0 for COO 1.
        size_t position;  // where the walk then stands
    } cases[] = {{1, 70000, true, 2}, {7, 70000, true, 2}, {0, 70000, false, 2}, {1, 1, true, 0}, {1, 2, false, 0}};
    for (const Case& c : cases) {
        // Starting the flag at the opposite of the expected answer proves that the search wrote
        // it.
        bool found = !c.found;
        // The return value reports that the store answered; whether a document matched comes back
        // only through the flag, so a miss still returns true.
        EXPECT_TRUE(journal.fEJ_SearchForRecord(c.user, c.coo, &found));
        EXPECT_EQ(found, c.found) << int(c.user) << " " << c.coo;
        if (c.found) {
            // The position is checked only on a hit; the tests make no claim about where a miss
            // leaves the walk.
            EXPECT_EQ(store.position(), c.position);
        }
    }
    uint16_t number = 0;
    tEJTemplateType type = 9;
    bool end = true;
    // This finds COO 70,000 and answers with its opening record: template 1, type 0, and the
    // journal not at its end.
    EXPECT_TRUE(journal.fEJ_GetRecordAndType(1, 70000, &number, &type, &end));
    EXPECT_EQ(number, 1);
    EXPECT_EQ(type, 0);
    EXPECT_FALSE(end);
    // A COO with no opening record gives false here, unlike the search, which reports a miss
    // through its flag.
    EXPECT_FALSE(journal.fEJ_GetRecordAndType(1, 3, &number, &type, &end));
    EXPECT_EQ(Retries(), 0u);

    // A journal without any document-opening record answers the same.
    ScriptedStore empty;
    // The only record is a type-3 record, so no document can match.
    empty.add(1862, 3, Octets(26, 0));
    CEJJournal_III<CZavroEJInterface_III, ScriptedStore> other(*reader, empty);
    bool found = true;
    EXPECT_TRUE(other.fEJ_SearchForRecord(1, 1, &found));
    EXPECT_FALSE(found);
}

TEST_F(RecordAccessIII, PeekRetrieveAndSkipWalkTheRecords) {
    AddTwoDocuments(store);
    // The walk starts at the opening of COO 1.
    store.placeAt(0);
    uint16_t number = 0;
    tEJTemplateType type = 0;
    bool end = true;
    EXPECT_TRUE(journal.fEJ_GetNextRecordType(&number, &type, &end));
    EXPECT_TRUE(journal.fEJ_GetNextRecordType(&number, &type, &end));  // a peek does not move
    // Template 3 is the opening record at position 0.
    EXPECT_EQ(number, 3);
    EXPECT_FALSE(end);
    uint8_t buffer[8] = {};
    // The opening record is 8 bytes (a 3-byte key and five zeros), so it exactly fills the buffer,
    // and retrieving it moves the walk on to 1862.
    EXPECT_TRUE(journal.fEJ_RetrieveNextRecord(buffer, sizeof buffer, &end));
    EXPECT_EQ(Octets(buffer, buffer + 3), ScriptedStore::key(1, 1));
    // Skipping 1862 leaves the walk at the second opening, whose template is 1.
    EXPECT_TRUE(journal.fEJ_SkipRecord());
    EXPECT_TRUE(journal.fEJ_GetNextRecordType(&number, &type, &end));
    EXPECT_EQ(number, 1);
    // Two more skips pass template 1 and record 1149, which exhausts the four records.
    EXPECT_TRUE(journal.fEJ_SkipRecord());
    EXPECT_TRUE(journal.fEJ_SkipRecord());
    EXPECT_TRUE(journal.fEJ_GetNextRecordType(&number, &type, &end));
    EXPECT_TRUE(end);
    // At the end a retrieve still succeeds and only raises the end flag.
    EXPECT_TRUE(journal.fEJ_RetrieveNextRecord(buffer, sizeof buffer, &end));
    EXPECT_TRUE(end);
    EXPECT_EQ(Retries(), 0u);
}

// Every navigation operation over a storage that always fails: nine calls
// of the storage, eight retries counted, result 0.
template <class Journal>
void CheckAlwaysFailing(ScriptedStore& store, Journal& journal, const std::function<uint32_t()>& retries) {
    // Eight 528-byte sectors of room, matching the sector size the sector-read test below uses.
    uint8_t buffer[8 * 528] = {};
    uint16_t number = 0, length = 0;
    tEJTemplateType type = 0;
    bool flag = false;
    uint32_t start = 0;
    struct Operation {
        const char* storeCall;
        std::function<bool()> run;
    };
    std::vector<Operation> operations = {
        {"search_for_record", [&] { return journal.fEJ_SearchForRecord(1, 5, &flag); }},
        {"get_next_record_type", [&] { return journal.fEJ_GetNextRecordType(&number, &type, &flag); }},
        {"retrieve_next_record", [&] { return journal.fEJ_RetrieveNextRecord(buffer, 8, &flag); }},
        {"goto_next_record", [&] { return journal.fEJ_SkipRecord(); }},
        {"decompress_data_block", [&] { return journal.fEJ_DecompressDataBlock(1, buffer, 8, &length, &flag); }},
        {"scan_to_previous_transaction", [&] { return journal.records().fEJ_ScanToPreviousTransaction(); }},
    };
    // Item data and the NAND sector reads are called only on the generation-III journal. Because
    // this is an if constexpr inside a template, the older journal never instantiates calls it
    // does not have.
    if constexpr (std::is_same_v<Journal, CEJJournal_III<CZavroEJInterface_III, ScriptedStore>>) {
        operations.push_back({"get_item_data", [&] { return journal.fEJ_GetItemData(0, buffer, &length); }});
        operations.push_back({"ejflash_readsection", [&] { return journal.records().fEJ_ReadNandPage(0, buffer); }});
        operations.push_back(
            {"ejflash_readsection_skip", [&] { return journal.records().fEJ_ReadNandPageSkip(0, buffer, &start); }});
    }
    // failures of -1 makes every store call fail with status 200.
    store.failStatus = 200;
    store.failures = -1;
    for (const Operation& op : operations) {
        // Clearing the calls keeps each operation's count separate from the ones before it.
        store.calls.clear();
        const uint32_t before = retries();
        EXPECT_FALSE(op.run()) << op.storeCall;
        // Nine store calls are one first attempt plus eight retries.
        EXPECT_EQ(store.calls[op.storeCall], 9) << op.storeCall;
        // The counter grows by retries only, so the first attempt is not counted: 9 calls give 8.
        EXPECT_EQ(retries() - before, 8u) << op.storeCall;
    }
}

TEST_F(RecordAccessIII, AnAlwaysFailingStorageGivesUpAfterNineAttempts) {
    AddTwoDocuments(store);
    CheckAlwaysFailing(store, journal, [&] { return Retries(); });
    // The found flag is not written when the search gave up.
    bool found = true;
    // When the search gives up, the found flag keeps the value it came in with.
    EXPECT_FALSE(journal.fEJ_SearchForRecord(1, 1, &found));
    EXPECT_TRUE(found);
    // With the store still failing, the user number reads as 0.
    EXPECT_EQ(journal.fEJ_GetUserNumber(), 0);
}

TEST_F(RecordAccessOld, AnAlwaysFailingStorageGivesUpAfterNineAttempts) {
    AddTwoDocuments(store);
    // The same nine-attempt rule holds for the six operations the older journal has.
    CheckAlwaysFailing(store, journal, [&] { return Retries(); });
}

TEST_F(RecordAccessIII, RetriesOfPassingFailuresAreCounted) {
    AddTwoDocuments(store);
    store.failStatus = 200;
    // The first two calls fail and the third passes, so the search succeeds after 3 calls with 2
    // retries counted.
    store.failures = 2;
    bool found = false;
    EXPECT_TRUE(journal.fEJ_SearchForRecord(1, 70000, &found));
    EXPECT_TRUE(found);
    EXPECT_EQ(store.calls["search_for_record"], 3);
    EXPECT_EQ(Retries(), 2u);
    // An unregistered template is retried like any failure.
    store.failStatus = 3;
    store.failures = 1;
    uint16_t number = 0;
    tEJTemplateType type = 0;
    bool end = false;
    EXPECT_TRUE(journal.fEJ_GetNextRecordType(&number, &type, &end));
    // The successful search left the walk on COO 70,000's opening, template 1.
    EXPECT_EQ(number, 1);
    EXPECT_EQ(Retries(), 3u);
}

TEST_F(RecordAccessIII, ARecordLongerThanTheBufferEndsTheRetrieveAtOnce) {
    // The first record is 13 bytes (a 3-byte key and 10 bytes of 0x11), longer than the 8-byte
    // buffer below.
    store.add(1, 0, ejtest::Join({ScriptedStore::key(1, 1), Octets(10, 0x11)}))
        .add(1862, 3, Octets(26, 0x22))
        .add(1863, 3, Octets(26, 0x33));
    store.placeAt(0);
    EXPECT_EQ(Peek(), 1);
    uint8_t buffer[8] = {};
    bool end = true;
    // A record longer than the buffer fails on the first call and is not retried: one store call
    // and no retries.
    EXPECT_FALSE(journal.fEJ_RetrieveNextRecord(buffer, sizeof buffer, &end));
    EXPECT_FALSE(end);
    EXPECT_EQ(store.calls["retrieve_next_record"], 1);
    EXPECT_EQ(Retries(), 0u);
    // The buffer keeps the first 8 bytes of the record, which are the key and five 0x11 bytes.
    EXPECT_EQ(Octets(buffer, buffer + 3), ScriptedStore::key(1, 1));  // the cut bytes stay
    EXPECT_EQ(buffer[7], 0x11);
    // Even though the retrieve failed, the walk has moved past the long record.
    EXPECT_EQ(store.position(), 1u);  // the following record is still there
    EXPECT_EQ(Peek(), 1862);
    // The records layer still counts the failure in dwFailures, even though Retries() stays 0.
    EXPECT_EQ(journal.records().dwFailures(), 1u);
}

TEST_F(RecordAccessIII, UserNumber) {
    // Builds a journal of a user-0 opening of COO 0, a user-1 opening of COO 0 and then a type-3
    // record of the given template and length.
    auto journalWith = [](uint16_t afterOpening, uint8_t userByte, size_t bytes) {
        ScriptedStore s;
        Octets record(bytes, 0);
        // The user number sits at byte 18, so records of 18 bytes or fewer carry none.
        if (bytes > 18) record[18] = userByte;
        s.add(12, 0, ejtest::Join({ScriptedStore::key(0, 0), Octets(5, 0)}))
            .add(13, 0, ejtest::Join({ScriptedStore::key(1, 0), Octets(5, 0)}))
            .add(afterOpening, 3, record);
        return s;
    };
    struct Case {
        uint16_t afterOpening;
        size_t bytes;
        uint8_t expected;
    } cases[] = {{1876, 21, 5}, {1919, 21, 0}, {1877, 21, 0}, {1876, 25, 5}};
    for (const Case& c : cases) {
        ScriptedStore s = journalWith(c.afterOpening, 5, c.bytes);
        CEJJournal_III<CZavroEJInterface_III, ScriptedStore> j(*reader, s);
        EXPECT_EQ(j.fEJ_GetUserNumber(), c.expected) << c.afterOpening << " of " << c.bytes;
    }
    // No user-1 document of COO 0, or the journal ends after it.
    ScriptedStore none;
    none.add(12, 0, ejtest::Join({ScriptedStore::key(0, 0), Octets(5, 0)}));
    CEJJournal_III<CZavroEJInterface_III, ScriptedStore> j1(*reader, none);
    // Without a user-1 opening of COO 0 the answer is 0.
    EXPECT_EQ(j1.fEJ_GetUserNumber(), 0);
    none.add(13, 0, ejtest::Join({ScriptedStore::key(1, 0), Octets(5, 0)}));
    // The user-1 opening added as the last record, with nothing after it, still answers 0.
    EXPECT_EQ(j1.fEJ_GetUserNumber(), 0);
}

TEST_F(RecordAccessOld, UserNumberOfTheOlderJournals) {
    struct Case {
        uint16_t afterOpening;
        size_t bytes;
        uint8_t expected;
    } cases[] = {{1876, 19, 4}, {1919, 19, 4}, {1919, 21, 4}, {1877, 19, 0}};
    for (const Case& c : cases) {
        ScriptedStore s;
        Octets record(c.bytes, 0);
        // Every case has at least 19 bytes, so index 18 exists.
        record[18] = 4;
        s.add(13, 0, ejtest::Join({ScriptedStore::key(1, 0), Octets(5, 0)})).add(c.afterOpening, 3, record);
        CEJJournal<CZavroEJInterface, ScriptedStore> j(*reader, s);
        EXPECT_EQ(j.fEJ_GetUserNumber(), c.expected) << c.afterOpening << " of " << c.bytes;
    }
}

TEST_F(RecordAccessIII, TemplatesReadyAndSectorReads) {
    // With no opening templates the templates count as not ready; with 3 they are ready.
    store.openingTemplates = 0;
    EXPECT_FALSE(journal.fEJ_IsTemplatesReady());
    store.openingTemplates = 3;
    EXPECT_TRUE(journal.fEJ_IsTemplatesReady());
    store.failStatus = 132;
    store.failures = 1;
    // A single failing answer makes the check false right away, because this check is never
    // retried.
    EXPECT_FALSE(journal.fEJ_IsTemplatesReady());  // asked once, no retry
    EXPECT_EQ(Retries(), 0u);

    uint8_t sector[528] = {};
    // An uncorrectable sector is a failure: nine reads, then 0.
    store.sectorStatus[0x200] = 134;
    store.calls.clear();
    EXPECT_FALSE(journal.records().fEJ_ReadNandPage(0x200, sector));
    EXPECT_EQ(store.calls["ejflash_readsection"], 9);
    // A corrected sector is read again.
    store.failStatus = 253;
    store.failures = 1;
    store.calls.clear();
    EXPECT_TRUE(journal.records().fEJ_ReadNandPage(0x400, sector));
    EXPECT_EQ(store.calls["ejflash_readsection"], 2);
    // 0x5A is the first byte of the sector the store returns for the good read.
    EXPECT_EQ(sector[0], 0x5A);
}

TEST_F(RecordAccessIII, DataBlocksAndSharedStructures) {
    // Block numbers count from 1 over store.blocks: block 1 is the four-byte block, block 2 the
    // 200-byte one, and block 3 lies past the end.
    store.blocks = {{'A', 0, 'B', 0}, Octets(200, 'x')};
    // The test expects a length of 5 for this seven-byte structure, whose first zero byte is the
    // fifth byte.
    store.structures[0x123] = {'i', 't', 'e', 'm', 0, 9, 9};
    uint8_t buffer[256] = {};
    uint16_t length = 0;
    bool done = false;
    EXPECT_TRUE(journal.fEJ_DecompressDataBlock(1, buffer, sizeof buffer, &length, &done));
    EXPECT_TRUE(done);
    EXPECT_EQ(length, 4);
    // A block longer than the buffer, and a block that is not there, fail after nine attempts.
    done = false;
    // The 200-byte block does not fit 128 bytes, and this failure is retried, unlike the over-long
    // record above.
    EXPECT_FALSE(journal.fEJ_DecompressDataBlock(2, buffer, 128, &length, &done));
    EXPECT_FALSE(done);
    EXPECT_FALSE(journal.fEJ_DecompressDataBlock(3, buffer, 128, &length, &done));
    // Two operations that each give up after eight retries make 16.
    EXPECT_EQ(Retries(), 16u);
    EXPECT_TRUE(journal.fEJ_GetItemData(0x123, buffer, &length));
    EXPECT_EQ(length, 5);
}

TEST(StorageAdapters, ResultCodes) {
    ScriptedStore store;
    CEJStorageAdapters<ScriptedStore> adapters(store);
    bool flag = false;
    uint16_t number = 0;
    uint8_t type = 0;
    struct Case {
        const char* name;
        std::function<int()> call;
        uint8_t status;
        int expected;
    } cases[] = {
        {"register 0", [&] { return adapters.bios_RegisterTemplate(nullptr, 0, &flag); }, 0, 0},
        {"register 2 (full)", [&] { return adapters.bios_RegisterTemplate(nullptr, 0, &flag); }, 2, 3},
        {"register 3", [&] { return adapters.bios_RegisterTemplate(nullptr, 0, &flag); }, 3, 5},
        {"register other", [&] { return adapters.bios_RegisterTemplate(nullptr, 0, &flag); }, 9, 0},
        {"select 1", [&] { return adapters.bios_SelectTemplate(1, 0, &flag); }, 1, 0},
        {"select 2", [&] { return adapters.bios_SelectTemplate(1, 0, &flag); }, 2, 18},
        {"compress 2", [&] { return adapters.bios_CompressDataStructure(nullptr, true); }, 2, 3},
        {"compress other", [&] { return adapters.bios_CompressDataBlock(nullptr, 0, 0, &number); }, 7, 18},
        {"query 1", [&] { return adapters.bios_QueryDataBlock(nullptr, 0, &number); }, 1, 0},
        {"query 0", [&] { return adapters.bios_QueryDataBlock(nullptr, 0, &number); }, 0, 18},
        {"next type 3", [&] { return adapters.bios_GetNextRecordType(&number, &type); }, 3, 9},
    };
    for (const Case& c : cases) {
        // Each case fails exactly one adapter call with its status and checks the code that status
        // maps to.
        store.failStatus = c.status;
        store.failures = 1;
        EXPECT_EQ(c.call(), c.expected) << c.name;
    }
    store.failures = 0;
    // With no failure injected, the alternative registration still answers 18, the identifier is
    // cleared and the journal size reports a total of 64.
    EXPECT_EQ(adapters.bios_RegisterTemplateAlt(nullptr, 0, &number, &flag), 18);
    uint8_t id[4] = {7, 7, 7, 7};
    EXPECT_EQ(adapters.bios_GetCFID(id), 0);
    EXPECT_EQ(id[0], 0);
    uint32_t total = 0, free = 0;
    EXPECT_EQ(adapters.bios_JournalSize(&total, &free), 0);
    EXPECT_EQ(total, 64u);
}

}  // namespace
