// The table of the non-fiscal documents' commands (types 2 and 4).
#include "link/NonFiscalDocuments.h"

#include "link/PrinterCommands.h"

namespace {

using namespace slot;
using namespace zavrocmd;

// Field 6 goes as text into szField6; field 7 goes through rest() into szField7, the
// REPLY_TEXT_SIZE buffer.
constexpr ReplySlot NONFISCAL_PAYMENT_SLOTS[] = {
    text(6, REPLY_SLOT(STREPLY_NONFISCAL_PAYMENT, szField6)),
    rest(7, REPLY_SLOT(STREPLY_NONFISCAL_PAYMENT, szField7)),
};
// Read under ReplyReads::WhenDataFields, like the X report, and not under PresentFields as the
// information layout is.
constexpr ReplyLayout REPLY_NONFISCAL_PAYMENT = {ReplyReads::WhenDataFields, sizeof(STREPLY_NONFISCAL_PAYMENT),
                                                 NONFISCAL_PAYMENT_SLOTS};

// Document information: only the fields the answer has.
using DocumentInfo = STREPLY_NONFISCAL_INFORMATION;
// Fields 6 to 13 are plain text slots. Field 14 goes through rest() into szField14, the
// REPLY_TEXT_SIZE buffer.
constexpr ReplySlot NONFISCAL_INFORMATION_SLOTS[] = {
    text(6, REPLY_SLOT(DocumentInfo, szField6)),   text(7, REPLY_SLOT(DocumentInfo, szField7)),
    text(8, REPLY_SLOT(DocumentInfo, szField8)),   text(9, REPLY_SLOT(DocumentInfo, szField9)),
    text(10, REPLY_SLOT(DocumentInfo, szField10)), text(11, REPLY_SLOT(DocumentInfo, szField11)),
    text(12, REPLY_SLOT(DocumentInfo, szField12)), text(13, REPLY_SLOT(DocumentInfo, szField13)),
    rest(14, REPLY_SLOT(DocumentInfo, szField14)),
};
constexpr ReplyLayout REPLY_NONFISCAL_INFORMATION = {ReplyReads::PresentFields, sizeof(DocumentInfo),
                                                     NONFISCAL_INFORMATION_SLOTS};

// The close sends "0000" for option 1 and "0001" for any other. The payment and its reversal send
// "0001" for option 2 and "0000" otherwise. The discount row serves two descriptions on one code:
// options 1 to 8 give "0000" to "0007", and any other option sends no extension. On the
// credit/debit slip, option 3 sends "0004". The receipt subtotal and both adjustment rows reply
// through REPLY_TEXT_OF_FIELD_6.
constexpr CommandRow NONFISCAL_DOCUMENT_COMMANDS[] = {
    {{NONFISCAL_OPEN.iDescription}, "iNonFiscal_Open_Ticket", NONFISCAL_OPEN.pszCode, NONFISCAL_OPEN_EXTENSIONS, "0",
     nullptr},
    // A second line, when given, goes out as a second command of its own.
    {{NONFISCAL_PRINT_LINE.iDescription}, "iNonFiscal_Print_Line", NONFISCAL_PRINT_LINE.pszCode,
     EXTENSION_ALWAYS_0000, "0", nullptr, InputKind::Texts, false, "1"},
    {{NONFISCAL_CLOSE.iDescription}, "iNonFiscal_Close_Ticket", NONFISCAL_CLOSE.pszCode, EXTENSION_0000_FOR_1, "",
     nullptr},
    {{RECEIPT_SELL_ITEM.iDescription}, "iNonFiscal_Sell_Item", RECEIPT_SELL_ITEM.pszCode, EXTENSION_ALWAYS_0000, "01",
     nullptr},
    {{RECEIPT_PAYMENT.iDescription}, "iNonFiscal_Payment", RECEIPT_PAYMENT.pszCode, EXTENSION_0001_FOR_2, "0123",
     &REPLY_NONFISCAL_PAYMENT},
    {{RECEIPT_LAST_ITEM_ADJUSTMENT.iDescription, RECEIPT_SUBTOTAL_ADJUSTMENT.iDescription},
     "iNonFiscal_Discount_Increase_Process", RECEIPT_LAST_ITEM_ADJUSTMENT.pszCode, SUBTOTAL_ADJUSTMENT_EXTENSIONS,
     "0", &REPLY_TEXT_OF_FIELD_6},
    {{NONFISCAL_VOID.iDescription}, "iNonFiscal_Void_Process", NONFISCAL_VOID.pszCode, VOID_EXTENSIONS, "0", nullptr},
    {{RECEIPT_PAYMENT_REVERSAL.iDescription}, "iNonFiscal_Void_Media_Type", RECEIPT_PAYMENT_REVERSAL.pszCode,
     EXTENSION_0001_FOR_2, "012", nullptr},
    {{CREDIT_DEBIT_SLIP.iDescription}, "iNonFiscal_Open_Credit_Debit_Ticket", CREDIT_DEBIT_SLIP.pszCode,
     CREDIT_DEBIT_SLIP_EXTENSIONS, "0123", nullptr},
    {{NONFISCAL_BYTES_LINE.iDescription}, "iNonFiscal_Print_BarCode", NONFISCAL_BYTES_LINE.pszCode,
     EXTENSION_ALWAYS_0000, "", nullptr, InputKind::BarCodeData},
    {{RECEIPT_SUBTOTAL.iDescription}, "iNonFiscal_Ticket_Subtotal", RECEIPT_SUBTOTAL.pszCode, EXTENSION_ALWAYS_0000,
     "", &REPLY_TEXT_OF_FIELD_6},
    {{NONFISCAL_FIFTEEN_LINES.iDescription}, "iNonFiscal_Print_15Lines", NONFISCAL_FIFTEEN_LINES.pszCode,
     EXTENSION_ALWAYS_0000, "0123456789ABCDE", nullptr},
    {{NONFISCAL_INFORMATION.iDescription}, "iNonFiscal_Ticket_Get_Ticket_Information", NONFISCAL_INFORMATION.pszCode,
     EXTENSION_ALWAYS_0000, "", &REPLY_NONFISCAL_INFORMATION},
    {{RECEIPT_ITEM_ADJUSTMENT.iDescription}, "iNonFiscal_Distant_Discount_Increase_Process",
     RECEIPT_ITEM_ADJUSTMENT.pszCode, ITEM_ADJUSTMENT_EXTENSIONS, "10", &REPLY_TEXT_OF_FIELD_6},
};

// The second member is 0, as in the report table.
constexpr CommandTable NONFISCAL_DOCUMENTS = {NONFISCAL_DOCUMENT_COMMANDS, 0};

}  // namespace

// The rows take only the description numbers and codes from the catalogue, not its command types.
CNonFiscalDocuments::CNonFiscalDocuments() : CCommandGroup(NONFISCAL_DOCUMENTS) {}
