// Helpers of the journal-reading benchmarks: a journal built in a child
// process into a flat image and its compressed dump, a reading through the
// dump reading bridge into an MFD image file, the readers' counts of store
// start-ups and replays checked per reading, and the process's peak RSS.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>

#include "journal_builder.h"

namespace benchreading {

// A journal's flat image and compressed dump, in a folder of their own
// under /tmp that goes with the object.
class Dump {
public:
    Dump() = default;
    ~Dump() { vRemove(); }
    Dump(const Dump&) = delete;
    Dump& operator=(const Dump&) = delete;

    // Builds the recipe that `make` returns in a child process (whose
    // memory never counts in this one); `make` may fill `facts` (plain
    // bytes), which come back through a pipe. False when it failed.
    bool bBuild(uint8_t generation, const std::function<journaltest::JournalRecipe(void* facts)>& make, void* facts,
                size_t factsBytes);
    bool bReady() const { return ready; }
    void vRemove();
    uint8_t uchGeneration() const { return generation; }
    const std::string& Flat() const { return flat; }
    const std::string& Compressed() const { return compressed; }
    const std::string& Folder() const { return folder; }
    double dCompressedMiB() const { return static_cast<double>(compressedBytes) / (1024.0 * 1024.0); }

private:
    std::string folder, flat, compressed;
    uint64_t compressedBytes = 0;
    uint8_t generation = 0;
    bool ready = false;
};

// The dump built last, kept while the benchmarks ask for the same journal
// (one journal at a time on disk), with the facts its building gave.
class LastDump {
public:
    // The dump of the key, built by Dump::bBuild unless it is the last one;
    // nullptr when it could not be built.
    const Dump* pGet(const std::string& key, uint8_t generation,
                     const std::function<journaltest::JournalRecipe(void* facts)>& make, void* facts,
                     size_t factsBytes);

private:
    std::string builtKey;
    std::string builtFacts;
    Dump dump;
};

struct Range {
    int kind;  // DUMP_RANGE_COO or DUMP_RANGE_DATES
    std::string first, last;
};
struct Result {
    int code = 0;
    uint64_t imageBytes = 0;
    uint32_t chunks = 0;
};
// One whole reading of the range through the bridge, from the flat image or
// the compressed dump, joined into "reading.mfd" in the dump's folder as
// the fiscal printer interface joins the chunks.
Result Read(const Dump& dump, bool compressed, const Range& range);

// The benchmark's readings (each iteration one), with the processor time
// of this thread, the MFD bytes and the chunks they took; false, with the
// benchmark failed, at the first reading that failed.
struct Totals {
    double seconds = 0;
    uint64_t imageBytes = 0;
    uint64_t chunks = 0;
};
bool bReadings(benchmark::State& state, const Dump& dump, bool compressed, const Range& range, Totals* totals);

// The reader's counts of the generation, taken when made: a run whose
// readings did not each start the store once and replay (generation 3) or
// walk back to the day's start (generation 2) once fails.
class Counts {
public:
    explicit Counts(uint8_t generation);
    bool bOncePerReading(benchmark::State& state, uint64_t readings) const;

private:
    uint8_t generation;
    uint32_t starts, replays;
};

// Marks the benchmark failed and makes the program's exit status 1.
void vFail(benchmark::State& state, const std::string& why);

// Processor seconds the calling thread has used.
double dThreadSeconds();

// Resets the process's peak RSS to its present RSS; the peak since then in MiB (-1 when unknown).
void vResetPeakRss();
double dPeakRssMiB();

}  // namespace benchreading
