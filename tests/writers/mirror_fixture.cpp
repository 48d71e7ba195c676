// The text mirror fixture and its records.
#include "mirror_fixture.h"

#include <cstring>
#include <ctime>

#include "crypto/clock.h"

namespace mirrortest {

namespace {

// Copies at most N-1 characters and then a terminator, so a text longer than the field is cut
// rather than overrunning it. For example, with N = 4 the text "ZM01" is stored as "ZM0". Bytes
// after the terminator are left as they were; every caller builds its record with {}, so those
// bytes are zero.
template <size_t N>
void set(char (&field)[N], const char* text) {
    const size_t n = strnlen(text, N - 1);
    std::memcpy(field, text, n);
    field[n] = '\0';
}

// Written as a template so that both header generations are filled from one place; it touches only
// fields that both record types share. The COO range 1..999999 is what the frame tests expect on
// the issue line as COOi=000001 COOf=999999.
template <class Header>
void fillHeader(Header& h) {
    set(h.szCompanyName, "PADARIA EXEMPLO LTDA");
    set(h.szAddress, "RUA DAS FLORES 100 - CENTRO");
    set(h.szLine4, "SAO PAULO - SP");
    set(h.szCNPJ, "12.345.678/0001-95");
    set(h.szIE, "110.042.490.114");
    set(h.szECFNumber, "001");
    set(h.szStoreNumber, "0001");
    h.iFirstCOO = 1;
    h.iLastCOO = 999999;
}

// The same counter values serve both generations. The frame tests expect them zero-padded, for
// example CCF 101 as "CCF:000101", COO 125 as "COO:000125", GNF 40 as "GNF:000040" and CER 4 as
// "CER:0004".
template <class Counters>
void fillCounters(Counters& c) {
    c.iCOO = 125;
    c.iCRZ = 16;
    c.iCRO = 2;
    c.iGNF = 40;
    c.iCDC = 3;
    c.iNFC = 1;
    c.iGRG = 7;
    c.iCCF = 101;
    c.iCFC = 2;
    c.iCFD = 5;
    c.iCER = 4;
}

// The report starts from the shared counters and then overrides CRZ with 15, so it differs from
// counters() only there. The amounts agree with each other: net 44800 = gross 46500 -
// cancellations 1500 - discounts 200. The payments 30000 + 16500 add up to the gross. In both
// filled rate slots (0 and 2; slot 1 stays zero), tax = base × rate / 10000, e.g. 30000 × 1800 /
// 10000 = 5400.
template <class Report>
void fillReport(Report& r) {
    fillCounters(r.stCounters);
    r.stCounters.iCRZ = 15;
    r.uiMovementDay = 8826;  // 02/03/2024
    r.llGrandTotal = 123456789;
    r.llGrossSale = 46500;
    r.llICMSCancellations = 1500;
    r.llICMSDiscounts = 200;
    r.llISSQNTotal = 0;
    r.llNetSale = 44800;
    r.llICMSIncreases = 100;
    r.aiICMSRates[0] = 1800;
    r.allICMSBase[0] = 30000;
    r.allICMSTax[0] = 5400;
    r.aiICMSRates[2] = 700;
    r.allICMSBase[2] = 10000;
    r.allICMSTax[2] = 700;
    r.llF1 = 4800;
    r.llI1 = 0;
    r.llN1 = 300;
    r.aiNonFiscalNumbers[0] = 1;
    set(r.aszNonFiscalNames[0], "SANGRIA");
    r.aiNonFiscalCON[0] = 2;
    r.allNonFiscalAmounts[0] = 5000;
    r.aiNonFiscalNumbers[1] = 2;
    set(r.aszNonFiscalNames[1], "SUPRIMENTO");
    r.aiNonFiscalCON[1] = 1;
    r.allNonFiscalAmounts[1] = 10000;
    r.aiReportNumbers[0] = 1;
    set(r.aszReportNames[0], "CAIXA");
    r.aiReportCER[0] = 4;
    r.aiPaymentNumbers[0] = 1;
    set(r.aszPaymentNames[0], "Dinheiro");
    r.allPaymentAmounts[0] = 30000;
    r.aiPaymentNumbers[1] = 2;
    set(r.aszPaymentNames[1], "Cartao Debito");
    r.aiPaymentLinkedSlip[1] = 1;
    r.allPaymentAmounts[1] = 16500;
    r.llChange = 450;
    r.iNotIssued = 0;
    r.iIssuingSeconds = 3725;
    r.iOperationalSeconds = 36000;
    r.iRemainingZ = 2985;
    set(r.aszMFDSerials[0], "ZM0100000000000001");
}

}  // namespace

// tm_year counts from 1900 and tm_mon from 0, so 124 and 2 give the year 2024 and the third month.
// With tm_isdst = -1, mktime decides summer time itself, so the instant comes out the same in
// whatever zone the tests run.
time_t fixedClock() {
    std::tm local{};
    local.tm_mday = 5;
    local.tm_mon = 2;
    local.tm_year = 124;
    local.tm_hour = 14;
    local.tm_min = 30;
    local.tm_sec = 7;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// Each two-byte UTF-8 sequence (lead byte 0xC0–0xDF) is folded into one byte: the five low bits of
// the lead are shifted left by six and joined with the six low bits of the next byte. For example,
// C3 A3 gives (0x03 << 6) | 0x23 = 0xE3. All other bytes, including a lead byte at the very end,
// are copied unchanged, so longer sequences are not converted.
std::string latin1(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte >= 0xC0 && byte < 0xE0 && i + 1 < utf8.size()) {
            out += static_cast<char>(((byte & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
            ++i;
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

// An empty file gives no lines. A final line feed adds no empty last line, because the loop stops
// once at reaches the end. Two line feeds in a row give an empty line, and '\r' is kept.
std::vector<std::string> linesOf(const std::string& file) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < file.size()) {
        const size_t end = file.find('\n', at);
        if (end == std::string::npos) {
            lines.push_back(file.substr(at));
            break;
        }
        lines.push_back(file.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// The path is built from the test source directory macro rather than the working directory, so the
// result does not depend on where the test binary runs.
std::string golden(const std::string& name) {
    return zavrotest::readFile(std::string(ZAVRO_TEST_SOURCE_DIR) + "/golden/" + name);
}

// A text that is already 56 characters or longer comes back unchanged, not cut. The conditional
// keeps the unsigned subtraction from wrapping.
std::string padded(const std::string& text) { return text + std::string(text.size() < 56 ? 56 - text.size() : 0, ' '); }

// The right text ends exactly at the column only when both texts fit. For example, 5 + 6
// characters at column 56 get 45 blanks between them. Texts that reach or pass the column are
// joined with no blank, and nothing is cut.
std::string endingAt(const std::string& left, const std::string& right, size_t column) {
    const size_t used = left.size() + right.size();
    return left + std::string(used < column ? column - used : 0, ' ') + right;
}

STHEADERDATA header() {
    // Value-initialised, so fields the fill leaves alone, such as szIM and iSeparateLines, start
    // empty or zero until a test sets them.
    STHEADERDATA h{};
    fillHeader(h);
    return h;
}

STHEADERDATA_III headerIII() {
    STHEADERDATA_III h{};
    fillHeader(h);
    return h;
}

STCOUNTERS counters() {
    STCOUNTERS c{};
    fillCounters(c);
    return c;
}

STCOUNTERS_III countersIII() {
    STCOUNTERS_III c{};
    fillCounters(c);
    return c;
}

STCUSTOMERDATA customer() {
    // All four consumer fields are filled; the frame test expects one mirror line for each of
    // them.
    STCUSTOMERDATA c{};
    set(c.szDocument, "123.456.789-09");
    set(c.szName, "MARIA DA SILVA");
    set(c.szAddress1, "RUA DAS ACACIAS 20");
    set(c.szAddress2, "APTO 31 - CENTRO");
    return c;
}

STFOOTERDATA footer() {
    STFOOTERDATA f{};
    set(f.szModel, "FS-700");
    set(f.szBrand, "ZAVRO");
    set(f.szType, "ECF-IF");
    set(f.szECFNumber, "001");
    set(f.szStoreNumber, "0001");
    set(f.szSerial, "ZA010000000000012345");
    // The frame tests expect these three bytes in the footer as "VERSÃO:01.00.05", each shown as
    // two digits.
    f.chFirmware1 = 1;
    f.chFirmware2 = 0;
    f.chFirmware3 = 5;
    return f;
}

STVATS vats() {
    STVATS v{};
    set(v.aszVat[0], "T1=18,00%");
    set(v.aszVat[1], "T3=07,00%");
    return v;
}

STREPORTXZ report() {
    STREPORTXZ r{};
    fillReport(r);
    return r;
}

STREPORTXZ_III reportIII() {
    STREPORTXZ_III r{};
    fillReport(r);
    return r;
}

// count must not exceed the length of the record's arrays, and 0 leaves an all-zero record. Entry
// i gets CRO i+1, a date 8400 + i and a time of 08:00:00 plus i seconds. Its summer-time flag is
// blank for even i and 'V' for odd i, and only entry 0 carries the '#' mark.
STRESTARTS restarts(int count) {
    STRESTARTS r{};
    for (int i = 0; i < count; ++i) {
        r.aiCRO[i] = i + 1;
        r.auiDate[i] = 8400 + static_cast<uint32_t>(i);
        r.aiTime[i] = 8 * 3600 + i;
        r.achSummerTime[i] = i % 2 == 0 ? ' ' : 'V';
        r.achMark[i] = i == 0 ? '#' : ' ';
    }
    return r;
}

STEJREADING readings() {
    STEJREADING r{};
    r.aiCFD[0] = 1;
    r.auiDate[0] = 8826;
    r.aiTime[0] = 10 * 3600 + 5 * 60;
    r.achSummerTime[0] = ' ';
    r.aiFirstCOO[0] = 100;
    r.aiLastCOO[0] = 250;
    set(r.aszCNPJ[0], "12345678000195");
    return r;
}

STUSERS users() {
    STUSERS u{};
    // Aggregate initialisation in the order of STUSER's fields; the two users differ in every
    // filled field, so rows cannot be confused.
    u.astUsers[0] = STUSER{1, 8400, 9 * 3600, ' ', "11222333000181", "110042490114", "", 98765400};
    u.astUsers[1] = STUSER{2, 8750, 15 * 3600 + 30 * 60, 'V', "12345678000195", "110042490114", "1234567", 46500};
    return u;
}

// The COO is derived from the CRZ (crz 15 gives COO 115), so days built for different CRZs stay
// distinct. Only slots 0–7, 24–26 and 49 get labels; the rest stay empty. The local label table
// names JOURNAL_SLOTS entries, but only its first six are initialised, and only those six are read
// by the loop.
STJOURNALDAY journalDay(int crz, int date) {
    STJOURNALDAY d{};
    d.iCRZ = crz;
    d.iCRO = 2;
    d.iCOO = 100 + crz;
    d.uiDate = static_cast<uint32_t>(date);
    d.iTime = 22 * 3600;
    d.chSummerTime = ' ';
    const char* labels[JOURNAL_SLOTS] = {"DT", "DS", "AT", "AS", "CT", "CS"};
    for (int i = 0; i < 6; ++i) set(d.aszLabels[i], labels[i]);
    set(d.aszLabels[6], "T18,00%");
    set(d.aszLabels[7], "T07,00%");
    set(d.aszLabels[24], "F1");
    set(d.aszLabels[25], "I1");
    set(d.aszLabels[26], "N1");
    set(d.aszLabels[49], "ON");
    d.llGrossSale = 46500;
    d.allAmounts[0] = 200;
    d.allAmounts[4] = 1500;
    d.allAmounts[6] = 30000;
    d.allAmounts[7] = 10000;
    d.allAmounts[24] = 4800;
    d.allAmounts[49] = 15000;
    return d;
}

STJOURNALMONTH journalMonth() {
    STJOURNALMONTH m{};
    m.iYear = 2024;
    set(m.szMonthName, "MAR\xC7O");
    m.llGrossSale = 93000;
    set(m.aszLabels[0], "DT");
    m.allAmounts[0] = 400;
    set(m.aszLabels[6], "T18,00%");
    m.aiRates[6] = 1800;
    m.allAmounts[6] = 500;
    set(m.aszLabels[7], "T07,00%");
    m.aiRates[7] = 700;
    m.allAmounts[7] = 900;
    set(m.aszLabels[8], "T12,00%");
    m.aiRates[8] = 1200;
    m.allAmounts[8] = 900;
    set(m.aszLabels[27], "S05,00%");
    m.aiRates[27] = 500;
    m.allAmounts[27] = 100;
    set(m.aszLabels[28], "S02,00%");
    m.aiRates[28] = 200;
    m.allAmounts[28] = 300;
    set(m.aszLabels[49], "ON");
    m.allAmounts[49] = 30000;
    return m;
}

STJOURNALTOTAL journalTotal() {
    const STJOURNALMONTH m = journalMonth();
    STJOURNALTOTAL t{};
    // Each copy takes its size from the destination field, so the total repeats the month's rates,
    // amounts and labels exactly. The total's arrays must be no larger than the month's.
    std::memcpy(t.aiRates, m.aiRates, sizeof t.aiRates);
    t.llGrossSale = m.llGrossSale;
    std::memcpy(t.allAmounts, m.allAmounts, sizeof t.allAmounts);
    std::memcpy(t.aszLabels, m.aszLabels, sizeof t.aszLabels);
    return t;
}

// Two software-version rows and two MFD rows are filled; the second of each has a different date,
// summer flag or state ('V', 'E'), so table rows can be told apart.
STGENERALDATA generalData(int remaining) {
    STGENERALDATA g{};
    g.iRemainingZ = remaining;
    set(g.aszSoftwareVersions[0], "01.00.04");
    g.auiSoftwareDates[0] = 8400;
    g.aiSoftwareTimes[0] = 8 * 3600;
    g.achSoftwareSummerTime[0] = ' ';
    set(g.aszSoftwareVersions[1], "01.00.05");
    g.auiSoftwareDates[1] = 8750;
    g.aiSoftwareTimes[1] = 12 * 3600;
    g.achSoftwareSummerTime[1] = 'V';
    set(g.aszCurrencySymbols[0], "R$");
    g.auiCurrencyDates[0] = 8400;
    g.aiCurrencyTimes[0] = 8 * 3600;
    g.aiQuantityDecimals[0] = 3;
    g.auiQuantityDates[0] = 8400;
    g.aiQuantityTimes[0] = 8 * 3600;
    g.aiPriceDecimals[0] = 2;
    g.auiPriceDates[0] = 8400;
    g.aiPriceTimes[0] = 8 * 3600;
    set(g.aszMFDSerials[0], "ZM0100000000000001");
    g.achMFDStates[0] = ' ';
    set(g.aszMFDSerials[1], "ZM0100000000000002");
    g.achMFDStates[1] = 'E';
    // Copies exactly ten characters and writes no terminator itself.
    std::memcpy(g.aszGTCodings[0], "ABCDEFGHIJ", 10);
    g.auiGTCodingDates[0] = 8400;
    g.aiGTCodingTimes[0] = 8 * 3600;
    return g;
}

void MirrorTest::SetUp() {
    // The base fixture is set up first, and the fixed clock is installed before the writer exists,
    // so every issue line carries the fixed instant. If file creation fails, ASSERT_EQ ends SetUp
    // with a fatal failure and the test body is not run.
    LibraryTest::SetUp();
    CLK_Set_Now(mirrortest::fixedClock);
    mirror = std::make_unique<DOCESP>();
    ASSERT_EQ(mirror->iCreateNewFile(MIRROR_FILE), 0);
}

void MirrorTest::TearDown() {
    // The writer is not released here; it lives until the next SetUp replaces it or the fixture is
    // destroyed.
    LibraryTest::TearDown();
}

void MirrorTest::restart() {
    // Calling TearDown and then SetUp gives each table row a fresh file. Reassigning mirror
    // destroys the previous writer.
    TearDown();
    SetUp();
}

std::string MirrorTest::finish() {
    // Lines still held in the writer's buffer would be missing from the file without this flush.
    mirror->vFlushBuffer();
    return zavrotest::readFile(MIRROR_FILE);
}

}  // namespace mirrortest
