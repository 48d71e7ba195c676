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
// Above the layers the store keeps the journal proper: record templates
// (registered, selected, looked up), records stored with only their
// variable fields and their shared structures stored once (ej_dep,
// ej_record), the walk of the documents of stream 192 and the data blocks
// of stream 64 (ej_data). Where the journal reader's view of these
// operations words them otherwise, the store does as follows:
//   - register_template answers 1 when it has stored the template now and 0
//     when an identical one was stored already (both are success);
//   - compress_data_structure takes the record image and a close flag (a
//     non-zero flag ends the transaction with a closing marker); the record
//     is written in the current template, which register_template or
//     select_template chose;
//   - error detail 108 means that a stream was asked for before the journal
//     was brought up (get_item_data and the data-block search check no
//     journal status of their own);
//   - reset_to_first_record and reset_to_last_record answer a status (0,
//     the journal status when it allows no reading, 2 when no document was
//     found going back, or the failure that stopped the walk);
//   - retrieve_next_record refuses a null buffer with 4 and moves nothing.
// Every template read back from the flash is checked (field count, lengths,
// kind sums, flags) before it is used; one that fails counts as not
// registered. A data block whose stored number is not the one asked for is
// damaged (138 with error detail 111).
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
#include "flashstore/TemplateLayout.h"
#include "flashstore/ej_hash.h"

namespace flashstore {

// A member that a generation does not have.
struct NoMember {};

constexpr uint16_t DOCUMENT_KEY_BYTES = 3;      // the keys the journal reader searches with
constexpr uint16_t DATA_BLOCK_MAX_TEXT = 15862; // the longest text of a data block

// What the template scan carries between its steps.
struct TemplateScan {
    const uint8_t* candidate = nullptr;  // the template compared (and registered)
    uint16_t wanted = 0;                 // the template number or reference looked for
    uint16_t found = 0;                  // the number of the stored template compared last
    uint8_t* out = nullptr;              // where the template read is copied (may be null)
};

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
    // Templates of kind 1 may be as long as the others.
    static constexpr uint16_t KIND1_TOTAL = flashstore::VARIABLE_TOTAL_LIMIT;
    // A marker or the end of a stream met inside an operation is answered
    // as it is (254, 255), and a template scan goes on over a failed skip.
    static constexpr bool DAMAGE_DETAILED = false;
    // Only an index that answers 2 marks the journal full.
    static constexpr bool INDEX_243_MARKS_FULL = false;
    static constexpr bool HAS_ITEM_NODE = false;
};

// Generation 3: the full chip table, identification by the select flags
// (select EC DC is set at open), the data high-water address.
struct GenerationIII {
    static const flashstore::ModuleGeneration MODULE;
    static const flashstore::JournalGeneration JOURNAL;
    static constexpr bool HAS_DATA_HIGH_WATER = true;
    static constexpr bool HAS_RUN_READS = true;
    static constexpr bool START_FAILURES_TAKEN = true;
    static constexpr uint16_t KIND1_TOTAL = flashstore::KIND1_TOTAL_LIMIT;
    // A marker or the end of a stream met inside an operation is damage:
    // 138 with the error detail of the place.
    static constexpr bool DAMAGE_DETAILED = true;
    static constexpr bool INDEX_243_MARKS_FULL = true;
    static constexpr bool HAS_ITEM_NODE = true;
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
    // Whether the journal can be read (ready, or full).
    bool bReadable() const {
        return uchJournalStatus == flashstore::JOURNAL_READY || uchJournalStatus == flashstore::JOURNAL_FULL;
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

    // ----- record templates (ej_template)
    // 0 valid, 4 invalid; a null template checks the kind only.
    uint8_t validate_template(const uint8_t* t, uint8_t kind) const;
    // The primary sub-file of a template number (255 for a kind above 5);
    // the alternate (255 for kinds 3 to 5, which have none) and whether the
    // primary is full, which is when the alternate takes new templates.
    uint32_t template_to_file(uint8_t kind, uint16_t number, uint32_t* alternate, bool* full) const;
    static uint8_t file_to_template(uint32_t file) { return flashstore::uchKindOfFile(file); }
    // 0 an identical template is stored, 1 stored now, 2 journal full, 3
    // sub-file full, 4 invalid or the number taken by other fields.
    uint8_t register_template(const uint8_t* t, uint8_t kind);
    // Like register_template, but a stored template with the same fields
    // under any number counts as this one: 0 with its number.
    uint8_t register_template_alt(const uint8_t* t, uint8_t kind, uint16_t* number);
    uint8_t num_registered_templates(uint8_t kind, uint16_t* count);
    // 0 found (copied when a buffer of 252 bytes is given, made current), 1 not.
    uint8_t get_registered_template(uint8_t* buffer, uint8_t kind, uint16_t number);
    uint8_t select_template(uint16_t number, uint8_t kind) { return get_registered_template(nullptr, kind, number); }
    // The number of a stored template with these fields: 0, 1 none, 4 invalid.
    uint8_t get_record_type(const uint8_t* t, uint8_t kind, uint16_t* number);

    // The template scan: the comparison step over each template of the
    // sub-file, oldest first, until it says anything but 127; then the
    // finishing step, when there is one.
    using CompareStep = uint8_t (CZavroBios::*)(flashstore::record* cur, flashstore::TemplateScan& scan);
    using FinishStep = uint8_t (CZavroBios::*)(flashstore::record* cur, uint8_t r, flashstore::TemplateScan& scan);
    uint8_t scan_file(uint32_t file, CompareStep compare, flashstore::TemplateScan& scan, FinishStep finish);
    uint8_t compare_fulltemplate(flashstore::record* cur, flashstore::TemplateScan& scan);
    uint8_t compare_templateonly(flashstore::record* cur, flashstore::TemplateScan& scan);
    uint8_t compare_rectypeonly(flashstore::record* cur, flashstore::TemplateScan& scan);
    uint8_t compare_refnum(flashstore::record* cur, flashstore::TemplateScan& scan);
    uint8_t finish_regtemplate(flashstore::record* cur, uint8_t r, flashstore::TemplateScan& scan);
    uint8_t finish_gettemplate(flashstore::record* cur, uint8_t r, flashstore::TemplateScan& scan);

    // ----- dependent records (ej_dep)
    void ejdep_init() {}
    uint8_t ejdep_mode(uint8_t) { return flashstore::JOURNAL_DONE; }
    // Appends a record in the entry's template: its reference, the shared
    // structure's address (kind 1), its variable fields, texts cut after
    // their 0 byte; with close set a closing marker follows.
    uint8_t ejdep_cmpwrite(const flashstore::cacheentry* t, flashstore::record* cur, const uint8_t* image,
                           uint32_t address, uint8_t close);
    // Reads (store set) or steps over the variable fields into their places;
    // *size: in, the room; out, the template's full record size. 246 when the
    // room is shorter than the record.
    uint8_t ejdep_readpartial(flashstore::record* cur, const uint8_t* templaten, uint8_t* buffer, uint16_t* size,
                              uint8_t store);
    // The rest of a record whose reference was read: the shared structure's
    // address (kind 1), then the variable fields.
    uint8_t ejdep_cmpread(const flashstore::cacheentry* t, flashstore::record* cur, uint8_t* buffer, uint16_t room,
                          uint32_t* address);
    // The full record size of the template of the record read last.
    uint16_t wLastRecordBytes() const { return wLastRecord; }

    // ----- record access (ej_record)
    // Writes one record in the current template (null buffer: only a closing
    // marker when close is set): 0, 1 no current template, 2 journal full.
    uint8_t compress_data_structure(const uint8_t* buffer, uint8_t close);
    // Puts the walk on the document of the key (the last of several): 0
    // found, 1 not in the journal (on the document before it), 2 no document
    // or the key before the first, 4 bad mode. The key holds keyBytes bytes;
    // a journal whose keys are longer is not searched (138, detail 104).
    uint8_t search_for_record(const uint8_t* key) { return search_for_record_config(key, 0); }
    uint8_t search_for_record_config(const uint8_t* key, uint16_t mode,
                                     uint16_t keyBytes = flashstore::DOCUMENT_KEY_BYTES);
    uint8_t search_for_record_at(const uint8_t* key, uint16_t k, uint32_t* address, uint16_t mode);
    uint8_t search_for_record_following(const uint8_t* key, uint16_t k, uint32_t* address, uint16_t mode);
    uint8_t reset_to_first_record();
    uint8_t reset_to_last_record();
    // Peeks the record at the walk: 0, 1 end of journal, 3 template not registered.
    uint8_t get_next_record_type(uint16_t* number, uint8_t* kind);
    uint8_t get_next_record_template(uint8_t* t, uint16_t* number, uint8_t* kind);
    // Copies the peeked record's fields at their places and steps past it:
    // 0, 1 end, 2 no current template, 3 cut at the buffer's length, 4 no buffer.
    uint8_t retrieve_next_record(uint8_t* buffer, uint16_t length);
    uint8_t goto_next_record();
    uint8_t scan_to_previous_transaction();
    template <class G = Generation, std::enable_if_t<G::HAS_ITEM_NODE, int> = 0>
    uint32_t get_item_node() const {
        return dwItemNode;
    }
    template <class G = Generation, std::enable_if_t<G::HAS_ITEM_NODE, int> = 0>
    uint8_t get_item_data(uint32_t address, uint8_t* buffer, uint16_t* length) {
        return uchItemData(address, buffer, length);
    }

    // ----- data blocks (ej_data)
    uint8_t data_block_search(const uint8_t* text, uint16_t length, uint16_t* hash, uint16_t* number);
    // 1 with the number (0: not stored), or a status of 128 and above.
    uint8_t query_data_block(const uint8_t* text, uint16_t length, uint16_t* number);
    // 0 stored, or stored already (number out); 1 length 0 or above 15,862,
    // or a text so long that its record cannot go out in one write (32
    // sectors or more) from where the stream ends; 2 journal full.
    uint8_t compress_data_block(const uint8_t* text, uint16_t length, uint8_t unused, uint16_t* number);
    // 0, 1 cut at the buffer's length, 2 no such block, 4 no buffer.
    uint8_t decompress_data_block(uint16_t number, uint8_t* buffer, uint16_t size, uint16_t* length);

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
    using ItemNode = std::conditional_t<Generation::HAS_ITEM_NODE, uint32_t, flashstore::NoMember>;
    // Where a step back over the journal stopped.
    enum class BackStage : uint8_t { Boundary, Marker, FirstRecord };
    struct BackStep {
        uint8_t status;
        BackStage stage;
    };

    uint32_t* pHighWater() {
        if constexpr (Generation::HAS_DATA_HIGH_WATER)
            return &dwHighWater;
        else
            return nullptr;
    }
    bool bNoDevice() const;
    // journal state
    uint8_t uchFail(uint8_t detail);
    uint8_t uchDamage(uint8_t status, uint8_t detail);
    uint8_t uchJournalFull();
    uint8_t uchIndexFailure(uint8_t status, bool full243);
    flashstore::record* pOpenStream(uint32_t stream);
    void vRaiseHighWaterTo(uint32_t address);
    // templates
    bool bTemplateSound(const uint8_t* t, uint16_t length, uint8_t kind) const;
    bool bStoredTemplateSound(const flashstore::cacheentry* entry) const;
    flashstore::cacheentry* pFindByNumber(uint32_t primary, uint32_t alternate, bool full, uint16_t number);
    flashstore::cacheentry* pFindByLayout(uint32_t primary, uint32_t alternate, const uint8_t* t);
    flashstore::cacheentry* pCurrentTemplate();
    uint8_t uchScanFailure(uint8_t status);
    uint8_t uchCompareDescriptors(flashstore::record* cur, const uint8_t* t, uint8_t differ);
    uint8_t uchRegisterByLayout(uint32_t look, uint32_t into, flashstore::TemplateScan& scan);
    // record access
    void vPutCursor(flashstore::record* cur, uint32_t address) const;
    bool bEarlier(uint32_t a, uint32_t b) const;
    bool bDocumentStart() const;
    uint8_t uchReadReference(uint8_t* reference);
    uint8_t uchReadReferencePastMarkers(uint8_t* reference);
    uint8_t uchCompareKey(const uint8_t* key, uint16_t k, uint16_t mode);
    BackStep stepBack(bool readReference);
    uint16_t wAssembleShared(const uint8_t* t, const uint8_t* image);
    uint8_t uchFindShared(uint16_t key, uint16_t n, uint32_t* address, bool* found);
    uint8_t uchStoreShared(const uint8_t* t, const uint8_t* image, uint32_t* address);
    void vSetItemNode(uint32_t address);
    uint8_t uchKeyLength();
    uint8_t uchFirstDocument();
    uint8_t uchFoundAt(const uint8_t* key, uint16_t k, uint32_t address, uint16_t mode);
    uint8_t uchLastDocument(const uint8_t* key, uint16_t k, uint16_t mode, uint32_t* high, bool* decided);
    uint8_t uchHalve(const uint8_t* key, uint16_t k, uint16_t mode, uint32_t* low, uint32_t* high, bool* decided);
    uint8_t uchWalkBack(const uint8_t* key, uint16_t k, uint16_t mode, uint32_t low, uint32_t high);
    uint8_t uchReadShared(uint32_t address);
    bool bCopyShared(const uint8_t* t, uint8_t* buffer, uint16_t length) const;
    uint8_t uchItemData(uint32_t address, uint8_t* buffer, uint16_t* length);
    // data blocks
    uint8_t uchCandidateBlock(flashstore::record* cur, uint32_t address, const uint8_t* text, uint16_t length,
                              uint16_t* number);
    uint8_t uchWriteBlock(const uint8_t* text, uint16_t length, uint16_t key, uint16_t* number);

    // journal state
    uint8_t uchJournalStatus = flashstore::JOURNAL_NOT_READY;
    uint16_t wDocumentKeyLength = flashstore::KEY_LENGTH_UNKNOWN;
    flashstore::record* pRecordCursor = nullptr;
    uint8_t uchRecordPendingFlag = 0;  // `record pending`
    uint8_t uchDetail = 0;             // `error detail`
    HighWater dwHighWater{};           // `data high-water address`
    // record assembly
    uint8_t auchShared[flashstore::SHARED_BYTES] = {};  // `shared-structure buffer`
    ItemNode dwItemNode{};                             // `item node`
    // record cache
    flashstore::CRecordCache clsCache;
    // format header copy, stream layer, block layer, flash link
    flashstore::CJournalSide clsJournal;
    // dependent-record work area
    uint8_t dep_lengths[flashstore::TEMPLATE_MAX_FIELDS] = {};
    uint16_t wLastRecord = 0;
    // template scan: a stored template with the candidate's number was met
    bool rectypefound = false;
    // index tree
    flashstore::CJournalIndex clsIndex;
    // hash table
    uint8_t hashtab[flashstore::HASH_TABLE_SIZE] = {};
    // module side
    flashstore::CFlashModule clsModule;
};

using CZavroBiosHII = CZavroBios<GenerationII>;
using CZavroBiosHIII = CZavroBios<GenerationIII>;
