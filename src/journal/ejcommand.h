// The request and reply records of the journal's two read commands (a
// reading by COO range and a reading by date range), for both readers, with
// the commands' result codes. Records are packed, integers little-endian as
// the host keeps them; a reply holds the chunk's address in a pointer-sized
// field (4 bytes on the 32-bit platform, so the records keep their sizes there).
#pragma once

#include <cstdint>

namespace ejfw {

// Result codes of the read commands.
enum : int {
    READ_DONE = 0,
    READ_DOCUMENT_IN_PROGRESS = 258,
    READ_DAYS_REVERSED = 524,
    READ_EMPTY_JOURNAL = 1540,
    READ_OUT_OF_RANGE = 1795,
    READ_WRONG_USER = 1796,
    // A unit of the image does not fit an empty chunk: the reading cannot go on.
    READ_UNIT_TOO_LARGE = 1797,
    // The journal lacks one of its initial documents (user 0's documents 0
    // to 2): the reading cannot start, so no document would be delivered.
    READ_INITIAL_DOCUMENTS_MISSING = 1798,
    // The older reader's answer to every refused reading by journal date.
    READ_OLD_REFUSED = 65535,
};

// Header kinds of a reading by COO: the range fields of the reading header.
enum : uint8_t { HEADER_BY_CRZ = 0, HEADER_BY_DATE = 1, HEADER_BY_COO = 2 };

constexpr uint8_t EJ_USER_MOST = 15;

#pragma pack(push, 1)

struct tEJReadBySerialRequest {
    uint32_t dwFirstCoo;
    uint32_t dwLastCoo;
    uint16_t wFirstCrz;
    uint16_t wLastCrz;
    uint16_t wFirstDay;
    uint16_t wLastDay;
    uint16_t wCooAdjustArgument;
    uint8_t uchUser;
    uint8_t uchHeaderKind;
    uint8_t uchHeaderFlag;
    uint8_t uchFirstCall;
    uint8_t uchExtend;
    uint8_t uchSpare;
    uint8_t uchCooAdjust;
    uint8_t uchCompact;
};
static_assert(sizeof(tEJReadBySerialRequest) == 26, "reading-by-COO request");

struct tEJReadByDateRequest {
    uint16_t wFirstDay;
    uint16_t wLastDay;
    uint8_t uchUser;
    uint8_t uchHeaderFlag;
    uint8_t uchFirstCall;
    uint8_t uchByJournalDate;
    uint8_t uchSpare;
    uint8_t uchCompact;
};
static_assert(sizeof(tEJReadByDateRequest) == 10, "reading-by-date request");

struct tEJReadByDateReply {
    uint8_t uchMoreData;
    uint32_t dwFirstCoo;
    uint32_t dwLastCoo;
    const uint8_t* pChunk;
    uint16_t wChunkLength;
};
static_assert(sizeof(tEJReadByDateReply) == 11 + sizeof(void*), "reading-by-date reply");

struct tEJReadBySerialReply {
    uint8_t uchMoreData;
    const uint8_t* pChunk;
    uint16_t wChunkLength;
};
static_assert(sizeof(tEJReadBySerialReply) == 3 + sizeof(void*), "reading-by-COO reply");

// The older reader's requests: no COO adjustment and no compact flag.
struct tEJReadBySerialRequest_OLD {
    uint32_t dwFirstCoo;
    uint32_t dwLastCoo;
    uint16_t wFirstCrz;
    uint16_t wLastCrz;
    uint16_t wFirstDay;
    uint16_t wLastDay;
    uint8_t uchUser;
    uint8_t uchHeaderKind;
    uint8_t uchHeaderFlag;
    uint8_t uchFirstCall;
    uint8_t uchExtend;
    uint8_t uchSpare;
};
static_assert(sizeof(tEJReadBySerialRequest_OLD) == 22, "older reading-by-COO request");

struct tEJReadByDateRequest_OLD {
    uint16_t wFirstDay;
    uint16_t wLastDay;
    uint8_t uchUser;
    uint8_t uchHeaderFlag;
    uint8_t uchFirstCall;
    uint8_t uchByJournalDate;
    uint8_t uchSpare;
};
static_assert(sizeof(tEJReadByDateRequest_OLD) == 9, "older reading-by-date request");

#pragma pack(pop)

// A read command's user number is refused (READ_WRONG_USER) unless it lies
// in 1 to 15 and is the journal's own.
inline bool bWrongUser(uint8_t user, uint8_t journalUser) {
    return user < 1 || user > EJ_USER_MOST || user != journalUser;
}

// A reply's chunk fields from the reading's state: the chunk, its length and
// the more-data flag given.
template <class Reply, class State>
void vFillReply(Reply& out, const State& reading, bool more) {
    out.uchMoreData = more;
    out.pChunk = reading.abChunk;
    out.wChunkLength = reading.wChunkLength;
}

// The end of a reading by COO: the code of a reading that could not go on
// (a unit larger than an empty chunk, an initial document missing), with
// the reply left unwritten; else READ_DONE and the reply filled.
template <class State>
int iEndSerialReading(tEJReadBySerialReply& out, const State& reading, bool more) {
    if (reading.uchUnitRefused) return READ_UNIT_TOO_LARGE;
    if (reading.uchInitialMissing) return READ_INITIAL_DOCUMENTS_MISSING;
    vFillReply(out, reading, more);
    return READ_DONE;
}

}  // namespace ejfw
