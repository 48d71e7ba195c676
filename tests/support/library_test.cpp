// The library test fixture: a fresh working folder for each test, named
// after the test's process and locked while it runs, so that the folders of
// killed runs (journal images of hundreds of megabytes among them) are
// removed by the next run.
#include "library_test.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zavrotest {

namespace {

constexpr char PREFIX[] = "zavrotest.";
// A folder kept at the caller's wish (ZAVRO_KEEP_TEST_DIRS) holds this file
// and is never removed as stale.
constexpr char KEPT_MARK[] = "zavrotest.kept";

int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
    return ::remove(path);
}

void removeTree(const std::string& path) {
    nftw(path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

std::string baseFolder() {
    const char* base = getenv("TMPDIR");
    return base && *base ? base : "/tmp";
}

// The process id in a folder name "zavrotest.<pid>.XXXXXX"; 0 for any other name.
pid_t ownerOf(const std::string& name) {
    const size_t length = sizeof PREFIX - 1;
    if (name.compare(0, length, PREFIX) != 0) return 0;
    const size_t dot = name.find('.', length);
    if (dot == std::string::npos || dot == length || name.size() != dot + 7) return 0;
    if (name.find_first_not_of("0123456789", length) != dot) return 0;
    return static_cast<pid_t>(std::strtol(name.c_str() + length, nullptr, 10));
}

bool processGone(pid_t pid) {
    return kill(pid, 0) != 0 && errno == ESRCH;
}

// True when no process holds the folder's lock (it is taken and let go).
bool lockIsFree(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    const bool unlocked = flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    return unlocked;
}

// A folder of a run that ended without removing it: this user's, named
// after a process that is gone, not locked and not kept.
bool isStale(const std::string& base, const std::string& name) {
    const pid_t owner = ownerOf(name);
    if (owner <= 0 || owner == getpid()) return false;
    const std::string path = base + "/" + name;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return false;
    if (fileExists(path + "/" + KEPT_MARK)) return false;
    return processGone(owner) && lockIsFree(path);
}

}  // namespace

int endedProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

bool bWriteGoldenInstead() {
    if (std::getenv("ZAVRO_WRITE_GOLDEN") == nullptr) return false;
    if (std::getenv("CI") == nullptr) return true;
    ADD_FAILURE() << "ZAVRO_WRITE_GOLDEN is set in a CI run (CI is set): golden files are written by hand only, "
                     "never by CI. Unset ZAVRO_WRITE_GOLDEN; the files are compared with their golden files instead.";
    return false;
}

void removeStaleTestFolders(const std::string& base) {
    for (const std::string& name : listDir(base))
        if (isStale(base, name)) removeTree(base + "/" + name);
}

void LibraryTest::SetUp() {
    CLK_Reset();
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    oldDir_ = cwd;
    const std::string base = baseFolder();
    static bool cleaned = false;
    if (!cleaned) removeStaleTestFolders(base);
    cleaned = true;
    std::string tmpl = base + "/" + PREFIX + std::to_string(getpid()) + ".XXXXXX";
    ASSERT_NE(mkdtemp(&tmpl[0]), nullptr);
    dir_ = tmpl + "/";
    lock_ = open(tmpl.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(lock_, 0);
    ASSERT_EQ(flock(lock_, LOCK_EX), 0);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
}

void LibraryTest::TearDown() {
    CLK_Reset();
    if (!oldDir_.empty()) (void)!chdir(oldDir_.c_str());
    if (!dir_.empty()) {
        if (getenv("ZAVRO_KEEP_TEST_DIRS"))
            writeFile(dir_ + KEPT_MARK, "");
        else
            removeTree(dir_);
    }
    if (lock_ >= 0) close(lock_);
    lock_ = -1;
}

}  // namespace zavrotest
