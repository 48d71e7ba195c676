// Running the ZIP archiver's programs without a shell.
#include "link/zipmain.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int CHILD_COULD_NOT_EXEC = 127;

// True when the environment entry ("NAME=value") sets one of the names.
bool bNamesDropped(const char* entry, const char* const* dropped) {
    for (; dropped != nullptr && *dropped != nullptr; ++dropped) {
        const size_t n = std::strlen(*dropped);
        if (std::strncmp(entry, *dropped, n) == 0 && entry[n] == '=') return true;
    }
    return false;
}

// The caller's environment without the dropped names, as a null-ended list
// (allocated; the strings stay the environment's).
char** ppEnvironmentWithout(const char* const* dropped) {
    size_t count = 0;
    while (environ != nullptr && environ[count] != nullptr) ++count;
    char** list = static_cast<char**>(std::malloc((count + 1) * sizeof(char*)));
    if (list == nullptr) return nullptr;
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i)
        if (!bNamesDropped(environ[i], dropped)) list[kept++] = environ[i];
    list[kept] = nullptr;
    return list;
}

}  // namespace

int zipmain(int argc, const char* const* argv) { return iRunArchiverTool("zip", argc, argv, nullptr); }

int iRunArchiverTool(const char* program, int argc, const char* const* argv, const char* const* dropped) {
    if (program == nullptr || argc < 1 || argv == nullptr) return -1;
    for (int i = 0; i < argc; ++i)
        if (argv[i] == nullptr) return -1;

    // posix_spawnp wants a null-terminated list of non-const pointers; the
    // child only reads the strings.
    char** list = static_cast<char**>(std::malloc((static_cast<size_t>(argc) + 1) * sizeof(char*)));
    if (list == nullptr) return -1;
    for (int i = 0; i < argc; ++i) list[i] = const_cast<char*>(argv[i]);
    list[argc] = nullptr;

    // zip must not keep the caller's descriptors (the printer port above all)
    // open while it runs.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_t* actionsUsed = nullptr;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    if (posix_spawn_file_actions_init(&actions) == 0) {
        if (posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1) == 0)
            actionsUsed = &actions;
        else
            posix_spawn_file_actions_destroy(&actions);
    }
#endif

    // The program is looked up on PATH and gets the caller's environment
    // (less the dropped names), from which zip takes its ZIPOPT and ZIP
    // options and unzip its UNZIP and UNZIPOPT options.
    char** environment = ppEnvironmentWithout(dropped);
    pid_t pid = -1;
    const int spawned = environment == nullptr
                            ? -1
                            : posix_spawnp(&pid, program, actionsUsed, nullptr, list, environment);
    if (actionsUsed != nullptr) posix_spawn_file_actions_destroy(actionsUsed);
    std::free(environment);
    std::free(list);
    if (spawned != 0) return -1;

    int status = 0;
    pid_t waited;
    do {
        waited = waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited != pid || !WIFEXITED(status)) return -1;
    // 127 is what a child answers when the program could not be started
    // after the fork (where the spawn cannot report that to the parent, as
    // under a user-mode emulator); no archiver uses it, so it means "not run".
    if (WEXITSTATUS(status) == CHILD_COULD_NOT_EXEC) return -1;
    return WEXITSTATUS(status);
}
