// The segmented journal download: with it switched on, the library keeps a
// copy of the day's journal memory in a file of the printer folder, appended
// after every document and closed at the Z report. The object lives inside
// the interface object and calls back into it for its printer queries.
//
// This is its switched-off core: the binding to its owner and the on/off
// state that the interface's setting changes.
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

    bool bIsActive() const { return bActive; }
    CZavroInterface* pOwner() const { return pZavro; }

private:
    bool bActive;
    CZavroInterface* pZavro;
};
