// The record cache: its two lists, the fast table of templates built from
// stream 0, the lookups by number, ordinal, address and content, and the
// current entry whose data is read when it is asked for.
#include "flashstore/RecordCache.h"

#include <algorithm>
#include <cstring>

#include "flashstore/SectorSpare.h"

namespace flashstore {

namespace {

constexpr uint8_t LOCKING_FLAGS = static_cast<uint8_t>(~CACHE_NOT_READ);
constexpr uint8_t READ_ANYWHERE = 255;  // `rectype` of a cursor put at a record's header

bool bBlocks(uint32_t file) { return (file & 0xC0) == FILE_DATABLOCKS; }
// Where an entry's data begin: after the u16 length of stream 64, else after the length byte.
uint16_t wPayload(uint32_t file) { return bBlocks(file) ? 2 : 1; }
uint16_t wCapacity(uint32_t file) { return bBlocks(file) ? CACHE_BLOCK_BYTES : CACHE_TEMPLATE_BYTES; }
uint16_t wGroup(uint32_t file) { return static_cast<uint16_t>(file - LOWEST_SUBFILE); }

}  // namespace

CRecordCache::CRecordCache(CJournalSide& journal, const JournalGeneration& generation) : j(journal), gen(generation) {
    std::memset(aPlaces, 0, sizeof aPlaces);
    for (cacheentry& e : aEntries) {
        e = cacheentry{};
        vEmpty(&e);
    }
}

uint16_t CRecordCache::wTemplateNumber(const cacheentry& entry) { return wReadU16(entry.data + 1); }

uint16_t CRecordCache::wDataLength(const cacheentry& entry) {
    return bBlocks(entry.file) ? wReadU16(entry.data) : entry.data[0];
}

uint16_t CRecordCache::wTemplatesOf(uint32_t file) const { return bIsSubFile(file) ? awTemplates[wGroup(file)] : 0; }

const TemplatePlace* CRecordCache::place(uint32_t file, uint16_t ref) const {
    if (!bIsSubFile(file) || ref >= awTemplates[wGroup(file)]) return nullptr;
    const TemplatePlace* p = &aPlaces[wGroup(file)][ref];
    return p->dwAddress != 0 ? p : nullptr;
}

// ---------------------------------------------------------------------------
// Lists

void CRecordCache::vUnlink(cacheentry* entry) {
    cachelist* list = entry->list;
    if (list == nullptr) return;
    (entry->prev != nullptr ? entry->prev->next : list->head) = entry->next;
    (entry->next != nullptr ? entry->next->prev : list->tail) = entry->prev;
    entry->next = entry->prev = nullptr;
}

void CRecordCache::ejcache_movetostart(cacheentry* entry, cachelist* list) {
    vUnlink(entry);
    entry->next = list->head;
    (list->head != nullptr ? list->head->prev : list->tail) = entry;
    list->head = entry;
    entry->list = list;
}

void CRecordCache::ejcache_movetoend(cacheentry* entry, cachelist* list) {
    vUnlink(entry);
    entry->prev = list->tail;
    (list->tail != nullptr ? list->tail->next : list->head) = entry;
    list->tail = entry;
    entry->list = list;
}

void CRecordCache::vToHeadOfOwnList(cacheentry* entry) { ejcache_movetostart(entry, entry->list); }

void CRecordCache::vEmpty(cacheentry* entry) {
    entry->file = EMPTY_FILE;
    entry->ref = 0;
    entry->loc = 0;
    entry->flags = 0;
    std::memset(entry->data, ERASED_BYTE, sizeof entry->data);
    entry->data[0] = 0;
}

// ---------------------------------------------------------------------------
// Start-up: the fast table from stream 0

// A template's place in its sub-file's group; places skipped before it
// stay empty.
void CRecordCache::vEnter(uint32_t file, uint16_t ref, uint16_t number, uint32_t address) {
    if (!bIsSubFile(file) || ref >= SUBFILE_TEMPLATES) return;
    TemplatePlace* group = aPlaces[wGroup(file)];
    uint16_t& count = awTemplates[wGroup(file)];
    for (; count < ref; ++count) group[count] = TemplatePlace{0xFFFF, 0};
    group[ref] = TemplatePlace{number, address};
    count = std::max<uint16_t>(count, static_cast<uint16_t>(ref + 1));
}

// Every record of stream 0: the sub-file byte of its header and the first
// two data bytes, the template number. Records of a number that is no
// sub-file are passed over.
uint8_t CRecordCache::uchScanTemplates(record* cur) {
    for (;;) {
        uint8_t number[2] = {0xFF, 0xFF};
        uint16_t length = sizeof number;
        uint8_t status = j.ejfile_readrec(cur, number, &length, 0);
        if (status != JOURNAL_DONE) return !gen.bTemplateScanChecked || status != EJ_END_OF_STREAM ? status : 0;
        if (bIsSubFile(cur->rectype))
            vEnter(cur->rectype, awTemplates[wGroup(cur->rectype)], wReadU16(number), cur->recaddr);
        status = j.ejfile_skiprec(cur);
        if (!gen.bTemplateScanChecked) continue;
        if (status == EJ_END_OF_STREAM) return JOURNAL_DONE;
        if (status != JOURNAL_DONE) return status;
    }
}

uint8_t CRecordCache::ejcache_init() {
    locked = cachelist{nullptr, nullptr};
    unlocked = cachelist{&aEntries[0], &aEntries[CACHE_ENTRIES - 1]};
    for (uint16_t i = 0; i < CACHE_ENTRIES; ++i) {
        cacheentry& e = aEntries[i];
        e.prev = i > 0 ? &aEntries[i - 1] : nullptr;
        e.next = i + 1 < CACHE_ENTRIES ? &aEntries[i + 1] : nullptr;
        e.list = &unlocked;
        vEmpty(&e);
    }
    pCurrent = nullptr;
    dwHitCount = dwMissCount = 0;
    std::memset(aPlaces, 0, sizeof aPlaces);
    std::memset(awTemplates, 0, sizeof awTemplates);
    record* cur = j.ejfile_open(FILE_TEMPLATES);
    const uint8_t status = uchScanTemplates(cur);
    j.ejfile_close(cur);
    return status;
}

// ---------------------------------------------------------------------------
// Entries

// The length and the data (as much as the entry holds).
void CRecordCache::vFill(cacheentry* entry, const uint8_t* data, uint16_t length) {
    std::memset(entry->data, ERASED_BYTE, sizeof entry->data);
    const uint16_t n = std::min(length, wCapacity(entry->file));
    if (bBlocks(entry->file))
        vWriteU16(entry->data, length);
    else
        entry->data[0] = static_cast<uint8_t>(n);
    if (data != nullptr) std::memcpy(entry->data + wPayload(entry->file), data, n);
}

cacheentry* CRecordCache::ejcache_new(uint32_t file, uint16_t ref, uint32_t address, uint8_t flags, uint16_t length,
                                      const uint8_t* data) {
    if (bIsSubFile(file) && awTemplates[wGroup(file)] <= ref) {
        const uint16_t number = data != nullptr && length >= 2 ? wReadU16(data) : 0xFFFF;
        vEnter(file, ref, number, address);
    }
    cacheentry* entry = unlocked.tail;
    if (entry == nullptr) return nullptr;
    entry->file = file;
    entry->ref = ref;
    entry->loc = address;
    entry->flags = flags;
    vFill(entry, data, data != nullptr ? length : 0);
    ejcache_movetostart(entry, (flags & LOCKING_FLAGS) == 0 ? &unlocked : &locked);
    return entry;
}

// Reads the entry's record from its address into its data.
uint8_t CRecordCache::uchLoad(cacheentry* entry) {
    record* cur = j.ejfile_open(entry->file);
    if (cur == nullptr) return JOURNAL_INTERNAL_ERROR;
    cur->recaddr = cur->curaddr = entry->loc;
    cur->rectype = READ_ANYWHERE;
    cur->error = JOURNAL_DONE;
    uint8_t bytes[CACHE_TEMPLATE_BYTES];
    uint16_t length = wCapacity(entry->file);
    const uint8_t status = j.ejfile_readrec(cur, bytes, &length, 0);
    j.ejfile_close(cur);
    if (status != JOURNAL_DONE) return status;
    vFill(entry, bytes, length);
    entry->flags &= static_cast<uint8_t>(~CACHE_NOT_READ);
    return JOURNAL_DONE;
}

// An entry found with its data not read yet is read before it is handed out.
cacheentry* CRecordCache::ejcache_findtype(uint32_t file, uint16_t number) {
    if (!bIsSubFile(file)) return nullptr;
    for (cacheentry& e : aEntries) {
        if (e.file != file || wTemplateNumber(e) != number) continue;
        if ((e.flags & CACHE_NOT_READ) && uchLoad(&e) != JOURNAL_DONE) return nullptr;
        vToHeadOfOwnList(&e);
        ++dwHitCount;
        return &e;
    }
    ++dwMissCount;
    const TemplatePlace* group = aPlaces[wGroup(file)];
    const uint16_t count = awTemplates[wGroup(file)];
    uint16_t ref = 0;
    while (ref < count && (group[ref].wNumber != number || group[ref].dwAddress == 0)) ++ref;
    if (ref == count) return nullptr;
    cacheentry* entry = ejcache_new(file, ref, group[ref].dwAddress, 0, 0, nullptr);
    if (entry == nullptr) return nullptr;
    if (uchLoad(entry) == JOURNAL_DONE) return entry;
    vEmpty(entry);
    ejcache_movetoend(entry, &unlocked);
    return nullptr;
}

cacheentry* CRecordCache::ejcache_findref(uint32_t file, uint16_t ref) {
    for (cacheentry& e : aEntries) {
        if (e.file != file || e.ref != ref) continue;
        vToHeadOfOwnList(&e);
        ++dwHitCount;
        return &e;
    }
    ++dwMissCount;
    const TemplatePlace* at = place(file, ref);
    if (at == nullptr) return nullptr;
    cacheentry* entry = ejcache_new(file, ref, at->dwAddress, CACHE_NOT_READ, 0, nullptr);
    if (entry != nullptr) vWriteU16(entry->data + 1, at->wNumber);
    return entry;
}

cacheentry* CRecordCache::ejcache_findloc(uint32_t address) {
    for (cacheentry& e : aEntries) {
        if (e.file == EMPTY_FILE || e.loc != address) continue;
        vToHeadOfOwnList(&e);
        return &e;
    }
    return nullptr;
}

// Entries whose data are not read yet hold nothing to compare.
cacheentry* CRecordCache::ejcache_finddata(uint32_t file, const uint8_t* data, uint16_t length, uint16_t skip) {
    const uint16_t n = std::min(length, CACHE_BLOCK_BYTES);
    for (cacheentry& e : aEntries) {
        if (e.file != file || (e.flags & CACHE_NOT_READ) || wDataLength(e) != length) continue;
        const uint8_t* stored = e.data + wPayload(file);
        if (skip < n && std::memcmp(stored + skip, data + skip, n - skip) != 0) continue;
        vToHeadOfOwnList(&e);
        return &e;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Flags and the current entry

void CRecordCache::ejcache_setflag(cacheentry* entry, uint8_t flags) {
    if (flags == 0) return;
    entry->flags |= flags;
    ejcache_movetostart(entry, &locked);
}

// An entry left with no locking flag goes back to the unlocked list: at its
// head, or at its tail (first to be reused) while its data are not read.
void CRecordCache::ejcache_clearflag(cacheentry* entry, uint8_t flags) {
    entry->flags &= static_cast<uint8_t>(~flags);
    if ((entry->flags & LOCKING_FLAGS) != 0) return;
    if (entry->flags & CACHE_NOT_READ)
        ejcache_movetoend(entry, &unlocked);
    else
        ejcache_movetostart(entry, &unlocked);
}

// Clears the flags on every locked entry, from the tail towards the head;
// an entry that keeps no locking flag leaves the locked list.
void CRecordCache::ejcache_clearflagall(uint8_t flags) {
    for (cacheentry* e = locked.tail; e != nullptr;) {
        cacheentry* before = e->prev;
        ejcache_clearflag(e, flags);
        e = before;
    }
}

uint8_t CRecordCache::ejcache_setcurrent(cacheentry* entry) {
    if (pCurrent != nullptr) ejcache_clearflag(pCurrent, CACHE_CURRENT);
    if (entry != nullptr) ejcache_setflag(entry, CACHE_CURRENT);
    pCurrent = entry;
    return JOURNAL_DONE;
}

cacheentry* CRecordCache::ejcache_getcurrent() {
    if (pCurrent == nullptr) return nullptr;
    if ((pCurrent->flags & CACHE_NOT_READ) && uchLoad(pCurrent) != JOURNAL_DONE) return nullptr;
    return pCurrent;
}

}  // namespace flashstore
