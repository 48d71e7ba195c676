// Fixture of every library test: the test runs in a fresh temporary working
// directory (the library writes below "./") that is removed afterwards (a
// folder that a killed run left behind is removed by the next run), and
// starts and ends with the library's clock as it is at load: the system
// clock and the transport's own waits. A test that pins the clock or
// shortens the waits does it through the one seam of crypto/clock.h.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "crypto/clock.h"
#include "test_files.h"

namespace zavrotest {

// Removes the working folders that killed test runs left in `base`: this
// user's "zavrotest.<pid>.XXXXXX" folders whose process is gone and whose
// lock nobody holds, except those kept at the caller's wish
// (ZAVRO_KEEP_TEST_DIRS). Every library test calls it once a process.
void removeStaleTestFolders(const std::string& base);

// The id of a process that has ended (a child, waited for): no process has
// it until the system gives it out again.
int endedProcess();

// Whether a golden-file comparison writes the golden file instead
// (ZAVRO_WRITE_GOLDEN set in the environment, by hand). In a CI run (CI set
// as well) it never does: the test fails with a message saying so and the
// comparison goes on, so that no CI run can bless its own output.
bool bWriteGoldenInstead();

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The temporary working directory of this test, ending in "/".
    const std::string& workDir() const { return dir_; }

private:
    std::string dir_;
    std::string oldDir_;
    int lock_ = -1;  // held on the working directory while the test runs
};

}  // namespace zavrotest
