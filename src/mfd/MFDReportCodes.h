// The codes of the report documents of an MFD image (X report, Z reduction,
// fiscal-memory reading, day opening, technical interventions, settings
// block) and of the sub-templates of their report body, shared by the parts
// of the analyser that read them and by its dispatcher.
#pragma once

namespace mfdreport {

// Documents; the older generations also know a second, long form of some,
// whose opening carries its date.
constexpr int Z_REDUCTION = 3;
constexpr int MEMORY_READING = 4;
constexpr int X_REPORT = 5;
constexpr int OPEN_DAY = 8;
constexpr int INTERVENTION_START = 10;
constexpr int INTERVENTION_END = 11;
constexpr int SETTINGS = 1923;
constexpr int OLDER_Z_REDUCTION = 23;
constexpr int OLDER_MEMORY_READING = 24;
constexpr int OLDER_X_REPORT = 25;
constexpr int OLDER_INTERVENTION_START = 30;

// End templates of the body: 1149 to 1162 (third generation, also 1924,
// which ends the settings block) or to 1181 (older generations). The older
// closing fields carry their date after the long end templates.
constexpr int BODY_END_FIRST = 1149;
constexpr int BODY_END_LAST = 1162;
constexpr int OLDER_BODY_END_LAST = 1181;
constexpr int SETTINGS_END = 1924;
constexpr int OLDER_Z_END = 1171;
constexpr int OLDER_MEMORY_READING_END = 1172;
constexpr int OLDER_X_END = 1173;
constexpr int OLDER_OPEN_DAY_END = 1176;
constexpr int OLDER_INTERVENTION_START_END = 1178;
constexpr int OLDER_INTERVENTION_END_END = 1179;

// Sub-templates of the report body.
constexpr int PAYMENT_MEANS = 1722;
constexpr int SUMMER_TIME = 1725;
constexpr int NON_FISCAL_TOTALIZERS = 1726;
constexpr int MANAGER_REPORTS = 1728;
constexpr int GRAND_TOTAL = 1861;
constexpr int COUNTERS = 1862;
constexpr int VAT_TABLE = 1863;
constexpr int FIRMWARE = 1877;
constexpr int FIXED_TEXT = 1878;
constexpr int MFD_SERIAL = 1880;
constexpr int ESTABLISHMENT = 1882;
constexpr int MF_LETTER = 1894;
constexpr int UNUSED_BYTE = 1897;
constexpr int MEMORY_FLAGS = 1900;
constexpr int HEADER_LAYOUT = 1901;
constexpr int DAILY_TOTALS = 1919;
constexpr int MEANS_AMOUNTS = 1920;
constexpr int TOTALIZER_AMOUNTS = 1921;
constexpr int REPORT_COUNTS = 1922;
constexpr int MUNICIPAL_REGISTRATION = 1948;
constexpr int JOURNAL_DATE = 1949;
constexpr int KEYS_ID = 2147;
// Older generations: the manager reports' counts as text, after their names.
constexpr int OLDER_REPORT_COUNTS = 1994;
// The operator (1883) and the decimals (1947) share their codes with the
// fiscal coupon's records (mfd/MFDTicketCodes.h).

}  // namespace mfdreport
