// Fixture of the fiscal-memory work-file tests: records written as a record
// stream or as a raw image of either generation, the generator run on them
// in the test's directory, and the work files read back.
#pragma once

#include <string>
#include <vector>

#include "library_test.h"
#include "mf_files.h"

namespace mftest {

// One fiscal-memory record as the tests give it.
struct Record {
    uint32_t type;
    uint32_t date;
    uint32_t time;
    std::string payload;
};

enum class Source { Stream, Image };
enum class Generation { III, I_II };

inline bool isThird(Generation g) { return g == Generation::III; }
const char* nameOf(Source source);
const char* nameOf(Generation generation);

// A directory entry of the plain form.
RawEntry rawEntry(uint8_t type, uint32_t address, const std::string& data, uint32_t time, uint16_t date,
                  int storedLength = -1);

// The records as a file of the source and generation: a stream (with its
// reading header in generation 3), or an image whose directory lists them in
// order with their data from address 4096 on, ended by a 0xFF entry.
std::string mfFile(Source source, Generation generation, const std::vector<Record>& records);

// The records of a work file, each of the given size (a shorter rest too).
std::vector<std::string> recordsOf(const std::string& file, size_t size);
// The u32 (little-endian) at an offset of a record.
uint32_t u32at(const std::string& record, size_t offset);
// The u32 at an offset of every record of a work file.
std::vector<uint32_t> fieldOfEach(const std::string& file, size_t size, size_t offset);

class MFWorkFileTest : public zavrotest::LibraryTest {
protected:
    // Writes the bytes as "input.bin" in the test's directory and runs the
    // generator of the generation with the directory as work folder.
    int generate(Generation generation, const std::string& bytes);
    int generate(Source source, Generation generation, const std::vector<Record>& records) {
        return generate(generation, mfFile(source, generation, records));
    }
    // The generator of the generation on any file and folder.
    static int runGenerator(Generation generation, const char* mfFile, const char* folder);
    // A work file of the test's directory ("mf06.tmp").
    std::string work(const std::string& name) const { return zavrotest::readFile(workDir() + name); }
    // The names in the test's directory.
    std::vector<std::string> files() const { return zavrotest::listDir(workDir()); }
    std::string inputPath() const { return workDir() + "input.bin"; }
};

// The same cases for each source and generation.
class MFEachSourceTest : public MFWorkFileTest,
                         public ::testing::WithParamInterface<std::tuple<Source, Generation>> {
protected:
    Source source() const { return std::get<0>(GetParam()); }
    Generation generation() const { return std::get<1>(GetParam()); }
    bool third() const { return isThird(generation()); }
    int generate(const std::vector<Record>& records) {
        return MFWorkFileTest::generate(source(), generation(), records);
    }
};
// "StreamIII", "ImageI_II", ...
std::string caseName(const ::testing::TestParamInfo<std::tuple<Source, Generation>>& param);

#define MF_FOR_EACH_SOURCE(suite)                                                                     \
    INSTANTIATE_TEST_SUITE_P(SourcesAndGenerations, suite,                                            \
                             ::testing::Combine(::testing::Values(Source::Stream, Source::Image),     \
                                                ::testing::Values(Generation::III, Generation::I_II)), \
                             caseName)

}  // namespace mftest
