// Fixture of the end-to-end tests: a journal image of one generation built
// once per test program with its compressed dump, read through the dump
// bridge as the fiscal printer interface reads it (chunks joined, the dump's
// SHA-256 digest before and after), the joined MFD image as a hex and text
// dump compared with a golden file, and the image turned into the legal
// files by the analyser of its generation through the real writers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "crypto_helpers.h"
#include "journal/DumpInformation.h"
#include "journal_builder.h"
#include "journal_text_helpers.h"
#include "mfd_job.h"
#include "test_files.h"

namespace e2etest {

using Image = std::vector<uint8_t>;

// Little-endian fields of journal records, and a record of one value.
inline std::string Le16(uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; }
inline std::string Le32(uint32_t v) { return Le16(static_cast<uint16_t>(v)) + Le16(static_cast<uint16_t>(v >> 16)); }
inline journaltest::RecipeRecord Record(uint8_t kind, uint16_t number, const std::string& value) {
    return {kind, number, {value}};
}
// A free line of the template at column 0, ended by a carriage return.
inline journaltest::RecipeRecord FreeLine(uint16_t number, const std::string& text) {
    return Record(4, number, std::string(1, '\0') + text + "\r");
}
// The fiscalization record of the user, which is also its user-number
// record: bytes 0x11 (data block 0x1111, the ten-byte field), at byte 12 the
// decimals byte (unit-price decimals 2 in the low four bits, quantity
// decimals 3 in the high four), bytes 0x11 again, and at byte 18 the number.
inline std::string UserRecord(uint8_t user) {
    return std::string(12, '\x11') + "\x32" + std::string(5, '\x11') + std::string(1, static_cast<char>(user));
}
// The recipe of the template text, no document yet (a fault fails the test).
inline journaltest::JournalRecipe Templates(const char* text) {
    journaltest::JournalRecipe recipe;
    std::string error;
    if (!journaltest::parseRecipe(text, &recipe, &error)) ADD_FAILURE() << error;
    return recipe;
}
// The names of an item record of the journal: a flag byte (bit 7 a unit, bit
// 4 a text code, a VAT field of one byte), the VAT byte, the unit " UN", the
// text code ended by ESC, and the description with the mark in bit 7 of its
// first byte and its NUL.
inline std::string ItemNames(char vat, const std::string& code, const std::string& description) {
    std::string names = std::string("\x91") + vat + " UN" + code + "\x1B" + description + std::string(1, '\0');
    names[6 + code.size()] = static_cast<char>(names[6 + code.size()] | 0x80);
    return names;
}

// One reading of a dump through the bridge; *failed gets the first code
// that was not 0. The chunks are joined as the interface joins them.
struct Reading {
    const char* name;  // of the reading's golden hex dump
    int kind;
    std::string first, last;  // COOs, or dates DDMMYYYY
    const char* files;        // the name of the golden legal files: readings of the same documents share them
    unsigned int found[2];    // the COO range a reading by dates finds
};
// A reading by dates also gives the COO range it found (*coos, two values).
Image readDump(const std::string& dump, int generation, bool compressed, const Reading& reading, int* failed,
               unsigned int* coos = nullptr);

// The compressed form of a flat generation-II or generation-III image file,
// read a unit at a time (the flat images are large and mostly erased).
bool writeCompressed(const std::string& flatPath, int generation, const std::string& dumpPath);

// The recipe as a first-generation card image (flat, one receipt a
// document): its templates in their files, the shared fields (types 0 to 4)
// of item records in the string store, the other fields in the records.
bool writeCardImage(const std::string& path, const journaltest::JournalRecipe& recipe);

// Sixteen bytes a line: the offset, the bytes in hexadecimal, the bytes as
// text ('.' for bytes outside 0x20 to 0x7E).
std::string hexDump(const Image& image);

// Compares a text with a golden file of tests/endtoend/golden; with
// ZAVRO_WRITE_GOLDEN set in the environment it writes the golden file instead
// (not in a CI run: see zavrotest::bWriteGoldenInstead).
void expectGolden(const std::string& name, const std::string& text);

// How many times a text occurs in another.
size_t occurrences(const std::string& text, const std::string& what);

class EndToEndTest : public mfdjob::MfdJobTest {
protected:
    // Reads the flat image "flat.img" of the generation and, for generations
    // 2 and 3, its compressed form in each way given, with the clock pinned:
    // both forms give the same MFD image, which equals the golden hex dump "<prefix>_<name>.hex";
    // neither dump changes; the analyser reads the image to its end without
    // a derail and writes the five golden legal files of the reading
    // ("<files>_CTP.txt", ...), which `documents` then looks into.
    template <class Analyser>
    void checkEveryReading(const std::string& prefix, int generation, const std::vector<Reading>& readings,
                           const std::function<void(const Reading&, const gentest::JobFiles&)>& documents) {
        const bool compressible = generation != 1;
        if (compressible) {
            ASSERT_TRUE(writeCompressed("flat.img", generation, "dump.cmp"));
        }
        const std::string flatSum = cryptotest::sha256sumOf("flat.img");
        const std::string dumpSum = compressible ? cryptotest::sha256sumOf("dump.cmp") : "";
        ASSERT_EQ(64u, flatSum.size());
        for (const Reading& reading : readings) {
            SCOPED_TRACE(reading.name);
            ejtest::PinLocalClock(2024, 8, 23, 9, 30, 0);
            int failed = -1;
            unsigned int found[2] = {};
            const Image flat = readDump("flat.img", generation, false, reading, &failed, found);
            ASSERT_EQ(0, failed);
            if (reading.kind == DUMP_RANGE_DATES) {
                EXPECT_EQ(reading.found[0], found[0]);
                EXPECT_EQ(reading.found[1], found[1]);
            }
            EXPECT_EQ(flatSum, cryptotest::sha256sumOf("flat.img"));
            if (compressible) {
                const Image compressed = readDump("dump.cmp", generation, true, reading, &failed);
                ASSERT_EQ(0, failed);
                EXPECT_TRUE(flat == compressed);
                EXPECT_EQ(dumpSum, cryptotest::sha256sumOf("dump.cmp"));
            }
            expectGolden(prefix + "_" + reading.name + ".hex", hexDump(flat));

            std::remove("dump_mfd.txt");
            const gentest::JobFiles files = runImage<Analyser>(std::string(flat.begin(), flat.end()));
            EXPECT_EQ(lastResult, Analyser::RUN_READ);
            EXPECT_FALSE(files.failed);
            if (zavrotest::fileExists("dump_mfd.txt"))
                ADD_FAILURE() << "derailed:\n" << zavrotest::readFile("dump_mfd.txt");
            const char* endings[GenerationFiles::OUTPUTS] = {"_CTP.txt", "_PAF.txt", "_ESP.txt", "_.xml",
                                                             "_SIN.txt"};
            for (int o = 0; o < GenerationFiles::OUTPUTS; ++o) {
                ASSERT_TRUE(files.present[o]) << endings[o];
                expectGolden(reading.files + std::string(endings[o]), files.bytes[o]);
            }
            documents(reading, files);
        }
    }
};

}  // namespace e2etest
