// The font attribute masks of the journal's texts.
#include "journal/font.h"

namespace ejfw {

namespace {
// Mask bits of attributes 0 to 6 (4 is the double width).
constexpr uint8_t ATTRIBUTE_BITS[] = {0x01, 0x02, 0x04, 0x20, 0x10, 0x40, 0x80};
}  // namespace

uint8_t FNT_MaskDefault() { return 0; }

uint8_t _font_get_attribute_mask(tFontAttribute a) {
    return a >= 0 && a < static_cast<tFontAttribute>(sizeof ATTRIBUTE_BITS) ? ATTRIBUTE_BITS[a] : 0;
}

bool FNT_MaskIsSet(uint8_t mask, tFontAttribute a) {
    const uint8_t bit = _font_get_attribute_mask(a);
    return (mask & bit) == bit;
}

uint8_t FNT_MaskAdd(uint8_t mask, tFontAttribute a) { return static_cast<uint8_t>(mask | _font_get_attribute_mask(a)); }

uint8_t FNT_MaskRemove(uint8_t mask, tFontAttribute a) {
    return static_cast<uint8_t>(mask & ~_font_get_attribute_mask(a));
}

}  // namespace ejfw
