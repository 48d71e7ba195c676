// The day journal's day end: the check for an earlier day waiting, the
// generation of the day's files through a fan-out of its own, their day
// names, the generation log and the archive of the journal.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "crypto/clock.h"
#include "link/TemporaryNames.h"
#include "link/utils.h"
#include "mfreaders/MFMFDCoreControllers.h"
#include "writers/CotepeMfdInd.h"
#include "writers/DOCGEN.h"
#include "writers/DayFileName.h"
#include "writers/JournalArchive.h"
#include "writers/JournalReplay.h"

using namespace journal;

namespace {

// The day's outputs are first written under the work folder joined with this base name;
// GenerationFiles::sFinalName gives each output's file under it, and only the renaming step moves
// them to their day names.
constexpr char BASE_NAME[] = "temp_mfd_ind_docs";
constexpr char LOG_FILE[] = "temp_ctp.log";
constexpr char ARCHIVE_PREFIX[] = "ZADAT";
constexpr char ARCHIVE_EXTENSION[] = ".zip";
// Used only when the journal has no date: the current local year (four digits), month and day (two
// digits each, zero-padded) fill it, and the archive goes to the printer folder.
constexpr char ARCHIVE_WITHOUT_DATE[] = "ZADAT_ERRO_%.4d%.2d%.2d.ZIP";
constexpr char DETAIL_ONLY_EXTENSION[] = ".TXT";
constexpr char SINTEGRA_PREFIX[] = "Sintegra_";
constexpr char DAY_EXTENSION[] = ".txt";
// Passed as the last argument of register E01: the whole-file tag, or the detail-only tag when
// mfdOnly is set.
constexpr char SOURCE_WHOLE[] = "TDM";
constexpr char SOURCE_DETAIL_ONLY[] = "MFD";
// Other-document types searched in the log: the first Z record's CRZ is checked against the
// expected CRZ, and the first X record's COO goes into record 60M.
constexpr char KIND_Z[] = "RZ";
constexpr char KIND_X[] = "LX";
// When Sintegra output is asked for, the Sintegra generator gets these four record flags together;
// otherwise it gets 0.
constexpr int SINTEGRA_DAY_RECORDS = DOCGEN::SIN_60M | DOCGEN::SIN_60A | DOCGEN::SIN_60D | DOCGEN::SIN_60I;
constexpr int BASE_MODEL = 2;
// A PAF-ECF name joins the 6-character national code and the serial's last 14 characters, 20
// characters in all, the same length as a name built from the serial alone.
constexpr size_t NATIONAL_CODE_LENGTH = 6;
// Serial characters after the national code in a PAF-ECF name.
constexpr size_t SERIAL_AFTER_CODE = 14;

// Entries of the generation log (Latin-1).
constexpr char ENTRY_DAMAGED[] = "Arquivo COTEPE n\xE3o gerado. Arquivo de dados corrompido";
constexpr char ENTRY_INCOMPLETE[] =
    "Arquivo COTEPE n\xE3o gerado devido a falta de Informa\xE7\xF5"
    "es da Jornada Completa";
constexpr char ENTRY_MF_FAILED[] = "Arquivo COTEPE n\xE3o gerado. Falha na leitura da mem\xF3ria fiscal";
constexpr char ENTRY_WRITING_FAILED[] = "Arquivo COTEPE n\xE3o gerado. Falha na grava\xE7\xE3o dos arquivos";
constexpr char ENTRY_RENAME_FAILED[] = "Arquivo COTEPE n\xE3o gerado. Falha ao renomear os arquivos";
constexpr char ENTRY_SIGNATURE_FAILED[] = "Arquivo COTEPE n\xE3o gerado. Falha na assinatura do arquivo";
// The serial is padded or cut to 20 characters and the date to 8; the computed gross sale and the
// header's gross sale are each zero-padded to 14 digits. Unlike the refusal entries, this entry
// ends with line ends.
constexpr char ENTRY_GENERATED[] =
    "ARQUIVO COTEPE GERADO COM SUCESSO\n%20.20s  %8.8s         %14.14lld    %14.14lld\n\n\n";

// The files of a day.
enum DayFile { COTEPE_FILE, PAF_FILE, SINTEGRA_FILE, ARCHIVE_FILE };

// DDMMYYYY of a YYYYMMDD date.
std::string sDayMonthYear(const std::string& yyyymmdd) {
    char text[16];
    // Characters 6–7, 4–5 and 0–3 are taken in that order, so "12345678" becomes "78561234".
    std::snprintf(text, sizeof text, "%2.2s%2.2s%4.4s", yyyymmdd.c_str() + 6, yyyymmdd.c_str() + 4,
                  yyyymmdd.c_str());
    return text;
}

// A text field of the PAF-ECF block.
std::string sPafField(const uint8_t* block, int n) {
    char text[64];
    // Field n of PAF_BLOCK_FIELDS is turned into text of at most 63 characters plus the
    // terminator.
    vFieldToText(reinterpret_cast<const char*>(block) + PAF_BLOCK_FIELDS[n].offset, PAF_BLOCK_FIELDS[n].width, text,
                 sizeof text);
    return text;
}

}  // namespace

// ---- Settings and names ----

void C_COTEPE_MFD_IND::vSetZCeiling(int ceiling) { zCeiling = ceiling; }

// A Z ceiling above DOCGEN::BASE_SLOTS selects the third-generation layout; any other ceiling,
// including the default, selects BASE_MODEL.
int C_COTEPE_MFD_IND::iDocgenModel() const {
    return zCeiling > DOCGEN::BASE_SLOTS ? DOCGEN::THIRD_GENERATION : BASE_MODEL;
}

std::string C_COTEPE_MFD_IND::sHeaderText(HeaderField field) const {
    // An empty header field gives an empty string, which callers treat as "no journal date".
    char text[128];
    fileHeader.vGetText(field, text, sizeof text);
    return text;
}

int C_COTEPE_MFD_IND::iGenerateCotepeTempFileName(char* out, int size) const {
    if (out == nullptr || size <= 0) return 1;
    // snprintf returns the length it would have written, so n >= size means the name was cut
    // short; out still holds the part that fit.
    const int n = std::snprintf(out, static_cast<size_t>(size), "%s%s", workFolder, BASE_NAME);
    return n >= 0 && n < size ? 0 : 1;
}

bool C_COTEPE_MFD_IND::bDayFileName(int kind, bool mfdOnly, std::string& path) const {
    const std::string serial = sHeaderText(header::SERIAL);
    const std::string date = sHeaderText(header::JOURNAL_DATE);
    // Only the PAF-ECF and Sintegra names require exactly eight digits; the COTEPE name depends on
    // bPerDayName's own check, and the archive name depends on bDateCharacters.
    const bool dated = dayname::bEightDigits(date.c_str());
    char dayName[dayname::DAY_NAME_LENGTH + 1];
    char serialTail[dayname::SERIAL_TAIL + 1];
    char dateCharacters[dayname::DATE_CHARACTERS + 1];
    switch (kind) {
        case COTEPE_FILE:
            if (!dayname::bPerDayName(serial.c_str(), date.c_str(), dayName)) return false;
            // In detail-only mode, ".TXT" is appended after the per-day name.
            path = std::string(outputFolder) + dayName + (mfdOnly ? DETAIL_ONLY_EXTENSION : "");
            break;
        case PAF_FILE: {
            const size_t codeLength = std::strlen(nationalECFCode);
            // With a national code, the name is the code plus the serial's last 14 characters. For
            // a 20-character serial, those are characters 6–19. Without a code, the whole serial
            // is used.
            const std::string named = codeLength == 0 ? serial
                                                      : nationalECFCode + serial.substr(serial.size() > SERIAL_AFTER_CODE
                                                                                            ? serial.size() - SERIAL_AFTER_CODE
                                                                                            : 0);
            const size_t wanted =
                codeLength == 0 ? dayname::SERIAL_LENGTH : NATIONAL_CODE_LENGTH + SERIAL_AFTER_CODE;
            // The name is refused if the day is undated, if the serial is not its full length, or
            // if the joined name has the wrong length or contains anything other than letters and
            // digits.
            if (!dated || serial.size() != dayname::SERIAL_LENGTH || named.size() != wanted ||
                !dayname::bLettersAndDigits(named.c_str(), named.size()))
                return false;
            // Folder + name + DDMMYYYY + ".txt".
            path = std::string(outputFolder) + named + sDayMonthYear(date) + DAY_EXTENSION;
            break;
        }
        case SINTEGRA_FILE:
            if (!dated) return false;
            path = std::string(outputFolder) + SINTEGRA_PREFIX + sDayMonthYear(date) + DAY_EXTENSION;
            break;
        case ARCHIVE_FILE: {
            // An undated journal is archived under today's local date; a failed clock read means
            // no name can be made.
            if (date.empty()) {
                struct tm now;
                if (!CLK_Local_Time(CLK_Now(), &now)) return false;
                char name[64];
                std::snprintf(name, sizeof name, ARCHIVE_WITHOUT_DATE, now.tm_year + 1900, now.tm_mon + 1,
                              now.tm_mday);
                path = std::string(printerFolder) + name;
                break;
            }
            if (!dayname::bSerialTail(serial.c_str(), serialTail) ||
                !dayname::bDateCharacters(date.c_str(), dateCharacters))
                return false;
            // Archives go to the printer folder, not the output folder: ZADAT, then the serial
            // tail, the date characters and ".zip".
            path = std::string(printerFolder) + ARCHIVE_PREFIX + serialTail + dateCharacters + ARCHIVE_EXTENSION;
            break;
        }
        default:
            return false;
    }
    // Every path must leave room for its terminator in PATH_SIZE, so the later copies into
    // lastCotepeFile and lastPAFFile hold all of it.
    return path.size() < PATH_SIZE;
}

bool C_COTEPE_MFD_IND::bDayNamesFit(int fullCotepe, int paf, bool sintegra, int mfdOnly, int compact) const {
    std::string path;
    // Only the kinds this generation will make are checked. The archive counts only when compact
    // is set and the journal is this object's own, because a caller's journal is never archived.
    // Calls with only compact set check the archive name alone.
    const bool wanted[] = {fullCotepe != 0 || mfdOnly != 0, paf != 0, sintegra, compact != 0 && !readOnly};
    for (int kind = COTEPE_FILE; kind <= ARCHIVE_FILE; ++kind)
        if (wanted[kind] && !bDayFileName(kind, mfdOnly != 0, path)) return false;
    return true;
}

// ---- Renaming the day's files ----

// Renames the output of the base to the day file of the kind; its path into
// lastFile (of PATH_SIZE bytes) when one is given.
int C_COTEPE_MFD_IND::iRenameDayFile(const char* base, int kind, bool mfdOnly, char* lastFile) {
    // Indexed by DayFile for the three output kinds.
    static constexpr GenerationFiles::Output OUTPUT_OF_KIND[] = {GenerationFiles::COTEPE, GenerationFiles::PAF_ECF,
                                                                 GenerationFiles::SINTEGRA};
    std::string path;
    if (base == nullptr || !bDayFileName(kind, mfdOnly, path)) return 1;
    const std::string from = GenerationFiles::sFinalName(base, OUTPUT_OF_KIND[kind]);
    // An earlier file of the day name that a killed placing kept aside goes
    // back under the day name first, or goes when the day name holds a file.
    tempname::iSweep(path.c_str());
    // The rename is recorded in dayPlacement so that bPlaceDayFiles can undo it if a later file
    // fails.
    if (!dayPlacement.bPlace(from.c_str(), path.c_str())) return 1;
    // The path fits here because bDayFileName kept it shorter than PATH_SIZE.
    if (lastFile != nullptr) std::snprintf(lastFile, PATH_SIZE, "%s", path.c_str());
    return 0;
}

int C_COTEPE_MFD_IND::iGenerateCotepeFileNameAndRenameFile(const char* base, bool mfdOnly) {
    return iRenameDayFile(base, COTEPE_FILE, mfdOnly, lastCotepeFile);
}

int C_COTEPE_MFD_IND::iGenerateDOCPAFFileNameAndRenameFile(const char* base) {
    return iRenameDayFile(base, PAF_FILE, false, lastPAFFile);
}

int C_COTEPE_MFD_IND::iGenerateSintegraFileNameAndRenameFile(const char* base) {
    return iRenameDayFile(base, SINTEGRA_FILE, false, nullptr);
}

bool C_COTEPE_MFD_IND::bPlaceDayFiles(const std::string& base, int fullCotepe, int paf, bool sintegra,
                                      int mfdOnly) {
    // Settles any placements left from before, so that the rollback below touches only this call's
    // renames.
    dayPlacement.vKeep();
    bool placed = true;
    // The COTEPE file is placed for both the whole and the detail-only outputs. Each later rename
    // runs only if every earlier one succeeded.
    if (mfdOnly != 0 || fullCotepe != 0) placed = iGenerateCotepeFileNameAndRenameFile(base.c_str(), mfdOnly != 0) == 0;
    if (placed && paf != 0) placed = iGenerateDOCPAFFileNameAndRenameFile(base.c_str()) == 0;
    if (placed && sintegra) placed = iGenerateSintegraFileNameAndRenameFile(base.c_str()) == 0;
    // The day's files are on the disk under their names before the caller
    // goes on (the journal is archived and removed after them).
    if (placed) placed = dayPlacement.bSyncFolders();
    if (placed) {
        dayPlacement.vKeep();
        return true;
    }
    // The day's files go together or not at all; a day file of the same
    // name made before is back under its name.
    dayPlacement.vRollBack();
    // Cleared so that neither path names a file the rollback just undid.
    lastCotepeFile[0] = lastPAFFile[0] = '\0';
    return false;
}

void C_COTEPE_MFD_IND::vRemoveDayOutputs(const std::string& base) const {
    // Removes the base-named outputs left by a failed generation. A file that does not exist
    // simply fails to unlink, and that is ignored.
    for (GenerationFiles::Output output : {GenerationFiles::COTEPE, GenerationFiles::PAF_ECF, GenerationFiles::SINTEGRA})
        ::unlink(GenerationFiles::sFinalName(base.c_str(), output).c_str());
}

// ---- Log and archive ----

void C_COTEPE_MFD_IND::vAppendToLog(const char* entry) const {
    const std::string path = std::string(printerFolder) + LOG_FILE;
    // Opened for appending in binary mode, so Latin-1 bytes are written unchanged and no line end
    // is added. If the log cannot be opened, the entry is silently dropped.
    FILE* log = std::fopen(path.c_str(), "ab");
    if (log == nullptr) return;
    std::fwrite(entry, 1, std::strlen(entry), log);
    std::fclose(log);
}

int C_COTEPE_MFD_IND::iCompactDataFile() {
    std::string archive;
    // Does nothing for a caller's journal or when no archive name can be made; in either case it
    // still returns 0.
    if (readOnly || !bDayFileName(ARCHIVE_FILE, false, archive)) return 0;
    // The journal is closed before archiving, even if operations are still nested inside it.
    vForceClose();
    // The archive result is not checked.
    journalarchive::eArchive(journalPath, archive);
    // Whatever became of it, the journal is this object's no longer: the
    // next recording starts a new one.
    knownJournal = FileIdentity();
    inconsistencyPending = false;
    iSetInitialAddress();
    // The next journal starts with a blank MF-additional byte, so its day letter stays 0 until
    // iSetInitialData sets it.
    fileHeader.bytes()[header::MF_ADDITIONAL.offset] = MF_ADDITIONAL_BLANK;
    return 0;
}

int C_COTEPE_MFD_IND::iRefuse(const char* entry, bool archive) {
    vAppendToLog(entry);
    if (archive) iCompactDataFile();
    return 1;
}

// ---- The day's check and generation ----

int C_COTEPE_MFD_IND::iFirstOtherDocField(const char* type, int32_t OtherDocRecord::*field) {
    // Walks the whole log from its start and returns the field of the first matching record; if
    // there are two Z records, the first one's CRZ wins. The caller must hold an Operation so that
    // the journal is open.
    for (int t = iGetFirstDataRegister(); t != 0; t = iGetNextDataRegister())
        if (t == TAG_OTHER_DOC && bFieldEquals(currentOtherDoc.type, sizeof currentOtherDoc.type, type))
            return currentOtherDoc.*field;
    return 0;
}

int C_COTEPE_MFD_IND::iVerifyCotepe(const char* date, bool force, bool* due) {
    // Cleared first so that every return leaves *due defined, including when the journal cannot be
    // opened.
    if (due != nullptr) *due = false;
    bool ticketOpen = false;
    {
        // The scope closes the journal before any refusal, because iRefuse may archive it.
        Operation op(*this, Operation::READING);
        if (!op.bReady()) return 0;
        // A COO other than 0 means a ticket is open; a failed read counts as no open ticket.
        ticketOpen = bReadTicket() && currentTicket.coo != 0;
    }
    const std::string journalDate = sHeaderText(header::JOURNAL_DATE);
    if (journalDate.empty()) {
        // An undated journal without an open ticket is left in place and not logged.
        if (ticketOpen) iRefuse(ENTRY_INCOMPLETE, true);
        return 0;
    }
    // A null date counts as a different date; force stops the day from being reported as due.
    if (!force && due != nullptr && (date == nullptr || journalDate != date)) *due = true;
    return 0;
}

int C_COTEPE_MFD_IND::iGenerateCotepe(const char* mfFile, int fullCotepe, int paf, bool sintegra, int mfdOnly,
                                      int compact) {
    // Cleared up front so that a refused generation reports no day files.
    lastCotepeFile[0] = lastPAFFile[0] = '\0';
    DOCGEN docgen(iDocgenModel());
    // The guard is checked in full, whatever the last opening found.
    knownJournal = FileIdentity();
    int zCRZ = 0;
    {
        Operation op(*this, Operation::READING);
        // If no journal can be opened, the header is cleared so that no field of an earlier
        // journal is used.
        if (!op.bReady()) fileHeader.vClear();
        journalIntact = op.bReady() && guardMatched;
        zCRZ = iFirstOtherDocField(KIND_Z, &OtherDocRecord::crz);
    }
    // With an expected CRZ of 42 and a first Z record of 41, the day is damaged. A log with no Z
    // record gives 0, which matches only an expected CRZ of 0.
    const bool damaged = fileHeader.bInconsistent() || inconsistencyPending ||
                         zCRZ != fileHeader.iGetI32(header::EXPECTED_CRZ);
    // A damaged journal is archived whatever compact says. If its archive name cannot be made, the
    // result is 1 with nothing logged or written.
    if (damaged) return bDayNamesFit(0, 0, false, 0, 1) ? iRefuse(ENTRY_DAMAGED, true) : 1;
    iReadPAFECFData();
    // A missing fiscal-memory file is accepted only in detail-only mode, where that file is not
    // read.
    const bool noMF = (mfFile == nullptr || mfFile[0] == '\0') && mfdOnly == 0;
    if (sHeaderText(header::JOURNAL_DATE).empty() || noMF)
        return bDayNamesFit(0, 0, false, 0, compact) ? iRefuse(ENTRY_INCOMPLETE, compact != 0) : 1;
    // Names that cannot be made refuse the day before anything is written.
    if (!bDayNamesFit(fullCotepe, paf, sintegra, mfdOnly, compact)) return 1;

    // The open ticket joins the log (a caller's journal replays it from memory).
    if (!readOnly) iSaveTicket();
    long long computedGross = 0;
    // Null on success; otherwise the log entry of the step that failed.
    const char* failure = pszRunGeneration(docgen, mfFile, fullCotepe, paf, sintegra, mfdOnly, &computedGross);
    if (failure != nullptr) {
        // Removes the partial base-named outputs before the refusal is logged, so that no day name
        // or base name keeps a half-written file.
        vRemoveDayOutputs(std::string(workFolder) + BASE_NAME);
        return iRefuse(failure, compact != 0);
    }
    char entry[256];
    // The gross sale computed from the replay is logged next to the gross sale stored in the
    // header.
    std::snprintf(entry, sizeof entry, ENTRY_GENERATED, sHeaderText(header::SERIAL).c_str(),
                  sHeaderText(header::JOURNAL_DATE).c_str(), computedGross,
                  std::atoll(sHeaderText(header::GROSS_SALE).c_str()));
    // The archive is made before the success entry is logged; the result is 0 however the archive
    // turned out.
    if (compact != 0) iCompactDataFile();
    vAppendToLog(entry);
    return 0;
}

const char* C_COTEPE_MFD_IND::pszRunGeneration(DOCGEN& docgen, const char* mfFile, int fullCotepe, int paf,
                                               bool sintegra, int mfdOnly, long long* computedGross) {
    const std::string base = std::string(workFolder) + BASE_NAME;
    const std::string serial = sHeaderText(header::SERIAL);
    const std::string model = sHeaderText(header::MODEL);
    const std::string journalDate = sHeaderText(header::JOURNAL_DATE);
    const std::string dateText = sDayMonthYear(journalDate);
    const uint8_t additional = fileHeader.bytes()[header::MF_ADDITIONAL.offset];
    JournalReplay::Day day;
    // atoi gives 0 for an empty CRZ field.
    day.crz = std::atoi(sHeaderText(header::CRZ).c_str());
    day.day = iStrToJulianDate(dateText.c_str());
    // A blank byte gives no letter; otherwise 64 is added, so a value of 1 gives 'A' in ASCII.
    day.letter = additional == MF_ADDITIONAL_BLANK ? 0 : static_cast<char>(additional + 64);
    std::snprintf(day.serial, sizeof day.serial, "%s", serial.c_str());
    std::snprintf(day.model, sizeof day.model, "%s", model.c_str());
    std::snprintf(day.crzText, sizeof day.crzText, "%s", sHeaderText(header::CRZ).c_str());
    const std::string cnpj = sHeaderText(header::CNPJ);
    const std::string ie = sHeaderText(header::IE);
    const std::string ecfNumber = sHeaderText(header::ECF_NUMBER);
    const std::string grandTotal = sHeaderText(header::GRAND_TOTAL);

    // The range covers exactly one CRZ, the day's own.
    docgen.iSetRange(day.crz, day.crz, DOCGEN::RANGE_CRZ);
    // The whole file takes precedence when both the whole and the detail-only switches are set.
    docgen.iSetCotepeGenerator(fullCotepe != 0 ? DOCGEN::COTEPE_WHOLE
                                               : mfdOnly != 0 ? DOCGEN::COTEPE_MFD : DOCGEN::COTEPE_NONE);
    docgen.iSetPAFGenerator(paf != 0 ? 1 : 0);
    docgen.vPAFSetPAFECFDataR01(sPafField(pafECFBlock, 0).c_str(), sPafField(pafECFBlock, 1).c_str(),
                                sPafField(pafECFBlock, 2).c_str(), sPafField(pafECFBlock, 3).c_str(),
                                sPafField(pafECFBlock, 4).c_str(), sPafField(pafECFBlock, 5).c_str(),
                                sPafField(pafECFBlock, 6).c_str(), sPafField(pafECFBlock, 7).c_str());
    docgen.iSetDocumentGenerator(0);
    docgen.iSetXMLGenerator(0);
    docgen.iSetSintegraGenerator(sintegra ? SINTEGRA_DAY_RECORDS : 0);
    docgen.vCTPSetPrinterData(day.serial, day.letter, day.model);
    docgen.vPAFSetPrinterData(day.serial, day.letter, day.model);

    docgen.iStartGeneration(base.c_str(), workFolder);
    const SintegraBlock& s = sintegraBlock;
    // The same date is passed for both ends of the period, so the Sintegra period is a single day.
    docgen.vSINSaveSintegraData(s.name, s.street, s.number, s.complement, s.district, s.city, s.state,
                                s.postalCode, s.fax, s.phone, s.contact, dateText.c_str(), dateText.c_str());
    // The fiscal-memory work files are made only outside detail-only mode. A failure returns
    // before records 10 and 11 are written.
    if (mfdOnly == 0 && MFMFDCoreControllers::CGenMFtempsController().iGenerateTempFiles(mfFile, workFolder) != 0)
        return ENTRY_MF_FAILED;
    docgen.iSINSetECFid(day.serial, ecfNumber.c_str(), cnpj.c_str(), ie.c_str());
    docgen.vSINSave10();
    docgen.vSINSave11();
    int firstCOO = 0;
    {
        // The journal is opened just for this walk; the COO of the first X record goes into 60M,
        // or 0 if there is none.
        Operation op(*this, Operation::READING);
        firstCOO = iFirstOtherDocField(KIND_X, &OtherDocRecord::coo);
    }
    docgen.vSINSave60M(day.day, firstCOO, std::atoi(sHeaderText(e11CounterField(3)).c_str()), day.crz,
                       std::atoi(sHeaderText(header::CRO).c_str()), std::atoll(sHeaderText(header::GROSS_SALE).c_str()),
                       std::atoll(grandTotal.c_str()));
    if (mfdOnly == 0) {
        MFMFDCoreControllers::CMFCoreController controller;
        controller.iSetMFDIND(&docgen, day.day, day.crz);
        if (controller.vParseData(&docgen, workFolder) != 0) return ENTRY_MF_FAILED;
    }

    // Falls back to the day's CRZ; it is replaced by the CRZ that the totalizer replay returns.
    int keyCRZ = day.crz;
    {
        // Totalizers are replayed before the log, and the computed gross is read while the journal
        // is still open.
        Operation op(*this, Operation::READING);
        JournalReplay replay(*this, docgen, day);
        keyCRZ = replay.iReplayTotalizers();
        replay.vReplayLog();
        *computedGross = replay.llComputedGrossSale();
    }

    const std::string type = sHeaderText(header::ECF_TYPE);
    const std::string brand = sHeaderText(header::BRAND);
    const std::string version = sHeaderText(header::SOFTWARE_VERSION);
    if (mfdOnly != 0) {
        // In detail-only mode, register E01's range uses the expected CRZ for both ends.
        const int expectedCRZ = fileHeader.iGetI32(header::EXPECTED_CRZ);
        docgen.vCTPSetRegisterE01Range(expectedCRZ, journalDate.c_str(), expectedCRZ);
    }
    docgen.vCTPSetRegisterE01(day.serial, day.letter, type.c_str(), brand.c_str(), day.model, version.c_str(),
                              firmwareDate, firmwareTime, ecfNumber.c_str(), cnpj.c_str(),
                              mfdOnly != 0 ? SOURCE_DETAIL_ONLY : SOURCE_WHOLE);
    docgen.vPAFSetRegisterR01(day.serial, day.letter, type.c_str(), brand.c_str(), day.model, version.c_str(), "", "",
                              ecfNumber.c_str(), cnpj.c_str(), ie.c_str(), "", "", "", "", "", "", "", "", "", "");
    docgen.vCTPSetRegisterE02(day.serial, day.letter, day.model, cnpj.c_str(), ie.c_str(),
                              sHeaderText(header::NAME).c_str(), sHeaderText(header::ADDRESS).c_str(), userDate,
                              userTime1, userTime2, grandTotal.c_str(), sHeaderText(header::USER_NUMBER).c_str());
    if (mfdOnly == 0) {
        const E11Block& e = e11Block;
        docgen.vCTPSaveRegisterE11(e.counters[0], e.counters[1], e.counters[2], e.counters[3], e.counters[4],
                                   e.counters[5], e.counters[6], e.counters[7], e.counters[8], e.counters[9],
                                   e.grandTotal, e.date, e.time);
    }
    char key[16];
    // Zero-padded to six digits: a CRZ of 42 gives "000042".
    std::snprintf(key, sizeof key, "%.6d", keyCRZ);
    docgen.vCTPSetRegisterE12_WorkDate(day.day, day.crz, key, journalDate.c_str());
    docgen.vPAFSetRegisterR02_WorkDate(day.day, day.crz, key, journalDate.c_str());
    docgen.vSINSave60D();
    docgen.vSINSave60I();
    // The journal-only file is signed whole, before it has its day name.
    bool signatureRefused = false;
    // The finisher is installed only for a detail-only generation of an intact journal with a
    // signer set. It signs the COTEPE output alone, and its false result there reports the refusal
    // to DOCGEN.
    if (mfdOnly != 0 && journalIntact && cotepeSigner)
        docgen.vSetOutputFinisher([&](GenerationFiles::Output output, const char* path) {
            if (output != GenerationFiles::COTEPE) return true;
            signatureRefused = !cotepeSigner(path);
            return !signatureRefused;
        });
    docgen.iEndGeneration(base.c_str());
    // Checked before the write failure, so that a refused signature is what the log reports.
    if (signatureRefused) return ENTRY_SIGNATURE_FAILED;
    if (docgen.bFailed()) return ENTRY_WRITING_FAILED;
    // Renaming comes last. Its failure rolls back every rename this call made, so the day's files
    // appear together or not at all.
    if (!bPlaceDayFiles(base, fullCotepe, paf, sintegra, mfdOnly)) return ENTRY_RENAME_FAILED;
    return nullptr;
}
