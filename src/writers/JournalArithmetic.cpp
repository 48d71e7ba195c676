// Item totals, discounts, increases and partial voids of the day journal.
#include "writers/JournalArithmetic.h"

#include "link/utils.h"

namespace journal {

namespace {

// 10000 stands for 100%, so a value of 1500 means 15.00%.
constexpr int64_t PERCENT_SCALE = 10000;  // hundredths of a percent
constexpr char KIND_PERCENT_ITEM = '%';
constexpr char KIND_PERCENT_SUBTOTAL = 'P';
constexpr int MAX_DECIMAL_SHIFT = 9;  // iTenPow is exact up to 10^9

bool bMultiply(int64_t a, int64_t b, int64_t* product) { return !__builtin_mul_overflow(a, b, product); }

}  // namespace

bool bAdd(int64_t a, int64_t b, int64_t* sum) { return !__builtin_add_overflow(a, b, sum); }

bool bSubtract(int64_t a, int64_t b, int64_t* difference) { return !__builtin_sub_overflow(a, b, difference); }

int64_t llItemDivisor(char quantityDecimals, char priceDecimals) {
    // Any character other than '2' counts as three quantity decimals.
    const int64_t divisor = quantityDecimals == '2' ? 100 : 1000;
    return priceDecimals == '3' ? divisor * 10 : divisor;
}

bool bItemTotal(int32_t quantity, int64_t unitPrice, char rounding, char quantityDecimals,
                char priceDecimals, int64_t* total) {
    int64_t product = 0;
    // The int32 quantity is widened, and the product is checked in 64 bits.
    if (!bMultiply(quantity, unitPrice, &product)) return false;
    const int64_t divisor = llItemDivisor(quantityDecimals, priceDecimals);
    // Integer division truncates toward zero, dropping the digits below cents.
    const int64_t kept = product / divisor;
    // Negative products take the truncated value and never reach the rounding below.
    if (rounding == ROUNDING_TRUNCATE || product < 0) {
        *total = kept;
        return true;
    }
    // ABNT NBR 5891: above half rounds up, below half down, exactly half up
    // only when the last kept digit is odd.
    const int64_t rest = product % divisor;
    // With divisor 1000, product 12345 keeps 12 with rest 345; the first dropped digit is 3, so
    // the total stays 12. Product 12500 ties on an even 12 and stays 12, while 13500 ties on an
    // odd 13 and becomes 14.
    const int64_t digitUnit = divisor / 10;
    const int64_t firstDropped = rest / digitUnit;
    const bool moreAfterIt = rest % digitUnit != 0;
    const bool up = firstDropped > 5 || (firstDropped == 5 && (moreAfterIt || kept % 2 != 0));
    *total = up ? kept + 1 : kept;
    return true;
}

bool bPercentOf(int64_t value, int64_t base, int64_t* amount) {
    int64_t product = 0;
    if (!bMultiply(value, base, &product)) return false;
    *amount = product / PERCENT_SCALE;
    return true;
}

bool bItemAdjustment(int64_t value, char kind, int64_t total, int64_t* amount) {
    // For kind '%', the value is the percentage and the total is its base; the product is the same
    // either way round.
    if (kind == KIND_PERCENT_ITEM) return bPercentOf(value, total, amount);
    *amount = value;
    return true;
}

bool bPartialVoidAmount(int64_t voidedQuantity, int64_t total, int32_t itemQuantity, int64_t* amount) {
    // Returning early avoids dividing by zero.
    if (itemQuantity == 0) {
        *amount = 0;
        return true;
    }
    int64_t product = 0;
    if (!bMultiply(voidedQuantity, total, &product)) return false;
    *amount = product / itemQuantity;
    return true;
}

bool bRescaleQuantity(int32_t quantity, int fromDecimals, char itemDecimals, int32_t* rescaled) {
    // An item recorded without quantity decimals (a non-fiscal item) takes
    // the quantity as it is.
    if (!bIsAsciiDigit(static_cast<unsigned char>(itemDecimals))) {
        *rescaled = quantity;
        return true;
    }
    // For example, fromDecimals 3 and item '2' give a shift of 1, so 12345 becomes 1234.
    const int shift = fromDecimals - (itemDecimals - '0');
    // The bound keeps iTenPow within its exact range.
    if (shift > MAX_DECIMAL_SHIFT || shift < -MAX_DECIMAL_SHIFT) return false;
    if (shift >= 0) {
        *rescaled = quantity / iTenPow(shift);
        return true;
    }
    int32_t product = 0;
    // A negative shift scales the quantity up, and the product must fit in int32.
    if (__builtin_mul_overflow(quantity, iTenPow(-shift), &product)) return false;
    *rescaled = product;
    return true;
}

bool bSubtotalIncreaseInEffect(int64_t subtotal, int64_t discount, char discountKind, int64_t increase,
                               char increaseKind, bool discountFirst, int64_t* amount) {
    int64_t discountInEffect = 0;
    // A discount recorded after the increase does not reduce the base.
    if (discountFirst) {
        if (discountKind == KIND_PERCENT_SUBTOTAL) {
            if (!bPercentOf(subtotal, discount, &discountInEffect)) return false;
        } else {
            discountInEffect = discount;
        }
    }
    // A fixed increase is returned as it is, whatever the discount.
    if (increaseKind != KIND_PERCENT_SUBTOTAL) {
        *amount = increase;
        return true;
    }
    int64_t base = 0;
    // For example, subtotal 10000 less discount 1000 with a 10% increase (1000) gives 9000 × 1000
    // / 10000 = 900.
    if (!bSubtract(subtotal, discountInEffect, &base)) return false;
    return bPercentOf(base, increase, amount);
}

}  // namespace journal
