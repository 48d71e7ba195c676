#include "interface/MFDSpreadDownload.h"

C_MFD_SPREAD_DOWNLOAD::C_MFD_SPREAD_DOWNLOAD() : bActive(false), pZavro(nullptr) { vCheckDownloadAction(); }

void C_MFD_SPREAD_DOWNLOAD::vGetZavroPointer(CZavroInterface* owner) { pZavro = owner; }

int C_MFD_SPREAD_DOWNLOAD::iMFDSpreadDownloadActive(bool on) {
    bActive = on;
    return 0;
}

void C_MFD_SPREAD_DOWNLOAD::vCheckDownloadAction() { bActive = false; }

// The file itself is kept by the segmented download's own work; until that is
// in place the hooks leave every file alone whatever the switch says.
int C_MFD_SPREAD_DOWNLOAD::iCheckAndCreateFile() { return 0; }

int C_MFD_SPREAD_DOWNLOAD::iRecordBin() { return 0; }
