// Files of a test as bytes.
#include "test_files.h"

#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace zavrotest {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    // With trunc, any earlier content is replaced. If the file cannot be opened, the write does
    // nothing and reports nothing.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::vector<std::string> listDir(const std::string& path) {
    std::vector<std::string> names;
    // A directory that cannot be opened gives an empty list.
    if (DIR* d = opendir(path.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        closedir(d);
    }
    // The sort uses std::string comparison, which orders by byte value, so "B" comes before "a".
    std::sort(names.begin(), names.end());
    return names;
}

std::string linkText(const std::string& path) {
    char text[4096];
    // readlink writes no terminating NUL, so the text is built from the count n. A link longer
    // than the 4096-byte buffer comes back cut to 4096 bytes.
    const ssize_t n = ::readlink(path.c_str(), text, sizeof text);
    return n < 0 ? std::string() : std::string(text, static_cast<size_t>(n));
}

bool isEntryOfKind(const std::string& path, mode_t kind) {
    struct stat st;
    // lstat describes the link itself rather than its target. Masking with S_IFMT drops the
    // permission bits, so only the kind of entry is compared.
    return ::lstat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

}  // namespace zavrotest
