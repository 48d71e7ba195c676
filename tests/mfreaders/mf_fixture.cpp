// The fixture of the fiscal-memory work-file tests.
#include "mf_fixture.h"

#include "mfreaders/GenMFtemps.h"
#include "mfreaders/GenMFtemps_III.h"

namespace mftest {

const char* nameOf(Source source) { return source == Source::Stream ? "stream" : "image"; }
const char* nameOf(Generation generation) { return isThird(generation) ? "generation 3" : "generations 1 and 2"; }

// The suite name joins the source ("Stream" or "Image") with "III" for generation 3 or "I_II"
// otherwise, so (Image, I_II) gives "ImageI_II"; gtest accepts only letters, digits and
// underscores in these names.
std::string caseName(const ::testing::TestParamInfo<std::tuple<Source, Generation>>& param) {
    return std::string(std::get<0>(param.param) == Source::Stream ? "Stream" : "Image") +
           (isThird(std::get<1>(param.param)) ? "III" : "I_II");
}

// Only these six fields are set; every other RawEntry field, such as escaped or form, keeps its
// default. A storedLength of -1 is the header's default.
RawEntry rawEntry(uint8_t type, uint32_t address, const std::string& data, uint32_t time, uint16_t date,
                  int storedLength) {
    RawEntry entry;
    entry.type = type;
    entry.time = time;
    entry.date = date;
    entry.address = address;
    entry.data = data;
    entry.storedLength = storedLength;
    return entry;
}

// For an image, each record's data starts where the previous one ended. Payloads of 8 and 16 bytes
// land at 4096 and 4104, and the next would land at 4120. Type and date are cut to 8 and 16 bits
// by the casts.
std::string mfFile(Source source, Generation generation, const std::vector<Record>& records) {
    if (source == Source::Stream) {
        MFStream stream(isThird(generation));
        for (const Record& r : records) stream.record(r.type, r.date, r.time, r.payload);
        return stream.bytes();
    }
    MFImage image;
    uint32_t address = 4096;
    for (const Record& r : records) {
        image.add(rawEntry(static_cast<uint8_t>(r.type), address, r.payload, r.time, static_cast<uint16_t>(r.date)));
        address += static_cast<uint32_t>(r.payload.size());
    }
    return image.end().bytes();
}

// Splits the file into consecutive chunks of size bytes, and the last chunk may be shorter. An
// empty file gives no records, and a size of 0 would never advance the loop.
std::vector<std::string> recordsOf(const std::string& file, size_t size) {
    std::vector<std::string> records;
    for (size_t at = 0; at < file.size(); at += size) records.push_back(file.substr(at, size));
    return records;
}

// Reads bytes offset+3 down to offset+0, shifting each one in, so the lowest byte ends up least
// significant. Bytes past the record's end count as 0, so "\x01\x02" read at offset 0 gives
// 0x0201.
uint32_t u32at(const std::string& record, size_t offset) {
    uint32_t value = 0;
    for (size_t i = 4; i-- > 0;)
        value = (value << 8) | (offset + i < record.size() ? static_cast<uint8_t>(record[offset + i]) : 0u);
    return value;
}

std::vector<uint32_t> fieldOfEach(const std::string& file, size_t size, size_t offset) {
    std::vector<uint32_t> values;
    for (const std::string& record : recordsOf(file, size)) values.push_back(u32at(record, offset));
    return values;
}

// Each call builds a fresh generator, so no state carries over between runs.
int MFWorkFileTest::runGenerator(Generation generation, const char* mfFile, const char* folder) {
    if (isThird(generation)) return CGenMFtemps_III().iGenerateTempFiles(mfFile, folder);
    return CGenMFtemps().iGenerateTempFiles(mfFile, folder);
}

// The input is rewritten before each run, so repeated calls in one test reuse "input.bin" and the
// work folder, and the generator's return code is passed back unchanged.
int MFWorkFileTest::generate(Generation generation, const std::string& bytes) {
    zavrotest::writeFile(inputPath(), bytes);
    return runGenerator(generation, inputPath().c_str(), workDir().c_str());
}

}  // namespace mftest
