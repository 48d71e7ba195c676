// The command groups of types 1, 2, 3, 4, 6, 7, 9, 10, 11 and 13 held against the printer's
// command tables, written out below as data: for every description and
// option the command code, the extension (or none) and the input texts in
// wire order, and for the answer which field lands in which member of the
// reply structure, with its width and kind. Every command runs through the
// selector over the emulated printer; frames are compared field by field and
// reply blocks byte by byte. The groups' own rows are only enumerated, to
// prove that each of them is listed here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "command_fixture.h"

using namespace commandtest;

namespace {

// ===========================================================================
// Reply layouts

enum class Kind {
    Text,          // text cut to the slot, then a zero byte
    Bytes,         // the field's bytes with their length, zero bytes kept, then a zero byte
    BytesOrFF,     // as Bytes; an empty field fills the whole slot with 0xFF
    Chr,           // the field's first byte
    Flag,          // 1 when the field's first byte is 'S', else 0; a missing field leaves the slot
    FlagOrZero,    // as Flag; a missing field gives 0
    Number,        // the field's decimal digits as a number of the slot's width (2 or 4 bytes)
    Lines,         // this field up to the answer's last, each with a line feed, into a text area
    LinesButLast,  // as Lines, up to the field before the answer's last
    // storeSlot writes it only after a Text slot has stored something (lastText_ at least 0), and
    // cuts the digits to width − 1 before the zero byte.
    Length,        // no read: the length of the text stored just before, as "%03d"
};

// In ScriptedAnswer only attempted() tells these apart: Present tries fields up to the answer's
// count, ButLast only those below it, and Listed and Always every field a slot names.
enum class Reads {
    Listed,   // with data fields: every listed field (a missing one gives 11)
    Present,  // with data fields: only the listed fields the answer has
    ButLast,  // as Present, never the answer's last field
    Always,   // every listed field, whenever the exchange succeeded
};

// Data fields start at 6, so 0 can never name one.
constexpr int NONE = 0;       // a slot this layout does not fill
constexpr int LAST = -1;      // the answer's last field
// REST shares NONE's value but stands for a width: place(), noteSlot() and storeSlot() use the
// member's size in its place.
constexpr uint32_t REST = 0;  // a slot running to the end of the block

// A member of the reply structure: where it lies and its size.
struct Member {
    size_t offset;
    size_t size;
};
// Offset and size come from the real reply structure, so expectMembers can hold the table's widths
// against it.
#define MEMBER(Type, member) Member{offsetof(Type, member), sizeof(Type::member)}

// A slot of count 4 and width 24 covers 96 bytes and fields field to field + 3, each cut to 23
// characters.
struct Slot {
    int field;       // the first field stored here
    Kind kind;
    uint32_t width;  // bytes of one slot
    int count;       // consecutive fields into consecutive slots of this width
    Member member;
    bool kept;       // the read's code becomes the command's result
};

// Every builder but area() marks its slot kept; slots made by area() or unkept() never set the
// result.
Slot text(int field, uint32_t width, Member m) { return {field, Kind::Text, width, 1, m, true}; }
Slot texts(int first, int count, uint32_t width, Member m) { return {first, Kind::Text, width, count, m, true}; }
Slot rest(int field, Member m) { return {field, Kind::Text, REST, 1, m, true}; }
Slot bytes(int field, uint32_t width, Member m) { return {field, Kind::Bytes, width, 1, m, true}; }
Slot chr(int field, Member m) { return {field, Kind::Chr, 1, 1, m, true}; }
Slot chrs(int first, int count, Member m) { return {first, Kind::Chr, 1, count, m, true}; }
Slot flag(int field, Member m) { return {field, Kind::Flag, 1, 1, m, true}; }
Slot flags(int first, int count, Member m) { return {first, Kind::Flag, 1, count, m, true}; }
Slot number(int field, uint32_t width, Member m) { return {field, Kind::Number, width, 1, m, true}; }
// A text area holds all its lines in one member, so count stays 1; the fields it covers follow
// from its kind and the answer's count.
Slot area(Kind lines, int first, uint32_t width, Member m) { return {first, lines, width, 1, m, false}; }
// Swaps only the kind and keeps field, width and member, as in as(Kind::FlagOrZero, flag(...)).
Slot as(Kind kind, Slot s) {
    s.kind = kind;
    return s;
}
Slot unkept(Slot s) {
    s.kept = false;
    return s;
}

// Rows of fields after the fixed slots: a row starts at every row's worth of
// fields from the first while it starts below the answer's field count.
struct Column {
    uint32_t width;
    Member member;  // the column's slot in the first row
};
// Interleaved rows, as in the tax rate table, lie as one array of whole rows, and their capacity
// comes from the room left in the block. Otherwise each column is its own array of capacity
// entries, as in the journal total.
struct Rows {
    int firstField = NONE;
    bool interleaved = false;  // one array of rows; else one array per column
    int capacity = 0;          // rows per column array
    std::vector<Column> columns;
};

// From a layout, ScriptedAnswer derives both the answer to script and the block to expect, using
// the block's size, how missing fields are treated, the fixed slots and any rows after them.
struct Layout {
    size_t blockSize;
    Reads reads;
    std::vector<Slot> slots;  // in block order
    Rows rows;
    bool cleared = false;        // with data fields the whole block, status words too, is zeroed first
    bool simplified = false;     // the text area's title lines are edited
    int fieldCount = 0;          // the answers' field count; 0: as many as the slots need
    bool readsAsListed = false;  // read in the order listed, else by field number
};

// Rows stay empty and every flag false; withRows and the small builder functions set the rest.
Layout layoutOf(size_t blockSize, Reads reads, std::vector<Slot> slots) { return {blockSize, reads, slots, {}}; }
Layout withRows(Layout l, Rows rows) {
    l.rows = rows;
    return l;
}

// --- type 1 ---------------------------------------------------------------
const Layout TEXT_6 = layoutOf(sizeof(STREPLY_TEXT), Reads::Listed, {rest(6, MEMBER(STREPLY_TEXT, szText))});
// A four-byte number from field 6, aligned to four bytes by place().
const Layout NUMBER_6 =
    layoutOf(sizeof(STREPLY_NUMBER), Reads::Listed, {number(6, 4, MEMBER(STREPLY_NUMBER, iNumber))});
const Layout FLAG_6 = layoutOf(sizeof(STREPLY_FLAG), Reads::Listed, {flag(6, MEMBER(STREPLY_FLAG, uchFlag))});

// Fields 6 and 7 are cut to 15 and 31 characters; field 8 runs to the end of the block.
const Layout CLOSE_TICKET = layoutOf(sizeof(STREPLY_CLOSE_TICKET), Reads::Listed,
                                   {text(6, 16, MEMBER(STREPLY_CLOSE_TICKET, szField6)),
                                    text(7, 32, MEMBER(STREPLY_CLOSE_TICKET, szField7)),
                                    rest(8, MEMBER(STREPLY_CLOSE_TICKET, szField8))});

using PaymentInfo = STREPLY_PAYMENT_INFORMATION;
// Even fields 10 to 18 go into 8192-byte slots and odd fields 11 to 17 into 24-byte ones, listed
// in block order. The reads are sorted by field number before the result is taken.
const Layout PAYMENT_INFORMATION = layoutOf(sizeof(PaymentInfo), Reads::Listed,
                                          {texts(6, 4, 24, MEMBER(PaymentInfo, aszFields6To9)),
                                           text(10, 8192, MEMBER(PaymentInfo, aszEvenFields10To18[0])),
                                           text(12, 8192, MEMBER(PaymentInfo, aszEvenFields10To18[1])),
                                           text(14, 8192, MEMBER(PaymentInfo, aszEvenFields10To18[2])),
                                           text(16, 8192, MEMBER(PaymentInfo, aszEvenFields10To18[3])),
                                           text(18, 8192, MEMBER(PaymentInfo, aszEvenFields10To18[4])),
                                           text(11, 24, MEMBER(PaymentInfo, aszOddFields11To17[0])),
                                           text(13, 24, MEMBER(PaymentInfo, aszOddFields11To17[1])),
                                           text(15, 24, MEMBER(PaymentInfo, aszOddFields11To17[2])),
                                           text(17, 24, MEMBER(PaymentInfo, aszOddFields11To17[3])),
                                           rest(19, MEMBER(PaymentInfo, szField19))});

using TicketInfo = STREPLY_TICKET_INFORMATION;
// Reads::Present: an answer that ends early stores only the fields it has and returns 0.
const Layout TICKET_INFORMATION = layoutOf(sizeof(TicketInfo), Reads::Present,
                                         {text(6, 8, MEMBER(TicketInfo, szField6)),
                                          text(7, 14, MEMBER(TicketInfo, szField7)),
                                          text(8, 14, MEMBER(TicketInfo, szField8)),
                                          text(9, 5, MEMBER(TicketInfo, szField9)),
                                          text(10, 5, MEMBER(TicketInfo, szField10)),
                                          text(11, 5, MEMBER(TicketInfo, szField11)),
                                          text(12, 8, MEMBER(TicketInfo, szField12)),
                                          text(13, 4, MEMBER(TicketInfo, szField13)),
                                          text(14, 4, MEMBER(TicketInfo, szField14)),
                                          text(15, 4, MEMBER(TicketInfo, szField15)),
                                          rest(16, MEMBER(TicketInfo, szField16))});

// --- types 2 and 4 --------------------------------------------------------
const Layout NONFISCAL_PAYMENT = layoutOf(sizeof(STREPLY_NONFISCAL_PAYMENT), Reads::Listed,
                                        {text(6, 32, MEMBER(STREPLY_NONFISCAL_PAYMENT, szField6)),
                                         rest(7, MEMBER(STREPLY_NONFISCAL_PAYMENT, szField7))});

using DocumentInfo = STREPLY_NONFISCAL_INFORMATION;
// Reads::Present like the ticket information, with fields 6 to 14.
const Layout NONFISCAL_INFORMATION = layoutOf(sizeof(DocumentInfo), Reads::Present,
                                            {text(6, 8, MEMBER(DocumentInfo, szField6)),
                                             text(7, 14, MEMBER(DocumentInfo, szField7)),
                                             text(8, 14, MEMBER(DocumentInfo, szField8)),
                                             text(9, 5, MEMBER(DocumentInfo, szField9)),
                                             text(10, 5, MEMBER(DocumentInfo, szField10)),
                                             text(11, 5, MEMBER(DocumentInfo, szField11)),
                                             text(12, 4, MEMBER(DocumentInfo, szField12)),
                                             text(13, 4, MEMBER(DocumentInfo, szField13)),
                                             rest(14, MEMBER(DocumentInfo, szField14))});

// --- type 3 ---------------------------------------------------------------
const Layout X_REPORT = layoutOf(sizeof(STREPLY_X_REPORT), Reads::Listed,
                               {text(6, 5, MEMBER(STREPLY_X_REPORT, szField6)),
                                area(Kind::Lines, 8, 10240, MEMBER(STREPLY_X_REPORT, szText)),
                                unkept(as(Kind::FlagOrZero, flag(7, MEMBER(STREPLY_X_REPORT, uchMore))))});

// The text area runs from field 6 to the field before the last, and the last field is the more
// flag. With no data fields (count 5), LAST still names field 6, which is missing, so FlagOrZero
// writes 0 and the area gets an empty text.
Layout mfReading(bool simplified) {
    Layout l = layoutOf(sizeof(STREPLY_MF_READING), Reads::Always,
                      {area(Kind::LinesButLast, 6, 4096, MEMBER(STREPLY_MF_READING, szText)),
                       unkept(as(Kind::FlagOrZero, flag(LAST, MEMBER(STREPLY_MF_READING, uchMore))))});
    // Options 8, 10, 18 and 20 use the simplified copy, chosen through byOption.
    l.simplified = simplified;
    return l;
}
const Layout MF_READING = mfReading(false);
const Layout MF_READING_SIMPLIFIED = mfReading(true);

// Option 0: a 16-bit number, two 32-bit numbers (field 8 first), the length, the block.
using BinaryMF = STREPLY_BINARY_MF_READING;
// Field 8 lies before field 7 in the block, and the four-byte numbers are aligned to four. Every
// slot is unkept, so a missing field never changes the result.
const Layout BINARY_MF_RECORD = layoutOf(sizeof(BinaryMF), Reads::Always,
                                       {unkept(number(6, 2, MEMBER(BinaryMF, sField6))),
                                        unkept(number(8, 4, MEMBER(BinaryMF, iField8))),
                                        unkept(number(7, 4, MEMBER(BinaryMF, iField7))),
                                        unkept(number(9, 2, MEMBER(BinaryMF, usLength))),
                                        unkept(bytes(10, REST, MEMBER(BinaryMF, uchData)))});
// Option 2: only the length and the block.
const Layout BINARY_MF_DATA = layoutOf(sizeof(BinaryMF), Reads::Always,
                                     {number(NONE, 2, MEMBER(BinaryMF, sField6)),
                                      number(NONE, 4, MEMBER(BinaryMF, iField8)),
                                      number(NONE, 4, MEMBER(BinaryMF, iField7)),
                                      unkept(number(6, 2, MEMBER(BinaryMF, usLength))),
                                      unkept(bytes(7, REST, MEMBER(BinaryMF, uchData)))});

// All slots are unkept: a missing length or data field leaves its member untouched with result 0.
const Layout MFD_READING = layoutOf(sizeof(STREPLY_MFD_READING), Reads::Always,
                                  {unkept(flag(6, MEMBER(STREPLY_MFD_READING, uchMore))),
                                   unkept(number(7, 4, MEMBER(STREPLY_MFD_READING, uiLength))),
                                   unkept(bytes(8, REST, MEMBER(STREPLY_MFD_READING, uchData)))});

// --- type 6 ---------------------------------------------------------------
const Layout VAT_TABLE = withRows(layoutOf(sizeof(STREPLY_VAT_TABLE), Reads::Listed, {}),
                                  {6, true, 0,
                                   {{32, MEMBER(STREPLY_VAT_TABLE, astRows[0].szCode)},
                                    {32, MEMBER(STREPLY_VAT_TABLE, astRows[0].szRate)},
                                    {38, MEMBER(STREPLY_VAT_TABLE, astRows[0].szValue)}}});

using Fiscalization = STREPLY_FISCALIZATION_TABLE;
// Five 64-byte slots for fields 6 to 10, then single slots; field 17 runs to the end.
const Layout FISCALIZATION_TABLE = layoutOf(sizeof(Fiscalization), Reads::Listed,
                                          {texts(6, 5, 64, MEMBER(Fiscalization, aszFields6To10)),
                                           text(11, 32, MEMBER(Fiscalization, szField11)),
                                           text(12, 21, MEMBER(Fiscalization, szField12)),
                                           text(13, 21, MEMBER(Fiscalization, szField13)),
                                           text(14, 8, MEMBER(Fiscalization, szField14)),
                                           text(15, 8, MEMBER(Fiscalization, szField15)),
                                           text(16, 16, MEMBER(Fiscalization, szField16)),
                                           rest(17, MEMBER(Fiscalization, szField17))});

// Fields 16 to 18 are three one-byte flags, the last slots of the block.
const Layout JOURNAL_TABLE = layoutOf(sizeof(STREPLY_JOURNAL_TABLE), Reads::Listed,
                                    {text(6, 16, MEMBER(STREPLY_JOURNAL_TABLE, szField6)),
                                     text(7, 8, MEMBER(STREPLY_JOURNAL_TABLE, szField7)),
                                     text(8, 16, MEMBER(STREPLY_JOURNAL_TABLE, szField8)),
                                     texts(9, 7, 8, MEMBER(STREPLY_JOURNAL_TABLE, aszFields9To15)),
                                     flags(16, 3, MEMBER(STREPLY_JOURNAL_TABLE, auchFlags16To18))});

using FiscalFeatures = STREPLY_FISCAL_FEATURES;
const Layout FISCAL_FEATURES = layoutOf(sizeof(FiscalFeatures), Reads::Listed,
                                      {text(6, 8192, MEMBER(FiscalFeatures, szField6)),
                                       text(7, 8, MEMBER(FiscalFeatures, szField7)),
                                       text(8, 4, MEMBER(FiscalFeatures, szField8)),
                                       text(9, 4, MEMBER(FiscalFeatures, szField9)),
                                       text(10, 8, MEMBER(FiscalFeatures, szField10)),
                                       text(11, 4, MEMBER(FiscalFeatures, szField11)),
                                       text(12, 8192, MEMBER(FiscalFeatures, szField12)),
                                       text(13, 16, MEMBER(FiscalFeatures, szField13)),
                                       text(14, 16, MEMBER(FiscalFeatures, szField14)),
                                       text(15, 16, MEMBER(FiscalFeatures, szField15)),
                                       text(16, 4, MEMBER(FiscalFeatures, szField16)),
                                       rest(17, MEMBER(FiscalFeatures, szField17))});

// The date slot holds 15 characters and the zero byte; the time runs to the end.
const Layout CLOCK = layoutOf(sizeof(STREPLY_CLOCK), Reads::Listed,
                            {text(6, 16, MEMBER(STREPLY_CLOCK, szDate)), rest(7, MEMBER(STREPLY_CLOCK, szTime))});

using Serialization = STREPLY_SERIALIZATION_TABLE;
const Layout SERIALIZATION_TABLE = layoutOf(sizeof(Serialization), Reads::Listed,
                                          {texts(6, 5, 24, MEMBER(Serialization, aszFields6To10)),
                                           text(11, 16, MEMBER(Serialization, szField11)),
                                           text(12, 8, MEMBER(Serialization, szField12)),
                                           text(13, 8, MEMBER(Serialization, szField13)),
                                           rest(14, MEMBER(Serialization, szField14))});

// A quantity longer than 3 characters is cut; the price field runs to the end of the block.
const Layout DECIMAL_PLACES = layoutOf(sizeof(STREPLY_DECIMAL_PLACES), Reads::Listed,
                                     {text(6, 4, MEMBER(STREPLY_DECIMAL_PLACES, szQuantityDecimals)),
                                      rest(7, MEMBER(STREPLY_DECIMAL_PLACES, szPriceDecimals))});

const Layout OPERATIONAL_TIMES = layoutOf(sizeof(STREPLY_OPERATIONAL_TIMES), Reads::Listed,
                                        {text(6, 16, MEMBER(STREPLY_OPERATIONAL_TIMES, szField6)),
                                         rest(7, MEMBER(STREPLY_OPERATIONAL_TIMES, szField7))});

const Layout PAYMENT_TOTALIZER = layoutOf(sizeof(STREPLY_PAYMENT_TOTALIZER), Reads::Listed,
                                        {text(6, 24, MEMBER(STREPLY_PAYMENT_TOTALIZER, szField6)),
                                         text(7, 24, MEMBER(STREPLY_PAYMENT_TOTALIZER, szField7)),
                                         text(8, 24, MEMBER(STREPLY_PAYMENT_TOTALIZER, szField8)),
                                         rest(9, MEMBER(STREPLY_PAYMENT_TOTALIZER, szField9))});
const Layout NONFISCAL_TOTALIZER = layoutOf(sizeof(STREPLY_NONFISCAL_TOTALIZER), Reads::Listed,
                                          {text(6, 24, MEMBER(STREPLY_NONFISCAL_TOTALIZER, szField6)),
                                           text(7, 24, MEMBER(STREPLY_NONFISCAL_TOTALIZER, szField7)),
                                           rest(8, MEMBER(STREPLY_NONFISCAL_TOTALIZER, szField8))});
const Layout REPORT_TOTALIZER = layoutOf(sizeof(STREPLY_REPORT_TOTALIZER), Reads::Listed,
                                       {text(6, 24, MEMBER(STREPLY_REPORT_TOTALIZER, szField6)),
                                        rest(7, MEMBER(STREPLY_REPORT_TOTALIZER, szField7))});

// Twenty 24-byte slots for fields 6 to 25, then field 26 to the end.
const Layout ACCUMULATORS = layoutOf(sizeof(STREPLY_ACCUMULATORS), Reads::Listed,
                                   {texts(6, 20, 24, MEMBER(STREPLY_ACCUMULATORS, aszFields6To25)),
                                    rest(26, MEMBER(STREPLY_ACCUMULATORS, szField26))});

// Thirteen 8-byte slots for fields 6 to 18.
const Layout COUNTERS = layoutOf(sizeof(STREPLY_COUNTERS), Reads::Listed,
                               {texts(6, 13, 8, MEMBER(STREPLY_COUNTERS, aszFields6To18)),
                                rest(19, MEMBER(STREPLY_COUNTERS, szField19))});

using ItemValues = STREPLY_ITEM_VALUES;
// Reads::ButLast: the answer's last field is never read, so a full answer needs field 14 after
// field 13.
const Layout ITEM_VALUES = layoutOf(sizeof(ItemValues), Reads::ButLast,
                                  {text(6, 32, MEMBER(ItemValues, szField6)), text(7, 16, MEMBER(ItemValues, szField7)),
                                   text(8, 8, MEMBER(ItemValues, szField8)), text(9, 16, MEMBER(ItemValues, szField9)),
                                   text(10, 8, MEMBER(ItemValues, szField10)),
                                   text(11, 16, MEMBER(ItemValues, szField11)),
                                   text(12, 16, MEMBER(ItemValues, szField12)),
                                   rest(13, MEMBER(ItemValues, szField13))});

// Firmware: one data field fills the first slot; two fill the second slot with
// field 6 and the first with field 7; any other count stores nothing.
Layout firmware(int fieldCount, int firstSlotField, int secondSlotField) {
    // fieldCount fixes the answer's highest field number, so each of these layouts is checked with
    // one answer only.
    Layout l = layoutOf(sizeof(STREPLY_FIRMWARE), Reads::Listed,
                      {text(firstSlotField, 2048, MEMBER(STREPLY_FIRMWARE, uchBlock)),
                       rest(secondSlotField, MEMBER(STREPLY_FIRMWARE, szSecond))});
    l.fieldCount = fieldCount;
    return l;
}
// Count 6 is one data field, stored in the first slot; the second slot is NONE and stays
// untouched.
const Layout FIRMWARE_ONE_FIELD = firmware(6, 6, NONE);
// Count 7: field 7 goes into the first slot, field 6 into the second.
const Layout FIRMWARE_TWO_FIELDS = firmware(7, 7, 6);
// Count 8: both slots are NONE, so only the status words change.
const Layout FIRMWARE_THREE_FIELDS = firmware(8, NONE, NONE);

// Nine one-character fields 6 to 14, then field 15 to the end.
const Layout DISCOUNT_FEATURES = layoutOf(sizeof(STREPLY_DISCOUNT_FEATURES), Reads::Present,
                                        {chrs(6, 9, MEMBER(STREPLY_DISCOUNT_FEATURES, auchFields6To14)),
                                         rest(15, MEMBER(STREPLY_DISCOUNT_FEATURES, szField15))});

using PrinterFeatures = STREPLY_PRINTER_FEATURES;
const Layout PRINTER_FEATURES = layoutOf(sizeof(PrinterFeatures), Reads::Present,
                                       {text(6, 4, MEMBER(PrinterFeatures, szField6)),
                                        text(7, 4, MEMBER(PrinterFeatures, szField7)),
                                        chrs(8, 7, MEMBER(PrinterFeatures, auchFields8To14)),
                                        text(15, 4, MEMBER(PrinterFeatures, szField15)),
                                        text(16, 4, MEMBER(PrinterFeatures, szField16)),
                                        chrs(17, 4, MEMBER(PrinterFeatures, auchFields17To20)),
                                        rest(21, MEMBER(PrinterFeatures, szField21))});

// Field 14 lies after field 20; field 21 is not kept.
const Layout INTERNAL_DATA = layoutOf(sizeof(STREPLY_INTERNAL_DATA), Reads::Present,
                                    {texts(6, 8, 16, MEMBER(STREPLY_INTERNAL_DATA, aszFields6To13)),
                                     texts(15, 6, 16, MEMBER(STREPLY_INTERNAL_DATA, aszFields15To20)),
                                     text(14, 16, MEMBER(STREPLY_INTERNAL_DATA, szField14)),
                                     chr(22, MEMBER(STREPLY_INTERNAL_DATA, uchField22)),
                                     rest(23, MEMBER(STREPLY_INTERNAL_DATA, szField23))});

// The same member as TEXT_6 but Reads::Present: a status-only answer leaves it untouched with
// result 0.
const Layout CHARS_PER_LINE = layoutOf(sizeof(STREPLY_TEXT), Reads::Present, {rest(6, MEMBER(STREPLY_TEXT, szText))});

const Layout LAST_DOCUMENT = layoutOf(sizeof(STREPLY_LAST_DOCUMENT), Reads::Present,
                                    {text(6, 4, MEMBER(STREPLY_LAST_DOCUMENT, szField6)),
                                     text(7, 16, MEMBER(STREPLY_LAST_DOCUMENT, szField7)),
                                     text(8, 16, MEMBER(STREPLY_LAST_DOCUMENT, szField8)),
                                     rest(9, MEMBER(STREPLY_LAST_DOCUMENT, szField9))});

// Three characters of field 23 and their zero byte.
const Layout FIRMWARE_BUILD = layoutOf(sizeof(STREPLY_FIRMWARE_BUILD), Reads::Listed,
                                     {text(23, 4, MEMBER(STREPLY_FIRMWARE_BUILD, szBuild))});

// Field 7 lies before field 6, and readsAsListed keeps the reads in that order, so the result is
// the code of field 6's read, the last one listed. With an answer of field 6 only, field 7's
// failure is expected to give way to field 6's success, for result 0.
Layout binH8() {
    Layout l = layoutOf(sizeof(STREPLY_BIN_H8), Reads::Listed,
                      {chr(7, MEMBER(STREPLY_BIN_H8, uchField7)), rest(6, MEMBER(STREPLY_BIN_H8, szField6))});
    l.readsAsListed = true;
    return l;
}
const Layout BIN_H8 = binH8();

const Layout BRUT_AMOUNT = layoutOf(sizeof(STREPLY_BRUT_AMOUNT), Reads::Listed,
                                  {text(6, 15, MEMBER(STREPLY_BRUT_AMOUNT, szField6)),
                                   text(7, 15, MEMBER(STREPLY_BRUT_AMOUNT, szField7)),
                                   rest(8, MEMBER(STREPLY_BRUT_AMOUNT, szField8))});

using JournalTotal = STREPLY_JOURNAL_TOTAL;
// Fields 6 to 30 fill the fixed slots. From field 31, each pair of fields is a 5-byte rate and a
// 14-byte amount, in two arrays of 18 entries each.
const Layout JOURNAL_TOTAL = withRows(layoutOf(sizeof(JournalTotal), Reads::Listed,
                                             {text(6, 5, MEMBER(JournalTotal, szField6)),
                                              text(7, 7, MEMBER(JournalTotal, szField7)),
                                              text(8, 7, MEMBER(JournalTotal, szField8)),
                                              text(9, 15, MEMBER(JournalTotal, szField9)),
                                              texts(10, 18, 14, MEMBER(JournalTotal, aszFields10To27)),
                                              text(28, 9, MEMBER(JournalTotal, szField28)),
                                              text(29, 7, MEMBER(JournalTotal, szField29)),
                                              text(30, 18, MEMBER(JournalTotal, szField30))}),
                                      {31, false, 18,
                                       {{5, MEMBER(JournalTotal, aszPairRates[0])},
                                        {14, MEMBER(JournalTotal, aszPairAmounts[0])}}});

// Options 1 and 2: the data area (all 0xFF for an empty field), the position, the flag byte.
const Layout DUMP_MFD = layoutOf(sizeof(STREPLY_DUMP_MFD), Reads::Listed,
                               {as(Kind::BytesOrFF, bytes(6, 16640, MEMBER(STREPLY_DUMP_MFD, uchData))),
                                text(8, 7, MEMBER(STREPLY_DUMP_MFD, szPosition)),
                                chr(7, MEMBER(STREPLY_DUMP_MFD, uchFlag))});
// Option 4, the end block: zeroed, then field 7 into the data area.
Layout dumpEnd() {
    // cleared zeroes the whole block first, status words too, so every byte the text leaves is
    // expected as 0.
    Layout l = layoutOf(sizeof(STREPLY_DUMP_MFD), Reads::Listed, {text(7, 16640, MEMBER(STREPLY_DUMP_MFD, uchData))});
    l.cleared = true;
    return l;
}
const Layout DUMP_MFD_END = dumpEnd();

// Only field 7 is stored; field 6 has no slot.
const Layout DS_KEY = layoutOf(sizeof(STREPLY_TEXT), Reads::Listed, {rest(7, MEMBER(STREPLY_TEXT, szText))});

// The log, then its length in three digits and a zero byte.
const Layout COMMAND_LOG = layoutOf(sizeof(STREPLY_COMMAND_LOG), Reads::Listed,
                                  {text(6, 271, MEMBER(STREPLY_COMMAND_LOG, szLog)),
                                   {NONE, Kind::Length, 4, 1, MEMBER(STREPLY_COMMAND_LOG, szLength), false}});

// A one-character field 6 and its zero byte, then field 7 to the end.
const Layout ROUND_TRUNC = layoutOf(sizeof(STREPLY_ROUND_TRUNC), Reads::Listed,
                                  {text(6, 2, MEMBER(STREPLY_ROUND_TRUNC, szField6)),
                                   rest(7, MEMBER(STREPLY_ROUND_TRUNC, szField7))});

// --- type 10 --------------------------------------------------------------
// Fields longer than their slot are cut to it.
const Layout MICR_LINE = layoutOf(sizeof(STREPLY_MICR_LINE), Reads::Listed,
                                  {text(6, ZAVRO_MICR_WIDTH + 1, MEMBER(STREPLY_MICR_LINE, szLine))});
const Layout CHECK_CURRENCY = layoutOf(sizeof(STREPLY_CHECK_CURRENCY), Reads::Listed,
                                       {text(6, 21, MEMBER(STREPLY_CHECK_CURRENCY, szField6)),
                                        text(7, 21, MEMBER(STREPLY_CHECK_CURRENCY, szField7))});

// --- type 7 ---------------------------------------------------------------
const Layout SET_DS_KEY = layoutOf(sizeof(STREPLY_DS_KEY_SETUP), Reads::Listed,
                                 {text(6, 33, MEMBER(STREPLY_DS_KEY_SETUP, szField6)),
                                  text(7, 21, MEMBER(STREPLY_DS_KEY_SETUP, szField7)),
                                  text(8, 21, MEMBER(STREPLY_DS_KEY_SETUP, szField8)),
                                  text(9, 11, MEMBER(STREPLY_DS_KEY_SETUP, szField9)),
                                  rest(10, MEMBER(STREPLY_DS_KEY_SETUP, szField10))});

const Layout CONFIRM_FISCALIZE = layoutOf(sizeof(STREPLY_CONFIRM_FISCALIZE), Reads::Listed,
                                        {text(6, 33, MEMBER(STREPLY_CONFIRM_FISCALIZE, szField6)),
                                         text(7, 21, MEMBER(STREPLY_CONFIRM_FISCALIZE, szField7)),
                                         text(8, 21, MEMBER(STREPLY_CONFIRM_FISCALIZE, szField8)),
                                         text(9, 11, MEMBER(STREPLY_CONFIRM_FISCALIZE, szField9)),
                                         text(10, 9, MEMBER(STREPLY_CONFIRM_FISCALIZE, szField10)),
                                         rest(11, MEMBER(STREPLY_CONFIRM_FISCALIZE, szField11))});

// ===========================================================================
// Commands
//
// extensions: "option:extension" pairs; "none" sends no extension field, "*"
// stands for every option not named, and without it those options are not
// checked. A letter names the option's first byte as a character; "odd"
// every option whose bit 0 is set. An extension may carry its own wire order
// after a slash.
// texts: the input block's text members in wire order ('0' the first, 'A'
// the eleventh), '-' an empty field.
// replies: one answer per layout; none: the status words only.

// HexTexts: the texts are hexadecimal text and go out as bytes. Bitmap: the
// logo's block (hexadecimal text with its length, then a text). Line and
// LineWithReply: a command written as text, whose code comes from the line.
enum class InputForm { Texts, SecondLine, SalesLines, BarCode, HexTexts, Bitmap, Line, LineWithReply };
using Replies = std::vector<const Layout*>;
// These replies override the command's own for the listed options; an empty list means a
// status-only answer for them.
struct OptionReplies {
    std::vector<int> options;
    Replies replies;
};

// Every description in the list runs the same method and frame. texts names the members sent, in
// wire order, and replies holds one layout per answer to check, each checked with its own field
// counts.
struct Command {
    std::vector<int> descriptions;
    const char* method;
    const char* code;
    const char* extensions;
    const char* texts;
    Replies replies = {};
    std::vector<OptionReplies> byOption = {};
    InputForm input = InputForm::Texts;
};

// Options 1 to 8 pick extensions 0000 to 0007; any other option sends no extension field.
const char* const ADJUST_SUBTOTAL = "1:0000 2:0001 3:0002 4:0003 5:0004 6:0005 7:0006 8:0007 *:none";
// Options 3 and 4 jump to 0010 and 0011.
const char* const ADJUST_ITEM = "1:0000 2:0001 3:0010 4:0011 *:none";
// Option 6 jumps to 0008 after option 5's 0004.
const char* const VOID_ITEM = "1:0000 2:0001 3:0002 4:0003 5:0004 6:0008 *:none";

// Type 1 commands. Description 22 sends ten texts, members 0 to 9; closing the ticket sends none
// and stores three fields.
const std::vector<Command> FISCAL_DOCUMENT_COMMANDS = {
    {{1}, "iFiscal_Ticket_Open_Ticket", "0A01", "*:0000", "01"},
    {{2}, "iFiscal_Ticket_Sell_Item", "0A02", "2:0001 *:0000", "012345", {&TEXT_6}},
    {{22}, "iFiscal_Ticket_Sell_ItemAD", "0A12", "2:0001 *:0000", "0123456789", {&TEXT_6}},
    {{3}, "iFiscal_Ticket_Payment", "0A05", "2:0001 *:0000", "0123"},
    {{4}, "iFiscal_Ticket_Close_Ticket", "0A06", "0:0000 4:0004 5:0005 12:000C 13:000D *:0001", "", {&CLOSE_TICKET}},
    {{5, 6}, "iFiscal_Ticket_Discount_Increase_Process", "0A04", ADJUST_SUBTOTAL, "0", {&TEXT_6}},
    {{21}, "iFiscal_Ticket_Distant_Discount_Increase_Process", "0A07", ADJUST_ITEM, "10", {&TEXT_6}},
    {{7, 8, 9, 10, 14}, "iFiscal_Ticket_Void_Process", "0A18", VOID_ITEM, "0", {&NUMBER_6}},
    {{11}, "iFiscal_Ticket_Payment_Information", "0A0C", "2:0000 *:0002", "", {&PAYMENT_INFORMATION}},
    {{12}, "iFiscal_Ticket_Subtotal", "0A03", "*:0000", "", {&TEXT_6}},
    {{13}, "iFiscal_Ticket_Print_Customer_Data", "0A20", "1:0000 2:0001 3:0002 *:none", "0123"},
    {{15}, "iFiscal_Ticket_Open_Cash_Drawer", "0707", "1:0000 *:0001", ""},
    {{16}, "iFiscal_Ticket_Send_Sales_Message", "0A22", "*:0000", "", {}, {}, InputForm::SalesLines},
    {{17}, "iFiscal_Ticket_Partial_Void_Item", "0A15", "*:0000", "01"},
    {{18}, "iFiscal_Ticket_Get_Cash_Drawer_State", "0708", "*:0000", "", {&FLAG_6}},
    {{19}, "iFiscal_Ticket_Get_Ticket_Information", "0A0A", "*:0000", "", {&TICKET_INFORMATION}},
    {{20}, "iFiscal_Ticket_Send_Application_Messages", "0A23", "*:0000", "01"},
};

// Listed under both type 2 and type 4 in GROUPS, each time with the same table of its own.
const std::vector<Command> NONFISCAL_DOCUMENT_COMMANDS = {
    {{1}, "iNonFiscal_Open_Ticket", "0E01", "0:0000 1:0001 2:0002 3:0003 4:0004 *:none", "0"},
    {{2}, "iNonFiscal_Print_Line", "0E02", "*:0000", "0", {}, {}, InputForm::SecondLine},
    {{18}, "iNonFiscal_Print_15Lines", "0E32", "*:0000", "0123456789ABCDE"},
    {{3}, "iNonFiscal_Close_Ticket", "0E06", "1:0000 *:0001", ""},
    {{4}, "iNonFiscal_Sell_Item", "0E15", "*:0000", "01"},
    {{5}, "iNonFiscal_Payment", "0E1A", "2:0001 *:0000", "0123", {&NONFISCAL_PAYMENT}},
    {{6, 7}, "iNonFiscal_Discount_Increase_Process", "0E16", ADJUST_SUBTOTAL, "0", {&TEXT_6}},
    {{20}, "iNonFiscal_Distant_Discount_Increase_Process", "0E17", ADJUST_ITEM, "10", {&TEXT_6}},
    {{8}, "iNonFiscal_Void_Process", "0E18", VOID_ITEM, "0"},
    {{9}, "iNonFiscal_Void_Media_Type", "0E10", "2:0001 *:0000", "012"},
    {{10}, "iNonFiscal_Open_Credit_Debit_Ticket", "0E30",
     "0:0000 1:0001 2:0002 3:0004 4:0008 5:0010 6:0011 7:0012 8:0014 9:0018 *:0000", "0123"},
    {{11}, "iNonFiscal_Print_BarCode", "0E02", "*:0000", "", {}, {}, InputForm::BarCode},
    {{17}, "iNonFiscal_Ticket_Subtotal", "0E03", "*:0000", "", {&TEXT_6}},
    {{19}, "iNonFiscal_Ticket_Get_Ticket_Information", "0E0B", "*:0000", "", {&NONFISCAL_INFORMATION}},
};

// The fiscal memory reading gives each option its own wire order: "01--" sends the two texts first
// and two empty fields after, and "--01" the reverse. "*:none/" sends only the code and its
// separator for every other option.
const std::vector<Command> FISCAL_REPORT_COMMANDS = {
    {{1}, "iPrint_X_Report", "0802", "0:0000 1:0001 3:0003 *:none", "", {&X_REPORT}},
    {{2}, "iPrint_Z_Report", "0801", "0:0000 1:0001 2:0002 3:0003 4:0004 5:0005 *:0000", "01", {&TEXT_6}},
    {{10}, "iPrint_Z_Report_Auto", "0803", "0:0000 1:0001 *:none", ""},
    {{7}, "iOpen_Fiscal_Journal", "0805", "*:0000", ""},
    {{3}, "iPrint_MF_Reading", "0910",
     "0:0001/--01 1:0000/01-- 2:0009/--01 3:000D/--01 4:0008/01-- 5:000C/01-- 6:0003/--01 7:0002/01-- "
     "8:000B/--01 9:000F/--01 10:000A/01-- 11:000E/01-- 12:0019/--01 13:001D/--01 14:0018/01-- 15:001C/01-- "
     "18:001B/--01 19:001F/--01 20:001A/01-- 21:001E/01-- *:none/",
     "", {&MF_READING}, {{{8, 10, 18, 20}, {&MF_READING_SIMPLIFIED}}}},
    {{4}, "iPrint_Binary_MF_Reading", "0911", "0:0000 1:0001 2:0002 *:none", "0", {},
     {{{0}, {&BINARY_MF_RECORD}}, {{2}, {&BINARY_MF_DATA}}}},
    {{5}, "iPrint_MFD_Reading", "0940", "0:0000 1:0001 2:0002 3:0003 10:0011 11:0012 12:0013 *:none", "01",
     {&MFD_READING}},
    {{6}, "iPrint_MFD_Reading_By_Date", "0942",
     "0:0000 1:0001 3:0003 4:0011 5:0013 8:0031 9:0033 10:0021 12:0023 *:none", "01", {&MFD_READING}},
    {{8}, "iPrint_MFD_Reading_By_RZ", "0943", "0:0000 1:0001 3:0003 10:0011 12:0013 *:none", "01", {&MFD_READING}},
    {{9}, "iPrint_MFD_Reading_by_COO_And_ReferDate", "0941", "0:0000 1:0001 2:0002 3:0003 *:none", "012",
     {&MFD_READING}},
};

const char* const FIXED = "*:0000";
// For description 34, options 1 and 2 read the dump, option 3 stores only the status words (an
// empty byOption list) and option 4 stores the end block.
const std::vector<Command> PRINTER_INFORMATION_COMMANDS = {
    {{1}, "iPrinter_Information_Get_Vat_Table", "0542", "2:0001 *:0000", "", {&VAT_TABLE}},
    {{2}, "iPrinter_Information_Get_Fiscalization_Table", "0507", "2:0001 *:0000", "", {&FISCALIZATION_TABLE}},
    {{3}, "iPrinter_Information_Get_Journal_Table", "080A", "2:0001 *:0000", "", {&JOURNAL_TABLE}},
    {{4}, "iPrinter_Information_Get_Fiscal_Features_Table", "020A", "2:0001 *:0000", "", {&FISCAL_FEATURES}},
    {{5}, "iPrinter_Information_Get_Real_Time_Clock", "0502", FIXED, "", {&CLOCK}},
    {{6}, "iPrinter_Information_Get_Serialization_Table", "0402", "1:0000 *:0001", "", {&SERIALIZATION_TABLE}},
    {{7}, "iPrinter_Information_Set_Operator", "0550", "1:0001 *:0000", "0"},
    {{8}, "iPrinter_Information_Get_Payment_Description", "050D", FIXED, "0", {&TEXT_6}},
    {{9}, "iPrinter_Information_Get_Decimal_Places", "0585", FIXED, "", {&DECIMAL_PLACES}},
    {{10}, "iPrinter_Information_Get_Currency_Symbol", "0581", FIXED, "", {&TEXT_6}},
    {{11}, "iPrinter_Information_Get_Printer_Status", "0001", FIXED, ""},
    {{12}, "iPrinter_Information_Get_Operational_Times", "080C", FIXED, "", {&OPERATIONAL_TIMES}},
    {{13}, "iPrinter_Information_Get_Totalizers_Number", "0901", "2:0001 3:0002 *:0000", "", {&TEXT_6}},
    {{14}, "iPrinter_Information_Get_Totalizer_Values", "0902", "2:0001 3:0002 *:0000", "0", {&PAYMENT_TOTALIZER},
     {{{2}, {&NONFISCAL_TOTALIZER}}, {{3}, {&REPORT_TOTALIZER}}}},
    {{15}, "iPrinter_Information_Get_Accumulators", "0906", "2:0001 *:0000", "", {&ACCUMULATORS}},
    {{16}, "iPrinter_Information_Get_Counters", "0907", FIXED, "", {&COUNTERS}},
    {{17}, "iPrinter_Information_Get_Operator", "0551", FIXED, "", {&TEXT_6}},
    {{18}, "iPrinter_Information_Get_Grand_Total_Code", "0561", FIXED, "", {&TEXT_6}},
    {{19}, "iPrinter_Information_Get_Last_Item", "0903", FIXED, "", {&TEXT_6}},
    {{20}, "iPrinter_Information_Get_Item_Values", "0904", FIXED, "0", {&ITEM_VALUES}},
    {{21}, "iPrinter_Information_Get_Firmware", "0220", "2:0001 3:0002 *:0000", "0",
     {&FIRMWARE_ONE_FIELD, &FIRMWARE_TWO_FIELDS, &FIRMWARE_THREE_FIELDS}},
    {{22}, "iPrinter_Information_Get_Increase_Discount_Features", "0909", FIXED, "", {&DISCOUNT_FEATURES}},
    {{23}, "iPrinter_Information_Get_Printer_Features", "090A", FIXED, "", {&PRINTER_FEATURES}},
    {{24}, "iPrinter_Information_Get_Internal_Data", "090B", FIXED, "", {&INTERNAL_DATA}},
    {{25}, "iPrinter_Information_Get_Chars_Per_Line", "0905", FIXED, "", {&CHARS_PER_LINE}},
    {{26}, "iPrinter_Information_Get_Last_Document_Info", "0908", FIXED, "", {&LAST_DOCUMENT}},
    {{27}, "iPrinter_Information_Get_Paper_Cut_Status", "0755", FIXED, "", {&FLAG_6}},
    {{28}, "iPrinter_Information_Get_Day_Light_Saving_Mode", "0511", FIXED, "", {&FLAG_6}},
    {{29}, "iPrinter_Information_Get_Firmware_Build", "090B", FIXED, "", {&FIRMWARE_BUILD}},
    {{30}, "iPrinter_Information_Get_Bin_H8", "0221", "0:0000 1:0001", "", {&BIN_H8}},
    {{31}, "iPrinter_Information_Get_Fiscal_Journal_State", "0810", FIXED, "", {&NUMBER_6}},
    {{32}, "iPrinter_Information_Get_Brut_Amount", "090C", FIXED, "", {&BRUT_AMOUNT}},
    {{33}, "iPrinter_Information_Get_Journal_Total", "090D", "T:0000 *:0001", "0", {&JOURNAL_TOTAL}},
    {{34}, "iPrinter_Information_Get_Dump_MFD", "090E", "1:0000 2:0001 3:0002 4:0003", "0", {&DUMP_MFD},
     {{{3}, {}}, {{4}, {&DUMP_MFD_END}}}},
    {{35}, "iPrinter_Information_Get_DS_Key", "0522", FIXED, "", {&DS_KEY}},
    {{36}, "iPrinter_Information_Get_Iss_Discount", "0513", FIXED, "", {&TEXT_6}},
    {{37}, "iPrinter_Information_Get_CommandLog", "0230", FIXED, "", {&COMMAND_LOG}},
    {{38}, "iPrinter_Information_Get_COO_Ovewflow", "0921", FIXED, "0", {&TEXT_6}},
    {{39}, "iPrinter_Information_Get_Round_Trunc_Manufacturer", "0586", FIXED, "", {&ROUND_TRUNC}},
    {{40}, "iPrinter_Information_Get_ReportZ_Auto_Status", "0804", FIXED, "", {&FLAG_6}},
};

// Option 1 of the authentication sends extension 0001 and two empty fields in place of the texts.
const std::vector<Command> SLIP_COMMANDS = {
    {{1}, "iSlip_Authentication", "EE11", "1:0001/-- *:0000", "01"},
    {{2}, "iSlip_Print_Check", "EE10", FIXED, "1234567"},
    {{3}, "iSlip_Set_Authentication_Bitmap", "EE1C", "1:0001 *:0000", "01"},
    {{4}, "iSlip_Set_Check_Currency", "EE20", FIXED, "01"},
    {{5}, "iSlip_Get_MICR", "0721", FIXED, "012"},
    {{6}, "iSlip_Read_MICR", "0724", FIXED, "", {&MICR_LINE}},
    {{7}, "iSlip_Empty_MICR", "0725", FIXED, ""},
    {{8}, "iSlip_Eject_MICR", "0722", FIXED, ""},
    {{9}, "iSlip_Check_Config_01", "EE18", FIXED, "0123456"},
    {{10}, "iSlip_Check_Config_02", "EE1A", "1:0001 *:0000", "0123456789"},
    {{11}, "iSlip_Print_Text_Line", "EE02", "0:0000 *:0800", "1"},
    {{12}, "iSlip_Eject_Paper", "EE06", "0:0000 *:0001", ""},
    {{13}, "iSlip_Prepare_Paper", "EE08", FIXED, ""},
    {{14}, "iSlip_Cancel_Check", "EE12", FIXED, ""},
    {{15}, "iSlip_Cancel_Wait", "0705", FIXED, ""},
    {{16}, "iSlip_Check_Print_Station", "EE01", "0:0000 *:0001", "01"},
    {{17}, "iSlip_Get_Check_Currency", "EE21", FIXED, "", {&CHECK_CURRENCY}},
};

const std::vector<Command> DISPLAY_COMMANDS = {
    {{1}, "iDisplay_SendText", "DD02", FIXED, "0"},
    {{2}, "iDisplay_Cursor", "DD10",
     "1:0001 2:0002 3:0003 4:0004 5:0005 6:0006 7:0007 8:0008 9:0009 10:000A *:0000", "01"},
    {{3}, "iDisplay_Clear", "DD03", "1:0001 *:0000", ""},
    {{4}, "iDisplay_Config", "DD20", "1:0001 2:0002 *:0000", "0"},
    {{5}, "iDisplay_Start", "DD40", "1:0001 2:0002 3:0003 *:0000", ""},
};

// The payment setup picks 0001 for every odd option and 0000 for the rest.
const std::vector<Command> PRINTER_SETUP_COMMANDS = {
    {{1}, "iPrinter_Setup_Add_VAT", "0540", "2:0001 *:0000", "0", {&TEXT_6}},
    {{2}, "iPrinter_Setup_Add_Payment", "050C", "odd:0001 *:0000", "01"},
    {{3}, "iPrinter_Setup_Add_Manager_Report", "0570", FIXED, "0", {&TEXT_6}},
    {{4}, "iPrinter_Setup_Add_NonFiscal_Totalizer", "0572", "2:0001 3:0002 4:0003 *:0000", "0", {&TEXT_6}},
    {{5}, "iPrinter_Setup_Clock_Adjust", "0501", "0:0000 *:0001", "01"},
    {{6}, "iPrinter_Setup_Set_Currency_Symbol", "0580", FIXED, "0"},
    {{7}, "iPrinter_Setup_Get_Summer_Time_State", "0511", FIXED, "", {&FLAG_6}},
    {{8}, "iPrinter_Setup_Set_Summer_Time", "0510", FIXED, ""},
    {{9}, "iPrinter_Setup_Lines_Between_Tickets", "0752", FIXED, "0"},
    {{10}, "iPrinter_Setup_Spaces_Between_Lines", "0750", "0:0000 *:0001", "0"},
    {{11}, "iPrinter_Setup_Fiscalize", "0503", FIXED, "012345"},
    {{12}, "iPrinter_Setup_User_Data", "0504", FIXED, "0123456"},
    {{13}, "iPrinter_Setup_Send_Bitmap", "0520", FIXED, "", {}, {}, InputForm::Bitmap},
    {{14}, "iPrinter_Setup_Erase_Vat", "0541", FIXED, "0"},
    {{15}, "iPrinter_Setup_Erase_Manager_Report", "0574", FIXED, "0"},
    {{16}, "iPrinter_Setup_Erase_Payment", "050E", FIXED, "0"},
    {{17}, "iPrinter_Setup_Erase_NonFiscal_Totalizer", "0576", FIXED, "0"},
    {{18}, "iPrinter_Setup_Config_ISS_Discount", "0512", "1:0001 *:0000", ""},
    {{19}, "iPrinter_Setup_Paper_Cut", "0754", "0:0000 *:0001", ""},
    {{20}, "iPrinter_Setup_Port_Speed", "000A", "0:0000 1:0001 2:0002 3:0003 4:0004 *:0002", ""},
    {{21}, "iPrinter_Setup_Print_Bitmap", "0591", "1:0001 3:0003 5:0005 *:0000", ""},
    {{22}, "iPrinter_Setup_Set_DS_Key", "0521", FIXED, "0", {&SET_DS_KEY}, {}, InputForm::HexTexts},
    {{23}, "iPrinter_Setup_Enable_DS_Key", "0525", FIXED, "0"},
    {{24}, "iPrinter_Setup_Set_New_MFD", "0412", FIXED, ""},
    {{25}, "iPrinter_Setup_Confirm_Fiscalize", "0505", FIXED, "", {&CONFIRM_FISCALIZE}},
    {{26}, "iPrinter_Setup_Enable_Fiscalize", "0506", FIXED, "0"},
    {{27}, "iPrinter_Setup_Config_IM", "050A", FIXED, "0"},
    {{28}, "iPrinter_Setup_Config_Decimal_Places", "0508", FIXED, "01"},
    {{29}, "iPrinter_Setup_Config_Round_Trunc_Manufact", "0509", "0:0000 *:0001", "1"},
};

// Type 9 has a single description; any other returns 1.
const std::vector<Command> PRINTER_TEST_COMMANDS = {
    {{1}, "iPrinter_Test_Printer_Reset", "0210", FIXED, ""},
};

// The command lines' code, extension and fields come from the line.
const std::vector<Command> PRINTER_FUNCTION_COMMANDS = {
    {{1}, "iPrinter_Functions_Feed_Paper", "0701", FIXED, "0"},
    {{2}, "iPrinter_Functions_Cut_Paper", "0702", FIXED, ""},
    {{3}, "iPrinter_Functions_Send_From_File", "-", FIXED, "", {}, {}, InputForm::Line},
    {{4}, "iPrinter_Functions_Send_From_FileEX", "-", FIXED, "", {}, {}, InputForm::LineWithReply},
};

// One command list may serve two groups. rows refers into one of the group objects below, which
// must outlive GROUPS.
struct Group {
    int type;
    const std::vector<Command>& commands;
    const CommandTable& rows;  // the group's own table
    int unknownResult = 0;     // of a description the group does not have
};

// These are the group objects whose tCommands() give the tables GROUPS refers to. Being defined
// before GROUPS in this translation unit, they are built first.
const CFiscalDocuments FISCAL_DOCUMENTS;
const CNonFiscalDocuments NONFISCAL_DOCUMENTS;
const CFiscalReports FISCAL_REPORTS;
const CPrinterInformation PRINTER_INFORMATION;
const CSlip SLIP;
const CDisplay DISPLAY;
const CPrinterSetup PRINTER_SETUP;
const CPrinterTest PRINTER_TEST;
const CPrinterFunctions PRINTER_FUNCTIONS;

// Types 2 and 4 share the non-fiscal list and table; types 9 and 13 return 1 for a description
// they lack.
const Group GROUPS[] = {
    {1, FISCAL_DOCUMENT_COMMANDS, FISCAL_DOCUMENTS.tCommands()},
    {2, NONFISCAL_DOCUMENT_COMMANDS, NONFISCAL_DOCUMENTS.tCommands()},
    {3, FISCAL_REPORT_COMMANDS, FISCAL_REPORTS.tCommands()},
    {4, NONFISCAL_DOCUMENT_COMMANDS, NONFISCAL_DOCUMENTS.tCommands()},
    {6, PRINTER_INFORMATION_COMMANDS, PRINTER_INFORMATION.tCommands()},
    {10, SLIP_COMMANDS, SLIP.tCommands()},
    {11, DISPLAY_COMMANDS, DISPLAY.tCommands()},
    {7, PRINTER_SETUP_COMMANDS, PRINTER_SETUP.tCommands()},
    {9, PRINTER_TEST_COMMANDS, PRINTER_TEST.tCommands(), 1},
    {13, PRINTER_FUNCTION_COMMANDS, PRINTER_FUNCTIONS.tCommands(), 1},
};

// Gives the entry that lists the description, or nullptr; if two entries list it, the first wins.
const Command* findCommand(const Group& group, int description) {
    for (const Command& command : group.commands)
        if (std::count(command.descriptions.begin(), command.descriptions.end(), description) != 0) return &command;
    return nullptr;
}

// ===========================================================================
// Reading the extension lists

struct Extension {
    bool any = false;     // the entry of every option not named
    bool odd = false;     // the entry of every option whose bit 0 is set
    bool isChar = false;  // the option is matched on its first byte
    int option = 0;
    bool sent = false;    // false: no extension field
    std::string digits;
    bool ownTexts = false;
    std::string texts;
};

// Each space-separated word is option:choice, optionally followed by /texts. "3:000D/--01" gives
// option 3, extension 000D and its own order "--01"; "T:0000" gives the character option 'T';
// "*:none/" gives the fallback entry, with no extension field and an empty own order, so no texts
// go.
std::vector<Extension> parseExtensions(const std::string& list) {
    std::vector<Extension> out;
    std::istringstream words(list);
    std::string word;
    while (words >> word) {
        Extension e;
        const size_t colon = word.find(':');
        const std::string option = word.substr(0, colon);
        std::string choice = word.substr(colon + 1);
        const size_t slash = choice.find('/');
        // A slash replaces the command's own text order, even with nothing after it.
        if (slash != std::string::npos) {
            e.ownTexts = true;
            e.texts = choice.substr(slash + 1);
            choice = choice.substr(0, slash);
        }
        e.any = option == "*";
        e.odd = option == "odd";
        // A leading letter makes a character option; "odd" is excluded by name because it starts
        // with a letter too.
        e.isChar = !e.any && !e.odd && std::isalpha(static_cast<unsigned char>(option[0]));
        e.option = e.any || e.odd ? 0 : e.isChar ? static_cast<unsigned char>(option[0]) : std::stoi(option);
        e.sent = choice != "none";
        e.digits = e.sent ? choice : "";
        out.push_back(e);
    }
    return out;
}

// One character entry is enough for every option of the list to be matched by its first byte.
bool matchedOnFirstByte(const std::vector<Extension>& list) {
    return std::any_of(list.begin(), list.end(), [](const Extension& e) { return e.isChar; });
}

// Copies the byte at the int's lowest address; on a little-endian machine that is the low byte, so
// 'T' | 0x4100 gives 'T'.
int firstByte(int option) {
    unsigned char first = 0;
    std::memcpy(&first, &option, 1);
    return first;
}

// The entry an option selects, or nullptr when the tables leave it open.
const Extension* extensionFor(const std::vector<Extension>& list, int option) {
    // Named entries win, then odd, then *. With "odd:0001 *:0000", option 3 gets 0001 and option 2
    // gets 0000. A list without * gives nullptr for any option it does not name, and that option
    // is then not run.
    const int key = matchedOnFirstByte(list) ? firstByte(option) : option;
    for (const Extension& e : list)
        if (!e.any && !e.odd && e.option == key) return &e;
    for (const Extension& e : list)
        if (e.odd && (option & 1) != 0) return &e;
    for (const Extension& e : list)
        if (e.any) return &e;
    return nullptr;
}

// The options to run: those the list names, some it does not, and those the
// group's own rows name.
std::vector<int> optionsToRun(const Group& group, const Command& command) {
    const std::vector<Extension> list = parseExtensions(command.extensions);
    std::set<int> options;
    for (const Extension& e : list) {
        if (e.any || e.odd) continue;
        options.insert(e.option);
        // A character option also runs with 0x41 in its second byte, which must select the same
        // entry.
        if (e.isChar) options.insert(e.option | 0x4100);  // only the first byte counts
    }
    const bool chars = matchedOnFirstByte(list);
    // Probes for options the list does not name: 0, 'S' and 'X' for character lists; −1, 0 to 3
    // and 99 for numbered ones.
    const std::vector<int> unnamed = chars ? std::vector<int>{0, 'S', 'X'} : std::vector<int>{-1, 0, 1, 2, 3, 99};
    options.insert(unnamed.begin(), unnamed.end());
    for (int description : command.descriptions) {
        // Options the group's own table names are run too, ANY_OPTION excepted, so a table option
        // missing from the list falls to its * entry or is dropped below.
        const CommandRow* row = pFind_Command(group.rows, description);
        if (row == nullptr) continue;
        for (const OptionChoice& choice : row->tOptions)
            if (choice.iOption != ANY_OPTION) options.insert(choice.iOption);
    }
    std::vector<int> out;
    // The set runs in ascending order with duplicates merged; only options that select an entry
    // are kept.
    for (int option : options)
        if (extensionFor(list, option) != nullptr) out.push_back(option);
    return out;
}

// The first byOption entry naming the option wins, matched on the option as it is and not on its
// first byte; otherwise the command's own replies apply.
const Replies& repliesFor(const Command& command, int option) {
    for (const OptionReplies& entry : command.byOption)
        if (std::count(entry.options.begin(), entry.options.end(), option) != 0) return entry.replies;
    return command.replies;
}

// ===========================================================================
// The input the test sends and the frames it expects

std::string memberText(int i) { return "t" + std::to_string(i) + std::string(static_cast<size_t>(i), '.'); }
std::string salesLine(int i) { return "line " + std::to_string(i); }
// Nine bytes with ESC and 0x02 inside, which the command must escape. The literal is split so that
// 'C' is not read as another hex digit of \x02.
const std::string BAR_CODE("BAR\x1b\x02" "CODE", 9);
// Hexadecimal member texts: bytes that the line escapes, a zero byte and the
// member's number.
std::string hexMemberText(int i) {
    // Eight hex digits: 1B, 02, a zero byte and the member's number, so member 10 gives
    // "1B02000A".
    char digits[16];
    std::snprintf(digits, sizeof digits, "1B0200%02X", i);
    return digits;
}
// The logo: ten hexadecimal characters of which the block gives eight.
const std::string BITMAP_HEX = "1B02FF00A5";
// Only the first eight hexadecimal characters, four bytes, go out; the last two must not.
constexpr int BITMAP_LENGTH = 8;
const std::string BITMAP_TEXT = "logo text";

// Builds every kind of input block at once for one option, and block() picks the one a command
// reads. The blocks point into this object's own members, so it must stay where it was built while
// a command runs.
struct TestInput {
    std::vector<std::string> texts;
    STCOMMAND_INPUT textBlock = {};
    char lines[SALES_MESSAGE_LINES][SALES_MESSAGE_LINE_SIZE] = {};
    STCOMMAND_INPUT_LINES lineBlock = {};
    STCOMMAND_INPUT_DATA dataBlock = {};
    std::vector<std::string> hexTexts;
    STCOMMAND_INPUT hexBlock = {};
    STCOMMAND_INPUT_BITMAP bitmapBlock = {};

    explicit TestInput(int option) {
        // Both vectors are filled before any pointer is taken, because a later push_back could
        // move the strings and leave the pointers dangling.
        for (int i = 0; i < STCOMMAND_MAX_TEXTS; ++i) texts.push_back(memberText(i));
        for (int i = 0; i < STCOMMAND_MAX_TEXTS; ++i) hexTexts.push_back(hexMemberText(i));
        textBlock.iOption = option;
        hexBlock.iOption = option;
        for (int i = 0; i < STCOMMAND_MAX_TEXTS; ++i) {
            textBlock.pszText[i] = texts[static_cast<size_t>(i)].c_str();
            hexBlock.pszText[i] = hexTexts[static_cast<size_t>(i)].c_str();
        }
        // The option, the hexadecimal text, the length to send and the text after it.
        bitmapBlock = {option, BITMAP_HEX.c_str(), BITMAP_LENGTH, BITMAP_TEXT.c_str()};
        for (int i = 0; i < SALES_MESSAGE_LINES; ++i)
            std::snprintf(lines[i], sizeof lines[i], "%s", salesLine(i).c_str());
        lineBlock = {option, lines};
        // The length counts all nine bytes, so none is dropped.
        dataBlock = {option, BAR_CODE.data(), static_cast<int>(BAR_CODE.size())};
    }
    // Texts, SecondLine and the two line forms all read the text block.
    void* block(InputForm kind) {
        switch (kind) {
            case InputForm::SalesLines: return &lineBlock;
            case InputForm::BarCode: return &dataBlock;
            case InputForm::HexTexts: return &hexBlock;
            case InputForm::Bitmap: return &bitmapBlock;
            default: return &textBlock;
        }
    }
};

using Frame = std::vector<std::string>;

// Code, extension, payload; a code with nothing after it keeps its separator
// (an empty last field).
Frame frameOf(const Command& command, const Extension& extension, const std::vector<std::string>& payload) {
    Frame fields{hexBytes(command.code)};
    // An entry of "none" sends no extension field at all.
    if (extension.sent) fields.push_back(hexBytes(extension.digits));
    fields.insert(fields.end(), payload.begin(), payload.end());
    // A code with nothing after it still ends in its separator, which the received frame shows as
    // one empty field: {code, ""}.
    if (fields.size() == 1) fields.push_back("");
    return fields;
}

// '0' to '9' name members 0 to 9, letters from 'A' name members 10 on, and '-' is an empty field,
// so "--01" gives "", "", memberText(0), memberText(1).
std::vector<std::string> plannedTexts(const std::string& plan, bool hex) {
    std::vector<std::string> out;
    for (char step : plan) {
        if (step == '-') {
            out.push_back("");
            continue;
        }
        const int member = std::isdigit(static_cast<unsigned char>(step)) ? step - '0' : step - 'A' + 10;
        // Hexadecimal input is expected as the bytes its text stands for, zero byte included.
        out.push_back(hex ? hexBytes(hexMemberText(member)) : memberText(member));
    }
    return out;
}

std::vector<Frame> expectedFrames(const Command& command, const Extension& extension) {
    switch (command.input) {
        case InputForm::SalesLines: {
            std::vector<std::string> lines;
            for (int i = 0; i < SALES_MESSAGE_LINES; ++i) lines.push_back(salesLine(i));
            return {frameOf(command, extension, lines)};
        }
        case InputForm::BarCode: return {frameOf(command, extension, {BAR_CODE})};
        case InputForm::SecondLine:  // every test text is non-empty: the second line goes too
            return {frameOf(command, extension, {memberText(0)}), frameOf(command, extension, {memberText(1)})};
        case InputForm::Bitmap:
            // The block's first eight hex characters as bytes, then the text.
            return {frameOf(command, extension, {hexBytes(BITMAP_HEX.substr(0, BITMAP_LENGTH)), BITMAP_TEXT})};
        case InputForm::Texts:
        case InputForm::HexTexts:
        case InputForm::Line:
        case InputForm::LineWithReply: break;
    }
    // An extension's own order replaces the command's. Line commands never reach here, because the
    // test hands them to checkLine.
    return {frameOf(command, extension, plannedTexts(extension.ownTexts ? extension.texts : command.texts,
                                                     command.input == InputForm::HexTexts))};
}

// ===========================================================================
// The answer the test scripts for a layout and the block it must give

// Where each slot lies when the slots follow one another from the end of the
// status words, numbers aligned to their width, and where the rows begin.
struct Placement {
    std::vector<size_t> slots;
    size_t rowsStart = 0;
};

// Slots follow one another from the end of the status words with no gaps, except that a number
// rounds its offset up to a multiple of its width: at 10, a 4-byte number moves to (10 + 3) / 4 *
// 4 = 12.
Placement place(const Layout& l) {
    Placement p;
    size_t at = sizeof(STCOMMAND_REPLY);
    for (const Slot& s : l.slots) {
        const size_t align = s.kind == Kind::Number ? s.width : 1;
        at = (at + align - 1) / align * align;
        p.slots.push_back(at);
        at += s.width == REST ? s.member.size : static_cast<size_t>(s.width) * static_cast<size_t>(s.count);
    }
    // Rows begin right after the last slot, without alignment.
    p.rowsStart = at;
    return p;
}

// The tax rate row is 32 + 32 + 38 = 102 bytes.
uint32_t rowWidth(const Rows& rows) {
    uint32_t width = 0;
    for (const Column& c : rows.columns) width += c.width;
    return width;
}

// Interleaved rows take as many whole rows as fit in the rest of the block; separate arrays use
// their fixed capacity.
size_t rowCapacity(const Layout& l, const Placement& p) {
    if (!l.rows.interleaved) return static_cast<size_t>(l.rows.capacity);
    return (l.blockSize - p.rowsStart) / rowWidth(l.rows);
}

// For interleaved rows, the offset is the widths of the columns before this one plus row times the
// row's width. For separate arrays, it is the whole arrays before this column plus row times the
// column's width; in the journal total, the amounts start 5 × 18 = 90 bytes after the rates.
size_t columnAt(const Layout& l, const Placement& p, size_t column, size_t row) {
    size_t at = p.rowsStart;
    for (size_t c = 0; c < column; ++c)
        at += l.rows.interleaved ? l.rows.columns[c].width : l.rows.columns[c].width * rowCapacity(l, p);
    const size_t stride = l.rows.interleaved ? rowWidth(l.rows) : l.rows.columns[column].width;
    return at + row * stride;
}

// The simplified reading appends this to a title line; it starts with its own line feed.
const char SIMPLIFIED_TITLE[] = "\n                     SIMPLIFICADA                       ";

// 131072 is 2^17: field 6 gives 137079, whose low 16 bits (6007) differ from the value, so a
// 2-byte member written with 4 bytes would show.
constexpr int NUMBER_BASE = 131072;  // past 16 bits, so that a narrower member shows

// A field's sample text: a letter of its own, its number, the letter again.
std::string sample(int field, size_t length) {
    // In sample(7, 6) the letter is 'h' and "h7_" is padded to "h7_hhh"; a length shorter than the
    // prefix cuts it, so sample(12, 2) gives "m1".
    const char letter = static_cast<char>('a' + field % 26);
    std::string s = std::string(1, letter) + std::to_string(field) + "_";
    while (s.size() < length) s += letter;
    return s.substr(0, length);
}

// From one layout and a highest field number n, builds both the data fields 6 to n to script and
// the reply block the command must leave, with its result.
class ScriptedAnswer {
public:
    // Slots are noted first, then the row fields, which run from the first row field to n as text
    // of their column's width.
    ScriptedAnswer(const Layout& layout, int fieldCount) : l_(layout), n_(fieldCount), p_(place(layout)) {
        for (const Slot& s : l_.slots) noteSlot(s);
        if (l_.rows.firstField != NONE)
            for (int f = l_.rows.firstField; f <= n_; ++f)
                kinds_[f] = {Kind::Text, columnOf(f).width};
    }

    // Gives fields 6 to n in order; n of 5 gives a status-only answer.
    std::vector<std::string> dataFields() const {
        std::vector<std::string> out;
        for (int f = 6; f <= n_; ++f) out.push_back(valueOf(f));
        return out;
    }

    // The block the command must leave, and the result it must return.
    std::vector<unsigned char> block(int* result) {
        // Bytes the command must not write are expected as UNTOUCHED, the fill of every fresh
        // ReplyBuffer.
        std::vector<unsigned char> b(l_.blockSize, UNTOUCHED);
        const STCOMMAND_REPLY words = l_.cleared ? STCOMMAND_REPLY{0, 0, 0}
                                                 : STCOMMAND_REPLY{PRINTER_STATUS, FISCAL_STATUS, RETURN_CODE};
        // A cleared layout expects zeros everywhere, status words included.
        if (l_.cleared) std::fill(b.begin(), b.end(), 0);
        std::memcpy(b.data(), &words, sizeof words);
        // Resetting the state lets block() be called more than once on the same answer.
        reads_.clear();
        lastText_ = -1;
        for (size_t i = 0; i < l_.slots.size(); ++i) storeSlot(l_.slots[i], p_.slots[i], &b);
        storeRows(&b);
        // Reads are ordered by field number unless the layout reads as listed; stable_sort keeps
        // reads of equal fields in the order they were stored.
        if (!l_.readsAsListed)
            std::stable_sort(reads_.begin(), reads_.end(),
                             [](const Read& a, const Read& z) { return a.field < z.field; });
        *result = 0;
        // The result is the code of the last kept read, so the highest-numbered kept field
        // decides: with fields up to 12 present, missing field 13 gives SERIAL_BAD_FIELD_INDEX.
        for (const Read& r : reads_)
            if (r.kept) *result = r.code;
        return b;
    }

private:
    // Tells how a field is made and stored: its kind, the width it must fit, whether its slot runs
    // to the end and, for lines, the first line's field.
    struct Use {
        Kind kind;
        size_t width;  // a slot to the end: the member's size
        bool toEnd = false;
        int firstLine = 0;
    };
    // One attempted read and its code; kept reads set the result.
    struct Read {
        int field;
        int code;
        bool kept;
    };

    // Columns repeat every row: in the tax rate table, field 9 gives (9 − 6) % 3 = 0, the code
    // column of row 1.
    const Column& columnOf(int field) const {
        return l_.rows.columns[static_cast<size_t>(field - l_.rows.firstField) % l_.rows.columns.size()];
    }
    // LAST names the answer's last field, or field 6 when there are no data fields.
    int fieldOf(const Slot& s, int i) const { return s.field == LAST ? std::max(n_, 6) : s.field + i; }
    // LinesButLast leaves the last field out of the area.
    int lastLine(const Slot& s) const { return s.kind == Kind::LinesButLast ? n_ - 1 : n_; }

    // Records, for each field the slot covers, how valueOf should build it; a NONE slot covers no
    // field.
    void noteSlot(const Slot& s) {
        if (s.field == NONE) return;
        if (s.kind == Kind::Lines || s.kind == Kind::LinesButLast) {
            for (int f = s.field; f <= lastLine(s); ++f) kinds_[f] = {s.kind, s.width, false, s.field};
            return;
        }
        const bool toEnd = s.width == REST;
        for (int i = 0; i < s.count; ++i) kinds_[fieldOf(s, i)] = {s.kind, toEnd ? s.member.size : s.width, toEnd};
    }

    // Fixed text slots get a text longer than they hold, so the cut shows;
    // byte slots a zero byte and escaped bytes inside, flags the 'S'.
    std::string valueOf(int field) const {
        auto it = kinds_.find(field);
        // Fields no slot covers get a plain "z<n>" text, which the command must not store.
        if (it == kinds_.end()) return "z" + std::to_string(field);
        const Use& use = it->second;
        switch (use.kind) {
            case Kind::Text:
                // A slot running to the end gets at most 10 characters, which fit. A fixed slot up
                // to 300 bytes gets two more than its width, so the cut shows, and a wider one
                // gets 10.
                if (use.toEnd) return sample(field, std::min<size_t>(10, use.width - 1));
                return sample(field, use.width <= 300 ? use.width + 2 : 10);
            // Three letters, a zero byte, ESC and 0x02, then three letters: seven bytes that must
            // arrive and be stored as they are.
            case Kind::Bytes: return sample(field, 3) + std::string("\0\x1b\x02", 3) + sample(field, 3);
            // An empty value makes the whole slot expected as 0xFF.
            case Kind::BytesOrFF: return "";
            // Three characters, of which only the first may be stored.
            case Kind::Chr: return sample(field, 3);
            case Kind::Flag:
            case Kind::FlagOrZero: return "S";
            // Field 9 gives 131072 + 9000 + 7 = 140079.
            case Kind::Number: return std::to_string(NUMBER_BASE + 1000 * field + 7);
            case Kind::Lines:
            case Kind::LinesButLast: {
                // Lines cycle every three from the first: a LEITURA title, a line with
                // SIMPLIFICADA and a plain line, so that both edits of the simplified reading
                // show.
                const int k = (field - use.firstLine) % 3;
                if (k == 0) return "LEITURA " + sample(field, 4);
                return k == 1 ? sample(field, 4) + " SIMPLIFICADA" : sample(field, 6);
            }
            case Kind::Length: break;
        }
        return "";
    }

    // Decides whether a read of the field is tried at all; a field not tried records no read and
    // leaves its slot.
    bool attempted(int field) const {
        switch (l_.reads) {
            case Reads::Present: return field <= n_;
            case Reads::ButLast: return field < n_;
            default: return true;
        }
    }

    static void put(std::vector<unsigned char>* b, size_t at, const std::string& bytesToPut) {
        std::copy(bytesToPut.begin(), bytesToPut.end(), b->begin() + static_cast<long>(at));
    }

    // Lines and Length slots are handled apart; every other slot stores each of its count fields
    // at i times the width from its start.
    void storeSlot(const Slot& s, size_t at, std::vector<unsigned char>* b) {
        if (s.kind == Kind::Lines || s.kind == Kind::LinesButLast) return storeLines(s, at, b);
        if (s.kind == Kind::Length) {
            char digits[16];
            // lastText_ is the length of the text stored last, or −1 when none was, so a length
            // with no text before it writes nothing.
            std::snprintf(digits, sizeof digits, "%03d", lastText_);
            if (lastText_ >= 0) put(b, at, std::string(digits).substr(0, s.width - 1) + std::string(1, '\0'));
            return;
        }
        if (s.field == NONE) return;
        for (int i = 0; i < s.count; ++i) {
            const int field = fieldOf(s, i);
            if (!attempted(field)) continue;
            const bool present = field <= n_;
            // A missing field records SERIAL_BAD_FIELD_INDEX, and its slot stays untouched unless
            // it is FlagOrZero.
            reads_.push_back({field, present ? 0 : SERIAL_BAD_FIELD_INDEX, s.kept});
            const size_t width = s.width == REST ? s.member.size : s.width;
            storeField(s.kind, width, present, valueOf(field), at + static_cast<size_t>(i) * width, b);
        }
    }

    void storeField(Kind kind, size_t width, bool present, const std::string& value, size_t at,
                    std::vector<unsigned char>* b) {
        // A missing FlagOrZero writes 0; every other missing kind leaves its bytes.
        if (!present) {
            if (kind == Kind::FlagOrZero) put(b, at, std::string(1, '\0'));
            return;
        }
        switch (kind) {
            case Kind::Text: {
                // Text is cut to width − 1 and closed by a zero byte, and its length becomes the
                // one a Length slot writes.
                const std::string kept = value.substr(0, std::min(value.size(), width - 1));
                lastText_ = static_cast<int>(kept.size());
                put(b, at, kept + std::string(1, '\0'));
                break;
            }
            case Kind::BytesOrFF:
                if (value.empty()) {
                    // An empty field fills the whole slot with 0xFF and no zero byte; otherwise it
                    // is stored as Bytes.
                    put(b, at, std::string(width, '\xFF'));
                    break;
                }
                put(b, at, value + std::string(1, '\0'));
                break;
            case Kind::Bytes: put(b, at, value + std::string(1, '\0')); break;
            case Kind::Chr: put(b, at, value.substr(0, 1)); break;
            case Kind::Flag:
            // The flag is 1 only for an upper-case S in the first byte.
            case Kind::FlagOrZero: put(b, at, std::string(1, value[0] == 'S' ? '\1' : '\0')); break;
            case Kind::Number: {
                // The digits become a 32-bit value; a 2-byte member keeps the low 16 bits, both in
                // host byte order.
                const int32_t wide = static_cast<int32_t>(std::stol(value));
                const int16_t narrow = static_cast<int16_t>(wide);
                put(b, at, width == 2 ? std::string(reinterpret_cast<const char*>(&narrow), 2)
                                      : std::string(reinterpret_cast<const char*>(&wide), 4));
                break;
            }
            default: break;
        }
    }

    // The answer's lines (the simplified reading empties the printer's own
    // title and puts its "SIMPLIFICADA" under the reading's title), cut to
    // the area.
    void storeLines(const Slot& s, size_t at, std::vector<unsigned char>* b) const {
        // The area reads no field codes, so it never sets the result.
        std::string stored;
        for (int f = s.field; f <= lastLine(s); ++f) {
            std::string line = valueOf(f);
            // The simplified reading empties any line with SIMPLIFICADA and appends the centred
            // title to any line with LEITURA; a line holding both is only emptied.
            if (l_.simplified && line.find("SIMPLIFICADA") != std::string::npos) line.clear();
            else if (l_.simplified && line.find("LEITURA") != std::string::npos) line += SIMPLIFIED_TITLE;
            stored += line + "\n";
        }
        // The joined lines are cut to width − 1 and closed by a zero byte.
        put(b, at, stored.substr(0, std::min<size_t>(stored.size(), s.width - 1)) + std::string(1, '\0'));
    }

    void storeRows(std::vector<unsigned char>* b) {
        const Rows& rows = l_.rows;
        if (rows.firstField == NONE) return;
        const int perRow = static_cast<int>(rows.columns.size());
        size_t row = 0;
        // A row starts every perRow fields from the first, while its first field is below n and
        // the block has room. With n of 10, the tax rate table fills row 0 from fields 6 to 8 and
        // row 1 from fields 9 to 11, field 11 being missing.
        for (int first = rows.firstField; first < n_ && row < rowCapacity(l_, p_); first += perRow, ++row) {
            for (size_t c = 0; c < rows.columns.size(); ++c) {
                const int field = first + static_cast<int>(c);
                const bool present = field <= n_;
                // Row fields are kept reads, so a row the answer cuts short makes the result
                // SERIAL_BAD_FIELD_INDEX.
                reads_.push_back({field, present ? 0 : SERIAL_BAD_FIELD_INDEX, true});
                storeField(Kind::Text, rows.columns[c].width, present, valueOf(field), columnAt(l_, p_, c, row), b);
            }
        }
    }

    // Held by reference, so the layout must outlive the answer, which the namespace-level layouts
    // do.
    const Layout& l_;
    int n_;
    Placement p_;
    std::map<int, Use> kinds_;
    std::vector<Read> reads_;
    int lastText_ = -1;
};

// The field count of an answer that fills every slot: two rows, three lines,
// one field more where the last is not stored as the others.
int fullFieldCount(const Layout& l) {
    // A layout with a fixed count uses only that count.
    if (l.fieldCount != 0) return l.fieldCount;
    int highest = 6;
    // ButLast needs one more field than the slots name.
    bool oneMore = l.reads == Reads::ButLast;
    for (const Slot& s : l.slots) {
        if (s.field == LAST) oneMore = true;
        else if (s.kind == Kind::Lines || s.kind == Kind::LinesButLast) {
            // Three lines fill an area: X_REPORT's lines from field 8 give 10, and MF_READING's
            // from field 6 give 8, plus one for LinesButLast.
            highest = std::max(highest, s.field + 2);
            oneMore = oneMore || s.kind == Kind::LinesButLast;
        } else if (s.field != NONE) {
            highest = std::max(highest, s.field + s.count - 1);
        }
    }
    const int perRow = static_cast<int>(l.rows.columns.size());
    // Two full rows are needed: the tax rate table, from field 6 with three columns, gives 11.
    if (l.rows.firstField != NONE) highest = std::max(highest, l.rows.firstField + 2 * perRow - 1);
    return highest + (oneMore ? 1 : 0);
}

// The answers a layout is checked with: all its fields, about half of them,
// and for rows, one whose last field starts a row and one that ends inside it.
std::set<int> fieldCounts(const Layout& l) {
    const int full = fullFieldCount(l);
    if (l.fieldCount != 0) return {full};
    // The full count and about half of it: ITEM_VALUES' 14 gives 14 and 10.
    std::set<int> counts{full, 6 + (full - 6) / 2};
    if (l.rows.firstField != NONE) {
        const int second = l.rows.firstField + static_cast<int>(l.rows.columns.size());
        // With rows, one answer's last field starts the second row and another's ends one field
        // into it.
        counts.insert({second, second + 1});
    }
    return counts;
}

// Printable bytes stay as they are and others become \xNN, for at most 48 bytes.
std::string shown(const unsigned char* p, size_t n) {
    std::string out;
    for (size_t i = 0; i < n && i < 48; ++i) {
        char hex[8];
        if (p[i] >= 0x20 && p[i] < 0x7F) out += static_cast<char>(p[i]);
        else {
            std::snprintf(hex, sizeof hex, "\\x%02X", p[i]);
            out += hex;
        }
    }
    return n > 48 ? out + "..." : out;
}

// Reports up to four runs of differing bytes, each with its first and last index, rather than one
// failure per byte.
void expectBlock(const std::vector<unsigned char>& want, const ReplyBuffer& got) {
    ASSERT_EQ(want.size(), got.size());
    int reported = 0;
    for (size_t i = 0; i < want.size() && reported < 4;) {
        if (want[i] == got.data()[i]) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < want.size() && want[end] != got.data()[end]) ++end;
        ADD_FAILURE() << "reply block bytes " << i << " to " << end - 1 << ": expected \"" << shown(&want[i], end - i)
                      << "\", got \"" << shown(got.data() + i, end - i) << '"';
        ++reported;
        i = end;
    }
}

// The layout's slots must be the reply structure's members, in block order,
// of the listed widths; a slot running to the end ends the structure.
void expectMembers(const Layout& l) {
    // Holds the table against the structure: each slot at the offset place() computes, fixed slots
    // as large as width × count, a slot to the end closing the block but for up to 3 bytes of
    // padding, and each row column at its first-row offset.
    const Placement p = place(l);
    for (size_t i = 0; i < l.slots.size(); ++i) {
        const Slot& s = l.slots[i];
        SCOPED_TRACE("slot " + std::to_string(i) + " (field " + std::to_string(s.field) + ")");
        EXPECT_EQ(s.member.offset, p.slots[i]);
        if (s.width == REST) {
            EXPECT_LE(s.member.offset + s.member.size, l.blockSize);
            EXPECT_LT(l.blockSize - (s.member.offset + s.member.size), 4u) << "a slot to the end ends the block";
        } else {
            EXPECT_EQ(s.member.size, static_cast<size_t>(s.width) * static_cast<size_t>(s.count));
        }
    }
    for (size_t c = 0; c < l.rows.columns.size(); ++c) {
        SCOPED_TRACE("row column " + std::to_string(c));
        EXPECT_EQ(l.rows.columns[c].member.offset, columnAt(l, p, c, 0));
        EXPECT_EQ(l.rows.columns[c].member.size, l.rows.columns[c].width);
    }
}

// ===========================================================================

struct Case {
    const Group* group;
    const Command* command;
};

// Lets googletest print a case as type/description.
void PrintTo(const Case& c, std::ostream* os) { *os << c.group->type << "/" << c.command->descriptions[0]; }

// Makes one case per group and entry; the non-fiscal entries appear twice, under types 2 and 4.
std::vector<Case> allCommands() {
    std::vector<Case> cases;
    for (const Group& group : GROUPS)
        for (const Command& command : group.commands) cases.push_back({&group, &command});
    return cases;
}

// Names a case by its type and first description, as in Type6_21.
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return "Type" + std::to_string(info.param.group->type) + "_" + std::to_string(info.param.command->descriptions[0]);
}

class CommandTableTest : public CommandTest, public ::testing::WithParamInterface<Case> {
protected:
    const Command& command() const { return *GetParam().command; }
    int type() const { return GetParam().group->type; }

    // One run scripts the answer to the command's code, sends the option's input, and compares the
    // result, the frames and the block.
    void checkExchange(int description, int option, const Layout* layout, int fieldCount) {
        SCOPED_TRACE(std::to_string(type()) + "/" + std::to_string(description) + " option " + std::to_string(option) +
                     " answer with " + std::to_string(fieldCount) + " fields");
        const std::vector<Extension> list = parseExtensions(command().extensions);
        // optionsToRun yields only options with an entry, so the pointer is not null here.
        const Extension& extension = *extensionFor(list, option);

        int result = 0;
        std::vector<unsigned char> want;
        // A status-only command still gets three data fields, and a 64-byte block in which only
        // the status words may change.
        std::vector<std::string> data{"x6", "x7", "x8"};  // a status-only command stores none of these
        if (layout != nullptr) {
            ScriptedAnswer scripted(*layout, fieldCount);
            data = scripted.dataFields();
            want = scripted.block(&result);
        } else {
            want.assign(64, UNTOUCHED);
            const STCOMMAND_REPLY words{PRINTER_STATUS, FISCAL_STATUS, RETURN_CODE};
            std::memcpy(want.data(), &words, sizeof words);
        }
        printer.clearLog();
        printer.script(command().code, "*", answer(data));

        TestInput input(option);
        // The block is exactly the expected size, so AddressSanitizer reports any write past the
        // reply type.
        ReplyBuffer block(want.size());
        EXPECT_EQ(run(type(), description, input.block(command().input), block.data()), result);
        EXPECT_EQ(sentFields(), expectedFrames(command(), extension));
        expectBlock(want, block);
    }

    static void expectWords(const STCOMMAND_REPLY& words) {
        EXPECT_EQ(words.usPrinterStatus, PRINTER_STATUS);
        EXPECT_EQ(words.usFiscalStatus, FISCAL_STATUS);
        EXPECT_EQ(words.usReturnCode, RETURN_CODE);
    }

    // A command line: the code and the extension from the line, the data
    // fields as written (option 0) or as hexadecimal text; the answer's
    // status words, and its data fields appended to the reply text.
    void checkLine(int description, int option) {
        SCOPED_TRACE(std::to_string(type()) + "/" + std::to_string(description) + " option " + std::to_string(option));
        // Option 0 sends the line's data fields as written; options 1 and 7 send them as the bytes
        // of their hex text.
        const bool raw = option == 0;
        const Frame frame{hexBytes("0E02"), hexBytes("0001"), raw ? "ab" : hexBytes("1B02"), raw ? "c" : hexBytes("FF")};
        printer.clearLog();
        // The answer is scripted for code 0E02 with extension 0001, the ones the line names.
        printer.script("0E02", "0001", answer({"12", "", "X"}));
        Input input(option, {raw ? "0E02|0001|ab|c" : "0E02|0001|1B02|FF"});
        if (command().input == InputForm::Line) {
            ReplyBuffer block = replyBlock<STCOMMAND_REPLY>();
            EXPECT_EQ(run(type(), description, input, block), 0);
            expectWords(block.as<STCOMMAND_REPLY>());
        } else {
            // The reply text is appended after "pre|", each data field followed by a separator, an
            // empty field as a space.
            char text[16] = "pre|";
            ReplyBuffer block = replyBlock<STREPLY_COMMAND_LINE>();
            block.as<STREPLY_COMMAND_LINE>().pszReplyText = text;
            block.as<STREPLY_COMMAND_LINE>().uiReplyTextSize = sizeof text;
            EXPECT_EQ(run(type(), description, input, block), 0);
            expectWords(block.as<STREPLY_COMMAND_LINE>().stStatus);
            EXPECT_STREQ(text, "pre|12| |X|");
        }
        EXPECT_EQ(sentFields(), std::vector<Frame>{frame});
    }

    bool isLine() const { return command().input == InputForm::Line || command().input == InputForm::LineWithReply; }
};

TEST_P(CommandTableTest, FramesAndRepliesFollowTheCommandTable) {
    for (int description : command().descriptions) {
        const CommandRow* row = pFind_Command(GetParam().group->rows, description);
        // Each listed description must be a row of the group's own table that runs the named
        // method.
        ASSERT_NE(row, nullptr) << "type " << type() << " has no description " << description;
        EXPECT_STREQ(row->pszMethod, command().method);
    }
    std::set<const Layout*> layouts;
    for (int description : command().descriptions) {
        if (isLine()) {
            // Line commands take their code from the line, so the option lists do not apply;
            // options 0, 1 and 7 cover raw and hex data.
            for (int option : {0, 1, 7}) checkLine(description, option);
            continue;
        }
        for (int option : optionsToRun(*GetParam().group, command())) {
            const Replies& replies = repliesFor(command(), option);
            // With no layouts for this option, the answer is status only.
            if (replies.empty()) checkExchange(description, option, nullptr, 0);
            for (const Layout* layout : replies) {
                layouts.insert(layout);
                for (int count : fieldCounts(*layout)) checkExchange(description, option, layout, count);
            }
        }
    }
    // Each layout used is held against its structure once, after every exchange.
    for (const Layout* layout : layouts) expectMembers(*layout);
}

INSTANTIATE_TEST_SUITE_P(CommandTables, CommandTableTest, ::testing::ValuesIn(allCommands()), caseName);

class CommandCoverageTest : public CommandTest {};

// Every description a group's own table runs is one the command tables list.
TEST_F(CommandCoverageTest, EveryRowOfTheGroupsIsListed) {
    // The reverse check: every description a group row runs must be listed in that group's command
    // list.
    for (const Group& group : GROUPS)
        for (const CommandRow& row : group.rows.tRows)
            for (int description : row.aiDescriptions) {
                // Zero entries of aiDescriptions are skipped.
                if (description == 0) continue;
                EXPECT_NE(findCommand(group, description), nullptr)
                    << row.pszMethod << " runs " << group.type << "/" << description << ", which no table lists";
            }
}

// A description the tables do not list sends nothing and returns the group's
// answer: 1 for types 9 and 13, 0 for the others.
TEST_F(CommandCoverageTest, UnlistedDescriptionsSendNothingAndReturnTheGroupsAnswer) {
    // For descriptions −1 to 45 that no entry lists, nothing may be sent and the block must stay
    // untouched.
    for (const Group& group : GROUPS) {
        for (int description = -1; description <= 45; ++description) {
            if (findCommand(group, description) != nullptr) continue;
            SCOPED_TRACE(std::to_string(group.type) + "/" + std::to_string(description));
            Input input(1, {"a", "b"});
            ReplyBuffer block = replyBlock<STREPLY_TEXT>();
            EXPECT_EQ(run(group.type, description, input, block), group.unknownResult);
            EXPECT_TRUE(untouched(block, 0, block.size()));
        }
    }
    // The log is never cleared in this test, so a single frame from any group fails it.
    EXPECT_TRUE(printer.frames().empty());
}

}  // namespace
