// The official layout of the Sintegra records and the rules of record 90.
#include "sintegra_layout_checker.h"

#include <map>

namespace sintegracheck {

namespace {

// Every Sintegra record is exactly this wide, not counting its CR LF.
constexpr size_t WIDTH = 126;

// A typed field by its 1-based first and last position: 'N' digits, 'D' a
// date AAAAMMDD (zeros when absent), 'M' a month MMAAAA, 'B' blanks, 'X' a
// text, left-aligned (no leading blank unless it is all blanks).
struct Field {
    // from and to are 1-based and inclusive: {3, 16} covers 14 characters.
    int from;
    int to;
    char type;
};

// Keys are what kindOf returns. The 60M positions 35-36 and the 60I positions 32-33 are not in
// these lists because checkRecord requires the text 2D there; record 90 lists only its CNPJ, IE
// and position 126, since readPairs reads its pairs at 31-125.
const std::map<std::string, std::vector<Field>>& layouts() {
    static const std::map<std::string, std::vector<Field>> table = {
        {"10", {{3, 16, 'N'}, {17, 30, 'X'}, {31, 65, 'X'}, {66, 95, 'X'}, {96, 97, 'X'}, {98, 107, 'N'},
                {108, 115, 'D'}, {116, 123, 'D'}}},
        {"11", {{3, 36, 'X'}, {37, 41, 'N'}, {42, 63, 'X'}, {64, 78, 'X'}, {79, 86, 'N'}, {87, 114, 'X'},
                {115, 126, 'N'}}},
        {"60M", {{4, 11, 'D'}, {12, 31, 'X'}, {32, 34, 'N'}, {37, 42, 'N'}, {43, 48, 'N'}, {49, 54, 'N'},
                 {55, 57, 'N'}, {58, 73, 'N'}, {74, 89, 'N'}, {90, 126, 'B'}}},
        {"60A", {{4, 11, 'D'}, {12, 31, 'X'}, {32, 35, 'X'}, {36, 47, 'N'}, {48, 126, 'B'}}},
        {"60D", {{4, 11, 'D'}, {12, 31, 'X'}, {32, 45, 'X'}, {46, 58, 'N'}, {59, 74, 'N'}, {75, 90, 'N'}, {91, 94, 'X'},
                 {95, 107, 'N'}, {108, 126, 'B'}}},
        {"60I", {{4, 11, 'D'}, {12, 31, 'X'}, {34, 39, 'N'}, {40, 42, 'N'}, {43, 56, 'X'}, {57, 69, 'N'},
                 {70, 82, 'N'}, {83, 94, 'N'}, {95, 98, 'X'}, {99, 110, 'N'}, {111, 126, 'B'}}},
        {"60R", {{4, 9, 'M'}, {10, 23, 'X'}, {24, 36, 'N'}, {37, 52, 'N'}, {53, 68, 'N'}, {69, 72, 'X'},
                 {73, 126, 'B'}}},
        {"75", {{3, 10, 'D'}, {11, 18, 'D'}, {19, 32, 'X'}, {33, 40, 'X'}, {41, 93, 'X'}, {94, 99, 'X'},
                {100, 104, 'N'}, {105, 108, 'N'}, {109, 113, 'N'}, {114, 126, 'N'}}},
        {"90", {{3, 16, 'N'}, {17, 30, 'X'}, {126, 126, 'N'}}},
    };
    return table;
}

// The record's kind: the type, with the sub-type letter for the 60 family.
std::string kindOf(const std::string& record) {
    // A record starting with 60 keys on three characters, so 60M and 60X are distinct kinds; any
    // other keys on two. Every call comes after the width check, so the substrings always exist.
    return record.compare(0, 2, "60") == 0 ? record.substr(0, 3) : record.substr(0, 2);
}

// Rank in the official order: 10, 11, the 60 family, 75, 90.
int rankOf(const std::string& kind) {
    // Unknown kinds rank last, but checkRecord has already rejected them before the order is
    // checked.
    if (kind == "10") return 0;
    if (kind == "11") return 1;
    if (kind.compare(0, 2, "60") == 0) return 2;
    if (kind == "75") return 3;
    return 4;
}

// Turns 1-based inclusive positions into substr arguments: part(r, 4, 11) is substr(3, 8), the
// eight-character date.
std::string part(const std::string& record, int from, int to) { return record.substr(from - 1, to - from + 1); }

// An empty text counts as digits and as blank; no field in the layouts is empty.
bool digits(const std::string& text) { return text.find_first_not_of("0123456789") == std::string::npos; }
bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }
// Passes a text that starts with a non-blank or is all blanks: LOJA followed by blanks passes, all
// blanks passes, a blank before LOJA fails.
bool leftAligned(const std::string& text) { return text.empty() || text[0] != ' ' || blank(text); }

// Called only on text that digits has already accepted, so stoi sees decimal digits alone.
int number(const std::string& digits) { return std::stoi(digits); }

// A real date, or zeros for an absent one.
bool validDate(const std::string& date) {
    // Zeros are the absent date. Otherwise the year must be at least 1900, the month 1-12 and the
    // day 1-31, with no check against the month's length: 20240231 passes, 20240001 fails on month
    // 00.
    if (date == "00000000") return true;
    if (!digits(date)) return false;
    const int month = number(date.substr(4, 2));
    const int day = number(date.substr(6, 2));
    return number(date.substr(0, 4)) >= 1900 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// MMAAAA: only the first two digits are range-checked, so 032024 passes and 202403 fails with
// month 20; the year need only be digits.
bool validMonth(const std::string& month) {
    return digits(month) && number(month.substr(0, 2)) >= 1 && number(month.substr(0, 2)) <= 12;
}

// Splits the bytes once at construction and gathers problems in order; a second run would add its
// problems again to the same list.
class Checker {
public:
    Checker(const std::string& bytes, Frame fileFrame) : frame(fileFrame) { split(bytes); }

    std::vector<std::string> run() {
        // Record checks come first; the file-level checks run only when every record passed, so
        // they can take each record as 126 characters of a known kind.
        for (size_t i = 0; i < records.size(); ++i) checkRecord(i);
        if (problems.empty()) {
            checkOrder();
            checkSerials();
            // Totals are checked only in a whole file; a file without frame must instead hold no
            // 10, 11 or 90.
            if (frame == Frame::Whole) checkTotals();
            if (frame == Frame::Without) checkNoFrame();
        }
        return problems;
    }

private:
    void fail(const std::string& what) { problems.push_back(what); }
    // Record numbers in messages are 1-based: index 0 reads record 1.
    void fail(size_t i, const std::string& what) { fail("record " + std::to_string(i + 1) + ": " + what); }

    void split(const std::string& bytes) {
        // An empty file is a fault, and the loop below then adds no records.
        if (bytes.empty()) fail("an empty file");
        size_t at = 0;
        while (at < bytes.size()) {
            // Only CR LF ends a record; a lone LF stays inside a record and is reported by
            // checkRecord.
            const size_t end = bytes.find("\r\n", at);
            if (end == std::string::npos) {
                // Bytes after the last CR LF are not kept as a record, so a last line with no line
                // end is reported only here.
                fail("the file does not end with CR LF");
                return;
            }
            records.push_back(bytes.substr(at, end - at));
            at = end + 2;
        }
    }

    void checkRecord(size_t i) {
        const std::string& r = records[i];
        // Returns after the first structural fault of a record, so a wrong width gives one
        // problem, not one per field.
        if (r.find_first_of("\r\n") != std::string::npos) return fail(i, "a CR or LF inside the record");
        if (r.size() != WIDTH) return fail(i, std::to_string(r.size()) + " characters");
        const auto layout = layouts().find(kindOf(r));
        if (layout == layouts().end()) return fail(i, "unknown type " + kindOf(r));
        // Each field that breaks its type gives its own problem, so one record can give several.
        for (const Field& f : layout->second) {
            const std::string text = part(r, f.from, f.to);
            // Any type other than N, B, D and X falls to validMonth, which is how M is checked.
            const bool good = f.type == 'N'   ? digits(text)
                              : f.type == 'B' ? blank(text)
                              : f.type == 'D' ? validDate(text)
                              : f.type == 'X' ? leftAligned(text)
                                              : validMonth(text);
            if (good) continue;
            const std::string what =
                f.type == 'X' ? std::string("(X) starts with a blank") : std::string("is not of type ") + f.type;
            fail(i, kindOf(r) + " positions " + std::to_string(f.from) + "-" + std::to_string(f.to) + " '" + text +
                        "' " + what);
        }
        const std::string kind = kindOf(r);
        // The model sits at 35-36 in 60M and at 32-33 in 60I and must read exactly 2D.
        if ((kind == "60M" || kind == "60I") && part(r, kind == "60M" ? 35 : 32, kind == "60M" ? 36 : 33) != "2D")
            fail(i, "model is not 2D");
    }

    void checkOrder() {
        // rank starts at 0, the rank of record 10, so the i > 0 guard keeps a first 10 from
        // counting as a second one.
        int rank = 0;
        std::string lastDate;
        bool monthly = false;
        std::string lastCode;
        for (size_t i = 0; i < records.size(); ++i) {
            const std::string kind = kindOf(records[i]);
            // Ranks may repeat or rise but never fall; a 10 or 11 at the rank already reached is a
            // second one.
            if (rankOf(kind) < rank) fail(i, kind + " out of the official order");
            if ((kind == "10" || kind == "11") && rankOf(kind) == rank && i > 0) fail(i, "a second " + kind);
            rank = rankOf(kind);
            // After the first 60R no daily 60 record may follow.
            if (kind == "60R") monthly = true;
            if (kind == "60M" || kind == "60A" || kind == "60D" || kind == "60I") {
                if (monthly) fail(i, kind + " after the 60R records");
                // AAAAMMDD strings sort as dates, so a string comparison orders the days; equal
                // days pass, and lastDate starts empty so the first day always passes.
                if (part(records[i], 4, 11) < lastDate) fail(i, kind + " date before the previous day's");
                lastDate = part(records[i], 4, 11);
            }
            if (kind == "75") {
                // Codes must not descend; equal codes pass.
                if (part(records[i], 19, 32) < lastCode) fail(i, "75 product codes out of ascending order");
                lastCode = part(records[i], 19, 32);
            }
        }
        // A whole file must have 10 then 11 as its first two records and a 90 as its last.
        if (frame == Frame::Whole && (records.size() < 2 || kindOf(records[0]) != "10" || kindOf(records[1]) != "11"))
            fail("the file does not begin with record 10 and then record 11");
        if (frame == Frame::Whole && !records.empty() && kindOf(records.back()) != "90")
            fail("the last record is not a 90");
    }

    void checkNoFrame() {
        for (size_t i = 0; i < records.size(); ++i) {
            const std::string kind = kindOf(records[i]);
            if (kind == "10" || kind == "11" || kind == "90") fail(i, "a frame record " + kind);
        }
    }

    // Each day's 60A, 60D and 60I carry its 60M's serial byte for byte.
    void checkSerials() {
        // If a day had two 60M, the serial of the later one is the one compared.
        std::map<std::string, std::string> serialOfDay;
        for (const std::string& r : records)
            if (kindOf(r) == "60M") serialOfDay[part(r, 4, 11)] = part(r, 12, 31);
        for (size_t i = 0; i < records.size(); ++i) {
            const std::string kind = kindOf(records[i]);
            if (kind != "60A" && kind != "60D" && kind != "60I") continue;
            const auto day = serialOfDay.find(part(records[i], 4, 11));
            // A 60A, 60D or 60I whose day has no 60M is not compared.
            if (day != serialOfDay.end() && day->second != part(records[i], 12, 31))
                fail(i, kind + " serial differs from its day's 60M");
        }
    }

    void checkTotals() {
        // Counts by the first two characters, so every 60 sub-type counts under 60.
        std::map<std::string, long long> present;  // by two-digit type
        for (const std::string& r : records) ++present[r.substr(0, 2)];
        const long long lines90 = present["90"];
        std::map<std::string, long long> totalled;
        size_t seen90 = 0;
        for (size_t i = 0; i < records.size(); ++i) {
            const std::string& r = records[i];
            if (r.compare(0, 2, "90") != 0) continue;
            ++seen90;
            // The 90 lines must be the file's tail: with 10 records and 90s at indexes 8 and 9, 8
            // + 2 - 1 and 9 + 2 - 2 both give 9, the last index.
            if (i + lines90 - seen90 != records.size() - 1) fail(i, "a 90 before other records");
            // Position 126 holds one digit, the count of 90 lines modulo 10.
            if (part(r, 126, 126) != std::to_string(lines90 % 10))
                fail(i, "position 126 is not the number of 90 lines, " + std::to_string(lines90));
            // The CNPJ and IE at 3-30 must equal those of the first record whenever any 10 is
            // present.
            if (present["10"] > 0 && part(r, 3, 30) != part(records[0], 3, 30)) fail(i, "CNPJ and IE differ from 10");
            // totalled is shared across the 90 lines, so a type totalled on two lines is caught,
            // and only the last line may carry 99.
            readPairs(i, seen90 == static_cast<size_t>(lines90), totalled);
        }
        // Each counted type other than 10, 11 and 90 needs a pair with the same count; in the
        // sample, 60M, 60A, 60D, 60I and 60R make the 60 total 5.
        for (const auto& type : present) {
            if (type.first == "10" || type.first == "11" || type.first == "90") continue;
            if (totalled.count(type.first) == 0)
                fail("type " + type.first + " is present but not totalled");
            else if (totalled[type.first] != type.second)
                fail("type " + type.first + " totalled as " + std::to_string(totalled[type.first]) + ", the file has " +
                     std::to_string(type.second));
        }
        // 99 counts every record, the frame ones included: the sample file of nine records totals
        // 99 as 9.
        if (totalled.count("99") == 0)
            fail("no 99 total");
        else if (totalled["99"] != static_cast<long long>(records.size()))
            fail("99 total " + std::to_string(totalled["99"]) + ", the file has " + std::to_string(records.size()));
    }

    void readPairs(size_t i, bool lastLine, std::map<std::string, long long>& totalled) {
        const std::string& r = records[i];
        // Pairs are 10 characters, a two-digit type then an eight-digit count, from 31; the loop
        // stops at a type of two blanks or when a pair would pass 125, so at most nine fit,
        // starting at 31, 41 and so on up to 111.
        int at = 31;
        std::string type;
        for (; at + 9 <= 125 && part(r, at, at + 1) != "  "; at += 10) {
            type = part(r, at, at + 1);
            const std::string count = part(r, at + 2, at + 9);
            // A pair that is not digits ends the reading of its line, so later pairs on it are not
            // read.
            if (!digits(type) || !digits(count)) return fail(i, "a pair that is not digits");
            if (type == "10" || type == "11" || type == "90") fail(i, "type " + type + " totalled");
            if (totalled.count(type) > 0) fail(i, "type " + type + " totalled twice");
            // The count replaces any earlier value for the type, after the twice fault is
            // reported.
            totalled[type] = std::stoll(count);
            if (type == "99" && !lastLine) fail(i, "99 before the last 90 line");
            // 99 must be the last pair: the next slot, when one fits, must start with two blanks.
            if (type == "99" && at + 10 <= 125 && part(r, at + 10, at + 11) != "  ") fail(i, "a pair after 99");
        }
        // Everything from the first blank slot to 125 must be blank; after three pairs that is
        // 61-125.
        if (!blank(part(r, at, 125))) fail(i, "no blanks after the pairs");
        // type holds the last pair read and stays empty when the line had none, so an empty last
        // 90 line also fails.
        if (lastLine && type != "99") fail(i, "the last 90 line does not end with the 99 pair");
    }

    const Frame frame;
    std::vector<std::string> records;
    std::vector<std::string> problems;
};

}  // namespace

// Each call builds its own Checker, so no state carries from one file to the next.
std::vector<std::string> problemsOf(const std::string& bytes, Frame frame) { return Checker(bytes, frame).run(); }

}  // namespace sintegracheck
