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
// After every operation that changed a journal which passed its guard check,
// the guard holds the digest of the whole journal as it then stands on disk;
// the guard is replaced in one rename. A process killed at any write leaves
// a journal that the next one carries on with: a ticket half moved into the
// log is finished without being logged twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "writers/JournalFile.h"
#include "writers/JournalGuard.h"
#include "writers/JournalLayout.h"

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

    // The journal and guard files as this object left them, so that an
    // opening that finds both unchanged need not hash the journal again.
    journal::FileIdentity knownJournal;
    journal::FileIdentity knownGuard;
    // Something could not be recorded while no journal could be written; the
    // next journal opened for recording is marked inconsistent.
    bool inconsistencyPending;
};
