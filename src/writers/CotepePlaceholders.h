// The placeholder lines of an Ato COTEPE file, one rule for the whole file
// (DOCCTP) and for its day files (CotepeBreaker): which registers a file's
// generation command requires, and the one line a required register without
// data gets. That line's prefix names the printer (serial, additional-MF
// letter, model) and every other field is absent: zeros in the numeric, date
// and time fields, blanks in the text fields, the letter V (a value, not a
// percentage) in the discount and increase types of E14 and E19, N (not
// reversed) in the reversal letter of E21.
#pragma once

#include <string>

#include "writers/FixedWidthLine.h"

namespace cotepeplaceholder {

// Registers that may get a placeholder (E01 never does).
constexpr int FIRST_REGISTER = 2;
constexpr int LAST_REGISTER = 21;

// Whether the generation command (E01 positions 113-115) requires register
// reg in its file: "MF " E02 to E13, "MFD" E02 and E14 to E21, "RZ " E02,
// E14 to E18 and E21, "TDM" and any other command E02 to E21.
bool bRequired(const std::string& command, int reg);

// The placeholder line of register 2 to 21, ending in CR LF (any other
// number gives an empty line). Serial and model are cut or blank-padded to
// 20 characters; a letter that is not A to Z is written as a blank. The user
// number field of E14 to E21 holds user as the writers write it
// (right-aligned, zero-filled: zeros when it is empty or null); that of E02
// to E13 holds "00".
void vFormat(FixedWidthLine& line, int reg, const char* serial, char letter, const char* model, const char* user);

}  // namespace cotepeplaceholder
