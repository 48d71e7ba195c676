// Fixture of the record-access and decoder tests: a reader of each
// generation whose journal is a scripted store, its chunk ready to take
// units, and the units read back from the chunk.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "journal/ZavroEJInterface.h"
#include "journal/ZavroEJInterface_III.h"
#include "journal_text_helpers.h"
#include "library_test.h"
#include "scripted_store.h"

namespace ejtest {

using Octets = std::vector<uint8_t>;
using ejfw::CEJJournal;
using ejfw::CEJJournal_III;
using ejfw::tCounter;
using ejtest::ScriptedRecord;

// Little-endian bytes of a 16-bit and a 32-bit value.
inline Octets Word(uint16_t v) { return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}; }
inline Octets Dword(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}
inline Octets Join(std::initializer_list<Octets> parts) {
    Octets out;
    for (const Octets& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}
// A text unit as the rebuilders write it: the text and its NUL.
inline Octets Text(const std::string& text) { return Join({Octets(text.begin(), text.end()), {0}}); }
// The image's first fields of an opening or closing: number, flag byte, date, time.
inline Octets Fields(uint16_t number, uint8_t flags, uint16_t date, uint32_t time) {
    return Join({Word(number), {flags}, Word(date), Dword(time)});
}
// A made-up closing of the older reader, laid out as a real closing: the
// number, the flag byte with bits 2 and 3 set and bit 7 marking an afternoon
// time, the date, the long form's two zero values and two zero numbers, the
// time in two bytes within its half of the day.
inline Octets OlderMadeUpClosing(uint16_t number, uint8_t flags, uint16_t date, uint32_t time, bool longForm) {
    const bool afternoon = time >= 43200;
    const uint8_t marked = static_cast<uint8_t>((afternoon ? flags | 0x80 : flags & 0x7F) | 0x0C);
    const Octets values = longForm ? Octets(12, 0) : Octets();
    return Join({Word(number), {marked}, Word(date), values, Word(static_cast<uint16_t>(afternoon ? time - 43200 : time))});
}
// Bytes as a string: a recipe record's fields, or a document searched for in an image.
inline std::string AsString(const Octets& o) { return std::string(o.begin(), o.end()); }
// A text and its NUL, padded with zeros to the field's width.
inline Octets Field(const std::string& text, size_t width) {
    Octets out(text.begin(), text.end());
    out.resize(width, 0);
    return out;
}

// A reader over a scripted store, with the output on and an empty chunk.
template <class Reader, class Journal, auto OUTPUT_FLAG, tCounter RETRY_COUNTER, uint16_t CHUNK_LIMIT>
class ScriptedJournalTest : public zavrotest::LibraryTest {
protected:
    std::unique_ptr<Reader> reader = std::make_unique<Reader>();
    ScriptedStore store;
    Journal journal{*reader, store};
    uint16_t wStart = 0;

    void SetUp() override {
        zavrotest::LibraryTest::SetUp();
        reader->StatusFlag(OUTPUT_FLAG) = true;
    }
    void TearDown() override {
        CLK_Reset();
        zavrotest::LibraryTest::TearDown();
    }

    // The bytes written into the chunk since it was emptied or limited.
    Octets Chunk() {
        const auto& state = reader->ReadingState();
        return Octets(state.abChunk + wStart, state.abChunk + state.wChunkLength);
    }
    // An empty chunk that takes only so many bytes, not full.
    void LimitChunk(uint16_t room) {
        auto& state = reader->ReadingState();
        wStart = static_cast<uint16_t>(CHUNK_LIMIT - room);
        state.wChunkLength = wStart;
        state.uchChunkFull = 0;
        state.dwUnitsDelivered = 0;
        state.dwUnitsSeen = 0;
    }
    bool ChunkFull() { return reader->ReadingState().uchChunkFull != 0; }
    uint32_t Retries() { return reader->counters_get_value(RETRY_COUNTER); }
    // A fresh journal of these records, the walk on the first.
    void Script(const std::vector<ScriptedRecord>& records) {
        store = ScriptedStore{};
        store.records = records;
        store.placeAt(0);
    }

    // A decoder's units, byte for byte: for every unit, a chunk that ends
    // just before it, where the decoder stops with its full result after the
    // units before it; then all of them in a chunk with room (the decoder's
    // outputs are then those of a whole run).
    struct UnitCase {
        const char* name;
        std::vector<ScriptedRecord> records;
        std::function<int()> run;
        std::vector<Octets> units;
        int fullResult;
    };
    void CheckUnits(const UnitCase& c) {
        Octets before;
        for (const Octets& unit : c.units) {
            Script(c.records);
            LimitChunk(static_cast<uint16_t>(before.size() + unit.size() - 1));
            Peek();
            EXPECT_EQ(c.run(), c.fullResult) << c.name << " full before unit " << before.size();
            EXPECT_EQ(Chunk(), before) << c.name << " full before unit " << before.size();
            EXPECT_TRUE(ChunkFull()) << c.name;
            before.insert(before.end(), unit.begin(), unit.end());
        }
        Script(c.records);
        LimitChunk(1000);
        Peek();
        c.run();
        EXPECT_EQ(Chunk(), before) << c.name;
        EXPECT_FALSE(ChunkFull()) << c.name;
    }

    // The records rebuilt call after call as the read command runs a
    // document cut by full chunks: each call walks from the opening into a
    // chunk with room bytes left, the units delivered before being skipped,
    // until a call leaves the chunk not full. The chunks joined without
    // their continuation marks; the calls made to *calls.
    Octets RebuiltAcrossChunks(const std::vector<ScriptedRecord>& records, uint16_t room,
                               const std::function<void()>& rebuild, int* calls) {
        auto& state = reader->ReadingState();
        state.dwUnitsDelivered = 0;
        Octets joined;
        *calls = 0;
        for (bool full = true; full && *calls < 400; ++*calls) {
            Script(records);
            state.wChunkLength = static_cast<uint16_t>(CHUNK_LIMIT - room);
            wStart = state.wChunkLength;
            state.uchChunkFull = 0;
            state.dwUnitsSeen = 0;
            rebuild();
            Octets chunk = Chunk();
            if (*calls > 0 && chunk.size() >= 2 && chunk[0] == 0xFF && chunk[1] == 0xFF)
                chunk.erase(chunk.begin(), chunk.begin() + 2);
            joined.insert(joined.end(), chunk.begin(), chunk.end());
            full = ChunkFull();
        }
        return joined;
    }

    // Peeks the record at the walk (as the rebuilders do before a decoder).
    uint16_t Peek() {
        uint16_t number = 0;
        tEJTemplateType type = 0;
        bool end = false;
        journal.fEJ_GetNextRecordType(&number, &type, &end);
        return number;
    }
};

using JournalIII = ScriptedJournalTest<CZavroEJInterface_III, CEJJournal_III<CZavroEJInterface_III, ScriptedStore>,
                                       ejfw::FLAG_OUTPUT, ejfw::COUNTER_RETRIES, ejfw::EJ_CHUNK_LIMIT>;
using JournalOld = ScriptedJournalTest<CZavroEJInterface, CEJJournal<CZavroEJInterface, ScriptedStore>,
                                       ejfw::OLD_FLAG_OUTPUT, ejfw::COUNTER_OLD_RETRIES, ejfw::EJ_CHUNK_LIMIT_OLD>;

}  // namespace ejtest
