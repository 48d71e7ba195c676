// Whether this machine can start a program of the build's architecture as a
// child. A 32-bit build run through qemu-i386 named on the command line (a
// kernel without 32-bit support and no binfmt_misc registration) runs its
// test programs, but their own children cannot start; tests that start one
// skip there and say why.
#pragma once

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace zavrotest {

// Starts path with no arguments in an empty folder of its own (whatever the
// program then does stays there) and tells whether the kernel ran it.
inline bool bChildProgramStarts(const char* path) {
    char folder[] = "/tmp/zavro-start-XXXXXX";
    if (mkdtemp(folder) == nullptr) return false;
    const pid_t child = fork();
    if (child == 0) {
        char* const argv[] = {const_cast<char*>(path), nullptr};
        if (chdir(folder) == 0) execv(path, argv);
        _exit(126);  // the kernel refused the program
    }
    int status = 0;
    const bool waited = child > 0 && waitpid(child, &status, 0) == child;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return waited && !(WIFEXITED(status) && WEXITSTATUS(status) == 126);
}

constexpr char CHILD_CANNOT_START[] =
    "this kernel does not run 32-bit programs and qemu-i386 is not registered with binfmt_misc: the test "
    "programs run through qemu-i386, but a program they start cannot";

}  // namespace zavrotest
