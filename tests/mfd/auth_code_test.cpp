// The document authentication codes: deterministic, written in their
// alphabet, the third generation's closed by its CRC-8 check character.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

#include "mfd/MFDAuthCode.h"

namespace {

// CRC-8/MAXIM bit by bit: reflected polynomial 0x8C, initial value 0.
unsigned crc8Maxim(const std::string& bytes) {
    unsigned crc = 0;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >> 1) ^ 0x8C : crc >> 1;
    }
    return crc;
}

std::string thirdCode(const char* input, long long amount, const char* serial, bool z) {
    char text[MFD_AUTH_TEXT_SIZE] = {};
    std::snprintf(text, sizeof text, "%s", input);
    vMFDAuthCodeThird(text, amount, serial, z);
    return text;
}

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

TEST(AuthCode, TheCheckOfTheCrcIsItsStandardOne) { EXPECT_EQ(crc8Maxim("123456789"), 0xA1u); }

TEST(AuthCode, AlphabetsHoldEachCharacterOnce) {
    const std::string alphabet36 = MFD_AUTH_CONSTANTS.pszAlphabet36;
    EXPECT_EQ(std::set<char>(alphabet36.begin(), alphabet36.end()),
              std::set<char>({'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H',
                              'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z'}));
    EXPECT_EQ(alphabet36.size(), 36u);
    EXPECT_EQ(std::strlen(MFD_AUTH_CONSTANTS.pszAlphabet20), 20u);
}

TEST(AuthCode, ThirdGenerationCodes) {
    struct Case {
        const char* input;
        long long amount;
        const char* serial;
        bool z;
    };
    const Case cases[] = {
        {"      12345678000195000123" "21/01/2023", 1599, "ZA010000000000012345", false},
        {"      12345678000195000124" "21/01/2023", 1599, "ZA010000000000012345", false},
        {"      12345678000195000124" "21/01/2023", 1600, "ZA010000000000012345", false},
        {"      12345678000195000125" "31/12/2099", 0, "ZA010000000000012345", true},
        {"                    000001" "01/01/2000", -250, "", false},
        {"99999999999999999999999999" "29/02/2024", 9223372036854775807LL, "ZA99999999999999999999999", false},
    };
    std::set<std::string> codes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const std::string code = thirdCode(c.input, c.amount, c.serial, c.z);
        // The same input gives the same code.
        EXPECT_EQ(code, thirdCode(c.input, c.amount, c.serial, c.z));
        codes.insert(code);
        // Digits and lower-case letters, but the letter L.
        ASSERT_FALSE(code.empty());
        for (char ch : code)
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(ch)) || (ch >= 'a' && ch <= 'z' && ch != 'l') ||
                        ch == 'L')
                << code;
        // Shorter than 56 before its check: the last character is the CRC-8
        // of the rest, reduced modulo 36, in the alphabet.
        if (code.size() <= MFD_AUTH_CHECKED_LENGTH) {
            const std::string body = upper(code.substr(0, code.size() - 1));
            const char check = MFD_AUTH_CONSTANTS.pszAlphabet36[crc8Maxim(body) % 36];
            EXPECT_EQ(upper(code.substr(code.size() - 1)), std::string(1, check));
        }
    }
    // Each input above gives its own code (COO, amount and Z flag count).
    EXPECT_EQ(codes.size(), sizeof cases / sizeof cases[0]);
    // The Z flag leaves the amount out.
    EXPECT_EQ(thirdCode(cases[3].input, 0, cases[3].serial, true), thirdCode(cases[3].input, 777, cases[3].serial, true));
}

TEST(AuthCode, OlderGenerationCodes) {
    const char* alphabet = MFD_AUTH_CONSTANTS.pszAlphabet20;
    const auto code = [alphabet](const char* input) {
        char text[MFD_AUTH_TEXT_SIZE] = {};
        std::snprintf(text, sizeof text, "%s", input);
        vMFDAuthCodeEarly(text, alphabet);
        return std::string(text);
    };
    const std::string standard = code("12.345.678/0001-9500012321/01/202310:00:00");
    const std::string summer = code("12.345.678/0001-9500012321/01/202310:00:00V");
    for (const std::string& c : {standard, summer}) {
        ASSERT_EQ(c.size(), MFD_AUTH_EARLY_LENGTH);
        for (char ch : c) EXPECT_NE(std::strchr(alphabet, ch), nullptr) << c;
        // The check character: the sum of the 35 before it, modulo 20.
        unsigned sum = 0;
        for (size_t i = 0; i < 35; ++i) sum += static_cast<unsigned char>(c[i]);
        EXPECT_EQ(c[35], alphabet[sum % 20]);
    }
    // Only the summer-time position and the check differ.
    EXPECT_EQ(standard.substr(0, 34), summer.substr(0, 34));
    EXPECT_EQ(standard[34], MFD_AUTH_CONSTANTS.chStandardTimeMark);
    EXPECT_EQ(summer[34], MFD_AUTH_CONSTANTS.chSummerTimeMark);
    EXPECT_EQ(standard, code("12.345.678/0001-9500012321/01/202310:00:00"));
    EXPECT_NE(standard, code("12.345.678/0001-9500012421/01/202310:00:00"));
}

}  // namespace
