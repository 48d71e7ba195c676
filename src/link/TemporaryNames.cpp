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
#include <cstring>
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
// Digits of a process id (pid_t is 32 bits).
constexpr size_t PID_DIGITS_MAX = 10;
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

// The process id of a name "<stem name>~<pid>-<tag>..." whose stem name is
// given; 0 when the name is not of that form.
pid_t iOwnerOf(const char* entry, const std::string& stemName) {
    if (std::strncmp(entry, stemName.c_str(), stemName.size()) != 0 || entry[stemName.size()] != MARK) return 0;
    const char* at = entry + stemName.size() + 1;
    unsigned long long pid = 0;
    size_t digits = 0;
    for (; *at >= '0' && *at <= '9' && digits < PID_DIGITS_MAX; ++at, ++digits) pid = pid * 10 + (*at - '0');
    if (digits == 0 || *at != '-' || pid == 0 || pid > 0x7FFFFFFFull) return 0;
    for (size_t i = 1; i <= TAG_CHARS; ++i)
        if (!bTagCharacter(at[i])) return 0;
    return static_cast<pid_t>(pid);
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

int iSweep(const char* finalPath) {
    if (finalPath == nullptr || finalPath[0] == '\0') return 0;
    const std::string stem = sStem(finalPath);
    const size_t nameAt = uNameAt(stem);
    const std::string folder = nameAt == 0 ? std::string("./") : stem.substr(0, nameAt);
    const std::string stemName = stem.substr(nameAt);
    if (stemName.empty()) return 0;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t owner = iOwnerOf(entry->d_name, stemName);
        if (owner == 0 || !bProcessGone(owner)) continue;
        const std::string path = folder + entry->d_name;
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

}  // namespace tempname
