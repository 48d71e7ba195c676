// The day journal's file handling: paths, opening with its guard, creating
// and setting aside journals, the header data, the settings kept in memory
// and the walks of the replay.
#include "writers/CotepeMfdInd.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <vector>

#include "link/DurableFiles.h"
#include "link/FileReplacement.h"
#include "link/Versions.h"
#include "link/utils.h"
#include "writers/DOCGEN.h"

using namespace journal;

namespace {

constexpr char JOURNAL_FILE[] = "temp_ctp.dat";
constexpr char GUARD_FILE[] = "temp_jornal_info.dat";
// Earlier set-aside journals keep their place as "temp_ctp.ERR.1", ".2", ...
constexpr char SET_ASIDE_FILE[] = "temp_ctp.ERR";

void vCopyPath(char* out, const char* path) {
    std::snprintf(out, C_COTEPE_MFD_IND::PATH_SIZE, "%s", path != nullptr ? path : "");
}

// Copies at most width characters and terminates them (out holds width + 1).
void vCopyTerminated(char* out, size_t width, const char* text) {
    vCopyField(out, width, text);
    out[width] = '\0';
}

// DDMMYYYY as YYYYMMDD in 9 bytes; empty unless the text has 8 characters.
void vDateAsYearFirst(const char* ddmmyyyy, char out[9]) {
    out[0] = '\0';
    if (ddmmyyyy != nullptr && std::strlen(ddmmyyyy) == 8)
        std::snprintf(out, 9, "%4.4s%2.2s%2.2s", ddmmyyyy + 4, ddmmyyyy + 2, ddmmyyyy);
}

// HHMMSS in 7 bytes; empty unless the text has 6 characters.
void vTimeOfSixCharacters(const char* hhmmss, char out[7]) {
    out[0] = '\0';
    if (hhmmss != nullptr && std::strlen(hhmmss) == 6) std::memcpy(out, hhmmss, 7);
}

// True when both paths name the same file or folder.
bool bSameFile(const char* a, const char* b) {
    struct stat first;
    struct stat second;
    return ::stat(a, &first) == 0 && ::stat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// SHA-1 digest of the whole file at path; false when it cannot be read.
bool bDigestFile(const char* path, uint8_t digest[DIGEST_SIZE]) {
    JournalFile file;
    return file.bOpen(path, false) && file.bDigest(digest);
}

// A write position kept in the header: 0 (a new journal) stands for the
// region's start; anything else must lie on a slot boundary of the region.
bool bRegionPosition(uint32_t stored, uint32_t base, uint32_t end, uint32_t step, uint32_t* position) {
    if (stored == 0) {
        *position = base;
        return true;
    }
    if (stored < base || stored > end || (stored - base) % step != 0) {
        *position = base;
        return false;
    }
    *position = stored;
    return true;
}

}  // namespace

// ---- Construction ----

C_COTEPE_MFD_IND::C_COTEPE_MFD_IND()
    : openDepth(0),
      readOnly(false),
      guardMatched(false),
      journalIntact(false),
      zCeiling(DOCGEN::BASE_SLOTS),
      walkTailRead(0),
      inconsistencyPending(false) {
    outputFolder[0] = printerFolder[0] = workFolder[0] = journalPath[0] = '\0';
    lastCotepeFile[0] = lastPAFFile[0] = '\0';
    std::memset(&e11Block, 0, sizeof e11Block);
    std::memset(pafECFBlock, 0, sizeof pafECFBlock);
    std::memset(&sintegraBlock, 0, sizeof sintegraBlock);
    nationalECFCode[0] = '\0';
    firmwareDate[0] = firmwareTime[0] = '\0';
    userDate[0] = userTime1[0] = userTime2[0] = '\0';
    std::snprintf(formatVersion, sizeof formatVersion, "%.2d.%.2d.%.2d", JOURNAL_FORMAT_VERSION.iMajor,
                  JOURNAL_FORMAT_VERSION.iMinor, JOURNAL_FORMAT_VERSION.iPatch);
    iSetInitialAddress();
}

C_COTEPE_MFD_IND::~C_COTEPE_MFD_IND() { vForceClose(); }

int C_COTEPE_MFD_IND::iSetInitialAddress() {
    itemWritePos = ITEM_BASE;
    paymentReadPos = PAYMENT_BASE;
    paymentWritePos = PAYMENT_BASE;
    logReadPos = LOG_BASE;
    logWritePos = LOG_BASE;
    nfTotalizerPos = NF_TOTALIZER_BASE;
    payTotalizerPos = PAY_TOTALIZER_BASE;
    tag = 0;
    fileHeader.vClear();
    std::memset(&currentTicket, 0, sizeof currentTicket);
    std::memset(&currentItem, 0, sizeof currentItem);
    std::memset(&currentPayment, 0, sizeof currentPayment);
    std::memset(&currentOtherDoc, 0, sizeof currentOtherDoc);
    std::memset(&currentNFTotalizer, 0, sizeof currentNFTotalizer);
    std::memset(&currentPayTotalizer, 0, sizeof currentPayTotalizer);
    return 0;
}

int C_COTEPE_MFD_IND::iInitialProcess() {
    iSetInitialAddress();
    fileHeader.bytes()[header::MF_ADDITIONAL.offset] = MF_ADDITIONAL_BLANK;
    iOpenFile();
    // A process killed in the middle of a recording left it to this one.
    if (file.bIsOpen() && !readOnly) vFinishInterruptedRecording();
    iCloseFile();
    return 0;
}

// ---- Set-up ----

int C_COTEPE_MFD_IND::iSetPathsAndFile(const char* output, const char* printer, const char* work,
                                       const char* journal) {
    vForceClose();
    char newWork[PATH_SIZE];
    vCopyPath(newWork, work);
    // A pending inconsistency belongs to the journal of this work folder.
    if (std::strcmp(newWork, workFolder) != 0) inconsistencyPending = false;
    vCopyPath(outputFolder, output);
    vCopyPath(printerFolder, printer);
    vCopyPath(workFolder, newWork);
    vCopyPath(journalPath, journal);
    readOnly = !bIsOwnJournal(journalPath);
    knownJournal = FileIdentity();
    iInitialProcess();
    return 0;
}

int C_COTEPE_MFD_IND::iGetECFSerialNumber(const char* journal, char* serial) {
    vForceClose();
    vCopyPath(journalPath, journal);
    readOnly = !bIsOwnJournal(journalPath);
    knownJournal = FileIdentity();
    iInitialProcess();
    if (serial != nullptr) fileHeader.vGetText(header::SERIAL, serial, header::SERIAL.width + 1);
    return 0;
}

bool C_COTEPE_MFD_IND::bOwnPath(char* out, const char* name) const {
    const int n = std::snprintf(out, PATH_SIZE + 32, "%s%s", workFolder, name);
    return n > 0 && n < static_cast<int>(PATH_SIZE + 32);
}

bool C_COTEPE_MFD_IND::bIsOwnJournal(const char* path) const {
    char own[PATH_SIZE + 32];
    if (!bOwnPath(own, JOURNAL_FILE)) return false;
    if (std::strcmp(own, path) == 0) return true;
    // Another spelling of the same place: "temp_ctp.dat" in the work folder.
    const char* slash = std::strrchr(path, '/');
    const char* name = slash != nullptr ? slash + 1 : path;
    if (std::strcmp(name, JOURNAL_FILE) != 0) return false;
    char folder[PATH_SIZE];
    std::snprintf(folder, sizeof folder, "%.*s", static_cast<int>(name - path), path);
    return bSameFile(folder[0] != '\0' ? folder : ".", workFolder[0] != '\0' ? workFolder : ".");
}

// ---- Opening and closing ----

C_COTEPE_MFD_IND::Operation::Operation(C_COTEPE_MFD_IND& journal, Kind kind) : owner(journal), ready(false) {
    if (kind == RECORDING && owner.readOnly) return;
    owner.iOpenFile();
    ready = owner.file.bIsOpen();
    if (!ready && kind == RECORDING) owner.inconsistencyPending = true;
}

C_COTEPE_MFD_IND::Operation::~Operation() {
    if (ready) owner.iCloseFile();
}

int C_COTEPE_MFD_IND::iOpenFile() {
    if (file.bIsOpen()) {
        ++openDepth;
        return 0;
    }
    bool created = false;
    if (!bOpenJournal(&created)) return 0;
    openDepth = 1;
    if (!created) vCheckGuard();
    if (inconsistencyPending && !readOnly) {
        inconsistencyPending = false;
        vMarkInconsistent();
    }
    vLoadPositions();
    return 0;
}

bool C_COTEPE_MFD_IND::bOpenJournal(bool* created) {
    if (file.bOpen(journalPath, !readOnly)) {
        if (!bReadHeaderFromFile()) {
            // An unreadable journal is left as it is.
            file.bClose();
            return false;
        }
        if (fileHeader.bIsCurrent(formatVersion)) return true;
        file.bClose();
        fileHeader.vClear();
        // A caller's file of another format is no journal; it stays untouched.
        if (readOnly || !bSetAsideForeignJournal()) return false;
    } else if (readOnly || file.iOpenErrno() != ENOENT) {
        // Only a journal that does not exist is created; one that exists but
        // cannot be opened now is never replaced.
        return false;
    }
    *created = bCreateJournal();
    return *created;
}

bool C_COTEPE_MFD_IND::bReadHeaderFromFile() { return file.bReadAt(HEADER_POS, fileHeader.bytes(), HEADER_SIZE); }

// A new journal is written whole under a temporary name, its guard is put in
// place, and only then the journal itself: a process killed on the way
// leaves either no journal (and the next opening makes it again, byte for
// byte the same) or a whole one with its guard.
bool C_COTEPE_MFD_IND::bCreateJournal() {
    iSetInitialAddress();
    fileHeader.vInitialise(formatVersion);
    std::vector<uint8_t> image(NEW_JOURNAL_SIZE, 0);
    std::memcpy(image.data(), fileHeader.bytes(), HEADER_SIZE);
    FileReplacement created(journalPath);
    if (!created.bWrite(image.data(), image.size()) || !created.bFinishWriting() ||
        !durable::bSyncFile(created.szTemporaryPath()))
        return false;
    uint8_t digest[DIGEST_SIZE];
    guardMatched = bDigestFile(created.szTemporaryPath(), digest) && bWriteGuard(digest);
    return created.bPlaceNew() && file.bOpen(journalPath, true);
}

bool C_COTEPE_MFD_IND::bSetAsideForeignJournal() {
    char setAside[PATH_SIZE + 32];
    return bOwnPath(setAside, SET_ASIDE_FILE) && bMoveKeepingEarlier(journalPath, setAside);
}

void C_COTEPE_MFD_IND::vCheckGuard() {
    char guardPath[PATH_SIZE + 32];
    const bool guardNamed = bOwnPath(guardPath, GUARD_FILE);
    // Both files as this object left them: the outcome of the last check
    // holds. Any write by anyone changes the journal's change time, size or
    // inode; only a change made within the same tick of the file-system
    // clock as this object's own last write could go unseen here, and the
    // next full check (a new process, new paths) would still see it.
    if (!readOnly && guardNamed && FileIdentity::ofPath(journalPath) == knownJournal &&
        FileIdentity::ofPath(guardPath) == knownGuard)
        return;
    uint8_t block[GUARD_SIZE];
    uint8_t digest[DIGEST_SIZE];
    guardMatched = guardNamed && bReadGuardBlock(guardPath, block) && file.bDigest(digest) &&
                   bGuardHoldsDigest(block, digest);
}

bool C_COTEPE_MFD_IND::bWriteGuard(const uint8_t digest[DIGEST_SIZE]) {
    char guardPath[PATH_SIZE + 32];
    if (readOnly || !bOwnPath(guardPath, GUARD_FILE)) return false;
    uint8_t block[GUARD_SIZE];
    vMakeGuardBlock(digest, block);
    return bWriteGuardBlock(guardPath, block);
}

void C_COTEPE_MFD_IND::vRememberIdentities() {
    char guardPath[PATH_SIZE + 32];
    knownJournal = FileIdentity();
    if (readOnly || !bOwnPath(guardPath, GUARD_FILE)) return;
    knownJournal = FileIdentity::ofPath(journalPath);
    knownGuard = FileIdentity::ofPath(guardPath);
}

int C_COTEPE_MFD_IND::iCloseFile() {
    if (!file.bIsOpen()) return 0;
    if (--openDepth > 0) return 0;
    openDepth = 0;
    if (readOnly) {
        file.bClose();
        return 0;
    }
    if (file.bFailed()) vMarkInconsistent();
    // Buffered writes that never reach the file leave a hole the journal's
    // own flag may not tell; the next journal opened carries the mark. A
    // changed journal reaches the disk before its guard names it, so that
    // after a power cut the two still agree and the day's records are there.
    const bool flushed = file.bModified() ? file.bSync() : file.bFlush();
    if (!flushed) inconsistencyPending = true;
    // A journal that matched its guard and changed gets the guard of what
    // now stands on disk; one that failed its check keeps its old guard.
    const bool reguard = file.bModified() && guardMatched;
    uint8_t digest[DIGEST_SIZE];
    const bool digested = reguard && flushed && file.bDigest(digest);
    if (!file.bClose()) inconsistencyPending = true;
    if (reguard) guardMatched = digested && bWriteGuard(digest);
    vRememberIdentities();
    return 0;
}

void C_COTEPE_MFD_IND::vForceClose() {
    if (!file.bIsOpen()) return;
    openDepth = 1;
    iCloseFile();
}

void C_COTEPE_MFD_IND::vMarkInconsistent() {
    fileHeader.vSetInconsistent();
    if (readOnly) return;
    const uint8_t flag = 1;
    if (!file.bIsOpen() || !file.bWriteAt(header::INCONSISTENT, &flag, 1)) inconsistencyPending = true;
}

void C_COTEPE_MFD_IND::vLoadPositions() {
    bool sound = bRegionPosition(fileHeader.uGetU32(header::ITEM_WRITE), ITEM_BASE, ITEM_END, ITEM_SIZE,
                                 &itemWritePos);
    sound &= bRegionPosition(fileHeader.uGetU32(header::PAYMENT_WRITE), PAYMENT_BASE, PAYMENT_END,
                             PAYMENT_SIZE, &paymentWritePos);
    // The log ends where the header says, unless that lies before the log
    // or past the end of the file: then it ends where the file does.
    const uint32_t storedLogEnd = fileHeader.uGetU32(header::LOG_END);
    const uint64_t size = file.ullSize();
    logWritePos = storedLogEnd == 0 ? LOG_BASE : storedLogEnd;
    if (storedLogEnd != 0 && (storedLogEnd < LOG_BASE || storedLogEnd > size)) {
        sound = false;
        logWritePos = size > LOG_BASE && size < INT32_MAX ? static_cast<uint32_t>(size) : LOG_BASE;
    }
    if (!sound) vMarkInconsistent();
}

// ---- Header data ----

bool C_COTEPE_MFD_IND::bWriteHeader() { return file.bWriteAt(HEADER_POS, fileHeader.bytes(), HEADER_SIZE); }

int C_COTEPE_MFD_IND::iSetInitialData(const char* serial, char, const char* type, const char* brand,
                                      const char* model, const char* softwareVersion, const char*, const char*,
                                      const char* ecfNumber, const char* cnpj, const char* ie, const char* name,
                                      const char* address, const char* date, const char* time,
                                      const char* counter2, const char* userNumber) {
    Operation op(*this, Operation::RECORDING);
    if (!op.bReady()) return 0;
    const struct {
        HeaderField field;
        const char* text;
    } fields[] = {
        {header::SERIAL, serial},   {header::ECF_TYPE, type}, {header::BRAND, brand},
        {header::MODEL, model},     {header::SOFTWARE_VERSION, softwareVersion},
        {header::ECF_NUMBER, ecfNumber}, {header::CNPJ, cnpj}, {header::IE, ie},
        {header::NAME, name},       {header::ADDRESS, address}, {header::ID_DATE, date},
        {header::ID_TIME, time},    {header::CRO, counter2},  {header::USER_NUMBER, userNumber},
    };
    for (const auto& f : fields) fileHeader.vSetText(f.field, f.text);
    bWriteHeader();
    return 0;
}

int C_COTEPE_MFD_IND::iSetJournalDate(const char* date) {
    Operation op(*this, Operation::RECORDING);
    if (!op.bReady()) return 0;
    fileHeader.vSetText(header::JOURNAL_DATE, date);
    bWriteHeader();
    return 0;
}

int C_COTEPE_MFD_IND::iSetFinalData(const char* grandTotal, const char* counter2, const char* grossSale,
                                    const char* crz) {
    Operation op(*this, Operation::RECORDING);
    if (!op.bReady()) return 0;
    fileHeader.vSetText(header::GRAND_TOTAL, grandTotal);
    fileHeader.vSetText(header::CRO, counter2);
    fileHeader.vSetRightAligned(header::GROSS_SALE, grossSale);
    fileHeader.vSetRightAligned(header::CRZ, crz);
    bWriteHeader();
    return 0;
}

int C_COTEPE_MFD_IND::iSetCounterToRegisterE11(const char* c1, const char* c2, const char* c3, const char* c4,
                                               const char* c5, const char* c6, const char* c7, const char* c8,
                                               const char* c9, const char* c10, const char* grandTotal,
                                               const char* date, const char* time) {
    const char* counters[E11_COUNTERS] = {c1, c2, c3, c4, c5, c6, c7, c8, c9, c10};
    for (int n = 0; n < E11_COUNTERS; ++n) vCopyTerminated(e11Block.counters[n], 6, counters[n]);
    vCopyTerminated(e11Block.grandTotal, header::GRAND_TOTAL.width, grandTotal);
    vCopyTerminated(e11Block.date, header::E11_DATE.width, date);
    vCopyTerminated(e11Block.time, header::E11_TIME.width, time);

    Operation op(*this, Operation::RECORDING);
    if (!op.bReady()) return 0;
    for (int n = 0; n < E11_COUNTERS; ++n) fileHeader.vSetRightAligned(e11CounterField(n + 1), counters[n]);
    fileHeader.vSetRightAligned(header::GRAND_TOTAL, grandTotal);
    fileHeader.vSetRightAligned(header::E11_DATE, date);
    fileHeader.vSetRightAligned(header::E11_TIME, time);
    bWriteHeader();
    return 0;
}

int C_COTEPE_MFD_IND::iSetHeaderToRegisterE11() {
    Operation op(*this, Operation::READING);
    if (!op.bReady()) return 0;
    for (int n = 0; n < E11_COUNTERS; ++n)
        fileHeader.vGetText(e11CounterField(n + 1), e11Block.counters[n], sizeof e11Block.counters[n]);
    fileHeader.vGetText(header::GRAND_TOTAL, e11Block.grandTotal, sizeof e11Block.grandTotal);
    fileHeader.vGetText(header::E11_DATE, e11Block.date, sizeof e11Block.date);
    fileHeader.vGetText(header::E11_TIME, e11Block.time, sizeof e11Block.time);
    return 0;
}

int C_COTEPE_MFD_IND::iSetCRZHeader(int crz) {
    Operation op(*this, Operation::RECORDING);
    if (!op.bReady()) return 0;
    fileHeader.vSetI32(header::EXPECTED_CRZ, crz);
    bWriteHeader();
    return 0;
}

int C_COTEPE_MFD_IND::iConfigPAFECFData(const char* cnpj, const char* ie, const char* im, const char* name,
                                        const char* application, const char* version, const char* md5,
                                        const char* erVersion) {
    const char* texts[PAF_FIELDS] = {cnpj, ie, im, name, application, version, md5, erVersion};
    std::memset(pafECFBlock, 0, sizeof pafECFBlock);
    for (int i = 0; i < PAF_FIELDS; ++i)
        vCopyField(reinterpret_cast<char*>(pafECFBlock) + PAF_BLOCK_FIELDS[i].offset, PAF_BLOCK_FIELDS[i].width,
                   texts[i]);
    Operation op(*this, Operation::RECORDING);
    if (!op.bReady()) return 0;
    file.bWriteAt(PAF_BLOCK_POS, pafECFBlock, PAF_BLOCK_SIZE);
    return 0;
}

int C_COTEPE_MFD_IND::iReadPAFECFData() {
    Operation op(*this, Operation::READING);
    if (op.bReady()) file.bReadAt(PAF_BLOCK_POS, pafECFBlock, PAF_BLOCK_SIZE);
    return 0;
}

int C_COTEPE_MFD_IND::iSetNationalECFCode(const char* code) {
    if (code != nullptr && code[0] != '\0') std::snprintf(nationalECFCode, sizeof nationalECFCode, "%6.6s", code);
    return 0;
}

void C_COTEPE_MFD_IND::vSetFirmwareDateTime(const char* date, const char* time) {
    vDateAsYearFirst(date, firmwareDate);
    vTimeOfSixCharacters(time, firmwareTime);
}

void C_COTEPE_MFD_IND::vSetUserDateTime(const char* date, const char* time1, const char* time2) {
    vDateAsYearFirst(date, userDate);
    vTimeOfSixCharacters(time1, userTime1);
    vTimeOfSixCharacters(time2, userTime2);
}

int C_COTEPE_MFD_IND::iConfigSintegraData(const char* name, const char* street, const char* number,
                                          const char* complement, const char* district, const char* city,
                                          const char* postalCode, const char* state, const char* fax,
                                          const char* phone, const char* contact) {
    SintegraBlock& s = sintegraBlock;
    const struct {
        char* field;
        size_t size;
        const char* text;
    } fields[] = {
        {s.name, sizeof s.name, name},
        {s.street, sizeof s.street, street},
        {s.number, sizeof s.number, number},
        {s.complement, sizeof s.complement, complement},
        {s.district, sizeof s.district, district},
        {s.city, sizeof s.city, city},
        {s.postalCode, sizeof s.postalCode, postalCode},
        {s.state, sizeof s.state, state},
        {s.fax, sizeof s.fax, fax},
        {s.phone, sizeof s.phone, phone},
        {s.contact, sizeof s.contact, contact},
    };
    for (const auto& f : fields) vCopyTerminated(f.field, f.size - 1, f.text);
    return 0;
}

// ---- Replay ----

int C_COTEPE_MFD_IND::iReadFileHeader() {
    // The opening reads the header.
    Operation op(*this, Operation::READING);
    return 0;
}

int C_COTEPE_MFD_IND::iWriteFileHeader() {
    const JournalHeader wanted = fileHeader;
    Operation op(*this, Operation::RECORDING);
    if (!op.bReady() || !wanted.bIsCurrent(formatVersion)) return 0;
    fileHeader = wanted;
    bWriteHeader();
    vLoadPositions();
    return 0;
}

int C_COTEPE_MFD_IND::iGetFirstDataRegister() {
    logReadPos = LOG_BASE;
    // A caller's journal is never written: its open ticket, which a journal
    // of the work folder moves into the log first, follows its log in memory.
    walkTail = readOnly ? openTicketEntry() : std::vector<uint8_t>();
    walkTailRead = 0;
    return iGetNextDataRegister();
}

int C_COTEPE_MFD_IND::iGetNextDataRegister() {
    if (!file.bIsOpen()) return 0;
    uint8_t record[TICKET_SIZE];
    char read = 0;
    logReadPos = uReadLogEntry(logReadPos, &read, record);
    if (read == 0 && walkTailRead < walkTail.size()) {
        // The log has ended; the walk goes on in the open ticket's entry.
        logReadPos = logWritePos;
        read = static_cast<char>(walkTail[walkTailRead]);
        const uint32_t size = uRecordSize(read);
        std::copy_n(walkTail.begin() + static_cast<std::ptrdiff_t>(walkTailRead) + 1, size, record);
        walkTailRead += 1 + size;
    }
    vDecodeLogRecord(read, record);
    tag = read;
    return static_cast<unsigned char>(read);
}

void C_COTEPE_MFD_IND::vDecodeLogRecord(char read, const uint8_t* record) {
    switch (read) {
        case TAG_COUPON_ITEM:
        case TAG_NONFISCAL_ITEM:
            vDecode(record, currentItem);
            break;
        case TAG_PAYMENT:
            vDecode(record, currentPayment);
            break;
        case TAG_COUPON:
        case TAG_NONFISCAL:
            vDecode(record, currentTicket);
            break;
        case TAG_OTHER_DOC:
            vDecode(record, currentOtherDoc);
            break;
        case TAG_NF_TOTALIZER:
            vDecode(record, currentNFTotalizer);
            break;
        case TAG_PAY_TOTALIZER:
            vDecode(record, currentPayTotalizer);
            break;
        default:
            break;
    }
}

uint32_t C_COTEPE_MFD_IND::uReadLogEntry(uint32_t pos, char* entryTag, uint8_t* record) {
    *entryTag = 0;
    uint8_t byte = 0;
    if (pos >= logWritePos || !file.bReadAt(pos, &byte, 1)) return pos;
    const uint32_t size = uRecordSize(static_cast<char>(byte));
    // A zero byte ends the log; any other byte that is no tag is stepped over.
    if (byte == 0 || size == 0) {
        *entryTag = static_cast<char>(byte);
        return pos + 1;
    }
    // A record cut off by the end of the log is no record.
    if (static_cast<uint64_t>(pos) + 1 + size > logWritePos || !file.bReadAt(pos + 1, record, size)) return pos;
    *entryTag = static_cast<char>(byte);
    return pos + 1 + size;
}

int C_COTEPE_MFD_IND::iGetFirstNFTotalizerRegister() {
    nfTotalizerPos = NF_TOTALIZER_BASE;
    return iGetNextNFTotalizerRegister();
}

int C_COTEPE_MFD_IND::iGetNextNFTotalizerRegister() {
    return iNextTotalizer(TAG_NF_TOTALIZER, NF_TOTALIZER_BASE, nfTotalizerPos, currentNFTotalizer);
}

int C_COTEPE_MFD_IND::iGetFirstPayTotalizerRegister() {
    payTotalizerPos = PAY_TOTALIZER_BASE;
    return iGetNextPayTotalizerRegister();
}

int C_COTEPE_MFD_IND::iGetNextPayTotalizerRegister() {
    return iNextTotalizer(TAG_PAY_TOTALIZER, PAY_TOTALIZER_BASE, payTotalizerPos, currentPayTotalizer);
}

int C_COTEPE_MFD_IND::iNextTotalizer(char wanted, uint32_t base, uint32_t& position, TotalizerRecord& copy) {
    if (position + 1 + TOTALIZER_SIZE > base + TOTALIZER_AREA) return 0;
    Operation op(*this, Operation::READING);
    uint8_t entry[1 + TOTALIZER_SIZE];
    if (!op.bReady() || !file.bReadAt(position, entry, sizeof entry) || entry[0] != static_cast<uint8_t>(wanted))
        return 0;
    vDecode(entry + 1, copy);
    position += sizeof entry;
    return static_cast<unsigned char>(wanted);
}

bool C_COTEPE_MFD_IND::bCompareHash(const unsigned char* digest) const {
    char guardPath[PATH_SIZE + 32];
    uint8_t block[GUARD_SIZE];
    return digest != nullptr && bOwnPath(guardPath, GUARD_FILE) && bReadGuardBlock(guardPath, block) &&
           bGuardHoldsDigest(block, digest);
}

int C_COTEPE_MFD_IND::iStrToJulianDate(const char* date) const { return ::iStrToJulianDate(date); }
