// Reading the records of the fiscal-memory work files.
#include "mfreaders/MFWorkFileReader.h"

#include <algorithm>
#include <cstring>

#include "mfreaders/MFTempLayout.h"
#include "mfreaders/UtilsMFMFD.h"
#include "writers/JournalLayout.h"

using namespace mfrecord;

int32_t MFRecordBuffer::i32(size_t at) const { return journal::iGetI32(bytes + at); }

int32_t MFRecordBuffer::iTime() const { return i32(mflayout::TIME); }

int MFRecordBuffer::iDay() const {
    // The 16 stored bits are sign-extended, so values from 0x8000 up read as negative, e.g. 0x8001
    // gives -32767.
    return static_cast<int16_t>(bytes[mflayout::DATE] | (bytes[mflayout::DATE + 1] << 8));
}

long long MFRecordBuffer::llAmount(size_t at, int n) const {
    long long value = 0;
    HexToDecimal64(reinterpret_cast<const char*>(bytes + at), n, &value);
    return value;
}

void MFRecordBuffer::vText(size_t at, size_t width, char* out, size_t max) const {
    // The copy stops at a zero, at width, at the buffer's end or at max, whichever comes first;
    // out must hold max + 1 bytes, and an offset past the buffer yields an empty text.
    const size_t room = at < sizeof bytes ? sizeof bytes - at : 0;
    const size_t limit = std::min(std::min(width, room), max);
    size_t n = 0;
    for (; n < limit && bytes[at + n] != 0; ++n) out[n] = static_cast<char>(bytes[at + n]);
    out[n] = '\0';
}

bool MFRecordBuffer::bLaterThan(const MFRecordBuffer& other) const {
    // Day decides first, then time; equal stamps are not later.
    return iDay() > other.iDay() || (iDay() == other.iDay() && iTime() > other.iTime());
}

MFWorkFileReader::MFWorkFileReader(const MFGeneration& generation) : gen(generation) {}

void MFWorkFileReader::vSetFolder(const char* text) {
    folder[0] = '\0';
    folderUsable = false;
    // A null text, or one with no terminator within FOLDER_SIZE, leaves the folder empty and
    // unusable, so iOpen fails.
    if (text == nullptr || strnlen(text, FOLDER_SIZE) >= FOLDER_SIZE) return;
    std::strcpy(folder, text);
    folderUsable = CMFWorkFiles::bUsableFolder(folder);
}

int MFWorkFileReader::iFileOf(int type) const {
    // Negative types, types the generation refuses and COO-overflow records, which have no file,
    // map to 0.
    if (type < 0 || !bDecodesType(gen, static_cast<uint32_t>(type)) || type == static_cast<int>(COO_OVERFLOW))
        return 0;
    switch (type) {
        case SERIALIZATION: return mflayout::SERIALIZATION_FILE;
        case FIRMWARE_VERSION: return mflayout::FIRMWARE_VERSION_FILE;
        case MFD_READING: return mflayout::MFD_READING_FILE;
        case INTERVENTION_EXIT: return mflayout::INTERVENTION_EXIT_FILE;
        case FISCALIZATION: return mflayout::FISCALIZATION_FILE;
        case Z_REDUCTION: return mflayout::Z_REDUCTION_FILE;
        case GT: return mflayout::GT_FILE;
        case CURRENCY_SYMBOL: return mflayout::CURRENCY_SYMBOL_FILE;
        case MFD_SERIAL: return mflayout::MFD_SERIAL_FILE;
        case NEW_FISCAL_MEMORY: return mflayout::NEW_FISCAL_MEMORY_FILE;
        case CONFIGURATION: return mflayout::CONFIGURATION_FILE;
        case MUNICIPAL: return mflayout::MUNICIPAL_FILE;
        default: return 0;
    }
}

size_t MFWorkFileReader::uRecordSize(int file) const {
    // Indexed by file number minus one; the intervention slot holds 0 and is answered from the
    // generation instead.
    static constexpr size_t SIZES[FILES] = {SERIALIZATION_SIZE, FIRMWARE_VERSION_SIZE, MFD_READING_SIZE, 0,
                                            FISCALIZATION_SIZE, Z_REDUCTION_SIZE,      GT_SIZE,
                                            CURRENCY_SYMBOL_SIZE, MFD_SERIAL_SIZE,     NEW_FISCAL_MEMORY_SIZE,
                                            CFD_COUNT_SIZE,       CONFIGURATION_SIZE,  MUNICIPAL_SIZE};
    if (file == mflayout::INTERVENTION_EXIT_FILE) return gen.uInterventionRecord;
    return SIZES[file - 1];
}

int MFWorkFileReader::iOpen() {
    // Closing first resets the counts and cursors left from any earlier open.
    vClose();
    if (!folderUsable) return 1;
    char path[CMFWorkFiles::PATH_SIZE];
    for (int number = 1; number <= gen.iWorkFiles; ++number) {
        CMFInputFile& file = files[static_cast<size_t>(number - 1)];
        CMFWorkFiles::vPath(folder, number, path);
        // Generation III needs only the serialization file; for I/II every work file must open.
        const bool required = number == mflayout::SERIALIZATION_FILE || !gen.bThird;
        if (!file.bOpen(path) && required) {
            vClose();
            return 1;
        }
        // The CFD-count file holds a single value read by iCFDCount, so it gets no record count.
        if (number != mflayout::CFD_COUNT_FILE)
            counts[static_cast<size_t>(number - 1)] = static_cast<int32_t>(file.ullSize() / uRecordSize(number));
    }
    return 0;
}

void MFWorkFileReader::vClose() {
    for (CMFInputFile& file : files) file.vClose();
    counts.fill(0);
    cursors.fill(0);
}

void MFWorkFileReader::vRemove() const {
    CMFWorkFiles::vRemoveNames(folder, gen.iWorkFiles, MFFileIdentity{});
}

int MFWorkFileReader::iCount(int type) const {
    const int file = iFileOf(type);
    return file == 0 ? 0 : counts[static_cast<size_t>(file - 1)];
}

bool MFWorkFileReader::bRead(int type, int index, MFRecordBuffer& record) const {
    const int file = iFileOf(type);
    // The read goes into a local buffer, so the caller's record is untouched when it fails.
    if (file == 0 || index < 0 || index >= counts[static_cast<size_t>(file - 1)]) return false;
    const size_t size = uRecordSize(file);
    MFRecordBuffer read;
    if (!files[static_cast<size_t>(file - 1)].bReadAt(static_cast<uint64_t>(index) * size, read.bytes, size))
        return false;
    record = read;
    return true;
}

int MFWorkFileReader::bGetRegister(int type, int mode, void* buffer) {
    const int file = iFileOf(type);
    if (file == 0 || buffer == nullptr) return 1;
    int32_t& cursor = cursors[static_cast<size_t>(file - 1)];
    const int32_t count = counts[static_cast<size_t>(file - 1)];
    // PREVIOUS moves the cursor only for fiscalizations and Z reductions; for other types it
    // rereads the current record.
    const bool movesBack = type == static_cast<int>(FISCALIZATION) || type == static_cast<int>(Z_REDUCTION);
    switch (mode) {
        case FIRST: cursor = 0; break;
        // On an empty file LAST sets the cursor to -1, and the read below fails.
        case LAST: cursor = count - 1; break;
        // NEXT stops at count, e.g. with 3 records and the cursor at 2 it moves to 3, the read
        // fails and 1 is returned, and later NEXTs stay there.
        case NEXT: cursor = cursor < count ? cursor + 1 : count; break;
        case PREVIOUS:
            if (movesBack) cursor = cursor >= 0 ? cursor - 1 : -1;
            break;
        default: return 1;
    }
    MFRecordBuffer record;
    if (!bRead(type, cursor, record)) return 1;
    // The caller's buffer must hold the full record size of the type's file.
    std::memcpy(buffer, record.bytes, uRecordSize(file));
    return 0;
}

int MFWorkFileReader::iCFDCount() const {
    uint8_t bytes[CFD_COUNT_SIZE];
    const CMFInputFile& file = files[static_cast<size_t>(mflayout::CFD_COUNT_FILE - 1)];
    // A missing or short CFD-count file reads as 0.
    return file.bReadAt(0, bytes, sizeof bytes) ? journal::iGetI32(bytes) : 0;
}
