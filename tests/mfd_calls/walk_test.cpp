// The walk of an image through the analyser's window and dispatcher: what
// ends it, what derails it, the derail log, the marks and the segmented
// file's trailer, seen in the calls the analyser makes to its DOCGEN.
#include <gtest/gtest.h>

#include <cstdio>

#include "calls_fixture.h"

using mfdimage::ImageBuilder;

namespace mfdcalls {
namespace {

constexpr int HEADER = mfdimage::READING_HEADER_SIZE;
constexpr int POWER_FAIL_SIZE = 9;  // code, date 2, time 4, one byte

// Power failures whose return dates count from `first`: the markers of the walk.
ImageBuilder& powerFails(ImageBuilder& image, int count, int first = 0) {
    for (int i = 0; i < count; ++i) image.powerFail(first + i, 100);
    return image;
}

// The return dates of the power failures printed to the mirror, in order.
std::vector<int> printedDates() {
    std::vector<int> dates;
    for (const std::string& call : docgendouble::callsNamed("vESPPrintPowerFail(")) {
        int date = 0, key = 0, bit = 0, returnDate = 0, returnTime = 0;
        std::sscanf(call.c_str(), "vESPPrintPowerFail(%d, %d, %d, %d, %d)", &date, &key, &bit, &returnDate,
                    &returnTime);
        dates.push_back(returnDate);
    }
    return dates;
}

std::vector<int> countFrom(int first, int count) {
    std::vector<int> numbers;
    for (int i = 0; i < count; ++i) numbers.push_back(first + i);
    return numbers;
}

// One derail entry as the log writes it, with the image's bytes from `from`.
std::string derailEntry(const std::string& image, long long offset, unsigned code, long long from, long long to) {
    char line[64];
    std::string entry = "Derail information\nDate/Time:Tue Mar  5 15:00:00 2024\n";
    std::snprintf(line, sizeof line, "Address:0x%08llX\nTemplate:0x%04X\nDump:\n", offset, code);
    entry += line;
    for (long long at = from; at < to; at += 16) {
        std::snprintf(line, sizeof line, "0x%08llX   ", at);
        entry += line;
        for (long long b = at; b < at + 16 && b < to; ++b) {
            std::snprintf(line, sizeof line, "%02X ", static_cast<unsigned char>(image[b]));
            entry += line;
        }
        entry += "\n";
    }
    return entry + "\n\n\n";
}

TEST_F(CallsTest, AnEmptyImageWritesTheEndRegistersAlone) {
    EXPECT_EQ(runThird(""), MFDCORE_III::RUN_READ);
    EXPECT_EQ(calls(), endRegisters(true));
    EXPECT_EQ(runOlder(""), MFDCORE::RUN_READ);
    EXPECT_EQ(calls(), endRegisters(false));
    EXPECT_FALSE(zavrotest::fileExists(DERAIL_LOG));
}

TEST_F(CallsTest, AnImageThatCannotBeOpenedWritesNothing) {
    DOCGEN generator3(DOCGEN::THIRD_GENERATION);
    MFDCORE_III analyser(&generator3);
    docgendouble::vStartRecording();
    EXPECT_EQ(analyser.vStartMFDAnalyzer((workDir() + "missing.bin").c_str(), true), MFDCORE_III::RUN_NOT_OPENED);
    // A path longer than the folder buffer is refused, never cut to another path.
    zavrotest::writeFile(IMAGE, "");
    const std::string longPath = workDir() + std::string(1100, '/') + IMAGE;
    EXPECT_EQ(analyser.vStartMFDAnalyzer(longPath.c_str(), true), MFDCORE_III::RUN_NOT_OPENED);
    EXPECT_EQ(analyser.vStartMFDAnalyzer(nullptr, true), MFDCORE_III::RUN_NOT_OPENED);
    EXPECT_TRUE(calls().empty());
    EXPECT_FALSE(zavrotest::fileExists(DERAIL_LOG));
}

TEST_F(CallsTest, TheReadingKindSetsTheSourceOfTheRegisters) {
    ImageBuilder kind3;
    kind3.readingHeader('3');
    EXPECT_EQ(runThird(kind3.str()), 0);
    EXPECT_EQ(calls(), endRegisters(true, true));
    ImageBuilder kind1;
    kind1.readingHeader('1');
    EXPECT_EQ(runThird(kind1.str()), 0);
    EXPECT_EQ(calls(), endRegisters(true, false));
}

TEST_F(CallsTest, CodesAroundTheRefillThresholdAndTheWindowEndAreReadOnce) {
    // A serialization whose long detail-memory text ends where the next
    // code must stand, power failures before it and after it over three windows.
    const int targets[] = {27646, 27647, 27648, 27649, 30718, 30719, 30720, 30721};
    mfdimage::Serialization serialization;
    serialization.mfdText.clear();
    const size_t fixed = ImageBuilder().serialization(serialization).size();
    for (int target : targets) {
        SCOPED_TRACE(target);
        ImageBuilder image;
        image.readingHeader('1');
        const int before = (target - HEADER - static_cast<int>(fixed) - 40) / POWER_FAIL_SIZE;
        powerFails(image, before);
        serialization.mfdText.assign(target - image.size() - fixed, 'M');
        image.serialization(serialization);
        ASSERT_EQ(image.size(), static_cast<size_t>(target));
        powerFails(image, 7000, before);
        EXPECT_EQ(runThird(image.str()), 0);
        EXPECT_EQ(printedDates(), countFrom(0, before + 7000));
        // E01 opens the end registers.
        EXPECT_EQ(calls()[calls().size() - endRegisters(true).size()].substr(0, 41),
                  "vCTPSetRegisterE01(\"ZA010000000000012345\"");
    }
    EXPECT_FALSE(zavrotest::fileExists(DERAIL_LOG));
}

TEST_F(CallsTest, AnImageThatFillsItsLastWindowExactlyEndsAtTheNextRead) {
    // 108 + 3400 x 9 + 4 x 3 = 30,720 bytes.
    ImageBuilder image;
    powerFails(image.readingHeader('1'), 3400);
    for (int i = 0; i < 4; ++i) image.memoryRecover(1);
    ASSERT_EQ(image.size(), 30720u);
    EXPECT_EQ(runThird(image.str()), 0);
    EXPECT_EQ(printedDates(), countFrom(0, 3400));
    EXPECT_EQ(docgendouble::callsNamed("vESPPrintMemoryRecover(").size(), 4u);
    EXPECT_FALSE(zavrotest::fileExists(DERAIL_LOG));
}

TEST_F(CallsTest, TheEndOfTheDataCuttingACodeOrATemplateDerails) {
    struct Case {
        const char* name;
        std::string tail;        // after the header and two power failures
        long long address;       // of the derail entry
        unsigned code;
        size_t printed;          // power failures printed
    };
    const long long end = HEADER + 2 * POWER_FAIL_SIZE;
    const std::string cutPowerFail = ImageBuilder().powerFail(99, 1).str().substr(0, 5);
    const Case cases[] = {
        {"a lone last byte", std::string(1, '\x6E'), end, 0x6E, 2},
        {"a field cut short", cutPowerFail, end + 4, 1902, 2},
        {"a text cut short", ImageBuilder().code(mfdimage::SERIALIZATION).number(1, 6).raw("MFD").str(), end + 8, 12, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(DERAIL_LOG);
        ImageBuilder image;
        powerFails(image.readingHeader('1'), 2).raw(c.tail);
        EXPECT_EQ(runThird(image.str()), MFDCORE_III::RUN_DERAILED);
        EXPECT_EQ(printedDates().size(), c.printed);
        const std::string bytes = image.str();
        EXPECT_EQ(derailLog(), derailEntry(bytes, c.address, c.code, c.address - 56,
                                           static_cast<long long>(bytes.size())));
        // The registers are still written.
        EXPECT_EQ(calls().back(), "vPAFSaveRegisterR07()");
    }
}

TEST_F(CallsTest, ADerailEntryNamesTheCodeItsPlaceAndTheBytesAroundIt) {
    // An unknown code with its top bit set, 126 bytes in, 60 bytes after it.
    ImageBuilder image;
    powerFails(image.readingHeader('1'), 2).code(0x9ABC).fill(60, 0x41);
    EXPECT_EQ(runThird(image.str()), MFDCORE_III::RUN_DERAILED);
    EXPECT_EQ(derailLog(), derailEntry(image.str(), 126, 0x9ABC, 70, 182));
    EXPECT_EQ(documentCalls().size(), 4u);  // two power failures, mirror and XML each

    // 18 bytes into the window the dump starts at the window's first byte
    // and ends with the image.
    std::remove(DERAIL_LOG);
    ImageBuilder shortImage;
    powerFails(shortImage, 2).code(0x1234).fill(4, 0x42);
    EXPECT_EQ(runThird(shortImage.str()), MFDCORE_III::RUN_DERAILED);
    EXPECT_EQ(derailLog(), derailEntry(shortImage.str(), 18, 0x1234, 0, 24));

    // A second derail appends a second entry.
    EXPECT_EQ(runThird(shortImage.str()), MFDCORE_III::RUN_DERAILED);
    EXPECT_EQ(derailLog(), derailEntry(shortImage.str(), 18, 0x1234, 0, 24) +
                               derailEntry(shortImage.str(), 18, 0x1234, 0, 24));
}

TEST_F(CallsTest, WhatEndsTheWalkOfEachGeneration) {
    struct Case {
        const char* name;
        bool third;
        std::string image;
        int result;
        size_t documentCalls;
    };
    const std::string olderHeader = ImageBuilder().textHeader("MF", 'D').str();
    const std::string reading = ImageBuilder().readingHeader('1').powerFail(1, 1).str();
    const Case cases[] = {
        {"end mark", true, reading + ImageBuilder().endMark().powerFail(2, 2).str(), 0, 2},
        {"end tables", true, reading + ImageBuilder().code(0xFFFF).powerFail(2, 2).str(), 0, 2},
        {"zero code", true, reading + ImageBuilder().code(0).powerFail(2, 2).str(), 0, 2},
        {"older end mark", false, olderHeader + ImageBuilder().endMark().code(0x9999).str(), 0, 0},
        {"0xFFFF in an older image", false, olderHeader + ImageBuilder().code(0xFFFF).str(), 2, 0},
        {"error event between older documents", false, olderHeader + ImageBuilder().powerFail(2, 2).str(), 2, 0},
        {"a reading header in an older image", false, ImageBuilder().readingHeader('1').str(), 2, 0},
        {"an older header in a third-generation image", true, olderHeader, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(DERAIL_LOG);
        EXPECT_EQ(c.third ? runThird(c.image) : runOlder(c.image), c.result);
        EXPECT_EQ(documentCalls().size(), c.documentCalls);
        EXPECT_EQ(zavrotest::fileExists(DERAIL_LOG), c.result == 2);
    }
}

TEST_F(CallsTest, AReadingHeaderMetAgainIsReadFromItsOwnMark) {
    // A mark past the image's start moves the cursor on from the mark, so
    // the walk goes on instead of returning to the first header.
    ImageBuilder image;
    image.readingHeader('1').powerFail(1, 1).readingHeader('3').powerFail(2, 2);
    EXPECT_EQ(runThird(image.str()), 0);
    EXPECT_EQ(printedDates(), (std::vector<int>{1, 2}));
    const std::string e01 = calls()[calls().size() - endRegisters(true, true).size()];
    EXPECT_EQ(e01.substr(e01.size() - 6), "\"RZ \")");
}

TEST_F(CallsTest, OlderTextHeadersAreSkippedByTheirKind) {
    struct Case {
        char kind;
        const char* version;
        int skipped;  // from the letter after the mark
    };
    const Case cases[] = {{'D', "002", 24}, {'C', "002", 21}, {'C', "001", 19}, {'C', "000", 19}, {'R', "003", 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.kind) + c.version);
        for (const char* mark : {"MF", "SF"}) {
            ImageBuilder image;
            image.mark(mark).byte('D').raw(c.version).byte(static_cast<uint8_t>(c.kind)).fill(c.skipped - 5, '7');
            image.olderSerialization(mfdimage::Serialization());
            EXPECT_EQ(runOlder(image.str()), 0);
            ASSERT_GE(calls().size(), 12u);
            // The serialization's Sintegra identity, then the end registers.
            EXPECT_EQ(calls()[0].rfind("iSINSetECFid(\"ZA010000000000012345\", \"\", \"\", \"\")", 0), 0u) << calls()[0];
            EXPECT_EQ(calls()[1].substr(0, 41), "vCTPSetRegisterE01(\"ZA010000000000012345\"");
            EXPECT_EQ(calls()[1].find("[held]") != std::string::npos, std::string(mark) == "SF");
        }
    }
    // Another kind letter skips nothing: the letter is read as a code.
    EXPECT_EQ(runOlder(ImageBuilder().mark("MF").raw("D002X").str()), 2);
}

TEST_F(CallsTest, ASegmentedFileIsHeldBackAndCheckedAgainstItsTrailer) {
    struct Case {
        const char* name;
        std::string tail;
        bool corrupt;
        bool derailed;
    };
    const Case cases[] = {
        {"matching trailer", ImageBuilder().segmentedTrailer(0, 0, false).str(), false, true},
        {"matching trailer after the end code", ImageBuilder().segmentedTrailer(0, 0, true).str(), false, false},
        {"COO differs", ImageBuilder().segmentedTrailer(0, 1, false).str(), true, true},
        {"grand total differs", ImageBuilder().segmentedTrailer(5, 0, false).str(), true, true},
        {"trailer cut short", ImageBuilder().segmentedTrailer(0, 0, false).str().substr(0, 30), true, true},
        {"no trailer", "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(DERAIL_LOG);
        ImageBuilder image;
        image.readingHeader('1', "SF").powerFail(1, 1);
        // The walk that stops at a matching trailer has read the file whole.
        EXPECT_EQ(runThird(image.str() + c.tail), c.derailed && c.corrupt ? 2 : 0);
        EXPECT_EQ(zavrotest::fileExists(DERAIL_LOG), c.derailed);
        EXPECT_EQ(lastGenerator->bFailed(), c.corrupt);
        // Everything is held back until a day opening admits it.
        for (const std::string& call : calls()) EXPECT_NE(call.find(" [held]"), std::string::npos) << call;
        if (c.derailed && !c.corrupt) {
            // The trailer's "GT" read as a code is the one entry of a whole file.
            const std::string bytes = image.str() + c.tail;
            EXPECT_EQ(derailLog(), derailEntry(bytes, HEADER + 9, 0x5447, HEADER + 9 - 56, HEADER + 9 + 56));
        }
    }
}

}  // namespace
}  // namespace mfdcalls
