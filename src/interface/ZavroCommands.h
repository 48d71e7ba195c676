// The printer commands the interface object sends, named by command type
// and description: 6/11 is type 6 (the printer queries), description 11
// (the status query).
#pragma once

#include "interface/ZavroInterface.h"

namespace zavrocmd {

// Type 1: the fiscal coupon.
constexpr STZAVROCOMMAND TICKET_INFORMATION = {1, 19};

// Type 2: the non-fiscal document.
constexpr STZAVROCOMMAND NONFISCAL_INFORMATION = {2, 19};

// Type 6: printer queries.
constexpr STZAVROCOMMAND VAT_TABLE = {6, 1};
// Every query below has type 6, so only its description, the second number, picks what the printer
// answers. The descriptions rise from 1 to 40 in the order written, but not every number between
// them has a constant. Two entries with the same pair would send the same command.
constexpr STZAVROCOMMAND FISCALIZATION_TABLE = {6, 2};
constexpr STZAVROCOMMAND JOURNAL_TABLE = {6, 3};
constexpr STZAVROCOMMAND REAL_TIME_CLOCK = {6, 5};
constexpr STZAVROCOMMAND SERIALIZATION_TABLE = {6, 6};
constexpr STZAVROCOMMAND DECIMAL_PLACES = {6, 9};
constexpr STZAVROCOMMAND CURRENCY_SYMBOL = {6, 10};
constexpr STZAVROCOMMAND PRINTER_STATUS = {6, 11};
constexpr STZAVROCOMMAND OPERATIONAL_TIMES = {6, 12};
constexpr STZAVROCOMMAND TOTALIZER_VALUES = {6, 14};
constexpr STZAVROCOMMAND ACCUMULATORS = {6, 15};
constexpr STZAVROCOMMAND COUNTERS = {6, 16};
constexpr STZAVROCOMMAND OPERATOR = {6, 17};
constexpr STZAVROCOMMAND GRAND_TOTAL_CODE = {6, 18};
constexpr STZAVROCOMMAND LAST_ITEM = {6, 19};
constexpr STZAVROCOMMAND ITEM_VALUES = {6, 20};
constexpr STZAVROCOMMAND FIRMWARE = {6, 21};
constexpr STZAVROCOMMAND INTERNAL_DATA = {6, 24};
constexpr STZAVROCOMMAND CHARS_PER_LINE = {6, 25};
constexpr STZAVROCOMMAND LAST_DOCUMENT = {6, 26};
constexpr STZAVROCOMMAND PAPER_CUT_STATUS = {6, 27};
constexpr STZAVROCOMMAND DAYLIGHT_SAVING_MODE = {6, 28};
// The firmware build has its own description, 29, apart from FIRMWARE's 21, so the two are
// separate queries and each one is sent on its own.
constexpr STZAVROCOMMAND FIRMWARE_BUILD = {6, 29};
constexpr STZAVROCOMMAND BIN_H8 = {6, 30};
constexpr STZAVROCOMMAND BRUT_AMOUNT = {6, 32};
constexpr STZAVROCOMMAND JOURNAL_TOTAL = {6, 33};
constexpr STZAVROCOMMAND DS_KEY = {6, 35};
constexpr STZAVROCOMMAND ISS_DISCOUNT = {6, 36};
constexpr STZAVROCOMMAND COMMAND_LOG = {6, 37};
constexpr STZAVROCOMMAND COO_OVERFLOW = {6, 38};
constexpr STZAVROCOMMAND ROUND_TRUNC_MANUFACTURE = {6, 39};
constexpr STZAVROCOMMAND REPORT_Z_AUTO_STATUS = {6, 40};

}  // namespace zavrocmd
