#include "mf_fixture.h"

#include "mfreaders/GenMFtemps.h"
#include "mfreaders/GenMFtemps_III.h"

namespace mftest {

const char* nameOf(Source source) { return source == Source::Stream ? "stream" : "image"; }
const char* nameOf(Generation generation) { return isThird(generation) ? "generation 3" : "generations 1 and 2"; }

std::string mfFile(Source source, Generation generation, const std::vector<Record>& records) {
    if (source == Source::Stream) {
        MFStream stream(isThird(generation));
        for (const Record& r : records) stream.record(r.type, r.date, r.time, r.payload);
        return stream.bytes();
    }
    MFImage image;
    uint32_t address = 4096;
    for (const Record& r : records) {
        RawEntry entry;
        entry.type = static_cast<uint8_t>(r.type);
        entry.time = r.time;
        entry.date = static_cast<uint16_t>(r.date);
        entry.address = address;
        entry.data = r.payload;
        image.add(entry);
        address += static_cast<uint32_t>(r.payload.size());
    }
    return image.end().bytes();
}

int MFWorkFileTest::runGenerator(Generation generation, const char* mfFile, const char* folder) {
    if (isThird(generation)) return CGenMFtemps_III().iGenerateTempFiles(mfFile, folder);
    return CGenMFtemps().iGenerateTempFiles(mfFile, folder);
}

int MFWorkFileTest::generate(Generation generation, const std::string& bytes) {
    zavrotest::writeFile(inputPath(), bytes);
    return runGenerator(generation, inputPath().c_str(), workDir().c_str());
}

}  // namespace mftest
