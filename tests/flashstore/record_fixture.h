// What the tests of the journal's templates, records and data blocks share:
// templates and keys made by hand from their layouts, the journal hashes
// computed here from their definition (to choose inputs), raw records put
// into the streams through the stream layer, and journals built from
// recipes into stores whose images stay in memory.
#pragma once

#include <string>
#include <vector>

#include "journal_builder.h"
#include "journal_fixture.h"

namespace recordtest {

using journaltest::JournalRecipe;
using journaltest::RecipeField;
using journaltest::RecipeRecord;
using journaltest::RecipeTemplate;

// A template as stream 0 stores it: number (u16), count, then type, flags, length a field.
inline std::string templateOf(uint16_t number, const std::vector<RecipeField>& fields) {
    RecipeTemplate t;
    t.number = number;
    t.fields = fields;
    return t.bytes();
}
inline const uint8_t* u8(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }
inline uint8_t* u8(std::string& s) { return reinterpret_cast<uint8_t*>(&s[0]); }

// The journal hashes, from their definition: the permutation (identity,
// then four passes of j = j + t[i], swap), an 8-bit and a 16-bit lane.
class Hashes {
public:
    Hashes() {
        for (int i = 0; i < 256; ++i) t_[i] = static_cast<uint8_t>(i);
        int j = 7;
        for (int pass = 0; pass < 4; ++pass)
            for (int i = 0; i < 256; ++i) {
                j = (j + t_[i]) % 256;
                std::swap(t_[i], t_[j]);
            }
    }
    uint8_t hash8(const std::string& s) const {
        uint8_t h = static_cast<uint8_t>(s.size() % 256);
        for (unsigned char c : s) h = t_[(h + c) % 256];
        return h;
    }
    uint16_t hash16(const std::string& s) const {
        uint8_t a = 0, b = static_cast<uint8_t>(s.size() % 256);
        for (unsigned char c : s) {
            a = t_[(a + c) % 256];
            b = t_[(b + c) % 256];
        }
        return static_cast<uint16_t>(a * 256 + b);
    }
    // The primary sub-file of a template number of kind 0, 1 or 2.
    uint32_t primary(uint8_t kind, uint16_t number) const {
        const uint32_t h = hash8(std::string{static_cast<char>(number & 0xFF), static_cast<char>(number >> 8)}) & 1;
        return kind == 0 ? 8 + h : kind == 1 ? 10 + h : 4 + 2 * h;
    }

private:
    uint8_t t_[256];
};

// The address bytes a record carries for a stream-128 address: 3, low byte first.
inline std::string address24(uint32_t address) {
    return std::string{static_cast<char>(address & 0xFF), static_cast<char>((address >> 8) & 0xFF),
                       static_cast<char>((address >> 16) & 0xFF)};
}

// Where stream 128 of a formatted generation-3 image begins (the block of
// the layout), in the journal's data space.
constexpr uint32_t ERASE_BLOCK_DATA = flashtest::SECTORS_PER_BLOCK * flashtest::DATA;
constexpr uint32_t START128_III = flashtest::START128_BLOCK * ERASE_BLOCK_DATA;

// Field shorthands.
inline RecipeField text(uint8_t type, uint8_t length) { return RecipeField{type, 0, length}; }

class RecordTest : public flashtest::JournalTest {
protected:
    // A generation-3 store formatted and brought up, its image in memory.
    CZavroBiosHIII& fresh() {
        store = startedBlank<CZavroBiosHIII>();
        return *store;
    }
    flashstore::CJournalSide& j() { return store->journal(); }
    // Brings the store up again over its image, as a new reading would.
    void restart() { ASSERT_EQ(startAll(*store), 0); }
    // Writes a recipe through the store's write side.
    template <class Store>
    void build(Store& s, const JournalRecipe& recipe) {
        ASSERT_EQ(journaltest::buildJournal(s, recipe), "");
    }
    // Appends a raw record to a stream (a sub-file for stream 0).
    void raw(uint32_t stream, uint32_t type, const std::string& data, bool close = false) {
        ASSERT_EQ(flashtest::writeRecord(j(), stream, type, data, close), 0) << stream;
    }
    // The records (not the markers) of a stream.
    std::vector<flashtest::Item> records(uint32_t stream) {
        return flashtest::recordsOf(flashtest::readAll(j(), stream));
    }

    Hashes hashes;
    std::unique_ptr<CZavroBiosHIII> store;
};

}  // namespace recordtest
