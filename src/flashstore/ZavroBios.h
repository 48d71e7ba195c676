// The journal flash store of the second- and third-generation journal
// boards: one object holding what the journal module keeps, the journal
// side's state and hashes, its layers (CJournalSide: flash link, block layer,
// streams; CRecordCache; CJournalIndex) and the flash module they drive.
// CZavroBiosHII serves generation 2 and CZavroBiosHIII generation 3; they
// are the one class template over a generation trait, which says what the
// generations differ in.
//
// Per journal image: NAND_SetMFDFile, ejmain_init (which brings every layer
// up, formatting a blank image and closing an unfinished document on the
// way), the reading operations, NAND_CloseMFDFile. ejmain_init may run again
// on the same open image; it writes nothing a previous start wrote.
//
// The journal side reaches the module only through ejflash_command and reads
// data back with ejflash_readdatafast. Statuses are unsigned bytes, 0 for
// success; 138 comes with an `error detail` (FlashStatus.h).
#pragma once

#include <cstdint>
#include <type_traits>

#include "flashstore/FlashModule.h"
#include "flashstore/FlashStatus.h"
#include "flashstore/JournalIndex.h"
#include "flashstore/JournalSide.h"
#include "flashstore/RecordCache.h"
#include "flashstore/ej_hash.h"

namespace flashstore {

// A member that a generation does not have.
struct NoMember {};

}  // namespace flashstore

// Generation 2: the chip table without the rows 0xEC 0xDA and 0xEC 0xDC, a
// chip that always reports 0xF1, no data high-water address; a corrected
// read keeps 253 whatever the repair request gives, failed reads of the
// block tables at start-up are not returned, and there are no reads of runs
// of sectors. Its start-up ignores a failed record cache and takes over of
// the index's start only a full journal.
struct GenerationII {
    static const flashstore::ModuleGeneration MODULE;
    static const flashstore::JournalGeneration JOURNAL;
    static constexpr bool HAS_DATA_HIGH_WATER = false;
    static constexpr bool HAS_RUN_READS = false;
    static constexpr bool START_FAILURES_TAKEN = false;
};

// Generation 3: the full chip table, identification by the select flags
// (select EC DC is set at open), the data high-water address.
struct GenerationIII {
    static const flashstore::ModuleGeneration MODULE;
    static const flashstore::JournalGeneration JOURNAL;
    static constexpr bool HAS_DATA_HIGH_WATER = true;
    static constexpr bool HAS_RUN_READS = true;
    static constexpr bool START_FAILURES_TAKEN = true;
};

template <class Generation>
class CZavroBios {
public:
    CZavroBios()
        : clsCache(clsJournal, Generation::JOURNAL),
          clsJournal(clsModule, uchDetail, hashtab, Generation::JOURNAL),
          clsIndex(clsJournal, uchDetail, pHighWater(), Generation::JOURNAL),
          clsModule(Generation::MODULE) {}
    CZavroBios(const CZavroBios&) = delete;
    CZavroBios& operator=(const CZavroBios&) = delete;

    // ----- journal state
    uint8_t check_existence() const { return uchJournalStatus; }
    // Records a fatal condition: 0 does nothing, and a status with bit 7 set
    // (a start-up failure or internal error) is never replaced.
    void fatal_error(uint8_t code) {
        if (code == 0 || (uchJournalStatus & flashstore::JOURNAL_FAILED_BIT)) return;
        uchJournalStatus = code;
    }
    uint8_t uchErrorDetail() const { return uchDetail; }
    uint8_t uchRecordPending() const { return uchRecordPendingFlag; }
    uint16_t wKeyLength() const { return wDocumentKeyLength; }
    flashstore::record* recordCursor() const { return pRecordCursor; }
    // The highest end address that streams 128 and 64 reached, stamped on
    // every index section; raised before each index insertion.
    template <class G = Generation, std::enable_if_t<G::HAS_DATA_HIGH_WATER, int> = 0>
    uint32_t dwDataHighWater() const { return dwHighWater; }
    template <class G = Generation, std::enable_if_t<G::HAS_DATA_HIGH_WATER, int> = 0>
    void vRaiseDataHighWater(uint32_t address) {
        if (address > dwHighWater) dwHighWater = address;
    }

    // ----- start-up and whole-journal queries (ej_main)
    // Brings the journal side up over the image: the hashes, the streams
    // (formatting a blank image), the record cache, the index; the result
    // is the new `journal status`.
    uint8_t ejmain_init();
    // Total and free kilobytes of the journal.
    void journal_size(uint32_t* total, uint32_t* free);
    // Refuses: the store never erases a journal (138 with `error detail` 109).
    uint8_t journal_erase();
    // Mode 0: `journal status`; otherwise 1 when there is no journal device.
    uint8_t journal_status(uint8_t mode) const;
    // '0' and the format version text (6 bytes with the NUL), or "" without a device.
    void journal_version(uint8_t* text) const;
    // The 16-character module id and a NUL, or "" without a device.
    void get_CF_ID(uint8_t* text) const;

    // ----- journal hashes
    void ejhash_init() { flashstore::ejhash_build(hashtab); }
    uint8_t ejhash_hash(const uint8_t* data, int n) const { return flashstore::ejhash_hash(hashtab, data, n); }
    uint16_t ejhash_hash16(const uint8_t* data, int n) const { return flashstore::ejhash_hash16(hashtab, data, n); }
    const uint8_t* hashTable() const { return hashtab; }

    // ----- journal image
    // Sets the image of the next start. Read-only mode keeps every write in
    // memory, so that a caller's file is never changed.
    bool NAND_SetMFDFile(const char* path, flashstore::ImageMode mode = flashstore::ImageMode::CreateIfMissing) {
        return clsModule.NAND_SetMFDFile(path, mode);
    }
    int NAND_CloseMFDFile() { return clsModule.NAND_CloseMFDFile(); }

    // ----- the flash link's one call into the module
    // Hands one module command to the module: 0, or 138 for a number that
    // names no command (nothing runs) and for a failure of the image file on
    // the host (`error detail` 30). The time-limit word is not used.
    uint8_t ejflash_command(uint8_t number, const uint8_t* request, uint16_t length, uint32_t timelimit,
                            uint8_t* reply) {
        return clsJournal.ejflash_command(number, request, length, timelimit, reply);
    }
    // Copies bytes from the module's current read address.
    uint8_t ejflash_readdatafast(uint8_t* destination, uint16_t length) {
        return clsJournal.ejflash_readdatafast(destination, length);
    }
    // Raw sector reads, as the electronic journal reader makes them.
    uint8_t ejflash_readsection(uint32_t address, uint8_t* buffer) {
        return clsJournal.ejflash_readsection(address, buffer);
    }
    template <class G = Generation, std::enable_if_t<G::HAS_RUN_READS, int> = 0>
    uint8_t ejflash_readsection_large(uint32_t address, uint8_t* buffer, uint32_t count) {
        return clsJournal.ejflash_readsection_large(address, buffer, count);
    }
    template <class G = Generation, std::enable_if_t<G::HAS_RUN_READS, int> = 0>
    uint8_t ejflash_readsection_skip(uint32_t address, uint8_t* buffer, uint32_t count, uint32_t* start) {
        return clsJournal.ejflash_readsection_skip(address, buffer, count, start);
    }

    // ----- the journal side's layers
    flashstore::CJournalSide& journal() { return clsJournal; }
    const flashstore::CJournalSide& journal() const { return clsJournal; }
    flashstore::CFlashModule& module() { return clsModule; }
    const flashstore::CFlashModule& module() const { return clsModule; }
    flashstore::CJournalIndex& index() { return clsIndex; }
    const flashstore::CJournalIndex& index() const { return clsIndex; }
    flashstore::CRecordCache& cache() { return clsCache; }
    const flashstore::CRecordCache& cache() const { return clsCache; }
    template <class G = Generation, std::enable_if_t<G::HAS_DATA_HIGH_WATER, int> = 0>
    uint8_t ejindex_erase() {
        return clsIndex.ejindex_erase();
    }

private:
    using HighWater = std::conditional_t<Generation::HAS_DATA_HIGH_WATER, uint32_t, flashstore::NoMember>;

    uint32_t* pHighWater() {
        if constexpr (Generation::HAS_DATA_HIGH_WATER)
            return &dwHighWater;
        else
            return nullptr;
    }
    bool bNoDevice() const;

    // journal state
    uint8_t uchJournalStatus = flashstore::JOURNAL_NOT_READY;
    uint16_t wDocumentKeyLength = flashstore::KEY_LENGTH_UNKNOWN;
    flashstore::record* pRecordCursor = nullptr;
    uint8_t uchRecordPendingFlag = 0;  // `record pending`
    uint8_t uchDetail = 0;             // `error detail`
    HighWater dwHighWater{};           // `data high-water address`
    // record cache
    flashstore::CRecordCache clsCache;
    // format header copy, stream layer, block layer, flash link
    flashstore::CJournalSide clsJournal;
    // index tree
    flashstore::CJournalIndex clsIndex;
    // hash table
    uint8_t hashtab[flashstore::HASH_TABLE_SIZE] = {};
    // module side
    flashstore::CFlashModule clsModule;
};

using CZavroBiosHII = CZavroBios<GenerationII>;
using CZavroBiosHIII = CZavroBios<GenerationIII>;
