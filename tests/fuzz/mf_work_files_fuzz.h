// What the fiscal-memory fuzz targets share: a work folder of the process's
// own holding the input file, and the properties of what a generation
// leaves there: on failure the input alone; on success the input and the
// work files of the generation, each a whole number of records, and no
// temporary file.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "fuzz_check.h"

namespace mffuzz {

constexpr char INPUT[] = "input.bin";

// Record size of each work file "mf01.tmp" to "mf13.tmp" (the restart record
// of generation 3; generations 1 and 2 take 12).
constexpr uint64_t RECORD_SIZE[13] = {212, 12, 48, 16, 88, 292, 16, 12, 28, 16, 4, 12, 22};

// A folder of this process's own ("/tmp/mf_fuzz.XXXXXX/"), removed at exit.
// The text is never destroyed, so the exit handler can still read it.
inline const std::string& workFolder() {
    static const std::string* folder = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/mf_fuzz.XXXXXX";
        FUZZ_CHECK(mkdtemp(&pattern[0]) != nullptr);
        std::atexit([] {
            DIR* dir = opendir(workFolder().c_str());
            if (dir == nullptr) return;
            for (dirent* e; (e = readdir(dir)) != nullptr;)
                if (e->d_name[0] != '.') std::remove((workFolder() + e->d_name).c_str());
            closedir(dir);
            rmdir(workFolder().c_str());
        });
        return new std::string(pattern + "/");
    }();
    return *folder;
}

inline std::set<std::string> names() {
    std::set<std::string> found;
    DIR* dir = opendir(workFolder().c_str());
    FUZZ_CHECK(dir != nullptr);
    for (dirent* e; (e = readdir(dir)) != nullptr;)
        if (e->d_name[0] != '.') found.insert(e->d_name);
    closedir(dir);
    return found;
}

inline std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline uint64_t sizeOf(const std::string& name) {
    struct stat st;
    FUZZ_CHECK(::stat((workFolder() + name).c_str(), &st) == 0);
    return static_cast<uint64_t>(st.st_size);
}

// Empties the folder and writes the input file; returns its path.
inline std::string placeInput(const std::string& bytes) {
    for (const std::string& name : names()) std::remove((workFolder() + name).c_str());
    const std::string path = workFolder() + INPUT;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// Checks the folder after one generation of the input (bytes): result 0 or 1,
// the input unchanged, and the work files of the generation on success
// (cfdSize: the size "mf11.tmp" must have). Returns the records written,
// "mf11.tmp" left out.
inline uint64_t checkFolder(int result, const std::string& bytes, bool third, uint64_t cfdSize) {
    FUZZ_CHECK(result == 0 || result == 1);
    FUZZ_CHECK(contentOf(workFolder() + INPUT) == bytes);
    const std::set<std::string> found = names();
    if (result == 1) {
        FUZZ_CHECK(found.size() == 1);
        return 0;
    }
    const int files = third ? 13 : 11;
    FUZZ_CHECK(found.size() == static_cast<size_t>(files) + 1);
    uint64_t records = 0;
    char name[24];
    for (int n = 1; n <= files; ++n) {
        std::snprintf(name, sizeof name, "mf%02d.tmp", n);
        const uint64_t size = sizeOf(name);
        const uint64_t record = n == 4 && !third ? 12 : RECORD_SIZE[n - 1];
        if (n == 11) {
            FUZZ_CHECK(size == cfdSize);
            continue;
        }
        FUZZ_CHECK(size % record == 0);
        records += size / record;
    }
    return records;
}

}  // namespace mffuzz
