// Counting and reading the fields of a stored printer reply.
#include "link/ReplyFields.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "link/checksum.h"
#include "link/serial_l.h"

namespace {

// Fields 1 to 5 hold the status words and the return code; the command's data
// starts at field 6.
constexpr int LAST_STATUS_FIELD = 5;

enum class FieldRead { FirstByte, WordOrNumber, Number, Text, Invalid };

FieldRead eFieldReadOf(int kind) {
    switch (kind) {
        case FIELD_KIND_BYTE_0:
        case FIELD_KIND_BYTE_1: return FieldRead::FirstByte;
        case FIELD_KIND_WORD_2:
        case FIELD_KIND_WORD_3: return FieldRead::WordOrNumber;
        case FIELD_KIND_NUMBER_4:
        case FIELD_KIND_NUMBER_5:
        case FIELD_KIND_NUMBER_6:
        case FIELD_KIND_NUMBER_7: return FieldRead::Number;
        case FIELD_KIND_TEXT_8: return FieldRead::Text;
        default: return FieldRead::Invalid;
    }
}

// One field without its escapes; never longer than a reply can be.
struct Field {
    unsigned char bytes[SERIAL_BUFFER_SIZE];
    int length = 0;
};

// The bytes that end a field or open an escape pair.
bool bIsMarkByte(unsigned char b) { return b == wire::FS || b == wire::ETX || b == wire::ESC; }

// The position of the first mark byte from i on, or length.
int iNextMark(const unsigned char* reply, int length, int i) {
    while (i < length && !bIsMarkByte(reply[i])) ++i;
    return i;
}

// Collects field `index` (1 on) without its escapes into out; false when the
// reply ends before the field closes. An ESC opens an escape pair whose second
// byte is data. The runs of plain bytes between marks are skipped, or copied
// for the field wanted, whole.
bool bFindField(const unsigned char* reply, int length, int index, Field& out) {
    int field = 1;
    out.length = 0;
    for (int i = 1; i < length;) {
        const int mark = iNextMark(reply, length, i);
        if (field == index) {
            const int room = SERIAL_BUFFER_SIZE - 1 - out.length;
            const int run = std::min(mark - i, room);
            std::memcpy(out.bytes + out.length, reply + i, static_cast<size_t>(run));
            out.length += run;
        }
        if (mark >= length) break;
        const unsigned char b = reply[mark];
        if (b == wire::ESC) {
            // The escaped byte is data, whatever it is.
            if (mark + 1 < length && field == index && out.length < SERIAL_BUFFER_SIZE - 1)
                out.bytes[out.length++] = reply[mark + 1];
            i = mark + 2;
            continue;
        }
        if (field == index) return true;
        if (b == wire::ETX) break;
        ++field;
        i = mark + 1;
    }
    out.length = 0;
    return false;
}

// Stores of one reply field by kind; each stores the reported length.
int iStoreFirstByte(const Field& field, unsigned char* dest, int* length) {
    dest[0] = field.length > 0 ? field.bytes[0] : 0;
    *length = 1;
    return SERIAL_SUCCESS;
}

int iStoreWord(const Field& field, unsigned char* dest, int* length) {
    const uint16_t word = static_cast<uint16_t>(((field.length > 0 ? field.bytes[0] : 0) << 8) |
                                                (field.length > 1 ? field.bytes[1] : 0));
    std::memcpy(dest, &word, sizeof word);
    *length = 2;
    return SERIAL_SUCCESS;
}

// The field's decimal digits as a 32-bit number; a non-digit stores 0 and
// reports length 0 with 13.
int iStoreNumber(const Field& field, int reported, unsigned char* dest, int* length) {
    int value = 0;
    const int code = iField_Numeric_Value(field.bytes, field.length, &value);
    const int32_t stored = code == SERIAL_SUCCESS ? value : 0;
    std::memcpy(dest, &stored, sizeof stored);
    *length = code == SERIAL_SUCCESS ? reported : 0;
    return code;
}

int iStoreText(const Field& field, unsigned char* dest, int* length) {
    std::memcpy(dest, field.bytes, static_cast<size_t>(field.length));
    dest[field.length] = 0;
    *length = field.length;
    return SERIAL_SUCCESS;
}

}  // namespace

int iReplyFieldCount(const unsigned char* reply, int length) {
    int fields = 0;
    int escRun = 0;
    for (int i = 0; i < length; ++i) {
        const unsigned char b = reply[i];
        if ((b == wire::FS || b == wire::ETX) && escRun % 2 == 0) ++fields;
        escRun = b == wire::ESC ? escRun + 1 : 0;
    }
    return fields;
}

int iReadReplyField(const unsigned char* reply, int length, void* destination, int* fieldLength, int index,
                    int kind) {
    // No accepted reply (none yet, or the last send failed): no field exists.
    if (length <= 0 || index < 0) {
        *fieldLength = 0;
        return SERIAL_BAD_FIELD_INDEX;
    }
    unsigned char* dest = static_cast<unsigned char*>(destination);
    if (index == 0) {
        if (kind == FIELD_KIND_BYTE_0 || kind == FIELD_KIND_TEXT_8) {
            dest[0] = reply[0];  // the sequence byte alone, no zero byte
            *fieldLength = 1;
            return SERIAL_SUCCESS;
        }
        index = 1;
    }

    // The field is looked for first; only a field not found needs the count
    // of the reply's fields, which tells an index past them from a field
    // that does not close. Each read thus walks the reply once.
    Field field;
    if (!bFindField(reply, length, index, field)) {
        *fieldLength = 0;
        if (index > iReplyFieldCount(reply, length)) return SERIAL_BAD_FIELD_INDEX;
        if (kind == FIELD_KIND_TEXT_8) dest[0] = 0;
        return SERIAL_FIELD_ABSENT;
    }
    switch (eFieldReadOf(kind)) {
        case FieldRead::FirstByte: return iStoreFirstByte(field, dest, fieldLength);
        case FieldRead::WordOrNumber:
            if (index <= LAST_STATUS_FIELD) return iStoreWord(field, dest, fieldLength);
            return iStoreNumber(field, 2, dest, fieldLength);
        case FieldRead::Number: return iStoreNumber(field, 4, dest, fieldLength);
        case FieldRead::Text: return iStoreText(field, dest, fieldLength);
        case FieldRead::Invalid: break;
    }
    *fieldLength = 0;
    return SERIAL_BAD_FIELD_KIND;
}
