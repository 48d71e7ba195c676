// The analyser's number texts: the digits a counter, an item number or a
// rate takes in the registers, with the zeros and sign of "%0*d".
#include <gtest/gtest.h>

#include <climits>

#include "mfd/MFDTexts.h"

namespace {

TEST(MfdTexts, PaddedNumbers) {
    const struct {
        long long value;
        int width;
        const char* expected;
    } cases[] = {
        {42, 6, "000042"},        // a COO
        {999999, 6, "999999"},
        {1234567, 6, "1234567"},  // wider than its field: every digit kept
        {0, 6, "000000"},
        {7, 0, "7"},              // an item number
        {0, 0, "0"},
        {-5, 6, "-00005"},        // the sign takes a place
        {-123456, 6, "-123456"},
        {1700, 4, "1700"},        // a rate
        {5, 2, "05"},
        {INT_MIN, 6, "-2147483648"},
        {LLONG_MIN, 0, "-9223372036854775808"},
        {LLONG_MAX, 0, "9223372036854775807"},
    };
    for (const auto& c : cases) {
        char out[32];
        vPaddedNumber(c.value, c.width, out);
        EXPECT_STREQ(out, c.expected) << c.value << " in " << c.width;
    }
}

}  // namespace
