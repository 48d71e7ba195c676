// Temporary names beside a final name, earlier files kept aside, and the
// clearing of what killed runs left.
#include "link/TemporaryNames.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "link/DurableFiles.h"
#include "link/FileReplacement.h"

namespace tempname {

namespace {

constexpr char MARK = '~';
constexpr size_t TAG_CHARS = 3;
constexpr unsigned TAG_VALUES = 1000;
// Names tried before giving up, should all be taken.
constexpr int NAME_ATTEMPTS = 200;
// Digits of a process id (pid_t is 32 bits), and of the count of the second
// and third forms (an unsigned of 32 bits).
constexpr size_t PID_DIGITS_MAX = 10;
constexpr size_t COUNT_DIGITS_MAX = 10;
constexpr unsigned long long PID_MAX = 0x7FFFFFFFull;
constexpr unsigned long long COUNT_MAX = 0xFFFFFFFFull;
constexpr char REPLACEMENT_END[] = ".tmp";
constexpr char KEPT_END[] = ".kept";

// The widest "<final>.<pid>-<n>" followed by its end, beyond the final name.
constexpr size_t NUMBERED_CHARS_MAX = 1 + PID_DIGITS_MAX + 1 + COUNT_DIGITS_MAX;
// The longest file name in bytes that ext4 takes, and that exFAT and FAT
// take in characters: the limit wherever a folder's own is not lower. The
// FAT and exFAT drivers tell their limit in bytes of the widest character
// set (255 x 6), more than a name of 255 characters may have there.
constexpr size_t NAME_MAX_BYTES = 255;

std::atomic<unsigned> gNextTag{0};
std::atomic<unsigned> gNumberedCount{0};
static_assert(1 + PID_DIGITS_MAX + 1 + TAG_CHARS == MARK_CHARS_MAX, "the mark's widest form");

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

// "<final>.<pid>-<n>" followed by end, n of the process's own count.
std::string sNumberedName(const std::string& finalPath, const char* end) {
    return finalPath + "." + std::to_string(static_cast<long>(getpid())) + "-" +
           std::to_string(gNumberedCount.fetch_add(1)) + end;
}

bool bDigit(char c) { return c >= '0' && c <= '9'; }

bool bEndsWith(const std::string& name, const char* end) {
    const size_t n = std::strlen(end);
    return name.size() >= n && name.compare(name.size() - n, n, end) == 0;
}

// The number in name[from, to) as the library writes one: at most
// maxDigits decimal digits, no leading zero but in "0" itself.
bool bReadNumber(const std::string& name, size_t from, size_t to, size_t maxDigits, unsigned long long& value) {
    if (from >= to || to - from > maxDigits || (to - from > 1 && name[from] == '0')) return false;
    value = 0;
    for (size_t at = from; at < to; ++at) {
        if (!bDigit(name[at])) return false;
        value = value * 10 + static_cast<unsigned>(name[at] - '0');
    }
    return true;
}

// The process id in name[from, to); 0 when it is none.
pid_t iReadPid(const std::string& name, size_t from, size_t to) {
    unsigned long long pid = 0;
    return bReadNumber(name, from, to, PID_DIGITS_MAX, pid) && pid <= PID_MAX ? static_cast<pid_t>(pid) : 0;
}

// The process id of a name "<stem>~<pid>-<tag>" of one of the stems; 0 when
// the name is not exactly of that form.
pid_t iFirstFormOwnerOf(const std::string& name, const std::set<std::string>& stems) {
    if (name.size() < TAG_CHARS + 3) return 0;
    const size_t dash = name.size() - TAG_CHARS - 1;
    if (name[dash] != '-') return 0;
    for (size_t at = dash + 1; at < name.size(); ++at)
        if (!bDigit(name[at])) return 0;
    // The process id has digits only: the mark is the last one before it.
    const size_t mark = name.rfind(MARK, dash);
    if (mark == std::string::npos || stems.count(name.substr(0, mark)) == 0) return 0;
    return iReadPid(name, mark + 1, dash);
}

// The process id and the final name of a name "<final>.<pid>-<n>" followed
// by end; 0 when the name is not exactly of that form.
pid_t iNumberedOwnerOf(const std::string& name, const char* end, std::string& finalName) {
    if (!bEndsWith(name, end)) return 0;
    const size_t countEnd = name.size() - std::strlen(end);
    const size_t dash = countEnd == 0 ? std::string::npos : name.rfind('-', countEnd - 1);
    unsigned long long count = 0;
    if (dash == std::string::npos || dash == 0 || !bReadNumber(name, dash + 1, countEnd, COUNT_DIGITS_MAX, count) ||
        count > COUNT_MAX)
        return 0;
    const size_t dot = name.rfind('.', dash - 1);
    // A final name of at least one character before the dot.
    if (dot == std::string::npos || dot == 0) return 0;
    const pid_t pid = iReadPid(name, dot + 1, dash);
    if (pid != 0) finalName = name.substr(0, dot);
    return pid;
}

// The names of one folder whose leftovers a sweep looks for.
struct SweptNames {
    std::set<std::string> finals;  // for the second and third forms
    std::set<std::string> stems;   // for the first form and its work files
};

// What a killed run may have left beside a final name.
struct Leftover {
    enum Kind { NONE, TEMPORARY, KEPT } kind = NONE;
    // The processes that made it: a temporary file written in one step
    // under a name of the first form has two.
    pid_t owners[2] = {0, 0};
    std::string finalName;  // of a kept earlier file
};

Leftover leftoverOf(const std::string& entry, const SweptNames& names) {
    Leftover found;
    std::string before;
    if (const pid_t keeper = iNumberedOwnerOf(entry, KEPT_END, before)) {
        if (names.finals.count(before) == 0) return found;
        found.kind = Leftover::KEPT;
        found.owners[0] = keeper;
        found.finalName = before;
        return found;
    }
    if (const pid_t writer = iNumberedOwnerOf(entry, REPLACEMENT_END, before)) {
        const pid_t maker = names.finals.count(before) != 0 ? writer : iFirstFormOwnerOf(before, names.stems);
        if (maker != 0) {
            found.kind = Leftover::TEMPORARY;
            found.owners[0] = maker;
            found.owners[1] = writer;
            return found;
        }
    }
    found.owners[0] = iFirstFormOwnerOf(entry, names.stems);
    for (const char* suffix : WORK_FILE_SUFFIXES)
        if (found.owners[0] == 0 && bEndsWith(entry, suffix))
            found.owners[0] = iFirstFormOwnerOf(entry.substr(0, entry.size() - std::strlen(suffix)), names.stems);
    if (found.owners[0] != 0) found.kind = Leftover::TEMPORARY;
    return found;
}

bool bProcessGone(pid_t pid) { return pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH; }

bool bOwnersGone(const Leftover& leftover) {
    for (pid_t owner : leftover.owners)
        if (owner != 0 && !bProcessGone(owner)) return false;
    return true;
}

bool bRegularFile(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// An entry that is no folder: a file, a symbolic link, a pipe, ...
bool bNoFolder(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// The final name holds a whole file (a new one, or the earlier file itself),
// or the very entry kept aside under a second name (an earlier link or pipe
// kept by a hard link).
bool bFinalNameHoldsItsFile(const std::string& finalPath, const std::string& aside) {
    struct stat held;
    struct stat kept;
    if (::lstat(finalPath.c_str(), &held) != 0) return false;
    return S_ISREG(held.st_mode) ||
           (::lstat(aside.c_str(), &kept) == 0 && held.st_dev == kept.st_dev && held.st_ino == kept.st_ino);
}

// An earlier entry kept aside goes back under its final name when that is
// free; when the name holds its file (the earlier one or a whole new one)
// the aside one is not needed.
bool bPutBack(const std::string& aside, const std::string& finalPath) {
    switch (journal::eMoveToFreeName(aside.c_str(), finalPath.c_str())) {
        case journal::FreeNameMove::Moved: return true;
        case journal::FreeNameMove::Taken:
            return bFinalNameHoldsItsFile(finalPath, aside) && ::unlink(aside.c_str()) == 0;
        default: return false;
    }
}

}  // namespace

bool bMake(const char* finalPath, char* out, size_t size) {
    if (out == nullptr || size == 0) return false;
    out[0] = '\0';
    // A path that names no file (empty, or a folder's ending in '/') has no temporary name.
    const size_t length = finalPath == nullptr ? 0 : std::strlen(finalPath);
    if (length == 0 || finalPath[length - 1] == '/') return false;
    const unsigned tag = gNextTag.fetch_add(1) % TAG_VALUES;
    const int n = std::snprintf(out, size, "%s%c%ld-%03u", sStem(finalPath).c_str(), MARK,
                                static_cast<long>(getpid()), tag);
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

std::string sReplacementName(const std::string& finalPath) { return sNumberedName(finalPath, REPLACEMENT_END); }

size_t uLongestNameBeside(const char* finalPath) {
    if (finalPath == nullptr) return 0;
    const std::string finalName(finalPath + uNameAt(finalPath));
    const size_t temporary = sStem(finalPath).size() - uNameAt(finalPath) + MARK_CHARS_MAX;
    size_t workSuffix = NUMBERED_CHARS_MAX + sizeof REPLACEMENT_END - 1;
    for (const char* suffix : WORK_FILE_SUFFIXES) workSuffix = std::max(workSuffix, std::strlen(suffix));
    const size_t kept = finalName.size() + NUMBERED_CHARS_MAX + sizeof KEPT_END - 1;
    const size_t replacement = finalName.size() + NUMBERED_CHARS_MAX + sizeof REPLACEMENT_END - 1;
    return std::max({temporary + workSuffix, kept, replacement});
}

bool bNamesFitFolder(const char* finalPath) {
    if (finalPath == nullptr) return false;
    // -1 where the folder names no limit or cannot be asked.
    const long limit = ::pathconf(durable::sFolderOf(finalPath).c_str(), _PC_NAME_MAX);
    const size_t nameMax = limit > 0 ? std::min(static_cast<size_t>(limit), NAME_MAX_BYTES) : NAME_MAX_BYTES;
    return uLongestNameBeside(finalPath) <= nameMax;
}

bool bKeepAside(const char* path, std::string& aside, bool& linked) {
    aside.clear();
    linked = false;
    if (path == nullptr || path[0] == '\0') return false;
    for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
        aside = sNumberedName(path, KEPT_END);
        // A symbolic link is kept itself, never the file it names.
        if (::linkat(AT_FDCWD, path, AT_FDCWD, aside.c_str(), 0) == 0) {
            linked = true;
            return true;
        }
        if (errno != EEXIST) break;
    }
    // No hard link here (a FAT or exFAT drive, a share without them): the
    // entry itself moves aside, by a rename that replaces nothing.
    for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
        aside = sNumberedName(path, KEPT_END);
        const journal::FreeNameMove moved = journal::eMoveToFreeName(path, aside.c_str());
        if (moved == journal::FreeNameMove::Moved) return true;
        if (moved == journal::FreeNameMove::Failed) break;
    }
    aside.clear();
    return false;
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
    int gone = 0;
    for (const auto& folder : folders) {
        // The folder is read whole before anything in it changes.
        std::vector<std::pair<std::string, Leftover>> found;
        DIR* dir = ::opendir(folder.first.c_str());
        if (dir == nullptr) continue;
        while (const dirent* entry = ::readdir(dir)) {
            std::string name(entry->d_name, strnlen(entry->d_name, sizeof entry->d_name));
            Leftover leftover = leftoverOf(name, folder.second);
            if (leftover.kind != Leftover::NONE && bOwnersGone(leftover))
                found.emplace_back(std::move(name), std::move(leftover));
        }
        ::closedir(dir);
        for (const auto& left : found) {
            const std::string path = folder.first + left.first;
            // A kept entry is whatever the final name held but a folder; a
            // temporary file is a regular file the library made.
            const bool kept = left.second.kind == Leftover::KEPT;
            if (kept ? !bNoFolder(path) : !bRegularFile(path)) continue;
            const bool cleared =
                kept ? bPutBack(path, folder.first + left.second.finalName) : ::unlink(path.c_str()) == 0;
            gone += cleared ? 1 : 0;
        }
    }
    return gone;
}

}  // namespace tempname
