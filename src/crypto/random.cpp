// Pseudo-random byte buffers. The C library generator is seeded from the
// clock; one value drawn from it is spread through SHA-1 into ten 16-bit seeds,
// and each tenth of the buffer is drawn after reseeding with the next of them.
//
// The generator is the C library's own algorithm (the same sequence as
// srand/rand) run on a private state, so the calling program's rand() sequence
// is never reseeded behind its back.
#include "crypto/random.h"

#include <cstdlib>
#include <cstring>

#include "crypto/clock.h"
#include "crypto/sha1.h"

namespace {

constexpr int SEED_COUNT = 10;
constexpr unsigned FIXED_SEED = 0x5A17u;  // seed of RND_RandomInitialize

// The C library generator's algorithm on a state of its own.
class PrivateGenerator {
public:
    void seed(unsigned value) {
        std::memset(&data_, 0, sizeof data_);
        initstate_r(value, state_, sizeof state_, &data_);
    }
    uint32_t draw() {
        int32_t value = 0;
        random_r(&data_, &value);
        return static_cast<uint32_t>(value);
    }

private:
    random_data data_{};
    char state_[128] = {};  // the size of the C library's default state
};

PrivateGenerator gGenerator;

// Ten 16-bit seeds from the digest of one drawn value (its four bytes least
// significant first): seed i is digest bytes 2i and 2i + 1, high byte first.
void MakeSeeds(unsigned seeds[SEED_COUNT]) {
    gGenerator.seed(static_cast<unsigned>(CLK_Now()));
    const uint32_t drawn = gGenerator.draw();
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(drawn >> (8 * i));
    tSHA1Context ctx;
    SHA1_Init(&ctx);
    SHA1_Update(&ctx, bytes, sizeof bytes);
    uint8_t digest[SHA1_DIGEST_BYTES];
    SHA1_End(&ctx, digest);
    for (int i = 0; i < SEED_COUNT; ++i) seeds[i] = digest[2 * i] * 256u + digest[2 * i + 1];
}

}  // namespace

void RND_RandomGenerateBuffer(uint8_t* buf, uint16_t n) {
    if (buf == nullptr || n == 0) return;
    const unsigned chunk = (n + SEED_COUNT - 1u) / SEED_COUNT;
    unsigned seeds[SEED_COUNT];
    MakeSeeds(seeds);
    for (unsigned p = 0; p < n; ++p) {
        if (p % chunk == 0) gGenerator.seed(seeds[p / chunk]);
        buf[p] = static_cast<uint8_t>(gGenerator.draw());
    }
}

void RND_RandomInitialize() { gGenerator.seed(FIXED_SEED); }

