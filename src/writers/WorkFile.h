// The work files of the writers: created or emptied for reading and
// writing, buffered by the C library in pieces of the file system's block
// size; a symbolic link in their place is not followed.
#pragma once

#include <cstddef>
#include <cstdio>

// The open file, or null when it cannot be made (nothing is then left).
FILE* pCreateWorkFile(const char* path);
