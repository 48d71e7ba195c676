// RSA over the long integers of lmath. Sizes follow from the modulus size in
// bits: c = (bits + 7) / 8 modulus bytes in (c + 1) / 2 words; the first prime
// has (bits + 1) / 2 bits, the second the rest, and the prime fields use the
// first prime's byte and word counts.
#include "crypto/rsa.h"

#include <cstring>

#include "crypto/lmath.h"
#include "crypto/random.h"
#include "crypto/timer.h"

namespace {

constexpr uint16_t MIN_GENERATED_BITS = 32;  // the exponent 65537 needs more than two bytes of modulus
constexpr uint16_t PRIME_STEP = 2;
constexpr uint16_t SEARCH_RANDOM_BYTES = 256;
constexpr uint16_t SEARCH_HASHED_PIECES = 15;  // bytes 0..239, 16 at a time
constexpr uint8_t DIGEST_INFO_HEADER[] = {0x30, 0x20, 0x30, 0x0C, 0x06, 0x08, 0x2A, 0x86, 0x48,
                                          0x86, 0xF7, 0x0D, 0x02, 0x00, 0x05, 0x00, 0x04, 0x10};
constexpr size_t DIGEST_INFO_HASH_BYTE = 13;  // last byte of the object identifier
constexpr uint8_t OID_MD5 = 0x05;
constexpr uint8_t OID_SHA1 = 0x1A;

struct KeySizes {
    uint16_t bits;
    uint16_t modulusBytes;
    uint16_t modulusWords;
    uint16_t firstPrimeBits;
    uint16_t secondPrimeBits;
    uint16_t primeBytes;
    uint16_t primeWords;
    uint16_t productWords;  // two primes' worth: the CRT result, n, phi and d
};

// The sizes of a key of bits bits; false outside 1..1024 bits, so no field or
// work area is ever indexed past its size.
bool ComputeSizes(uint16_t bits, KeySizes* sizes) {
    if (bits == 0 || bits > RSA_MAX_BITS) return false;
    sizes->bits = bits;
    sizes->modulusBytes = static_cast<uint16_t>((bits + 7) / 8);
    sizes->modulusWords = static_cast<uint16_t>((sizes->modulusBytes + 1) / 2);
    sizes->firstPrimeBits = static_cast<uint16_t>((bits + 1) / 2);
    sizes->secondPrimeBits = static_cast<uint16_t>(bits - sizes->firstPrimeBits);
    sizes->primeBytes = static_cast<uint16_t>((sizes->firstPrimeBits + 7) / 8);
    sizes->primeWords = static_cast<uint16_t>((sizes->primeBytes + 1) / 2);
    sizes->productWords = static_cast<uint16_t>(2 * sizes->primeWords);
    return true;
}

bool DigestIsSha1(uint16_t hashType) { return hashType == RSA_HASH_SHA1; }

// The block of a buffer operation; false when the message is too long.
bool BuildBufferBlock(const uint8_t* data, uint16_t len, bool prefix, uint16_t blockBytes, uint8_t* block) {
    const uint16_t maximum = prefix ? static_cast<uint16_t>(blockBytes - 1) : blockBytes;
    if (len > maximum || (data == nullptr && len > 0)) return false;
    std::memset(block, 0, blockBytes);
    uint8_t* message = block;
    if (prefix) {
        block[0] = static_cast<uint8_t>(len);
        message = block + 1;
    }
    if (len > 0) std::memcpy(message, data, len);
    return true;
}

// The signed block of a digest: 01, a run of FF, 00, the digest information
// header (its object identifier ending in the digest's byte) and the digest.
bool BuildDigestBlock(const uint8_t* digest, uint16_t digestBytes, bool sha1, uint16_t blockBytes,
                      uint8_t* block) {
    const uint16_t infoBytes = static_cast<uint16_t>(sizeof DIGEST_INFO_HEADER + digestBytes);
    if (blockBytes < infoBytes + 2) return false;
    const uint16_t run = static_cast<uint16_t>(blockBytes - infoBytes - 2);
    block[0] = 0x01;
    std::memset(block + 1, 0xFF, run);
    block[1 + run] = 0x00;
    uint8_t* info = block + 2 + run;
    std::memcpy(info, DIGEST_INFO_HEADER, sizeof DIGEST_INFO_HEADER);
    info[DIGEST_INFO_HASH_BYTE] = sha1 ? OID_SHA1 : OID_MD5;
    std::memcpy(info + sizeof DIGEST_INFO_HEADER, digest, digestBytes);
    return true;
}

// Ends the context's digest; returns its length.
uint16_t EndDigest(tRSAContext* ctx, uint8_t digest[SHA1_DIGEST_BYTES]) {
    if (DigestIsSha1(ctx->hashType)) {
        SHA1_End(&ctx->sha1, digest);
        return SHA1_DIGEST_BYTES;
    }
    MD5_End(&ctx->md5, digest);
    return MD5_DIGEST_BYTES;
}

// S <- block^d mod n by the Chinese remainder theorem; returns S's word count.
uint16_t PrivateOperationCrt(const tRSAKeys* keys, const KeySizes& s, const uint8_t* block, uint16_t* result) {
    const uint16_t pw = s.primeWords;
    uint16_t message[MTH_WORK_WORDS], p[MTH_WORK_WORDS], q[MTH_WORK_WORDS], exponent[MTH_WORK_WORDS];
    uint16_t m1[MTH_WORK_WORDS], m2[MTH_WORK_WORDS], h[MTH_WORK_WORDS], coefficient[MTH_WORK_WORDS];
    MTH_LongintToInteger(message, s.modulusWords, block, s.modulusBytes);
    MTH_LongintToInteger(p, pw, keys->p, s.primeBytes);
    MTH_LongintToInteger(q, pw, keys->q, s.primeBytes);

    MTH_LongintMod(m1, message, p, s.modulusWords, pw);
    MTH_LongintToInteger(exponent, pw, keys->dP, s.primeBytes);
    MTH_LongintModExp(m1, m1, exponent, p, pw, pw);
    MTH_LongintMod(m2, message, q, s.modulusWords, pw);
    MTH_LongintToInteger(exponent, pw, keys->dQ, s.primeBytes);
    MTH_LongintModExp(m2, m2, exponent, q, pw, pw);

    // h <- (m1 - m2) qInv mod p, with m1 - m2 taken modulo p.
    if (MTH_LongintCmp(m1, m2, pw) >= 0) {
        MTH_LongintSub(h, m1, m2, pw);
    } else {
        MTH_LongintSub(h, m2, m1, pw);
        MTH_LongintSub(h, p, h, pw);
    }
    MTH_LongintToInteger(coefficient, pw, keys->qInv, s.primeBytes);
    MTH_LongintModMul(h, h, coefficient, p, pw);

    // S <- m2 + h q.
    MTH_LongintMul(result, h, q, pw);
    MTH_LongintCast(m2, pw, s.productWords);
    MTH_LongintAdd(result, result, m2, s.productWords);
    // The primes and the private exponents do not outlive the operation.
    RSA_Wipe(p, sizeof p);
    RSA_Wipe(q, sizeof q);
    RSA_Wipe(exponent, sizeof exponent);
    RSA_Wipe(coefficient, sizeof coefficient);
    return s.productWords;
}

// S <- block^d mod n directly; returns S's word count.
uint16_t PrivateOperationPlain(const tRSAKeys* keys, const KeySizes& s, const uint8_t* block, uint16_t* result) {
    uint16_t message[MTH_WORK_WORDS], d[MTH_WORK_WORDS], n[MTH_WORK_WORDS];
    MTH_LongintToInteger(message, s.modulusWords, block, s.modulusBytes);
    MTH_LongintToInteger(d, s.modulusWords, keys->d, s.modulusBytes);
    MTH_LongintToInteger(n, s.modulusWords, keys->n, s.modulusBytes);
    MTH_LongintModExp(result, message, d, n, s.modulusWords, s.modulusWords);
    RSA_Wipe(d, sizeof d);
    return s.modulusWords;
}

void FillResult(const tRSAKeys* keys, const KeySizes& s, uint16_t hashType, const uint16_t* value,
                uint16_t valueWords, tRSASignature* sig) {
    std::memset(sig, 0, sizeof *sig);
    sig->keyType = RSA_KEY_TYPE;
    sig->bits = keys->bits;
    sig->hashType = hashType;
    RSA_GetPublicKey(keys, &sig->publicKey);
    sig->valueLength = s.modulusBytes;
    MTH_LongintToArray(sig->value, s.modulusBytes, value, valueWords);
}

using PrivateOperation = uint16_t (*)(const tRSAKeys*, const KeySizes&, const uint8_t*, uint16_t*);

void EncryptBuffer(const tRSAKeys* keys, const uint8_t* data, uint16_t len, tRSASignature* sig, bool prefix,
                   PrivateOperation operation) {
    KeySizes s;
    uint8_t block[RSA_MODULUS_FIELD];
    if (keys == nullptr || sig == nullptr || !ComputeSizes(keys->bits, &s)) return;
    if (!BuildBufferBlock(data, len, prefix, s.modulusBytes, block)) return;
    uint16_t result[MTH_WORK_WORDS];
    const uint16_t resultWords = operation(keys, s, block, result);
    FillResult(keys, s, RSA_HASH_NONE, result, resultWords, sig);
}

// The record checks of the public-key operations; on success block receives
// value^e mod n in c bytes and *blockBytes holds c.
bool PublicOperation(const tRSASignature* sig, uint16_t expectedHashType, uint8_t* block, uint16_t* blockBytes) {
    KeySizes s;
    if (sig == nullptr || !ComputeSizes(sig->bits, &s)) return false;
    const tRSAPublicKey& pub = sig->publicKey;
    const bool consistent = sig->valueLength == s.modulusBytes && pub.modulusLength == s.modulusBytes &&
                            pub.exponentLength == s.modulusBytes && sig->bits == pub.bits &&
                            sig->keyType == pub.keyType && sig->hashType == expectedHashType;
    if (!consistent) return false;
    uint16_t value[MTH_WORK_WORDS], e[MTH_WORK_WORDS], n[MTH_WORK_WORDS];
    MTH_LongintToInteger(value, s.modulusWords, sig->value, s.modulusBytes);
    MTH_LongintToInteger(e, s.modulusWords, pub.exponent, s.modulusBytes);
    MTH_LongintToInteger(n, s.modulusWords, pub.modulus, s.modulusBytes);
    MTH_LongintModExp(value, value, e, n, s.modulusWords, s.modulusWords);
    MTH_LongintToArray(block, s.modulusBytes, value, s.modulusWords);
    *blockBytes = s.modulusBytes;
    return true;
}

// ----- key generation -----

// x <- 2^bits - 1 in n words.
void AssignLowBits(uint16_t* x, uint16_t bits, uint16_t n) {
    MTH_LongintAssignZero(x, n);
    for (uint16_t i = 0; i < n && bits > 0; ++i) {
        const uint16_t take = bits < 16 ? bits : 16;
        x[i] = static_cast<uint16_t>((1u << take) - 1u);
        bits = static_cast<uint16_t>(bits - take);
    }
}

// 256 random bytes whose first fifteen 16-byte pieces are replaced by their
// MD5 digests. The clock-seeded generator repeats itself within one second, so
// the number of draws made so far is mixed into the first bytes: a search that
// starts again (or the second prime's search) gets new candidates at once
// instead of spinning until the clock moves on.
void DrawSearchBytes(uint32_t draw, uint8_t bytes[SEARCH_RANDOM_BYTES]) {
    RND_RandomGenerateBuffer(bytes, SEARCH_RANDOM_BYTES);
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(bytes[i] ^ (draw >> (8 * i)));
    for (uint16_t piece = 0; piece < SEARCH_HASHED_PIECES; ++piece) {
        tMD5Context ctx;
        MD5_Init(&ctx);
        MD5_Update(&ctx, bytes + 16 * piece, 16);
        MD5_End(&ctx, bytes + 16 * piece);
    }
}

// Steps x up until it passes the prime test; false when it passes lastStart
// first.
bool ScanForPrime(uint16_t* x, const uint16_t* lastStart, const uint16_t* step, uint16_t pw) {
    while (!MTH_LongintIsPrime(x, pw)) {
        if (MTH_LongintCmp(x, lastStart, pw) > 0) return false;
        MTH_LongintAdd(x, x, step, pw);
    }
    return true;
}

// A random odd candidate of bits bits with its two top bits set, then the
// first probable prime from there on in steps of 2 (drawing again when the
// range ends). x has pw words.
void SearchPrime(uint16_t bits, uint16_t pw, uint32_t* draws, uint16_t* x) {
    uint16_t minimum[MTH_WORK_WORDS], maximum[MTH_WORK_WORDS], span[MTH_WORK_WORDS], step[MTH_WORK_WORDS];
    uint16_t top[MTH_WORK_WORDS], one[MTH_WORK_WORDS], lastStart[MTH_WORK_WORDS];
    MTH_LongintAssign2Exp(minimum, static_cast<uint16_t>(bits - 1), pw);
    MTH_LongintAssign2Exp(top, static_cast<uint16_t>(bits - 2), pw);
    MTH_LongintAdd(minimum, minimum, top, pw);
    AssignLowBits(maximum, bits, pw);
    MTH_LongintAssignDigit(one, pw, 1);
    MTH_LongintAssignDigit(step, pw, PRIME_STEP);
    MTH_LongintSub(span, maximum, minimum, pw);
    MTH_LongintAdd(span, span, one, pw);
    MTH_LongintSub(lastStart, maximum, step, pw);

    for (;;) {
        uint8_t bytes[SEARCH_RANDOM_BYTES];
        DrawSearchBytes((*draws)++, bytes);
        MTH_LongintToInteger(x, pw, bytes, static_cast<uint16_t>(2 * pw));
        MTH_LongintMod(x, x, span, pw, pw);
        MTH_LongintAdd(x, x, minimum, pw);
        x[0] |= 1u;  // x - (x mod 2) + 1
        if (MTH_LongintCmp(x, minimum, pw) < 0) MTH_LongintAdd(x, x, step, pw);
        if (MTH_LongintCmp(x, maximum, pw) > 0) MTH_LongintSub(x, x, step, pw);
        if (ScanForPrime(x, lastStart, step, pw)) return;
    }
}

// gcd(prime - 1, 65537) = 1; the prime has pw words, the check runs in width words.
bool CoprimeToExponent(const uint16_t* prime, uint16_t pw, uint16_t width) {
    uint16_t reduced[MTH_WORK_WORDS], e[MTH_WORK_WORDS], one[MTH_WORK_WORDS], divisor[MTH_WORK_WORDS];
    MTH_LongintAssign(reduced, prime, pw);
    MTH_LongintCast(reduced, pw, width);
    MTH_LongintAssignDigit(one, width, 1);
    MTH_LongintSub(reduced, reduced, one, width);
    MTH_LongintAssignDword(e, width, RSA_PUBLIC_EXPONENT);
    MTH_LongintGcd(divisor, reduced, e, width);
    return MTH_LongintAreEqual(divisor, one, width) == 1;
}

// n, d and the CRT values from the primes p and q (pw words each), written
// into a cleared record.
void BuildKeys(const KeySizes& s, const uint16_t* p, const uint16_t* q, tRSAKeys* keys) {
    const uint16_t pw = s.primeWords;
    const uint16_t width = s.productWords;
    uint16_t n[MTH_WORK_WORDS], e[MTH_WORK_WORDS], d[MTH_WORK_WORDS], phi[MTH_WORK_WORDS];
    uint16_t pLess1[MTH_WORK_WORDS], qLess1[MTH_WORK_WORDS], one[MTH_WORK_WORDS];
    uint16_t dP[MTH_WORK_WORDS], dQ[MTH_WORK_WORDS], qInv[MTH_WORK_WORDS];
    MTH_LongintMul(n, p, q, pw);
    MTH_LongintAssignDigit(one, pw, 1);
    MTH_LongintSub(pLess1, p, one, pw);
    MTH_LongintSub(qLess1, q, one, pw);
    MTH_LongintMul(phi, pLess1, qLess1, pw);
    MTH_LongintAssignDword(e, width, RSA_PUBLIC_EXPONENT);
    MTH_LongintModInv(d, e, phi, width);
    MTH_LongintMod(dP, d, pLess1, width, pw);
    MTH_LongintMod(dQ, d, qLess1, width, pw);
    MTH_LongintModInv(qInv, q, p, pw);

    std::memset(keys, 0, sizeof *keys);
    keys->keyType = RSA_KEY_TYPE;
    keys->bits = s.bits;
    MTH_LongintToArray(keys->n, s.modulusBytes, n, width);
    MTH_LongintToArray(keys->e, s.modulusBytes, e, width);
    MTH_LongintToArray(keys->d, s.modulusBytes, d, width);
    MTH_LongintToArray(keys->p, s.primeBytes, p, pw);
    MTH_LongintToArray(keys->q, s.primeBytes, q, pw);
    MTH_LongintToArray(keys->dP, s.primeBytes, dP, pw);
    MTH_LongintToArray(keys->dQ, s.primeBytes, dQ, pw);
    MTH_LongintToArray(keys->qInv, s.primeBytes, qInv, pw);
}

bool GenerationSizes(uint16_t bits, KeySizes* sizes) {
    return bits >= MIN_GENERATED_BITS && ComputeSizes(bits, sizes);
}

}  // namespace

void RSA_EncryptBuffer(const tRSAKeys* keys, const uint8_t* data, uint16_t len, tRSASignature* sig, bool prefix) {
    EncryptBuffer(keys, data, len, sig, prefix, PrivateOperationCrt);
}

void RSA_EncryptBufferNew(const tRSAKeys* keys, const uint8_t* data, uint16_t len, tRSASignature* sig,
                          bool prefix) {
    EncryptBuffer(keys, data, len, sig, prefix, PrivateOperationPlain);
}

void RSA_DecryptBuffer(const tRSASignature* sig, uint8_t* out, uint16_t* len, bool prefix) {
    uint8_t block[RSA_MODULUS_FIELD];
    uint16_t blockBytes = 0;
    if (out == nullptr || len == nullptr || !PublicOperation(sig, RSA_HASH_NONE, block, &blockBytes)) return;
    if (!prefix) {
        std::memcpy(out, block, blockBytes);
        *len = blockBytes;
        return;
    }
    const uint16_t messageBytes = block[0];
    if (messageBytes > blockBytes - 1) return;  // a length the block cannot hold
    std::memcpy(out, block + 1, messageBytes);
    *len = messageBytes;
}

void RSA_GetPublicKey(const tRSAKeys* keys, tRSAPublicKey* pub) {
    if (pub == nullptr) return;
    std::memset(pub, 0, sizeof *pub);
    KeySizes s;
    if (keys == nullptr) return;
    pub->keyType = keys->keyType;
    pub->bits = keys->bits;
    if (!ComputeSizes(keys->bits, &s)) return;
    pub->modulusLength = s.modulusBytes;
    pub->exponentLength = s.modulusBytes;
    std::memcpy(pub->modulus, keys->n, s.modulusBytes);
    std::memcpy(pub->exponent, keys->e, s.modulusBytes);
}

void RSA_Wipe(void* data, size_t length) {
    if (data != nullptr) explicit_bzero(data, length);
}

void RSA_Start(tRSAContext* ctx, uint16_t hashType) {
    if (ctx == nullptr) return;
    ctx->hashType = hashType;
    if (DigestIsSha1(hashType))
        SHA1_Init(&ctx->sha1);
    else
        MD5_Init(&ctx->md5);
}

void RSA_Update(tRSAContext* ctx, const uint8_t* data, uint16_t len) {
    if (ctx == nullptr) return;
    if (DigestIsSha1(ctx->hashType))
        SHA1_Update(&ctx->sha1, data, len);
    else
        MD5_Update(&ctx->md5, data, len);
}

void RSA_Sign(tRSAContext* ctx, const tRSAKeys* keys, tRSASignature* sig) {
    if (ctx == nullptr || keys == nullptr || sig == nullptr) return;
    uint8_t digest[SHA1_DIGEST_BYTES];
    const uint16_t digestBytes = EndDigest(ctx, digest);
    KeySizes s;
    uint8_t block[RSA_MODULUS_FIELD];
    if (!ComputeSizes(keys->bits, &s) ||
        !BuildDigestBlock(digest, digestBytes, DigestIsSha1(ctx->hashType), s.modulusBytes, block))
        return;
    uint16_t result[MTH_WORK_WORDS];
    const uint16_t resultWords = PrivateOperationCrt(keys, s, block, result);
    FillResult(keys, s, ctx->hashType, result, resultWords, sig);
}

int RSA_Verify(tRSAContext* ctx, const tRSASignature* sig) {
    if (ctx == nullptr) return 0;
    uint8_t digest[SHA1_DIGEST_BYTES];
    const uint16_t digestBytes = EndDigest(ctx, digest);
    uint8_t block[RSA_MODULUS_FIELD], expected[RSA_MODULUS_FIELD];
    uint16_t blockBytes = 0;
    if (!PublicOperation(sig, ctx->hashType, block, &blockBytes)) return 0;
    if (!BuildDigestBlock(digest, digestBytes, DigestIsSha1(ctx->hashType), blockBytes, expected)) return 0;
    return std::memcmp(block, expected, blockBytes) == 0 ? 1 : 0;
}

int RSA_GenerateKeys(tRSAKeys* keys, uint16_t bits, uint32_t timeout) {
    KeySizes s;
    if (keys == nullptr || !GenerationSizes(bits, &s)) return 0;
    tTimeEvent deadline;
    timer_event_set(&deadline, timeout);
    const uint16_t pw = s.primeWords;
    uint16_t p[MTH_WORK_WORDS], q[MTH_WORK_WORDS];
    uint32_t draws = 0;
    do {
        if (timer_event_has_expired(&deadline)) return 0;
        SearchPrime(s.firstPrimeBits, pw, &draws, p);
    } while (!CoprimeToExponent(p, pw, s.productWords));
    do {
        if (timer_event_has_expired(&deadline)) return 0;
        SearchPrime(s.secondPrimeBits, pw, &draws, q);
    } while (!CoprimeToExponent(q, pw, s.productWords) || MTH_LongintAreEqual(p, q, pw));
    if (MTH_LongintCmp(p, q, pw) < 0)
        BuildKeys(s, q, p, keys);
    else
        BuildKeys(s, p, q, keys);
    return 1;
}

int RSA_RegenerateKeys(tRSAKeys* keys, uint16_t bits, uint32_t /*timeout*/, const uint16_t* p, const uint16_t* q) {
    KeySizes s;
    if (keys == nullptr || p == nullptr || q == nullptr || !GenerationSizes(bits, &s)) return 0;
    if (!CoprimeToExponent(p, s.primeWords, s.productWords) || !CoprimeToExponent(q, s.primeWords, s.productWords))
        return 0;
    BuildKeys(s, p, q, keys);
    return 1;
}
