// The placeholder lines of an Ato COTEPE file: a register that the file's
// generation command requires and that has no data gets exactly one line,
// its prefix naming the printer (serial, additional-MF letter, model) and
// every other field absent: zeros in the numeric, date and time fields,
// blanks in the text fields. Used by the splitter for each day file.
#pragma once

#include <string>

namespace cotepeplaceholder {

constexpr int FIRST_REGISTER = 1;
constexpr int LAST_REGISTER = 21;

// Whether the generation command (E01 positions 113-115: "MF ", "MFD",
// "TDM", "RZ ") requires the register (1 to 21): "MF " E01 to E13, "MFD"
// E01, E02 and E14 to E21, "RZ " E01, E02, E14, E15 and E16, "TDM" and any
// other command E01 to E21.
bool bRequired(const std::string& command, int reg);

// The placeholder line of register 2 to 21, without a line end; empty for
// any other number. The serial and model are cut or blank-padded to 20
// characters; a letter that is not A to Z is written as a blank.
std::string sLine(int reg, const std::string& serial, char letter, const std::string& model);

}  // namespace cotepeplaceholder
