// The EAD signature of the library's text files, and the block cipher of
// the built-in key.
//
// A signed file ends with "EAD" and 256 upper-case hexadecimal digits: the
// private-key operation on the block 0x10, the MD5 digest of everything
// before the line, 111 zero bytes. The file is opened once: its content is
// hashed, the line (with the line end the caller-key form may put before it)
// is signed and checked against the key's public half, and only then
// appended in one write; a write that fails is cut off again, so the file is
// either signed or as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "crypto/md5.h"
#include "crypto/rsa.h"
#include "interface/EADKey.h"
#include "interface/ZavroInterface.h"

namespace {

using eadkey::CKeyRecord;

constexpr char EAD_TAG[] = "EAD";
constexpr size_t EAD_TAG_CHARS = sizeof EAD_TAG - 1;
constexpr size_t BLOCK_BYTES = RSA_MODULUS_FIELD;
constexpr size_t BLOCK_DIGITS = 2 * BLOCK_BYTES;
static_assert(EAD_TAG_CHARS + BLOCK_DIGITS == EAD_LINE_CHARS, "the EAD line is the tag and one block in hex");
constexpr char LINE_END[] = "\r\n";
constexpr size_t LINE_END_CHARS = sizeof LINE_END - 1;

// The block cipher: four whole blocks, then the last 16 data bytes with the
// digest of all 528.
constexpr size_t WHOLE_BLOCKS = 4;
constexpr size_t TAIL_BYTES = CRIPT_DATA_BYTES - WHOLE_BLOCKS * BLOCK_BYTES;
constexpr size_t LAST_BLOCK_MESSAGE = TAIL_BYTES + MD5_DIGEST_BYTES;
constexpr size_t CIPHER_BLOCKS = WHOLE_BLOCKS + 1;
static_assert(CIPHER_BLOCKS * BLOCK_DIGITS == CRIPT_TEXT_DIGITS, "five blocks in hex");

// The built-in key signs with the Chinese remainder theorem; a caller's key
// (modulus and private exponent only) by plain exponentiation.
enum class Exponentiation { Crt, Plain };

void vHexUpper(const uint8_t* bytes, size_t count, char* out) {
    static const char digits[] = "0123456789ABCDEF";
    for (size_t i = 0; i < count; ++i) {
        out[2 * i] = digits[bytes[i] >> 4];
        out[2 * i + 1] = digits[bytes[i] & 0x0F];
    }
}

int iHexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Exactly 2 x count hexadecimal digits into count bytes; false for any other
// character or a text that ends before.
bool bParseHexBytes(const char* text, size_t count, uint8_t* bytes) {
    for (size_t i = 0; i < count; ++i) {
        const int high = iHexDigit(text[2 * i]);
        const int low = high < 0 ? -1 : iHexDigit(text[2 * i + 1]);
        if (low < 0) return false;
        bytes[i] = static_cast<uint8_t>(high << 4 | low);
    }
    return true;
}

// A text of exactly 256 hexadecimal digits as a 128-byte number.
bool bParseKeyNumber(const char* text, uint8_t (&field)[RSA_MODULUS_FIELD]) {
    return text != nullptr && strnlen(text, BLOCK_DIGITS + 1) == BLOCK_DIGITS &&
           bParseHexBytes(text, RSA_MODULUS_FIELD, field);
}

// The signed block: the digest's length, the digest, zeros.
void vSignedBlock(const uint8_t (&digest)[MD5_DIGEST_BYTES], uint8_t (&block)[BLOCK_BYTES]) {
    std::memset(block, 0, sizeof block);
    block[0] = MD5_DIGEST_BYTES;
    std::memcpy(block + 1, digest, sizeof digest);
}

void vPrivateOperation(const tRSAKeys& key, Exponentiation how, const uint8_t* message, uint16_t length,
                       tRSASignature& result, bool prefix) {
    std::memset(&result, 0, sizeof result);
    if (how == Exponentiation::Crt)
        RSA_EncryptBuffer(&key, message, length, &result, prefix);
    else
        RSA_EncryptBufferNew(&key, message, length, &result, prefix);
}

// The EAD line of a digest: false when the key's private part does not undo
// under its public exponent (parts that do not belong together, a modulus
// below the block), so that no line a verifier would refuse is written.
// The line takes EAD_LINE_CHARS characters, without a terminator.
bool bEADLine(const tRSAKeys& key, Exponentiation how, const uint8_t (&digest)[MD5_DIGEST_BYTES], char* line) {
    uint8_t block[BLOCK_BYTES];
    vSignedBlock(digest, block);
    tRSASignature signature;
    vPrivateOperation(key, how, block, sizeof block, signature, false);
    uint8_t back[BLOCK_BYTES] = {};
    uint16_t length = 0;
    RSA_DecryptBuffer(&signature, back, &length, false);
    if (signature.valueLength != BLOCK_BYTES || length != BLOCK_BYTES || std::memcmp(back, block, BLOCK_BYTES) != 0)
        return false;
    std::memcpy(line, EAD_TAG, EAD_TAG_CHARS);
    vHexUpper(signature.value, BLOCK_BYTES, line + EAD_TAG_CHARS);
    return true;
}

// A file to sign: a regular file opened for reading and writing without
// buffering (so that nothing of a failed write is left to flush later);
// null for anything else. Opening never waits on a device or a pipe.
FILE* pOpenForSigning(const char* path) {
    if (path == nullptr) return nullptr;
    const int fd = ::open(path, O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat st;
    const int flags = ::fcntl(fd, F_GETFL);
    FILE* file = nullptr;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0)
        file = ::fdopen(fd, "rb+");
    if (file == nullptr) {
        ::close(fd);
        return nullptr;
    }
    std::setvbuf(file, nullptr, _IONBF, 0);
    return file;
}

// The file's length; its last byte when it has one.
struct STFILEEND {
    off_t llLength = 0;
    int iLastByte = EOF;
};

bool bReadFileEnd(FILE* file, STFILEEND& end) {
    if (::fseeko(file, 0, SEEK_END) != 0) return false;
    end.llLength = ::ftello(file);
    if (end.llLength < 0) return false;
    if (end.llLength == 0) return true;
    if (::fseeko(file, end.llLength - 1, SEEK_SET) != 0) return false;
    end.iLastByte = std::fgetc(file);
    return end.iLastByte != EOF;
}

bool bEndsInLineEnd(const STFILEEND& end) { return end.iLastByte == '\r' || end.iLastByte == '\n'; }

// Appends the bytes at the end; on a failed or short write the file is cut
// back to its old length.
bool bAppendWhole(FILE* file, off_t oldLength, const char* bytes, size_t count) {
    if (::fseeko(file, 0, SEEK_END) == 0 && std::fwrite(bytes, 1, count, file) == count) return true;
    std::clearerr(file);
    if (::ftruncate(::fileno(file), oldLength) != 0) std::clearerr(file);
    return false;
}

// Signs the file at path with the key: the digest of its content (and of the
// CR LF that lineEndFirst puts before the line when the file does not end in
// CR or LF, an empty file included), then the line end and the EAD line
// appended together. 0 when the file was signed, 1 when it was left as it was.
int dwAppendEAD(const char* path, const tRSAKeys& key, Exponentiation how, bool lineEndFirst) {
    FILE* file = pOpenForSigning(path);
    if (file == nullptr) return 1;
    STFILEEND end;
    bool signedFile = bReadFileEnd(file, end);
    const bool addLineEnd = lineEndFirst && !bEndsInLineEnd(end);
    const size_t prefix = addLineEnd ? LINE_END_CHARS : 0;
    uint8_t digest[MD5_DIGEST_BYTES] = {};
    char appended[LINE_END_CHARS + EAD_LINE_CHARS];
    std::memcpy(appended, LINE_END, LINE_END_CHARS);
    signedFile = signedFile && ::fseeko(file, 0, SEEK_SET) == 0 &&
                 MD5_DigestStream(file, reinterpret_cast<const uint8_t*>(LINE_END), prefix, digest) &&
                 bEADLine(key, how, digest, appended + prefix) && bAppendWhole(file, end.llLength, appended, prefix + EAD_LINE_CHARS);
    // A close that fails after the write may have lost it: the file goes back as it was.
    if (std::fclose(file) != 0 && signedFile) {
        if (::truncate(path, end.llLength) != 0) return 1;
        signedFile = false;
    }
    return signedFile ? 0 : 1;
}

}  // namespace

// ---------------------------------------------------------------------------
// EAD signature

int CZavroInterface::dwInsertDS(int mode, const char* path) {
    if (mode != EAD_SIGN) return 1;
    CKeyRecord key;
    if (!eadkey::bSigningKey(key.st)) return 1;
    return dwAppendEAD(path, key.st, Exponentiation::Crt, false);
}

int CZavroInterface::dwInsertDSEX(const char* path, const char* modulusHex, const char* privateExponentHex) {
    CKeyRecord key;
    key.st.keyType = RSA_KEY_TYPE;
    key.st.bits = eadkey::EAD_KEY_BITS;
    if (!bParseKeyNumber(modulusHex, key.st.n) || !bParseKeyNumber(privateExponentHex, key.st.d)) return 1;
    for (size_t i = 0; i < sizeof(uint32_t); ++i)
        key.st.e[RSA_MODULUS_FIELD - 1 - i] = static_cast<uint8_t>(RSA_PUBLIC_EXPONENT >> (8 * i));
    return dwAppendEAD(path, key.st, Exponentiation::Plain, true);
}

// ---------------------------------------------------------------------------
// Block cipher of the built-in key

int CZavroInterface::dwCriptDS(const unsigned char* data, char* text) {
    if (data == nullptr || text == nullptr) return 1;
    CKeyRecord key;
    eadkey::vBuiltInKey(key.st);
    uint8_t last[LAST_BLOCK_MESSAGE];
    tMD5Context md5;
    MD5_Init(&md5);
    MD5_Update(&md5, data, CRIPT_DATA_BYTES);
    MD5_End(&md5, last + TAIL_BYTES);
    std::memcpy(last, data + WHOLE_BLOCKS * BLOCK_BYTES, TAIL_BYTES);
    tRSASignature block;
    for (size_t b = 0; b < CIPHER_BLOCKS; ++b) {
        if (b < WHOLE_BLOCKS)
            vPrivateOperation(key.st, Exponentiation::Crt, data + b * BLOCK_BYTES, BLOCK_BYTES, block, false);
        else
            vPrivateOperation(key.st, Exponentiation::Crt, last, sizeof last, block, true);
        vHexUpper(block.value, BLOCK_BYTES, text + b * BLOCK_DIGITS);
    }
    text[CRIPT_TEXT_DIGITS] = '\0';
    return 0;
}

int CZavroInterface::dwDeCriptDS(const char* text, unsigned char* data) {
    if (text == nullptr || data == nullptr || strnlen(text, CRIPT_TEXT_DIGITS) != CRIPT_TEXT_DIGITS) return 1;
    CKeyRecord key;
    eadkey::vBuiltInPublicKey(key.st);
    tRSASignature block = {};
    block.keyType = RSA_KEY_TYPE;
    block.bits = eadkey::EAD_KEY_BITS;
    block.hashType = RSA_HASH_NONE;
    block.valueLength = BLOCK_BYTES;
    RSA_GetPublicKey(&key.st, &block.publicKey);
    uint8_t work[CRIPT_DATA_BYTES + MD5_DIGEST_BYTES] = {};
    for (size_t b = 0; b < CIPHER_BLOCKS; ++b) {
        const bool last = b == WHOLE_BLOCKS;
        const uint16_t expected = last ? LAST_BLOCK_MESSAGE : BLOCK_BYTES;
        uint8_t plain[BLOCK_BYTES];
        uint16_t length = 0;
        if (!bParseHexBytes(text + b * BLOCK_DIGITS, BLOCK_BYTES, block.value)) return 1;
        RSA_DecryptBuffer(&block, plain, &length, last);
        if (length != expected) return 1;
        std::memcpy(work + b * BLOCK_BYTES, plain, expected);
    }
    uint8_t digest[MD5_DIGEST_BYTES];
    tMD5Context md5;
    MD5_Init(&md5);
    MD5_Update(&md5, work, CRIPT_DATA_BYTES);
    MD5_End(&md5, digest);
    if (std::memcmp(digest, work + CRIPT_DATA_BYTES, sizeof digest) != 0) return 1;
    std::memcpy(data, work, CRIPT_DATA_BYTES);
    return 0;
}
