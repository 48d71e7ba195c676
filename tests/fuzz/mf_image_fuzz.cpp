// The raw MF image readers of both generations on an image whose directory
// and data come from the input: the recognition word and the header (272
// bytes) are put before it, so the input starts at the first directory
// entry. Properties: 0 or 1; on 1 nothing but the input is left in the
// folder; on 0 every work file of the generation is there, each a whole
// number of records, with the CFD count in generation 3 only; no more
// records than directory entries; the input is never changed.
#include <cstdint>
#include <string>

#include "mf_work_files_fuzz.h"
#include "mfreaders/GenMFtempsFromBin.h"
#include "mfreaders/GenMFtempsFromBin_III.h"

namespace {

constexpr size_t DIRECTORY_START = 272;
constexpr size_t ENTRY_SIZE = 20;

template <class Reader>
void vRun(const std::string& image, bool third) {
    const std::string input = mffuzz::placeInput(image);
    const int result = Reader().iParseData(input.c_str(), mffuzz::workFolder().c_str());
    const uint64_t written = mffuzz::checkFolder(result, image, third, third ? 4 : 0);
    FUZZ_CHECK(written <= (image.size() - DIRECTORY_START) / ENTRY_SIZE);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string image(DIRECTORY_START, '\0');
    image.replace(0, 4, "\xFF\xFF\xFF\xFF");
    image.append(reinterpret_cast<const char*>(data), size);
    vRun<CGenMFtempsFromBin_III>(image, true);
    vRun<CGenMFtempsFromBin>(image, false);
    return 0;
}
