// The journal reader's storage adapters: one member per operation of the
// journal storage, each turning the storage's status byte into the
// firmware's result codes (0 done, 3 full, 5 registration refused, 8 not
// found or end of the journal, 9 template not registered, 18 any other
// failure). The storage is a type parameter: the flash store of either
// generation, the older reader's board dispatch, or a test double; it
// offers the store's operations under their own names (search_for_record,
// get_next_record_type, retrieve_next_record, ...).
//
// The write side (registration, compression, size, identity) is provided
// with its mappings and is not called by the library.
#pragma once

#include <cstdint>
#include <type_traits>

namespace ejfw {

constexpr int EJ_RESULT_DONE = 0;
constexpr int EJ_RESULT_FULL = 3;
constexpr int EJ_RESULT_REGISTRATION = 5;
constexpr int EJ_RESULT_NOT_FOUND = 8;
constexpr int EJ_RESULT_NO_TEMPLATE = 9;
constexpr int EJ_RESULT_FAILED = 18;

// The storage's statuses the adapters tell apart.
constexpr uint8_t STORE_DONE = 0;
constexpr uint8_t STORE_END = 1;
constexpr uint8_t STORE_NONE = 2;
constexpr uint8_t STORE_CUT = 3;
constexpr uint8_t STORE_NOT_REGISTERED = 3;

template <class Storage>
class CEJStorageAdapters {
public:
    explicit CEJStorageAdapters(Storage& storage) : rStorage(storage) {}

    Storage& storage() { return rStorage; }

    int bios_SearchForRecord(const uint8_t key[3], bool* found) {
        const uint8_t status = rStorage.search_for_record(key);
        if (status == STORE_DONE) {
            *found = true;
            return EJ_RESULT_DONE;
        }
        return status == STORE_END || status == STORE_NONE ? EJ_RESULT_NOT_FOUND : EJ_RESULT_FAILED;
    }

    int bios_GetNextRecordType(uint16_t* templateNumber, uint8_t* templateType) {
        const uint8_t status = rStorage.get_next_record_type(templateNumber, templateType);
        if (status == STORE_DONE) return EJ_RESULT_DONE;
        if (status == STORE_END) return EJ_RESULT_NOT_FOUND;
        return status == STORE_NOT_REGISTERED ? EJ_RESULT_NO_TEMPLATE : EJ_RESULT_FAILED;
    }

    // cut (when given) tells a record longer than the buffer from other failures.
    int bios_RetrieveNextRecord(uint8_t* buffer, uint16_t size, bool* cut = nullptr) {
        const uint8_t status = rStorage.retrieve_next_record(buffer, size);
        if (cut != nullptr) *cut = status == STORE_CUT;
        if (status == STORE_DONE) return EJ_RESULT_DONE;
        return status == STORE_END ? EJ_RESULT_NOT_FOUND : EJ_RESULT_FAILED;
    }

    int bios_GoToNextRecord() { return iDoneOrFailed(rStorage.goto_next_record()); }

    int bios_ScanToPreviousTransaction() { return iDoneOrFailed(rStorage.scan_to_previous_transaction()); }

    int bios_DecompressDataBlock(uint16_t number, uint8_t* buffer, uint16_t size, uint16_t* length, bool* done) {
        const uint8_t status = rStorage.decompress_data_block(number, buffer, size, length);
        if (status != STORE_DONE) return EJ_RESULT_FAILED;
        *done = true;
        return EJ_RESULT_DONE;
    }

    uint32_t bios_get_item_node() { return rStorage.get_item_node(); }

    int bios_get_item_data(uint32_t address, uint8_t* buffer, uint16_t* length) {
        return iDoneOrFailed(rStorage.get_item_data(address, buffer, length));
    }

    int bios_ResetToFirstRecord() { return iAnswer([&] { return rStorage.reset_to_first_record(); }); }
    int bios_ResetToLastRecord() { return iAnswer([&] { return rStorage.reset_to_last_record(); }); }

    int bios_GetRegTemplatesNumber(uint8_t templateType, uint16_t* count) {
        return iDoneOrFailed(rStorage.num_registered_templates(templateType, count));
    }

    int bios_RegisterTemplate(const uint8_t* templateBytes, uint8_t templateType, bool* added) {
        switch (rStorage.register_template(templateBytes, templateType)) {
            case 0: *added = true; return EJ_RESULT_DONE;
            case 1: *added = false; return EJ_RESULT_DONE;
            case 2: return EJ_RESULT_FULL;
            case 3: return EJ_RESULT_REGISTRATION;
            default: return EJ_RESULT_DONE;
        }
    }

    int bios_SelectTemplate(uint16_t templateNumber, uint8_t templateType, bool* selected) {
        const uint8_t status = rStorage.select_template(templateNumber, templateType);
        if (status > 1) return EJ_RESULT_FAILED;
        *selected = status == 0;
        return EJ_RESULT_DONE;
    }

    int bios_CompressDataStructure(const uint8_t* data, bool option) {
        return iWriteAnswer(rStorage.compress_data_structure(data, static_cast<uint8_t>(option)));
    }

    int bios_CompressDataBlock(const uint8_t* data, uint16_t length, uint8_t flags, uint16_t* number) {
        return iWriteAnswer(rStorage.compress_data_block(data, length, flags, number));
    }

    int bios_QueryDataBlock(const uint8_t* data, uint16_t length, uint16_t* number) {
        return rStorage.query_data_block(data, length, number) == 1 ? EJ_RESULT_DONE : EJ_RESULT_FAILED;
    }

    int bios_JournalSize(uint32_t* total, uint32_t* free) {
        return iAnswer([&] { return rStorage.journal_size(total, free); });
    }

    int bios_RegisterTemplateAlt(uint8_t*, uint8_t, uint16_t*, bool*) { return EJ_RESULT_FAILED; }
    int bios_GetRegisteredTemplate(uint8_t*, uint8_t, uint16_t, bool*) { return EJ_RESULT_FAILED; }
    int bios_GetRecordType(uint8_t*, uint8_t, uint16_t*, bool*) { return EJ_RESULT_FAILED; }
    int bios_JournalErase() { return EJ_RESULT_DONE; }
    int bios_JournalStatus() { return EJ_RESULT_DONE; }
    int bios_SearchForRecordConfig(uint8_t*, bool*, uint16_t) { return EJ_RESULT_DONE; }
    int bios_GetCFID(uint8_t* id) {
        id[0] = 0;
        return EJ_RESULT_DONE;
    }

private:
    static int iDoneOrFailed(uint8_t status) { return status == STORE_DONE ? EJ_RESULT_DONE : EJ_RESULT_FAILED; }
    static int iWriteAnswer(uint8_t status) {
        if (status == STORE_DONE) return EJ_RESULT_DONE;
        return status == 2 ? EJ_RESULT_FULL : EJ_RESULT_FAILED;
    }
    // The storage's answer unchanged; 0 from an operation that answers nothing.
    template <class Call>
    static int iAnswer(Call call) {
        if constexpr (std::is_void_v<decltype(call())>) {
            call();
            return EJ_RESULT_DONE;
        } else {
            return call();
        }
    }

    Storage& rStorage;
};

}  // namespace ejfw
