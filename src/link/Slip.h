// Command type 10: the slip station, where cheques are printed, documents
// authenticated and endorsed, and the MICR line of a cheque is read.
#pragma once

#include "link/CommandTable.h"
#include "zavrofiscal.h"

// 10/6 the MICR line (field 6), cut to the line the library hands out.
struct STREPLY_MICR_LINE {
    STCOMMAND_REPLY stStatus;
    char szLine[ZAVRO_MICR_WIDTH + 1];
};

// 10/17 the cheque's currency names: singular (field 6) and plural (field 7),
// each cut to 20 characters.
struct STREPLY_CHECK_CURRENCY {
    STCOMMAND_REPLY stStatus;
    char szField6[21];
    char szField7[21];
};

class CSlip : public CCommandGroup {
public:
    CSlip();
};
