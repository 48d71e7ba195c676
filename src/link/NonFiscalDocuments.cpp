#include "link/NonFiscalDocuments.h"

namespace {

using namespace slot;

constexpr ReplySlot NONFISCAL_PAYMENT_SLOTS[] = {
    text(6, REPLY_SLOT(STREPLY_NONFISCAL_PAYMENT, szField6)),
    rest(7, REPLY_SLOT(STREPLY_NONFISCAL_PAYMENT, szField7)),
};
constexpr ReplyLayout REPLY_NONFISCAL_PAYMENT = {ReplyReads::WhenDataFields, sizeof(STREPLY_NONFISCAL_PAYMENT),
                                                 NONFISCAL_PAYMENT_SLOTS};

// Document information: only the fields the answer has.
using DocumentInfo = STREPLY_NONFISCAL_INFORMATION;
constexpr ReplySlot NONFISCAL_INFORMATION_SLOTS[] = {
    text(6, REPLY_SLOT(DocumentInfo, szField6)),   text(7, REPLY_SLOT(DocumentInfo, szField7)),
    text(8, REPLY_SLOT(DocumentInfo, szField8)),   text(9, REPLY_SLOT(DocumentInfo, szField9)),
    text(10, REPLY_SLOT(DocumentInfo, szField10)), text(11, REPLY_SLOT(DocumentInfo, szField11)),
    text(12, REPLY_SLOT(DocumentInfo, szField12)), text(13, REPLY_SLOT(DocumentInfo, szField13)),
    rest(14, REPLY_SLOT(DocumentInfo, szField14)),
};
constexpr ReplyLayout REPLY_NONFISCAL_INFORMATION = {ReplyReads::PresentFields, sizeof(DocumentInfo),
                                                     NONFISCAL_INFORMATION_SLOTS};

constexpr OptionChoice EXTENSION_OPEN_DOCUMENT[] = {
    {0, "0000"}, {1, "0001"}, {2, "0002"}, {3, "0003"}, {4, "0004"}, {ANY_OPTION, nullptr}};
constexpr OptionChoice EXTENSION_CLOSE_DOCUMENT[] = {{1, "0000"}, {ANY_OPTION, "0001"}};
constexpr OptionChoice EXTENSION_CREDIT_DEBIT_SLIP[] = {
    {0, "0000"}, {1, "0001"}, {2, "0002"}, {3, "0004"}, {4, "0008"}, {5, "0010"},
    {6, "0011"}, {7, "0012"}, {8, "0014"}, {9, "0018"}, {ANY_OPTION, "0000"}};

constexpr CommandRow NONFISCAL_DOCUMENT_COMMANDS[] = {
    {{1}, "iNonFiscal_Open_Ticket", "0E01", EXTENSION_OPEN_DOCUMENT, "0", nullptr},
    // A second line, when given, goes out as a second command of its own.
    {{2}, "iNonFiscal_Print_Line", "0E02", EXTENSION_ALWAYS_0000, "0", nullptr, InputKind::Texts, false, "1"},
    {{3}, "iNonFiscal_Close_Ticket", "0E06", EXTENSION_CLOSE_DOCUMENT, "", nullptr},
    {{4}, "iNonFiscal_Sell_Item", "0E15", EXTENSION_ALWAYS_0000, "01", nullptr},
    {{5}, "iNonFiscal_Payment", "0E1A", EXTENSION_0001_FOR_2, "0123", &REPLY_NONFISCAL_PAYMENT},
    {{6, 7}, "iNonFiscal_Discount_Increase_Process", "0E16", EXTENSION_SUBTOTAL_ADJUSTMENT, "0",
     &REPLY_TEXT_OF_FIELD_6},
    {{8}, "iNonFiscal_Void_Process", "0E18", EXTENSION_VOID, "0", nullptr},
    {{9}, "iNonFiscal_Void_Media_Type", "0E10", EXTENSION_0001_FOR_2, "012", nullptr},
    {{10}, "iNonFiscal_Open_Credit_Debit_Ticket", "0E30", EXTENSION_CREDIT_DEBIT_SLIP, "0123", nullptr},
    {{11}, "iNonFiscal_Print_BarCode", "0E02", EXTENSION_ALWAYS_0000, "", nullptr, InputKind::BarCodeData},
    {{17}, "iNonFiscal_Ticket_Subtotal", "0E03", EXTENSION_ALWAYS_0000, "", &REPLY_TEXT_OF_FIELD_6},
    {{18}, "iNonFiscal_Print_15Lines", "0E32", EXTENSION_ALWAYS_0000, "0123456789ABCDE", nullptr},
    {{19}, "iNonFiscal_Ticket_Get_Ticket_Information", "0E0B", EXTENSION_ALWAYS_0000, "",
     &REPLY_NONFISCAL_INFORMATION},
    {{20}, "iNonFiscal_Distant_Discount_Increase_Process", "0E17", EXTENSION_ITEM_ADJUSTMENT, "10",
     &REPLY_TEXT_OF_FIELD_6},
};

constexpr CommandTable NONFISCAL_DOCUMENTS = {NONFISCAL_DOCUMENT_COMMANDS, 0};

}  // namespace

CNonFiscalDocuments::CNonFiscalDocuments() : CCommandGroup(NONFISCAL_DOCUMENTS) {}
