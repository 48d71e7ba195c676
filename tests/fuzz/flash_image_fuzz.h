// What the flash store's fuzz targets share: an empty journal image opened
// read-only, so that every write of the module stays in memory and no file
// grows, a way to put raw slots into it, the clock they start with and what
// a start of the journal side may answer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>

#include "flashstore/FlashStatus.h"
#include "flashstore/ZavroBios.h"

namespace fuzzimage {

// An empty file in the temporary folder, made once and removed at exit.
inline const char* emptyImagePath() {
    static std::string path;
    if (path.empty()) {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/zavro_fuzz_image.XXXXXX";
        const int fd = mkstemp(&pattern[0]);
        if (fd < 0) std::abort();
        close(fd);
        path = pattern;
        std::atexit([] { std::remove(path.c_str()); });
    }
    return path.c_str();
}

// Puts raw bytes at a sector's slot of the store's (read-only) image.
template <class Store>
void vPlace(Store& store, uint32_t sector, const uint8_t* bytes, uint16_t count) {
    flashstore::CFlashModule& m = store.module();
    m.NAND_OpenMFDFile();
    m.NAND_CfgWrFull(sector);
    m.NAND_PutBytesLocal(bytes, count);
}

// The clock of every start (15/06/2024 10:30:00 UTC).
inline time_t tFixedClock() { return 1718447400; }

// The statuses a start of the journal side answers.
inline bool bStartStatus(uint8_t s) {
    using namespace flashstore;
    switch (s) {
        case JOURNAL_DONE: case JOURNAL_FULL: case JOURNAL_FLASH_MISSING: case JOURNAL_NOT_READY:
        case EJ_UNCORRECTABLE: case JOURNAL_UNFORMATTED: case JOURNAL_VERSION_MISMATCH: case JOURNAL_INTERNAL_ERROR:
        case EJ_MODULE_FULL: return true;
        default: return false;
    }
}

}  // namespace fuzzimage
