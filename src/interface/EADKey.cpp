// The signing key of the EAD signature: the setting ZAVRO_EAD_KEY read and
// parsed (its text, or the file it names), or the built-in key when it is
// not set. Every buffer that held key text is cleared before it goes.
#include "interface/EADKey.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace eadkey {

namespace {

constexpr size_t KEY_FIELDS = 8;

// A buffer of key text, cleared when it goes.
struct CKeyText {
    char sz[KEY_TEXT_LIMIT + 1] = {};
    size_t uLength = 0;
    CKeyText() = default;
    CKeyText(const CKeyText&) = delete;
    CKeyText& operator=(const CKeyText&) = delete;
    ~CKeyText() { RSA_Wipe(sz, sizeof sz); }
};

bool bIsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ':'; }

int iHexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The number written in digits[0..count) into a field of width bytes,
// right-aligned (zeros in front); false when it has a character that is not
// a hexadecimal digit or does not fit.
bool bPutNumber(const char* digits, size_t count, uint8_t* field, size_t width) {
    while (count > 0 && *digits == '0') {
        ++digits;
        --count;
    }
    if (count > 2 * width) return false;
    std::memset(field, 0, width);
    for (size_t i = 0; i < count; ++i) {
        const int value = iHexValue(digits[count - 1 - i]);
        if (value < 0) return false;
        uint8_t& byte = field[width - 1 - i / 2];
        byte = static_cast<uint8_t>(byte | (i % 2 == 0 ? value : value << 4));
    }
    return true;
}

// Where each field of the text goes, in the text's order.
struct FieldPlace {
    uint8_t* pField;
    size_t uWidth;
};

// Reads the file the setting names into text; false when it cannot be
// opened as a regular file, cannot be read or is longer than the limit.
bool bReadKeyFile(const char* path, CKeyText& text) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    while (read && text.uLength < sizeof text.sz) {
        const ssize_t got = ::read(fd, text.sz + text.uLength, sizeof text.sz - text.uLength);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            read = got == 0;
            break;
        }
        text.uLength += static_cast<size_t>(got);
    }
    ::close(fd);
    return read && text.uLength <= KEY_TEXT_LIMIT;
}

bool bNamesFile(const char* value) { return value[0] == '/' || value[0] == '.'; }

}  // namespace

bool bParseKeyText(const char* text, size_t length, tRSAKeys& key) {
    std::memset(&key, 0, sizeof key);
    key.keyType = RSA_KEY_TYPE;
    key.bits = EAD_KEY_BITS;
    const FieldPlace places[KEY_FIELDS] = {
        {key.n, RSA_MODULUS_FIELD}, {key.e, RSA_MODULUS_FIELD}, {key.d, RSA_MODULUS_FIELD},
        {key.p, RSA_PRIME_FIELD},   {key.q, RSA_PRIME_FIELD},   {key.dP, RSA_PRIME_FIELD},
        {key.dQ, RSA_PRIME_FIELD},  {key.qInv, RSA_PRIME_FIELD},
    };
    size_t fields = 0;
    bool parsed = text != nullptr;
    for (size_t at = 0; parsed && at < length;) {
        if (bIsSeparator(text[at])) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < length && !bIsSeparator(text[end])) ++end;
        parsed = fields < KEY_FIELDS &&
                 bPutNumber(text + at, end - at, places[fields].pField, places[fields].uWidth);
        ++fields;
        at = end;
    }
    // A 1024-bit modulus: its first byte has the highest bit set.
    parsed = parsed && fields == KEY_FIELDS && (key.n[0] & 0x80) != 0;
    if (!parsed) RSA_Wipe(&key, sizeof key);
    return parsed;
}

bool bSigningKey(tRSAKeys& key) {
    const char* setting = std::getenv(KEY_SETTING);
    if (setting == nullptr) {
        vBuiltInKey(key);
        return true;
    }
    CKeyText text;
    if (bNamesFile(setting)) {
        if (!bReadKeyFile(setting, text)) {
            RSA_Wipe(&key, sizeof key);
            return false;
        }
        return bParseKeyText(text.sz, text.uLength, key);
    }
    const size_t length = strnlen(setting, KEY_TEXT_LIMIT + 1);
    if (length > KEY_TEXT_LIMIT) {
        RSA_Wipe(&key, sizeof key);
        return false;
    }
    return bParseKeyText(setting, length, key);
}

}  // namespace eadkey
