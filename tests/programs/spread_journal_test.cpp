// A fiscal day through the built shared library, loaded as a point-of-sale
// program loads it, with the segmented journal download switched on: the X
// report that opens the day starts "<printer folder>/<serial>.bin", each
// document appends its journal data, a file that falls too far behind is set
// aside at the next X report, and a credit/debit slip is read again at its
// COO. Every file is compared byte for byte with one built here from the
// parts the emulated printer was scripted to send. Switched off, the day
// leaves no file and sends the same frames as a day without the switch.
#include <cstdio>
#include <string>
#include <vector>

#include "link/PrinterCommands.h"
#include "printer_emulator.h"
#include "segmented_journal.h"
#include "shared_library_fixture.h"
#include "test_files.h"
#include "zavrofiscal.h"

namespace {

using namespace zavrocmd;
using zavrotest::fileExists;
using zavrotest::readFile;
using zavrotest::ReplySpec;
using zavrotest::writeFile;

using zavrotest::readingHeader;

constexpr char SERIAL[] = "ZA0109BR000000001234";
// The file named by the serial number in the printer folder, and its name
// when set aside on the journal's date.
const std::string SEGMENTED = zavrotest::segmentedStem(SERIAL) + ".bin";
const std::string SET_ASIDE = zavrotest::segmentedStem(SERIAL) + "_20240315_ERROR.ERR";
// The continuation mark of a reading's further parts.
const std::string MARK = "\xFF\xFF";

ReplySpec answer(std::vector<std::string> data = {}) {
    ReplySpec reply;
    reply.data = std::move(data);
    return reply;
}

// Journal bytes of a document, with bytes the line escapes and a zero byte.
std::string journal(const std::string& document) {
    return std::string("\x01\x1B\x02\x00\x1C", 5) + document + std::string("\xFF\x10\x03", 3);
}

ReplySpec part(const std::string& bytes, bool more = false) { return zavrotest::readingPart(bytes, more); }

// The fourteen counters with the COO first.
ReplySpec countersWith(int coo) {
    std::vector<std::string> fields(14, "0");
    fields[0] = std::to_string(coo);
    return answer(fields);
}

// An export of the loaded library, typed by its declaration.
#define CALL(name) function<decltype(&name)>(#name)

class SpreadJournalDay : public zavrotest::SharedLibraryTest {
protected:
    void SetUp() override {
        SharedLibraryTest::SetUp();
        enterWorkFolder();

        printer.setDefaultReply(answer());
        printer.script(SERIALIZATION_TABLE.pszCode, "*",
                       answer({SERIAL, "ECF-IF", "ZAVRO", "QR-P31 GXII", "MFD", "01.02.03", "0", "0", "0"}));
        std::vector<std::string> internal(17, "0");
        internal.push_back("250");
        printer.script(INTERNAL_DATA.pszCode, "*", answer(internal));
        printer.script(DS_KEY.pszCode, "*", answer({"K", "key"}));
        printer.script(DECIMAL_PLACES.pszCode, "*", answer({"3", "2"}));
        printer.script(VAT_TABLE.pszCode, "*", answer({"Ta", "1800", "0", "Tb", "0700", "0"}));
        printer.script(ACCUMULATORS.pszCode, "*", answer(std::vector<std::string>(21, "0")));
        printer.script(ROUND_TRUNC_MANUFACTURE.pszCode, "*", answer({"S", "N"}));
        printer.script(REAL_TIME_CLOCK.pszCode, "*", answer({"15032024", "101500"}));
        printer.script(JOURNAL_TABLE.pszCode, "*",
                       answer({"15032024", "080000", "15032024", "000000", "0", "0", "0", "0", "0", "0", "N", "N",
                               "N"}));
        ASSERT_EQ(CALL(ZAVRO_Serial_Abrir_Porta_Full_Add)(115200, const_cast<char*>(printer.devicePath().c_str())),
                  0);
    }
    void TearDown() override {
        if (handle != nullptr) CALL(ZAVRO_Serial_Fechar_Porta)();
        keepLoaded();
        SharedLibraryTest::TearDown();
    }

    // What the printer says after the next document: its COO (the counters
    // queried one after another, the last staying), the last document's type
    // and the parts of the journal readings asked for.
    void nextDocument(const std::vector<int>& coos, const std::string& type, const std::vector<ReplySpec>& parts) {
        std::vector<ReplySpec> counters;
        for (int coo : coos) counters.push_back(countersWith(coo));
        printer.scriptSequence(COUNTERS.pszCode, "*", counters);
        printer.script(LAST_DOCUMENT.pszCode, "*", answer({type, "15032024", "101530", "0"}));
        printer.scriptSequence(MFD_READING.pszCode, "*", parts);
        printer.clearLog();
    }

    // The documents of the day, through the exports.
    int reportX() { return CALL(ZAVRO_RelatorioFiscal_LeituraX)(); }
    int coupon() {
        char empty[] = "";
        char code[] = "7891234567890", description[] = "CAFE", quantity[] = "1000", unit[] = "UN";
        char price[] = "1050", tax[] = "1800", means[] = "01", amount[] = "1050";
        return CALL(ZAVRO_Fiscal_Abrir_Cupom)(empty, empty, empty, empty, 0) |
               CALL(ZAVRO_Fiscal_Vender_Item)(code, description, quantity, 3, unit, price, 2, tax, 1) |
               CALL(ZAVRO_Fiscal_Pagamento)(means, amount, 2, empty, empty) |
               CALL(ZAVRO_Fiscal_Fechar_Cupom)(false, false);
    }
    int receipt() {
        char empty[] = "", totalizer[] = "01", amount[] = "500", means[] = "01";
        return CALL(ZAVRO_NaoFiscal_Abrir_Comprovante)(empty, empty, empty, empty, 0) |
               CALL(ZAVRO_NaoFiscal_Vender_Item)(totalizer, amount, 2) |
               CALL(ZAVRO_NaoFiscal_Pagamento)(means, amount, 2, empty, empty) |
               CALL(ZAVRO_NaoFiscal_Fechar_Comprovante)(false);
    }
    int switchDownload(bool on) { return CALL(ZAVRO_Download_Segmentado_MFD)(on); }

    // The journal readings asked for: the first and the last COO of each.
    std::vector<std::string> rangesRead() const {
        std::vector<std::string> ranges;
        for (const zavrotest::ReceivedFrame& frame : printer.frames())
            if (frame.commandCode() == MFD_READING.pszCode && frame.extension() == "0002")
                ranges.push_back(frame.fields[2] + "-" + frame.fields[3]);
        return ranges;
    }
    // Every frame received: code, extension and texts.
    std::vector<std::vector<std::string>> wire() const {
        std::vector<std::vector<std::string>> frames;
        for (const zavrotest::ReceivedFrame& frame : printer.frames()) {
            std::vector<std::string> fields{frame.commandCode(), frame.extension()};
            if (frame.fields.size() > 2) fields.insert(fields.end(), frame.fields.begin() + 2, frame.fields.end());
            frames.push_back(fields);
        }
        return frames;
    }

    zavrotest::PrinterEmulator printer;
};

TEST_F(SpreadJournalDay, TheFileFollowsTheDocumentsOfTheDay) {
    ASSERT_EQ(switchDownload(true), 0);

    // The X report of COO 1234 opens the day: the file takes the header of
    // the reading of COO 0, then the report's own reading (its further part
    // without the continuation mark).
    nextDocument({1233, 1234}, "03",
                 {part(readingHeader("001", 0, 0)), part(readingHeader("001", 1234, 1234) + journal("LX 1"), true),
                  part(MARK + journal("LX 2"))});
    ASSERT_EQ(reportX(), 0);
    EXPECT_EQ(rangesRead(), (std::vector<std::string>{"0-0", "001234-001234"}));
    std::string day = journal("LX 1") + journal("LX 2");
    EXPECT_EQ(readFile(SEGMENTED), "SFD001COO001234001234" + day);

    nextDocument({1235}, "01", {part(readingHeader("001", 1235, 1235) + journal("CF"))});
    ASSERT_EQ(coupon(), 0);
    EXPECT_EQ(rangesRead(), (std::vector<std::string>{"001235-001235"}));
    day += journal("CF");
    EXPECT_EQ(readFile(SEGMENTED), "SFD001COO001234001235" + day);

    nextDocument({1236}, "24", {part(readingHeader("001", 1236, 1236) + journal("CNF"))});
    ASSERT_EQ(receipt(), 0);
    day += journal("CNF");
    EXPECT_EQ(readFile(SEGMENTED), "SFD001COO001234001236" + day);

    // Five documents on: one reading of the range.
    nextDocument({1241}, "01",
                 {part(readingHeader("001", 1237, 1241) + journal("1237-1240"), true), part(MARK + journal("1241"))});
    ASSERT_EQ(coupon(), 0);
    EXPECT_EQ(rangesRead(), (std::vector<std::string>{"001237-001241"}));
    day += journal("1237-1240") + journal("1241");
    EXPECT_EQ(readFile(SEGMENTED), "SFD001COO001234001241" + day);

    // Eleven on: the file is not continued.
    nextDocument({1252}, "01", {part(readingHeader("001", 1242, 1252) + journal("lost"))});
    ASSERT_EQ(coupon(), 0);
    EXPECT_TRUE(rangesRead().empty());
    const std::string behind = "SFD001COO001234001241" + day;
    EXPECT_EQ(readFile(SEGMENTED), behind);

    // The next X report sets it aside, keeping an earlier one, and starts anew.
    writeFile(SET_ASIDE, "an earlier day");
    nextDocument({1252, 1252, 1253}, "03",
                 {part(readingHeader("001", 0, 0)), part(readingHeader("001", 1253, 1253) + journal("LX 3"))});
    ASSERT_EQ(reportX(), 0);
    EXPECT_EQ(rangesRead(), (std::vector<std::string>{"0-0", "001253-001253"}));
    EXPECT_EQ(readFile(SET_ASIDE), behind);
    EXPECT_EQ(readFile(SET_ASIDE + ".1"), "an earlier day");
    std::string next = journal("LX 3");
    EXPECT_EQ(readFile(SEGMENTED), "SFD001COO001253001253" + next);

    // A credit/debit slip closes at COO 1254, and its new copy has no COO of
    // its own: the slip's data is read again at the same COO.
    nextDocument({1254}, "27", {part(readingHeader("001", 1254, 1254) + journal("CCD"))});
    ASSERT_EQ(CALL(ZAVRO_NaoFiscal_Fechar_CCD)(true), 0);
    next += journal("CCD");
    nextDocument({1254}, "27", {part(readingHeader("001", 1254, 1254) + journal("CCD 2a via"))});
    ASSERT_EQ(CALL(ZAVRO_NaoFiscal_Nova_Via_CCD)(), 0);
    EXPECT_EQ(rangesRead(), (std::vector<std::string>{"001254-001254"}));
    next += journal("CCD 2a via");
    EXPECT_EQ(readFile(SEGMENTED), "SFD001COO001253001254" + next);
    // The last reading stays beside the file.
    EXPECT_EQ(readFile(SEGMENTED + ".tmp"), readingHeader("001", 1254, 1254) + journal("CCD 2a via"));
}

// Readings of another version carry seven-digit COOs: a header of 23 bytes.
TEST_F(SpreadJournalDay, SevenDigitCOOsMakeA23ByteHeader) {
    ASSERT_EQ(switchDownload(true), 0);
    nextDocument({1233, 1234}, "03",
                 {part(readingHeader("002", 0, 0)), part(readingHeader("002", 1234, 1234) + journal("LX"))});
    ASSERT_EQ(reportX(), 0);
    EXPECT_EQ(readFile(SEGMENTED), "SFD002COO00012340001234" + journal("LX"));
    nextDocument({1235}, "01", {part(readingHeader("002", 1235, 1235) + journal("CF"))});
    ASSERT_EQ(coupon(), 0);
    EXPECT_EQ(readFile(SEGMENTED), "SFD002COO00012340001235" + journal("LX") + journal("CF"));
}

TEST_F(SpreadJournalDay, SwitchedOffTheDaySendsWhatADayWithoutTheSwitchSends) {
    // The frames of one day: an X report, a coupon and a non-fiscal receipt.
    auto aDay = [this] {
        std::vector<std::vector<std::string>> frames;
        auto keep = [&](int result) {
            EXPECT_EQ(result, 0);
            const std::vector<std::vector<std::string>> sent = wire();
            frames.insert(frames.end(), sent.begin(), sent.end());
        };
        nextDocument({1233, 1234}, "03", {part(readingHeader("001", 1234, 1234) + journal("LX"))});
        keep(reportX());
        nextDocument({1235}, "01", {part(readingHeader("001", 1235, 1235) + journal("CF"))});
        keep(coupon());
        nextDocument({1236}, "24", {part(readingHeader("001", 1236, 1236) + journal("CNF"))});
        keep(receipt());
        return frames;
    };
    // A first day does the first call's work and fills the library's caches.
    aDay();
    const std::vector<std::vector<std::string>> without = aDay();
    ASSERT_EQ(switchDownload(true), 0);
    ASSERT_EQ(CALL(CZAVRO_Config_Download_Segmentado_MFD)(false), 0);
    const std::vector<std::vector<std::string>> switchedOff = aDay();
    EXPECT_EQ(switchedOff, without);
    for (const std::vector<std::string>& frame : without) EXPECT_NE(frame[0], MFD_READING.pszCode);
    EXPECT_FALSE(fileExists(SEGMENTED));
    EXPECT_FALSE(fileExists(SEGMENTED + ".tmp"));
}

}  // namespace
