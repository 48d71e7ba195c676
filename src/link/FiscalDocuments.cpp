// The table of the fiscal coupon's commands (type 1).
#include "link/FiscalDocuments.h"

#include "link/PrinterCommands.h"

namespace {

using namespace slot;
using namespace zavrocmd;

// Close coupon.
constexpr ReplySlot CLOSE_TICKET_SLOTS[] = {
    text(6, REPLY_SLOT(STREPLY_CLOSE_TICKET, szField6)),
    text(7, REPLY_SLOT(STREPLY_CLOSE_TICKET, szField7)),
    rest(8, REPLY_SLOT(STREPLY_CLOSE_TICKET, szField8)),
};
// Read only when field 6 exists, and a missing field 7 or 8 then gives 11. Fields 6 and 7 are cut
// to their slots. Field 8 goes through rest, so a longer text fails the read with 9.
constexpr ReplyLayout REPLY_CLOSE_TICKET = {ReplyReads::WhenDataFields, sizeof(STREPLY_CLOSE_TICKET),
                                            CLOSE_TICKET_SLOTS};

// Payment information: read in field order, stored with the even fields 10 to
// 18 together and the odd fields 11 to 17 together.
using PaymentInfo = STREPLY_PAYMENT_INFORMATION;
// REPLY_SLOTS puts fields 6 onward into consecutive elements of aszFields6To9, one field per
// element. The later fields alternate between the two arrays by parity. For example, field 13
// lands in aszOddFields11To17[1] and field 14 in aszEvenFields10To18[2].
constexpr ReplySlot PAYMENT_INFORMATION_SLOTS[] = {
    text(6, REPLY_SLOTS(PaymentInfo, aszFields6To9)),
    text(10, REPLY_SLOT(PaymentInfo, aszEvenFields10To18[0])),
    text(11, REPLY_SLOT(PaymentInfo, aszOddFields11To17[0])),
    text(12, REPLY_SLOT(PaymentInfo, aszEvenFields10To18[1])),
    text(13, REPLY_SLOT(PaymentInfo, aszOddFields11To17[1])),
    text(14, REPLY_SLOT(PaymentInfo, aszEvenFields10To18[2])),
    text(15, REPLY_SLOT(PaymentInfo, aszOddFields11To17[2])),
    text(16, REPLY_SLOT(PaymentInfo, aszEvenFields10To18[3])),
    text(17, REPLY_SLOT(PaymentInfo, aszOddFields11To17[3])),
    text(18, REPLY_SLOT(PaymentInfo, aszEvenFields10To18[4])),
    rest(19, REPLY_SLOT(PaymentInfo, szField19)),
};
// With WhenDataFields, a reply that has field 6 must carry every listed field through 19, or the
// read gives 11. Field 19 is the only one not cut, so an overlong field 19 fails with 9.
constexpr ReplyLayout REPLY_PAYMENT_INFORMATION = {ReplyReads::WhenDataFields, sizeof(PaymentInfo),
                                                   PAYMENT_INFORMATION_SLOTS};

// Coupon information: only the fields the answer has.
using TicketInfo = STREPLY_TICKET_INFORMATION;
// Fields 6 to 15 are cut to their fixed slots. Field 16 goes into a slot that runs to the block's
// end, so a longer text fails with 9 instead of being cut.
constexpr ReplySlot TICKET_INFORMATION_SLOTS[] = {
    text(6, REPLY_SLOT(TicketInfo, szField6)),   text(7, REPLY_SLOT(TicketInfo, szField7)),
    text(8, REPLY_SLOT(TicketInfo, szField8)),   text(9, REPLY_SLOT(TicketInfo, szField9)),
    text(10, REPLY_SLOT(TicketInfo, szField10)), text(11, REPLY_SLOT(TicketInfo, szField11)),
    text(12, REPLY_SLOT(TicketInfo, szField12)), text(13, REPLY_SLOT(TicketInfo, szField13)),
    text(14, REPLY_SLOT(TicketInfo, szField14)), text(15, REPLY_SLOT(TicketInfo, szField15)),
    rest(16, REPLY_SLOT(TicketInfo, szField16)),
};
// PresentFields reads, once field 6 exists, only the listed fields the reply has, without giving
// 11 for the rest. A reply with fields 1 to 9 fills szField6 to szField9. The block is not
// cleared, so the later slots keep what they held.
constexpr ReplyLayout REPLY_TICKET_INFORMATION = {ReplyReads::PresentFields, sizeof(TicketInfo),
                                                  TICKET_INFORMATION_SLOTS};

// A row listing several descriptions runs the same code for each. The option then picks the
// extension from the row's list. A plan's digits give the wire order: "10" puts the second input
// text in the first field and the first text after it. The sales-message row takes message lines
// as its input instead of texts.
constexpr CommandRow FISCAL_DOCUMENT_COMMANDS[] = {
    {{TICKET_OPEN.iDescription}, "iFiscal_Ticket_Open_Ticket", TICKET_OPEN.pszCode, EXTENSION_ALWAYS_0000, "01",
     nullptr},
    {{TICKET_SELL_ITEM.iDescription}, "iFiscal_Ticket_Sell_Item", TICKET_SELL_ITEM.pszCode, EXTENSION_0001_FOR_2,
     "012345", &REPLY_TEXT_OF_FIELD_6},
    {{TICKET_SELL_ITEM_AD.iDescription}, "iFiscal_Ticket_Sell_ItemAD", TICKET_SELL_ITEM_AD.pszCode,
     EXTENSION_0001_FOR_2, "0123456789", &REPLY_TEXT_OF_FIELD_6},
    {{TICKET_PAYMENT.iDescription}, "iFiscal_Ticket_Payment", TICKET_PAYMENT.pszCode, EXTENSION_0001_FOR_2, "0123",
     nullptr},
    {{TICKET_CLOSE.iDescription}, "iFiscal_Ticket_Close_Ticket", TICKET_CLOSE.pszCode, TICKET_CLOSE_EXTENSIONS, "",
     &REPLY_CLOSE_TICKET},
    {{TICKET_LAST_ITEM_ADJUSTMENT.iDescription, TICKET_SUBTOTAL_ADJUSTMENT.iDescription},
     "iFiscal_Ticket_Discount_Increase_Process", TICKET_LAST_ITEM_ADJUSTMENT.pszCode, SUBTOTAL_ADJUSTMENT_EXTENSIONS,
     "0", &REPLY_TEXT_OF_FIELD_6},
    {{TICKET_ITEM_ADJUSTMENT.iDescription}, "iFiscal_Ticket_Distant_Discount_Increase_Process",
     TICKET_ITEM_ADJUSTMENT.pszCode, ITEM_ADJUSTMENT_EXTENSIONS, "10", &REPLY_TEXT_OF_FIELD_6},
    {{TICKET_VOID_7.iDescription, TICKET_VOID_8.iDescription, TICKET_VOID_9.iDescription, TICKET_VOID.iDescription,
      TICKET_VOID_14.iDescription},
     "iFiscal_Ticket_Void_Process", TICKET_VOID.pszCode, VOID_EXTENSIONS, "0", &REPLY_NUMBER_OF_FIELD_6},
    {{TICKET_PAYMENT_INFORMATION.iDescription}, "iFiscal_Ticket_Payment_Information",
     TICKET_PAYMENT_INFORMATION.pszCode, TICKET_PAYMENT_INFORMATION_EXTENSIONS, "", &REPLY_PAYMENT_INFORMATION},
    {{TICKET_SUBTOTAL.iDescription}, "iFiscal_Ticket_Subtotal", TICKET_SUBTOTAL.pszCode, EXTENSION_ALWAYS_0000, "",
     &REPLY_TEXT_OF_FIELD_6},
    {{TICKET_CUSTOMER_DATA.iDescription}, "iFiscal_Ticket_Print_Customer_Data", TICKET_CUSTOMER_DATA.pszCode,
     TICKET_CUSTOMER_DATA_EXTENSIONS, "0123", nullptr},
    {{CASH_DRAWER_OPEN.iDescription}, "iFiscal_Ticket_Open_Cash_Drawer", CASH_DRAWER_OPEN.pszCode,
     EXTENSION_0000_FOR_1, "", nullptr},
    {{TICKET_SALE_MESSAGE.iDescription}, "iFiscal_Ticket_Send_Sales_Message", TICKET_SALE_MESSAGE.pszCode,
     EXTENSION_ALWAYS_0000, "", nullptr, InputKind::SalesMessageLines},
    {{TICKET_PARTIAL_VOID_ITEM.iDescription}, "iFiscal_Ticket_Partial_Void_Item", TICKET_PARTIAL_VOID_ITEM.pszCode,
     EXTENSION_ALWAYS_0000, "01", nullptr},
    {{CASH_DRAWER_STATE.iDescription}, "iFiscal_Ticket_Get_Cash_Drawer_State", CASH_DRAWER_STATE.pszCode,
     EXTENSION_ALWAYS_0000, "", &REPLY_FLAG_OF_FIELD_6},
    {{TICKET_INFORMATION.iDescription}, "iFiscal_Ticket_Get_Ticket_Information", TICKET_INFORMATION.pszCode,
     EXTENSION_ALWAYS_0000, "", &REPLY_TICKET_INFORMATION},
    {{TICKET_APPLICATION_MESSAGES.iDescription}, "iFiscal_Ticket_Send_Application_Messages",
     TICKET_APPLICATION_MESSAGES.pszCode, EXTENSION_ALWAYS_0000, "01", nullptr},
};

// A description that no row lists makes a run return 0 with nothing sent.
constexpr CommandTable FISCAL_DOCUMENTS = {FISCAL_DOCUMENT_COMMANDS, 0};

}  // namespace

CFiscalDocuments::CFiscalDocuments() : CCommandGroup(FISCAL_DOCUMENTS) {}
