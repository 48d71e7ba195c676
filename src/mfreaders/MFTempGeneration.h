// One fiscal-memory file into the work files of a folder: the file is told
// to be a raw image or a record stream by its first bytes, read once, and its
// work files put in place only when all of it was read.
#pragma once

#include "mfreaders/MFTempRecords.h"

// How the file is to be read: by what its first bytes say, or as a raw image.
enum class MFFileKind { ByContent, RawImage };

// True when the file can be read and its first u32 is 0xFFFFFFFF or 0x08040201.
bool bIsRawMFImage(const char* path);
// 0 when the work files of the folder (a text ending in '/') hold the file's
// records; 1, with no work file left in the folder, for a refused folder, a
// file that cannot be read or does not read whole, or work files that cannot
// be written. The input file is never written or removed.
int iGenerateMFTempFiles(const MFGeneration& generation, const char* mfFile, const char* folder, MFFileKind kind);
// The records of a record stream; 0 when the file cannot be read.
int iCountMFStreamRecords(const MFGeneration& generation, const char* mfFile);

// The work-file generator of a generation (third, or first and second):
// an MF record stream or a raw MF image into the work files of a folder.
template <bool Third>
class CGenMFtempsOf {
public:
    // The MF file (a raw image when its first u32 says so, else a record
    // stream) into the work files of the folder, a text ending in '/'.
    // 0 done; 1 for a refused folder, a file that cannot be read or does not
    // read whole, or work files that cannot be written, and then no work file
    // is left in the folder.
    int iGenerateTempFiles(const char* mfFile, const char* folder) {
        return iGenerateMFTempFiles(generation(), mfFile, folder, MFFileKind::ByContent);
    }
    // The records of a record stream, a last one cut short included; 0 when
    // the file cannot be opened.
    int iCountMFregisters(const char* mfFile) { return iCountMFStreamRecords(generation(), mfFile); }
    // True when the file is a raw MF image; a file that cannot be opened is not.
    bool isDumpMFfile(const char* path) { return bIsRawMFImage(path); }

private:
    static const MFGeneration& generation() { return Third ? MF_GENERATION_III : MF_GENERATION_I_II; }
};

// The raw MF image reader of a generation.
template <bool Third>
class CGenMFtempsFromBinOf {
public:
    // Decodes the whole image into the work files of the folder, a text
    // ending in '/'. 0 done; 1 for a refused folder, an image that cannot be
    // read, an entry whose data lies past the image's end or is longer than
    // its record can be, or work files that cannot be written, and then no
    // work file is left in the folder.
    int iParseData(const char* imageFile, const char* folder) {
        return iGenerateMFTempFiles(Third ? MF_GENERATION_III : MF_GENERATION_I_II, imageFile, folder,
                                    MFFileKind::RawImage);
    }
};
