// The table of the document scanner's commands.
#include "link/Scanner.h"

#include "link/PrinterCommands.h"

namespace {

using namespace slot;
using namespace zavrocmd;

using Start = STREPLY_SCANNER_START;
// Each slot ties one reply field, from 6 to 16 in order, to its member of STREPLY_SCANNER_START.
// Fields 8 to 15 land in arrays of 2 to 4 bytes, so together they fill the 27 places the header
// checks, ending with field 16 at place 26.
constexpr ReplySlot START_SLOTS[] = {
    chr(6, REPLY_SLOT(Start, uchField6)),     chr(7, REPLY_SLOT(Start, uchField7)),
    chr(8, REPLY_SLOT(Start, auchField8)),    chr(9, REPLY_SLOT(Start, auchField9)),
    chr(10, REPLY_SLOT(Start, auchField10)),  chr(11, REPLY_SLOT(Start, auchField11)),
    chr(12, REPLY_SLOT(Start, auchField12)),  chr(13, REPLY_SLOT(Start, auchField13)),
    chr(14, REPLY_SLOT(Start, auchField14)),  chr(15, REPLY_SLOT(Start, auchField15)),
    chr(16, REPLY_SLOT(Start, uchField16)),
};
// The S/1 reply fills a whole STREPLY_SCANNER_START. Its size is given next to the slots, so the
// layout and the struct must change together.
constexpr ReplyLayout REPLY_START = {ReplyReads::WhenDataFields, sizeof(Start), START_SLOTS};

// A field longer than the data area is cut to it.
constexpr ReplySlot DATA_SLOTS[] = {
    counted(6, REPLY_SLOT(STREPLY_SCANNER_DATA, uchData)),
    chr(7, REPLY_SLOT(STREPLY_SCANNER_DATA, uchField7)),
};
// The S/2 layout, used by iScanner_Continue: the counted slot for field 6 fills uchData with the
// header's iLength beside it, and field 7 follows.
constexpr ReplyLayout REPLY_DATA = {ReplyReads::WhenDataFields, sizeof(STREPLY_SCANNER_DATA), DATA_SLOTS};

// S/5 keeps only fields 6 and 7, each in a single member.
constexpr ReplySlot PRE_SCAN_SLOTS[] = {
    chr(6, REPLY_SLOT(STREPLY_SCANNER_PRE_SCAN, uchField6)),
    chr(7, REPLY_SLOT(STREPLY_SCANNER_PRE_SCAN, uchField7)),
};
// Used only by iScanner_Pre_Scan.
constexpr ReplyLayout REPLY_PRE_SCAN = {ReplyReads::WhenDataFields, sizeof(STREPLY_SCANNER_PRE_SCAN),
                                        PRE_SCAN_SLOTS};

// One slot for the four-byte array: it starts at field 6 and covers fields 6 to 9 in turn.
constexpr ReplySlot AREA_SLOTS[] = {chr(6, REPLY_SLOTS(STREPLY_SCANNER_AREA, auchFields6To9))};
// Shared by iScanner_Get_Area and iScanner_Get_Crop, whose replies have the same
// STREPLY_SCANNER_AREA shape.
constexpr ReplyLayout REPLY_AREA = {ReplyReads::WhenDataFields, sizeof(STREPLY_SCANNER_AREA), AREA_SLOTS};

// Every row below uses this input kind.
constexpr InputKind BYTES = InputKind::Bytes;

// A command that sends no byte goes out without an input block too.
constexpr CommandRow SCANNER_COMMANDS[] = {
    {{SCANNER_START.iDescription}, "iScanner_Start", SCANNER_START.pszCode, EXTENSION_ALWAYS_0000, "0",
     &REPLY_START, BYTES},
    row::withoutInput({{SCANNER_CONTINUE.iDescription}, "iScanner_Continue", SCANNER_CONTINUE.pszCode,
                       EXTENSION_ALWAYS_0000, "", &REPLY_DATA, BYTES}),
    row::withoutInput({{SCANNER_END.iDescription}, "iScanner_End", SCANNER_END.pszCode, EXTENSION_ALWAYS_0000, "",
                       nullptr, BYTES}),
    row::withoutInput({{SCANNER_VOID.iDescription}, "iScanner_Void", SCANNER_VOID.pszCode, EXTENSION_ALWAYS_0000,
                       "", nullptr, BYTES}),
    row::withoutInput({{SCANNER_PRE_SCAN.iDescription}, "iScanner_Pre_Scan", SCANNER_PRE_SCAN.pszCode,
                       EXTENSION_ALWAYS_0000, "", &REPLY_PRE_SCAN, BYTES}),
    {{SCANNER_CONFIG_AREA.iDescription}, "iScanner_Config_Area", SCANNER_CONFIG_AREA.pszCode, EXTENSION_ALWAYS_0000,
     "0123", nullptr, BYTES},
    // One empty field after the extension.
    row::withoutInput({{SCANNER_GET_AREA.iDescription}, "iScanner_Get_Area", SCANNER_GET_AREA.pszCode,
                       EXTENSION_ALWAYS_0000, "-", &REPLY_AREA, BYTES}),
    {{SCANNER_CONFIG_CROP.iDescription}, "iScanner_Config_Crop", SCANNER_CONFIG_CROP.pszCode, EXTENSION_ALWAYS_0000,
     "01234", nullptr, BYTES},
    {{SCANNER_GET_CROP.iDescription}, "iScanner_Get_Crop", SCANNER_GET_CROP.pszCode, EXTENSION_ALWAYS_0000, "0",
     &REPLY_AREA, BYTES},
    {{SCANNER_VOID_CROP.iDescription}, "iScanner_Void_Crop", SCANNER_VOID_CROP.pszCode, EXTENSION_ALWAYS_0000, "0",
     nullptr, BYTES},
};

// The table holds all ten scanner rows in the order listed. Rows with a null layout read no reply
// fields into a struct.
constexpr CommandTable SCANNER = {SCANNER_COMMANDS, 0};

}  // namespace

// The group runs only the ten rows of SCANNER. Per the header, no selector type reaches it, so a
// caller builds and drives CScanner itself.
CScanner::CScanner() : CCommandGroup(SCANNER) {}
