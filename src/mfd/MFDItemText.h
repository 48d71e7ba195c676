// The text block of a sale item in an MFD image: a flags byte, the VAT
// field, the unit, the item code in one of three encodings and the
// description. It stands in the item's record or, for third-generation
// images, in the image's item text table. The block is parsed inside the
// bytes given (at most 255); texts come out as the image holds them.
#pragma once

#include "mfd/MFDState.h"

struct STMFDITEMTEXT {
    char szVat[MFD_ITEM_VAT_SIZE];
    char szUnit[MFD_ITEM_UNIT_SIZE];
    char szCode[MFD_ITEM_CODE_SIZE];
    char szDescription[MFD_ITEM_DESCRIPTION_SIZE];
    // 1: the mirror puts the item on one line when it fits; 2: several lines.
    int iLayout;
};

// The longest block.
constexpr int MFD_ITEM_TEXT_BLOCK = 255;

// Parses the block of `length` bytes (at most MFD_ITEM_TEXT_BLOCK are
// looked at); the bytes it uses, flags to the description's terminator, or
// -1 when a field runs past the block or an ESC or NUL that ends a field is
// not where it must be.
int iParseItemText(const unsigned char* block, int length, STMFDITEMTEXT* out);
