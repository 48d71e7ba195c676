// The setup operations that no export reaches, over the emulated printer:
// the signature key and the fiscalization with their outputs, the command
// lines with an answer as text, and the caches a change makes stale.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "interface_fixture.h"

namespace {

using namespace interfacetest;
using zavrotest::fileExists;
using zavrotest::writeFile;

// Frames are shown as text so expectations can be plain strings. A frame with no text fields shows
// as "0505 0000", and one with a single empty field as "0525 0000 " with a trailing blank.
class SetupTest : public InterfaceTest {
protected:
    // The frames received, each as "code ext" and its text fields joined by "|".
    std::vector<std::string> frames() const {
        std::vector<std::string> out;
        for (const zavrotest::ReceivedFrame& frame : printer.frames()) {
            std::string text = frame.commandCode() + " " + frame.extension();
            // Fields 0 and 1 are the command code and extension already shown, so the text fields
            // start at index 2: a space before the first, "|" between the rest.
            for (size_t i = 2; i < frame.fields.size(); ++i) text += (i == 2 ? " " : "|") + frame.fields[i];
            out.push_back(text);
        }
        return out;
    }
    // The frames that are not the model's query.
    std::vector<std::string> settingFrames() const {
        std::vector<std::string> out;
        for (const std::string& frame : frames())
            if (frame.rfind(SERIALIZATION_TABLE.pszCode, 0) != 0) out.push_back(frame);
        return out;
    }
    void useModel(const std::string& model) {
        // Marking the model unread makes the next model-dependent call read the name scripted on
        // the next line.
        zavro.szModel[0] = CACHE_UNREAD;
        scriptPrinterData("ZA0101", model);
    }
};

struct Outputs {
    unsigned char a[40], b[40], c[40], d[40], e[40], f[40];
    // Each buffer is pre-filled with the marker so a test can tell written outputs from untouched
    // ones. snprintf keeps the marker within forty bytes.
    explicit Outputs(const char* fill) {
        for (unsigned char* out : {a, b, c, d, e, f}) std::snprintf(reinterpret_cast<char*>(out), 40, "%s", fill);
    }
};

// The text runs up to the first zero byte.
std::string text(const unsigned char* out) { return reinterpret_cast<const char*>(out); }

const std::string FORTY(40, 'k');

// ---------------------------------------------------------------------------
// Signature key and fiscalization

TEST_F(SetupTest, TheKeysAnswerFillsTheOutputsOnThirdGenerationBoardsOnly) {
    // The five fields are scripted once and reused for each model below.
    printer.script(SETUP_DS_KEY.pszCode, "0000", reply({FORTY, "mod", "exp", "0123456789AB", "sig"}));
    unsigned char key[] = "A1B2";
    struct Case {
        const char* model;
        bool filled;
    };
    for (const Case& c : {Case{"QR-P38 GXIII", true}, Case{"QR-P38 GXII", false}, Case{"OTHER", false}}) {
        SCOPED_TRACE(c.model);
        useModel(c.model);
        Outputs out("keep");
        ASSERT_EQ(zavro.dwSetDigitalKeyEX(key, out.a, out.b, out.c, out.d, out.e), 0);
        // Only the third-generation model fills the outputs. The first is cut to 32 of the forty
        // "k"s, the next two are right-aligned in twenty, the fourth is cut to ten and the fifth
        // right-aligned in eight.
        if (c.filled) {
            EXPECT_EQ(text(out.a), std::string(32, 'k'));
            EXPECT_EQ(text(out.b), std::string(17, ' ') + "mod");
            EXPECT_EQ(text(out.c), std::string(17, ' ') + "exp");
            EXPECT_EQ(text(out.d), "0123456789");
            EXPECT_EQ(text(out.e), std::string(5, ' ') + "sig");
        } else {
            for (const unsigned char* o : {out.a, out.b, out.c, out.d, out.e}) EXPECT_EQ(text(o), "keep");
        }
    }
    // An answer without its first field leaves them too.
    useModel("QR-P38 GXIII");
    printer.script(SETUP_DS_KEY.pszCode, "0000", reply({"", "mod", "exp", "x", "sig"}));
    Outputs out("keep");
    // An empty first field still returns 0 but fills nothing.
    ASSERT_EQ(zavro.dwSetDigitalKeyEX(key, out.a, out.b, out.c, out.d, out.e), 0);
    EXPECT_EQ(text(out.a), "keep");
}

TEST_F(SetupTest, TheConfirmationFillsSixOutputs) {
    // Six fields fill six outputs. The first is right-aligned in 32, the next two in twenty, the
    // fourth in ten, and the fifth is cut to eight ("0123456789" becomes "01234567"). The command
    // itself carries no text fields.
    printer.script(SETUP_CONFIRM_FISCALIZE.pszCode, "0000", reply({"f6", "f7", "f8", "f9", "0123456789", "f11"}));
    Outputs out("keep");
    ASSERT_EQ(zavro.dwConfirmFiscalizeEX(out.a, out.b, out.c, out.d, out.e, out.f), 0);
    EXPECT_EQ(text(out.a), std::string(30, ' ') + "f6");
    EXPECT_EQ(text(out.b), std::string(18, ' ') + "f7");
    EXPECT_EQ(text(out.c), std::string(18, ' ') + "f8");
    EXPECT_EQ(text(out.d), std::string(8, ' ') + "f9");
    EXPECT_EQ(text(out.e), "01234567");
    EXPECT_EQ(text(out.f), "     f11");
    EXPECT_EQ(frames(), (std::vector<std::string>{"0505 0000"}));
}

TEST_F(SetupTest, MissingKeysPasswordsAndOutputsAreRefusedByTheirNumber) {
    useModel("QR-P38 GXIII");
    unsigned char key[] = "A1";
    unsigned char t[] = "x";
    Outputs out("");
    struct Case {
        std::function<int()> call;
        const char* status;
    };
    // Each null argument is refused before sending, and the first status word is 0x0100 plus its
    // position, counting the key as argument 1. For example, dwSetDigitalKeyEX with its fourth
    // argument null records 0104, and dwFiscalize with its second null records 0102.
    const Case cases[] = {
        {[&] { return zavro.dwSetDigitalKeyEX(key, out.a, out.b, nullptr, out.d, out.e); }, "01040000000000000000"},
        {[&] { return zavro.dwConfirmFiscalizeEX(out.a, out.b, out.c, out.d, out.e, nullptr); },
         "01060000000000000000"},
        {[&] { return zavro.dwFiscalizeEX(t, t, t, nullptr, t, t); }, "01040000000000000000"},
        {[&] { return zavro.dwFiscalize(t, nullptr, t, t, t, t); }, "01020000000000000000"},
        {[&] { return zavro.dwEnableDigitalKey(nullptr); }, "01010000000000000000"},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        SCOPED_TRACE(i);
        printer.clearLog();
        EXPECT_EQ(cases[i].call(), 1);
        EXPECT_TRUE(settingFrames().empty());
        EXPECT_EQ(statusText(), cases[i].status);
    }
}

// The key is required on boards of the second and third generations only;
// on the first the command goes with an empty field.
TEST_F(SetupTest, EnablingTheKeyChecksItByTheBoardsGeneration) {
    struct Case {
        const char* model;
        int result;
        std::vector<std::string> sent;
    };
    // On GX and unknown models a null key is sent as one empty field. GXII and GXIII refuse it and
    // send nothing.
    const Case cases[] = {{"QR-P31 GX", 0, {"0525 0000 "}}, {"OTHER", 0, {"0525 0000 "}},
                          {"QR-P31 GXII", 1, {}}, {"QR-V5100 GXIII", 1, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        useModel(c.model);
        printer.clearLog();
        EXPECT_EQ(zavro.dwEnableDigitalKey(nullptr), c.result);
        EXPECT_EQ(settingFrames(), c.sent);
    }
}

TEST_F(SetupTest, FiscalizationSendsTheSameExtensionOnEveryBoard) {
    unsigned char t[6][8] = {"a", "b", "c", "d", "e", "f"};
    for (const char* model : {"QR-P38 GXIII", "QR-P38 GXII"}) {
        SCOPED_TRACE(model);
        useModel(model);
        printer.clearLog();
        EXPECT_EQ(zavro.dwFiscalizeEX(t[0], t[1], t[2], t[3], t[4], t[5]), 0);
        // Both models send extension 0000 with the six fields in argument order.
        EXPECT_EQ(settingFrames(), (std::vector<std::string>{"0503 0000 a|b|c|d|e|f"}));
    }
}

// ---------------------------------------------------------------------------
// Command lines with an answer as text

TEST_F(SetupTest, ALineGoesInThePrintersCodePageAndItsAnswerComesBackInTheHosts) {
    printer.script("0E02", "0000", reply({"\x87", "ok"}));  // c cedilla in code page 850
    unsigned char line[] = "0E02|0000|a\xE7\xE3";             // c cedilla, a tilde in Latin-1
    unsigned char answer[32] = "before|";
    // The answer's fields are appended after the existing "before|", each converted back to the
    // host's code page and followed by "|". The caller's line is left as given.
    ASSERT_EQ(zavro.dwSendFromFileEX(line, answer, sizeof answer), 0);
    EXPECT_EQ(printer.frames().back().fields.back(), "a\x87\xC6");
    EXPECT_STREQ(reinterpret_cast<char*>(line), "0E02|0000|a\xE7\xE3");
    EXPECT_EQ(text(answer), "before|\xE7|ok|");
}

TEST_F(SetupTest, TheLineAsGivenAndTheStatusRecordAsText) {
    unsigned char line[] = "0E02|0000|a\xE7";
    unsigned char status[STATUS_TEXT_SIZE + 4];
    unsigned char answer[16] = "";
    printer.script("0E02", "0000", reply({"x"}, 0x0E02, 0x1234, 0x0008));
    // Unlike dwSendFromFileEX, this form sends the text unconverted. A refusal returns 1, and the
    // status text ends with the return code 0e02 after the words 1234 and 0008.
    EXPECT_EQ(zavro.dwSendFromFileEXX(line, status, answer, sizeof answer), 1);
    EXPECT_EQ(text(status), "00000000123400080e02");
    EXPECT_EQ(printer.frames().back().fields.back(), "a\xE7");
    // The answer's fields come with a refusal too.
    EXPECT_EQ(text(answer), "x|");
    answer[0] = '\0';

    printer.script("0E02", "0000", reply({"x"}));
    EXPECT_EQ(zavro.dwSendFromFileEXX(line, status, answer, sizeof answer), 0);
    EXPECT_EQ(text(status), "00000000000000000000");
    EXPECT_EQ(text(answer), "x|");

    // An answer that does not fit: transport code 9, the text as it was.
    unsigned char small[2] = "";
    EXPECT_EQ(zavro.dwSendFromFileEXX(line, status, small, sizeof small), 1);
    EXPECT_EQ(text(status), "00000009000000000000");
    EXPECT_EQ(text(small), "");

    // A null status output is argument 2, so it is refused and recorded as 0102.
    EXPECT_EQ(zavro.dwSendFromFileEXX(line, nullptr, answer, sizeof answer), 1);
    EXPECT_EQ(statusText(), "01020000000000000000");
}

TEST_F(SetupTest, LinesWithoutAnAnswerKeepTheStatusWordsOnly) {
    unsigned char raw[] = "0A01|0000|AB";
    unsigned char bin[] = "0A01|0000|AB";
    printer.script("0A01", "0000", reply({"ignored"}, 0x0A01));
    // The refusal 0x0A01 appears only in the fifth word. The reply's field is not passed back.
    EXPECT_EQ(zavro.dwSendFromFile(raw), 1);
    EXPECT_EQ(statusText(), "0000000000000000" "0a01");
    printer.script("0A01", "0000", reply({"ignored"}));
    // The binary form turns the hex pair "AB" into the single byte 0xAB.
    EXPECT_EQ(zavro.dwSendFromFileBin(bin), 0);
    ASSERT_EQ(printer.frames().size(), 2u);
    EXPECT_EQ(printer.frames()[0].fields.back(), "AB");
    EXPECT_EQ(printer.frames()[1].fields.back(), "\xAB");
    unsigned char none[] = "no separator";
    // A line with no "|" sends no frame, returns 1 and sets the second word to 000e.
    EXPECT_EQ(zavro.dwSendFromFile(none), 1);
    EXPECT_EQ(statusText(), "0000000e000000000000");
}

// ---------------------------------------------------------------------------
// Caches

// A successful change of a cached table makes the next read ask the printer;
// a refused one leaves the cache.
TEST_F(SetupTest, ChangedTablesAreReadAgain) {
    unsigned char text[] = "05";
    int index = 0;
    struct Case {
        const char* name;
        char* cache;
        std::function<int()> change;
        const char* code;
    };
    const Case cases[] = {
        {"add payment", zavro.szPaymentTable, [&] { return zavro.dwAddPayment(false, text, text); }, "050C"},
        {"erase payment", zavro.szPaymentTable, [&] { return zavro.dwErasePayment(text); }, "050E"},
        {"add totalizer", zavro.szNonFiscalTable, [&] { return zavro.dwAddNonFiscalTotalizer(text, &index); }, "0572"},
        {"erase totalizer", zavro.szNonFiscalTable, [&] { return zavro.dwEraseNonFiscalTotalizer(text); }, "0576"},
        {"erase rate", zavro.szVatTable, [&] { return zavro.dwEraseVat(text); }, "0541"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Writing "kept" into the cache shows whether a change leaves it or marks it unread with
        // CACHE_UNREAD.
        std::snprintf(c.cache, 8, "kept");
        printer.script(c.code, "0000", reply({}, 0x0001));
        EXPECT_EQ(c.change(), 1);
        EXPECT_STREQ(c.cache, "kept");
        printer.script(c.code, "0000", reply({}));
        EXPECT_EQ(c.change(), 0);
        EXPECT_EQ(c.cache[0], CACHE_UNREAD);
    }
}

// In agent mode the other processes read the printer folder's files: a
// change of the rates or of the decimal places removes the file concerned.
TEST_F(SetupTest, AgentModeFilesOfAChangedTableAreRemoved) {
    // The folder is set directly and created relative to the working directory, so mkdir must find
    // no folder already there.
    zavro.bAgentMode = true;
    std::snprintf(zavro.szPrinterFolder, sizeof zavro.szPrinterFolder, "./ZA0101/");
    ASSERT_EQ(mkdir("ZA0101", 0755), 0);
    writeFile("ZA0101/vat_table.dat", "T01800");
    writeFile("ZA0101/decimal_places.dat", std::string("3\0\0\0" "2\0\0\0", 8));
    unsigned char rate[] = "1800";
    unsigned char quantity[] = "2";
    unsigned char price[] = "3";

    // Adding a rate removes only the rate file, and the decimals file stays.
    ASSERT_EQ(zavro.dwAddVat(rate, false), 0);
    EXPECT_FALSE(fileExists("ZA0101/vat_table.dat"));
    EXPECT_TRUE(fileExists("ZA0101/decimal_places.dat"));

    zavro.bDecimalsKnown = true;
    // Configuring decimals removes their file and clears bDecimalsKnown. The two frames carry the
    // rate, then quantity and price.
    ASSERT_EQ(zavro.dwConfigDecimalPlaces(quantity, price), 0);
    EXPECT_FALSE(fileExists("ZA0101/decimal_places.dat"));
    EXPECT_FALSE(zavro.bDecimalsKnown);
    EXPECT_EQ(frames(), (std::vector<std::string>{"0540 0000 1800", "0508 0000 2|3"}));
}

TEST_F(SetupTest, SpacingTakesOptionOneForModeOneOnly) {
    unsigned char spacing[] = "30";
    for (int mode : {1, 0, 2}) {
        printer.clearLog();
        ASSERT_EQ(zavro.dwSetSpacesBetweenLines(spacing, mode), 0);
        // Mode 1 sends extension 0001, while modes 0 and 2 both send 0000, each with the spacing
        // as the only field.
        EXPECT_EQ(frames(), std::vector<std::string>{mode == 1 ? "0750 0001 30" : "0750 0000 30"});
    }
}

}  // namespace
