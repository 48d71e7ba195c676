// The segmented journal file's readers and appends on any file. Properties:
// the header's COOs are read only from a whole header and have six digits;
// the trailer is read only when its tags stand in the file's last 134 bytes
// and is copied as it stands; the mark is the first three bytes; an append
// of a reading either adds the reading's data after its header, with the
// header's last COO rewritten, or leaves the segmented file as it was, and
// never changes the reading; a trailer appended and removed again leaves the
// file as it was.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz_folder.h"
#include "interface/SpreadFile.h"

namespace {

using namespace spreadfile;

std::string sPath(const char* name) { return std::string(fuzzfolder::pszFolder("spread_file_fuzz")) + name; }

void vWrite(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string sRead(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The header size of a file's first bytes: 21 with version "001", else 23.
size_t uHeaderSize(const std::string& bytes) {
    return bytes.size() >= 6 && bytes.compare(3, 3, "001") == 0 ? SHORT_HEADER_SIZE : LONG_HEADER_SIZE;
}

void vCheckHeader(const std::string& path, const std::string& bytes) {
    int first = -1;
    int last = -1;
    const bool read = bReadHeaderCOOs(path.c_str(), &first, &last);
    FUZZ_CHECK(read == (bytes.size() >= SHORT_HEADER_SIZE && bytes.size() >= uHeaderSize(bytes)));
    if (read) FUZZ_CHECK(first >= 0 && first <= 999999 && last >= 0 && last <= 999999);
}

void vCheckTrailer(const std::string& path, const std::string& bytes) {
    char grandTotal[GRAND_TOTAL_CHARS];
    char counters[COUNTERS_CHARS];
    char dateTime[DATE_TIME_CHARS];
    const bool read = bReadTrailer(path.c_str(), grandTotal, counters, dateTime);
    if (!read) return;
    FUZZ_CHECK(bytes.size() >= TRAILER_SIZE);
    const std::string trailer = bytes.substr(bytes.size() - TRAILER_SIZE);
    FUZZ_CHECK(trailer.compare(0, 2, "GT") == 0 && trailer.compare(20, 8, "COUNTERS") == 0 &&
               trailer.compare(112, 8, "DATETIME") == 0);
    FUZZ_CHECK(trailer.compare(2, GRAND_TOTAL_CHARS, grandTotal, GRAND_TOTAL_CHARS) == 0);
    FUZZ_CHECK(trailer.compare(28, COUNTERS_CHARS, counters, COUNTERS_CHARS) == 0);
    FUZZ_CHECK(trailer.compare(120, DATE_TIME_CHARS, dateTime, DATE_TIME_CHARS) == 0);
}

void vCheckMark(const std::string& path, const std::string& bytes) {
    bool marked = false;
    FUZZ_CHECK(bReadMark(path.c_str(), &marked));
    FUZZ_CHECK(marked == (bytes.compare(0, 3, "SFD") == 0));
}

// An append either grows the segmented file by the reading's data after
// its first three bytes (a new file) or after its header (an append), with
// the header's last COO rewritten, or leaves the file as it was; the reading
// is never changed. A new file takes the reading's header under "SFD".
void vCheckAppend(const std::string& reading, const std::string& segmented, int last) {
    const std::string readingPath = sPath("reading.tmp");
    const std::string segmentedPath = sPath("segmented.bin");
    vWrite(readingPath, reading);
    vWrite(segmentedPath, segmented);
    const bool appended = bAppendReading(readingPath.c_str(), segmentedPath.c_str(), 1, last);
    const std::string after = sRead(segmentedPath);
    FUZZ_CHECK(sRead(readingPath) == reading);
    if (!appended) {
        FUZZ_CHECK(after == segmented);
        return;
    }
    const size_t header = uHeaderSize(reading);
    const size_t skipped = last == 0 ? MARK_CHARS : header;
    FUZZ_CHECK(reading.size() >= header);
    FUZZ_CHECK(after.size() == std::max(segmented.size(), MARK_CHARS) + reading.size() - skipped);
    // The journal data after the header, as the reading holds it.
    const size_t data = reading.size() - header;
    FUZZ_CHECK(after.compare(after.size() - data, data, reading, header, data) == 0);
    if (last == 0) {
        FUZZ_CHECK(after.compare(0, MARK_CHARS, FILE_MARK) == 0);
        FUZZ_CHECK(after.compare(MARK_CHARS, 6, reading, MARK_CHARS, 6) == 0);
    }
    int firstCOO = -1;
    int lastCOO = -1;
    FUZZ_CHECK(bReadHeaderCOOs(segmentedPath.c_str(), &firstCOO, &lastCOO));
    FUZZ_CHECK(lastCOO == last);
}

void vCheckTrailerRoundTrip(const std::string& path, const std::string& bytes) {
    if (!bAppendTrailer(path.c_str(), "1234567890", "0001", "05032012235959")) return;
    char grandTotal[GRAND_TOTAL_CHARS];
    char counters[COUNTERS_CHARS];
    char dateTime[DATE_TIME_CHARS];
    FUZZ_CHECK(bReadTrailer(path.c_str(), grandTotal, counters, dateTime));
    FUZZ_CHECK(std::string(grandTotal, GRAND_TOTAL_CHARS) == "        1234567890");
    FUZZ_CHECK(std::string(dateTime, DATE_TIME_CHARS) == "05032012235959");
    FUZZ_CHECK(bRemoveTrailer(path.c_str()));
    FUZZ_CHECK(sRead(path) == bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = sPath("input.bin");
    vWrite(path, bytes);
    vCheckHeader(path, bytes);
    vCheckTrailer(path, bytes);
    vCheckMark(path, bytes);
    // The input as a reading, to a new file and to an open one; and as the
    // segmented file taking a reading.
    vCheckAppend(bytes, "", 0);
    vCheckAppend(bytes, "SFD001COO000001000002data", 3);
    vCheckAppend("MFD001COO000004000004more", bytes, 4);
    vCheckTrailerRoundTrip(path, bytes);
    return 0;
}
