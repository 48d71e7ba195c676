// The VAT accounting of the MFD analyser: the day's and the current
// document's amounts per tax rate, the item adjustments waiting to be
// folded in, the day reset of a Z reduction and the list of rates used.
#include <climits>
#include <cstring>

#include "mfd/MFDCORE.h"
#include "writers/DOCGEN.h"

namespace {

constexpr int PERCENT = 100;

// Amounts are added as the two's complement sums the printer's counters
// make, so that no input can overflow them.
long long llAdd(long long a, long long b) {
    return static_cast<long long>(static_cast<unsigned long long>(a) + static_cast<unsigned long long>(b));
}

long long llSub(long long a, long long b) {
    return static_cast<long long>(static_cast<unsigned long long>(a) - static_cast<unsigned long long>(b));
}

// a x b x 100 / (c x scale), truncated; false when the divisor is 0 or a
// product does not fit.
bool bScaledAmount(long long a, long long b, long long c, long long scale, long long* amount) {
    long long product = 0;
    long long divisor = 0;
    // Each product is checked, so an overflow returns false instead of wrapping; a = 250, b = 3, c
    // = 1, scale = 100 gives 750, and the division truncates toward zero.
    if (__builtin_mul_overflow(a, b, &product) || __builtin_mul_overflow(product, PERCENT, &product) ||
        __builtin_mul_overflow(c, scale, &divisor) || divisor == 0)
        return false;
    // LLONG_MIN / -1 is the one quotient that does not fit.
    if (product == LLONG_MIN && divisor == -1) return false;
    *amount = product / divisor;
    return true;
}

}  // namespace

template <class G>
int MFDAnalyser<G>::iFindVat(const char* code) const {
    // A null or empty code never matches; otherwise the first entry with an equal code wins.
    if (code == nullptr || code[0] == '\0') return -1;
    for (int i = 0; i < MFD_VAT_ENTRIES; ++i)
        if (std::strcmp(astVat[i].szCode, code) == 0) return i;
    return -1;
}

template <class G>
bool MFDAnalyser<G>::bIsISS(const char* code) {
    // code[1] is read only when the first character is not NUL; "T5" or "S1" give false, while
    // "SS" and a null or empty code give true.
    const char first = code != nullptr ? code[0] : '\0';
    const char second = first != '\0' ? code[1] : '\0';
    return first != 'T' && !(second >= '0' && second <= '9');
}

template <class G>
void MFDAnalyser<G>::vUpdateVatTable(char op, const char* code, long long a, long long b, long long c) {
    const int entry = iFindVat(code);
    if (entry < 0) return;
    long long amount = 0;
    // '-', and '*' when G::TIMES_BOOKING holds, add a as given; another op, an unknown code or a
    // failed scaling changes nothing; both totals always move by the same amount.
    if (op == '+') {
        if (!bScaledAmount(a, b, c, llPriceScale, &amount)) return;
    } else if (op == '-' || (op == '*' && G::TIMES_BOOKING)) {
        amount = a;
    } else {
        return;
    }
    STMFDVAT& vat = astVat[entry];
    vat.llDayTotal = llAdd(vat.llDayTotal, amount);
    vat.llDocTotal = llAdd(vat.llDocTotal, amount);
}

template <class G>
void MFDAnalyser<G>::vUpdateVatModifiers(const char* code, int kind, long long amount) {
    const int entry = iFindVat(code);
    if (entry < 0) return;
    STMFDVAT& vat = astVat[entry];
    STMFDTRANSACTIONVAT& pending = astTransactionVat[entry];
    // Kinds 0 and 1 wait in astTransactionVat for vVatTransactionToDaily; 2 and 3 add to the day
    // and document totals and take the amount off llDocDiscount; 4 takes it off the day total,
    // llDocIncrease and the document total.
    switch (kind) {
    case 0:
        pending.llDiscount = llAdd(pending.llDiscount, amount);
        break;
    case 1:
        pending.llIncrease = llAdd(pending.llIncrease, amount);
        break;
    case 2:
    case 3:
        vat.llDayTotal = llAdd(vat.llDayTotal, amount);
        vat.llDocDiscount = llSub(vat.llDocDiscount, amount);
        vat.llDocTotal = llAdd(vat.llDocTotal, amount);
        break;
    case 4:
        vat.llDayTotal = llSub(vat.llDayTotal, amount);
        vat.llDocIncrease = llSub(vat.llDocIncrease, amount);
        vat.llDocTotal = llSub(vat.llDocTotal, amount);
        break;
    default:
        break;
    }
}

template <class G>
void MFDAnalyser<G>::vVatTransactionToDaily() {
    for (int i = 0; i < MFD_VAT_ENTRIES; ++i) {
        STMFDVAT& vat = astVat[i];
        STMFDTRANSACTIONVAT& pending = astTransactionVat[i];
        // An increase of 30 and a discount of 100 give a net of -70: both totals drop by 70 while
        // llDocIncrease grows by 30 and llDocDiscount by 100.
        const long long net = llSub(pending.llIncrease, pending.llDiscount);
        vat.llDayTotal = llAdd(vat.llDayTotal, net);
        vat.llDocIncrease = llAdd(vat.llDocIncrease, pending.llIncrease);
        vat.llDocDiscount = llAdd(vat.llDocDiscount, pending.llDiscount);
        vat.llDocTotal = llAdd(vat.llDocTotal, net);
        // Cleared so that a second call cannot fold the same amounts twice.
        pending = STMFDTRANSACTIONVAT{};
    }
}

template <class G>
void MFDAnalyser<G>::vEmptyTransactionTotalizers() {
    for (STMFDVAT& vat : astVat) {
        vat.llDocTotal = 0;
        vat.llDocDiscount = 0;
        vat.llDocIncrease = 0;
        vat.llDocIncreaseShare = 0;
        vat.llDocDiscountShare = 0;
    }
}

template <class G>
void MFDAnalyser<G>::vReportZEraseData() {
    // Only amounts and counts go; names, slip flags and totalizer kinds stay. The older
    // generations also zero G::DAY_RESET_COUNT entries of aiFurther from G::DAY_RESET_FIRST.
    stDaily = STMFDDAILY{};
    stCounters.iCDC = 0;
    stCounters.iNFC = 0;
    stCounters.iCFC = 0;
    if constexpr (!G::THIRD)
        for (int i = 0; i < G::DAY_RESET_COUNT; ++i) stCounters.aiFurther[G::DAY_RESET_FIRST + i] = 0;
    for (STMFDVAT& vat : astVat) vat.llDayTotal = 0;
    for (int i = 0; i < MFD_SETTINGS_ENTRIES; ++i) {
        astPaymentMeans[i].llAmount = 0;
        astManagerReports[i].iCount = 0;
        astNonFiscalTotalizers[i].iCount = 0;
        astNonFiscalTotalizers[i].llAmount = 0;
    }
}

// ---- Rates used by the current coupon ----

template <class G>
void MFDAnalyser<G>::vClearVatsUsed() {
    // These are reset together: the flags block duplicates and the count is the next free slot.
    szVatsUsed = STVATS{};
    iVatsListed = 0;
    std::memset(abVatListed, 0, sizeof abVatListed);
}

template <class G>
void MFDAnalyser<G>::vAddVatUsed(int entry) {
    // Each entry is listed once between clears, in order of first use; entries from
    // MFD_LISTED_RATES on never are, and once VAT_LIST_SIZE are listed further ones are dropped.
    if (entry < 0 || entry >= MFD_LISTED_RATES || abVatListed[entry] || iVatsListed >= VAT_LIST_SIZE) return;
    const STMFDVAT& vat = astVat[entry];
    char text[32];
    // At most three code characters are used; code "01" with iRate 1700 gives "01=17,00%".
    std::snprintf(text, sizeof text, "%.3s=%02d,%02d%%", vat.szCode, vat.iRate / PERCENT, vat.iRate % PERCENT);
    // A rate of 100% or more does not fit the entry and loses its last characters.
    char* listed = szVatsUsed.aszVat[iVatsListed];
    const size_t length = strnlen(text, sizeof szVatsUsed.aszVat[0] - 1);
    std::memcpy(listed, text, length);
    listed[length] = '\0';
    abVatListed[entry] = true;
    ++iVatsListed;
}

template <class G>
void MFDAnalyser<G>::vPrintVatsUsed() {
    if (iVatsListed == 0) return;
    // Nothing is printed for an empty list; the ESP and the XML writer both get the same list.
    const int key = iRangeKey(DOC_FISCAL_COUPON);
    pDocGen->vESPPrintVatList(iJournalDate, key, DOCGEN::DOC_FISCAL_COUPON, &szVatsUsed);
    pDocGen->vXMLPrintVatList(iJournalDate, key, DOCGEN::DOC_FISCAL_COUPON, &szVatsUsed);
}

template class MFDAnalyser<STMFDTHIRDGENERATION>;
template class MFDAnalyser<STMFDEARLYGENERATION>;
