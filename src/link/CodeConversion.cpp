#include "link/CodeConversion.h"

#include <array>
#include <cstddef>

namespace {

// A character table: entry b is the ISO 8859-1 character that byte b shows
// in that code. Only the equality of entries matters.
using CharacterTable = std::array<uint16_t, 256>;
using Translation = std::array<uint8_t, 256>;

constexpr uint16_t BLANK = 0x20;
constexpr uint16_t BROKEN_BAR = 0xA6;

// Code 1, the host's text: ISO 8859-1 with the C1 controls, the no-break
// space and the soft hyphen shown as blanks, DEL as a broken bar and the
// broken bar as "|".
constexpr CharacterTable HostTable() {
    CharacterTable table{};
    for (size_t b = 0; b < table.size(); ++b) table[b] = static_cast<uint16_t>(b);
    for (size_t b = 0x80; b <= 0xA0; ++b) table[b] = BLANK;
    table[0x7F] = BROKEN_BAR;
    table[0xA6] = '|';
    table[0xAD] = BLANK;
    return table;
}

// Code page 850 from 0x80 up: the ISO 8859-1 character at each byte, 0 where
// the code page's character has none (box drawing, blocks, and a few more).
constexpr uint16_t CP850_UPPER_HALF[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,  // 80
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xF8, 0xA3, 0xD8, 0xD7, 0x00,  // 90
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0xAE, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,  // A0
    0x00, 0x00, 0x00, 0x00, 0x00, 0xC1, 0xC2, 0xC0, 0xA9, 0x00, 0x00, 0x00, 0x00, 0xA2, 0xA5, 0x00,  // B0
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE3, 0xC3, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xA4,  // C0
    0xF0, 0xD0, 0xCA, 0xCB, 0xC8, 0x00, 0xCD, 0xCE, 0xCF, 0x00, 0x00, 0x00, 0x00, 0xA6, 0xCC, 0x00,  // D0
    0xD3, 0xDF, 0xD4, 0xD2, 0xF5, 0xD5, 0xB5, 0xFE, 0xDE, 0xDA, 0xDB, 0xD9, 0xFD, 0xDD, 0xAF, 0xB4,  // E0
    0xAD, 0xB1, 0x00, 0xBE, 0xB6, 0xA7, 0xF7, 0xB8, 0xB0, 0xA8, 0xB7, 0xB9, 0xB3, 0xB2, 0x00, 0xA0,  // F0
};

// What the printer's text shows in place of the characters ISO 8859-1 lacks.
struct StandIn {
    uint8_t byte;
    uint16_t shown;
};
constexpr StandIn CP850_STAND_INS[] = {
    {0x7F, BROKEN_BAR}, {0x9F, 0xFB},                                         // DEL, florin as u circumflex
    {0xB0, BROKEN_BAR}, {0xB1, BROKEN_BAR}, {0xB2, BROKEN_BAR}, {0xB3, BROKEN_BAR},  // shades, bars
    {0xB4, BROKEN_BAR}, {0xB9, BROKEN_BAR}, {0xBA, BROKEN_BAR}, {0xCC, BROKEN_BAR},
    {0xDB, BROKEN_BAR}, {0xFE, BROKEN_BAR},
    {0xBB, '+'}, {0xBC, '+'}, {0xBF, '+'}, {0xC0, '+'}, {0xC3, '+'}, {0xC5, '+'},  // corners, crossings
    {0xC8, '+'}, {0xC9, '+'}, {0xCE, '+'}, {0xD9, '+'}, {0xDA, '+'},
    {0xC1, '-'}, {0xC2, '-'}, {0xC4, '-'}, {0xCA, '-'}, {0xCB, '-'}, {0xCD, '-'},  // lines
    {0xD5, 'i'}, {0xDC, '_'}, {0xDF, 0xAF}, {0xF2, '='},
};

// Code 3, the printer's text.
constexpr CharacterTable Pc850Table() {
    CharacterTable table{};
    for (size_t b = 0; b < 0x80; ++b) table[b] = static_cast<uint16_t>(b);
    for (size_t b = 0x80; b < table.size(); ++b) table[b] = CP850_UPPER_HALF[b - 0x80];
    for (const StandIn& s : CP850_STAND_INS) table[s.byte] = s.shown;
    return table;
}

// Byte i becomes the first byte j whose character in the target table is
// the character of i in the source table, or a blank when there is none.
// Characters are ISO 8859-1, so one pass over the target table finds, for
// every character, its first byte there.
constexpr Translation BuildTranslation(const CharacterTable& source, const CharacterTable& target) {
    constexpr uint16_t NONE = 0xFFFF;
    std::array<uint16_t, 256> firstByteOf{};
    for (uint16_t& entry : firstByteOf) entry = NONE;
    for (size_t j = target.size(); j-- > 0;)
        if (target[j] < firstByteOf.size()) firstByteOf[target[j]] = static_cast<uint16_t>(j);
    Translation map{};
    for (size_t i = 0; i < map.size(); ++i) {
        const uint16_t found = source[i] < firstByteOf.size() ? firstByteOf[source[i]] : NONE;
        map[i] = static_cast<uint8_t>(found == NONE ? BLANK : found);
    }
    return map;
}

constexpr CharacterTable HOST_TABLE = HostTable();
constexpr CharacterTable PC850_TABLE = Pc850Table();

// Every direction, built when the library is compiled: [source][target],
// index 0 for code 1 and 1 for code 3.
constexpr Translation TRANSLATIONS[2][2] = {
    {BuildTranslation(HOST_TABLE, HOST_TABLE), BuildTranslation(HOST_TABLE, PC850_TABLE)},
    {BuildTranslation(PC850_TABLE, HOST_TABLE), BuildTranslation(PC850_TABLE, PC850_TABLE)},
};

constexpr bool KeepsTextLength(const Translation& map) {
    for (size_t i = 1; i < map.size(); ++i)
        if (map[i] == 0) return false;
    return true;
}
static_assert(KeepsTextLength(TRANSLATIONS[0][1]) && KeepsTextLength(TRANSLATIONS[1][0]) &&
                  KeepsTextLength(TRANSLATIONS[0][0]) && KeepsTextLength(TRANSLATIONS[1][1]),
              "only the terminator translates to 0");

bool bIsKnownCode(short code) { return code == CCodeConversion::CODE_HOST || code == CCodeConversion::CODE_PRINTER; }

int iTableIndex(short code) { return code == CCodeConversion::CODE_HOST ? 0 : 1; }

}  // namespace

CCodeConversion::CCodeConversion() : CCodeConversion(CODE_HOST, CODE_PRINTER) {}

CCodeConversion::CCodeConversion(short source, short target)
    : sSource(CODE_HOST), sTarget(CODE_PRINTER), pMap(nullptr) {
    vSetTables(source, target);
}

void CCodeConversion::vSetTables(short source, short target) {
    if (bIsKnownCode(source)) sSource = source;
    if (bIsKnownCode(target)) sTarget = target;
    vGenerateTable();
}

void CCodeConversion::vSwitchTable() { vSetTables(sTarget, sSource); }

void CCodeConversion::vGenerateTable() { pMap = TRANSLATIONS[iTableIndex(sSource)][iTableIndex(sTarget)].data(); }

void CCodeConversion::vConvertString(unsigned char* text) const {
    if (text == nullptr) return;
    for (; *text != '\0'; ++text) *text = pMap[*text];
}
