// RSA with keys of up to 1024 bits: the private-key operation on a short
// buffer (with and without the Chinese remainder theorem) and the matching
// public-key operation, signing and verifying a digest, and key generation.
// Every number in the records is a big-endian byte string filling the first
// bytes of its field, as many as the key size needs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "crypto/md5.h"
#include "crypto/sha1.h"

constexpr uint16_t RSA_MAX_BITS = 1024;
constexpr uint16_t RSA_MODULUS_FIELD = 128;  // bytes of n, e, d and of a result value
constexpr uint16_t RSA_PRIME_FIELD = 64;     // bytes of p, q, dP, dQ and qInv
constexpr uint16_t RSA_KEY_TYPE = 0;
constexpr uint16_t RSA_HASH_NONE = 0;   // the buffer operations
constexpr uint16_t RSA_HASH_MD5 = 5;
constexpr uint16_t RSA_HASH_SHA1 = 26;  // any other hash type selects MD5
constexpr uint32_t RSA_PUBLIC_EXPONENT = 65537;

// Key pair.
struct tRSAKeys {
    uint16_t keyType;
    uint16_t bits;  // modulus size
    uint8_t n[RSA_MODULUS_FIELD];
    uint8_t e[RSA_MODULUS_FIELD];  // at the modulus's width
    uint8_t d[RSA_MODULUS_FIELD];
    uint8_t p[RSA_PRIME_FIELD];
    uint8_t q[RSA_PRIME_FIELD];
    uint8_t dP[RSA_PRIME_FIELD];    // d mod (p - 1)
    uint8_t dQ[RSA_PRIME_FIELD];    // d mod (q - 1)
    uint8_t qInv[RSA_PRIME_FIELD];  // q^-1 mod p
};

struct tRSAPublicKey {
    uint16_t keyType;
    uint16_t bits;
    uint16_t modulusLength;  // bytes
    uint8_t modulus[RSA_MODULUS_FIELD];
    uint16_t exponentLength;  // bytes
    uint8_t exponent[RSA_MODULUS_FIELD];
};

// Result of every private-key operation.
struct tRSASignature {
    uint16_t keyType;
    uint16_t bits;
    uint16_t hashType;
    uint16_t valueLength;  // bytes
    uint8_t value[RSA_MODULUS_FIELD];
    tRSAPublicKey publicKey;  // the signer's
};

// Signing context: only the digest the hash type chooses is used.
struct tRSAContext {
    uint16_t hashType;
    tSHA1Context sha1;
    tMD5Context md5;
};

// Private-key operation with the Chinese remainder theorem on len bytes: the
// block of the modulus's size holds (with prefix) the length byte and the
// data, or (without) the data, followed by zeros. A message longer than the
// block allows (c - 1 bytes with prefix, c without) or a key size outside
// 1..1024 bits leaves sig untouched.
void RSA_EncryptBuffer(const tRSAKeys* keys, const uint8_t* data, uint16_t len, tRSASignature* sig, bool prefix);
// The same block raised to d modulo n, using only n and d of the key.
void RSA_EncryptBufferNew(const tRSAKeys* keys, const uint8_t* data, uint16_t len, tRSASignature* sig,
                          bool prefix);
// Public-key operation on sig's value: out receives the block (without
// prefix, c bytes) or the len bytes after its length byte (with prefix).
// A record whose sizes or key fields disagree, whose hash type is not 0, or
// whose length byte exceeds the block leaves out and len untouched.
void RSA_DecryptBuffer(const tRSASignature* sig, uint8_t* out, uint16_t* len, bool prefix);
void RSA_GetPublicKey(const tRSAKeys* keys, tRSAPublicKey* pub);
// Clears memory that held key material, in a way the compiler keeps.
void RSA_Wipe(void* data, size_t length);

void RSA_Start(tRSAContext* ctx, uint16_t hashType);
void RSA_Update(tRSAContext* ctx, const uint8_t* data, uint16_t len);
// Ends the digest and signs its encoding with the Chinese remainder theorem.
void RSA_Sign(tRSAContext* ctx, const tRSAKeys* keys, tRSASignature* sig);
// Ends the digest; 1 when sig carries its encoding, else 0.
int RSA_Verify(tRSAContext* ctx, const tRSASignature* sig);

// Generates a key pair of bits bits (32 to 1024) with public exponent 65537;
// 1 when done, 0 when the size is refused (keys untouched) or the timeout
// expired (which the timer never reports).
int RSA_GenerateKeys(tRSAKeys* keys, uint16_t bits, uint32_t timeout);
// Builds a key pair from two given primes of prime words each (p first);
// 0 when a prime fails gcd(prime - 1, 65537) = 1 or the size is refused
// (keys untouched), else 1.
int RSA_RegenerateKeys(tRSAKeys* keys, uint16_t bits, uint32_t timeout, const uint16_t* p, const uint16_t* q);
