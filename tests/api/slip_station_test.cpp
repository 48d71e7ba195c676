// The slip station, the authentication and the customer display through the
// exports, on the emulated slip-station printer "QR-V5100 GXII" (and on a
// model without a slip station): cheques with their amounts and lines, the
// bank layouts of "poscheque.dat", the pending slip cancelled before a
// layout, the endorsement's wait for the slip, the MICR line, and the
// display's commands. The waits run on skipped sleeps: they see their
// seconds pass at once.
#include <sys/resource.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "crypto/clock.h"
#include "document_fixture.h"

using namespace documenttest;
using namespace zavrocmd;
using zavrotest::ReplySpec;

namespace {

using Texts = std::vector<std::string>;
using Steps = std::vector<Step>;

// Bit 7 of the printer status word. While it is set, a slip operation is pending and the
// endorsement keeps waiting for the slip.
constexpr uint16_t SLIP_AWAITED = 0x0080;
// Return code for an amount that is refused before anything is sent: too large for a signed 32-bit
// value, or not plain digits.
constexpr int RETURN_CODE_FIELD_SIZE = 528;
// Return code of every slip export on a model without a slip station. That includes a model whose
// name is only one character away.
constexpr int RETURN_CODE_NO_SLIP_STATION = 775;
// Return code when no usable layout row exists, or when the printer refuses a layout record. It
// replaces the printer's own answer.
constexpr int RETURN_CODE_NO_LAYOUT = 12290;

// Codes of the slip station's and the display's commands.
bool bIsSlipOrDisplayCode(const std::string& code) {
    // Any code beginning with "EE" (slip station) or "DD" (display) matches. So do the five MICR
    // codes listed below.
    if (code.rfind("EE", 0) == 0 || code.rfind("DD", 0) == 0) return true;
    for (const char* micr : {"0705", "0721", "0722", "0724", "0725"})
        if (code == micr) return true;
    return false;
}

// Builds a status reply whose fiscal word is always NO_DOCUMENT. Only the printer status word and
// the return code vary between callers.
ReplySpec statusReply(uint16_t printerStatus, uint16_t returnCode = 0) {
    return apitest::statusWords(printerStatus, NO_DOCUMENT, returnCode);
}

class SlipStationTest : public DocumentTest {
protected:
    // The serialization reply carries model() in its fourth field, so a subclass only overrides
    // model() to run every test on another printer. Build 300 selects the newer firmware paths
    // that several tests compare against older builds.
    void SetUp() override {
        DocumentTest::SetUp();
        printer.script(SERIALIZATION_TABLE.pszCode, "0000",
                       reply({SERIAL, "ECF-IF", "ZAVRO", model(), "MFD", "01.02.03", "0", "0", "0"}));
        // The second field, 2, is the printer's decimal count. It is what cheque amounts with 3
        // decimals are cut to in the amount test below.
        printer.script(DECIMAL_PLACES.pszCode, "*", reply({"3", "2"}));
        useBuild("300");
        ASSERT_EQ(openByPath(), 0);
        // Sleeps are skipped only after openByPath has run, so every wait in the tests below sees
        // its seconds pass at once unless a test turns skipping off again.
        CLK_Set_Sleep_Skipped(true);
    }
    virtual const char* model() const { return "QR-V5100 GXII"; }

    // The slip station's and the display's frames, in order.
    Steps slipSteps() const {
        // Keeps every logged frame whose code passes bIsSlipOrDisplayCode, in sending order.
        // Status queries, for example, are dropped, so expectations list only slip and display
        // commands.
        Steps steps;
        for (const zavrotest::ReceivedFrame& frame : printer.frames())
            if (bIsSlipOrDisplayCode(frame.commandCode())) steps.push_back(stepOf(frame));
        return steps;
    }
    // The status queries answer with bit 7 set this many times, then clear.
    void slipArrivesAfter(int queries) {
        // Example: queries = 30 gives 30 replies with SLIP_AWAITED and then one clear reply, 31 in
        // all. slipArrivesAfter(0) clears the very first query.
        std::vector<ReplySpec> replies(static_cast<size_t>(queries), statusReply(SLIP_AWAITED));
        replies.push_back(statusReply(0));
        printer.scriptSequence(PRINTER_STATUS.pszCode, "0000", replies);
    }
    void slipPending(bool pending) {
        // A single scripted reply. With pending set, every status query reports the slip as still
        // awaited.
        printer.script(PRINTER_STATUS.pszCode, "0000", statusReply(pending ? SLIP_AWAITED : 0));
    }
    int chequeEX(const char* bank) {
        // Amount "12345" with 2 decimals, and the text "texto". The layout tests expect the text
        // right-aligned in its 40-character line.
        return ZAVRO_Cheque_ImprimirEX(Arg(bank), Arg("12345"), 2, Arg("Ana"), Arg("Rio"), Arg("01012025"),
                                       Arg("texto"));
    }
};

class NoSlipStationTest : public SlipStationTest {
protected:
    // The name differs from "QR-V5100 GXII" in its early characters. Every slip export is expected
    // to refuse with 775.
    const char* model() const override { return "QR-P38 GXII"; }
};

// ---- Cheques ----

TEST_F(SlipStationTest, ChequeAmountsAreWholeNumbersOfThePrinter) {
    // One amount as passed, the caller's decimal count, and the amount text expected as the second
    // field of EE10.
    struct Case {
        const char* amount;
        int decimals;
        const char* sent;  // nullptr: refused with return code 528, nothing sent
    };
    // Traces: "12345" with 3 decimals drops its last digit to fit the printer's 2, giving "1234".
    // With 2 or 0 decimals it is sent unchanged. "9" with 3 decimals becomes "0". Leading zeros
    // are dropped. 2147483647 is the largest accepted value, and one more is refused. A dot, a
    // sign or a leading blank is refused too.
    const Case cases[] = {
        {"12345", 3, "1234"},
        {"12345", 2, "12345"},
        {"12345", 0, "12345"},
        {"0012345", 3, "1234"},
        {"9", 3, "0"},
        {"2147483647", 2, "2147483647"},
        {"2147483648", 2, nullptr},
        {"21474836470", 3, nullptr},
        {"99999999999999999999", 2, nullptr},
        {"12.34", 2, nullptr},
        {"-5", 2, nullptr},
        {" 5", 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " with " + std::to_string(c.decimals));
        // The log is cleared for each case, so sent("EE10") counts only this case's cheque.
        printer.clearLog();
        const int result = ZAVRO_Cheque_Imprimir(Arg("001"), Arg(c.amount), c.decimals, Arg("Ana"), Arg("Rio"),
                                                 Arg("01012025"), Arg("dez reais"));
        if (c.sent == nullptr) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(returnCode(), RETURN_CODE_FIELD_SIZE);
            EXPECT_TRUE(slipSteps().empty());
            continue;
        }
        EXPECT_EQ(result, 0);
        ASSERT_EQ(sent("EE10"), 1u);
        EXPECT_EQ(lastStepOf("EE10").texts[1], c.sent);
    }
}

// Payee, city and date cut and converted to code page 850; the text as two
// lines of 40, the first right-aligned.
TEST_F(SlipStationTest, ChequeFieldsAndTextLines) {
    // Thirty characters fit one 40-character line. Seventy split into 40 'b' and 30 'c'.
    const std::string thirty(30, 'a');
    const std::string seventy = std::string(40, 'b') + std::string(30, 'c');
    // Payee 45 characters, cut to 40, with é converted to 0x82. City 35 cut to 30. Date 45 cut to
    // 40.
    ASSERT_EQ(ZAVRO_Cheque_Imprimir(Arg("001"), Arg("100"), 2, Arg("Jos\xe9 " + std::string(40, 'p')),
                                    Arg(std::string(35, 'r')), Arg(std::string(45, 'd')), Arg(thirty)),
              0);
    ASSERT_EQ(ZAVRO_Cheque_Imprimir(Arg("001"), Arg("100"), 2, Arg("Ana"), Arg("Rio"), Arg("hoje"), Arg(seventy)), 0);
    // Field order is bank, amount, payee, city, first text line, second text line, date. The short
    // text is padded with 10 leading blanks to 40. The full first line needs no padding, and the
    // second line is never padded.
    EXPECT_EQ(slipSteps(), (Steps{{"EE10", "0000",
                                   {"001", "100", "Jos\x82 " + std::string(35, 'p'), std::string(30, 'r'),
                                    std::string(10, ' ') + thirty, "", std::string(40, 'd')}},
                                  {"EE10", "0000",
                                   {"001", "100", "Ana", "Rio", std::string(40, 'b'), std::string(30, 'c'), "hoje"}}}));
}

// Up to build 278 a cheque needs the printer to have no document open.
TEST_F(SlipStationTest, ChequeWithADocumentOpenOnOlderFirmware) {
    struct Case {
        const char* build;
        uint16_t fiscalStatus;
        bool printed;
    };
    // Only build 278 together with an open coupon is refused. Build 279 prints even with the
    // coupon open.
    const Case cases[] = {{"278", COUPON_OPEN, false}, {"278", NO_DOCUMENT, true}, {"279", COUPON_OPEN, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("build ") + c.build + " fiscal status " + std::to_string(c.fiscalStatus));
        useBuild(c.build);
        documentOpen(c.fiscalStatus);
        printer.clearLog();
        EXPECT_EQ(ZAVRO_Cheque_Imprimir(Arg("001"), Arg("100"), 2, Arg("Ana"), Arg("Rio"), Arg("hoje"), Arg("x")),
                  c.printed ? 0 : 1);
        EXPECT_EQ(sent("EE10"), c.printed ? 1u : 0u);
        if (!c.printed) {
            // Nothing is sent to the printer in this case, so 258 is the library's own refusal.
            EXPECT_EQ(returnCode(), 258);
        }
    }
}

// A slip operation still pending (bit 7 of the printer status word) is
// cancelled before a layout record and before the slip's preparation.
TEST_F(SlipStationTest, APendingSlipIsCancelledFirst) {
    // Each pass clears the log, but the status script from the previous pass is replaced by
    // slipPending at the start of the next.
    for (bool pending : {true, false}) {
        SCOPED_TRACE(pending ? "pending" : "none pending");
        slipPending(pending);
        printer.clearLog();
        EXPECT_EQ(ZAVRO_Cheque_Configurar_Parametros1(Arg("237"), Arg("1"), Arg("2"), Arg("3"), Arg("4"), Arg(""),
                                                      Arg("6")),
                  0);
        EXPECT_EQ(ZAVRO_Cheque_Configurar_Parametros2(Arg("237"), Arg("1"), Arg("2"), Arg("3"), Arg("4"), Arg("5"),
                                                      Arg("6"), Arg("7"), Arg("8"), Arg("9")),
                  0);
        EXPECT_EQ(ZAVRO_Cheque_Preparar_Endosso(), 0);
        // EE12 cancels the pending slip operation. It carries no fields.
        const Step cancel{"EE12", "0000", {}};
        Steps want{{"EE18", "0000", {"237", "1", "2", "3", "4", "", "6"}},
                   {"EE1A", "0001", {"237", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
                   {"EE08", "0000", {}}};
        // With the slip pending, one cancel goes before each of the three commands, not just once.
        // Without one, no EE12 appears.
        if (pending) want = {cancel, want[0], cancel, want[1], cancel, want[2]};
        EXPECT_EQ(slipSteps(), want);
    }
}

// The validation word is read as kind × 256 + argument position. An empty argument gives kind 6
// and a null argument gives kind 1. Example: an empty first argument gives 6*256+1 = 1537, and a
// null fourth argument gives 260.
TEST_F(SlipStationTest, LayoutRecordsCheckTheirArguments) {
    EXPECT_EQ(ZAVRO_Cheque_Configurar_Parametros1(Arg(""), Arg("1"), Arg("2"), Arg("3"), Arg("4"), Arg("5"),
                                                  Arg("6")),
              1);
    EXPECT_EQ(clsZavroInterface.iValidationError, 6 * 256 + 1);
    EXPECT_EQ(ZAVRO_Cheque_Configurar_Parametros1(Arg("237"), Arg("1"), Arg("2"), nullptr, Arg("4"), Arg("5"),
                                                  Arg("6")),
              1);
    EXPECT_EQ(clsZavroInterface.iValidationError, 256 + 4);
    EXPECT_EQ(ZAVRO_Cheque_Configurar_Parametros2(Arg("237"), Arg("1"), Arg("2"), Arg("3"), Arg("4"), Arg("5"),
                                                  Arg("6"), Arg("7"), Arg("8"), Arg("")),
              1);
    EXPECT_EQ(clsZavroInterface.iValidationError, 6 * 256 + 10);
    // None of the three refused calls reaches the printer.
    EXPECT_TRUE(slipSteps().empty());
}

// The preparation refused on a later build selects the slip station; on
// build 243 the refusal stands.
TEST_F(SlipStationTest, ARefusedPreparationSelectsTheStationOnLaterBuilds) {
    // 0x0101 answers EE08. On build 300 the call still returns 0, because it follows up with EE01
    // extension 0001 selecting the station.
    printer.script("EE08", "0000", reply({}, 0x0101));
    EXPECT_EQ(ZAVRO_Cheque_Preparar_Endosso(), 0);
    EXPECT_EQ(slipSteps(), (Steps{{"EE08", "0000", {}}, {"EE01", "0001", {"110", "010"}}}));

    // On build 243 the same refusal is returned as is: result 1, return code 0x0101, and no EE01.
    useBuild("243");
    printer.clearLog();
    EXPECT_EQ(ZAVRO_Cheque_Preparar_Endosso(), 1);
    EXPECT_EQ(slipSteps(), (Steps{{"EE08", "0000", {}}}));
    EXPECT_EQ(returnCode(), 0x0101);
}

// ---- Cheques with the bank's layout from "poscheque.dat" ----

const char DEFAULT_ROW[] = "1,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15\n";
// Bank 237's own row. Values 5 to 7 (55, 66, 77) are two digits wide, the others three.
const char BANK_ROW[] = "237,101,102,103,104,55,66,77,108,109,110,111,112,113,114,115\n";

// Values 10 to 15 go in the first record, 1 to 9 in the second; each three
// characters wide (values 5 to 7 two), right-aligned with blanks.
const Steps DEFAULT_LAYOUT = {{"EE18", "0000", {"01", " 10", " 11", " 12", " 13", " 14", " 15"}},
                              {"EE1A", "0001", {"01", "  1", "  2", "  3", "  4", " 5", " 6", " 7", "  8", "  9"}}};
// Each record starts with "01". The values are in the same order as the row but split so that
// values 10 to 15 come first.
const Steps BANK_LAYOUT = {{"EE18", "0000", {"01", "110", "111", "112", "113", "114", "115"}},
                           {"EE1A", "0001", {"01", "101", "102", "103", "104", "55", "66", "77", "108", "109"}}};
// An empty expectation: no slip command at all, and the cheque returns 1.
const Steps NO_LAYOUT = {};

TEST_F(SlipStationTest, ChequeLayoutsFromTheFile) {
    // Bank 237 followed by 1000 blanks, then the default row's text on the same line. Neither the
    // row nor its tail, which reads like the default row, is used.
    const std::string longRow = "237," + std::string(1000, ' ') + DEFAULT_ROW;
    struct Case {
        const char* name;
        std::string file;
        const Steps& layout;
    };
    // A bank row with a zero, a four-digit value, a three-digit value 6, a non-number or only
    // fourteen values falls back to the default row. The bank's own row wins in either order.
    // Blanks, CRLF, leading zeros on the bank and values beyond the fifteenth are accepted. An
    // incomplete default row does not displace an earlier usable one.
    const Case cases[] = {
        {"no row of its own", DEFAULT_ROW, DEFAULT_LAYOUT},
        {"a value 0", std::string("237,101,102,0,104,55,66,77,108,109,110,111,112,113,114,115\n") + DEFAULT_ROW,
         DEFAULT_LAYOUT},
        {"a four-digit value", std::string("237,101,102,1003,104,55,66,77,108,109,110,111,112,113,114,115\n") +
                                   DEFAULT_ROW,
         DEFAULT_LAYOUT},
        {"value 6 of three digits",
         std::string("237,101,102,103,104,55,666,77,108,109,110,111,112,113,114,115\n") + DEFAULT_ROW,
         DEFAULT_LAYOUT},
        {"a value not a number", std::string("237,101,1a,103,104,55,66,77,108,109,110,111,112,113,114,115\n") +
                                     DEFAULT_ROW,
         DEFAULT_LAYOUT},
        {"fourteen values", std::string("237,101,102,103,104,55,66,77,108,109,110,111,112,113,114\n") + DEFAULT_ROW,
         DEFAULT_LAYOUT},
        {"own row after the default", std::string(DEFAULT_ROW) + BANK_ROW, BANK_LAYOUT},
        {"own row first", std::string(BANK_ROW) + DEFAULT_ROW, BANK_LAYOUT},
        {"blanks, line end, leading zeros and more values",
         "0237, 101 ,102,103,104,55,66,77,108,109,110,111,112,113,114,115,999,abc\r\n", BANK_LAYOUT},
        {"an incomplete default row after a usable one",
         std::string(DEFAULT_ROW) + "1,101,102,103,104,55,66,77,108,109,110,111,112,113,114\n", DEFAULT_LAYOUT},
        {"the rest of a long row", longRow, NO_LAYOUT},
        {"bank 0 and a bank that is not a number", "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15\nx1,1,2,3,4,5,6,7,8,9,10,"
                                                   "11,12,13,14,15\n",
         NO_LAYOUT},
        {"an empty file", "", NO_LAYOUT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is rewritten for each case, so no row from an earlier case remains.
        zavrotest::writeFile("poscheque.dat", c.file);
        printer.clearLog();
        const bool found = !c.layout.empty();
        EXPECT_EQ(chequeEX("237"), found ? 0 : 1);
        Steps want = c.layout;
        // The cheque itself follows the two layout records. Its bank field is "01" and its
        // 5-character text is padded with 35 blanks.
        if (found) want.push_back({"EE10", "0000", {"01", "12345", "Ana", "Rio", std::string(35, ' ') + "texto", "",
                                                    "01012025"}});
        EXPECT_EQ(slipSteps(), want);
        if (!found) {
            // The status record ends in 3002, which is 12290 in hexadecimal.
            EXPECT_EQ(statusRecord(), "00000000000000003002");
        }
    }
}

TEST_F(SlipStationTest, ChequeWithoutALayoutFile) {
    // No poscheque.dat has been written in this test. The call fails with 12290 and sends nothing.
    EXPECT_EQ(chequeEX("237"), 1);
    EXPECT_EQ(returnCode(), RETURN_CODE_NO_LAYOUT);
    EXPECT_TRUE(slipSteps().empty());
}

// A layout record the printer refuses gives 12290 in place of its answer,
// and no cheque.
TEST_F(SlipStationTest, ARefusedLayoutRecordStopsTheCheque) {
    zavrotest::writeFile("poscheque.dat", DEFAULT_ROW);
    for (const char* refused : {"EE18", "EE1A"}) {
        SCOPED_TRACE(refused);
        // Both records are reset to accepting before the refusal is scripted. Otherwise the
        // refusal from the previous pass would still stand.
        printer.script("EE18", "*", reply());
        printer.script("EE1A", "*", reply());
        printer.script(refused, "*", reply({}, 0x0101));
        printer.clearLog();
        EXPECT_EQ(chequeEX("1"), 1);
        EXPECT_EQ(returnCode(), RETURN_CODE_NO_LAYOUT);
        EXPECT_EQ(sent("EE10"), 0u);
        // The refused record is the last slip command. When EE18 is refused, EE1A is not sent
        // either.
        EXPECT_EQ(slipSteps().back().code, refused);
    }
}

// ---- Endorsement ----

struct Endorsement {
    const char* name;
    int (*call)();
    // Most forms eject with extension 0001. Only the CFG form with its upward flag uses 0000.
    const char* eject;  // the extension of the eject
};

// Each wrapper passes station mode 0. In the expected steps this gives EE01 with extension 0000.
int endorseEX() { return ZAVRO_Endosso_Estacao_ChequeEX(Arg("A"), Arg("B"), 0, Arg("LINHA")); }
int endorseOtherEX() { return ZAVRO_Cheque_Endosso_EstacaoEX(Arg("A"), Arg("B"), 0, Arg("LINHA")); }
int endorseCFGDown() { return ZAVRO_Cheque_Endosso_EstacaoCFG(Arg("A"), Arg("B"), 0, Arg("LINHA"), false); }
int endorseCFGUp() { return ZAVRO_Cheque_Endosso_EstacaoCFG(Arg("A"), Arg("B"), 0, Arg("LINHA"), true); }

const Endorsement ENDORSEMENTS[] = {{"ZAVRO_Endosso_Estacao_ChequeEX", endorseEX, "0001"},
                                    {"ZAVRO_Cheque_Endosso_EstacaoEX", endorseOtherEX, "0001"},
                                    {"ZAVRO_Cheque_Endosso_EstacaoCFG", endorseCFGDown, "0001"},
                                    {"ZAVRO_Cheque_Endosso_EstacaoCFG upward", endorseCFGUp, "0000"}};

// The slip arrives after 3 seconds (30 status queries 100 ms apart): the
// line is printed and the slip ejected, upward for the CFG form with its
// flag set.
TEST_F(SlipStationTest, TheEndorsementWaitsForTheSlip) {
    // One pass per export form, each with a fresh script of 30 awaited replies followed by a clear
    // one.
    for (const Endorsement& e : ENDORSEMENTS) {
        SCOPED_TRACE(e.name);
        slipArrivesAfter(30);
        printer.clearLog();
        // With sleeps skipped, the monotonic clock still advances by each skipped 100 ms. So 30
        // awaited queries measure 3000 ms without real waiting.
        const long long start = CLK_Monotonic_Ms();
        EXPECT_EQ(e.call(), 0);
        const long long waited = CLK_Monotonic_Ms() - start;
        EXPECT_GE(waited, 3000);
        EXPECT_LT(waited, 4000);
        // The line goes as EE02 and the eject as EE06 with the form's extension, only after the
        // slip has arrived.
        EXPECT_EQ(slipSteps(), (Steps{{"EE01", "0000", {"A", "B"}}, {"EE02", "0000", {"LINHA"}}, {"EE06", e.eject, {}}}));
        // At least the 30 awaited replies plus the clear one.
        EXPECT_GE(framesOf(PRINTER_STATUS.pszCode, "0000"), 31u);
    }
}

TEST_F(SlipStationTest, ASlipThatNeverArrivesIsCancelledAfterTenSeconds) {
    slipPending(true);
    const long long start = CLK_Monotonic_Ms();
    // Mode 1 sends EE01 with extension 0001. The CFG form's flag does not matter here, because the
    // slip never arrives and nothing is ejected.
    EXPECT_EQ(ZAVRO_Cheque_Endosso_EstacaoCFG(Arg("A"), Arg("B"), 1, Arg("LINHA"), true), 1);
    const long long waited = CLK_Monotonic_Ms() - start;
    EXPECT_GE(waited, 10000);
    EXPECT_LT(waited, 11000);
    // After 10 s the wait sends EE12 and returns 1, with no EE02 and no EE06.
    EXPECT_EQ(slipSteps(), (Steps{{"EE01", "0001", {"A", "B"}}, {"EE12", "0000", {}}}));
    // About one query per 100 ms, not a busy loop.
    EXPECT_GE(framesOf(PRINTER_STATUS.pszCode, "0000"), 90u);
    // Ten seconds at 100 ms between queries gives about 100 queries. The range 90 to 105 allows a
    // few at the edges.
    EXPECT_LE(framesOf(PRINTER_STATUS.pszCode, "0000"), 105u);
}

// The processor time the calling thread has used, in seconds.
double threadCpuSeconds() {
    // RUSAGE_THREAD is Linux-specific. It counts only the calling thread, so other threads of the
    // test process do not add to the figure.
    struct rusage usage = {};
    getrusage(RUSAGE_THREAD, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    // User time plus system time, each converted from seconds and microseconds.
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// One real wait: the calling thread sleeps between its status queries
// through the ten seconds. A thread that spun would use about as much
// processor time as wall time; one that sleeps uses a small share of it
// however loaded the machine is, so the bound is a tenth of the wall time.
TEST_F(SlipStationTest, TheRealWaitForTheSlipSleeps) {
    // Real sleeps for this test only. SetUp turns skipping back on before the next test.
    CLK_Set_Sleep_Skipped(false);
    slipPending(true);
    const auto start = std::chrono::steady_clock::now();
    const double cpuBefore = threadCpuSeconds();
    EXPECT_EQ(endorseEX(), 1);
    const double cpu = threadCpuSeconds() - cpuBefore;
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
    // Stored in the test's XML report, so the measured processor time can be seen even when the
    // check passes.
    RecordProperty("thread_cpu_microseconds", static_cast<int>(cpu * 1e6));
    EXPECT_GE(waited.count(), 10.0);
    EXPECT_LT(waited.count(), 12.0);
    // Example: a 10.1 s wait allows up to 1.01 s of processor time for the thread.
    EXPECT_LT(cpu, waited.count() / 10);
    const Steps steps = slipSteps();
    ASSERT_FALSE(steps.empty());
    // Only the last step is checked: the cancel after the wait has run out.
    EXPECT_EQ(steps.back(), (Step{"EE12", "0000", {}}));
}

// A status query the printer refuses ends the wait: 1, no line, no cancel.
TEST_F(SlipStationTest, ARefusedStatusQueryEndsTheEndorsement) {
    // The reply has bit 7 set and return code 0x0102. The refusal ends the wait instead of the set
    // bit prolonging it.
    printer.script(PRINTER_STATUS.pszCode, "0000", statusReply(SLIP_AWAITED, 0x0102));
    EXPECT_EQ(endorseEX(), 1);
    EXPECT_EQ(slipSteps(), (Steps{{"EE01", "0000", {"A", "B"}}}));
}

// A station mode other than 0 or 1: validation word 529, no slip command.
TEST_F(SlipStationTest, StationModesOtherThanZeroOrOne) {
    // The lambdas capture nothing, so they convert to plain function pointers. Modes 2 and -1 are
    // tried on all four mode-taking forms.
    const std::vector<int (*)()> calls = {
        [] { return ZAVRO_Endosso_Estacao_Cheque(Arg("A"), Arg("B"), 2); },
        [] { return ZAVRO_Cheque_Endosso_Estacao(Arg("A"), Arg("B"), -1); },
        [] { return ZAVRO_Endosso_Estacao_ChequeEX(Arg("A"), Arg("B"), 2, Arg("L")); },
        [] { return ZAVRO_Cheque_Endosso_EstacaoCFG(Arg("A"), Arg("B"), 2, Arg("L"), true); },
    };
    for (auto call : calls) {
        EXPECT_EQ(call(), 1);
        // The record starts with the validation word in four hex digits; 0x0211 is 529.
        EXPECT_EQ(statusRecord().substr(0, 4), "0211");
    }
    EXPECT_TRUE(slipSteps().empty());
    // Mode 1 on the form without a line: one EE01 with extension 0001, no wait for the slip and no
    // line.
    EXPECT_EQ(ZAVRO_Cheque_Endosso_Estacao(Arg("A"), Arg("B"), 1), 0);
    EXPECT_EQ(slipSteps(), (Steps{{"EE01", "0001", {"A", "B"}}}));
}

TEST_F(SlipStationTest, EndorsementLogLines) {
    logAt(1);
    // The first status query already reports no slip, so the CFG call prints and ejects without
    // waiting.
    slipArrivesAfter(0);
    ASSERT_EQ(ZAVRO_Cheque_Endosso_EstacaoCFG(Arg("A"), Arg("B"), 0, Arg("LINHA"), true), 0);
    ASSERT_EQ(ZAVRO_Endosso_Estacao_Cheque(Arg("A"), Arg("B"), 1), 0);
    // Each call logs its name, then its arguments as strings, with the true flag as "1", then its
    // result. The arguments line keeps the blank before the third argument's comma exactly as
    // logged.
    EXPECT_EQ(dayLogLines(),
              (std::vector<std::string>{"HLI ZAVRO_Cheque_Endosso_EstacaoCFG",
                                        "HLI {\"A\", \"B\" , \"0\", \"LINHA\", \"1\"}", "HLO {\"0\"}",
                                        "HLI ZAVRO_Endosso_Estacao_Cheque", "HLI {\"A\", \"B\" , \"1\"}",
                                        "HLO {\"0\"}"}));
}

// ---- The MICR line ----

TEST_F(SlipStationTest, TheMicrLineIsReadAgainWhileNotReady) {
    logAt(1);
    // A MICR line as the printer would return it in the first field of the 0724 reply.
    const std::string line = "<00100011<0180000015>000000000000:";
    // The first read answers 782 and the second gives the line. The call reads again instead of
    // failing.
    printer.scriptSequence("0724", "0000", {reply({}, 782), reply({line})});
    // Prefilled so the check below shows the buffer is overwritten with the line.
    char out[ZAVRO_MICR_WIDTH + 1] = "old";
    EXPECT_EQ(ZAVRO_Cheque_Ler_MICR(out), 0);
    EXPECT_EQ(std::string(out), line);
    // Start with 0721 {"1","N","N"}, two reads, then 0722 and a cancel with EE12 after a
    // successful read.
    EXPECT_EQ(slipSteps(), (Steps{{"0721", "0000", {"1", "N", "N"}},
                                  {"0724", "0000", {}},
                                  {"0724", "0000", {}},
                                  {"0722", "0000", {}},
                                  {"EE12", "0000", {}}}));
    EXPECT_EQ(dayLogLines(),
              (std::vector<std::string>{"HLI ZAVRO_Cheque_Ler_MICR", "HLO {\"0\", \"" + line + "\"}"}));
}

TEST_F(SlipStationTest, MicrFailures) {
    struct Case {
        const char* name;
        const char* build;
        std::vector<ReplySpec> startReplies;
        std::vector<ReplySpec> readReplies;
        Steps steps;
    };
    // The start command, identical in every case.
    const Steps started = {{"0721", "0000", {"1", "N", "N"}}};
    // Refused start: nothing more is sent. Not ready: the single 782 answers both reads, and the
    // call gives up after the second. In neither case are 0722 or EE12 sent, and the buffer is
    // left empty.
    const Case cases[] = {
        {"start refused on a later build", "300", {reply({}, 0x0101)}, {reply({"L"})}, started},
        {"not ready twice", "300", {reply()}, {reply({}, 782)},
         {started[0], {"0724", "0000", {}}, {"0724", "0000", {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useBuild(c.build);
        printer.scriptSequence("0721", "0000", c.startReplies);
        printer.scriptSequence("0724", "0000", c.readReplies);
        printer.clearLog();
        char out[ZAVRO_MICR_WIDTH + 1] = "old";
        EXPECT_EQ(ZAVRO_Cheque_Ler_MICR(out), 1);
        EXPECT_EQ(std::string(out), "");
        EXPECT_EQ(slipSteps(), c.steps);
    }
}

// Up to build 243 the reader is waited for in bits 6 to 4 of the printer
// status word (011), whatever the start's return code.
TEST_F(SlipStationTest, OlderFirmwareWaitsForTheMicrReader) {
    useBuild("243");
    printer.script("0721", "0000", reply({}, 0x0101));
    // 0x0010 has bits 6 to 4 as 001. 0x00B0 has them as 011, even though it also sets bit 7. So
    // the third reply ends the wait.
    printer.scriptSequence(PRINTER_STATUS.pszCode, "0000", {statusReply(0x0000), statusReply(0x0010), statusReply(0x00B0)});
    printer.script("0724", "0000", reply({"LINE"}));
    char out[ZAVRO_MICR_WIDTH + 1];
    EXPECT_EQ(ZAVRO_Cheque_Ler_MICR(out), 0);
    EXPECT_EQ(std::string(out), "LINE");
    // The build-243 start was refused with 0x0101, yet the read went ahead.
    EXPECT_EQ(framesOf(PRINTER_STATUS.pszCode, "0000"), 3u + 1u);  // the wait's three and the closing query

    // 0x0070 has bits 6 to 4 as 111, never 011. The wait runs its 10 s, fails, and sends no read.
    printer.script(PRINTER_STATUS.pszCode, "0000", statusReply(0x0070));
    printer.clearLog();
    const long long start = CLK_Monotonic_Ms();
    EXPECT_EQ(ZAVRO_Cheque_Ler_MICR(out), 1);
    EXPECT_GE(CLK_Monotonic_Ms() - start, 10000);
    EXPECT_EQ(slipSteps(), (Steps{{"0721", "0000", {"1", "N", "N"}}}));
}

// ---- Authentication ----

TEST_F(SlipStationTest, Authentication) {
    // "Autenticado à " and 60 'x' make 74 characters, cut to 50. à is converted to 0x85.
    EXPECT_EQ(ZAVRO_Autenticar_Imprimir(Arg("Autenticado \xe0 " + std::string(60, 'x'))), 0);
    EXPECT_EQ(ZAVRO_Autenticar_Reimprimir(), 0);
    EXPECT_EQ(ZAVRO_Cheque_Configurar_Moeda(Arg("Real " + std::string(20, 'r')), Arg("Reais")), 0);
    EXPECT_EQ(ZAVRO_Cheque_Imprimir_Endosso(Arg(std::string(45, 'e'))), 0);
    EXPECT_EQ(ZAVRO_Cheque_Ejetar_Endosso(), 0);
    EXPECT_EQ(ZAVRO_Cheque_Cancelar_Impressao(), 0);
    // Reprint is EE11 with extension 0001 and two empty fields. The currency's singular is cut
    // from 25 to 20 characters. The endorsement line is cut from 45 to 40.
    EXPECT_EQ(slipSteps(), (Steps{{"EE11", "0000", {"", "Autenticado \x85 " + std::string(36, 'x')}},
                                  {"EE11", "0001", {"", ""}},
                                  {"EE20", "0000", {"Real " + std::string(15, 'r'), "Reais"}},
                                  {"EE02", "0000", {std::string(40, 'e')}},
                                  {"EE06", "0001", {}},
                                  {"EE12", "0000", {}}}));
    // A null text is refused before sending, with a validation record starting "0102".
    EXPECT_EQ(ZAVRO_Autenticar_Imprimir(nullptr), 1);
    EXPECT_EQ(statusRecord().substr(0, 4), "0102");
}

// ---- The customer display ----

TEST_F(SlipStationTest, DisplayCommands) {
    // Each setting goes as its own DD20, with the argument's position as the extension (0000,
    // 0001, 0002). Here -1 and 17 are not sent, only the 5.
    EXPECT_EQ(ZAVRO_Display_Configurar(-1, 5, 17), 0);
    // Zero goes as an empty field. Cursor(12, -4, 0) below is sent with extension 0000 and the -4
    // unchanged.
    EXPECT_EQ(ZAVRO_Display_Cursor(1, 0, 3), 0);
    EXPECT_EQ(ZAVRO_Display_Configurar(0, 16, 3), 0);
    // Unlike cheque fields, display text is sent without conversion: 0xE1 arrives as is.
    EXPECT_EQ(ZAVRO_Display_Enviar_Texto(Arg("Ol\xe1")), 0);
    EXPECT_EQ(ZAVRO_Display_Apagar_Texto(1), 0);
    EXPECT_EQ(ZAVRO_Display_Inicializar(2), 0);
    EXPECT_EQ(ZAVRO_Display_Cursor(12, -4, 0), 0);
    EXPECT_EQ(slipSteps(), (Steps{{"DD20", "0001", {"5"}},
                                  {"DD10", "0001", {"", "3"}},
                                  {"DD20", "0000", {"0"}},
                                  {"DD20", "0001", {"16"}},
                                  {"DD20", "0002", {"3"}},
                                  {"DD02", "0000", {"Ol\xe1"}},
                                  {"DD03", "0001", {}},
                                  {"DD40", "0002", {}},
                                  {"DD10", "0000", {"-4", ""}}}));
}

// The first refused setting ends the call.
TEST_F(SlipStationTest, ARefusedDisplaySettingEndsTheSettings) {
    // The second setting is refused, so the third DD20 (extension 0002) is never sent. The
    // refusal's code becomes the return code.
    printer.script("DD20", "0001", reply({}, 0x0101));
    EXPECT_EQ(ZAVRO_Display_Configurar(1, 2, 3), 1);
    EXPECT_EQ(slipSteps(), (Steps{{"DD20", "0000", {"1"}}, {"DD20", "0001", {"2"}}}));
    EXPECT_EQ(returnCode(), 0x0101);
}

// ---- A model without a slip station ----

// A model whose first 8 characters differ from the slip-station model's only
// in the last one.
class NearSlipModelTest : public SlipStationTest {
protected:
    // "QR-V5101" differs from "QR-V5100" only in its eighth character. It must still be refused
    // with 775.
    const char* model() const override { return "QR-V5101 GXII"; }
};

TEST_F(NearSlipModelTest, IsRefusedLikeAnyOtherModel) {
    // Neither call sends anything: the model check fails before the command is built.
    EXPECT_EQ(ZAVRO_Autenticar_Reimprimir(), 1);
    EXPECT_EQ(returnCode(), RETURN_CODE_NO_SLIP_STATION);
    EXPECT_EQ(ZAVRO_Cheque_Cancelar_Impressao(), 1);
    EXPECT_EQ(returnCode(), RETURN_CODE_NO_SLIP_STATION);
    EXPECT_TRUE(slipSteps().empty());
}

TEST_F(NoSlipStationTest, SlipExportsRefuseWithoutSendingAndTheDisplayWorks) {
    // Only the MICR lambda captures this buffer. That capture is why the list below uses
    // std::function rather than function pointers.
    char out[ZAVRO_MICR_WIDTH + 1];
    const std::vector<std::function<int()>> calls = {
        [] { return ZAVRO_Cheque_Configurar_Moeda(Arg("Real"), Arg("Reais")); },
        [] {
            return ZAVRO_Cheque_Configurar_Parametros1(Arg("1"), Arg("1"), Arg("2"), Arg("3"), Arg("4"), Arg("5"),
                                                       Arg("6"));
        },
        [] {
            return ZAVRO_Cheque_Configurar_Parametros2(Arg("1"), Arg("1"), Arg("2"), Arg("3"), Arg("4"), Arg("5"),
                                                       Arg("6"), Arg("7"), Arg("8"), Arg("9"));
        },
        [] { return ZAVRO_Cheque_Imprimir(Arg("1"), Arg("100"), 2, Arg("A"), Arg("R"), Arg("d"), Arg("t")); },
        [] { return ZAVRO_Cheque_Preparar_Endosso(); },
        [] { return ZAVRO_Endosso_Estacao_Cheque(Arg("A"), Arg("B"), 0); },
        [] { return ZAVRO_Cheque_Endosso_Estacao(Arg("A"), Arg("B"), 0); },
        [] { return ZAVRO_Endosso_Estacao_ChequeEX(Arg("A"), Arg("B"), 0, Arg("L")); },
        [] { return ZAVRO_Cheque_Endosso_EstacaoEX(Arg("A"), Arg("B"), 0, Arg("L")); },
        [] { return ZAVRO_Cheque_Endosso_EstacaoCFG(Arg("A"), Arg("B"), 0, Arg("L"), true); },
        [] { return ZAVRO_Cheque_Imprimir_Endosso(Arg("L")); },
        [] { return ZAVRO_Cheque_Ejetar_Endosso(); },
        [] { return ZAVRO_Cheque_Cancelar_Impressao(); },
        [&out] { return ZAVRO_Cheque_Ler_MICR(out); },
        [] { return ZAVRO_Autenticar_Imprimir(Arg("A")); },
        [] { return ZAVRO_Autenticar_Reimprimir(); },
    };
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE("slip export " + std::to_string(i));
        // The state is reset before each call, so a 775 left by the previous export cannot satisfy
        // this call's check.
        clsZavroInterface.vSetInternalState(0, 0, 0, 0, 0);
        EXPECT_EQ(calls[i](), 1);
        EXPECT_EQ(returnCode(), RETURN_CODE_NO_SLIP_STATION);
    }
    // The cheque through the layout file fails at its layout step, which
    // replaces the code.
    zavrotest::writeFile("poscheque.dat", DEFAULT_ROW);
    // The layout-file cheque fails with 12290 instead of 775, and still sends nothing.
    EXPECT_EQ(chequeEX("1"), 1);
    EXPECT_EQ(returnCode(), RETURN_CODE_NO_LAYOUT);
    EXPECT_TRUE(slipSteps().empty());

    // The display commands still reach the printer on this model, with DD40 extension 0001 and the
    // text unchanged.
    EXPECT_EQ(ZAVRO_Display_Inicializar(1), 0);
    EXPECT_EQ(ZAVRO_Display_Enviar_Texto(Arg("ok")), 0);
    EXPECT_EQ(slipSteps(), (Steps{{"DD40", "0001", {}}, {"DD02", "0000", {"ok"}}}));
}

}  // namespace
