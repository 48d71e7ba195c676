#include "interface/MFDSpreadDownload.h"

C_MFD_SPREAD_DOWNLOAD::C_MFD_SPREAD_DOWNLOAD() : bActive(false), pZavro(nullptr) { vCheckDownloadAction(); }

void C_MFD_SPREAD_DOWNLOAD::vGetZavroPointer(CZavroInterface* owner) { pZavro = owner; }

int C_MFD_SPREAD_DOWNLOAD::iMFDSpreadDownloadActive(bool on) {
    bActive = on;
    return 0;
}

void C_MFD_SPREAD_DOWNLOAD::vCheckDownloadAction() { bActive = false; }
