// The printer facts that go into the day's files and the day journal: the
// national ECF code and the PAF-ECF file name, the version, date and time of
// the basic software, the registration of the current user; and the reset of
// the firmware's signed-reading state.
//
// The version and the user are read from the fiscal-memory reading (3/3 by
// Z report, from 1 to 1) at fixed places of its text. A place is read only
// when the text reaches it; a text too short gives 1 and no output changes.
#include <cstdio>
#include <cstring>

#include "interface/FirmwareBuilds.h"
#include "interface/OutputText.h"
#include "interface/ReplyNumbers.h"
#include "interface/ZavroInterface.h"
#include "link/utils.h"

namespace {

using namespace zavrocmd;

// The printer data text: the serial number in its first 20 characters, the
// model in characters 61 to 80.
constexpr size_t MODEL_AT = 60;
constexpr size_t MODEL_CHARS = 20;
constexpr size_t SERIAL_TAIL_AT = 6;  // the serial number's last 14 characters

// The families of the national-code table.
constexpr char FAMILY_V5100[] = "QR-V5100";
constexpr char FAMILY_P38[] = "QR-P38";
constexpr char FAMILY_P31[] = "QR-P31";

// The reading the facts are taken from: by Z report, 1 to 1, first part
// option 4, further parts option 5.
constexpr char FIRST_REDUCTION[] = "1";
constexpr int FIRST_PART_OPTION = 4;
constexpr int FURTHER_PART_OPTION = 5;
// A reading that never reaches what is looked for is given up after this many parts.
constexpr int MAX_FACT_PARTS = 4096;
// Of each part, the version search looks at this many characters.
constexpr size_t VERSION_PART_CHARS = 3072;

// Texts of the reading (host code page).
constexpr char BASIC_SOFTWARE[] = "SOFTWARE B\xC1SICO";
constexpr char USERS[] = "USU\xC1RIOS";
constexpr char DAILY_REDUCTIONS[] = "REDU\xC7\xF5"
                                    "ES DI\xC1RIAS";

// The version line ends the part: the version 29 characters before its end,
// the date DD/MM/YYYY 20 before, the time HH:MM:SS 9 before (one place
// further when the part ends in a summer-time mark 'V' before its line end).
constexpr size_t VERSION_FROM_END = 29;
constexpr size_t DATE_FROM_END = 20;
constexpr size_t TIME_FROM_END = 9;
constexpr char SUMMER_TIME_MARK = 'V';

// A user line from its place p: the user's number at p + 16, the date at p +
// 37, p + 40 and p + 43, the time at p + 48, p + 51 and p + 54.
constexpr size_t FIRST_USER_AT = 57;
constexpr size_t NEXT_USER_AT = 1;
constexpr size_t USER_NUMBER_AT = 16;
constexpr size_t USER_DATE_AT = 37;
constexpr size_t USER_TIME_AT = 48;
constexpr size_t USER_LINE_END = 56;

// The firmware's signed-reading state is reset by a journal reading by COO
// of the last document, started and not continued.
constexpr int SIGNED_STATE_RESET_OPTION = 1;

const char* pszCodeOf(int build, const char* model) {
    const char* families[] = {FAMILY_V5100, FAMILY_P38, FAMILY_P31};
    for (const firmware::STNATIONALCODES& row : firmware::NATIONAL_CODES) {
        if (row.iBuild != build) continue;
        const char* codes[] = {row.pszV5100, row.pszP38, row.pszP31};
        for (size_t f = 0; f < 3; ++f) {
            char name[MODEL_NAME_SIZE];
            std::snprintf(name, sizeof name, "%s %s", families[f], row.pszSuffix);
            if (std::strcmp(model, name) == 0) return codes[f];
        }
    }
    return firmware::UNKNOWN_NATIONAL_CODE;
}

// Date DD/MM/YYYY at `at` as DDMMYYYY; time HH:MM:SS at `at` as HHMMSS.
void vDateAt(const char* text, size_t at, char* out, size_t size) {
    std::snprintf(out, size, "%2.2s%2.2s%4.4s", text + at, text + at + 3, text + at + 6);
}
void vTimeAt(const char* text, size_t at, char* out, size_t size) {
    std::snprintf(out, size, "%2.2s%2.2s%2.2s", text + at, text + at + 3, text + at + 6);
}

struct STBASICSOFTWARE {
    char szVersion[SB_VERSION_SIZE];
    char szDate[SB_DATE_SIZE];
    char szTime[SB_TIME_SIZE];
};

// The version line at the end of the part; false when the part is too short.
bool bReadVersionLine(const char* text, STBASICSOFTWARE& sb) {
    size_t n = std::strlen(text);
    if (n >= 2 && text[n - 2] == SUMMER_TIME_MARK) --n;
    if (n < VERSION_FROM_END) return false;
    std::snprintf(sb.szVersion, sizeof sb.szVersion, "%8.8s", text + n - VERSION_FROM_END);
    vDateAt(text, n - DATE_FROM_END, sb.szDate, sizeof sb.szDate);
    vTimeAt(text, n - TIME_FROM_END, sb.szTime, sizeof sb.szTime);
    return true;
}

struct STUSERLINE {
    char szDate[DATE_OUTPUT_SIZE];
    char szTime[TIME_OUTPUT_SIZE];
    char szUser[USER_REGISTRATION_SIZE];
};

// The user line at place p; false when the part does not reach its end.
bool bReadUserLine(const char* text, size_t p, STUSERLINE& line) {
    if (std::strlen(text) < p + USER_LINE_END) return false;
    std::snprintf(line.szUser, sizeof line.szUser, "000%.3s", text + p + USER_NUMBER_AT);
    vDateAt(text, p + USER_DATE_AT, line.szDate, sizeof line.szDate);
    vTimeAt(text, p + USER_TIME_AT, line.szTime, sizeof line.szTime);
    return true;
}

bool bHolds(const char* text, const char* what) { return std::strstr(text, what) != nullptr; }

}  // namespace

// ---------------------------------------------------------------------------
// National ECF code and the PAF-ECF file name

int CZavroInterface::dwGetNationalECFCode(unsigned char* code, unsigned char* fileName) {
    unsigned char data[PRINTER_DATA_SIZE];
    if (dwCheckBuild() != 0 || dwGetPrinterData(data) != 0) return 1;
    char model[MODEL_CHARS + 1];
    std::snprintf(model, sizeof model, "%.20s", reinterpret_cast<const char*>(data) + MODEL_AT);
    vTrimR(model);
    vTrimL(model);
    const char* national = pszCodeOf(iFirmwareBuild, model);
    if (code != nullptr) std::snprintf(pszOf(code), NATIONAL_CODE_SIZE, "%6.6s", national);
    if (fileName == nullptr) return 0;
    unsigned char date[DATE_OUTPUT_SIZE];
    unsigned char time[TIME_OUTPUT_SIZE];
    if (dwGetRealDateTime(date, time) != 0) return 1;
    const char* day = pszOf(date);  // YYYYMMDD
    std::snprintf(pszOf(fileName), PAF_FILE_NAME_SIZE, "%6.6s%14.14s%2.2s%2.2s%4.4s.txt", national,
                  pszOf(data) + SERIAL_TAIL_AT, day + 6, day + 4, day);
    return 0;
}

// ---------------------------------------------------------------------------
// Basic software

int CZavroInterface::dwGetBasicSWVesionAndDateFromMem(unsigned char* version, unsigned char* date,
                                                      unsigned char* time) {
    if (dwCheckOutputs({version, date, time}) != 0) return 1;
    if (szSBVersion[0] == CACHE_UNREAD || szSBDate[0] == CACHE_UNREAD || szSBTime[0] == CACHE_UNREAD) {
        const int result = dwGetBasicSWVesionAndDate(reinterpret_cast<unsigned char*>(szSBVersion),
                                                     reinterpret_cast<unsigned char*>(szSBDate),
                                                     reinterpret_cast<unsigned char*>(szSBTime));
        if (result != 0) {
            szSBVersion[0] = szSBDate[0] = szSBTime[0] = CACHE_UNREAD;
            return result;
        }
    }
    std::snprintf(pszOf(version), SB_VERSION_SIZE, "%8.8s", szSBVersion);
    std::snprintf(pszOf(date), SB_DATE_SIZE, "%8.8s", szSBDate);
    std::snprintf(pszOf(time), SB_TIME_SIZE, "%6.6s", szSBTime);
    return 0;
}

// One part of the facts' reading, converted to the host's code page; 1 when
// the printer refused it or (when a further part is needed) says it is the last.
int CZavroInterface::dwReadFactsPart(bool firstPart, bool needMore, STREPLY_MF_READING& reply) {
    const int option = firstPart ? FIRST_PART_OPTION : FURTHER_PART_OPTION;
    if (iRunMFReadingPart(option, FIRST_REDUCTION, FIRST_REDUCTION, reply) != 0 ||
        reply.stStatus.usReturnCode != 0 || (needMore && reply.uchMore == 0))
        return 1;
    vConvertFromPrinter(reply.szText);
    return 0;
}

int CZavroInterface::dwGetBasicSWVesionAndDate(unsigned char* version, unsigned char* date, unsigned char* time) {
    if (dwCheckOutputs({version, date, time}) != 0) return 1;
    STREPLY_MF_READING reply;
    for (int part = 0; part < MAX_FACT_PARTS; ++part) {
        if (dwReadFactsPart(part == 0, true, reply) != 0) return 1;
        char text[VERSION_PART_CHARS + 1];
        const size_t kept = strnlen(reply.szText, VERSION_PART_CHARS);
        std::memcpy(text, reply.szText, kept);
        text[kept] = '\0';
        if (!bHolds(text, BASIC_SOFTWARE)) continue;
        STBASICSOFTWARE sb;
        if (!bReadVersionLine(text, sb)) return 1;
        std::snprintf(pszOf(version), SB_VERSION_SIZE, "%s", sb.szVersion);
        std::snprintf(pszOf(date), SB_DATE_SIZE, "%s", sb.szDate);
        std::snprintf(pszOf(time), SB_TIME_SIZE, "%s", sb.szTime);
        return 0;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// The current user

int CZavroInterface::dwGetUserDateTime(unsigned char* date, unsigned char* time, unsigned char* user) {
    if (dwCheckOutputs({date, time, user}) != 0) return 1;
    STREPLY_MF_READING reply;
    int part = 0;
    do {
        if (part == MAX_FACT_PARTS || dwReadFactsPart(part == 0, true, reply) != 0) return 1;
        ++part;
    } while (!bHolds(reply.szText, USERS));

    // The user lines up to the daily reductions: the last one is the current user.
    STUSERLINE line;
    bool found = false;
    for (size_t at = FIRST_USER_AT; !bHolds(reply.szText, DAILY_REDUCTIONS); at = NEXT_USER_AT, ++part) {
        // A last part that ends the reading before the reductions leaves no current user to tell.
        if (!bReadUserLine(reply.szText, at, line) || reply.uchMore == 0 || part == MAX_FACT_PARTS) return 1;
        found = true;
        if (dwReadFactsPart(false, false, reply) != 0) return 1;
    }
    if (!found) return 0;
    std::snprintf(pszOf(date), DATE_OUTPUT_SIZE, "%s", line.szDate);
    std::snprintf(pszOf(time), TIME_OUTPUT_SIZE, "%s", line.szTime);
    std::snprintf(pszOf(user), USER_REGISTRATION_SIZE, "%s", line.szUser);
    return 0;
}

// ---------------------------------------------------------------------------
// Signed-reading state

int CZavroInterface::dwResetFirmwareDSFlag() {
    if (dwCheckBuild() != 0) return 1;
    if (!firmware::bKeepsSignedReadingState(iFirmwareBuild)) return 0;
    unsigned char build[BUILD_TEXT_SIZE];
    bool signatureKey = false;
    if (dwGetFWBuild(build, &signatureKey) != 0) return 1;
    if (!signatureKey) return 0;
    unsigned char counters[COUNTERS_SIZE];
    if (dwGetCounters(counters) != 0) return 1;
    char last[7];
    std::snprintf(last, sizeof last, "%.6s", pszOf(counters));
    const int coo = iReplyNumber32(last);
    char first[12];
    std::snprintf(first, sizeof first, "%6.6d", coo > 0 ? coo - 1 : 0);
    STCOMMAND_INPUT input = {};
    input.iOption = SIGNED_STATE_RESET_OPTION;
    input.pszText[0] = first;
    input.pszText[1] = last;
    STREPLY_MFD_READING reply;
    return dwRunQuery(MFD_READING, input, &reply, sizeof reply);
}
