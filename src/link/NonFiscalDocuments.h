// Command types 2 and 4: the non-fiscal receipt, managerial report lines,
// the credit/debit slip and payment reversals.
#pragma once

#include "link/CommandTable.h"

// Non-fiscal payment: fields 6 and 7.
struct STREPLY_NONFISCAL_PAYMENT {
    STCOMMAND_REPLY stStatus;
    char szField6[32];
    char szField7[REPLY_TEXT_SIZE];
};

// Non-fiscal document information: fields 6 to 14.
struct STREPLY_NONFISCAL_INFORMATION {
    STCOMMAND_REPLY stStatus;
    char szField6[8];
    char szField7[14];
    char szField8[14];
    char szField9[5];
    char szField10[5];
    char szField11[5];
    char szField12[4];
    char szField13[4];
    char szField14[REPLY_TEXT_SIZE];
};

class CNonFiscalDocuments : public CCommandGroup {
public:
    CNonFiscalDocuments();
};
