// What the journal-board fuzz targets share: a work folder of the process's
// own (removed at exit) into which the fuzz input's card image is written,
// and the image read back, so that a target can check that the board never
// changed the caller's file.
#pragma once

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_check.h"

namespace board1fuzz {

inline int iRemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

inline const std::string& sWorkFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/board1_fuzz.XXXXXX";
        const char* made = mkdtemp(pattern);
        FUZZ_CHECK(made != nullptr);
        std::atexit([] { nftw(sWorkFolder().c_str(), iRemoveEntry, 16, FTW_DEPTH | FTW_PHYS); });
        return std::string(made) + "/";
    }();
    return folder;
}

inline std::vector<uint8_t> vReadAll(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        uint8_t chunk[65536];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
        std::fclose(file);
    }
    return bytes;
}

// Writes the image into the work folder under the name; its path.
inline std::string sWriteImage(const std::vector<uint8_t>& image, const char* name) {
    const std::string path = sWorkFolder() + name;
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        FUZZ_CHECK(image.empty() || std::fwrite(image.data(), 1, image.size(), file) == image.size());
        std::fclose(file);
    }
    return path;
}

}  // namespace board1fuzz
