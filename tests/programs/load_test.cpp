// Loads the built shared library in an empty working directory, as a
// point-of-sale program does at start-up: building the library's global
// objects creates no file and opens no file or device.
#include <dirent.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// What each open descriptor of the process refers to.
std::set<std::string> openDescriptors() {
    std::set<std::string> targets;
    DIR* dir = opendir("/proc/self/fd");
    if (dir == nullptr) return targets;
    const int own = dirfd(dir);
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || std::atoi(name.c_str()) == own) continue;
        char target[4096];
        const ssize_t n = readlink(("/proc/self/fd/" + name).c_str(), target, sizeof target - 1);
        targets.insert(name + " -> " + (n > 0 ? std::string(target, static_cast<size_t>(n)) : "?"));
    }
    closedir(dir);
    return targets;
}

std::vector<std::string> entries(const std::string& path) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
    }
    return names;
}

TEST(LibraryLoad, BuildsItsObjectsWithoutTouchingTheDiskOrADevice) {
    char pattern[] = "/tmp/zavroload.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);

    const std::set<std::string> before = openDescriptors();
    void* handle = dlopen(ZAVRO_SHARED_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_TRUE(entries(dir).empty());

    // Unloading writes nothing either.
    EXPECT_EQ(dlclose(handle), 0);
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_TRUE(entries(dir).empty());

    ASSERT_EQ(chdir(previous), 0);
    rmdir(dir.c_str());
}

}  // namespace
