// The text block of a sale item in an MFD image.
#include "mfd/MFDItemText.h"

#include <cstring>

namespace {

constexpr unsigned char ESC = 0x1B;
// In a packed code: the next byte's inverted low nibble is one digit.
constexpr unsigned char ONE_DIGIT = 0x1C;
// Flags: the VAT field's length, the unit, the two explicit code encodings.
constexpr unsigned char VAT_LENGTH = 0x03;
constexpr unsigned char WITH_UNIT = 0x80;
constexpr unsigned char CHARACTER_CODE = 0x10;
constexpr unsigned char PACKED_CODE = 0x08;
// The first description character's top bit: the item on one line.
constexpr unsigned char ONE_LINE = 0x80;
constexpr int ONE_LINE_LAYOUT = 1;
constexpr int LINES_LAYOUT = 2;
constexpr int UNIT_CHARACTERS = 3;
constexpr int CODE_CHARACTERS = 14;
constexpr int PACKED_STEPS = 13;
// The prefix of a code given by its packed digits alone.
constexpr char BAR_CODE_PREFIX[] = "789";

struct STSYMBOL {
    unsigned char uchSymbol;
    const char* pszVat;
};
constexpr STSYMBOL VAT_SYMBOLS[] = {{'!', "F1"}, {'#', "N1"}, {'$', "FS1"}, {'%', "IS1"}, {'&', "NS1"}, {'@', "I1"}};

// The bytes of the block and the place of the next one.
struct STBLOCK {
    const unsigned char* p;
    int iLength;
    int iAt;
    bool bHas(int n) const { return iAt + n <= iLength; }
};

// The code as it is built: its characters and how many.
struct STCODE {
    char szText[2 * PACKED_STEPS + sizeof BAR_CODE_PREFIX];
    int iLength;
    void vAppend(char c) {
        if (iLength < static_cast<int>(sizeof szText) - 1) szText[iLength++] = c;
    }
    void vAppendDigit(unsigned nibble) { vAppend("0123456789ABCDEF"[nibble & 0x0F]); }
};

bool bReadVat(STBLOCK& b, unsigned char flags, char* vat) {
    vat[0] = '\0';
    const int length = flags & VAT_LENGTH;
    if (length == 0) return true;
    if (!b.bHas(length)) return false;
    const unsigned char c = b.p[b.iAt];
    b.iAt += length;
    if (length == 1) {
        for (const STSYMBOL& s : VAT_SYMBOLS)
            if (s.uchSymbol == c) std::strcpy(vat, s.pszVat);
        return true;
    }
    const bool lower = c >= 'a' && c <= 'z';
    vat[0] = lower ? 'T' : 'S';
    vat[1] = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    vat[2] = '\0';
    return true;
}

bool bReadUnit(STBLOCK& b, char* unit) {
    if (!b.bHas(UNIT_CHARACTERS)) return false;
    int at = b.iAt;
    const int end = b.iAt + UNIT_CHARACTERS;
    while (at < end && b.p[at] == ' ') ++at;
    std::memcpy(unit, b.p + at, static_cast<size_t>(end - at));
    unit[end - at] = '\0';
    b.iAt = end;
    return true;
}

// Characters up to the ESC, at most 14.
bool bReadCharacterCode(STBLOCK& b, STCODE& code) {
    for (; b.bHas(1) && b.p[b.iAt] != ESC; ++b.iAt) {
        if (code.iLength == CODE_CHARACTERS) return false;
        code.vAppend(static_cast<char>(b.p[b.iAt]));
    }
    return b.bHas(1);
}

// Packed digits up to the ESC, at most 13 steps: a byte gives the two
// nibbles of its complement; ONE_DIGIT and a byte give one.
bool bReadPackedCode(STBLOCK& b, STCODE& code, bool oneDigitEscape) {
    for (int steps = 0; b.bHas(1) && b.p[b.iAt] != ESC; ++steps) {
        if (steps == PACKED_STEPS) return false;
        const unsigned inverted = ~static_cast<unsigned>(b.p[b.iAt]);
        if (oneDigitEscape && b.p[b.iAt] == ONE_DIGIT) {
            if (!b.bHas(2)) return false;
            code.vAppendDigit(~static_cast<unsigned>(b.p[b.iAt + 1]));
            b.iAt += 2;
            continue;
        }
        code.vAppendDigit(inverted >> 4);
        code.vAppendDigit(inverted);
        ++b.iAt;
    }
    return b.bHas(1);
}

bool bReadCode(STBLOCK& b, unsigned char flags, char* out) {
    STCODE code{};
    bool read = false;
    if (flags & CHARACTER_CODE) {
        read = bReadCharacterCode(b, code);
    } else if (flags & PACKED_CODE) {
        read = bReadPackedCode(b, code, true);
    } else {
        for (const char* c = BAR_CODE_PREFIX; *c != '\0'; ++c) code.vAppend(*c);
        // The terminator of the packed digits, then the ESC.
        read = bReadPackedCode(b, code, false) && b.bHas(2);
        if (read) ++b.iAt;
    }
    if (!read) return false;
    ++b.iAt;  // the ESC
    const int kept = code.iLength < CODE_CHARACTERS ? code.iLength : CODE_CHARACTERS;
    std::memcpy(out, code.szText, static_cast<size_t>(kept));
    out[kept] = '\0';
    return true;
}

bool bReadDescription(STBLOCK& b, char* description, int* layout) {
    const unsigned char* from = b.p + b.iAt;
    const void* nul = std::memchr(from, 0, static_cast<size_t>(b.iLength - b.iAt));
    if (nul == nullptr) return false;
    const int length = static_cast<int>(static_cast<const unsigned char*>(nul) - from);
    const int kept = length < MFD_ITEM_DESCRIPTION_KEPT ? length : MFD_ITEM_DESCRIPTION_KEPT;
    std::memcpy(description, from, static_cast<size_t>(kept));
    description[kept] = '\0';
    *layout = LINES_LAYOUT;
    if (kept > 0 && (from[0] & ONE_LINE)) {
        *layout = ONE_LINE_LAYOUT;
        description[0] = static_cast<char>(from[0] & ~ONE_LINE);
    }
    b.iAt += length + 1;
    return true;
}

}  // namespace

int iParseItemText(const unsigned char* block, int length, STMFDITEMTEXT* out) {
    *out = STMFDITEMTEXT{};
    STBLOCK b{block, length < MFD_ITEM_TEXT_BLOCK ? length : MFD_ITEM_TEXT_BLOCK, 0};
    if (block == nullptr || !b.bHas(1)) return -1;
    const unsigned char flags = b.p[b.iAt++];
    if (!bReadVat(b, flags, out->szVat)) return -1;
    if ((flags & WITH_UNIT) && !bReadUnit(b, out->szUnit)) return -1;
    if (!bReadCode(b, flags, out->szCode)) return -1;
    if (!bReadDescription(b, out->szDescription, &out->iLayout)) return -1;
    return b.iAt;
}
