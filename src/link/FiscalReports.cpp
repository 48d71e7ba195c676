#include "link/FiscalReports.h"

namespace {

using namespace slot;

// X report: the more-text flag and the lines do not decide the result.
constexpr ReplySlot X_REPORT_SLOTS[] = {
    text(6, REPLY_SLOT(STREPLY_X_REPORT, szField6)),
    unkept(as(SlotRead::FlagOrZero, flag(7, REPLY_SLOT(STREPLY_X_REPORT, uchMore)))),
};
constexpr ReplyLines X_REPORT_LINES = {8, false, REPLY_SLOT(STREPLY_X_REPORT, szText), REPLY_TEXT_SIZE, false};
constexpr ReplyLayout REPLY_X_REPORT = {ReplyReads::WhenDataFields, sizeof(STREPLY_X_REPORT), X_REPORT_SLOTS,
                                        nullptr, &X_REPORT_LINES};

// Fiscal-memory reading: every field but the last is a line; the last one
// (field 6 when there is none) carries the more-text flag. No code is kept.
constexpr ReplySlot MF_READING_SLOTS[] = {
    unkept(as(SlotRead::FlagOrZero, flag(LAST_REPLY_FIELD, REPLY_SLOT(STREPLY_MF_READING, uchMore)))),
};
constexpr ReplyLines MF_READING_LINES = {6, true, REPLY_SLOT(STREPLY_MF_READING, szText), MF_READING_LINE_SIZE,
                                         false};
constexpr ReplyLines MF_READING_SIMPLIFIED_LINES = {6, true, REPLY_SLOT(STREPLY_MF_READING, szText),
                                                    MF_READING_LINE_SIZE, true};
constexpr ReplyLayout REPLY_MF_READING = {ReplyReads::Always, sizeof(STREPLY_MF_READING), MF_READING_SLOTS,
                                          nullptr, &MF_READING_LINES};
constexpr ReplyLayout REPLY_MF_READING_SIMPLIFIED = {ReplyReads::Always, sizeof(STREPLY_MF_READING),
                                                     MF_READING_SLOTS, nullptr, &MF_READING_SIMPLIFIED_LINES};

// Binary fiscal-memory reading, by option. No code is kept.
using BinaryMF = STREPLY_BINARY_MF_READING;
constexpr ReplySlot BINARY_MF_RECORD_SLOTS[] = {
    unkept(number(6, REPLY_SLOT(BinaryMF, sField6))),  unkept(number(7, REPLY_SLOT(BinaryMF, iField7))),
    unkept(number(8, REPLY_SLOT(BinaryMF, iField8))),  unkept(number(9, REPLY_SLOT(BinaryMF, usLength))),
    unkept(restBytes(10, REPLY_SLOT(BinaryMF, uchData))),
};
constexpr ReplySlot BINARY_MF_DATA_SLOTS[] = {
    unkept(number(6, REPLY_SLOT(BinaryMF, usLength))),
    unkept(restBytes(7, REPLY_SLOT(BinaryMF, uchData))),
};
constexpr ReplyLayout REPLY_BINARY_MF_RECORD = {ReplyReads::Always, sizeof(BinaryMF), BINARY_MF_RECORD_SLOTS};
constexpr ReplyLayout REPLY_BINARY_MF_DATA = {ReplyReads::Always, sizeof(BinaryMF), BINARY_MF_DATA_SLOTS};

// Detail-memory readings. No code is kept.
constexpr ReplySlot MFD_READING_SLOTS[] = {
    unkept(as(SlotRead::FlagOrZero, flag(6, REPLY_SLOT(STREPLY_MFD_READING, uchMore)))),
    unkept(number(7, REPLY_SLOT(STREPLY_MFD_READING, uiLength))),
    unkept(restBytes(8, REPLY_SLOT(STREPLY_MFD_READING, uchData))),
};
constexpr ReplyLayout REPLY_MFD_READING = {ReplyReads::Always, sizeof(STREPLY_MFD_READING), MFD_READING_SLOTS};

constexpr OptionChoice EXTENSION_X_REPORT[] = {{0, "0000"}, {1, "0001"}, {3, "0003"}, {ANY_OPTION, nullptr}};
constexpr OptionChoice EXTENSION_Z_REPORT[] = {
    {0, "0000"}, {1, "0001"}, {2, "0002"}, {3, "0003"}, {4, "0004"}, {5, "0005"}, {ANY_OPTION, "0000"}};
constexpr OptionChoice EXTENSION_Z_REPORT_AUTO[] = {{0, "0000"}, {1, "0001"}, {ANY_OPTION, nullptr}};
constexpr OptionChoice EXTENSION_BINARY_MF_READING[] = {
    {0, "0000", nullptr, &REPLY_BINARY_MF_RECORD},
    {1, "0001"},
    {2, "0002", nullptr, &REPLY_BINARY_MF_DATA},
    {ANY_OPTION, nullptr}};
constexpr OptionChoice EXTENSION_MFD_READING[] = {
    {0, "0000"}, {1, "0001"}, {2, "0002"}, {3, "0003"}, {10, "0011"}, {11, "0012"}, {12, "0013"},
    {ANY_OPTION, nullptr}};
constexpr OptionChoice EXTENSION_MFD_READING_BY_DATE[] = {
    {0, "0000"}, {1, "0001"}, {3, "0003"}, {4, "0011"}, {5, "0013"}, {8, "0031"}, {9, "0033"},
    {10, "0021"}, {12, "0023"}, {ANY_OPTION, nullptr}};
constexpr OptionChoice EXTENSION_MFD_READING_BY_REDUCTION[] = {
    {0, "0000"}, {1, "0001"}, {3, "0003"}, {10, "0011"}, {12, "0013"}, {ANY_OPTION, nullptr}};
constexpr OptionChoice EXTENSION_MFD_READING_BY_COO[] = {
    {0, "0000"}, {1, "0001"}, {2, "0002"}, {3, "0003"}, {ANY_OPTION, nullptr}};

// The fiscal-memory reading always sends four text fields: the two texts in
// the first two for an even extension, in the last two for an odd one. The
// simplified readings edit their lines.
constexpr const char* TEXTS_FIRST = "01--";
constexpr const char* TEXTS_LAST = "--01";
constexpr OptionChoice EXTENSION_MF_READING[] = {
    {0, "0001", TEXTS_LAST},   {1, "0000", TEXTS_FIRST},  {2, "0009", TEXTS_LAST},
    {3, "000D", TEXTS_LAST},   {4, "0008", TEXTS_FIRST},  {5, "000C", TEXTS_FIRST},
    {6, "0003", TEXTS_LAST},   {7, "0002", TEXTS_FIRST},  {8, "000B", TEXTS_LAST, &REPLY_MF_READING_SIMPLIFIED},
    {9, "000F", TEXTS_LAST},   {10, "000A", TEXTS_FIRST, &REPLY_MF_READING_SIMPLIFIED},
    {11, "000E", TEXTS_FIRST}, {12, "0019", TEXTS_LAST},  {13, "001D", TEXTS_LAST},
    {14, "0018", TEXTS_FIRST}, {15, "001C", TEXTS_FIRST}, {18, "001B", TEXTS_LAST, &REPLY_MF_READING_SIMPLIFIED},
    {19, "001F", TEXTS_LAST},  {20, "001A", TEXTS_FIRST, &REPLY_MF_READING_SIMPLIFIED},
    {21, "001E", TEXTS_FIRST}, {ANY_OPTION, nullptr, ""}};

constexpr CommandRow FISCAL_REPORT_COMMANDS[] = {
    {{1}, "iPrint_X_Report", "0802", EXTENSION_X_REPORT, "", &REPLY_X_REPORT},
    {{2}, "iPrint_Z_Report", "0801", EXTENSION_Z_REPORT, "01", &REPLY_TEXT_OF_FIELD_6},
    {{3}, "iPrint_MF_Reading", "0910", EXTENSION_MF_READING, "", &REPLY_MF_READING},
    {{4}, "iPrint_Binary_MF_Reading", "0911", EXTENSION_BINARY_MF_READING, "0", nullptr},
    {{5}, "iPrint_MFD_Reading", "0940", EXTENSION_MFD_READING, "01", &REPLY_MFD_READING},
    {{6}, "iPrint_MFD_Reading_By_Date", "0942", EXTENSION_MFD_READING_BY_DATE, "01", &REPLY_MFD_READING},
    {{7}, "iOpen_Fiscal_Journal", "0805", EXTENSION_ALWAYS_0000, "", nullptr},
    {{8}, "iPrint_MFD_Reading_By_RZ", "0943", EXTENSION_MFD_READING_BY_REDUCTION, "01", &REPLY_MFD_READING},
    {{9}, "iPrint_MFD_Reading_by_COO_And_ReferDate", "0941", EXTENSION_MFD_READING_BY_COO, "012",
     &REPLY_MFD_READING},
    {{10}, "iPrint_Z_Report_Auto", "0803", EXTENSION_Z_REPORT_AUTO, "", nullptr},
};

constexpr CommandTable FISCAL_REPORTS = {FISCAL_REPORT_COMMANDS, 0};

}  // namespace

CFiscalReports::CFiscalReports() : CCommandGroup(FISCAL_REPORTS) {}
