// The official widths and field types of registers E01 to E21 and R01 to R07.
#include "register_layout_checker.h"

#include <map>
#include <sstream>

namespace layoutcheck {

namespace {

// A field by its 1-based first and last position and its type: 'N' numeric,
// 'D' date and 'H' time (digits only: an absent value is written as zeros),
// 'X' text (left-aligned: no leading blank unless the field is all blanks).
struct Field {
    int from;
    int to;
    char type;
};

// One register's record format: width is the exact length of a record without its CR LF, and
// problemsOfRecord rejects any other length before reading a field, so every field must end at or
// before width.
struct Layout {
    size_t width;
    std::vector<Field> fields;  // the typed fields and the text fields checked
};

// Serial number and model of the common prefix.
const std::vector<Field> PREFIX = {{4, 23, 'X'}, {25, 44, 'X'}};

// Takes a by value, appends b after it and returns the copy, so the fields keep their order, a's
// first, and neither argument changes.
std::vector<Field> join(std::vector<Field> a, const std::vector<Field>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The fields after the common prefix, with the prefix's own.
std::vector<Field> prefixed(const std::vector<Field>& fields) { return join(PREFIX, fields); }

// Shared by E12 and R02, both 101 wide; TOTALIZER likewise serves E13 and R03 at 72, COUPON serves
// E14, E19 and R04 at 191, and PAYMENT serves E21 and R07 at 106, so changing one of these lists
// changes every register that uses it.
const std::vector<Field> ZREDUCTION = prefixed({{45, 46, 'N'},
                                                {47, 52, 'N'},
                                                {53, 58, 'N'},
                                                {59, 64, 'N'},
                                                {65, 72, 'D'},
                                                {73, 80, 'D'},
                                                {81, 86, 'H'},
                                                {87, 100, 'N'}});
const std::vector<Field> TOTALIZER = prefixed({{45, 46, 'N'}, {47, 52, 'N'}, {53, 59, 'X'}, {60, 72, 'N'}});
// Positions 94, 108, 123 and 137 lie between listed fields and are not checked.
const std::vector<Field> COUPON = prefixed({{45, 46, 'N'},
                                            {47, 52, 'N'},
                                            {53, 58, 'N'},
                                            {59, 66, 'D'},
                                            {67, 80, 'N'},
                                            {81, 93, 'N'},
                                            {95, 107, 'N'},
                                            {109, 122, 'N'},
                                            {124, 136, 'N'},
                                            {138, 177, 'X'},
                                            {178, 191, 'N'}});
// Ends at 264: E15 adds positions 266 and 267 for a width of 267, and R05 adds 267 and 268 for a
// width of 268, so 265 in E15 and 265 to 266 in R05 go unchecked, as does 231 in both.
const std::vector<Field> ITEM = prefixed({{45, 46, 'N'},
                                          {47, 52, 'N'},
                                          {53, 58, 'N'},
                                          {59, 61, 'N'},
                                          {62, 75, 'X'},
                                          {76, 175, 'X'},
                                          {176, 182, 'N'},
                                          {183, 185, 'X'},
                                          {186, 193, 'N'},
                                          {194, 201, 'N'},
                                          {202, 209, 'N'},
                                          {210, 223, 'N'},
                                          {224, 230, 'X'},
                                          {232, 238, 'N'},
                                          {239, 251, 'N'},
                                          {252, 264, 'N'}});
// Position 93, between the two amounts, is not checked.
const std::vector<Field> PAYMENT = prefixed(
    {{45, 46, 'N'}, {47, 52, 'N'}, {53, 58, 'N'}, {59, 64, 'N'}, {65, 79, 'X'}, {80, 92, 'N'}, {94, 106, 'N'}});
// E01 and R01: serial, ECF type, brand, model, firmware version, its date
// and time, sequence number and user's CNPJ.
const std::vector<Field> ECF_IDENTIFICATION = {{4, 23, 'X'},  {25, 31, 'X'}, {32, 51, 'X'},
                                               {52, 71, 'X'}, {72, 81, 'X'}, {82, 89, 'D'},
                                               {90, 95, 'H'}, {96, 98, 'N'}, {99, 112, 'N'}};

// Ato COTEPE/ICMS 17/04 (leiaute 01.00.00) and the PAF-ECF requirements
// (ER 01.xx). E03 to E11 are not confirmed by public text: their widths are
// the project's, their typed fields those their zero-filled absent values show.
const std::map<std::string, Layout>& layouts() {
    // Built on the first call and kept; a function-local static is initialized once even with
    // concurrent callers. Position 24 is outside every field list, sitting between the serial at 4
    // to 23 and the next field at 25, and problemsOfRecord checks it on its own. E11's numeric
    // field 45 to 104 holds 60 digits, the ten six-digit counters the golden day passes to
    // vSaveRegisterE11, before an 18-digit amount, a date and a time.
    static const std::map<std::string, Layout> table = {
        {"E01", {166, join(ECF_IDENTIFICATION, {{113, 115, 'X'}, {116, 121, 'N'}, {122, 127, 'N'}, {128, 135, 'D'},
                                                {136, 143, 'D'}, {144, 151, 'X'}, {152, 166, 'X'}})}},
        {"E02", {272, prefixed({{45, 58, 'N'},
                                {59, 72, 'X'},
                                {73, 112, 'X'},
                                {113, 232, 'X'},
                                {233, 240, 'D'},
                                {241, 246, 'H'},
                                {247, 252, 'N'},
                                {253, 270, 'N'},
                                {271, 272, 'N'}})}},
        {"E03", {106, prefixed({{45, 46, 'N'}, {47, 54, 'D'}, {55, 60, 'H'}})}},
        {"E04", {112, prefixed({{45, 46, 'N'},
                                {47, 54, 'D'},
                                {55, 60, 'H'},
                                {61, 74, 'N'},
                                {75, 88, 'X'},
                                {89, 94, 'N'},
                                {95, 112, 'N'}})}},
        {"E05", {82, prefixed({{45, 58, 'N'}, {59, 66, 'D'}, {67, 72, 'H'}})}},
        {"E06", {76, prefixed({{45, 58, 'N'}, {59, 66, 'D'}, {67, 72, 'H'}, {73, 76, 'X'}})}},
        {"E07", {62, prefixed({{45, 54, 'X'}, {55, 62, 'D'}})}},
        {"E08", {78, prefixed({{45, 58, 'N'}, {59, 78, 'X'}})}},
        {"E09", {65, prefixed({{45, 50, 'N'}, {51, 58, 'D'}, {59, 64, 'H'}})}},
        {"E10", {84, prefixed({{45, 50, 'N'}, {51, 58, 'D'}, {59, 64, 'N'}, {65, 70, 'N'}, {71, 84, 'N'}})}},
        {"E11", {136, prefixed({{45, 104, 'N'}, {105, 122, 'N'}, {123, 130, 'D'}, {131, 136, 'H'}})}},
        {"E12", {101, ZREDUCTION}},
        {"E13", {72, TOTALIZER}},
        {"E14", {191, COUPON}},
        {"E15", {267, join(ITEM, {{266, 266, 'N'}, {267, 267, 'N'}})}},
        {"E16", {90, prefixed({{45, 46, 'N'},
                               {47, 52, 'N'},
                               {53, 58, 'N'},
                               {59, 64, 'N'},
                               {65, 68, 'N'},
                               {69, 74, 'N'},
                               {75, 76, 'X'},
                               {77, 84, 'D'},
                               {85, 90, 'H'}})}},
        {"E17", {80, prefixed({{45, 46, 'N'}, {47, 52, 'N'}, {53, 67, 'X'}, {68, 80, 'N'}})}},
        {"E18", {80, prefixed({{45, 46, 'N'}, {47, 52, 'N'}, {53, 67, 'X'}, {68, 80, 'N'}})}},
        {"E19", {191, COUPON}},
        {"E20", {142, prefixed({{45, 46, 'N'},
                                {47, 52, 'N'},
                                {53, 58, 'N'},
                                {59, 61, 'N'},
                                {62, 76, 'X'},
                                {77, 89, 'N'},
                                {90, 102, 'N'},
                                {103, 115, 'N'},
                                {116, 128, 'N'},
                                {130, 142, 'N'}})}},
        {"E21", {106, PAYMENT}},
        {"R01", {310, join(ECF_IDENTIFICATION, {{113, 126, 'X'},
                                                {127, 140, 'N'},
                                                {141, 154, 'X'},
                                                {155, 168, 'X'},
                                                {169, 208, 'X'},
                                                {209, 248, 'X'},
                                                {249, 258, 'X'},
                                                {259, 290, 'X'},
                                                {291, 298, 'D'},
                                                {299, 306, 'D'},
                                                {307, 310, 'X'}})}},
        {"R02", {101, ZREDUCTION}},
        {"R03", {72, TOTALIZER}},
        {"R04", {191, COUPON}},
        {"R05", {268, join(ITEM, {{267, 267, 'N'}, {268, 268, 'N'}})}},
        {"R06", {84, prefixed({{45, 46, 'N'},
                               {47, 52, 'N'},
                               {53, 58, 'N'},
                               {59, 64, 'N'},
                               {65, 68, 'N'},
                               {69, 70, 'X'},
                               {71, 78, 'D'},
                               {79, 84, 'H'}})}},
        {"R07", {106, PAYMENT}},
    };
    return table;
}

// problemsOf compares a whole PAF-ECF file with this byte for byte; a file without CR LF that
// differs by one byte is reported as bytes after the last CR LF.
const char NOTICE[] = "N\xE3o existe jornada fiscal no intervalo solicitado.";

// True for empty text; fieldProblem never passes one, because every field lies inside the checked
// width and has from no greater than to, which is also what makes value[0] exist.
bool allOf(const std::string& text, bool (*test)(char)) {
    for (char ch : text)
        if (!test(ch)) return false;
    return true;
}
// ASCII digits and the space only; a byte such as 0xE3 or a tab fails both tests.
bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }
bool isBlank(char ch) { return ch == ' '; }

// A numeric, date or time field holds digits alone; a text field is
// left-aligned and blank-filled, so a text field that holds anything starts
// with it.
std::string fieldProblem(const std::string& code, const Field& f, const std::string& value) {
    // Returns an empty string when the value passes. Numeric "000120" passes and "00012A" at 53 to
    // 58 of E12 gives "E12 53-58 (N) holds \"00012A\""; text "ABC   " and all blanks pass, while "
    // ABC  " gives "starts with a blank".
    const bool text = f.type == 'X';
    if (!text && allOf(value, isDigit)) return "";
    if (text && (value[0] != ' ' || allOf(value, isBlank))) return "";
    std::ostringstream out;
    out << code << " " << f.from << "-" << f.to << " (" << f.type << ") "
        << (text ? "starts with a blank: \"" : "holds \"") << value << "\"";
    return out.str();
}

// Registers in file order: R01 to R07, or E01, E02, then E03 to E21.
std::vector<std::string> orderProblems(const std::vector<std::string>& codes, FileKind kind) {
    // Codes compare as strings, which for one letter and two digits matches numeric order, so
    // repeats such as E12, E12, E13 pass. Example: E01, E03, E02 gives "E02 after E03" and "E02 is
    // not the second record".
    std::vector<std::string> problems;
    const std::string first = kind == FileKind::Cotepe ? "E01" : "R01";
    // An empty file is reported here, and for COTEPE also by the E02 check at the end.
    if (codes.empty() || codes.front() != first) problems.push_back("the file does not open with " + first);
    // An empty record yields an empty code, whose [0] is the terminating null character, so it is
    // reported as not belonging.
    for (const std::string& code : codes)
        if (code[0] != first[0]) problems.push_back(code + " does not belong in this file");
    for (size_t i = 1; i < codes.size(); ++i) {
        if (codes[i] < codes[i - 1]) problems.push_back(codes[i] + " after " + codes[i - 1]);
        // The opening code may appear once, and a COTEPE E02 may not follow another E02; a later
        // E02 after other codes is caught by the order test above.
        if (codes[i] == first || (kind == FileKind::Cotepe && codes[i] == "E02" && codes[i - 1] == "E02"))
            problems.push_back("a second " + codes[i]);
    }
    // Checked for COTEPE only; a file of a single record also fails it.
    if (kind == FileKind::Cotepe && (codes.size() < 2 || codes[1] != "E02"))
        problems.push_back("E02 is not the second record");
    return problems;
}

}  // namespace

// A record of unknown code or wrong length gets that one problem and no field checks, so fields
// are read only from records of the expected width; substr(0, 3) on a shorter record takes its
// whole text as the code.
std::vector<std::string> problemsOfRecord(const std::string& record) {
    const std::string code = record.substr(0, 3);
    const auto found = layouts().find(code);
    if (found == layouts().end()) return {"unknown register \"" + code + "\""};
    const Layout& layout = found->second;
    if (record.size() != layout.width)
        return {code + " is " + std::to_string(record.size()) + " characters, not " + std::to_string(layout.width)};
    std::vector<std::string> problems;
    // Position 24 must be a blank or an ASCII capital letter.
    const char letter = record[23];
    if (letter != ' ' && !(letter >= 'A' && letter <= 'Z')) problems.push_back(code + " 24 is not a letter or blank");
    for (const Field& f : layout.fields) {
        const std::string problem = fieldProblem(code, f, record.substr(f.from - 1, f.to - f.from + 1));
        if (!problem.empty()) problems.push_back(problem);
    }
    return problems;
}

std::vector<std::string> problemsOf(const std::string& bytes, FileKind kind) {
    // Only a PAF-ECF file may be the notice; a COTEPE file with the same bytes goes through the
    // record checks.
    if (kind == FileKind::PafEcf && bytes == NOTICE) return {};
    std::vector<std::string> problems;
    std::vector<std::string> codes;
    size_t at = 0;
    // Each pass reads one record up to its CR LF. An empty file yields no records and only the
    // order problems; text after the last CR LF is reported once and ends the loop, so that tail
    // gets no layout or order checks. Example: "E01...\r\nE02" gives "bytes after the last CR LF"
    // with E01 as the only code.
    while (at < bytes.size()) {
        const size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) {
            problems.push_back("bytes after the last CR LF");
            break;
        }
        const std::string record = bytes.substr(at, end - at);
        // The record cannot hold CR LF together, since find stopped there, but a lone CR or LF
        // inside it is caught here while the record still gets its own checks.
        if (record.find_first_of("\r\n") != std::string::npos)
            problems.push_back("a line break inside " + record.substr(0, 3));
        for (const std::string& p : problemsOfRecord(record)) problems.push_back(p);
        codes.push_back(record.substr(0, 3));
        at = end + 2;
    }
    // Order problems come after all record problems, once every code is collected.
    for (const std::string& p : orderProblems(codes, kind)) problems.push_back(p);
    return problems;
}

// One problem per line, each ending in a newline; an empty list gives an empty string.
std::string describe(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& p : problems) text += p + "\n";
    return text;
}

}  // namespace layoutcheck
