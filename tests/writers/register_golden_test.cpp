// Whole files byte for byte: a small day through every register of both
// files, the placeholder lines, and the PAF-ECF no-reduction notice. The
// golden files under golden/ were checked by eye against the official
// layouts.
#include "register_file_fixture.h"

using namespace regtest;

namespace {

// A second 20-character serial, given to the RG R06 of the PAF day while the other R06 calls pass
// nullptr.
constexpr char OTHER_SERIAL[] = "ZA010000000000054321";

// The first line where two files differ, for the failure message.
std::string firstDifference(const std::string& expected, const std::string& actual) {
    const auto e = records(expected);
    const auto a = records(actual);
    for (size_t i = 0; i < e.size() || i < a.size(); ++i) {
        const std::string el = i < e.size() ? e[i] : "<none>";
        const std::string al = i < a.size() ? a[i] : "<none>";
        if (el != al) return "record " + std::to_string(i + 1) + "\nexpected: " + el + "\nactual:   " + al;
    }
    return "the same records, other bytes";
}

class RegisterGoldenTest : public RegisterFileTest {
protected:
    // An empty golden stops the test as missing before any comparison; comparing with == under
    // EXPECT_TRUE keeps whole files out of the failure message, which names only the first
    // differing record.
    void expectGolden(const std::string& file, const char* name) {
        const std::string expected = golden(name);
        ASSERT_FALSE(expected.empty()) << "golden file " << name << " missing";
        EXPECT_TRUE(file == expected) << name << ": " << firstDifference(expected, file);
    }
};

// The fiscal-memory side of a day: identification, user, history and the
// two Z reductions 15 and 16.
void feedFiscalMemory(DOCCTP& w) {
    // The day's file is expected to hold one E01 record, though E01 is set again in
    // feedDetailMemory with "MFD" as its last argument.
    w.vSetRegisterE01(SERIAL, 0, "ECF-IF", "ZAVRO", MODEL, "010203", "20230115", "101500", "1", "12345678000195",
                      "MF");
    // Each range call pairs a date with a Z number: 15 on the first and 16 on the second.
    w.vSetRegisterE01Range("20240301", 15);
    w.vSetRegisterE01Range("20240302", 16);
    w.vSetRegisterE02(SERIAL, 0, MODEL, "12345678000195", "110.042.490.114", "PADARIA EXEMPLO LTDA",
                      "RUA DAS FLORES 100 CENTRO SAO PAULO SP", "20230120", "090000", "000001",
                      "000000000000150000", "01");
    w.vSaveRegisterE03(SERIAL, 0, MODEL, "01", "20230110", "083000", "11222333000181", "110042490114",
                       "000000000000000000");
    w.vSaveRegisterE04(SERIAL, 0, MODEL, "01", "20220110", "080000", "11222333000181", "110042490114", "000001",
                       "000000000000987654");
    w.vSaveRegisterE05(SERIAL, 0, MODEL, "12345678000195", "20230120", "090000", "ABCDEFGHIJ");
    w.vSaveRegisterE06(SERIAL, 0, MODEL, "12345678000195", "20230120", "090000", "R$");
    w.vSaveRegisterE07(SERIAL, 0, MODEL, "01.02.03", "20230115");
    w.vSaveRegisterE08(SERIAL, 0, MODEL, "12345678000195", "ZM0100000000000001");
    w.vSaveRegisterE09(SERIAL, 0, MODEL, "000002", "20230110", "083000", '#');
    w.vSaveRegisterE10(SERIAL, 0, MODEL, "000001", "20240301", "000100", "000250", "12345678000195");
    w.vSaveRegisterE11("000131", "000016", "000002", "000014", "000003", "000002", "000001", "000000", "000001",
                       "000000", "000000000001234567", "20240302", "220500");
    // The totals agree with the E13 lines below: Z 15's 123456 is 100000 plus 23456, and Z 16's
    // 4650 is 3100 plus 1550.
    w.vSetRegisterE12(SERIAL, 0, MODEL, "01", "000015", "000120", "000002", "20240301", "20240301", "220000",
                      "00000000123456", 'N');
    w.vSetRegisterE12(SERIAL, 0, MODEL, "01", "000016", "000131", "000002", "20240302", "20240302", "220500",
                      "00000000004650", 'N');
    w.vSetRegisterE13("000015", "01T1800", "0000000100000");
    w.vSetRegisterE13("000015", "F1", "0000000023456");
    w.vSetRegisterE13("000016", "01T1800", "0000000003100");
    w.vSetRegisterE13("000016", "OPNF", "0000000001550");
}

// The detail-memory side of day 16: a coupon of three items with an item
// increase and its cancellation, an item discount, a partial item void,
// two payments of which one is partly reversed; a non-fiscal receipt; the
// other documents and the Z reduction's details.
void feedDetailMemory(DOCCTP& w) {
    // Firmware version, date and time are empty here; the expected codes still list a single E01.
    w.vSetRegisterE01(SERIAL, 0, "ECF-IF", "ZAVRO", MODEL, "", "", "", "1", "12345678000195", "MFD");
    w.vAddRegisterE14(nullptr, 0, nullptr, 101, 125, "20240302", 3150, 0, 'V', 100, 'V', 3250, 'N', 0, 'A',
                      "MARIA DA SILVA", "123.456.789-09");
    w.vAddRegisterE15(nullptr, 0, nullptr, "125", "101", "1", "7891000100101", "CAFE TORRADO 500G", 1000, "UN",
                      1500, 0, 0, 1500, "01T1800", 'N', nullptr, nullptr, nullptr, false, '3', '2');
    // This description holds CR LF and the next item's a DEL character; the layout check after the
    // test reports any CR or LF inside a record, so this passes only if the written description
    // has no line break.
    w.vAddRegisterE15(nullptr, 0, nullptr, "125", "101", "2", "7891000200202", "PAO DE FORMA\r\nINTEGRAL", 2000,
                      "UN", 500, 0, 0, 1000, "01T1800", 'N', nullptr, nullptr, nullptr, true, '3', '2');
    w.vAddRegisterE15(nullptr, 0, nullptr, "125", "101", "3", "2000000000017", "BOLO CASEIRO\x7F", 1500, "KG",
                      1000, 0, 0, 1500, "F1", 'N', nullptr, nullptr, nullptr, false, '3', '2');
    // The last argument of these calls matches the item numbers "1" to "3" given in the E15 calls
    // above.
    w.vSetRegisterE15Increase(50, 1);
    w.vSetRegisterE15Increase(0, 1);
    w.vSetRegisterE15Discount(100, 2);
    w.vSetRegisterE15Void('P', 500, 750, 3);
    // The payments sum to the coupon's 3250, which is its 3150 plus the 100 increase; the partial
    // reversal below takes the card from 1250 to 1000, the figure of its E18 line.
    w.vAddRegisterE21(SERIAL, 0, MODEL, 125, 101, 0, "Dinheiro", 2000, 'N', 0);
    w.vAddRegisterE21(SERIAL, 0, MODEL, 125, 101, 0, "Cartao Debito", 1250, 'N', 0);
    w.vSetRegisterE21Void('P', "Cartao Debito", 250);
    // Saves come document by document, yet the expected codes list every E21 after E19 and E20, so
    // the file is ordered by register code rather than by save call.
    w.vSaveRegisterE14();
    w.vSaveRegisterE15();
    w.vSaveRegisterE21();

    // A 1550 receipt with one E20 line and one cash E21 of 1550; its E21 passes 0 and 12 where the
    // coupon's payments pass 101 and 0.
    w.vAddRegisterE19(nullptr, 0, nullptr, 12, 126, "20240302", 1550, 0, 'V', 0, 'V', 1550, 'N', 0, 0, "", "");
    w.vAddRegisterE20(nullptr, 0, nullptr, "126", "12", "1", "Recebimento", 1550, 0, 0, 1550, 'N', 0);
    w.vAddRegisterE21(SERIAL, 0, MODEL, 126, 0, 12, "Dinheiro", 1550, 'N', 0);
    w.vSaveRegisterE19();
    w.vSaveRegisterE20();
    w.vSaveRegisterE21();

    // Three other documents for Z 16, giving the three E16 records of the expected codes.
    w.vSaveRegisterE16(nullptr, 0, nullptr, 127, 13, 0, 0, 16, "CN", "20240302", "120000");
    w.vSaveRegisterE16(nullptr, 0, nullptr, 128, 0, 3, 0, 16, "RG", "20240302", "150000");
    w.vSaveRegisterE16(nullptr, 0, nullptr, 131, 0, 0, 0, 16, "RZ", "20240302", "220500");
    w.vSaveRegisterE17(SERIAL, 0, MODEL, "000016", "Recebimento", "0000000001550");
    // Cash totals 3550: 2000 from the coupon and 1550 from the receipt.
    w.vSaveRegisterE18(SERIAL, 0, MODEL, "000016", "Dinheiro", "0000000003550");
    w.vSaveRegisterE18(SERIAL, 0, MODEL, "000016", "Cartao Debito", "0000000001000");
}

// Ranges are cleared between the fiscal and the detail feeds, and only Z 16 is set again before
// the end in mode 'T'.
TEST_F(RegisterGoldenTest, CotepeFileOfADay) {
    auto writer = startCotepe();
    feedFiscalMemory(*writer);
    writer->vSetRangeOfDateE01Clear();
    feedDetailMemory(*writer);
    writer->vSetRegisterE01Range("20240302", 16);
    const std::string file = endCotepe(*writer, 'T');
    EXPECT_FALSE(writer->bFailed());
    // 32 records; each E12 and E13 set becomes its own record, two E12 and four E13 in all.
    EXPECT_EQ(codesOf(file), (std::vector<std::string>{"E01", "E02", "E03", "E04", "E05", "E06", "E07", "E08",
                                                       "E09", "E10", "E11", "E12", "E12", "E13", "E13", "E13",
                                                       "E13", "E14", "E15", "E15", "E15", "E16", "E16", "E16",
                                                       "E17", "E18", "E18", "E19", "E20", "E21", "E21", "E21"}));
    expectGolden(file, "cotepe_day.txt");
}

TEST_F(RegisterGoldenTest, PafFileOfADay) {
    auto writer = startPaf();
    writer->vSetRegisterR01(SERIAL, 1, "ECF-IF", "ZAVRO", MODEL, "010203", "20230115", "101500", "1",
                            "12345678000195", "110.042.490.114", "", "", "", "", "", "", "", "", "", "");
    writer->vSetPAFECFDataR01("98765432000110", "ISENTO", "", "SOFTWARE HOUSE EXEMPLO LTDA", "CAIXA FACIL", "2.1.0",
                              "0123456789ABCDEF0123456789ABCDEF", "0109");
    writer->vSetRegisterR02(SERIAL, 1, MODEL, "01", "000015", "000120", "000002", "20240301", "20240301", "220000",
                            "00000000123456", 'N');
    writer->vSetRegisterR02(SERIAL, 1, MODEL, "01", "000016", "000131", "000002", "20240302", "20240302", "220500",
                            "00000000004650", 'N');
    writer->vSetRegisterR03("000015", "01T1800", "0000000100000");
    writer->vSetRegisterR03("000016", "01T1800", "0000000003100");
    writer->vAddRegisterR04(nullptr, 1, nullptr, 101, 125, "20240302", 3150, 0, 'V', 100, 'V', 3250, 'N', 0, 'A',
                            "MARIA DA SILVA", "123.456.789-09");
    writer->vAddRegisterR05(nullptr, 1, nullptr, "125", "101", "1", "7891000100101", "CAFE TORRADO 500G", 1000, "UN",
                            1500, 0, 0, 1500, "01T1800", 'N', nullptr, nullptr, 'T', nullptr, '3', '2');
    writer->vAddRegisterR05(nullptr, 1, nullptr, "125", "101", "2", "2000000000017", "BOLO CASEIRO\x7F", 1500, "KG",
                            1000, 0, 0, 1500, "F1", 'N', nullptr, nullptr, 'A', nullptr, '3', '2');
    writer->vSetRegisterR05Discount(100, 2);
    // Both the discount and the partial void name item 2, the second R05 added above.
    writer->vSetRegisterR05Void('P', 500, 750, 2);
    writer->vAddRegisterR07(SERIAL, 1, MODEL, 125, 101, 0, "Dinheiro", 2000, 'N', 0);
    writer->vAddRegisterR07(SERIAL, 1, MODEL, 125, 101, 0, "Cartao Debito", 1250, 'N', 0);
    writer->vSetRegisterR07Void('P', "Cartao Debito", 250);
    writer->vSaveRegisterR04();
    writer->vSaveRegisterR05();
    writer->vSaveRegisterR07();
    // Four calls here give only two R06 records in the expected codes below.
    writer->vSaveRegisterR06(nullptr, 1, nullptr, 127, 13, 0, 0, "CN", "20240302", "120000", 0);
    writer->vSaveRegisterR06(OTHER_SERIAL, 1, MODEL, 128, 0, 3, 0, "RG", "20240302", "150000", 0);
    writer->vSaveRegisterR06(nullptr, 1, nullptr, 130, 0, 0, 0, "RZ", "20240301", "220000", 8826);
    writer->vSaveRegisterR06(nullptr, 1, nullptr, 131, 0, 0, 0, "RZ", "20240302", "220500", 8827);
    const std::string file = endPaf(*writer);
    EXPECT_FALSE(writer->bFailed());
    EXPECT_EQ(codesOf(file), (std::vector<std::string>{"R01", "R02", "R02", "R03", "R03", "R04", "R05", "R05", "R06",
                                                       "R06", "R07", "R07"}));
    expectGolden(file, "paf_day.txt");
}

// Two E01 sets and nothing else: endCotepe in mode 'T' writes the other registers as placeholder
// lines, which the golden holds and the layout check after the test must still accept.
TEST_F(RegisterGoldenTest, CotepePlaceholders) {
    auto writer = startCotepe();
    writer->vSetRegisterE01(SERIAL, 0, "ECF-IF", "ZAVRO", MODEL, "010203", "20230115", "101500", "1",
                            "12345678000195", "MF");
    writer->vSetRegisterE01(SERIAL, 0, "ECF-IF", "ZAVRO", MODEL, "", "", "", "", "", "MFD");
    expectGolden(endCotepe(*writer, 'T'), "cotepe_placeholders.txt");
}

// One RZ R06 keeps endPaf from writing the notice, unlike the job below whose only R06 is an RG.
TEST_F(RegisterGoldenTest, PafPlaceholders) {
    auto writer = startPaf();
    writer->vSetPrinterData(SERIAL, 1, MODEL);
    writer->vSaveRegisterR06(nullptr, 0, nullptr, 131, 0, 0, 0, "RZ", "20240302", "220500", 8827);
    expectGolden(endPaf(*writer), "paf_placeholders.txt");
}

// With no RZ among the documents the whole file is the notice, and no temporary file is left.
TEST_F(RegisterGoldenTest, PafFileOfAJobWithoutZReductionIsTheNotice) {
    auto writer = startPaf();
    writer->vSetRegisterR01(SERIAL, 1, "ECF-IF", "ZAVRO", MODEL, "010203", "20230115", "101500", "1",
                            "12345678000195", "", "", "", "", "", "", "", "", "", "", "");
    writer->vAddRegisterR04(nullptr, 1, nullptr, 101, 125, "20240302", 3150, 0, 'V', 0, 'V', 3150, 'N', 0, 0, "", "");
    writer->vSaveRegisterR04();
    writer->vSaveRegisterR06(nullptr, 0, nullptr, 128, 0, 3, 0, "RG", "20240302", "150000", 0);
    // "Não existe jornada fiscal no intervalo solicitado." in Latin-1, no line end.
    const std::string notice = std::string("N\xE3") + "o existe jornada fiscal no intervalo solicitado.";
    EXPECT_EQ(endPaf(*writer), notice);
    // The checker accepts a PAF file without CR LF only when it equals its NOTICE constant byte
    // for byte, so the size is pinned here; "\xE3" counts as a single byte.
    EXPECT_EQ(notice.size(), 50u);
    EXPECT_FALSE(writer->bFailed());
    // The job's temporary folder ends empty once the notice replaces the file.
    EXPECT_TRUE(temporaryFiles().empty());
}

}  // namespace
