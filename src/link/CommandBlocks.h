// The blocks every printer command travels in: the input block the caller
// fills (an option that chooses the command's variant, then its texts) and
// the reply blocks the command groups fill (the three status words of the
// answer, then the command's data laid out as the group's table says).
//
// Reply blocks are plain structures shared by both builds: fixed-width
// integers and character arrays only, the same size and layout in the 32-bit
// and the 64-bit library. Member names carry the number of the reply field
// that lands there (fields 1 to 5 are the frame's status part, data fields
// begin at 6). A text slot always ends with a zero byte; a slot described as
// holding "any field" is large enough for the longest field a reply can carry.
#pragma once

#include <cstdint>

#include "link/serial_l.h"

// ---------------------------------------------------------------------------
// Input blocks (owned by the caller, only read by the command groups)

constexpr int STCOMMAND_MAX_TEXTS = 15;

// The common input block: the option, then the command's texts in the order
// the caller knows them (the group table says in which order they are sent).
// A null text is sent as an empty field.
struct STCOMMAND_INPUT {
    int iOption;
    const char* pszText[STCOMMAND_MAX_TEXTS];
};

// The bar-code line: any bytes, with their count.
struct STCOMMAND_INPUT_DATA {
    int iOption;
    const char* pData;
    int iLength;
};

// The sales message: eight lines of up to 150 characters and a zero byte.
constexpr int SALES_MESSAGE_LINES = 8;
constexpr int SALES_MESSAGE_LINE_SIZE = 151;
struct STCOMMAND_INPUT_LINES {
    int iOption;
    const char (*paszLines)[SALES_MESSAGE_LINE_SIZE];
};

// The scanner's input: the option (which its commands do not read), then
// single bytes, each sent as a field of one raw byte.
constexpr int STCOMMAND_MAX_BYTES = 5;
struct STCOMMAND_INPUT_BYTES {
    int iOption;
    unsigned char auchByte[STCOMMAND_MAX_BYTES];
};

// The logo: hexadecimal text (two digits a byte) of which length characters
// are sent as bytes, then a text sent as it is.
struct STCOMMAND_INPUT_BITMAP {
    int iOption;
    const char* pszHex;
    int iLength;
    const char* pszText;
};

// ---------------------------------------------------------------------------
// Reply blocks (owned by the caller, written by the command groups)

// The three words every reply block begins with: reply fields 1, 2 and 4.
struct STCOMMAND_REPLY {
    uint16_t usPrinterStatus;
    uint16_t usFiscalStatus;
    uint16_t usReturnCode;
};

// Room for any reply field and its zero byte: a field never outgrows the
// transport's receive buffer.
constexpr int REPLY_TEXT_SIZE = SERIAL_BUFFER_SIZE + 1;

// One text: field 6 of most commands (7 for the signature key query).
struct STREPLY_TEXT {
    STCOMMAND_REPLY stStatus;
    char szText[REPLY_TEXT_SIZE];
};

// One decimal number (a void's value, the journal state).
struct STREPLY_NUMBER {
    STCOMMAND_REPLY stStatus;
    int32_t iNumber;
};

// One flag byte: 1 when the printer answered 'S', else 0.
struct STREPLY_FLAG {
    STCOMMAND_REPLY stStatus;
    unsigned char uchFlag;
};

// One row of the tax-rate query's reply (6/1): code, rate in hundredths of a
// percent, the day's total in cents. Rows lie in the reply block without padding.
struct STVATROW {
    char szCode[32];
    char szRate[32];
    char szValue[38];
};
static_assert(sizeof(STVATROW) == 102, "rows lie in the reply block without padding");
