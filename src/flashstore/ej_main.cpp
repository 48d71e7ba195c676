// Store start-up and the whole-journal queries: ejmain_init brings the
// journal-side layers up over the image one after the other, and the
// queries answer the journal's size, status, format version and module id;
// the erase is always refused. The journal's templates, records and data
// blocks are compiled within this file (the .inc files included at its end).
#include <cstring>
#include <utility>

#include "flashstore/SectorSpare.h"
#include "flashstore/ZavroBios.h"

using namespace flashstore;

namespace {

constexpr uint32_t RESERVED_BLOCKS = 9;  // erase blocks kept back from the free space

}  // namespace

template <class Generation>
bool CZavroBios<Generation>::bNoDevice() const {
    return uchJournalStatus == JOURNAL_FLASH_MISSING || uchJournalStatus == JOURNAL_NO_DEVICE;
}

// A layer that fails leaves its status and no later layer starts; a full
// journal still comes up for reading.
template <class Generation>
uint8_t CZavroBios<Generation>::ejmain_init() {
    uchJournalStatus = JOURNAL_READY;
    uchDetail = 0;
    pRecordCursor = nullptr;
    uchRecordPendingFlag = 0;
    wDocumentKeyLength = KEY_LENGTH_UNKNOWN;
    rectypefound = false;
    ejhash_init();
    ejdep_init();
    uchJournalStatus = clsJournal.ejfile_init();
    if (uchJournalStatus != JOURNAL_DONE && uchJournalStatus != JOURNAL_FULL) return uchJournalStatus;
    const uint8_t cache = clsCache.ejcache_init();
    if (Generation::START_FAILURES_TAKEN && cache != JOURNAL_DONE) return uchJournalStatus = cache;
    const uint8_t index = clsIndex.ejindex_init();
    if (Generation::START_FAILURES_TAKEN && index != JOURNAL_DONE) {
        uchJournalStatus = index;
        if (index != JOURNAL_FULL) return uchJournalStatus;
    }
    if (index == JOURNAL_FULL) uchJournalStatus = JOURNAL_FULL;
    pRecordCursor = clsJournal.ejfile_open(FILE_RECORDS);
    return uchJournalStatus;
}

// Free space lies between the downward front of stream 192 and the upward
// front of streams 128 and 64 (the higher erase block and the higher
// in-block offset of their two ends), less nine erase blocks.
template <class Generation>
void CZavroBios<Generation>::journal_size(uint32_t* total, uint32_t* free) {
    *total = *free = 0;
    if (bNoDevice() || uchJournalStatus == JOURNAL_NOT_READY) return;
    const uint32_t blocksize = clsJournal.dwHeaderField(FORMAT_BLOCKSIZE);
    *total = clsJournal.dwHeaderField(FORMAT_BLOCKS) * (blocksize >> 10);
    if (uchJournalStatus != JOURNAL_READY) return;
    const uint32_t mask = clsJournal.dwBlockMask();
    const uint32_t a = clsJournal.dwStreamEnd(FILE_SHARED), b = clsJournal.dwStreamEnd(FILE_DATABLOCKS);
    uint32_t front = a;
    if (a < b) front = (front & mask) | (b & ~mask);
    if ((b & mask) > (front & mask)) front = (front & ~mask) | (b & mask);
    const int32_t distance = clsJournal.ejblock_transdiff(clsJournal.dwStreamEnd(FILE_RECORDS), front & ~mask);
    if (distance < 0) return;
    uint32_t d = static_cast<uint32_t>(distance);
    const uint32_t room = mask - (front & mask);
    if ((d & mask) > room) d = (d & ~mask) | room;
    const uint32_t reserve = RESERVED_BLOCKS * blocksize;
    *free = d > reserve ? (d - reserve) >> 10 : 0;
}

template <class Generation>
uint8_t CZavroBios<Generation>::journal_erase() {
    if (uchJournalStatus != JOURNAL_READY && uchJournalStatus != JOURNAL_FULL) return uchJournalStatus;
    uchDetail = DETAIL_ERASE_REFUSED;
    uchRecordPendingFlag = 0;
    return JOURNAL_INTERNAL_ERROR;
}

template <class Generation>
uint8_t CZavroBios<Generation>::journal_status(uint8_t mode) const {
    if (mode == 0) return uchJournalStatus;
    return bNoDevice() ? 1 : 0;
}

template <class Generation>
void CZavroBios<Generation>::journal_version(uint8_t* text) const {
    text[0] = 0;
    if (bNoDevice()) return;
    text[0] = '0';
    std::memcpy(text + 1, clsJournal.formatHeader(), FORMAT_VERSION_SIZE);
    text[1 + FORMAT_VERSION_SIZE] = 0;
}

template <class Generation>
void CZavroBios<Generation>::get_CF_ID(uint8_t* text) const {
    text[0] = 0;
    if (bNoDevice()) return;
    std::memcpy(text, clsJournal.formatHeader() + FORMAT_MODULE_ID, FORMAT_MODULE_ID_SIZE);
    text[FORMAT_MODULE_ID_SIZE] = 0;
}

// ---------------------------------------------------------------------------
// Journal state as the journal's parts below use it

template <class Generation>
uint8_t CZavroBios<Generation>::uchFail(uint8_t detail) {
    uchDetail = detail;
    return JOURNAL_INTERNAL_ERROR;
}

// A marker or the end of a stream met inside an operation: damage with the
// detail of the place (generation 3), or the status as it is (generation 2).
template <class Generation>
uint8_t CZavroBios<Generation>::uchDamage(uint8_t status, uint8_t detail) {
    if constexpr (Generation::DAMAGE_DETAILED)
        return uchFail(detail);
    else
        return status;
}

// The journal has no room: the index is marked full and the journal status
// becomes 2 (unless a failure is recorded already).
template <class Generation>
uint8_t CZavroBios<Generation>::uchJournalFull() {
    clsIndex.ejindex_markfull();
    fatal_error(JOURNAL_FULL);
    return JOURNAL_FULL;
}

// A failed index insertion: 2 (and, where the generation says so, 243)
// marks the journal full; the insertion's own code is answered.
template <class Generation>
uint8_t CZavroBios<Generation>::uchIndexFailure(uint8_t status, bool full243) {
    if (status == JOURNAL_FULL || (full243 && status == EJ_MODULE_FULL)) uchJournalFull();
    return status;
}

// A stream's cursor, reset; none (error detail 108) before the journal is up.
template <class Generation>
record* CZavroBios<Generation>::pOpenStream(uint32_t stream) {
    record* cur = bReadable() ? clsJournal.ejfile_open(stream) : nullptr;
    if (cur == nullptr) uchDetail = DETAIL_STREAM_NOT_OPENED;
    return cur;
}

template <class Generation>
void CZavroBios<Generation>::vRaiseHighWaterTo(uint32_t address) {
    if constexpr (Generation::HAS_DATA_HIGH_WATER) vRaiseDataHighWater(address);
}

// The journal proper, compiled here so that each generation is instantiated
// once for all its parts.
#include "flashstore/ej_template.inc"
#include "flashstore/ej_dep.inc"
#include "flashstore/ej_record.inc"
#include "flashstore/ej_data.inc"

template class CZavroBios<GenerationII>;
template class CZavroBios<GenerationIII>;
