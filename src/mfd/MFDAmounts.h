// Sums of amounts in the MFD analysers: int64 cents added as the two's
// complement sums that the printer's own counters make, so that no image,
// however its numbers run, can overflow them.
#pragma once

inline long long llAdd(long long a, long long b) {
    return static_cast<long long>(static_cast<unsigned long long>(a) + static_cast<unsigned long long>(b));
}

inline long long llSub(long long a, long long b) {
    return static_cast<long long>(static_cast<unsigned long long>(a) - static_cast<unsigned long long>(b));
}

inline void vAddTo(long long& total, long long amount) { total = llAdd(total, amount); }
inline void vSubtractFrom(long long& total, long long amount) { total = llSub(total, amount); }
