// The Digital Signature Algorithm of FIPS 186-2 with SHA-1 and a 160-bit q:
// domain parameters, key pairs, signing with (r, k^-1) pairs prepared ahead in
// a small table, and verification. Numbers in the records are big-endian byte
// strings; p, g and y take (L + 7) / 8 bytes for a p of L bits.
#pragma once

#include <cstdint>

#include "crypto/sha1.h"

constexpr uint16_t DSA_MIN_BITS = 512;  // the standard's sizes of p
constexpr uint16_t DSA_MAX_BITS = 1024;
constexpr uint16_t DSA_P_FIELD = 128;
constexpr uint16_t DSA_Q_BYTES = 20;
constexpr uint16_t DSA_Q_WORDS = 10;
constexpr uint16_t DSA_VALUE_BYTES = 2 * DSA_Q_BYTES;  // r then s
constexpr uint16_t DSA_KEY_TYPE = 0;
constexpr uint16_t DSA_HASH_SHA1 = 26;
constexpr int DSA_PRECOMPUTATIONS = 3;

// Domain parameters and key pair.
struct tDSAKeys {
    uint16_t keyType;
    uint16_t bits;  // L
    uint8_t p[DSA_P_FIELD];
    uint8_t q[DSA_Q_BYTES];
    uint8_t g[DSA_P_FIELD];
    uint8_t y[DSA_P_FIELD];  // public key
    uint8_t x[DSA_Q_BYTES];  // private key
};

struct tDSAPublicKey {
    uint16_t keyType;
    uint16_t bits;
    uint16_t pLength;
    uint8_t p[DSA_P_FIELD];
    uint16_t qLength;
    uint8_t q[DSA_Q_BYTES];
    uint16_t gLength;
    uint8_t g[DSA_P_FIELD];
    uint16_t yLength;
    uint8_t y[DSA_P_FIELD];
};

struct tDSASignature {
    uint16_t keyType;
    uint16_t bits;
    uint16_t hashType;
    uint16_t valueLength;
    uint8_t value[DSA_VALUE_BYTES];  // r in the first 20 bytes, s in the last 20
    tDSAPublicKey publicKey;         // the signer's
};

struct tDSAContext {
    uint16_t hashType;
    tSHA1Context sha1;
};

// A prepared pair: r and k^-1 mod q, 160 bits each.
struct tPrecomputationEntry {
    uint16_t r[DSA_Q_WORDS];
    uint16_t kInverse[DSA_Q_WORDS];
};

// Next step of the entry under preparation.
enum tPrecomputationStage : uint16_t {
    DSA_STAGE_NEW_K = 0,
    DSA_STAGE_NEW_K_AGAIN = 1,  // treated as DSA_STAGE_NEW_K
    DSA_STAGE_INVERT_K = 2,
    DSA_STAGE_POWER_G = 3,
    DSA_STAGE_REDUCE_R = 4,
};

// Seeds the k generator from 20 random bytes and empties the table.
void DSA_Init();
void DSA_Start(tDSAContext* ctx);
void DSA_Update(tDSAContext* ctx, const uint8_t* data, uint16_t len);
// Ends the digest and signs it with the last prepared entry (preparing one
// first when none is ready). Keys of another size than 512..1024 bits leave
// sig untouched.
void DSA_Sign(tDSAContext* ctx, const tDSAKeys* keys, tDSASignature* sig);
// Ends the digest; 1 when sig is a valid signature of it, else 0.
int DSA_Verify(tDSAContext* ctx, const tDSASignature* sig);
// Clears keys and generates p (L bits, 512 to 1024), q and g; another L
// leaves keys untouched.
void DSA_GeneratePrimes(tDSAKeys* keys, uint16_t L);
// Generates x and y for the p, q and g in keys.
void DSA_GenerateKeys(tDSAKeys* keys);
void DSA_GetPublicKey(const tDSAKeys* keys, tDSAPublicKey* pub);
// One step of preparing a table entry; 0 when the table is already full.
int DSA_Precompute(const tDSAKeys* keys);
int DSA_GetPrecomputsNumber();
