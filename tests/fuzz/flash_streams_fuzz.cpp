// The journal streams of a formatted image whose stream blocks come from the
// input. A blank image is formatted (its four streams created); then the
// input, as records of one place byte and a 528-byte slot, overwrites
// sectors of the streams: place bits 0..1 name the stream by its code, bits
// 2..4 the sector (0 the stream's temp sector in the module, 1..5 the first
// five sectors of its first stream block, 6 that block's trailer sector, 7
// the first sector of its second block), and bit 7 keeps the slot's codes as
// given (otherwise they are computed afresh, so that the content is read).
// The store then starts again, recovering the streams, and every stream is
// walked record by record, stepped back, skipped to its data blocks and
// compared.
//   Properties: every status belongs to the vocabulary of its operation,
//   every walk ends, and nothing is written to the file (read-only image).
#include <cstdint>
#include <cstring>
#include <sys/stat.h>

#include "crypto/clock.h"
#include "flash_image_fuzz.h"
#include "flashstore/FlashStatus.h"
#include "fuzz_check.h"

using namespace flashstore;

namespace {

constexpr size_t RECORD_BYTES = 1 + SLOT_SIZE;
constexpr uint32_t SECTORS_PER_BLOCK = 256;
constexpr uint32_t WALK_LIMIT = 20000;
constexpr uint8_t KEEP_CODES = 0x80;
const uint32_t kStreams[STREAM_CODES] = {FILE_TEMPLATES, FILE_DATABLOCKS, FILE_SHARED, FILE_RECORDS};

// What a read of the streams may answer: done, a marker, the end, a failed
// or uncorrectable sector, an internal error.
bool bReadStatus(uint8_t s) {
    return s == JOURNAL_DONE || s == EJ_MARKER || s == EJ_END_OF_STREAM || s == EJ_UNCORRECTABLE ||
           s == JOURNAL_INTERNAL_ERROR;
}

bool bCompareStatus(uint8_t s) {
    return bReadStatus(s) || s == EJ_OTHER_RECORD || s == EJ_DATA_GREATER || s == EJ_DATA_SMALLER;
}

// The slot number of a place of a stream.
uint32_t dwPlace(CZavroBiosHIII& store, uint8_t place) {
    const uint8_t code = place & 0x03;
    const uint32_t which = (place >> 2) & 0x07;
    if (which == 0) return store.module().primaryEntry(code).block * SECTORS_PER_BLOCK;
    const uint32_t first = store.journal().dwStreamStart(kStreams[code]) / SECTOR_DATA;
    if (which <= 5) return first + which - 1;
    return which == 6 ? first + 31 : first + 32;
}

// Reads every record of a stream from its start; false when the walk does
// not end within the limit.
bool bWalk(CJournalSide& j, uint32_t stream) {
    record* r = j.ejfile_open(stream);
    uint8_t data[600];
    for (uint32_t step = 0; step < WALK_LIMIT; ++step) {
        uint16_t length = 0;
        uint8_t s = j.ejfile_readrec(r, nullptr, &length, 0);
        FUZZ_CHECK(bReadStatus(s));
        if (s == EJ_MARKER) {
            s = j.ejfile_skiprec(r);
            FUZZ_CHECK(bReadStatus(s));
            if (s == EJ_MARKER) continue;
        }
        if (s != JOURNAL_DONE) return true;
        length = r->remaining < sizeof data ? r->remaining : sizeof data;
        s = j.ejfile_readrec(r, data, &length, step % 2);
        FUZZ_CHECK(bReadStatus(s));
        s = j.ejfile_skiprec(r);
        FUZZ_CHECK(bReadStatus(s));
        if (s != JOURNAL_DONE) return true;
    }
    return false;
}

// Steps back from the end of stream 192 marker by marker, as far as it goes.
bool bStepBack(CJournalSide& j) {
    record* r = j.ejfile_open(FILE_RECORDS);
    r->recaddr = r->curaddr = r->endaddr;
    for (uint32_t step = 0; step < WALK_LIMIT; ++step) {
        const uint8_t s = j.ejfile_findprevclose(r);
        FUZZ_CHECK(bReadStatus(s));
        if (s != JOURNAL_DONE) return true;
        uint16_t length = 0;
        const uint8_t marker = j.ejfile_readrec(r, nullptr, &length, 0);
        FUZZ_CHECK(bReadStatus(marker));
        if (marker != EJ_MARKER) return true;
    }
    return false;
}

void vSkipAndCompare(CJournalSide& j) {
    const uint16_t blocks = j.ejfile_gettotrec(FILE_DATABLOCKS);
    for (uint16_t n = 0; n < blocks && n < 64; ++n) {
        record* r = j.ejfile_open(FILE_DATABLOCKS);
        FUZZ_CHECK(bReadStatus(j.ejfile_skiptorec(r, n)));
    }
    static const uint8_t probe[8] = {0xFF, 0xFF, 0, 1, 2, 3, 4, 5};
    record* r = j.ejfile_open(FILE_SHARED);
    FUZZ_CHECK(bCompareStatus(j.ejfile_compstr(r, probe, 2)));
    r = j.ejfile_open(FILE_SHARED);
    FUZZ_CHECK(bCompareStatus(j.ejfile_compdat(r, probe, 8, 1, SCAN_DOWN)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CZavroBiosHIII store;
    store.NAND_SetMFDFile(fuzzimage::emptyImagePath(), ImageMode::ReadOnly);
    store.ejhash_init();
    CJournalSide& j = store.journal();
    CLK_Set_Now(fuzzimage::tFixedClock);
    FUZZ_CHECK(j.ejfile_init() == JOURNAL_DONE);
    for (size_t at = 0; at + RECORD_BYTES <= size; at += RECORD_BYTES) {
        uint8_t slot[SLOT_SIZE];
        std::memcpy(slot, data + at + 1, SLOT_SIZE);
        if ((data[at] & KEEP_CODES) == 0) j.ejflash_eccwrite(slot);
        fuzzimage::vPlace(store, dwPlace(store, data[at]), slot, SLOT_SIZE);
    }
    const uint8_t started = j.ejfile_init();
    FUZZ_CHECK(fuzzimage::bStartStatus(started));
    if (started == JOURNAL_DONE || started == JOURNAL_FULL) {
        for (uint32_t stream : {uint32_t{FILE_RECORDS}, uint32_t{FILE_SHARED}, uint32_t{FILE_DATABLOCKS},
                                uint32_t{FILE_TEMPLATES}, 4u})
            FUZZ_CHECK(bWalk(j, stream));
        FUZZ_CHECK(bStepBack(j));
        vSkipAndCompare(j);
    }
    store.NAND_CloseMFDFile();
    struct stat st;
    FUZZ_CHECK(stat(fuzzimage::emptyImagePath(), &st) == 0 && st.st_size == 0);
    return 0;
}
