// The data blocks of a compact reading's free lines: the reference that
// replaces a block's text on the line.
#include <algorithm>
#include <cstring>

#include "journal/ZavroEJInterface_III.h"

using namespace ejfw;

namespace {

constexpr uint8_t DATA_BLOCK_REFERENCE = 0x1E;
constexpr uint8_t LINE_END = 0x0D;
constexpr int REFERENCE_BYTES = 3;

}  // namespace

// The work buffer becomes 0x1E, the current node (low byte first) and one CR
// per line end of its text; the length becomes the columns saved, never
// below 0 nor beyond what the line's compact column can still take.
void CZavroEJInterface_III::_recover_set_datablock_node(int* length) {
    uint8_t lineEnds = 0;
    free_text_lookup_new_lines(abFreeTextWork, EJ_FREE_TEXT_WORK, &lineEnds);
    std::memset(abFreeTextWork, 0, EJ_FREE_TEXT_WORK);
    abFreeTextWork[0] = DATA_BLOCK_REFERENCE;
    abFreeTextWork[1] = static_cast<uint8_t>(wCurrentDataBlockNode);
    abFreeTextWork[2] = static_cast<uint8_t>(wCurrentDataBlockNode >> 8);
    std::memset(abFreeTextWork + REFERENCE_BYTES, LINE_END, lineEnds);
    const int saved = *length - (REFERENCE_BYTES + lineEnds);
    *length = std::clamp(saved, 0, 255 - static_cast<int>(stCompact.uchWidth));
}
