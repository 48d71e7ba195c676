// The document authentication codes of the MFD analysers.
#include "mfd/MFDAuthCode.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "mfreaders/UtilsMFMFD.h"

namespace {

constexpr int ALPHABET36 = 36;
constexpr int ADDENDS16 = 16;
constexpr int ALPHABET20 = 20;
constexpr int DIGIT_VALUES = 10;
constexpr int KEY_LENGTH = 7;
constexpr int COO_DIGITS = 6;
constexpr size_t CNPJ_FIELD = 20;
constexpr size_t DATE_FIELD = 10;
constexpr int SERIAL_PART = 19;
constexpr int SERIAL_TRIMMED = 13;
constexpr int BASE_YEAR = 2000;
constexpr int EARLY_KEPT = 48;
constexpr int SUMMER_POSITION = 34;
constexpr int CHECK_POSITION = 35;
constexpr int ORDERS = 3;

constexpr STMFDAUTHCONSTANTS vMakeConstants() {
    STMFDAUTHCONSTANTS constants{"Q7W2E9R4T1Y8U3I6O5P0ASDFGHJKLZXCVBNM",
                                 {5, 11, 2, 17, 8, 23, 3, 13, 7, 19, 1, 29, 4, 31, 9, 14},
                                 "K3M8P1R6T0W4Y9B2D7F5",
                                 '9',
                                 '0',
                                 {}};
    // The final modulo keeps every one of the 256 addends between 0 and 9, so adding one to a
    // digit value stays a single step of a ten-place cycle.
    for (int i = 0; i < 256; ++i) constants.aiAddends256[i] = (i * 37 + (i >> 2) * 11 + 7) % DIGIT_VALUES;
    return constants;
}

// Value of a character in base 36 (digits, then letters of either case); 0 for any other.
int iBase36(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    return 0;
}

// The decimal number of up to n characters at text (non-digits read as 0).
int iDigitsAt(const std::string& text, size_t at, size_t n) {
    int value = 0;
    for (size_t i = at; i < at + n && i < text.size(); ++i)
        value = value * 10 + (std::isdigit(static_cast<unsigned char>(text[i])) ? text[i] - '0' : 0);
    return value;
}

// The double modulo also maps negative values: -1 gives ((-1 % 36) + 36) % 36 = 35, the alphabet's
// last character.
char chAlphabet36(int value) { return MFD_AUTH_CONSTANTS.pszAlphabet36[((value % ALPHABET36) + ALPHABET36) % ALPHABET36]; }

// The place of every character in the 36-character alphabet (its first
// place), -1 for those it lacks.
struct STALPHABETINDEX {
    int aiPlace[256];
    // Every place starts at -1 and only the first occurrence is recorded, so a repeated character
    // takes its earliest index.
    constexpr STALPHABETINDEX() : aiPlace() {
        for (int& place : aiPlace) place = -1;
        const char* alphabet = vMakeConstants().pszAlphabet36;
        for (int i = 0; alphabet[i] != '\0'; ++i) {
            int& place = aiPlace[static_cast<unsigned char>(alphabet[i])];
            if (place < 0) place = i;
        }
    }
};
constexpr STALPHABETINDEX ALPHABET36_INDEX{};

int iIndex36(char c) {
    const int place = ALPHABET36_INDEX.aiPlace[static_cast<unsigned char>(c)];
    // A character missing from the alphabet counts as place 0, the same as the alphabet's first
    // character.
    return place < 0 ? 0 : place;
}

// Codes every character: its base-36 value plus the addend of its position
// shifted by the offset.
std::string sCode(const std::string& plain, int offset) {
    std::string coded(plain.size(), ' ');
    for (size_t i = 0; i < plain.size(); ++i)
        coded[i] = chAlphabet36(iBase36(plain[i]) + MFD_AUTH_CONSTANTS.aiAddends16[(i + offset) % ADDENDS16]);
    return coded;
}

// The serial number without its first character, the run of '0' that ends
// its first 13 characters taken out.
std::string sSerialPart(const char* serial) {
    // At most 19 characters after the first are taken; a null or empty serial gives an empty part.
    std::string part = serial != nullptr && serial[0] != '\0' ? std::string(serial + 1, strnlen(serial + 1, SERIAL_PART)) : "";
    // Example: "ABC1200000000XY" has head 13; the zeros ending "ABC1200000000" go, leaving
    // "ABC12", and the tail "XY" is appended, giving "ABC12XY".
    const size_t head = part.size() < SERIAL_TRIMMED ? part.size() : SERIAL_TRIMMED;
    size_t kept = head;
    while (kept > 0 && part[kept - 1] == '0') --kept;
    return part.substr(0, kept) + part.substr(head);
}

// The seven key characters interleaved with seven consecutive pieces of the
// coded string, key first or piece first as the key decides.
std::string sAssemble(const std::string& key, const std::string& coded) {
    // The key is always seven characters here, because the key source is six COO characters plus
    // one month character.
    const bool keyFirst = iIndex36(key[0]) % ORDERS == 0;
    std::string result;
    size_t at = 0;
    for (int k = 0; k < KEY_LENGTH; ++k) {
        // Splits the coded string into seven pieces whose sizes differ by at most one, the longer
        // pieces first: 23 characters give 4, 4, 3, 3, 3, 3, 3.
        const size_t length = coded.size() / KEY_LENGTH + (static_cast<size_t>(k) < coded.size() % KEY_LENGTH ? 1 : 0);
        const std::string piece = coded.substr(at, length);
        at += length;
        // When the piece comes first, the key is read from its end, so key[6] follows the first
        // piece.
        result += keyFirst ? key[k] + piece : piece + key[KEY_LENGTH - 1 - k];
    }
    return result;
}

void vStore(char* text, const std::string& code) {
    // The code is cut to MFD_AUTH_TEXT_SIZE - 1 characters and always terminated, so text must
    // hold MFD_AUTH_TEXT_SIZE bytes.
    const size_t length = code.size() < MFD_AUTH_TEXT_SIZE - 1 ? code.size() : MFD_AUTH_TEXT_SIZE - 1;
    std::memcpy(text, code.data(), length);
    text[length] = '\0';
}

}  // namespace

const STMFDAUTHCONSTANTS MFD_AUTH_CONSTANTS = vMakeConstants();

void vMFDAuthCodeThird(char* text, long long amount, const char* serial, bool zReduction) {
    // The input holds 20 CNPJ characters, 6 COO digits and a 10-character date whose day, month
    // and year digits start at 0, 3 and 6.
    const std::string input(text, strnlen(text, MFD_AUTH_TEXT_SIZE - 1));
    const std::string cnpj = input.substr(0, CNPJ_FIELD);
    const std::string coo = input.size() > CNPJ_FIELD ? input.substr(CNPJ_FIELD, COO_DIGITS) : "";
    const size_t dateAt = CNPJ_FIELD + COO_DIGITS;
    const std::string date = input.size() > dateAt ? input.substr(dateAt, DATE_FIELD) : "";
    const int day = iDigitsAt(date, 0, 2);
    const int month = iDigitsAt(date, 3, 2);
    const int year = iDigitsAt(date, 6, 4);

    // Example: COO 000123 in month 5 gives (123 + 15) % 16 = 10.
    const int startOffset = (iDigitsAt(coo, 0, COO_DIGITS) + month * 3) % ADDENDS16;
    std::string keySource = coo;
    // A short or missing COO is padded with '0' to six characters.
    keySource.resize(COO_DIGITS, '0');
    keySource += chAlphabet36(month);

    std::string work;
    for (char c : cnpj)
        if (std::isdigit(static_cast<unsigned char>(c))) work += c;
    work += chAlphabet36(day);
    // For 2024 the character is alphabet[24]; a year before 2000 gives a negative value, which
    // chAlphabet36 wraps.
    work += chAlphabet36(year - BASE_YEAR);
    // Outside a Z reduction the amount is appended in decimal; a minus sign codes like base-36
    // value 0.
    if (!zReduction) work += std::to_string(amount);
    work += sSerialPart(serial);

    const std::string coded = sCode(work, startOffset);
    int keyOffset = 0;
    // The key offset sums the alphabet places of the coded characters, so any change in the body
    // also changes the key.
    for (char c : coded) keyOffset += iIndex36(c);
    const std::string key = sCode(keySource, keyOffset % ADDENDS16);

    std::string code = sAssemble(key, coded);
    // A CRC character is appended only when the assembled code is shorter than
    // MFD_AUTH_CHECKED_LENGTH.
    if (code.size() < MFD_AUTH_CHECKED_LENGTH) {
        const int crc = CRC_ComputeCRC8(reinterpret_cast<const unsigned char*>(code.data()), static_cast<short>(code.size()));
        code += chAlphabet36((crc & 0xFF) % ALPHABET36);
    }
    for (char& c : code)
        if (c != 'L') c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    vStore(text, code);
}

void vMFDAuthCodeEarly(char* text, const char* alphabet) {
    std::string kept;
    for (size_t i = 0; i < EARLY_KEPT && text[i] != '\0'; ++i) {
        const char c = text[i];
        // Only digits and 'v' or 'V' are kept, so every other character shifts the following ones
        // to earlier positions.
        if (std::isdigit(static_cast<unsigned char>(c)) || c == 'v' || c == 'V') kept += c;
    }
    std::string code(MFD_AUTH_EARLY_LENGTH, ' ');
    for (size_t p = 0; p < CHECK_POSITION; ++p) {
        // Positions the text does not reach are coded as the digit 0.
        const char c = p < kept.size() ? kept[p] : '0';
        // A digit d at position p becomes alphabet[(d + addend[p]) % 10]; a 'v' becomes '+'.
        code[p] = c == 'v' || c == 'V' ? '+' : alphabet[(c - '0' + MFD_AUTH_CONSTANTS.aiAddends256[p]) % DIGIT_VALUES];
    }
    // Position 34 becomes the summer-time mark when a 'v' landed there, else the standard-time
    // mark.
    code[SUMMER_POSITION] =
        code[SUMMER_POSITION] == '+' ? MFD_AUTH_CONSTANTS.chSummerTimeMark : MFD_AUTH_CONSTANTS.chStandardTimeMark;
    unsigned sum = 0;
    for (size_t p = 0; p < CHECK_POSITION; ++p) sum += static_cast<unsigned char>(code[p]);
    // The check character is the byte sum of the first 35 characters modulo 20, so the alphabet
    // must hold at least 20 characters.
    code[CHECK_POSITION] = alphabet[sum % ALPHABET20];
    vStore(text, code);
}
