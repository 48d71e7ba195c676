// What sets the MFD analysers of the printer generations apart: the records
// they hand to the writers, the widths of their texts and the rules that
// differ. MFDCORE_III (generation 3) and MFDCORE (generations 1 and 2) are
// one code instantiated with one of these.
#pragma once

#include "mfd/MFDState.h"
#include "writers/OutputRecords.h"

// Third-generation printers.
struct STMFDTHIRDGENERATION {
    static constexpr bool THIRD = true;
    using Counters = STCOUNTERS_III;
    using Header = STHEADERDATA_III;
    using Taxpayer = STMFDTAXPAYER<57>;
    // Day's CRZ above which the fiscal memory is announced as running out.
    static constexpr int MEMORY_FULL_CRZ = 3441;
    // Subtotal adjustments fall on the ISS rates too.
    static constexpr bool DISCOUNT_ALL_ITEMS = true;
    // "*" books an amount unchanged (the older generations know only "+" and "-").
    static constexpr bool TIMES_BOOKING = true;
    // The address block of register E02: two lines and a blank.
    static constexpr const char* E02_ADDRESS_FORMAT = "%-56.56s%-56.56s%8.8s";
    // The coupon's item table: items 1 to 999 and an entry 1,000 that
    // always stays empty.
    static constexpr int ITEM_ENTRIES = 1001;
    // The coupon's second start code and second end code (none), the first
    // code of its text lines and the code of its item void with a 2-byte number.
    static constexpr int OLDER_COUPON_START = 0;
    static constexpr int OLDER_COUPON_END = 0;
    static constexpr int FIRST_TEXT_LINE = 1993;
    static constexpr int WIDE_ITEM_VOID = 1918;
    // The amounts of the Z reduction's E17 and E18 registers.
    static constexpr const char* Z_AMOUNT_FORMAT = "%013lld";
};

// First- and second-generation printers.
struct STMFDEARLYGENERATION {
    static constexpr bool THIRD = false;
    using Counters = STCOUNTERS;
    using Header = STHEADERDATA;
    using Taxpayer = STMFDTAXPAYER<48>;
    static constexpr int MEMORY_FULL_CRZ = 2940;
    static constexpr bool DISCOUNT_ALL_ITEMS = false;
    static constexpr bool TIMES_BOOKING = false;
    static constexpr const char* E02_ADDRESS_FORMAT = "%-40.40s%-40.40s%40.40s";
    // Items 1 to 999, with no empty entry after them.
    static constexpr int ITEM_ENTRIES = 1000;
    static constexpr int OLDER_COUPON_START = 21;
    static constexpr int OLDER_COUPON_END = 1169;
    static constexpr int FIRST_TEXT_LINE = 1992;
    static constexpr int WIDE_ITEM_VOID = 1924;
    // At least 13 digits, with the sign in front of them.
    static constexpr const char* Z_AMOUNT_FORMAT = "%.13lld";
    // The Z reduction's header steps the day's CRZ, which wraps past this.
    static constexpr int CRZ_WRAP = 3001;
    // The counter words (12 to 31 of the counter block) that the day reset
    // clears: the manager reports' counts.
    static constexpr int DAY_RESET_FIRST = 0;  // of aiFurther
    static constexpr int DAY_RESET_COUNT = 20;
};
