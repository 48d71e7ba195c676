// The placeholder lines of Ato COTEPE registers E02 to E21.
#include "writers/CotepePlaceholders.h"

#include <cstdlib>

namespace cotepeplaceholder {

namespace {

constexpr size_t PREFIX_TEXT_WIDTH = 20;

// The fields after the prefix of each register, in line order: a kind
// letter (N number, D date, H time: zeros; X text: blanks) and a width.
const char* const FIELDS[LAST_REGISTER + 1] = {
    nullptr,
    nullptr,                                                              // E01 (never a placeholder)
    "N14 X14 X40 X120 D8 H6 N6 N18 N2",                                   // E02
    "N2 D8 H6 N14 N14 N18",                                               // E03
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
    "N2 N6 N6 D8 N14 N13 X1 N13 X1 N14 X1 N13 X1 X40 N14",                // E14
    "N2 N6 N6 N3 X14 X100 N7 X3 N8 N8 N8 N14 X7 X1 N7 N13 N13 X1 N1 N1",  // E15
    "N2 N6 N6 N6 N4 N6 X2 D8 H6",                                         // E16
    "N2 N6 X15 N13",                                                      // E17
    "N2 N6 X15 N13",                                                      // E18
    "N2 N6 N6 D8 N14 N13 X1 N13 X1 N14 X1 N13 X1 X40 N14",                // E19
    "N2 N6 N6 N3 X15 N13 N13 N13 N13 X1 N13",                             // E20
    "N2 N6 N6 N6 X15 N13 X1 N13",                                         // E21
};

std::string sPrefixText(const std::string& text) {
    std::string field = text.substr(0, PREFIX_TEXT_WIDTH);
    field.resize(PREFIX_TEXT_WIDTH, ' ');
    return field;
}

}  // namespace

bool bRequired(const std::string& command, int reg) {
    if (reg < FIRST_REGISTER || reg > LAST_REGISTER) return false;
    if (reg <= 2) return true;
    if (command == "MF ") return reg <= 13;
    if (command == "MFD") return reg >= 14;
    if (command == "RZ ") return reg >= 14 && reg <= 16;
    return true;
}

std::string sLine(int reg, const std::string& serial, char letter, const std::string& model) {
    if (reg < 2 || reg > LAST_REGISTER) return std::string();
    std::string line = "E";
    line += static_cast<char>('0' + reg / 10);
    line += static_cast<char>('0' + reg % 10);
    line += sPrefixText(serial);
    line += letter >= 'A' && letter <= 'Z' ? letter : ' ';
    line += sPrefixText(model);
    for (const char* field = FIELDS[reg]; *field != '\0';) {
        const char kind = *field++;
        char* end = nullptr;
        const long width = std::strtol(field, &end, 10);
        field = end;
        while (*field == ' ') ++field;
        line.append(static_cast<size_t>(width), kind == 'X' ? ' ' : '0');
    }
    return line;
}

}  // namespace cotepeplaceholder
