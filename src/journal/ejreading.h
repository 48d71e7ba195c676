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
//
// The documents phase of a reading does not rebuild a cut document again:
// while it writes a document or the end tables, the units that no longer
// fit are held (CEJHeldUnits) and the writer lets the rebuilder run on to
// the document's end; the next chunks take the held units first, under the
// same rules, so the image is the one the repeated rebuilding would give.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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
    uint8_t uchInitialMissing;  // an initial document is absent: the reading was abandoned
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

// Appends one unit after the pending continuation mark, without the
// counting of delivered units; the chunk-full flag.
template <class State>
bool bAppendUnit(State& state, bool& cut, const uint8_t* data, uint16_t length, uint16_t limit) {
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
    return false;
}

template <class State>
bool bWriteUnit(State& state, bool& cut, const uint8_t* data, uint16_t length, uint16_t limit) {
    if (state.dwUnitsSeen < state.dwUnitsDelivered) {
        ++state.dwUnitsSeen;
        cut = true;
        return state.uchChunkFull != 0;
    }
    if (bAppendUnit(state, cut, data, length, limit)) return true;
    ++state.dwUnitsDelivered;
    ++state.dwUnitsSeen;
    return false;
}

// The units of one document (or of the end tables) that did not fit the
// chunk, in order, for the next chunks. A run of units is a document's (or
// the end tables') units from the point where the delivered count was last
// set to 0; a chunk opened by a unit that is not the first of its run
// carries the continuation mark, as when the run is rebuilt and its
// delivered units skipped. Holds at most one run's units.
class CEJHeldUnits {
public:
    // A new reading: nothing held, closed.
    void vClear() {
        vDrop();
        bOpen = false;
    }
    // While open (a document or the end tables being written in the
    // documents phase), units that do not fit are held.
    void vSetOpen(bool open) { bOpen = open; }
    bool bHolding() const { return nNext < abUnits.size(); }

    // Holds the unit when units are held already, or when it does not fit a
    // chunk that holds something; false when the unit protocol takes it
    // (it fits, it is a delivered unit to skip, or it is refused).
    template <class State>
    bool bHold(const State& state, bool cut, const uint8_t* data, uint16_t length, uint16_t limit) {
        if (!bOpen) return false;
        if (!bHolding()) {
            if (state.uchChunkFull || state.dwUnitsSeen < state.dwUnitsDelivered || state.wChunkLength == 0)
                return false;
            if (limit > State::CHUNK_LIMIT) limit = State::CHUNK_LIMIT;
            if (static_cast<uint32_t>(state.wChunkLength) + (cut ? 2u : 0u) + length <= limit) return false;
            vDrop();
            dwRunPosition = state.dwUnitsDelivered;
        }
        abUnits.push_back(static_cast<uint8_t>(length));
        abUnits.push_back(static_cast<uint8_t>(length >> 8));
        abUnits.insert(abUnits.end(), data, data + length);
        return true;
    }

    // Puts held units into the chunk until one does not fit (the
    // chunk-full flag) or none is left (false).
    template <class State>
    bool bServe(State& state, bool& cut, uint16_t limit) {
        bool opening = true;
        while (bHolding()) {
            const uint16_t length = static_cast<uint16_t>(abUnits[nNext] | abUnits[nNext + 1] << 8);
            if (opening) cut = dwRunPosition > 0;
            opening = false;
            if (bAppendUnit(state, cut, abUnits.data() + nNext + 2, length, limit)) return true;
            nNext += 2u + length;
            ++dwRunPosition;
        }
        vDrop();
        return false;
    }

private:
    void vDrop() {
        abUnits.clear();
        nNext = 0;
        dwRunPosition = 0;
    }

    std::vector<uint8_t> abUnits;  // each unit: its length (u16, low byte first) and its bytes
    size_t nNext = 0;              // the next unit to serve
    uint32_t dwRunPosition = 0;    // that unit's position in its run
    bool bOpen = false;
};

// The start of a call of the replay driver: the chunk not full, no unit of
// this call seen, no continuation mark pending; a reading's first call drops
// whatever an earlier reading left held.
template <class State>
void vStartDriverCall(State& state, bool& cut, CEJHeldUnits& held, bool firstCall) {
    state.uchChunkFull = 0;
    state.dwUnitsSeen = 0;
    cut = false;
    if (firstCall) held.vClear();
}

}  // namespace ejfw
