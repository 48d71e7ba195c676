// The flash module's Init over an image whose first blocks come from the
// input: its 528-byte pieces in turn are the first, second, ... sectors of
// blocks 0, 1 and 2 (the format header, the bad-block table and the remap
// table lie there), as a journal dump would hold them. When the module
// starts, each stream gets a Flush, a Compress and a Migrate.
//   Properties: every command answers a status of its own vocabulary and
//   nothing is written to the file (the image is read-only).
#include <cstdint>
#include <cstring>
#include <sys/stat.h>

#include "flash_image_fuzz.h"
#include "flashstore/FlashStatus.h"
#include "fuzz_check.h"

using namespace flashstore;

namespace {

constexpr uint32_t PLACED_BLOCKS = 3;
constexpr uint32_t SECTORS_PER_BLOCK = 256;

bool bInitReply(uint8_t reply) {
    switch (reply) {
        case MODULE_OK: case REPLY_FORMAT_NEEDED: case REPLY_NO_FLASH: case REPLY_NO_FREE_BLOCK:
        case REPLY_VERSION_MISMATCH: case REPLY_INIT_FAILED: return true;
        default: return false;
    }
}

bool bMaintenanceReply(uint8_t reply, uint8_t failure) {
    return reply == MODULE_OK || reply == REPLY_BLOCK_REPLACED || reply == REPLY_NO_FREE_BLOCK || reply == failure;
}

uint8_t uchSend(CZavroBiosHIII& store, uint8_t number, uint8_t argument, bool* linkOk) {
    uint8_t reply = 0xFE;
    *linkOk = store.ejflash_command(number, &argument, 1, 0, &reply) == JOURNAL_DONE;
    return reply;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CZavroBiosHIII store;
    store.NAND_SetMFDFile(fuzzimage::emptyImagePath(), ImageMode::ReadOnly);
    for (size_t piece = 0; piece * SLOT_SIZE < size && piece < PLACED_BLOCKS * SECTORS_PER_BLOCK; ++piece) {
        const uint32_t sector = static_cast<uint32_t>((piece % PLACED_BLOCKS) * SECTORS_PER_BLOCK + piece / PLACED_BLOCKS);
        const size_t at = piece * SLOT_SIZE;
        const uint16_t count = static_cast<uint16_t>(size - at < SLOT_SIZE ? size - at : SLOT_SIZE);
        fuzzimage::vPlace(store, sector, data + at, count);
    }
    bool linkOk = false;
    const uint8_t init = uchSend(store, CMD_INIT, 0, &linkOk);
    FUZZ_CHECK(linkOk);
    FUZZ_CHECK(bInitReply(init));
    if (init == MODULE_OK) {
        for (uint8_t stream = 0; stream < STREAM_CODES; ++stream) {
            FUZZ_CHECK(bMaintenanceReply(uchSend(store, CMD_FLUSH, stream, &linkOk), REPLY_FLUSH_FAILED) && linkOk);
            FUZZ_CHECK(bMaintenanceReply(uchSend(store, CMD_COMPRESS, stream, &linkOk), REPLY_COMPRESS_FAILED) && linkOk);
            const uint8_t migrate = uchSend(store, CMD_MIGRATE, 0, &linkOk);
            FUZZ_CHECK(linkOk && ((migrate % 2 == 0 && migrate <= 30) || migrate == REPLY_NO_FREE_BLOCK ||
                                  migrate == REPLY_MIGRATE_FAILED));
        }
    }
    store.NAND_CloseMFDFile();
    struct stat st;
    FUZZ_CHECK(stat(fuzzimage::emptyImagePath(), &st) == 0 && st.st_size == 0);
    return 0;
}
