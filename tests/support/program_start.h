// Whether this machine can start a program of the build's architecture as a
// child. A 32-bit build run through qemu-i386 named on the command line (a
// kernel without 32-bit support and no binfmt_misc registration) runs its
// test programs, but their own children cannot start; tests that start one
// skip there and say why.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

namespace zavrotest {

// Starts path with no arguments (the test programs answer that with a usage
// status at once) and tells whether the kernel would run it.
inline bool bChildProgramStarts(const char* path) {
    const pid_t child = fork();
    if (child == 0) {
        char* const argv[] = {const_cast<char*>(path), nullptr};
        execv(path, argv);
        _exit(126);  // the kernel refused the program
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return false;
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 126);
}

constexpr char CHILD_CANNOT_START[] =
    "this kernel does not run 32-bit programs and qemu-i386 is not registered with binfmt_misc: the test "
    "programs run through qemu-i386, but a program they start cannot";

}  // namespace zavrotest
