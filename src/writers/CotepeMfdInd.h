// The host-side day journal: every fiscal coupon, non-fiscal document, item,
// discount, increase, void, payment and other document that the library
// prints during a fiscal day, with the day's totalizers and the printer's
// identification, kept in "temp_ctp.dat" (layout in JournalLayout.h) and
// guarded by "temp_jornal_info.dat" (JournalGuard.h). At the end of the day
// the journal is replayed into the day's legal files.
//
// Recording never fails the sale it records: every operation returns 0.
// Each operation opens the journal once, reads and writes only the records
// it works on, and closes it again; a file use that fails, a record that
// does not fit its region and counters that disagree with the printer's
// mark the journal inconsistent (header byte 461), so that no day file is
// made from a journal with holes. A journal file named by a caller rather
// than the work folder's own is only ever read.
//
// At the end of the day the journal is replayed into the day's Ato COTEPE,
// PAF-ECF and Sintegra files (iGenerateCotepe), named for the day in the
// output folder, and archived. Every generation appends one entry to the
// printer folder's "temp_ctp.log" (Latin-1, never rewritten): the success
// entry, or a refusal with no line end: "Arquivo COTEPE não gerado. Arquivo
// de dados corrompido" (an inconsistent journal, or a Z reduction of another
// CRZ than expected), "Arquivo COTEPE não gerado devido a falta de
// Informações da Jornada Completa" (no journal date, or no fiscal-memory
// file), "Arquivo COTEPE não gerado. Falha na leitura da memória fiscal",
// "Arquivo COTEPE não gerado. Falha na gravação dos arquivos" and "Arquivo
// COTEPE não gerado. Falha ao renomear os arquivos". A refused generation
// leaves no file under a day name. A day whose names would take a serial
// number, national code or date that is not letters and digits is refused
// with nothing written at all.
//
// After every operation that changed a journal which passed its guard check,
// the guard holds the digest of the whole journal as it then stands on disk;
// the journal is synced to the disk first and the guard is replaced in one
// rename, synced too, so that a power cut leaves the two in agreement. A process killed at any write leaves
// a journal that the next one carries on with: a ticket half moved into the
// log is finished without being logged twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <string>

#include "writers/FilePlacement.h"
#include "writers/JournalFile.h"
#include "writers/JournalGuard.h"
#include "writers/JournalLayout.h"

class DOCGEN;

class C_COTEPE_MFD_IND {
public:
    static constexpr size_t PATH_SIZE = 1025;

    // Values of register E11, kept in memory for the next generation.
    struct E11Block {
        char counters[journal::E11_COUNTERS][7];
        char grandTotal[19];
        char date[9];
        char time[7];
    };

    // Establishment data of Sintegra records 10 and 11.
    struct SintegraBlock {
        char name[36];
        char street[35];
        char number[6];
        char complement[23];
        char district[16];
        char city[31];
        char state[3];
        char postalCode[9];
        char fax[11];
        char phone[13];
        char contact[29];
    };

    C_COTEPE_MFD_IND();
    ~C_COTEPE_MFD_IND();
    C_COTEPE_MFD_IND(const C_COTEPE_MFD_IND&) = delete;
    C_COTEPE_MFD_IND& operator=(const C_COTEPE_MFD_IND&) = delete;

    // ---- Set-up ----

    // Keeps the output folder, the printer folder, the work folder (where the
    // journal, its guard and set-aside journals live) and the journal path,
    // and opens the journal once: a missing journal is created, one of
    // another format is set aside as "temp_ctp.ERR", and the guard is checked.
    int iSetPathsAndFile(const char* outputFolder, const char* printerFolder, const char* workFolder,
                         const char* journalPath);
    // Points the journal at the given file (until the next iSetPathsAndFile),
    // opens it as iSetPathsAndFile does and copies its 20-character serial
    // number and a terminator into serial (empty when it is no journal of
    // this format). A file other than the work folder's journal is only read.
    int iGetECFSerialNumber(const char* journalPath, char* serial);

    // ---- Header data ----

    int iSetInitialData(const char* serial, char mfAdditional, const char* type, const char* brand,
                        const char* model, const char* softwareVersion, const char* text8, const char* text6,
                        const char* ecfNumber, const char* cnpj, const char* ie, const char* name,
                        const char* address, const char* date, const char* time, const char* counter2,
                        const char* userNumber);
    int iSetJournalDate(const char* date);
    int iSetFinalData(const char* grandTotal, const char* counter2, const char* grossSale, const char* crz);
    int iSetCounterToRegisterE11(const char* c1, const char* c2, const char* c3, const char* c4, const char* c5,
                                 const char* c6, const char* c7, const char* c8, const char* c9, const char* c10,
                                 const char* grandTotal, const char* date, const char* time);
    int iSetHeaderToRegisterE11();
    int iSetCRZHeader(int crz);
    int iConfigPAFECFData(const char* cnpj, const char* ie, const char* im, const char* name,
                          const char* application, const char* version, const char* md5, const char* erVersion);
    int iSetNationalECFCode(const char* code);
    void vSetFirmwareDateTime(const char* date, const char* time);
    void vSetUserDateTime(const char* date, const char* time1, const char* time2);
    int iConfigSintegraData(const char* name, const char* street, const char* number, const char* complement,
                            const char* district, const char* city, const char* postalCode, const char* state,
                            const char* fax, const char* phone, const char* contact);

    // ---- The current ticket ----

    int iSetTicketHeaderData(int coo, int ccf, int gnf, const char* date);
    int iSetTicketSubtotal(long long value);
    int iSetTicketLiquidTotal(long long value);
    int iSetCurrentTicketCustomerData(const char* name, const char* document, int coo, int type);
    int iSetNewTicketCustomerData(const char* name, const char* document, int coo, int type);
    int iSetTicketDiscountData(long long value, char kind);
    int iSetTicketIncreaseData(long long value, char kind);
    int iSetTicketVoided();
    int iCheckCounters(int coo, int ccf, int gnf);

    // ---- Items and payments ----

    int iSetItemData(int itemNo, const char* code, const char* description, int quantity, const char* unit,
                     long long unitPrice, const char* taxCode, char iat, char quantityDecimals, char priceDecimals);
    int iSetItemDiscountData(int itemNo, long long value, char kind);
    int iSetItemIncreaseData(int itemNo, long long value, char kind);
    int iSetItemVoided(int itemNo, int quantity, int quantityDecimals);
    int iSetPayment(const char* means, long long amount);
    int iSetPaymentVoid(const char* means, long long amount);

    // ---- Other documents and totalizers ----

    int iSaveOtherDoc(int coo, int gnf, int grg, int cdc, int crz, const char* type, const char* date,
                      const char* time);
    int iSaveNFTotalizer(int crz, const char* name, long long value);
    int iSavePayTotalizer(int crz, const char* name, long long value);

    // ---- Replay of the journal ----

    // Open and close the journal with its guard; an opening inside an open
    // journal only counts, and the matching closing only uncounts.
    int iOpenFile();
    int iCloseFile();
    bool bJournalOpen() const { return file.bIsOpen(); }
    int iReadFileHeader();
    // Writes the in-memory header (as the caller changed it) into the journal.
    int iWriteFileHeader();
    int iReadPAFECFData();
    // Moves the current ticket with its items and payments into the log.
    int iSaveTicket();
    // Walk the log of the open journal; each returns the tag of the record
    // read into its in-memory copy, or 0 at the end of the log.
    int iGetFirstDataRegister();
    int iGetNextDataRegister();
    // Walk the totalizer regions; each returns 'E' (or 'U') with the record
    // in memory, or 0.
    int iGetFirstNFTotalizerRegister();
    int iGetNextNFTotalizerRegister();
    int iGetFirstPayTotalizerRegister();
    int iGetNextPayTotalizerRegister();
    // True when the guard file holds the 20-byte whole-journal digest.
    bool bCompareHash(const unsigned char* digest) const;
    // Day number since 01/01/2000 of a DDMMYYYY text.
    int iStrToJulianDate(const char* date) const;

    // ---- The day's files ----

    // The printer's Z-reduction ceiling: the day's fan-out gets the
    // Z-reduction slots of a third-generation printer (3500) when it is
    // above 3000. 3000 until set.
    void vSetZCeiling(int ceiling);
    // Clears *due, then: a journal without a date that holds a ticket is
    // logged as incomplete and archived; a journal of another date than the
    // given one (YYYYMMDD) makes *due true unless force is. Returns 0.
    int iVerifyCotepe(const char* date, bool force, bool* due);
    // Replays the journal with the fiscal-memory registers of mfFile (a
    // record stream; not read in detail-only mode) into the day's files in
    // the output folder: the whole Ato COTEPE file (fullCotepe), or its
    // detail part alone (mfdOnly, named with ".TXT"), the PAF-ECF file
    // (paf), the Sintegra file (sintegra: records 60M, 60A, 60D and 60I);
    // archives the journal when compact is set, also when a step failed (a
    // damaged journal is archived whatever compact says). 0 when the files
    // were generated; 1 otherwise, with the log entry that says why. A
    // caller's journal file (one that is not the work folder's) is only
    // read: its open ticket is replayed from memory and it is never
    // archived.
    int iGenerateCotepe(const char* mfFile, int fullCotepe, int paf, bool sintegra, int mfdOnly, int compact);
    // The base name of the day's outputs in the work folder; 1 when it does
    // not fit in size bytes (out then holds as much as fits).
    int iGenerateCotepeTempFileName(char* out, int size) const;
    // Each renames the day's file made under the base name to its day name in
    // the output folder (over a file of that name) and keeps its path as the
    // last file of its kind; 1, with nothing renamed, when the name cannot be
    // made or the rename fails.
    int iGenerateCotepeFileNameAndRenameFile(const char* base, bool mfdOnly);
    int iGenerateDOCPAFFileNameAndRenameFile(const char* base);
    int iGenerateSintegraFileNameAndRenameFile(const char* base);
    // Archives the journal and removes it (or sets it aside, see
    // JournalArchive.h); a caller's journal file is left alone. Returns 0.
    int iCompactDataFile();

    // ---- What the owner and the replay read ----

    const journal::JournalHeader& header() const { return fileHeader; }
    const journal::TicketRecord& ticket() const { return currentTicket; }
    const journal::ItemRecord& item() const { return currentItem; }
    const journal::PaymentRecord& payment() const { return currentPayment; }
    const journal::OtherDocRecord& otherDoc() const { return currentOtherDoc; }
    const journal::TotalizerRecord& nfTotalizer() const { return currentNFTotalizer; }
    const journal::TotalizerRecord& payTotalizer() const { return currentPayTotalizer; }
    const E11Block& e11() const { return e11Block; }
    const uint8_t* pafBlock() const { return pafECFBlock; }
    const SintegraBlock& sintegra() const { return sintegraBlock; }
    const char* szNationalECFCode() const { return nationalECFCode; }
    const char* szFirmwareDate() const { return firmwareDate; }
    const char* szFirmwareTime() const { return firmwareTime; }
    const char* szUserDate() const { return userDate; }
    const char* szUserTime1() const { return userTime1; }
    const char* szUserTime2() const { return userTime2; }
    const char* szFormatVersion() const { return formatVersion; }
    const char* szOutputFolder() const { return outputFolder; }
    const char* szPrinterFolder() const { return printerFolder; }
    const char* szWorkFolder() const { return workFolder; }
    const char* szJournalPath() const { return journalPath; }
    // The journal matched its guard at its last opening.
    bool bGuardMatched() const { return guardMatched; }
    // The journal matched its guard at the start of the last generation.
    bool bJournalIntact() const { return journalIntact; }
    // Something could not be recorded and the mark has not reached the file
    // yet: the journal is to be taken as inconsistent all the same.
    bool bInconsistencyPending() const { return inconsistencyPending; }
    const char* szLastCotepeFile() const { return lastCotepeFile; }
    const char* szLastPAFFile() const { return lastPAFFile; }

    // The signature of the journal-only COTEPE file (a generation with the
    // journal-only switch on, of a journal found intact): it signs the
    // complete file before the file gets its day name; when it refuses, the
    // day's files are not made. None set: the file is not signed.
    void vSetCotepeSigner(std::function<bool(const char* path)> signer) { cotepeSigner = std::move(signer); }

private:
    // Opens the journal for one operation and closes it when the operation
    // returns. A recording operation that finds no journal to write leaves
    // the inconsistency to be marked in the next journal it can open.
    class Operation {
    public:
        enum Kind { READING, RECORDING };
        Operation(C_COTEPE_MFD_IND& journal, Kind kind);
        ~Operation();
        bool bReady() const { return ready; }

    private:
        C_COTEPE_MFD_IND& owner;
        bool ready;
    };

    // Opening and closing.
    int iInitialProcess();
    int iSetInitialAddress();
    void vForceClose();
    bool bIsOwnJournal(const char* path) const;
    bool bOpenJournal(bool* created);
    bool bCreateJournal();
    bool bSetAsideForeignJournal();
    bool bReadHeaderFromFile();
    void vCheckGuard();
    bool bWriteGuard(const uint8_t digest[journal::DIGEST_SIZE]);
    void vRememberIdentities();
    void vLoadPositions();
    void vMarkInconsistent();
    bool bOwnPath(char* out, const char* name) const;

    // The day's files.
    int iDocgenModel() const;
    // The field of the first other-document record of the type in the log
    // (0 when there is none); the journal must be open.
    int iFirstOtherDocField(const char* type, int32_t journal::OtherDocRecord::*field);
    std::string sHeaderText(journal::HeaderField field) const;
    // The path of a day file (COTEPE, PAF-ECF, Sintegra, archive); false when
    // a part of it is not letters and digits or it does not fit.
    bool bDayFileName(int kind, bool mfdOnly, std::string& path) const;
    bool bDayNamesFit(int fullCotepe, int paf, bool sintegra, int mfdOnly, int compact) const;
    void vAppendToLog(const char* entry) const;
    // Logs the entry, archives the journal when asked; 1.
    int iRefuse(const char* entry, bool archive);
    // The generation proper; null, or the log entry of the step that failed.
    const char* pszRunGeneration(DOCGEN& docgen, const char* mfFile, int fullCotepe, int paf, bool sintegra,
                                 int mfdOnly, long long* computedGross);
    bool bPlaceDayFiles(const std::string& base, int fullCotepe, int paf, bool sintegra, int mfdOnly);
    void vRemoveDayOutputs(const std::string& base) const;
    int iRenameDayFile(const char* base, int kind, bool mfdOnly, char* lastFile);

    // Records of the open journal.
    bool bWriteHeader();
    bool bReadTicket();
    bool bWriteTicket();
    bool bAppendToLog(const uint8_t* bytes, size_t n);
    bool bSaveTicketOnOpenFile();
    bool bLogEndsWith(const std::vector<uint8_t>& entry);
    void vFinishInterruptedRecording();
    void vMarkTicketVoided();
    int iSetTicketAmountOnce(int64_t journal::TicketRecord::*amount, long long value);
    bool bReadItemToChange(int itemNo, uint32_t* slotPos);
    int iAdjustItem(int itemNo, long long value, char kind, bool increase);
    bool bWriteItem(uint32_t slotPos);
    bool bFindOtherDoc(const char* type, uint32_t* recordPos);
    uint32_t uReadLogEntry(uint32_t pos, char* tag, uint8_t* record);
    void vDecodeLogRecord(char tag, const uint8_t* record);
    // The log entry the open ticket of the open journal would make (empty
    // when there is none).
    std::vector<uint8_t> openTicketEntry();
    int iSaveTotalizer(char tag, uint32_t base, int crz, const char* name, long long value,
                       journal::TotalizerRecord& copy);
    int iNextTotalizer(char tag, uint32_t base, uint32_t& position, journal::TotalizerRecord& copy);

    char outputFolder[PATH_SIZE];
    char printerFolder[PATH_SIZE];
    char workFolder[PATH_SIZE];
    char journalPath[PATH_SIZE];

    journal::JournalFile file;
    int openDepth;
    bool readOnly;  // the journal path names a caller's file

    uint32_t itemWritePos;
    uint32_t paymentReadPos;
    uint32_t paymentWritePos;
    uint32_t logReadPos;
    uint32_t logWritePos;
    uint32_t nfTotalizerPos;
    uint32_t payTotalizerPos;

    char tag;
    journal::JournalHeader fileHeader;
    journal::TicketRecord currentTicket;
    journal::ItemRecord currentItem;
    journal::PaymentRecord currentPayment;
    journal::OtherDocRecord currentOtherDoc;
    journal::TotalizerRecord currentNFTotalizer;
    journal::TotalizerRecord currentPayTotalizer;
    E11Block e11Block;
    uint8_t pafECFBlock[journal::PAF_BLOCK_SIZE];
    char nationalECFCode[7];
    SintegraBlock sintegraBlock;
    char firmwareDate[9];
    char firmwareTime[7];
    char userDate[9];
    char userTime1[7];
    char userTime2[7];
    bool guardMatched;
    char formatVersion[9];
    bool journalIntact;
    char lastCotepeFile[PATH_SIZE];
    char lastPAFFile[PATH_SIZE];
    int zCeiling;
    // A caller's journal: its walk goes on, past the log's end, into the log
    // entry of its open ticket, which stays in memory.
    std::vector<uint8_t> walkTail;
    size_t walkTailRead;
    // Day files renamed into place by the generation under way.
    FilePlacement dayPlacement;
    std::function<bool(const char* path)> cotepeSigner;

    // The journal and guard files as this object left them, so that an
    // opening that finds both unchanged need not hash the journal again.
    journal::FileIdentity knownJournal;
    journal::FileIdentity knownGuard;
    // Something could not be recorded while no journal could be written; the
    // next journal opened for recording is marked inconsistent.
    bool inconsistencyPending;
};
