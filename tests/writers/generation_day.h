// A bakery's fiscal day of 02/03/2024 (day 8827, Z reduction 16) fed through
// the fan-out as its readers feed it: the fiscal-memory registers first, then
// the detail memory: the day's opening, an X report, fiscal coupons of three
// items (an item discount, a partial item void, a subtotal discount, two
// payments and change; the second coupon names its consumer), a non-fiscal
// receipt and the Z reduction.
#pragma once

#include "writers/DOCGEN.h"

namespace gentest {

constexpr int DAY = 8827;
constexpr int CRZ = 16;
constexpr int FIRST_COO = 120;

// The whole day with the given number of coupons (COO 121 on, CCF 101 on);
// the receipt and the Z reduction take the next two COOs.
void feedDay(DOCGEN& g, int coupons);

}  // namespace gentest
