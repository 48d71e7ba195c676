// What the official layouts ask of an Ato COTEPE file for the registers
// that have no data, written from the layouts and the file rules (not from
// the writers): which registers each generation command's file holds, and
// the one line a register without data gets.
#pragma once

#include <string>

namespace absentlines {

// The registers a file of the generation command (E01 113-115) holds: "MF "
// E01 to E13; "MFD" E01, E02 and E14 to E21; "RZ " E01, E02, E14 to E18 and
// E21; "TDM" and any other command E01 to E21.
bool requiredBy(const std::string& command, int reg);

// The line of register reg (2 to 21) without data and without its CR LF:
// the code, the serial (4-23), the letter (24) and the model (25-44); zeros
// in the numeric, date and time positions; blanks in the text positions
// (E03 75-88 too, read as E04's state registration); 'V' in the discount and
// increase types of E14 and E19 (94 and 108); 'N' in the reversal letter of
// E21 (93); the user number (45-46) of E14 to E21 given, "00" elsewhere.
std::string absentLine(int reg, const std::string& serial, char letter, const std::string& model,
                       const std::string& user);

}  // namespace absentlines
