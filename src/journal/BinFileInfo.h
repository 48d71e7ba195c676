// What the identification of a binary file found in it: the kind of file,
// whether a dump must be expanded first, the board generation, the header
// or signature flag, and the fields of a third-generation reading header.
// The interface fills it; the journal reader reads it to open a dump.
#pragma once

#include <cstddef>

// Kinds of binary file.
enum : int {
    BIN_MFD_IMAGE = 0,       // a journal reading (MFD image)
    BIN_MF_FILE = 1,         // record stream or raw image of the fiscal memory
    BIN_JOURNAL_DUMP = 2,    // the whole journal memory, block by block
    BIN_DAY_JOURNAL = 3,     // the host-side day journal
    BIN_SPREAD_FILE = 4,     // the segmented journal file
    BIN_READING_KIND_3 = 5,  // a third-generation file whose reading header carries kind digit 3
};

// The third-generation reading header: its fields' widths, in file order.
constexpr size_t READING_HEADER_MAGIC_CHARS = 5;
constexpr size_t READING_HEADER_DATE_CHARS = 8;
constexpr size_t READING_HEADER_TIME_CHARS = 6;
constexpr size_t READING_HEADER_SERIAL_CHARS = 20;
constexpr size_t READING_HEADER_JOURNAL_SERIAL_CHARS = 19;
constexpr size_t READING_HEADER_VERSION_CHARS = 8;
constexpr size_t READING_HEADER_BUILD_CHARS = 3;
constexpr size_t READING_HEADER_COO_CHARS = 7;
constexpr size_t READING_HEADER_CRZ_CHARS = 4;
constexpr size_t READING_HEADER_KIND_CHARS = 1;
constexpr size_t READING_HEADER_CHARS = READING_HEADER_MAGIC_CHARS + READING_HEADER_DATE_CHARS +
                                        READING_HEADER_TIME_CHARS + READING_HEADER_SERIAL_CHARS +
                                        READING_HEADER_JOURNAL_SERIAL_CHARS + READING_HEADER_VERSION_CHARS +
                                        READING_HEADER_BUILD_CHARS + 2 * READING_HEADER_COO_CHARS +
                                        2 * READING_HEADER_CRZ_CHARS + 2 * READING_HEADER_DATE_CHARS +
                                        READING_HEADER_KIND_CHARS;
static_assert(READING_HEADER_CHARS == 108, "the reading header is 108 characters");

// The identification record. The texts are zero-terminated; the header's
// fields are filled only from a third-generation reading header, the serial
// number also from the other kinds that carry one.
struct STBINFILEINFO {
    int iKind;
    int iCompressed;   // 1: the dump is expanded before it is read
    int iGeneration;   // 1 to 3; 0 when the file does not tell
    char chSigned;     // 1: a reading header begins the file, or the EAD line ends it
    char szMagic[READING_HEADER_MAGIC_CHARS + 1];
    char szDate[READING_HEADER_DATE_CHARS + 1];
    char szTime[READING_HEADER_TIME_CHARS + 1];
    char szSerial[READING_HEADER_SERIAL_CHARS + 1];
    char szJournalSerial[READING_HEADER_JOURNAL_SERIAL_CHARS + 1];
    char szVersion[READING_HEADER_VERSION_CHARS + 1];
    char szBuild[READING_HEADER_BUILD_CHARS + 1];
    char szFirstCOO[READING_HEADER_COO_CHARS + 1];
    char szLastCOO[READING_HEADER_COO_CHARS + 1];
    char szFirstCRZ[READING_HEADER_CRZ_CHARS + 1];
    char szLastCRZ[READING_HEADER_CRZ_CHARS + 1];
    char szFirstDate[READING_HEADER_DATE_CHARS + 1];
    char szLastDate[READING_HEADER_DATE_CHARS + 1];
    char szKindDigit[READING_HEADER_KIND_CHARS + 1];
};
