// Final and temporary names of a generation job's outputs and their end.
#include "writers/GenerationFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr const char* SUFFIXES[GenerationFiles::OUTPUTS] = {"_CTP.txt", "_PAF.txt", "_ESP.txt", "_.xml",
                                                            "_SIN.txt"};
// The characters of a final name that the temporary name replaces: ".txt" or ".xml".
constexpr size_t REPLACED = 4;
constexpr char TAG_MARK = '~';
constexpr char TAG_DIGITS[] = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr unsigned TAG_BASE = sizeof TAG_DIGITS - 1;
constexpr unsigned TAG_VALUES = TAG_BASE * TAG_BASE * TAG_BASE;
constexpr int TAG_ATTEMPTS = 200;

// A different tag at every call; processes start at different tags.
unsigned uNextTag() {
    static unsigned next = static_cast<unsigned>(getpid()) * 7919u;
    return next++ % TAG_VALUES;
}

// The temporary name of a final name with the tag in its last three places.
void vWriteTag(char* name, size_t length, unsigned tag) {
    char* at = name + length - REPLACED;
    *at++ = TAG_MARK;
    for (int place = 2; place >= 0; --place) {
        at[place] = TAG_DIGITS[tag % TAG_BASE];
        tag /= TAG_BASE;
    }
}

}  // namespace

const char* GenerationFiles::pszSuffix(Output output) { return SUFFIXES[output]; }

std::string GenerationFiles::sFinalName(const char* base, Output output) {
    return base == nullptr ? std::string() : std::string(base) + SUFFIXES[output];
}

bool GenerationFiles::bName(const char* base, const bool (&wanted)[OUTPUTS]) {
    vDiscard();
    for (bool& n : named) n = false;
    for (int o = 0; o < OUTPUTS; ++o) {
        if (!wanted[o]) continue;
        const std::string name = sFinalName(base, static_cast<Output>(o));
        if (base == nullptr || name.size() > PATH_LIMIT) {
            for (bool& kept : named) kept = false;
            return false;
        }
        std::memcpy(final[o], name.c_str(), name.size() + 1);
        named[o] = true;
    }
    return true;
}

bool GenerationFiles::bReserve(Output output) {
    if (!named[output] || reserved[output]) return false;
    const size_t length = std::strlen(final[output]);
    std::memcpy(temporary[output], final[output], length + 1);
    for (int attempt = 0; attempt < TAG_ATTEMPTS; ++attempt) {
        vWriteTag(temporary[output], length, uNextTag());
        const int fd = open(temporary[output], O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return false;
        if (close(fd) != 0) {
            unlink(temporary[output]);
            return false;
        }
        reserved[output] = true;
        return true;
    }
    return false;
}

bool GenerationFiles::bPlaceAll() {
    for (int o = 0; o < OUTPUTS; ++o) {
        if (!reserved[o]) continue;
        if (std::rename(temporary[o], final[o]) != 0) {
            vRemoveAll();
            return false;
        }
        reserved[o] = false;
    }
    for (bool& n : named) n = false;
    return true;
}

void GenerationFiles::vRemoveAll() {
    for (int o = 0; o < OUTPUTS; ++o) {
        // Outputs already placed are still named, no longer reserved. Only
        // a file goes: a folder of that name is not the job's.
        if (named[o]) unlink(final[o]);
        named[o] = false;
    }
    vDiscard();
}

void GenerationFiles::vDiscard() {
    for (int o = 0; o < OUTPUTS; ++o) {
        if (reserved[o]) unlink(temporary[o]);
        reserved[o] = false;
    }
}
