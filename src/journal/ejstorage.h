// The older reader's journal storage: the first-generation board (its
// board-1 journal API, the *_H1 operations) when the reader's board type is
// 1, else the second-generation flash store, chosen on every call. It offers
// the store's operations under the store's names, so that one set of
// adapters serves both; outputs are written only when the operation
// succeeded, as the store does.
#pragma once

#include <cstdint>

namespace ejfw {

// Board type that routes every call to the first-generation board; any other value, 0 included,
// selects the second-generation store.
constexpr int EJ_BOARD_FIRST_GENERATION = 1;

template <class Board1, class Store2>
class CEJBoardStorage {
public:
    // The board type is held by reference and read again on each call, so a change to the reader's
    // value takes effect at once; the int and both stores must outlive this object.
    CEJBoardStorage(const int& boardType, Board1& board1, Store2& store2)
        : rBoardType(boardType), rBoard1(board1), rStore2(store2) {}

    uint8_t search_for_record(const uint8_t* key) {
        return bBoard1() ? rBoard1.search_for_record_H1(key) : rStore2.search_for_record(key);
    }
    uint8_t reset_to_first_record() {
        // The first-generation reset returns no status, so that path always reports 0, the store's
        // success code.
        if (!bBoard1()) return rStore2.reset_to_first_record();
        rBoard1.reset_to_first_record_H1();
        return 0;
    }
    uint8_t reset_to_last_record() {
        if (!bBoard1()) return rStore2.reset_to_last_record();
        rBoard1.reset_to_last_record_H1();
        return 0;
    }
    uint8_t get_next_record_type(uint16_t* number, uint8_t* type) {
        if (!bBoard1()) return rStore2.get_next_record_type(number, type);
        uint16_t id = 0;
        uint8_t kind = 0;
        // The board fills references, so its outputs go into locals first.
        const uint8_t status = rBoard1.get_next_record_type_H1(id, kind);
        // They are copied out only on status 0, so a failed read leaves the caller's number and
        // type unchanged.
        if (status == 0) {
            *number = id;
            *type = kind;
        }
        return status;
    }
    uint8_t retrieve_next_record(uint8_t* buffer, uint16_t size) {
        return bBoard1() ? rBoard1.retrieve_next_record_H1(buffer, size) : rStore2.retrieve_next_record(buffer, size);
    }
    uint8_t goto_next_record() { return bBoard1() ? rBoard1.goto_next_record_H1() : rStore2.goto_next_record(); }
    uint8_t scan_to_previous_transaction() {
        return bBoard1() ? rBoard1.scan_to_prev_transaction() : rStore2.scan_to_previous_transaction();
    }
    uint8_t decompress_data_block(uint16_t number, uint8_t* buffer, uint16_t size, uint16_t* length) {
        if (!bBoard1()) return rStore2.decompress_data_block(number, buffer, size, length);
        uint16_t blockLength = 0;
        // The board writes the length into a local that starts at 0, which is then copied to
        // *length.
        const uint8_t status = rBoard1.decompress_data_block_H1(number, buffer, size, blockLength);
        *length = blockLength;
        return status;
    }
    uint8_t num_registered_templates(uint8_t type, uint16_t* count) {
        if (!bBoard1()) return rStore2.num_registered_templates(type, count);
        uint16_t n = 0;
        const uint8_t status = rBoard1.num_registered_templates_H1(type, n);
        // Only a successful count reaches the caller, keeping the store's rule that outputs change
        // only on success.
        if (status == 0) *count = n;
        return status;
    }

    // ----- the write side (not called by the library)
    uint8_t register_template(const uint8_t* templateBytes, uint8_t type) {
        return bBoard1() ? rBoard1.register_template_H1(templateBytes, type)
                         : rStore2.register_template(templateBytes, type);
    }
    uint8_t select_template(uint16_t number, uint8_t type) {
        return bBoard1() ? rBoard1.select_template_H1(number, type) : rStore2.select_template(number, type);
    }
    uint8_t compress_data_structure(const uint8_t* data, uint8_t option) {
        return bBoard1() ? rBoard1.compress_data_structure_H1(data, option)
                         : rStore2.compress_data_structure(data, option);
    }
    uint8_t compress_data_block(const uint8_t* data, uint16_t length, uint8_t flags, uint16_t* number) {
        if (!bBoard1()) return rStore2.compress_data_block(data, length, flags, number);
        uint16_t block = 0;
        const uint8_t status = rBoard1.compress_data_block_H1(data, length, flags, block);
        // Same pattern: the block number is copied out only when the board returns 0.
        if (status == 0) *number = block;
        return status;
    }
    uint8_t query_data_block(const uint8_t* data, uint16_t length, uint16_t* number) {
        return bBoard1() ? rBoard1.query_data_block_H1(data, length, number)
                         : rStore2.query_data_block(data, length, number);
    }
    void journal_size(uint32_t* total, uint32_t* free) {
        // The board takes both sizes by reference, so total and free must point to valid storage
        // on this path.
        if (bBoard1())
            rBoard1.journal_size_H1(*total, *free);
        else
            rStore2.journal_size(total, free);
    }

private:
    bool bBoard1() const { return rBoardType == EJ_BOARD_FIRST_GENERATION; }

    const int& rBoardType;
    Board1& rBoard1;
    Store2& rStore2;
};

}  // namespace ejfw
