// The reader's payment, VAT and non-fiscal registers: what the settings
// block reads after the initialisation of a silent replay (nothing fills
// them afterwards), the symbols of the VAT codes, the shape of the arrays
// and tables, and the lookups over table records placed by the test.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "journal/ZavroEJInterface_III.h"
#include "journal_text_helpers.h"

using namespace ejfw;
using ejtest::Chars;
using ejtest::Raw;
using ejtest::RawOf;

namespace {

using ejtest::E4;

// Checks the VAT, payment and non-fiscal register queries of CZavroEJInterface_III. Each test
// starts a fresh reader with vBeginReading, turns on the recovery mode and memory switch and turns
// off the global mirror. The queried tables live in the modules that Vats(), Payments() and
// NonFiscal() return. Tests either leave those tables as initialised or write entries into them
// directly, then set a table's wCount so the lookups see the entries. Amounts are tBinary values
// built with Raw from multiples of E4, and are read back either as formatted strings or with
// RawOf.
class JournalRegisters : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: reading begins first, and then the recovery switches decide which
        // memory the modules below belong to.
        reader->vBeginReading();
        reader->recovery_set_mode(true);
        reader->recovery_switch_memory(true);
        reader->global_memory_mirror(false);
    }

    tVatInfo Rate(uint16_t n, tVatInfoType type, bool* answered) {
        // The info starts zeroed, so fields that vats_get_rate does not fill read as zero.
        tVatInfo info{};
        *answered = reader->vats_get_rate(n, &info, type);
        return info;
    }

    // Each test gets its own reader, so the tables it fills never reach another test.
    std::unique_ptr<CZavroEJInterface_III> reader = std::make_unique<CZavroEJInterface_III>();
};

TEST_F(JournalRegisters, TheFixedVatSymbolsAfterInitialisation) {
    EXPECT_EQ(reader->vats_rate_total_number(), 0);
    const tBinary f1 = Raw(1234 * E4 / 100, 15), ns1 = Raw(5 * E4, 15);
    // Accumulator 41 feeds the daily base of F1 and accumulator 45 that of NS1. Both are 1234 * E4
    // / 100 and 5 * E4, that is 12.34 and 5.00.
    ASSERT_EQ(reader->accumulators_set_value(41, &f1), EJ_OK);
    ASSERT_EQ(reader->accumulators_set_value(45, &ns1), EJ_OK);
    struct Case {
        uint16_t n;
        tVatInfoType type;
        const char *symbol, *rate, *base;
        uint32_t situation;
    } cases[] = {
        {1, VAT_INFO_DAILY, "F1", "T00,00%", "12,34", 1}, {2, VAT_INFO_DAILY, "I1", "T00,00%", "0,00", 1},
        {3, VAT_INFO_DAILY, "N1", "T00,00%", "0,00", 1},   {4, VAT_INFO_DAILY, "FS1", "S00,00%", "0,00", 2},
        {5, VAT_INFO_DAILY, "IS1", "S00,00%", "0,00", 2},  {6, VAT_INFO_DAILY, "NS1", "S00,00%", "5,00", 2},
        {1, 0, "F1", "T00,00%", "0,00", 1},
    };
    for (const Case& c : cases) {
        bool answered = false;
        const tVatInfo info = Rate(c.n, c.type, &answered);
        ASSERT_TRUE(answered) << c.n;
        EXPECT_EQ(Chars(info.strSymbol), c.symbol) << c.n;
        EXPECT_EQ(Chars(info.strRate), c.rate) << c.n;
        EXPECT_EQ(Chars(info.strBase), c.base) << c.n;
        EXPECT_EQ(Chars(info.strTax), "0,00") << c.n;
        EXPECT_TRUE(BIN_IsZero(&info.rate));
        EXPECT_EQ(info.dwSituation, c.situation) << c.n;
        EXPECT_EQ(info.uchTributed, 0);
        EXPECT_EQ(info.uchDaily, c.type == VAT_INFO_DAILY);
        EXPECT_EQ(info.wNumber, c.n);
    }
    bool answered = true;
    // After the six fixed symbols, number 7 is past the end, and 0 is never valid.
    Rate(7, VAT_INFO_DAILY, &answered);
    EXPECT_FALSE(answered);
    Rate(0, VAT_INFO_DAILY, &answered);
    EXPECT_FALSE(answered);
}

TEST_F(JournalRegisters, ProgrammedRatesAndTheirTaxes) {
    tVatModule& vats = reader->Vats();
    // One rate in each of the first two groups, with codes 0x20 and 0x45, at 7% and 18%.
    vats.auchRateCounts[0] = 1;
    vats.auchRateCounts[1] = 1;
    vats.aRates[0] = tVatRate{0x20, Raw(7 * E4, 2)};
    vats.aRates[1] = tVatRate{0x45, Raw(18 * E4, 2)};
    tVatEntry entry{};
    entry.uchSymbol = 0x20;
    // The daily entry gives code 0x20 a base of 250.00, so its tax is 250.00 × 7% = 17,50.
    entry.base = Raw(250 * E4, 11);
    vats.aDailyEntries[0] = entry;
    vats.dailyTable.wCount = 1;
    bool answered = false;
    tVatInfo info = Rate(1, VAT_INFO_DAILY, &answered);
    ASSERT_TRUE(answered);
    EXPECT_EQ(Chars(info.strSymbol), "Ta");
    EXPECT_EQ(Chars(info.strRate), "T07,00%");
    EXPECT_EQ(Chars(info.strBase), "250,00");
    EXPECT_EQ(Chars(info.strTax), "17,50");
    EXPECT_EQ(info.uchTributed, 1);
    // Code 0x45 has no daily entry, so its base stays 0,00.
    info = Rate(2, VAT_INFO_DAILY, &answered);  // no entry for its code: base and tax 0
    EXPECT_EQ(Chars(info.strSymbol), "Sf");
    EXPECT_EQ(Chars(info.strRate), "S18,00%");
    EXPECT_EQ(Chars(info.strBase), "0,00");
    EXPECT_EQ(info.dwSituation, 2u);
    // The two programmed rates take numbers 1 and 2, which pushes the six fixed symbols to numbers
    // 3 to 8, so 9 is out of range.
    info = Rate(8, VAT_INFO_DAILY, &answered);  // the last fixed symbol after two rates
    EXPECT_EQ(Chars(info.strSymbol), "NS1");
    Rate(9, VAT_INFO_DAILY, &answered);
    EXPECT_FALSE(answered);
}

TEST_F(JournalRegisters, SymbolCodes) {
    struct Case {
        uint8_t code;
        const char* symbol;
    } cases[] = {{0x22, "Tc"}, {0x45, "Sf"}, {0x61, "FS1"}, {0x10, ""},   {0x20, "Ta"}, {0x3F, "T\x80"},
                 {0x60, "F1"}, {0x7E, "F1"}, {0x81, "IS1"}, {0xA0, "N1"}, {0xA1, "NS1"}, {0xC1, ""}};
    for (const Case& c : cases) {
        tString symbol;
        STR_InitFullWidth(&symbol);
        CZavroEJInterface_III::vats_decompress_st_symbol(c.code, &symbol);
        EXPECT_EQ(Chars(symbol), c.symbol) << std::hex << int(c.code);
    }
}

TEST_F(JournalRegisters, PaymentsAfterInitialisation) {
    EXPECT_EQ(reader->payments_types_get_number(), 0);
    // Filled with 9.00 first, so that the zero afterwards shows the call overwrote it.
    tBinary out = Raw(9 * E4, 15);
    EXPECT_EQ(reader->payments_get_daily_values(3, &out), EJ_OK);
    EXPECT_TRUE(BIN_IsZero(&out));
    for (const uint8_t type : {0, 1, 20, 21}) EXPECT_FALSE(reader->payments_types_is_ccd(type)) << int(type);
    tString description = ejtest::Text_("keep");
    // An undefined type answers false and leaves the description untouched.
    EXPECT_FALSE(reader->payments_types_get_desc(1, &description));
    EXPECT_EQ(Chars(description), "keep");
}

TEST_F(JournalRegisters, PaymentLookups) {
    tPaymentsModule& payments = reader->Payments();
    const int numbers[] = {2, 5, 9};
    for (int i = 0; i < 3; ++i)
        payments.aDailyEntries[i] = tPaymentEntry{static_cast<uint8_t>(numbers[i]), Raw((i + 1) * 100 * E4, 15)};
    payments.dailyTable.wCount = 3;
    // The type stored at index 1 answers for payment type number 2 in the queries below.
    payments.aTypes[1] = tPaymentType{"Cartao", 1};
    tBinary out;
    BIN_Init(&out, 15);
    EXPECT_EQ(reader->payments_get_daily_values(9, &out), EJ_OK);
    EXPECT_EQ(RawOf(out), 300 * E4);
    // Payment 6 has no entry: the call still answers EJ_OK, with zero.
    EXPECT_EQ(reader->payments_get_daily_values(6, &out), EJ_OK);
    EXPECT_TRUE(BIN_IsZero(&out));
    // An output initialised with 2 instead of 15 cannot take payment 5's 200.00.
    BIN_Init(&out, 2);
    EXPECT_EQ(reader->payments_get_daily_values(5, &out), EJ_VALUE_DOES_NOT_FIT);
    EXPECT_EQ(reader->payments_types_get_number(), 1);
    EXPECT_TRUE(reader->payments_types_is_ccd(2));
    tString description;
    STR_InitFullWidth(&description);
    EXPECT_TRUE(reader->payments_types_get_desc(2, &description));
    EXPECT_EQ(Chars(description), "Cartao");
}

TEST_F(JournalRegisters, NonFiscalRegistersAfterInitialisation) {
    for (uint8_t n = 0; n <= 21; ++n) {
        NfrDocumentInfo info{};
        info.uchRegister = n;
        // Registers 1 to 20 are in range but still undefined after initialisation, while 0 and 21
        // are out of range.
        const tError expected = (n == 0 || n == 21) ? EJ_NFR_OUT_OF_RANGE : EJ_NFR_NOT_DEFINED;
        EXPECT_EQ(reader->nfr_get_not_fiscal_doc(&info, true), expected) << int(n);
        tString name = ejtest::Text_("keep"), count = ejtest::Text_("keep");
        // Manager report 0 is refused, every other number is undefined, and the name is left as it
        // was.
        EXPECT_EQ(reader->nfr_get_gerencial_doc(n, &name, &count), n == 0 ? EJ_STORAGE_REFUSED : EJ_MANAGER_REPORT_UNDEFINED)
            << int(n);
        EXPECT_EQ(Chars(name), "keep");
    }
    // Number 200 gets the same answer, and here the null outputs are accepted.
    EXPECT_EQ(reader->nfr_get_gerencial_doc(200, nullptr, nullptr), EJ_MANAGER_REPORT_UNDEFINED);
}

TEST_F(JournalRegisters, NonFiscalRegisterLookups) {
    tNonFiscalModule& nfr = reader->NonFiscal();
    // The register asked for as 3 is found at index 2. Number 4 reads index 3, whose kind of 5 the
    // lookup below answers as not defined.
    nfr.aRegisters[2] = tNonFiscalRegister{"SANGRIA", 1};
    nfr.aRegisters[3] = tNonFiscalRegister{"NAO USADO", 5};
    nfr.aManagerReports[0] = tManagerReportRegister{"RELATORIO", 12};
    tNotFiscalEntry entry{};
    entry.uchRegister = 3;
    entry.wCount = 2;
    const tBinary first = Raw(1234 * E4 / 100), second = Raw(5 * E4), third = Raw(0);
    // Each amount is compressed into a six-byte field of the entry, the form the daily table
    // holds.
    ASSERT_EQ(BIN_Compress(entry.abFirstAmount, 6, &first, 11, 2), BIN_OK);
    ASSERT_EQ(BIN_Compress(entry.abSecondAmount, 6, &second, 11, 2), BIN_OK);
    ASSERT_EQ(BIN_Compress(entry.abThirdAmount, 6, &third, 11, 2), BIN_OK);
    nfr.aDailyEntries[0] = entry;
    nfr.dailyTable.wCount = 1;

    NfrDocumentInfo info{};
    info.uchRegister = 3;
    ASSERT_EQ(reader->nfr_get_not_fiscal_doc(&info, true), EJ_OK);
    EXPECT_EQ(Chars(info.strName), "SANGRIA");
    EXPECT_EQ(Chars(info.strNameCopy), "SANGRIA");
    EXPECT_EQ(info.dwKind, 1u);
    EXPECT_EQ(info.wCount, 2);
    EXPECT_EQ(Chars(info.strCount), "2");
    EXPECT_EQ(Chars(info.strFirstAmount), "12,34");
    EXPECT_EQ(RawOf(info.secondAmount), 5 * E4);
    // The transaction table has no entry: the register is answered with zeros.
    ASSERT_EQ(reader->nfr_get_not_fiscal_doc(&info, false), EJ_OK);
    EXPECT_EQ(Chars(info.strFirstAmount), "0,00");
    EXPECT_EQ(Chars(info.strCount), "0");
    info.uchRegister = 4;
    EXPECT_EQ(reader->nfr_get_not_fiscal_doc(&info, true), EJ_NFR_NOT_DEFINED);

    tString name, count;
    STR_InitFullWidth(&name);
    STR_InitFullWidth(&count);
    // Manager report 1 is the entry at index 0, with its count of 12 shown as text.
    EXPECT_EQ(reader->nfr_get_gerencial_doc(1, &name, &count), EJ_OK);
    EXPECT_EQ(Chars(name), "RELATORIO");
    EXPECT_EQ(Chars(count), "12");
    // The daily reset of the manager-report counts.
    reader->nfr_daily_reset();
    EXPECT_EQ(reader->nfr_get_gerencial_doc(1, nullptr, &count), EJ_OK);
    EXPECT_EQ(Chars(count), "0");
}

TEST_F(JournalRegisters, ArraysAndTablesAsInitialised) {
    const tNonFiscalModule& nfr = reader->NonFiscal();
    // These sizes and depths are what the initialisation lays out, for example 20 non-fiscal
    // registers kept two deep and 200 items kept three deep.
    EXPECT_EQ(nfr.registers.wRecordCount, 20);
    EXPECT_EQ(nfr.registers.wLogDepth, 2);
    EXPECT_EQ(nfr.managerReports.wRecordSize, 18);
    EXPECT_EQ(nfr.items.wRecordCount, 200);
    EXPECT_EQ(nfr.items.wLogDepth, 3);
    EXPECT_EQ(nfr.aItems[199].abTail[0], 5);
    EXPECT_EQ(nfr.dailyTable.wRecordSize, 21);
    EXPECT_EQ(nfr.dailyTable.wCount, 0);
    const tPaymentsModule& payments = reader->Payments();
    EXPECT_EQ(payments.dailyTable.uchFlags, EDB_SORTED);
    EXPECT_EQ(payments.transactionTable.uchFlags, 0);
    EXPECT_EQ(payments.ccd.wRecordCount, 30);
    EXPECT_EQ(payments.types.wLogDepth, 0);
    const tVatModule& vats = reader->Vats();
    EXPECT_EQ(vats.rates.wRecordCount, 18);
    EXPECT_EQ(vats.dailyTable.wCapacity, 30);
    EXPECT_EQ(vats.transactionTable.wRecordSize, 69);
    // Everything above is the mirror's; the live modules were not initialised.
    EXPECT_EQ(reader->LiveMemory().nonFiscal.registers.wRecordCount, 0);
}

}  // namespace
