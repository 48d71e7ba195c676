// The receipt search: finds the document whose key (the first field of its
// opening record) a caller gives and places the record walk on the receipt
// that opens it. Keys grow from older to newer documents; sector numbers
// grow towards older ones. While the window of sectors still to search is
// wide, a pass samples a document in its middle and halves it; a detail scan
// then goes over the rest receipt by receipt.
#include <cstring>

#include "board1/bios_H1.h"

using namespace board1;

using Pass = CZavroBiosHI::SearchPass;

uint8_t CZavroBiosHI::compare_key(const uint8_t* key, const uint8_t* recordKey, uint8_t length, uint16_t mode) {
    const bool fromLast = (mode & KEY_FROM_LAST_BYTE) != 0;
    for (uint8_t i = 0; i < length; ++i) {
        const uint8_t at = fromLast ? static_cast<uint8_t>(length - 1 - i) : i;
        if (recordKey[at] != key[at]) return recordKey[at] < key[at] ? 2 : 1;
    }
    return 0;
}

// The width of the document key: the first field of the opening template in
// the first cache slot.
uint8_t CZavroBiosHI::search_key_length() const { return aCache[ttype::OPENING].aSlot[0][FIRST_FIELD_WIDTH]; }

// The key of the document the receipt in the block buffer opens: after the
// prefix and the repeat map, or, when the opening record repeats it, the
// filled repeat copy's; nullptr when neither holds it.
const uint8_t* CZavroBiosHI::receipt_key(uint8_t length) {
    const uint16_t at = static_cast<uint16_t>(prefix_length(aBlockBuffer[0]) + REPEAT_MAP);
    if ((opening_repeat_map() & 1) != 0) {
        uint16_t ordinal = 0;
        uint8_t type = ttype::NONE;
        get_template_num_type(ordinal, type, aBlockBuffer);
        const uint8_t* tmpl = fetch_record_template(type, ordinal);
        if (tmpl == nullptr) return nullptr;
        if (tmpl[TEMPLATE_FIELDS + DESCRIPTOR_FLAGS] != 0) return aRepeatFilled[0] ? aRepeat[0] : nullptr;
    }
    return at + length <= stWalk.uiReceiptLength ? aBlockBuffer + at : nullptr;
}

// The walk stands on the receipt the search found.
void CZavroBiosHI::place_found_receipt() {
    stWalk.uchDirection = stWalk.llEnd == stArea.llNewest ? direction::NEWEST : direction::OLDER;
    place_on_document();
}

// The first sector from `from` towards older ones (up to `bound`) whose
// header makes a trailer known; its place, or NO_PLACE when none is found
// within the bound, FAILED_PLACE when a read fails or a header is damaged.
int64_t CZavroBiosHI::find_known_place(uint32_t from, uint32_t bound) {
    for (uint32_t sector = from; sector <= bound; ++sector) {
        if (!older_copy_sector(sector)) return FAILED_PLACE;
        const int64_t place = header_place(sector, aOlderCopy);
        if (place != NO_PLACE) return place;
    }
    return NO_PLACE;
}

// Older receipts from the walk's place until one opens a document; false
// when none is left.
bool CZavroBiosHI::load_older_document() {
    do {
        stWalk.llSaved = stWalk.llPlace;
        if (get_older_receipt() == 0) return false;
    } while (!receipt_opens_document());
    return true;
}

uint8_t CZavroBiosHI::sub_search_for_record(const uint8_t* key) { return sub_search_for_record_config(key, 0); }

uint8_t CZavroBiosHI::sub_search_for_record_config(const uint8_t* key, uint16_t mode) {
    const uint8_t status = check_EJ();
    if (status != 0) return status;
    stWalk.uchSearching = 1;
    const uint8_t result = run_search(key, mode);
    stWalk.uchSearching = 0;
    return result;
}

uint8_t CZavroBiosHI::run_search(const uint8_t* key, uint16_t mode) {
    const uint8_t length = search_key_length();
    if (length == 0 || length > KEY_LENGTH_MAX || key == nullptr) return 2;
    if (read_top_bottom_receipt(kind::NEWEST) == 0 || read_top_bottom_receipt(kind::OLDEST) == 0)
        return link_errors() != 0 ? static_cast<uint8_t>(LINK_ERROR_RESULT | link_errors()) : 2;
    uint32_t low = stArea.ulNewestSector;
    uint32_t high = stArea.ulStart;
    const bool halved = high - low > HALVING_WINDOW;
    while (high - low > HALVING_WINDOW) {
        uint8_t found = 0;
        const Pass pass = halving_pass(key, mode, length, low, high, found);
        if (pass == Pass::FOUND || pass == Pass::NOT_FOUND) return found;
        if (pass == Pass::DETAIL) break;
        if (link_errors() != 0) return static_cast<uint8_t>(LINK_ERROR_RESULT | link_errors());
    }
    const uint8_t result = search_detail_record(key, low, high < stArea.ulStart ? high + 1 : high, mode);
    if (!halved && link_errors() != 0) return static_cast<uint8_t>(LINK_ERROR_RESULT | link_errors());
    return result;
}

// One pass: the document that opens at or after the first receipt start
// from the middle of the window towards older sectors is compared, and the
// window keeps the half that holds the key. A window without a readable
// receipt start, or without a document, in its older half shrinks to its
// newer half; a damaged sector ends the halving, a receipt that cannot be
// loaded the search (2).
CZavroBiosHI::SearchPass CZavroBiosHI::halving_pass(const uint8_t* key, uint16_t mode, uint8_t length, uint32_t& low,
                                              uint32_t& high, uint8_t& result) {
    const uint32_t middle = low + (high - low) / 2;
    const int64_t place = find_known_place(middle, high);
    if (place == FAILED_PLACE) return Pass::DETAIL;
    if (place == NO_PLACE) {
        high = middle;
        return Pass::GO_ON;
    }
    stWalk.llPlace = place;
    stWalk.uiReceiptLength = 0;
    const uint8_t* recordKey = nullptr;
    while (recordKey == nullptr) {
        if (!load_older_document()) {
            // The loads reached the area start: no document opens older
            // than the middle, so the key, if a document holds it, lies in
            // the newer half. Any other stop is a receipt that cannot be read.
            if (stWalk.llPlace == FIRST_PLACE) {
                high = middle;
                return Pass::GO_ON;
            }
            result = 2;
            return Pass::NOT_FOUND;
        }
        recordKey = receipt_key(length);
    }
    const uint32_t sector = place_sector(stWalk.llPlace);
    switch (compare_key(key, recordKey, length, mode)) {
        case 0:
            place_found_receipt();
            result = link_errors() != 0 ? static_cast<uint8_t>(LINK_ERROR_RESULT | link_errors()) : 0;
            return Pass::FOUND;
        case 1:
            low = sector < high ? sector : high;
            break;
        default:
            high = sector < high ? sector : middle;
            break;
    }
    return Pass::GO_ON;
}

// Receipt by receipt from the low bound towards older ones: the first
// document whose key is not above the search key gets the walk (0 equal, 1
// below). Past the high bound, once a key above was seen, the first
// document there gets it with 1.
uint8_t CZavroBiosHI::search_detail_record(const uint8_t* key, uint32_t low, uint32_t high, uint16_t mode) {
    const uint8_t length = search_key_length();
    const int64_t place = find_known_place(low, stArea.ulStart);
    if (place == FAILED_PLACE || place == NO_PLACE) {
        stWalk.uchDirection = direction::NOT_PLACED;
        return 2;
    }
    stWalk.llPlace = place;
    stWalk.uiReceiptLength = 0;
    bool aboveSeen = false;
    for (;;) {
        stWalk.llSaved = stWalk.llPlace;
        if (get_older_receipt() == 0) {
            stWalk.uchDirection = direction::NOT_PLACED;
            return 2;
        }
        if (!receipt_opens_document()) continue;
        const bool past = place_sector(stWalk.llPlace) > high;
        if (past && !aboveSeen) return 2;
        const uint8_t* recordKey = past ? nullptr : receipt_key(length);
        if (!past && recordKey == nullptr) continue;
        const uint8_t compared = past ? 2 : compare_key(key, recordKey, length, mode);
        if (compared == 1) {
            aboveSeen = true;
            continue;
        }
        place_found_receipt();
        if (past) stWalk.uchDirection = direction::OLDER;
        return compared == 0 ? 0 : 1;
    }
}
