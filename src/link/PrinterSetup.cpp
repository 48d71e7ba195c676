// The table of the printer's settings (type 7). The commands that carry a
// password or a key show their data fields masked in the frame log.
#include "link/PrinterSetup.h"

#include "link/PrinterCommands.h"

namespace {

using namespace slot;
using namespace zavrocmd;

using DSKey = STREPLY_DS_KEY_SETUP;
// The 7/22 reply's fields 6 to 9 each go by text into their own member of STREPLY_DS_KEY_SETUP;
// field 10, the last, goes by rest into szField10, the member sized REPLY_TEXT_SIZE.
constexpr ReplySlot DS_KEY_SLOTS[] = {
    text(6, REPLY_SLOT(DSKey, szField6)), text(7, REPLY_SLOT(DSKey, szField7)),
    text(8, REPLY_SLOT(DSKey, szField8)), text(9, REPLY_SLOT(DSKey, szField9)),
    rest(10, REPLY_SLOT(DSKey, szField10)),
};
// This layout is read only when the reply carries data fields (ReplyReads::WhenDataFields), and
// its block size is the whole struct, status header included. The signature-key row below is its
// only user in this table.
constexpr ReplyLayout REPLY_DS_KEY_SETUP = {ReplyReads::WhenDataFields, sizeof(DSKey), DS_KEY_SLOTS};

using Confirmation = STREPLY_CONFIRM_FISCALIZE;
// This follows the same pattern for the 7/25 reply, which is one field longer: fields 6 to 10 go
// by text, and field 11 goes by rest into the REPLY_TEXT_SIZE member.
constexpr ReplySlot CONFIRMATION_SLOTS[] = {
    text(6, REPLY_SLOT(Confirmation, szField6)),   text(7, REPLY_SLOT(Confirmation, szField7)),
    text(8, REPLY_SLOT(Confirmation, szField8)),   text(9, REPLY_SLOT(Confirmation, szField9)),
    text(10, REPLY_SLOT(Confirmation, szField10)), rest(11, REPLY_SLOT(Confirmation, szField11)),
};
// Only the confirm-fiscalize row uses this layout; its digit string is empty, yet it still reads
// these six fields back when the reply has data fields.
constexpr ReplyLayout REPLY_CONFIRM_FISCALIZE = {ReplyReads::WhenDataFields, sizeof(Confirmation),
                                                 CONFIRMATION_SLOTS};

// This is shorthand for the layout that keeps field 6 of the reply as text. The add rows for tax
// rates, managerial reports and non-fiscal totalizers read their answer through it; the
// add-payment row reads none.
constexpr const ReplyLayout* TEXT = &REPLY_TEXT_OF_FIELD_6;

// Each row gives the description number, the command's name string, its wire code, the extension
// constant, a string of digits and the reply layout (nullptr for none). The round-trunc row's
// comment ties its "1" to sending only the second text, so the digits name the caller's texts,
// counted from 0, that go out: "012345" for fiscalize sends six, and "" sends none. The rows
// wrapped in row::masked are the ones that carry a password or a key, whose data fields the frame
// log masks.
constexpr CommandRow PRINTER_SETUP_COMMANDS[] = {
    {{SETUP_ADD_VAT.iDescription}, "iPrinter_Setup_Add_VAT", SETUP_ADD_VAT.pszCode, EXTENSION_0001_FOR_2, "0", TEXT},
    row::lowBitOption({{SETUP_ADD_PAYMENT.iDescription}, "iPrinter_Setup_Add_Payment", SETUP_ADD_PAYMENT.pszCode,
                       EXTENSION_0001_FOR_1, "01", nullptr}),
    {{SETUP_ADD_MANAGER_REPORT.iDescription}, "iPrinter_Setup_Add_Manager_Report", SETUP_ADD_MANAGER_REPORT.pszCode,
     EXTENSION_ALWAYS_0000, "0", TEXT},
    {{SETUP_ADD_NONFISCAL_TOTALIZER.iDescription}, "iPrinter_Setup_Add_NonFiscal_Totalizer",
     SETUP_ADD_NONFISCAL_TOTALIZER.pszCode, NONFISCAL_TOTALIZER_EXTENSIONS, "0", TEXT},
    {{SETUP_CLOCK.iDescription}, "iPrinter_Setup_Clock_Adjust", SETUP_CLOCK.pszCode, EXTENSION_0000_FOR_0, "01",
     nullptr},
    {{SETUP_CURRENCY_SYMBOL.iDescription}, "iPrinter_Setup_Set_Currency_Symbol", SETUP_CURRENCY_SYMBOL.pszCode,
     EXTENSION_ALWAYS_0000, "0", nullptr},
    {{SETUP_SUMMER_TIME_STATE.iDescription}, "iPrinter_Setup_Get_Summer_Time_State",
     SETUP_SUMMER_TIME_STATE.pszCode, EXTENSION_ALWAYS_0000, "", &REPLY_FLAG_OF_FIELD_6},
    {{SETUP_SUMMER_TIME.iDescription}, "iPrinter_Setup_Set_Summer_Time", SETUP_SUMMER_TIME.pszCode,
     EXTENSION_ALWAYS_0000, "", nullptr},
    {{SETUP_LINES_BETWEEN_TICKETS.iDescription}, "iPrinter_Setup_Lines_Between_Tickets",
     SETUP_LINES_BETWEEN_TICKETS.pszCode, EXTENSION_ALWAYS_0000, "0", nullptr},
    {{SETUP_SPACES_BETWEEN_LINES.iDescription}, "iPrinter_Setup_Spaces_Between_Lines",
     SETUP_SPACES_BETWEEN_LINES.pszCode, EXTENSION_0000_FOR_0, "0", nullptr},
    row::masked({{SETUP_FISCALIZE.iDescription}, "iPrinter_Setup_Fiscalize", SETUP_FISCALIZE.pszCode,
                 EXTENSION_ALWAYS_0000, "012345", nullptr}),
    {{SETUP_USER_DATA.iDescription}, "iPrinter_Setup_User_Data", SETUP_USER_DATA.pszCode, EXTENSION_ALWAYS_0000,
     "0123456", nullptr},
    row::input(InputKind::Bitmap, {{SETUP_SEND_BITMAP.iDescription}, "iPrinter_Setup_Send_Bitmap",
                                   SETUP_SEND_BITMAP.pszCode, EXTENSION_ALWAYS_0000, "", nullptr}),
    {{SETUP_ERASE_VAT.iDescription}, "iPrinter_Setup_Erase_Vat", SETUP_ERASE_VAT.pszCode, EXTENSION_ALWAYS_0000,
     "0", nullptr},
    {{SETUP_ERASE_MANAGER_REPORT.iDescription}, "iPrinter_Setup_Erase_Manager_Report",
     SETUP_ERASE_MANAGER_REPORT.pszCode, EXTENSION_ALWAYS_0000, "0", nullptr},
    {{SETUP_ERASE_PAYMENT.iDescription}, "iPrinter_Setup_Erase_Payment", SETUP_ERASE_PAYMENT.pszCode,
     EXTENSION_ALWAYS_0000, "0", nullptr},
    {{SETUP_ERASE_NONFISCAL_TOTALIZER.iDescription}, "iPrinter_Setup_Erase_NonFiscal_Totalizer",
     SETUP_ERASE_NONFISCAL_TOTALIZER.pszCode, EXTENSION_ALWAYS_0000, "0", nullptr},
    {{SETUP_ISS_DISCOUNT.iDescription}, "iPrinter_Setup_Config_ISS_Discount", SETUP_ISS_DISCOUNT.pszCode,
     EXTENSION_0001_FOR_1, "", nullptr},
    {{SETUP_PAPER_CUT.iDescription}, "iPrinter_Setup_Paper_Cut", SETUP_PAPER_CUT.pszCode, EXTENSION_0000_FOR_0, "",
     nullptr},
    {{SETUP_PORT_SPEED.iDescription}, "iPrinter_Setup_Port_Speed", SETUP_PORT_SPEED.pszCode, PORT_SPEED_EXTENSIONS,
     "", nullptr},
    {{SETUP_PRINT_BITMAP.iDescription}, "iPrinter_Setup_Print_Bitmap", SETUP_PRINT_BITMAP.pszCode,
     PRINT_BITMAP_EXTENSIONS, "", nullptr},
    row::masked(row::hexTexts({{SETUP_DS_KEY.iDescription}, "iPrinter_Setup_Set_DS_Key", SETUP_DS_KEY.pszCode,
                               EXTENSION_ALWAYS_0000, "0", &REPLY_DS_KEY_SETUP})),
    row::masked({{SETUP_ENABLE_DS_KEY.iDescription}, "iPrinter_Setup_Enable_DS_Key", SETUP_ENABLE_DS_KEY.pszCode,
                 EXTENSION_ALWAYS_0000, "0", nullptr}),
    {{SETUP_NEW_MFD.iDescription}, "iPrinter_Setup_Set_New_MFD", SETUP_NEW_MFD.pszCode, EXTENSION_ALWAYS_0000, "",
     nullptr},
    {{SETUP_CONFIRM_FISCALIZE.iDescription}, "iPrinter_Setup_Confirm_Fiscalize", SETUP_CONFIRM_FISCALIZE.pszCode,
     EXTENSION_ALWAYS_0000, "", &REPLY_CONFIRM_FISCALIZE},
    row::masked({{SETUP_ENABLE_FISCALIZE.iDescription}, "iPrinter_Setup_Enable_Fiscalize",
                 SETUP_ENABLE_FISCALIZE.pszCode, EXTENSION_ALWAYS_0000, "0", nullptr}),
    {{SETUP_IM.iDescription}, "iPrinter_Setup_Config_IM", SETUP_IM.pszCode, EXTENSION_ALWAYS_0000, "0", nullptr},
    {{SETUP_DECIMAL_PLACES.iDescription}, "iPrinter_Setup_Config_Decimal_Places", SETUP_DECIMAL_PLACES.pszCode,
     EXTENSION_ALWAYS_0000, "01", nullptr},
    // The first text chooses the option (the caller's business); only the second is sent.
    {{SETUP_ROUND_TRUNC_MANUFACTURE.iDescription}, "iPrinter_Setup_Config_Round_Trunc_Manufact",
     SETUP_ROUND_TRUNC_MANUFACTURE.pszCode, EXTENSION_0000_FOR_0, "1", nullptr},
};

// The second member is what an unknown description gives: 0 here, whereas the test table sets 1.
constexpr CommandTable PRINTER_SETUP = {PRINTER_SETUP_COMMANDS, 0};

}  // namespace

// The group is built over this one table, so every type-7 command the object can send is one of
// the rows above.
CPrinterSetup::CPrinterSetup() : CCommandGroup(PRINTER_SETUP) {}
