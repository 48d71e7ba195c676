// The catalogue of printer commands: every command of the command groups,
// named once for what it is. Each name gives the command's place in the
// command set (its command type, the group, and its description inside the
// group: 6/11 is the status query) and its wire code, the four hex digits
// that open its frame. The extensions that its option chooses are named
// here as well, except where the option also chooses the texts sent or the
// reply's layout (the fiscal-memory readings, the totalizer values and the
// journal dump): those lists stand with their layouts in the group file.
//
// The group tables of this folder take their codes, descriptions and
// extensions from here; the interface runs the commands by these names.
#pragma once

#include "link/CommandTable.h"

// The command groups, by command type.
enum : int {
    TYPE_FISCAL_DOCUMENTS = 1,
    TYPE_NONFISCAL_DOCUMENTS = 2,
    TYPE_FISCAL_REPORTS = 3,
    TYPE_NONFISCAL_DOCUMENTS_TOO = 4,  // the non-fiscal group under a second type
    TYPE_PRINTER_INFORMATION = 6,
    TYPE_SLIP_STATION = 10,
    TYPE_CUSTOMER_DISPLAY = 11,
    // The scanner group has no command type: the selector never reaches it,
    // and its commands are run through the group itself.
    NO_COMMAND_TYPE = 0,
    TYPE_PRINTER_SETUP = 7,
    TYPE_PRINTER_TEST = 9,
    TYPE_PRINTER_FUNCTIONS = 13,
};

// A printer command: its command type and description, and its wire code.
// Commands that share a code are one command on the wire, told apart by
// their option only.
struct STZAVROCOMMAND {
    int iType;
    int iDescription;
    const char* pszCode;
};

namespace zavrocmd {

// ---------------------------------------------------------------------------
// Type 1: the fiscal coupon and the cash drawer

constexpr STZAVROCOMMAND TICKET_OPEN = {TYPE_FISCAL_DOCUMENTS, 1, "0A01"};
constexpr STZAVROCOMMAND TICKET_SELL_ITEM = {TYPE_FISCAL_DOCUMENTS, 2, "0A02"};
constexpr STZAVROCOMMAND TICKET_PAYMENT = {TYPE_FISCAL_DOCUMENTS, 3, "0A05"};
constexpr STZAVROCOMMAND TICKET_CLOSE = {TYPE_FISCAL_DOCUMENTS, 4, "0A06"};
// A discount or increase: on the last item, or (the same command) on the subtotal.
constexpr STZAVROCOMMAND TICKET_LAST_ITEM_ADJUSTMENT = {TYPE_FISCAL_DOCUMENTS, 5, "0A04"};
constexpr STZAVROCOMMAND TICKET_SUBTOTAL_ADJUSTMENT = {TYPE_FISCAL_DOCUMENTS, 6,
                                                      TICKET_LAST_ITEM_ADJUSTMENT.pszCode};
// The void: one command under five descriptions, its option saying what is
// voided. The library sends it as 1/10.
constexpr STZAVROCOMMAND TICKET_VOID = {TYPE_FISCAL_DOCUMENTS, 10, "0A18"};
constexpr STZAVROCOMMAND TICKET_VOID_7 = {TYPE_FISCAL_DOCUMENTS, 7, TICKET_VOID.pszCode};
constexpr STZAVROCOMMAND TICKET_VOID_8 = {TYPE_FISCAL_DOCUMENTS, 8, TICKET_VOID.pszCode};
constexpr STZAVROCOMMAND TICKET_VOID_9 = {TYPE_FISCAL_DOCUMENTS, 9, TICKET_VOID.pszCode};
constexpr STZAVROCOMMAND TICKET_VOID_14 = {TYPE_FISCAL_DOCUMENTS, 14, TICKET_VOID.pszCode};
constexpr STZAVROCOMMAND TICKET_PAYMENT_INFORMATION = {TYPE_FISCAL_DOCUMENTS, 11, "0A0C"};
constexpr STZAVROCOMMAND TICKET_SUBTOTAL = {TYPE_FISCAL_DOCUMENTS, 12, "0A03"};
constexpr STZAVROCOMMAND TICKET_CUSTOMER_DATA = {TYPE_FISCAL_DOCUMENTS, 13, "0A20"};
constexpr STZAVROCOMMAND CASH_DRAWER_OPEN = {TYPE_FISCAL_DOCUMENTS, 15, "0707"};
constexpr STZAVROCOMMAND TICKET_SALE_MESSAGE = {TYPE_FISCAL_DOCUMENTS, 16, "0A22"};
constexpr STZAVROCOMMAND TICKET_PARTIAL_VOID_ITEM = {TYPE_FISCAL_DOCUMENTS, 17, "0A15"};
constexpr STZAVROCOMMAND CASH_DRAWER_STATE = {TYPE_FISCAL_DOCUMENTS, 18, "0708"};
constexpr STZAVROCOMMAND TICKET_INFORMATION = {TYPE_FISCAL_DOCUMENTS, 19, "0A0A"};
constexpr STZAVROCOMMAND TICKET_APPLICATION_MESSAGES = {TYPE_FISCAL_DOCUMENTS, 20, "0A23"};
constexpr STZAVROCOMMAND TICKET_ITEM_ADJUSTMENT = {TYPE_FISCAL_DOCUMENTS, 21, "0A07"};
constexpr STZAVROCOMMAND TICKET_SELL_ITEM_AD = {TYPE_FISCAL_DOCUMENTS, 22, "0A12"};

// ---------------------------------------------------------------------------
// Types 2 and 4: the non-fiscal receipt, the managerial report and the
// credit/debit slip

// Opens a receipt or a managerial report, by option.
constexpr STZAVROCOMMAND NONFISCAL_OPEN = {TYPE_NONFISCAL_DOCUMENTS, 1, "0E01"};
constexpr STZAVROCOMMAND NONFISCAL_PRINT_LINE = {TYPE_NONFISCAL_DOCUMENTS, 2, "0E02"};
// Closes whichever non-fiscal document is open.
constexpr STZAVROCOMMAND NONFISCAL_CLOSE = {TYPE_NONFISCAL_DOCUMENTS, 3, "0E06"};
constexpr STZAVROCOMMAND RECEIPT_SELL_ITEM = {TYPE_NONFISCAL_DOCUMENTS, 4, "0E15"};
constexpr STZAVROCOMMAND RECEIPT_PAYMENT = {TYPE_NONFISCAL_DOCUMENTS, 5, "0E1A"};
constexpr STZAVROCOMMAND RECEIPT_LAST_ITEM_ADJUSTMENT = {TYPE_NONFISCAL_DOCUMENTS, 6, "0E16"};
constexpr STZAVROCOMMAND RECEIPT_SUBTOTAL_ADJUSTMENT = {TYPE_NONFISCAL_DOCUMENTS, 7,
                                                       RECEIPT_LAST_ITEM_ADJUSTMENT.pszCode};
constexpr STZAVROCOMMAND NONFISCAL_VOID = {TYPE_NONFISCAL_DOCUMENTS, 8, "0E18"};
constexpr STZAVROCOMMAND RECEIPT_PAYMENT_REVERSAL = {TYPE_NONFISCAL_DOCUMENTS, 9, "0E10"};
constexpr STZAVROCOMMAND CREDIT_DEBIT_SLIP = {TYPE_NONFISCAL_DOCUMENTS, 10, "0E30"};
// A line of any bytes (a bar code among them): the print-line command with
// its data given by length.
constexpr STZAVROCOMMAND NONFISCAL_BYTES_LINE = {TYPE_NONFISCAL_DOCUMENTS, 11, NONFISCAL_PRINT_LINE.pszCode};
constexpr STZAVROCOMMAND RECEIPT_SUBTOTAL = {TYPE_NONFISCAL_DOCUMENTS, 17, "0E03"};
constexpr STZAVROCOMMAND NONFISCAL_FIFTEEN_LINES = {TYPE_NONFISCAL_DOCUMENTS, 18, "0E32"};
constexpr STZAVROCOMMAND NONFISCAL_INFORMATION = {TYPE_NONFISCAL_DOCUMENTS, 19, "0E0B"};
constexpr STZAVROCOMMAND RECEIPT_ITEM_ADJUSTMENT = {TYPE_NONFISCAL_DOCUMENTS, 20, "0E17"};

// ---------------------------------------------------------------------------
// Type 3: reports and memory readings

constexpr STZAVROCOMMAND X_REPORT = {TYPE_FISCAL_REPORTS, 1, "0802"};
constexpr STZAVROCOMMAND Z_REPORT = {TYPE_FISCAL_REPORTS, 2, "0801"};
constexpr STZAVROCOMMAND MF_READING = {TYPE_FISCAL_REPORTS, 3, "0910"};
constexpr STZAVROCOMMAND MF_READING_BINARY = {TYPE_FISCAL_REPORTS, 4, "0911"};
constexpr STZAVROCOMMAND MFD_READING = {TYPE_FISCAL_REPORTS, 5, "0940"};
constexpr STZAVROCOMMAND MFD_READING_BY_DATE = {TYPE_FISCAL_REPORTS, 6, "0942"};
constexpr STZAVROCOMMAND FISCAL_DAY_OPEN = {TYPE_FISCAL_REPORTS, 7, "0805"};
constexpr STZAVROCOMMAND MFD_READING_BY_REDUCTION = {TYPE_FISCAL_REPORTS, 8, "0943"};
constexpr STZAVROCOMMAND MFD_READING_BY_COO = {TYPE_FISCAL_REPORTS, 9, "0941"};
constexpr STZAVROCOMMAND Z_REPORT_AUTO = {TYPE_FISCAL_REPORTS, 10, "0803"};

// ---------------------------------------------------------------------------
// Type 6: printer queries

constexpr STZAVROCOMMAND VAT_TABLE = {TYPE_PRINTER_INFORMATION, 1, "0542"};
constexpr STZAVROCOMMAND FISCALIZATION_TABLE = {TYPE_PRINTER_INFORMATION, 2, "0507"};
constexpr STZAVROCOMMAND JOURNAL_TABLE = {TYPE_PRINTER_INFORMATION, 3, "080A"};
constexpr STZAVROCOMMAND FISCAL_FEATURES_TABLE = {TYPE_PRINTER_INFORMATION, 4, "020A"};
constexpr STZAVROCOMMAND REAL_TIME_CLOCK = {TYPE_PRINTER_INFORMATION, 5, "0502"};
constexpr STZAVROCOMMAND SERIALIZATION_TABLE = {TYPE_PRINTER_INFORMATION, 6, "0402"};
constexpr STZAVROCOMMAND OPERATOR_SET = {TYPE_PRINTER_INFORMATION, 7, "0550"};
constexpr STZAVROCOMMAND PAYMENT_DESCRIPTION = {TYPE_PRINTER_INFORMATION, 8, "050D"};
constexpr STZAVROCOMMAND DECIMAL_PLACES = {TYPE_PRINTER_INFORMATION, 9, "0585"};
constexpr STZAVROCOMMAND CURRENCY_SYMBOL = {TYPE_PRINTER_INFORMATION, 10, "0581"};
constexpr STZAVROCOMMAND PRINTER_STATUS = {TYPE_PRINTER_INFORMATION, 11, "0001"};
constexpr STZAVROCOMMAND OPERATIONAL_TIMES = {TYPE_PRINTER_INFORMATION, 12, "080C"};
constexpr STZAVROCOMMAND TOTALIZER_COUNT = {TYPE_PRINTER_INFORMATION, 13, "0901"};
constexpr STZAVROCOMMAND TOTALIZER_VALUES = {TYPE_PRINTER_INFORMATION, 14, "0902"};
constexpr STZAVROCOMMAND ACCUMULATORS = {TYPE_PRINTER_INFORMATION, 15, "0906"};
constexpr STZAVROCOMMAND COUNTERS = {TYPE_PRINTER_INFORMATION, 16, "0907"};
constexpr STZAVROCOMMAND OPERATOR = {TYPE_PRINTER_INFORMATION, 17, "0551"};
constexpr STZAVROCOMMAND GRAND_TOTAL_CODE = {TYPE_PRINTER_INFORMATION, 18, "0561"};
constexpr STZAVROCOMMAND LAST_ITEM = {TYPE_PRINTER_INFORMATION, 19, "0903"};
constexpr STZAVROCOMMAND ITEM_VALUES = {TYPE_PRINTER_INFORMATION, 20, "0904"};
constexpr STZAVROCOMMAND FIRMWARE = {TYPE_PRINTER_INFORMATION, 21, "0220"};
constexpr STZAVROCOMMAND ADJUSTMENT_FEATURES = {TYPE_PRINTER_INFORMATION, 22, "0909"};
constexpr STZAVROCOMMAND PRINTER_FEATURES = {TYPE_PRINTER_INFORMATION, 23, "090A"};
constexpr STZAVROCOMMAND INTERNAL_DATA = {TYPE_PRINTER_INFORMATION, 24, "090B"};
constexpr STZAVROCOMMAND CHARS_PER_LINE = {TYPE_PRINTER_INFORMATION, 25, "0905"};
constexpr STZAVROCOMMAND LAST_DOCUMENT = {TYPE_PRINTER_INFORMATION, 26, "0908"};
constexpr STZAVROCOMMAND PAPER_CUT_STATUS = {TYPE_PRINTER_INFORMATION, 27, "0755"};
constexpr STZAVROCOMMAND DAYLIGHT_SAVING_MODE = {TYPE_PRINTER_INFORMATION, 28, "0511"};
// The firmware build: field 23 of the internal data.
constexpr STZAVROCOMMAND FIRMWARE_BUILD = {TYPE_PRINTER_INFORMATION, 29, INTERNAL_DATA.pszCode};
constexpr STZAVROCOMMAND BIN_H8 = {TYPE_PRINTER_INFORMATION, 30, "0221"};
constexpr STZAVROCOMMAND FISCAL_JOURNAL_STATE = {TYPE_PRINTER_INFORMATION, 31, "0810"};
constexpr STZAVROCOMMAND BRUT_AMOUNT = {TYPE_PRINTER_INFORMATION, 32, "090C"};
constexpr STZAVROCOMMAND JOURNAL_TOTAL = {TYPE_PRINTER_INFORMATION, 33, "090D"};
constexpr STZAVROCOMMAND DUMP_MFD = {TYPE_PRINTER_INFORMATION, 34, "090E"};
constexpr STZAVROCOMMAND DS_KEY = {TYPE_PRINTER_INFORMATION, 35, "0522"};
constexpr STZAVROCOMMAND ISS_DISCOUNT = {TYPE_PRINTER_INFORMATION, 36, "0513"};
constexpr STZAVROCOMMAND COMMAND_LOG = {TYPE_PRINTER_INFORMATION, 37, "0230"};
constexpr STZAVROCOMMAND COO_OVERFLOW = {TYPE_PRINTER_INFORMATION, 38, "0921"};
constexpr STZAVROCOMMAND ROUND_TRUNC_MANUFACTURE = {TYPE_PRINTER_INFORMATION, 39, "0586"};
constexpr STZAVROCOMMAND REPORT_Z_AUTO_STATUS = {TYPE_PRINTER_INFORMATION, 40, "0804"};

// ---------------------------------------------------------------------------
// Type 10: the slip station (cheques, authentication, endorsement, MICR)

constexpr STZAVROCOMMAND SLIP_AUTHENTICATION = {TYPE_SLIP_STATION, 1, "EE11"};
constexpr STZAVROCOMMAND SLIP_PRINT_CHECK = {TYPE_SLIP_STATION, 2, "EE10"};
constexpr STZAVROCOMMAND SLIP_AUTHENTICATION_BITMAP = {TYPE_SLIP_STATION, 3, "EE1C"};
constexpr STZAVROCOMMAND SLIP_CHECK_CURRENCY_SET = {TYPE_SLIP_STATION, 4, "EE20"};
// The MICR reader: start a reading, read the line, empty the reader, eject.
constexpr STZAVROCOMMAND SLIP_MICR_START = {TYPE_SLIP_STATION, 5, "0721"};
constexpr STZAVROCOMMAND SLIP_MICR_READ = {TYPE_SLIP_STATION, 6, "0724"};
constexpr STZAVROCOMMAND SLIP_MICR_EMPTY = {TYPE_SLIP_STATION, 7, "0725"};
constexpr STZAVROCOMMAND SLIP_MICR_EJECT = {TYPE_SLIP_STATION, 8, "0722"};
// The two layout records of a bank's cheque.
constexpr STZAVROCOMMAND SLIP_CHECK_LAYOUT_1 = {TYPE_SLIP_STATION, 9, "EE18"};
constexpr STZAVROCOMMAND SLIP_CHECK_LAYOUT_2 = {TYPE_SLIP_STATION, 10, "EE1A"};
constexpr STZAVROCOMMAND SLIP_PRINT_TEXT_LINE = {TYPE_SLIP_STATION, 11, "EE02"};
constexpr STZAVROCOMMAND SLIP_EJECT = {TYPE_SLIP_STATION, 12, "EE06"};
constexpr STZAVROCOMMAND SLIP_PREPARE = {TYPE_SLIP_STATION, 13, "EE08"};
// Cancels the pending slip operation.
constexpr STZAVROCOMMAND SLIP_CANCEL = {TYPE_SLIP_STATION, 14, "EE12"};
constexpr STZAVROCOMMAND SLIP_CANCEL_WAIT = {TYPE_SLIP_STATION, 15, "0705"};
constexpr STZAVROCOMMAND SLIP_SELECT_STATION = {TYPE_SLIP_STATION, 16, "EE01"};
constexpr STZAVROCOMMAND SLIP_CHECK_CURRENCY_GET = {TYPE_SLIP_STATION, 17, "EE21"};

// ---------------------------------------------------------------------------
// Type 11: the customer display

constexpr STZAVROCOMMAND DISPLAY_SEND_TEXT = {TYPE_CUSTOMER_DISPLAY, 1, "DD02"};
constexpr STZAVROCOMMAND DISPLAY_CURSOR = {TYPE_CUSTOMER_DISPLAY, 2, "DD10"};
constexpr STZAVROCOMMAND DISPLAY_CLEAR = {TYPE_CUSTOMER_DISPLAY, 3, "DD03"};
constexpr STZAVROCOMMAND DISPLAY_CONFIG = {TYPE_CUSTOMER_DISPLAY, 4, "DD20"};
constexpr STZAVROCOMMAND DISPLAY_START = {TYPE_CUSTOMER_DISPLAY, 5, "DD40"};

// ---------------------------------------------------------------------------
// The document scanner (no command type; written S/n)

constexpr STZAVROCOMMAND SCANNER_START = {NO_COMMAND_TYPE, 1, "0747"};
constexpr STZAVROCOMMAND SCANNER_CONTINUE = {NO_COMMAND_TYPE, 2, "0748"};
constexpr STZAVROCOMMAND SCANNER_END = {NO_COMMAND_TYPE, 3, "0749"};
constexpr STZAVROCOMMAND SCANNER_VOID = {NO_COMMAND_TYPE, 4, "074A"};
constexpr STZAVROCOMMAND SCANNER_PRE_SCAN = {NO_COMMAND_TYPE, 5, "0746"};
constexpr STZAVROCOMMAND SCANNER_CONFIG_AREA = {NO_COMMAND_TYPE, 6, "0741"};
constexpr STZAVROCOMMAND SCANNER_GET_AREA = {NO_COMMAND_TYPE, 7, "0742"};
constexpr STZAVROCOMMAND SCANNER_CONFIG_CROP = {NO_COMMAND_TYPE, 8, "0743"};
constexpr STZAVROCOMMAND SCANNER_GET_CROP = {NO_COMMAND_TYPE, 9, "0744"};
constexpr STZAVROCOMMAND SCANNER_VOID_CROP = {NO_COMMAND_TYPE, 10, "0745"};

// ---------------------------------------------------------------------------
// Type 7: the printer's settings

constexpr STZAVROCOMMAND SETUP_ADD_VAT = {TYPE_PRINTER_SETUP, 1, "0540"};
constexpr STZAVROCOMMAND SETUP_ADD_PAYMENT = {TYPE_PRINTER_SETUP, 2, "050C"};
constexpr STZAVROCOMMAND SETUP_ADD_MANAGER_REPORT = {TYPE_PRINTER_SETUP, 3, "0570"};
constexpr STZAVROCOMMAND SETUP_ADD_NONFISCAL_TOTALIZER = {TYPE_PRINTER_SETUP, 4, "0572"};
constexpr STZAVROCOMMAND SETUP_CLOCK = {TYPE_PRINTER_SETUP, 5, "0501"};
constexpr STZAVROCOMMAND SETUP_CURRENCY_SYMBOL = {TYPE_PRINTER_SETUP, 6, "0580"};
// The daylight-saving state: the query of type 6 under a second name.
constexpr STZAVROCOMMAND SETUP_SUMMER_TIME_STATE = {TYPE_PRINTER_SETUP, 7, DAYLIGHT_SAVING_MODE.pszCode};
// Switches daylight-saving time over: on when off, off when on.
constexpr STZAVROCOMMAND SETUP_SUMMER_TIME = {TYPE_PRINTER_SETUP, 8, "0510"};
constexpr STZAVROCOMMAND SETUP_LINES_BETWEEN_TICKETS = {TYPE_PRINTER_SETUP, 9, "0752"};
constexpr STZAVROCOMMAND SETUP_SPACES_BETWEEN_LINES = {TYPE_PRINTER_SETUP, 10, "0750"};
constexpr STZAVROCOMMAND SETUP_FISCALIZE = {TYPE_PRINTER_SETUP, 11, "0503"};
constexpr STZAVROCOMMAND SETUP_USER_DATA = {TYPE_PRINTER_SETUP, 12, "0504"};
constexpr STZAVROCOMMAND SETUP_SEND_BITMAP = {TYPE_PRINTER_SETUP, 13, "0520"};
constexpr STZAVROCOMMAND SETUP_ERASE_VAT = {TYPE_PRINTER_SETUP, 14, "0541"};
constexpr STZAVROCOMMAND SETUP_ERASE_MANAGER_REPORT = {TYPE_PRINTER_SETUP, 15, "0574"};
constexpr STZAVROCOMMAND SETUP_ERASE_PAYMENT = {TYPE_PRINTER_SETUP, 16, "050E"};
constexpr STZAVROCOMMAND SETUP_ERASE_NONFISCAL_TOTALIZER = {TYPE_PRINTER_SETUP, 17, "0576"};
constexpr STZAVROCOMMAND SETUP_ISS_DISCOUNT = {TYPE_PRINTER_SETUP, 18, "0512"};
constexpr STZAVROCOMMAND SETUP_PAPER_CUT = {TYPE_PRINTER_SETUP, 19, "0754"};
constexpr STZAVROCOMMAND SETUP_PORT_SPEED = {TYPE_PRINTER_SETUP, 20, "000A"};
constexpr STZAVROCOMMAND SETUP_PRINT_BITMAP = {TYPE_PRINTER_SETUP, 21, "0591"};
constexpr STZAVROCOMMAND SETUP_DS_KEY = {TYPE_PRINTER_SETUP, 22, "0521"};
constexpr STZAVROCOMMAND SETUP_ENABLE_DS_KEY = {TYPE_PRINTER_SETUP, 23, "0525"};
constexpr STZAVROCOMMAND SETUP_NEW_MFD = {TYPE_PRINTER_SETUP, 24, "0412"};
constexpr STZAVROCOMMAND SETUP_CONFIRM_FISCALIZE = {TYPE_PRINTER_SETUP, 25, "0505"};
constexpr STZAVROCOMMAND SETUP_ENABLE_FISCALIZE = {TYPE_PRINTER_SETUP, 26, "0506"};
constexpr STZAVROCOMMAND SETUP_IM = {TYPE_PRINTER_SETUP, 27, "050A"};
constexpr STZAVROCOMMAND SETUP_DECIMAL_PLACES = {TYPE_PRINTER_SETUP, 28, "0508"};
constexpr STZAVROCOMMAND SETUP_ROUND_TRUNC_MANUFACTURE = {TYPE_PRINTER_SETUP, 29, "0509"};

// ---------------------------------------------------------------------------
// Type 9: the printer's test commands

constexpr STZAVROCOMMAND PRINTER_RESET = {TYPE_PRINTER_TEST, 1, "0210"};

// ---------------------------------------------------------------------------
// Type 13: paper, and commands written as text lines

constexpr STZAVROCOMMAND PAPER_FEED = {TYPE_PRINTER_FUNCTIONS, 1, "0701"};
constexpr STZAVROCOMMAND PAPER_CUT = {TYPE_PRINTER_FUNCTIONS, 2, "0702"};
// A command line: code, extension and data fields written as text. Its code
// comes from the line; the second keeps empty fields in place and hands the
// answer's data fields back as text.
constexpr STZAVROCOMMAND COMMAND_LINE = {TYPE_PRINTER_FUNCTIONS, 3, nullptr};
constexpr STZAVROCOMMAND COMMAND_LINE_WITH_REPLY = {TYPE_PRINTER_FUNCTIONS, 4, nullptr};

// ---------------------------------------------------------------------------
// Extensions by option. Each list ends with the ANY_OPTION entry, the
// extension of every option it does not name (nullptr: no extension field).

// Lists of the same shape shared by several commands.
inline constexpr OptionChoice EXTENSION_ALWAYS_0000[] = {{ANY_OPTION, "0000"}};
inline constexpr OptionChoice EXTENSION_0001_FOR_2[] = {{2, "0001"}, {ANY_OPTION, "0000"}};
inline constexpr OptionChoice EXTENSION_0001_FOR_2_0002_FOR_3[] = {{2, "0001"}, {3, "0002"}, {ANY_OPTION, "0000"}};
inline constexpr OptionChoice EXTENSION_0000_FOR_1[] = {{1, "0000"}, {ANY_OPTION, "0001"}};
inline constexpr OptionChoice EXTENSION_0001_FOR_1[] = {{1, "0001"}, {ANY_OPTION, "0000"}};
// Discounts and increases on the subtotal (coupon and receipt).
inline constexpr OptionChoice SUBTOTAL_ADJUSTMENT_EXTENSIONS[] = {
    {1, "0000"}, {2, "0001"}, {3, "0002"}, {4, "0003"}, {5, "0004"}, {6, "0005"}, {7, "0006"}, {8, "0007"},
    {ANY_OPTION, nullptr}};
// Discounts and increases on one item (coupon and receipt).
inline constexpr OptionChoice ITEM_ADJUSTMENT_EXTENSIONS[] = {
    {1, "0000"}, {2, "0001"}, {3, "0010"}, {4, "0011"}, {ANY_OPTION, nullptr}};
// Voids (coupon and non-fiscal documents).
inline constexpr OptionChoice VOID_EXTENSIONS[] = {
    {1, "0000"}, {2, "0001"}, {3, "0002"}, {4, "0003"}, {5, "0004"}, {6, "0008"}, {ANY_OPTION, nullptr}};

// Type 1.
inline constexpr OptionChoice TICKET_CLOSE_EXTENSIONS[] = {
    {0, "0000"}, {4, "0004"}, {5, "0005"}, {12, "000C"}, {13, "000D"}, {ANY_OPTION, "0001"}};
inline constexpr OptionChoice TICKET_PAYMENT_INFORMATION_EXTENSIONS[] = {{2, "0000"}, {ANY_OPTION, "0002"}};
inline constexpr OptionChoice TICKET_CUSTOMER_DATA_EXTENSIONS[] = {
    {1, "0000"}, {2, "0001"}, {3, "0002"}, {ANY_OPTION, nullptr}};

// Types 2 and 4.
inline constexpr OptionChoice NONFISCAL_OPEN_EXTENSIONS[] = {
    {0, "0000"}, {1, "0001"}, {2, "0002"}, {3, "0003"}, {4, "0004"}, {ANY_OPTION, nullptr}};
inline constexpr OptionChoice CREDIT_DEBIT_SLIP_EXTENSIONS[] = {
    {0, "0000"}, {1, "0001"}, {2, "0002"}, {3, "0004"}, {4, "0008"}, {5, "0010"},
    {6, "0011"}, {7, "0012"}, {8, "0014"}, {9, "0018"}, {ANY_OPTION, "0000"}};

// Type 3.
inline constexpr OptionChoice X_REPORT_EXTENSIONS[] = {{0, "0000"}, {1, "0001"}, {3, "0003"}, {ANY_OPTION, nullptr}};
inline constexpr OptionChoice Z_REPORT_EXTENSIONS[] = {
    {0, "0000"}, {1, "0001"}, {2, "0002"}, {3, "0003"}, {4, "0004"}, {5, "0005"}, {ANY_OPTION, "0000"}};
inline constexpr OptionChoice Z_REPORT_AUTO_EXTENSIONS[] = {{0, "0000"}, {1, "0001"}, {ANY_OPTION, nullptr}};
inline constexpr OptionChoice MFD_READING_EXTENSIONS[] = {
    {0, "0000"}, {1, "0001"}, {2, "0002"}, {3, "0003"}, {10, "0011"}, {11, "0012"}, {12, "0013"},
    {ANY_OPTION, nullptr}};
inline constexpr OptionChoice MFD_READING_BY_DATE_EXTENSIONS[] = {
    {0, "0000"}, {1, "0001"}, {3, "0003"}, {4, "0011"}, {5, "0013"}, {8, "0031"}, {9, "0033"},
    {10, "0021"}, {12, "0023"}, {ANY_OPTION, nullptr}};
inline constexpr OptionChoice MFD_READING_BY_REDUCTION_EXTENSIONS[] = {
    {0, "0000"}, {1, "0001"}, {3, "0003"}, {10, "0011"}, {12, "0013"}, {ANY_OPTION, nullptr}};
inline constexpr OptionChoice MFD_READING_BY_COO_EXTENSIONS[] = {
    {0, "0000"}, {1, "0001"}, {2, "0002"}, {3, "0003"}, {ANY_OPTION, nullptr}};

// Type 7.
inline constexpr OptionChoice EXTENSION_0000_FOR_0[] = {{0, "0000"}, {ANY_OPTION, "0001"}};
inline constexpr OptionChoice NONFISCAL_TOTALIZER_EXTENSIONS[] = {
    {2, "0001"}, {3, "0002"}, {4, "0003"}, {ANY_OPTION, "0000"}};
// The printer's port speed: 38400, 19200, 9600, 57600 and 115200 bits per
// second for options 0 to 4; any other option asks for 9600.
inline constexpr OptionChoice PORT_SPEED_EXTENSIONS[] = {
    {0, "0000"}, {1, "0001"}, {2, "0002"}, {3, "0003"}, {4, "0004"}, {ANY_OPTION, "0002"}};
inline constexpr OptionChoice PRINT_BITMAP_EXTENSIONS[] = {{1, "0001"}, {3, "0003"}, {5, "0005"}, {ANY_OPTION, "0000"}};

// Type 6. Options other than 0 and 1 of the H8 query (no caller passes
// them) ask as option 0; the journal total matches the option's first byte,
// a character.
inline constexpr OptionChoice BIN_H8_EXTENSIONS[] = {{0, "0000"}, {1, "0001"}, {ANY_OPTION, "0000"}};
inline constexpr OptionChoice JOURNAL_TOTAL_EXTENSIONS[] = {{'T', "0000"}, {ANY_OPTION, "0001"}};

// Types 10 and 11. Option 0 sends "0000", any other "0001" (the slip's
// eject and station) or "0800" (the slip's text line).
inline constexpr OptionChoice SLIP_TEXT_LINE_EXTENSIONS[] = {{0, "0000"}, {ANY_OPTION, "0800"}};
inline constexpr OptionChoice EXTENSION_0001_FOR_1_0002_FOR_2[] = {{1, "0001"}, {2, "0002"}, {ANY_OPTION, "0000"}};
// The display cursor takes the options 1 to 10 as the extension.
inline constexpr OptionChoice DISPLAY_CURSOR_EXTENSIONS[] = {
    {1, "0001"}, {2, "0002"}, {3, "0003"}, {4, "0004"}, {5, "0005"}, {6, "0006"},
    {7, "0007"}, {8, "0008"}, {9, "0009"}, {10, "000A"}, {ANY_OPTION, "0000"}};
inline constexpr OptionChoice DISPLAY_START_EXTENSIONS[] = {
    {1, "0001"}, {2, "0002"}, {3, "0003"}, {ANY_OPTION, "0000"}};

}  // namespace zavrocmd
