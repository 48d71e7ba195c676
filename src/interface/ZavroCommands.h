// The printer commands the interface object sends, named by command type
// and description: 6/11 is type 6 (the printer queries), description 11
// (the status query).
#pragma once

#include "interface/ZavroInterface.h"

namespace zavrocmd {

// Type 6: printer queries.
constexpr STZAVROCOMMAND FISCALIZATION_TABLE = {6, 2};
constexpr STZAVROCOMMAND SERIALIZATION_TABLE = {6, 6};
constexpr STZAVROCOMMAND DECIMAL_PLACES = {6, 9};
constexpr STZAVROCOMMAND PRINTER_STATUS = {6, 11};
constexpr STZAVROCOMMAND OPERATIONAL_TIMES = {6, 12};
constexpr STZAVROCOMMAND COUNTERS = {6, 16};
constexpr STZAVROCOMMAND GRAND_TOTAL_CODE = {6, 18};
constexpr STZAVROCOMMAND FIRMWARE = {6, 21};
constexpr STZAVROCOMMAND LAST_DOCUMENT = {6, 26};
constexpr STZAVROCOMMAND PAPER_CUT_STATUS = {6, 27};
constexpr STZAVROCOMMAND DAYLIGHT_SAVING_MODE = {6, 28};
constexpr STZAVROCOMMAND FIRMWARE_BUILD = {6, 29};
constexpr STZAVROCOMMAND BIN_H8 = {6, 30};
constexpr STZAVROCOMMAND DS_KEY = {6, 35};
constexpr STZAVROCOMMAND COO_OVERFLOW = {6, 38};
constexpr STZAVROCOMMAND ROUND_TRUNC_MANUFACTURE = {6, 39};
constexpr STZAVROCOMMAND REPORT_Z_AUTO_STATUS = {6, 40};

}  // namespace zavrocmd
