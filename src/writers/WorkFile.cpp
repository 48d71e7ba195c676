// Creation of the writers' work files.
#include "writers/WorkFile.h"

#include <fcntl.h>
#include <unistd.h>

FILE* pCreateWorkFile(const char* path) {
    const int fd = open(path, O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    // When no stream can be made, the descriptor is closed and the path removed, so a failed call
    // leaves no work file.
    FILE* file = fdopen(fd, "w+b");
    if (file == nullptr) {
        close(fd);
        std::remove(path);
        return nullptr;
    }
    return file;
}
