// The special messages a document can hold (power failure 1902, hardware
// block 1903, work-memory recovery 1904) rebuilt into the MFD image, one
// unit per field, and the walk after a document's closing that rebuilds the
// messages standing between it and the next document.
//
// Every walk here moves on or ends: a record that cannot be peeked or
// passed over ends it, as the end of the journal does.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "journal/ejhndlr.h"
#include "journal/ejmemory.h"
#include "journal/ejrecords.h"
#include "journal/ejrtvrcd.h"

namespace ejfw {

constexpr uint16_t TEMPLATE_POWER_FAIL = 1902, TEMPLATE_HARDWARE_BLOCK = 1903, TEMPLATE_WORK_MEMORY = 1904;
constexpr uint16_t TEMPLATE_OPERATOR = 1883, TEMPLATE_CONSUMER = 1857, TEMPLATE_CCD_REPRINT_CLOSING = 1160;

inline bool bSpecialMessage(uint16_t number) {
    return number >= TEMPLATE_POWER_FAIL && number <= TEMPLATE_WORK_MEMORY;
}

// The image writer of the rebuilders: one unit per call, each reaching the image.
template <class Reader>
auto ImageUnits(Reader& reader) {
    return rtv::Units(
        [&reader](const uint8_t* data, uint16_t length) { return reader._ej_write_on_buffer(data, length, rtv::UNIT); },
        true);
}

template <class Reader, class Journal>
class CEJSpecialMessages_III {
public:
    CEJSpecialMessages_III(Reader& reader, Journal& journal) : rReader(reader), rJournal(journal) {}

    // 1902: code, date, time, flag byte. Results: 1 when a write found the chunk full.
    int _ej_recover_power_fail_message() {
        const uint16_t number = wPeek();
        uint16_t date = 0;
        uint32_t time = 0;
        bool flag = false;
        rJournal.fEJ_Retrieve_Power_Fail_Message(&date, &time, &flag);
        const uint8_t flagByte = flag ? 1 : 0;
        return bWord(number) || bWord(date) || bDword(time) || bBytes(&flagByte, 1) ? 1 : 0;
    }

    // 1903: code, cause, 32-bit code, four text bytes (NULs after a shorter text), 32-bit number.
    int _ej_recover_hardware_block_message() {
        const uint16_t number = wPeek();
        tHardwareBlockCause cause = 0;
        uint32_t value1 = 0, value2 = 0;
        tString text;
        rJournal.fEJ_RetrieveHardwareBlockMessage(&cause, &value1, &text, &value2);
        char chars[EJ_PRINTING_WIDTH + 1] = {};
        STR_ToCString(&text, chars, sizeof chars);
        uint8_t four[4] = {};
        std::memcpy(four, chars, std::min<size_t>(std::strlen(chars), sizeof four));
        const uint8_t causeByte = static_cast<uint8_t>(cause);
        return bWord(number) || bBytes(&causeByte, 1) || bDword(value1) || bBytes(four, sizeof four) ||
                       bDword(value2)
                   ? 1
                   : 0;
    }

    // 1904: code and the record's byte.
    int _ej_recover_work_memory_message() {
        const uint16_t number = wPeek();
        uint8_t value = 0;
        rJournal.fEJ_RetrieveWorkMemoryRecoverMessage(&value);
        return bWord(number) || bBytes(&value, 1) ? 1 : 0;
    }

    // A message record passed over (skip) or rebuilt; other numbers are left alone.
    int _ej_recover_user01_registers(uint16_t number, bool skip) {
        if (!bSpecialMessage(number)) return 0;
        if (skip) {
            rJournal.fEJ_SkipRecord();
            return 0;
        }
        if (number == TEMPLATE_POWER_FAIL) return _ej_recover_power_fail_message();
        if (number == TEMPLATE_HARDWARE_BLOCK) return _ej_recover_hardware_block_message();
        return _ej_recover_work_memory_message();
    }

    // The run of messages at the walk position, until another record, the
    // end or a full chunk.
    void _ej_start_special_messages_recover(bool skip) {
        for (;;) {
            bios_kick_the_dog();
            uint16_t number = 0;
            tEJTemplateType type = 0;
            bool end = false;
            const uint32_t failures = rJournal.records().dwFailures();
            if (!rJournal.fEJ_GetNextRecordType(&number, &type, &end) || end || !bSpecialMessage(number)) return;
            _ej_recover_user01_registers(number, skip);
            if (rReader.ej_serial_buffer_is_full() || rJournal.records().dwFailures() != failures) return;
        }
    }

    // After a document's closing, in a reading by COO or a mirror replay:
    // the messages up to the next document opening, CCD reprint closing,
    // consumer or operator record are rebuilt and every other record is
    // passed over.
    void recover_special_messages_off() {
        if (!rReader.StatusFlag(FLAG_READING_BY_COO) && !rReader.StatusFlag(FLAG_MIRROR)) return;
        for (;;) {
            bios_kick_the_dog();
            uint16_t number = 0;
            tEJTemplateType type = 0;
            bool end = false;
            const uint32_t failures = rJournal.records().dwFailures();
            if (!rJournal.fEJ_GetNextRecordType(&number, &type, &end) || end) return;
            if (type == EJ_TYPE_OPENING || number == TEMPLATE_CCD_REPRINT_CLOSING || number == TEMPLATE_CONSUMER ||
                number == TEMPLATE_OPERATOR)
                return;
            if (bSpecialMessage(number)) {
                if (_ej_recover_user01_registers(number, false) != 0) return;
            } else if (!rJournal.fEJ_SkipRecord()) {
                return;
            }
            if (rJournal.records().dwFailures() != failures) return;
        }
    }

private:
    uint16_t wPeek() {
        uint16_t number = 0;
        tEJTemplateType type = 0;
        bool end = false;
        rJournal.fEJ_GetNextRecordType(&number, &type, &end);
        return number;
    }
    auto Units() { return ImageUnits(rReader); }
    bool bBytes(const uint8_t* data, uint16_t length) { return Units().bBytes(data, length); }
    bool bWord(uint16_t value) { return Units().bWord(value); }
    bool bDword(uint32_t value) { return Units().bDword(value); }

    Reader& rReader;
    Journal& rJournal;
};

}  // namespace ejfw
