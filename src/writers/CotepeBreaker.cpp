// The Ato COTEPE splitter: one pass over the input's lines, each routed to
// the file of its day (a second pass over the rest of a detail-memory file
// finds its days and their dates first).
#include "writers/CotepeBreaker.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "link/TemporaryNames.h"
#include "writers/CotepeDayTable.h"
#include "writers/CotepePlaceholders.h"
#include "writers/DayFileName.h"
#include "writers/DayFileSet.h"
#include "writers/FixedWidthLine.h"
#include "writers/TextLineReader.h"

namespace {

// Register numbers (the line's second and third characters); E15 and E19
// to E21 are routed by their COO like E14 and E16.
constexpr int E01 = 1, E02 = 2, E11 = 11, E12 = 12, E13 = 13, E14 = 14, E16 = 16, E17 = 17, E18 = 18, E21 = 21;
// The signature line has "AD" in place of a register number.
constexpr char SIGNATURE_MARK[] = "AD";

// Generation codes of E01 that are split differently: the fiscal-memory
// part is not split; the detail-memory part and the Z-reduction source hold
// no E12 and are split by their E16 lines of kind "RZ".
constexpr char CODE_MF[] = "MF ";
constexpr char CODE_MFD[] = "MFD";
constexpr char CODE_RZ[] = "RZ ";
enum class Kind { Whole, ByZReductions };

// A field by its first and last position, counted from 1 as the register
// records' columns are numbered.
struct Field {
    size_t from;
    size_t to;
};
constexpr Field REGISTER_NUMBER = {2, 3};
constexpr Field E01_CODE = {113, 115};
constexpr size_t E01_HEAD = 115;
constexpr size_t E01_TAIL_FROM = 144;
constexpr size_t E01_TAIL = 25;
constexpr Field FABRICATION_NUMBER = {4, 23};
constexpr size_t MF_ADDITIONAL_AT = 24;
constexpr Field E01_MODEL = {52, 71};
constexpr Field CRZ_FIELD = {47, 52};  // E12, E13, E17, E18
constexpr Field COO_FIELD = {47, 52};  // E15, E16, E19, E20, E21
constexpr Field E12_COO = {53, 58};
constexpr Field E12_DATE = {65, 72};
constexpr Field E14_COO = {53, 58};
constexpr Field E14_DATE = {59, 66};
constexpr Field E16_CRZ = {69, 74};
constexpr Field E16_KIND = {75, 76};
constexpr Field E16_DATE = {77, 84};
constexpr Field E02_USER = {271, 272};
constexpr char KIND_Z[] = "RZ";
constexpr char KIND_X[] = "LX";

constexpr char LINE_END[] = "\r\n";
constexpr size_t DATE_WIDTH = 8;
// The user number of placeholders when the input's E02 names none.
constexpr char NO_USER[] = "00";
// The CRZ of a placeholder line, which belongs to no day.
constexpr char PLACEHOLDER_CRZ[] = "000000";
constexpr char DAY_NAME_EXTENSION[] = ".txt";

std::string sField(const std::string& line, Field f) {
    if (line.size() < f.from) return std::string();
    return line.substr(f.from - 1, f.to - f.from + 1);
}

// The field read as the standard text-to-integer conversion reads it:
// leading white space skipped, a sign, digits up to the first other character.
int iNumber(const std::string& line, Field f) {
    const std::string text = sField(line, f);
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    int value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) value = value * 10 + (text[at] - '0');
    return negative ? -value : value;
}

bool bFieldIs(const std::string& line, Field f, const char* text) { return sField(line, f) == text; }

bool bIsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// What a CRZ field names: a day of the table, no day (a placeholder's CRZ,
// all zeros), or nothing a day file could take (a number above the table,
// or no number: the split is refused rather than the day dropped).
enum class CrzName { Day, Placeholder, Unknown };

// A day is a number of 1 to the table's last CRZ that fills its field,
// right-aligned (blanks, then digits).
CrzName eCRZ(const std::string& line, Field f, int& crz) {
    const std::string text = sField(line, f);
    crz = 0;
    if (text == PLACEHOLDER_CRZ) return CrzName::Placeholder;
    if (text.size() != f.to - f.from + 1) return CrzName::Unknown;
    size_t at = text.find_first_not_of(' ');
    if (at == std::string::npos) return CrzName::Unknown;
    for (; at < text.size(); ++at) {
        if (!bIsDigit(text[at]) || crz > CotepeDayTable::LAST_CRZ) return CrzName::Unknown;
        crz = crz * 10 + (text[at] - '0');
    }
    return CotepeDayTable::bValidCRZ(crz) ? CrzName::Day : CrzName::Unknown;
}

// The user number an E02 line carries; none when its field is not two digits.
std::string sUserOfE02(const std::string& line) {
    const std::string user = sField(line, E02_USER);
    return user.size() == 2 && bIsDigit(user[0]) && bIsDigit(user[1]) ? user : std::string();
}

// The last per-day name made in this process and how often it came right
// after itself.
struct PerDayNaming {
    std::string last;
    int repeats = 0;
};

PerDayNaming& processNaming() {
    static PerDayNaming naming;
    return naming;
}

// The folder of the day files and the base of their names (the input's
// path without its extension; an extension is only looked for in the file
// name itself).
void vPathInfo(const std::string& path, std::string& folder, std::string& base) {
    if (!path.empty() && path[0] == '/') {
        const size_t slash = path.rfind('/');
        folder = path.substr(0, slash + 1);
        base = path.substr(slash + 1);
    } else {
        folder = "./";
        base = path;
    }
    const size_t slash = base.rfind('/');
    const size_t dot = base.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) base.erase(dot);
}

// A regular file opened for reading; null for anything else (a folder, a
// device, a pipe that would never end).
FILE* pOpenInput(const char* path, struct stat* identity) {
    const int descriptor = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    FILE* input = nullptr;
    if (::fstat(descriptor, identity) == 0 && S_ISREG(identity->st_mode) &&
        ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) == 0)
        input = ::fdopen(descriptor, "rb");
    if (input == nullptr) ::close(descriptor);
    return input;
}

// One split: the input, the table of its days and their files.
class SplitRun {
public:
    SplitRun(FILE* inputFile, int option, const std::string& dayFolder, const std::string& nameBase,
             const struct stat& inputIdentity)
        : reader(inputFile, CotepeBreaker::LINE_LIMIT),
          perDay(option != 0),
          folder(dayFolder),
          base(nameBase),
          input(inputIdentity),
          files(CotepeDayTable::LAST_CRZ, CotepeBreaker::OPEN_DAY_FILES),
          sharedLines(E11 + 1),
          dayRegisters(CotepeDayTable::LAST_CRZ + 1) {}

    // Routes every line; true when the whole input was split and its day
    // files are in place.
    bool bRun() {
        std::string line;
        for (;;) {
            const TextLineReader::Result read = reader.eNext(line);
            if (read == TextLineReader::END) break;
            if (read != TextLineReader::LINE || (!line.empty() && !bLine(line))) return false;
        }
        return !bReductionsWithoutDays() && bPlaceholdersBefore(E21 + 1) && files.bPlaceAll();
    }

private:
    bool bLine(const std::string& line) {
        if (bFieldIs(line, REGISTER_NUMBER, SIGNATURE_MARK)) return true;
        const int number = iNumber(line, REGISTER_NUMBER);
        if (number == E01) return bE01(line);
        if (number >= E02 && number <= E11) return bShared(number, line);
        if (number < E12 || number > E21 || !bPlaceholdersBefore(number)) return false;
        if (number == E12) return bE12(line);
        if (number == E13 || number == E17 || number == E18) return bByCRZ(number, line);
        return bByCOO(number, line);
    }

    // A file split by its E12 lines that has none, but whose lines name a
    // day (an E16 of kind "RZ", an E13, E17 or E18 of a CRZ: a Z-reduction
    // source whose E01 names no generation code): its days would go into no
    // file, so it is refused.
    bool bReductionsWithoutDays() { return kind == Kind::Whole && namesADay && table.knownDays().empty(); }

    // ---- E01 and the shared lines ----

    bool bE01(const std::string& line) {
        if (seenE01) return false;
        seenE01 = true;
        e01Head = line.substr(0, E01_HEAD);
        e01Tail = line.size() >= E01_TAIL_FROM ? line.substr(E01_TAIL_FROM - 1, E01_TAIL) : std::string();
        const std::string code = sField(line, E01_CODE);
        command = code;
        printerSerial = sField(line, FABRICATION_NUMBER);
        printerLetter = line.size() >= MF_ADDITIONAL_AT ? line[MF_ADDITIONAL_AT - 1] : ' ';
        printerModel = sField(line, E01_MODEL);
        const bool byZReductions = code == CODE_MFD || code == CODE_RZ;
        // Days found by their Z reductions have no fabrication number, so no
        // per-day name: such a file is refused rather than split into nothing.
        if (code == CODE_MF || (byZReductions && perDay)) return false;
        kind = byZReductions ? Kind::ByZReductions : Kind::Whole;
        return kind == Kind::Whole || bFindReductionDays();
    }

    // E02 to E11, until the first E12 or E14 (the E02 alone of a file split
    // by its Z reductions), go into every day file.
    bool bShared(int number, const std::string& line) {
        if (sharedClosed) return false;
        if (number == E02 && !seenE02) {
            seenE02 = true;
            const std::string user = sUserOfE02(line);
            if (!user.empty()) placeholderUser = user;
        }
        sharedLines[static_cast<size_t>(number)] += line + LINE_END;
        if (kind != Kind::ByZReductions || number != E02) return true;
        vCloseShared();
        if (!bDateReductionDays()) return false;
        for (int crz : table.knownDays())
            if (!bCreateDayFile(crz, std::string())) return false;
        return true;
    }

    // The shared lines that every day file copies, in register order; a
    // register the command requires that has none gets its placeholder.
    void vCloseShared() {
        if (sharedClosed) return;
        sharedClosed = true;
        for (int reg = E02; reg <= E11; ++reg) {
            const std::string& lines = sharedLines[static_cast<size_t>(reg)];
            if (!lines.empty())
                shared += lines;
            else if (cotepeplaceholder::bRequired(command, reg))
                shared += sPlaceholder(reg);
        }
    }

    // Named by the E01 line's printer and by the user of the input's E02, as
    // the whole file's placeholders are.
    std::string sPlaceholder(int reg) const {
        FixedWidthLine line;
        cotepeplaceholder::vFormat(line, reg, printerSerial.c_str(), printerLetter, printerModel.c_str(),
                                   placeholderUser.c_str());
        return std::string(line.pszData(), line.uSize());
    }

    // Before the first line of register `next` (the input holds its
    // registers in order), each register below it that the command requires
    // gets its placeholder in every day file that has no line of it.
    bool bPlaceholdersBefore(int next) {
        for (; placeholdersDone < next; ++placeholdersDone) {
            const int reg = placeholdersDone;
            if (!cotepeplaceholder::bRequired(command, reg)) continue;
            const std::string line = sPlaceholder(reg);
            for (int crz : table.knownDays()) {
                if (!files.bHasFile(crz) || bDayHas(crz, reg)) continue;
                if (!files.bAppend(crz, line.data(), line.size())) return false;
            }
        }
        return true;
    }

    bool bDayHas(int crz, int reg) const {
        return (dayRegisters[static_cast<size_t>(crz)] & (1u << reg)) != 0;
    }

    // ---- Lines of one day ----

    // A line of a placeholder's CRZ (000000) or of a COO outside every day
    // names no day and is dropped; a CRZ that cannot name a day fails.
    bool bE12(const std::string& line) {
        vCloseShared();
        int crz = 0;
        const CrzName named = eCRZ(line, CRZ_FIELD, crz);
        if (named != CrzName::Day) return named == CrzName::Placeholder;
        if (files.bHasFile(crz)) return false;
        table.vSetDay(crz, iNumber(line, E12_COO), sField(line, E12_DATE));
        return bCreateDayFile(crz, sField(line, FABRICATION_NUMBER)) && bWrite(crz, E12, line);
    }

    bool bByCRZ(int number, const std::string& line) {
        int crz = 0;
        const CrzName named = eCRZ(line, CRZ_FIELD, crz);
        if (named != CrzName::Day) return named == CrzName::Placeholder;
        namesADay = true;
        return bWrite(crz, number, line);
    }

    bool bByCOO(int number, const std::string& line) {
        int coo = 0;
        if (number == E14) {
            vCloseShared();
            coo = iNumber(line, E14_COO);
        } else {
            coo = iNumber(line, COO_FIELD);
            // A Z reduction's own line belongs to the day it closes.
            if (number == E16 && bFieldIs(line, E16_KIND, KIND_Z)) {
                --coo;
                int crz = 0;
                namesADay = namesADay || eCRZ(line, E16_CRZ, crz) == CrzName::Day;
            }
        }
        const int crz = table.iDayOf(coo);
        return crz == 0 || bWrite(crz, number, line);
    }

    // The line of register reg into its day's file; a day without a file
    // drops it.
    bool bWrite(int crz, int reg, const std::string& line) {
        if (!files.bHasFile(crz)) return true;
        dayRegisters[static_cast<size_t>(crz)] |= 1u << reg;
        return files.bAppend(crz, line.data(), line.size()) && files.bAppend(crz, LINE_END, 2);
    }

    // ---- The days of a file split by its Z reductions ----

    // The days closed by the E16 lines of kind "RZ" after the E01; a CRZ
    // that cannot name a day fails.
    bool bFindReductionDays() {
        afterE01 = reader.ullOffset();
        const bool read = bWalkRest([&](int number, const std::string& line) {
            if (number != E16 || !bFieldIs(line, E16_KIND, KIND_Z)) return true;
            int crz = 0;
            const CrzName named = eCRZ(line, E16_CRZ, crz);
            if (named == CrzName::Day) table.vSetDay(crz, iNumber(line, COO_FIELD), std::string());
            return named != CrzName::Unknown;
        });
        return read && reader.bSeek(afterE01);
    }

    // Each day's date: that of its first coupon (E14), else of its first X
    // report (E16 "LX"), COOs from the day's first to its Z's included.
    bool bDateReductionDays() {
        const uint64_t resumeAt = reader.ullOffset();
        std::vector<std::string> couponDates(CotepeDayTable::LAST_CRZ + 1);
        std::vector<std::string> reportDates(CotepeDayTable::LAST_CRZ + 1);
        std::vector<int> holding;
        const auto keepFirst = [&](std::vector<std::string>& dates, int coo, const std::string& date) {
            table.vDaysHolding(coo, holding);
            for (int crz : holding)
                if (dates[static_cast<size_t>(crz)].empty()) dates[static_cast<size_t>(crz)] = date;
        };
        const bool read = reader.bSeek(afterE01) && bWalkRest([&](int number, const std::string& line) {
            if (number == E14) keepFirst(couponDates, iNumber(line, E14_COO), sField(line, E14_DATE));
            if (number == E16 && bFieldIs(line, E16_KIND, KIND_X))
                keepFirst(reportDates, iNumber(line, COO_FIELD), sField(line, E16_DATE));
            return true;
        });
        for (int crz : table.knownDays()) {
            const size_t n = static_cast<size_t>(crz);
            table.vSetDate(crz, !couponDates[n].empty() ? couponDates[n] : reportDates[n]);
        }
        return read && reader.bSeek(resumeAt);
    }

    // Hands every line from here to the end, with its register number, to
    // visit; false when a line cannot be read or visit refuses it.
    template <class Visit>
    bool bWalkRest(Visit visit) {
        std::string line;
        for (;;) {
            const TextLineReader::Result read = reader.eNext(line);
            if (read == TextLineReader::END) return true;
            if (read != TextLineReader::LINE) return false;
            if (!line.empty() && !visit(iNumber(line, REGISTER_NUMBER), line)) return false;
        }
    }

    // ---- Day files ----

    bool bCreateDayFile(int crz, const std::string& fabricationNumber) {
        std::string path;
        if (!bDayPath(crz, fabricationNumber, path) || bNamesInput(path) || !files.bCreate(crz, path)) return false;
        return bWriteHead(crz) && (shared.empty() || files.bAppend(crz, shared.data(), shared.size()));
    }

    // The day's final path; false when it cannot be named, or when a name
    // made beside it would not fit the folder (before any file is made).
    bool bDayPath(int crz, const std::string& fabricationNumber, std::string& path) {
        return bNameDay(crz, fabricationNumber, path) && tempname::bNamesFitFolder(path.c_str());
    }

    bool bNameDay(int crz, const std::string& fabricationNumber, std::string& path) {
        if (!perDay) {
            char suffix[16];
            std::snprintf(suffix, sizeof suffix, "_%04d%s", crz % 10000, DAY_NAME_EXTENSION);
            path = folder + base + suffix;
            return true;
        }
        char name[dayname::DAY_NAME_LENGTH + 1];
        if (!dayname::bPerDayName(fabricationNumber.c_str(), table.day(crz).date.c_str(), name)) return false;
        PerDayNaming& naming = processNaming();
        naming.repeats = naming.last == name ? naming.repeats + 1 : 0;
        naming.last = name;
        path = folder + name;
        if (naming.repeats != 0) {
            char suffix[16];
            std::snprintf(suffix, sizeof suffix, "_%2.2d", naming.repeats);
            path += suffix;
        }
        return true;
    }

    // True when the path names the input itself.
    bool bNamesInput(const std::string& path) const {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0 && st.st_dev == input.st_dev && st.st_ino == input.st_ino;
    }

    // The E01 line narrowed to the day: its CRZ twice and its date twice.
    bool bWriteHead(int crz) {
        std::string date = table.day(crz).date.substr(0, DATE_WIDTH);
        date.resize(DATE_WIDTH, ' ');
        char counters[16];
        std::snprintf(counters, sizeof counters, "%06d%06d", crz, crz);
        const std::string head = e01Head + counters + date + date + e01Tail + LINE_END;
        return files.bAppend(crz, head.data(), head.size());
    }

    TextLineReader reader;
    const bool perDay;
    const std::string folder;
    const std::string base;
    const struct stat input;
    CotepeDayTable table;
    DayFileSet files;
    Kind kind = Kind::Whole;
    bool seenE01 = false;
    bool seenE02 = false;
    bool sharedClosed = false;
    // A line named a day by its CRZ.
    bool namesADay = false;
    // The E01 line's generation command and printer, which placeholders name.
    std::string command;
    std::string printerSerial;
    char printerLetter = ' ';
    std::string printerModel;
    // The user number of the placeholders of E14 to E21: the first E02's.
    std::string placeholderUser = NO_USER;
    // The lines of E02 to E11 by register, until the shared part closes.
    std::vector<std::string> sharedLines;
    // For each day, a bit per register that has a line in its file.
    std::vector<uint32_t> dayRegisters;
    // The registers below this one have their placeholders.
    int placeholdersDone = E12;
    uint64_t afterE01 = 0;
    std::string e01Head;
    std::string e01Tail;
    std::string shared;
};

}  // namespace

int CotepeBreaker::vSetFileNameOption(int option) {
    fileNameOption = option;
    return option;
}

int CotepeBreaker::BreakCotepe(const char* path) {
    if (path == nullptr || std::strlen(path) > static_cast<size_t>(PATH_LIMIT)) return 1;
    struct stat identity;
    FILE* input = pOpenInput(path, &identity);
    if (input == nullptr) return 1;
    std::string folder;
    std::string base;
    vPathInfo(path, folder, base);
    // A split that fails names no day, so the process's last name stays.
    const PerDayNaming naming = processNaming();
    bool split = false;
    {
        SplitRun run(input, fileNameOption, folder, base, identity);
        split = run.bRun();
    }
    std::fclose(input);
    if (!split) processNaming() = naming;
    return split ? 0 : 1;
}
