// Generation of the fiscal-memory work files from a record stream or a raw image.
#include "mfreaders/MFTempGeneration.h"

#include "mfreaders/MFInputFile.h"
#include "mfreaders/MFRawImage.h"
#include "mfreaders/MFRecordStream.h"
#include "mfreaders/MFWorkFiles.h"

namespace {

// Looks only at the first four bytes of the file; when they cannot be read, the file counts as not
// a raw image.
bool bStartsAsRawImage(const CMFInputFile& file) {
    uint8_t first[4];
    return file.bReadAt(0, first, sizeof first) && bIsRawImageStart(first);
}

}  // namespace

bool bIsRawMFImage(const char* path) {
    CMFInputFile file;
    return file.bOpen(path) && bStartsAsRawImage(file);
}

int iGenerateMFTempFiles(const MFGeneration& generation, const char* mfFile, const char* folder, MFFileKind kind) {
    // A refused folder fails before the input file is opened, so nothing in the folder is touched.
    if (!CMFWorkFiles::bUsableFolder(folder)) return 1;
    CMFInputFile input;
    if (!input.bOpen(mfFile)) {
        // Clears this path's work files in the folder before failing, so an unreadable input
        // leaves none behind, as the other failures do.
        CMFWorkFiles::vRemoveNames(folder, generation.iWorkFiles, identityOfPath(mfFile));
        return 1;
    }
    // RawImage forces the image reader whatever the bytes say; ByContent lets the first four bytes
    // choose.
    const bool raw = kind == MFFileKind::RawImage || bStartsAsRawImage(input);
    CMFWorkFiles files;
    if (!files.bCreate(folder, generation.iWorkFiles, input.identity())) return 1;
    CMFTempRecords records(generation, raw ? MFSource::RawImage : MFSource::Stream, files);
    const bool read = raw ? bReadRawImage(input, generation, records) : bReadRecordStream(input, generation, records);
    // A partial read is abandoned rather than committed, so no work file that holds only part of
    // the input is left.
    if (!read) {
        files.vAbandon();
        return 1;
    }
    return files.bCommit() ? 0 : 1;
}

int iCountMFStreamRecords(const MFGeneration& generation, const char* mfFile) {
    CMFInputFile input;
    // An unopenable file gives 0, the same as a stream with no records.
    return input.bOpen(mfFile) ? iCountStreamRecords(input, generation) : 0;
}
