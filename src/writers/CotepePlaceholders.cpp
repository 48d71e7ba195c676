// The placeholder lines of Ato COTEPE registers E02 to E21 and the registers
// each generation command requires.
#include "writers/CotepePlaceholders.h"

#include <cstdlib>

namespace cotepeplaceholder {

namespace {

// The fields after the prefix of each register, in line order: a kind and a
// width. N number, D date, H time: zeros; X text: blanks; U the user number;
// V the type letter of a zero amount given as a value ('V'); R the reversal
// letter of a payment not reversed ('N').
const char* const FIELDS[LAST_REGISTER + 1] = {
    nullptr,
    nullptr,                                                              // E01 (never a placeholder)
    "N14 X14 X40 X120 D8 H6 N6 N18 N2",                                   // E02
    "N2 D8 H6 N14 X14 N18",                                               // E03
    "N2 D8 H6 N14 X14 N6 N18",                                            // E04
    "N14 D8 H6 X10",                                                      // E05
    "N14 D8 H6 X4",                                                       // E06
    "X10 D8",                                                             // E07
    "N14 X20",                                                            // E08
    "N6 D8 H6 X1",                                                        // E09
    "N6 D8 N6 N6 N14",                                                    // E10
    "N6 N6 N6 N6 N6 N6 N6 N6 N6 N6 N18 D8 H6",                            // E11
    "N2 N6 N6 N6 D8 D8 H6 N14 X1",                                        // E12
    "N2 N6 X7 N13",                                                       // E13
    "U2 N6 N6 D8 N14 N13 V1 N13 V1 N14 X1 N13 X1 X40 N14",                // E14
    "U2 N6 N6 N3 X14 X100 N7 X3 N8 N8 N8 N14 X7 X1 N7 N13 N13 X1 N1 N1",  // E15
    "U2 N6 N6 N6 N4 N6 X2 D8 H6",                                         // E16
    "U2 N6 X15 N13",                                                      // E17
    "U2 N6 X15 N13",                                                      // E18
    "U2 N6 N6 D8 N14 N13 V1 N13 V1 N14 X1 N13 X1 X40 N14",                // E19
    "U2 N6 N6 N3 X15 N13 N13 N13 N13 X1 N13",                             // E20
    "U2 N6 N6 N6 X15 N13 R1 N13",                                         // E21
};

constexpr int E02 = 2, E13 = 13, E14 = 14, E18 = 18, E21 = 21;

// The generation commands whose files hold only part of the registers.
constexpr char COMMAND_MF[] = "MF ";
constexpr char COMMAND_MFD[] = "MFD";
constexpr char COMMAND_RZ[] = "RZ ";

// One absent field of the kind.
void vAbsentField(FixedWidthLine& line, char kind, size_t width, const char* user) {
    switch (kind) {
        case 'X': return line.vBlanks(width);
        case 'U': return line.vDigits(user, width);
        case 'V': return line.vChar('V', 'V');
        case 'R': return line.vChar('N', 'N');
        default: return line.vNumber(0, width);
    }
}

}  // namespace

bool bRequired(const std::string& command, int reg) {
    if (reg < FIRST_REGISTER || reg > LAST_REGISTER) return false;
    if (reg == E02) return true;
    if (command == COMMAND_MF) return reg <= E13;
    if (command == COMMAND_MFD) return reg >= E14;
    if (command == COMMAND_RZ) return (reg >= E14 && reg <= E18) || reg == E21;
    return true;
}

void vFormat(FixedWidthLine& line, int reg, const char* serial, char letter, const char* model, const char* user) {
    line.vStart("");
    if (reg < FIRST_REGISTER || reg > LAST_REGISTER) return;
    const char code[] = {'E', static_cast<char>('0' + reg / 10), static_cast<char>('0' + reg % 10), '\0'};
    line.vPrefix(code, serial, letter >= 'A' && letter <= 'Z' ? letter : ' ', model);
    for (const char* field = FIELDS[reg]; *field != '\0';) {
        const char kind = *field++;
        char* end = nullptr;
        const long width = std::strtol(field, &end, 10);
        field = end;
        while (*field == ' ') ++field;
        vAbsentField(line, kind, static_cast<size_t>(width), user);
    }
    line.vEnd();
}

}  // namespace cotepeplaceholder
