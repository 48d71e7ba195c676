// The Ato COTEPE splitter on any input file. The first byte chooses the
// file-name option (even: names by CRZ; odd: per-day names); the rest is the
// file, split from a folder of its own. Properties: the result is 0 or 1; the
// input is never changed; a failed split leaves nothing beside the input; a
// split that succeeded leaves only day files (no temporary file), each of
// lines that end in CR LF and are no longer than the longest line taken.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "writers/CotepeBreaker.h"

namespace {

// The longest line the splitter takes; the E01 line narrowed to a day is
// shorter (115 characters, the CRZ and the date twice, at most 25 more).
constexpr size_t LINE_LIMIT = 1023;

std::vector<std::string> names(const std::string& folder) {
    std::vector<std::string> found;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                found.push_back(entry->d_name);
        closedir(dir);
    }
    return found;
}

std::string sRead(const std::string& path) {
    std::string bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
        std::fclose(file);
    }
    return bytes;
}

void vWrite(const std::string& path, const uint8_t* bytes, size_t n) {
    FILE* file = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(file != nullptr);
    if (n > 0) FUZZ_CHECK(std::fwrite(bytes, 1, n, file) == n);
    std::fclose(file);
}

// Every line of a day file ends in CR LF and is no longer than the limit.
void vCheckDayFile(const std::string& bytes) {
    FUZZ_CHECK(bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0);
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t end = bytes.find("\r\n", at);
        FUZZ_CHECK(end != std::string::npos);
        FUZZ_CHECK(end - at <= LINE_LIMIT);
        at = end + 2;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string folder = fuzzfolder::pszFolder("cotepe_split_fuzz");
    for (const std::string& name : names(folder)) std::remove((folder + name).c_str());
    const int option = size > 0 ? data[0] % 2 : 0;
    const uint8_t* file = size > 0 ? data + 1 : data;
    const size_t fileSize = size > 0 ? size - 1 : 0;
    const std::string input = folder + "in.txt";
    vWrite(input, file, fileSize);

    CotepeBreaker breaker;
    breaker.vSetFileNameOption(option);
    const int result = breaker.BreakCotepe(input.c_str());
    FUZZ_CHECK(result == 0 || result == 1);
    FUZZ_CHECK(sRead(input) == std::string(reinterpret_cast<const char*>(file), fileSize));
    const std::vector<std::string> left = names(folder);
    if (result == 1) FUZZ_CHECK(left.size() == 1);
    for (const std::string& name : left) {
        if (name == "in.txt") continue;
        FUZZ_CHECK(name.size() < 4 || name.compare(name.size() - 4, 4, ".tmp") != 0);
        vCheckDayFile(sRead(folder + name));
    }
    return 0;
}
