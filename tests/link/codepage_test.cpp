// Code-page translation between the host's ISO 8859-1 and the printer's code
// page 850: the deliberate stand-ins byte by byte, every other byte against
// the C library's own iconv(3) conversion, and the switching of direction.
#include <gtest/gtest.h>

#include <iconv.h>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "link/CodeConversion.h"

namespace {

// Checks CCodeConversion's byte translation between the host and printer codes against the C
// library's iconv. standIns lists the bytes each direction sends somewhere other than the standard
// table, and every other byte from 1 to 255 must match what iconv gives for that single byte.
// Further tests cover accented text going back after vSwitchTable, the control and box-drawing
// replacements, empty and null strings, a length that never changes, table regeneration and the
// fallback for unknown codes.
constexpr short HOST = CCodeConversion::CODE_HOST;
constexpr short PRINTER = CCodeConversion::CODE_PRINTER;

std::string converted(const CCodeConversion& conversion, std::string text) {
    // The string is taken by value and converted in place up to its terminator, which std::string
    // keeps after its last character.
    conversion.vConvertString(reinterpret_cast<unsigned char*>(&text[0]));
    return text;
}

// What the translation does on purpose where it departs from the standard
// mapping, or where the standard has no counterpart.
std::map<int, int> standIns(short source) {
    std::map<int, int> special;
    const auto put = [&special](std::initializer_list<int> bytes, int becomes) {
        for (int b : bytes) special[b] = becomes;
    };
    if (source == HOST) {
        // Host bytes 128 to 160 and 173 all become a space, 166 becomes '|' and 175 becomes 0xDF.
        for (int b = 128; b <= 160; ++b) special[b] = 0x20;
        put({173}, 0x20);
        put({166}, 0x7C);
        put({175}, 0xDF);
    } else {
        // On the printer side, whole groups of bytes fold into 0x7F, '+' or '-', and a few single
        // bytes get their own replacements.
        put({176, 177, 178, 179, 180, 185, 186, 204, 219, 221, 254}, 0x7F);
        put({159}, 0xFB);
        put({187, 188, 191, 192, 195, 197, 200, 201, 206, 217, 218}, 0x2B);
        put({193, 194, 196, 202, 203, 205}, 0x2D);
        put({213}, 0x69);
        put({220}, 0x5F);
        put({223}, 0xAF);
        put({240, 255}, 0x20);
        put({242}, 0x3D);
    }
    return special;
}

// The C library's conversion of single bytes between two character sets.
class LibcConversion {
public:
    // iconv_open takes the target set first, the reverse of this constructor's order.
    LibcConversion(const char* from, const char* to) : cd_(iconv_open(to, from)) {}
    ~LibcConversion() {
        if (ok()) iconv_close(cd_);
    }
    // iconv_open signals failure with (iconv_t)-1. The destructor closes only a handle that
    // opened.
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    // The one byte the character becomes, or -1 when it has none.
    int byte(unsigned char b) {
        char in[1] = {static_cast<char>(b)};
        char out[8];
        char* inPtr = in;
        char* outPtr = out;
        size_t inLeft = 1;
        size_t outLeft = sizeof out;
        // Resets the conversion state before each byte, so a failed earlier byte cannot affect
        // this one.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        const size_t r = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
        // Gives -1 when iconv fails or produces anything other than exactly one byte.
        if (r == static_cast<size_t>(-1) || outPtr - out != 1) return -1;
        return static_cast<unsigned char>(out[0]);
    }

private:
    iconv_t cd_;
};

void expectEveryByteAsStandardOrStandIn(short source, short target, const char* from, const char* to) {
    LibcConversion libc(from, to);
    ASSERT_TRUE(libc.ok()) << "iconv has no conversion from " << from << " to " << to;
    const CCodeConversion conversion(source, target);
    const auto special = standIns(source);
    int comparedWithLibc = 0;
    for (int b = 1; b < 256; ++b) {
        const int got = conversion.uchTranslate(static_cast<unsigned char>(b));
        const auto it = special.find(b);
        if (it != special.end()) {
            EXPECT_EQ(got, it->second) << from << " byte " << b;
            continue;
        }
        const int standard = libc.byte(static_cast<unsigned char>(b));
        // A byte missing from standIns must have an iconv counterpart. If it has none, it belongs
        // in standIns.
        EXPECT_NE(standard, -1) << "iconv has no counterpart of " << from << " byte " << b;
        EXPECT_EQ(got, standard) << from << " byte " << b;
        ++comparedWithLibc;
    }
    // The host side lists 36 replacements and the printer side 35, so 219 and 220 bytes are
    // compared. This bound keeps standIns from covering most of the table.
    EXPECT_GT(comparedWithLibc, 200);
}

TEST(CodePages, HostToPrinterIsTheStandardMappingButForItsStandIns) {
    expectEveryByteAsStandardOrStandIn(HOST, PRINTER, "ISO-8859-1", "CP850");
}

TEST(CodePages, PrinterToHostIsTheStandardMappingButForItsStandIns) {
    expectEveryByteAsStandardOrStandIn(PRINTER, HOST, "CP850", "ISO-8859-1");
}

TEST(CodePages, AccentedWordsGoToThePrinterAndComeBack) {
    CCodeConversion conversion;
    const std::string host = "A\xE7\xE3o";
    const std::string printer = converted(conversion, host);
    // The two accented host bytes become 0x87 and 0xC6, and after the switch the reverse table
    // brings back the original bytes.
    EXPECT_EQ(printer, "A\x87\xC6o");
    conversion.vSwitchTable();
    EXPECT_EQ(converted(conversion, printer), host);
}

TEST(CodePages, HostControlsBecomeBlanksAndBoxDrawingComesBackAsAscii) {
    const CCodeConversion toPrinter;
    // 0x80, 0x9F and 0xA0 become spaces and 0xA6 becomes '|', while the plain letters pass
    // through.
    EXPECT_EQ(converted(toPrinter, "a\x80\x9F\xA0\xA6z"), "a   |z");
    const CCodeConversion toHost(PRINTER, HOST);
    EXPECT_EQ(converted(toHost, "\xC9\xCD\xBB\xBA\xC8\xC4\xBC\xDB"), "+-+\x7F+-+\x7F");
}

TEST(CodePages, EmptyAndNullTextsAreLeftAlone) {
    const CCodeConversion conversion;
    unsigned char empty[1] = {0};
    conversion.vConvertString(empty);
    EXPECT_EQ(empty[0], 0);
    // A null pointer must be accepted without any access.
    conversion.vConvertString(nullptr);
}

TEST(CodePages, TextLengthNeverChanges) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    for (short source : {HOST, PRINTER})
        for (short target : {HOST, PRINTER})
            EXPECT_EQ(std::string(converted(CCodeConversion(source, target), all).c_str()).size(), 255u)
                << source << " to " << target;
}

std::vector<int> wholeMap(const CCodeConversion& conversion) {
    std::vector<int> map;
    for (int b = 0; b < 256; ++b) map.push_back(conversion.uchTranslate(static_cast<unsigned char>(b)));
    return map;
}

TEST(CodePages, SwitchingReversesTheDirectionAndSwitchingAgainRestoresIt) {
    CCodeConversion conversion;
    const auto forward = wholeMap(conversion);
    conversion.vSwitchTable();
    EXPECT_EQ(conversion.sSourceCode(), PRINTER);
    EXPECT_EQ(conversion.sTargetCode(), HOST);
    // After one switch, the direction and the whole map equal those of a conversion built as
    // printer to host, and a second switch restores the first map.
    EXPECT_EQ(wholeMap(conversion), wholeMap(CCodeConversion(PRINTER, HOST)));
    conversion.vSwitchTable();
    EXPECT_EQ(wholeMap(conversion), forward);
    conversion.vSetTables(PRINTER, HOST);
    // vSetTables only records the codes. The map checked afterwards comes from the vGenerateTable
    // call that follows.
    conversion.vGenerateTable();
    EXPECT_EQ(wholeMap(conversion), wholeMap(CCodeConversion(PRINTER, HOST)));
}

TEST(CodePages, AnUnknownCodeLeavesThatSideAsItWas) {
    CCodeConversion conversion(PRINTER, HOST);
    // The unknown source code 2 is ignored and the source stays PRINTER, while the known target is
    // taken.
    conversion.vSetTables(2, PRINTER);
    EXPECT_EQ(conversion.sSourceCode(), PRINTER);
    EXPECT_EQ(conversion.sTargetCode(), PRINTER);
    // With both codes unknown, the constructor keeps its defaults, host to printer, and builds the
    // same map as the default constructor.
    const CCodeConversion defaults(7, 9);
    EXPECT_EQ(defaults.sSourceCode(), HOST);
    EXPECT_EQ(defaults.sTargetCode(), PRINTER);
    EXPECT_EQ(wholeMap(defaults), wholeMap(CCodeConversion()));
}

}  // namespace
