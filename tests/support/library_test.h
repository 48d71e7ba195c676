// Fixture of every library test: the test runs in a fresh temporary working
// directory (the library writes below "./") that is removed afterwards, and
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

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The temporary working directory of this test, ending in "/".
    const std::string& workDir() const { return dir_; }

private:
    std::string dir_;
    std::string oldDir_;
};

}  // namespace zavrotest
