// The older journal firmware's memory: its status flags, counters and the
// record of state the older reader keeps twice (live and mirror).
#pragma once

#include <cstdint>

#include "journal/ejmemory.h"

namespace ejfw {

// ----- older status flags (one byte each)
constexpr int EJ_STATUS_FLAGS_OLD = 17;
enum tEJStatusFlag_OLD : uint8_t {
    OLD_FLAG_MIRROR = 0,
    OLD_FLAG_OUTPUT = 1,
    OLD_FLAG_2 = 2,
    OLD_FLAG_4 = 4,
    OLD_FLAG_STATE_FROZEN = 5,
    OLD_FLAG_DOCUMENT_STATE = 7,  // cleared when the journal ends inside a day opening or an intervention out
    OLD_FLAG_READING_BY_COO = 8,
    OLD_FLAG_RECOVERY = 9,  // the clock follows the journal
    OLD_FLAG_10 = 10,  // set by the day opening; cleared by the Z report and by each call of the reading by COO
    OLD_FLAG_CHUNK_CUT = 11,
    OLD_FLAG_KEYS_REFERENCE_PENDING = 12,  // a manager report's key reference waits for its line
    OLD_FLAG_HEADER_BIT_4 = 13,
    OLD_FLAG_STORED_DATE = 14,  // stops the header decoders early; never set in the reader
    OLD_FLAG_FOOTER_STORED = 15,
    OLD_FLAG_FOOTER_ENABLED = 16,  // never set in the reader
};

// ----- older counters
using tCounter_OLD = uint8_t;
constexpr tCounter_OLD COUNTER_OLD_COO = 32;
constexpr tCounter_OLD COUNTER_OLD_FIRST_COO = 26;
constexpr tCounter_OLD COUNTER_OLD_RETRIES = 51;
constexpr int EJ_COUNTER_SLOTS_OLD = 47;
constexpr uint16_t EJ_MESSAGES_OLD = 454;
constexpr uint16_t EJ_FREE_TEXT_LINE = 512;

// One copy of the older firmware state.
struct tFirmwareMemory_OLD {
    tFiscalizationData fiscalization;
    uint8_t uchUserNumber;
    uint32_t adwCounters[EJ_COUNTER_SLOTS_OLD];
    tJournalPeriod journalPeriod;
    tTicketState ticket;
};
using tFiscalData_OLD = tFiscalizationData;

}  // namespace ejfw
