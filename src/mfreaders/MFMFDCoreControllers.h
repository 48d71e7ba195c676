// The controllers through which every caller reaches the fiscal-memory work
// files, the register and reading-mirror readers, the Z-reduction queries
// and the detail-memory analysers. A controller makes its one object for one call, runs one
// operation and frees it; only the global query reader gclsMFCORE (built at
// load, opening nothing) and the Sintegra 60A arming of a CMFCoreController
// outlive a call. Fan-outs travel as untyped pointers to the caller's
// DOCGEN; paths are zero-terminated texts and folders prefixes ending in '/'.
// Results are the called object's: 0 success, 1 failure.
#pragma once

#include <cstdint>

#include "mfreaders/MFCORE.h"

// The reader of the date and counter queries, from load to exit.
extern MFCORE gclsMFCORE;

namespace MFMFDCoreControllers {

// Work files of generations 1 and 2 ("mf01.tmp" to "mf11.tmp").
class CGenMFtempsController {
public:
    int iGenerateTempFiles(const char* mfFile, const char* folder);
    int iCountMFregisters(const char* mfFile);
};

// Work files of generation 3 ("mf01.tmp" to "mf13.tmp").
class CGenMFtemps_IIIController {
public:
    int iGenerateTempFiles(const char* mfFile, const char* folder);
    int iCountMFregisters(const char* mfFile);
};

// The reader of generations 1 and 2, and the queries of every generation.
class CMFCoreController {
public:
    // The registers of the folder's work files into the fan-out; an armed
    // controller arms the reader first and is disarmed.
    int vParseData(void* docgen, const char* folder);
    // The next vParseData also emits the 60A records of the reduction with
    // the CRZ, dated with the day number. Returns 0.
    int iSetMFDIND(void* docgen, int day, int crz);
    int vParseDataMirror(void* docgen, const char* folder, int option);
    // The serial number (20 characters, right-aligned, into 21 bytes) of a
    // record stream or raw image, and the model (at most 20 characters) of a
    // raw image: 0; 1, serial and model as they were, when the file cannot
    // be opened or holds no serial number.
    int iGetECFSerialNumber(const char* mfFile, char* serial, char* model);

    // The queries, on gclsMFCORE's folder.
    void vSetMFPath(const char* folder);
    int vGetRZbeforeDate(int day, int* coo, int* crz);
    int vGetLastRZforaDate(int day, int* coo, int* crz);
    int vGetRZCOO(int crz, int* coo);
    int iRemoveTempFiles();

private:
    bool armed = false;
    int32_t armedDay = 0;
    int32_t armedCRZ = 0;
};

// The reader of generation 3.
class CMFCore_IIIController {
public:
    int vParseData(void* docgen, const char* folder);
    int vParseDataMirror(void* docgen, const char* folder, int option);
};

// The detail-memory analyser of generations 1 and 2.
class CMFDCoreController {
public:
    // The printer's serial number read from the MFD image, by an analyser
    // on a DOCGEN of its own: 0, or 1 when the image cannot be read.
    int iGetECFSerialNumber(const char* mfdFile, char* serial);
    // The image regenerated into the fan-out; the analyser's result (0 read
    // to its end, 1 not opened, 2 derailed).
    int vStartMFDAnalyzer(void* docgen, const char* mfdFile, bool rangeByCOO);
};

// The detail-memory analyser of generation 3.
class CMFDCore_IIIController {
public:
    int vStartMFDAnalyzer(void* docgen, const char* mfdFile, bool rangeByCOO);
};

}  // namespace MFMFDCoreControllers
