// The document authentication codes of the MFD analysers' footers: a
// scramble of the CNPJ, COO, date, amount and serial number of a document.
// Nothing reads the codes back; their constants are the system's own and
// live in one table here, the same for every run.
#pragma once

#include <cstddef>

struct STMFDAUTHCONSTANTS {
    // Third generation: the alphabet of the codes (the ten digits and the
    // 26 capital letters in a fixed order) and the addends of the positions.
    const char* pszAlphabet36;
    int aiAddends16[16];
    // Generations 1 and 2: the 20-character alphabet, the digit characters
    // of the summer-time position and the addends of the positions.
    const char* pszAlphabet20;
    char chSummerTimeMark;
    char chStandardTimeMark;
    int aiAddends256[256];
};

extern const STMFDAUTHCONSTANTS MFD_AUTH_CONSTANTS;

// The buffer that holds an authentication text and its code.
constexpr size_t MFD_AUTH_TEXT_SIZE = 112;
// Length of a third-generation code below which a check character is added.
constexpr size_t MFD_AUTH_CHECKED_LENGTH = 56;
// Length of a first- and second-generation code.
constexpr size_t MFD_AUTH_EARLY_LENGTH = 36;

// Third generation: replaces the text ("%20.20s%06d%s" of CNPJ, COO and the
// date as dd/mm/yyyy, in a buffer of MFD_AUTH_TEXT_SIZE) by its code; the
// amount (cents) is left out of a Z reduction's code.
void vMFDAuthCodeThird(char* text, long long amount, const char* serial, bool zReduction);
// Generations 1 and 2: replaces the text ("%s%06d%s%s%c" of CNPJ, COO, date,
// time and "V" in summer time, in a buffer of MFD_AUTH_TEXT_SIZE) by its
// 36-character code written in the given 20-character alphabet.
void vMFDAuthCodeEarly(char* text, const char* alphabet);
