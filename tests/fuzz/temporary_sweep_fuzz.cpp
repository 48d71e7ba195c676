// The sweep of killed runs' temporary files on any folder of names. The first
// line of the input is the final name, each further line the name of a file
// beside it (a '/' becomes 'x'; at most 16 names of at most 200 characters).
// Properties: the final name itself and every file whose name is of neither
// temporary form of it ("<final>.<pid>-<n>.tmp", or the final name without
// its ".xxx" extension followed by '~') stay; the count the sweep gives is
// the number of files gone.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "link/TemporaryNames.h"

namespace {

constexpr size_t NAMES_MAX = 16;
constexpr size_t NAME_CHARS_MAX = 200;

std::vector<std::string> sweepNames(const uint8_t* data, size_t size) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < size && lines.size() <= NAMES_MAX; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\n') {
            lines.emplace_back();
        } else if (lines.back().size() < NAME_CHARS_MAX) {
            lines.back() += (c == '/' || c == '\0') ? 'x' : c;
        }
    }
    return lines;
}

bool bUsable(const std::string& name) { return !name.empty() && name != "." && name != ".."; }

bool bStartsWith(const std::string& name, const std::string& start) {
    return name.compare(0, start.size(), start) == 0;
}

// Whether the name may be one of the final name's temporary files.
bool bMayBeTemporary(const std::string& name, const std::string& finalName) {
    const size_t stemSize = finalName.size() > 4 && finalName[finalName.size() - 4] == '.' ? finalName.size() - 4
                                                                                             : finalName.size();
    const bool replacement = name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0 &&
                             bStartsWith(name, finalName + ".");
    const bool marked = bStartsWith(name, finalName.substr(0, stemSize) + "~");
    return replacement || marked;
}

bool bExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string folder = fuzzfolder::pszFolder("temporary_sweep_fuzz");
    const std::vector<std::string> lines = sweepNames(data, size);
    const std::string& finalName = lines[0];
    if (!bUsable(finalName)) return 0;
    std::vector<std::string> made;
    for (const std::string& name : lines) {
        if (!bUsable(name)) continue;
        const int fd = open((folder + name).c_str(), O_WRONLY | O_CREAT, 0600);
        if (fd >= 0 && close(fd) == 0) made.push_back(name);
    }
    const int removed = tempname::iSweep((folder + finalName).c_str());
    // A name given twice is one file.
    std::vector<std::string> gone;
    for (const std::string& name : made) {
        if (bExists(folder + name) || std::find(gone.begin(), gone.end(), name) != gone.end()) continue;
        FUZZ_CHECK(name != finalName);
        FUZZ_CHECK(bMayBeTemporary(name, finalName));
        gone.push_back(name);
    }
    FUZZ_CHECK(removed == static_cast<int>(gone.size()));
    fuzzfolder::vRemoveTree(folder);
    FUZZ_CHECK(mkdir(folder.c_str(), 0700) == 0);
    return 0;
}
