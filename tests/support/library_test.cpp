#include "library_test.h"

#include <cstdlib>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zavrotest {

namespace {
int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
    return ::remove(path);
}
}  // namespace

void LibraryTest::SetUp() {
    CLK_Reset();
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    oldDir_ = cwd;
    const char* base = getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/zavrotest.XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    ASSERT_NE(mkdtemp(buf.data()), nullptr);
    dir_ = std::string(buf.data()) + "/";
    ASSERT_EQ(chdir(dir_.c_str()), 0);
}

void LibraryTest::TearDown() {
    CLK_Reset();
    if (!oldDir_.empty()) (void)!chdir(oldDir_.c_str());
    if (!dir_.empty() && !getenv("ZAVRO_KEEP_TEST_DIRS"))
        nftw(dir_.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace zavrotest
