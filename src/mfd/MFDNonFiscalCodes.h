// The record codes of the non-fiscal receipt, the manager report, the
// credit/debit slip and the void template in an MFD image, beside those
// they share with the fiscal coupon (mfd/MFDTicketCodes.h).
#pragma once

#include "mfd/MFDReportCodes.h"

namespace mfdnonfiscal {

// The receipt: its ends, its items (the amount's width in the code) and
// its last text line.
constexpr int RECEIPT_END = 1150;
constexpr int OLDER_RECEIPT_END = 1170;
constexpr int OLDER_RECEIPT_WITH_DATE = 22;
constexpr int ITEM_FIRST = 1867;
constexpr int ITEM_LAST = 1872;
constexpr int RECEIPT_TEXT_LINE_LAST = 2144;
constexpr int AMOUNT_WIDTHS = 6;

// The manager report: its ends and header records.
constexpr int REPORT_END = 1155;
constexpr int OLDER_REPORT_END = 1175;
constexpr int OLDER_REPORT_WITH_DATE = 27;
constexpr int MEANS_INCLUSION = 1723;
constexpr int VAT_INCLUSION = 1724;
constexpr int TOTALIZER_INCLUSION = 1727;
constexpr int TITLE_INCLUSION = 1729;
// The summer-time record is the report body's (mfdreport::SUMMER_TIME); the
// user logo shares its code with the body's header layout.
constexpr int USER_LOGO = mfdreport::HEADER_LAYOUT;

// The credit/debit slip and its copies.
constexpr int SLIP_END = 1154;
constexpr int OLDER_SLIP_END = 1174;
constexpr int OLDER_SLIP_WITH_DATE = 26;
constexpr int SLIP_COPY = 1160;

// The void template.
constexpr int OLDER_VOID_WITH_DATE = 29;
constexpr int OLDER_VOID_END_WITH_DATE = 1177;

}  // namespace mfdnonfiscal
