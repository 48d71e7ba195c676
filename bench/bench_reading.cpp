// Helpers of the journal-reading benchmarks.
#include "bench_reading.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "journal/DumpInformation.h"
#include "journal_dump.h"

namespace benchreading {

namespace {

bool bFailed = false;

// The exit status of a run with a failed check, set once the program ends.
struct ExitStatus {
    // Runs when static objects are destroyed after the benchmarks return, so a run that hit vFail
    // ends with EXIT_FAILURE whatever exit status the caller asked for; std::_Exit then ends the
    // process at once, without the remaining destructors or atexit handlers.
    ~ExitStatus() {
        if (bFailed) std::_Exit(EXIT_FAILURE);
    }
} exitStatus;

// Least significant byte first, so 0x01020304 is written as 04 03 02 01.
void vAppendLe32(FILE* out, uint32_t v) {
    const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                          static_cast<uint8_t>(v >> 24)};
    std::fwrite(b, 1, 4, out);
}

// The compressed form of a flat image, unit by unit (a page, or a sector
// pair in generation 2) without holding the image: the dump's lead, then
// each unit that holds a byte other than 0xFF after its index.
bool bCompress(uint8_t generation, const std::string& flat, const std::string& dump) {
    // Any generation other than 3 is read as generation II.
    const auto g = generation == 3 ? journal_dump::Generation::III : journal_dump::Generation::II;
    FILE* in = std::fopen(flat.c_str(), "rb");
    FILE* out = std::fopen(dump.c_str(), "wb");
    bool done = in != nullptr && out != nullptr;
    if (done) {
        // The lead is what journal_dump::compressed gives for no units, written once ahead of
        // every unit.
        const std::vector<uint8_t> lead = journal_dump::compressed(g, {});
        std::fwrite(lead.data(), 1, lead.size(), out);
        std::vector<uint8_t> unit(journal_dump::recordBytes(g));
        // The index counts sectors, so it moves by the sectors one unit covers: the third unit
        // gets index 4 in generation 2 and index 2 in generation 3.
        const uint32_t sectorsPerUnit = generation == 3 ? 1 : 2;
        for (uint32_t index = 0;; index += sectorsPerUnit) {
            const size_t n = std::fread(unit.data(), 1, unit.size(), in);
            if (n == 0) break;
            // A short last read is padded with 0xFF, so the file's tail becomes a whole unit whose
            // missing bytes read as erased.
            std::fill(unit.begin() + static_cast<std::ptrdiff_t>(n), unit.end(), 0xFF);
            // An all-0xFF unit is left out, but the loop still advances the index, so the units
            // after it keep their true sector positions.
            if (std::all_of(unit.begin(), unit.end(), [](uint8_t b) { return b == 0xFF; })) continue;
            vAppendLe32(out, index);
            std::fwrite(unit.data(), 1, unit.size(), out);
        }
        // A read error also ends the loop with n == 0; it shows up only here, through ferror.
        done = std::ferror(in) == 0 && std::fflush(out) == 0;
    }
    if (in != nullptr) std::fclose(in);
    if (out != nullptr && std::fclose(out) != 0) done = false;
    return done;
}

// The stream opens positioned at the end, so tellg is the size; an unopenable file gives 0, which
// bBuild treats as failure.
uint64_t qwFileBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    return f ? static_cast<uint64_t>(f.tellg()) : 0;
}

// Writes the recipe's flat image and compressed dump and the facts to the
// pipe: the child's work.
[[noreturn]] void vBuildChild(int pipe, uint8_t generation, const std::string& flat, const std::string& compressed,
                              const std::function<journaltest::JournalRecipe(void*)>& make, size_t factsBytes) {
    std::vector<uint8_t> facts(factsBytes);
    const journaltest::JournalRecipe recipe = make(facts.data());
    // Each step runs only if the one before it succeeded: an empty error text from the image
    // writer, then the compression, then one write that must send every byte of the facts.
    const bool written = journaltest::writeJournalImage(flat, recipe).empty() &&
                         bCompress(generation, flat, compressed) &&
                         write(pipe, facts.data(), facts.size()) == static_cast<ssize_t>(facts.size());
    // The child leaves with std::_Exit, so none of the static destructors or atexit handlers it
    // inherited from the parent run in it; its exit code is 0 only when all three steps succeeded.
    std::_Exit(written ? 0 : 1);
}

}  // namespace

bool Dump::bBuild(uint8_t g, const std::function<journaltest::JournalRecipe(void*)>& make, void* facts,
                  size_t factsBytes) {
    // Any earlier dump's folder is removed first, so at most one journal is on disk per Dump.
    vRemove();
    char pattern[] = "/tmp/zavro_reading_bench.XXXXXX";
    if (mkdtemp(pattern) == nullptr) return false;
    folder = pattern;
    flat = folder + "/journal.img";
    compressed = folder + "/journal.dmp";
    generation = g;
    int ends[2];
    if (pipe(ends) != 0) return false;
    const pid_t child = fork();
    // The child closes the read end and never returns from vBuildChild.
    if (child == 0) {
        close(ends[0]);
        vBuildChild(ends[1], g, flat, compressed, make, factsBytes);
    }
    // The parent closes its write end, so a child that dies before writing makes read return at
    // end of file instead of blocking.
    close(ends[1]);
    // The facts must arrive whole in a single read; a failed fork (child < 0) or a short read
    // fails here.
    const bool read = child > 0 && ::read(ends[0], facts, factsBytes) == static_cast<ssize_t>(factsBytes);
    close(ends[0]);
    int status = 1;
    // The parent waits for the child even when the read failed, so no child is left unreaped.
    const bool exited =
        child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    compressedBytes = qwFileBytes(compressed);
    ready = read && exited && compressedBytes > 0;
    return ready;
}

void Dump::vRemove() {
    // Nothing is removed when no folder was made. Only the files this code creates are deleted;
    // rmdir then fails if anything else is left in the folder.
    if (folder.empty()) return;
    for (const char* name : {"/journal.img", "/journal.dmp", "/reading.mfd", "/temp_dmp.dat"})
        std::remove((folder + name).c_str());
    rmdir(folder.c_str());
    folder.clear();
    ready = false;
}

const Dump* LastDump::pGet(const std::string& key, uint8_t generation,
                           const std::function<journaltest::JournalRecipe(void*)>& make, void* facts,
                           size_t factsBytes) {
    // A rebuild happens when there is no ready dump, the key differs, or the caller wants a facts
    // size other than the one stored. builtKey is cleared first, so a failed build is never taken
    // for a hit later.
    if (!dump.bReady() || key != builtKey || builtFacts.size() != factsBytes) {
        builtKey.clear();
        builtFacts.assign(factsBytes, '\0');
        if (!dump.bBuild(generation, make, &builtFacts[0], factsBytes)) return nullptr;
        builtKey = key;
    }
    // The stored facts are copied to the caller on every call, on a hit as well as after a build.
    std::copy(builtFacts.begin(), builtFacts.end(), static_cast<char*>(facts));
    return &dump;
}

Result Read(const Dump& dump, bool compressed, const Range& range) {
    CDumpInformation bridge{};
    STBINFILEINFO info{};
    info.iKind = 2;
    info.iGeneration = dump.uchGeneration();
    info.iCompressed = compressed ? 1 : 0;
    std::string path = compressed ? dump.Compressed() : dump.Flat();
    std::string folder = dump.Folder() + "/";
    // These are copies because iInitialize takes non-const char pointers.
    std::string first = range.first, last = range.last;
    Result r;
    r.code = bridge.iInitialize('T', &path[0], reinterpret_cast<unsigned char*>(&folder[0]), &info, range.kind,
                                &first[0], &last[0]);
    // When initialisation fails, no output file is created.
    if (r.code != 0) return r;
    FILE* out = std::fopen((dump.Folder() + "/reading.mfd").c_str(), "wb");
    if (out == nullptr) {
        r.code = -1;
        return r;
    }
    std::vector<char> data(4513);
    bool more = false;
    int length = 0;
    char header[DUMP_HEADER_LINE] = {};
    r.code = bridge.GetFirstBlock(&info, &more, data.data(), &length, header);
    while (r.code == 0) {
        // From the second chunk on, a leading 0xFF 0xFF pair is dropped before the chunk is
        // joined; the first chunk is always kept whole. For example, a third chunk of 100 bytes
        // that starts FF FF adds 98 bytes.
        const size_t skip = r.chunks > 0 && length >= 2 && static_cast<uint8_t>(data[0]) == 0xFF &&
                                    static_cast<uint8_t>(data[1]) == 0xFF
                                ? 2
                                : 0;
        const size_t n = length > 0 ? static_cast<size_t>(length) - skip : 0;
        std::fwrite(data.data() + skip, 1, n, out);
        r.imageBytes += n;
        ++r.chunks;
        // The loop asks for another block only while the bridge reports more.
        if (!more) break;
        r.code = bridge.iGetNextBlock(&info, &more, data.data(), &length);
    }
    if (r.code == 0) r.code = bridge.iFinalize(&info);
    // A failed close turns an otherwise successful reading into -1.
    if (std::fclose(out) != 0 && r.code == 0) r.code = -1;
    return r;
}

// Only the Read calls are added to totals->seconds, measured in this thread's processor time. The
// benchmark's own timing covers the whole loop.
bool bReadings(benchmark::State& state, const Dump& dump, bool compressed, const Range& range, Totals* totals) {
    for (auto _ : state) {
        const double start = dThreadSeconds();
        const Result r = Read(dump, compressed, range);
        totals->seconds += dThreadSeconds() - start;
        if (r.code != 0) {
            vFail(state, "the reading failed: " + std::to_string(r.code));
            return false;
        }
        totals->imageBytes += r.imageBytes;
        totals->chunks += r.chunks;
    }
    return true;
}

// Generation 3 takes cEJ_III's silent replays; any other generation takes cEJ's start walks as its
// replays.
Counts::Counts(uint8_t g) : generation(g) {
    if (generation == 3) {
        starts = cEJ_III.ReadingCounts().dwStoreStarts;
        replays = cEJ_III.ReadingCounts().dwSilentReplays;
    } else {
        starts = cEJ.ReadingCounts().dwStoreStarts;
        replays = cEJ.ReadingCounts().dwStartWalks;
    }
}

bool Counts::bOncePerReading(benchmark::State& state, uint64_t readings) const {
    const Counts now(generation);
    // Each per-reading count is the growth since the snapshot divided by readings. With 5
    // readings, growth of 5 gives 1 and passes, while growth of 10 gives 2 and fails.
    const double startsPerReading = static_cast<double>(now.starts - starts) / static_cast<double>(readings);
    const double replaysPerReading = static_cast<double>(now.replays - replays) / static_cast<double>(readings);
    state.counters["store_starts_per_reading"] = startsPerReading;
    state.counters[generation == 3 ? "silent_replays_per_reading" : "start_walks_per_reading"] = replaysPerReading;
    if (startsPerReading == 1 && replaysPerReading == 1) return true;
    vFail(state, "per reading " + std::to_string(startsPerReading) + " store start-ups and " +
                     std::to_string(replaysPerReading) + (generation == 3 ? " silent replays" : " start walks") +
                     ", not one each");
    return false;
}

// Prints the reason to stderr, sets the flag that ExitStatus checks, and marks the benchmark as
// errored.
void vFail(benchmark::State& state, const std::string& why) {
    std::fprintf(stderr, "FAILED: %s\n", why.c_str());
    bFailed = true;
    state.SkipWithError(why.c_str());
}

double dThreadSeconds() {
    timespec t{};
    // Only the processor time of the calling thread is counted, so time spent waiting, and the
    // child's work, do not add to it. For example, 2 s and 500000000 ns give 2.5.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void vResetPeakRss() {
    // On Linux, writing "5" to clear_refs resets VmHWM to the present RSS. If the file cannot be
    // opened, the peak is left as it was.
    FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (f == nullptr) return;
    std::fputs("5", f);
    std::fclose(f);
}

double dPeakRssMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return -1;
}

}  // namespace benchreading
