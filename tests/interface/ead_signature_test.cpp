// The EAD signature as a tax-side verifier checks it: the last 259 bytes are
// "EAD" and 256 upper-case hexadecimal digits, and OpenSSL's raw public-key
// operation with the signer's public key (kept beside this test as PEM)
// gives 0x10, the MD5 of everything before the line (md5sum of head -c -259)
// and 111 zero bytes. Keys: the built-in one, a test key from the setting
// (its own text file here), and the caller's key of the caller-key form.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "crypto_helpers.h"
#include "interface/ZavroInterface.h"
#include "library_test.h"

namespace {

using cryptotest::runCommand;
using zavrotest::fileExists;
using zavrotest::readFile;
using zavrotest::writeFile;

const std::string KEYS = std::string(ZAVRO_TEST_SOURCE_DIR) + "/ead_keys/";
const std::string BUILT_IN_PUBLIC = KEYS + "builtin_public.pem";
const std::string TEST_PUBLIC = KEYS + "test_public.pem";
const std::string TEST_KEY = KEYS + "test_key.txt";
constexpr char SETTING[] = "ZAVRO_EAD_KEY";
constexpr size_t EAD_LINE = 259;

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// The eight numbers of the test key's text, one a line.
std::vector<std::string> testKeyNumbers() {
    std::vector<std::string> numbers;
    std::ifstream in(TEST_KEY);
    for (std::string line; std::getline(in, line);) numbers.push_back(trimmed(line));
    return numbers;
}

class EADSignature : public zavrotest::LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        unsetenv(SETTING);
    }
    void TearDown() override {
        unsetenv(SETTING);
        LibraryTest::TearDown();
    }

    // What the raw public-key operation gives for the file's last line, as
    // lower-case hex; "" when the file does not end in an EAD line.
    std::string recovered(const std::string& file, const std::string& publicKey, size_t lineFromEnd = 0) {
        const std::string bytes = readFile(file);
        if (bytes.size() < EAD_LINE * (lineFromEnd + 1)) return "";
        const std::string line = bytes.substr(bytes.size() - EAD_LINE * (lineFromEnd + 1), EAD_LINE);
        if (!std::regex_match(line, std::regex("EAD[0-9A-F]{256}"))) return "";
        const cryptotest::Bytes signature = cryptotest::fromHex(line.substr(3));
        writeFile("signature.bin", std::string(signature.begin(), signature.end()));
        int status = -1;
        const std::string out = runCommand("openssl pkeyutl -verifyrecover -pubin -inkey " + publicKey +
                                               " -pkeyopt rsa_padding_mode:none -in signature.bin | od -An -v -tx1 "
                                               "| tr -d ' \\n'",
                                           &status);
        return status == 0 ? out : "";
    }

    // 0x10, the md5sum of the file without its last lines, 111 zero bytes.
    std::string expectedBlock(const std::string& file, size_t linesAfter = 1) {
        int status = -1;
        const std::string digest = cryptotest::firstWord(
            runCommand("head -c -" + std::to_string(EAD_LINE * linesAfter) + " " + file + " | md5sum", &status));
        EXPECT_EQ(status, 0);
        return "10" + digest + std::string(2 * 111, '0');
    }

    CZavroInterface& zavro = clsZavroInterface;
};

TEST_F(EADSignature, TheBuiltInKeySignsTheFileAsItIs) {
    const std::string content = "E01ZA0109BR000000001234\r\nE02 linha\r\n";
    writeFile("file.txt", content);
    ASSERT_EQ(zavro.dwInsertDS(EAD_SIGN, "file.txt"), 0);
    const std::string bytes = readFile("file.txt");
    ASSERT_EQ(bytes.size(), content.size() + EAD_LINE);
    EXPECT_EQ(bytes.substr(0, content.size()), content);
    EXPECT_EQ(recovered("file.txt", BUILT_IN_PUBLIC), expectedBlock("file.txt"));
}

// A key text of the setting, given in the variable itself or in a file it names.
TEST_F(EADSignature, TheSettingsKeySignsInEachOfItsForms) {
    const std::string keyText = readFile(TEST_KEY);
    writeFile("key.txt", keyText);
    std::string oneLine;
    for (const std::string& number : testKeyNumbers()) oneLine += number + ":";
    const std::string forms[] = {keyText, oneLine, "./key.txt", workDir() + "key.txt"};
    for (const std::string& form : forms) {
        SCOPED_TRACE(form.substr(0, 40));
        writeFile("file.txt", "linha\r\n");
        setenv(SETTING, form.c_str(), 1);
        ASSERT_EQ(zavro.dwInsertDS(EAD_SIGN, "file.txt"), 0);
        EXPECT_EQ(recovered("file.txt", TEST_PUBLIC), expectedBlock("file.txt"));
    }
}

TEST_F(EADSignature, ASecondLineCoversTheFirst) {
    writeFile("file.txt", "linha\r\n");
    ASSERT_EQ(zavro.dwInsertDS(EAD_SIGN, "file.txt"), 0);
    ASSERT_EQ(zavro.dwInsertDS(EAD_SIGN, "file.txt"), 0);
    EXPECT_EQ(readFile("file.txt").size(), 7 + 2 * EAD_LINE);
    EXPECT_EQ(recovered("file.txt", BUILT_IN_PUBLIC), expectedBlock("file.txt", 1));
    EXPECT_EQ(recovered("file.txt", BUILT_IN_PUBLIC, 1), expectedBlock("file.txt", 2));
}

// A setting that cannot be read or is no key fails the signing; the built-in
// key does not stand in, and the file stays as it was.
TEST_F(EADSignature, ABadSettingFailsAndLeavesTheFile) {
    const std::vector<std::string> numbers = testKeyNumbers();
    auto joined = [](const std::vector<std::string>& parts) {
        std::string text;
        for (const std::string& part : parts) text += part + "\n";
        return text;
    };
    std::vector<std::string> sevenNumbers(numbers.begin(), numbers.begin() + 7);
    std::vector<std::string> shortModulus = numbers;
    shortModulus[0] = "7" + numbers[0].substr(1);  // 1023 bits
    std::vector<std::string> wrongCoefficient = numbers;  // q^-1 mod p that is not
    wrongCoefficient[7][20] = wrongCoefficient[7][20] == '1' ? '2' : '1';
    std::vector<std::string> notHex = numbers;
    notHex[4][10] = 'G';
    writeFile("big.txt", std::string(9000, '0'));
    mkdir("folder", 0755);
    const std::string settings[] = {"",
                                    "./missing.txt",
                                    "/nonexistent/key.txt",
                                    "./folder",
                                    "./big.txt",
                                    joined(sevenNumbers),
                                    joined(shortModulus),
                                    joined(wrongCoefficient),
                                    joined(notHex),
                                    joined(numbers) + "00\n"};
    const std::string content = "linha\r\n";
    for (const std::string& setting : settings) {
        SCOPED_TRACE(setting.substr(0, 40));
        writeFile("file.txt", content);
        setenv(SETTING, setting.c_str(), 1);
        EXPECT_EQ(zavro.dwInsertDS(EAD_SIGN, "file.txt"), 1);
        EXPECT_EQ(readFile("file.txt"), content);
    }
}

TEST_F(EADSignature, AFileThatCannotBeOpenedOrAnotherModeIsNotSigned) {
    EXPECT_EQ(zavro.dwInsertDS(EAD_SIGN, "missing.txt"), 1);
    EXPECT_FALSE(fileExists("missing.txt"));
    mkdir("folder", 0755);
    EXPECT_EQ(zavro.dwInsertDS(EAD_SIGN, "folder"), 1);
    EXPECT_EQ(zavro.dwInsertDS(EAD_SIGN, nullptr), 1);
    writeFile("file.txt", "linha\r\n");
    EXPECT_EQ(zavro.dwInsertDS(0, "file.txt"), 1);
    EXPECT_EQ(zavro.dwInsertDS(2, "file.txt"), 1);
    EXPECT_EQ(readFile("file.txt"), "linha\r\n");
}

// The caller's key: a file that does not end in CR or LF (an empty one
// included) gets CR LF before the line, and the digest covers it.
TEST_F(EADSignature, TheCallersKeyPutsALineEndWhereTheFileHasNone) {
    const std::vector<std::string> numbers = testKeyNumbers();
    struct Case {
        std::string content;
        std::string signedPart;
    };
    const Case cases[] = {
        {"linha\n", "linha\n"},
        {"linha\r", "linha\r"},
        {"linha\r\n", "linha\r\n"},
        {"linha", "linha\r\n"},
        {"", "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        writeFile("file.txt", c.content);
        ASSERT_EQ(zavro.dwInsertDSEX("file.txt", numbers[0].c_str(), numbers[2].c_str()), 0);
        const std::string bytes = readFile("file.txt");
        ASSERT_EQ(bytes.size(), c.signedPart.size() + EAD_LINE);
        EXPECT_EQ(bytes.substr(0, c.signedPart.size()), c.signedPart);
        EXPECT_EQ(recovered("file.txt", TEST_PUBLIC), expectedBlock("file.txt"));
    }
}

// Both forms sign the same block for the same content.
TEST_F(EADSignature, TheSettingsKeyAndTheCallersKeyGiveTheSameLine) {
    const std::vector<std::string> numbers = testKeyNumbers();
    writeFile("one.txt", "linha\r\n");
    writeFile("two.txt", "linha\r\n");
    setenv(SETTING, TEST_KEY.c_str(), 1);
    ASSERT_EQ(zavro.dwInsertDS(EAD_SIGN, "one.txt"), 0);
    ASSERT_EQ(zavro.dwInsertDSEX("two.txt", numbers[0].c_str(), numbers[2].c_str()), 0);
    EXPECT_EQ(readFile("one.txt"), readFile("two.txt"));
}

TEST_F(EADSignature, ACallersKeyThatIsNotTwoNumbersOf256DigitsLeavesTheFile) {
    const std::vector<std::string> numbers = testKeyNumbers();
    const std::string modulus = numbers[0];
    const std::string exponent = numbers[2];
    std::string notHex = exponent;
    notHex[100] = 'x';
    const std::string other = trimmed(readFile(KEYS + "other_private_exponent.txt"));
    struct Case {
        std::string modulus;
        std::string exponent;
    };
    const Case cases[] = {
        {modulus.substr(1), exponent},  // 255 digits
        {modulus + "0", exponent},      // 257 digits
        {modulus, exponent.substr(0, 255)},
        {modulus, notHex},
        {modulus, other},  // an exponent that does not belong to the modulus
    };
    for (const Case& c : cases) {
        writeFile("file.txt", "linha");
        EXPECT_EQ(zavro.dwInsertDSEX("file.txt", c.modulus.c_str(), c.exponent.c_str()), 1);
        EXPECT_EQ(readFile("file.txt"), "linha");
    }
    EXPECT_EQ(zavro.dwInsertDSEX("file.txt", nullptr, exponent.c_str()), 1);
    EXPECT_EQ(zavro.dwInsertDSEX("missing.txt", modulus.c_str(), exponent.c_str()), 1);
    EXPECT_FALSE(fileExists("missing.txt"));
    EXPECT_EQ(readFile("file.txt"), "linha");
}

// 528 bytes whose 128-byte groups each begin below the modulus's first byte
// (every 1024-bit modulus begins at 0x80 or above).
std::vector<unsigned char> clearData() {
    std::vector<unsigned char> data(CRIPT_DATA_BYTES);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>((i * 37 + 11) & 0xFF);
    for (size_t group = 0; group < 4; ++group) data[group * 128] = static_cast<unsigned char>(0x10 + group);
    return data;
}

TEST_F(EADSignature, TheBlockCipherGoesThereAndBack) {
    const std::vector<unsigned char> data = clearData();
    char text[CRIPT_TEXT_DIGITS + 1];
    ASSERT_EQ(zavro.dwCriptDS(data.data(), text), 0);
    EXPECT_TRUE(std::regex_match(std::string(text), std::regex("[0-9A-F]{1280}")));
    std::vector<unsigned char> back(CRIPT_DATA_BYTES, 0xEE);
    ASSERT_EQ(zavro.dwDeCriptDS(text, back.data()), 0);
    EXPECT_EQ(back, data);

    // The first group raised to the built-in public exponent is the first 128 clear bytes.
    writeFile("group.txt", "EAD" + std::string(text, 256));
    EXPECT_EQ(recovered("group.txt", BUILT_IN_PUBLIC), cryptotest::toHex(data.data(), 128));
}

TEST_F(EADSignature, OneChangedDigitIsFoundOnTheWayBack) {
    const std::vector<unsigned char> data = clearData();
    char text[CRIPT_TEXT_DIGITS + 1];
    ASSERT_EQ(zavro.dwCriptDS(data.data(), text), 0);
    for (size_t at : {size_t{5}, size_t{700}, size_t{1279}}) {
        char changed[CRIPT_TEXT_DIGITS + 1];
        std::memcpy(changed, text, sizeof changed);
        changed[at] = changed[at] == '0' ? '1' : '0';
        std::vector<unsigned char> back(CRIPT_DATA_BYTES, 0xEE);
        EXPECT_EQ(zavro.dwDeCriptDS(changed, back.data()), 1) << at;
        EXPECT_EQ(back, std::vector<unsigned char>(CRIPT_DATA_BYTES, 0xEE));
    }
    char shortText[] = "0123";
    std::vector<unsigned char> back(CRIPT_DATA_BYTES, 0xEE);
    EXPECT_EQ(zavro.dwDeCriptDS(shortText, back.data()), 1);
}

}  // namespace
