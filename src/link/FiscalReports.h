// Command type 3: the X and Z reports, the opening of the fiscal day, the
// automatic Z report, and the readings of the fiscal memory (printed, as text
// or as binary records) and of the detail memory (the electronic journal).
#pragma once

#include "link/CommandTable.h"

constexpr int X_REPORT_TEXT_SIZE = 10240;
constexpr int MF_READING_TEXT_SIZE = 4096;
// The buffer a fiscal-memory reading line is cut to before it is stored.
constexpr int MF_READING_LINE_SIZE = 1025;

// X report: field 6, then fields 8 on as lines of text, and the more-text
// flag of field 7.
struct STREPLY_X_REPORT {
    STCOMMAND_REPLY stStatus;
    char szField6[5];
    char szText[X_REPORT_TEXT_SIZE];
    unsigned char uchMore;
};

// Fiscal-memory reading as text: the answer's lines, and the more-text flag
// of its last field.
struct STREPLY_MF_READING {
    STCOMMAND_REPLY stStatus;
    char szText[MF_READING_TEXT_SIZE];
    unsigned char uchMore;
};

// Binary fiscal-memory reading. Option 0: the record type (field 6), time
// (field 8), date (field 7), length (field 9) and data (field 10); option 2:
// the length (field 6) and the data (field 7).
struct STREPLY_BINARY_MF_READING {
    STCOMMAND_REPLY stStatus;
    int16_t sField6;
    int32_t iField8;
    int32_t iField7;
    uint16_t usLength;
    unsigned char uchData[REPLY_TEXT_SIZE];
};

// Detail-memory reading: the more-data flag (field 6), the part's length
// (field 7) and its bytes (field 8).
struct STREPLY_MFD_READING {
    STCOMMAND_REPLY stStatus;
    unsigned char uchMore;
    uint32_t uiLength;
    unsigned char uchData[REPLY_TEXT_SIZE];
};

class CFiscalReports : public CCommandGroup {
public:
    CFiscalReports();
};
