// The journal's records, templates and data blocks over an image whose
// sectors come from the input: a 4-byte head (bit 0 of its first byte: the
// generation, 0 the third and 1 the second; the next three bytes a document
// key), then records of a u32 slot number (little-endian; bit 31 keeps the
// slot's codes as given, otherwise they are computed afresh so that the
// content is read) and the 528-byte slot. The seeds are journals written
// by the journal builder, one record per slot they hold. The store starts
// on that image, then counts and looks up templates, walks every record
// (peeking, retrieving, skipping), searches keys, steps back document by
// document and reads every data block and shared structure it met.
//   Properties: every status belongs to its operation's vocabulary, every
//   walk ends, and nothing is written to the file (read-only image).
#include <cstdint>
#include <cstring>
#include <sys/stat.h>
#include <type_traits>

#include "crypto/clock.h"
#include "flash_image_fuzz.h"
#include "flashstore/FlashStatus.h"
#include "fuzz_check.h"

using namespace flashstore;

namespace {

constexpr size_t HEAD_BYTES = 4;
constexpr size_t RECORD_BYTES = 4 + SLOT_SIZE;
constexpr uint32_t KEEP_CODES = 0x80000000;
constexpr uint32_t SECTORS_PER_BLOCK = 256;
constexpr uint32_t WALK_LIMIT = 20000;
constexpr uint16_t BLOCK_READS = 80;
constexpr uint16_t RECORD_ROOM = 600;
constexpr uint16_t BLOCK_ROOM = 16000;

template <class Store>
struct Run {
    Store& store;
    bool bRaw;  // generation 2 answers markers and ends met inside an operation as they are

    // Failures any reading operation may pass up: an uncorrectable sector,
    // damage (138), and for generation 2 a marker or end met inside.
    bool bFailure(uint8_t s) const {
        return s == EJ_UNCORRECTABLE || s == JOURNAL_INTERNAL_ERROR ||
               (bRaw && (s == EJ_MARKER || s == EJ_END_OF_STREAM));
    }
    bool bOneOf(uint8_t s, std::initializer_list<uint8_t> allowed) const {
        for (uint8_t a : allowed)
            if (s == a) return true;
        return bFailure(s);
    }

    void vTemplates() {
        for (uint8_t kind = 0; kind <= 6; ++kind) {
            uint16_t count = 0;
            FUZZ_CHECK(bOneOf(store.num_registered_templates(kind, &count), {0, 4}));
            uint8_t t[TEMPLATE_MAX_BYTES];
            for (uint16_t number : {0, 1, 100, 200, 300, 0xFFFF})
                FUZZ_CHECK(bOneOf(store.get_registered_template(t, kind, number), {0, 1}));
        }
    }

    // Reads the record at the walk (retrieving it or skipping it); false at
    // the end of the walk.
    bool bStep(bool retrieve, uint32_t* nodes) {
        uint16_t number = 0;
        uint8_t kind = 0;
        const uint8_t type = store.get_next_record_type(&number, &kind);
        FUZZ_CHECK(bOneOf(type, {0, 1, 3}));
        if (type == 0) FUZZ_CHECK(kind <= 5);
        if (type != 0 || !retrieve) {
            const uint8_t skipped = store.goto_next_record();
            FUZZ_CHECK(bOneOf(skipped, {0, 1, 2}));
            return skipped == 0;
        }
        static uint8_t buffer[RECORD_ROOM];
        const uint8_t r = store.retrieve_next_record(buffer, (number & 1) ? 7 : RECORD_ROOM);
        FUZZ_CHECK(bOneOf(r, {0, 1, 2, 3}));
        if (kind == 1) vItem(nodes);
        return r == 0 || r == 3;
    }

    void vItem(uint32_t* nodes) {
        if constexpr (std::is_same<Store, CZavroBiosHIII>::value) {
            uint8_t bytes[SHARED_BYTES];
            uint16_t length = 0;
            if (++*nodes < 64)
                FUZZ_CHECK(bOneOf(store.get_item_data(store.get_item_node(), bytes, &length), {0, EJ_END_OF_STREAM}));
        }
    }

    bool bWalk() {
        FUZZ_CHECK(store.reset_to_first_record() == 0);
        uint32_t nodes = 0;
        for (uint32_t step = 0; step < WALK_LIMIT; ++step)
            if (!bStep(step % 2 == 0, &nodes)) return true;
        return false;
    }

    void vSearch(const uint8_t key[3]) {
        FUZZ_CHECK(bOneOf(store.search_for_record(key), {0, 1, 2}));
        uint32_t nodes = 0;
        for (int i = 0; i < 4 && bStep(true, &nodes); ++i) {
        }
        FUZZ_CHECK(bOneOf(store.search_for_record_config(key, 1), {0, 1, 2}));
    }

    bool bBack() {
        const uint8_t last = store.reset_to_last_record();
        FUZZ_CHECK(bOneOf(last, {0, 2}));
        if (last != 0) return true;
        for (uint32_t step = 0; step < WALK_LIMIT; ++step) {
            const uint8_t r = store.scan_to_previous_transaction();
            FUZZ_CHECK(bOneOf(r, {0, 2}));
            if (r != 0) return true;
        }
        return false;
    }

    void vBlocks() {
        static uint8_t buffer[BLOCK_ROOM];
        const uint16_t count = store.journal().ejfile_gettotrec(FILE_DATABLOCKS);
        for (uint32_t n = 0; n <= count + 1u && n < BLOCK_READS; ++n) {
            uint16_t length = 0;
            FUZZ_CHECK(
                bOneOf(store.decompress_data_block(static_cast<uint16_t>(n), buffer, BLOCK_ROOM, &length), {0, 1, 2}));
        }
        uint16_t number = 0;
        FUZZ_CHECK(bOneOf(store.query_data_block(buffer, 8, &number), {1}));
    }
};

template <class Store>
void vRun(const uint8_t* data, size_t size, uint32_t chipSlots) {
    Store store;
    store.NAND_SetMFDFile(fuzzimage::emptyImagePath(), ImageMode::ReadOnly);
    store.ejhash_init();
    for (size_t at = HEAD_BYTES; at + RECORD_BYTES <= size; at += RECORD_BYTES) {
        uint32_t slotNumber = 0;
        std::memcpy(&slotNumber, data + at, 4);
        uint8_t slot[SLOT_SIZE];
        std::memcpy(slot, data + at + 4, SLOT_SIZE);
        if ((slotNumber & KEEP_CODES) == 0) store.journal().ejflash_eccwrite(slot);
        fuzzimage::vPlace(store, (slotNumber & ~KEEP_CODES) % chipSlots, slot, SLOT_SIZE);
    }
    CLK_Set_Now(fuzzimage::tFixedClock);
    const uint8_t started = store.ejmain_init();
    if (started == JOURNAL_DONE || started == JOURNAL_FULL) {
        Run<Store> run{store, std::is_same<Store, CZavroBiosHII>::value};
        run.vTemplates();
        FUZZ_CHECK(run.bWalk());
        const uint8_t keys[][3] = {{data[1], data[2], data[3]}, {0, 0, 0}, {0, 0, 1}, {0x7F, 0xFF, 0xFF}};
        for (const auto& key : keys) run.vSearch(key);
        FUZZ_CHECK(run.bBack());
        run.vBlocks();
    }
    store.NAND_CloseMFDFile();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < HEAD_BYTES) return 0;
    if (data[0] & 1)
        vRun<CZavroBiosHII>(data, size, 1024 * SECTORS_PER_BLOCK);
    else
        vRun<CZavroBiosHIII>(data, size, 4096 * SECTORS_PER_BLOCK);
    struct stat st;
    FUZZ_CHECK(stat(fuzzimage::emptyImagePath(), &st) == 0 && st.st_size == 0);
    return 0;
}
