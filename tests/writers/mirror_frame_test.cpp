// The document frame of the text mirror: centred establishment lines, the
// counter line with summer time, registrations, consumer lines, free text,
// the authentication code of both generations, the printer identification
// and operator of the footers, and the hardware-block messages.
#include "mirror_fixture.h"

#include <cstring>

using namespace mirrortest;

namespace {

// These are the document's own date and time, printed in counter and footer lines. The issue line
// shows the fixture's fixed clock instead, so the two are never confused.
constexpr int DAY = 8827;                       // 02/03/2024
constexpr int TIME = 9 * 3600 + 41 * 60 + 12;  // 09:41:12

// The letters cycle through A–Z, so letters(n) is a prefix of letters(m) for any n < m. For
// example, the characters 56–59 of letters(60) are "EFGH", since 56 % 26 = 4 gives E.
std::string letters(size_t n) {
    std::string text;
    for (size_t i = 0; i < n; ++i) text += static_cast<char>('A' + i % 26);
    return text;
}

template <size_t N>
void set(char (&field)[N], const std::string& text) {
    // The field is zeroed first, so a shorter text replacing a longer preset value such as a
    // header field leaves no old bytes behind. At most N-1 characters are copied.
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// The first line that begins with the prefix.
std::string lineStarting(const std::vector<std::string>& lines, const std::string& prefix) {
    // On a miss it returns a readable placeholder, so EXPECT_EQ reports the missing prefix instead
    // of failing on an index out of range.
    for (const std::string& line : lines)
        if (line.compare(0, prefix.size(), prefix) == 0) return line;
    return "<no line starting " + prefix + ">";
}

// The line that follows the first line equal to the marker.
std::string lineAfter(const std::vector<std::string>& lines, const std::string& marker) {
    // The bound i + 1 < size means a marker that sits on the last line also yields the
    // placeholder.
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i] == marker) return lines[i + 1];
    return "<no line after " + marker + ">";
}

class MirrorFrameTest : public MirrorTest {};

// The spare columns are split with the smaller half on the left. For example, 21 characters leave
// 35 spare columns: 17 go left and 18 go right. 56 characters leave no blanks at all. Index 2 is
// where the company name lands in a Z reduction header.
TEST_F(MirrorFrameTest, EstablishmentLinesAreCentredWithTheOddColumnOnTheRight) {
    struct Row {
        size_t length;
        std::string expected;
    } rows[] = {
        {55, letters(55) + " "},
        {54, " " + letters(54) + " "},
        {56, letters(56)},
        {20, std::string(18, ' ') + letters(20) + std::string(18, ' ')},
        {21, std::string(17, ' ') + letters(21) + std::string(18, ' ')},
    };
    for (const Row& row : rows) {
        restart();
        STHEADERDATA_III h = headerIII();
        set(h.szCompanyName, letters(row.length));
        const STCOUNTERS_III c = countersIII();
        mirror->vPrintHeader_III(DOCESP::Z_REDUCTION, &h, nullptr, &c, DAY, TIME, false, "");
        EXPECT_EQ(finishLines().at(2), row.expected) << row.length << " characters";
    }
}

// With summer time, a 'V' follows the time and the gap loses one blank, so the COO still ends at
// column 56. A Z reduction shows no CCF or GNF field. The managerial report and the non-fiscal
// cancellation show GNF instead of CCF.
TEST_F(MirrorFrameTest, CounterLineEndsTheCOOAtColumn56WithOrWithoutSummerTime) {
    struct Row {
        bool third;
        int type;
        bool summerTime;
        std::string expected;
    } rows[] = {
        {false, DOCESP::FISCAL_COUPON, false, "02/03/2024 09:41:12  CCF:000101               COO:000125"},
        {false, DOCESP::FISCAL_COUPON, true, "02/03/2024 09:41:12V  CCF:000101              COO:000125"},
        {true, DOCESP::FISCAL_COUPON, true, "02/03/2024 09:41:12V  CCF:000101              COO:000125"},
        {false, DOCESP::Z_REDUCTION, true, "02/03/2024 09:41:12V                          COO:000125"},
        {true, DOCESP::MANAGERIAL_REPORT, false, "02/03/2024 09:41:12  GNF:000040               COO:000125"},
        {false, DOCESP::NON_FISCAL_CANCELLATION, true, "02/03/2024 09:41:12V  GNF:000040              COO:000125"},
    };
    for (const Row& row : rows) {
        restart();
        const STHEADERDATA h = header();
        const STCOUNTERS c = counters();
        const STHEADERDATA_III h3 = headerIII();
        const STCOUNTERS_III c3 = countersIII();
        if (row.third)
            mirror->vPrintHeader_III(row.type, &h3, nullptr, &c3, DAY, TIME, row.summerTime, "");
        else
            mirror->vPrintHeader(row.type, &h, nullptr, &c, DAY, TIME, row.summerTime, "");
        // The counter line is found as the one after the issue line, because its index differs
        // between header generations.
        const auto lines = finishLines();
        EXPECT_EQ(lineAfter(lines, latin1("Emissão: 05/03/2024   14:30:07   COOi=000001 COOf=999999")),
                  row.expected)
            << "type " << row.type << (row.third ? " third generation" : " base");
    }
}

TEST_F(MirrorFrameTest, IssueLineTakesTheCOORangeOfTheJob) {
    STHEADERDATA h = header();
    h.iFirstCOO = 1234;
    // The absolute value 1005678 modulo 1000000 gives 5678, printed as "005678".
    h.iLastCOO = -1005678;  // absolute value, modulo 1000000
    const STCOUNTERS c = counters();
    mirror->vPrintHeader(DOCESP::X_REPORT, &h, nullptr, &c, DAY, TIME, false, "");
    const auto lines = finishLines();
    EXPECT_EQ(lineStarting(lines, latin1("Emissão:")), latin1("Emissão: 05/03/2024   14:30:07   COOi=001234 COOf=005678"));
}

// CNPJ and IE share one line only on a third-generation header with iSeparateLines 0 and an empty
// IM. A non-empty IM adds a third padded line. Base headers always use separate lines.
TEST_F(MirrorFrameTest, RegistrationsShareALineOnlyOnThirdGenerationPrintersWithoutIM) {
    struct Row {
        bool third;
        int separateLines;
        const char* im;
        std::vector<std::string> expected;
    } rows[] = {
        {true, 0, "", {"CNPJ:  12.345.678/0001-95      IE  :     110.042.490.114"}},
        {true,
         1,
         "",
         {padded("CNPJ:  12.345.678/0001-95"), padded("IE  :     110.042.490.114")}},
        {true,
         0,
         "9876543",
         {padded("CNPJ:  12.345.678/0001-95"), padded("IE  :     110.042.490.114"),
          padded("IM  :             9876543")}},
        {false,
         0,
         "",
         {padded("CNPJ:  12.345.678/0001-95"), padded("IE  :     110.042.490.114")}},
    };
    for (const Row& row : rows) {
        restart();
        STHEADERDATA h = header();
        set(h.szIM, row.im);
        STHEADERDATA_III h3 = headerIII();
        set(h3.szIM, row.im);
        h3.iSeparateLines = row.separateLines;
        const STCOUNTERS c = counters();
        const STCOUNTERS_III c3 = countersIII();
        if (row.third)
            mirror->vPrintHeader_III(DOCESP::Z_REDUCTION, &h3, nullptr, &c3, DAY, TIME, false, "");
        else
            mirror->vPrintHeader(DOCESP::Z_REDUCTION, &h, nullptr, &c, DAY, TIME, false, "");
        const auto lines = finishLines();
        // The registration lines begin at index 5. The line right after them must be the 56-dash
        // rule, which shows no extra registration line was written.
        const std::vector<std::string> got(lines.begin() + 5, lines.begin() + 5 + row.expected.size());
        EXPECT_EQ(got, row.expected);
        EXPECT_EQ(lines.at(5 + row.expected.size()), std::string(56, '-'));
    }
}

// An empty record and nullptr write nothing. A second address on its own gets the "END:" label.
// After a first address, the second is indented by five blanks under it, and both generations
// format alike.
TEST_F(MirrorFrameTest, ConsumerLinesOnlyForGivenFields) {
    STCUSTOMERDATA full = customer();
    STCUSTOMERDATA secondAddressOnly{};
    set(secondAddressOnly.szAddress2, "APTO 31 - CENTRO");
    const STCUSTOMERDATA none{};
    mirror->vCustomerData(&full);
    mirror->vCustomerData_III(&secondAddressOnly);
    mirror->vCustomerData(&none);
    mirror->vCustomerData(nullptr);
    const std::vector<std::string> expected = {
        padded("CNPJ/CPF consumidor: 123.456.789-09"), padded("NOME:MARIA DA SILVA"),
        padded("END: RUA DAS ACACIAS 20"),            padded("     APTO 31 - CENTRO"),
        padded("END: APTO 31 - CENTRO"),
    };
    EXPECT_EQ(finishLines(), expected);
}

TEST_F(MirrorFrameTest, HeaderTitlesByDocumentType) {
    struct Row {
        bool third;
        int type;
        const char* message;
        std::vector<std::string> expected;  // the lines after the counter line
    } rows[] = {
        {false, DOCESP::X_REPORT, "", {padded("                       LEITURA X"), std::string(56, ' ')}},
        {false,
         DOCESP::MANAGERIAL_REPORT,
         "CAIXA",
         {padded("GRG:000007           CER:0004").substr(0, 55), latin1("                 NÃO É DOCUMENTO FISCAL                 "),
          latin1("                  RELATÓRIO GERENCIAL                   "), padded("                         CAIXA"),
          std::string(56, ' ')}},
        {true,
         DOCESP::MANAGERIAL_REPORT,
         "",
         {padded("GRG:000007           CER:0004"), latin1("                 NÃO É DOCUMENTO FISCAL                 "),
          latin1("                  RELATÓRIO GERENCIAL                   ")}},
        {true,
         DOCESP::CREDIT_DEBIT_SLIP,
         "",
         {padded("CDC:0003"), latin1("                 NÃO É DOCUMENTO FISCAL                 "),
          latin1("                 COMPROVANTE CRÉDITO OU                 "),
          latin1("                         DÉBITO                         ")}},
        {false,
         DOCESP::NON_FISCAL_CANCELLATION,
         "",
         {latin1("                 COMPROVANTE NÃO-FISCAL                 "),
          padded("                      CANCELAMENTO"), std::string(56, ' ')}},
        {false,
         DOCESP::NON_FISCAL_CANCELLATION,
         "ESTORNO",
         {latin1("                 NÃO É DOCUMENTO FISCAL                 "),
          latin1("                 COMPROVANTE NÃO-FISCAL                 "),
          padded("               ESTORNO MEIO DE PAGAMENTO"), std::string(56, ' ')}},
        {false, 9, "", {}},
    };
    for (const Row& row : rows) {
        restart();
        const STHEADERDATA h = header();
        const STCOUNTERS c = counters();
        const STHEADERDATA_III h3 = headerIII();
        const STCOUNTERS_III c3 = countersIII();
        if (row.third)
            mirror->vPrintHeader_III(row.type, &h3, nullptr, &c3, DAY, TIME, false, row.message);
        else
            mirror->vPrintHeader(row.type, &h, nullptr, &c, DAY, TIME, false, row.message);
        const auto lines = finishLines();
        // The base header has one more line before the counter line than the third-generation one.
        // Everything after the counter line is compared, so type 9 must add nothing at all.
        const size_t counterLine = row.third ? 9 : 10;
        const std::vector<std::string> got(lines.begin() + counterLine + 1, lines.end());
        EXPECT_EQ(got, row.expected) << "type " << row.type;
    }
}

TEST_F(MirrorFrameTest, HeaderMessageIsCutTo56Characters) {
    const STHEADERDATA h = header();
    const STCOUNTERS c = counters();
    // The 70-character message is cut to its first 56 characters on the header's last line.
    mirror->vPrintHeader(DOCESP::X_REPORT, &h, nullptr, &c, DAY, TIME, false, letters(70).c_str());
    EXPECT_EQ(finishLines().back(), letters(56));
}

TEST_F(MirrorFrameTest, FreeTextWrapsAt56AndCentresOrPadsTheRest) {
    const std::string sixty = letters(60);
    mirror->vPrintText(sixty.c_str(), false);
    mirror->vPrintText(sixty.c_str(), true);
    mirror->vPrintText("UM\n\n\nDOIS\n", false);
    mirror->vPrintText(nullptr, true);
    mirror->vPrintText("", false);
    mirror->vPrintText(letters(112).c_str(), false);
    // 60 characters wrap into 56 plus "EFGH". The remainder is padded, or with the centring flag
    // set its 52 spare columns are split 26 and 26. Empty lines between line feeds are dropped,
    // nullptr and "" write nothing, and 112 characters give exactly two full lines.
    const std::vector<std::string> expected = {
        letters(56),
        padded("EFGH"),
        letters(56),
        std::string(26, ' ') + "EFGH" + std::string(26, ' '),
        padded("UM"),
        padded("DOIS"),
        letters(56),
        letters(112).substr(56),
    };
    EXPECT_EQ(finishLines(), expected);
}

TEST_F(MirrorFrameTest, AuthenticationCodeOfBothGenerations) {
    const std::string fifty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmn";
    struct Row {
        bool third;
        std::string code;
        std::string expected;
    } rows[] = {
        // Base printers: six groups of six.
        {false, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "ABCDEF    GHIJKL    MNOPQR    STUVWX    YZ0123    456789"},
        // 26 spare columns: four gaps of 5, the last of 6; the sixth group is empty.
        {false, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "ABCDEF     GHIJKL     MNOPQR     STUVWX     YZ0123      "},
        {false, "ABCDEFG", "ABCDEF         G                                        "},
        {false, "", std::string(56, ' ')},
        {false, letters(60), letters(56)},
        // Third generation: groups that fill the line.
        {true, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "AB CD EF GH IJ KL MN OP QR    ST UV WX YZ 01 23 45 67 89"},
        // Groups of 7 (50 / 7), the one character left over at the end.
        {true, fifty, "ABCDEFG HIJKLMN OPQRSTU VWXYZ01 2345678 9abcdef ghijklmn"},
        // Pairs, split at the middle of the 29 grouped characters.
        {true, "ABCDEFGHIJKLMNOPQRST", "AB CD EF GH IJ" + std::string(27, ' ') + " KL MN OP QR ST"},
        {true, "A", "A"},
        {true, letters(56), letters(56)},
        {true, letters(80), letters(56)},
    };
    // Base rows use a fiscal coupon footer and third-generation rows a Z reduction footer, the
    // types that carry the code. The code line is the one right after the dashed rule. With 36
    // characters, the base form spreads 20 spare columns over five gaps of 4.
    for (const Row& row : rows) {
        restart();
        const STFOOTERDATA f = footer();
        if (row.third)
            mirror->vPrintFooter_III(DOCESP::Z_REDUCTION, &f, nullptr, DAY, TIME, false, "", row.code.c_str(), "GT");
        else
            mirror->vPrintFooter(DOCESP::FISCAL_COUPON, &f, nullptr, DAY, TIME, false, "", row.code.c_str(), "GT");
        EXPECT_EQ(lineAfter(finishLines(), std::string(56, '-')), row.expected)
            << row.code << (row.third ? " third generation" : " base");
    }
}

// Neither type prints an authentication line, so each footer takes eight lines. The
// third-generation FAB line ends with "BR" at column 56, while the base one is only padded.
TEST_F(MirrorFrameTest, FootersWithoutAuthenticationForOtherTypes) {
    const STFOOTERDATA f = footer();
    mirror->vPrintFooter(DOCESP::MANAGERIAL_REPORT, &f, nullptr, DAY, TIME, false, "", "ABCDEF", "GT");
    mirror->vPrintFooter_III(DOCESP::COUPON_CANCELLATION, &f, nullptr, DAY, TIME, false, "", "ABCDEF", "GT");
    const auto lines = finishLines();
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines.at(0), std::string(56, '-'));
    EXPECT_EQ(lines.at(1), endingAt("ZAVRO", "FS-700"));
    EXPECT_EQ(lines.at(4), padded("FAB:ZA010000000000012345"));
    EXPECT_EQ(lines.at(8), std::string(56, '-'));
    EXPECT_EQ(lines.at(9), endingAt("ZAVRO", "FS-700"));
    EXPECT_EQ(lines.at(12), endingAt("FAB:ZA010000000000012345", "BR"));
}

TEST_F(MirrorFrameTest, BaseFooterVersionLineByECFAndStoreNumbers) {
    const std::string version = latin1("ECF-IF VERSÃO:01.00.05");
    struct Row {
        const char* ecf;
        const char* store;
        std::string expected;
    } rows[] = {
        {"001", "0001", endingAt(version + " ECF:001", "LJ:0001")},
        {"001", "", endingAt(version, "ECF:001")},
        {"", "0001", endingAt(version + "    ", "LJ:0001")},
        {"", "", padded(version)},
    };
    for (const Row& row : rows) {
        restart();
        STFOOTERDATA f = footer();
        set(f.szECFNumber, row.ecf);
        set(f.szStoreNumber, row.store);
        mirror->vPrintFooter(DOCESP::X_REPORT, &f, nullptr, DAY, TIME, false, "", "", "GT");
        EXPECT_EQ(finishLines().at(2), row.expected) << "ECF " << row.ecf << " store " << row.store;
    }
}

TEST_F(MirrorFrameTest, BaseFooterOperatorAndCodedGrandTotalLines) {
    const STFOOTERDATA f = footer();
    // The flag after TIME is summer time, so the date and time at the right of the coded grand
    // total end in 'V'. The operator line comes first, at index 3.
    mirror->vPrintFooter(DOCESP::X_REPORT, &f, nullptr, DAY, TIME, true, "MARIA", "", "BCDEFGHIJ");
    const auto lines = finishLines();
    EXPECT_EQ(lines.at(3), padded("OPR:MARIA"));
    EXPECT_EQ(lines.at(4), endingAt("BCDEFGHIJ", "02/03/2024 09:41:12V"));
}

TEST_F(MirrorFrameTest, ThirdGenerationFooterJoinsTheIdentificationPieces) {
    const std::string version = latin1("VERSÃO:01.00.05");
    struct Row {
        const char* store;
        std::string operatorName;
        std::vector<std::string> expected;  // the lines between the rule and the FAB line
    } rows[] = {
        {"0001",
         "JOAO",
         {endingAt("ZAVRO", "FS-700"), endingAt("ECF-IF " + version + " ECF:001", "LJ:0001"),
          endingAt("BCDEFGHIJ         OPR:JOAO", "02/03/2024 09:41:12")}},
        // A short brand and model without store number share the line with the
        // type, the version and the ECF number.
        {"",
         "JOAO",
         {"ZAVRO FS-700              ECF-IF " + version + " ECF:001",
          endingAt("BCDEFGHIJ         OPR:JOAO", "02/03/2024 09:41:12")}},
        // 12 characters still go to the right of the coded grand total.
        {"0001",
         "ABCDEFGHIJKL",
         {endingAt("ZAVRO", "FS-700"), endingAt("ECF-IF " + version + " ECF:001", "LJ:0001"),
          endingAt("BCDEFGHIJ OPR:ABCDEFGHIJKL", "02/03/2024 09:41:12")}},
        // 13 characters take a line of their own.
        {"0001",
         "ABCDEFGHIJKLM",
         {endingAt("ZAVRO", "FS-700"), endingAt("ECF-IF " + version + " ECF:001", "LJ:0001"),
          padded("OPR:ABCDEFGHIJKLM"), endingAt("BCDEFGHIJ", "02/03/2024 09:41:12")}},
        {"0001",
         "",
         {endingAt("ZAVRO", "FS-700"), endingAt("ECF-IF " + version + " ECF:001", "LJ:0001"),
          endingAt("BCDEFGHIJ", "02/03/2024 09:41:12")}},
    };
    for (const Row& row : rows) {
        restart();
        STFOOTERDATA f = footer();
        set(f.szStoreNumber, row.store);
        mirror->vPrintFooter_III(DOCESP::MANAGERIAL_REPORT, &f, nullptr, DAY, TIME, false, row.operatorName.c_str(),
                                "", "BCDEFGHIJ");
        const auto lines = finishLines();
        // The lines between the rule at index 0 and the FAB line, which is fourth from the end,
        // are compared whole. An operator of up to 12 characters shares the grand-total line; 13
        // characters move it to its own line.
        const std::vector<std::string> got(lines.begin() + 1, lines.end() - 4);
        EXPECT_EQ(got, row.expected) << "operator " << row.operatorName << " store " << row.store;
        EXPECT_EQ(lines.at(lines.size() - 4), padded("FAB:ZA010000000000012345"));
    }
}

TEST_F(MirrorFrameTest, AdditionalCouponOfBothGenerations) {
    const STHEADERDATA h = header();
    const STCOUNTERS c = counters();
    const STFOOTERDATA f = footer();
    // With summer time set, the closing FAB line ends with "09:41:12V". The CCF and COO come from
    // the counters, right-aligned at column 56.
    mirror->vPrintAdditional(&h, &c, DAY, TIME, true, &f);
    const std::vector<std::string> expected = {
        padded("CNPJ:  12.345.678/0001-95"),
        padded("IE  :     110.042.490.114"),
        std::string(56, ' '),
        padded("                    CUPOM ADICIONAL"),
        std::string(56, ' '),
        endingAt(latin1("Número do Cupom Fiscal(CCF):"), "000101"),
        endingAt("COO do Cupom Fiscal:", "000125"),
        std::string(56, '-'),
        endingAt("FAB:ZA010000000000012345", "02/03/2024 09:41:12V"),
    };
    EXPECT_EQ(finishLines(), expected);
}

TEST_F(MirrorFrameTest, HardwareBlockMessages) {
    const auto starred = [](const std::string& text) {
        // The extra star of an odd length goes to the right. For example, a 23-character text gets
        // 28 - 12 = 16 stars before and 56 - 16 - 23 = 17 after.
        const size_t before = 28 - (text.size() + 1) / 2;
        return std::string(before, '*') + text + std::string(56 - before - text.size(), '*');
    };
    mirror->vPrintHardwareBlock(3, 0x00A1B2C3, "ERRO", 7);
    // The expected code splits into halves whose bytes are swapped: 0x12345678 has low half
    // 0x5678, shown as "7856", and high half 0x1234, shown as "3412". The base form prints the
    // whole code as eight hex digits and has no closing "EXECUTE" line.
    mirror->vPrintHardwareBlock_III(11, 0x12345678, "k_o1", 5);
    mirror->vPrintHardwareBlock_III(99, 0x1, "X", 0);
    const std::vector<std::string> expected = {
        starred(" BLOQUEIO POR HARDWARE "),
        starred(" 00A1B2C3 "),
        starred(" ERRO 7 "),
        starred(latin1(" ERRO NA MEMÓRIA DE FITA-DETALHE ")),
        starred(" CHAME O INTERVENTOR TECNICO "),
        // Kind 11: code halves byte-swapped, the text decoded.
        starred(" BLOQUEIO POR HARDWARE "),
        starred(latin1(" CóDIGO: 7856 ")),
        starred(" 0r+15 "),
        starred(" STATUS: 3412 "),
        starred(" CHAME O INTERVENTOR TECNICO "),
        starred(" EXECUTE O COMANDO LOG DE EVENTOS "),
        // An unknown kind has no message line.
        starred(" BLOQUEIO POR HARDWARE "),
        starred(" 00000001 "),
        starred(" X 0 "),
        starred(" CHAME O INTERVENTOR TECNICO "),
        starred(" EXECUTE O COMANDO LOG DE EVENTOS "),
    };
    EXPECT_EQ(finishLines(), expected);
}

TEST_F(MirrorFrameTest, HardwareBlockTextDecodingLeavesTheCallersTextAlone) {
    char text[] = "k_o1k";
    // The text passed in is a writable array, so the test can check the writer did not change it.
    // The fifth character, 'k', appears in the output as given.
    mirror->vPrintHardwareBlock_new(11, 0, text, 2);
    EXPECT_STREQ(text, "k_o1k");
    // Only the first four characters are decoded.
    EXPECT_NE(finishLines().at(2).find(" 0r+1k2 "), std::string::npos);
}

TEST_F(MirrorFrameTest, FixedMessages) {
    mirror->vPrintPowerFail(DAY, TIME);
    mirror->vPrintMemoryRecover(false);
    mirror->vPrintMemoryRecover(true);
    mirror->vPrintMemoryFull(false, false);
    mirror->vPrintMemoryFull(true, true);
    mirror->vPrintVoidTicket();
    mirror->vPrintVoidNonFiscalTicket();
    const auto starred = [](const std::string& text) {
        const size_t before = 28 - (text.size() + 1) / 2;
        return std::string(before, '*') + text + std::string(56 - before - text.size(), '*');
    };
    const std::string blank(56, ' ');
    // The expected lines follow the call order: the power-fail block, the finished and then the
    // started recovery blocks, the two memory-full calls, and then the two void messages, each
    // framed by blank lines.
    const std::vector<std::string> expected = {
        blank,
        "FALTA DE ENERGIA - RETORNO: 02/03/2024 09:41:12         ",
        blank,
        std::string(56, '*'),
        starred(latin1(" PROCESSO DE RECUPERAÇÃO ")),
        starred(" MEMORIA DE TRABALHO "),
        starred(" FINALIZADO COM SUCESSO "),
        std::string(56, '*'),
        std::string(56, '*'),
        starred(latin1(" PROCESSO DE RECUPERAÇÃO ")),
        starred(" MEMORIA DE TRABALHO "),
        starred(" INICIADO COM SUCESSO "),
        std::string(56, '*'),
        "", "", "", "", "",
        std::string(56, '-'),
        latin1("                MEMÓRIA EM ESGOTAMENTO -                "),
        padded("                INFORMAR AO CREDENCIADO"),
        latin1("        MEMÓRIA DE FITA-DETALHE EM ESGOTAMENTO -        "),
        padded("                INFORMAR AO CREDENCIADO"),
        blank,
        padded("                 CUPOM FISCAL CANCELADO"),
        blank,
        blank,
        latin1("                 COMPROVANTE NÃO-FISCAL                 "),
        padded("                       CANCELADO"),
        blank,
    };
    EXPECT_EQ(finishLines(), expected);
}

TEST_F(MirrorFrameTest, NullRecordsPrintAsEmpty) {
    // Null records act as empty ones, so counters and the COO range print as 000000.
    mirror->vPrintHeader(DOCESP::FISCAL_COUPON, nullptr, nullptr, nullptr, DAY, TIME, false, nullptr);
    mirror->vPrintFooter_III(DOCESP::FISCAL_COUPON, nullptr, nullptr, DAY, TIME, false, nullptr, nullptr, nullptr);
    mirror->vPrintAdditional_III(nullptr, nullptr, DAY, TIME, false, nullptr);
    const auto lines = finishLines();
    EXPECT_EQ(lineAfter(lines, latin1("Emissão: 05/03/2024   14:30:07   COOi=000000 COOf=000000")),
              "02/03/2024 09:41:12  CCF:000000               COO:000000");
    // Even with null records, no line may be longer than the 56 mirror columns.
    for (const std::string& line : lines) EXPECT_LE(line.size(), 56u) << line;
}

}  // namespace
