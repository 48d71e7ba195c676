// The money arithmetic of the day journal: item totals rounded by ABNT NBR
// 5891 or truncated as the printer does, and the discounts, increases and
// partial voids applied to items and to the subtotal. All values are signed
// 64-bit integers (cents, or hundredths of a percent for percentages);
// divisions truncate toward zero. A result that does not fit in 64 bits is
// reported as not computable instead of wrapping.
#pragma once

#include <cstdint>

namespace journal {

// Rounding mode of the printer as recorded with each item.
constexpr char ROUNDING_TRUNCATE = 'T';
constexpr char ROUNDING_ROUND = 'A';

// a + b and a - b; false on overflow.
bool bAdd(int64_t a, int64_t b, int64_t* sum);
bool bSubtract(int64_t a, int64_t b, int64_t* difference);

// Divisor that brings quantity x unit price to cents: 100 for two quantity
// decimals, 1000 otherwise, ten times more for three price decimals.
int64_t llItemDivisor(char quantityDecimals, char priceDecimals);

// Item total in cents of quantity x unit price: truncated for rounding mode
// 'T', rounded half to even on the last kept digit (ABNT NBR 5891) for any
// other mode; a negative product is truncated. False on overflow.
bool bItemTotal(int32_t quantity, int64_t unitPrice, char rounding, char quantityDecimals,
                char priceDecimals, int64_t* total);

// value x base / 10000 (a percentage in hundredths of a percent of base).
// False on overflow.
bool bPercentOf(int64_t value, int64_t base, int64_t* amount);

// Amount of an item discount or increase: a percentage of the total for
// kind '%', the value itself for any other kind. False on overflow.
bool bItemAdjustment(int64_t value, char kind, int64_t total, int64_t* amount);

// Amount taken off an item by voiding part of its quantity:
// voidedQuantity x total / itemQuantity. An item of quantity 0 gives 0 (there
// is no share to take). False on overflow.
bool bPartialVoidAmount(int64_t voidedQuantity, int64_t total, int32_t itemQuantity, int64_t* amount);

// The voided quantity brought from `fromDecimals` to the item's decimals
// (the character '2' or '3'; an item without decimals, which is no digit,
// takes the quantity as it is). False when the rescaled quantity does not
// fit in 32 bits or the decimals differ by more than 9.
bool bRescaleQuantity(int32_t quantity, int fromDecimals, char itemDecimals, int32_t* rescaled);

// Increase in effect on the subtotal when it is cancelled: a percentage of
// the subtotal less the discount in effect (which counts only when the
// discount came first), or the increase itself. False on overflow.
bool bSubtotalIncreaseInEffect(int64_t subtotal, int64_t discount, char discountKind, int64_t increase,
                               char increaseKind, bool discountFirst, int64_t* amount);

}  // namespace journal
