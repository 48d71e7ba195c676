#include "link/FiscalDocuments.h"

namespace {

using namespace slot;

// Close coupon.
constexpr ReplySlot CLOSE_TICKET_SLOTS[] = {
    text(6, REPLY_SLOT(STREPLY_CLOSE_TICKET, szField6)),
    text(7, REPLY_SLOT(STREPLY_CLOSE_TICKET, szField7)),
    rest(8, REPLY_SLOT(STREPLY_CLOSE_TICKET, szField8)),
};
constexpr ReplyLayout REPLY_CLOSE_TICKET = {ReplyReads::WhenDataFields, sizeof(STREPLY_CLOSE_TICKET),
                                            CLOSE_TICKET_SLOTS};

// Payment information: read in field order, stored with the even fields 10 to
// 18 together and the odd fields 11 to 17 together.
using PaymentInfo = STREPLY_PAYMENT_INFORMATION;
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
constexpr ReplyLayout REPLY_PAYMENT_INFORMATION = {ReplyReads::WhenDataFields, sizeof(PaymentInfo),
                                                   PAYMENT_INFORMATION_SLOTS};

// Coupon information: only the fields the answer has.
using TicketInfo = STREPLY_TICKET_INFORMATION;
constexpr ReplySlot TICKET_INFORMATION_SLOTS[] = {
    text(6, REPLY_SLOT(TicketInfo, szField6)),   text(7, REPLY_SLOT(TicketInfo, szField7)),
    text(8, REPLY_SLOT(TicketInfo, szField8)),   text(9, REPLY_SLOT(TicketInfo, szField9)),
    text(10, REPLY_SLOT(TicketInfo, szField10)), text(11, REPLY_SLOT(TicketInfo, szField11)),
    text(12, REPLY_SLOT(TicketInfo, szField12)), text(13, REPLY_SLOT(TicketInfo, szField13)),
    text(14, REPLY_SLOT(TicketInfo, szField14)), text(15, REPLY_SLOT(TicketInfo, szField15)),
    rest(16, REPLY_SLOT(TicketInfo, szField16)),
};
constexpr ReplyLayout REPLY_TICKET_INFORMATION = {ReplyReads::PresentFields, sizeof(TicketInfo),
                                                  TICKET_INFORMATION_SLOTS};

constexpr OptionChoice EXTENSION_CLOSE_TICKET[] = {
    {0, "0000"}, {4, "0004"}, {5, "0005"}, {12, "000C"}, {13, "000D"}, {ANY_OPTION, "0001"}};
constexpr OptionChoice EXTENSION_PAYMENT_INFORMATION[] = {{2, "0000"}, {ANY_OPTION, "0002"}};
constexpr OptionChoice EXTENSION_CUSTOMER_DATA[] = {{1, "0000"}, {2, "0001"}, {3, "0002"}, {ANY_OPTION, nullptr}};
constexpr OptionChoice EXTENSION_OPEN_CASH_DRAWER[] = {{1, "0000"}, {ANY_OPTION, "0001"}};

constexpr CommandRow FISCAL_DOCUMENT_COMMANDS[] = {
    {{1}, "iFiscal_Ticket_Open_Ticket", "0A01", EXTENSION_ALWAYS_0000, "01", nullptr},
    {{2}, "iFiscal_Ticket_Sell_Item", "0A02", EXTENSION_0001_FOR_2, "012345", &REPLY_TEXT_OF_FIELD_6},
    {{22}, "iFiscal_Ticket_Sell_ItemAD", "0A12", EXTENSION_0001_FOR_2, "0123456789", &REPLY_TEXT_OF_FIELD_6},
    {{3}, "iFiscal_Ticket_Payment", "0A05", EXTENSION_0001_FOR_2, "0123", nullptr},
    {{4}, "iFiscal_Ticket_Close_Ticket", "0A06", EXTENSION_CLOSE_TICKET, "", &REPLY_CLOSE_TICKET},
    {{5, 6}, "iFiscal_Ticket_Discount_Increase_Process", "0A04", EXTENSION_SUBTOTAL_ADJUSTMENT, "0",
     &REPLY_TEXT_OF_FIELD_6},
    {{21}, "iFiscal_Ticket_Distant_Discount_Increase_Process", "0A07", EXTENSION_ITEM_ADJUSTMENT, "10",
     &REPLY_TEXT_OF_FIELD_6},
    {{7, 8, 9, 10, 14}, "iFiscal_Ticket_Void_Process", "0A18", EXTENSION_VOID, "0", &REPLY_NUMBER_OF_FIELD_6},
    {{11}, "iFiscal_Ticket_Payment_Information", "0A0C", EXTENSION_PAYMENT_INFORMATION, "",
     &REPLY_PAYMENT_INFORMATION},
    {{12}, "iFiscal_Ticket_Subtotal", "0A03", EXTENSION_ALWAYS_0000, "", &REPLY_TEXT_OF_FIELD_6},
    {{13}, "iFiscal_Ticket_Print_Customer_Data", "0A20", EXTENSION_CUSTOMER_DATA, "0123", nullptr},
    {{15}, "iFiscal_Ticket_Open_Cash_Drawer", "0707", EXTENSION_OPEN_CASH_DRAWER, "", nullptr},
    {{16}, "iFiscal_Ticket_Send_Sales_Message", "0A22", EXTENSION_ALWAYS_0000, "", nullptr,
     InputKind::SalesMessageLines},
    {{17}, "iFiscal_Ticket_Partial_Void_Item", "0A15", EXTENSION_ALWAYS_0000, "01", nullptr},
    {{18}, "iFiscal_Ticket_Get_Cash_Drawer_State", "0708", EXTENSION_ALWAYS_0000, "", &REPLY_FLAG_OF_FIELD_6},
    {{19}, "iFiscal_Ticket_Get_Ticket_Information", "0A0A", EXTENSION_ALWAYS_0000, "", &REPLY_TICKET_INFORMATION},
    {{20}, "iFiscal_Ticket_Send_Application_Messages", "0A23", EXTENSION_ALWAYS_0000, "01", nullptr},
};

constexpr CommandTable FISCAL_DOCUMENTS = {FISCAL_DOCUMENT_COMMANDS, 0};

}  // namespace

CFiscalDocuments::CFiscalDocuments() : CCommandGroup(FISCAL_DOCUMENTS) {}
