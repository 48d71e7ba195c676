// The work files of the writers: created or emptied for reading and
// writing, with a buffer of their own; a symbolic link in their place is not
// followed.
#pragma once

#include <cstddef>
#include <cstdio>

// The open file, or null when it cannot be made (nothing is then left).
FILE* pCreateWorkFile(const char* path, size_t bufferSize);
