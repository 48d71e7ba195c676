// The segmented journal file on disk: its header (taken from the first
// journal reading, "SFD" over the reading's "MFD"), the journal data of the
// readings appended one after another, and, once the day is closed, an end
// code and a trailer with the grand total, the counters and the printer's
// clock. Every read is bounded by the file's real size; every write is
// checked, and an append that fails is cut off again, so that the file stays
// as it was.
#pragma once

#include <cstddef>

namespace spreadfile {

// The header: a mark of 3 characters, the version (3 digits), "COO", the
// first and the last COO. With the version "001" the COOs have 6 digits (21
// bytes in all), with any other 7 (23 bytes).
constexpr char FILE_MARK[] = "SFD";
constexpr size_t MARK_CHARS = 3;
constexpr size_t SHORT_HEADER_SIZE = 21;
constexpr size_t LONG_HEADER_SIZE = 23;

// The end code (a template code 0) and the trailer of a closed file:
// "GT", 18 digits, "COUNTERS", 84 digits, "DATETIME", DDMMYYYY and HHMMSS.
constexpr size_t END_CODE_SIZE = 2;
constexpr size_t TRAILER_SIZE = 134;
constexpr size_t GRAND_TOTAL_CHARS = 18;
constexpr size_t COUNTERS_CHARS = 84;
constexpr size_t DATE_TIME_CHARS = 14;

// The COOs of the header at the start of the file (the last six digits of
// seven-digit COOs). False when the file cannot be read or is shorter than
// its header.
bool bReadHeaderCOOs(const char* path, int* first, int* last);

// Appends the journal data of the reading file to the segmented file and
// then rewrites the header's last COO (and its first COO while that reads 0).
// With last 0 the segmented file is new: it takes the reading's header with
// the mark written over its first 3 bytes. False, with the segmented file as
// it was, when a file cannot be opened, the reading is shorter than its
// header, a COO does not fit its digits or a write fails.
bool bAppendReading(const char* reading, const char* segmented, int first, int last);

// The end code and the trailer appended to the file, in one write; false,
// with the file as it was, when it cannot be written. The texts are cut or
// right-aligned to their widths.
bool bAppendTrailer(const char* path, const char* grandTotal, const char* counters, const char* dateTime);
// Cuts the file back to the size it had before its trailer.
bool bRemoveTrailer(const char* path);

// The three values of the trailer of a closed file, each copied without a
// terminator into a buffer of at least its width; false when the file cannot
// be read, is shorter than the trailer or its tags are not in place.
bool bReadTrailer(const char* path, char* grandTotal, char* counters, char* dateTime);

// *marked: the file begins with the mark. False when it cannot be opened.
bool bReadMark(const char* path, bool* marked);

}  // namespace spreadfile
