// Cost of the flash module's Init, as the journal reader pays it for every
// journal image: on an empty file (a blank flash: both tables are built and
// a format is asked for) and on a formatted generation-3 image whose stream
// 192 fills a given number of erase blocks below the spare pool, with its
// temp area below them. Of a stream-192 block the module reads the first
// and last sectors only, so those are the ones the image holds; the image
// is as long as a full dump (about 548 MB up to stream 192's first block)
// and is opened read-only, as the reading road opens a dump.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <unistd.h>

#include "flash_image.h"
#include "flashstore/FlashStatus.h"
#include "flashstore/ZavroBios.h"

namespace {

using flashstore::ImageMode;

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

// A temporary folder for the images, removed at exit.
const std::string& benchFolder() {
    static std::string folder;
    if (folder.empty()) {
        char pattern[] = "/tmp/zavro_flash_bench.XXXXXX";
        if (mkdtemp(pattern) == nullptr) std::abort();
        folder = pattern;
        std::atexit([] { nftw(folder.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS); });
    }
    return folder;
}

// The formatted image with `blocks` full stream-192 blocks from 4055 down,
// a partly filled one below them and stream 192's temp block holding one
// packed sector; built once per size.
std::string formattedImage(uint16_t blocks) {
    const std::string path = benchFolder() + "/formatted_" + std::to_string(blocks) + ".img";
    if (access(path.c_str(), F_OK) == 0) return path;
    flashtest::Image image = flashtest::formattedImageIII();
    const std::string record(512, 'J');
    uint32_t block = flashtest::FIRST192_III;
    for (uint32_t n = 0; n < blocks; ++n, --block) {
        image.put(block * 256, flashtest::dataSlot(block * 256, record, 3));
        image.put(block * 256 + 255, flashtest::dataSlot(block * 256 + 255, record, 3));
    }
    image.put(block * 256, flashtest::dataSlot(block * 256, record.substr(0, 100), 3));
    // The end is the partly filled block; one erased block is left as a gap.
    const uint32_t tempTop = block - 2;
    const uint32_t stream192A = tempTop - 6;
    image.put(stream192A * 256, flashtest::tempSlot(block * 256 + 1, 0, record.substr(0, 40), 3, 0, 0));
    image.write(path);
    return path;
}

template <class Prepare>
void runInit(benchmark::State& state, const std::string& path, ImageMode mode, uint8_t expected, Prepare prepare) {
    flashstore::ImageCounters last;
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        auto store = std::make_unique<CZavroBiosHIII>();
        store->NAND_SetMFDFile(path.c_str(), mode);
        state.ResumeTiming();
        uint8_t reply = 0;
        store->ejflash_command(flashstore::CMD_INIT, &reply, 1, 0, &reply);
        if (reply != expected) state.SkipWithError("unexpected Init reply");
        last = store->module().image().counters();
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["read_KB"] = static_cast<double>(last.qwBytesRead) / 1024.0;
    state.counters["file_reads"] = last.dwFileReads;
    state.counters["window_fills"] = last.dwWindowFills;
    state.counters["written_KB"] = static_cast<double>(last.qwBytesWritten) / 1024.0;
}

void BM_InitEmptyFile(benchmark::State& state) {
    const std::string path = benchFolder() + "/empty.img";
    runInit(state, path, ImageMode::CreateIfMissing, flashstore::REPLY_FORMAT_NEEDED,
            [&] { std::fclose(std::fopen(path.c_str(), "wb")); });
}

void BM_InitFormattedImage(benchmark::State& state) {
    const std::string path = formattedImage(static_cast<uint16_t>(state.range(0)));
    runInit(state, path, ImageMode::ReadOnly, 0, [] {});
}

}  // namespace

BENCHMARK(BM_InitEmptyFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InitFormattedImage)->Arg(100)->Arg(3000)->Unit(benchmark::kMillisecond);
