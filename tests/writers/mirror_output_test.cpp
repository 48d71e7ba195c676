// The mirror's file and buffer: the no-movement text, one append per full
// buffer, the data-loss banner ahead of what reaches a file that could not
// be opened for a while, a buffer that never passes 20480 bytes while the
// file stays unopenable, the failure query, and retries that sleep.
#include "mirror_fixture.h"

#include <chrono>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace mirrortest;

namespace {

// Held bytes must never pass this, even while the file cannot be opened.
constexpr size_t CAPACITY = 20480;
// This is 1024 bytes under CAPACITY. Once the held bytes pass it, the next line sends them out.
constexpr size_t FLUSH_LIMIT = 19456;

// A numbered line padded by the fixture. With its newline, each takes 57 bytes, as the tests
// count.
std::string numbered(int n) {
    char text[64];
    std::snprintf(text, sizeof text, "LINHA %06d", n);
    return padded(text);
}

// Three rows of 57 '#', then seven framed rows, each starting and ending with one letter, then
// three more rows of '#', each row ending in a newline. latin1 keeps Ç and Ã at one byte each.
std::string banner() {
    const std::string hashes(57, '#');
    std::string text = hashes + "\n" + hashes + "\n" + hashes + "\n";
    for (const char* margin : {"A", "T", "E", "N", "Ç", "Ã", "O"})
        text += latin1(margin) + "-------------PERDA DE DADOS NO DOCUMENTO---------------" + latin1(margin) + "\n";
    return text + hashes + "\n" + hashes + "\n" + hashes + "\n";
}

// Returns -1 when stat fails, so a missing path is told apart from an empty file.
long long fileSize(const char* path) {
    struct stat st;
    return ::stat(path, &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class MirrorOutputTest : public MirrorTest {
protected:
    // Puts lines from through to - 1, each numbered by its index.
    void put(int from, int to) {
        for (int i = from; i < to; ++i) mirror->vPutIntheBuffer(numbered(i).c_str());
    }
};

// 58 bytes: the Latin-1 text keeps ã and í at one byte each, and the newline follows.
TEST_F(MirrorOutputTest, JobWithoutLinesLeavesTheNoMovementText) {
    const std::string file = finish();
    EXPECT_EQ(file, latin1("-----Não existe movimento para o período solicitado.-----\n"));
    EXPECT_EQ(file.size(), 58u);
    EXPECT_FALSE(mirror->bFailed());
}

// Flushing two lines and then finishing must not write them twice or add the no-movement text.
TEST_F(MirrorOutputTest, FlushWithNothingNewAddsNoText) {
    put(0, 2);
    mirror->vFlushBuffer();
    const std::string file = finish();
    EXPECT_EQ(file, numbered(0) + "\n" + numbered(1) + "\n");
}

// Creation empties the file, so none of the old contents survives.
TEST_F(MirrorOutputTest, CreatingTheFileEmptiesIt) {
    zavrotest::writeFile("old_ESP.txt", "old contents\n");
    EXPECT_EQ(mirror->iCreateNewFile("old_ESP.txt"), 0);
    EXPECT_EQ(fileSize("old_ESP.txt"), 0);
    put(0, 1);
    mirror->vFlushBuffer();
    EXPECT_EQ(zavrotest::readFile("old_ESP.txt"), numbered(0) + "\n");
}

TEST_F(MirrorOutputTest, FullBufferGoesOutInOneAppendWhenTheNextLineArrives) {
    // 57-byte lines: 342 of them pass 19456 bytes.
    const int full = static_cast<int>(FLUSH_LIMIT / 57) + 1;
    put(0, full);
    // 342 lines, 19494 bytes, are past the limit but stay held until another line arrives.
    EXPECT_EQ(fileSize(MIRROR_FILE), 0);
    EXPECT_EQ(mirror->uHeldBytes(), static_cast<size_t>(full) * 57);
    put(full, full + 1);
    // The new line triggers one append of the 342 held lines and is itself kept in the buffer.
    EXPECT_EQ(fileSize(MIRROR_FILE), static_cast<long long>(full) * 57);
    EXPECT_EQ(mirror->uHeldBytes(), 57u);
    std::string expected;
    for (int i = 0; i <= full; ++i) expected += numbered(i) + "\n";
    EXPECT_EQ(finish(), expected);
}

TEST_F(MirrorOutputTest, FileThatCannotBeCreatedIsReported) {
    // A name in a missing folder returns 1 and sets the failure flag.
    EXPECT_EQ(mirror->iCreateNewFile("no such folder/job_ESP.txt"), 1);
    EXPECT_TRUE(mirror->bFailed());
    // The previous name is kept: the lines still reach the first file.
    put(0, 1);
    EXPECT_EQ(finish(), numbered(0) + "\n");

    // On a writer with no file created yet, an empty, null or 1100-character name is also
    // rejected.
    DOCESP fresh;
    EXPECT_EQ(fresh.iCreateNewFile(""), 1);
    EXPECT_EQ(fresh.iCreateNewFile(nullptr), 1);
    EXPECT_EQ(fresh.iCreateNewFile(std::string(1100, 'a').c_str()), 1);
    EXPECT_TRUE(fresh.bFailed());
}

TEST_F(MirrorOutputTest, WriterWithoutFileGivesUpAtOnce) {
    DOCESP fresh;
    // A 5000 ms retry window is set, yet with no file name the flush gives up within a second.
    fresh.vSetOpenRetry(5000, 10);
    fresh.vPutIntheBuffer("X");
    const auto start = std::chrono::steady_clock::now();
    fresh.vFlushBuffer();
    EXPECT_LT(secondsSince(start), 1.0);
    EXPECT_TRUE(fresh.bFailed());
    // The held bytes are the banner plus "X" and its newline.
    EXPECT_EQ(fresh.uHeldBytes(), banner().size() + 2);
}

TEST_F(MirrorOutputTest, BannerPrecedesTheLinesThatReachTheFileOnceItOpens) {
    mirror->vSetOpenRetry(50, 10);
    ASSERT_EQ(::remove(MIRROR_FILE), 0);
    // A directory at the file's path makes every open fail until it is removed.
    ASSERT_EQ(::mkdir(MIRROR_FILE, 0777), 0);
    const int full = static_cast<int>(FLUSH_LIMIT / 57) + 1;
    put(0, full + 1);  // the flush fails: the banner and the newest lines stay
    EXPECT_TRUE(mirror->bFailed());
    // After the failed flush, at most half the capacity plus one line is kept.
    EXPECT_LE(mirror->uHeldBytes(), CAPACITY / 2 + 57);
    ASSERT_EQ(::rmdir(MIRROR_FILE), 0);
    put(full + 1, full + 3);
    const std::string file = finish();
    const std::string marker = banner();
    ASSERT_EQ(file.compare(0, marker.size(), marker), 0) << file.substr(0, 200);
    // After the banner, consecutive lines up to the last one written.
    const auto lines = linesOf(file.substr(marker.size()));
    ASSERT_FALSE(lines.empty());
    // The number after "LINHA " gives the first line kept. Older lines were dropped, so it is
    // above 0.
    const int first = std::stoi(lines.front().substr(6, 6));
    EXPECT_GT(first, 0);
    // From that line on, every line up to full + 2 follows without a gap.
    ASSERT_EQ(lines.size(), static_cast<size_t>(full + 3 - first));
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], numbered(first + static_cast<int>(i)));
    EXPECT_TRUE(mirror->bFailed());
}

TEST_F(MirrorOutputTest, BufferStaysWithinItsSizeWhileTheFileNeverOpens) {
    mirror->vSetOpenRetry(300, 20);
    ASSERT_EQ(::remove(MIRROR_FILE), 0);
    ASSERT_EQ(::mkdir(MIRROR_FILE, 0777), 0);
    // 1 MB of lines, some of them long ones; only the first failed flush
    // waits for the file.
    const auto start = std::chrono::steady_clock::now();
    size_t written = 0;
    size_t most = 0;
    for (int i = 0; written < 1024 * 1024; ++i) {
        // Every hundredth line is 1500 characters long.
        const std::string line = i % 100 == 0 ? std::string(1500, 'L') : numbered(i);
        mirror->vPutIntheBuffer(line.c_str());
        written += line.size() + 1;
        most = std::max(most, mirror->uHeldBytes());
    }
    mirror->vFlushBuffer();
    EXPECT_LE(most, CAPACITY);
    EXPECT_TRUE(mirror->bFailed());
    EXPECT_LT(secondsSince(start), 10.0);
}

TEST_F(MirrorOutputTest, OpenRetriesSleepUntilTheFileOpens) {
    mirror->vSetOpenRetry(5000, 20);
    ASSERT_EQ(::remove(MIRROR_FILE), 0);
    ASSERT_EQ(::mkdir(MIRROR_FILE, 0777), 0);
    put(0, 3);
    // The directory is removed after 200 ms, while the flush is still retrying.
    std::thread clear([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ::rmdir(MIRROR_FILE);
    });
    const auto start = std::chrono::steady_clock::now();
    mirror->vFlushBuffer();
    const double waited = secondsSince(start);
    clear.join();
    // The flush waited for the directory to go, but not for the whole 5-second window.
    EXPECT_GE(waited, 0.15);
    EXPECT_LT(waited, 4.0);
    EXPECT_FALSE(mirror->bFailed());
    EXPECT_EQ(zavrotest::readFile(MIRROR_FILE), numbered(0) + "\n" + numbered(1) + "\n" + numbered(2) + "\n");
}

TEST_F(MirrorOutputTest, FlushGivesUpAfterTheRetryWindow) {
    mirror->vSetOpenRetry(300, 20);
    ASSERT_EQ(::remove(MIRROR_FILE), 0);
    ASSERT_EQ(::mkdir(MIRROR_FILE, 0777), 0);
    put(0, 1);
    const auto start = std::chrono::steady_clock::now();
    mirror->vFlushBuffer();
    // The whole 300 ms window passes before the flush gives up.
    EXPECT_GE(secondsSince(start), 0.3);
    EXPECT_TRUE(mirror->bFailed());
    // The line stays behind the banner for a later flush.
    EXPECT_EQ(mirror->uHeldBytes(), banner().size() + 57);
    ASSERT_EQ(::rmdir(MIRROR_FILE), 0);
    mirror->vFlushBuffer();
    // Once the path is free, the banner goes out ahead of the held line.
    EXPECT_EQ(zavrotest::readFile(MIRROR_FILE), banner() + numbered(0) + "\n");
}

}  // namespace
