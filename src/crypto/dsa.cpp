// DSA of FIPS 186-2 over the long integers of lmath. The module keeps the k
// generator's state and a table of up to three prepared (r, k^-1) pairs, so a
// caller can spread the modular work of its next signatures over idle time.
#include "crypto/dsa.h"

#include <cstring>

#include "crypto/lmath.h"
#include "crypto/random.h"

namespace {

// Candidates tried per SEED before _Sign_DSA_GeneratePrime gives up and DSA_GeneratePrimes draws a
// new SEED.
constexpr int PRIME_CANDIDATES_PER_SEED = 4096;
// Bits per SHA-1 digest, so BuildPrimeCandidateBase needs (L - 1) / 160 + 1 digests: 7 for L =
// 1024, 4 for L = 512.
constexpr uint16_t SEED_BITS = 160;
// The mark sums 3 * 6 bytes, at most 4590, so it never overflows its 16 bits.
constexpr int KEY_MARK_BYTES = 6;  // of each of p, q and g

struct DsaSizes {
    uint16_t bits;    // L
    uint16_t pBytes;  // of p, g and y
    uint16_t pWords;
};

// The sizes of a p of bits bits; false outside 512..1024 bits.
bool ComputeSizes(uint16_t bits, DsaSizes* sizes) {
    if (bits < DSA_MIN_BITS || bits > DSA_MAX_BITS) return false;
    sizes->bits = bits;
    // Bytes and words round up: L = 1024 gives 128 bytes and 64 words, and L = 520 gives 65 bytes
    // and 33 words, the top word then holding one byte.
    sizes->pBytes = static_cast<uint16_t>((bits + 7) / 8);
    sizes->pWords = static_cast<uint16_t>((sizes->pBytes + 1) / 2);
    return true;
}

// ----- module state -----

uint16_t _kkey[DSA_Q_WORDS];    // KKEY, the state of the k generator
// _k and _r_aux live across DSA_Precompute calls, because one entry is built over four calls, one
// stage each.
uint16_t _k[DSA_Q_WORDS];       // k of the entry under preparation
uint16_t _r_aux[MTH_WORK_WORDS];  // g^k mod p of the entry under preparation
// Entries below _AvailablePrecomputations are complete; the slot at that index may hold the
// kInverse of the entry being prepared, before its r.
tPrecomputationEntry _PrecomputationTable[DSA_PRECOMPUTATIONS];
uint16_t _AvailablePrecomputations = 0;
tPrecomputationStage _CurrentPrecomputationStage = DSA_STAGE_NEW_K;
uint16_t _LastUsedKeysMark = 0;

// The stage goes back to NEW_K with the table, so a half-built entry never mixes its k with
// another key's q, p or g.
void _Sign_DSA_InitPrecomputatTable() {
    std::memset(_PrecomputationTable, 0, sizeof _PrecomputationTable);
    _AvailablePrecomputations = 0;
    _CurrentPrecomputationStage = DSA_STAGE_NEW_K;
}

tPrecomputationEntry* _Sign_DSA_GetPrecomputEntry(uint16_t index) { return &_PrecomputationTable[index]; }

void _Sign_DSA_SetAvailablePrecomput(uint16_t count) { _AvailablePrecomputations = count; }

void _Sign_DSA_ChangePrecomputState(tPrecomputationStage stage) { _CurrentPrecomputationStage = stage; }

// The sum of the first six bytes of p, of q and of g, kept to 16 bits.
uint16_t _Sign_DSA_GetPrecomputKeysMark(const tDSAKeys* keys) {
    unsigned sum = 0;
    for (int i = 0; i < KEY_MARK_BYTES; ++i) sum += keys->p[i] + keys->q[i] + keys->g[i];
    return static_cast<uint16_t>(sum);
}

void _Sign_DSA_SetKeyMark(uint16_t mark) { _LastUsedKeysMark = mark; }

uint16_t _Sign_DSA_GetKeyMark() { return _LastUsedKeysMark; }

// Empties the table when it was prepared for a key of another mark.
void MatchTableToKeys(const tDSAKeys* keys) {
    // Only when the marks differ is everything prepared dropped; a key of the same mark keeps the
    // entries and the stage.
    const uint16_t mark = _Sign_DSA_GetPrecomputKeysMark(keys);
    if (mark == _Sign_DSA_GetKeyMark()) return;
    _Sign_DSA_InitPrecomputatTable();
    _Sign_DSA_SetKeyMark(mark);
}

// ----- helpers -----

void Sha1Of(const uint8_t* bytes, uint16_t len, uint8_t digest[SHA1_DIGEST_BYTES]) {
    tSHA1Context ctx;
    SHA1_Init(&ctx);
    SHA1_Update(&ctx, bytes, len);
    SHA1_End(&ctx, digest);
}

// out <- (seed + addend) mod 2^160, as 20 big-endian bytes.
void AddToSeed(const uint8_t seed[DSA_Q_BYTES], uint32_t addend, uint8_t out[DSA_Q_BYTES]) {
    // The sum runs in DSA_Q_WORDS words, and dropping the carry out of the top word gives the wrap
    // at 2^160.
    uint16_t value[DSA_Q_WORDS], term[DSA_Q_WORDS];
    MTH_LongintToInteger(value, DSA_Q_WORDS, seed, DSA_Q_BYTES);
    MTH_LongintAssignDword(term, DSA_Q_WORDS, addend);
    MTH_LongintAdd(value, value, term, DSA_Q_WORDS);
    MTH_LongintToArray(out, DSA_Q_BYTES, value, DSA_Q_WORDS);
}

// Clears every bit from bit position `from` on, in n words.
void ClearBitsFrom(uint16_t* x, uint16_t from, uint16_t n) {
    // Starts at the word holding bit from; words below it are untouched. With from = 20 and n = 2,
    // word 1 keeps mask (1 << 4) - 1, bits 16..19, and word 0 is left as it was.
    for (uint16_t i = static_cast<uint16_t>(from / 16); i < n; ++i) {
        const uint16_t firstBit = static_cast<uint16_t>(16 * i);
        x[i] = from > firstBit ? static_cast<uint16_t>(x[i] & ((1u << (from - firstBit)) - 1u)) : 0;
    }
}

struct KeyNumbers {
    uint16_t p[MTH_WORK_WORDS];
    uint16_t q[DSA_Q_WORDS];
    uint16_t g[MTH_WORK_WORDS];
};

void LoadDomain(const uint8_t* p, const uint8_t* q, const uint8_t* g, const DsaSizes& s, KeyNumbers* numbers) {
    MTH_LongintToInteger(numbers->p, s.pWords, p, s.pBytes);
    MTH_LongintToInteger(numbers->q, DSA_Q_WORDS, q, DSA_Q_BYTES);
    MTH_LongintToInteger(numbers->g, s.pWords, g, s.pBytes);
}

// ----- domain parameters -----

// q <- SHA-1(SEED) xor SHA-1(SEED + 1) with its top and bottom bits set, until
// that passes the prime test; a failing U becomes the next SEED.
void _Sign_DSA_GenerateSubPrime(uint8_t seed[DSA_Q_BYTES], uint16_t q[DSA_Q_WORDS]) {
    // seed is in and out: on return it holds the SEED that gave q, which DSA_GeneratePrimes then
    // passes to the prime search.
    for (;;) {
        uint8_t u[SHA1_DIGEST_BYTES], next[DSA_Q_BYTES], other[SHA1_DIGEST_BYTES];
        Sha1Of(seed, DSA_Q_BYTES, u);
        AddToSeed(seed, 1, next);
        Sha1Of(next, DSA_Q_BYTES, other);
        for (int i = 0; i < SHA1_DIGEST_BYTES; ++i) u[i] = static_cast<uint8_t>(u[i] ^ other[i]);
        uint8_t candidate[DSA_Q_BYTES];
        std::memcpy(candidate, u, sizeof candidate);
        // The top bit makes q exactly 160 bits and the low bit makes it odd.
        candidate[0] |= 0x80;
        candidate[DSA_Q_BYTES - 1] |= 0x01;
        MTH_LongintToInteger(q, DSA_Q_WORDS, candidate, DSA_Q_BYTES);
        if (MTH_LongintIsPrime(q, DSA_Q_WORDS)) return;
        std::memcpy(seed, u, DSA_Q_BYTES);
    }
}

// X <- W + 2^(L-1), W being the SHA-1 digests of SEED + offset + k for
// k = 0..n, concatenated low first and cut to L - 1 bits.
void BuildPrimeCandidateBase(const uint8_t seed[DSA_Q_BYTES], uint32_t offset, const DsaSizes& s, uint16_t* x) {
    const uint16_t topBit = static_cast<uint16_t>(s.bits - 1);
    const uint16_t blocks = static_cast<uint16_t>(topBit / SEED_BITS + 1);
    uint16_t w[MTH_WORK_WORDS] = {};
    for (uint16_t k = 0; k < blocks; ++k) {
        uint8_t shifted[DSA_Q_BYTES], v[SHA1_DIGEST_BYTES];
        AddToSeed(seed, offset + k, shifted);
        Sha1Of(shifted, DSA_Q_BYTES, v);
        // Digest k lands DSA_Q_WORDS words above digest k - 1, so the concatenation is least
        // significant first.
        MTH_LongintToInteger(w + DSA_Q_WORDS * k, DSA_Q_WORDS, v, SHA1_DIGEST_BYTES);
    }
    // For L = 1024, topBit is 1023: word 63 keeps its low 15 bits, then bit 1023 is set, making X
    // at least 2^(L-1) and below 2^L.
    ClearBitsFrom(w, topBit, s.pWords);
    w[topBit / 16] = static_cast<uint16_t>(w[topBit / 16] | (1u << (topBit % 16)));
    MTH_LongintAssign(x, w, s.pWords);
}

// The prime search of FIPS 186-2 from SEED; false when 4096 candidates failed.
bool _Sign_DSA_GeneratePrime(const uint8_t seed[DSA_Q_BYTES], const uint16_t q[DSA_Q_WORDS], const DsaSizes& s,
                             uint16_t* p) {
    const uint16_t pw = s.pWords;
    // Each candidate uses blocks new SEED offsets, so offset runs 2, 2 + blocks, 2 + 2 * blocks
    // and so on.
    const uint32_t blocks = (s.bits - 1u) / SEED_BITS + 1u;
    uint16_t twoQ[MTH_WORK_WORDS], lowest[MTH_WORK_WORDS], one[MTH_WORK_WORDS], c[MTH_WORK_WORDS];
    MTH_LongintAssign(twoQ, q, DSA_Q_WORDS);
    MTH_LongintCast(twoQ, DSA_Q_WORDS, pw);
    MTH_LongintAdd(twoQ, twoQ, twoQ, pw);
    MTH_LongintAssign2Exp(lowest, static_cast<uint16_t>(s.bits - 1), pw);
    MTH_LongintAssignDigit(one, pw, 1);
    uint32_t offset = 2;
    for (int counter = 0; counter < PRIME_CANDIDATES_PER_SEED; ++counter, offset += blocks) {
        BuildPrimeCandidateBase(seed, offset, s, p);
        // With c = X mod 2q, p = X - c + 1 is congruent to 1 mod 2q, so q divides p - 1 as the
        // base step needs.
        MTH_LongintMod(c, p, twoQ, pw, pw);
        MTH_LongintAdd(p, p, one, pw);  // p <- X - (c - 1), as (X + 1) - c
        MTH_LongintSub(p, p, c, pw);
        // Subtracting up to 2q - 1 can drop p below 2^(L-1); such a candidate is rejected before
        // the prime test.
        if (MTH_LongintCmp(p, lowest, pw) >= 0 && MTH_LongintIsPrime(p, pw)) return true;
    }
    return false;
}

// g <- h^((p - 1) / q) mod p for the first h from 2 on that gives more than 1.
void _Sign_DSA_GenerateBase(const uint16_t* p, const uint16_t q[DSA_Q_WORDS], const DsaSizes& s, uint16_t* g) {
    const uint16_t pw = s.pWords;
    uint16_t exponent[MTH_WORK_WORDS], remainder[MTH_WORK_WORDS], one[MTH_WORK_WORDS], h[MTH_WORK_WORDS];
    MTH_LongintAssignDigit(one, pw, 1);
    MTH_LongintSub(exponent, p, one, pw);
    // The remainder is zero for a p from _Sign_DSA_GeneratePrime, since q divides p - 1; it is not
    // used.
    MTH_LongintDiv(exponent, remainder, exponent, q, pw, DSA_Q_WORDS);
    for (uint16_t base = 2;; ++base) {
        MTH_LongintAssignDigit(h, pw, base);
        MTH_LongintModExp(g, h, exponent, p, pw, pw);
        // g = 1 has order 1; for p prime any other result has order q, since q is prime and g^q =
        // h^(p-1) = 1 mod p.
        if (MTH_LongintCmp(g, one, pw) > 0) return;
    }
}

// ----- per-signature values -----

// _k <- G(t', KKEY) mod q, and 1 in place of 0.
void _Sign_DSA_Generate_K(const uint16_t q[DSA_Q_WORDS]) {
    uint8_t kkey[DSA_Q_BYTES], out[SHA1_DIGEST_BYTES];
    MTH_LongintToArray(kkey, DSA_Q_BYTES, _kkey, DSA_Q_WORDS);
    // The 160-bit output is then reduced mod q, so k lies below q.
    SHA1_RandomGenerator(true, kkey, DSA_Q_BYTES, out);
    MTH_LongintToInteger(_k, DSA_Q_WORDS, out, SHA1_DIGEST_BYTES);
    MTH_LongintMod(_k, _k, q, DSA_Q_WORDS, DSA_Q_WORDS);
    // k = 0 has no inverse mod q, so 1 stands in; the INVERT_K stage needs k in 1..q-1.
    if (MTH_LongintIsZero(_k, DSA_Q_WORDS)) MTH_LongintAssignDigit(_k, DSA_Q_WORDS, 1);
}

// KKEY <- (KKEY + 1 + k) mod 2^160.
void _Sign_DSA_Update_KKEY() {
    uint16_t one[DSA_Q_WORDS];
    MTH_LongintAssignDigit(one, DSA_Q_WORDS, 1);
    MTH_LongintAdd(_kkey, _kkey, one, DSA_Q_WORDS);
    MTH_LongintAdd(_kkey, _kkey, _k, DSA_Q_WORDS);
}

// Hands out the last complete entry and clears its slot. An entry still under
// preparation moves down into the freed slot, so its k^-1 stays with the r
// that completes it.
void TakeLastEntry(tPrecomputationEntry* entry) {
    // Callers reach here only with at least one complete entry; the newest entry is handed out, so
    // the table is used last in, first out.
    const uint16_t last = static_cast<uint16_t>(_AvailablePrecomputations - 1);
    *entry = *_Sign_DSA_GetPrecomputEntry(last);
    tPrecomputationEntry* slot = _Sign_DSA_GetPrecomputEntry(last);
    // When the table is not full, the slot above the last complete entry is the one DSA_Precompute
    // fills next and may already hold a kInverse; moving it down keeps it at index
    // _AvailablePrecomputations once the count drops, and zeroing the old slot keeps the same r
    // and k^-1 from being handed out twice.
    if (last + 1 < DSA_PRECOMPUTATIONS) {
        tPrecomputationEntry* partial = _Sign_DSA_GetPrecomputEntry(static_cast<uint16_t>(last + 1));
        *slot = *partial;
        std::memset(partial, 0, sizeof *partial);
    } else {
        std::memset(slot, 0, sizeof *slot);
    }
    _Sign_DSA_SetAvailablePrecomput(last);
}

// s <- k^-1 (H + x r) mod q.
void ComputeS(const uint16_t h[DSA_Q_WORDS], const uint16_t x[DSA_Q_WORDS], const tPrecomputationEntry& entry,
              const uint16_t q[DSA_Q_WORDS], uint16_t s[DSA_Q_WORDS]) {
    constexpr uint16_t WIDE = 2 * DSA_Q_WORDS;
    uint16_t product[WIDE], wideH[WIDE], sum[DSA_Q_WORDS];
    // x r is taken at double width, 2 * DSA_Q_WORDS words, so nothing is lost before the one
    // reduction mod q.
    MTH_LongintMul(product, x, entry.r, DSA_Q_WORDS);
    MTH_LongintAssign(wideH, h, DSA_Q_WORDS);
    MTH_LongintCast(wideH, DSA_Q_WORDS, WIDE);
    MTH_LongintAdd(product, product, wideH, WIDE);
    MTH_LongintMod(sum, product, q, WIDE, DSA_Q_WORDS);
    MTH_LongintModMul(s, entry.kInverse, sum, q, DSA_Q_WORDS);
}

// 0 < value < q.
bool InSignatureRange(const uint16_t value[DSA_Q_WORDS], const uint16_t q[DSA_Q_WORDS]) {
    return !MTH_LongintIsZero(value, DSA_Q_WORDS) && MTH_LongintCmp(value, q, DSA_Q_WORDS) < 0;
}

// The sizes of a signature record whose lengths all agree with its bits.
bool SignatureSizes(const tDSASignature* sig, DsaSizes* s) {
    // Every length is checked against the record's bits before the key bytes are read at those
    // lengths.
    if (!ComputeSizes(sig->bits, s)) return false;
    const tDSAPublicKey& pub = sig->publicKey;
    return sig->valueLength == DSA_VALUE_BYTES && pub.bits == sig->bits && pub.pLength == s->pBytes &&
           pub.qLength == DSA_Q_BYTES && pub.gLength == s->pBytes && pub.yLength == s->pBytes;
}

// Ends the context's SHA-1, so DSA_Start must run again before another message.
void DigestAsNumber(tDSAContext* ctx, uint16_t h[DSA_Q_WORDS]) {
    uint8_t digest[SHA1_DIGEST_BYTES];
    SHA1_End(&ctx->sha1, digest);
    MTH_LongintToInteger(h, DSA_Q_WORDS, digest, SHA1_DIGEST_BYTES);
}

}  // namespace

// Must run before the first signature: it seeds KKEY from the random buffer and empties the table;
// the key mark is left as it was.
void DSA_Init() {
    uint8_t seed[DSA_Q_BYTES];
    RND_RandomGenerateBuffer(seed, DSA_Q_BYTES);
    MTH_LongintToInteger(_kkey, DSA_Q_WORDS, seed, DSA_Q_BYTES);
    _Sign_DSA_InitPrecomputatTable();
}

void DSA_Start(tDSAContext* ctx) {
    if (ctx == nullptr) return;
    ctx->hashType = DSA_HASH_SHA1;
    SHA1_Init(&ctx->sha1);
}

void DSA_Update(tDSAContext* ctx, const uint8_t* data, uint16_t len) {
    if (ctx != nullptr) SHA1_Update(&ctx->sha1, data, len);
}

// A bad L or null keys returns with keys unchanged; otherwise keys is zeroed first, so x and y
// stay zero until DSA_GenerateKeys.
void DSA_GeneratePrimes(tDSAKeys* keys, uint16_t L) {
    DsaSizes s;
    if (keys == nullptr || !ComputeSizes(L, &s)) return;
    std::memset(keys, 0, sizeof *keys);
    keys->keyType = DSA_KEY_TYPE;
    keys->bits = L;
    uint16_t q[DSA_Q_WORDS], p[MTH_WORK_WORDS], g[MTH_WORK_WORDS];
    // A SEED whose 4096 candidates all fail is abandoned, and a fresh random SEED starts a new q.
    for (;;) {
        uint8_t seed[DSA_Q_BYTES];
        RND_RandomGenerateBuffer(seed, DSA_Q_BYTES);
        _Sign_DSA_GenerateSubPrime(seed, q);
        if (_Sign_DSA_GeneratePrime(seed, q, s, p)) break;
    }
    _Sign_DSA_GenerateBase(p, q, s, g);
    MTH_LongintToArray(keys->q, DSA_Q_BYTES, q, DSA_Q_WORDS);
    MTH_LongintToArray(keys->p, s.pBytes, p, s.pWords);
    MTH_LongintToArray(keys->g, s.pBytes, g, s.pWords);
}

// Needs p, q, g and bits as DSA_GeneratePrimes leaves them; x and y are cleared and then
// rewritten.
void DSA_GenerateKeys(tDSAKeys* keys) {
    DsaSizes s;
    if (keys == nullptr || !ComputeSizes(keys->bits, &s)) return;
    std::memset(keys->x, 0, sizeof keys->x);
    std::memset(keys->y, 0, sizeof keys->y);
    KeyNumbers domain;
    LoadDomain(keys->p, keys->q, keys->g, s, &domain);
    uint8_t seed[DSA_Q_BYTES], out[SHA1_DIGEST_BYTES];
    RND_RandomGenerateBuffer(seed, DSA_Q_BYTES);
    SHA1_RandomGenerator(false, seed, DSA_Q_BYTES, out);
    uint16_t x[DSA_Q_WORDS], y[MTH_WORK_WORDS];
    MTH_LongintToInteger(x, DSA_Q_WORDS, out, SHA1_DIGEST_BYTES);
    MTH_LongintMod(x, x, domain.q, DSA_Q_WORDS, DSA_Q_WORDS);
    MTH_LongintModExp(y, domain.g, x, domain.p, DSA_Q_WORDS, s.pWords);
    MTH_LongintToArray(keys->x, DSA_Q_BYTES, x, DSA_Q_WORDS);
    MTH_LongintToArray(keys->y, s.pBytes, y, s.pWords);
}

// pub is zeroed before keys is checked: with null keys it stays all zero, and with bits out of
// range only keyType and bits are set, so its lengths fail SignatureSizes in DSA_Verify.
void DSA_GetPublicKey(const tDSAKeys* keys, tDSAPublicKey* pub) {
    if (pub == nullptr) return;
    std::memset(pub, 0, sizeof *pub);
    DsaSizes s;
    if (keys == nullptr) return;
    pub->keyType = keys->keyType;
    pub->bits = keys->bits;
    if (!ComputeSizes(keys->bits, &s)) return;
    pub->pLength = s.pBytes;
    pub->qLength = DSA_Q_BYTES;
    pub->gLength = s.pBytes;
    pub->yLength = s.pBytes;
    std::memcpy(pub->p, keys->p, s.pBytes);
    std::memcpy(pub->q, keys->q, DSA_Q_BYTES);
    std::memcpy(pub->g, keys->g, s.pBytes);
    std::memcpy(pub->y, keys->y, s.pBytes);
}

// Each call runs one stage and returns 1; it returns 0 for null keys, bits out of range or a full
// table. From an empty table four calls make one entry and twelve fill three.
int DSA_Precompute(const tDSAKeys* keys) {
    DsaSizes s;
    if (keys == nullptr || !ComputeSizes(keys->bits, &s)) return 0;
    // Comes before the fullness check, as a new key empties the table and so always leaves room.
    MatchTableToKeys(keys);
    if (_AvailablePrecomputations >= DSA_PRECOMPUTATIONS) return 0;
    KeyNumbers domain;
    LoadDomain(keys->p, keys->q, keys->g, s, &domain);
    tPrecomputationEntry* entry = _Sign_DSA_GetPrecomputEntry(_AvailablePrecomputations);
    // NEW_K_AGAIN is handled as NEW_K. KKEY moves on right after each k, so each k comes from a
    // new generator state.
    switch (_CurrentPrecomputationStage) {
    case DSA_STAGE_NEW_K:
    case DSA_STAGE_NEW_K_AGAIN:
        _Sign_DSA_Generate_K(domain.q);
        _Sign_DSA_Update_KKEY();
        _Sign_DSA_ChangePrecomputState(DSA_STAGE_INVERT_K);
        break;
    case DSA_STAGE_INVERT_K:
        // The inverse goes straight into the slot at _AvailablePrecomputations, not yet counted,
        // where TakeLastEntry keeps it.
        MTH_LongintModInv(entry->kInverse, _k, domain.q, DSA_Q_WORDS);
        _Sign_DSA_ChangePrecomputState(DSA_STAGE_POWER_G);
        break;
    case DSA_STAGE_POWER_G:
        MTH_LongintModExp(_r_aux, domain.g, _k, domain.p, DSA_Q_WORDS, s.pWords);
        _Sign_DSA_ChangePrecomputState(DSA_STAGE_REDUCE_R);
        break;
    case DSA_STAGE_REDUCE_R:
        MTH_LongintMod(entry->r, _r_aux, domain.q, s.pWords, DSA_Q_WORDS);
        _Sign_DSA_ChangePrecomputState(DSA_STAGE_NEW_K);
        // Only with r in place is the entry counted, so a counted entry has both r and its k^-1.
        _Sign_DSA_SetAvailablePrecomput(static_cast<uint16_t>(_AvailablePrecomputations + 1));
        break;
    }
    return 1;
}

int DSA_GetPrecomputsNumber() { return _AvailablePrecomputations; }

// The digest is ended before the key is checked, so an early return still uses up the context's
// message; with bits out of range sig is left untouched.
void DSA_Sign(tDSAContext* ctx, const tDSAKeys* keys, tDSASignature* sig) {
    if (ctx == nullptr || keys == nullptr || sig == nullptr) return;
    uint16_t h[DSA_Q_WORDS];
    DigestAsNumber(ctx, h);
    DsaSizes sizes;
    if (!ComputeSizes(keys->bits, &sizes)) return;
    // Entries prepared for another key would give a signature that never verifies.
    MatchTableToKeys(keys);
    while (_AvailablePrecomputations == 0) DSA_Precompute(keys);
    // When the table was empty, the loop above ran stages until one entry was complete: at most
    // four calls, fewer when one was half built.
    tPrecomputationEntry entry;
    TakeLastEntry(&entry);

    uint16_t q[DSA_Q_WORDS], x[DSA_Q_WORDS], s[DSA_Q_WORDS];
    MTH_LongintToInteger(q, DSA_Q_WORDS, keys->q, DSA_Q_BYTES);
    MTH_LongintToInteger(x, DSA_Q_WORDS, keys->x, DSA_Q_BYTES);
    // s uses the entry's k^-1 and r, so the r written below must come from this same entry.
    ComputeS(h, x, entry, q, s);

    std::memset(sig, 0, sizeof *sig);
    sig->keyType = DSA_KEY_TYPE;
    sig->bits = keys->bits;
    sig->hashType = ctx->hashType;
    DSA_GetPublicKey(keys, &sig->publicKey);
    sig->valueLength = DSA_VALUE_BYTES;
    // value holds r and then s, each DSA_Q_BYTES long, at the offsets DSA_Verify reads them back
    // from.
    MTH_LongintToArray(sig->value, DSA_Q_BYTES, entry.r, DSA_Q_WORDS);
    MTH_LongintToArray(sig->value + DSA_Q_BYTES, DSA_Q_BYTES, s, DSA_Q_WORDS);
}

// Returns 0 for a null context or signature, lengths that disagree with bits, or r or s outside
// 1..q-1, and otherwise whether v equals r.
int DSA_Verify(tDSAContext* ctx, const tDSASignature* sig) {
    if (ctx == nullptr) return 0;
    uint16_t h[DSA_Q_WORDS];
    DigestAsNumber(ctx, h);
    DsaSizes sz;
    if (sig == nullptr || !SignatureSizes(sig, &sz)) return 0;
    const tDSAPublicKey& pub = sig->publicKey;
    KeyNumbers domain;
    LoadDomain(pub.p, pub.q, pub.g, sz, &domain);
    uint16_t y[MTH_WORK_WORDS], r[DSA_Q_WORDS], s[DSA_Q_WORDS];
    MTH_LongintToInteger(y, sz.pWords, pub.y, sz.pBytes);
    MTH_LongintToInteger(r, DSA_Q_WORDS, sig->value, DSA_Q_BYTES);
    MTH_LongintToInteger(s, DSA_Q_WORDS, sig->value + DSA_Q_BYTES, DSA_Q_BYTES);
    if (!InSignatureRange(r, domain.q) || !InSignatureRange(s, domain.q)) return 0;

    uint16_t w[DSA_Q_WORDS], u1[DSA_Q_WORDS], u2[DSA_Q_WORDS], v[DSA_Q_WORDS];
    uint16_t gPart[MTH_WORK_WORDS], yPart[MTH_WORK_WORDS];
    // w = s^-1 mod q, u1 = H w and u2 = r w mod q; then v = (g^u1 y^u2 mod p) mod q.
    MTH_LongintModInv(w, s, domain.q, DSA_Q_WORDS);
    MTH_LongintModMul(u1, h, w, domain.q, DSA_Q_WORDS);
    MTH_LongintModMul(u2, r, w, domain.q, DSA_Q_WORDS);
    MTH_LongintModExp(gPart, domain.g, u1, domain.p, DSA_Q_WORDS, sz.pWords);
    MTH_LongintModExp(yPart, y, u2, domain.p, DSA_Q_WORDS, sz.pWords);
    MTH_LongintModMul(gPart, gPart, yPart, domain.p, sz.pWords);
    MTH_LongintMod(v, gPart, domain.q, sz.pWords, DSA_Q_WORDS);
    return MTH_LongintAreEqual(v, r, DSA_Q_WORDS);
}
