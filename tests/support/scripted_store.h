// A journal storage for tests, given as a list of records (template number,
// template type and field bytes), numbered data blocks and shared
// structures; it answers the journal store's operations the way the store
// does: one walk position, a peek that makes the record's template current,
// a retrieve that copies at most the buffer's size (answering 3 when the
// record was longer, the walk moved on), searches that compare the first
// three bytes of the document-opening records (type 0). It shares no code
// with the reader it tests.
//
// Faults: every operation can be made to answer a status for a number of
// calls (or always); the calls of each operation are counted.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace ejtest {

struct ScriptedRecord {
    uint16_t templateNumber = 0;
    uint8_t type = 0;
    std::vector<uint8_t> bytes;
    uint32_t itemNode = 0;  // the shared structure's address (type 1)
};

class ScriptedStore {
public:
    std::vector<ScriptedRecord> records;
    std::vector<std::vector<uint8_t>> blocks;                 // data block n is blocks[n - 1]
    std::map<uint32_t, std::vector<uint8_t>> structures;      // shared structures by address
    uint16_t openingTemplates = 1;             // registered templates of type 0
    std::map<uint32_t, uint8_t> sectorStatus;  // answers of the sector reads by address
    // The record at this index can be peeked, but reading it finds the end
    // of the journal (a journal that ends inside that record).
    size_t endsInside = SIZE_MAX;

    // Every operation answers failStatus while failures is not 0 (a negative count: always).
    uint8_t failStatus = 0;
    int failures = 0;
    std::map<std::string, int> calls;

    // Appends a record; a type-0 record takes the 3-byte key first.
    ScriptedStore& add(uint16_t templateNumber, uint8_t type, std::vector<uint8_t> bytes, uint32_t itemNode = 0) {
        records.push_back({templateNumber, type, std::move(bytes), itemNode});
        return *this;
    }
    static std::vector<uint8_t> key(uint8_t userBit, uint32_t coo) {
        return {static_cast<uint8_t>(userBit << 7 | ((coo >> 16) & 0x7F)), static_cast<uint8_t>(coo >> 8),
                static_cast<uint8_t>(coo)};
    }
    size_t position() const { return at_; }
    void placeAt(size_t index) {
        at_ = index;
        current_ = false;
    }

    uint8_t search_for_record(const uint8_t* key) {
        if (uint8_t s = fault("search_for_record")) return s;
        current_ = false;
        bool anyOpening = false;
        for (size_t i = 0; i < records.size(); ++i) {
            if (records[i].type != 0) continue;
            anyOpening = true;
            if (records[i].bytes.size() >= 3 && std::memcmp(records[i].bytes.data(), key, 3) == 0) {
                at_ = i;
                return 0;
            }
        }
        return anyOpening ? 1 : 2;
    }
    uint8_t reset_to_first_record() {
        if (uint8_t s = fault("reset_to_first_record")) return s;
        placeAt(0);
        return 0;
    }
    uint8_t reset_to_last_record() {
        if (uint8_t s = fault("reset_to_last_record")) return s;
        for (size_t i = records.size(); i-- > 0;)
            if (records[i].type == 0) {
                placeAt(i);
                return 0;
            }
        return 2;
    }
    uint8_t get_next_record_type(uint16_t* number, uint8_t* type) {
        if (uint8_t s = fault("get_next_record_type")) return s;
        if (at_ >= records.size()) return 1;
        current_ = true;
        *number = records[at_].templateNumber;
        *type = records[at_].type;
        return 0;
    }
    uint8_t retrieve_next_record(uint8_t* buffer, uint16_t size) {
        if (uint8_t s = fault("retrieve_next_record")) return s;
        if (at_ >= records.size() || at_ == endsInside) return 1;
        if (!current_) return 2;
        const ScriptedRecord& r = records[at_];
        std::copy_n(r.bytes.begin(), std::min<size_t>(size, r.bytes.size()), buffer);
        if (r.type == 1) lastNode_ = r.itemNode;
        placeAt(at_ + 1);
        return r.bytes.size() > size ? 3 : 0;
    }
    uint8_t goto_next_record() {
        if (uint8_t s = fault("goto_next_record")) return s;
        if (at_ >= records.size()) return 1;
        placeAt(at_ + 1);
        return 0;
    }
    uint8_t scan_to_previous_transaction() {
        if (uint8_t s = fault("scan_to_previous_transaction")) return s;
        for (size_t i = std::min(at_, records.size()); i-- > 0;)
            if (records[i].type == 0) {
                placeAt(i);
                return 0;
            }
        return 2;
    }
    uint8_t decompress_data_block(uint16_t number, uint8_t* buffer, uint16_t size, uint16_t* length) {
        if (uint8_t s = fault("decompress_data_block")) return s;
        if (number == 0 || number > blocks.size()) return 2;
        const std::vector<uint8_t>& block = blocks[number - 1];
        *length = static_cast<uint16_t>(block.size());
        std::copy_n(block.begin(), std::min<size_t>(size, block.size()), buffer);
        return block.size() > size ? 1 : 0;
    }
    uint8_t num_registered_templates(uint8_t type, uint16_t* count) {
        if (uint8_t s = fault("num_registered_templates")) return s;
        *count = type == 0 ? openingTemplates : 0;
        return 0;
    }
    uint32_t get_item_node() const { return lastNode_; }
    uint8_t get_item_data(uint32_t address, uint8_t* buffer, uint16_t* length) {
        if (uint8_t s = fault("get_item_data")) return s;
        const auto found = structures.find(address);
        if (found == structures.end()) return 138;
        const size_t n = std::min<size_t>(found->second.size(), 254);
        std::copy_n(found->second.begin(), n, buffer);
        const auto nul = std::find(found->second.begin(), found->second.begin() + n, 0);
        *length = static_cast<uint16_t>(nul == found->second.begin() + n ? n : nul - found->second.begin() + 1);
        return 0;
    }
    uint8_t ejflash_readsection(uint32_t address, uint8_t* buffer) {
        if (uint8_t s = fault("ejflash_readsection")) return s;
        std::memset(buffer, 0x5A, 528);
        const auto found = sectorStatus.find(address);
        return found == sectorStatus.end() ? 0 : found->second;
    }
    uint8_t ejflash_readsection_skip(uint32_t address, uint8_t* buffer, uint32_t count, uint32_t* start) {
        if (uint8_t s = fault("ejflash_readsection_skip")) return s;
        std::memset(buffer, 0x5A, 528u * count);
        *start = address;
        return 0;
    }

    // The write side: answers only.
    uint8_t register_template(const uint8_t*, uint8_t) { return fault("register_template"); }
    uint8_t select_template(uint16_t, uint8_t) { return fault("select_template"); }
    uint8_t compress_data_structure(const uint8_t*, uint8_t) { return fault("compress_data_structure"); }
    uint8_t compress_data_block(const uint8_t*, uint16_t, uint8_t, uint16_t*) { return fault("compress_data_block"); }
    uint8_t query_data_block(const uint8_t*, uint16_t, uint16_t*) { return fault("query_data_block"); }
    void journal_size(uint32_t* total, uint32_t* free) {
        *total = 64;
        *free = 32;
    }

private:
    uint8_t fault(const char* operation) {
        ++calls[operation];
        if (failures == 0) return 0;
        if (failures > 0) --failures;
        return failStatus;
    }

    size_t at_ = 0;
    bool current_ = false;
    uint32_t lastNode_ = 0;
};

}  // namespace ejtest
