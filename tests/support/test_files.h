// Files of a test as bytes: read whole, written whole, looked for, listed.
// Free of the library, so that programs that load the library at run time
// use them too.
#pragma once

#include <string>
#include <vector>

namespace zavrotest {

// Whole content of a file as bytes; empty when it cannot be read.
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
bool fileExists(const std::string& path);
// Names in a directory, sorted, without "." and "..".
std::vector<std::string> listDir(const std::string& path);

}  // namespace zavrotest
