// Reading the serial number out of fiscal-memory files.
#include "mfreaders/MFSerialNumber.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "mfreaders/MFInputFile.h"
#include "mfreaders/MFRawImage.h"
#include "mfreaders/MFRecordStream.h"
#include "writers/JournalLayout.h"

namespace {

constexpr size_t TYPE_BYTES = 4;
constexpr size_t FRAME_REST = 10;  // date, time and payload length
constexpr char END_TAG[TYPE_BYTES] = {'Z', 'A', 'M', 'M'};
// Offsets in a serialization's payload (and a raw image's entry data).
constexpr size_t SERIAL_AT = 119;
constexpr size_t MODEL_AT = 141;

// The text at the offset of the bytes, up to its terminator or the end of
// the bytes, at most max characters, into out (max + 1 bytes).
void vTextAt(const uint8_t* bytes, size_t size, size_t at, size_t max, char* out) {
    size_t n = 0;
    for (; at + n < size && n < max && bytes[at + n] != 0; ++n) out[n] = static_cast<char>(bytes[at + n]);
    out[n] = '\0';
}

// The serial number of a serialization's bytes, right-aligned in 20 characters.
void vPutSerial(const uint8_t* bytes, size_t size, char* serial) {
    char text[MF_SERIAL_CHARACTERS + 1];
    vTextAt(bytes, size, SERIAL_AT, MF_SERIAL_CHARACTERS, text);
    std::snprintf(serial, MF_SERIAL_CHARACTERS + 1, "%20.20s", text);
}

// The first serialization record of a record stream read from its first
// byte: a payload longer than a record may have is passed over by its
// length; a negative length, a record cut short or the end tag ends the search.
int iStreamSerialNumber(CMFInputFile& file, char* serial) {
    uint8_t payload[mfstream::MAX_PAYLOAD];
    uint8_t type[TYPE_BYTES];
    uint8_t rest[FRAME_REST];
    while (file.uRead(type, sizeof type) == sizeof type && std::memcmp(type, END_TAG, sizeof type) != 0) {
        if (file.uRead(rest, sizeof rest) < sizeof rest) return 1;
        const int length = static_cast<int16_t>(rest[8] | (rest[9] << 8));
        if (length < 0) return 1;
        const size_t n = static_cast<size_t>(length);
        if (journal::uGetU32(type) == mfrecord::SERIALIZATION && length <= mfstream::MAX_PAYLOAD) {
            if (file.uRead(payload, n) < n) return 1;
            vPutSerial(payload, n, serial);
            return 0;
        }
        if (!file.bSkip(n)) return 1;
    }
    return 1;
}

}  // namespace

int iIsDumpMFfile(const char* path, bool* isRaw) {
    CMFInputFile file;
    if (isRaw == nullptr || !file.bOpen(path)) return 1;
    uint8_t first[TYPE_BYTES];
    *isRaw = file.bReadAt(0, first, sizeof first) && bIsRawImageStart(first);
    return 0;
}

int iGetECFSerialNumberFromDumpMFFile(const char* path, char* serial, char* model) {
    CMFInputFile file;
    if (serial == nullptr || model == nullptr || !file.bOpen(path) || !file.bSkip(mfraw::DIRECTORY_START)) return 1;
    STFAT_STRUCTURE entry;
    while (file.uRead(entry.bytes, sizeof entry.bytes) == sizeof entry.bytes &&
           entry.uchType() != mfraw::END_OF_DIRECTORY) {
        vDecodeEntry(entry);
        if (entry.uchType() != mfrecord::SERIALIZATION) continue;
        char data[mfraw::MAX_OTHER_DATA] = {};
        int length = static_cast<int>(entry.uDataLength());
        if (static_cast<size_t>(length) > sizeof data ||
            !file.bReadAt(ullDataOffset(entry.uDataAddress()), data, static_cast<size_t>(length)))
            return 1;
        vCheckFFOnData(data, &length, entry);
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(data);
        vPutSerial(bytes, static_cast<size_t>(length), serial);
        vTextAt(bytes, static_cast<size_t>(length), MODEL_AT, MF_MODEL_CHARACTERS, model);
        return 0;
    }
    return 1;
}

int iGetMFFileSerialNumber(const char* path, char* serial, char* model) {
    bool raw = false;
    if (serial == nullptr || iIsDumpMFfile(path, &raw) != 0) return 1;
    if (raw) return iGetECFSerialNumberFromDumpMFFile(path, serial, model);
    CMFInputFile file;
    if (!file.bOpen(path)) return 1;
    return iStreamSerialNumber(file, serial);
}
