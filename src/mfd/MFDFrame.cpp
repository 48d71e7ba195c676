// The document frame of the MFD analyser: the header with the counters
// stepped as the printer stepped them, the footer with the coded grand
// total and the authentication code, the date and time texts, the
// memory-exhaustion notice and the identification registers E01, E02, R01.
#include <cstring>

#include "link/utils.h"
#include "mfd/MFDAuthCode.h"
#include "mfd/MFDCORE.h"
#include "writers/DOCGEN.h"

namespace {

// Counters that reach these limits wrap back to 1 on their next step. FIRST_COO and LAST_COO are
// the header's COO range when the writer's range is not kept by COO.
constexpr int SIX_DIGITS = 999999;
constexpr int FOUR_DIGITS = 9999;
constexpr int FIRST_COO = 1;
constexpr int LAST_COO = 999999;
constexpr int GT_DIGITS = 18;
// This is 10^18. The grand total is taken modulo this, so "%018llu" always yields exactly
// GT_DIGITS characters.
constexpr unsigned long long GT_LIMIT = 1000000000000000000ULL;
constexpr int MAX_POWER = 18;
constexpr int FLIP_LIMIT = 1024;
constexpr int SECONDS_PER_HOUR = 3600;
constexpr int SECONDS_PER_MINUTE = 60;
// The address block of E02: 120 characters.
constexpr size_t E02_ADDRESS = 121;

// Document-type bits of the header types 0 to 8.
constexpr int DOCUMENT_BITS[] = {DOCGEN::DOC_X_REPORT,         DOCGEN::DOC_FISCAL_COUPON,
                                 DOCGEN::DOC_NON_FISCAL_RECEIPT, DOCGEN::DOC_MANAGERIAL_REPORT,
                                 DOCGEN::DOC_CREDIT_DEBIT_SLIP,  DOCGEN::DOC_Z_REDUCTION,
                                 DOCGEN::DOC_FISCAL_COUPON,      DOCGEN::DOC_CANCELLATION,
                                 DOCGEN::DOC_MEMORY_READING};

// Copies at most N-1 characters and always terminates the copy. The source only needs to be
// readable up to its NUL or to N-1 characters, whichever comes first.
template <size_t N>
void vCopyText(char (&out)[N], const char* text) {
    const size_t length = strnlen(text, N - 1);
    std::memcpy(out, text, length);
    out[length] = '\0';
}

// A time as hours, minutes and seconds in the format, each kept to two digits.
void vTimeText(int seconds, const char* format, char* out, size_t size) {
    // A negative count uses its magnitude, and hours are kept modulo 100. For example, 90061
    // seconds gives 25 hours, 1 minute and 1 second, so "25:01:01"; 363600 seconds gives 101
    // hours, printed as "01".
    const long long s = seconds < 0 ? -static_cast<long long>(seconds) : seconds;
    std::snprintf(out, size, format, static_cast<int>(s / SECONDS_PER_HOUR % 100),
                  static_cast<int>(s % SECONDS_PER_HOUR / SECONDS_PER_MINUTE), static_cast<int>(s % SECONDS_PER_MINUTE));
}

}  // namespace

// ---- Counters ----

template <class G>
void MFDAnalyser<G>::vIncrementCounter(int32_t* counter, int max) {
    *counter = *counter >= max ? 1 : *counter + 1;
}

// COO steps for every type, including unknown ones. Only fiscal coupons, non-fiscal receipts,
// non-fiscal cancellations and memory readings record their COO as the last document's. CRZ steps
// here only for the early generation, wrapping past CRZ_WRAP.
template <class G>
void MFDAnalyser<G>::vIncrementCounters(int type) {
    Counters& c = stCounters;
    vIncrementCounter(&c.iCOO, SIX_DIGITS);
    switch (type) {
    case DOC_FISCAL_COUPON:
        vIncrementCounter(&c.iCCF, SIX_DIGITS);
        riLastDocCOO() = c.iCOO;
        break;
    case DOC_NON_FISCAL_RECEIPT:
        vIncrementCounter(&c.iGNF, SIX_DIGITS);
        riLastDocCOO() = c.iCOO;
        break;
    case DOC_MANAGER_REPORT:
        vIncrementCounter(&c.iGNF, SIX_DIGITS);
        vIncrementCounter(&c.iGRG, SIX_DIGITS);
        break;
    case DOC_CREDIT_DEBIT_SLIP:
        vIncrementCounter(&c.iGNF, SIX_DIGITS);
        vIncrementCounter(&c.iCDC, FOUR_DIGITS);
        break;
    case DOC_Z_REDUCTION:
        if constexpr (!G::THIRD) vIncrementCounter(&c.iCRZ, G::CRZ_WRAP);
        break;
    case DOC_COUPON_CANCELLATION:
        vIncrementCounter(&c.iCFC, SIX_DIGITS);
        break;
    case DOC_NON_FISCAL_CANCELLATION:
        vIncrementCounter(&c.iNFC, SIX_DIGITS);
        vIncrementCounter(&c.iGNF, SIX_DIGITS);
        riLastDocCOO() = c.iCOO;
        break;
    case DOC_MEMORY_READING:
        riLastDocCOO() = c.iCOO;
        break;
    default:
        break;
    }
}

// Splits the counter at one million: 1234567 returns 1 and leaves 234567 in the counter.
template <class G>
int MFDAnalyser<G>::vConvertSixDigitCounter(int32_t* counter) {
    const int millions = *counter / (SIX_DIGITS + 1);
    *counter %= SIX_DIGITS + 1;
    return millions;
}

// When ranges are kept by CRZ, a Z reduction is keyed one below the current CRZ, so CRZ 15 gives
// key 14. Other documents use CRZ as it stands.
template <class G>
int MFDAnalyser<G>::iRangeKey(int type) const {
    if (bRangeByCOO) return stCounters.iCOO;
    return type == DOC_Z_REDUCTION ? stCounters.iCRZ - 1 : stCounters.iCRZ;
}

// Types 0 to 8 index DOCUMENT_BITS, and any other type gives 0. Types 1 and 6 both map to the
// fiscal-coupon bit.
template <class G>
int MFDAnalyser<G>::iDocumentBit(int type) {
    return type >= 0 && type < static_cast<int>(sizeof DOCUMENT_BITS / sizeof DOCUMENT_BITS[0]) ? DOCUMENT_BITS[type]
                                                                                                  : 0;
}

// ---- Header and footer ----

template <class G>
void MFDAnalyser<G>::vFillCustomer(STCUSTOMERDATA& customer, bool carried) const {
    // The record is cleared first, so a customer that is not carried reaches the writers empty.
    customer = STCUSTOMERDATA{};
    if (!carried) return;
    vCopyText(customer.szDocument, stConsumer.szConsumerId);
    vCopyText(customer.szName, stConsumer.szConsumerName);
    vCopyText(customer.szAddress1, stConsumer.szConsumerAddress);
    vCopyText(customer.szAddress2, stConsumer.szConsumerLine4);
}

// Counters are stepped before the key is derived and the header is written. This order means both
// writers see the stepped counters and the key that matches them.
template <class G>
void MFDAnalyser<G>::vPrintHeader(int type, int date, int time, const char* title, int layout) {
    Header header{};
    vCopyText(header.szCompanyName, stTaxpayer.szCompanyName);
    vCopyText(header.szLine2, stTaxpayer.szTradeName);
    vCopyText(header.szAddress, stTaxpayer.szAddress1);
    vCopyText(header.szLine4, stTaxpayer.szAddress2);
    vCopyText(header.szCNPJ, stEcf.szCnpj);
    vCopyText(header.szIE, stEcf.szIe);
    vCopyText(header.szIM, stEcf.szIm);
    vCopyText(header.szECFNumber, stTaxpayer.szEcfNumber);
    vCopyText(header.szStoreNumber, stTaxpayer.szStore);
    int first = 0;
    int last = 0;
    int rangeType = 0;
    pDocGen->iGetRange(&first, &last, &rangeType);
    header.iFirstCOO = rangeType == DOCGEN::RANGE_COO ? first : FIRST_COO;
    header.iLastCOO = rangeType == DOCGEN::RANGE_COO ? last : LAST_COO;
    if constexpr (G::THIRD) header.iSeparateLines = layout;
    STCUSTOMERDATA customer;
    // The third generation carries the consumer only when bConsumerData is 1; the early generation
    // always carries it.
    vFillCustomer(customer, !G::THIRD || bConsumerData == 1);

    vIncrementCounters(type);
    const int key = iRangeKey(type);
    const int bit = iDocumentBit(type);
    if (title == nullptr) title = "";
    // The ESP and XML writers receive identical arguments, so both outputs stay in step.
    pDocGen->vESPPrintHeader(iJournalDate, key, bit, type, &header, &customer, &stCounters, date, time, bSummerTime,
                             title);
    pDocGen->vXMLPrintHeader(iJournalDate, key, bit, type, &header, &customer, &stCounters, date, time, bSummerTime,
                             title);
}

// Unlike the header, the footer steps no counter; the authentication text uses the COO that the
// header already stepped.
template <class G>
void MFDAnalyser<G>::vPrintFooter(int type, int docDate, int docTime, int footerDate, int footerTime,
                                  bool withConsumer) {
    STFOOTERDATA footer{};
    vCopyText(footer.szModel, stEcf.szModel);
    vCopyText(footer.szBrand, stEcf.szBrand);
    vCopyText(footer.szType, stEcf.szEcfType);
    vCopyText(footer.szECFNumber, stTaxpayer.szEcfNumber);
    vCopyText(footer.szStoreNumber, stTaxpayer.szStore);
    vCopyText(footer.szSerial, stEcf.szSerial);
    footer.chFirmware1 = static_cast<int8_t>(stEcf.aiFirmwareVersion[0] & 0xFF);
    footer.chFirmware2 = static_cast<int8_t>(stEcf.aiFirmwareVersion[1] & 0xFF);
    footer.chFirmware3 = static_cast<int8_t>(stEcf.aiFirmwareVersion[2] & 0xFF);
    STCUSTOMERDATA customer;
    vFillCustomer(customer, withConsumer);
    char codedGT[CODED_GT_SIZE];
    vCodeGT(codedGT);

    char dateText[DATE_TEXT_SIZE];
    vDwordToStringDate(docDate, dateText);
    char authentication[MFD_AUTH_TEXT_SIZE];
    if constexpr (G::THIRD) {
        // CNPJ is right-aligned in 20 characters, followed by the six-digit COO and the dd/mm/yyyy
        // date. Only coupons, coupon cancellations, non-fiscal receipts and Z reductions go
        // through the code step, and a Z reduction passes no amount.
        std::snprintf(authentication, sizeof authentication, "%20.20s%06d%s", stEcf.szCnpj, stCounters.iCOO, dateText);
        if (type == DOC_FISCAL_COUPON || type == DOC_COUPON_CANCELLATION)
            vGenerateAuthCode_III(authentication, llTicketTotal, stEcf.szSerial, false);
        else if (type == DOC_NON_FISCAL_RECEIPT)
            vGenerateAuthCode_III(authentication, llNonFiscalTotal, stEcf.szSerial, false);
        else if (type == DOC_Z_REDUCTION)
            vGenerateAuthCode_III(authentication, 0, stEcf.szSerial, true);
    } else {
        char timeText[TIME_TEXT_SIZE];
        vDwordToStringTime(docTime, timeText);
        // When summer time is off, "%c" writes a NUL, which ends the string, so nothing follows
        // the time.
        std::snprintf(authentication, sizeof authentication, "%s%06d%s%s%c", stEcf.szCnpj, stCounters.iCOO,
                      dateText, timeText, bSummerTime ? 'V' : '\0');
        vGenerateAuthCode(authentication, MFD_AUTH_CONSTANTS.pszAlphabet20);
    }

    const int key = iRangeKey(type);
    const int bit = iDocumentBit(type);
    pDocGen->vESPPrintFooter(iJournalDate, key, bit, type, &footer, &customer, footerDate, footerTime, bSummerTime,
                             stTaxpayer.szOperator, authentication, codedGT);
    pDocGen->vXMLPrintFooter(iJournalDate, key, bit, type, &footer, &customer, footerDate, footerTime, bSummerTime,
                             stTaxpayer.szOperator, authentication, codedGT);
}

template <class G>
void MFDAnalyser<G>::vGenerateAuthCode_III(char* text, long long amount, const char* serial, bool zReduction) {
    vMFDAuthCodeThird(text, amount, serial, zReduction);
}

template <class G>
void MFDAnalyser<G>::vGenerateAuthCode(char* text, const char* alphabet) {
    vMFDAuthCodeEarly(text, alphabet);
}

// The fiscal memory is flagged as low once CRZ exceeds the generation's limit; for example, an
// early-generation CRZ of 2941 is above 2940. The notice always carries the X-report bit.
template <class G>
void MFDAnalyser<G>::vPrintMemoryFullMessage(int type) {
    const int key = iRangeKey(type);
    const bool fiscalMemoryLow = stCounters.iCRZ > G::MEMORY_FULL_CRZ;
    pDocGen->vESPPrintMemoryFull(iJournalDate, key, DOCGEN::DOC_X_REPORT, fiscalMemoryLow, bJournalMemoryLow);
    pDocGen->vXMLPrintMemoryFull(iJournalDate, key, DOCGEN::DOC_X_REPORT, fiscalMemoryLow, bJournalMemoryLow);
}

// ---- Texts of numbers ----

template <class G>
void MFDAnalyser<G>::vDwordToStringTime(int seconds, char* out) {
    vTimeText(seconds, "%02d:%02d:%02d", out, TIME_TEXT_SIZE);
}

template <class G>
void MFDAnalyser<G>::vDwordToCotepeTime(int seconds, char* out) {
    vTimeText(seconds, "%02d%02d%02d", out, COTEPE_TIME_SIZE);
}

template <class G>
void MFDAnalyser<G>::vDwordToStringDate(int day, char* out) {
    // The Julian text is read as day at 0, month at 2 and year at 4, and rearranged into
    // dd/mm/yyyy. The Cotepe form below uses yyyymmdd.
    char dayMonthYear[JULIAN_DATE_TEXT_SIZE];
    vJulianDateToStr(day, dayMonthYear);
    std::snprintf(out, DATE_TEXT_SIZE, "%.2s/%.2s/%.4s", dayMonthYear, dayMonthYear + 2, dayMonthYear + 4);
}

template <class G>
void MFDAnalyser<G>::vDwordToCotepeDate(int day, char* out) {
    char dayMonthYear[JULIAN_DATE_TEXT_SIZE];
    vJulianDateToStr(day, dayMonthYear);
    std::snprintf(out, COTEPE_DATE_SIZE, "%.4s%.2s%.2s", dayMonthYear + 4, dayMonthYear + 2, dayMonthYear);
}

template <class G>
void MFDAnalyser<G>::vCodeGT(char* out) const {
    char digits[CODED_GT_SIZE];
    // Each digit d becomes the code word's d-th letter. With code word "QWERTYUIOP" and total
    // 1205, the output is fourteen 'Q's followed by "WEQY". With a three-letter code word, the
    // digit 5 stays '5'.
    std::snprintf(digits, sizeof digits, "%018llu",
                  static_cast<unsigned long long>(stEcf.llGrandTotal) % GT_LIMIT);
    const size_t letters = strnlen(stEcf.szGTCodeWord, sizeof stEcf.szGTCodeWord);
    // A digit that the code word has no letter for stays a digit.
    for (int i = 0; i < GT_DIGITS; ++i) {
        const size_t k = static_cast<size_t>(digits[i] - '0');
        out[i] = k < letters ? stEcf.szGTCodeWord[k] : digits[i];
    }
    out[GT_DIGITS] = '\0';
}

template <class G>
long long MFDAnalyser<G>::iTenPow(int n) {
    // Powers outside 0 to 18 give 0; 10^18 still fits in a long long.
    if (n < 0 || n > MAX_POWER) return 0;
    long long power = 1;
    while (n-- > 0) power *= 10;
    return power;
}

template <class G>
void MFDAnalyser<G>::FlipString(char* buffer, int n) {
    // Reverses the first n characters in place, capped at FLIP_LIMIT. A null buffer or n of 1 or
    // less leaves the buffer unchanged.
    if (buffer == nullptr || n <= 1) return;
    if (n > FLIP_LIMIT) n = FLIP_LIMIT;
    for (int i = 0, j = n - 1; i < j; ++i, --j) {
        const char c = buffer[i];
        buffer[i] = buffer[j];
        buffer[j] = c;
    }
}

// ---- Identification registers ----

template <class G>
void MFDAnalyser<G>::vCnpjDigits(char* out) const {
    // Only the CNPJ's digits are kept. They are placed from the right end, the rest is filled with
    // '0', and when there are more digits than room, the rightmost ones win.
    std::memset(out, '0', CNPJ_TEXT_SIZE - 1);
    out[CNPJ_TEXT_SIZE - 1] = '\0';
    int at = CNPJ_TEXT_SIZE - 2;
    for (int i = static_cast<int>(strnlen(stEcf.szCnpj, sizeof stEcf.szCnpj)) - 1; i >= 0 && at >= 0; --i)
        if (stEcf.szCnpj[i] >= '0' && stEcf.szCnpj[i] <= '9') out[at--] = stEcf.szCnpj[i];
}

// The version becomes three two-digit numbers, so firmware 1.7.2 gives "010702". E01 and R01 share
// these texts.
template <class G>
typename MFDAnalyser<G>::STIDENTIFICATIONTEXTS MFDAnalyser<G>::stIdentificationTexts() const {
    STIDENTIFICATIONTEXTS texts;
    const int* v = stEcf.aiFirmwareVersion;
    std::snprintf(texts.szVersion, sizeof texts.szVersion, "%02d%02d%02d", v[0], v[1], v[2]);
    vDwordToCotepeDate(stEcf.iFirmwareDate, texts.szDate);
    vDwordToCotepeTime(stEcf.iFirmwareTime, texts.szTime);
    vCnpjDigits(texts.szCnpj);
    return texts;
}

template <class G>
void MFDAnalyser<G>::vGenerateRegisterE01() {
    const STIDENTIFICATIONTEXTS t = stIdentificationTexts();
    // The source is "RZ " (three characters) only for a third-generation kind-3 reading, and "MFD"
    // otherwise.
    const char* source = G::THIRD && bKind3Reading ? "RZ " : "MFD";
    pDocGen->vCTPSetRegisterE01(stEcf.szSerial, stEcf.cMfLetter, stEcf.szEcfType, stEcf.szBrand, stEcf.szModel,
                                t.szVersion, t.szDate, t.szTime, stTaxpayer.szEcfNumber, t.szCnpj, source);
}

template <class G>
void MFDAnalyser<G>::vGenerateRegisterE02() {
    char address[E02_ADDRESS];
    // Both formats make 120 characters: 56+56+8 for the third generation, or 40+40+40 for the
    // early one, where the blank field is right-aligned. The buffer holds those 120 characters
    // plus the terminator.
    std::snprintf(address, sizeof address, G::E02_ADDRESS_FORMAT, stTaxpayer.szAddress1, stTaxpayer.szAddress2, " ");
    clsConversion.vSwitchTable();
    clsConversion.vConvertString(reinterpret_cast<unsigned char*>(address));
    clsConversion.vSwitchTable();
    char date[COTEPE_DATE_SIZE];
    char time[COTEPE_TIME_SIZE];
    char cnpj[CNPJ_TEXT_SIZE];
    char counter[NUMBER_TEXT_SIZE];
    char grandTotal[NUMBER_TEXT_SIZE] = "";
    vDwordToCotepeDate(stEcf.iUserDate, date);
    vDwordToCotepeTime(stEcf.iUserTime, time);
    vCnpjDigits(cnpj);
    // The third generation uses the fiscalization's CRO, and adds the 18-digit grand total only on
    // a kind-3 reading; otherwise the grand total stays empty. The early generation prefers the
    // counter text saved at fiscalization, which firmware 171 and later carry, and falls back to
    // the current CRO.
    if constexpr (G::THIRD) {
        std::snprintf(counter, sizeof counter, "%06d", stEcf.iUserCRO);
        if (bKind3Reading) std::snprintf(grandTotal, sizeof grandTotal, "%018lld", stEcf.llGrandTotal);
    } else if (stEcf.szUserCounter[0] != '\0') {
        std::snprintf(counter, sizeof counter, "%s", stEcf.szUserCounter);
    } else {
        std::snprintf(counter, sizeof counter, "%06d", stCounters.iCRO);
    }
    pDocGen->vCTPSetRegisterE02(stEcf.szSerial, stEcf.cMfLetter, stEcf.szModel, cnpj, stEcf.szIe,
                                stTaxpayer.szCompanyName, address, date, time, counter, grandTotal, "");
}

template <class G>
void MFDAnalyser<G>::vGenerateRegisterR01() {
    const STIDENTIFICATIONTEXTS t = stIdentificationTexts();
    // R01 carries E01's identification plus IE, and every later field is empty.
    pDocGen->vPAFSetRegisterR01(stEcf.szSerial, stEcf.cMfLetter, stEcf.szEcfType, stEcf.szBrand, stEcf.szModel,
                                t.szVersion, t.szDate, t.szTime, stTaxpayer.szEcfNumber, t.szCnpj, stEcf.szIe, "", "",
                                "", "", "", "", "", "", "", "");
}

// Explicit instantiations for both generations, so the members defined in this file exist for
// MFDCORE_III and MFDCORE.
template class MFDAnalyser<STMFDTHIRDGENERATION>;
template class MFDAnalyser<STMFDEARLYGENERATION>;
