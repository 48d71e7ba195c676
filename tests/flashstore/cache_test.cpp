// The record cache: templates found by ordinal with their data read when
// the current entry is asked for, the least recently used entry taken and
// the current one kept, templates beyond the 64 entries and beyond the first
// 64 KiB of stream 0 found through the fast table, a template registered
// after the start, a layout found under another number, and records of
// stream 0 that name no sub-file.
#include <set>

#include "journal_fixture.h"
#include "flashstore/SectorSpare.h"

using namespace flashtest;
using namespace flashstore;

namespace {

// A template as stream 0 stores it: its number (u16), then its fields.
std::string templateBytes(uint16_t number, size_t length) {
    std::string t(length, '\0');
    t[0] = static_cast<char>(number & 0xFF);
    t[1] = static_cast<char>(number >> 8);
    for (size_t i = 2; i < length; ++i) t[i] = static_cast<char>((number * 31 + i * 7) & 0xFF);
    return t;
}

struct Stored {
    uint32_t subfile;
    uint16_t ordinal;
    uint16_t number;
    uint32_t address;  // of the record's header
    std::string bytes;
};

// The template an entry holds: its length byte and as many bytes.
std::string heldBytes(const cacheentry* e) { return std::string(reinterpret_cast<const char*>(e->data + 1), e->data[0]); }

class CacheTest : public JournalTest {
protected:
    void SetUp() override {
        JournalTest::SetUp();
        journalStore = startedBlank<CZavroBiosHIII>();
    }
    // Appends a template to a sub-file and remembers where it went.
    const Stored& store(uint32_t subfile, uint16_t number, size_t length) {
        record* r = j().ejfile_open(subfile);
        const uint16_t ordinal = j().ejfile_gettotrec(subfile);
        Stored s{subfile, ordinal, number, r->endaddr, templateBytes(number, length)};
        EXPECT_EQ(writeRecord(j(), subfile, 0, s.bytes), 0);
        stored.push_back(s);
        return stored.back();
    }
    // n templates spread over the sub-files 4, 6, 8..14, numbered from 0x100.
    void storeMany(size_t n, size_t length) {
        static const uint32_t subfiles[] = {4, 6, 8, 9, 10, 11, 12, 13, 14};
        for (size_t i = 0; i < n; ++i) store(subfiles[i % 9], static_cast<uint16_t>(0x100 + i), length);
    }
    CJournalSide& j() { return journalStore->journal(); }
    CRecordCache& cache() { return journalStore->cache(); }
    // The entries holding a record of a sub-file with an ordinal.
    bool cached(uint32_t subfile, uint16_t ordinal) {
        for (uint16_t i = 0; i < CACHE_ENTRIES; ++i)
            if (cache().entry(i)->file == subfile && cache().entry(i)->ref == ordinal) return true;
        return false;
    }
    void expectFoundByNumber(const Stored& s) {
        const cacheentry* e = cache().ejcache_findtype(s.subfile, s.number);
        ASSERT_NE(e, nullptr) << s.number;
        EXPECT_EQ(e->file, s.subfile);
        EXPECT_EQ(e->ref, s.ordinal) << s.number;
        EXPECT_EQ(e->loc, s.address) << s.number;
        EXPECT_EQ(heldBytes(e), s.bytes) << s.number;
    }

    std::unique_ptr<CZavroBiosHIII> journalStore;
    std::vector<Stored> stored;
};

}  // namespace

TEST_F(CacheTest, AnOrdinalGivesTheNumberAndTheCurrentEntryIsReadWhenAskedFor) {
    const Stored eight = store(8, 0x0801, 40);
    const Stored ten = store(10, 0x0A01, 60);
    store(10, 0x0A02, 30);
    ASSERT_EQ(startAll(*journalStore), 0);
    EXPECT_EQ(cache().wTemplatesOf(8), 1);
    EXPECT_EQ(cache().wTemplatesOf(10), 2);
    cacheentry* e = cache().ejcache_findref(10, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->file, 10u);
    EXPECT_EQ(e->ref, 0);
    EXPECT_EQ(e->loc, ten.address);
    EXPECT_EQ(e->flags, CACHE_NOT_READ);
    EXPECT_EQ(CRecordCache::wTemplateNumber(*e), 0x0A01) << "only the number";
    EXPECT_EQ(e->data[0], 0) << "no data read";
    EXPECT_EQ(cache().ejcache_findref(10, 2), nullptr) << "no third template in sub-file 10";
    EXPECT_EQ(cache().ejcache_findref(6, 0), nullptr);
    // Made current and asked for: read from stream 0, the mark cleared.
    EXPECT_EQ(cache().ejcache_getcurrent(), nullptr) << "no current entry yet";
    cache().ejcache_setcurrent(e);
    EXPECT_EQ(cache().lockedList().head, e);
    EXPECT_EQ(cache().ejcache_getcurrent(), e);
    EXPECT_EQ(e->flags, CACHE_CURRENT);
    EXPECT_EQ(heldBytes(e), ten.bytes);
    // Found again by its number and by its address, without another entry.
    EXPECT_EQ(cache().ejcache_findtype(10, 0x0A01), e);
    EXPECT_EQ(cache().ejcache_findloc(ten.address), e);
    expectFoundByNumber(eight);
    EXPECT_EQ(cache().ejcache_findtype(8, 0x0A01), nullptr) << "the number belongs to another sub-file";
    // Another current entry: the first one leaves the locked list.
    cache().ejcache_setcurrent(cache().ejcache_findtype(8, 0x0801));
    EXPECT_EQ(e->flags, 0);
    EXPECT_EQ(e->list, &cache().unlockedList());
}

TEST_F(CacheTest, TheEntryUsedLongestAgoIsTakenButNeverTheCurrentOne) {
    storeMany(66, 20);
    ASSERT_EQ(startAll(*journalStore), 0);
    std::vector<cacheentry*> entries;
    for (size_t i = 0; i < CACHE_ENTRIES; ++i) {
        entries.push_back(cache().ejcache_findtype(stored[i].subfile, stored[i].number));
        ASSERT_NE(entries.back(), nullptr);
    }
    EXPECT_EQ(std::set<cacheentry*>(entries.begin(), entries.end()).size(), CACHE_ENTRIES) << "64 entries in use";
    // Template 0 is current, template 1 used again: template 2 is the one
    // used longest ago among those that may be taken.
    cache().ejcache_setcurrent(entries[0]);
    ASSERT_EQ(cache().ejcache_findtype(stored[1].subfile, stored[1].number), entries[1]);
    cacheentry* taken = cache().ejcache_findtype(stored[64].subfile, stored[64].number);
    EXPECT_EQ(taken, entries[2]);
    EXPECT_EQ(heldBytes(taken), stored[64].bytes);
    EXPECT_FALSE(cached(stored[2].subfile, stored[2].ordinal));
    EXPECT_TRUE(cached(stored[0].subfile, stored[0].ordinal));
    EXPECT_EQ(cache().ejcache_findtype(stored[65].subfile, stored[65].number), entries[3]);
    // With every entry locked nothing can be taken.
    for (cacheentry* e : entries) cache().ejcache_setflag(e, 0x10);
    EXPECT_EQ(cache().ejcache_findtype(stored[2].subfile, stored[2].number), nullptr);
    EXPECT_EQ(cache().ejcache_findref(stored[2].subfile, stored[2].ordinal), nullptr);
    cache().ejcache_clearflagall(0x10);
    EXPECT_EQ(cache().lockedList().head, entries[0]) << "the current entry stays locked";
    EXPECT_EQ(cache().lockedList().tail, entries[0]);
    expectFoundByNumber(stored[2]);
}

TEST_F(CacheTest, TemplatesBeyondTheEntriesAndThePlacesOfOldAreFound) {
    // 700 templates of 104 bytes: more than the 64 entries, more than 600
    // places, and past the first 64 KiB of stream 0.
    storeMany(700, 104);
    const uint32_t start0 = START0_BLOCK * SECTORS_PER_BLOCK * DATA;
    ASSERT_GT(stored.back().address, start0 + 65536);
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(startAll(*journalStore), 0);
        EXPECT_EQ(cache().wTemplatesOf(4), 78);
        EXPECT_EQ(cache().wTemplatesOf(14), 77);
        for (const Stored& s : stored) expectFoundByNumber(s);
        // By ordinal, read as the current entry.
        for (size_t i = stored.size(); i-- > 0;) {
            const Stored& s = stored[i];
            cacheentry* e = cache().ejcache_findref(s.subfile, s.ordinal);
            ASSERT_NE(e, nullptr) << i;
            cache().ejcache_setcurrent(e);
            ASSERT_EQ(cache().ejcache_getcurrent(), e) << i;
            EXPECT_EQ(heldBytes(e), s.bytes) << i;
        }
        cache().ejcache_setcurrent(nullptr);
    }
}

TEST_F(CacheTest, ATemplateRegisteredAfterTheStartIsFoundOnceItsEntryWasTaken) {
    storeMany(64, 12);
    ASSERT_EQ(startAll(*journalStore), 0);
    const Stored late = store(12, 0x0C77, 50);
    const cacheentry* e = cache().ejcache_new(12, late.ordinal, late.address, 0, static_cast<uint16_t>(late.bytes.size()),
                                              bytesOfString(late.bytes));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(heldBytes(e), late.bytes);
    EXPECT_EQ(cache().wTemplatesOf(12), late.ordinal + 1);
    for (size_t i = 0; i < 64; ++i) ASSERT_NE(cache().ejcache_findtype(stored[i].subfile, stored[i].number), nullptr);
    ASSERT_FALSE(cached(12, late.ordinal));
    expectFoundByNumber(late);
}

TEST_F(CacheTest, ALayoutIsFoundUnderAnotherNumber) {
    const Stored s = store(9, 0x0901, 30);
    ASSERT_EQ(startAll(*journalStore), 0);
    const cacheentry* e = cache().ejcache_findtype(9, 0x0901);
    ASSERT_NE(e, nullptr);
    std::string same = s.bytes;
    same[0] = 0x55;
    same[1] = 0x66;
    EXPECT_EQ(cache().ejcache_finddata(9, bytesOfString(same), 30, 2), e);
    EXPECT_EQ(cache().ejcache_finddata(11, bytesOfString(same), 30, 2), nullptr) << "another sub-file";
    EXPECT_EQ(cache().ejcache_finddata(9, bytesOfString(same), 29, 2), nullptr) << "another length";
    same[20] ^= 1;
    EXPECT_EQ(cache().ejcache_finddata(9, bytesOfString(same), 30, 2), nullptr) << "another field";
    EXPECT_EQ(cache().ejcache_finddata(9, bytesOfString(same), 30, 21), e) << "the difference skipped";
}

TEST_F(CacheTest, RecordsOfStreamZeroThatNameNoSubFileArePassedOver) {
    const Stored first = store(4, 0x0401, 10);
    // Records whose sub-file byte names no sub-file, as a damaged or foreign
    // stream may hold them.
    for (uint8_t subfile : {5, 15, 200, 254}) {
        record* r = j().ejfile_open(FILE_TEMPLATES);
        r->curaddr = r->endaddr;
        ASSERT_EQ(j().ejfile_wrbuf_start(r, 4, r->rdbuf), 0);
        const std::string raw = bytesOf({2, subfile, 0x01, 0x04});
        ASSERT_EQ(j().ejfile_wrbuf_data(bytesOfString(raw), 4), 0);
        ASSERT_EQ(j().ejfile_wrbuf_flush(&r->endaddr), 0);
    }
    const Stored second = store(4, 0x0402, 10);
    ASSERT_EQ(startAll(*journalStore), 0);
    EXPECT_EQ(cache().wTemplatesOf(4), 2);
    expectFoundByNumber(first);
    expectFoundByNumber(second);
}
