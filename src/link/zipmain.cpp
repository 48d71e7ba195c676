#include "link/zipmain.h"

#include <cerrno>
#include <cstdlib>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

int zipmain(int argc, const char* const* argv) {
    if (argc < 1 || argv == nullptr) return -1;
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

    // The program is looked up on PATH and gets the caller's environment,
    // from which zip takes its ZIPOPT and ZIP options.
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, "zip", actionsUsed, nullptr, list, environ);
    if (actionsUsed != nullptr) posix_spawn_file_actions_destroy(actionsUsed);
    std::free(list);
    if (spawned != 0) return -1;

    int status = 0;
    pid_t waited;
    do {
        waited = waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}
