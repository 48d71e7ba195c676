// The built shared library loaded at run time as a point-of-sale program
// loads it, its exports found by name, and a fresh working folder for the
// files it writes below "./".
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <ftw.h>
#include <string>

namespace zavrotest {

class SharedLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        handle = dlopen(ZAVRO_SHARED_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
    }
    void TearDown() override {
        if (handle != nullptr) dlclose(handle);
        handle = nullptr;
        if (!oldDir_.empty()) (void)!chdir(oldDir_.c_str());
        if (!workDir_.empty()) nftw(workDir_.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }

    // A fresh folder becomes the working folder; it goes at the end of the test.
    void enterWorkFolder() {
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        oldDir_ = cwd;
        char dir[] = "/tmp/zavro_shared.XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        workDir_ = dir;
        ASSERT_EQ(chdir(dir), 0);
    }
    // The library stays loaded: once it has hashed (the day journal's guard)
    // it keeps its digest context for the life of the process.
    void keepLoaded() { handle = nullptr; }

    template <typename Fn>
    Fn function(const char* name) {
        void* symbol = dlsym(handle, name);
        EXPECT_NE(symbol, nullptr) << name;
        return reinterpret_cast<Fn>(symbol);
    }

    void* handle = nullptr;

private:
    static int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

    std::string oldDir_;
    std::string workDir_;
};

}  // namespace zavrotest
