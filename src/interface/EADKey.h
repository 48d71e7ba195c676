// The keys of the EAD signature: the signing key (the key the setting
// ZAVRO_EAD_KEY gives, else the library's built-in key) and the built-in key
// itself, which the library carries only in masked pieces and joins when it
// signs. The masking keeps the key from standing in the library's data as it
// is; it is obfuscation, not protection: anyone with the library can join the
// pieces as the library does.
//
// Key records hold secrets: they live in CKeyRecord, which clears them when
// it goes, and nothing of them is ever logged.
#pragma once

#include <cstddef>

#include "crypto/rsa.h"

namespace eadkey {

// The setting: the key as text, or (a value beginning with "/" or ".") the
// path of a file holding that text.
constexpr char KEY_SETTING[] = "ZAVRO_EAD_KEY";
// The longest key text read, from the setting or its file.
constexpr size_t KEY_TEXT_LIMIT = 8192;
// The key size of every EAD key.
constexpr uint16_t EAD_KEY_BITS = 1024;

// A key record cleared when it goes out of scope.
struct CKeyRecord {
    tRSAKeys st{};
    CKeyRecord() = default;
    CKeyRecord(const CKeyRecord&) = delete;
    CKeyRecord& operator=(const CKeyRecord&) = delete;
    ~CKeyRecord() { RSA_Wipe(&st, sizeof st); }
};

// The built-in key pair, joined from its masked pieces.
void vBuiltInKey(tRSAKeys& key);
// The built-in key's modulus and public exponent only (the rest cleared).
void vBuiltInPublicKey(tRSAKeys& key);

// Reads a key text: eight hexadecimal numbers, most significant digit first,
// separated by blanks, line ends or ':', in this order: the modulus, the
// public exponent, the private exponent, the primes p and q, d mod (p - 1),
// d mod (q - 1) and q^-1 mod p. The modulus has 1024 bits (its highest bit
// set), the others at most the width of their fields (128 bytes for the
// exponents, 64 for the rest). False, with key cleared, for any other text.
bool bParseKeyText(const char* text, size_t length, tRSAKeys& key);

// The key that signs: the setting's when it is set, else the built-in one.
// False, with key cleared, when the setting is set but its file cannot be
// read or its text is not a key; there is no falling back to the built-in
// key then.
bool bSigningKey(tRSAKeys& key);

}  // namespace eadkey
