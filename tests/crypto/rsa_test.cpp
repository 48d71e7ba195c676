// RSA: the private-key operation against OpenSSL's raw RSA on the same key,
// with and without the Chinese remainder theorem, the public-key operation
// and its record checks, the digest signature, and key generation checked by
// OpenSSL's key check.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "crypto/lmath.h"
#include "crypto/rsa.h"
#include "crypto_helpers.h"
#include "library_test.h"

namespace {

using cryptotest::Bytes;
using cryptotest::fromHex;
using cryptotest::putHex;
using cryptotest::runCommand;
using cryptotest::toHex;

// A 1024-bit key made by OpenSSL (prime1 = p, prime2 = q, coefficient = q^-1 mod p).
const char* const KEY_N =
    "b99dc9dd44d00011ed703e9b5e4907aaa09889dcbf7901acd809bc1a8a2f262ceaabb8e77d03639fa373488fa4934eb6734f380b6cc967e6"
    "e2283f22ec13506d1a9e734b61714bf25c2ad9c6fe826b3c4c727726da279aaff50b676b99f100954bea9eca700b40e4b758245dd97fbf65"
    "5113acf9c03f2e13cac37d0e81b4ae6d";
const char* const KEY_D =
    "b447c9f9ac4d2dd43bbe8a40533a31450b483c96782e2a6f5b41513ea1ba1ba502a49929d525068cd5af31e9ba1a0d186e34a2258e9aabdc"
    "f709ca10bc242236be69f0ed212e6180426d4317be63e6e93a1374f67ce4e022c9e796df5a3b12ce5caa59638ae9ce5185434750d3c2375"
    "47525a8a3c41c1a996db500add4533d8d";
// The five half-size values (p, q, dP, dQ, qInv) are 128 hex digits each, filling the 64-byte
// fields that fixedRsaKey gives them, half the 128-byte width used for n and d.
const char* const RSA_KEY_P =
    "dcd1b4a63032087625f85899f0cec4de5ed119fc3bfceff12b84983fded79445d28f830191b664a11d017e099fd1678c70616b97156bdaa1"
    "63ec90af0c213f03";
const char* const RSA_KEY_Q =
    "d7304ea2394e055989369ad0a26eff166160099f298c868298c1b49a5ecd19e3cbdd493f60b89693b1def13f2cc556e84a9810f716c990f3"
    "414f727f2bd3e9cf";
const char* const KEY_DP =
    "21570c46774a669aa81afa0dac1d1bfe5324911ed353da4a787e999a33242b7feb4dbdc2f3e42d076260c24de3b27346f204d380c93c3293"
    "6189eb4272bb664f";
const char* const KEY_DQ =
    "c56bfe587ab687d5f33af3a201c44fa75ac2df50f4af86207ec1084eb036ff4fac9362461118889d0c0cfbcbf7e93ca874f73a6956b0aa99"
    "620bdf81a8d60ca5";
const char* const RSA_KEY_QINV =
    "3861621ddf1d29a7bac419437f3c343c15b40744d53b284973ac877ddbd19043993fa450a45253847d2b6ccedde34c838d6ea138c11708d8"
    "a35124637fce6865";

// Fills one key record from the constants: n, e and d go into 128-byte fields and the prime-sized
// values into 64-byte fields, with bits set to 1024 and e set to 65537 (hex 010001).
tRSAKeys fixedRsaKey() {
    tRSAKeys keys{};
    keys.bits = 1024;
    putHex(keys.n, 128, KEY_N);
    putHex(keys.e, 128, "010001");
    putHex(keys.d, 128, KEY_D);
    putHex(keys.p, 64, RSA_KEY_P);
    putHex(keys.q, 64, RSA_KEY_Q);
    putHex(keys.dP, 64, KEY_DP);
    putHex(keys.dQ, 64, KEY_DQ);
    putHex(keys.qInv, 64, RSA_KEY_QINV);
    return keys;
}

// Only the first valueLength bytes of the record's value array are the result, so comparisons copy
// just that many.
Bytes valueOf(const tRSASignature& sig) { return Bytes(sig.value, sig.value + sig.valueLength); }

class RsaTest : public zavrotest::LibraryTest {
protected:
    void SetUp() override {
        zavrotest::LibraryTest::SetUp();
        // Every test here runs the openssl program, so a missing one stops each test at setup
        // rather than failing later on an output file that was never written.
        ASSERT_TRUE(cryptotest::haveProgram("openssl")) << "the openssl command-line program is needed";
    }

    // The key as a DER RSAPrivateKey file for OpenSSL, built by its asn1parse.
    static std::string writeDerKey(const tRSAKeys& keys, const std::string& name) {
        // c is the key width in bytes, rounded up, and half is the prime width: 1024 bits give c =
        // 128 and half = 64, and 512 bits give 64 and 32.
        const size_t c = (keys.bits + 7) / 8, half = (c + 1) / 2;
        auto integer = [](const uint8_t* bytes, size_t n) { return "INTEGER:0x" + toHex(bytes, n) + "\n"; };
        // The generator config lists version 0 and then the eight integers in RSAPrivateKey order
        // (n, e, d, p, q, dp, dq, qinv), each written as 0x-prefixed hex of its field.
        const std::string config = "asn1=SEQUENCE:key\n[key]\nversion=INTEGER:0\nn=" + integer(keys.n, c) +
                                   "e=" + integer(keys.e, c) + "d=" + integer(keys.d, c) + "p=" +
                                   integer(keys.p, half) + "q=" + integer(keys.q, half) + "dp=" +
                                   integer(keys.dP, half) + "dq=" + integer(keys.dQ, half) + "qinv=" +
                                   integer(keys.qInv, half);
        zavrotest::writeFile(name + ".cnf", config);
        int status = -1;
        // asn1parse -genconf encodes the config as DER into name.der. The path is returned even
        // when the status is not 0, so a failure also shows up in the next openssl call.
        runCommand("openssl asn1parse -genconf " + name + ".cnf -out " + name + ".der -noout 2>&1", &status);
        EXPECT_EQ(status, 0);
        return name + ".der";
    }

    // OpenSSL's raw private-key operation (no padding) on a block.
    static Bytes opensslPrivate(const std::string& der, const Bytes& block) {
        // With padding mode none, pkeyutl -decrypt applies the private exponent to the raw
        // 128-byte block. Callers keep the block below n by controlling its first byte.
        zavrotest::writeFile("block.bin", std::string(block.begin(), block.end()));
        int status = -1;
        runCommand("openssl pkeyutl -decrypt -inkey " + der +
                       " -keyform DER -pkeyopt rsa_padding_mode:none -in block.bin -out result.bin 2>&1",
                   &status);
        EXPECT_EQ(status, 0);
        return cryptotest::bytesOf(zavrotest::readFile("result.bin"));
    }
};

// Lays out the block that the prefixed operations use: byte 0 holds the message length, the
// message follows, and the rest is zero. A 16-byte message gives 0x10, its 16 bytes, then 111
// zeros. Byte 0 is at most 127, below n's first byte 0xB9, so the block stays under the modulus.
Bytes blockWithPrefix(const Bytes& message) {
    Bytes block(128, 0);
    block[0] = static_cast<uint8_t>(message.size());
    std::copy(message.begin(), message.end(), block.begin() + 1);
    return block;
}

TEST_F(RsaTest, PrivateKeyOperationMatchesOpenSslRawRsa) {
    const tRSAKeys keys = fixedRsaKey();
    const std::string der = writeDerKey(keys, "fixed");
    std::mt19937 rng(1024);
    for (int round = 0; round < 4; ++round) {
        // Rounds use 16, 40, 80 and 120 bytes, all within the 127 that fit beside the length byte.
        Bytes message(round == 0 ? 16 : 40 * round);
        for (auto& b : message) b = static_cast<uint8_t>(rng());
        const Bytes expected = opensslPrivate(der, blockWithPrefix(message));
        ASSERT_EQ(expected.size(), 128u);
        tRSASignature crt{}, plain{};
        // The last argument, true, asks for the length-prefixed block, so both routines must match
        // OpenSSL's result on exactly blockWithPrefix(message).
        RSA_EncryptBuffer(&keys, message.data(), static_cast<uint16_t>(message.size()), &crt, true);
        RSA_EncryptBufferNew(&keys, message.data(), static_cast<uint16_t>(message.size()), &plain, true);
        EXPECT_EQ(toHex(valueOf(crt)), toHex(expected)) << "with the Chinese remainder theorem";
        EXPECT_EQ(toHex(valueOf(plain)), toHex(expected)) << "as M^d mod n";
    }
    // A full block without prefix (its first byte keeps it below the modulus).
    Bytes block(128);
    for (auto& b : block) b = static_cast<uint8_t>(rng());
    block[0] = 0x42;
    tRSASignature crt{};
    // false takes the 128 bytes as the block itself, so no length byte is added.
    RSA_EncryptBuffer(&keys, block.data(), 128, &crt, false);
    EXPECT_EQ(toHex(valueOf(crt)), toHex(opensslPrivate(der, block)));
}

// Compares whole records byte for byte, so the two routines must agree on every header and
// public-key field as well as the value. Sizes run from 1 to 127 through 1 + rng() % 127, and both
// records start zero-filled so unused bytes compare equal.
TEST_F(RsaTest, ChineseRemainderAndPlainExponentGiveTheSameBlock) {
    const tRSAKeys keys = fixedRsaKey();
    std::mt19937 rng(77);
    for (int round = 0; round < 4; ++round) {
        Bytes data(1 + rng() % 127);
        for (auto& b : data) b = static_cast<uint8_t>(rng());
        tRSASignature crt{}, plain{};
        RSA_EncryptBuffer(&keys, data.data(), static_cast<uint16_t>(data.size()), &crt, true);
        RSA_EncryptBufferNew(&keys, data.data(), static_cast<uint16_t>(data.size()), &plain, true);
        EXPECT_EQ(memcmp(&crt, &plain, sizeof crt), 0) << data.size() << " bytes";
    }
}

TEST_F(RsaTest, ResultRecordCarriesThePublicKey) {
    const tRSAKeys keys = fixedRsaKey();
    const uint8_t data[16] = {1, 2, 3};
    tRSASignature sig;
    // The 0xCC fill makes any field the routine leaves unset show up as 0xCC bytes rather than as
    // a zero that happens to match.
    memset(&sig, 0xCC, sizeof sig);
    RSA_EncryptBuffer(&keys, data, 16, &sig, true);
    EXPECT_EQ(sig.keyType, 0);
    EXPECT_EQ(sig.bits, 1024);
    EXPECT_EQ(sig.hashType, RSA_HASH_NONE);
    EXPECT_EQ(sig.valueLength, 128);
    EXPECT_EQ(sig.publicKey.keyType, 0);
    EXPECT_EQ(sig.publicKey.bits, 1024);
    EXPECT_EQ(sig.publicKey.modulusLength, 128);
    // exponentLength is the full 128-byte field width, not the three significant bytes of 65537.
    EXPECT_EQ(sig.publicKey.exponentLength, 128);
    EXPECT_EQ(memcmp(sig.publicKey.modulus, keys.n, 128), 0);
    EXPECT_EQ(memcmp(sig.publicKey.exponent, keys.e, 128), 0);
}

TEST_F(RsaTest, MessageLengthLimits) {
    const tRSAKeys keys = fixedRsaKey();
    const Bytes data(129, 0x01);
    struct Case {
        uint16_t len;
        bool prefix;
        bool accepted;
    };
    // With a prefix the length byte takes one place, so 127 is the longest accepted message and
    // 128 is refused. Without a prefix the message is the block, so 128 passes and 129 fails. data
    // holds 129 bytes, so every case reads within it.
    const Case cases[] = {{127, true, true}, {128, true, false}, {128, false, true}, {129, false, false}};
    for (const Case& c : cases) {
        for (auto encrypt : {RSA_EncryptBuffer, RSA_EncryptBufferNew}) {
            tRSASignature sig;
            memset(&sig, 0xCC, sizeof sig);
            encrypt(&keys, data.data(), c.len, &sig, c.prefix);
            EXPECT_EQ(sig.valueLength == 128, c.accepted) << c.len << " bytes, prefix " << c.prefix;
            if (!c.accepted) {
                // A refused call leaves the record as it was: keyType still holds the two 0xCC
                // fill bytes.
                EXPECT_EQ(sig.keyType, 0xCCCC);
            }
        }
    }
}

TEST_F(RsaTest, PublicKeyOperationRestoresTheBlock) {
    const tRSAKeys keys = fixedRsaKey();
    Bytes message(16);
    for (size_t i = 0; i < message.size(); ++i) message[i] = static_cast<uint8_t>(0xF0 + i);
    tRSASignature sig{};
    RSA_EncryptBuffer(&keys, message.data(), 16, &sig, true);

    uint8_t out[128] = {};
    uint16_t len = 0;
    // With the prefix flag, the recovered length byte (16) decides how many bytes come back.
    // Without it, all 128 block bytes are returned, including the length byte and the zero tail.
    RSA_DecryptBuffer(&sig, out, &len, true);
    EXPECT_EQ(len, 16);
    EXPECT_EQ(Bytes(out, out + 16), message);

    RSA_DecryptBuffer(&sig, out, &len, false);
    EXPECT_EQ(len, 128);
    EXPECT_EQ(toHex(Bytes(out, out + 128)), toHex(blockWithPrefix(message)));
}

TEST_F(RsaTest, PublicKeyOperationRefusesInconsistentRecords) {
    const tRSAKeys keys = fixedRsaKey();
    const uint8_t message[16] = {9, 8, 7};
    tRSASignature good{};
    RSA_EncryptBuffer(&keys, message, 16, &good, true);
    struct Case {
        const char* change;
        void (*apply)(tRSASignature*);
    };
    // Each case breaks one field of an otherwise good record. The last case keeps the record
    // self-consistent at 2048 bits and is still expected to be refused.
    const Case cases[] = {
        {"hash type 5", [](tRSASignature* s) { s->hashType = 5; }},
        {"value length 127", [](tRSASignature* s) { s->valueLength = 127; }},
        {"modulus length 127", [](tRSASignature* s) { s->publicKey.modulusLength = 127; }},
        {"exponent length 64", [](tRSASignature* s) { s->publicKey.exponentLength = 64; }},
        {"bits 1023", [](tRSASignature* s) { s->bits = 1023; }},
        {"public key bits 1016", [](tRSASignature* s) { s->publicKey.bits = 1016; }},
        {"key type 1", [](tRSASignature* s) { s->keyType = 1; }},
        {"public key type 1", [](tRSASignature* s) { s->publicKey.keyType = 1; }},
        {"2048 bits throughout",
         [](tRSASignature* s) {
             s->bits = s->publicKey.bits = 2048;
             s->valueLength = s->publicKey.modulusLength = s->publicKey.exponentLength = 256;
         }},
    };
    for (const Case& c : cases) {
        tRSASignature sig = good;
        c.apply(&sig);
        for (bool prefix : {true, false}) {
            uint8_t out[128];
            // out and len are prefilled so that any write, even for a refused record, changes a
            // sentinel.
            memset(out, 0xAB, sizeof out);
            uint16_t len = 0xBEEF;
            RSA_DecryptBuffer(&sig, out, &len, prefix);
            EXPECT_EQ(len, 0xBEEF) << c.change;
            EXPECT_EQ(out[0], 0xAB) << c.change;
        }
    }
}

// A block whose first byte is above 127 cannot carry a length prefix: the
// prefixed public-key operation refuses it instead of copying past the block.
TEST_F(RsaTest, LengthPrefixLargerThanTheBlockIsRefused) {
    const tRSAKeys keys = fixedRsaKey();
    Bytes block(128, 0x33);
    // Read as a length, 0xB0 is 176, more than the 127 bytes that follow it.
    block[0] = 0xB0;  // below the modulus's first byte 0xB9
    tRSASignature sig{};
    RSA_EncryptBuffer(&keys, block.data(), 128, &sig, false);
    uint8_t out[300];
    memset(out, 0xAB, sizeof out);
    uint16_t len = 0xBEEF;
    RSA_DecryptBuffer(&sig, out, &len, true);
    EXPECT_EQ(len, 0xBEEF);
    EXPECT_EQ(out[0], 0xAB);
    // Without the prefix the same record decodes to the full block, so the refusal above comes
    // from the length check and not from a bad value.
    RSA_DecryptBuffer(&sig, out, &len, false);
    EXPECT_EQ(toHex(Bytes(out, out + 128)), toHex(block));
}

// One digest's parameters: its hash type, its digest length, the single header byte that differs
// between the two cases, and the hex digest of the test text.
struct HashCase {
    uint16_t hashType;
    size_t digestBytes;
    uint8_t oidByte;
    const char* digestOfData;  // of "the quick brown fox" from the standards' tools
};

// Inherits RsaTest's SetUp, so the openssl check also runs for each digest instance.
class RsaSignatureTest : public RsaTest, public ::testing::WithParamInterface<HashCase> {};

TEST_P(RsaSignatureTest, SignVerifyAndTheEncodedBlock) {
    const HashCase& h = GetParam();
    const tRSAKeys keys = fixedRsaKey();
    const std::string text = "the quick brown fox";
    // Signing and checking each run Start, Update, then Sign or Verify on a fresh context.
    // RSA_Verify is expected to return 1 on a match and 0 otherwise.
    auto sign = [&](const std::string& data, tRSASignature* sig) {
        tRSAContext ctx;
        RSA_Start(&ctx, h.hashType);
        RSA_Update(&ctx, reinterpret_cast<const uint8_t*>(data.data()), static_cast<uint16_t>(data.size()));
        RSA_Sign(&ctx, &keys, sig);
    };
    auto verify = [&](const std::string& data, const tRSASignature& sig) {
        tRSAContext ctx;
        RSA_Start(&ctx, h.hashType);
        RSA_Update(&ctx, reinterpret_cast<const uint8_t*>(data.data()), static_cast<uint16_t>(data.size()));
        return RSA_Verify(&ctx, &sig);
    };
    tRSASignature sig{};
    sign(text, &sig);
    EXPECT_EQ(sig.hashType, h.hashType);
    EXPECT_EQ(verify(text, sig), 1);
    EXPECT_EQ(verify("the quick brown fix", sig), 0);
    tRSASignature changed = sig;
    // Flipping the low bit of value byte 77 changes the signature, which must then fail to verify.
    changed.value[77] ^= 0x01;
    EXPECT_EQ(verify(text, changed), 0);
    changed = sig;
    // Verifying under the other digest type must fail even though the value is untouched.
    changed.hashType = h.hashType == RSA_HASH_SHA1 ? RSA_HASH_MD5 : RSA_HASH_SHA1;
    EXPECT_EQ(verify(text, changed), 0);

    // The signed block, recovered by OpenSSL: 01, FF..., 00, the header, the digest.
    zavrotest::writeFile("signature.bin", std::string(sig.value, sig.value + 128));
    int status = -1;
    // pkeyutl -encrypt with no padding applies the public exponent, which undoes the signature and
    // recovers the raw signed block.
    runCommand("openssl pkeyutl -encrypt -inkey " + writeDerKey(keys, "fixed") +
                   " -keyform DER -pkeyopt rsa_padding_mode:none -in signature.bin -out recovered.bin 2>&1",
               &status);
    ASSERT_EQ(status, 0);
    const Bytes block = cryptotest::bytesOf(zavrotest::readFile("recovered.bin"));
    ASSERT_EQ(block.size(), 128u);
    // The FF run fills whatever the 01 and 00 bytes (the 2), the 18-byte header and the digest
    // leave. That is 128 − 18 − 16 − 2 = 92 bytes for MD5 and 128 − 18 − 20 − 2 = 88 for SHA-1.
    const size_t run = 128 - 18 - h.digestBytes - 2;
    Bytes expected = {0x01};
    expected.insert(expected.end(), run, 0xFF);
    expected.push_back(0x00);
    // The expected header is the same 18 bytes in both cases except for the one byte taken from
    // h.oidByte.
    const Bytes header = {0x30, 0x20, 0x30, 0x0C, 0x06, 0x08, 0x2A, 0x86, 0x48,
                          0x86, 0xF7, 0x0D, 0x02, h.oidByte, 0x05, 0x00, 0x04, 0x10};
    expected.insert(expected.end(), header.begin(), header.end());
    const Bytes digest = fromHex(h.digestOfData);
    expected.insert(expected.end(), digest.begin(), digest.end());
    EXPECT_EQ(toHex(block), toHex(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Digests, RsaSignatureTest,
    ::testing::Values(HashCase{RSA_HASH_MD5, 16, 0x05, "30f3c93e46436deb58ba70816a8ec124"},
                      HashCase{RSA_HASH_SHA1, 20, 0x1A, "ced71fa7235231bed383facfdc41c4ddcc22ecf1"}),
    [](const ::testing::TestParamInfo<HashCase>& instance) {
        // Names the instances Md5 and Sha1 so the test output shows which digest failed.
        return instance.param.hashType == RSA_HASH_SHA1 ? std::string("Sha1") : std::string("Md5");
    });

// Returns the two most significant bits of a big-endian number's first byte; 3 means both bits are
// set.
uint16_t topTwoBits(const uint8_t* bigEndian) { return bigEndian[0] >> 6; }

TEST_F(RsaTest, GeneratedKeysPassOpenSslsKeyCheck) {
    for (uint16_t bits : {1024, 512}) {
        SCOPED_TRACE(std::to_string(bits) + " bits");
        tRSAKeys keys{};
        ASSERT_EQ(RSA_GenerateKeys(&keys, bits, 30), 1);
        EXPECT_EQ(keys.bits, bits);
        // The prime width in bytes: 64 for 1024 bits and 32 for 512.
        const size_t half = bits / 16;
        // memcmp on equal-length big-endian arrays orders them as numbers, so a positive result
        // means p > q.
        EXPECT_GT(memcmp(keys.p, keys.q, half), 0) << "p > q";
        // With both top bits set, each prime is at least 3/4 of 2^(bits/2). So p·q is at least
        // 9/16 of 2^bits, which is above 2^(bits−1), and the modulus has its full bit length.
        EXPECT_EQ(topTwoBits(keys.p), 3);
        EXPECT_EQ(topTwoBits(keys.q), 3);
        // bits/4 hex digits cover bits/8 bytes. For 1024 bits that is 250 zeros followed by
        // 010001, so e is 65537 in the low bytes of its used width.
        EXPECT_EQ(toHex(keys.e, bits / 8), std::string(bits / 4 - 6, '0') + "010001");

        int status = -1;
        const std::string out =
            runCommand("openssl rsa -in " + writeDerKey(keys, "generated") + " -inform DER -check -noout 2>&1", &status);
        EXPECT_EQ(status, 0);
        // openssl rsa -check prints "RSA key ok" when its consistency checks pass. The full output
        // is shown on failure.
        EXPECT_NE(out.find("RSA key ok"), std::string::npos) << out;

        const uint8_t message[16] = {0x5A, 0xA5};
        tRSASignature crt{}, plain{};
        RSA_EncryptBuffer(&keys, message, 16, &crt, true);
        RSA_EncryptBufferNew(&keys, message, 16, &plain, true);
        // On a generated key the CRT and plain routines must agree, and the public-key operation
        // must give back the 16 message bytes.
        EXPECT_EQ(toHex(valueOf(crt)), toHex(valueOf(plain)));
        uint8_t back[128];
        uint16_t len = 0;
        RSA_DecryptBuffer(&crt, back, &len, true);
        EXPECT_EQ(Bytes(back, back + len), Bytes(message, message + 16));
    }
}

TEST_F(RsaTest, RegeneratedKeysFromGivenPrimes) {
    const tRSAKeys fixed = fixedRsaKey();
    // Converts the 64-byte big-endian primes into 32 16-bit words, the form RSA_RegenerateKeys
    // takes.
    uint16_t p[32], q[32];
    MTH_LongintToInteger(p, 32, fixed.p, 64);
    MTH_LongintToInteger(q, 32, fixed.q, 64);
    tRSAKeys keys{};
    ASSERT_EQ(RSA_RegenerateKeys(&keys, 1024, 30, p, q), 1);
    // Regenerating from the same primes must reproduce n, e and every CRT field of the OpenSSL
    // key; d is left to OpenSSL's check below.
    EXPECT_EQ(toHex(keys.n, 128), toHex(fixed.n, 128));
    EXPECT_EQ(toHex(keys.e, 128), toHex(fixed.e, 128));
    for (auto field : {&tRSAKeys::p, &tRSAKeys::q, &tRSAKeys::dP, &tRSAKeys::dQ, &tRSAKeys::qInv})
        EXPECT_EQ(toHex(keys.*field, 64), toHex(fixed.*field, 64));
    // d is the inverse modulo (p - 1)(q - 1); OpenSSL checks it and the rest.
    int status = -1;
    const std::string out =
        runCommand("openssl rsa -in " + writeDerKey(keys, "regenerated") + " -inform DER -check -noout 2>&1", &status);
    EXPECT_NE(out.find("RSA key ok"), std::string::npos) << out;

    // 131075 - 1 is a multiple of 65537: refused, the record stays as it was.
    uint16_t sharesFactor[32] = {};
    MTH_LongintAssignDword(sharesFactor, 32, 131075);
    tRSAKeys untouched;
    // With the 0x77 fill, bits reads 0x7777 only if the refused call wrote nothing to it.
    memset(&untouched, 0x77, sizeof untouched);
    EXPECT_EQ(RSA_RegenerateKeys(&untouched, 1024, 30, p, sharesFactor), 0);
    EXPECT_EQ(untouched.bits, 0x7777);
    // Two 512-bit primes give at most a 1024-bit product, so a 2048-bit request is refused as
    // well, again without touching the record.
    EXPECT_EQ(RSA_RegenerateKeys(&untouched, 2048, 30, p, q), 0);
    EXPECT_EQ(untouched.bits, 0x7777);
}

}  // namespace
