// The read window on its own: the same reads give the same values through
// any window length, and the end of the data cuts a read once, for good.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "library_test.h"
#include "mfd/MFDWindow.h"

namespace {

class WindowTest : public zavrotest::LibraryTest {
protected:
    FILE* open(const std::string& bytes) {
        zavrotest::writeFile("image.bin", bytes);
        file = std::fopen("image.bin", "rb");
        return file;
    }
    void TearDown() override {
        if (file != nullptr) std::fclose(file);
        LibraryTest::TearDown();
    }
    FILE* file = nullptr;
};

// Codes, numbers, texts and skips in a fixed order, written as one line.
std::string readAll(FILE* file, int length) {
    cMFDWindow window(file, length);
    std::string seen;
    for (int round = 0; round < 40 && !window.bCut(); ++round) {
        seen += std::to_string(window.iReadCode()) + ",";
        const char* field = window.pTake(3);
        seen += std::to_string(static_cast<unsigned char>(field[0]) | static_cast<unsigned char>(field[2]) << 8) + ",";
        char text[8];
        window.iTakeText(text, sizeof text);
        seen += std::string(text) + ",";
        window.vSkip(round % 5);
        seen += std::to_string(window.llOffset()) + ";";
    }
    return seen + (window.bCut() ? "cut@" + std::to_string(window.llCutOffset()) : "whole");
}

TEST_F(WindowTest, ReadsDoNotDependOnTheWindowLength) {
    std::string image;
    for (int i = 0; i < 30; ++i)
        image += std::string("\x01\x02", 2) + std::string(3, static_cast<char>('a' + i)) + std::string(i * 7, 'T') +
                 '\0' + std::string(i % 5, 'S');
    ASSERT_NE(open(image), nullptr);
    const std::string full = readAll(file, cMFDWindow::WINDOW_SIZE);
    for (int length : {64, 100, 1024}) EXPECT_EQ(readAll(file, length), full) << length;
    EXPECT_NE(full.find("cut@"), std::string::npos);
}

TEST_F(WindowTest, TheEndOfTheDataCutsOnce) {
    ASSERT_NE(open("ABCDEFGH"), nullptr);
    cMFDWindow window(file, cMFDWindow::MIN_LENGTH);
    EXPECT_EQ(window.iReadCode(), 'A' | 'B' << 8);
    char peeked[4] = {};
    EXPECT_EQ(window.iPeek(peeked, 4), 4);
    EXPECT_EQ(std::string(peeked, 4), "CDEF");
    EXPECT_EQ(window.llOffset(), 2);
    window.vSkip(6);  // to the end exactly: not a cut
    EXPECT_FALSE(window.bCut());
    EXPECT_EQ(window.iReadCode(), 0);
    EXPECT_FALSE(window.bCut());
    window.vGoTo(1);  // backwards
    EXPECT_EQ(window.iReadCode(), 'B' | 'C' << 8);
    window.vSkip(10);
    EXPECT_TRUE(window.bCut());
    EXPECT_EQ(window.llCutOffset(), 3);
    // Once cut, every read gives nothing.
    window.vGoTo(0);
    EXPECT_EQ(window.iReadCode(), 0);
    EXPECT_EQ(window.pTake(2)[0], 0);
    EXPECT_FALSE(window.bHas(1));
}

TEST_F(WindowTest, ATextLongerThanTheWindowIsReadWholeAndCut) {
    ASSERT_NE(open(std::string(500, 'x') + '\0' + std::string("\x07\x00", 2)), nullptr);
    cMFDWindow window(file, cMFDWindow::MIN_LENGTH);
    char text[10];
    EXPECT_EQ(window.iTakeText(text, sizeof text), 9);
    EXPECT_STREQ(text, "xxxxxxxxx");
    EXPECT_EQ(window.llOffset(), 501);
    EXPECT_EQ(window.iReadCode(), 7);
    // A text that the data ends before its terminator: cut where it began.
    std::fclose(file);
    ASSERT_NE(open(std::string(200, 'y')), nullptr);
    cMFDWindow unterminated(file, cMFDWindow::MIN_LENGTH);
    unterminated.vSkip(3);
    EXPECT_EQ(unterminated.iTakeText(text, sizeof text), 9);
    EXPECT_TRUE(unterminated.bCut());
    EXPECT_EQ(unterminated.llCutOffset(), 3);
}

}  // namespace
