// The table of the slip station's commands (type 10).
#include "link/Slip.h"

#include "link/PrinterCommands.h"

namespace {

using namespace slot;
using namespace zavrocmd;

// A reply field longer than its slot is cut to the slot.
constexpr ReplySlot MICR_LINE_SLOTS[] = {text(6, REPLY_SLOT(STREPLY_MICR_LINE, szLine))};
// Field 6 goes as text into szLine, which has ZAVRO_MICR_WIDTH characters plus the zero byte. A
// longer line is cut there.
constexpr ReplyLayout REPLY_MICR_LINE = {ReplyReads::WhenDataFields, sizeof(STREPLY_MICR_LINE), MICR_LINE_SLOTS};

// Fields 6 and 7 go into buffers of 21 chars each: up to 20 characters and the zero byte that ends
// them.
constexpr ReplySlot CHECK_CURRENCY_SLOTS[] = {
    text(6, REPLY_SLOT(STREPLY_CHECK_CURRENCY, szField6)),
    text(7, REPLY_SLOT(STREPLY_CHECK_CURRENCY, szField7)),
};
// Only iSlip_Get_Check_Currency reads its reply through this layout.
constexpr ReplyLayout REPLY_CHECK_CURRENCY = {ReplyReads::WhenDataFields, sizeof(STREPLY_CHECK_CURRENCY),
                                              CHECK_CURRENCY_SLOTS};

// The reprint of the last authentication (option 1) sends two empty fields.
constexpr OptionChoice AUTHENTICATION_OPTIONS[] = {{1, "0001", "--"}, {ANY_OPTION, "0000"}};

// Seventeen rows. Only iSlip_Read_MICR and iSlip_Get_Check_Currency carry a reply layout, and only
// iSlip_Cancel_Wait goes out without input. iSlip_Authentication chooses its extension by option:
// option 1 sends "0001" with two empty fields, and any other option sends "0000".
constexpr CommandRow SLIP_COMMANDS[] = {
    {{SLIP_AUTHENTICATION.iDescription}, "iSlip_Authentication", SLIP_AUTHENTICATION.pszCode,
     AUTHENTICATION_OPTIONS, "01", nullptr},
    // The first text is not sent: the cheque's fields are texts 2 to 8.
    {{SLIP_PRINT_CHECK.iDescription}, "iSlip_Print_Check", SLIP_PRINT_CHECK.pszCode, EXTENSION_ALWAYS_0000,
     "1234567", nullptr},
    {{SLIP_AUTHENTICATION_BITMAP.iDescription}, "iSlip_Set_Authentication_Bitmap",
     SLIP_AUTHENTICATION_BITMAP.pszCode, EXTENSION_0001_FOR_1, "01", nullptr},
    {{SLIP_CHECK_CURRENCY_SET.iDescription}, "iSlip_Set_Check_Currency", SLIP_CHECK_CURRENCY_SET.pszCode,
     EXTENSION_ALWAYS_0000, "01", nullptr},
    {{SLIP_MICR_START.iDescription}, "iSlip_Get_MICR", SLIP_MICR_START.pszCode, EXTENSION_ALWAYS_0000, "012",
     nullptr},
    {{SLIP_MICR_READ.iDescription}, "iSlip_Read_MICR", SLIP_MICR_READ.pszCode, EXTENSION_ALWAYS_0000, "",
     &REPLY_MICR_LINE},
    {{SLIP_MICR_EMPTY.iDescription}, "iSlip_Empty_MICR", SLIP_MICR_EMPTY.pszCode, EXTENSION_ALWAYS_0000, "",
     nullptr},
    {{SLIP_MICR_EJECT.iDescription}, "iSlip_Eject_MICR", SLIP_MICR_EJECT.pszCode, EXTENSION_ALWAYS_0000, "",
     nullptr},
    {{SLIP_CHECK_LAYOUT_1.iDescription}, "iSlip_Check_Config_01", SLIP_CHECK_LAYOUT_1.pszCode,
     EXTENSION_ALWAYS_0000, "0123456", nullptr},
    {{SLIP_CHECK_LAYOUT_2.iDescription}, "iSlip_Check_Config_02", SLIP_CHECK_LAYOUT_2.pszCode,
     EXTENSION_0001_FOR_1, "0123456789", nullptr},
    // The first text is not sent: the line is text 2.
    {{SLIP_PRINT_TEXT_LINE.iDescription}, "iSlip_Print_Text_Line", SLIP_PRINT_TEXT_LINE.pszCode,
     SLIP_TEXT_LINE_EXTENSIONS, "1", nullptr},
    {{SLIP_EJECT.iDescription}, "iSlip_Eject_Paper", SLIP_EJECT.pszCode, EXTENSION_0000_FOR_0, "", nullptr},
    {{SLIP_PREPARE.iDescription}, "iSlip_Prepare_Paper", SLIP_PREPARE.pszCode, EXTENSION_ALWAYS_0000, "", nullptr},
    {{SLIP_CANCEL.iDescription}, "iSlip_Cancel_Check", SLIP_CANCEL.pszCode, EXTENSION_ALWAYS_0000, "", nullptr},
    row::withoutInput({{SLIP_CANCEL_WAIT.iDescription}, "iSlip_Cancel_Wait", SLIP_CANCEL_WAIT.pszCode,
                       EXTENSION_ALWAYS_0000, "", nullptr}),
    {{SLIP_SELECT_STATION.iDescription}, "iSlip_Check_Print_Station", SLIP_SELECT_STATION.pszCode,
     EXTENSION_0000_FOR_0, "01", nullptr},
    {{SLIP_CHECK_CURRENCY_GET.iDescription}, "iSlip_Get_Check_Currency", SLIP_CHECK_CURRENCY_GET.pszCode,
     EXTENSION_ALWAYS_0000, "", &REPLY_CHECK_CURRENCY},
};

// The whole slip table, in the order listed above.
constexpr CommandTable SLIP = {SLIP_COMMANDS, 0};

}  // namespace

// CSlip is the command group behind type 10, built on the SLIP table alone.
CSlip::CSlip() : CCommandGroup(SLIP) {}
