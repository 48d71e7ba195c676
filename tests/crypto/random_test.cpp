// The random buffer: seeding from the clock's second through SHA-1, one seed
// per tenth of the buffer, and nothing written for an empty buffer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "crypto/clock.h"
#include "crypto/random.h"
#include "crypto/sha1.h"

namespace {

using Buffer = std::vector<uint8_t>;

time_t gSecond = 0;
time_t pinnedClock() { return gSecond; }

class RandomBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        gSecond = 1700000000;
        CLK_Set_Now(pinnedClock);
    }
    void TearDown() override { CLK_Set_Now(nullptr); }

    static Buffer draw(uint16_t n) {
        Buffer buffer(n + 1u, 0xEE);  // one guard byte past the end
        RND_RandomGenerateBuffer(buffer.data(), n);
        EXPECT_EQ(buffer[n], 0xEE) << "written past " << n << " bytes";
        buffer.pop_back();
        return buffer;
    }
};

TEST_F(RandomBufferTest, SameSecondGivesTheSameBytesAndAnotherSecondOthers) {
    const Buffer first = draw(256);
    EXPECT_EQ(draw(256), first);
    gSecond += 1;
    EXPECT_NE(draw(256), first);
}

// Seed 0 comes from the SHA-1 digest of the first value drawn after seeding
// with the second (its four bytes least significant first), read from digest
// bytes 0 and 1; the buffer's first byte is the first value drawn after it.
TEST_F(RandomBufferTest, FirstSeedComesFromTheDigestOfOneDrawnValue) {
    srand(static_cast<unsigned>(gSecond));
    const uint32_t value = static_cast<uint32_t>(rand());
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    tSHA1Context ctx;
    SHA1_Init(&ctx);
    SHA1_Update(&ctx, bytes, 4);
    uint8_t digest[20];
    SHA1_End(&ctx, digest);
    srand(digest[0] * 256u + digest[1]);
    const uint8_t expected = static_cast<uint8_t>(rand());
    EXPECT_EQ(draw(1)[0], expected);
}

// For up to ten bytes each byte has a seed of its own, so every buffer is a
// prefix of the ten-byte one; longer buffers start chunk k with seed k.
TEST_F(RandomBufferTest, EachChunkStartsWithTheNextSeed) {
    const Buffer ten = draw(10);
    for (uint16_t n = 1; n <= 10; ++n) EXPECT_EQ(draw(n), Buffer(ten.begin(), ten.begin() + n)) << n;

    struct Case {
        uint16_t n;
        unsigned chunk;
        unsigned seedsUsed;
    };
    const Case cases[] = {{11, 2, 6}, {20, 2, 10}, {256, 26, 10}, {65535, 6554, 10}};
    for (const Case& c : cases) {
        const Buffer buffer = draw(c.n);
        for (unsigned k = 0; k < c.seedsUsed; ++k)
            EXPECT_EQ(buffer[k * c.chunk], ten[k]) << "n " << c.n << ", chunk " << k;
    }
}

TEST_F(RandomBufferTest, EmptyBufferIsNotWritten) {
    uint8_t canary = 0x42;
    RND_RandomGenerateBuffer(&canary, 0);
    EXPECT_EQ(canary, 0x42);
}

TEST(RandomBufferClockTest, RealClockGivesEqualBuffersWithinOneSecond) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        const time_t before = time(nullptr);
        uint8_t a[32], b[32];
        RND_RandomGenerateBuffer(a, sizeof a);
        RND_RandomGenerateBuffer(b, sizeof b);
        if (time(nullptr) != before) continue;  // the second changed in between
        EXPECT_EQ(Buffer(a, a + 32), Buffer(b, b + 32));
        return;
    }
    FAIL() << "the clock changed its second during every attempt";
}

// The buffer runs the C library's algorithm on a state of its own: the
// calling program's rand() sequence goes on undisturbed.
TEST(RandomBufferClockTest, TheCallersRandSequenceIsLeftAlone) {
    srand(777);
    const int expected = rand();
    srand(777);
    RND_RandomInitialize();
    uint8_t buffer[64];
    RND_RandomGenerateBuffer(buffer, sizeof buffer);
    EXPECT_EQ(rand(), expected);
}

}  // namespace
