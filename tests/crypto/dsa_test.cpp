// DSA: signatures checked by OpenSSL and OpenSSL's signatures checked here on
// a fixed key, rejection of changed messages and values, the preparation
// table (its steps, its limit, its key mark), and generated parameters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "crypto/dsa.h"
#include "crypto/lmath.h"
#include "crypto_helpers.h"
#include "library_test.h"

namespace {

using cryptotest::Bytes;
using cryptotest::fromHex;
using cryptotest::putHex;
using cryptotest::runCommand;
using cryptotest::toHex;

// A 1024-bit key with a 160-bit q made by OpenSSL.
const char* const KEY_P =
    "d3af6dd7864c2ab97c0881033db3b14ada9adc0badc04178ef1be5612f45fffcb1a1634e84b9ba039e929c08b6aaffe9ee7cc7736c708cf7"
    "49b4da19f263cfcd538224f797878641607a079846a78c8417c6e8e35afb9b0234a445635187d2ae29ac166578f23bd00f1588406d693a78"
    "6d73efebb1f70fee8bd454ca1ea3c7a9";
const char* const KEY_Q = "e4bd4f4180bbea63665e52fd27fbbca21e907317";
const char* const KEY_G =
    "29719e6a61e07fc687d23b175db71fc9cbbff15690dfb78b85b4d7c539fe3b9db9e4200bfa69236e2b0b8c3d8b402d7574c9acfae74eebd6"
    "4bbb6fe5eedc9f6e6d665ddad73e5464b0a58ad3a0031296b87049b8985f00e9ce2352a2a65c694932d3b2af7c7cd2fadcbc5ae3a0a24107"
    "d7e2f819116bf0b3e9e600ecf371e0ba";
const char* const KEY_Y =
    "849cf46f6f201d4068551ca6848da425f0c9b44d24adb886fa39691956a8268de0bd4c053f723f39e54b9651f3a46759a1987679847d5b43"
    "0a896e4f11073a582d3e79cb8075fd73a706eaaa9d4aa026b71933a1008ef9048b81a9072e7753c9da1f201a05b310858c4e8e98f99d90ea"
    "6ac7a431c3e094f76b071dfc1b21cec0";
const char* const KEY_X = "1ab7590e71ad91a4889245ab04420e580b18eb9f";

// Builds the fixed 1024-bit key from the hex constants: p, g and y fill 128-byte fields (1024 /
// 8), while q and x fill 20 bytes each, that is 160 bits.
tDSAKeys fixedKey() {
    tDSAKeys keys{};
    keys.bits = 1024;
    putHex(keys.p, 128, KEY_P);
    putHex(keys.q, 20, KEY_Q);
    putHex(keys.g, 128, KEY_G);
    putHex(keys.y, 128, KEY_Y);
    putHex(keys.x, 20, KEY_X);
    return keys;
}

// Hashes the message through a fresh context and signs it with the given key. The length is cast
// to 16 bits, so it only suits the short messages these tests pass.
void sign(const std::string& message, const tDSAKeys& keys, tDSASignature* sig) {
    tDSAContext ctx;
    DSA_Start(&ctx);
    DSA_Update(&ctx, reinterpret_cast<const uint8_t*>(message.data()), static_cast<uint16_t>(message.size()));
    DSA_Sign(&ctx, &keys, sig);
}

// Takes no key, because the signature record carries the public values that DSA_Verify checks
// against. The tests read a return of 1 as accepted and 0 as rejected.
int verify(const std::string& message, const tDSASignature& sig) {
    tDSAContext ctx;
    DSA_Start(&ctx);
    DSA_Update(&ctx, reinterpret_cast<const uint8_t*>(message.data()), static_cast<uint16_t>(message.size()));
    return DSA_Verify(&ctx, &sig);
}

class DsaTest : public zavrotest::LibraryTest {
protected:
    // DSA_Init runs before every test, and the preparation test expects a count of 0 at its start,
    // so no prepared entry survives from an earlier test.
    void SetUp() override {
        zavrotest::LibraryTest::SetUp();
        DSA_Init();
    }

    // Formats a big-endian byte field as one newline-terminated INTEGER line of an openssl
    // asn1parse -genconf file.
    static std::string integer(const uint8_t* bytes, size_t n) { return "INTEGER:0x" + toHex(bytes, n) + "\n"; }

    // The key as a DER DSAPrivateKey and the SHA-1 digest of the message, for OpenSSL.
    static void writeKeyAndDigest(const tDSAKeys& keys, const std::string& message) {
        ASSERT_TRUE(cryptotest::haveProgram("openssl")) << "the openssl command-line program is needed";
        // Field width in bytes, rounded up: 1024 bits gives 128 and 512 bits gives 64, so a
        // generated 512-bit key writes only the used half of each 128-byte field.
        const size_t c = (keys.bits + 7) / 8;
        zavrotest::writeFile("key.cnf", "asn1=SEQUENCE:key\n[key]\nversion=INTEGER:0\np=" + integer(keys.p, c) +
                                            "q=" + integer(keys.q, 20) + "g=" + integer(keys.g, c) +
                                            "y=" + integer(keys.y, c) + "x=" + integer(keys.x, 20));
        zavrotest::writeFile("message.bin", message);
        int status = -1;
        // The first command turns the config into key.der, a DSAPrivateKey in DER. The second
        // writes the raw SHA-1 digest that pkeyutl later signs or verifies against.
        runCommand("openssl asn1parse -genconf key.cnf -out key.der -noout 2>&1 && "
                   "openssl dgst -sha1 -binary -out digest.bin message.bin",
                   &status);
        ASSERT_EQ(status, 0);
    }

    static bool opensslVerifies(const tDSASignature& sig) {
        // r is bytes 0..19 of the value and s is bytes 20..39; they are wrapped as a DER SEQUENCE
        // of two INTEGERs, the form pkeyutl reads.
        zavrotest::writeFile("sig.cnf", "asn1=SEQUENCE:sig\n[sig]\nr=" + integer(sig.value, 20) +
                                            "s=" + integer(sig.value + 20, 20));
        int status = -1;
        const std::string out = runCommand(
            "openssl asn1parse -genconf sig.cnf -out sig.der -noout && openssl pkeyutl -verify -inkey key.der "
            "-keyform DER -in digest.bin -sigfile sig.der 2>&1",
            &status);
        // Both the exit status and the success text are required, so a failed parse of sig.der
        // also counts as not verified.
        return status == 0 && out.find("Signature Verified Successfully") != std::string::npos;
    }
};

TEST_F(DsaTest, OpenSslAcceptsTheSignatures) {
    const tDSAKeys keys = fixedKey();
    // The empty message is included, so a zero-length Update is covered. Each message gets its own
    // key.der and digest.bin before OpenSSL checks it.
    for (const std::string message : {"", "abc", "a message signed with DSA over SHA-1"}) {
        tDSASignature sig{};
        sign(message, keys, &sig);
        writeKeyAndDigest(keys, message);
        EXPECT_TRUE(opensslVerifies(sig)) << "\"" << message << "\"";
        EXPECT_EQ(verify(message, sig), 1);
    }
}

TEST_F(DsaTest, OpenSslSignaturesVerify) {
    const tDSAKeys keys = fixedKey();
    const std::string message = "signed by OpenSSL";
    writeKeyAndDigest(keys, message);
    int status = -1;
    // OpenSSL signs the same SHA-1 digest with the same key, so its r and s must pass DSA_Verify
    // here.
    runCommand("openssl pkeyutl -sign -inkey key.der -keyform DER -in digest.bin -out theirs.der 2>&1", &status);
    ASSERT_EQ(status, 0);
    const std::string parsed = runCommand("openssl asn1parse -inform DER -in theirs.der", &status);
    ASSERT_EQ(status, 0);
    // Two INTEGER lines: r, then s, as upper-case hexadecimal after a colon.
    std::vector<std::string> numbers;
    // Each INTEGER line holds its value after the first colon that follows the word INTEGER, up to
    // the end of the line. The two values come out in the order r, then s.
    for (size_t at = parsed.find("INTEGER"); at != std::string::npos; at = parsed.find("INTEGER", at + 1)) {
        const size_t colon = parsed.find(':', at);
        numbers.push_back(parsed.substr(colon + 1, parsed.find('\n', colon) - colon - 1));
    }
    ASSERT_EQ(numbers.size(), 2u) << parsed;

    tDSASignature sig{};
    sign(message, keys, &sig);  // a record of the right shape, then OpenSSL's values
    putHex(sig.value, 20, numbers[0]);
    putHex(sig.value + 20, 20, numbers[1]);
    EXPECT_EQ(verify(message, sig), 1);
    // A message with one added character must fail with OpenSSL's values, so acceptance depends on
    // the message and not only on the record.
    EXPECT_EQ(verify(message + ".", sig), 0);
}

TEST_F(DsaTest, ChangedMessageOrValuesAreRejected) {
    const tDSAKeys keys = fixedKey();
    const std::string message = "pay 100,00";
    tDSASignature sig{};
    sign(message, keys, &sig);
    // Besides r and s, the record carries the key type, size, hash type and public key. With 40
    // value bytes, that is two 20-byte numbers for a 160-bit q.
    EXPECT_EQ(sig.keyType, 0);
    EXPECT_EQ(sig.bits, 1024);
    EXPECT_EQ(sig.hashType, DSA_HASH_SHA1);
    EXPECT_EQ(sig.valueLength, 40);
    EXPECT_EQ(sig.publicKey.pLength, 128);
    EXPECT_EQ(sig.publicKey.qLength, 20);
    EXPECT_EQ(toHex(sig.publicKey.y, 128), KEY_Y);
    ASSERT_EQ(verify(message, sig), 1);

    EXPECT_EQ(verify("pay 900,00", sig), 0);
    // Bytes 0 and 19 are the first and last bytes of r, and 20 and 39 those of s. One bit is
    // flipped in each copy.
    for (size_t byte : {0u, 19u, 20u, 39u}) {
        tDSASignature changed = sig;
        changed.value[byte] ^= 0x04;
        EXPECT_EQ(verify(message, changed), 0) << "value byte " << byte;
    }
}

// r and s must lie strictly between 0 and q.
TEST_F(DsaTest, ValuesOutsideTheOpenRangeBelowQAreRejected) {
    const tDSAKeys keys = fixedKey();
    const std::string message = "range";
    tDSASignature sig{};
    sign(message, keys, &sig);
    ASSERT_EQ(verify(message, sig), 1);
    const Bytes q = fromHex(KEY_Q);
    // Part 0 changes r and part 1 changes s. All 0xFF bytes give 2^160 - 1, which lies above any
    // 160-bit q.
    for (int part = 0; part < 2; ++part) {
        tDSASignature zero = sig, equal = sig, above = sig;
        memset(zero.value + 20 * part, 0, 20);
        memcpy(equal.value + 20 * part, q.data(), 20);
        memset(above.value + 20 * part, 0xFF, 20);
        EXPECT_EQ(verify(message, zero), 0) << (part ? "s" : "r") << " = 0";
        EXPECT_EQ(verify(message, equal), 0) << (part ? "s" : "r") << " = q";
        EXPECT_EQ(verify(message, above), 0) << (part ? "s" : "r") << " > q";
    }
    // r + q reduces to r modulo q but is no valid value.
    tDSASignature shifted = sig;
    // Eleven words leave room for the carry of r + q. When word 10 stays zero, the sum still fits
    // the 20-byte field and can be written back.
    uint16_t r[11], qWords[11];
    MTH_LongintToInteger(r, 11, sig.value, 20);
    MTH_LongintToInteger(qWords, 11, q.data(), 20);
    MTH_LongintAdd(r, r, qWords, 11);
    if (r[10] == 0) {
        MTH_LongintToArray(shifted.value, 20, r, 10);
        EXPECT_EQ(verify(message, shifted), 0);
    }
}

TEST_F(DsaTest, PreparationTakesFourStepsAnEntryAndStopsAtThree) {
    const tDSAKeys keys = fixedKey();
    EXPECT_EQ(DSA_GetPrecomputsNumber(), 0);
    // Each entry needs four calls. The count goes up only on the fourth, so steps 1 to 3 still
    // show the entries finished before.
    for (int entry = 1; entry <= DSA_PRECOMPUTATIONS; ++entry) {
        for (int step = 1; step <= 4; ++step) {
            EXPECT_EQ(DSA_Precompute(&keys), 1);
            EXPECT_EQ(DSA_GetPrecomputsNumber(), step < 4 ? entry - 1 : entry) << "entry " << entry << " step " << step;
        }
    }
    // With the table full for this key, a further call does no work and returns 0.
    EXPECT_EQ(DSA_Precompute(&keys), 0);
    EXPECT_EQ(DSA_GetPrecomputsNumber(), DSA_PRECOMPUTATIONS);

    // Signing takes the prepared entries, then prepares one when none is left.
    for (int left = DSA_PRECOMPUTATIONS - 1; left >= -1; --left) {
        tDSASignature sig{};
        sign("entry", keys, &sig);
        EXPECT_EQ(verify("entry", sig), 1);
        EXPECT_EQ(DSA_GetPrecomputsNumber(), left < 0 ? 0 : left);
    }
}

TEST_F(DsaTest, KeyMarkDecidesWhetherTheTableIsKept) {
    const tDSAKeys keys = fixedKey();
    // Four calls per entry, so this fills the table exactly.
    for (int i = 0; i < 4 * DSA_PRECOMPUTATIONS; ++i) DSA_Precompute(&keys);
    ASSERT_EQ(DSA_GetPrecomputsNumber(), DSA_PRECOMPUTATIONS);

    tDSAKeys sameMark = keys;  // the mark sums bytes 0..5 of p, q and g only
    // Adding 1 to g[0] and taking 1 from g[1] keeps the byte sum, and p[100] lies outside bytes
    // 0..5. The mark is therefore unchanged, and the full table stays.
    sameMark.g[0] = static_cast<uint8_t>(sameMark.g[0] + 1);
    sameMark.g[1] = static_cast<uint8_t>(sameMark.g[1] - 1);
    sameMark.p[100] ^= 0xFF;
    EXPECT_EQ(DSA_Precompute(&sameMark), 0);
    EXPECT_EQ(DSA_GetPrecomputsNumber(), DSA_PRECOMPUTATIONS);

    tDSAKeys otherMark = keys;
    // Raising q[3] by one changes the sum, so the table is dropped. The call returns 1 for the
    // first step of a new entry, and the count falls to 0.
    otherMark.q[3] = static_cast<uint8_t>(otherMark.q[3] + 1);
    EXPECT_EQ(DSA_Precompute(&otherMark), 1);
    EXPECT_EQ(DSA_GetPrecomputsNumber(), 0);
}

// An entry under preparation when a signature takes the entry below it keeps
// its k^-1 with the r that completes it.
TEST_F(DsaTest, SigningWhileAnEntryIsUnderPreparation) {
    const tDSAKeys keys = fixedKey();
    // Four calls finish the first entry, and two more leave the second one partly prepared.
    for (int i = 0; i < 4 + 2; ++i) DSA_Precompute(&keys);  // one entry, the next at its power step
    ASSERT_EQ(DSA_GetPrecomputsNumber(), 1);
    tDSASignature first{}, second{};
    sign("first", keys, &first);
    EXPECT_EQ(verify("first", first), 1);
    EXPECT_EQ(DSA_GetPrecomputsNumber(), 0);
    // These two calls finish the second entry, which the next signature must then pair with its
    // own r.
    DSA_Precompute(&keys);
    DSA_Precompute(&keys);
    ASSERT_EQ(DSA_GetPrecomputsNumber(), 1);
    sign("second", keys, &second);
    EXPECT_EQ(verify("second", second), 1);
}

// Entries prepared for one key are not used to sign with another.
TEST_F(DsaTest, SigningWithAnotherKeyDoesNotUseItsEntries) {
    const tDSAKeys keys = fixedKey();
    // The same p, q and x with the base g^2, also of order q: y becomes y^2.
    tDSAKeys other = keys;
    uint16_t p[64], g[64], y[64];
    MTH_LongintToInteger(p, 64, keys.p, 128);
    MTH_LongintToInteger(g, 64, keys.g, 128);
    MTH_LongintToInteger(y, 64, keys.y, 128);
    // g^2 mod p and y^2 mod p over the 64 words (128 bytes) of a 1024-bit field. Since y = g^x,
    // y^2 equals (g^2)^x, so the changed key is consistent.
    MTH_LongintModMul(g, g, g, p, 64);
    MTH_LongintModMul(y, y, y, p, 64);
    MTH_LongintToArray(other.g, 128, g, 64);
    MTH_LongintToArray(other.y, 128, y, 64);
    // The one prepared entry belongs to the fixed key. A signature made with it under the changed
    // g would not verify against the changed y.
    for (int i = 0; i < 4; ++i) DSA_Precompute(&keys);
    ASSERT_EQ(DSA_GetPrecomputsNumber(), 1);
    tDSASignature sig{};
    sign("other key", other, &sig);
    EXPECT_EQ(verify("other key", sig), 1);
}

TEST_F(DsaTest, GeneratedParametersAndKeys) {
    tDSAKeys keys;
    // 0xEE filler shows which fields generation leaves unwritten: a 16-bit field never written
    // stays 0xEEEE.
    memset(&keys, 0xEE, sizeof keys);
    DSA_GeneratePrimes(&keys, 512);
    EXPECT_EQ(keys.keyType, 0);
    EXPECT_EQ(keys.bits, 512);
    // A top byte of at least 0x80 means the highest bit is set, so q is a full 160 bits and p a
    // full 512.
    EXPECT_GE(keys.q[0], 0x80) << "q has 160 bits";
    EXPECT_GE(keys.p[0], 0x80) << "p has 512 bits";
    for (size_t i = 64; i < 128; ++i) ASSERT_EQ(keys.p[i], 0) << "p field beyond 64 bytes";

    // Primality by OpenSSL; p - 1 a multiple of q and g of order q, here.
    int status = -1;
    for (const std::string& number : {toHex(keys.q, 20), toHex(keys.p, 64)}) {
        const std::string out = runCommand("openssl prime -hex " + number, &status);
        EXPECT_NE(out.find("is prime"), std::string::npos) << out;
    }
    uint16_t p[32], q[32], g[32], remainder[32], power[32], one[32];
    MTH_LongintToInteger(p, 32, keys.p, 64);
    MTH_LongintToInteger(q, 32, keys.q, 20);
    MTH_LongintToInteger(g, 32, keys.g, 64);
    MTH_LongintAssignDigit(one, 32, 1);
    // p - 1 is reduced modulo q and must give zero. With g > 1 and g^q mod p = 1 for a prime q, g
    // has order exactly q.
    MTH_LongintSub(remainder, p, one, 32);
    MTH_LongintMod(remainder, remainder, q, 32, 32);
    EXPECT_EQ(MTH_LongintIsZero(remainder, 32), 1);
    EXPECT_EQ(MTH_LongintCmp(g, one, 32), 1);
    MTH_LongintModExp(power, g, q, p, 32, 32);
    EXPECT_EQ(MTH_LongintAreEqual(power, one, 32), 1);

    DSA_GenerateKeys(&keys);
    const std::string message = "generated";
    tDSASignature sig{};
    sign(message, keys, &sig);
    EXPECT_EQ(verify(message, sig), 1);
    // writeKeyAndDigest takes (512 + 7) / 8 = 64 bytes per field, matching the generated sizes.
    writeKeyAndDigest(keys, message);
    EXPECT_TRUE(opensslVerifies(sig));
}

TEST_F(DsaTest, SizesOutsideTheStandardAreRefused) {
    // For each of these sizes, generation leaves bits at its 0xEEEE filler, preparation returns 0,
    // and signing leaves the 0xCC-filled record untouched.
    for (uint16_t bits : {0, 160, 511, 1025, 2048}) {
        tDSAKeys keys;
        memset(&keys, 0xEE, sizeof keys);
        DSA_GeneratePrimes(&keys, bits);
        EXPECT_EQ(keys.bits, 0xEEEE) << bits;
        keys.bits = bits;
        EXPECT_EQ(DSA_Precompute(&keys), 0) << bits;
        tDSASignature sig;
        memset(&sig, 0xCC, sizeof sig);
        sign("x", keys, &sig);
        EXPECT_EQ(sig.keyType, 0xCCCC) << bits;
    }
}

}  // namespace
