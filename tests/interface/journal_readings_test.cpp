// The journal-memory readings over the emulated printer: the option each
// output type and firmware build sends (as the extension of the frame), the
// success rule of each reading, the part delivered into a bounded buffer or
// written as hex text to a file.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "interface_fixture.h"

namespace {

using namespace interfacetest;
using zavrotest::fileExists;
using zavrotest::readFile;
using zavrotest::writeFile;

// A journal part: more-data flag, length, bytes.
zavrotest::ReplySpec part(const std::string& bytes, bool more = false, uint16_t returnCode = 0) {
    // Fields are "S" or "N" for more data, the length in decimal, then the bytes.
    return reply({more ? "S" : "N", std::to_string(bytes.size()), bytes}, returnCode);
}

enum class Reading { ByCOO, ByCOOAndDate, ByDate, ByReduction };

// Maps each reading to the command code it sends; the test scripts answers and looks up frames by
// this code.
const char* codeOf(Reading reading) {
    switch (reading) {
        case Reading::ByCOO: return MFD_READING.pszCode;
        case Reading::ByCOOAndDate: return MFD_READING_BY_COO.pszCode;
        case Reading::ByDate: return MFD_READING_BY_DATE.pszCode;
        case Reading::ByReduction: return MFD_READING_BY_REDUCTION.pszCode;
    }
    return "";
}

class JournalReadings : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        // A late build is the default because the options sent depend on the build.
        zavro.iFirmwareBuild = 300;
    }

    // One part of a reading with the texts of its kind; the buffer, length
    // and flag are the fixture's.
    int read(Reading reading, int type, bool firstPart = true, const char* file = "notused") {
        // Only the reading by date takes dates; the others take numbers.
        std::string first = reading == Reading::ByDate ? "01032024" : "100";
        std::string last = reading == Reading::ByDate ? "05032024" : "200";
        std::string name = file;
        std::string date = "15032024";
        // Gives a writable unsigned char pointer into the string, as the API takes, since checks
        // may rewrite a date in place.
        auto u = [](std::string& s) { return reinterpret_cast<unsigned char*>(&s[0]); };
        switch (reading) {
            case Reading::ByCOO:
                return zavro.dwPrintEJReport(u(first), u(last), type, firstPart, u(name), data, sizeof data, &length,
                                             &more);
            case Reading::ByCOOAndDate:
                return zavro.dwPrintEJReportByCOOAndReferDate(u(first), u(last), type, firstPart, u(name), data,
                                                              sizeof data, &length, &more, u(date));
            case Reading::ByDate:
                return zavro.dwPrintEJReportByDate(u(first), u(last), type, firstPart, u(name), data, sizeof data,
                                                   &length, &more);
            case Reading::ByReduction:
                return zavro.dwPrintEJReportByRZ(u(first), u(last), type, firstPart, u(name), data, sizeof data,
                                                 &length, &more);
        }
        return -1;
    }

    // Sixteen bytes, so a part one byte longer can be tried.
    unsigned char data[16];
    // 77 stays if a call never writes the length.
    int length = 77;
    bool more = false;
};

// The extension each reading command sends for its first part and for its
// further parts, by output type and firmware build.
TEST_F(JournalReadings, EachOutputTypeSendsItsOptionsForTheFirstAndTheFurtherParts) {
    struct Case {
        Reading reading;
        int type;
        int build;
        const char* first;
        const char* further;
    };
    // Type 0 sends 0000 for both parts. Types 1 to 3 send 0001 and then 0003. Type 4 sends 0002
    // and then 0003 by COO but 0000 by date or by reduction. Type 6 depends on the reading: 0011,
    // 0000 or 0031. By date, build 285 moves types 1 to 3 from 0001 to 0011, the boundary of the
    // later-options rule.
    const Case cases[] = {
        {Reading::ByCOO, 0, 300, "0000", "0000"},        {Reading::ByCOO, 1, 300, "0001", "0003"},
        {Reading::ByCOO, 2, 300, "0001", "0003"},        {Reading::ByCOO, 3, 300, "0001", "0003"},
        {Reading::ByCOO, 4, 300, "0002", "0003"},        {Reading::ByCOO, 6, 300, "0011", "0013"},
        {Reading::ByCOOAndDate, 0, 300, "0000", "0000"}, {Reading::ByCOOAndDate, 2, 300, "0001", "0003"},
        {Reading::ByCOOAndDate, 4, 300, "0002", "0003"}, {Reading::ByCOOAndDate, 6, 300, "0000", "0000"},
        {Reading::ByDate, 0, 284, "0000", "0000"},       {Reading::ByDate, 2, 284, "0001", "0003"},
        {Reading::ByDate, 3, 284, "0001", "0003"},       {Reading::ByDate, 2, 285, "0011", "0013"},
        {Reading::ByDate, 1, 285, "0011", "0013"},       {Reading::ByDate, 4, 300, "0000", "0000"},
        {Reading::ByDate, 6, 300, "0031", "0033"},       {Reading::ByReduction, 0, 300, "0000", "0000"},
        {Reading::ByReduction, 2, 300, "0001", "0003"},  {Reading::ByReduction, 4, 300, "0000", "0000"},
        {Reading::ByReduction, 6, 300, "0011", "0013"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(codeOf(c.reading)) + " type " + std::to_string(c.type) + " build " +
                     std::to_string(c.build));
        // Set per case because the extension depends on the build.
        zavro.iFirmwareBuild = c.build;
        // The flag says more data follows, and the same answer serves both the first part and the
        // further one.
        printer.script(codeOf(c.reading), "*", part("ab", true));
        for (bool firstPart : {true, false}) {
            ASSERT_EQ(read(c.reading, c.type, firstPart, "reading.txt"), 0);
            // The last frame received is the one this call sent.
            const zavrotest::ReceivedFrame frame = printer.frames().back();
            EXPECT_EQ(frame.commandCode(), codeOf(c.reading));
            EXPECT_EQ(frame.extension(), firstPart ? c.first : c.further);
        }
    }
}

TEST_F(JournalReadings, TheTextsGoOutInTheirOrderAndDatesAsDDMMYYYY) {
    printer.script(MFD_READING_BY_COO.pszCode, "*", part("x"));
    ASSERT_EQ(read(Reading::ByCOOAndDate, 2), 0);
    const std::vector<std::string> fields = printer.frames().back().fields;
    // Fields from the third on are the reading's texts; the reference date comes last.
    EXPECT_EQ(std::vector<std::string>(fields.begin() + 2, fields.end()),
              (std::vector<std::string>{"100", "200", "15032024"}));

    printer.script(MFD_READING_BY_DATE.pszCode, "*", part("x"));
    std::string first = "01/03/2024";
    std::string last = "05/03/24";
    std::string name = "notused";
    auto u = [](std::string& s) { return reinterpret_cast<unsigned char*>(&s[0]); };
    // Slashes are removed, and the two-digit year in "05/03/24" becomes 2024, since its eight
    // characters have room for "05032024".
    ASSERT_EQ(zavro.dwPrintEJReportByDate(u(first), u(last), 2, true, u(name), data, sizeof data, &length, &more),
              0);
    const std::vector<std::string> sent = printer.frames().back().fields;
    EXPECT_EQ(std::vector<std::string>(sent.begin() + 2, sent.end()),
              (std::vector<std::string>{"01032024", "05032024"}));
}

// A reading by COO fails on the printer's refusal; one by Z report takes
// the answer whatever its return code.
TEST_F(JournalReadings, ARefusalFailsAReadingByCOOButNotOneByReduction) {
    printer.script(MFD_READING.pszCode, "*", part("abc", true, 0x0101));
    EXPECT_EQ(read(Reading::ByCOO, 2), 1);
    EXPECT_EQ(statusText(), "00000000000000000101");
    // A refused reading also zeroes the length.
    EXPECT_EQ(length, 0);

    printer.script(MFD_READING_BY_REDUCTION.pszCode, "*", part("abc", true, 0x0101));
    // The same refusal by Z report returns 0 and still delivers the bytes and the more flag.
    ASSERT_EQ(read(Reading::ByReduction, 2), 0);
    EXPECT_EQ(length, 3);
    EXPECT_TRUE(more);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), 3), "abc");

    // An answer without fields gives length 0 and no more data.
    printer.script(MFD_READING_BY_REDUCTION.pszCode, "*", reply({}, 0x0101));
    ASSERT_EQ(read(Reading::ByReduction, 2), 0);
    EXPECT_EQ(length, 0);
    EXPECT_FALSE(more);
}

TEST_F(JournalReadings, ADateOutsideTheMemoryGivesLengthMinusOneAndTheBufferUntouched) {
    std::memset(data, 0x7E, sizeof data);
    printer.script(MFD_READING_BY_DATE.pszCode, "*", part("abc", true, 0x0915));
    // Return code 0x0915 alone gives length -1, with nothing copied into the buffer.
    EXPECT_EQ(read(Reading::ByDate, 2), 1);
    EXPECT_EQ(length, -1);
    for (unsigned char byte : data) EXPECT_EQ(byte, 0x7E);
    EXPECT_EQ(statusText(), "00000000000000000915");
}

TEST_F(JournalReadings, AFileReadingWritesEachByteAsTwoLowerCaseDigitsAndABlank) {
    // Four bytes give twelve characters: "00 7f ab 41 ".
    printer.script(MFD_READING.pszCode, "*", part(std::string("\x00\x7f\xab" "A", 4)));
    ASSERT_EQ(read(Reading::ByCOO, 1, true, "reading.txt"), 0);
    EXPECT_EQ(readFile("reading.txt"), "00 7f ab 41 ");
    EXPECT_EQ(length, 77);  // a file reading returns nothing

    // Type 3: the file and the buffer.
    printer.script(MFD_READING.pszCode, "*", part("\x01\x02", true));
    // Type 3 writes the file and also fills the buffer and length.
    ASSERT_EQ(read(Reading::ByCOO, 3, true, "reading.txt"), 0);
    EXPECT_EQ(readFile("reading.txt"), "01 02 ");
    EXPECT_EQ(length, 2);
}

TEST_F(JournalReadings, AFailedFileReadingLeavesTheFileThatWasThere) {
    writeFile("reading.txt", "before");
    printer.script(MFD_READING.pszCode, "*", part("abc", false, 0x0101));
    EXPECT_EQ(read(Reading::ByCOO, 1, true, "reading.txt"), 1);
    EXPECT_EQ(readFile("reading.txt"), "before");
    // Nothing else is left in the folder either.
    EXPECT_EQ(zavrotest::listDir("."), std::vector<std::string>{"reading.txt"});

    EXPECT_EQ(read(Reading::ByCOO, 1, true, ""), 1);
    // An empty file name fails the not-empty rule (6) for argument 5.
    EXPECT_EQ(statusText(), "06050000000000000000");
}

// The part is copied only into a buffer that holds it.
TEST_F(JournalReadings, APartLongerThanTheBufferIsNotCopied) {
    std::memset(data, 0x7E, sizeof data);
    printer.script(MFD_READING.pszCode, "*", part(std::string(sizeof data, 'z')));
    ASSERT_EQ(read(Reading::ByCOO, 2), 0);
    // A part that exactly fills the buffer is accepted.
    EXPECT_EQ(length, static_cast<int>(sizeof data));

    std::memset(data, 0x7E, sizeof data);
    printer.script(MFD_READING.pszCode, "*", part(std::string(sizeof data + 1, 'z')));
    EXPECT_EQ(read(Reading::ByCOO, 2), 1);
    // One byte over gives 9 in the transport word, with the buffer untouched.
    EXPECT_EQ(statusText(), "00000009000000000000");
    for (unsigned char byte : data) EXPECT_EQ(byte, 0x7E);
}

// Output type 5 (and any type the readings do not have) is refused before
// any command, with code 7 for argument 3.
TEST_F(JournalReadings, AnUnknownOutputTypeIsRefusedBeforeAnyCommand) {
    for (int type : {5, 7, -1}) {
        // The log is cleared so that empty frames concern this call only.
        printer.clearLog();
        EXPECT_EQ(read(Reading::ByCOO, type), 1);
        EXPECT_EQ(statusText(), "07030000000000000000");
        EXPECT_TRUE(printer.frames().empty());
    }
}

TEST_F(JournalReadings, ArgumentsAreCheckedInTheirOrder) {
    auto u = [](std::string& s) { return reinterpret_cast<unsigned char*>(&s[0]); };
    std::string empty;
    std::string first = "100";
    std::string name = "notused";
    EXPECT_EQ(zavro.dwPrintEJReport(u(first), u(empty), 2, true, u(name), data, sizeof data, &length, &more), 1);
    // The empty last text is argument 2; the null file name gives code 1 at position 5 and the
    // null buffer code 1 at position 6. The bad first date fails rule 2 at position 1, and no
    // frame is sent for any of them.
    EXPECT_EQ(statusText(), "06020000000000000000");
    EXPECT_EQ(zavro.dwPrintEJReport(u(first), u(first), 2, true, nullptr, data, sizeof data, &length, &more), 1);
    EXPECT_EQ(statusText(), "01050000000000000000");
    EXPECT_EQ(zavro.dwPrintEJReport(u(first), u(first), 2, true, u(name), nullptr, 0, &length, &more), 1);
    EXPECT_EQ(statusText(), "01060000000000000000");
    std::string badDate = "32132024";
    EXPECT_EQ(zavro.dwPrintEJReportByDate(u(badDate), u(first), 2, true, u(name), data, sizeof data, &length, &more),
              1);
    EXPECT_EQ(statusText(), "02010000000000000000");
    EXPECT_TRUE(printer.frames().empty());
}

}  // namespace
