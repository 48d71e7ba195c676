// The lines of Ato COTEPE registers without data, from the official layouts.
#include "cotepe_absent_lines.h"

#include <map>
#include <utility>
#include <vector>

namespace absentlines {

namespace {

// The width of the register's line. The zero ranges and letter positions are 1-based, as in the
// layouts.
struct AbsentLayout {
    size_t width;
    std::vector<std::pair<size_t, size_t>> zeros;  // positions from-to
    std::vector<std::pair<size_t, char>> letters;  // position, letter
};

const std::map<int, AbsentLayout>& layouts() {
    static const std::map<int, AbsentLayout> table = {
        {2, {272, {{45, 58}, {233, 272}}, {}}},
        {3, {106, {{45, 74}, {89, 106}}, {}}},
        {4, {112, {{45, 74}, {89, 112}}, {}}},
        {5, {82, {{45, 72}}, {}}},
        {6, {76, {{45, 72}}, {}}},
        {7, {62, {{55, 62}}, {}}},
        {8, {78, {{45, 58}}, {}}},
        {9, {65, {{45, 64}}, {}}},
        {10, {84, {{45, 84}}, {}}},
        {11, {136, {{45, 136}}, {}}},
        {12, {101, {{45, 100}}, {}}},
        {13, {72, {{45, 52}, {60, 72}}, {}}},
        {14, {191, {{45, 93}, {95, 107}, {109, 122}, {124, 136}, {178, 191}}, {{94, 'V'}, {108, 'V'}}}},
        {15, {267, {{45, 61}, {176, 182}, {186, 223}, {232, 264}, {266, 267}}, {}}},
        {16, {90, {{45, 74}, {77, 90}}, {}}},
        {17, {80, {{45, 52}, {68, 80}}, {}}},
        {18, {80, {{45, 52}, {68, 80}}, {}}},
        {19, {191, {{45, 93}, {95, 107}, {109, 122}, {124, 136}, {178, 191}}, {{94, 'V'}, {108, 'V'}}}},
        {20, {142, {{45, 61}, {77, 128}, {130, 142}}, {}}},
        {21, {106, {{45, 64}, {80, 92}, {94, 106}}, {{93, 'N'}}}},
    };
    return table;
}

// Pads with blanks, or cuts, to exactly 20 characters.
std::string text20(const std::string& t) { return (t + std::string(20, ' ')).substr(0, 20); }

}  // namespace

// E01 and E02 are in every file. For example, requiredBy("RZ ", 19) is false while requiredBy("RZ
// ", 21) is true. The command is compared with its trailing blank, so "MF" without the blank falls
// through to the last return.
bool requiredBy(const std::string& command, int reg) {
    if (reg <= 2) return true;
    if (command == "MF ") return reg <= 13;
    if (command == "MFD") return reg >= 14;
    if (command == "RZ ") return (reg >= 14 && reg <= 18) || reg == 21;
    return true;
}

std::string absentLine(int reg, const std::string& serial, char letter, const std::string& model,
                       const std::string& user) {
    // The table is built on the first call. at() throws std::out_of_range for a register that is
    // not in it, such as 1 or 22.
    const AbsentLayout& layout = layouts().at(reg);
    // For reg 14 the code is "E14". The code (3), serial (20), letter (1) and model (20) fill the
    // first 44 characters.
    std::string line = std::string("E") + static_cast<char>('0' + reg / 10) + static_cast<char>('0' + reg % 10) +
                       text20(serial) + letter + text20(model);
    // The rest of the line up to the width is blanks. The positions listed in zeros and letters
    // are overwritten below.
    line.resize(layout.width, ' ');
    for (const auto& zeros : layout.zeros)
        for (size_t at = zeros.first; at <= zeros.second; ++at) line[at - 1] = '0';
    for (const auto& letterAt : layout.letters) line[letterAt.first - 1] = letterAt.second;
    // Index 44 is position 45. The user text must be two characters long, or the line's width
    // changes.
    if (reg >= 14) line.replace(44, 2, user);
    return line;
}

}  // namespace absentlines
