// Temporary names beside a final name, and the removal of those left by
// killed runs.
#include "link/TemporaryNames.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <atomic>
#include <cstring>
#include <map>
#include <set>
#include <string>

namespace tempname {

namespace {

constexpr char MARK = '~';
constexpr char TAG_DIGITS[] = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr unsigned TAG_BASE = sizeof TAG_DIGITS - 1;
constexpr size_t TAG_CHARS = 3;
constexpr unsigned TAG_VALUES = TAG_BASE * TAG_BASE * TAG_BASE;
// Names tried before giving up, should all be taken.
constexpr int NAME_ATTEMPTS = 200;
// Digits of a process id (pid_t is 32 bits), and of the count of the second
// form (an unsigned of 32 bits).
constexpr size_t PID_DIGITS_MAX = 10;
constexpr size_t COUNT_DIGITS_MAX = 10;
constexpr char REPLACEMENT_END[] = ".tmp";
constexpr size_t REPLACEMENT_END_CHARS = sizeof REPLACEMENT_END - 1;
constexpr unsigned long long PID_MAX = 0x7FFFFFFFull;

std::atomic<unsigned> gReplacementCount{0};
static_assert(1 + PID_DIGITS_MAX + 1 + TAG_CHARS == MARK_CHARS_MAX, "the mark's widest form");

// A different tag at every call of the process.
unsigned uNextTag() {
    static unsigned next = 0;
    return next++ % TAG_VALUES;
}

// Where the last component of the path begins.
size_t uNameAt(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

// The final path without its extension, when it has one.
std::string sStem(const char* finalPath) {
    std::string stem(finalPath);
    const size_t name = uNameAt(stem);
    if (stem.size() >= name + EXTENSION_CHARS + 1 && stem[stem.size() - EXTENSION_CHARS] == '.')
        stem.resize(stem.size() - EXTENSION_CHARS);
    return stem;
}

bool bTagCharacter(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); }
bool bDigit(char c) { return c >= '0' && c <= '9'; }

// The process id of a name "<stem name>~<pid>-<tag>..." whose stem name is
// given; 0 when the name is not of that form.
pid_t iOwnerOf(const std::string& entry, const std::string& stemName) {
    if (entry.compare(0, stemName.size(), stemName) != 0 || entry.size() <= stemName.size() ||
        entry[stemName.size()] != MARK)
        return 0;
    size_t at = stemName.size() + 1;
    unsigned long long pid = 0;
    size_t digits = 0;
    for (; at < entry.size() && bDigit(entry[at]) && digits < PID_DIGITS_MAX; ++at, ++digits)
        pid = pid * 10 + static_cast<unsigned>(entry[at] - '0');
    if (digits == 0 || at + TAG_CHARS >= entry.size() || entry[at] != '-' || pid == 0 || pid > PID_MAX) return 0;
    for (size_t i = 1; i <= TAG_CHARS; ++i)
        if (!bTagCharacter(entry[at + i])) return 0;
    return static_cast<pid_t>(pid);
}

// The process id and the final name of a name "<final>.<pid>-<n>.tmp",
// read from its end; 0 when the name is not of that form.
pid_t iReplacementOwnerOf(const std::string& entry, std::string& finalName) {
    if (entry.size() <= REPLACEMENT_END_CHARS ||
        entry.compare(entry.size() - REPLACEMENT_END_CHARS, REPLACEMENT_END_CHARS, REPLACEMENT_END) != 0)
        return 0;
    size_t at = entry.size() - REPLACEMENT_END_CHARS;
    size_t digits = 0;
    for (; at > 0 && bDigit(entry[at - 1]) && digits < COUNT_DIGITS_MAX; --at) ++digits;
    if (digits == 0 || at == 0 || entry[--at] != '-') return 0;
    unsigned long long pid = 0;
    unsigned long long place = 1;
    for (digits = 0; at > 0 && bDigit(entry[at - 1]) && digits < PID_DIGITS_MAX; --at, ++digits, place *= 10)
        pid += static_cast<unsigned>(entry[at - 1] - '0') * place;
    // A final name of at least one character before the dot.
    if (digits == 0 || at < 2 || entry[--at] != '.' || pid == 0 || pid > PID_MAX) return 0;
    finalName = entry.substr(0, at);
    return static_cast<pid_t>(pid);
}

// The names of one folder whose temporary files a sweep looks for.
struct SweptNames {
    std::set<std::string> finals;  // for the second form
    std::set<std::string> stems;   // for the first form and its work files
};

// The process that made the entry, when it is a temporary name of one of
// the names; 0 otherwise.
pid_t iTemporaryOwner(const std::string& entry, const SweptNames& names) {
    std::string finalName;
    const pid_t replacing = iReplacementOwnerOf(entry, finalName);
    if (replacing != 0 && names.finals.count(finalName) != 0) return replacing;
    // The stem may hold the mark itself: each place of it is tried.
    for (size_t mark = entry.find(MARK); mark != std::string::npos; mark = entry.find(MARK, mark + 1)) {
        if (names.stems.count(entry.substr(0, mark)) == 0) continue;
        if (const pid_t owner = iOwnerOf(entry, entry.substr(0, mark))) return owner;
    }
    return 0;
}

bool bProcessGone(pid_t pid) { return pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

bool bMake(const char* finalPath, char* out, size_t size) {
    if (out == nullptr || size == 0) return false;
    out[0] = '\0';
    // A path that names no file (empty, or a folder's ending in '/') has no temporary name.
    const size_t length = finalPath == nullptr ? 0 : std::strlen(finalPath);
    if (length == 0 || finalPath[length - 1] == '/') return false;
    unsigned tag = uNextTag();
    char tagText[TAG_CHARS + 1] = {};
    for (size_t place = TAG_CHARS; place-- > 0; tag /= TAG_BASE) tagText[place] = TAG_DIGITS[tag % TAG_BASE];
    const int n = std::snprintf(out, size, "%s%c%ld-%s", sStem(finalPath).c_str(), MARK,
                                static_cast<long>(getpid()), tagText);
    if (n >= 0 && static_cast<size_t>(n) < size) return true;
    out[0] = '\0';
    return false;
}

int iCreate(const char* finalPath, char* out, size_t size) {
    for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
        if (!bMake(finalPath, out, size)) return -1;
        // The mode of any file the library makes: 0666 less the umask.
        const int fd = ::open(out, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    out[0] = '\0';
    return -1;
}

bool bLinkAside(const char* path, char* out, size_t size) {
    for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
        if (!bMake(path, out, size)) return false;
        if (::link(path, out) == 0) return true;
        if (errno != EEXIST) break;
    }
    out[0] = '\0';
    return false;
}

std::string sReplacementName(const std::string& finalPath) {
    return finalPath + "." + std::to_string(static_cast<long>(getpid())) + "-" +
           std::to_string(gReplacementCount.fetch_add(1)) + REPLACEMENT_END;
}

int iSweep(const char* finalPath) {
    return finalPath == nullptr ? 0 : iSweep(std::vector<std::string>{finalPath});
}

int iSweep(const std::vector<std::string>& finalPaths) {
    std::map<std::string, SweptNames> folders;
    for (const std::string& path : finalPaths) {
        const size_t nameAt = uNameAt(path);
        if (nameAt >= path.size()) continue;
        SweptNames& names = folders[nameAt == 0 ? std::string("./") : path.substr(0, nameAt)];
        names.finals.insert(path.substr(nameAt));
        names.stems.insert(sStem(path.c_str()).substr(nameAt));
    }
    int removed = 0;
    for (const auto& folder : folders) {
        DIR* dir = ::opendir(folder.first.c_str());
        if (dir == nullptr) continue;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name(entry->d_name, strnlen(entry->d_name, sizeof entry->d_name));
            const pid_t owner = iTemporaryOwner(name, folder.second);
            if (owner == 0 || !bProcessGone(owner)) continue;
            const std::string path = folder.first + name;
            struct stat st;
            if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0) ++removed;
        }
        ::closedir(dir);
    }
    return removed;
}

}  // namespace tempname
