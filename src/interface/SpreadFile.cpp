// The segmented journal file's header, appended readings and trailer.
#include "interface/SpreadFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace spreadfile {

namespace {

// The version field and the version whose COOs have six digits.
constexpr size_t VERSION_AT = 3;
constexpr size_t VERSION_CHARS = 3;
constexpr char SIX_DIGIT_VERSION[] = "001";
// Where the first COO begins (both layouts).
constexpr size_t FIRST_COO_AT = 9;
// A reading is appended in pieces of this size.
constexpr size_t COPY_PIECE = 61440;

// Trailer tags and where they stand in it.
constexpr char GRAND_TOTAL_TAG[] = "GT";
constexpr char COUNTERS_TAG[] = "COUNTERS";
constexpr char DATE_TIME_TAG[] = "DATETIME";
constexpr size_t GRAND_TOTAL_TAG_AT = 0;
constexpr size_t GRAND_TOTAL_AT = GRAND_TOTAL_TAG_AT + sizeof GRAND_TOTAL_TAG - 1;
constexpr size_t COUNTERS_TAG_AT = GRAND_TOTAL_AT + GRAND_TOTAL_CHARS;
constexpr size_t COUNTERS_AT = COUNTERS_TAG_AT + sizeof COUNTERS_TAG - 1;
constexpr size_t DATE_TIME_TAG_AT = COUNTERS_AT + COUNTERS_CHARS;
constexpr size_t DATE_TIME_AT = DATE_TIME_TAG_AT + sizeof DATE_TIME_TAG - 1;
static_assert(DATE_TIME_AT + DATE_TIME_CHARS == TRAILER_SIZE, "the trailer's fields fill its 134 bytes");

// The header's shape by its version: its size, the digits of a COO, where
// the last COO begins.
struct STLAYOUT {
    size_t uSize;
    int iDigits;
    size_t uLastAt;
};
constexpr STLAYOUT SHORT_LAYOUT = {SHORT_HEADER_SIZE, 6, 15};
constexpr STLAYOUT LONG_LAYOUT = {LONG_HEADER_SIZE, 7, 16};
// Of a seven-digit COO only its last six are read.
constexpr int READ_DIGITS = 6;

STLAYOUT stLayoutOf(const char* header) {
    return std::memcmp(header + VERSION_AT, SIX_DIGIT_VERSION, VERSION_CHARS) == 0 ? SHORT_LAYOUT : LONG_LAYOUT;
}

// A file read and written at offsets, closed when the object goes.
class CFile {
public:
    CFile(const char* path, bool writable)
        : iFd(path != nullptr ? ::open(path, (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC) : -1) {}
    ~CFile() {
        if (iFd >= 0) ::close(iFd);
    }
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    bool bOpen() const { return iFd >= 0; }

    // The size; -1 when it cannot be told.
    off_t llSize() const {
        struct stat st;
        return iFd >= 0 && ::fstat(iFd, &st) == 0 ? st.st_size : -1;
    }

    // Exactly n bytes at the offset; false past the end.
    bool bRead(off_t at, void* bytes, size_t n) const {
        char* into = static_cast<char*>(bytes);
        while (n > 0) {
            const ssize_t got = ::pread(iFd, into, n, at);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            into += got;
            at += got;
            n -= static_cast<size_t>(got);
        }
        return true;
    }

    bool bWrite(off_t at, const void* bytes, size_t n) const {
        const char* from = static_cast<const char*>(bytes);
        while (n > 0) {
            const ssize_t put = ::pwrite(iFd, from, n, at);
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) return false;
            from += put;
            at += put;
            n -= static_cast<size_t>(put);
        }
        return true;
    }

    bool bTruncate(off_t size) const { return ::ftruncate(iFd, size) == 0; }

private:
    int iFd;
};

// The six digits of a COO field read as a number.
int iDigitsOf(const char* digits) {
    int value = 0;
    for (int i = 0; i < READ_DIGITS && digits[i] >= '0' && digits[i] <= '9'; ++i)
        value = value * 10 + (digits[i] - '0');
    return value;
}

// The COO as exactly the layout's digits; false when it does not fit them.
bool bWriteCOO(const CFile& file, size_t at, const STLAYOUT& layout, int coo) {
    char digits[16];
    const int n = std::snprintf(digits, sizeof digits, "%0*d", layout.iDigits, coo);
    return coo >= 0 && n == layout.iDigits && file.bWrite(static_cast<off_t>(at), digits, static_cast<size_t>(n));
}

// Copies the reading from its offset to the end of the segmented file.
bool bCopyTo(const CFile& reading, off_t from, off_t readingSize, const CFile& segmented, off_t to) {
    std::vector<char> piece(COPY_PIECE);
    while (from < readingSize) {
        const size_t n = static_cast<size_t>(std::min<off_t>(readingSize - from, static_cast<off_t>(COPY_PIECE)));
        if (!reading.bRead(from, piece.data(), n) || !segmented.bWrite(to, piece.data(), n)) return false;
        from += static_cast<off_t>(n);
        to += static_cast<off_t>(n);
    }
    return true;
}

// The header at the start of an open file, when it is whole.
bool bReadHeader(const CFile& file, char (&header)[LONG_HEADER_SIZE], STLAYOUT& layout) {
    const off_t size = file.llSize();
    if (size < static_cast<off_t>(SHORT_HEADER_SIZE) || !file.bRead(0, header, SHORT_HEADER_SIZE)) return false;
    layout = stLayoutOf(header);
    return size >= static_cast<off_t>(layout.uSize) && file.bRead(0, header, layout.uSize);
}

bool bSameVersion(const char* a, const char* b) {
    return std::memcmp(a + VERSION_AT, b + VERSION_AT, VERSION_CHARS) == 0;
}

// The data after the header, then the header's COOs: a file never claims a
// COO whose data it does not hold. An append goes only to a file whose
// header has the reading's version.
bool bAppendAndMark(const CFile& reading, const CFile& segmented, int first, int last) {
    char header[LONG_HEADER_SIZE];
    STLAYOUT layout;
    if (!bReadHeader(reading, header, layout)) return false;
    off_t from = static_cast<off_t>(layout.uSize);
    if (last == 0) {
        // A new file takes the reading's header under its own mark.
        if (!segmented.bWrite(0, FILE_MARK, MARK_CHARS)) return false;
        from = static_cast<off_t>(MARK_CHARS);
    } else {
        char own[LONG_HEADER_SIZE];
        STLAYOUT ownLayout;
        if (!bReadHeader(segmented, own, ownLayout) || !bSameVersion(own, header)) return false;
    }
    const off_t end = segmented.llSize();
    if (end < 0 || !bCopyTo(reading, from, reading.llSize(), segmented, end)) return false;
    if (!bWriteCOO(segmented, layout.uLastAt, layout, last)) return false;
    char firstDigits[READ_DIGITS];
    const size_t firstAt = FIRST_COO_AT + static_cast<size_t>(layout.iDigits - READ_DIGITS);
    if (!segmented.bRead(static_cast<off_t>(firstAt), firstDigits, sizeof firstDigits)) return false;
    return iDigitsOf(firstDigits) != 0 || bWriteCOO(segmented, FIRST_COO_AT, layout, first);
}

// The trailer as it is written: "GT%18.18sCOUNTERS%84.84sDATETIME%14.14s".
void vFormatTrailer(const char* grandTotal, const char* counters, const char* dateTime, char (&out)[TRAILER_SIZE + 1]) {
    std::snprintf(out, sizeof out, "%s%18.18s%s%84.84s%s%14.14s", GRAND_TOTAL_TAG, grandTotal, COUNTERS_TAG, counters,
                  DATE_TIME_TAG, dateTime);
}

bool bHasTag(const char* trailer, size_t at, const char* tag) {
    return std::memcmp(trailer + at, tag, std::strlen(tag)) == 0;
}

// The trailer at the end of the open file; false when there is none.
bool bTrailerOf(const CFile& file, off_t size, char (&trailer)[TRAILER_SIZE]) {
    return size >= static_cast<off_t>(TRAILER_SIZE) &&
           file.bRead(size - static_cast<off_t>(TRAILER_SIZE), trailer, TRAILER_SIZE) &&
           bHasTag(trailer, GRAND_TOTAL_TAG_AT, GRAND_TOTAL_TAG) && bHasTag(trailer, COUNTERS_TAG_AT, COUNTERS_TAG) &&
           bHasTag(trailer, DATE_TIME_TAG_AT, DATE_TIME_TAG);
}

}  // namespace

bool bReadHeaderCOOs(const char* path, int* first, int* last) {
    const CFile file(path, false);
    char header[LONG_HEADER_SIZE];
    STLAYOUT layout;
    if (!bReadHeader(file, header, layout)) return false;
    const size_t skipped = static_cast<size_t>(layout.iDigits - READ_DIGITS);
    *first = iDigitsOf(header + FIRST_COO_AT + skipped);
    *last = iDigitsOf(header + layout.uLastAt + skipped);
    return true;
}

bool bAppendReading(const char* reading, const char* segmented, int first, int last) {
    const CFile from(reading, false);
    const CFile to(segmented, true);
    if (!from.bOpen() || !to.bOpen()) return false;
    const off_t before = to.llSize();
    if (before < 0) return false;
    if (bAppendAndMark(from, to, first, last)) return true;
    to.bTruncate(before);
    return false;
}

bool bAppendTrailer(const char* path, const char* grandTotal, const char* counters, const char* dateTime) {
    const CFile file(path, true);
    const off_t end = file.llSize();
    if (end < 0) return false;
    char closing[END_CODE_SIZE + TRAILER_SIZE + 1] = {};
    char trailer[TRAILER_SIZE + 1];
    vFormatTrailer(grandTotal, counters, dateTime, trailer);
    std::memcpy(closing + END_CODE_SIZE, trailer, TRAILER_SIZE);
    if (file.bWrite(end, closing, END_CODE_SIZE + TRAILER_SIZE)) return true;
    file.bTruncate(end);
    return false;
}

bool bRemoveTrailer(const char* path) {
    const CFile file(path, true);
    const off_t size = file.llSize();
    char trailer[TRAILER_SIZE];
    if (!bTrailerOf(file, size, trailer) || size < static_cast<off_t>(END_CODE_SIZE + TRAILER_SIZE)) return false;
    return file.bTruncate(size - static_cast<off_t>(END_CODE_SIZE + TRAILER_SIZE));
}

bool bReadTrailer(const char* path, char* grandTotal, char* counters, char* dateTime) {
    const CFile file(path, false);
    char trailer[TRAILER_SIZE];
    if (!bTrailerOf(file, file.llSize(), trailer)) return false;
    std::memcpy(grandTotal, trailer + GRAND_TOTAL_AT, GRAND_TOTAL_CHARS);
    std::memcpy(counters, trailer + COUNTERS_AT, COUNTERS_CHARS);
    std::memcpy(dateTime, trailer + DATE_TIME_AT, DATE_TIME_CHARS);
    return true;
}

bool bReadMark(const char* path, bool* marked) {
    const CFile file(path, false);
    if (!file.bOpen()) return false;
    char mark[MARK_CHARS];
    *marked = file.llSize() >= static_cast<off_t>(MARK_CHARS) && file.bRead(0, mark, MARK_CHARS) &&
              std::memcmp(mark, FILE_MARK, MARK_CHARS) == 0;
    return true;
}

}  // namespace spreadfile
