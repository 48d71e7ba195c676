// Shared helpers: trims and fills, digit-string numbers, day numbers, print
// tags, the barcode sequence, the older-firmware line rewrite, folder
// creation, sleeping, and the small converters kept for programs.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "library_test.h"
#include "link/utils.h"

namespace {

using zavrotest::fileExists;
using zavrotest::listDir;
using zavrotest::readFile;
using zavrotest::writeFile;

// A heap copy of exactly the text and its terminator, so that the sanitizer
// sees any write past the caller's storage.
struct ExactText {
    // Copies the characters and then appends one terminator, so the buffer holds exactly
    // text.size() + 1 bytes; for "abc" that is 4, and a function that writes a fifth byte goes
    // past the vector's storage.
    explicit ExactText(const std::string& text) : bytes(text.begin(), text.end()) { bytes.push_back('\0'); }
    // c() and u() hand out the same storage as char* or unsigned char*, so one helper serves
    // functions of either signature; the pointers stay valid only while bytes is not resized.
    char* c() { return bytes.data(); }
    unsigned char* u() { return reinterpret_cast<unsigned char*>(bytes.data()); }
    // Reads up to the first zero byte, so text shortened in place comes back at its new length and
    // anything left after the new terminator is not compared.
    std::string str() const { return std::string(bytes.data()); }
    std::vector<char> bytes;
};

// Builds the two-byte form, the escape byte then the attribute byte, in which the print-line
// expectations below are written.
std::string esc(unsigned char attribute) { return std::string{'\x1B', static_cast<char>(attribute)}; }

// stat follows symbolic links, so a link to a folder also counts; a missing path gives false.
bool isFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// One table covers all five trims because each has the signature void(char*); the name column only
// labels a failure.
TEST(Trims, EachRemovesOnlyWhatItNames) {
    struct Case {
        const char* name;
        void (*trim)(char*);
        const char* in;
        const char* out;
    } const cases[] = {
        {"vTrimR", vTrimR, "abc  \n \n", "abc"},
        {"vTrimR", vTrimR, "   ", ""},
        {"vTrimR", vTrimR, " a b\t", " a b\t"},
        {"vTrimR", vTrimR, "", ""},
        {"vTrimL", vTrimL, "   ", ""},
        {"vTrimL", vTrimL, "  a b ", "a b "},
        {"vTrimL", vTrimL, "\na", "\na"},
        {"vTrimZeroL", vTrimZeroL, "000", "0"},
        {"vTrimZeroL", vTrimZeroL, "00120", "120"},
        {"vTrimZeroL", vTrimZeroL, "", ""},
        {"vTrimZeroL", vTrimZeroL, "0", "0"},
        {"vTrimZeroL", vTrimZeroL, "00.5", ".5"},
        {"vTrimNonAlfaNum", vTrimNonAlfaNum, "A-1 b\xE7" "2!", "A1b2"},
        {"vTrimNonNum", vTrimNonNum, "R$ 1.234,56", "123456"},
        {"vTrimNonNum", vTrimNonNum, "abc\xB2", ""},
    };
    // Every case gets a fresh exact-size buffer, so a trim that writes past the end of its input
    // is caught by the sanitizer for that case alone.
    for (const Case& c : cases) {
        ExactText text(c.in);
        c.trim(text.c());
        EXPECT_EQ(text.str(), c.out) << c.name << " of \"" << c.in << "\"";
    }
}

// Each expected value is built with an explicit length so its embedded zeros count: for "a.b.c"
// with n = 3 the dot inside "a.b" goes, "b" moves left, a zero fills the freed third byte, and
// ".c" past the first three bytes stays.
TEST(Trims, FillDataRemovesTheByteWithinTheFirstNBytes) {
    struct Case {
        std::string in;
        char removed;
        int n;
        std::string out;
    } const cases[] = {
        {"1.234,56", '.', 8, std::string("1234,56\0", 8)},
        {"a.b.c", '.', 3, std::string("ab\0.c", 5)},
        {"..ab", '.', 4, std::string("ab\0\0", 4)},
        {"abc", '.', 3, "abc"},
        {"abc", 'a', 0, "abc"},
    };
    for (const Case& c : cases) {
        // The copy is compared over its whole length, so the zeros written into the freed bytes
        // are checked too, not just the text before them.
        std::string bytes = c.in;
        vFillData(reinterpret_cast<unsigned char*>(&bytes[0]), c.removed, c.n);
        EXPECT_EQ(bytes, c.out) << "removing '" << c.removed << "' from " << c.n << " bytes of " << c.in;
    }
}

// The rows show that a null text or an n of zero or less counts as empty, while "" and " " with n
// = 3 do not, since their terminator falls within the three characters and is not a blank.
TEST(Trims, StringIsEmptyOnlyWhenTheFirstNCharactersAreBlanks) {
    struct Case {
        const char* text;
        int n;
        bool empty;
    } const cases[] = {
        {"abc", 0, true}, {"abc", -1, true}, {"   ", 3, true}, {"  a", 3, false},
        {"  a", 2, true}, {"", 3, false},    {" ", 3, false},  {nullptr, 2, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bIsStringEmpty(c.text, c.n), c.empty) << "\"" << (c.text ? c.text : "(null)") << "\", " << c.n;
}

// For "ab" against "abc" the result is -'c', the terminator minus 'c'; for "Ab" against "aC" the
// letters compare alike after case folding, and 'b' minus 'c' gives -1; n = 0 always gives 0.
TEST(Trims, CaseInsensitiveCompareStopsAtNOrAtAnEnd) {
    struct Case {
        const char* a;
        const char* b;
        unsigned n;
        int result;
    } const cases[] = {
        {"abc", "ABC", 3, 0},  {"abcd", "ABCE", 3, 0}, {"abd", "abc", 3, 1},
        {"ab", "abc", 3, -'c'}, {"Ab", "aC", 2, -1},    {"x", "y", 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(strnicmp(c.a, c.b, c.n), c.result) << c.a << " / " << c.b << " / " << c.n;
}

TEST(Trims, ReplaceAndClearKeepTheirCharacters) {
    ExactText replaced("1.234.5");
    vReplaceChar(replaced.u(), '.', ',');
    EXPECT_EQ(replaced.str(), "1,234,5");

    // The 20-character window also applies here: "-1.234,56-7890123456" holds 16 digits once the
    // dashes, dots and commas go, and 16 is both the result and the new length.
    ExactText clearedMarks("-1.234,56-7890123456789012");
    EXPECT_EQ(iClearCommaDot(clearedMarks.u()), 16);
    EXPECT_EQ(clearedMarks.str(), "1234567890123456");
    // Only the first 20 characters count.
    ExactText digitsOnly("ab12cd34ef56gh78ij90kl12");
    EXPECT_EQ(iClearNonNumeric(digitsOnly.u()), 10);
    EXPECT_EQ(digitsOnly.str(), "1234567890");
}

// Negative powers give 0 rather than a fraction.
TEST(Numbers, TenPow) {
    const struct {
        int n;
        int power;
    } cases[] = {{0, 1}, {1, 10}, {3, 1000}, {9, 1000000000}, {-1, 0}, {-2, 0}};
    for (const auto& c : cases) EXPECT_EQ(iTenPow(c.n), c.power) << c.n;
}

// Going from 3 places to 2 drops one trailing digit and going from 2 to 3 appends a zero; "12340"
// needs 6 bytes with its terminator, so size 5 is refused with 1, and so is "1234" in size 4.
TEST(Numbers, ConvertDecimalPlacesAppendsZerosOrCutsDigits) {
    struct Case {
        const char* digits;
        int size;
        int from;
        int to;
        int result;
        const char* out;  // the output when the result is 0
    } const cases[] = {
        {"1234", 51, 3, 2, 0, "123"},
        {"1234", 51, 2, 3, 0, "12340"},
        {"1234", 51, 2, 2, 0, "1234"},
        {"5", 51, 0, 4, 0, "50000"},
        {"1234", 6, 2, 3, 0, "12340"},
        {"1234", 5, 2, 3, 1, nullptr},
        {"1234", 4, 2, 2, 1, nullptr},
        {"12", 51, 2, 0, 0, ""},
        // Cutting more digits than there are gives what cutting all gives.
        {"12", 51, 5, 0, 0, ""},
        {"1", 51, INT_MAX, INT_MIN, 0, ""},
        {"1", 51, INT_MIN, INT_MAX, 1, nullptr},
    };
    for (const Case& c : cases) {
        // The output is filled with '#' and terminated at its last byte, so a buffer the call
        // leaves untouched still reads as a string and can be told apart from any result.
        unsigned char out[64];
        std::memset(out, '#', sizeof out);
        out[sizeof out - 1] = '\0';
        // The INT_MAX to INT_MIN row shows that cutting a huge count of places gives "" as any
        // full cut does, while INT_MIN to INT_MAX, which would append that many zeros, is refused.
        const int result = iConvertDecimalPlaces(reinterpret_cast<const unsigned char*>(c.digits), out, c.size,
                                                 c.from, c.to);
        const std::string where = std::string(c.digits) + " from " + std::to_string(c.from) + " to " +
                                  std::to_string(c.to) + " in " + std::to_string(c.size);
        EXPECT_EQ(result, c.result) << where;
        if (c.out != nullptr) EXPECT_STREQ(reinterpret_cast<char*>(out), c.out) << where;
        else EXPECT_EQ(out[0], '#') << where << ": a refused result leaves the output alone";
    }
}

// Input and output are the same array here, so the call must give a correct result when it writes
// over its own digits.
TEST(Numbers, ConvertDecimalPlacesWorksInTheDigitsOwnBuffer) {
    unsigned char number[51] = "12345";
    // 2 to 4 places appends two zeros, "12345" becoming "1234500"; 4 to 1 then cuts three, leaving
    // "1234".
    EXPECT_EQ(iConvertDecimalPlaces(number, number, sizeof number, 2, 4), 0);
    EXPECT_STREQ(reinterpret_cast<char*>(number), "1234500");
    EXPECT_EQ(iConvertDecimalPlaces(number, number, sizeof number, 4, 1), 0);
    EXPECT_STREQ(reinterpret_cast<char*>(number), "1234");
}

// A separator at either end, more than one separator, a dot where a comma is asked for, or an
// empty text gives 1; places is still written, as 0.
TEST(Numbers, DecimalPlacesOfANumberText) {
    struct Case {
        const char* number;
        char separator;
        int result;
        int places;
    } const cases[] = {
        {"12,345", ',', 0, 3}, {"12345", ',', 0, 0}, {",5", ',', 1, 0},   {"5,", ',', 1, 0},
        {"1,2,3", ',', 1, 0},  {"1.5", ',', 1, 0},   {"1.50", '.', 0, 2}, {"", ',', 1, 0},
    };
    for (const Case& c : cases) {
        // Set to -1 first so the check proves the call writes places in every case, refusals
        // included.
        int places = -1;
        EXPECT_EQ(iGetDecimalPlaces(reinterpret_cast<const unsigned char*>(c.number), c.separator, &places), c.result)
            << c.number;
        EXPECT_EQ(places, c.places) << c.number;
    }
}

// Returns a pointer into the same buffer rather than moving bytes; unlike vTrimZeroL, "00.5" keeps
// one zero and gives "0.5".
TEST(Numbers, SkipLeadingZerosKeepsTheZeroBeforeASeparatorAndTheLastCharacter) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"000", "0"}, {"0012", "12"}, {"00.5", "0.5"}, {"00,50", "0,50"}, {"", ""}, {"120", "120"}};
    for (const auto& c : cases) {
        ExactText text(c.in);
        EXPECT_STREQ(reinterpret_cast<char*>(pszSkipLeadingZeros(text.u())), c.out) << c.in;
    }
}

// Five characters read "01234" as 1234; six take in the 'x', and the call returns 13 and sets the
// value to 0 instead of keeping the earlier one.
TEST(Numbers, ShortFieldReadsExactlyNDigits) {
    unsigned short value = 7;
    EXPECT_EQ(iField_Numeric_Short(reinterpret_cast<const unsigned char*>("01234x"), 5, &value), 0);
    EXPECT_EQ(value, 1234);
    EXPECT_EQ(iField_Numeric_Short(reinterpret_cast<const unsigned char*>("01234x"), 6, &value), 13);
    EXPECT_EQ(value, 0);
}

// "123456" becomes 16 characters, zero-padded on the left, with the last two digits after the
// separator; a 2-byte buffer is refused and its text stays.
TEST(Numbers, CentsAsUnitsSeparatorAndCents) {
    unsigned char text[20] = "123456";
    EXPECT_TRUE(bStringToFloat(text, sizeof text, ','));
    EXPECT_STREQ(reinterpret_cast<char*>(text), "0000000001234,56");
    ExactText tooSmall("5");
    EXPECT_FALSE(bStringToFloat(tooSmall.u(), 2, '.'));
    EXPECT_EQ(tooSmall.str(), "5");
}

// The 19-byte buffer takes 18 characters: "1234" is zero-padded to 18 digits and each digit d
// becomes the d-th symbol counting from zero, giving 14 'A's then "BCDE"; an 18-byte buffer is too
// small and stays as it was.
TEST(Numbers, GrandTotalCodedWithTheSymbols) {
    unsigned char total[19] = "1234";
    vCodeGrandTotal(total, sizeof total, reinterpret_cast<const unsigned char*>("ABCDEFGHIJ"));
    EXPECT_STREQ(reinterpret_cast<char*>(total), "AAAAAAAAAAAAAABCDE");
    unsigned char small[18] = "1234";
    vCodeGrandTotal(small, sizeof small, reinterpret_cast<const unsigned char*>("ABCDEFGHIJ"));
    EXPECT_STREQ(reinterpret_cast<char*>(small), "1234");
}

// Accepted are 11 or 14 bare digits, the same with only the final dash, or fully punctuated;
// partly punctuated text or a wrong count of digits returns 1 and leaves the text unchanged.
TEST(TaxpayerNumbers, AcceptedFormsBecomeBareDigits) {
    struct Case {
        const char* in;
        int result;
        const char* out;
    } const cases[] = {
        {"52998224725", 0, "52998224725"},
        {"529982247-25", 0, "52998224725"},
        {"529.982.247-25", 0, "52998224725"},
        {"11222333000181", 0, "11222333000181"},
        {"112223330001-81", 0, "11222333000181"},
        {"11.222.333/0001-81", 0, "11222333000181"},
        {"529.982.24725", 1, "529.982.24725"},
        {"11.222.333/000181", 1, "11.222.333/000181"},
        {"5299822472", 1, "5299822472"},
        {"", 1, ""},
    };
    for (const Case& c : cases) {
        ExactText text(c.in);
        EXPECT_EQ(iConvertCPFCNPJ(text.u()), c.result) << c.in;
        EXPECT_EQ(text.str(), c.out) << c.in;
    }
}

// The rows change one check digit at a time, each change giving 1; punctuated text and 10 digits
// also fail.
TEST(TaxpayerNumbers, CheckDigitsUnderTheModulo11Rule) {
    const struct {
        const char* number;
        int result;
    } cases[] = {
        {"52998224725", 0}, {"52998224724", 1}, {"52998224735", 1}, {"11144477735", 0},
        {"11222333000181", 0}, {"11222333000180", 1}, {"11222333000191", 1}, {"00000000000000", 0},
        {"529982247-25", 1}, {"1234567890", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(iCheckCPFCNPJ(reinterpret_cast<const unsigned char*>(c.number)), c.result) << c.number;
}

// Day 0 is 01012000; 2000 is a leap year, so 29022000 is day 59 and 31122000 day 365.
TEST(DayNumbers, FromDDMMYYYY) {
    const struct {
        const char* date;
        int day;
    } cases[] = {
        {"01012000", 0},   {"29022000", 59},  {"01032000", 60},  {"31122000", 365},
        {"01012001", 366}, {"28022004", 1519}, {"01032004", 1521}, {"01012038", 13880},
    };
    for (const auto& c : cases) EXPECT_EQ(iStrToJulianDate(c.date), c.day) << c.date;
}

TEST(DayNumbers, ToDDMMYYYYAndBackAgreeForEveryDayTo2099) {
    char text[JULIAN_DATE_TEXT_SIZE];
    vJulianDateToStr(0, text);
    EXPECT_STREQ(text, "01012000");
    vJulianDateToStr(59, text);
    EXPECT_STREQ(text, "29022000");
    vJulianDateToStr(366, text);
    EXPECT_STREQ(text, "01012001");
    // 100 years of 365 days plus 25 leap days (2000 to 2096 every fourth year) is 36525 days,
    // numbered 0 to 36524.
    const int lastDayOf2099 = 36524;
    for (int day = 0; day <= lastDayOf2099; ++day) {
        vJulianDateToStr(day, text);
        // ASSERT stops at the first mismatch, so a bad conversion reports one day rather than
        // thousands.
        ASSERT_EQ(iStrToJulianDate(text), day) << text;
    }
    // After the loop the buffer still holds the text of the last day written.
    EXPECT_STREQ(text, "31122099");
}

// The first and last days written with four-digit years, every part zero-filled.
TEST(DayNumbers, YearsZeroToNineThousandNineHundredNinetyNineKeepFourDigits) {
    // Negative day numbers count back from 2000: -730119 is 01010001 and one day earlier gives
    // year 0000, still as four digits.
    const struct {
        int day;
        const char* text;
    } cases[] = {{-730120, "31120000"}, {-730119, "01010001"}, {-727865, "05030007"},
                 {-584329, "29020400"}, {-114, "09091999"},     {2921939, "31129999"}};
    for (const auto& c : cases) {
        char text[JULIAN_DATE_TEXT_SIZE];
        vJulianDateToStr(c.day, text);
        EXPECT_STREQ(text, c.text) << c.day;
    }
}

TEST(DayNumbers, ShortOrOddTextsAreReadAsFarAsTheyGo) {
    // A four-character text reads as day and month with a zero year; a non-digit day gives -1.
    EXPECT_EQ(iStrToJulianDate("0101"), iStrToJulianDate("01010000"));
    EXPECT_EQ(iStrToJulianDate("xx012000"), -1);
}

TEST(DayNumbers, DateAndHourText) {
    unsigned char out[DATE_HOUR_TEXT_SIZE];
    // Date and hour are laid out as "DD/MM/YYYY HH:MM:SS" in a buffer of DATE_HOUR_TEXT_SIZE
    // bytes.
    EXPECT_TRUE(bStringToDateHour(out, reinterpret_cast<const unsigned char*>("31122024"),
                                  reinterpret_cast<const unsigned char*>("235958")));
    EXPECT_STREQ(reinterpret_cast<char*>(out), "31/12/2024 23:59:58");
    // A short date reads nothing past its end.
    ExactText shortDate("3112");
    EXPECT_TRUE(bStringToDateHour(out, shortDate.u(), reinterpret_cast<const unsigned char*>("2359")));
    // The missing year and seconds leave their places empty while the separators stay.
    EXPECT_STREQ(reinterpret_cast<char*>(out), "31/12/ 23:59:");
    EXPECT_FALSE(bStringToDateHour(out, nullptr, reinterpret_cast<const unsigned char*>("235958")));
}

// The expected bytes form a running set: each A tag adds its bit to 0x20 and each D tag clears it,
// so "<AN><aS>a<DN>b" gives 0x21, 0x23, then 0x22; T sets or clears all. Tag letters match in
// either case; unknown letters and unclosed tags stay literal.
TEST(PrintLines, AttributeTagsBecomeEscAndTheAttributeByte) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"<AN>TOTAL<DN>", esc(0x21) + "TOTAL" + esc(0x20)},
        {"<at>X<dt>", esc(0x3F) + "X" + esc(0x20)},
        {"<AX>y", "<AX>y"},
        {"<AN><aS>a<DN>b", esc(0x21) + esc(0x23) + "a" + esc(0x22) + "b"},
        {"<AT>a<DN>b<Dt>", esc(0x3F) + "a" + esc(0x3E) + "b" + esc(0x20)},
        {"<AL><AA><AI>", esc(0x24) + esc(0x2C) + esc(0x3C)},
        {"x<AN", "x<AN"},
        {"<<AN>>", "<" + esc(0x21) + ">"},
        {"<BN>", "<BN>"},
        {"", ""},
    };
    for (const auto& c : cases) {
        ExactText line(c.in);
        vFormatPrintLine(line.c());
        EXPECT_EQ(line.str(), c.out) << c.in;
    }
}

// The output is 16 bytes: a 7-byte header, the text and a terminator, so 8 characters fit with a
// return of 15 while 9 give 0.
TEST(PrintLines, BarcodeSequence) {
    unsigned char out[16];
    // A text that would not fit the output with its header writes nothing.
    std::memset(out, 0xEE, sizeof out);
    EXPECT_EQ(iBuildBarCodeSequence(0, 5, 6, 0, 2, reinterpret_cast<const unsigned char*>("123456789"), out, sizeof out), 0);
    EXPECT_EQ(out[0], 0xEE);
    EXPECT_EQ(iBuildBarCodeSequence(0, 5, 6, 0, 2, reinterpret_cast<const unsigned char*>("12345678"), out, sizeof out), 15);
    EXPECT_EQ(iBuildBarCodeSequence(0, 5, 6, 0, 2, reinterpret_cast<const unsigned char*>("123"), out, sizeof out), 10);
    // Eleven bytes are compared so the terminator after "123" is checked; a type of 0 comes out as
    // 0x41, and the fourth and fifth arguments 0 and 2 as the characters '0' and '2'.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 11),
              std::string("\x1B\x80\x41\x05\x06\x30\x32" "123", 11));
    EXPECT_EQ(iBuildBarCodeSequence(0x43, 0, 1, 0x31, 0, reinterpret_cast<const unsigned char*>("9"), out, sizeof out), 8);
    // A nonzero type and fourth argument are kept as given, while a fifth argument of 0 still
    // becomes '0'.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 9), std::string("\x1B\x80\x43\x00\x01\x31\x30" "9", 9));

    std::memset(out, '#', sizeof out);
    EXPECT_EQ(iBuildBarCodeSequence(0, 0, 0, 0, 0, reinterpret_cast<const unsigned char*>(""), out, sizeof out), 0);
    EXPECT_EQ(iBuildBarCodeSequence(0, 0, 0, 0, 0, nullptr, out, sizeof out), 0);
    // An empty or null text returns 0 without touching the output.
    EXPECT_EQ(out[0], '#');
}

TEST(PrintLines, OlderFirmwareLineGetsABlankAfterTheBreakDigit) {
    const std::string run31(31, 'B');
    struct Case {
        std::string in;
        size_t room;  // extra bytes after the terminator
        int result;
        std::string out;
    } const cases[] = {
        {"A1" + run31, 1, 1, "A1 " + run31},
        {"A1" + run31 + "   ", 1, 1, "A1 " + run31 + "   "},
        // No room for the blank: the line stays as it was.
        {"A1" + run31, 0, 0, "A1" + run31},
        // Thirty counted characters are not enough.
        {"A1" + std::string(30, 'B') + " ", 1, 0, "A1" + std::string(30, 'B') + " "},
        // No visible character before the digit.
        {" 1" + run31, 1, 0, " 1" + run31},
        // The digit must be followed by a visible character.
        {"A1 " + run31, 1, 0, "A1 " + run31},
        // Only the first 60 characters are worked on and written back.
        {"A1" + std::string(58, 'B') + "XYZ", 0, 1, "A1 " + std::string(58, 'B')},
        {"short 1 line", 5, 0, "short 1 line"},
    };
    for (const Case& c : cases) {
        std::vector<char> line(c.in.begin(), c.in.end());
        // Pads with zeros to length plus terminator plus room, and passes that whole size, so the
        // call can tell whether the added blank fits.
        line.resize(c.in.size() + 1 + c.room, '\0');
        EXPECT_EQ(iConvertTextLine(line.data(), line.size()), c.result) << c.in;
        EXPECT_EQ(std::string(line.data()), c.out) << c.in;
    }
    // A line in an array of its own: the array's size is the room.
    char fixed[36] = {};
    // Copies 33 characters without a terminator; the zero-initialised array supplies it and leaves
    // two spare bytes.
    std::memcpy(fixed, ("A1" + run31).c_str(), 33);
    EXPECT_EQ(iConvertTextLine(fixed), 1);
    EXPECT_EQ(std::string(fixed), "A1 " + run31);
}

TEST(PrintLines, CupomManiaMessage) {
    unsigned char out[SSER16_MESSAGE_SIZE];
    // The digits are read as cents: "12345" shows as 123,45, and "5" is padded to 0,05.
    vGetSSER16Message(out, reinterpret_cast<const unsigned char*>("12345"));
    EXPECT_STREQ(reinterpret_cast<char*>(out), "Total ICMS: R$123,45 V\xC1LIDO PARA O CUPOM MANIA");
    vGetSSER16Message(out, reinterpret_cast<const unsigned char*>("5"));
    EXPECT_STREQ(reinterpret_cast<char*>(out), "Total ICMS: R$0,05 V\xC1LIDO PARA O CUPOM MANIA");
}

// Unlike strtok, an empty piece between two adjacent separators is returned, while the text after
// the last separator ("c") is not.
TEST(Tokens, PiecesBetweenSeparatorsButNotAfterTheLast) {
    char text[] = "a;bb;;c";
    EXPECT_STREQ(strtokEx(text, ';'), "a");
    // A null text continues the previous one, so these calls depend on the order they are made in.
    EXPECT_STREQ(strtokEx(nullptr, ';'), "bb");
    EXPECT_STREQ(strtokEx(nullptr, ';'), "");
    EXPECT_EQ(strtokEx(nullptr, ';'), nullptr);
    // Once exhausted it keeps returning null until a new text is given.
    EXPECT_EQ(strtokEx(nullptr, ';'), nullptr);
    char other[] = "x,y";
    // A new text restarts the scan from its beginning.
    EXPECT_STREQ(strtokEx(other, ','), "x");
    EXPECT_EQ(strtokEx(nullptr, ','), nullptr);
}

using Folders = zavrotest::LibraryTest;

TEST_F(Folders, CreatePathMakesTheWholeChainAndAcceptsExistingFolders) {
    // Repeating the same path, doubled or trailing slashes, an absolute path and a leading "./"
    // all succeed.
    EXPECT_EQ(iCreatePath("a/b/c"), 0);
    EXPECT_TRUE(isFolder("a/b/c"));
    EXPECT_EQ(iCreatePath("a/b/c"), 0);
    EXPECT_EQ(iCreatePath("a//b/d/"), 0);
    EXPECT_TRUE(isFolder("a/b/d"));
    EXPECT_EQ(iCreatePath((workDir() + "abs/x").c_str()), 0);
    EXPECT_TRUE(isFolder("abs/x"));
    EXPECT_EQ(iCreatePath("./Temp/"), 0);
    EXPECT_TRUE(isFolder("Temp"));
}

TEST_F(Folders, CreatePathFailsWithoutAPathOrWhereAFileIsInTheWay) {
    EXPECT_EQ(iCreatePath(""), 1);
    EXPECT_EQ(iCreatePath(nullptr), 1);
    writeFile("plain", "x");
    EXPECT_EQ(iCreatePath("plain/sub"), 1);
    EXPECT_EQ(iCreatePath("plain"), 1);
    // A path one byte over CREATE_PATH_MAX is refused; the listing afterwards shows none of these
    // calls left anything besides the plain file.
    EXPECT_EQ(iCreatePath(std::string(CREATE_PATH_MAX + 1, 'p').c_str()), 1);
    EXPECT_EQ(listDir(workDir()), std::vector<std::string>{"plain"});
}

TEST_F(Folders, CreatePathTakesShellCharactersLiterallyAndRunsNothing) {
    // Each shell character is taken as part of a folder name; the listings prove that no command
    // ran, since no pwned file appears.
    const std::string path = "odd name/$(touch pwned1)/x;touch pwned2 `touch pwned3`/a & b | c > d";
    EXPECT_EQ(iCreatePath(path.c_str()), 0);
    EXPECT_TRUE(isFolder(path));
    EXPECT_EQ(listDir(workDir()), std::vector<std::string>{"odd name"});
    EXPECT_EQ(listDir(workDir() + "odd name"), std::vector<std::string>{"$(touch pwned1)"});
    EXPECT_EQ(listDir(workDir() + "odd name/$(touch pwned1)/x;touch pwned2 `touch pwned3`"),
              std::vector<std::string>{"a & b | c > d"});
}

TEST(Sleep, SleepsForTheTicksWithoutSpendingProcessorTime) {
    // A fifth of a second in clock ticks, so at least 200 ms of wall time must pass while under a
    // quarter of that may be spent on the processor.
    const long ticks = CLOCKS_PER_SEC / 5;
    const clock_t cpuBefore = clock();
    const auto wallBefore = std::chrono::steady_clock::now();
    vSleep(ticks);
    const auto wall = std::chrono::steady_clock::now() - wallBefore;
    const clock_t cpu = clock() - cpuBefore;
    EXPECT_GE(wall, std::chrono::milliseconds(200));
    EXPECT_LT(cpu, CLOCKS_PER_SEC / 20) << "a sleep, not a busy wait";
    const auto before = std::chrono::steady_clock::now();
    vSleep(0);
    // Zero and negative tick counts return at once.
    vSleep(-5);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(50));
}

using SmallFiles = zavrotest::LibraryTest;

// The fixed header every converted file must start with, before the escaped text.
const char RTF_START[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1046{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 Courier New;}"
    "{\\f1\\fswiss\\fcharset0 Arial;}}\n\\viewkind4\\uc1\\pard\\f0\\fs20 ";

TEST_F(SmallFiles, RtfCopyEscapesBracesAndEndsEveryLineWithPar) {
    const std::string longLine(2000, 'x');
    writeFile("in.txt", "a{b}\\c\n\nplain\n" + longLine + "\nlast");
    EXPECT_EQ(iConvertTxtToRtf("in.txt", "out.rtf"), 0);
    // A line of 2000 characters comes out whole, and the last line, which has no newline, still
    // ends with \par.
    EXPECT_EQ(readFile("out.rtf"), std::string(RTF_START) + "a\\{b\\}\\\\c\\par\n\\par\nplain\\par\n" + longLine +
                                       "\\par\nlast\\par\n}\n");
    EXPECT_EQ(iConvertTxtToRtf("missing.txt", "x.rtf"), 1);
    EXPECT_FALSE(fileExists("x.rtf"));
    // A missing input returns 1 and creates no output; an output in a missing folder returns 2.
    EXPECT_EQ(iConvertTxtToRtf("in.txt", "nofolder/out.rtf"), 2);
}

TEST_F(SmallFiles, MemDataIsMadeWithZerosAndKeepsWhatIsWritten) {
    // On POSIX a backslash is an ordinary character in a file name, so this is one file in the
    // working folder, not a file inside "data".
    const std::string file = "data\\memdata.dat";
    EXPECT_EQ(saveMemData("abc", 5, 3, 0, nullptr, "data"), 1);
    const std::string content = readFile(file);
    ASSERT_EQ(content.size(), 10000u);
    // The new file is 10000 zero bytes, and "abc" lands at offset 5.
    EXPECT_EQ(content.substr(0, 9), std::string("\0\0\0\0\0abc\0", 9));

    // With a format, the formatted "<hi>" is written into the 6-byte slot and the rest of the slot
    // is zeros.
    EXPECT_EQ(saveMemData("hi", 20, 6, 1, "<%s>", "data"), 1);
    char back[6] = {};
    EXPECT_EQ(readMemData(back, 20, 6, "data"), 1);
    EXPECT_EQ(std::string(back, 6), std::string("<hi>\0\0", 6));
    // Past the end the file grows; reading past its end fails.
    EXPECT_EQ(saveMemData("z", 10000, 1, 0, nullptr, "data"), 1);
    EXPECT_EQ(readFile(file).size(), 10001u);
    // Two bytes from offset 10000 reach past the file's 10001 bytes, so the read fails.
    EXPECT_EQ(readMemData(back, 10000, 2, "data"), 0);
    // Formats that would take anything but the data pointer are refused.
    EXPECT_EQ(saveMemData("1", 0, 4, 1, "%d", "data"), 0);
    EXPECT_EQ(saveMemData("1", 0, 4, 1, "%s%s", "data"), 0);
    EXPECT_EQ(readMemData(back, 0, 1, "elsewhere"), 0);
}

}  // namespace
