// The table of the printer queries (type 6).
#include "link/PrinterInformation.h"

#include "link/PrinterCommands.h"

namespace {

using namespace slot;
using namespace zavrocmd;

// Rows of tax rates: fields 6-8, 9-11, ... while a row starts below the last field.
constexpr uint32_t VAT_ROWS_AT = offsetof(STREPLY_VAT_TABLE, astRows);
// Row reader for the tax table: start at field 6, take 3 fields per row, and allow at most
// VAT_TABLE_ROWS rows. Each column gives three values: where the member sits in the first row,
// sizeof(STVATROW) as the step from one row to the next, and the size of the member. For example,
// the second row's rate comes from field 10 (6 + 3 + 1). It is stored at VAT_ROWS_AT +
// sizeof(STVATROW) + offsetof(STVATROW, szRate).
constexpr ReplyRows VAT_TABLE_ROWS_READ = {
    6, 3, VAT_TABLE_ROWS,
    {{VAT_ROWS_AT + offsetof(STVATROW, szCode), sizeof(STVATROW), sizeof(STVATROW::szCode)},
     {VAT_ROWS_AT + offsetof(STVATROW, szRate), sizeof(STVATROW), sizeof(STVATROW::szRate)},
     {VAT_ROWS_AT + offsetof(STVATROW, szValue), sizeof(STVATROW), sizeof(STVATROW::szValue)}}};
// The slot list is empty, so this reply fills STREPLY_VAT_TABLE only through the row reader passed
// as the last member.
constexpr ReplyLayout REPLY_VAT_TABLE = {ReplyReads::WhenDataFields, sizeof(STREPLY_VAT_TABLE), {},
                                         &VAT_TABLE_ROWS_READ};

using Fiscalization = STREPLY_FISCALIZATION_TABLE;
// Fields 6 to 10 share one REPLY_SLOTS entry over the array member aszFields6To10. Fields 11 to 16
// each get their own text slot, and field 17 closes the list with rest. If a field is added to the
// struct, its slot must keep this ascending field order.
constexpr ReplySlot FISCALIZATION_SLOTS[] = {
    text(6, REPLY_SLOTS(Fiscalization, aszFields6To10)), text(11, REPLY_SLOT(Fiscalization, szField11)),
    text(12, REPLY_SLOT(Fiscalization, szField12)),      text(13, REPLY_SLOT(Fiscalization, szField13)),
    text(14, REPLY_SLOT(Fiscalization, szField14)),      text(15, REPLY_SLOT(Fiscalization, szField15)),
    text(16, REPLY_SLOT(Fiscalization, szField16)),      rest(17, REPLY_SLOT(Fiscalization, szField17)),
};
// The buffer size is sizeof(Fiscalization), so the slots above may only point into that struct.
constexpr ReplyLayout REPLY_FISCALIZATION = {ReplyReads::WhenDataFields, sizeof(Fiscalization),
                                             FISCALIZATION_SLOTS};

using JournalTable = STREPLY_JOURNAL_TABLE;
// There is no rest slot here. Fields 6 to 8 are single texts, field 9 onward goes into
// aszFields9To15, and the list ends with flag slots from field 16 into the byte array
// auchFlags16To18.
constexpr ReplySlot JOURNAL_TABLE_SLOTS[] = {
    text(6, REPLY_SLOT(JournalTable, szField6)),         text(7, REPLY_SLOT(JournalTable, szField7)),
    text(8, REPLY_SLOT(JournalTable, szField8)),         text(9, REPLY_SLOTS(JournalTable, aszFields9To15)),
    flag(16, REPLY_SLOTS(JournalTable, auchFlags16To18)),
};
// Uses the same WhenDataFields mode as most layouts in this file. The layouts for discount
// features, printer features, internal data, chars per line and last document use PresentFields
// instead, and item values uses PresentButLast.
constexpr ReplyLayout REPLY_JOURNAL_TABLE = {ReplyReads::WhenDataFields, sizeof(JournalTable), JOURNAL_TABLE_SLOTS};

using FiscalFeatures = STREPLY_FISCAL_FEATURES;
// Twelve slots, one per field from 6 to 17. Fields 6 to 16 are read with text and only field 17
// with rest, so each member of STREPLY_FISCAL_FEATURES matches exactly one field.
constexpr ReplySlot FISCAL_FEATURES_SLOTS[] = {
    text(6, REPLY_SLOT(FiscalFeatures, szField6)),   text(7, REPLY_SLOT(FiscalFeatures, szField7)),
    text(8, REPLY_SLOT(FiscalFeatures, szField8)),   text(9, REPLY_SLOT(FiscalFeatures, szField9)),
    text(10, REPLY_SLOT(FiscalFeatures, szField10)), text(11, REPLY_SLOT(FiscalFeatures, szField11)),
    text(12, REPLY_SLOT(FiscalFeatures, szField12)), text(13, REPLY_SLOT(FiscalFeatures, szField13)),
    text(14, REPLY_SLOT(FiscalFeatures, szField14)), text(15, REPLY_SLOT(FiscalFeatures, szField15)),
    text(16, REPLY_SLOT(FiscalFeatures, szField16)), rest(17, REPLY_SLOT(FiscalFeatures, szField17)),
};
// Layout for the fiscal features query, over sizeof(FiscalFeatures).
constexpr ReplyLayout REPLY_FISCAL_FEATURES = {ReplyReads::WhenDataFields, sizeof(FiscalFeatures),
                                               FISCAL_FEATURES_SLOTS};

// The date is read from field 6 and the time from field 7, into separate members of STREPLY_CLOCK.
constexpr ReplySlot CLOCK_SLOTS[] = {
    text(6, REPLY_SLOT(STREPLY_CLOCK, szDate)),
    rest(7, REPLY_SLOT(STREPLY_CLOCK, szTime)),
};
// Used by the real-time clock row, which always sends extension 0000.
constexpr ReplyLayout REPLY_CLOCK = {ReplyReads::WhenDataFields, sizeof(STREPLY_CLOCK), CLOCK_SLOTS};

using Serialization = STREPLY_SERIALIZATION_TABLE;
// Same shape as the fiscalization slots but shorter. An array covers fields 6 onward from
// aszFields6To10, single texts cover 11 to 13, and rest covers field 14.
constexpr ReplySlot SERIALIZATION_SLOTS[] = {
    text(6, REPLY_SLOTS(Serialization, aszFields6To10)), text(11, REPLY_SLOT(Serialization, szField11)),
    text(12, REPLY_SLOT(Serialization, szField12)),      text(13, REPLY_SLOT(Serialization, szField13)),
    rest(14, REPLY_SLOT(Serialization, szField14)),
};
// Layout for the serialization query, whose row uses EXTENSION_0000_FOR_1.
constexpr ReplyLayout REPLY_SERIALIZATION = {ReplyReads::WhenDataFields, sizeof(Serialization),
                                             SERIALIZATION_SLOTS};

// Field 6 holds the quantity decimals and field 7 the price decimals. The order matters: swapping
// the two slots would swap the members they fill.
constexpr ReplySlot DECIMAL_PLACES_SLOTS[] = {
    text(6, REPLY_SLOT(STREPLY_DECIMAL_PLACES, szQuantityDecimals)),
    rest(7, REPLY_SLOT(STREPLY_DECIMAL_PLACES, szPriceDecimals)),
};
// Layout for the decimal places query.
constexpr ReplyLayout REPLY_DECIMAL_PLACES = {ReplyReads::WhenDataFields, sizeof(STREPLY_DECIMAL_PLACES),
                                              DECIMAL_PLACES_SLOTS};

// Two fields, 6 and 7, into szField6 and szField7.
constexpr ReplySlot OPERATIONAL_TIMES_SLOTS[] = {
    text(6, REPLY_SLOT(STREPLY_OPERATIONAL_TIMES, szField6)),
    rest(7, REPLY_SLOT(STREPLY_OPERATIONAL_TIMES, szField7)),
};
// Layout for the operational times query.
constexpr ReplyLayout REPLY_OPERATIONAL_TIMES = {ReplyReads::WhenDataFields, sizeof(STREPLY_OPERATIONAL_TIMES),
                                                 OPERATIONAL_TIMES_SLOTS};

// Reply for TOTALIZER_VALUES_OPTIONS when the option is neither 2 nor 3. It reads fields 6 to 9.
constexpr ReplySlot PAYMENT_TOTALIZER_SLOTS[] = {
    text(6, REPLY_SLOT(STREPLY_PAYMENT_TOTALIZER, szField6)),
    text(7, REPLY_SLOT(STREPLY_PAYMENT_TOTALIZER, szField7)),
    text(8, REPLY_SLOT(STREPLY_PAYMENT_TOTALIZER, szField8)),
    rest(9, REPLY_SLOT(STREPLY_PAYMENT_TOTALIZER, szField9)),
};
// Payment totalizer layout, chosen through ANY_OPTION.
constexpr ReplyLayout REPLY_PAYMENT_TOTALIZER = {ReplyReads::WhenDataFields, sizeof(STREPLY_PAYMENT_TOTALIZER),
                                                 PAYMENT_TOTALIZER_SLOTS};
// Reply for totalizer option 2. It reads fields 6 to 8.
constexpr ReplySlot NONFISCAL_TOTALIZER_SLOTS[] = {
    text(6, REPLY_SLOT(STREPLY_NONFISCAL_TOTALIZER, szField6)),
    text(7, REPLY_SLOT(STREPLY_NONFISCAL_TOTALIZER, szField7)),
    rest(8, REPLY_SLOT(STREPLY_NONFISCAL_TOTALIZER, szField8)),
};
// Nonfiscal totalizer layout, chosen by option 2 with extension 0001.
constexpr ReplyLayout REPLY_NONFISCAL_TOTALIZER = {ReplyReads::WhenDataFields,
                                                   sizeof(STREPLY_NONFISCAL_TOTALIZER), NONFISCAL_TOTALIZER_SLOTS};
// Reply for totalizer option 3. It reads fields 6 and 7.
constexpr ReplySlot REPORT_TOTALIZER_SLOTS[] = {
    text(6, REPLY_SLOT(STREPLY_REPORT_TOTALIZER, szField6)),
    rest(7, REPLY_SLOT(STREPLY_REPORT_TOTALIZER, szField7)),
};
// Report totalizer layout, chosen by option 3 with extension 0002.
constexpr ReplyLayout REPLY_REPORT_TOTALIZER = {ReplyReads::WhenDataFields, sizeof(STREPLY_REPORT_TOTALIZER),
                                                REPORT_TOTALIZER_SLOTS};

// Fields 6 onward go through one REPLY_SLOTS entry over aszFields6To25, and field 26 is read with
// rest.
constexpr ReplySlot ACCUMULATOR_SLOTS[] = {
    text(6, REPLY_SLOTS(STREPLY_ACCUMULATORS, aszFields6To25)),
    rest(26, REPLY_SLOT(STREPLY_ACCUMULATORS, szField26)),
};
// Layout for the accumulators row, which uses EXTENSION_0001_FOR_2.
constexpr ReplyLayout REPLY_ACCUMULATORS = {ReplyReads::WhenDataFields, sizeof(STREPLY_ACCUMULATORS),
                                            ACCUMULATOR_SLOTS};

// Fields 6 onward go into aszFields6To18, and field 19 is read with rest.
constexpr ReplySlot COUNTER_SLOTS[] = {
    text(6, REPLY_SLOTS(STREPLY_COUNTERS, aszFields6To18)),
    rest(19, REPLY_SLOT(STREPLY_COUNTERS, szField19)),
};
// Layout for the counters row.
constexpr ReplyLayout REPLY_COUNTERS = {ReplyReads::WhenDataFields, sizeof(STREPLY_COUNTERS), COUNTER_SLOTS};

using ItemValues = STREPLY_ITEM_VALUES;
// Eight slots, fields 6 to 13, with rest on field 13.
constexpr ReplySlot ITEM_VALUE_SLOTS[] = {
    text(6, REPLY_SLOT(ItemValues, szField6)),   text(7, REPLY_SLOT(ItemValues, szField7)),
    text(8, REPLY_SLOT(ItemValues, szField8)),   text(9, REPLY_SLOT(ItemValues, szField9)),
    text(10, REPLY_SLOT(ItemValues, szField10)), text(11, REPLY_SLOT(ItemValues, szField11)),
    text(12, REPLY_SLOT(ItemValues, szField12)), rest(13, REPLY_SLOT(ItemValues, szField13)),
};
// This is the only layout in the file that reads with ReplyReads::PresentButLast.
constexpr ReplyLayout REPLY_ITEM_VALUES = {ReplyReads::PresentButLast, sizeof(ItemValues), ITEM_VALUE_SLOTS};

// All three slots are wrapped in withCount: 6 for the first, 7 for the other two. The first and
// third both write uchBlock, from field 6 and from field 7. The second reads field 6 into
// szSecond.
constexpr ReplySlot FIRMWARE_SLOTS[] = {
    withCount(6, bytes(6, REPLY_SLOT(STREPLY_FIRMWARE, uchBlock))),
    withCount(7, rest(6, REPLY_SLOT(STREPLY_FIRMWARE, szSecond))),
    withCount(7, bytes(7, REPLY_SLOT(STREPLY_FIRMWARE, uchBlock))),
};
// Layout for the firmware row, which takes extension 0001 for option 2 and 0002 for option 3.
constexpr ReplyLayout REPLY_FIRMWARE = {ReplyReads::WhenDataFields, sizeof(STREPLY_FIRMWARE), FIRMWARE_SLOTS};

// Fields 6 onward are read with chr into the byte array auchFields6To14, and field 15 with rest.
constexpr ReplySlot DISCOUNT_FEATURE_SLOTS[] = {
    chr(6, REPLY_SLOTS(STREPLY_DISCOUNT_FEATURES, auchFields6To14)),
    rest(15, REPLY_SLOT(STREPLY_DISCOUNT_FEATURES, szField15)),
};
// Reads with PresentFields rather than WhenDataFields.
constexpr ReplyLayout REPLY_DISCOUNT_FEATURES = {ReplyReads::PresentFields, sizeof(STREPLY_DISCOUNT_FEATURES),
                                                 DISCOUNT_FEATURE_SLOTS};

using PrinterFeatures = STREPLY_PRINTER_FEATURES;
// Text and byte slots alternate. Fields 6 and 7 are texts, 8 onward go into auchFields8To14, 15
// and 16 are texts, 17 onward go into auchFields17To20, and 21 is read with rest.
constexpr ReplySlot PRINTER_FEATURE_SLOTS[] = {
    text(6, REPLY_SLOT(PrinterFeatures, szField6)),   text(7, REPLY_SLOT(PrinterFeatures, szField7)),
    chr(8, REPLY_SLOTS(PrinterFeatures, auchFields8To14)),
    text(15, REPLY_SLOT(PrinterFeatures, szField15)), text(16, REPLY_SLOT(PrinterFeatures, szField16)),
    chr(17, REPLY_SLOTS(PrinterFeatures, auchFields17To20)),
    rest(21, REPLY_SLOT(PrinterFeatures, szField21)),
};
// Printer features layout, in PresentFields mode.
constexpr ReplyLayout REPLY_PRINTER_FEATURES = {ReplyReads::PresentFields, sizeof(PrinterFeatures),
                                                PRINTER_FEATURE_SLOTS};

// Read in field order; field 14 lands after field 20, field 21 is skipped.
constexpr ReplySlot INTERNAL_DATA_SLOTS[] = {
    text(6, REPLY_SLOTS(STREPLY_INTERNAL_DATA, aszFields6To13)),
    text(14, REPLY_SLOT(STREPLY_INTERNAL_DATA, szField14)),
    text(15, REPLY_SLOTS(STREPLY_INTERNAL_DATA, aszFields15To20)),
    chr(22, REPLY_SLOT(STREPLY_INTERNAL_DATA, uchField22)),
    rest(23, REPLY_SLOT(STREPLY_INTERNAL_DATA, szField23)),
};
// Internal data layout, in PresentFields mode. REPLY_FIRMWARE_BUILD reads field 23 of the reply on
// its own.
constexpr ReplyLayout REPLY_INTERNAL_DATA = {ReplyReads::PresentFields, sizeof(STREPLY_INTERNAL_DATA),
                                             INTERNAL_DATA_SLOTS};

// Reuses the shared TEXT_OF_FIELD_6 slots and STREPLY_TEXT. It builds its own layout instead of
// pointing at TEXT so that it can read in PresentFields mode.
constexpr ReplyLayout REPLY_CHARS_PER_LINE = {ReplyReads::PresentFields, sizeof(STREPLY_TEXT), TEXT_OF_FIELD_6};

// Fields 6 to 9 of the last document reply, with rest on field 9.
constexpr ReplySlot LAST_DOCUMENT_SLOTS[] = {
    text(6, REPLY_SLOT(STREPLY_LAST_DOCUMENT, szField6)),
    text(7, REPLY_SLOT(STREPLY_LAST_DOCUMENT, szField7)),
    text(8, REPLY_SLOT(STREPLY_LAST_DOCUMENT, szField8)),
    rest(9, REPLY_SLOT(STREPLY_LAST_DOCUMENT, szField9)),
};
// Last document layout, in PresentFields mode.
constexpr ReplyLayout REPLY_LAST_DOCUMENT = {ReplyReads::PresentFields, sizeof(STREPLY_LAST_DOCUMENT),
                                             LAST_DOCUMENT_SLOTS};

// The build is the first three characters of field 23 of the internal data.
constexpr ReplySlot FIRMWARE_BUILD_SLOTS[] = {text(23, REPLY_SLOT(STREPLY_FIRMWARE_BUILD, szBuild))};
// A single-slot layout sized to STREPLY_FIRMWARE_BUILD. The row using it always sends extension
// 0000.
constexpr ReplyLayout REPLY_FIRMWARE_BUILD = {ReplyReads::WhenDataFields, sizeof(STREPLY_FIRMWARE_BUILD),
                                              FIRMWARE_BUILD_SLOTS};

// The slots are not in field order: field 7 is read first with chr into uchField7, then field 6
// with rest into szField6.
constexpr ReplySlot BIN_H8_SLOTS[] = {
    chr(7, REPLY_SLOT(STREPLY_BIN_H8, uchField7)),
    rest(6, REPLY_SLOT(STREPLY_BIN_H8, szField6)),
};
// Used by the Bin H8 row, whose extension comes from BIN_H8_EXTENSIONS.
constexpr ReplyLayout REPLY_BIN_H8 = {ReplyReads::WhenDataFields, sizeof(STREPLY_BIN_H8), BIN_H8_SLOTS};

// Fields 6 to 8, with rest on field 8.
constexpr ReplySlot BRUT_AMOUNT_SLOTS[] = {
    text(6, REPLY_SLOT(STREPLY_BRUT_AMOUNT, szField6)),
    text(7, REPLY_SLOT(STREPLY_BRUT_AMOUNT, szField7)),
    rest(8, REPLY_SLOT(STREPLY_BRUT_AMOUNT, szField8)),
};
// Brut amount layout.
constexpr ReplyLayout REPLY_BRUT_AMOUNT = {ReplyReads::WhenDataFields, sizeof(STREPLY_BRUT_AMOUNT),
                                           BRUT_AMOUNT_SLOTS};

using JournalTotal = STREPLY_JOURNAL_TOTAL;
// There is no rest slot. Fields 6 to 9 are single texts, an array from field 10 fills
// aszFields10To27, and fields 28 to 30 are single texts. From field 31 on, the pair rows below
// take over.
constexpr ReplySlot JOURNAL_TOTAL_SLOTS[] = {
    text(6, REPLY_SLOT(JournalTotal, szField6)),   text(7, REPLY_SLOT(JournalTotal, szField7)),
    text(8, REPLY_SLOT(JournalTotal, szField8)),   text(9, REPLY_SLOT(JournalTotal, szField9)),
    text(10, REPLY_SLOTS(JournalTotal, aszFields10To27)),
    text(28, REPLY_SLOT(JournalTotal, szField28)), text(29, REPLY_SLOT(JournalTotal, szField29)),
    text(30, REPLY_SLOT(JournalTotal, szField30)),
};
// Pair reader: start at field 31, 2 fields per row, at most JOURNAL_TOTAL_PAIRS rows. Each column
// steps by the size of one array element. For example, the second pair reads its rate from field
// 33 and its amount from field 34, into aszPairRates[1] and aszPairAmounts[1].
constexpr ReplyRows JOURNAL_TOTAL_PAIRS_READ = {
    31, 2, JOURNAL_TOTAL_PAIRS,
    {{REPLY_SLOT(JournalTotal, aszPairRates[0]), sizeof(JournalTotal::aszPairRates[0])},
     {REPLY_SLOT(JournalTotal, aszPairAmounts[0]), sizeof(JournalTotal::aszPairAmounts[0])}}};
// The only layout here that has both a slot list and a row reader. The slots fill fields 6 to 30
// and the rows fill the rest.
constexpr ReplyLayout REPLY_JOURNAL_TOTAL = {ReplyReads::WhenDataFields, sizeof(JournalTotal), JOURNAL_TOTAL_SLOTS,
                                             &JOURNAL_TOTAL_PAIRS_READ};

// Journal-memory dump. Options 1 and 2: a block of data (an empty one reads
// as erased memory, all 0xFF), the flag and the position. Option 4, the end
// block: the whole block is zeroed (status words included) before field 7.
constexpr ReplySlot DUMP_MFD_SLOTS[] = {
    as(SlotRead::BytesOrFill, bytes(6, REPLY_SLOT(STREPLY_DUMP_MFD, uchData))),
    chr(7, REPLY_SLOT(STREPLY_DUMP_MFD, uchFlag)),
    text(8, REPLY_SLOT(STREPLY_DUMP_MFD, szPosition)),
};
// Writes the text of field 7 into uchData, the same member that options 1 and 2 fill with bytes.
constexpr ReplySlot DUMP_MFD_END_SLOTS[] = {text(7, REPLY_SLOT(STREPLY_DUMP_MFD, uchData))};
// Shared by options 1 and 2 and by any other option number.
constexpr ReplyLayout REPLY_DUMP_MFD = {ReplyReads::WhenDataFields, sizeof(STREPLY_DUMP_MFD), DUMP_MFD_SLOTS};
// Differs from REPLY_DUMP_MFD only in its slots and in the trailing true after the two nullptrs.
// No other layout in this file sets that member.
constexpr ReplyLayout REPLY_DUMP_MFD_END = {ReplyReads::WhenDataFields, sizeof(STREPLY_DUMP_MFD), DUMP_MFD_END_SLOTS,
                                            nullptr, nullptr, true};

// Field 6 is not read. Only field 7 goes, with rest, into STREPLY_TEXT::szText.
constexpr ReplySlot DS_KEY_SLOTS[] = {rest(7, REPLY_SLOT(STREPLY_TEXT, szText))};
// DS key layout over STREPLY_TEXT.
constexpr ReplyLayout REPLY_DS_KEY = {ReplyReads::WhenDataFields, sizeof(STREPLY_TEXT), DS_KEY_SLOTS};

// Field 6 is read twice: once as text into szLog, and once with textLength into szLength.
constexpr ReplySlot COMMAND_LOG_SLOTS[] = {
    text(6, REPLY_SLOT(STREPLY_COMMAND_LOG, szLog)),
    textLength(6, REPLY_SLOT(STREPLY_COMMAND_LOG, szLength)),
};
// Command log layout.
constexpr ReplyLayout REPLY_COMMAND_LOG = {ReplyReads::WhenDataFields, sizeof(STREPLY_COMMAND_LOG),
                                           COMMAND_LOG_SLOTS};

// Fields 6 and 7 into szField6 and szField7.
constexpr ReplySlot ROUND_TRUNC_SLOTS[] = {
    text(6, REPLY_SLOT(STREPLY_ROUND_TRUNC, szField6)),
    rest(7, REPLY_SLOT(STREPLY_ROUND_TRUNC, szField7)),
};
// Layout for the round/trunc manufacturer query.
constexpr ReplyLayout REPLY_ROUND_TRUNC = {ReplyReads::WhenDataFields, sizeof(STREPLY_ROUND_TRUNC),
                                           ROUND_TRUNC_SLOTS};

// For example, option 3 sends extension 0002 and fills STREPLY_REPORT_TOTALIZER. Option 1, like
// any option other than 2 or 3, falls to ANY_OPTION, sends 0000 and fills the payment layout.
constexpr OptionChoice TOTALIZER_VALUES_OPTIONS[] = {
    {2, "0001", nullptr, &REPLY_NONFISCAL_TOTALIZER},
    {3, "0002", nullptr, &REPLY_REPORT_TOTALIZER},
    {ANY_OPTION, "0000", nullptr, &REPLY_PAYMENT_TOTALIZER}};
// Option 3 reads the status words only; options other than 1 to 4 (no caller
// passes them) read as option 1.
constexpr OptionChoice DUMP_MFD_OPTIONS[] = {
    {1, "0000", nullptr, &REPLY_DUMP_MFD},
    {2, "0001", nullptr, &REPLY_DUMP_MFD},
    {3, "0002"},
    {4, "0003", nullptr, &REPLY_DUMP_MFD_END},
    {ANY_OPTION, "0000", nullptr, &REPLY_DUMP_MFD}};

// Shorthand for the shared field-6 text layout, used by eight rows below: payment description,
// currency symbol, totalizer count, operator, grand total code, last item, ISS discount and COO
// overflow.
constexpr const ReplyLayout* TEXT = &REPLY_TEXT_OF_FIELD_6;
// Shorthand for the shared field-6 flag layout, used by three rows: paper cut status, daylight
// saving mode and report Z auto status.
constexpr const ReplyLayout* FLAG = &REPLY_FLAG_OF_FIELD_6;

// Each row gives the description, the exported name, the code, an extension rule or option list, a
// fifth value of "" or "0", and a reply layout. Set operator and printer status have no reply
// layout. Totalizer values and dump MFD pass nullptr because their layouts come from their option
// lists. Journal total is the only row that adds InputKind::Texts and true.
constexpr CommandRow PRINTER_INFORMATION_COMMANDS[] = {
    {{VAT_TABLE.iDescription}, "iPrinter_Information_Get_Vat_Table", VAT_TABLE.pszCode,
     EXTENSION_0001_FOR_2, "", &REPLY_VAT_TABLE},
    {{FISCALIZATION_TABLE.iDescription}, "iPrinter_Information_Get_Fiscalization_Table", FISCALIZATION_TABLE.pszCode,
     EXTENSION_0001_FOR_2, "", &REPLY_FISCALIZATION},
    {{JOURNAL_TABLE.iDescription}, "iPrinter_Information_Get_Journal_Table", JOURNAL_TABLE.pszCode,
     EXTENSION_0001_FOR_2, "", &REPLY_JOURNAL_TABLE},
    {{FISCAL_FEATURES_TABLE.iDescription}, "iPrinter_Information_Get_Fiscal_Features_Table",
     FISCAL_FEATURES_TABLE.pszCode, EXTENSION_0001_FOR_2, "", &REPLY_FISCAL_FEATURES},
    {{REAL_TIME_CLOCK.iDescription}, "iPrinter_Information_Get_Real_Time_Clock", REAL_TIME_CLOCK.pszCode,
     EXTENSION_ALWAYS_0000, "", &REPLY_CLOCK},
    {{SERIALIZATION_TABLE.iDescription}, "iPrinter_Information_Get_Serialization_Table", SERIALIZATION_TABLE.pszCode,
     EXTENSION_0000_FOR_1, "", &REPLY_SERIALIZATION},
    {{OPERATOR_SET.iDescription}, "iPrinter_Information_Set_Operator", OPERATOR_SET.pszCode,
     EXTENSION_0001_FOR_1, "0", nullptr},
    {{PAYMENT_DESCRIPTION.iDescription}, "iPrinter_Information_Get_Payment_Description", PAYMENT_DESCRIPTION.pszCode,
     EXTENSION_ALWAYS_0000, "0", TEXT},
    {{DECIMAL_PLACES.iDescription}, "iPrinter_Information_Get_Decimal_Places", DECIMAL_PLACES.pszCode,
     EXTENSION_ALWAYS_0000, "", &REPLY_DECIMAL_PLACES},
    {{CURRENCY_SYMBOL.iDescription}, "iPrinter_Information_Get_Currency_Symbol", CURRENCY_SYMBOL.pszCode,
     EXTENSION_ALWAYS_0000, "", TEXT},
    {{PRINTER_STATUS.iDescription}, "iPrinter_Information_Get_Printer_Status", PRINTER_STATUS.pszCode,
     EXTENSION_ALWAYS_0000, "", nullptr},
    {{OPERATIONAL_TIMES.iDescription}, "iPrinter_Information_Get_Operational_Times", OPERATIONAL_TIMES.pszCode,
     EXTENSION_ALWAYS_0000, "", &REPLY_OPERATIONAL_TIMES},
    {{TOTALIZER_COUNT.iDescription}, "iPrinter_Information_Get_Totalizers_Number", TOTALIZER_COUNT.pszCode,
     EXTENSION_0001_FOR_2_0002_FOR_3, "", TEXT},
    {{TOTALIZER_VALUES.iDescription}, "iPrinter_Information_Get_Totalizer_Values", TOTALIZER_VALUES.pszCode,
     TOTALIZER_VALUES_OPTIONS, "0", nullptr},
    {{ACCUMULATORS.iDescription}, "iPrinter_Information_Get_Accumulators", ACCUMULATORS.pszCode,
     EXTENSION_0001_FOR_2, "", &REPLY_ACCUMULATORS},
    {{COUNTERS.iDescription}, "iPrinter_Information_Get_Counters", COUNTERS.pszCode,
     EXTENSION_ALWAYS_0000, "", &REPLY_COUNTERS},
    {{OPERATOR.iDescription}, "iPrinter_Information_Get_Operator", OPERATOR.pszCode, EXTENSION_ALWAYS_0000, "", TEXT},
    {{GRAND_TOTAL_CODE.iDescription}, "iPrinter_Information_Get_Grand_Total_Code", GRAND_TOTAL_CODE.pszCode,
     EXTENSION_ALWAYS_0000, "", TEXT},
    {{LAST_ITEM.iDescription}, "iPrinter_Information_Get_Last_Item", LAST_ITEM.pszCode,
     EXTENSION_ALWAYS_0000, "", TEXT},
    {{ITEM_VALUES.iDescription}, "iPrinter_Information_Get_Item_Values", ITEM_VALUES.pszCode,
     EXTENSION_ALWAYS_0000, "0", &REPLY_ITEM_VALUES},
    {{FIRMWARE.iDescription}, "iPrinter_Information_Get_Firmware", FIRMWARE.pszCode,
     EXTENSION_0001_FOR_2_0002_FOR_3, "0", &REPLY_FIRMWARE},
    {{ADJUSTMENT_FEATURES.iDescription}, "iPrinter_Information_Get_Increase_Discount_Features",
     ADJUSTMENT_FEATURES.pszCode, EXTENSION_ALWAYS_0000, "", &REPLY_DISCOUNT_FEATURES},
    {{PRINTER_FEATURES.iDescription}, "iPrinter_Information_Get_Printer_Features", PRINTER_FEATURES.pszCode,
     EXTENSION_ALWAYS_0000, "", &REPLY_PRINTER_FEATURES},
    {{INTERNAL_DATA.iDescription}, "iPrinter_Information_Get_Internal_Data", INTERNAL_DATA.pszCode,
     EXTENSION_ALWAYS_0000, "", &REPLY_INTERNAL_DATA},
    {{CHARS_PER_LINE.iDescription}, "iPrinter_Information_Get_Chars_Per_Line", CHARS_PER_LINE.pszCode,
     EXTENSION_ALWAYS_0000, "", &REPLY_CHARS_PER_LINE},
    {{LAST_DOCUMENT.iDescription}, "iPrinter_Information_Get_Last_Document_Info", LAST_DOCUMENT.pszCode,
     EXTENSION_ALWAYS_0000, "", &REPLY_LAST_DOCUMENT},
    {{PAPER_CUT_STATUS.iDescription}, "iPrinter_Information_Get_Paper_Cut_Status", PAPER_CUT_STATUS.pszCode,
     EXTENSION_ALWAYS_0000, "", FLAG},
    {{DAYLIGHT_SAVING_MODE.iDescription}, "iPrinter_Information_Get_Day_Light_Saving_Mode",
     DAYLIGHT_SAVING_MODE.pszCode, EXTENSION_ALWAYS_0000, "", FLAG},
    {{FIRMWARE_BUILD.iDescription}, "iPrinter_Information_Get_Firmware_Build", FIRMWARE_BUILD.pszCode,
     EXTENSION_ALWAYS_0000, "", &REPLY_FIRMWARE_BUILD},
    {{BIN_H8.iDescription}, "iPrinter_Information_Get_Bin_H8", BIN_H8.pszCode, BIN_H8_EXTENSIONS, "", &REPLY_BIN_H8},
    {{FISCAL_JOURNAL_STATE.iDescription}, "iPrinter_Information_Get_Fiscal_Journal_State",
     FISCAL_JOURNAL_STATE.pszCode, EXTENSION_ALWAYS_0000, "", &REPLY_NUMBER_OF_FIELD_6},
    {{BRUT_AMOUNT.iDescription}, "iPrinter_Information_Get_Brut_Amount", BRUT_AMOUNT.pszCode,
     EXTENSION_ALWAYS_0000, "", &REPLY_BRUT_AMOUNT},
    {{JOURNAL_TOTAL.iDescription}, "iPrinter_Information_Get_Journal_Total", JOURNAL_TOTAL.pszCode,
     JOURNAL_TOTAL_EXTENSIONS, "0", &REPLY_JOURNAL_TOTAL, InputKind::Texts, true},
    {{DUMP_MFD.iDescription}, "iPrinter_Information_Get_Dump_MFD", DUMP_MFD.pszCode, DUMP_MFD_OPTIONS, "0", nullptr},
    {{DS_KEY.iDescription}, "iPrinter_Information_Get_DS_Key", DS_KEY.pszCode,
     EXTENSION_ALWAYS_0000, "", &REPLY_DS_KEY},
    {{ISS_DISCOUNT.iDescription}, "iPrinter_Information_Get_Iss_Discount", ISS_DISCOUNT.pszCode,
     EXTENSION_ALWAYS_0000, "", TEXT},
    {{COMMAND_LOG.iDescription}, "iPrinter_Information_Get_CommandLog", COMMAND_LOG.pszCode,
     EXTENSION_ALWAYS_0000, "", &REPLY_COMMAND_LOG},
    {{COO_OVERFLOW.iDescription}, "iPrinter_Information_Get_COO_Ovewflow", COO_OVERFLOW.pszCode,
     EXTENSION_ALWAYS_0000, "0", TEXT},
    {{ROUND_TRUNC_MANUFACTURE.iDescription}, "iPrinter_Information_Get_Round_Trunc_Manufacturer",
     ROUND_TRUNC_MANUFACTURE.pszCode, EXTENSION_ALWAYS_0000, "", &REPLY_ROUND_TRUNC},
    {{REPORT_Z_AUTO_STATUS.iDescription}, "iPrinter_Information_Get_ReportZ_Auto_Status",
     REPORT_Z_AUTO_STATUS.pszCode, EXTENSION_ALWAYS_0000, "", FLAG},
};

// The second value is 0 here, whereas PrinterFunctions passes UNKNOWN_FUNCTION, which is 1.
constexpr CommandTable PRINTER_INFORMATION = {PRINTER_INFORMATION_COMMANDS, 0};

}  // namespace

// The constructor only hands PRINTER_INFORMATION to CCommandGroup.
CPrinterInformation::CPrinterInformation() : CCommandGroup(PRINTER_INFORMATION) {}
