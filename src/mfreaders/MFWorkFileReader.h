// Reading the fiscal-memory work files of one folder: the files of the
// generation opened together, each record type counted by its file's size,
// records read by index or by the forward and backward walks of a cursor,
// and every field of a record taken by its offset in little-endian order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "mfreaders/MFInputFile.h"
#include "mfreaders/MFTempRecords.h"
#include "mfreaders/MFWorkFiles.h"

// One work-file record as read; bytes past the record read as zero.
struct MFRecordBuffer {
    uint8_t bytes[mfrecord::Z_REDUCTION_SIZE] = {};

    uint8_t u8(size_t at) const { return bytes[at]; }
    int32_t i32(size_t at) const;
    // The time and the day number that head the record.
    int32_t iTime() const;
    int iDay() const;
    // The n bytes at the offset as an unsigned little-endian amount.
    long long llAmount(size_t at, int n) const;
    // The text of a field of the given width, up to its terminator, at most
    // max characters, into out (max + 1 bytes, terminated).
    void vText(size_t at, size_t width, char* out, size_t max) const;
    // Whether this record is later than the other by day, then by time.
    bool bLaterThan(const MFRecordBuffer& other) const;
};

class MFWorkFileReader {
public:
    // Longest folder text kept.
    static constexpr size_t FOLDER_SIZE = 1024;
    // Modes of the cursor walk.
    enum Mode { FIRST = 0, LAST = 1, NEXT = 2, PREVIOUS = 3 };

    explicit MFWorkFileReader(const MFGeneration& generation);
    MFWorkFileReader(const MFWorkFileReader&) = delete;
    MFWorkFileReader& operator=(const MFWorkFileReader&) = delete;

    const MFGeneration& generation() const { return gen; }
    bool bThird() const { return gen.bThird; }

    // Keeps the folder (a prefix ending in '/'); a longer text than the
    // folder can hold leaves no usable folder.
    void vSetFolder(const char* folder);
    // Opens the work files of the folder and counts their records: 0, or 1
    // (nothing left open) when the folder is not usable or a file that must
    // open does not: "mf01.tmp" in generation 3, any of the eleven in
    // generations 1 and 2. Other files that cannot be opened read as empty.
    int iOpen();
    void vClose();
    // Deletes the work files of the generation in the folder, ignoring failures.
    void vRemove() const;

    // Records of a register type; 0 for a type this generation does not read.
    int iCount(int type) const;
    // Record `index` (0-based) of the type into the record; false, the record
    // untouched, when there is no such record.
    bool bRead(int type, int index, MFRecordBuffer& record) const;
    // One record of the type by the cursor walk of the mode into buffer
    // (the record size of the type): 0 when one was read, else 1 with the
    // buffer untouched. Only the fiscalization and Z-reduction cursors move
    // back; the others keep their place on PREVIOUS.
    int bGetRegister(int type, int mode, void* buffer);
    // The first four bytes of "mf11.tmp" as a 32-bit integer; 0 when empty.
    int iCFDCount() const;

private:
    static constexpr int FILES = CMFWorkFiles::MAX_FILES;
    // Number NN of the type's work file; 0 for a type this generation does not read.
    int iFileOf(int type) const;
    size_t uRecordSize(int file) const;

    const MFGeneration& gen;
    char folder[FOLDER_SIZE] = {};
    bool folderUsable = false;
    std::array<CMFInputFile, FILES> files;
    std::array<int32_t, FILES> counts = {};
    std::array<int32_t, FILES> cursors = {};
};
