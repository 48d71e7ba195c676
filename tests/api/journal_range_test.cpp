// The range file over the emulated printer: the journal reading of a range by
// date, by Z or by COO written as the printer returns it, with the text
// header of generations 1 and 2 unless the printer's reading begins with
// "MFD", the continuation marks FF FF of further parts dropped, the end after
// ten empty parts, the reading by date outside the memory (0915), and what a
// failure leaves on disk.
#include <string>
#include <vector>

#include "api_fixture.h"
#include "interface/DownloadProgress.h"
#include "segmented_journal.h"

namespace {

using namespace apitest;
using namespace zavrocmd;
using zavrotest::fileExists;
using zavrotest::readFile;
using zavrotest::ReplySpec;

using zavrotest::readingPart;

// The continuation mark: the library drops these two bytes where they open a further part, but the
// first test shows them kept when they end the last part.
const std::string MARK("\xFF\xFF", 2);

// Each test starts with CAT52 off, the port open, a signature-key request refused with 0x0200 and
// a second-generation model on build 297.
class JournalRange : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        clsZavroInterface.dwZavroEnableCAT52(0);
        ASSERT_EQ(openByPath(), 0);
        // No signature key: the reading's end resets nothing.
        printer.script(DS_KEY.pszCode, "*", reply({"K", "key"}, 0x0200));
        useModel("QR-P31 GXII", "297");
    }

    // The model is the fourth field of the serialization table and the build the eighteenth of the
    // internal data. Resetting the three cached values makes the next call read both again instead
    // of keeping the earlier model.
    void useModel(const std::string& model, const std::string& build) {
        printer.script(SERIALIZATION_TABLE.pszCode, "0000",
                       reply({SERIAL, "ECF-IF", "ZAVRO", model, "MFD", "01.00.05", "0", "0", "0"}));
        std::vector<std::string> data(17, "0");
        data.push_back(build);
        printer.script(INTERNAL_DATA.pszCode, "*", reply(data));
        clsZavroInterface.szModel[0] = CACHE_UNREAD;
        clsZavroInterface.szBuildText[0] = CACHE_UNREAD;
        clsZavroInterface.iFirmwareBuild = -1;
    }
    // The reading's first part, then the further parts in order.
    void scriptReading(const std::string& code, const std::string& firstExtension,
                       const std::string& furtherExtension, const ReplySpec& first,
                       const std::vector<ReplySpec>& further) {
        printer.script(code, firstExtension, first);
        // With no further parts, nothing is scripted for the further extension, so a reading that
        // asks on gets no scripted part.
        if (!further.empty()) printer.scriptSequence(code, furtherExtension, further);
    }
    // Wraps the range export with "./" as the folder. Mode 'D' reads by date and 'Z' by Z; the
    // tests show any other letter reading by COO.
    int range(const char* first, const char* last, char mode, const char* output, const char* reference = "",
              char* progress = nullptr) {
        return clsZavroInterface.dwGenerateMFDbinFile(first, last, mode, nullptr, reference, output, "./", progress,
                                                      0, nullptr, nullptr);
    }
};

struct HeaderCase {
    const char* name;
    const char* model;
    char mode;
    const char* first;
    const char* last;
    const char* code;
    const char* firstExtension;
    const char* furtherExtension;
    std::string header;
};

TEST_F(JournalRange, EachReadingIsWrittenAfterItsHeaderWithoutContinuationMarks) {
    // Second-generation extensions are 0011/0013 by date and 0001/0003 otherwise; third-generation
    // ones are 0031/0033 and 0011/0013, with no library header. Z limits are right-aligned in four
    // characters ("  12") and COO limits in six ("   100").
    const HeaderCase cases[] = {
        {"by date", "QR-P31 GXII", 'D', "01032012", "05032012", "0942", "0011", "0013",
         "MFD000DATA0103201205032012"},
        {"by Z", "QR-P31 GXII", 'Z', "12", "15", "0943", "0001", "0003", "MFD000RZ  12  15"},
        {"by COO", "QR-P31 GXII", 'X', "100", "250", "0940", "0001", "0003", "MFD000COO   100   250"},
        {"any other letter by COO", "QR-P31 GXII", 'Q', "1", "2", "0940", "0001", "0003",
         "MFD000COO     1     2"},
        {"third generation by date", "QR-P31 GXIII", 'D', "01032012", "05032012", "0942", "0031", "0033", ""},
        {"third generation by Z", "QR-P31 GXIII", 'Z', "12", "15", "0943", "0011", "0013", ""},
        {"third generation by COO", "QR-P31 GXIII", 'X', "100", "250", "0940", "0011", "0013", ""},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        useModel(c.model, c.model == std::string("QR-P31 GXIII") ? "310" : "297");
        // Zero, ESC and 0xFF show that part data is written raw. The literal is split so "B" is
        // not read as part of the \xff escape.
        const std::string binary("A\x00\x1b\xff" "B", 5);
        scriptReading(c.code, c.firstExtension, c.furtherExtension, readingPart("first" + binary, true),
                      {readingPart(MARK + "second", true), readingPart("third" + MARK, false)});
        ASSERT_EQ(range(c.first, c.last, c.mode, "range.bin"), 0);
        // "second" loses the mark it opened with, while the mark after "third" stays.
        EXPECT_EQ(readFile("range.bin"), c.header + "first" + binary + "second" + "third" + MARK);
    }
}

TEST_F(JournalRange, APrintersOwnHeaderTakesThePlaceOfTheLibrarys) {
    // Because the part begins with "MFD", no library header is written ahead of it.
    scriptReading("0943", "0001", "0003", readingPart("MFD002RZ00120015rest", false), {});
    ASSERT_EQ(range("12", "15", 'Z', "own.bin"), 0);
    EXPECT_EQ(readFile("own.bin"), "MFD002RZ00120015rest");
}

// With a reference date, the COO reading goes out as 0941. The date travels as field 4 of the
// frame, and the header stays the plain COO one.
TEST_F(JournalRange, AReadingByCOOAfterAnOverflowCarriesTheReferenceDate) {
    scriptReading("0941", "0001", "0003", readingPart("doc", false), {});
    ASSERT_EQ(range("100", "250", 'X', "referred.bin", "05032012"), 0);
    EXPECT_EQ(readFile("referred.bin"), "MFD000COO   100   250doc");
    const std::vector<zavrotest::ReceivedFrame> frames = printer.frames();
    bool sent = false;
    for (const zavrotest::ReceivedFrame& f : frames)
        if (f.commandCode() == "0941") sent = f.fields.size() > 4 && f.fields[4] == "05032012";
    EXPECT_TRUE(sent);
}

// The file holds only the first part. The reading stops after ten further requests, each answered
// empty while still saying more follows.
TEST_F(JournalRange, TenEmptyPartsEndTheReadingWhileThePrinterSaysMore) {
    scriptReading("0940", "0001", "0003", readingPart("doc", true), {readingPart("", true)});
    ASSERT_EQ(range("100", "250", 'X', "empty.bin"), 0);
    EXPECT_EQ(readFile("empty.bin"), "MFD000COO   100   250doc");
    EXPECT_EQ(framesOf("0940", "0003"), 10u);
}

// 0x0915 on the first part still returns 0. Generation 2 writes its header alone; generation 3,
// having no header, leaves an existing empty file.
TEST_F(JournalRange, AReadingByDateOutsideTheMemoryGivesTheHeaderAlone) {
    printer.script("0942", "0011", reply({}, 0x0915));
    ASSERT_EQ(range("01032012", "05032012", 'D', "outside.bin"), 0);
    EXPECT_EQ(readFile("outside.bin"), "MFD000DATA0103201205032012");

    useModel("QR-P31 GXIII", "310");
    printer.script("0942", "0031", reply({}, 0x0915));
    ASSERT_EQ(range("01032012", "05032012", 'D', "outside3.bin"), 0);
    EXPECT_TRUE(fileExists("outside3.bin"));
    EXPECT_EQ(readFile("outside3.bin"), "");
}

// The earlier content stays, and the status record keeps the failing part's 0102 after its sixteen
// zero characters. When the very first part fails, no file is created.
TEST_F(JournalRange, AFailedPartLeavesNoFileAndKeepsItsStatus) {
    zavrotest::writeFile("failed.bin", "earlier range");
    scriptReading("0940", "0001", "0003", readingPart("doc", true), {reply({}, 0x0102)});
    EXPECT_EQ(range("100", "250", 'X', "failed.bin"), 1);
    EXPECT_EQ(readFile("failed.bin"), "earlier range");
    EXPECT_EQ(statusRecord(), "0000000000000000" "0102");

    scriptReading("0940", "0001", "0003", reply({}, 0x0102), {});
    EXPECT_EQ(range("100", "250", 'X', "first.bin"), 1);
    EXPECT_FALSE(fileExists("first.bin"));
}

// Over-long limits return 1 before any frame is sent. Date limits give 0201 for the first and 0202
// for the last; the long Z first gives 0c01 and the long COO last 0c02.
TEST_F(JournalRange, RangeTextsOverEightCharactersAreRefusedWithTheirCodes) {
    struct Case {
        char mode;
        const char* first;
        const char* last;
        const char* validation;
    };
    const Case cases[] = {
        {'D', "010320120", "05032012", "0201"},
        {'D', "01032012", "050320120", "0202"},
        {'Z', "123456789", "15", "0c01"},
        {'X', "1", "123456789", "0c02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first + std::string(" ") + c.last);
        // Clearing the log lets each case check on its own that no frame went out.
        printer.clearLog();
        EXPECT_EQ(range(c.first, c.last, c.mode, "long.bin"), 1);
        EXPECT_EQ(statusRecord().substr(0, 4), c.validation);
        EXPECT_FALSE(fileExists("long.bin"));
        EXPECT_TRUE(printer.frames().empty()) << "nothing sent";
    }
}

TEST_F(JournalRange, TheProgressCountsPartsAgainstTheHeadersCOORange) {
    useModel("QR-P31 GXIII", "310");
    // A reading header: the COO range at bytes 70 to 76 and 77 to 83.
    const std::string header = std::string(69, 'h') + "0000010" + "0000020" + std::string(25, 'h');
    scriptReading("0940", "0011", "0013", readingPart(header, true),
                  {readingPart("doc1", true), readingPart(MARK + "more of doc1", true), readingPart("doc2", false)});
    char progress[PROGRESS_TEXT_SIZE] = "";
    ASSERT_EQ(range("10", "20", 'X', "progress.bin", "", progress), 0);
    EXPECT_STREQ(progress, "1900") << "two documents of the range of 10";
}

}  // namespace
