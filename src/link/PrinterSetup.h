// Command type 7: the printer's settings (tax rates, payment means,
// managerial reports, non-fiscal totalizers, clock, daylight-saving time,
// spacing, fiscalization, owner data, logo, signature key, paper cut, port
// speed, rounding).
#pragma once

#include "link/CommandTable.h"

// 7/22 signature key: fields 6 to 10.
struct STREPLY_DS_KEY_SETUP {
    STCOMMAND_REPLY stStatus;
    char szField6[33];
    char szField7[21];
    char szField8[21];
    char szField9[11];
    char szField10[REPLY_TEXT_SIZE];
};

// 7/25 confirmation of the fiscalization: fields 6 to 11.
struct STREPLY_CONFIRM_FISCALIZE {
    STCOMMAND_REPLY stStatus;
    char szField6[33];
    char szField7[21];
    char szField8[21];
    char szField9[11];
    char szField10[9];
    char szField11[REPLY_TEXT_SIZE];
};

class CPrinterSetup : public CCommandGroup {
public:
    CPrinterSetup();
};
