// The printer's document scanner (S/n). No command type of the selector
// leads here and no operation of the library sends these commands; the group
// stands whole for a caller that runs it directly. Its input block is
// STCOMMAND_INPUT_BYTES: each byte goes out as a field of its own, and the
// extension is always "0000".
#pragma once

#include <cstddef>
#include <cstdint>

#include "link/CommandTable.h"

// Bytes of the reply data are placed from the end of the three status words.
constexpr size_t SCANNER_DATA_AT = sizeof(STCOMMAND_REPLY);

// S/1: the first byte of each of fields 6 to 16.
struct STREPLY_SCANNER_START {
    STCOMMAND_REPLY stStatus;
    unsigned char uchField6;
    unsigned char uchField7;
    unsigned char auchField8[2];
    unsigned char auchField9[2];
    unsigned char auchField10[3];
    unsigned char auchField11[3];
    unsigned char auchField12[3];
    unsigned char auchField13[3];
    unsigned char auchField14[4];
    unsigned char auchField15[4];
    unsigned char uchField16;
};
static_assert(offsetof(STREPLY_SCANNER_START, uchField16) - SCANNER_DATA_AT == 26, "field 16 at place 26");

// S/2: field 6 as raw bytes with a zero byte after them, their count, and
// the first byte of field 7.
constexpr size_t SCANNER_DATA_SIZE = 2050;
struct STREPLY_SCANNER_DATA {
    STCOMMAND_REPLY stStatus;
    unsigned char uchData[SCANNER_DATA_SIZE];
    int32_t iLength;
    unsigned char uchField7;
};
static_assert(offsetof(STREPLY_SCANNER_DATA, iLength) - SCANNER_DATA_AT == 2050, "the count at place 2050");
static_assert(offsetof(STREPLY_SCANNER_DATA, uchField7) - SCANNER_DATA_AT == 2054, "field 7 at place 2054");

// S/5: the first bytes of fields 6 and 7.
struct STREPLY_SCANNER_PRE_SCAN {
    STCOMMAND_REPLY stStatus;
    unsigned char uchField6;
    unsigned char uchField7;
};

// S/7 and S/9: the first bytes of fields 6 to 9.
struct STREPLY_SCANNER_AREA {
    STCOMMAND_REPLY stStatus;
    unsigned char auchFields6To9[4];
};

class CScanner : public CCommandGroup {
public:
    CScanner();
};
