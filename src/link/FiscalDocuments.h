// Command type 1: the fiscal coupon (open, sell, pay, discounts and
// increases, voids, subtotal, customer data, messages, close), the cash
// drawer and the query of the open coupon's state.
#pragma once

#include "link/CommandTable.h"

// Close coupon: fields 6, 7 and 8.
struct STREPLY_CLOSE_TICKET {
    STCOMMAND_REPLY stStatus;
    char szField6[16];
    char szField7[32];
    char szField8[REPLY_TEXT_SIZE];
};

// Payment information: fields 6 to 9, then the even fields 10 to 18, the odd
// fields 11 to 17 and field 19.
struct STREPLY_PAYMENT_INFORMATION {
    STCOMMAND_REPLY stStatus;
    char aszFields6To9[4][24];
    char aszEvenFields10To18[5][8192];
    char aszOddFields11To17[4][24];
    char szField19[REPLY_TEXT_SIZE];
};

// Coupon information: fields 6 to 16.
struct STREPLY_TICKET_INFORMATION {
    STCOMMAND_REPLY stStatus;
    char szField6[8];
    char szField7[14];
    char szField8[14];
    char szField9[5];
    char szField10[5];
    char szField11[5];
    char szField12[8];
    char szField13[4];
    char szField14[4];
    char szField15[4];
    char szField16[REPLY_TEXT_SIZE];
};

class CFiscalDocuments : public CCommandGroup {
public:
    CFiscalDocuments();
};
