// The record cache: 64 entries, each one record of a stream (in practice a
// template of stream 0) with its data, in least-recently-used order, and a
// fast table built by one scan of stream 0 at start-up that gives every
// template of every sub-file its number and its address, so that a template
// missing from the entries is read at once without a scan. Entries with a
// locking flag (the current entry, the template of the record being walked)
// sit in the locked list and are never taken for another record.
//
// The fast table has a place for every template a sub-file can hold (255
// per sub-file 4 to 14) and keeps the template's full address in stream 0.
#pragma once

#include <cstdint>

#include "flashstore/JournalSide.h"

namespace flashstore {

constexpr uint16_t CACHE_ENTRIES = 64;
constexpr uint16_t CACHE_DATA = 253;          // length and data of an entry
constexpr uint16_t CACHE_TEMPLATE_BYTES = 252;
constexpr uint16_t CACHE_BLOCK_BYTES = 251;   // data of a stream-64 entry
constexpr uint16_t SUBFILE_TEMPLATES = 255;   // templates a sub-file holds at most
constexpr uint16_t SUBFILE_GROUPS = 11;       // sub-files 4 to 14
constexpr uint32_t EMPTY_FILE = 0xFF;

// Entry flags.
constexpr uint8_t CACHE_CURRENT = 0x04;
constexpr uint8_t CACHE_NOT_READ = 0x08;

struct cachelist;

struct cacheentry {
    cacheentry* next;
    cacheentry* prev;
    cachelist* list;
    uint32_t file;     // stream or sub-file (`_ffile`); EMPTY_FILE for an empty entry
    uint16_t ref;      // ordinal within the sub-file
    uint32_t loc;      // address of the record's header
    uint8_t flags;
    uint8_t data[CACHE_DATA];  // stream 64: u16 length and data; others: length byte and data
};
using cacheentry_OLD = cacheentry;

struct cachelist {
    cacheentry* head;
    cacheentry* tail;
};
using cachelist_OLD = cachelist;

// One template of the fast table: its number and where its record starts.
struct TemplatePlace {
    uint16_t wNumber;
    uint32_t dwAddress;  // 0: no template known at this place
};

class CRecordCache {
public:
    CRecordCache(CJournalSide& journal, const JournalGeneration& generation);
    CRecordCache(const CRecordCache&) = delete;
    CRecordCache& operator=(const CRecordCache&) = delete;

    uint8_t ejcache_init();
    cacheentry* ejcache_new(uint32_t file, uint16_t ref, uint32_t address, uint8_t flags, uint16_t length,
                            const uint8_t* data);
    cacheentry* ejcache_findtype(uint32_t file, uint16_t number);
    cacheentry* ejcache_findref(uint32_t file, uint16_t ref);
    cacheentry* ejcache_findloc(uint32_t address);
    cacheentry* ejcache_finddata(uint32_t file, const uint8_t* data, uint16_t length, uint16_t skip);
    void ejcache_setflag(cacheentry* entry, uint8_t flags);
    void ejcache_clearflag(cacheentry* entry, uint8_t flags);
    void ejcache_clearflagall(uint8_t flags);
    uint8_t ejcache_setcurrent(cacheentry* entry);
    cacheentry* ejcache_getcurrent();
    void ejcache_movetostart(cacheentry* entry, cachelist* list);
    void ejcache_movetoend(cacheentry* entry, cachelist* list);

    // What the later layers and the tests read.
    static uint16_t wTemplateNumber(const cacheentry& entry);
    static uint16_t wDataLength(const cacheentry& entry);
    const cacheentry* entry(uint16_t i) const { return &aEntries[i]; }
    const cachelist& lockedList() const { return locked; }
    const cachelist& unlockedList() const { return unlocked; }
    // Templates the fast table knows of a sub-file (0 for other numbers).
    uint16_t wTemplatesOf(uint32_t file) const;
    const TemplatePlace* place(uint32_t file, uint16_t ref) const;
    // Lookups by number and by ordinal since the start: answered by an
    // entry (hits), or through the fast table or not at all (misses).
    uint32_t dwHits() const { return dwHitCount; }
    uint32_t dwMisses() const { return dwMissCount; }

private:
    void vUnlink(cacheentry* entry);
    void vEmpty(cacheentry* entry);
    void vEnter(uint32_t file, uint16_t ref, uint16_t number, uint32_t address);
    void vFill(cacheentry* entry, const uint8_t* data, uint16_t length);
    uint8_t uchScanTemplates(record* cur);
    uint8_t uchLoad(cacheentry* entry);
    void vToHeadOfOwnList(cacheentry* entry);

    CJournalSide& j;
    const JournalGeneration& gen;

    cachelist locked = {nullptr, nullptr};
    cachelist unlocked = {nullptr, nullptr};
    cacheentry aEntries[CACHE_ENTRIES];
    TemplatePlace aPlaces[SUBFILE_GROUPS][SUBFILE_TEMPLATES];
    uint16_t awTemplates[SUBFILE_GROUPS] = {};
    cacheentry* pCurrent = nullptr;
    uint32_t dwHitCount = 0;
    uint32_t dwMissCount = 0;
};

}  // namespace flashstore
