// Items of the open fiscal coupon and their E15 and R05 lines.
#include "writers/CouponItemTable.h"

#include <new>

#include "writers/RegisterText.h"

using regtext::llReadNumber;
using regtext::vSetSlot;

namespace {

// One row more than the highest item, so a row is indexed by its item number directly. 999 gives
// 1000 rows; row 0 is reached only by the loops that clear or drop every row.
constexpr int ROWS = CouponItemTable::MAX_ITEM + 1;

// Null stays null. Otherwise the pointer moves past leading blanks only, so a unit " UN" is stored
// as "UN" and trailing blanks are kept.
const char* pszSkipBlanks(const char* text) {
    if (text == nullptr) return nullptr;
    while (*text == ' ') ++text;
    return text;
}

}  // namespace

// With std::nothrow a failed allocation leaves rows null instead of throwing. bReady then reads
// false, every lookup gives null and every loop stops at once.
CouponItemTable::CouponItemTable() : rows(new (std::nothrow) CouponItemRow[ROWS]) {}

CouponItemRow* CouponItemTable::pRow(int item) {
    // Returns null for an unallocated table or an item outside 1 to 999. That null is why bAdd and
    // the three set calls return false without touching any row.
    return bReady() && item >= 1 && item <= MAX_ITEM ? &rows[item] : nullptr;
}

void CouponItemTable::vMakeRow(const CouponItemValues& v, const PrinterIdentity& identity, CouponItemRow& row) {
    // Resets the row first, so nothing from an earlier item in the same slot survives into the new
    // one.
    row = CouponItemRow{};
    row.bUsed = true;
    row.bPending = true;
    // Only a null serial or model takes the identity's. An empty string is stored as given.
    vSetSlot(row.szSerial, v.serial != nullptr ? v.serial : identity.szSerial);
    vSetSlot(row.szModel, v.model != nullptr ? v.model : identity.szModel);
    row.iCOO = regtext::iReadNumber(v.coo);
    row.iCCF = regtext::iReadNumber(v.ccf);
    vSetSlot(row.szCode, v.code);
    // The result of the description check picks the own-production letter: true gives 'P', false
    // 'T'. Only the R05 layout writes that letter.
    const bool ownProduction = regtext::bItemDescription(v.description, true, row.szDescription, 100);
    row.chOwnProduction = ownProduction ? 'P' : 'T';
    row.llQuantity = v.quantity;
    vSetSlot(row.szUnit, pszSkipBlanks(v.unit));
    row.llUnitPrice = v.unitPrice;
    row.amounts.vSet(v.netTotal, v.discount, v.increase, llReadNumber(v.cancelledIncrease),
                     ItemAmounts::Range::ThirteenDigits);
    vSetSlot(row.szTotalizer, v.totalizer);
    // A cancelled letter of '\0' or blank is stored as 'N'. Any other letter is kept unchanged.
    row.chCancelled = v.cancelled != '\0' && v.cancelled != ' ' ? v.cancelled : 'N';
    row.llCancelledQuantity = llReadNumber(v.cancelledQuantity);
    row.llCancelledValue = llReadNumber(v.cancelledValue);
    // Any rounding letter other than 'A' is stored as 'T'.
    row.chRounding = v.rounding == 'A' ? 'A' : 'T';
    row.chQuantityDecimals = v.quantityDecimals;
    row.chPriceDecimals = v.priceDecimals;
    row.chMFAdditional = v.mfAdditional;
}

void CouponItemTable::vFormatPlaceholder(FixedWidthLine& line, const char* code, Layout layout, bool withLetter,
                                         const char* user, const PrinterIdentity& identity) {
    CouponItemRow row;
    // Null serial and model take the identity's. The item text "001" reads as 1, and the rounding
    // letter is 'T' with decimals '0'.
    vMakeRow(CouponItemValues{nullptr, identity.chMFAdditional, nullptr, "000000", "000000", "001", "", " ", 0, "   ",
                              0, 0, 0, 0, "     ", 0, "0000000", "0000000000000", nullptr, 'T', '0', '0'},
             identity, row);
    // vMakeRow turned the blank cancelled letter into 'N', so it is set back to blank here.
    row.chCancelled = ' ';
    if (layout == Layout::Cotepe) row.chRounding = ' ';
    // The unit price is 0, so the item field prints 000 even though item 1 is passed.
    vFormatRow(line, code, layout, withLetter, user, 1, row);
}

bool CouponItemTable::bAdd(const CouponItemValues& values, const PrinterIdentity& identity) {
    const int item = regtext::iReadNumber(values.item);
    CouponItemRow* row = pRow(item);
    if (row == nullptr) return false;
    vMakeRow(values, identity, *row);
    // lastItem is the item of the latest add, not the highest. After adding 5 and then 3,
    // iWritePending scans only items 1 to 3.
    lastItem = item;
    return true;
}

bool CouponItemTable::bSetIncrease(long long amount, int item) {
    CouponItemRow* row = pRow(item);
    if (row != nullptr) row->amounts.vApplyIncrease(amount, ItemAmounts::Range::ThirteenDigits);
    return row != nullptr;
}

bool CouponItemTable::bSetDiscount(long long amount, int item) {
    CouponItemRow* row = pRow(item);
    if (row != nullptr) row->amounts.vApplyDiscount(amount, ItemAmounts::Range::ThirteenDigits);
    return row != nullptr;
}

bool CouponItemTable::bSetVoid(char kind, int quantity, long long value, int item) {
    CouponItemRow* row = pRow(item);
    if (row == nullptr) return false;
    row->chCancelled = kind;
    // Only a partial cancellation 'P' records a quantity and value and lowers the net total. Any
    // other kind changes the letter alone.
    if (kind == 'P') {
        row->llCancelledQuantity = quantity;
        row->llCancelledValue = value;
        row->amounts.llNetTotal = llSubtractAmounts(row->amounts.llNetTotal, value);
    }
    return true;
}

void CouponItemTable::vSetCancellationUpToFirstEmpty(char letter) {
    // Stops at the first row never filled. With items 1, 2 and 4 used, items 1 and 2 get the
    // letter and item 4 does not.
    for (int item = 1; item <= MAX_ITEM && bReady() && rows[item].bUsed; ++item) rows[item].chCancelled = letter;
}

void CouponItemTable::vClearRows() {
    for (int item = 0; item < ROWS && bReady(); ++item) rows[item] = CouponItemRow{};
    lastItem = 0;
}

void CouponItemTable::vDropPending() {
    // Rows keep their data and their bUsed mark. vSetCancellationUpToFirstEmpty therefore still
    // reaches them after a drop.
    for (int item = 0; item < ROWS && bReady(); ++item) rows[item].bPending = false;
    lastItem = 0;
}

void CouponItemTable::vFormatRow(FixedWidthLine& line, const char* code, Layout layout, bool withLetter,
                                 const char* user, int item, const CouponItemRow& row) {
    // With withLetter false the letter position is blank.
    line.vPrefix(code, row.szSerial, withLetter ? regtext::chMFAdditionalLetter(row.chMFAdditional) : ' ',
                 row.szModel);
    line.vDigits(user, 2);
    line.vNumber(row.iCOO, 6);
    line.vNumber(row.iCCF, 6);
    // The item number is written only when the unit price is nonzero; otherwise the field holds
    // zeros.
    line.vNumber(row.llUnitPrice == 0 ? 0 : item, 3);
    line.vText(row.szCode, 14);
    line.vText(row.szDescription, 100);
    line.vNumber(row.llQuantity, 7);
    line.vText(row.szUnit, 3);
    line.vNumber(row.llUnitPrice, 8);
    line.vNumber(row.amounts.llDiscount, 8);
    line.vNumber(row.amounts.llIncrease, 8);
    line.vNumber(row.amounts.llNetTotal, 14);
    line.vText(row.szTotalizer, 7);
    line.vChar(row.chCancelled, 'N');
    line.vNumber(row.llCancelledQuantity, 7);
    line.vNumber(row.llCancelledValue, 13);
    line.vNumber(row.amounts.llCancelledIncrease, 13);
    line.vChar(row.chRounding, 'T');
    // Only R05 puts the own-production letter between rounding and the two decimals letters.
    if (layout == Layout::PafEcf) line.vChar(row.chOwnProduction, 'T');
    line.vChar(row.chQuantityDecimals, '0');
    line.vChar(row.chPriceDecimals, '0');
    line.vEnd();
}

int CouponItemTable::iWritePending(RegisterFileSet& files, int reg, const char* code, Layout layout,
                                   bool withLetter, const char* user) {
    int written = 0;
    FixedWidthLine line;
    for (int item = 1; item <= lastItem && bReady(); ++item) {
        CouponItemRow& row = rows[item];
        if (!row.bPending) continue;
        // Clears the mark before writing, so a later flush writes this row again only if it is
        // added anew.
        row.bPending = false;
        vFormatRow(line, code, layout, withLetter, user, item, row);
        files.vAppendLine(reg, line);
        ++written;
    }
    // Resetting lastItem means a second flush with no add in between writes nothing.
    lastItem = 0;
    return written;
}
