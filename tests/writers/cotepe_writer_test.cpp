// The Ato COTEPE writer, register by register: the fields each operation
// puts at the official positions, and the stored records, tables and open
// documents the operations complete and change.
#include <cstring>

#include "cotepe_absent_lines.h"
#include "register_file_fixture.h"

using namespace regtest;

namespace {

// Fixture of the register tests. Each test gets a writer already started; tests that loop over
// cases call startCotepe again, replacing the unique_ptr, so nothing is carried from one case to
// the next. The helpers below fill a document with fixed values so each test varies only the
// fields it checks. Positions given to field are counted from 1 and include both ends: field(e01,
// 1, 23) is the three-letter code and the 20-character serial.
class CotepeWriterTest : public RegisterFileTest {
protected:
    void SetUp() override {
        RegisterFileTest::SetUp();
        // The writer is made after the base fixture's SetUp has run; every test body and helper
        // reaches it through this member.
        writer = startCotepe();
    }

    // Additional-MF number 0 is written as a blank letter at position 24. The default version
    // "010203" comes out dotted, as "01.02.03  ".
    void setE01(const char* command, const char* version = "010203") {
        writer->vSetRegisterE01(SERIAL, 0, "ECF-IF", "ZAVRO", MODEL, version, "20230115", "101500", "1",
                                "12345678000195", command);
    }
    // Fixed counters 101 and 121 land at 47-52 and 53-58, and the gross total is 3000. The total
    // passed is 3000 - discount + increase, so discount 0 and increase 100 give the
    // "00000000003100" checked in CouponFieldsAndBuyerDocument.
    void addCoupon(long long discount, char discountType, long long increase, char increaseType, char cancelled,
                   char order, const char* name, const char* buyer) {
        writer->vAddRegisterE14(nullptr, 0, nullptr, 101, 121, "20240301", 3000, discount, discountType, increase,
                                increaseType, 3000 - discount + increase, cancelled, 0, order, name, buyer);
    }
    // Passes COO "000121" and "000101", the same two counters as addCoupon and addPayment, in the
    // order the item and payment lines use, with quantity 1000. Decimals default to '3' and '2'.
    // An item number such as "3" is written as "003".
    void addItem(const char* item, long long price, long long net, const char* description = "ARROZ TIPO 1",
                 const char* unit = "UN", bool rounding = false, char quantityDecimals = '3',
                 char priceDecimals = '2') {
        writer->vAddRegisterE15(nullptr, 0, nullptr, "000121", "000101", item, "7891000100101", description, 1000,
                                unit, price, 0, 0, net, "01T1800", 'N', nullptr, nullptr, nullptr, rounding,
                                quantityDecimals, priceDecimals);
    }
    // Unlike the coupon and item helpers, this one names the serial and model explicitly. The two
    // counters are those of addCoupon's document.
    void addPayment(const char* method, long long paid) {
        writer->vAddRegisterE21(SERIAL, 0, MODEL, 121, 101, 0, method, paid, 'N', 0);
    }
    // Ends the job as a whole ("TDM") job and returns the file.
    std::string end() { return endCotepe(*writer, 'T'); }
    // Records a test failure unless exactly one line of the code is present. It returns an empty
    // string rather than indexing an empty vector, so the field calls after it still run.
    std::string onlyRecord(const std::string& file, const char* code) {
        const auto found = recordsOf(file, code);
        EXPECT_EQ(found.size(), 1u) << code;
        return found.empty() ? std::string() : found.front();
    }

    std::unique_ptr<DOCCTP> writer;
};

// ---- E01 ----

// The fiscal memory's printer (additional-MF number 1, type, brand and model)
// names every line, whether the journal names another before it or after
// it; the journal's serial stands, as the fiscal memory gives none.
TEST_F(CotepeWriterTest, TheFiscalMemorysPrinterWinsOverTheJournalsInEitherOrder) {
    const char* const JOURNAL_MODEL = "JR-DIARIO 77";
    for (const bool journalFirst : {true, false}) {
        SCOPED_TRACE(journalFirst ? "journal first" : "fiscal memory first");
        // A fresh writer for each order, because the fiscal-memory printer set in one pass would
        // otherwise already be there in the next.
        writer = startCotepe();
        if (!journalFirst) writer->vSetFiscalMemoryPrinter(1, "ECF-IF", "ZAVRO", MODEL);
        writer->vSetPrinterData(SERIAL, 2, JOURNAL_MODEL);
        writer->vSetRegisterE01(SERIAL, 2, "ECF-MR", "OUTRA", JOURNAL_MODEL, "010203", "20230115", "101500", "1",
                                "12345678000195", "MFD");
        writer->vAddRegisterE21(SERIAL, 2, JOURNAL_MODEL, 121, 101, 0, "DINHEIRO", 3000, 'N', 0);
        writer->vSaveRegisterE21();
        if (journalFirst) writer->vSetFiscalMemoryPrinter(1, "ECF-IF", "ZAVRO", MODEL);
        const std::string file = end();
        const std::string e01 = onlyRecord(file, "E01");
        // Positions 4-51 are the 20-character serial, letter A for number 1, type "ECF-IF " (7
        // wide) and brand padded to 20. None of the journal's number 2, "ECF-MR" or "OUTRA"
        // survives.
        EXPECT_EQ(field(e01, 4, 51), std::string(SERIAL) + "A" + "ECF-IF " + "ZAVRO" + std::string(15, ' '));
        EXPECT_EQ(field(e01, 52, 71), "ZAVRO FS-700        ");
        // E02 and E14 have no data of their own here, so they are the job's lines and
        // placeholders. E21 was added with the journal's model. All three must still carry the
        // fiscal memory's letter and model.
        for (const char* code : {"E02", "E14", "E21"}) {
            SCOPED_TRACE(code);
            const auto lines = recordsOf(file, code);
            ASSERT_FALSE(lines.empty());
            for (const std::string& line : lines)
                EXPECT_EQ(field(line, 4, 44), std::string(SERIAL) + "A" + "ZAVRO FS-700        ");
        }
    }
}


// Commands given by successive E01 calls combine. One source keeps its own command, MF with MFD in
// either order becomes TDM, MFD with TDM stays TDM, and an empty command changes nothing.
// Two-letter commands are padded to three, so "MF" becomes "MF ".
TEST_F(CotepeWriterTest, GenerationCommandFollowsTheSourcesOfTheJob) {
    const struct {
        std::vector<const char*> commands;
        const char* expected;
    } cases[] = {
        {{"MF"}, "MF "}, {{"MF", "MF"}, "MF "}, {{"MF", "MFD"}, "TDM"}, {{"MFD", "MF"}, "TDM"},
        {{"MFD"}, "MFD"}, {{"RZ "}, "RZ "},    {{"MF", ""}, "MF "},    {{"MFD", "TDM"}, "TDM"},
    };
    for (const auto& c : cases) {
        writer = startCotepe();
        for (const char* command : c.commands) setE01(command);
        // Positions 113-115 hold the generation command. The failure message names the number of
        // calls and the first command.
        EXPECT_EQ(field(onlyRecord(end(), "E01"), 113, 115), c.expected) << c.commands.size() << c.commands[0];
    }
}

TEST_F(CotepeWriterTest, E01IdentificationAtItsPositions) {
    setE01("MF");
    // A second E01 call with a null serial and empty texts leaves every field of the first call in
    // place. Its version, date and time do not replace the first ones either.
    writer->vSetRegisterE01(nullptr, 1, "", "", "", "020000", "20991231", "235959", "", "", "MF");
    const std::string e01 = onlyRecord(end(), "E01");
    EXPECT_EQ(field(e01, 1, 23), std::string("E01") + SERIAL);
    EXPECT_EQ(field(e01, 24, 24), "A") << "the MF-additional number 1 is written as the letter A";
    EXPECT_EQ(field(e01, 25, 31), "ECF-IF ");
    EXPECT_EQ(field(e01, 32, 51), "ZAVRO               ");
    EXPECT_EQ(field(e01, 52, 71), "ZAVRO FS-700        ");
    EXPECT_EQ(field(e01, 72, 81), "01.02.03  ") << "the first firmware version stays";
    EXPECT_EQ(field(e01, 82, 95), "20230115101500");
    // The "1" of the call is right-aligned in three digits.
    EXPECT_EQ(field(e01, 96, 98), "001");
    EXPECT_EQ(field(e01, 99, 112), "12345678000195");
    // Positions 144-166 are not given by any argument of the call.
    EXPECT_EQ(field(e01, 144, 151), "03.01.00");
    EXPECT_EQ(field(e01, 152, 166), "AC1704 01.00.00");
}

// A version of digits only gets a dot after every two digits ("010203" becomes "01.02.03"). A
// version with dots is kept as given. Every result is padded to the 10-character field, and an
// empty version gives ten blanks.
TEST_F(CotepeWriterTest, FirmwareVersionIsDottedUnlessItHasDots) {
    const struct {
        const char* given;
        const char* written;
    } cases[] = {{"010203", "01.02.03  "}, {"01.00.02", "01.00.02  "}, {"1.2.3", "1.2.3     "}, {"", "          "}};
    for (const auto& c : cases) {
        writer = startCotepe();
        setE01("MF", c.given);
        EXPECT_EQ(field(onlyRecord(end(), "E01"), 72, 81), c.written) << c.given;
    }
}

// The range keeps the first date and first CRZ, and later calls move only its end. With 15, 16, an
// empty call and 17, the result is CRZ 15 to 17 and dates 20240301 to 20240305.
TEST_F(CotepeWriterTest, RangeKeepsItsFirstValues) {
    setE01("MF");
    writer->vSetRegisterE01Range("20240301", 15);
    writer->vSetRegisterE01Range("20240302", 16);
    // An empty date with CRZ 0 moves neither end. The final end comes from the next call.
    writer->vSetRegisterE01Range("", 0);
    writer->vSetRegisterE01Range("20240305", 17);
    EXPECT_EQ(field(onlyRecord(end(), "E01"), 116, 143), "000015000017" "20240301" "20240305");
}

// Clearing restarts only the dates. The CRZ start stays 15, the call with CRZ 0 moves no counter,
// and the end becomes 18. So the dates are 20240310 to 20240311 while the counters span 15 to 18.
TEST_F(CotepeWriterTest, RangeDatesRestartAfterClearingAndItsCountersDoNot) {
    setE01("MF");
    writer->vSetRegisterE01Range("20240301", 15);
    writer->vSetRegisterE01Range("20240305", 17);
    writer->vSetRangeOfDateE01Clear();
    writer->vSetRegisterE01Range("20240310", 0);
    writer->vSetRegisterE01Range("20240311", 18);
    EXPECT_EQ(field(onlyRecord(end(), "E01"), 116, 143), "000015000018" "20240310" "20240311");
}

// With no range call at all, both counters and both dates at 116-143 are zeros: 28 digits.
TEST_F(CotepeWriterTest, E01WithoutRangeHasZeroCountersAndDates) {
    setE01("MFD");
    EXPECT_EQ(field(onlyRecord(end(), "E01"), 116, 143), std::string(28, '0'));
}

// ---- E02 ----

TEST_F(CotepeWriterTest, E02FieldsAndGrandTotalUpdate) {
    // The state registration is given with dots. Each later call with empty texts must not blank
    // what the first call set. Only a nonzero grand total replaces the earlier one.
    writer->vSetRegisterE02(SERIAL, 0, MODEL, "12345678000195", "110.042.490.114", "PADARIA EXEMPLO LTDA",
                            "RUA DAS FLORES 100", "20230120", "090000", "000001", "000000000000150000", "");
    writer->vSetRegisterE02("", 0, "", "", "", "", "", "", "", "", "0", "");
    writer->vSetRegisterE02("", 0, "", "", "", "", "", "", "", "", "000000000000200000", "");
    const std::string e02 = onlyRecord(end(), "E02");
    EXPECT_EQ(field(e02, 4, 44), std::string(SERIAL) + " " + "ZAVRO FS-700        ");
    EXPECT_EQ(field(e02, 45, 58), "12345678000195");
    EXPECT_EQ(field(e02, 59, 72), "110042490114  ");
    EXPECT_EQ(field(e02, 73, 112), "PADARIA EXEMPLO LTDA" + std::string(20, ' '));
    EXPECT_EQ(field(e02, 113, 232), "RUA DAS FLORES 100" + std::string(102, ' '));
    EXPECT_EQ(field(e02, 233, 252), "20230120" "090000" "000001");
    EXPECT_EQ(field(e02, 253, 270), "000000000000200000") << "a zero total does not replace, a later one does";
    EXPECT_EQ(field(e02, 271, 272), "01") << "the writer's user number when the call gives none";
}

TEST_F(CotepeWriterTest, E02OfAJobWithoutUserDataHasAZeroGrandTotal) {
    EXPECT_EQ(field(onlyRecord(end(), "E02"), 253, 270), std::string(18, '0'));
}

// Each case is written twice, by the COTEPE writer (E02, 59-72) and by the PAF-ECF writer (R01,
// 113-126), on fresh writers. Both keep at most 14 characters: "AB1234567890123456" loses its
// letters and is cut to its first 14 digits. "ISENTO" stays when it has no digits, and is dropped
// when digits follow it.
TEST_F(CotepeWriterTest, StateRegistrationIsCleaned) {
    const struct {
        const char* given;
        const char* e02;
        const char* r01;  // the PAF-ECF writer keeps '.', '-' and '/' too
    } cases[] = {
        {"1234.567.890.123", "1234567890123 ", "1234567890123 "},
        {"110.042.490.114", "110042490114  ", "110042490114  "},
        {"ISENTO", "ISENTO        ", "ISENTO        "},
        {"ISENTO 12345678901", "12345678901   ", "12345678901   "},
        {"AB1234567890123456", "12345678901234", "12345678901234"},
        {"12.345-67/8", "12345678      ", "12.345-67/8   "},
        {"123.456.78", "12345678      ", "123.456.78    "},
    };
    for (const auto& c : cases) {
        writer = startCotepe();
        writer->vSetRegisterE02("", 0, "", "", c.given, "", "", "", "", "", "", "");
        // In the E02 column the punctuation is always removed.
        EXPECT_EQ(field(onlyRecord(end(), "E02"), 59, 72), c.e02) << c.given;

        auto paf = startPaf();
        paf->vSetRegisterR01(SERIAL, 0, "", "", MODEL, "", "", "", "", "", c.given, "", "", "", "", "", "", "", "",
                             "", "");
        paf->vSaveRegisterR06(nullptr, 0, nullptr, 0, 0, 0, 0, "RZ", "", "", 1);
        const auto r01 = recordsOf(endPaf(*paf), "R01");
        ASSERT_EQ(r01.size(), 1u);
        // In these cases R01 keeps the punctuation of a text that fits 14 places ("12.345-67/8",
        // "123.456.78"). It has only the digits when the text is longer: 15 and 16 characters with
        // dots.
        EXPECT_EQ(field(r01[0], 113, 126), c.r01) << c.given;
    }
}

// ---- E03 to E11 ----

TEST_F(CotepeWriterTest, E04CarriesTheWholeStateRegistration) {
    writer->vSaveRegisterE04(SERIAL, 0, MODEL, "01", "20220110", "080000", "11222333000181", "110042490114",
                             "000002", "000000000000987654");
    const std::string e04 = onlyRecord(end(), "E04");
    EXPECT_EQ(field(e04, 45, 74), "01" "20220110" "080000" "11222333000181");
    // Unlike the cleaned E02 column, E04's registration is written as given and padded to 14.
    EXPECT_EQ(field(e04, 75, 88), "110042490114  ");
    EXPECT_EQ(field(e04, 89, 112), "000002" "000000000000987654");
}

// Each save writes its line at once. Two identical calls give two identical lines, not one.
TEST_F(CotepeWriterTest, LinesWrittenAtOnceAreNotMerged) {
    writer->vSaveRegisterE07(SERIAL, 0, MODEL, "01.02.03", "20230115");
    writer->vSaveRegisterE07(SERIAL, 0, MODEL, "01.02.03", "20230115");
    const auto e07 = recordsOf(end(), "E07");
    ASSERT_EQ(e07.size(), 2u);
    EXPECT_EQ(e07[0], e07[1]);
    EXPECT_EQ(field(e07[0], 45, 62), "01.02.03  20230115");
}

TEST_F(CotepeWriterTest, E11TakesSerialAndModelFromE01) {
    writer->vSetRegisterE01("ZA019999999999999999", 0, "ECF-IF", "ZAVRO", "ZAVRO FS-900", "", "", "", "", "", "MF");
    // Printer data set after E01 does not reach E11. Its serial and model at 4-44 are those of the
    // E01 call.
    writer->vSetPrinterData("OTHER SERIAL", 0, "OTHER MODEL");
    writer->vSaveRegisterE11("000250", "000016", "000002", "000040", "000180", "000005", "000003", "000002", "000001",
                             "000004", "000000000001234567", "20240302", "180000");
    const std::string e11 = onlyRecord(end(), "E11");
    EXPECT_EQ(field(e11, 4, 44), "ZA019999999999999999 ZAVRO FS-900        ");
    // Ten six-digit counters, an 18-digit total, a date and a time, laid end to end from position
    // 45 to 136.
    EXPECT_EQ(field(e11, 45, 136), "000250000016000002000040000180000005000003000002000001000004"
                                   "000000000001234567" "20240302" "180000");
}

// ---- E12 and E13 ----

TEST_F(CotepeWriterTest, ZReductionsAreChosenByTheGenerationCommand) {
    // Four Z reductions differ in what they carry, and the command decides which lines reach the
    // file. MF and MFD keep CRZ 5 (the one with a COO). TDM keeps the E12 of CRZ 6 and the E13 of
    // CRZ 6 and 7. "RZ " writes neither register.
    const struct {
        const char* command;
        std::vector<std::string> e12Crz;
        std::vector<std::string> e13Crz;
    } cases[] = {
        {"MF", {"000005"}, {"000005"}},
        {"MFD", {"000005"}, {"000005"}},
        {"TDM", {"000006"}, {"000006", "000007"}},
        {"RZ ", {}, {}},
    };
    for (const auto& c : cases) {
        writer = startCotepe();
        setE01(c.command);
        // CRZ 5: a COO and no date of movement; 6: a date and no COO; 7: only
        // a date of movement (no serial); 8: only totalizers.
        writer->vSetRegisterE12(SERIAL, 0, MODEL, "01", "000005", "000120", "000002", "", "20240301", "220000",
                                "00000000123456", 'N');
        writer->vSetRegisterE12(SERIAL, 0, MODEL, "01", "000006", "", "000002", "20240302", "", "", "", 'N');
        writer->vSetRegisterE12("", 0, "", "", "000007", "", "", "20240303", "", "", "", 0);
        for (const char* crz : {"000005", "000006", "000007", "000008"})
            writer->vSetRegisterE13(crz, "01T1800", "0000000010000");
        // The registers are saved by explicit calls and the file is closed directly, so the E12
        // and E13 lines read back are the ones these saves write.
        writer->vSaveRegisterE01();
        writer->vSaveRegisterE02();
        writer->vSaveAllRegisterE12();
        writer->vSaveAllRegisterE13();
        writer->vCloseFile();
        const std::string file = zavrotest::readFile(CTP_FILE);
        std::vector<std::string> e12, e13;
        for (const auto& r : recordsOf(file, "E12")) e12.push_back(field(r, 47, 52));
        for (const auto& r : recordsOf(file, "E13")) e13.push_back(field(r, 47, 52));
        EXPECT_EQ(e12, c.e12Crz) << c.command;
        EXPECT_EQ(e13, c.e13Crz) << c.command;
    }
}

TEST_F(CotepeWriterTest, ZReductionCallsCompleteOneSlotAndTotalizersKeepTheirOrder) {
    setE01("TDM");
    writer->vSetRegisterE12(SERIAL, 0, MODEL, "01", "000016", "000130", "000002", "", "20240302", "220500",
                            "00000000654321", 0);
    // The same CRZ 16 again completes the first call's slot instead of adding a line. Its date
    // fills the empty first date, its empty texts leave the first call's values, and its flag 'S'
    // replaces the first call's 0.
    writer->vSetRegisterE12("", 0, "", "", "000016", "", "", "20240302", "", "", "", 'S');
    writer->vSetRegisterE13("000016", "01T1800", "0000000020000");
    writer->vSetRegisterE13("000016", "F1", "0000000003000");
    // An empty totalizer code: the check below expects only the two lines before it, so "N1" after
    // it is not written.
    writer->vSetRegisterE13("000016", "", "0000000000001");
    writer->vSetRegisterE13("000016", "N1", "0000000000500");
    const std::string file = end();
    EXPECT_EQ(field(onlyRecord(file, "E12"), 45, 101),
              "01" "000016" "000130" "000002" "20240302" "20240302" "220500" "00000000654321" "S");
    const auto e13 = recordsOf(file, "E13");
    ASSERT_EQ(e13.size(), 2u) << "an empty code ends the entries";
    // E13 carries user number, CRZ, a 7-wide totalizer code and a 13-digit value. The entries keep
    // the order of the calls.
    EXPECT_EQ(field(e13[0], 4, 72), std::string(SERIAL) + " ZAVRO FS-700        01000016" "01T1800" "0000000020000");
    EXPECT_EQ(field(e13[1], 53, 72), "F1     " "0000000003000");
}

// A flag of 0 (not '0') at position 101 comes out as a blank.
TEST_F(CotepeWriterTest, ZeroFlagOfAZReductionIsWrittenAsABlank) {
    setE01("MF");
    writer->vSetRegisterE12(SERIAL, 0, MODEL, "01", "000009", "000099", "000001", "20240301", "20240301", "220000",
                            "00000000000100", 0);
    EXPECT_EQ(field(onlyRecord(end(), "E12"), 101, 101), " ");
}

// ---- E14 ----

TEST_F(CotepeWriterTest, CouponFieldsAndBuyerDocument) {
    // Names are cut to 30 characters: 26 letters and "1234" of the second case. They are then
    // padded to 40. The buyer's document keeps only its digits, right-aligned in 14 zeros, so
    // "123.456.789-09" gives "00012345678909". An empty document gives 14 zeros, and the 24-digit
    // one gives the 14 digits shown.
    const struct {
        const char* name;
        const char* buyer;
        const char* nameField;
        const char* buyerField;
    } cases[] = {
        {"MARIA DA SILVA", "123.456.789-09", "MARIA DA SILVA", "00012345678909"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ123456789", "12.345.678/0001-95", "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234",
         "12345678000195"},
        {"", "", "", "00000000000000"},
        {"", "123456789012345678901234", "", "78901234567890"},
    };
    for (const auto& c : cases) {
        addCoupon(0, 'V', 100, 'V', 'N', 'A', c.name, c.buyer);
        writer->vSaveRegisterE14();
    }
    const auto e14 = recordsOf(end(), "E14");
    ASSERT_EQ(e14.size(), std::size(cases));
    // In order: user, the counters 101 and 121, date, gross (14), discount (13) and type, increase
    // (13) and type, total (14), cancellation letter, a 13-digit zero from addCoupon's 0 argument,
    // and the order letter.
    EXPECT_EQ(field(e14[0], 45, 137), "01" "000101" "000121" "20240301" "00000000003000" "0000000000000" "V"
                                      "0000000000100" "V" "00000000003100" "N" "0000000000000" "A");
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::string name = cases[i].nameField;
        name.resize(40, ' ');
        EXPECT_EQ(field(e14[i], 138, 177), name) << i;
        EXPECT_EQ(field(e14[i], 178, 191), cases[i].buyerField) << i;
    }
}

// The substr offsets count from 0, so 93, 107, 122 and 136 read positions 94, 108, 123 and 137. A
// zero amount makes its type 'V' whatever was given, and a nonzero amount keeps 'P'. A
// cancellation of 0 becomes 'N' and an order of 0 a blank. Voiding the coupon sets the
// cancellation letter to 'S'.
TEST_F(CotepeWriterTest, CouponLetters) {
    const struct {
        long long discount;
        char discountType;
        long long increase;
        char increaseType;
        char cancelled;
        char order;
        bool voided;
        const char* letters;  // 94, 108, 123, 137
    } cases[] = {
        {0, 'P', 0, 'P', 'N', 'D', false, "VVND"},   // zero amounts make their type 'V'
        {150, 'P', 20, 'P', 'N', 'D', false, "PPND"},
        {150, 'V', 0, 0, 0, 0, false, "VVN "},       // a zero cancellation is 'N', a zero order a blank
        {0, 'V', 0, 'V', 'N', 'A', true, "VVSA"},
    };
    for (const auto& c : cases) {
        addCoupon(c.discount, c.discountType, c.increase, c.increaseType, c.cancelled, c.order, "", "");
        if (c.voided) writer->vSetRegisterE14Void();
        writer->vSaveRegisterE14();
    }
    const auto e14 = recordsOf(end(), "E14");
    ASSERT_EQ(e14.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string& r = e14[i];
        EXPECT_EQ(r.substr(93, 1) + r.substr(107, 1) + r.substr(122, 1) + r.substr(136, 1), cases[i].letters) << i;
    }
}

TEST_F(CotepeWriterTest, CouponIsWrittenOnceAndNonFiscalDocumentOnEverySave) {
    addCoupon(0, 'V', 0, 'V', 'N', 0, "", "");
    writer->vSaveRegisterE14();
    // The second save finds no coupon: the first save wrote it, so only one E14 line results.
    writer->vSaveRegisterE14();
    writer->vAddRegisterE19(nullptr, 0, nullptr, 7, 123, "20240301", 5000, 0, 'V', 0, 'V', 5000, 'N', 0, 0, "", "");
    // E19 is written again on each save, giving two identical lines. Its first counter argument
    // (7) goes to 53-58 and the second (123) to 47-52.
    writer->vSaveRegisterE19();
    writer->vSaveRegisterE19();
    const std::string file = end();
    EXPECT_EQ(recordsOf(file, "E14").size(), 1u);
    const auto e19 = recordsOf(file, "E19");
    ASSERT_EQ(e19.size(), 2u);
    EXPECT_EQ(e19[0], e19[1]);
    EXPECT_EQ(field(e19[0], 47, 58), "000123" "000007") << "COO at 47-52, GNF at 53-58";
    EXPECT_EQ(field(e19[0], 4, 23), SERIAL) << "the printer identity stands in for a null serial";
}

// ---- E15 ----

TEST_F(CotepeWriterTest, ItemFieldsAtTheirPositions) {
    // The unit "  KG" loses its leading blanks and is written 3 wide as "KG ". Cancellation ' '
    // becomes 'N' and rounding true becomes 'A'. Quantity 2500 fills 7 digits; price, discount and
    // increase fill 8 each; the net total fills 14.
    writer->vAddRegisterE15(SERIAL, 0, MODEL, "121", "101", "3", "7891000100101", "CAFE TORRADO 500G", 2500, "  KG",
                            1599, 78901234, 300, 3999, "01T1800", ' ', nullptr, nullptr, nullptr, true, '3', '2');
    writer->vSaveRegisterE15();
    const std::string e15 = onlyRecord(end(), "E15");
    EXPECT_EQ(field(e15, 45, 61), "01" "000121" "000101" "003");
    EXPECT_EQ(field(e15, 62, 75), "7891000100101 ");
    EXPECT_EQ(field(e15, 76, 175), "CAFE TORRADO 500G" + std::string(83, ' '));
    EXPECT_EQ(field(e15, 176, 185), "0002500" "KG ");
    EXPECT_EQ(field(e15, 186, 209), "00001599" "78901234" "00000300");
    EXPECT_EQ(field(e15, 210, 230), "00000000003999" "01T1800");
    EXPECT_EQ(field(e15, 231, 267), "N" "0000000" "0000000000000" "0000000000000" "A" "3" "2");
}

// An item discount of more digits than its 8-digit field is not cut: the
// writer fails and leaves no file.
TEST_F(CotepeWriterTest, ItemAmountWiderThanItsFieldFailsTheWriter) {
    // The discount 123456789 has nine digits against an 8-digit field. The writer's error must be
    // WRITER_NUMBER_TOO_WIDE, and neither the output file nor any temporary file may remain.
    writer->vAddRegisterE15(SERIAL, 0, MODEL, "121", "101", "3", "7891000100101", "CAFE TORRADO 500G", 2500, "KG",
                            1599, 123456789, 300, 3999, "01T1800", ' ', nullptr, nullptr, nullptr, true, '3', '2');
    writer->vSaveRegisterE15();
    end();
    EXPECT_TRUE(writer->bFailed());
    EXPECT_EQ(writer->iFailure(), WRITER_NUMBER_TOO_WIDE);
    EXPECT_FALSE(zavrotest::fileExists(CTP_FILE));
    EXPECT_TRUE(temporaryFiles().empty());
}

TEST_F(CotepeWriterTest, ItemLettersAndNumberOfAnItemWithoutPrice) {
    // Price 0 makes the item number "000" though "1" is given. Decimal arguments of 0 are written
    // as '0', and rounding false as 'T'.
    addItem("1", 0, 0, "BRINDE", "UN", false, 0, 0);
    addItem("2", 500, 500, "PAO", "UN", true, '2', '3');
    writer->vSaveRegisterE15();
    const auto e15 = recordsOf(end(), "E15");
    ASSERT_EQ(e15.size(), 2u);
    EXPECT_EQ(field(e15[0], 59, 61), "000") << "an item without unit price";
    EXPECT_EQ(field(e15[0], 265, 267), "T00") << "zero decimals letters are written as '0'";
    EXPECT_EQ(field(e15[1], 59, 61), "002");
    EXPECT_EQ(field(e15[1], 265, 267), "A23");
}

// Each case is a fresh item of price 1000 numbered 1 to 7, and its steps address it by that
// number.
TEST_F(CotepeWriterTest, ItemIncreasesDiscountsAndCancellations) {
    struct Step {
        enum { Increase, Discount, Void } kind;
        long long amount;
        char letter;
        int quantity;
    };
    const struct {
        std::vector<Step> steps;
        // Case 2 shows an increase followed by a zero increase: the field returns to 0, the net to
        // 1000, and the 200 moves to the cancelled-increase field at 251-264. A second nonzero
        // increase replaces the first, so 300 gives net 1500. A zero discount undoes the discount
        // with no cancellation trace. Void 'P' with 2 and 150 writes them and nets 850, while void
        // 'S' keeps zeros and net 1000.
        const char* amounts;  // 194-223: discount, increase (8 each), net total (14)
        const char* cancelled;  // 231-264: letter, quantity, value, increase
    } cases[] = {
        {{{Step::Increase, 200, 0, 0}}, "00000000" "00000200" "00000000001200",
         "N" "0000000" "0000000000000" "0000000000000"},
        {{{Step::Increase, 200, 0, 0}, {Step::Increase, 0, 0, 0}}, "00000000" "00000000" "00000000001000",
         "N" "0000000" "0000000000000" "0000000000200"},
        {{{Step::Increase, 200, 0, 0}, {Step::Increase, 300, 0, 0}}, "00000000" "00000300" "00000000001500",
         "N" "0000000" "0000000000000" "0000000000000"},
        {{{Step::Discount, 150, 0, 0}}, "00000150" "00000000" "00000000000850",
         "N" "0000000" "0000000000000" "0000000000000"},
        {{{Step::Discount, 150, 0, 0}, {Step::Discount, 0, 0, 0}}, "00000000" "00000000" "00000000001000",
         "N" "0000000" "0000000000000" "0000000000000"},
        {{{Step::Void, 150, 'P', 2}}, "00000000" "00000000" "00000000000850",
         "P" "0000002" "0000000000150" "0000000000000"},
        {{{Step::Void, 150, 'S', 2}}, "00000000" "00000000" "00000000001000",
         "S" "0000000" "0000000000000" "0000000000000"},
    };
    int item = 0;
    for (const auto& c : cases) {
        addItem(std::to_string(++item).c_str(), 1000, 1000);
        for (const Step& s : c.steps) {
            if (s.kind == Step::Increase) writer->vSetRegisterE15Increase(s.amount, item);
            if (s.kind == Step::Discount) writer->vSetRegisterE15Discount(s.amount, item);
            if (s.kind == Step::Void) writer->vSetRegisterE15Void(s.letter, s.quantity, s.amount, item);
        }
    }
    writer->vSaveRegisterE15();
    const auto e15 = recordsOf(end(), "E15");
    ASSERT_EQ(e15.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(field(e15[i], 194, 223), cases[i].amounts) << "case " << i;
        EXPECT_EQ(field(e15[i], 231, 264), cases[i].cancelled) << "case " << i;
    }
}

// A line break inside the text becomes one blank, and a break at the start is dropped. In the
// third case the break after a blank adds no second blank; a trailing break cannot be told from
// the padding. Byte 0x7F becomes a blank and 0xC9 is kept. Each stored text is padded to 100 for
// the comparison.
TEST_F(CotepeWriterTest, DescriptionsLoseTheirLineBreaksAndTheirOwnProductionMark) {
    const struct {
        const char* given;
        const char* stored;
    } cases[] = {
        {"ABC\r\nDEF", "ABC DEF"},
        {"\r\nABC", "ABC"},
        {"ABC \nDEF\n", "ABC DEF "},
        {"BOLO CASEIRO\x7F", "BOLO CASEIRO "},
        {"\xC9" "CLAIR", "\xC9" "CLAIR"},  // an accented first letter stays as it is
    };
    int item = 0;
    for (const auto& c : cases) addItem(std::to_string(++item).c_str(), 100, 100, c.given);
    writer->vSaveRegisterE15();
    const auto e15 = recordsOf(end(), "E15");
    ASSERT_EQ(e15.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::string stored = cases[i].stored;
        stored.resize(100, ' ');
        EXPECT_EQ(field(e15[i], 76, 175), stored) << i;
    }
}

// The first save writes the three items of coupon A and the second finds none. After that, coupon
// B's items 1 and 3 are written without A's item 2, giving 3 + 2 = 5 lines.
TEST_F(CotepeWriterTest, FlushWritesOnlyTheItemsOfTheCouponBeingFlushed) {
    for (const char* item : {"1", "2", "3"}) addItem(item, 100, 100, "CUPOM A");
    writer->vSaveRegisterE15();
    writer->vSaveRegisterE15();  // nothing left
    addItem("1", 100, 100, "CUPOM B");
    addItem("3", 100, 100, "CUPOM B");
    writer->vSaveRegisterE15();
    const auto e15 = recordsOf(end(), "E15");
    ASSERT_EQ(e15.size(), 5u);
    EXPECT_EQ(field(e15[3], 59, 61) + field(e15[3], 76, 82), "001CUPOM B") << "the second coupon";
    EXPECT_EQ(field(e15[4], 59, 61) + field(e15[4], 76, 82), "003CUPOM B") << "no line of the first coupon's item 2";
}

// ---- E16 to E18 ----

TEST_F(CotepeWriterTest, OtherDocumentsAndZReductionDetails) {
    // The numeric arguments 125, 12, 3, 4 and 16 fill fields of 6, 6, 6, 4 and 6 digits, followed
    // by the two-letter kind, date and time. The E17 and E18 names are padded to 15 before their
    // 13-digit value.
    writer->vSaveRegisterE16(nullptr, 0, nullptr, 125, 12, 3, 4, 16, "RG", "20240302", "101010");
    writer->vSaveRegisterE17(SERIAL, 0, MODEL, "000016", "Sangria", "0000000001000");
    writer->vSaveRegisterE18(SERIAL, 0, MODEL, "000016", "Dinheiro", "0000000005000");
    const std::string file = end();
    EXPECT_EQ(field(onlyRecord(file, "E16"), 1, 90),
              std::string("E16") + SERIAL + " ZAVRO FS-700        01" "000125" "000012" "000003" "0004" "000016"
                                            "RG" "20240302" "101010");
    EXPECT_EQ(field(onlyRecord(file, "E17"), 45, 80), "01000016Sangria        0000000001000");
    EXPECT_EQ(field(onlyRecord(file, "E18"), 45, 80), "01000016Dinheiro       0000000005000");
}

// ---- E19 to E21 ----

TEST_F(CotepeWriterTest, NonFiscalItems) {
    writer->vAddRegisterE20(nullptr, 0, nullptr, "123", "7", "1", "Recebimento", 5000, 0, 0, 5000, 0, 0);
    writer->vAddRegisterE20(nullptr, 0, nullptr, "123", "7", "2", "Taxa de entrega", 1500, 0, 0, 1500, 'N', 0);
    writer->vAddRegisterE20(nullptr, 0, nullptr, "123", "7", "3", "Sem valor", 0, 0, 0, 0, 'N', 0);
    // Increase 250 and then 0 on item 1 leaves its increase field zero and moves 250 to the last
    // field, as E15 does. Item 2 gets discount 300, so its total is 1500 - 300 = 1200, and its
    // void letter is 'S'. Item 3, of value 0, is numbered "000".
    writer->vSetRegisterE20Increase(250, 1);
    writer->vSetRegisterE20Increase(0, 1);
    writer->vSetRegisterE20Discount(300, 2);
    writer->vSetRegisterE20Void(2);
    writer->vSaveRegisterE20();
    const auto e20 = recordsOf(end(), "E20");
    ASSERT_EQ(e20.size(), 3u);
    EXPECT_EQ(field(e20[0], 45, 142), "01" "000123" "000007" "001" "Recebimento    " "0000000005000" "0000000000000"
                                      "0000000000000" "0000000005000" "N" "0000000000250");
    EXPECT_EQ(field(e20[1], 77, 129), "0000000001500" "0000000000300" "0000000000000" "0000000001200" "S");
    EXPECT_EQ(field(e20[2], 59, 61), "000") << "an item without value";
}

// Each case adds Dinheiro 1000, Cartao 700 and Dinheiro 500, reverses an amount of Dinheiro and
// saves, so each case's three rows are separate. The amount is taken from the Dinheiro rows in
// order. 1200 takes the first fully ('S', 1000) and 200 of the second ('P'). 2000 takes both and
// drops the 500 left over. Cartao is never touched.
TEST_F(CotepeWriterTest, PaymentReversalSpreadsOverThePaymentsOfItsMethod) {
    const struct {
        long long amount;
        const char* rows;  // letter and reversed amount of each of the three rows
    } cases[] = {
        {1200, "S0000000001000" "N0000000000000" "P0000000000200"},
        {1500, "S0000000001000" "N0000000000000" "S0000000000500"},
        {2000, "S0000000001000" "N0000000000000" "S0000000000500"},  // what is left over is dropped
        {300, "P0000000000300" "N0000000000000" "N0000000000000"},
    };
    for (const auto& c : cases) {
        addPayment("Dinheiro", 1000);
        addPayment("Cartao", 700);
        addPayment("Dinheiro", 500);
        writer->vSetRegisterE21Void('P', "Dinheiro", c.amount);
        writer->vSaveRegisterE21();
    }
    const auto e21 = recordsOf(end(), "E21");
    ASSERT_EQ(e21.size(), 3 * std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::string rows;
        for (size_t r = 0; r < 3; ++r) rows += field(e21[3 * i + r], 93, 106);
        EXPECT_EQ(rows, cases[i].rows) << cases[i].amount;
    }
    EXPECT_EQ(field(e21[0], 45, 92), "01" "000121" "000101" "000000" "Dinheiro       " "0000000001000");
}

TEST_F(CotepeWriterTest, CancelledCouponClearsItsPaymentReversals) {
    addPayment("Dinheiro", 1000);
    writer->vSetRegisterE21Void('P', "Dinheiro", 400);
    // Voiding the whole coupon after a reversal puts the row back to 'N' with a zero amount.
    writer->vSetRegisterE21AllVoid();
    writer->vSaveRegisterE21();
    EXPECT_EQ(field(onlyRecord(end(), "E21"), 93, 106), "N0000000000000");
}

TEST_F(CotepeWriterTest, UserNumberOfTheOpenDocuments) {
    addCoupon(0, 'V', 0, 'V', 'N', 0, "", "");
    writer->vSaveRegisterE14();
    // The user number set between the two coupons reaches only documents added after it: the
    // second coupon and the payment get "03", the first keeps "01".
    writer->vSetUserNumber("03");
    addCoupon(0, 'V', 0, 'V', 'N', 0, "", "");
    writer->vSaveRegisterE14();
    addPayment("Dinheiro", 100);
    writer->vSaveRegisterE21();
    const std::string file = end();
    const auto e14 = recordsOf(file, "E14");
    ASSERT_EQ(e14.size(), 2u);
    EXPECT_EQ(field(e14[0], 45, 46), "01") << "never set";
    EXPECT_EQ(field(e14[1], 45, 46), "03");
    EXPECT_EQ(field(onlyRecord(file, "E21"), 45, 46), "03");
}

// Documents added but never saved are not written when the job ends. Each register then has only
// its placeholder, whose two counters at 47-58 are zero.
TEST_F(CotepeWriterTest, PendingDocumentsAreNotWrittenAtTheEndOfTheJob) {
    addCoupon(0, 'V', 0, 'V', 'N', 0, "", "");
    addItem("1", 100, 100);
    writer->vAddRegisterE19(nullptr, 0, nullptr, 7, 123, "20240301", 5000, 0, 'V', 0, 'V', 5000, 'N', 0, 0, "", "");
    writer->vAddRegisterE20(nullptr, 0, nullptr, "123", "7", "1", "Recebimento", 5000, 0, 0, 5000, 'N', 0);
    const std::string file = end();
    // Only each register's placeholder: COO and the second counter zero.
    for (const char* code : {"E14", "E15", "E19", "E20"})
        EXPECT_EQ(field(onlyRecord(file, code), 47, 58), std::string(12, '0')) << code;
}

TEST_F(CotepeWriterTest, WholeDocumentCancellationLetters) {
    // Items 1, 2 and 4: the operations stop at the first row never filled.
    for (const char* item : {"1", "2", "4"}) addItem(item, 100, 100);
    // Voiding all items marks rows 1 and 2 with 'S'. Item 4 stays 'N' because row 3 was never
    // filled, and the operation stops there.
    writer->vSetRegisterE15AllVoid();
    writer->vSaveRegisterE15();
    for (const char* item : {"1", "2"}) addItem(item, 100, 100);
    // Blanking gives these two rows a blank letter, the last two of "SSN  ".
    writer->vSetRegisterE15Blank();
    writer->vSaveRegisterE15();
    addItem("1", 100, 100);
    // Clearing drops the pending item, so the save after it writes nothing.
    writer->vSetRegisterE15Clear();
    writer->vSaveRegisterE15();  // nothing left to write
    for (const char* item : {"1", "2"})
        writer->vAddRegisterE20(nullptr, 0, nullptr, "123", "7", item, "Recebimento", 100, 0, 0, 100, 'N', 0);
    writer->vSetRegisterE20AllVoid();
    writer->vSaveRegisterE20();
    const std::string file = end();
    std::string letters;
    for (const auto& r : recordsOf(file, "E15")) letters += field(r, 231, 231);
    EXPECT_EQ(letters, "SSN  ");
    letters.clear();
    for (const auto& r : recordsOf(file, "E20")) letters += field(r, 129, 129);
    EXPECT_EQ(letters, "SS");
}

TEST_F(CotepeWriterTest, LinesGivenWholeGoToTheirRegister) {
    const std::string e07 = "E07" + std::string(SERIAL) + " " + "ZAVRO FS-700        " + "01.02.03  20230115";
    // The number passed is the register the line goes to: 7 puts the whole line under E07. Numbers
    // 22 and 0 name no register, and their text is not written.
    writer->vWriteBuffer((e07 + "\r\n").c_str(), 7);
    writer->vWriteBuffer("ignored\r\n", 22);
    writer->vWriteBuffer("ignored\r\n", 0);
    EXPECT_EQ(recordsOf(end(), "E07"), (std::vector<std::string>{e07})) << "and no placeholder beside it";
}

TEST_F(CotepeWriterTest, NewJobRecordsKeepTheCRZTables) {
    setE01("MF");
    writer->vSetRegisterE02(SERIAL, 0, MODEL, "12345678000195", "", "", "", "", "", "", "000000000000150000", "");
    writer->vSetRegisterE12(SERIAL, 0, MODEL, "01", "000009", "000099", "000001", "20240301", "20240301", "220000",
                            "00000000000100", 'N');
    addCoupon(0, 'V', 0, 'V', 'N', 0, "", "");
    // A new job. The E02 keeps only the printer (serial, blank letter, model) and has its 14-digit
    // CNPJ and its total zeroed. The E12 of CRZ 9 stored before is still written. The coupon added
    // before it is gone, so only E14's placeholder appears.
    writer->vInitializeInterface(0, 0, 1);
    setE01("MF");
    writer->vSaveRegisterE14();
    const std::string file = end();
    // The printer stays from one job to the next: the emptied E02 names it.
    EXPECT_EQ(field(onlyRecord(file, "E02"), 4, 58),
              std::string(SERIAL) + " " + (std::string(MODEL) + std::string(20, ' ')).substr(0, 20) +
                  std::string(14, '0'));
    EXPECT_EQ(field(onlyRecord(file, "E02"), 253, 270), std::string(18, '0'));
    EXPECT_EQ(field(onlyRecord(file, "E12"), 47, 52), "000009");
    EXPECT_EQ(field(onlyRecord(file, "E14"), 47, 58), std::string(12, '0')) << "only the placeholder";
}

// A control character in a text from outside (the user's name and address,
// a buyer's name, a payment method, a totalizer name) is written as a blank:
// every record stays one line of its width.
TEST_F(CotepeWriterTest, ControlCharactersInTextsAreWrittenAsBlanks) {
    // Every control character becomes one blank each, so "\r\n" gives two blanks here ("RUA A
    // 100"). E15 descriptions, by contrast, turn a CR LF pair into one blank.
    writer->vSetRegisterE02(SERIAL, 0, MODEL, "12345678000195", "", "LOJA\nUM", "RUA A\r\n100", "", "", "", "", "");
    addCoupon(0, 'V', 0, 'V', 'N', ' ', "JOAO\r\nDA SILVA", "");
    writer->vSaveRegisterE14();
    addPayment("Cart\rao", 100);
    writer->vSaveRegisterE21();
    writer->vSaveRegisterE17(SERIAL, 0, MODEL, "000016", "Sangria\t", "0000000000100");
    const std::string file = end();
    const struct {
        const char* code;
        int from;
        int to;
        std::string expected;
    } cases[] = {
        {"E02", 73, 112, "LOJA UM" + std::string(33, ' ')},
        {"E02", 113, 122, "RUA A  100"},
        {"E14", 138, 177, "JOAO  DA SILVA" + std::string(26, ' ')},
        {"E21", 65, 79, "Cart ao        "},
        {"E17", 53, 67, "Sangria        "},
    };
    for (const auto& c : cases) EXPECT_EQ(field(onlyRecord(file, c.code), c.from, c.to), c.expected) << c.code;
}

// ---- Placeholders ----

// A job without data of its own holds E01, E02 and, for every other
// register its command requires, the one line of a register without data:
// MF E03 to E13, MFD E14 to E21, TDM E03 to E21, RZ E14 to E18 and E21
// (the mode letters F, M, T and Z); another letter none. The lines name the
// printer identity, and E14 to E21 the job's user number.
TEST_F(CotepeWriterTest, PlaceholdersFollowTheModeLetter) {
    const struct {
        char mode;
        const char* command;  // null: no placeholder
    } cases[] = {{'F', "MF "}, {'M', "MFD"}, {'T', "TDM"}, {'Z', "RZ "}, {'X', nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        writer = startCotepe();
        writer->vSetUserNumber("03");
        std::vector<std::string> expected;
        // The expected placeholders are those absentlines::requiredBy gives for registers 3 to 21
        // under the command. The lines use a blank letter (additional-MF number 0) and user "03".
        // Mode 'X' expects none.
        for (int reg = 3; c.command != nullptr && reg <= 21; ++reg)
            if (absentlines::requiredBy(c.command, reg))
                expected.push_back(absentlines::absentLine(reg, SERIAL, ' ', MODEL, "03"));
        const std::vector<std::string> lines = records(endCotepe(*writer, c.mode));
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0].substr(0, 3), "E01");
        EXPECT_EQ(lines[1].substr(0, 3), "E02");
        // After E01 and E02 the file must hold exactly these placeholders, in register order and
        // nothing else.
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()), expected);
    }
}

TEST_F(CotepeWriterTest, RegisterWithALineGetsNoPlaceholder) {
    writer->vSaveRegisterE07(SERIAL, 0, MODEL, "01.02.03", "20230115");
    writer->vSaveRegisterE16(nullptr, 0, nullptr, 125, 12, 3, 4, 16, "RG", "20240302", "101010");
    // The payment is never saved, so it is not written, yet E21 gets no placeholder either. E07
    // and E16 keep only their own lines.
    addPayment("Dinheiro", 100);  // not flushed: the payment counts as the register's line
    const std::string file = end();
    EXPECT_EQ(field(onlyRecord(file, "E07"), 45, 54), "01.02.03  ");
    EXPECT_EQ(field(onlyRecord(file, "E16"), 75, 76), "RG");
    EXPECT_TRUE(recordsOf(file, "E21").empty());
    EXPECT_EQ(recordsOf(file, "E03").size(), 1u) << "E03 gets its placeholder like every register";
}

// The placeholder of a register without data: the ECF identified, numbers,
// dates and times zeros, texts and letters blank.
TEST_F(CotepeWriterTest, PlaceholdersWriteZerosAndBlanks) {
    const std::string zeros6(6, '0'), zeros8(8, '0'), zeros13(13, '0'), zeros14(14, '0');
    const std::string blanks15(15, ' '), blanks40(40, ' ');
    const struct {
        const char* code;
        std::string afterPrefix;  // positions 45 to the end
    } cases[] = {
        {"E03", "00" + zeros8 + zeros6 + zeros14 + std::string(14, ' ') + std::string(18, '0')},
        {"E09", zeros6 + zeros8 + zeros6 + " "},
        {"E12", "00" + zeros6 + zeros6 + zeros6 + zeros8 + zeros8 + zeros6 + zeros14 + " "},
        {"E14", "01" + zeros6 + zeros6 + zeros8 + zeros14 + zeros13 + "V" + zeros13 + "V" + zeros14 + " " + zeros13 +
                    " " + blanks40 + zeros14},
        {"E15", "01" + zeros6 + zeros6 + "000" + std::string(14, ' ') + std::string(100, ' ') + "0000000" + "   " +
                    "00000000" "00000000" "00000000" + zeros14 + std::string(7, ' ') + " " + "0000000" + zeros13 +
                    zeros13 + " " "0" "0"},
        {"E16", "01" + zeros6 + zeros6 + zeros6 + "0000" + zeros6 + "  " + zeros8 + zeros6},
        {"E19", "01" + zeros6 + zeros6 + zeros8 + zeros14 + zeros13 + "V" + zeros13 + "V" + zeros14 + " " + zeros13 +
                    " " + blanks40 + zeros14},
        {"E20", "01" + zeros6 + zeros6 + "000" + blanks15 + zeros13 + zeros13 + zeros13 + zeros13 + " " + zeros13},
    };
    const std::string file = endCotepe(*writer, 'T');
    for (const auto& c : cases) {
        const std::string record = onlyRecord(file, c.code);
        // Positions 4-44: the serial, a blank letter and the model padded to 20. The E14 and E19
        // placeholders carry 'V' as their two amount types, like a zero-amount coupon, and E15
        // ends with its decimal letters as '0'.
        EXPECT_EQ(field(record, 4, 44), std::string(SERIAL) + " " + MODEL + std::string(20 - strlen(MODEL), ' '))
            << c.code;
        EXPECT_EQ(record.substr(44), c.afterPrefix) << c.code;
    }
    const std::string e01 = onlyRecord(file, "E01");
    EXPECT_EQ(field(e01, 128, 143), std::string(16, '0')) << "the dates of an empty range";
}

TEST_F(CotepeWriterTest, PlaceholdersUseThePrinterIdentity) {
    // Additional-MF number 1 becomes the letter A in every "RZ " placeholder, and user "02" sits
    // at 45-46 of each.
    writer->vSetPrinterData("ZA010000000000099999", 1, "ZAVRO FS-900");
    writer->vSetUserNumber("02");
    const std::string file = endCotepe(*writer, 'Z');
    // The MF-additional number 1 is the letter A.
    const std::string identity = "ZA010000000000099999AZAVRO FS-900        ";
    for (const char* code : {"E14", "E15", "E16", "E17", "E18", "E21"}) {
        const std::string record = onlyRecord(file, code);
        EXPECT_EQ(field(record, 4, 44), identity) << code;
        EXPECT_EQ(field(record, 45, 46), "02") << code;
    }
}

}  // namespace
