// Records of the first-generation journal: the record writer, which packs
// field values by the current template (prefix, shared-part reference or
// repeat map, record-part fields) and sends them as transaction records, and
// the decoding that gives a record's fields back at their full widths,
// taking repeated fields from the repeat copies and shared fields from the
// string store.
#include <algorithm>
#include <cstring>

#include "board1/bios_H1.h"

using namespace board1;

// One field of a decoded record: where its value lies and how many of its
// bytes count (a text up to and including its NUL).
struct CZavroBiosHI::tFieldValue {
    const uint8_t* pchSource = nullptr;
    uint16_t uiBytes = 0;
    uint8_t uchWidth = 0;
};

namespace {

bool shared_field(uint8_t fieldType) { return fieldType <= FIELD_TYPE_SHARED_MAX; }

bool text_field(uint8_t fieldType) { return fieldType == 0 || fieldType == 3 || fieldType == 5; }

// A text's bytes up to and including its NUL, or its whole width; 0 when
// it would run past the bytes available.
uint16_t text_bytes(const uint8_t* text, uint8_t width, uint32_t available) {
    const uint32_t scan = std::min<uint32_t>(width, available);
    const void* nul = std::memchr(text, 0, scan);
    if (nul != nullptr) return static_cast<uint16_t>(static_cast<const uint8_t*>(nul) - text + 1);
    return width <= available ? width : 0;
}

uint16_t value_bytes(const uint8_t* value, uint8_t fieldType, uint8_t width, uint32_t available) {
    if (text_field(fieldType)) return text_bytes(value, width, available);
    return width <= available ? width : 0;
}

}  // namespace

// ---- The record writer ----

// The values (each at its field's full width) of the current template into
// the record (types 5, 6, 7) and the shared part (types 0..4); false when
// either would outgrow its buffer.
bool CZavroBiosHI::pack_fields(const uint8_t* tmpl, const uint8_t* values, uint16_t& length, uint16_t& shared) {
    const uint8_t count = tmpl[TEMPLATE_COUNT];
    if (count > FIELDS_MAX) return false;
    for (uint16_t f = 0; f < count; ++f) {
        const uint8_t* field = tmpl + TEMPLATE_FIELDS + DESCRIPTOR_SIZE * f;
        const uint8_t fieldType = field[0];
        const uint8_t width = field[DESCRIPTOR_WIDTH];
        const uint8_t* value = values;
        values += width;
        if (fieldType > FIELD_TYPE_STORED_MAX) continue;
        const bool inShared = shared_field(fieldType);
        uint16_t& at = inShared ? shared : length;
        uint8_t* into = inShared ? aSharedBuffer : aRecordBuffer;
        const uint16_t room = inShared ? SHARED_PART_MAX : WRITER_RECORD_MAX;
        const uint16_t text =
            text_field(fieldType) ? static_cast<uint16_t>(strnlen(reinterpret_cast<const char*>(value), width)) : width;
        const uint16_t stored = static_cast<uint16_t>(text + (text < width ? 1 : 0));
        if (at + stored > room) return false;
        std::memcpy(into + at, value, text);
        if (text < width) into[at + text] = 0;
        at = static_cast<uint16_t>(at + stored);
    }
    return true;
}

// The shared part goes to the string store; the record's reference names
// where it lies.
uint8_t CZavroBiosHI::store_shared_part(uint16_t shared, uint8_t* reference) {
    const uint8_t stored = search_str_add_new(aSharedBuffer, static_cast<uint8_t>(shared));
    if (stored != 0) {
        if (uchJournalFull != 0) return 2;
        return link_errors() != 0 ? static_cast<uint8_t>(LINK_ERROR_RESULT | link_errors()) : stored;
    }
    reference[0] = static_cast<uint8_t>(uiStringPosition);
    reference[1] = static_cast<uint8_t>(uiHeadSector);
    reference[2] = static_cast<uint8_t>(((uiHeadSector >> 8) & 0x7F) | ((uiStringPosition >> 8) << 7));
    return 0;
}

// The write mode from the document's running byte count and its count of
// opening records; 0 when more than 200 openings came without a closing record.
uint8_t CZavroBiosHI::choose_write_mode(uint8_t type, uint16_t length, bool last) {
    if (last) {
        uiDocumentRunning = 0;
        uchOpenings = 0;
        if (type == ttype::OPENING) uiReceiptRunning = 0;
        return writemode::RECEIPT_ENDS;
    }
    if (type == ttype::OPENING) {
        ++uchOpenings;
        if (uchOpenings > OPENINGS_WITHOUT_CLOSE_MAX) return writemode::NONE;
        uiDocumentRunning = length;
        return writemode::RECEIPT_STARTS;
    }
    uiDocumentRunning = static_cast<uint16_t>(uiDocumentRunning + length);
    if (uiDocumentRunning <= RECEIPT_RUNNING_MAX) return writemode::RECEIPT_GOES_ON;
    uiDocumentRunning = 0;
    uchOpenings = 0;
    return writemode::RECEIPT_ENDS;
}

uint8_t CZavroBiosHI::sub_compress_data_structure(const uint8_t* values, uint8_t last) {
    const uint8_t status = check_EJ();
    if (status != 0) return status;
    if (uchJournalFull != 0) return 2;
    if (stCurrent.uchKind == 0 || stCurrent.pchBytes == nullptr) return 1;
    const uint8_t type = type_of_kind(stCurrent.uchKind);
    uint8_t* tmpl = stCurrent.pchBytes;
    if (type == ttype::INSIDE && stCurrent.uiOrdinal == 0) return 2;
    stWalk.uchDirection = direction::NOT_PLACED;
    uint16_t length = put_prefix(type, stCurrent.uiOrdinal, aRecordBuffer);
    if (length == 0) return 2;
    const uint16_t reference = length;
    if (type == ttype::ITEM)
        length = static_cast<uint16_t>(length + SHARED_REFERENCE);
    else
        aRecordBuffer[length++] = 0;
    // The writer clears bit 0 of the first field's flags in the cached
    // template itself (its copy on the card keeps it): while that slot stays,
    // registering the unchanged template answers 4 (same id, other fields)
    // and the walk reads the first field with the changed flags.
    if (type == ttype::OPENING) tmpl[TEMPLATE_FIELDS + DESCRIPTOR_FLAGS] &= static_cast<uint8_t>(~1);
    uint16_t shared = 0;
    if (!pack_fields(tmpl, values, length, shared)) return 4;
    if (type == ttype::ITEM) {
        const uint8_t stored = store_shared_part(shared, aRecordBuffer + reference);
        if (stored != 0) return stored;
    }
    const uint8_t mode = choose_write_mode(type, length, last != 0);
    if (mode == writemode::NONE) return 5;
    const uint8_t sent = sending_data_to_EJ(aRecordBuffer, length, 0, mode);
    if (mode == writemode::RECEIPT_ENDS) uiReceiptRunning = 0;
    bOlderValid = false;
    if (last != 0 && type != ttype::ITEM && uiBlockCount > BLOCKS_BEFORE_INDEX_UPDATE) updating_block_data_index();
    return sent != 0 && link_errors() != 0 ? static_cast<uint8_t>(sent | link_errors()) : sent;
}

// ---- Decoding ----

// The fields of the record at the walk's place, by the current template.
// Answers 0, 1 (shared part missing) or 2 (shared part not readable): the
// record's length is then known. damaged is set when the record itself runs
// past the receipt or cannot be read by its template (answer 2).
uint8_t CZavroBiosHI::decode_record(tFieldValue* fields, uint16_t& length, bool& damaged) {
    damaged = true;
    const uint8_t* tmpl = stCurrent.pchBytes;
    const uint8_t type = type_of_kind(stCurrent.uchKind);
    if (tmpl == nullptr || type == ttype::NONE || stWalk.uiBytesLeft == 0) return 2;
    const uint8_t count = tmpl[TEMPLATE_COUNT];
    const uint8_t* record = aBlockBuffer + stWalk.uiRecord;
    const uint32_t left = stWalk.uiBytesLeft;
    uint32_t at = prefix_length(record[0]);
    uint8_t map = 0;
    uint8_t sharedResult = 0;
    uint16_t sharedLength = 0;
    if (count == 0 || count > FIELDS_MAX || at + (type == ttype::ITEM ? SHARED_REFERENCE : REPEAT_MAP) > left) return 2;
    if (type == ttype::ITEM) {
        sharedResult = read_shared_part(record + at, aSharedBuffer, sharedLength);
        at += SHARED_REFERENCE;
    } else {
        map = record[at++];
    }
    uint8_t* copy = type == ttype::OPENING ? aRepeat[0] : type == ttype::CLOSING ? aRepeat[1] : nullptr;
    uint8_t repeated = 0;
    uint32_t copyAt = 0;
    uint32_t sharedAt = 0;
    for (uint16_t f = 0; f < count; ++f) {
        const uint8_t* field = tmpl + TEMPLATE_FIELDS + DESCRIPTOR_SIZE * f;
        const uint8_t fieldType = field[0];
        const uint8_t width = field[DESCRIPTOR_WIDTH];
        tFieldValue& value = fields[f];
        value = tFieldValue{};
        value.uchWidth = width;
        const bool repeats = copy != nullptr && field[DESCRIPTOR_FLAGS] != 0 && repeated < REPEATABLE_FIELDS &&
                             f < REPEATABLE_FIELDS && (map & (1u << f)) != 0 && copyAt + width <= REPEAT_COPY_SIZE;
        if (repeats) {
            value.pchSource = copy + copyAt;
            value.uiBytes = fieldType == 5 ? text_bytes(value.pchSource, width, width) : width;
            ++repeated;
        } else if (fieldType > FIELD_TYPE_STORED_MAX) {
            return 2;
        } else if (shared_field(fieldType)) {
            if (sharedResult == 0) {
                value.pchSource = aSharedBuffer + sharedAt;
                value.uiBytes = value_bytes(value.pchSource, fieldType, width, sharedLength - sharedAt);
                if (value.uiBytes == 0) sharedResult = 2;
                sharedAt += value.uiBytes;
            }
        } else {
            value.pchSource = record + at;
            value.uiBytes = value_bytes(value.pchSource, fieldType, width, left - at);
            if (value.uiBytes == 0) return 2;
            at += value.uiBytes;
        }
        copyAt += width;
    }
    damaged = false;
    length = static_cast<uint16_t>(at);
    return sharedResult;
}

// The decoded values of an opening or closing record become its type's repeat copy.
void CZavroBiosHI::keep_repeat_copy(const tFieldValue* fields) {
    const uint8_t type = type_of_kind(stCurrent.uchKind);
    if (type != ttype::OPENING && type != ttype::CLOSING) return;
    const uint8_t which = type == ttype::OPENING ? 0 : 1;
    uint8_t* copy = aRepeat[which];
    uint32_t at = 0;
    for (uint16_t f = 0; f < stCurrent.pchBytes[TEMPLATE_COUNT]; ++f) {
        const tFieldValue& value = fields[f];
        if (at + value.uchWidth > REPEAT_COPY_SIZE) break;
        if (value.pchSource != nullptr) std::memmove(copy + at, value.pchSource, value.uiBytes);
        at += value.uchWidth;
    }
    aRepeatFilled[which] = true;
}

// Fields laid out at their full widths: every byte takes one unit of the
// size, and after a text the rest of its width must fit too, except after
// the last field. False when the size does not cover them.
bool CZavroBiosHI::write_fields(const tFieldValue* fields, uint8_t* out, uint16_t size) const {
    const uint16_t count = stCurrent.pchBytes[TEMPLATE_COUNT];
    uint32_t remaining = size;
    for (uint16_t f = 0; f < count; ++f) {
        const uint32_t taken = f + 1 == count ? fields[f].uiBytes : fields[f].uchWidth;
        if (remaining < fields[f].uiBytes || remaining < taken) return false;
        remaining -= taken;
    }
    uint32_t at = 0;
    for (uint16_t f = 0; f < count; ++f) {
        std::memcpy(out + at, fields[f].pchSource, fields[f].uiBytes);
        at += fields[f].uchWidth;
    }
    return true;
}

// The record at the walk's place, decoded and taken: into the caller's
// buffer when one is given (size checked first: 3 leaves the walk where it
// was), into the repeat copy of its type, and the walk moves past it (to the
// next newer receipt after the last record or a damaged one).
uint8_t CZavroBiosHI::take_record(uint8_t* out, uint16_t size, bool moveOn) {
    const uint8_t status = check_EJ();
    if (status != 0) return status;
    if (stWalk.uchStatus != walkstatus::ON_RECEIPT || stWalk.uchPositioned != 1) return 2;
    tFieldValue fields[FIELDS_MAX];
    uint16_t length = 0;
    bool damaged = false;
    uint8_t result = decode_record(fields, length, damaged);
    if (damaged) {
        if (moveOn) move_to_newer_receipt();
        return link_errors() != 0 ? static_cast<uint8_t>(LINK_ERROR_RESULT | link_errors()) : 2;
    }
    if (result == 0) {
        if (out != nullptr && !write_fields(fields, out, size)) return 3;
        keep_repeat_copy(fields);
    } else if (link_errors() != 0) {
        result = static_cast<uint8_t>(LINK_ERROR_RESULT | link_errors());
    }
    stWalk.uiRecord = static_cast<uint16_t>(stWalk.uiRecord + length);
    stWalk.uiBytesLeft = static_cast<uint16_t>(stWalk.uiBytesLeft - length);
    stWalk.uchTaken = 1;
    if (stWalk.uiBytesLeft == 0 && moveOn) move_to_newer_receipt();
    return result;
}

uint8_t CZavroBiosHI::sub_retrieve_next_record(uint8_t* buffer, uint16_t size) {
    if (buffer == nullptr) return 3;
    return take_record(buffer, size, true);
}

uint8_t CZavroBiosHI::sub_goto_next_record() { return take_record(nullptr, 0, true); }

uint8_t CZavroBiosHI::mini_retrieve_next_record() { return take_record(nullptr, 0, false); }
