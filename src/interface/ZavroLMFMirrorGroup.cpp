// The fiscal-memory reading mirror from an MF file, with no printer: the file
// is identified, its range read by dates or by Z counters (the Z range held
// within the Z-counter ceiling), its records turned into the work files of
// the printer's "Temp/" folder and read into a fan-out that writes the
// mirror "<base>DOC_ESP.txt", signed with the EAD line before it gets that name.
#include <cstdlib>
#include <cstring>
#include <string>

#include "interface/DataFileRequest.h"
#include "mfreaders/MFMFDCoreControllers.h"
#include "writers/DOCGEN.h"

namespace {

using namespace MFMFDCoreControllers;

// The Z-counter ceiling of a file's generation, when the printer's is not known.
constexpr int CEILING_THIRD_GENERATION = 3500;
constexpr int CEILING_OTHER_GENERATIONS = 3000;
// A mirror by dates never begins on the first day of the memory.
constexpr char FIRST_MIRROR_DATE[] = "02012000";
// The output name: the base, "DOC", and the mirror's own suffix.
constexpr char MIRROR_MARK[] = "DOC";
constexpr char RELATIVE_FOLDER[] = "./";
// The argument the base name is.
constexpr int BASE_NAME_ARGUMENT = 2;
// The fan-out's model of third-generation printers, and of the others.
constexpr int MODEL_THIRD_GENERATION = 3;
constexpr int MODEL_OTHER_GENERATIONS = 2;
// Every document type in the mirror, none in the XML.
constexpr int MIRROR_ONLY = 0xFFFF;

struct STMIRRORRANGE {
    int iType;
    int iStart;
    int iEnd;
};

// The range by Z counters: start at least 1 and not after the end, whose
// highest value is the ceiling.
bool bReadCRZRange(const char* start, const char* end, int ceiling, STMIRRORRANGE& range) {
    if (!bReadRangeNumber(start, &range.iStart) || !bReadRangeNumber(end, &range.iEnd)) return false;
    if (range.iStart < 1 || range.iStart > range.iEnd) return false;
    if (range.iEnd > ceiling) range.iEnd = ceiling;
    return true;
}

bool bReadDateRange(const char* start, const char* end, STMIRRORRANGE& range) {
    const char* first = start != nullptr && std::strcmp(start, FIRST_RANGE_DATE) == 0 ? FIRST_MIRROR_DATE : start;
    return bReadRangeDate(first, &range.iStart) && bReadRangeDate(end, &range.iEnd) && range.iStart >= 0 &&
           range.iEnd <= LAST_RANGE_DAY && range.iEnd >= range.iStart;
}

// The range by its type text: false for a bad range or an unknown type.
bool bReadMirrorRange(const char* type, const char* start, const char* end, int ceiling, STMIRRORRANGE& range) {
    if (!bReadRangeNumber(type, &range.iType)) return false;
    if (range.iType == DOCGEN::RANGE_CRZ) return bReadCRZRange(start, end, ceiling, range);
    if (range.iType == DOCGEN::RANGE_DATE) return bReadDateRange(start, end, range);
    return false;
}

// "<base>DOC" completed to a path, with room left for the mirror's suffix;
// false also when the mirror's final name is one the fan-out cannot take
// (every name made beside it must fit, whatever the process id).
bool bMirrorName(const char* base, char (&name)[ZAVRO_PATH_SIZE]) {
    if (base == nullptr) return false;
    const char* folder = base[0] == '/' ? "" : RELATIVE_FOLDER;
    const size_t suffix = std::strlen(GenerationFiles::pszSuffix(GenerationFiles::MIRROR));
    return CZavroInterface::bJoinPath(name, sizeof name - suffix, {folder, base, MIRROR_MARK}) &&
           GenerationFiles::bFinalNameFits(GenerationFiles::sFinalName(name, GenerationFiles::MIRROR));
}

// The work files of the MF file in the folder, by its generation.
int iMakeWorkFiles(bool third, const char* mfFile, const char* folder) {
    return third ? CGenMFtemps_IIIController().iGenerateTempFiles(mfFile, folder)
                 : CGenMFtempsController().iGenerateTempFiles(mfFile, folder);
}

// The reading mirror of the work files into the fan-out; the work files are
// removed by the reading.
void vReadMirror(bool third, DOCGEN& generator, const char* folder, int mode) {
    if (third)
        CMFCore_IIIController().vParseDataMirror(&generator, folder, mode);
    else
        CMFCoreController().vParseDataMirror(&generator, folder, mode);
}

}  // namespace

int CZavroInterface::dwGetLMFMirror(const char* mfFile, const char* baseName, const char* mode,
                                    const char* rangeType, const char* start, const char* end) {
    STBINFILEINFO info = {};
    if (dwVerifyBinFile(mfFile, &info) != 0 || info.iKind != BIN_MF_FILE) {
        vSetInternalState(REQUEST_MIRROR_FILE_UNKNOWN, 0, 0, 0, 0);
        return 1;
    }
    const bool third = info.iGeneration == 3;
    const int fileCeiling = third ? CEILING_THIRD_GENERATION : CEILING_OTHER_GENERATIONS;
    STMIRRORRANGE range = {};
    if (!bReadMirrorRange(rangeType, start, end, iCRZCeiling != 0 ? iCRZCeiling : fileCeiling, range)) {
        vSetInternalState(REQUEST_BAD_MIRROR_RANGE, 0, 0, 0, 0);
        return 1;
    }
    char output[ZAVRO_PATH_SIZE];
    if (!bMirrorName(baseName, output)) {
        vSetInternalState(VALIDATION_FILE * 256 + BASE_NAME_ARGUMENT, 0, 0, 0, 0);
        return 1;
    }
    STZAVROPATHS paths;
    if (dwGetZavroPathsStructureFromInfo(info, &paths) != 0) return 1;
    // A file that does not read whole makes no mirror.
    if (iMakeWorkFiles(third, mfFile, paths.szPrinterTemp) != 0) {
        vSetInternalState(REQUEST_MIRROR_FILE_UNKNOWN, 0, 0, 0, 0);
        return 1;
    }
    DOCGEN generator(third ? MODEL_THIRD_GENERATION : MODEL_OTHER_GENERATIONS);
    generator.iSetRange(range.iStart, range.iEnd, range.iType);
    generator.iSetDocumentGenerator(MIRROR_ONLY);
    // With signing on, the mirror is signed complete, under its temporary
    // name; one that cannot be signed is not placed.
    bool signatureRefused = false;
    if (bEAD)
        generator.vSetOutputFinisher([this, &signatureRefused](GenerationFiles::Output, const char* path) {
            signatureRefused = dwInsertDS(EAD_SIGN, path) != 0;
            return !signatureRefused;
        });
    generator.iStartGeneration(output, paths.szPrinterTemp);
    vReadMirror(third, generator, paths.szPrinterTemp, mode != nullptr ? std::atoi(mode) : 0);
    generator.iEndGeneration(output);
    // A key that cannot sign leaves no mirror.
    if (signatureRefused) return 1;
    if (generator.bFailed()) {
        // The mirror could not be written whole: none is left.
        vSetInternalState(VALIDATION_FILE * 256 + BASE_NAME_ARGUMENT, 0, 0, 0, 0);
        return 1;
    }
    return 0;
}
