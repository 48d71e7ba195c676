// What the flash store's fuzz targets share: an empty journal image opened
// read-only, so that every write of the module stays in memory and no file
// grows, and a way to put raw slots into it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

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

}  // namespace fuzzimage
