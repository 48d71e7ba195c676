// The MFD analysers of both generations over any bytes, through the DOCGEN
// double: the image is read through the full window and through a small
// one, and both runs must make the same calls with the same result; the
// serial lookup of the older generation runs on it too. A run never reads
// past the image, never hangs, and gives 0 or 2 (the image always opens).
#include <ftw.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "docgen_double.h"
#include "fuzz_check.h"
#include "mfd/MFDCORE.h"
#include "writers/DOCGEN.h"

namespace {

constexpr int SMALL_WINDOW = 1024;

int iRemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

// A folder of this process's own for the image and its derail log, removed at exit.
const std::string& sWorkFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/mfd_fuzz.XXXXXX";
        const char* made = mkdtemp(pattern);
        FUZZ_CHECK(made != nullptr);
        std::atexit([] { nftw(sWorkFolder().c_str(), iRemoveEntry, 16, FTW_DEPTH | FTW_PHYS); });
        return std::string(made) + "/";
    }();
    return folder;
}

// The calls and the result of one run.
template <class Analyser>
std::pair<std::vector<std::string>, int> run(const std::string& image, int model, int windowLength) {
    DOCGEN generator(model);
    auto analyser = std::make_unique<Analyser>(&generator);
    analyser->iWindowLength = windowLength;
    docgendouble::vStartRecording();
    const int result = analyser->vStartMFDAnalyzer(image.c_str(), true);
    docgendouble::vStopRecording();
    return {docgendouble::calls(), result};
}

template <class Analyser>
void vCheckBothWindows(const std::string& image, int model) {
    const auto full = run<Analyser>(image, model, cMFDWindow::WINDOW_SIZE);
    const auto small = run<Analyser>(image, model, SMALL_WINDOW);
    FUZZ_CHECK(full.second == Analyser::RUN_READ || full.second == Analyser::RUN_DERAILED);
    FUZZ_CHECK(full.second == small.second);
    FUZZ_CHECK(full.first == small.first);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string image = sWorkFolder() + "image.bin";
    FILE* file = std::fopen(image.c_str(), "wb");
    FUZZ_CHECK(file != nullptr);
    FUZZ_CHECK(size == 0 || std::fwrite(data, 1, size, file) == size);
    std::fclose(file);

    vCheckBothWindows<MFDCORE_III>(image, DOCGEN::THIRD_GENERATION);
    vCheckBothWindows<MFDCORE>(image, 2);

    DOCGEN generator(2);
    MFDCORE older(&generator);
    char serial[MFDCORE::SERIAL_SIZE];
    const int found = older.iGetECFSerialNumber(image.c_str(), serial);
    FUZZ_CHECK(found == 0 || found == 1);
    FUZZ_CHECK(strnlen(serial, sizeof serial) < sizeof serial);

    std::remove((sWorkFolder() + "dump_mfd.txt").c_str());
    return 0;
}
