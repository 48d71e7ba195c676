// The older journal's special messages (power failure 1902, hardware block
// 1903, work-memory recovery 1904) rebuilt into the older reader's chunk:
// the rebuilder writes each message's template number, the older decoders
// write its fields while they read (a hardware block's text always four
// bytes). The run of messages at the walk position is rebuilt from the
// record the caller peeked, and the record after the run is peeked back
// into the caller's number and type.
//
// A navigation that gives up counts as the end of the journal, so the run
// always moves on or ends.
#pragma once

#include <cstdint>

#include "journal/ejhndlr.h"
#include "journal/ejmemory_old.h"
#include "journal/ejspecialmessages.h"
#include "journal/fstring.h"

namespace ejfw {

template <class Reader, class Journal>
class CEJSpecialMessages_OLD {
public:
    CEJSpecialMessages_OLD(Reader& reader, Journal& journal) : rReader(reader), rJournal(journal) {}

    // A message's fields (its number already in the chunk); true when the chunk is full.
    bool bMessageFields(uint16_t number) {
        if (number == TEMPLATE_POWER_FAIL) {
            uint16_t date = 0;
            uint32_t time = 0;
            bool flag = false;
            return rJournal.fEJ_Retrieve_Power_Fail_Message(&date, &time, &flag) != 0 || bFull();
        }
        if (number == TEMPLATE_HARDWARE_BLOCK) {
            tHardwareBlockCause cause{};
            uint32_t value1 = 0, value2 = 0;
            tString_OLD text;
            STR_InitFullWidth(&text);
            return rJournal.fEJ_RetrieveHardwareBlockMessage(&cause, &value1, &text, &value2) != 0 || bFull();
        }
        uint8_t value = 0;
        return rJournal.fEJ_RetrieveWorkMemoryRecoverMessage(&value) != 0 || bFull();
    }

    // A message: its number, then its fields; true when the chunk is full.
    bool bMessage(uint16_t number) { return bWord(number) || bMessageFields(number); }

    // The messages from the peeked record on, each passed over (skip) or
    // rebuilt, until another record, the end of the journal or a full
    // chunk; the record after them is peeked into *number and *type. True
    // when the journal ended.
    bool _ej_start_special_messages_recover(uint16_t* number, tEJTemplateType_OLD* type, bool skip) {
        const uint32_t failures = rJournal.records().dwFailures();
        while (bSpecialMessage(*number)) {
            bios_kick_the_dog();
            if (skip) {
                if (!rJournal.fEJ_SkipRecord()) return true;
            } else if (bMessage(*number)) {
                return false;
            }
            bool end = false;
            if (!rJournal.fEJ_GetNextRecordType(number, type, &end) || end ||
                rJournal.records().dwFailures() != failures)
                return true;
        }
        return false;
    }

private:
    bool bFull() { return rReader.ej_serial_buffer_is_full(); }
    bool bWord(uint16_t value) {
        const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
        return rReader._ej_check_and_write_on_buffer(bytes, sizeof bytes);
    }

    Reader& rReader;
    Journal& rJournal;
};

}  // namespace ejfw
