// MD5 and SHA-1: the standards' test messages, block and padding boundaries,
// file and stream digests against the system's md5sum and sha1sum, messages
// beyond 2^32 bits, and the DSA generator function G.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "crypto/md5.h"
#include "crypto/sha1.h"
#include "crypto_helpers.h"
#include "library_test.h"

namespace {

using cryptotest::Bytes;
using cryptotest::bytesOf;
using cryptotest::firstWord;
using cryptotest::runCommand;
using cryptotest::toHex;

// One digest algorithm as the tests drive it.
struct Algorithm {
    // Used in SCOPED_TRACE labels and failure messages, so a failing case names its algorithm.
    const char* name;
    // toolDigest runs this command on a single-quoted path and takes the first word of its output
    // as the reference hex digest.
    const char* tool;  // the system's independent implementation
    // 16 for MD5 and 20 for SHA-1; fileDigest converts only this many bytes of its 20-byte buffer.
    size_t digestBytes;
    // Digest of the bytes, fed in pieces of at most `piece` bytes.
    std::string (*digest)(const Bytes& bytes, size_t piece);
    // The tests expect 0 from this both for a file that was read and for a missing one, so the
    // return value alone does not tell them apart.
    int (*digestFile)(const char* path, uint8_t* digest);
};

// The context type and the Init, Update and End functions are bound at compile time, so one
// function-pointer type in Algorithm serves both algorithms; N is the digest length in bytes.
template <class Context, void (*Init)(Context*), void (*Update)(Context*, const uint8_t*, uint16_t),
          void (*End)(Context*, uint8_t*), size_t N>
std::string digestInPieces(const Bytes& bytes, size_t piece) {
    Context ctx;
    Init(&ctx);
    // The last piece is the remainder: 64 bytes in pieces of 61 go in as 61 then 3. piece must be
    // at least 1, or at never advances.
    for (size_t at = 0; at < bytes.size(); at += piece) {
        const size_t n = std::min(piece, bytes.size() - at);
        // Update takes a 16-bit length, so callers keep piece at or below 65535 and the cast loses
        // nothing.
        Update(&ctx, bytes.data() + at, static_cast<uint16_t>(n));
    }
    uint8_t digest[N];
    End(&ctx, digest);
    return toHex(digest, N);
}

// Each wrapper is a plain function with exactly the signature its template parameter or Algorithm
// field asks for.
void md5End(tMD5Context* ctx, uint8_t* digest) { MD5_End(ctx, digest); }
void sha1End(tSHA1Context* ctx, uint8_t* digest) { SHA1_End(ctx, digest); }
// SHA1_Execute also takes a FILE* further down, so these wrappers pin the path form behind a
// single function pointer.
int md5File(const char* path, uint8_t* digest) { return MD5_Execute(path, digest); }
int sha1File(const char* path, uint8_t* digest) { return SHA1_Execute(path, digest); }

const Algorithm MD5 = {"MD5", "md5sum", 16, digestInPieces<tMD5Context, MD5_Init, MD5_Update, md5End, 16>,
                       md5File};
const Algorithm SHA1 = {"SHA-1", "sha1sum", 20,
                        digestInPieces<tSHA1Context, SHA1_Init, SHA1_Update, sha1End, 20>, sha1File};
// Loops over this array run every check for both algorithms.
const Algorithm* const ALGORITHMS[] = {&MD5, &SHA1};

std::string fileDigest(const Algorithm& algorithm, const std::string& path) {
    // Twenty bytes fits the longer SHA-1 digest, so one buffer serves both algorithms.
    uint8_t digest[20] = {};
    EXPECT_EQ(algorithm.digestFile(path.c_str(), digest), 0);
    return toHex(digest, algorithm.digestBytes);
}

std::string toolDigest(const Algorithm& algorithm, const std::string& path) {
    int status = -1;
    // runCommand reports the exit status through status; a status other than 0 usually means the
    // tool is not installed.
    const std::string out = runCommand(std::string(algorithm.tool) + " '" + path + "'", &status);
    EXPECT_EQ(status, 0) << algorithm.tool << " is needed (coreutils)";
    return firstWord(out);
}

// The message is concatenated repeat times before hashing, and digest is the expected lowercase
// hex.
struct KnownAnswer {
    const Algorithm* algorithm;
    std::string message;
    size_t repeat;
    const char* digest;
};

TEST(DigestTest, TestMessagesOfTheStandards) {
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
    const KnownAnswer cases[] = {
        // RFC 1321, appendix A.5
        {&MD5, "", 1, "d41d8cd98f00b204e9800998ecf8427e"},
        {&MD5, "a", 1, "0cc175b9c0f1b6a831c399e269772661"},
        {&MD5, "abc", 1, "900150983cd24fb0d6963f7d28e17f72"},
        {&MD5, "message digest", 1, "f96b697d7cb7938d525a2f31aaf161d0"},
        {&MD5, alphabet, 1, "c3fcd3d76192e4007dfb496cca67e13b"},
        {&MD5, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", 1,
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {&MD5, "1234567890", 8, "57edf4a22be3c955ac49da2e2107b67a"},
        // FIPS 180-1, appendices A to C
        {&SHA1, "", 1, "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {&SHA1, "abc", 1, "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {&SHA1, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 1,
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {&SHA1, "a", 1000000, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const KnownAnswer& c : cases) {
        std::string message;
        // For example, "1234567890" x 8 gives the 80-byte MD5 message, and "a" x 1000000 gives the
        // long SHA-1 one.
        for (size_t i = 0; i < c.repeat; ++i) message += c.message;
        const Bytes bytes = bytesOf(message);
        SCOPED_TRACE(std::string(c.algorithm->name) + " of \"" + c.message + "\" x " + std::to_string(c.repeat));
        // With pieces of 65535, every message except the million a's goes in one Update; the
        // million a's take 16 Updates. Pieces of 7 cut every message across block boundaries at
        // odd points.
        EXPECT_EQ(c.algorithm->digest(bytes, 65535), c.digest);
        EXPECT_EQ(c.algorithm->digest(bytes, 7), c.digest);
    }
}

TEST(DigestTest, OneUpdateAndSmallPiecesGiveTheSameDigest) {
    Bytes block(64);
    // The byte values come from i * 37 + 11 taken mod 256, so the block is not uniform.
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 37 + 11);
    for (const Algorithm* algorithm : ALGORITHMS) {
        SCOPED_TRACE(algorithm->name);
        const std::string whole = algorithm->digest(block, 64);
        // Pieces of 61 leave 3 bytes that must be carried over into the next partial block.
        for (size_t piece : {1u, 2u, 61u}) EXPECT_EQ(algorithm->digest(block, piece), whole) << "pieces of " << piece;
    }
}

// A copy of a running context goes on from the same point as the original,
// each on its own: both finish "abc" after "ab" was fed to the original, and
// a copy assigned over a used context replaces what that one held.
template <class Context, void (*Init)(Context*), void (*Update)(Context*, const uint8_t*, uint16_t),
          void (*End)(Context*, uint8_t*), size_t N>
void expectCopiesGoOnAlike(const char* abcDigest) {
    const uint8_t ab[] = {'a', 'b'};
    const uint8_t c[] = {'c'};
    const uint8_t other[] = {'x', 'y', 'z'};
    Context original;
    Init(&original);
    Update(&original, ab, 2);
    // Copy construction runs while "ab" is still buffered inside the context.
    Context copy(original);
    Context assigned;
    Init(&assigned);
    Update(&assigned, other, 3);
    // assigned had already hashed "xyz"; if any of that survived the assignment, its digest would
    // not match "abc".
    assigned = original;
    uint8_t digest[N];
    // original is finished first, which shows that finishing it does not change the two copies
    // made from it.
    for (Context* ctx : {&original, &copy, &assigned}) {
        Update(ctx, c, 1);
        End(ctx, digest);
        EXPECT_EQ(toHex(digest, N), abcDigest);
    }
}

TEST(DigestTest, CopiedContextsGoOnFromTheSamePoint) {
    // The expected values are the MD5 and SHA-1 digests of "abc" from the table above.
    expectCopiesGoOnAlike<tMD5Context, MD5_Init, MD5_Update, md5End, 16>("900150983cd24fb0d6963f7d28e17f72");
    expectCopiesGoOnAlike<tSHA1Context, SHA1_Init, SHA1_Update, sha1End, 20>(
        "a9993e364706816aba3e25717850c26c9cd0d89d");
}

class DigestFileTest : public zavrotest::LibraryTest {};

// Lengths around the 55/56-byte padding limit and the 64-byte block: memory,
// file and the system tool agree.
TEST_F(DigestFileTest, PaddingAndBlockBoundariesMatchTheSystemTools) {
    // A message of 55 bytes still fits its 0x80 byte and its 8-byte length in one 64-byte block,
    // while 56 needs a second block. Lengths 119 and 120 test the same limit one block later, and
    // 64 and 128 are whole blocks.
    for (size_t length : {0u, 1u, 55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 1000u}) {
        const std::string path = "boundary.bin";
        // The same length and seed go to writePatternFile and patternBytes, so the file and the
        // memory buffer hold the same bytes.
        cryptotest::writePatternFile(path, length, static_cast<uint32_t>(length) + 7);
        const Bytes bytes = cryptotest::patternBytes(length, static_cast<uint32_t>(length) + 7);
        for (const Algorithm* algorithm : ALGORITHMS) {
            SCOPED_TRACE(std::string(algorithm->name) + ", " + std::to_string(length) + " bytes");
            // The system tool's digest is the reference for both the in-memory digest and the file
            // digest.
            const std::string expected = toolDigest(*algorithm, path);
            EXPECT_EQ(algorithm->digest(bytes, 65535), expected);
            EXPECT_EQ(fileDigest(*algorithm, path), expected);
        }
    }
}

TEST_F(DigestFileTest, MultiMegabyteFileMatchesTheSystemTools) {
    const std::string path = "large.bin";
    // 5 MiB + 4321 is 5,247,201 bytes, which leaves a final partial block of 33 bytes.
    cryptotest::writePatternFile(path, 5 * 1024 * 1024 + 4321, 2024);
    for (const Algorithm* algorithm : ALGORITHMS) {
        SCOPED_TRACE(algorithm->name);
        EXPECT_EQ(fileDigest(*algorithm, path), toolDigest(*algorithm, path));
    }
}

TEST_F(DigestFileTest, MissingFileLeavesTheDigestAsItWas) {
    for (const Algorithm* algorithm : ALGORITHMS) {
        // Two different presets show that the buffer is left untouched rather than zeroed.
        for (uint8_t preset : {0x00, 0xA5}) {
            uint8_t digest[20];
            memset(digest, preset, sizeof digest);
            EXPECT_EQ(algorithm->digestFile("no-such-file.bin", digest), 0);
            for (uint8_t b : digest) EXPECT_EQ(b, preset) << algorithm->name;
        }
    }
    uint8_t digest[16] = {};
    // Here the buffer starts zeroed, and it is expected to stay all zero: 32 hex zeros.
    EXPECT_EQ(MD5_Execute_Limited("no-such-file.bin", digest, 10), 0);
    EXPECT_EQ(toHex(digest, 16), std::string(32, '0'));
}

TEST_F(DigestFileTest, StreamDigestRewindsAndLeavesTheStreamAtItsEnd) {
    const std::string path = "stream.bin";
    const uint64_t size = 200000;
    cryptotest::writePatternFile(path, size, 99);
    const std::string expected = toolDigest(SHA1, path);

    FILE* file = fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // The digest is taken from the end position and still covers the whole file, so SHA1_Execute
    // rewinds before reading.
    fseek(file, 0, SEEK_END);
    uint8_t digest[20] = {};
    SHA1_Execute(file, digest);
    EXPECT_EQ(toHex(digest, 20), expected);
    // After the call the stream is expected to stand at its end, that is at offset 200000.
    EXPECT_EQ(static_cast<uint64_t>(ftell(file)), size);

    // Starting in the middle of the file gives the same full-file digest.
    fseek(file, 12345, SEEK_SET);
    memset(digest, 0, sizeof digest);
    SHA1_Execute(file, digest);
    EXPECT_EQ(toHex(digest, 20), expected);
    fclose(file);

    uint8_t untouched[20];
    memset(untouched, 0x5A, sizeof untouched);
    // The cast selects the FILE* overload, since a bare nullptr could also match the path form; a
    // null stream leaves the output untouched.
    SHA1_Execute(static_cast<FILE*>(nullptr), untouched);
    for (uint8_t b : untouched) EXPECT_EQ(b, 0x5A);
}

TEST_F(DigestFileTest, LimitedDigestHashesExactlyTheFirstBytes) {
    const std::string path = "limited.bin";
    const uint64_t size = 70000;
    cryptotest::writePatternFile(path, size, 5);
    const Bytes bytes = cryptotest::patternBytes(size, 5);
    struct Case {
        int64_t limit;
        size_t hashed;
    };
    // Zero and negative limits hash nothing and match the MD5 of the empty prefix, and a limit
    // past the 70000-byte file hashes the whole file.
    const Case cases[] = {{0, 0}, {-5, 0}, {1, 1}, {16, 16}, {17, 17}, {65536, 65536}, {69999, 69999},
                          {70000, 70000}, {1000000, 70000}};
    for (const Case& c : cases) {
        uint8_t digest[16] = {};
        EXPECT_EQ(MD5_Execute_Limited(path.c_str(), digest, c.limit), 0);
        const Bytes prefix(bytes.begin(), bytes.begin() + static_cast<long>(c.hashed));
        EXPECT_EQ(toHex(digest, 16), MD5.digest(prefix, 65535)) << "limit " << c.limit;
    }
}

// 512 MiB and more: the length field needs more than 32 bits. The same bytes
// go through both contexts and, by a pipe, through md5sum and sha1sum.
TEST_F(DigestFileTest, MessagesOfHalfAGibibyteAndMoreGetTheStandardDigests) {
    // 2^29 + 1000 bytes is 536,871,912 bytes, or 2^32 + 8000 bits, so the bit count does not fit
    // in 32 bits.
    const uint64_t size = (uint64_t{1} << 29) + 1000;
    Bytes piece = cryptotest::patternBytes(65535, 77);
    FILE* md5Tool = popen("md5sum > md5.out", "w");
    FILE* sha1Tool = popen("sha1sum > sha1.out", "w");
    ASSERT_NE(md5Tool, nullptr);
    ASSERT_NE(sha1Tool, nullptr);
    tMD5Context md5;
    tSHA1Context sha1;
    MD5_Init(&md5);
    SHA1_Init(&sha1);
    // This takes 8192 full pieces of 65535 bytes and then a last piece of 9192 bytes.
    for (uint64_t fed = 0; fed < size;) {
        const uint16_t n = static_cast<uint16_t>(std::min<uint64_t>(piece.size(), size - fed));
        MD5_Update(&md5, piece.data(), n);
        SHA1_Update(&sha1, piece.data(), n);
        ASSERT_EQ(fwrite(piece.data(), 1, n, md5Tool), n);
        ASSERT_EQ(fwrite(piece.data(), 1, n, sha1Tool), n);
        fed += n;
        // After each piece, one byte at index fed % 65535 is flipped, so consecutive pieces
        // differ.
        piece[fed % piece.size()] ^= 0x5A;  // not one block repeated over and over
    }
    // Closing the pipes waits for md5sum and sha1sum to finish writing md5.out and sha1.out before
    // those files are read.
    ASSERT_EQ(pclose(md5Tool), 0);
    ASSERT_EQ(pclose(sha1Tool), 0);
    uint8_t digest[20];
    MD5_End(&md5, digest);
    EXPECT_EQ(toHex(digest, 16), firstWord(zavrotest::readFile("md5.out")));
    SHA1_End(&sha1, digest);
    EXPECT_EQ(toHex(digest, 20), firstWord(zavrotest::readFile("sha1.out")));
}

// G(t, seed) is one compression without padding: on a block that already holds
// the padding of a short message it gives that message's SHA-1 digest.
TEST(GeneratorFunctionTest, OneCompressionOfTheSeedBlock) {
    // The block already holds the padding of "abc": the message bytes, 0x80, zeros, and the 64-bit
    // big-endian bit count 24 in the last bytes.
    uint8_t block[64] = {'a', 'b', 'c', 0x80};
    block[63] = 24;  // the length of "abc" in bits
    uint8_t out[20];
    SHA1_RandomGenerator(false, block, 64, out);
    EXPECT_EQ(toHex(out, 20), "a9993e364706816aba3e25717850c26c9cd0d89d");

    uint8_t rotated[20];
    // Passing true must give a different output from the same block.
    SHA1_RandomGenerator(true, block, 64, rotated);
    EXPECT_NE(toHex(rotated, 20), toHex(out, 20));
}

TEST(GeneratorFunctionTest, SeedIsZeroFilledToABlockAndCutAt64Bytes) {
    uint8_t seed[80];
    // The seed bytes run from 1 to 80, so none of them is zero and cutting or zero-filling is
    // visible.
    for (size_t i = 0; i < sizeof seed; ++i) seed[i] = static_cast<uint8_t>(i + 1);
    uint8_t padded[64] = {};
    memcpy(padded, seed, 20);
    for (bool rotated : {false, true}) {
        uint8_t a[20], b[20];
        // A 20-byte seed must match the same bytes zero-filled to 64, and an 80-byte seed must
        // match its first 64 bytes.
        SHA1_RandomGenerator(rotated, seed, 20, a);
        SHA1_RandomGenerator(rotated, padded, 64, b);
        EXPECT_EQ(toHex(a, 20), toHex(b, 20));
        SHA1_RandomGenerator(rotated, seed, 80, a);
        SHA1_RandomGenerator(rotated, seed, 64, b);
        EXPECT_EQ(toHex(a, 20), toHex(b, 20));
    }
}

}  // namespace
