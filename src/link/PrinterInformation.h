// Command type 6: the printer queries (tables, clock, counters, totals,
// firmware, features, the last document, the journal memory) and the
// operator setting.
#pragma once

#include "link/CommandTable.h"
#include "zavrofiscal.h"

// 6/1 tax-rate table: one row per tax rate; rows beyond the block are dropped.
constexpr int VAT_TABLE_ROWS = 32;
struct STREPLY_VAT_TABLE {
    STCOMMAND_REPLY stStatus;
    STVATROW astRows[VAT_TABLE_ROWS];
};

// 6/2 fiscalization table.
struct STREPLY_FISCALIZATION_TABLE {
    STCOMMAND_REPLY stStatus;
    char aszFields6To10[5][64];
    char szField11[32];
    char szField12[21];
    char szField13[21];
    char szField14[8];
    char szField15[8];
    char szField16[16];
    char szField17[REPLY_TEXT_SIZE];
};

// 6/3 journal table; fields 16 to 18 are flags.
struct STREPLY_JOURNAL_TABLE {
    STCOMMAND_REPLY stStatus;
    char szField6[16];
    char szField7[8];
    char szField8[16];
    char aszFields9To15[7][8];
    unsigned char auchFlags16To18[3];
};

// 6/4 fiscal features table.
struct STREPLY_FISCAL_FEATURES {
    STCOMMAND_REPLY stStatus;
    char szField6[8192];
    char szField7[8];
    char szField8[4];
    char szField9[4];
    char szField10[8];
    char szField11[4];
    char szField12[8192];
    char szField13[16];
    char szField14[16];
    char szField15[16];
    char szField16[4];
    char szField17[REPLY_TEXT_SIZE];
};

// 6/5 clock: the date (field 6) and the time (field 7).
struct STREPLY_CLOCK {
    STCOMMAND_REPLY stStatus;
    char szDate[16];
    char szTime[REPLY_TEXT_SIZE];
};

// 6/6 serialization table.
struct STREPLY_SERIALIZATION_TABLE {
    STCOMMAND_REPLY stStatus;
    char aszFields6To10[5][24];
    char szField11[16];
    char szField12[8];
    char szField13[8];
    char szField14[REPLY_TEXT_SIZE];
};

// 6/9 decimal places of quantities (field 6) and prices (field 7).
struct STREPLY_DECIMAL_PLACES {
    STCOMMAND_REPLY stStatus;
    char szQuantityDecimals[4];
    char szPriceDecimals[4];
};

// 6/12 operational times.
struct STREPLY_OPERATIONAL_TIMES {
    STCOMMAND_REPLY stStatus;
    char szField6[16];
    char szField7[REPLY_TEXT_SIZE];
};

// 6/14 totalizer values, one layout per table: payment means (options other
// than 2 and 3), non-fiscal totalizers (2), managerial reports (3).
struct STREPLY_PAYMENT_TOTALIZER {
    STCOMMAND_REPLY stStatus;
    char szField6[24];
    char szField7[24];
    char szField8[24];
    char szField9[REPLY_TEXT_SIZE];
};
struct STREPLY_NONFISCAL_TOTALIZER {
    STCOMMAND_REPLY stStatus;
    char szField6[24];
    char szField7[24];
    char szField8[REPLY_TEXT_SIZE];
};
struct STREPLY_REPORT_TOTALIZER {
    STCOMMAND_REPLY stStatus;
    char szField6[24];
    char szField7[REPLY_TEXT_SIZE];
};

// 6/15 accumulators.
struct STREPLY_ACCUMULATORS {
    STCOMMAND_REPLY stStatus;
    char aszFields6To25[20][24];
    char szField26[REPLY_TEXT_SIZE];
};

// 6/16 counters.
struct STREPLY_COUNTERS {
    STCOMMAND_REPLY stStatus;
    char aszFields6To18[13][8];
    char szField19[REPLY_TEXT_SIZE];
};

// 6/20 item values (the answer's last field is never stored).
struct STREPLY_ITEM_VALUES {
    STCOMMAND_REPLY stStatus;
    char szField6[32];
    char szField7[16];
    char szField8[8];
    char szField9[16];
    char szField10[8];
    char szField11[16];
    char szField12[16];
    char szField13[REPLY_TEXT_SIZE];
};

// 6/21 firmware: with one data field it fills the first slot; with two, the
// first field goes into the second slot and the second into the first.
constexpr int FIRMWARE_BLOCK_SIZE = 2048;
struct STREPLY_FIRMWARE {
    STCOMMAND_REPLY stStatus;
    unsigned char uchBlock[FIRMWARE_BLOCK_SIZE];
    char szSecond[REPLY_TEXT_SIZE];
};

// 6/22 discount and increase features: fields 6 to 14 are single characters.
struct STREPLY_DISCOUNT_FEATURES {
    STCOMMAND_REPLY stStatus;
    unsigned char auchFields6To14[9];
    char szField15[REPLY_TEXT_SIZE];
};

// 6/23 printer features.
struct STREPLY_PRINTER_FEATURES {
    STCOMMAND_REPLY stStatus;
    char szField6[4];
    char szField7[4];
    unsigned char auchFields8To14[7];
    char szField15[4];
    char szField16[4];
    unsigned char auchFields17To20[4];
    char szField21[REPLY_TEXT_SIZE];
};

// 6/24 internal data: field 14 is stored after field 20; field 21 is not kept.
struct STREPLY_INTERNAL_DATA {
    STCOMMAND_REPLY stStatus;
    char aszFields6To13[8][16];
    char aszFields15To20[6][16];
    char szField14[16];
    unsigned char uchField22;
    char szField23[REPLY_TEXT_SIZE];
};

// 6/26 last document.
struct STREPLY_LAST_DOCUMENT {
    STCOMMAND_REPLY stStatus;
    char szField6[4];
    char szField7[16];
    char szField8[16];
    char szField9[REPLY_TEXT_SIZE];
};

// 6/29 firmware build: the first three characters of field 23.
struct STREPLY_FIRMWARE_BUILD {
    STCOMMAND_REPLY stStatus;
    char szBuild[4];
};

// 6/30 H8 binary: the first character of field 7, then field 6.
struct STREPLY_BIN_H8 {
    STCOMMAND_REPLY stStatus;
    unsigned char uchField7;
    char szField6[REPLY_TEXT_SIZE];
};

// 6/32 gross amount.
struct STREPLY_BRUT_AMOUNT {
    STCOMMAND_REPLY stStatus;
    char szField6[15];
    char szField7[15];
    char szField8[REPLY_TEXT_SIZE];
};

// 6/33 journal totals: fields 6 to 30, then pairs of rate and amount from
// field 31; pairs beyond the eighteen slots are dropped.
constexpr int JOURNAL_TOTAL_PAIRS = 18;
struct STREPLY_JOURNAL_TOTAL {
    STCOMMAND_REPLY stStatus;
    char szField6[5];
    char szField7[7];
    char szField8[7];
    char szField9[15];
    char aszFields10To27[18][14];
    char szField28[9];
    char szField29[7];
    char szField30[18];
    char aszPairRates[JOURNAL_TOTAL_PAIRS][5];
    char aszPairAmounts[JOURNAL_TOTAL_PAIRS][14];
};

// 6/34 journal-memory dump: a block of journal data, the position text and
// the flag byte. The selector's own follow-up commands use this block too.
constexpr int DUMP_MFD_DATA_SIZE = 16640;
struct STREPLY_DUMP_MFD {
    STCOMMAND_REPLY stStatus;
    unsigned char uchData[DUMP_MFD_DATA_SIZE];
    char szPosition[7];
    unsigned char uchFlag;
};
static_assert(sizeof(STREPLY_DUMP_MFD) == 16654, "the journal dump's reply block has a fixed size");

// 6/37 command log: the log and its length as "%03d".
constexpr int COMMAND_LOG_SIZE = ZAVRO_COMMAND_LOG_WIDTH + 1;
struct STREPLY_COMMAND_LOG {
    STCOMMAND_REPLY stStatus;
    char szLog[COMMAND_LOG_SIZE];
    char szLength[4];
};

// 6/39 rounding, truncation and manufacture.
struct STREPLY_ROUND_TRUNC {
    STCOMMAND_REPLY stStatus;
    char szField6[2];
    char szField7[REPLY_TEXT_SIZE];
};

class CPrinterInformation : public CCommandGroup {
public:
    CPrinterInformation();
};
