// The reader's searches over the journal's documents: the backward search
// that decides from which COO a silent replay rebuilds the state, the day
// opening of a Z report, the journal's last COO and the serial-number check.
//
// They read the journal through a record source that offers, under their
// firmware names and signatures:
//   bool fEJ_GetRecordAndType(uint8_t user, uint32_t coo, uint16_t* templateNumber, tEJTemplateType* type,
//                             bool* end)  -- found flag; the template number is the document type
//   void fEJ_RetrieveHeader02(uint8_t user, uint32_t* coo, uint16_t* date, uint32_t* time, uint8_t* flags,
//                             uint32_t* firstCoo)
//   void fEJ_RetrieveHeader05(uint8_t user, uint32_t* coo, uint16_t* date, uint32_t* time, uint8_t* flags,
//                             uint32_t* firstCoo1, uint32_t* firstCoo2)
//   uint8_t fEJ_GetUserNumber(); void fEJ_ResetToLastRecord();
//   bool fEJ_GetNextRecordType(uint16_t* templateNumber, tEJTemplateType* type, bool* end);
//   bool fEJ_RetrieveNextRecord(uint8_t* buffer, uint16_t size, bool* end);
//   bool fEJ_get_serialization_number(uint8_t* serial, uint8_t* module)  -- 21 bytes each
// The header decoders decode the document that the last lookup found.
#pragma once

#include <cstdint>

namespace ejreplay {

constexpr uint16_t DOCUMENT_Z_REPORT = 3;
constexpr uint16_t DOCUMENT_X_REPORT = 5;
constexpr uint16_t DOCUMENT_DAY_OPENING = 8;
constexpr uint16_t DOCUMENT_INTERVENTION_IN = 10;
constexpr uint16_t DOCUMENT_INTERVENTION_OUT = 11;
constexpr uint16_t DOCUMENT_FISCALIZATION = 13;
constexpr uint16_t SERIAL_FIELD = 21;

// The document type at a COO, or false when the journal has no document there.
template <class Records>
bool bDocumentType(Records& records, uint8_t user, uint32_t coo, uint16_t* type) {
    uint16_t templateNumber = 0;
    tEJTemplateType templateType = 0;
    bool end = false;
    if (!records.fEJ_GetRecordAndType(user, coo, &templateNumber, &templateType, &end)) return false;
    *type = end ? 0 : templateNumber;
    return true;
}

template <class Records>
uint32_t dwHeader02FirstCoo(Records& records, uint8_t user, uint16_t* date = nullptr, uint32_t* time = nullptr) {
    uint32_t coo = 0, firstCoo = 0, headerTime = 0;
    uint16_t headerDate = 0;
    uint8_t flags = 0;
    records.fEJ_RetrieveHeader02(user, &coo, &headerDate, &headerTime, &flags, &firstCoo);
    if (date != nullptr) *date = headerDate;
    if (time != nullptr) *time = headerTime;
    return firstCoo;
}

template <class Records>
void vHeader05FirstCoos(Records& records, uint8_t user, uint32_t* firstCoo1, uint32_t* firstCoo2) {
    uint32_t coo = 0, time = 0;
    uint16_t date = 0;
    uint8_t flags = 0;
    records.fEJ_RetrieveHeader05(user, &coo, &date, &time, &flags, firstCoo1, firstCoo2);
}

// The COO before the cursor: the document's own link back when it is lower, else one less.
inline int64_t llStepBack(uint32_t cursor, uint32_t linked) {
    return linked < cursor ? static_cast<int64_t>(linked) : static_cast<int64_t>(cursor) - 1;
}

}  // namespace ejreplay

template <class Records>
void CZavroEJInterface_III::recovery_ej_last_xz_coo(Records& records, uint8_t user, uint32_t* start,
                                                    const uint32_t* limit, uint32_t low, uint32_t high) {
    using namespace ejreplay;
    bool found = false;
    for (int64_t cursor = high; cursor >= low;) {
        ejfw::bios_kick_the_dog();
        const uint32_t at = static_cast<uint32_t>(cursor);
        uint16_t type = 0;
        if (!bDocumentType(records, user, at, &type)) return;
        const bool beyondLimit = limit != nullptr && at > *limit;
        int64_t next = cursor - 1;
        switch (type) {
            case DOCUMENT_Z_REPORT: {
                uint32_t firstCoo1 = 0, firstCoo2 = 0;
                vHeader05FirstCoos(records, user, &firstCoo1, &firstCoo2);
                if (beyondLimit) {
                    next = llStepBack(at, firstCoo2);
                    break;
                }
                counters_set_value(ejfw::COUNTER_Z_REPORT_COO_2, at);
                counters_set_value(ejfw::COUNTER_Z_REPORT_COO_1, at);
                if (_recovery_set_last_open_journal(records, user, at)) {
                    if (!found) *start = at;
                    return;
                }
                break;
            }
            case DOCUMENT_X_REPORT:
            case DOCUMENT_DAY_OPENING:
            case DOCUMENT_INTERVENTION_IN:
                next = llStepBack(at, dwHeader02FirstCoo(records, user));
                break;
            case DOCUMENT_INTERVENTION_OUT: {
                const uint32_t firstCoo = dwHeader02FirstCoo(records, user);
                if (beyondLimit || found) {
                    next = llStepBack(at, firstCoo);
                    break;
                }
                *start = at;
                found = true;
                counters_set_value(ejfw::COUNTER_TECHNICAL_OUT_COO, at);
                next = firstCoo;
                break;
            }
            case ejreplay::DOCUMENT_FISCALIZATION:
                abStatusFlags[ejfw::FLAG_DOCUMENT_STATE_A] = false;
                *start = 1;
                return;
            default:
                break;
        }
        cursor = next;
    }
}

template <class Records>
bool CZavroEJInterface_III::_recovery_set_last_open_journal(Records& records, uint8_t user, uint32_t coo) {
    using namespace ejreplay;
    uint16_t type = 0;
    if (!bDocumentType(records, user, coo, &type) || type != DOCUMENT_Z_REPORT) return false;
    uint32_t firstCoo1 = 0, firstCoo2 = 0;
    vHeader05FirstCoos(records, user, &firstCoo1, &firstCoo2);
    uint32_t opening = 0;
    const bool atFirstCoo = bDocumentType(records, user, firstCoo1, &type) && type == DOCUMENT_DAY_OPENING;
    if (!atFirstCoo && !_recovery_get_ej_last_open_journal(records, user, coo, &opening)) return false;
    // The walk stands on the day opening that was found last.
    uint16_t date = 0;
    uint32_t time = 0;
    dwHeader02FirstCoo(records, user, &date, &time);
    journal_period_set_date_time(date, time);
    return true;
}

template <class Records>
bool CZavroEJInterface_III::_recovery_get_ej_last_open_journal(Records& records, uint8_t user, uint32_t coo,
                                                               uint32_t* found) {
    using namespace ejreplay;
    for (uint32_t at = coo; at > 1;) {
        --at;
        uint16_t type = 0;
        if (!bDocumentType(records, user, at, &type)) continue;
        if (type == DOCUMENT_DAY_OPENING || type == DOCUMENT_Z_REPORT) {
            *found = at;
            return type == DOCUMENT_DAY_OPENING;
        }
    }
    return false;
}

template <class Records>
void CZavroEJInterface_III::get_COO(Records& records, uint32_t* counter, uint32_t* last) {
    *counter = counters_get_value(ejfw::COUNTER_COO);
    *last = ejfw::dwLastDocumentCoo(records, 0x7F);
}

template <class Records>
bool CZavroEJInterface_III::serialize_check_serialnumber(Records& records, bool compare) {
    uint8_t serial[ejreplay::SERIAL_FIELD] = {}, module[ejreplay::SERIAL_FIELD] = {};
    if (!records.fEJ_get_serialization_number(serial, module)) return false;
    if (!compare) return true;
    tString journalSerial;
    ejfw::STR_InitFullWidth(&journalSerial);
    ejfw::STR_FromCStringN(&journalSerial, reinterpret_cast<const char*>(serial), ejreplay::SERIAL_FIELD);
    return ejfw::STR_Compare(&CurrentMemory().serialization.strSerialNumber, &journalSerial, true) == 0;
}
