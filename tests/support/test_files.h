// Files of a test as bytes: read whole, written whole, looked for, listed;
// and entries that are no files (symbolic links, pipes) as they are.
// Free of the library, so that programs that load the library at run time
// use them too.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace zavrotest {

// Whole content of a file as bytes; empty when it cannot be read.
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
bool fileExists(const std::string& path);
// Names in a directory, sorted, without "." and "..".
std::vector<std::string> listDir(const std::string& path);
// The text of the symbolic link at path; empty when it is none.
std::string linkText(const std::string& path);
// The entry at path itself (a symbolic link not followed) is of the kind:
// S_IFREG, S_IFLNK, S_IFIFO, ...
bool isEntryOfKind(const std::string& path, mode_t kind);

}  // namespace zavrotest
