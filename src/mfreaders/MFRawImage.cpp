// Reading the directory and the record data of a raw MF image.
#include "mfreaders/MFRawImage.h"

#include "mfreaders/MFInputFile.h"
#include "writers/JournalLayout.h"

namespace {

constexpr uint32_t RAW_MARK_ERASED = 0xFFFFFFFF;
constexpr uint32_t RAW_MARK_BYTES = 0x08040201;

constexpr size_t TIME_AT = 4;
constexpr size_t DATE_AT = 8;
constexpr size_t LOCATION_AT = 12;
constexpr size_t FLAGS_LOW = 6;   // flags of bytes 4, 5, 8 and 9
constexpr size_t FLAGS_HIGH = 7;  // flags of bytes 12 to 15

// Each data gap: its size, and the offsets from which data moves past it.
constexpr uint64_t GAP = 16;
constexpr uint64_t GAP_AFTER[] = {174752, 349520, 524272};

constexpr uint8_t ESCAPE = 0xFE;
constexpr uint8_t ESCAPED_FF = 0xFE;
constexpr uint8_t ESCAPED_FE = 0xFD;

// Sets to 0xFF the four entry bytes whose flags (bits 7 to 4 of the flag
// byte, in the order of the bytes) are set.
void vRestoreFF(STFAT_STRUCTURE_III& entry, uint8_t flags, const size_t (&bytes)[4]) {
    for (int i = 0; i < 4; ++i)
        if (flags & (0x80 >> i)) entry.bytes[bytes[i]] = 0xFF;
}

}  // namespace

uint32_t STFAT_STRUCTURE_III::uTime() const { return journal::uGetU32(bytes + TIME_AT); }

uint16_t STFAT_STRUCTURE_III::uDate() const {
    return static_cast<uint16_t>(bytes[DATE_AT] | (bytes[DATE_AT + 1] << 8));
}

uint32_t STFAT_STRUCTURE_III::uDataAddress() const { return journal::uGetU32(bytes + LOCATION_AT) & 0x7FFFF; }

uint32_t STFAT_STRUCTURE_III::uDataLength() const { return journal::uGetU32(bytes + LOCATION_AT) >> 20; }

bool bIsRawImageStart(const uint8_t* first4) {
    const uint32_t mark = journal::uGetU32(first4);
    return mark == RAW_MARK_ERASED || mark == RAW_MARK_BYTES;
}

void vDecodeEntry(STFAT_STRUCTURE_III& entry) {
    if (entry.uchForm() != mfraw::ESCAPED_FORM) return;
    const uint8_t low = entry.bytes[FLAGS_LOW] & 0xF0;
    const uint8_t high = entry.bytes[FLAGS_HIGH] & 0xF0;
    entry.bytes[FLAGS_LOW] &= 0x0F;
    entry.bytes[FLAGS_HIGH] &= 0x0F;
    vRestoreFF(entry, low, {TIME_AT, TIME_AT + 1, DATE_AT, DATE_AT + 1});
    vRestoreFF(entry, high, {LOCATION_AT, LOCATION_AT + 1, LOCATION_AT + 2, LOCATION_AT + 3});
}

uint64_t ullDataOffset(uint32_t address) {
    uint64_t offset = address + GAP;
    for (uint64_t gapStart : GAP_AFTER)
        if (offset >= gapStart) offset += GAP;
    return offset;
}

void vCheckFFOnData(char* data, int* length, const STFAT_STRUCTURE_III& entry) {
    if (entry.uchForm() != mfraw::ESCAPED_FORM) return;
    const int n = *length;
    int out = 0;
    for (int in = 0; in < n; ++out) {
        const uint8_t byte = static_cast<uint8_t>(data[in]);
        const uint8_t next = in + 1 < n ? static_cast<uint8_t>(data[in + 1]) : 0;
        if (byte == ESCAPE && in + 1 < n && (next == ESCAPED_FF || next == ESCAPED_FE)) {
            data[out] = static_cast<char>(next == ESCAPED_FF ? 0xFF : 0xFE);
            in += 2;
        } else {
            data[out] = static_cast<char>(byte);
            in += 1;
        }
    }
    *length = out;
}

bool bReadRawImage(CMFInputFile& file, const MFGeneration& generation, CMFTempRecords& records) {
    // An image that ends before an entry has no more entries.
    const bool directory = file.bSkip(mfraw::DIRECTORY_START);
    STFAT_STRUCTURE_III entry;
    char data[mfraw::MAX_Z_REDUCTION_DATA];
    while (directory && file.uRead(entry.bytes, sizeof entry.bytes) == sizeof entry.bytes &&
           entry.uchType() != mfraw::END_OF_DIRECTORY) {
        vDecodeEntry(entry);
        const uint32_t type = entry.uchType();
        if (!bDecodesType(generation, type)) continue;
        const size_t limit = type == mfrecord::Z_REDUCTION ? mfraw::MAX_Z_REDUCTION_DATA : mfraw::MAX_OTHER_DATA;
        int length = static_cast<int>(entry.uDataLength());
        if (static_cast<size_t>(length) > limit ||
            !file.bReadAt(ullDataOffset(entry.uDataAddress()), data, static_cast<size_t>(length)))
            return false;
        // The threshold's bytes are taken as they are stored.
        if (type != mfrecord::COO_OVERFLOW) vCheckFFOnData(data, &length, entry);
        records.vDispatch(type, MFPayload{reinterpret_cast<const uint8_t*>(data), static_cast<size_t>(length)},
                          entry.uDate(), entry.uTime());
        if (records.bFailed()) return false;
    }
    if (generation.bThird) records.vSaveCFDCount();
    return !records.bFailed();
}
