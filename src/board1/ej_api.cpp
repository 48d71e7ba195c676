// The board-1 journal API that the older journal reader reaches (each *_H1
// operation forwards to one operation of the record engine), and the
// engine's data-block and status operations.
#include "board1/bios_H1.h"

using namespace board1;

namespace {

constexpr uint8_t SPACE_REPLY_BYTES = 3;

}  // namespace

uint8_t CZavroBiosHI::check_EJ() const {
    // Returns 0 when link_errors() reports nothing; otherwise returns LINK_ERROR_RESULT combined
    // with those errors.
    return link_errors() != 0 ? static_cast<uint8_t>(LINK_ERROR_RESULT | link_errors()) : 0;
}

// ---- Data blocks ----

uint8_t CZavroBiosHI::sub_query_data_block(const uint8_t* data, uint16_t length, uint16_t* number) {
    // Returns a link status first, 2 for a null pointer or a block that is not found, and 1 with
    // *number set when the block is found.
    const uint8_t status = check_EJ();
    if (status != 0) return status;
    if (number == nullptr || data == nullptr) return 2;
    uint16_t found = 0;
    uint16_t count = 0;
    // A failed search that raised a link error reports that error instead of 2.
    if (search_block(data, length, found, count) == 0) return link_errors() != 0 ? check_EJ() : 2;
    *number = found;
    return 1;
}

uint8_t CZavroBiosHI::sub_compress_data_block(const uint8_t* data, uint16_t length, uint8_t blockKind,
                                              uint16_t& number) {
    const uint8_t status = check_EJ();
    if (status != 0) return status;
    // Returns 2 when the journal is full, 1 for bad arguments (blockKind other than 0 or 1, or a
    // length that is 0 or above BLOCK_DATA_MAX), and 0 with number set on success.
    if (uchJournalFull != 0) return 2;
    if (data == nullptr || blockKind >= 2 || length == 0 || length > BLOCK_DATA_MAX) return 1;
    // The walk position is marked unplaced and the older position invalid before the add.
    stWalk.uchDirection = direction::NOT_PLACED;
    bOlderValid = false;
    const uint16_t added = search_block_add_new(data, length);
    if (added == 0) {
        if (uchJournalFull != 0) return 2;
        const uint8_t error = first_link_error();
        // With no recorded link error the result is still LINK_ERROR_RESULT | 1, so a failed add
        // never returns 0.
        return static_cast<uint8_t>(LINK_ERROR_RESULT | (error != 0 ? error : 1));
    }
    number = added;
    return 0;
}

uint8_t CZavroBiosHI::sub_decompress_data_block(uint16_t number, uint8_t* buffer, uint16_t size, uint16_t& length) {
    const uint8_t status = check_EJ();
    if (status != 0) return status;
    if (number == 0 || buffer == nullptr) return 2;
    // size goes in as the buffer size and comes back as the stored length. length is written only
    // on success; a 1 from get_block_data gives 1, and any other nonzero value gives 0.
    uint16_t stored = size;
    const uint8_t found = get_block_data(buffer, number, stored);
    if (found == 0) return link_errors() != 0 ? check_EJ() : 2;
    length = stored;
    return found == 1 ? 1 : 0;
}

// ---- Status ----

uint32_t CZavroBiosHI::read_space_value() {
    uint32_t value = 0;
    // The three reply bytes come low byte first: 0x00, 0x10, 0x00 read as 4096.
    for (uint8_t i = 0; i < SPACE_REPLY_BYTES; ++i) value |= static_cast<uint32_t>(Read_Byte_From_EJ()) << (8 * i);
    return value;
}

// Free and total size in kilobytes (sectors halved).
void CZavroBiosHI::sub_journal_size(uint32_t& total, uint32_t& free) {
    total = free = 0;
    if (check_EJ() != 0) return;
    EJ_return_to_cmd_mode();
    if (Sending_EJ_Command(command::SPACE) != 0) return;
    // Free space comes before total in the reply; 4096 sectors report 2048 kilobytes. Both stay 0
    // after a link error or a failed command.
    free = read_space_value() / 2;
    total = read_space_value() / 2;
}

void CZavroBiosHI::sub_journal_version(uint8_t* buffer) {
    uint8_t at = 0;
    // The buffer needs sizeof FIRMWARE_VERSION + 1 bytes: a leading '0', the version bytes without
    // their terminator, and a 0. A failed command leaves just "0".
    buffer[at++] = '0';
    EJ_return_to_cmd_mode();
    if (Sending_EJ_Command(command::VERSION) == 0)
        for (size_t i = 0; i + 1 < sizeof FIRMWARE_VERSION; ++i) buffer[at++] = Read_Byte_From_EJ();
    buffer[at] = 0;
}

uint8_t CZavroBiosHI::sub_is_EJ_present() {
    // Returns 1 at once when uchAbsent is set. Otherwise the virtual command decides, and a
    // nonzero answer sets uchAbsent so later calls skip the command; uchLinkState is restored
    // around the command.
    if (stWalk.uchAbsent != 0) return 1;
    const uint8_t linkState = uchLinkState;
    const uint8_t answer = send_EJ_virtual_cmd();
    uchLinkState = linkState;
    if (answer == 0) return 0;
    stWalk.uchAbsent = 1;
    return 1;
}

uint8_t CZavroBiosHI::sub_journal_status(uint8_t mode) {
    // Mode 1 only asks sub_is_EJ_present. Any other mode clears the full flag and aLinkError[1]
    // before reading the size.
    if (mode == 1) return sub_is_EJ_present();
    if (stWalk.uchAbsent != 0) return LINK_ERROR_RESULT;
    stWalk.uchDirection = direction::NOT_PLACED;
    uchJournalFull = 0;
    aLinkError[1] = 0;
    uint32_t total = 0;
    uint32_t free = 0;
    sub_journal_size(total, free);
    if (link_errors() != 0) return check_EJ();
    // free is in kilobytes, so a single free sector rounds to 0 and counts as full.
    if (free == 0) {
        uchJournalFull = JOURNAL_FULL_SPACE;
        return 2;
    }
    return 0;
}

// ---- The board-1 journal API ----

uint8_t CZavroBiosHI::register_template_H1(const uint8_t* tmpl, uint8_t type) {
    return sub_register_template(tmpl, type);
}

uint8_t CZavroBiosHI::register_template_alt_H1(const uint8_t* tmpl, uint8_t type, uint16_t& id) {
    return sub_register_template_alt(tmpl, type, id);
}

uint8_t CZavroBiosHI::select_template_H1(uint16_t id, uint8_t type) { return sub_select_template(id, type); }

uint8_t CZavroBiosHI::get_registered_template_H1(uint8_t* buffer, uint8_t type, uint16_t id) {
    // The result of sub_get_registered_template is dropped, and 0 is always returned.
    sub_get_registered_template(buffer, type, id);
    return 0;
}

uint8_t CZavroBiosHI::num_registered_templates_H1(uint8_t type, uint16_t& count) {
    return sub_num_registered_templates(type, count);
}

uint8_t CZavroBiosHI::get_record_type_H1(const uint8_t* tmpl, uint8_t type, uint16_t& id) {
    return sub_get_record_type(tmpl, type, id);
}

uint8_t CZavroBiosHI::compress_data_structure_H1(const uint8_t* values, uint8_t last) {
    return sub_compress_data_structure(values, last);
}

uint8_t CZavroBiosHI::search_for_record_H1(const uint8_t* key) { return sub_search_for_record(key); }

uint8_t CZavroBiosHI::search_for_record_config_H1(const uint8_t* key, uint16_t mode) {
    return sub_search_for_record_config(key, mode);
}

void CZavroBiosHI::reset_to_first_record_H1() { sub_reset_to_first_record(); }

void CZavroBiosHI::reset_to_last_record_H1() { sub_reset_to_last_record(); }

uint8_t CZavroBiosHI::get_next_record_type_H1(uint16_t& id, uint8_t& type) { return sub_get_next_record_type(id, type); }

uint8_t CZavroBiosHI::get_next_record_template_H1(uint8_t* buffer, uint16_t& id, uint8_t& type) {
    return sub_get_next_record_template(buffer, id, type);
}

uint8_t CZavroBiosHI::retrieve_next_record_H1(uint8_t* buffer, uint16_t size) {
    return sub_retrieve_next_record(buffer, size);
}

uint8_t CZavroBiosHI::goto_next_record_H1() { return sub_goto_next_record(); }

uint8_t CZavroBiosHI::scan_to_prev_transaction() { return sub_scan_to_prev_transaction(); }

uint8_t CZavroBiosHI::query_data_block_H1(const uint8_t* data, uint16_t length, uint16_t* number) {
    return sub_query_data_block(data, length, number);
}

uint8_t CZavroBiosHI::compress_data_block_H1(const uint8_t* data, uint16_t length, uint8_t blockKind,
                                             uint16_t& number) {
    return sub_compress_data_block(data, length, blockKind, number);
}

uint8_t CZavroBiosHI::decompress_data_block_H1(uint16_t number, uint8_t* buffer, uint16_t size, uint16_t& length) {
    return sub_decompress_data_block(number, buffer, size, length);
}

void CZavroBiosHI::journal_size_H1(uint32_t& total, uint32_t& free) { sub_journal_size(total, free); }

uint8_t CZavroBiosHI::journal_erase_H1() { return sub_journal_erase(); }

uint8_t CZavroBiosHI::journal_status_H1(uint8_t mode) { return sub_journal_status(mode); }

uint8_t CZavroBiosHI::get_CF_ID_H1(uint8_t* buffer) { return sub_get_CF_ID(buffer); }
