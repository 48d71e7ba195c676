// The progress counters of the journal-memory downloads: hundredths of a per
// cent written as "%d", never above 9999.
#include <gtest/gtest.h>

#include <string>

#include "interface/DownloadProgress.h"

namespace {

TEST(DownloadProgress, TheDumpCountsTheBlockNumberAgainstTheTotal) {
    struct Case {
        int64_t total;
        int64_t position;
        const char* expected;
    };
    const Case cases[] = {
        {32768, 16384, "5000"},     {131072, 16384, "1250"}, {32768, 32768, "9999"},
        {32768, 40000, "9999"},     {0, 123, "0"},           {262144, 1, "0"},
        {0x40000, 0x3FFFF, "9999"}, {131072, 131071, "9999"}, {131072, 13108, "1000"},
    };
    for (const Case& c : cases) {
        CDownloadBinaryProgress progress;
        progress.vConfigInitialInfo(c.total);
        char text[PROGRESS_TEXT_SIZE] = "unchanged";
        progress.vNextPack(c.position, text);
        EXPECT_STREQ(text, c.expected) << c.total << " " << c.position;
    }
}

TEST(DownloadProgress, TheRangeCountsPartsAgainstItsCOOSpan) {
    CDownloadSerialProgress progress;
    progress.vConfigRange(10, 20);
    char text[PROGRESS_TEXT_SIZE] = "";
    progress.vStepOneMore(text);
    EXPECT_STREQ(text, "950");
    progress.vStepOneMore(text);
    EXPECT_STREQ(text, "1900");
    for (int i = 0; i < 50; ++i) progress.vStepOneMore(text);
    EXPECT_STREQ(text, "9999");

    // A new range starts the count again; a null text counts nothing.
    progress.vConfigRange(10, 20);
    progress.vStepOneMore(nullptr);
    progress.vStepOneMore(text);
    EXPECT_STREQ(text, "950");

    progress.vConfigRange(7, 7);
    progress.vStepOneMore(text);
    EXPECT_STREQ(text, "0");
}

}  // namespace
