// Increases, discounts and their cancellations on an item row.
#include "writers/ItemAmounts.h"

namespace {

// 10^13: taking an amount modulo this keeps its last 13 digits.
constexpr long long THIRTEEN_DIGITS = 10000000000000LL;

long long llWithin(long long amount, ItemAmounts::Range range) {
    // The C++ % keeps the dividend's sign, so a negative amount stays negative. For example,
    // 12345678901234567 becomes 5678901234567.
    return range == ItemAmounts::Range::ThirteenDigits ? amount % THIRTEEN_DIGITS : amount;
}

}  // namespace

void ItemAmounts::vSet(long long netTotal, long long discount, long long increase, long long cancelledIncrease,
                       Range range) {
    // Only the three adjustments are brought into range; the net total is kept whole.
    llNetTotal = netTotal;
    llDiscount = llWithin(discount, range);
    llIncrease = llWithin(increase, range);
    llCancelledIncrease = llWithin(cancelledIncrease, range);
}

void ItemAmounts::vApplyIncrease(long long amount, Range range) {
    if (amount != 0) {
        llNetTotal = llAddAmounts(llNetTotal, amount);
        llIncrease = llWithin(amount, range);
        return;
    }
    // The cancelled increase is the last one recorded. It adds to earlier cancellations, so
    // repeated cancels accumulate.
    llNetTotal = llSubtractAmounts(llNetTotal, llIncrease);
    llCancelledIncrease = llWithin(llAddAmounts(llCancelledIncrease, llIncrease), range);
    llIncrease = 0;
}

void ItemAmounts::vApplyDiscount(long long amount, Range range) {
    if (amount != 0) {
        llNetTotal = llSubtractAmounts(llNetTotal, amount);
        llDiscount = llWithin(amount, range);
        return;
    }
    // There is no cancelled-discount field, so the discount given back is only zeroed.
    llNetTotal = llAddAmounts(llNetTotal, llDiscount);
    llDiscount = 0;
}
