// The table of the report and memory-reading commands (type 3).
#include "link/FiscalReports.h"

#include "link/PrinterCommands.h"

namespace {

using namespace slot;
using namespace zavrocmd;

// X report: the more-text flag and the lines do not decide the result.
constexpr ReplySlot X_REPORT_SLOTS[] = {
    text(6, REPLY_SLOT(STREPLY_X_REPORT, szField6)),
    unkept(as(SlotRead::FlagOrZero, flag(7, REPLY_SLOT(STREPLY_X_REPORT, uchMore)))),
};
// The lines begin at field 8, after the text of field 6 and the flag of field 7, and are gathered
// into szText.
constexpr ReplyLines X_REPORT_LINES = {8, false, REPLY_SLOT(STREPLY_X_REPORT, szText), REPLY_TEXT_SIZE, false};
// Uses ReplyReads::WhenDataFields, where the reading layouts below use ReplyReads::Always.
constexpr ReplyLayout REPLY_X_REPORT = {ReplyReads::WhenDataFields, sizeof(STREPLY_X_REPORT), X_REPORT_SLOTS,
                                        nullptr, &X_REPORT_LINES};

// Fiscal-memory reading: every field but the last is a line; the last one
// (field 6 when there is none) carries the more-text flag. No code is kept.
constexpr ReplySlot MF_READING_SLOTS[] = {
    unkept(as(SlotRead::FlagOrZero, flag(LAST_REPLY_FIELD, REPLY_SLOT(STREPLY_MF_READING, uchMore)))),
};
// Lines begin at field 6 and each is cut to MF_READING_LINE_SIZE before it is stored in szText.
constexpr ReplyLines MF_READING_LINES = {6, true, REPLY_SLOT(STREPLY_MF_READING, szText), MF_READING_LINE_SIZE,
                                         false};
// Differs from MF_READING_LINES only in its last member, true here. Options 8, 10, 18 and 20 of
// MF_READING_OPTIONS reach it through REPLY_MF_READING_SIMPLIFIED.
constexpr ReplyLines MF_READING_SIMPLIFIED_LINES = {6, true, REPLY_SLOT(STREPLY_MF_READING, szText),
                                                    MF_READING_LINE_SIZE, true};
// The MF reading row's own layout. Every option in MF_READING_OPTIONS except 8, 10, 18 and 20
// names no layout of its own.
constexpr ReplyLayout REPLY_MF_READING = {ReplyReads::Always, sizeof(STREPLY_MF_READING), MF_READING_SLOTS,
                                          nullptr, &MF_READING_LINES};
// Shares its slots, and so the more-text flag of the last field, with REPLY_MF_READING; only the
// lines differ.
constexpr ReplyLayout REPLY_MF_READING_SIMPLIFIED = {ReplyReads::Always, sizeof(STREPLY_MF_READING),
                                                     MF_READING_SLOTS, nullptr, &MF_READING_SIMPLIFIED_LINES};

// Binary fiscal-memory reading, by option. No code is kept.
using BinaryMF = STREPLY_BINARY_MF_READING;
// Option 0 reads the record type, date, time and length as numbers. The answer from field 10 on
// goes as bytes into uchData.
constexpr ReplySlot BINARY_MF_RECORD_SLOTS[] = {
    unkept(number(6, REPLY_SLOT(BinaryMF, sField6))),  unkept(number(7, REPLY_SLOT(BinaryMF, iField7))),
    unkept(number(8, REPLY_SLOT(BinaryMF, iField8))),  unkept(number(9, REPLY_SLOT(BinaryMF, usLength))),
    unkept(restBytes(10, REPLY_SLOT(BinaryMF, uchData))),
};
// Option 2 reads the length from field 6 and the bytes from field 7 into the same usLength and
// uchData as the record layout.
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
// One layout serves all four detail-memory rows below: the flag in field 6, the length in field 7
// and the bytes from field 8.
constexpr ReplyLayout REPLY_MFD_READING = {ReplyReads::Always, sizeof(STREPLY_MFD_READING), MFD_READING_SLOTS};

// Option 1 sends "0001" and names no layout, and this row's own layout is nullptr. Any option not
// listed sends no extension field.
constexpr OptionChoice MF_READING_BINARY_OPTIONS[] = {
    {0, "0000", nullptr, &REPLY_BINARY_MF_RECORD},
    {1, "0001"},
    {2, "0002", nullptr, &REPLY_BINARY_MF_DATA},
    {ANY_OPTION, nullptr}};
// The fiscal-memory reading always sends four text fields: the two texts in
// the first two for an even extension, in the last two for an odd one. The
// simplified readings edit their lines.
constexpr const char* TEXTS_FIRST = "01--";
constexpr const char* TEXTS_LAST = "--01";
// Option 8, for example, sends "000B", an odd extension. Its texts therefore take the last two
// fields, and it reads through the simplified layout. Options 16 and 17 are not listed, so they
// fall to ANY_OPTION: no extension field and an empty text pattern.
constexpr OptionChoice MF_READING_OPTIONS[] = {
    {0, "0001", TEXTS_LAST},   {1, "0000", TEXTS_FIRST},  {2, "0009", TEXTS_LAST},
    {3, "000D", TEXTS_LAST},   {4, "0008", TEXTS_FIRST},  {5, "000C", TEXTS_FIRST},
    {6, "0003", TEXTS_LAST},   {7, "0002", TEXTS_FIRST},  {8, "000B", TEXTS_LAST, &REPLY_MF_READING_SIMPLIFIED},
    {9, "000F", TEXTS_LAST},   {10, "000A", TEXTS_FIRST, &REPLY_MF_READING_SIMPLIFIED},
    {11, "000E", TEXTS_FIRST}, {12, "0019", TEXTS_LAST},  {13, "001D", TEXTS_LAST},
    {14, "0018", TEXTS_FIRST}, {15, "001C", TEXTS_FIRST}, {18, "001B", TEXTS_LAST, &REPLY_MF_READING_SIMPLIFIED},
    {19, "001F", TEXTS_LAST},  {20, "001A", TEXTS_FIRST, &REPLY_MF_READING_SIMPLIFIED},
    {21, "001E", TEXTS_FIRST}, {ANY_OPTION, nullptr, ""}};

// Each row takes the description and wire code from the catalogue, then its option list and reply
// layout. The Z report uses the shared REPLY_TEXT_OF_FIELD_6. The day opening always sends "0000".
constexpr CommandRow FISCAL_REPORT_COMMANDS[] = {
    {{X_REPORT.iDescription}, "iPrint_X_Report", X_REPORT.pszCode, X_REPORT_EXTENSIONS, "", &REPLY_X_REPORT},
    {{Z_REPORT.iDescription}, "iPrint_Z_Report", Z_REPORT.pszCode, Z_REPORT_EXTENSIONS, "01", &REPLY_TEXT_OF_FIELD_6},
    {{MF_READING.iDescription}, "iPrint_MF_Reading", MF_READING.pszCode, MF_READING_OPTIONS, "", &REPLY_MF_READING},
    {{MF_READING_BINARY.iDescription}, "iPrint_Binary_MF_Reading", MF_READING_BINARY.pszCode,
     MF_READING_BINARY_OPTIONS, "0", nullptr},
    {{MFD_READING.iDescription}, "iPrint_MFD_Reading", MFD_READING.pszCode, MFD_READING_EXTENSIONS, "01",
     &REPLY_MFD_READING},
    {{MFD_READING_BY_DATE.iDescription}, "iPrint_MFD_Reading_By_Date", MFD_READING_BY_DATE.pszCode,
     MFD_READING_BY_DATE_EXTENSIONS, "01", &REPLY_MFD_READING},
    {{FISCAL_DAY_OPEN.iDescription}, "iOpen_Fiscal_Journal", FISCAL_DAY_OPEN.pszCode, EXTENSION_ALWAYS_0000, "",
     nullptr},
    {{MFD_READING_BY_REDUCTION.iDescription}, "iPrint_MFD_Reading_By_RZ", MFD_READING_BY_REDUCTION.pszCode,
     MFD_READING_BY_REDUCTION_EXTENSIONS, "01", &REPLY_MFD_READING},
    {{MFD_READING_BY_COO.iDescription}, "iPrint_MFD_Reading_by_COO_And_ReferDate", MFD_READING_BY_COO.pszCode,
     MFD_READING_BY_COO_EXTENSIONS, "012", &REPLY_MFD_READING},
    {{Z_REPORT_AUTO.iDescription}, "iPrint_Z_Report_Auto", Z_REPORT_AUTO.pszCode, Z_REPORT_AUTO_EXTENSIONS, "",
     nullptr},
};

constexpr CommandTable FISCAL_REPORTS = {FISCAL_REPORT_COMMANDS, 0};

}  // namespace

// The group holds nothing of its own here; every command it runs comes from FISCAL_REPORTS.
CFiscalReports::CFiscalReports() : CCommandGroup(FISCAL_REPORTS) {}
