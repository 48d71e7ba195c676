// Fixture of the record-access and decoder tests: a reader of each
// generation whose journal is a scripted store, its chunk ready to take
// units, and the units read back from the chunk.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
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

    void SetUp() override {
        zavrotest::LibraryTest::SetUp();
        reader->StatusFlag(OUTPUT_FLAG) = true;
    }
    void TearDown() override {
        CLK_Reset();
        zavrotest::LibraryTest::TearDown();
    }

    // The bytes in the chunk.
    Octets Chunk() {
        const auto& state = reader->ReadingState();
        return Octets(state.abChunk, state.abChunk + state.wChunkLength);
    }
    // A chunk that takes only so many more bytes.
    void LimitChunk(uint16_t room) { reader->ReadingState().wChunkLength = CHUNK_LIMIT - room; }
    uint32_t Retries() { return reader->counters_get_value(RETRY_COUNTER); }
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
