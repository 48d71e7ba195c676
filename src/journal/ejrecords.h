// The journal records as the decoders hand them to the rebuilders: the
// records copied whole (Z data, counters and VAT table, serialization), the
// item being decoded, the small enumerations of the headers and events,
// and the little-endian field readers every decoder uses.
#pragma once

#include <cstdint>

#include "journal/binary.h"
#include "journal/calendar.h"
#include "journal/fstring.h"

namespace ejfw {

// ----- records copied whole into the caller's structure
struct stReportZData {
    uint8_t abRecord[10];
};
struct stReportZCounters {
    uint8_t abRecord[26];
};
struct stReportZVatTable {
    uint8_t abRecord[180];
};
struct stReportZCounters_OLD {
    uint8_t abRecord[20];
};
struct stReportZVatTable_OLD {
    uint8_t abRecord[60];
};
// Texts at bytes 4, 25, 46 and 67 (the serial number first).
struct stSerializationData {
    uint8_t abRecord[93];
};

using tHNFRPrintOperation = int32_t;
constexpr tHNFRPrintOperation PRINT_OPERATION_FLAGGED = 3;
constexpr tHNFRPrintOperation PRINT_OPERATION_PLAIN = 11;
using tHardwareBlockCause = int32_t;

constexpr uint16_t ITEM_CODE_BUFFER = 64;
constexpr uint16_t ITEM_DESCRIPTION_BUFFER = 256;

// The item being decoded; the rebuilder owns it and its buffers.
template <class Binary, class String>
struct tLowLevelPrintItemT {
    uint16_t wNumber;
    char* pszCode;         // ITEM_CODE_BUFFER bytes
    char* pszDescription;  // ITEM_DESCRIPTION_BUFFER bytes
    Binary* pQuantity;
    Binary* pUnitPrice;
    Binary* pAmount;
    void* pUnused1;
    void* pUnused2;
    String* pVatSymbol;
    String* pUnit;
    uint8_t uchConfiguration;
};
using tLowLevelPrintItem = tLowLevelPrintItemT<tBinary, tString>;
using tLowLevelPrintItem_OLD = tLowLevelPrintItemT<tBinary_OLD, tString_OLD>;

// ----- fields of a record (little-endian)
inline uint16_t wField(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t dwField3(const uint8_t* p) {
    return p[0] | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16;
}
inline uint32_t dwField(const uint8_t* p) { return dwField3(p) | static_cast<uint32_t>(p[3]) << 24; }

constexpr uint32_t HALF_DAY = 43200;

// A time within the half day, moved to the second half when pm is set; a
// value that is no time of a half day counts as no time.
inline uint32_t dwHalfDayTime(uint16_t seconds, bool pm) {
    if (seconds >= HALF_DAY) return CAL_NO_TIME;
    return pm ? seconds + HALF_DAY : seconds;
}

// The COO of a document key, in the three low bytes of the caller's value.
inline uint32_t dwCooFromKey(const uint8_t* key, uint32_t prior) {
    return (prior & 0xFF000000u) | static_cast<uint32_t>(key[0] & 0x7F) << 16 | static_cast<uint32_t>(key[1]) << 8 |
           key[2];
}

}  // namespace ejfw
