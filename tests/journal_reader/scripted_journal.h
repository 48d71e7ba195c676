// A journal given as a plain list of documents for the reader's searches:
// each COO holds a document type and the header values its decoders give.
// It answers the record source's operations the way the record access
// does over a real journal: a lookup finds the document at a COO (or not)
// and the header decoders decode the document found last.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "journal/ZavroEJInterface_III.h"

namespace ejtest {

struct ScriptedDocument {
    uint16_t type;
    uint32_t firstCoo = 0;   // header 02: first COO; header 05: first COO 1
    uint32_t firstCoo2 = 0;  // header 05 only
    uint16_t date = 0;
    uint32_t time = 0;
};

class ScriptedJournal {
public:
    std::map<uint32_t, ScriptedDocument> documents;
    std::vector<uint32_t> lookups;
    uint8_t userNumber = 1;
    std::vector<uint8_t> lastRecord;  // the bytes of the journal's last record
    const char* serialNumber = nullptr;

    bool fEJ_GetRecordAndType(uint8_t, uint32_t coo, uint16_t* templateNumber, tEJTemplateType* type, bool* end) {
        lookups.push_back(coo);
        const auto found = documents.find(coo);
        current_ = found == documents.end() ? nullptr : &found->second;
        if (current_ == nullptr) return false;
        *templateNumber = current_->type;
        *type = 0;
        *end = false;
        return true;
    }
    void fEJ_RetrieveHeader02(uint8_t, uint32_t* coo, uint16_t* date, uint32_t* time, uint8_t* flags,
                              uint32_t* firstCoo) {
        uint32_t unused = 0;
        vHeader(coo, date, time, flags, firstCoo, &unused);
    }
    void fEJ_RetrieveHeader05(uint8_t, uint32_t* coo, uint16_t* date, uint32_t* time, uint8_t* flags,
                              uint32_t* firstCoo1, uint32_t* firstCoo2) {
        vHeader(coo, date, time, flags, firstCoo1, firstCoo2);
    }
    uint8_t fEJ_GetUserNumber() { return userNumber; }
    void fEJ_ResetToLastRecord() {}
    bool fEJ_GetNextRecordType(uint16_t* templateNumber, tEJTemplateType* type, bool* end) {
        *templateNumber = 1;
        *type = 0;
        *end = lastRecord.empty();
        return true;
    }
    bool fEJ_RetrieveNextRecord(uint8_t* buffer, uint16_t size, bool* end) {
        std::memcpy(buffer, lastRecord.data(), lastRecord.size() < size ? lastRecord.size() : size);
        *end = false;
        return true;
    }
    bool fEJ_get_serialization_number(uint8_t* serial, uint8_t*) {
        if (serialNumber == nullptr) return false;
        std::memcpy(serial, serialNumber, std::min<size_t>(std::strlen(serialNumber), 20));
        return true;
    }

private:
    void vHeader(uint32_t* coo, uint16_t* date, uint32_t* time, uint8_t* flags, uint32_t* first, uint32_t* second) {
        if (current_ == nullptr) return;
        *coo = 0;
        *date = current_->date;
        *time = current_->time;
        *flags = 0;
        *first = current_->firstCoo;
        *second = current_->firstCoo2;
    }

    const ScriptedDocument* current_ = nullptr;
};

}  // namespace ejtest
