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

// The records as a file of the source and generation: a stream (with its
// reading header in generation 3), or an image whose directory lists them in
// order with their data from address 4096 on, ended by a 0xFF entry.
std::string mfFile(Source source, Generation generation, const std::vector<Record>& records);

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

}  // namespace mftest
