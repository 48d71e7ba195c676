// The sweep of killed runs' temporary files on any folder of names. The first
// line of the input is the final name, each further line the name of a file
// beside it (a '/' becomes 'x'; at most 16 names of at most 200 characters).
// Properties: a file goes exactly when its name is of one of the library's
// forms of the final name and every process the name gives is gone:
// "<final>.<pid>-<n>.tmp", "<final>.<pid>-<n>.kept" (an earlier file kept
// aside; the final name holds a file here, so it goes), and the final name
// without its ".xxx" extension followed by "~<pid>-<three digits>", alone or
// with a writer's work-file suffix or a ".<pid>-<n>.tmp" after it; the final
// name itself and every other file stay; the count the sweep gives is the
// number of files gone.
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <regex>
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
constexpr unsigned long long PID_MAX = 0x7FFFFFFFull;
constexpr unsigned long long COUNT_MAX = 0xFFFFFFFFull;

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

// The process ids and counts as the library writes them: a process id of 1
// to 2^31 - 1, a count of 0 to 2^32 - 1, neither with a leading zero.
#define PID_PATTERN "([1-9][0-9]{0,9})"
#define COUNT_PATTERN "(0|[1-9][0-9]{0,9})"

// Whether the numbers of the match are in range: the process ids in the
// groups pids (kept in owners), the counts in the groups counts.
bool bInRange(const std::smatch& match, const std::vector<size_t>& pids, const std::vector<size_t>& counts,
              std::vector<unsigned long long>& owners) {
    for (size_t group : pids) {
        if (!match[group].matched) continue;
        const unsigned long long pid = std::stoull(match[group].str());
        if (pid > PID_MAX) return false;
        owners.push_back(pid);
    }
    for (size_t group : counts)
        if (match[group].matched && std::stoull(match[group].str()) > COUNT_MAX) return false;
    return true;
}

// The processes a name of one of the final name's forms gives; empty for a
// name of none of them.
std::vector<unsigned long long> formOwners(const std::string& name, const std::string& finalName) {
    static const std::regex numbered("^" PID_PATTERN "-" COUNT_PATTERN "\\.(tmp|kept)$");
    static const std::regex marked("^" PID_PATTERN "-[0-9]{3}(\\.coupons\\.tmp|\\.items\\.tmp|\\.descriptions\\.tmp|"
                                   "\\.payments\\.tmp|60I_temp\\.txt|\\." PID_PATTERN "-" COUNT_PATTERN "\\.tmp)?$");
    const size_t stemSize = finalName.size() > 4 && finalName[finalName.size() - 4] == '.' ? finalName.size() - 4
                                                                                             : finalName.size();
    const std::string stem = finalName.substr(0, stemSize);
    std::vector<unsigned long long> owners;
    std::smatch match;
    std::string rest;
    if (bStartsWith(name, finalName + ".")) {
        rest = name.substr(finalName.size() + 1);
        if (std::regex_match(rest, match, numbered) && bInRange(match, {1}, {2}, owners)) return owners;
        owners.clear();
    }
    if (bStartsWith(name, stem + "~")) {
        rest = name.substr(stem.size() + 1);
        if (std::regex_match(rest, match, marked) && bInRange(match, {1, 3}, {4}, owners)) return owners;
        owners.clear();
    }
    return owners;
}

bool bGone(unsigned long long pid) {
    return static_cast<pid_t>(pid) != getpid() && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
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
    const bool finalMade = std::find(made.begin(), made.end(), finalName) != made.end();
    const int removed = tempname::iSweep((folder + finalName).c_str());
    // A name given twice is one file.
    std::vector<std::string> gone;
    for (const std::string& name : made) {
        if (name == finalName || std::find(gone.begin(), gone.end(), name) != gone.end()) continue;
        const std::vector<unsigned long long> owners = formOwners(name, finalName);
        const bool ownersGone = !owners.empty() && std::all_of(owners.begin(), owners.end(), bGone);
        const bool exists = bExists(folder + name);
        if (!exists) FUZZ_CHECK(ownersGone);
        // Without its final name, a kept file may find no way back.
        if (finalMade) FUZZ_CHECK(exists == !ownersGone);
        if (!exists) gone.push_back(name);
    }
    if (finalMade) FUZZ_CHECK(bExists(folder + finalName));
    FUZZ_CHECK(removed == static_cast<int>(gone.size()));
    fuzzfolder::vRemoveTree(folder);
    FUZZ_CHECK(mkdir(folder.c_str(), 0700) == 0);
    return 0;
}
