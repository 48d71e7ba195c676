// The amounts of an item row that increases, discounts and their
// cancellations change: net total, discount, increase and cancelled increase.
#pragma once

#include <climits>

// Sums and differences of amounts that stop at the limits of the 64-bit
// range instead of overflowing (the amounts come from the caller).
inline long long llAddAmounts(long long a, long long b) {
    long long sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? LLONG_MAX : LLONG_MIN;
}
inline long long llSubtractAmounts(long long a, long long b) {
    long long difference;
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b < 0 ? LLONG_MAX : LLONG_MIN;
}

struct ItemAmounts {
    long long llNetTotal = 0;
    long long llDiscount = 0;
    long long llIncrease = 0;
    long long llCancelledIncrease = 0;

    // Fiscal items keep discount, increase and cancelled increase within
    // their 13-digit fields (the amount modulo 10^13); non-fiscal items keep
    // them whole.
    enum class Range { ThirteenDigits, Whole };

    // The amounts as an item is added.
    void vSet(long long netTotal, long long discount, long long increase, long long cancelledIncrease, Range range);
    // A non-zero amount is the item's increase and is added to the net total;
    // zero cancels the increase: it leaves the net total and joins the
    // cancelled increase.
    void vApplyIncrease(long long amount, Range range);
    // A non-zero amount is the item's discount and is taken off the net
    // total; zero cancels the discount and gives it back to the net total.
    void vApplyDiscount(long long amount, Range range);
};
