// The day journal's money arithmetic: item totals by rounding mode and
// decimal places, percentages, partial voids and the cancelled subtotal
// increase.
#include <gtest/gtest.h>

#include <climits>

#include "writers/JournalArithmetic.h"

using namespace journal;

namespace {

// Quantity and price are scaled integers, and the characters '2' or '3' give their decimal places.
// The expected total is in cents.
struct TotalCase {
    int32_t quantity;
    int64_t unitPrice;
    char rounding;
    char quantityDecimals;
    char priceDecimals;
    int64_t total;
    const char* why;
};

// Worked case: 1500 × 333 = 499500, and dividing by 10^(3+2−2) = 1000 gives 499.5. That is exactly
// half with a kept 9, which is odd, so mode 'A' gives 500 and 'T' gives 499. With three price
// decimals, 1000 × 1235 / 10000 = 123.5, which rounds to 124.
const TotalCase TOTALS[] = {
    {1500, 333, 'A', '3', '2', 500, "4.995 exactly half, last kept digit 9 odd: up"},
    {1500, 333, 'T', '3', '2', 499, "truncated"},
    {2500, 101, 'A', '3', '2', 252, "2.525 exactly half, last kept digit 2 even: stays"},
    {1234, 100, 'A', '3', '2', 123, "1.234 below half"},
    {1237, 100, 'A', '3', '2', 124, "1.237 above half"},
    {1001, 1234, 'A', '3', '3', 124, "1.235234: first dropped digit 5 with more after it: up"},
    {1000, 1235, 'A', '3', '3', 124, "price decimals 3, quantity 3: divisor 10000, half, 3 odd: up"},
    {1000, 1245, 'A', '3', '3', 124, "half, 4 even: stays"},
    {150, 3330, 'A', '2', '3', 500, "price decimals 3, quantity 2: divisor 1000"},
    {250, 199, 'A', '2', '2', 498, "quantity decimals 2: divisor 100; 4.975, 7 odd: up"},
    {-1500, 333, 'A', '3', '2', -499, "a negative product is truncated"},
    {1500, 333, 'X', '3', '2', 500, "any mode but T rounds"},
};

}  // namespace

TEST(JournalArithmetic, ItemTotals) {
    for (const TotalCase& c : TOTALS) {
        int64_t total = 0;
        ASSERT_TRUE(bItemTotal(c.quantity, c.unitPrice, c.rounding, c.quantityDecimals, c.priceDecimals, &total))
            << c.why;
        EXPECT_EQ(total, c.total) << c.why;
    }
}

// Each call gets operands at the limit of their type, so the product or sum goes past the range.
// The function must return false instead of a wrapped value. Taking INT32_MAX from two decimals to
// three would need ×10.
TEST(JournalArithmetic, OverflowIsReportedInsteadOfWrapping) {
    int64_t out = 0;
    EXPECT_FALSE(bItemTotal(INT32_MAX, INT64_MAX, 'A', '3', '2', &out));
    EXPECT_FALSE(bPercentOf(INT64_MAX, 10000, &out));
    EXPECT_FALSE(bPartialVoidAmount(INT32_MAX, INT64_MAX, 1, &out));
    EXPECT_FALSE(bAdd(INT64_MAX, 1, &out));
    EXPECT_FALSE(bSubtract(INT64_MIN, 1, &out));
    int32_t rescaled = 0;
    EXPECT_FALSE(bRescaleQuantity(INT32_MAX, 2, '3', &rescaled));
}

// With '%', the rate has two decimals (1000 means 10.00 %) and the result is truncated: 333 × 1000
// / 10000 = 33.3, which gives 33. With '$', the value is returned unchanged.
TEST(JournalArithmetic, ItemAdjustments) {
    int64_t amount = 0;
    ASSERT_TRUE(bItemAdjustment(1000, '%', 2500, &amount));
    EXPECT_EQ(amount, 250) << "10 % of 25.00";
    ASSERT_TRUE(bItemAdjustment(333, '%', 1000, &amount));
    EXPECT_EQ(amount, 33) << "truncated";
    ASSERT_TRUE(bItemAdjustment(120, '$', 2500, &amount));
    EXPECT_EQ(amount, 120) << "a value in cents";
}

// The result is the voided quantity times the item total over the item quantity: 1000 × 900 / 3000
// = 300, and 1000 × 1000 / 3000 = 333.3, which gives 333. An item quantity of 0 gives 0 rather
// than a division.
TEST(JournalArithmetic, PartialVoids) {
    int64_t amount = 0;
    ASSERT_TRUE(bPartialVoidAmount(1000, 900, 3000, &amount));
    EXPECT_EQ(amount, 300);
    ASSERT_TRUE(bPartialVoidAmount(1000, 1000, 3000, &amount));
    EXPECT_EQ(amount, 333) << "truncated";
    ASSERT_TRUE(bPartialVoidAmount(1000, 900, 0, &amount));
    EXPECT_EQ(amount, 0) << "an item of quantity 0 has no share to take";

    const struct {
        int32_t quantity;
        int from;
        char itemDecimals;
        int32_t expected;
    } rescales[] = {{1000, 3, '3', 1000}, {100, 2, '3', 1000}, {1500, 3, '2', 150}, {7, 3, '\0', 7}};
    for (const auto& r : rescales) {
        int32_t out = 0;
        ASSERT_TRUE(bRescaleQuantity(r.quantity, r.from, r.itemDecimals, &out));
        EXPECT_EQ(out, r.expected) << r.quantity << " from " << r.from;
    }
    int32_t out = 0;
    // Going from 20 decimals to 3 is a shift of 17 places, so the call must fail.
    EXPECT_FALSE(bRescaleQuantity(1, 20, '3', &out)) << "a shift beyond 10^9";
}

// A percentage increase applies to the subtotal after a discount given first. 100.00 − 10.00, or
// 100.00 less 10 %, leaves 90.00, and 5 % of that is 450. If the discount came after, 5 % of 10000
// gives 500.
TEST(JournalArithmetic, CancelledSubtotalIncrease) {
    const struct {
        int64_t subtotal, discount;
        char discountKind;
        int64_t increase;
        char increaseKind;
        bool discountFirst;
        int64_t expected;
        const char* why;
    } cases[] = {
        {10000, 1000, 'V', 500, 'P', true, 450, "5 % of 100.00 less a 10.00 discount given first"},
        {10000, 1000, 'P', 500, 'P', true, 450, "5 % of 100.00 less a 10 % discount given first"},
        {10000, 1000, 'V', 500, 'P', false, 500, "the discount came after: 5 % of the whole subtotal"},
        {10000, 1000, 'V', 300, 'V', true, 300, "an increase in cents is itself"},
    };
    for (const auto& c : cases) {
        int64_t amount = 0;
        ASSERT_TRUE(bSubtotalIncreaseInEffect(c.subtotal, c.discount, c.discountKind, c.increase, c.increaseKind,
                                              c.discountFirst, &amount))
            << c.why;
        EXPECT_EQ(amount, c.expected) << c.why;
    }
}
