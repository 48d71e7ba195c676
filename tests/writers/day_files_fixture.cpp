// The bakery's day of 05/10/2009 in the day journal, its fiscal memory, and
// the readers of a generation's files.
#include "day_files_fixture.h"

#include <cstdio>

#include "mf_files.h"
#include "register_layout_checker.h"
#include "sintegra_layout_checker.h"

namespace dayfiles {

namespace {

constexpr char MODEL[] = "ZAVRO FS-700";
constexpr uint32_t DAY_2009_01_01 = 3288;
constexpr uint16_t ICMS_1800 = 0x0708;
constexpr uint16_t ICMS_1200 = 0x04B0;
constexpr int SPECIAL_F1 = 0;
constexpr int SPECIAL_ICMS_CANCELLED = 6;
constexpr int SPECIAL_ICMS_DISCOUNT = 9;
constexpr int SPECIAL_ICMS_INCREASE = 12;
constexpr int SPECIAL_NON_FISCAL = 15;

// Pads to six digits with zeros, as the journal's counter fields take them: 42 gives "000042" and
// 3200 gives "003200".
std::string counter6(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%06d", value);
    return text;
}

// Runs the command through the shell and returns its standard output one line at a time, without
// trailing CR or LF. A line longer than 1023 characters comes back as several entries. When popen
// fails the result is empty, and the command's exit status is never looked at.
std::vector<std::string> lines(const std::string& command) {
    std::vector<std::string> out;
    if (FILE* tool = popen(command.c_str(), "r")) {
        char line[1024];
        while (std::fgets(line, sizeof line, tool) != nullptr) {
            std::string l = line;
            while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
            out.push_back(l);
        }
        pclose(tool);
    }
    return out;
}

// Puts each problem on its own indented line after the path, so a failed check names every layout
// fault at once.
void expectNoProblems(const std::string& path, const std::vector<std::string>& problems) {
    std::string all;
    for (const auto& p : problems) all += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << path << all;
}

}  // namespace

// The Z reduction's COO 206 and gross 5050 agree with the "RZ" document 206 and with the gross
// that recordDay and setDayData give the journal. The crz parameter lets a test build the stream
// of another reduction number, such as 3200.
std::string mfStream(int crz) {
    mftest::ZReduction z;
    z.crz = static_cast<uint32_t>(crz);
    z.coo = 206;
    z.cro = 1;
    z.gross = 5050;
    z.rates = {{ICMS_1800, 1350}, {ICMS_1200, 945}};
    z.specials = {{SPECIAL_F1, 1000}, {SPECIAL_ICMS_CANCELLED, 1850}, {SPECIAL_ICMS_DISCOUNT, 45},
                  {SPECIAL_ICMS_INCREASE, 150}, {SPECIAL_NON_FISCAL, 10000}};
    const std::string identity = mftest::serializationPayload(std::string(88, 'a'), std::string(31, 'b'), SERIAL, 0,
                                                              MODEL, "ECF-IF", "ZAVRO");
    return mftest::MFStream(false)
        .record(mftest::SERIALIZATION, DAY_2009_01_01, 28800, identity)
        .record(mftest::FIRMWARE_VERSION, DAY_2009_01_01, 29000, mftest::firmwarePayload(0, 1, 2, 3))
        .record(mftest::FISCALIZATION, DAY_2009_01_01, 32400,
                mftest::fiscalizationPayload("12.345.678/0001-95", "110.042.490.114", "", "ABCDEFGHIJ", 0x32, 0))
        .record(mftest::GT, DAY_2009_01_01, 32500, mftest::gtPayload(0))
        .record(mftest::Z_REDUCTION, DAY_NUMBER, 79200, mftest::zPayload(z))
        .endTag()
        .bytes();
}

// The base SetUp runs first, then the fiscal-memory file is written, so every test finds it under
// MF_FILE. A test that needs another CRZ writes its own stream over it.
void DayFilesTest::SetUp() {
    DayJournalTest::SetUp();
    zavrotest::writeFile(MF_FILE, mfStream());
}

void recordDay(C_COTEPE_MFD_IND& j, const DayOptions& options) {
    const int crz = options.crz;
    // Without "opened", the journal gets no date, identity, CRZ header or "LX". The day is then
    // incomplete, and the tests expect it to be refused.
    if (options.opened) {
        j.iSetJournalDate(DATE);
        j.iSetInitialData(options.serial, 0, "ECF-IF", "ZAVRO", MODEL, "01.02.03", "        ", "000000", "001",
                          "12345678000195", "110042490114", "PADARIA EXEMPLO LTDA", "RUA DAS FLORES 100", "20090101",
                          "000000", "000000", "01");
        j.iSetCRZHeader(crz);
        // The "LX" carries crz - 1, the CRZ before the day's reduction; 41 for the default day.
        j.iSaveOtherDoc(200, 0, 0, 0, crz - 1, "LX", DATE, "080000");
    }

    // Coupon 201: an item discount, a partial void, a subtotal discount, two payments.
    j.iSetTicketHeaderData(201, 101, 0, DATE);
    // The items' gross, with quantities in thousandths, is 1500 + 2 × 525 + 1.5 × 1000 = 4050.
    // Taking off the 10% discount on item 2 (105) and the 500 voided from item 3 gives the
    // subtotal 1500 + 945 + 1000 = 3445.
    j.iSetItemData(1, "7891000100101", "CAFE TORRADO 500G", 1000, "UN", 1500, "01T1800", 'A', '3', '2');
    j.iSetItemData(2, "7891000200202", "PAO DE FORMA", 2000, "UN", 525, "02T1200", 'A', '3', '2');
    j.iSetItemDiscountData(2, 1000, '%');
    j.iSetItemData(3, "2000000000017", "BOLO CASEIRO", 1500, "KG", 1000, "F1", 'T', '3', '2');
    j.iSetItemVoided(3, 500, 3);
    j.iSetTicketSubtotal(3445);
    j.iSetTicketDiscountData(45, 'V');
    j.iSetPayment("Dinheiro", 2000);
    j.iSetPayment("Cartao Debito", 1400);
    j.iSetTicketLiquidTotal(3400);
    // When "counted" is false, the CCF given is 100 instead of 101, which makes the journal count
    // as damaged.
    j.iCheckCounters(201, options.counted ? 101 : 100, 0);
    // Recorded before coupon 202's header; it names 202 as the ticket that takes the customer.
    j.iSetNewTicketCustomerData("MARIA DA SILVA", "123.456.789-09", 202, 2);

    // Coupon 202: a customer, an item voided whole, a subtotal increase, a payment partly reversed.
    j.iSetTicketHeaderData(202, 102, 0, DATE);
    j.iSetItemData(1, "7891000100101", "CAFE TORRADO 500G", 1000, "UN", 1500, "01T1800", 'A', '3', '2');
    j.iSetItemData(2, "7891000300303", "SERVICO DE ENTREGA", 1000, "UN", 350, "03S0500", 'A', '3', '2');
    j.iSetItemVoided(2, 0, 3);
    j.iSetTicketSubtotal(1500);
    // 1500 plus 10% is 1650. The cash of 2000 less the 350 reversed pays it exactly.
    j.iSetTicketIncreaseData(1000, 'P');
    j.iSetPayment("Dinheiro", 2000);
    j.iSetPaymentVoid("Dinheiro", 350);
    j.iSetTicketLiquidTotal(1650);
    j.iCheckCounters(202, 102, 0);

    // A non-fiscal receipt and a managerial report.
    j.iSetTicketHeaderData(203, 0, 41, DATE);
    // The non-fiscal "SUPRIMENTO" of 10000 uses GNF 41. The "RG" that follows uses GNF 42, the
    // value the E11 counters report.
    j.iSetItemData(0, "", "SUPRIMENTO     ", 0, "", 10000, "", 'T', 0, 0);
    j.iSetPayment("Dinheiro", 10000);
    j.iSaveOtherDoc(204, 42, 1, 0, crz - 1, "RG", DATE, "150000");

    // Coupon 205, voided, is still the current ticket at the Z reduction.
    j.iSetTicketHeaderData(205, 103, 0, DATE);
    j.iSetItemData(1, "7891000100101", "CAFE TORRADO 500G", 1000, "UN", 1500, "01T1800", 'A', '3', '2');
    j.iSetTicketSubtotal(1500);
    j.iSetPayment("Dinheiro", 1500);
    j.iSetTicketLiquidTotal(1500);
    j.iCheckCounters(205, 103, 0);
    // Being voided, coupon 205's 1500 stays out of the cash totalizer.
    j.iSetTicketVoided();

    // The Z reduction.
    j.iSaveNFTotalizer(crz, "SUPRIMENTO     ", 10000);
    // The cash total is 2000 + 1650 + 10000 = 13650: coupons 201 and 202 and the non-fiscal
    // receipt.
    j.iSavePayTotalizer(crz, "Dinheiro       ", 13650);
    j.iSavePayTotalizer(crz, "Cartao Debito  ", 1400);
    j.iSavePayTotalizer(crz, "TROCO          ", 600);
    // zCRZ 0 records no "RZ". The same document 206 is saved both before and after setDayData, at
    // different times.
    if (options.zCRZ != 0) j.iSaveOtherDoc(206, 0, 0, 0, options.zCRZ, "RZ", DATE, "220000");
    setDayData(j, options);
    if (options.zCRZ != 0) j.iSaveOtherDoc(206, 0, 0, 0, options.zCRZ, "RZ", DATE, "220100");
    // The gross 5050 matches mfStream's Z reduction and the E11 counters.
    j.iSetFinalData("000000000000005050", "000001", "000000000000005050", counter6(crz).c_str());
}

void setDayData(C_COTEPE_MFD_IND& j, const DayOptions& options) {
    // The counters as the printer gives them: CRZ, CRO, COO, GNF, CCF, ..., GRG, ...
    j.iSetCounterToRegisterE11(counter6(options.crz).c_str(), "000001", "000206", "000042", "000103", "000000",
                               "000000", "000001", "000000", "000000", "000000000000005050", DATE, "220000");
    // A null code leaves the national code unset, and the PAF-ECF file then takes the name built
    // from the serial.
    if (options.nationalCode != nullptr) j.iSetNationalECFCode(options.nationalCode);
    j.vSetFirmwareDateTime("15012009", "101500");
    j.vSetUserDateTime("01012009", "090000", "000001");
    j.iConfigPAFECFData("98765432000110", "ISENTO", "", "SOFTWARE HOUSE EXEMPLO LTDA", "CAIXA FACIL", "2.1.0",
                        "0123456789ABCDEF0123456789ABCDEF", "0109");
    j.iConfigSintegraData("PADARIA EXEMPLO LTDA", "RUA DAS FLORES", "100", "", "CENTRO", "SAO PAULO", "01001000",
                          "SP", "", "1133334444", "MARIA DA SILVA");
}

// The names come in listDir's order, and the tests compare them in that order.
std::vector<std::string> DayFilesTest::outputFiles() {
    std::vector<std::string> names;
    for (const auto& name : zavrotest::listDir("./"))
        if (name != "PRN0001" && name != MF_FILE) names.push_back(name);
    return names;
}

std::vector<std::string> DayFilesTest::archiveNames(const std::string& archive) {
    // unzip -Z1 prints one entry name per line. Its errors are discarded, so a missing archive
    // gives an empty list.
    return lines("unzip -Z1 '" + archive + "' 2>/dev/null");
}

bool DayFilesTest::archiveTestsSound(const std::string& archive) {
    // -tqq tests every entry quietly. std::system returns 0 only when unzip both ran and exited 0.
    return std::system(("unzip -tqq '" + archive + "' >/dev/null 2>&1").c_str()) == 0;
}

void DayFilesTest::expectCotepeLayout(const std::string& path) {
    expectNoProblems(path, layoutcheck::problemsOf(zavrotest::readFile(path), layoutcheck::FileKind::Cotepe));
}

void DayFilesTest::expectPafLayout(const std::string& path) {
    expectNoProblems(path, layoutcheck::problemsOf(zavrotest::readFile(path), layoutcheck::FileKind::PafEcf));
}

void DayFilesTest::expectSintegraLayout(const std::string& path) {
    expectNoProblems(path, sintegracheck::problemsOf(zavrotest::readFile(path), sintegracheck::Frame::Without));
}

// The journal gross 7550 is 4050 + 2000 + 1500. It is padded to 14 digits, and the printer's 5050
// follows it.
std::string generatedEntry(const char* serial) {
    char entry[256];
    std::snprintf(entry, sizeof entry, "ARQUIVO COTEPE GERADO COM SUCESSO\n%s  %s         %s    %s\n\n\n", serial,
                  DATE, "00000000007550", "00000000005050");
    return entry;
}

}  // namespace dayfiles
