#include "interface/ReplyNumbers.h"

#include <limits>

namespace {

// The reading in 64 bits, held between the given limits.
int64_t llReadBounded(const char* text, int64_t lowest, int64_t highest) {
    if (text == nullptr) return 0;
    while (*text == ' ') ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    const int64_t limit = negative ? lowest : highest;
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        const int digit = *text - '0';
        // Accumulated towards the sign's side, so that the lowest value itself is reachable.
        if (negative ? value < (limit + digit) / 10 : value > (limit - digit) / 10) return limit;
        value = value * 10 + (negative ? -digit : digit);
    }
    return value;
}

}  // namespace

int32_t iReplyNumber32(const char* text) {
    return static_cast<int32_t>(llReadBounded(text, std::numeric_limits<int32_t>::min(),
                                              std::numeric_limits<int32_t>::max()));
}

int64_t llReplyNumber64(const char* text) {
    return llReadBounded(text, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
}
