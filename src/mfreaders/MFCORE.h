// The fiscal-memory register reader: the work files of one folder into the
// fiscal-memory registers of a job's fan-out (vParseData), into the
// fiscal-memory reading mirror (vParseDataMirror), or answering the
// Z-reduction queries of the date-to-COO conversion. One code serves both
// generations (MFCoreOf); MFCORE is the first and second generations' reader
// ("mf01.tmp" to "mf11.tmp"), which also reads the printer's serial number
// out of a fiscal-memory file, MFCORE_III (MFCORE_III.h) the third's
// ("mf01.tmp" to "mf13.tmp").
//
// Every result is 0 for success and 1 for a failure or no record. A parse
// or a mirror opens the work files, hands its lines to the fan-out, closes
// and deletes the files; when they cannot be opened it returns 1, calls no
// forwarder and deletes nothing. A record holding more than its register or
// section can take is not written past: the rest is left out, the job marked
// failed (DOCGEN::vSetEntryLeftOut) and the result is 1. A query opens and
// closes the files and leaves them on disk. Folders are prefixes ending in
// '/'. The reader writes no file of its own.
#pragma once

#include <type_traits>

#include "mfreaders/MFRawImage.h"
#include "mfreaders/MFReadingMirror.h"
#include "mfreaders/MFReductionQueries.h"
#include "mfreaders/MFRegisterGenerator.h"
#include "mfreaders/MFSerialNumber.h"
#include "mfreaders/MFWorkFileReader.h"

class DOCGEN;

template <bool Third>
class MFCoreOf {
public:
    // The fan-out stays the caller's; null for a reader that only answers queries.
    explicit MFCoreOf(DOCGEN* docgen) : fanOut(docgen), files(Third ? MF_GENERATION_III : MF_GENERATION_I_II) {}
    MFCoreOf(const MFCoreOf&) = delete;
    MFCoreOf& operator=(const MFCoreOf&) = delete;

    void vSetMFPath(const char* folder) { files.vSetFolder(folder); }
    // E01, E02, E04 to E10, E12, E13, R01 to R03 and the armed 60A records.
    int vParseData(const char* folder) {
        files.vSetFolder(folder);
        return iParseMFRegisters(files, fanOut, arming, serials);
    }
    // The fiscal-memory reading: option 0 complete, 1 simplified.
    int vParseDataMirror(const char* folder, int option) {
        files.vSetFolder(folder);
        return iParseMFReading(files, fanOut, option);
    }

    int iOpenTempFiles() { return files.iOpen(); }
    int iCloseTempFiles() {
        files.vClose();
        return 0;
    }
    int iRemoveTempFiles() {
        files.vRemove();
        return 0;
    }
    int iCloseRemoveTempFiles() {
        iCloseTempFiles();
        return iRemoveTempFiles();
    }
    // One record of a register type by the cursor walk of the mode (0 first,
    // 1 last, 2 next, 3 previous) while the files are open.
    int bGetRegister(int type, int mode, void* buffer) { return files.bGetRegister(type, mode, buffer); }
    int bGetCFDCount() const { return files.iCFDCount(); }

    int vGetRZbeforeDate(int day, int* coo, int* crz) { return iRZbeforeDate(files, day, coo, crz); }
    int vGetLastRZforaDate(int day, int* coo, int* crz) { return iLastRZforaDate(files, day, coo, crz); }
    int vGetRZCOO(int crz, int* coo) { return iRZCOO(files, crz, coo); }

    // Every later parse of this reader emits the 60A records of the
    // reduction with the CRZ, dated with the day number.
    int iSetMFDIND(int day, int crz) {
        arming = MFArming{true, day, crz};
        return 0;
    }
    int bCheckSerial(const char* serial) { return serials.bCheckSerial(serial); }

    static void vDwordToCotepeDate(int day, char* out) { vDayToCotepeDate(day, out); }
    static void vDwordToCotepeTime(int seconds, char* out) { vSecondsToCotepeTime(seconds, out); }

    // ---- First and second generations only ----

    template <bool T = Third, typename = std::enable_if_t<!T>>
    int iGetECFSerialNumber(const char* path, char* serial, char* model) {
        return iGetMFFileSerialNumber(path, serial, model);
    }
    template <bool T = Third, typename = std::enable_if_t<!T>>
    int iIsDumpMFfile(const char* path, bool* isRaw) {
        return ::iIsDumpMFfile(path, isRaw);
    }
    template <bool T = Third, typename = std::enable_if_t<!T>>
    int iGetECFSerialNumberFromDumpMFFile(const char* path, char* serial, char* model) {
        return ::iGetECFSerialNumberFromDumpMFFile(path, serial, model);
    }
    template <bool T = Third, typename = std::enable_if_t<!T>>
    void vCheckFFOnData(char* data, int* length, const STFAT_STRUCTURE& entry) {
        ::vCheckFFOnData(data, length, entry);
    }

private:
    DOCGEN* fanOut;
    MFWorkFileReader files;
    MFArming arming;
    MFSerialTable serials;
};

using MFCORE = MFCoreOf<false>;
