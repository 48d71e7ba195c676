// The reader controllers and the global query reader.
#include "mfreaders/MFMFDCoreControllers.h"

#include <memory>
#include <new>

#include "mfreaders/GenMFtemps.h"
#include "mfreaders/GenMFtemps_III.h"
#include "mfd/MFDCORE.h"
#include "mfreaders/MFCORE_III.h"
#include "writers/DOCGEN.h"

// This reader has no fan-out. Only vSetMFPath, the three queries and iRemoveTempFiles use it, so
// the folder set by vSetMFPath persists across those calls.
MFCORE gclsMFCORE(nullptr);

namespace MFMFDCoreControllers {

namespace {

// One reader made on the heap for one call; 1 when it cannot be made.
template <class Reader, class Operation>
int iWithReader(void* docgen, Operation operation) {
    // A failed allocation returns 1 without running the operation. unique_ptr frees the reader
    // when the call returns, whatever the operation gave.
    std::unique_ptr<Reader> reader(new (std::nothrow) Reader(static_cast<DOCGEN*>(docgen)));
    return reader ? operation(*reader) : 1;
}

}  // namespace

// ---- Work files ----

int CGenMFtempsController::iGenerateTempFiles(const char* mfFile, const char* folder) {
    // A fresh generator is made for each call, so nothing carries from one file to the next.
    CGenMFtemps generator;
    return generator.iGenerateTempFiles(mfFile, folder);
}

int CGenMFtempsController::iCountMFregisters(const char* mfFile) {
    CGenMFtemps generator;
    return generator.iCountMFregisters(mfFile);
}

int CGenMFtemps_IIIController::iGenerateTempFiles(const char* mfFile, const char* folder) {
    CGenMFtemps_III generator;
    return generator.iGenerateTempFiles(mfFile, folder);
}

int CGenMFtemps_IIIController::iCountMFregisters(const char* mfFile) {
    CGenMFtemps_III generator;
    return generator.iCountMFregisters(mfFile);
}

// ---- Generations 1 and 2 ----

int CMFCoreController::vParseData(void* docgen, const char* folder) {
    // The arming is copied and cleared before the reader is made, so the controller is disarmed
    // after this call even when the reader cannot be made and 1 is returned.
    const bool arm = armed;
    armed = false;
    return iWithReader<MFCORE>(docgen, [&](MFCORE& reader) {
        // The arming is set on this call's reader before it parses, and that reader is freed
        // afterward, so it reaches only this one parse.
        if (arm) reader.iSetMFDIND(armedDay, armedCRZ);
        return reader.vParseData(folder);
    });
}

// The docgen argument is not used; only the day and CRZ are stored for the next vParseData.
int CMFCoreController::iSetMFDIND(void*, int day, int crz) {
    armed = true;
    armedDay = day;
    armedCRZ = crz;
    return 0;
}

int CMFCoreController::vParseDataMirror(void* docgen, const char* folder, int option) {
    return iWithReader<MFCORE>(docgen, [&](MFCORE& reader) { return reader.vParseDataMirror(folder, option); });
}

int CMFCoreController::iGetECFSerialNumber(const char* mfFile, char* serial, char* model) {
    // The reader is made with no fan-out and freed after this one read.
    return iWithReader<MFCORE>(nullptr,
                               [&](MFCORE& reader) { return reader.iGetECFSerialNumber(mfFile, serial, model); });
}

// Sets the folder on the global reader, and every later query and iRemoveTempFiles of any
// controller uses it.
void CMFCoreController::vSetMFPath(const char* folder) { gclsMFCORE.vSetMFPath(folder); }

int CMFCoreController::vGetRZbeforeDate(int day, int* coo, int* crz) {
    return gclsMFCORE.vGetRZbeforeDate(day, coo, crz);
}

int CMFCoreController::vGetLastRZforaDate(int day, int* coo, int* crz) {
    return gclsMFCORE.vGetLastRZforaDate(day, coo, crz);
}

int CMFCoreController::vGetRZCOO(int crz, int* coo) { return gclsMFCORE.vGetRZCOO(crz, coo); }

int CMFCoreController::iRemoveTempFiles() { return gclsMFCORE.iRemoveTempFiles(); }

// ---- Generation 3 ----

int CMFCore_IIIController::vParseData(void* docgen, const char* folder) {
    // This controller keeps no arming, so no 60A records are armed for generation 3 through it.
    return iWithReader<MFCORE_III>(docgen, [&](MFCORE_III& reader) { return reader.vParseData(folder); });
}

int CMFCore_IIIController::vParseDataMirror(void* docgen, const char* folder, int option) {
    return iWithReader<MFCORE_III>(docgen,
                                   [&](MFCORE_III& reader) { return reader.vParseDataMirror(folder, option); });
}

// ---- Detail-memory analysers ----

int CMFDCoreController::iGetECFSerialNumber(const char* mfdFile, char* serial) {
    // The DOCGEN is declared before the analyser is made, so inside iWithReader the analyser is
    // freed first while this DOCGEN still exists; a failed allocation of either gives 1.
    std::unique_ptr<DOCGEN> generator(new (std::nothrow) DOCGEN(2));
    if (!generator) return 1;
    return iWithReader<MFDCORE>(generator.get(),
                                [&](MFDCORE& analyser) { return analyser.iGetECFSerialNumber(mfdFile, serial); });
}

int CMFDCoreController::vStartMFDAnalyzer(void* docgen, const char* mfdFile, bool rangeByCOO) {
    // The caller's fan-out is passed through as it is, and the analyser lives only for this call.
    return iWithReader<MFDCORE>(docgen,
                                [&](MFDCORE& analyser) { return analyser.vStartMFDAnalyzer(mfdFile, rangeByCOO); });
}

int CMFDCore_IIIController::vStartMFDAnalyzer(void* docgen, const char* mfdFile, bool rangeByCOO) {
    return iWithReader<MFDCORE_III>(
        docgen, [&](MFDCORE_III& analyser) { return analyser.vStartMFDAnalyzer(mfdFile, rangeByCOO); });
}

}  // namespace MFMFDCoreControllers
