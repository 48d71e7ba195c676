// Where the library keeps its working files (the base folder "./", the
// printer folder named by the serial number, a "Temp/" folder below each),
// the automatic file modes and the other switches, and agent mode, in which
// short-lived processes share the printer folder through "za_linux.dat" and
// find the tax-rate table and the decimal places in files of that folder.
#include <climits>
#include <cstdio>
#include <cstring>

#include "crypto/clock.h"
#include "interface/ZavroInterface.h"
#include "link/utils.h"

namespace {

constexpr char BASE_FOLDER[] = "./";
constexpr char TEMP_FOLDER[] = "Temp/";

// "za_linux.dat": the time of the last refresh as 4 bytes, least significant
// first, then the whole printer-folder member.
constexpr char AGENT_FILE[] = "za_linux.dat";
constexpr size_t AGENT_TIME_SIZE = 4;
constexpr size_t AGENT_FILE_SIZE = AGENT_TIME_SIZE + ZAVRO_PATH_SIZE;
// The stored folder is taken while the file was refreshed less than this long ago.
constexpr int64_t AGENT_WINDOW_SECONDS = 180;

bool bJoin(char* out, size_t size, std::initializer_list<const char*> parts) {
    return CZavroInterface::bJoinPath(out, size, parts);
}

template <size_t N>
bool bJoin(char (&out)[N], std::initializer_list<const char*> parts) {
    return bJoin(out, N, parts);
}

// "./", a folder-safe serial number and "/".
bool bIsPrinterFolder(const char* text) {
    const size_t length = std::strlen(text);
    const size_t prefix = sizeof BASE_FOLDER - 1;
    if (length <= prefix + 1 || std::strncmp(text, BASE_FOLDER, prefix) != 0 || text[length - 1] != '/')
        return false;
    char serial[ZAVRO_PATH_SIZE];
    std::snprintf(serial, sizeof serial, "%.*s", static_cast<int>(length - prefix - 1), text + prefix);
    return CZavroInterface::bIsFolderSafeSerial(serial);
}

uint32_t uReadTime(const unsigned char* bytes) {
    uint32_t value = 0;
    for (size_t i = AGENT_TIME_SIZE; i-- > 0;) value = (value << 8) | bytes[i];
    return value;
}

void vPutTime(unsigned char* bytes, uint32_t value) {
    for (size_t i = 0; i < AGENT_TIME_SIZE; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

// The file's time is within the window before now (a time after now, from a
// clock set back, asks for a refresh).
bool bIsRecent(uint32_t stored, time_t now) {
    const int64_t age = static_cast<int64_t>(static_cast<uint32_t>(now)) - static_cast<int64_t>(stored);
    return age >= 0 && age < AGENT_WINDOW_SECONDS;
}

}  // namespace

// ---------------------------------------------------------------------------
// Paths

bool CZavroInterface::bJoinPath(char* out, size_t size, std::initializer_list<const char*> parts) {
    size_t used = 0;
    out[0] = '\0';
    for (const char* part : parts) {
        const size_t length = std::strlen(part);
        if (used + length >= size) {
            out[0] = '\0';
            return false;
        }
        std::memcpy(out + used, part, length + 1);
        used += length;
    }
    return true;
}

bool CZavroInterface::bIsFolderSafeSerial(const char* serial) {
    if (serial == nullptr || serial[0] == '\0' || std::strcmp(serial, ".") == 0 || std::strcmp(serial, "..") == 0)
        return false;
    for (const char* c = serial; *c != '\0'; ++c)
        if (*c < ' ' || *c > '~' || *c == '/') return false;
    return true;
}

void CZavroInterface::vSetPrinterFolder(const char* text) {
    // The bytes after the text are zero: the member goes whole into "za_linux.dat".
    std::memset(szPrinterFolder, 0, sizeof szPrinterFolder);
    std::snprintf(szPrinterFolder, sizeof szPrinterFolder, "%s", text);
}

bool CZavroInterface::bPrinterFolderFile(char* out, size_t size, const char* name) const {
    return szPrinterFolder[0] != CACHE_UNREAD && bJoin(out, size, {szPrinterFolder, name});
}

int CZavroInterface::dwCheckPathFits(const unsigned char* name, int argument) {
    if (strnlen(reinterpret_cast<const char*>(name), PATH_MAX) < PATH_MAX) return 0;
    vSetInternalState(VALIDATION_FILE * 256 + argument, 0, 0, 0, 0);
    return 1;
}

int CZavroInterface::dwGetZavroPath(unsigned char* out) {
    if (out != nullptr) std::memcpy(out, BASE_FOLDER, sizeof BASE_FOLDER);
    return 0;
}

int CZavroInterface::dwGetZavroPrinterPath() {
    if (szPrinterFolder[0] != CACHE_UNREAD) return 0;
    vSetPrinterFolder(BASE_FOLDER);
    unsigned char serial[SERIAL_NUMBER_SIZE];
    char folder[ZAVRO_PATH_SIZE];
    const char* name = reinterpret_cast<const char*>(serial);
    if (dwGetPrinterSerialNumber(serial) != 0 || !bIsFolderSafeSerial(name) ||
        !bJoin(folder, {BASE_FOLDER, name, "/"})) {
        szPrinterFolder[0] = CACHE_UNREAD;
        return 1;
    }
    vSetPrinterFolder(folder);
    iCreatePath(szPrinterFolder);
    return 0;
}

int CZavroInterface::dwGetZavroPathsStructure(const char* serial, STZAVROPATHS* paths) {
    if (paths == nullptr || !bIsFolderSafeSerial(serial)) return 1;
    char base[sizeof BASE_FOLDER];
    dwGetZavroPath(reinterpret_cast<unsigned char*>(base));
    const bool fits = bJoin(paths->szBase, {base}) && bJoin(paths->szBaseTemp, {base, TEMP_FOLDER}) &&
                      bJoin(paths->szPrinter, {base, serial, "/"}) &&
                      bJoin(paths->szPrinterTemp, {paths->szPrinter, TEMP_FOLDER});
    if (!fits) return 1;
    for (const char* folder : {paths->szBaseTemp, paths->szPrinter, paths->szPrinterTemp}) {
        if (iCreatePath(folder) != 0) {
            vLogUncreatable(folder);
            return 1;
        }
    }
    return 0;
}

void CZavroInterface::vLogUncreatable(const char* path) const {
    char line[ZAVRO_PATH_SIZE + 32];
    std::snprintf(line, sizeof line, "Nao foi possivel criar %s", path);
    clsLog.LogLine(line, chLoggerAction);
}

int CZavroInterface::dwGetZavroPathsStructureFromFile(const char* file, STZAVROPATHS* paths) {
    STBINFILEINFO info = {};
    if (dwVerifyBinFile(file, &info) != 0) return 1;
    return dwGetZavroPathsStructureFromInfo(info, paths);
}

int CZavroInterface::dwGetZavroPathsStructureFromInfo(const STBINFILEINFO& info, STZAVROPATHS* paths) {
    // The folder is named as the printer's: the serial number without its leading blanks.
    return dwGetZavroPathsStructure(info.szSerial + std::strspn(info.szSerial, " "), paths);
}

int CZavroInterface::dwGetZavroPathsStructureFromPrinter(STZAVROPATHS* paths) {
    unsigned char serial[SERIAL_NUMBER_SIZE];
    if (dwGetPrinterSerialNumber(serial) != 0) return 1;
    return dwGetZavroPathsStructure(reinterpret_cast<const char*>(serial), paths);
}

int CZavroInterface::dwGetFileNameWithPath(char* out, const char* name, int) {
    if (out == nullptr) return 0;
    if (name == nullptr) name = "";
    if (name[0] == '/')
        std::snprintf(out, ZAVRO_PATH_SIZE, "%s", name);
    else
        std::snprintf(out, ZAVRO_PATH_SIZE, "%s%s", BASE_FOLDER, name);
    return 0;
}

int CZavroInterface::dwZavroLogPath(char* folder, size_t size) {
    if (folder != nullptr && folder[0] != '/' && size >= sizeof BASE_FOLDER)
        dwGetZavroPath(reinterpret_cast<unsigned char*>(folder));
    return 0;
}

// ---------------------------------------------------------------------------
// Switches

int CZavroInterface::dwZavroEnableCAT52(int on) {
    bCAT52Auto = on != 0;
    return 0;
}

int CZavroInterface::dwZavroEnablePAFECF(int on) {
    bPAFECFAuto = on != 0;
    return 0;
}

int CZavroInterface::dwZavroEnableSintegra(int on) {
    bSintegraAuto = on != 0;
    return 0;
}

// The RJSSER16 files take the place of the CAT52 ones.
int CZavroInterface::dwZavroEnableRJSSER16(int on) {
    bRJSSER16Auto = on != 0;
    if (bRJSSER16Auto) dwZavroEnableCAT52(0);
    return 0;
}

int CZavroInterface::dwZavroEnableCupomManiaMessage(int on) {
    bCupomManiaMessage = on != 0;
    return 0;
}

int CZavroInterface::dwEnableEAD(bool on) {
    bEAD = on;
    return 0;
}

int CZavroInterface::dwZavroActiveMFDSpreadDownload(bool on) { return clsSpreadDownload.iMFDSpreadDownloadActive(on); }

int CZavroInterface::dwZavroCheckCAT52() { return dwZavroEnableCAT52(1); }

int CZavroInterface::dwZavroCheckRJSSER16() { return dwZavroEnableRJSSER16(0); }

int CZavroInterface::dwZavroCheckPAFECF() { return dwZavroEnablePAFECF(0); }

int CZavroInterface::dwZavroCheckSintegra() { return dwZavroEnableSintegra(0); }

// This platform keeps no registry of settings.
int CZavroInterface::dwGetRegisterValue(unsigned char*, unsigned char*) { return 1; }

// ---------------------------------------------------------------------------
// Agent mode

int CZavroInterface::dwSetZAAgeteLinux(int mode) {
    bAgentMode = true;
    if (mode == 1) return 0;

    const time_t now = CLK_Now();
    FILE* file = std::fopen(AGENT_FILE, "r+b");
    if (file != nullptr && bReadAgentFile(file, now)) {
        vWriteAgentFile(file, now, false);
        std::fclose(file);
        return 0;
    }
    if (file == nullptr) file = std::fopen(AGENT_FILE, "w+b");
    if (file == nullptr) return 1;

    // Refresh: the folder from the printer, and its caches read again.
    dwGetZavroPrinterPath();
    vWriteAgentFile(file, now, true);
    std::fclose(file);
    vRemoveAgentCaches();
    return 0;
}

// Takes the stored folder when the file is whole, recent and names a printer folder.
bool CZavroInterface::bReadAgentFile(FILE* file, time_t now) {
    unsigned char bytes[AGENT_FILE_SIZE];
    std::rewind(file);
    if (std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes || !bIsRecent(uReadTime(bytes), now)) return false;
    const char* folder = reinterpret_cast<const char*>(bytes + AGENT_TIME_SIZE);
    if (std::memchr(folder, '\0', ZAVRO_PATH_SIZE) == nullptr || !bIsPrinterFolder(folder)) return false;
    vSetPrinterFolder(folder);
    return true;
}

void CZavroInterface::vWriteAgentFile(FILE* file, time_t now, bool withFolder) const {
    unsigned char bytes[AGENT_TIME_SIZE];
    vPutTime(bytes, static_cast<uint32_t>(now));
    std::rewind(file);
    std::fwrite(bytes, 1, sizeof bytes, file);
    if (withFolder) std::fwrite(szPrinterFolder, 1, sizeof szPrinterFolder, file);
}

void CZavroInterface::vRemoveAgentCaches() const {
    char path[ZAVRO_PATH_SIZE + sizeof DECIMAL_PLACES_CACHE];
    for (const char* name : {VAT_TABLE_CACHE, DECIMAL_PLACES_CACHE})
        if (bPrinterFolderFile(path, sizeof path, name)) std::remove(path);
}
