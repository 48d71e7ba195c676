// The journal's font attributes: the attribute numbers of a text character
// and the mask bits that stand for them in its attribute byte.
#pragma once

#include <cstdint>

namespace ejfw {

using tFontAttribute = int32_t;
using tFontAttribute_OLD = tFontAttribute;
using tFont = int32_t;

// The attribute that makes a character double width in the printed width.
constexpr tFontAttribute FNT_DOUBLE_WIDTH = 4;

uint8_t FNT_MaskDefault();
// The mask bit of an attribute; 0 for a number outside 0..6.
uint8_t _font_get_attribute_mask(tFontAttribute a);
// True when the attribute's bit is set; every mask answers true for an
// attribute without a bit.
bool FNT_MaskIsSet(uint8_t mask, tFontAttribute a);
uint8_t FNT_MaskAdd(uint8_t mask, tFontAttribute a);
uint8_t FNT_MaskRemove(uint8_t mask, tFontAttribute a);

}  // namespace ejfw
