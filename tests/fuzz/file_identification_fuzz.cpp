// The identification of a binary file by its content, on any file.
// Properties: the result is 0 or 1; the record's numbers stay within their
// meanings and every text within its field; a day journal or MF file taken
// has a serial number of 20 characters beginning "ZA"; nothing but the input
// (and the MFD analyser's derail log) is in the folder afterwards, and the
// input is never changed.
#include <dirent.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz_folder.h"
#include "interface/ZavroInterface.h"

namespace {

// The text ends within its field.
template <size_t N>
bool bEndsWithin(const char (&field)[N]) {
    return std::memchr(field, '\0', N) != nullptr;
}

bool bTextsEnd(const STBINFILEINFO& info) {
    return bEndsWithin(info.szMagic) && bEndsWithin(info.szDate) && bEndsWithin(info.szTime) &&
           bEndsWithin(info.szSerial) && bEndsWithin(info.szJournalSerial) && bEndsWithin(info.szVersion) &&
           bEndsWithin(info.szBuild) && bEndsWithin(info.szFirstCOO) && bEndsWithin(info.szLastCOO) &&
           bEndsWithin(info.szFirstCRZ) && bEndsWithin(info.szLastCRZ) && bEndsWithin(info.szFirstDate) &&
           bEndsWithin(info.szLastDate) && bEndsWithin(info.szKindDigit);
}

void vWrite(const std::string& path, const std::string& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(file != nullptr);
    FUZZ_CHECK(bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
    FUZZ_CHECK(std::fclose(file) == 0);
}

std::string sRead(const std::string& path) {
    std::string bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    FUZZ_CHECK(file != nullptr);
    char piece[4096];
    for (size_t n; (n = std::fread(piece, 1, sizeof piece, file)) > 0;) bytes.append(piece, n);
    std::fclose(file);
    return bytes;
}

size_t uEntries(const std::string& folder) {
    size_t n = 0;
    DIR* dir = opendir(folder.c_str());
    FUZZ_CHECK(dir != nullptr);
    for (dirent* e; (e = readdir(dir)) != nullptr;) n += e->d_name[0] != '.' ? 1 : 0;
    closedir(dir);
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string folder = fuzzfolder::pszFolder("file_identification_fuzz");
    const std::string input = folder + "input.bin";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    vWrite(input, bytes);
    STBINFILEINFO info = {};
    const int result = clsZavroInterface.dwVerifyBinFile(input.c_str(), &info);
    FUZZ_CHECK(result == 0 || result == 1);
    FUZZ_CHECK(info.iKind >= BIN_MFD_IMAGE && info.iKind <= BIN_READING_KIND_3);
    FUZZ_CHECK(info.iGeneration >= 0 && info.iGeneration <= 3);
    FUZZ_CHECK(info.iCompressed == 0 || info.iCompressed == 1);
    FUZZ_CHECK(info.chSigned == 0 || info.chSigned == 1);
    FUZZ_CHECK(bTextsEnd(info));
    if (result == 0 && info.chSigned == 1 && info.iGeneration != 3) FUZZ_CHECK(size >= EAD_LINE_CHARS);
    if (result == 0 && (info.iKind == BIN_DAY_JOURNAL || (info.iKind == BIN_MF_FILE && info.iGeneration != 3 &&
                                                          std::strncmp(bytes.c_str(), "HIIIB", 5) != 0)))
        FUZZ_CHECK(std::strlen(info.szSerial) == 20 && std::strncmp(info.szSerial, "ZA", 2) == 0);
    FUZZ_CHECK(sRead(input) == bytes);
    // The MFD analyser notes where it left an image's records in its derail
    // log beside the image; nothing else is written.
    std::remove((folder + "dump_mfd.txt").c_str());
    FUZZ_CHECK(uEntries(folder) == 1);
    return 0;
}
