// The segmented journal download: with it switched on, the library keeps a
// copy of the day's journal memory in a file of the printer folder, appended
// after every document and closed at the Z report. The object lives inside
// the interface object and calls back into it for its printer queries.
//
// This is its switched-off core: the binding to its owner, the on/off state
// that the interface's setting changes, and the hooks the document operations
// call.
#pragma once

class CZavroInterface;

class C_MFD_SPREAD_DOWNLOAD {
public:
    // Switched off, bound to nothing.
    C_MFD_SPREAD_DOWNLOAD();
    C_MFD_SPREAD_DOWNLOAD(const C_MFD_SPREAD_DOWNLOAD&) = delete;
    C_MFD_SPREAD_DOWNLOAD& operator=(const C_MFD_SPREAD_DOWNLOAD&) = delete;

    // Binds the interface object whose queries and readings the download uses.
    void vGetZavroPointer(CZavroInterface* owner);
    // Switches the segmented download on or off; 0.
    int iMFDSpreadDownloadActive(bool on);
    // Switches it off.
    void vCheckDownloadAction();
    // The hooks of the document operations: before a document, the file is
    // to be brought up to date (or started); after a document the printer
    // accepted, its journal data appended. The file work is not here yet:
    // each gives 0 and touches nothing. The callers do not look at the result.
    int iCheckAndCreateFile();
    int iRecordBin();

    bool bIsActive() const { return bActive; }
    CZavroInterface* pOwner() const { return pZavro; }

private:
    bool bActive;
    CZavroInterface* pZavro;
};
