// The work-file generators of both generations on any MF file (a record
// stream, or a raw image when its first bytes say so), and the record
// counter. Properties: the generation gives 0 or 1; on 1 nothing but the
// input is left in the folder; on 0 every work file of the generation is
// there, a whole number of records, and a stream never yields more records
// than the counter counts; the input is never changed.
#include <cstdint>
#include <string>

#include "mf_work_files_fuzz.h"
#include "mfreaders/GenMFtemps.h"
#include "mfreaders/GenMFtemps_III.h"

namespace {

template <class Generator>
void vRun(const std::string& bytes, bool third) {
    const std::string input = mffuzz::placeInput(bytes);
    Generator generator;
    const bool raw = generator.isDumpMFfile(input.c_str());
    const int counted = Generator().iCountMFregisters(input.c_str());
    FUZZ_CHECK(counted >= 0 && static_cast<uint64_t>(counted) <= bytes.size() / 4);
    const int result = Generator().iGenerateTempFiles(input.c_str(), mffuzz::workFolder().c_str());
    const uint64_t cfdSize = raw && !third ? 0 : 4;
    const uint64_t written = mffuzz::checkFolder(result, bytes, third, cfdSize);
    if (!raw) FUZZ_CHECK(written <= static_cast<uint64_t>(counted));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    vRun<CGenMFtemps_III>(bytes, true);
    vRun<CGenMFtemps>(bytes, false);
    return 0;
}
