// The record walk over the receipts of the transaction area: older and
// newer receipts into the block buffer, the resets to the newest and the
// oldest document, the next-record query, the backward scan, and the
// rebuild that gives repeated fields their values when the walk is placed on
// a document.
#include <cstring>

#include "board1/bios_H1.h"

using namespace board1;

// ---- The receipt in the block buffer ----

bool CZavroBiosHI::receipt_opens_document() const {
    if (stWalk.uiReceiptLength == 0) return false;
    uint16_t ordinal = 0;
    uint8_t type = ttype::NONE;
    get_template_num_type(ordinal, type, aBlockBuffer);
    return type == ttype::OPENING;
}

// The repeat map of the receipt's first record (0 when the receipt ends first).
uint8_t CZavroBiosHI::opening_repeat_map() const {
    const uint16_t at = prefix_length(aBlockBuffer[0]);
    return at < stWalk.uiReceiptLength ? aBlockBuffer[at] : 0;
}

// ---- Older and newer receipts ----

uint16_t CZavroBiosHI::receipt_data_adjust() {
    uint16_t length = 0;
    if (stWalk.llPlace < 0 || !read_trailer(stWalk.llPlace, length)) return 0;
    return length;
}

// The receipt before the current one; 0 when there is none (the walk stood
// on the oldest receipt: the note stays) or it cannot be read.
uint16_t CZavroBiosHI::get_older_receipt() {
    if (receipt_opens_document()) {
        stWalk.llSaved = stWalk.llPlace;
        stWalk.uchTaken = 0;
    }
    stWalk.uiNewerCount = 0;
    if (stWalk.llPlace < 0) return 0;
    stWalk.uchOldestNote = 0;
    const uint16_t length = receipt_data_adjust();
    if (length == 0 || !load_receipt(stWalk.llPlace, length)) return 0;
    if (stWalk.llPlace == FIRST_PLACE && stWalk.uchSearching == 0) {
        stWalk.uchOldestNote = 1;
        stWalk.uiOldestLength = length;
    }
    return length;
}

uint8_t CZavroBiosHI::load_data_into_buf(uint16_t& last) { return read_ahead(stWalk.llEnd, last); }

uint16_t CZavroBiosHI::get_newer_receipt() {
    if (stWalk.uchDirection == direction::NOT_PLACED || stWalk.uchDirection == direction::NEWEST) return 0;
    if (stWalk.uiNewerCount == 0) {
        uint16_t last = 0;
        if (load_data_into_buf(last) != 0) return 0;
        const uint16_t entries = make_trans_index(last);
        if (entries == 0) return 0;
        stWalk.uiNewerCount = entries;
        stWalk.uchDirection = direction::NEWER;
    }
    const uint16_t length = get_this_receipt(stWalk.uiNewerCount);
    if (length == 0) return 0;
    stWalk.uchOldestNote = 0;
    if (receipt_opens_document()) {
        stWalk.llSaved = stWalk.llPlace;
        stWalk.uchTaken = 0;
    }
    return length;
}

void CZavroBiosHI::move_to_newer_receipt() {
    const uint16_t length = get_newer_receipt();
    stWalk.uiRecord = 0;
    stWalk.uiBytesLeft = length;
    stWalk.uchStatus = length != 0 ? walkstatus::ON_RECEIPT : walkstatus::END;
}

// The walk stands at the start of the receipt in the block buffer.
void CZavroBiosHI::place_walk() {
    stWalk.uchStatus = walkstatus::ON_RECEIPT;
    stWalk.uiRecord = 0;
    stWalk.uiBytesLeft = stWalk.uiReceiptLength;
    stWalk.uchPositioned = 1;
    stWalk.uchTaken = 0;
}

void CZavroBiosHI::place_on_document() {
    stWalk.llSaved = stWalk.llPlace;
    stWalk.uiNewerCount = 0;
    place_walk();
    fill_data_into_struct();
}

// From the receipt in the buffer back over receipts that do not open a
// document; false when none is left.
bool CZavroBiosHI::step_back_to_document() {
    stWalk.llReset = stWalk.llPlace;
    while (!receipt_opens_document()) {
        stWalk.uchDirection = direction::OLDER;
        stWalk.llReset = stWalk.llPlace;
        stWalk.uchResetFlag = 1;
        if (get_older_receipt() == 0) return false;
    }
    return true;
}

// ---- Resets ----

void CZavroBiosHI::sub_reset_to_last_record() {
    if (check_EJ() != 0) return;
    read_top_bottom_receipt(kind::OLDEST);
    if (read_top_bottom_receipt(kind::NEWEST) == 0 || !step_back_to_document()) {
        stWalk.uchStatus = walkstatus::END;
        return;
    }
    place_on_document();
}

void CZavroBiosHI::sub_reset_to_first_record() {
    if (check_EJ() != 0) return;
    read_top_bottom_receipt(kind::NEWEST);
    if (read_top_bottom_receipt(kind::OLDEST) == 0) {
        stWalk.uchStatus = walkstatus::END;
        return;
    }
    if (receipt_opens_document()) stWalk.llSaved = stWalk.llPlace;
    place_walk();
    fill_data_into_struct();
}

// ---- The next record ----

uint8_t CZavroBiosHI::sub_get_next_record_type(uint16_t& id, uint8_t& type) {
    const uint8_t status = check_EJ();
    if (status != 0) return status;
    if (stWalk.uchStatus == walkstatus::END) return 1;
    if (stWalk.uchPositioned != 1 || stWalk.uchDirection == direction::NOT_PLACED) return 2;
    if (stWalk.uiBytesLeft == 0) move_to_newer_receipt();
    if (stWalk.uchStatus == walkstatus::END) return 1;
    const uint8_t* record = aBlockBuffer + stWalk.uiRecord;
    uint16_t ordinal = 0;
    uint8_t recordType = ttype::NONE;
    if (prefix_length(record[0]) <= stWalk.uiBytesLeft) get_template_num_type(ordinal, recordType, record);
    uint8_t* tmpl = recordType == ttype::NONE ? nullptr : fetch_record_template(recordType, ordinal);
    if (tmpl == nullptr) {
        if (link_errors() != 0) return static_cast<uint8_t>(LINK_ERROR_RESULT | link_errors());
        // The rest of the receipt cannot be read without its template.
        move_to_newer_receipt();
        return 3;
    }
    make_current(recordType, ordinal, tmpl);
    if (recordType == ttype::OPENING) stWalk.uchTaken = 0;
    id = static_cast<uint16_t>(tmpl[0] | (tmpl[1] << 8));
    type = recordType;
    return 0;
}

uint8_t CZavroBiosHI::sub_get_next_record_template(uint8_t* buffer, uint16_t& id, uint8_t& type) {
    const tCurrentTemplate current = stCurrent;
    const uint8_t result = sub_get_next_record_type(id, type);
    if (result == 0 && buffer != nullptr) {
        const uint16_t length = static_cast<uint16_t>(TEMPLATE_FIELDS + DESCRIPTOR_SIZE * stCurrent.pchBytes[TEMPLATE_COUNT]);
        std::memcpy(buffer, stCurrent.pchBytes, length < TEMPLATE_SIZE ? length : TEMPLATE_SIZE);
    }
    stCurrent = current;
    return result;
}

// ---- Backward scan ----

uint8_t CZavroBiosHI::sub_scan_to_prev_transaction() {
    const uint8_t status = check_EJ();
    if (status != 0) return status;
    if (stWalk.uchDirection == direction::NOT_PLACED || stWalk.uchPositioned != 1) return 1;
    if (stWalk.uchTaken == 0 && stWalk.llPlace < 0) {
        stWalk.uiRecord = 0;
        return 2;
    }
    if (stWalk.uchDirection == direction::NEWEST && stWalk.uchTaken != 0) {
        if (read_top_bottom_receipt(kind::NEWEST) == 0 || !step_back_to_document()) {
            stWalk.uchStatus = walkstatus::END;
            return 2;
        }
        place_on_document();
        return 0;
    }
    if (stWalk.uchTaken != 0) {
        stWalk.llPlace = stWalk.uchResetFlag != 0 ? stWalk.llReset : stWalk.llSaved;
        stWalk.uchResetFlag = 0;
    }
    stWalk.uchDirection = direction::NEWER;
    bAreaReadFailed = false;
    for (bool first = true;; first = false) {
        if (get_older_receipt() == 0) {
            if (link_errors() != 0) return static_cast<uint8_t>(LINK_ERROR_RESULT | link_errors());
            if (bAreaReadFailed) return 1;
            if (!first) {
                stWalk.uchStatus = walkstatus::END;
                return 2;
            }
            if (stWalk.uchOldestNote != 0) {
                stWalk.uiReceiptLength = stWalk.uiOldestLength;
                stWalk.uchOldestNote = 0;
                place_walk();
            }
            return 2;
        }
        if (!first) stWalk.uchDirection = direction::OLDER;
        if (receipt_opens_document()) {
            place_on_document();
            return 0;
        }
    }
}

// ---- Rebuild of repeated fields ----

// When the walk is placed on a document whose opening record repeats fields,
// the records from the last document that repeats nothing up to this one are
// decoded into the repeat copies; then the walk stands where it stood.
uint8_t CZavroBiosHI::fill_data_into_struct() {
    if (!receipt_opens_document() || opening_repeat_map() == 0) return 0;
    const tRecordWalk placed = stWalk;
    llRebuildTarget = placed.llEnd;
    uint8_t result = find_no_dependency();
    if (result == 0) result = fill_data_until_current();
    stWalk = placed;
    stWalk.uiNewerCount = 0;
    if (!read_stream(placed.llEnd - placed.uiReceiptLength, aBlockBuffer, placed.uiReceiptLength))
        stWalk.uchStatus = walkstatus::END;
    return result;
}

uint8_t CZavroBiosHI::find_no_dependency() {
    stWalk.uchDirection = direction::OLDER;
    for (;;) {
        if (get_older_receipt() == 0) return 1;
        if (receipt_opens_document() && opening_repeat_map() == 0) {
            place_walk();
            return 0;
        }
    }
}

uint8_t CZavroBiosHI::fill_data_until_current() {
    while (stWalk.llEnd < llRebuildTarget) {
        uint16_t id = 0;
        uint8_t type = 0;
        const uint8_t query = sub_get_next_record_type(id, type);
        if (query == 3) continue;
        if (query != 0) return query == 1 ? 2 : query;
        const uint8_t taken = sub_goto_next_record();
        if (taken > 1) return taken;
    }
    return 0;
}
