// The record codes of a fiscal coupon in an MFD image and their ranges,
// shared by the parts of the analyser that read the coupon.
#pragma once

namespace mfdticket {

constexpr int END = 1149;
// Sale items: the quantity in the code (1 to 20 units) or in a field of 1
// to 4 bytes; a unit price of 1 to 4 bytes, or of 2 to 5 from 671 on.
constexpr int SALE_FIRST = 575;
constexpr int SALE_QUANTITY_FIELD = 655;
constexpr int SALE_WIDE_PRICE = 671;
constexpr int SALE_WIDE_PRICE_QUANTITY_FIELD = 751;
constexpr int SALE_LAST = 766;
constexpr int CONSUMER = 1857;
constexpr int OPERATOR = 1883;
constexpr int ERROR_FIRST = 1902;
constexpr int ERROR_LAST = 1904;
constexpr int REPEAT_FIRST = 1943;
constexpr int REPEAT_LAST = 1946;
constexpr int ITEM_DECIMALS = 1947;
constexpr int TEXT_LINE_LAST = 2145;
constexpr int ADJUSTMENT_FIRST = 1730;
constexpr int ADJUSTMENT_LAST = 1735;
constexpr int PAYMENT_FIRST = 1736;
constexpr int PAYMENT_LAST = 1855;
// The item an adjustment applies to: a 1-byte item number up to the wide
// codes, a 2-byte one from them on.
constexpr int ITEM_DESIGNATION_FIRST = 1906;
constexpr int ITEM_DESIGNATION_WIDE = 1912;
constexpr int ITEM_DESIGNATION_LAST = 1917;
constexpr int ITEM_OPERATION = 1858;
constexpr int OPERATION_ITEM_FIRST = 1925;
constexpr int OPERATION_ITEM_WIDE = 1931;
constexpr int OPERATION_ITEM_LAST = 1936;
constexpr int ADJUSTMENT_VOID_FIRST = 1937;
constexpr int ADJUSTMENT_VOID_LAST = 1942;
// Item voids: a 1-byte item number, the same plus 255, a 2-byte number.
constexpr int ITEM_VOID = 1859;
constexpr int ITEM_VOID_HIGH = 1860;
constexpr int ITEM_VOID_HIGH_ADD = 255;
// Partial voids: the first and the second record of the third generation;
// the older generations' single records (1-byte number, the same plus 255,
// 2-byte number).
constexpr int PARTIAL_VOID_FIRST = 1884;
constexpr int PARTIAL_VOID_LAST = 1887;
constexpr int PARTIAL_VOID_PRICE_FIRST = 1888;
constexpr int PARTIAL_VOID_PRICE_LAST = 1891;
constexpr int OLDER_PARTIAL_VOID_WIDE_FIRST = 1920;
constexpr int OLDER_PARTIAL_VOID_WIDE_LAST = 1923;

// Kinds of the item operation (a void block).
constexpr int VOID_ITEM_DISCOUNT = 0;
constexpr int VOID_ITEM_INCREASE = 1;
constexpr int VOID_SUBTOTAL_DISCOUNT = 2;
constexpr int VOID_SUBTOTAL_INCREASE = 3;
constexpr int VOID_ITEM = 4;
constexpr int VOID_TICKET = 8;
// Kinds of an adjustment designation: a discount, an increase.
constexpr int ADJUSTMENT_VOID_DISCOUNT = 1;
constexpr int ADJUSTMENT_VOID_INCREASE = 2;

// The adjustment record's flags, in coupons and receipts: a percentage
// (in hundredths, PERCENT_BASE being 100.00 %), an increase, on the subtotal.
constexpr int ADJUSTMENT_PERCENT = 0x20;
constexpr int ADJUSTMENT_INCREASE = 0x40;
constexpr int ADJUSTMENT_SUBTOTAL = 0x80;
constexpr long long PERCENT_BASE = 10000;

constexpr bool bIn(int code, int first, int last) { return code >= first && code <= last; }

}  // namespace mfdticket
