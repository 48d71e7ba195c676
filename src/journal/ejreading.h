// The state a journal reading keeps between the calls of its read command:
// the chunk being filled, the units of the current document delivered in
// earlier chunks and seen in this one, and the node tables of compact
// readings; and the unit protocol by which every write goes into the chunk.
//
// A unit (one write) is never split: when it does not fit, the chunk is full
// and the unit opens the next chunk, after the continuation mark 0xFF 0xFF.
// Units already delivered in an earlier chunk are counted and skipped when
// the same document is rebuilt again. Once a unit did not fit, no later unit
// of the call is written, so the chunk never holds units out of order.
#pragma once

#include <cstdint>

namespace ejfw {

constexpr uint16_t EJ_CHUNK_LIMIT = 4256;
constexpr uint16_t EJ_CHUNK_ROOM = 4384;
constexpr uint16_t EJ_CHUNK_LIMIT_OLD = 2048;
constexpr uint16_t EJ_CHUNK_ROOM_OLD = 2176;
constexpr uint8_t EJ_CONTINUATION_MARK = 0xFF;
constexpr uint16_t EJ_NODE_ENTRIES = 4500;
constexpr uint16_t EJ_DATABLOCK_NODE_BASE = 0x8000;
// Slots of the tables' hash indexes (position + 1 in each used slot).
constexpr uint16_t EJ_NODE_HASH_SLOTS = 8192;

// The reading's chunk and unit counters; LIMIT bytes of the ROOM are used.
template <uint16_t LIMIT, uint16_t ROOM>
struct tEJReadingStateT {
    static_assert(ROOM >= LIMIT + 2, "the continuation mark always fits");
    static constexpr uint16_t CHUNK_LIMIT = LIMIT;
    uint32_t dwCurrentCoo;
    uint32_t dwUnitsDelivered;
    uint32_t dwUnitsSeen;
    uint16_t wChunkLength;
    uint8_t uchChunkFull;
    uint8_t uchMoreData;
    uint8_t uchSettingsWritten;
    uint8_t uchEndTablesPending;
    uint8_t uchInitialPending;  // the initial documents go on in the next chunk
    uint8_t uchReplayDone;      // the settings phase's silent replay has run
    uint8_t uchUnitRefused;     // a unit did not fit an empty chunk
    uint8_t abChunk[ROOM];
};
using tEJReadingState = tEJReadingStateT<EJ_CHUNK_LIMIT, EJ_CHUNK_ROOM>;
using tEJReadingState_OLD = tEJReadingStateT<EJ_CHUNK_LIMIT_OLD, EJ_CHUNK_ROOM_OLD>;

// Appends one unit as the protocol says into a chunk of at most limit bytes
// (at most the state's own); cut is the chunk-cut flag (a continuation mark
// is pending). The result is the chunk-full flag. A unit that does not fit
// a chunk holding nothing else is marked refused: no later chunk takes it.
template <class State>
bool bWriteUnit(State& state, bool& cut, const uint8_t* data, uint16_t length, uint16_t limit);

// A new chunk: empty, not full, no unit of this call seen yet.
template <class State>
void vStartChunk(State& state) {
    state.wChunkLength = 0;
    state.uchChunkFull = 0;
    state.dwUnitsSeen = 0;
}

// The current document went into the image whole: the next COO, no unit delivered.
template <class State>
void vDocumentComplete(State& state) {
    ++state.dwCurrentCoo;
    state.dwUnitsDelivered = 0;
}

// The journal's user number and COO limits, read once per reading.
struct tEJReadingJournal {
    bool bKnown;
    uint8_t uchUser;
    uint32_t dwMin;
    uint32_t dwMax;
};

// The current document is left behind (absent, without a rebuilder, or
// stopped short): the next COO, with no continuation mark pending.
template <class State>
void vMovePast(State& state, uint32_t coo, bool& cut) {
    if (state.dwCurrentCoo != coo) return;
    vDocumentComplete(state);
    cut = false;
}

// The item and data-block tables of compact readings.
struct tEJNodeTables {
    uint16_t wItemCount;
    uint32_t dwItemTableBytes;
    uint8_t abItems[EJ_NODE_ENTRIES][3];  // 24-bit node addresses, low byte first
    uint16_t wDataBlockCount;
    uint32_t dwDataBlockTableBytes;
    uint16_t awDataBlocks[EJ_NODE_ENTRIES];
    uint8_t uchTableEnabled;
    uint8_t uchCompactMode;
    // hash indexes of both tables, so that a lookup costs the same however full they are
    uint16_t awItemIndex[EJ_NODE_HASH_SLOTS];
    uint16_t awDataBlockIndex[EJ_NODE_HASH_SLOTS];
};

void node_table_initialization(tEJNodeTables* tables);
// The position of the node address in the item table, appended when new;
// false when the table is full.
bool bNodeItemPosition(tEJNodeTables* tables, uint32_t node, uint16_t* position);
// The position of the data block in its table (compared as signed 16-bit
// values), appended when new; false when the table is full.
bool bNodeDataBlockPosition(tEJNodeTables* tables, uint16_t block, uint16_t* position);

template <class State>
bool bWriteUnit(State& state, bool& cut, const uint8_t* data, uint16_t length, uint16_t limit) {
    if (state.dwUnitsSeen < state.dwUnitsDelivered) {
        ++state.dwUnitsSeen;
        cut = true;
        return state.uchChunkFull != 0;
    }
    if (state.uchChunkFull) return true;
    if (limit > State::CHUNK_LIMIT) limit = State::CHUNK_LIMIT;
    const bool empty = state.wChunkLength == 0;
    if (cut) {
        state.abChunk[state.wChunkLength++] = EJ_CONTINUATION_MARK;
        state.abChunk[state.wChunkLength++] = EJ_CONTINUATION_MARK;
        cut = false;
    }
    if (static_cast<uint32_t>(state.wChunkLength) + length > limit) {
        state.uchChunkFull = 1;
        if (empty) state.uchUnitRefused = 1;
        return true;
    }
    for (uint16_t i = 0; i < length; ++i) state.abChunk[state.wChunkLength + i] = data[i];
    state.wChunkLength = static_cast<uint16_t>(state.wChunkLength + length);
    ++state.dwUnitsDelivered;
    ++state.dwUnitsSeen;
    return false;
}

}  // namespace ejfw
