// Numbers read from the texts of a printer reply. A reply field holds decimal
// digits, sometimes after blanks or a sign; the reading skips leading blanks,
// takes an optional sign and the digits that follow and stops at the first
// other character, so an empty or non-numeric field reads as 0. A value that
// does not fit the width is held at the width's limit instead of wrapping.
#pragma once

#include <cstdint>

int32_t iReplyNumber32(const char* text);
int64_t llReplyNumber64(const char* text);
