// The segmented journal download: with it switched on, the library keeps a
// copy of the day's journal memory in a file of the printer folder,
// "<printer folder>/<serial>.bin". The X report that opens the day starts the
// file, every document is appended shortly after it is printed, a file that
// falls more than 10 COOs behind the printer is set aside as
// "..._<YYYYMMDD>_ERROR.ERR", and at the Z report the file gets its trailer
// and the day's date in its name ("..._<YYYYMMDD>.bin"). The object lives
// inside the interface object and calls back into it for its printer queries
// and journal readings.
//
// Every operation gives 0 for success and 1 for failure; a failed printer
// query leaves its answer in the status record. The document operations call
// the hooks vBeforeDocument and vAfterDocument, which keep the status record
// as the document left it: a document never fails because of this file.
#pragma once

#include <cstddef>

class CZavroInterface;

class C_MFD_SPREAD_DOWNLOAD {
public:
    // Switched off, bound to nothing.
    C_MFD_SPREAD_DOWNLOAD();
    C_MFD_SPREAD_DOWNLOAD(const C_MFD_SPREAD_DOWNLOAD&) = delete;
    C_MFD_SPREAD_DOWNLOAD& operator=(const C_MFD_SPREAD_DOWNLOAD&) = delete;

    // Widths, terminators included: the file name, a COO range's texts, the
    // reference date (DDMMYYYY) and the last document's type.
    static constexpr size_t FILE_NAME_SIZE = 1024;
    static constexpr size_t REFERENCE_DATE_SIZE = 9;
    static constexpr size_t DOCUMENT_TYPE_SIZE = 3;
    // The journal data is read in parts of at most this many bytes.
    static constexpr size_t READING_BUFFER_SIZE = 5120;
    // A printer more than this many COOs ahead of the file: the file cannot
    // be continued.
    static constexpr int MAX_COO_GAP = 10;

    // Binds the interface object whose queries and readings the download
    // uses, and forgets the file name.
    void vGetZavroPointer(CZavroInterface* owner);
    // Switches the segmented download on or off; 0.
    int iMFDSpreadDownloadActive(bool on);
    // Switches it off.
    void vCheckDownloadAction();

    // The file's name, made once from the printer folder and the first 20
    // characters of the printer data (which must be printable ASCII without
    // "/", and not "." or ".."); the printer folder is created.
    int iSetFileName();
    // True when the name cannot be made or the file opens for reading.
    bool bFileExist();
    // The printer's COO; the file header's first and last COO (the last six
    // digits of seven-digit COOs; 1 for a file shorter than its header); the
    // last document's type (2 characters); the first of the journal's three
    // state characters.
    int iGetLastCOO(int* coo);
    int iGetFirstCOOFile(int* coo);
    int iGetLastCOOFile(int* coo);
    int iLastDoc(char* type);
    int iGetJournalStatus(char* state);
    // The printer reports a COO overflow (never before build 297).
    bool bCOOOverFlow();
    // The date of the last document (DDMMYYYY), kept once read.
    int iSetReferDate();
    // Reads the journal from the first to the last COO (decimal texts) into
    // "<file>.tmp" (left on disk) and appends it; 1 when a part cannot be
    // read (a part longer than READING_BUFFER_SIZE included: transport code
    // 9), written or appended.
    int iMFDSpreadDownload(const char* first, const char* last);
    // Appends the reading file to the segmented file and rewrites the header
    // (last 0: a new file, which takes the reading's header).
    int iConcatena(const char* reading, const char* segmented, int first, int last);
    // Before an X report: brings the file up to date, or sets aside a file
    // that cannot be continued and starts a new one (when the journal's state
    // allows).
    int iCreateFile();
    // Before other documents: as iCreateFile, but a new file is started by
    // printing the X report that opens it.
    int iCheckAndCreateFile();
    // After a document: appends the journal data from the file's last COO to
    // the printer's.
    int iRecordBin();
    // At the Z report: the end code and the trailer appended, and the file
    // renamed with the journal's date; 0 when there is no file.
    int iRenameBinFile();
    // The trailer of a closed file: grand total (18), counters (84), date and
    // time (14), copied into the caller's buffers without terminators.
    int iGetSpreadFileData(const char* path, char* grandTotal, char* counters, char* dateTime) const;
    // *spread := the file begins with "SFD"; 1 when it cannot be opened.
    int iIsSpreadFile(bool* spread, const char* path) const;

    // The hooks of the document operations, which ignore their outcome and
    // keep the status record as the document left it: before a document,
    // iCheckAndCreateFile; after a document the printer accepted, iRecordBin.
    void vBeforeDocument();
    void vAfterDocument();

    bool bIsActive() const { return bActive; }
    CZavroInterface* pOwner() const { return pZavro; }
    // The file name; empty until made.
    const char* pszFileName() const { return szFileName; }
    // The COO the X report that opens a new file must carry.
    int iExpectedCOO() const { return iExpectedCOOValue; }

private:
    // The file name without ".bin", "_", the journal's date (YYYYMMDD) and
    // the ending given; 1 when the journal data cannot be read.
    int iDatedName(const char* ending, char (&out)[FILE_NAME_SIZE + 32]);
    // Sets the file aside under its error name.
    int iSetAside();
    // The steps iCreateFile and iCheckAndCreateFile share: 0 when the file
    // was brought up to date (*done), or when a new one may be started.
    int iContinueOrSetAside(bool* done);
    // A new file: created empty and given the header of the reading of COO
    // "0" to "0"; removed again when that reading fails.
    int iStartFile();
    // One part of the reading, by COO or with the reference date.
    int iReadPart(const char* first, const char* last, bool byReferenceDate, bool firstPart, unsigned char* data,
                  int* length, bool* more);

    bool bActive;
    int iExpectedCOOValue;
    char szFileName[FILE_NAME_SIZE];
    char szReferDate[REFERENCE_DATE_SIZE];
    CZavroInterface* pZavro;
};
