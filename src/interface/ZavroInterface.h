// The interface object: the one CZavroInterface behind every exported
// function. It keeps what lives between two exported calls (the port
// settings, the status record of the last call, the caches of printer tables
// and identification, the feature switches, the working paths) and the
// member objects through which it reaches the rest of the library: the
// command selector, the code-page converter, the argument validator, the
// segmented journal download and the host-side day journal.
//
// Every operation returns 0 for success and 1 for failure and leaves the
// detail in the status record. The operations are spread over the group
// files of this folder, one per family; this header declares them all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <initializer_list>

#include "link/ValidateField.h"

#include "interface/MFDSpreadDownload.h"
#include "journal/BinFileInfo.h"
#include "link/CodeConversion.h"
#include "link/LogUtils.h"
#include "link/PrinterCommands.h"
#include "link/selector.h"
#include "writers/CotepeBreaker.h"
#include "writers/CotepeMfdInd.h"
#include "zavrofiscal.h"

// ---------------------------------------------------------------------------
// Globals of the exported API, built at load with the interface object.

// The log of the exported API.
extern Logger clsLog;
// The scratch line in which the exported functions format their log lines.
constexpr size_t LOG_MESSAGE_SIZE = 5012;
extern char szLogMessage[LOG_MESSAGE_SIZE];
// Log level of the exported API: 0 off, 1 day file, 2 temporary file kept
// only for failing calls.
extern char chLoggerAction;

class CZavroInterface;
extern CZavroInterface clsZavroInterface;
// The Ato COTEPE splitter of the split exports, built right after the
// interface object.
extern CotepeBreaker clsCotepeBreaker;

// ---------------------------------------------------------------------------
// Shared types

// Width of every working path, terminator included.
constexpr size_t ZAVRO_PATH_SIZE = 1025;
// The mark of a text cache that has not been read from the printer yet.
constexpr char CACHE_UNREAD = '#';
// The agent-mode caches of the printer folder. The folder text ends in "/"
// already; the names keep their own, which the system takes as one.
constexpr char VAT_TABLE_CACHE[] = "/vat_table.dat";
constexpr char DECIMAL_PLACES_CACHE[] = "/decimal_places.dat";

// The working folders: the base folder "./", its "Temp/" folder, the printer
// folder ("./", the printer's serial number, "/") and its "Temp/" folder.
struct STZAVROPATHS {
    char szBase[ZAVRO_PATH_SIZE];
    char szBaseTemp[ZAVRO_PATH_SIZE];
    char szPrinter[ZAVRO_PATH_SIZE];
    char szPrinterTemp[ZAVRO_PATH_SIZE];
};

// One argument check: the argument's number in the exported call, the
// argument and the rule bits of CValidateField.
struct STARGUMENTCHECK {
    int iField;
    void* pValue;
    int iRule;
};

// The bar code printed with one sale-message line.
struct STSALEMESSAGEBARCODE {
    int iOn;
    int iSymbology;
    int iHeight;
    int iWidth;
    int iTextPosition;
    int iCharacters;
};
constexpr int SALE_MESSAGE_BARCODES = 8;

// The establishment data of Sintegra records 10 and 11, as the day journal keeps it.
using STSINTEGRADATA = C_COTEPE_MFD_IND::SintegraBlock;

// The PAF-ECF identification of register R01.
struct STPAFECFDATA {
    char szCNPJ[15];
    char szStateRegistration[15];
    char szCityRegistration[15];
    char szDeveloperName[41];
    char szApplicationName[41];
    char szApplicationVersion[11];
    char szMD5[33];
    char szRequirementsVersion[5];
};

// Widths of the outputs, terminator included: the exported outputs' widths
// of the public header and one byte for the terminator.
constexpr size_t PRINTER_DATA_SIZE = ZAVRO_PRINTER_DATA_WIDTH + 1;  // five fields of 20, the firmware version in 8
constexpr size_t SERIAL_NUMBER_SIZE = 21;
constexpr size_t MODEL_NAME_SIZE = 21;
constexpr size_t USER_CLICHE_SIZE = ZAVRO_CLICHE_WIDTH + 1;         // four lines of 40
constexpr size_t DLL_VERSION_SIZE = ZAVRO_DLL_VERSION_WIDTH + 1;
constexpr size_t BUILD_TEXT_SIZE = 4;
constexpr size_t DECIMAL_PLACES_SIZE = ZAVRO_DECIMAL_PLACES_WIDTH + 1;  // "%03d%03d"
constexpr size_t COUNTERS_SIZE = ZAVRO_COUNTERS_WIDTH + 1;          // fourteen counters of 6
constexpr size_t STATUS_TEXT_SIZE = ZAVRO_STATUS_WIDTH + 1;         // five words of 4 hex digits
constexpr size_t STATUS_BITS_SIZE = ZAVRO_STATUS_BITS_WIDTH + 1;    // one word as 16 characters '0'/'1'
constexpr size_t RETURN_CODE_TEXT_SIZE = ZAVRO_RETURN_CODE_WIDTH + 1;
constexpr size_t COO_OVERFLOW_SIZE = 2;
constexpr size_t LAST_DOCUMENT_SIZE = ZAVRO_LAST_DOCUMENT_WIDTH + 1;  // type 2, date 8, time 6, amount 14
constexpr size_t DATE_OUTPUT_SIZE = 9;
constexpr size_t TIME_OUTPUT_SIZE = 7;
constexpr size_t OPERATIONAL_TIME_SIZE = 2 * REPLY_TEXT_SIZE;
constexpr size_t GT_CODE_SIZE = 11;
constexpr size_t FIRMWARE_COPY_SIZE = 1024;  // one firmware or H8 block
constexpr size_t SETTING_TEXT_SIZE = ZAVRO_SETTING_WIDTH + 1;  // the rounding or the manufacture setting
// Outputs of the port search and of the table and total queries.
// The speed or the port found, "%d": the port (0 to 8) keeps within its one digit.
constexpr size_t PORT_SEARCH_TEXT_SIZE = ZAVRO_SEARCH_SPEED_WIDTH + 1;
constexpr size_t USER_DATA_SIZE = ZAVRO_USER_DATA_WIDTH + 1;            // owner fields of 18, 15 and 15
constexpr size_t USER_NUMBER_SIZE = ZAVRO_USER_NUMBER_WIDTH + 1;
constexpr size_t ECF_STORE_NUMBER_SIZE = ZAVRO_ECF_STORE_WIDTH + 1;     // ECF number 3, store number 4 to 43
constexpr size_t VAT_TABLE_TEXT_SIZE = ZAVRO_VAT_TABLE_WIDTH + 1;       // rows of 23: the rates, then six pseudo rates
constexpr size_t TRANSACTION_VAT_TABLE_SIZE = ZAVRO_COUPON_VAT_TABLE_WIDTH + 1;
constexpr size_t TAX_SUM_SIZE = ZAVRO_TAX_WIDTH + 1;                    // 17 digits
constexpr size_t LIQUID_SALE_SIZE = ZAVRO_DAY_TOTAL_WIDTH + 1;          // 13 digits
constexpr size_t JOURNAL_TOTAL_SIZE = ZAVRO_JOURNAL_TOTAL_WIDTH + 1;    // 295, and 17 for each of up to 18 pairs
constexpr size_t PAYMENT_TABLE_SIZE = ZAVRO_PAYMENT_TABLE_WIDTH + 1;    // 20 entries of 44
constexpr size_t NONFISCAL_TABLE_SIZE = ZAVRO_NONFISCAL_TABLE_WIDTH + 1;  // 20 entries of 34
constexpr size_t MANAGER_REPORT_TABLE_SIZE = ZAVRO_REPORT_TABLE_WIDTH + 1;  // 20 entries of 21
constexpr size_t THREE_TOTALS_SIZE = ZAVRO_THREE_TOTALS_WIDTH + 1;      // three totals of 17 digits
constexpr size_t ONE_TOTAL_SIZE = ZAVRO_GROSS_TOTAL_WIDTH + 1;          // one total of 17 digits
constexpr size_t GRAND_TOTAL_SIZE = ZAVRO_GRAND_TOTAL_WIDTH + 1;        // 18 digits
constexpr size_t BRUT_AMOUNT_SIZE = 24;  // the gross-total text as the printer sends it
constexpr size_t CHANGE_SIZE = ZAVRO_CHANGE_WIDTH + 1;
constexpr size_t GROSS_FIELD_SIZE = 15;  // each of the two gross amounts of 6/32
constexpr size_t SUBTOTAL_FIELD_SIZE = ZAVRO_SUBTOTAL_WIDTH + 1;
constexpr size_t CLOCK_TEXT_SIZE = ZAVRO_CLOCK_WIDTH + 1;               // date DDMMYYYY and time HHMMSS
constexpr size_t JOURNAL_DATA_SIZE = ZAVRO_JOURNAL_DATA_WIDTH + 1;
constexpr size_t CURRENCY_SYMBOL_SIZE = ZAVRO_CURRENCY_SYMBOL_WIDTH + 1;
constexpr size_t ISS_DISCOUNT_SIZE = ZAVRO_ISS_DISCOUNT_WIDTH + 1;
constexpr size_t COUNT_TEXT_SIZE = ZAVRO_COUNT_WIDTH + 1;               // 9 digits (two counts: 18)
constexpr size_t THREE_DIGITS_SIZE = ZAVRO_THREE_DIGITS_WIDTH + 1;
constexpr size_t OPERATOR_SIZE = ZAVRO_OPERATOR_WIDTH + 1;
constexpr size_t COMMAND_LOG_LENGTH_SIZE = ZAVRO_COMMAND_LOG_SIZE_WIDTH + 1;  // the command log's size text
constexpr size_t ITEM_INFORMATION_SIZE = ZAVRO_ITEM_INFORMATION_WIDTH + 1;
constexpr size_t TICKET_STATUS_SIZE = ZAVRO_COUPON_STATUS_WIDTH + 1;    // "00" to "05", 56 with an open document
static_assert(2 * (COUNT_TEXT_SIZE - 1) == ZAVRO_MEMORY_STATE_WIDTH, "the memory states are two counts");

// Widths, in characters, to which the operations cut the caller's texts;
// the exported functions read no more of them than this.
constexpr size_t CUSTOMER_ID_CHARS = 20;
constexpr size_t CUSTOMER_NAME_CHARS = 30;
constexpr size_t ADDRESS1_CHARS = 40;
constexpr size_t ADDRESS2_CHARS = 39;
constexpr size_t ITEM_CODE_CHARS = 20;
constexpr size_t DESCRIPTION_CHARS = 255;
constexpr size_t MARKED_DESCRIPTION_CHARS = 233;  // before the end mark
constexpr size_t PAYMENT_NAME_CHARS = 15;         // a payment means given by name
constexpr size_t PAYMENT_LINE_CHARS = 40;
constexpr size_t APPLICATION_LINE_CHARS = 42;
constexpr size_t SALE_MESSAGE_CHARS = SALES_MESSAGE_LINE_SIZE - 1;
constexpr size_t PRINT_LINE_CHARS = 150;          // one line of a non-fiscal document
constexpr size_t FIFTEEN_LINE_CHARS = 56;         // each of fifteen lines, and the lines of a long text
constexpr size_t DEVICE_TEXT_CHARS = sizeof(STSERIAL_CONFIG::szDevice) - 1;
// The slip station's texts: the authentication, the cheque's currency names,
// payee, city, date and text (two lines of 40), and an endorsement line.
constexpr size_t AUTHENTICATION_CHARS = 50;
constexpr size_t CURRENCY_NAME_CHARS = 20;
constexpr size_t PAYEE_CHARS = 40;
constexpr size_t CITY_CHARS = 30;
constexpr size_t CHEQUE_DATE_CHARS = 40;
constexpr size_t CHEQUE_TEXT_CHARS = 80;
constexpr size_t SLIP_LINE_CHARS = 40;

// The memory readings, the binary downloads, the EAD signature and the
// printer facts of the day's files.
constexpr int EAD_SIGN = 1;                  // the signing mode of dwInsertDS
constexpr size_t EAD_LINE_CHARS = 259;       // "EAD" and 256 hexadecimal digits
constexpr size_t CRIPT_DATA_BYTES = 528;     // the block cipher's clear data
constexpr size_t CRIPT_TEXT_DIGITS = 1280;   // its cipher text, without the terminator
constexpr size_t MF_RECORD_DATA_SIZE = REPLY_TEXT_SIZE;  // the data of one binary fiscal-memory record
constexpr size_t NATIONAL_CODE_SIZE = ZAVRO_NATIONAL_CODE_WIDTH + 1;
constexpr size_t PAF_FILE_NAME_SIZE = ZAVRO_PAF_FILE_NAME_WIDTH + 1;
constexpr size_t SB_VERSION_SIZE = ZAVRO_SB_VERSION_WIDTH + 1;
constexpr size_t SB_DATE_SIZE = ZAVRO_SB_DATE_WIDTH + 1;
constexpr size_t SB_TIME_SIZE = ZAVRO_SB_TIME_WIDTH + 1;
constexpr size_t USER_REGISTRATION_SIZE = 7;  // "000" and the user's three digits
constexpr size_t LAST_GROSS_SIZE = ZAVRO_PREVIOUS_GROSS_WIDTH + 1;
// A date of a range (DDMMYYYY) in, its COO ("%d", at most 999999) out.
constexpr size_t RANGE_COO_TEXT_SIZE = 9;
static_assert(BRUT_AMOUNT_SIZE == ZAVRO_GROSS_SALE_WIDTH + 1, "the gross sale as the printer sends it");

// The Z report: the line of its clock adjustment, the new Z counter (its last
// four digits) and the last Z report's data.
constexpr size_t CLOCK_LINE_SIZE = 1024;
constexpr size_t REDUCTION_COUNTER_SIZE = ZAVRO_REDUCTION_COUNTER_WIDTH + 1;
constexpr size_t LAST_REDUCTION_SIZE = ZAVRO_LAST_REDUCTION_WIDTH + 1;

// The journal-memory dump: the block text, the largest block and the
// closing block.
constexpr size_t DUMP_BLOCK_TEXT_SIZE = 8;
constexpr size_t DUMP_BLOCK_MAX_SIZE = 4224;
constexpr size_t DUMP_CLOSING_BLOCK_SIZE = 404;

namespace lastreduction {
struct ST_LAST_REDUCTION;
}
struct ST_MF_MFD_INFO;
class DOCGEN;

class CZavroInterface {
public:
    CZavroInterface();
    ~CZavroInterface() = default;
    CZavroInterface(const CZavroInterface&) = delete;
    CZavroInterface& operator=(const CZavroInterface&) = delete;

    // ---- Status record ----

    void vSetInternalState(int validation, int transport, int printerStatus, int fiscalStatus, int returnCode);
    // Validation word 0, the others as given.
    void vSetInternalState(int transport, int printerStatus, int fiscalStatus, int returnCode);
    // Validation and return-code words unchanged.
    void vSetInternalState(int transport, int printerStatus, int fiscalStatus);
    // Return-code word only.
    void vSetInternalState(int returnCode);
    // The record as "%04x%04x%04x%04x%04x": validation, transport, printer
    // status, fiscal status, return code (each word's low 16 bits).
    void vFormatStatusRecord(char* out, size_t size) const;

    // Last step of every exported call, with the call's result.
    void vCheckLog(int result);

    // Direction of clsConversion.
    void vSetTables(int source, int target);
    void vSwitchTables();
    // Converts a printer text (code page 850) back to the host code in place.
    void vConvertFromPrinter(char* text);

    // ---- The query pattern of the printer operations ----

    // Resets the validator and checks the arguments in order; the first
    // failure goes into the status record (five-word overload) and gives 1.
    int dwCheckArguments(std::initializer_list<STARGUMENTCHECK> checks);
    // Each output must be given; the n-th of the list is argument n.
    int dwCheckOutputs(std::initializer_list<void*> outputs);
    // Clears the reply block, runs the command through clsSelector and
    // returns the transport code. Records nothing.
    int iExchange(STZAVROCOMMAND command, STCOMMAND_INPUT& input, void* reply, size_t replySize);
    int iExchange(STZAVROCOMMAND command, void* reply, size_t replySize, int option = 0,
                  const char* text = nullptr);
    // Stores the transport code and the reply's status words and return code
    // (four-word overload); 1 when the transport or the return code failed.
    int dwRecordOutcome(int transport, const void* reply);
    // iExchange followed by dwRecordOutcome.
    int dwRunQuery(STZAVROCOMMAND command, STCOMMAND_INPUT& input, void* reply, size_t replySize);
    int dwRunQuery(STZAVROCOMMAND command, void* reply, size_t replySize, int option = 0,
                   const char* text = nullptr);
    // The same for a reply block type (every one begins with the three status words).
    template <typename Reply>
    int iExchange(STZAVROCOMMAND command, Reply& reply, int option = 0, const char* text = nullptr) {
        return iExchange(command, &reply, sizeof reply, option, text);
    }
    template <typename Reply>
    int dwQuery(STZAVROCOMMAND command, Reply& reply, int option = 0, const char* text = nullptr) {
        return dwRunQuery(command, &reply, sizeof reply, option, text);
    }

    // ---- Working paths, automatic file modes and agent mode ----

    int dwGetZavroPath(unsigned char* out);
    int dwGetZavroPrinterPath();
    // Fills the four paths and creates the last three folders; 1 when the
    // serial cannot name a folder or a folder cannot be made (the log then
    // names that folder).
    int dwGetZavroPathsStructure(const char* serial, STZAVROPATHS* paths);
    int dwGetZavroPathsStructureFromPrinter(STZAVROPATHS* paths);
    // A name beginning with "/" is copied as it is, any other gets "./" in
    // front; out holds ZAVRO_PATH_SIZE bytes. The mode makes no difference.
    int dwGetFileNameWithPath(char* out, const char* name, int mode);
    // A folder (in a buffer of size bytes) that does not begin with "/"
    // becomes "./".
    int dwZavroLogPath(char* folder, size_t size);
    int dwZavroEnableCAT52(int on);
    int dwZavroEnablePAFECF(int on);
    int dwZavroEnableSintegra(int on);
    int dwZavroEnableRJSSER16(int on);
    int dwZavroEnableCupomManiaMessage(int on);
    int dwEnableEAD(bool on);
    int dwZavroActiveMFDSpreadDownload(bool on);
    int dwZavroCheckCAT52();
    int dwZavroCheckRJSSER16();
    int dwZavroCheckPAFECF();
    int dwZavroCheckSintegra();
    int dwSetZAAgeteLinux(int mode);
    int dwGetRegisterValue(unsigned char* name, unsigned char* out);
    // Any of the four automatic file modes is on.
    bool bAutoFileMode() const { return bCAT52Auto || bPAFECFAuto || bSintegraAuto || bRJSSER16Auto; }
    // The serial number may name a folder: not empty, printable ASCII, no
    // "/", not "." or "..".
    static bool bIsFolderSafeSerial(const char* serial);
    // The parts one after another into out (size bytes); false, with out
    // emptied, when they do not fit.
    static bool bJoinPath(char* out, size_t size, std::initializer_list<const char*> parts);
    // A name of a file to write must be a whole path: one of PATH_MAX
    // characters or more (a caller's text cut short) is refused with
    // validation word 0x0800 + the argument's number, never written
    // elsewhere; 1 then.
    int dwCheckPathFits(const unsigned char* name, int argument);
    // The path of a file of the printer folder (a name beginning with "/");
    // false while the folder is unknown or when the path does not fit.
    bool bPrinterFolderFile(char* out, size_t size, const char* name) const;

    // ---- Printer identification, status and caches ----

    int dwGetPrinterData(unsigned char* out);
    int dwGetPrinterSerialNumber(unsigned char* out);
    int dwGetECFBoardType(int* type);
    int dwGetPrinterModel(unsigned char* out);
    int dwGetDovanModel();
    int dwGetUserCliche(unsigned char* out);
    int dwGetDLLVersion(unsigned char* out);
    int dwGetFWBuild(unsigned char* out, bool* dsKey);
    int dwGetBuild();
    // Reads the build when it is not known yet (iFirmwareBuild -1); 1 when
    // that read failed. Every operation that depends on the build starts here.
    int dwCheckBuild();
    int dwGetDecimalPlaces(unsigned char* out);
    int dwGetDecimalPlacesFromMem(unsigned char* out);
    int dwGetCounters(unsigned char* out);
    int dwGetPrinterStatus(unsigned char* out);
    int dwGetPrinterStatusEX(unsigned char* printerBits, unsigned char* fiscalBits, unsigned char* returnCode);
    int dwGetCOOOverflow(unsigned char* out, unsigned char* crz);
    int dwIsCOOOverflow(bool* overflow);
    void vCheckPrinterIsOn(bool* on);
    int dwGetLastDocInfo(unsigned char* out);
    int dwGetDateTimeFromLastDoc(unsigned char* date, unsigned char* time);
    int dwGetPaperCutStatus(bool* on);
    int dwGetDayLightSavingMode(bool* on);
    int dwGetReportZAutoStatus(bool* on);
    int dwGetOperationalTime(unsigned char* out);
    int dwGetGTCode(unsigned char* out);
    int dwGetRoundTruncManufact(unsigned char* roundTrunc, unsigned char* manufactured);
    int dwSetLogFirmwareVersion();
    int dwSetLMFFirmwareBug();
    int dwStartGetFirmwareDS();
    int dwGetFirmware(unsigned char* block, unsigned char* out);
    int dwGetFirmwareDS(unsigned char* out);
    int dwGetBinH8(unsigned char* out, bool first, bool* more);

    // ---- Port handling and the per-call frame ----

    // The two orders of the automatic port search: every speed over the nine
    // ports, or the first six ports at the two fastest speeds.
    enum class PortSearch { Wide, Short };

    // The transport's open and close; a failure is recorded as (code, 0, 0, 0).
    int dwCallSerialOpenPort(STSERIAL_CONFIG* config);
    int dwCallSerialClosePort();
    int dwOpenSerialPort(int speed, short port, short dataBits, short parity, short stopBits);
    int dwOpenSerialPortFullAdd(int speed, const char* device, short dataBits, short parity, short stopBits);
    // Automatic search; then the firmware version of the log and the LMF flag.
    int dwOpenSerialPort();
    // Automatic search leaving the port found open; speed and port as "%d".
    int dwOpenSerialPort(unsigned char* speedOut, unsigned char* portOut);
    int dwOpenSerialPortEX(unsigned char* speedOut, unsigned char* portOut);
    int dwCloseSerialPort();
    // 0 when the modem lines are up, else the transport code 8.
    int dwGetCommStatus();
    int dwOpenSerialPortAutoByRegister();
    int dwOpenCloseSerialPortCMD(int speed, short port);
    int dwOpenSerialPortAuto();
    int dwCloseSerialPortAuto();
    // The start of a framed call. When the working folders or the day
    // journal cannot be made, the status record holds validation word 2048
    // (file cannot be created, argument 0) and the other words 0, and the
    // log names the path; the first-call work is due again at the next call.
    int dwInitialProcess(bool open);
    int dwCheckBlock();
    int dwLogEvents();
    int dwWaitFile(unsigned char* path, int seconds, bool flag, bool immediate);
    int dwCheckFile();
    int dwBlockInput(bool on);
    // After a port open: the firmware version of the log banner, then the LMF flag.
    int dwReadFirmwareSettings();

    // ---- Totals, counters and table queries ----

    int dwGetUserData(unsigned char* out);
    int dwGetUserNumber(unsigned char* out);
    int dwGetECFStoreNumber(unsigned char* out);
    int dwGetVatTable(unsigned char* out);
    // Each output may be null and is then skipped.
    int dwGetTransactionVatTable(unsigned char* table, unsigned char* icmsTax, unsigned char* issTax);
    int dwGetICMSLiquidSale(unsigned char* out);
    int dwGetISSQNLiquidSale(unsigned char* out);
    int dwGetICMSTotal(unsigned char* out);
    int dwGetISSQNTotal(unsigned char* out);
    int dwGetVatTableFromMem(unsigned char* out);
    int dwGetJournalTotal(char kind, unsigned char* when, unsigned char* out);
    int dwGetPaymentTable(unsigned char* out);
    int dwGetPaymentTableFromMem(unsigned char* out);
    int dwGetNonFiscalTable(unsigned char* out);
    int dwGetNonFiscalTableFromMem(unsigned char* out);
    int dwGetManagerReportTable(unsigned char* out);
    int dwGetVoidTotal(unsigned char* out);
    int dwGetVatTotal(unsigned char* out);
    int dwGetGrossAmount(unsigned char* out);
    int dwGetDiscountTotal(unsigned char* out);
    int dwGetIncreaseTotal(unsigned char* out);
    int dwGetGrandTotal(unsigned char* out);
    int dwGetBrutAmount(unsigned char* out);
    int dwGetChange(unsigned char* out);
    // lastGross and subtotal may be null and are then skipped.
    int dwGetBrutAmountFromPrinter(unsigned char* gross, unsigned char* lastGross, unsigned char* subtotal);
    int dwGetJournalDateTime(unsigned char* out);
    int dwGetJournalData(unsigned char* out);
    int dwGetRealTimeClock(unsigned char* out);
    // The clock as YYYYMMDD and HHMMSS; a null output is skipped.
    int dwGetRealDateTime(unsigned char* date, unsigned char* time);
    int dwGetCurrencySymbol(unsigned char* out);
    int dwGetIssDiscount(unsigned char* out);
    int dwGetLinesPrinted(unsigned char* out);
    int dwGetSaleMessagesPrinted(unsigned char* out);
    int dwGetMRLinesPrinted(unsigned char* out);
    int dwGetCCDLinesPrinted(unsigned char* out);
    int dwGetPaymentMessagesPrinted(unsigned char* out);
    int dwGetTotalItemsSold(unsigned char* out);
    int dwGetReportXPrinted(unsigned char* out);
    int dwGetFiscalMemoryStats(unsigned char* out);
    int dwGetEJStats(unsigned char* out);
    // One byte, without a terminator.
    int dwGetDipswitchState(unsigned char* out);
    int dwGetCharsPerLine(unsigned char* out);
    int dwGetLastItemNumber(unsigned char* out);
    int dwGetOperator(unsigned char* out);
    // A null size is skipped.
    int dwGetCommandLog(unsigned char* log, unsigned char* size);
    int dwGetItemInformation(unsigned char* item, unsigned char* out);
    int dwGetTicketStatus(unsigned char* out);

    // ---- Fiscal coupon ----
    // The subtotal outputs hold SUBTOTAL_FIELD_SIZE bytes. Each step the
    // printer accepted is recorded in the day journal while an automatic file
    // mode is on.

    int dwOpenFiscalTicket(unsigned char* customerId, unsigned char* name, unsigned char* address1,
                           unsigned char* address2, int position, unsigned char* text6, unsigned char* text7);
    int dwSendCustomerData(unsigned char* customerId, unsigned char* name, unsigned char* address1,
                           unsigned char* address2, int position);
    int dwSellItem(unsigned char* code, unsigned char* description, unsigned char* quantity, int quantityDecimals,
                   unsigned char* unit, unsigned char* unitPrice, int priceDecimals, unsigned char* tax, int option);
    int dwSellItemAD(unsigned char* code, unsigned char* description, unsigned char* quantity, int quantityDecimals,
                     unsigned char* unit, unsigned char* unitPrice, int priceDecimals, unsigned char* tax, int option,
                     int roundingFlag, int secondFlag);
    int dwSellItemEX(unsigned char* code, unsigned char* description, unsigned char* quantity, int quantityDecimals,
                     unsigned char* unit, unsigned char* unitPrice, int priceDecimals, unsigned char* tax, int option,
                     bool markDescription);
    int dwFiscalTicketSubTotal(unsigned char* out);
    int dwFiscalTicketSubTotalFromAmount(unsigned char* out);
    // The subtotal as the firmware build gives it: from the coupon status on
    // older builds (out stays empty when the status cannot be read), from the
    // gross amounts on later ones.
    int dwFiscalTicketSubTotalByBuild(unsigned char* out);
    int dwPaymentProccess(unsigned char* means, unsigned char* amount, int decimals, unsigned char* line1,
                          unsigned char* line2);
    int dwItemDiscountIncrease(unsigned char* value, int decimals, bool discount, bool percent);
    int dwItemDistantDiscountIncrease(unsigned char* item, unsigned char* value, int decimals, bool discount,
                                      bool percent);
    int dwTicketDiscountIncrease(unsigned char* value, int decimals, bool discount, bool percent);
    int dwVoidTicket();
    int dwVoidTicketEX();
    int dwVoidItem(unsigned char* item);
    int dwVoidItemDiscountIncrease(bool discount);
    int dwVoidItemDiscountIncreaseEX(unsigned char* item, bool discount);
    int dwVoidTicketDiscountIncrease(bool discount);
    int dwVoidItemPartial(unsigned char* item, unsigned char* quantity, int decimals);
    int dwPrintSaleMessage(unsigned char* line1, unsigned char* line2, unsigned char* line3, unsigned char* line4,
                           unsigned char* line5, unsigned char* line6, unsigned char* line7, unsigned char* line8);
    int dwPrintSaleMessageEX(unsigned char* text);
    int dwSetSaleMessageBarcode(int line, int symbology, int height, int width, int textPosition, int characters);
    int dwQuickCloseTicket(unsigned char* out);
    int dwCloseTicket(bool optionBit, bool secondForm);
    int dwSendApplicationMessages(unsigned char* line1, unsigned char* line2);
    int dwConfigApplicationMessages(unsigned char* line1, unsigned char* line2);
    int dwOpenCashDrawer(char drawer);
    int dwGetCashDrawerState(bool* open);

    // ---- Non-fiscal documents ----
    // The close of a receipt, slip or managerial report, the void of a
    // credit/debit slip and a receipt's subtotal (SUBTOTAL_FIELD_SIZE bytes).

    int dwNonFiscalTicketSubTotal(unsigned char* out);
    int dwNonFiscalSubtotal(unsigned char* out);
    // The printer's subtotal where the firmware build has the query, else the
    // library's.
    int dwNonFiscalSubTotalByBuild(unsigned char* out);
    int dwNonFiscalVoidCreditDebitTicket(unsigned char* payment, unsigned char* amount, int decimals,
                                         unsigned char* text, unsigned char* slipCOO);
    int dwNonFiscalCloseTicket(bool flag);
    int dwNonFiscalOpenTicket(unsigned char* customerId, unsigned char* name, unsigned char* address1,
                              unsigned char* address2, int position, unsigned char* text6, unsigned char* text7);
    int dwNonFiscalSellItem(unsigned char* totalizer, unsigned char* amount, int decimals);
    int dwNonFiscalItemDiscountIncrease(unsigned char* value, int decimals, bool discount, bool percent);
    int dwNonFiscalItemDistantDiscountIncrease(unsigned char* item, unsigned char* value, int decimals,
                                               bool discount, bool percent);
    int dwNonFiscalTicketDiscountIncrease(unsigned char* value, int decimals, bool discount, bool percent);
    int dwNonFiscalPaymentProcess(unsigned char* means, unsigned char* amount, int decimals, unsigned char* line1,
                                  unsigned char* line2);
    int dwNonFiscalVoidPayment(unsigned char* fromMeans, unsigned char* toMeans, unsigned char* amount,
                               int decimals);
    int dwNonFiscalVoidItem(unsigned char* item);
    int dwNonFiscalVoidItemDiscountIncrease(bool discount);
    int dwNonFiscalVoidItemDiscountIncreaseEX(unsigned char* item, bool discount);
    int dwNonFiscalVoidTicketDiscountIncrease(bool discount);
    int dwNonFiscalVoidOpenTicket();
    int dwNonFiscalVoidOpenTicketEX();
    int dwNonFiscalOpenCreditDebitTicket(unsigned char* means, unsigned char* amount, int decimals,
                                         unsigned char* reference, unsigned char* fifth);
    int dwNonFiscalNewCCDInstallment();
    int dwNonFiscalNewCCDWay();
    int dwNonFiscalReprintCCD();
    int dwNonFiscalOpenManagerReport(unsigned char* report);
    // The month-end rule of older firmware, which cannot open a managerial
    // report from 23:57:00 on the last day of a month by the printer's clock.
    // Reads the build and, on the builds the rule concerns, the clock; 1 when
    // one of those reads failed, else *refused says whether a report opened
    // now is refused.
    int dwReadMonthEndRule(bool* refused);
    // The report, or its refusal by the month-end rule: return code 257,
    // result 1, nothing sent.
    int dwNonFiscalOpenManagerReport(unsigned char* report, bool refusedAtMonthEnd);
    int dwNonFiscalPrintLine(unsigned char* text);
    int dwNonFiscalPrintLineEX(unsigned char* text);
    int dwNonFiscalPrint15Lines(unsigned char* line1, unsigned char* line2, unsigned char* line3,
                                unsigned char* line4, unsigned char* line5, unsigned char* line6,
                                unsigned char* line7, unsigned char* line8, unsigned char* line9,
                                unsigned char* line10, unsigned char* line11, unsigned char* line12,
                                unsigned char* line13, unsigned char* line14, unsigned char* line15);
    // The text as given: no code page, no attribute tags, no blank-line rule.
    int dwNonFiscalPrintFreeLine(unsigned char* text);
    // One free line with the bar code of the data (at most 92 characters).
    int dwNonFiscalPrintBarCode(int type, int p2, int p3, int p4, int p5, unsigned char* data);
    // Cash withdrawal and change float: one receipt each.
    int dwNonFiscalPickUp(unsigned char* amount, int decimals);
    int dwNonFiscalLoan(unsigned char* amount, int decimals);
    // The blank-line rule of older firmware, on one line to be printed.
    void vChangeBlankToPoint(char* line);

    // ---- Slip station, authentication and customer display ----
    // The slip operations work only on the slip-station model: on any other
    // the model check stores return code 775 and sends no slip command.

    int dwIsSLIPCommandsAlloweded();
    int dwAuthenticate(unsigned char* text);
    int dwReAuthenticate();
    int dwSetupCheckCurrency(unsigned char* singular, unsigned char* plural);
    int dwSetupCheckParam01(unsigned char* bank, unsigned char* value1, unsigned char* value2, unsigned char* value3,
                            unsigned char* value4, unsigned char* value5, unsigned char* value6);
    int dwSetupCheckParam02(unsigned char* bank, unsigned char* value1, unsigned char* value2, unsigned char* value3,
                            unsigned char* value4, unsigned char* value5, unsigned char* value6,
                            unsigned char* value7, unsigned char* value8, unsigned char* value9);
    // The amount is digits only and fits the printer's integer, else return
    // code 528 before anything is sent.
    int dwPrintCheck(unsigned char* bank, unsigned char* amount, int decimals, unsigned char* payee,
                     unsigned char* city, unsigned char* date, unsigned char* text);
    int dwPrintCheckEX(unsigned char* bank, unsigned char* amount, int decimals, unsigned char* payee,
                       unsigned char* city, unsigned char* date, unsigned char* text);
    int dwCheckPreparePaper();
    int dwCheckPrintStation(unsigned char* text1, unsigned char* text2, int mode);
    int dwCheckPrintStationEX(unsigned char* text1, unsigned char* text2, int mode, unsigned char* line);
    int dwCheckPrintStationCFG(unsigned char* text1, unsigned char* text2, int mode, unsigned char* line,
                               bool upward);
    int dwCheckPrintTextLine(unsigned char* text);
    int dwCheckEjectPaper();
    int dwCheckEjectPaperUP();
    int dwCheckCancel();
    // The MICR line into out, which holds ZAVRO_MICR_WIDTH characters and a terminator.
    int dwCheckReadMICR(unsigned char* out);
    int dwDisplaySendText(unsigned char* text);
    int dwDisplayCursor(int mode, int row, int column);
    int dwDisplayClear(int mode);
    int dwDisplayConfig(int first, int second, int third);
    int dwDisplayStart(int mode);

    // ---- Printer setup and paper ----
    // Texts sent to the printer as setup names and header lines are cut and
    // converted to its code page; the others go as given. A successful change
    // of a table the object caches (tax rates, payment means, non-fiscal
    // totalizers, decimal places) makes the next read ask the printer again.

    int dwAddVat(unsigned char* rate, bool iss);
    int dwAddManagerReport(unsigned char* name);
    int dwAddPayment(bool flag, unsigned char* index, unsigned char* name);
    // The name in the first slot of the payment-means table whose name is
    // empty; return code 1292 when all 20 have names.
    int dwAddPaymentEX(bool flag, unsigned char* name);
    int dwAddNonFiscalTotalizer(unsigned char* name, int* index);
    // The date (DDMMYY, DDMMYYYY, DD/MM/YY or DD/MM/YYYY) and time (HHMMSS or
    // HH:MM:SS) go out as DDMMYYYY and HHMMSS; each of the caller's texts is
    // rewritten in that form where it is not longer. Return code 524 for a
    // date or time of no such form, nothing sent.
    int dwSetClock(unsigned char* date, unsigned char* time, bool flag);
    int dwDayLightSavingMode();
    int dwSetCurrencySymbol(unsigned char* symbol);
    int dwSetLinesBetweenTickets(unsigned char* lines);
    int dwSetSpacesBetweenLines(unsigned char* spacing, int mode);
    int dwSetUserData(unsigned char* line1, unsigned char* line2, unsigned char* line3, unsigned char* line4,
                      unsigned char* text5, unsigned char* text6, unsigned char* text7);
    // Sends length characters of the hexadecimal data (never past its end).
    int dwSendBitmap(unsigned char* data, int length, unsigned char* text);
    int dwPrintBitmap(bool on);
    int dwPrintBitmapEx(int mode);
    int dwSetReportZAuto(bool on);
    int dwEraseVat(unsigned char* rate);
    int dwEraseManagerReport(unsigned char* name);
    int dwErasePayment(unsigned char* index);
    int dwEraseNonFiscalTotalizer(unsigned char* index);
    int dwSetOperator(unsigned char* name, bool checkFirst);
    int dwConfigISSDiscount(bool on);
    int dwSetupPaperCut(bool on);
    // "9600", "19200", "38400", "57600" or "115200": the printer's own speed;
    // the library's port is not touched.
    int dwConfigSerialPort(unsigned char* speed);
    int dwConfigDecimalPlaces(unsigned char* quantity, unsigned char* price);
    int dwConfigRoundTruncManufact(unsigned char* roundTrunc, unsigned char* manufactured);
    int dwSetDigitalKey(unsigned char* key);
    // The outputs hold 32, 20, 20, 10 and 8 characters (and a zero byte).
    int dwSetDigitalKeyEX(unsigned char* key, unsigned char* out1, unsigned char* out2, unsigned char* out3,
                          unsigned char* out4, unsigned char* out5);
    int dwEnableDigitalKey(unsigned char* key);
    int dwSetNewMFD();
    int dwConfirmFiscalize();
    // The outputs hold 32, 20, 20, 10, 8 and 8 characters (and a zero byte).
    int dwConfirmFiscalizeEX(unsigned char* out1, unsigned char* out2, unsigned char* out3, unsigned char* out4,
                             unsigned char* out5, unsigned char* out6);
    int dwFiscalize(unsigned char* text1, unsigned char* text2, unsigned char* text3, unsigned char* text4,
                    unsigned char* text5, unsigned char* text6);
    int dwFiscalizeEX(unsigned char* text1, unsigned char* text2, unsigned char* text3, unsigned char* text4,
                      unsigned char* text5, unsigned char* text6);
    int dwEnableFiscalize(unsigned char* text);
    int dwConfigIM(unsigned char* text);
    // This platform keeps no registry of settings: stores nothing, 0.
    int dwConfigRegisterValue(unsigned char* key, unsigned char* value);
    int dwCutPaper();
    // Feeds lines modulo 100 (a negative count keeps its sign).
    int dwFeedPaper(int lines);
    // A command line (CommandLines.h) with its data fields as written, or as
    // hexadecimal text.
    int dwSendFromFile(unsigned char* line);
    int dwSendFromFileBin(unsigned char* line);
    // A command line whose answer's data fields are appended to replyText
    // (replySize bytes, its zero byte included), converted to the host's
    // code page. The line goes in the printer's code page (EX) or as given
    // (EXX, which also writes the status record to statusText, 20 characters).
    int dwSendFromFileEX(unsigned char* line, unsigned char* replyText, size_t replySize);
    int dwSendFromFileEXX(unsigned char* line, unsigned char* statusText, unsigned char* replyText,
                          size_t replySize);

    // ---- Data the generated files carry ----

    // The PAF-ECF identification, cut to 14, 14, 14, 40, 40, 10, 32 and 4
    // characters; also handed to the day journal while the automatic PAF-ECF
    // mode is on and the printer folder can be known. The eighth text counts
    // as argument 10.
    int dwConfigPAFECFData(unsigned char* cnpj, unsigned char* stateRegistration, unsigned char* cityRegistration,
                           unsigned char* developer, unsigned char* application, unsigned char* version,
                           unsigned char* md5, unsigned char* requirementsVersion);
    // The Sintegra establishment data (every text given, in the exports'
    // order): kept when the company name, the city and the state are not
    // empty, and handed to the day journal in any case. 1 when they were not
    // kept, else 0.
    int dwConfigSintegraData(const char* companyName, const char* street, const char* number,
                             const char* complement, const char* district, const char* city, const char* zipCode,
                             const char* state, const char* fax, const char* telephone, const char* contact);

    // ---- Memory readings and binary downloads ----

    // Output types of a journal reading: printed; each byte written as "%02x "
    // to the file; the part into the data buffer; both; the buffer with the
    // second family of options (readings by COO); the buffer with the
    // generation-3 options. Any other type is refused before any command
    // with validation word 0x0703 (code 7, argument 3).
    enum : int {
        EJ_PRINTED = 0,
        EJ_TO_FILE = 1,
        EJ_TO_BUFFER = 2,
        EJ_TO_FILE_AND_BUFFER = 3,
        EJ_TO_BUFFER_SECOND_OPTIONS = 4,
        EJ_TO_BUFFER_GENERATION_3 = 6,
    };
    // One part of a journal reading: by COO (3/5), by COO with a reference
    // date (3/9, the date last), by date (3/6, DDMMYYYY) and by Z (3/8). A
    // part longer than dataSize is not copied: result 1 and transport word 9.
    int dwPrintEJReport(unsigned char* first, unsigned char* last, int outputType, bool firstPart,
                        unsigned char* fileName, unsigned char* data, size_t dataSize, int* length, bool* more);
    int dwPrintEJReportByCOOAndReferDate(unsigned char* first, unsigned char* last, int outputType, bool firstPart,
                                         unsigned char* fileName, unsigned char* data, size_t dataSize, int* length,
                                         bool* more, unsigned char* referenceDate);
    int dwPrintEJReportByDate(unsigned char* first, unsigned char* last, int outputType, bool firstPart,
                              unsigned char* fileName, unsigned char* data, size_t dataSize, int* length,
                              bool* more);
    int dwPrintEJReportByRZ(unsigned char* first, unsigned char* last, int outputType, bool firstPart,
                            unsigned char* fileName, unsigned char* data, size_t dataSize, int* length, bool* more);
    // Flags of the fiscal-memory reading.
    enum : int {
        MF_BY_DATE = 1,
        MF_SIMPLIFIED = 2,
        MF_PRINTED = 4,
        MF_TO_BUFFER = 8,
        MF_TO_FILE = 16,
    };
    // The fiscal-memory reading as text (3/3): printed, into the buffer of
    // size bytes (its length in *length), into a file signed with the EAD
    // line when signing is on. The file is written under a temporary name and
    // put in place only when the whole reading succeeded.
    int dwPrintFiscalMemoryReport(unsigned char* first, unsigned char* last, int flags, unsigned char* buffer,
                                  unsigned char* fileName, int* length, int size);
    // One binary fiscal-memory record (3/4): its type, date (days since
    // 01/01/2000), time (seconds since midnight), length and data, copied into
    // data when it holds dataSize bytes or more.
    int dwPrintBinaryFiscalMemoryReport(const char* index, int* type, int* date, int* time, short* length,
                                        unsigned char* data, size_t dataSize);
    // The same on the signed reading: part 1 starts it (nothing delivered),
    // part 2 fetches the signature block (length and data), any other part
    // reads one record.
    int dwPrintBinaryFiscalMemoryReportDS(const char* index, int* type, int* date, int* time, short* length,
                                          unsigned char* data, size_t dataSize, short part);
    // The whole fiscal memory as a record-stream file: signed when the
    // firmware offers it. The file is written under a temporary name beside
    // it and put in place only when the whole download succeeded.
    int dwGetMFBinFile(unsigned char* name);
    int dwGenerateMFbinFile(const char* path);
    int dwGenerateMFbinFileDS(const char* path);
    // Appends to a record-stream file the records it does not hold yet (from
    // its count of whole records + 1), signed when the firmware offers it; a
    // record cut short at its end is dropped first, and a failed reading
    // leaves the file cut back to its last whole record.
    int dwGenerateMFbinFileInc(const char* path);

    // ---- X reports ----

    // Prints the X report (3/1) and records it in the day journal ("LX");
    // the segmented journal file is brought up to date before it and
    // appended after it.
    int dwPrintReportX();
    // Writes the X report's text (3/1, then its further pieces) into the
    // file at path, in the host's code page; on build 269 the text ends after
    // the payment means and the library writes its closing lines. The path is
    // checked before any command: empty 0x0601, not a file that can be
    // created (or PATH_MAX characters or more) 0x0801. Written under a
    // temporary name and put in place only when the whole report was written.
    int dwSaveReportX(unsigned char* path);

    // ---- Z report, the last Z report's data and the opening of the fiscal day ----

    // The Z report (3/2) with the date (argument 1) and time (argument 2),
    // each optional and sent in its full form DDMMYYYY or HHMMSS; when either
    // is missing, the printer's clock brought into step with the host's. The
    // mode letter 'e'/'E' or 's'/'S' adds its option. crzOut (argument 3,
    // REDUCTION_COUNTER_SIZE bytes) gets the new Z counter's last four
    // digits. Once the printer has made the report, the record of the day,
    // the day journal, "LReductionData.dat" and the segmented journal file
    // are brought to their end whatever fails among them; the result is 1
    // when the counters cannot be read then (crzOut untouched), else that of
    // the journal-dump work-around's check. The clock adjustment's line is
    // appended to clockLine (clockLineSize bytes).
    int dwPrintReportZ(unsigned char* date, unsigned char* time, char mode, unsigned char* crzOut, char* clockLine,
                       size_t clockLineSize);
    // When the date (DATE_OUTPUT_SIZE bytes) or the time (TIME_OUTPUT_SIZE
    // bytes) is empty: the printer's clock, taken as local time, 5 seconds
    // on, or after a wait of 5 seconds when it is ahead of the host's; both
    // written as DDMMYYYY and HHMMSS. The clock line gets "PcT", the host's
    // time, "isdst_deactivated" under daylight saving, "RtcT", the printer's
    // time, and "NewRtcT", the time sent (seconds since 1970).
    void vRTCclockAjust(char* date, char* time, char* clockLine, size_t clockLineSize);
    // The record of the Z report: before it (counters plus one, tax rates,
    // totalizers, totals, journal data; and the day journal's totalizers and
    // provisional "RZ" record while an automatic file mode is on), and after
    // it (the report's date and time and the grand total; nothing when skip
    // is not 0). 1 when a query failed.
    int dwFillLastReductionInitial(lastreduction::ST_LAST_REDUCTION& record);
    int dwFillLastReductionFinal(lastreduction::ST_LAST_REDUCTION& record, int skip);
    // The day journal after the Z report, while an automatic file mode is on:
    // register E11, the report's own "RZ" record and the final data. 1 when
    // the clock or the last gross amount cannot be read.
    int dwGenerateMFDINDCotepeFile(const lastreduction::ST_LAST_REDUCTION& record);
    // "LReductionData.dat" of the printer folder, written whole under a
    // temporary name and put in place: the record and the serial number.
    int dwGenerateLastReductionFile(const lastreduction::ST_LAST_REDUCTION& record);
    // The last Z report's data (LAST_REDUCTION_SIZE bytes): the file's while
    // it is this printer's and holds the current CRZ, else rebuilt from the
    // journal totals (6/33) with "?" where they say nothing.
    int dwGetDataLastReportZ(unsigned char* out);
    // Opens the fiscal day (3/7) and starts the day journal's day while an
    // automatic file mode is on; the segmented journal file is kept in step.
    int dwOpenDay();

    // ---- EAD signature ----

    // Appends the EAD line signed with the signing key (the setting's, else
    // the built-in one); mode must be EAD_SIGN. 1, with the file as it was,
    // when the key or the file cannot be read or the line cannot be written.
    int dwInsertDS(int mode, const char* path);
    // The same with the caller's key: modulus and private exponent as
    // exactly 256 hexadecimal digits each, the public exponent 65537; a file
    // that does not end in CR or LF (an empty one included) gets CR LF before
    // the line, in the same write.
    int dwInsertDSEX(const char* path, const char* modulusHex, const char* privateExponentHex);
    // CRIPT_DATA_BYTES bytes into CRIPT_TEXT_DIGITS hexadecimal digits and a
    // terminator with the built-in key, and back; the way back gives 1, with
    // data untouched, when the digest carried along does not match.
    int dwCriptDS(const unsigned char* data, char* text);
    int dwDeCriptDS(const char* text, unsigned char* data);

    // ---- Printer facts of the day's files ----

    // The national ECF code (NATIONAL_CODE_SIZE) and the PAF-ECF file name
    // (PAF_FILE_NAME_SIZE); each may be null and is then skipped.
    int dwGetNationalECFCode(unsigned char* code, unsigned char* fileName);
    // The firmware version (DDMMYYYY date, HHMMSS time) of the basic
    // software, read once per load and kept.
    int dwGetBasicSWVesionAndDateFromMem(unsigned char* version, unsigned char* date, unsigned char* time);
    // The same read from the fiscal-memory reading. Outputs are written only
    // on success.
    int dwGetBasicSWVesionAndDate(unsigned char* version, unsigned char* date, unsigned char* time);
    // Registration date (DDMMYYYY), time (HHMMSS) and number
    // (USER_REGISTRATION_SIZE) of the current user, from the fiscal-memory
    // reading. Outputs are written only on success.
    int dwGetUserDateTime(unsigned char* date, unsigned char* time, unsigned char* user);
    // Resets the firmware's signed-reading state (a journal reading by COO).
    int dwResetFirmwareDSFlag();
    // The gross amount of the last Z report (LAST_GROSS_SIZE).
    int dwGetLastBrutAmount(unsigned char* out);

    // ---- Data-file request, file identification and the fiscal-memory mirror ----

    // Completes and checks a request (range, outputs, the caller's files or
    // the printer's build); the first failed check is stored with the
    // five-word overload and gives 1.
    int dwValidateMFMFDParameters(ST_MF_MFD_INFO* request);
    // Identifies a binary file by its content into info, which the caller
    // has cleared; 1, with nothing in the status record, for a path that is
    // empty or cannot be read, a file cut short within its reading header,
    // and a day-journal, MFD image or MF file whose serial number cannot be
    // read or (day journal, MF file) is not 20 characters beginning "ZA".
    int dwVerifyBinFile(const char* path, STBINFILEINFO* info);
    // The working paths of the printer whose serial number the file holds.
    int dwGetZavroPathsStructureFromFile(const char* file, STZAVROPATHS* paths);
    // The same from what the identification found in a file.
    int dwGetZavroPathsStructureFromInfo(const STBINFILEINFO& info, STZAVROPATHS* paths);
    // A date range (DDMMYYYY in first and last) turned into the COO range of
    // the fiscal days it holds, written back as "%d" (each buffer holds at
    // least RANGE_COO_TEXT_SIZE bytes), for the printers that cannot read
    // their journal by date.
    int dwConvertDateToCOO(char* first, char* last);
    // The fiscal-memory reading mirror of an MF file into
    // "<base>DOC_ESP.txt" (a relative base below "./"), signed with the EAD
    // line when signing is on. Mode and range type are decimal texts; range
    // type "0" dates DDMMYYYY, "1" Z counters. A mirror name the fan-out
    // cannot take (GenerationFiles::bFinalNameFits) is refused with the
    // base name's validation word before the work files are made.
    int dwGetLMFMirror(const char* mfFile, const char* baseName, const char* mode, const char* rangeType,
                       const char* start, const char* end);

    // ---- Journal-memory dump and range files ----

    // One request of the journal-memory dump (6/34). The block text
    // (DUMP_BLOCK_TEXT_SIZE bytes, in and out): "0" starts the dump and asks
    // for its first block, "999999" asks for the closing block
    // (DUMP_CLOSING_BLOCK_SIZE bytes), another number for that block, empty
    // for the next one; afterwards it holds the number of the block
    // delivered (empty for a block the printer reports as holding no data,
    // given as zeros). data holds DUMP_BLOCK_MAX_SIZE bytes; *length gets the
    // block size of the firmware build; *more 'S' while blocks follow.
    int dwGetDumpMFD(char* block, unsigned char* data, int* length, char* more);
    // The whole journal memory into the file at path (the blocks, each after
    // its u32 number on builds with 1056- and 4224-byte blocks, then the
    // closing block), with the transport's frame log off for the whole dump and
    // at the library's log level afterwards.
    // Written under a temporary name and put in place only when every block
    // that could be read and the closing block were written: a failed
    // request for the next block or for the closing block, ten failed
    // requests in a row or more blocks than the memory holds give 1 and
    // leave nothing under the name. progress (PROGRESS_TEXT_SIZE bytes) may
    // be null.
    int dwGetDumpMFDFile(const char* path, char* progress);
    // The range file at output: the printer's journal reading by date ('D'),
    // by Z ('Z') or by COO (any other mode; reference date for a reading by
    // COO after a COO overflow on generations 1 and 2), or the range cut out
    // of the dump by the journal reader ('T', kind 0 by date, 2 by COO, 3 the
    // whole journal; with kind 0 the COO range found goes to firstCOO and
    // lastCOO). Written under a temporary name and put in place only when the
    // whole reading was written. A start or end longer than 8 characters is
    // refused with its range code. progress may be null.
    int dwGenerateMFDbinFile(const char* first, const char* last, char mode, const char* dump,
                             const char* reference, const char* output, const char* folder, char* progress,
                             int kind, int* firstCOO, int* lastCOO);

    // ---- The data-file chain ----

    // The whole chain from the printer: the request checked, the memories
    // downloaded into "temp_mf.bin" and "temp_mfd.bin" of the printer's
    // "Temp/" folder, the outputs of the base name written, and with EAD
    // signing on the COTEPE file and then the mirror signed. 1 when a step
    // failed, else the journal-dump work-around's check. progress may be null.
    int dwGetMFMFDData(const char* start, const char* end, int rangeType, int documentsMask, int cotepeKind,
                       int sintegraMask, const char* baseName, char* progress);
    // The same from the caller's binary files, identified by content; the
    // printer is not used.
    int dwGetMFMFDDataFile(const char* start, const char* end, int rangeType, int documentsMask, int cotepeKind,
                           int sintegraMask, const char* baseName, const char* mfFile, const char* mfdFile);
    // The binary files only; an empty or null name skips that memory.
    int dwGetDataFiles(const char* start, const char* end, int rangeType, const char* mfFile, const char* mfdFile);
    // The downloads of a request and its counters, grand total and time.
    int dwGetBinaryFiles(ST_MF_MFD_INFO* request, char* progress);
    // The output files of a request. 1 when a memory cannot be read whole or
    // a writer reports a failed generation.
    int dwParseBinaryFiles(ST_MF_MFD_INFO* request);
    // EAD signing with the library's key; a key text that is not empty is refused.
    int dwSignFile(const char* path, const char* key);

    // ---- Members ----
    // Text members are zero-terminated; a cache whose first character is
    // '#' has not been read from the printer yet.

    int iDecimalsOption;                       // option of the decimal-places query: 0
    STREPLY_DECIMAL_PLACES stDecimals;         // the decimal places of quantity and price
    bool bApplicationMessages;                 // the two application-message lines are set
    char szApplicationMessage1[43];
    char szApplicationMessage2[43];
    int iCommError;                            // status record: transport word
    int iValidationError;                      // status record: validation word
    int iFiscalStatus;                         // status record: fiscal status word
    int iPrinterStatus;                        // status record: printer status word
    int iReturnCode;                           // status record: return-code word
    CFunctionSelector clsSelector;
    CCodeConversion clsConversion;             // host (1) to printer (3)
    char szVatTable[1000];                     // tax-rate table
    char szPaymentTable[1000];                 // payment-means table
    char szNonFiscalTable[1000];               // non-fiscal totalizer table
    bool bPerCallPort;                         // the port is opened and closed around each call
    short sSavedPort;                          // port and speed of per-call port handling
    int iSavedSpeed;
    char szSBVersion[9];                       // firmware version, date and time of the data files
    char szSBDate[9];
    char szSBTime[7];
    C_MFD_SPREAD_DOWNLOAD clsSpreadDownload;
    bool bPathsPending;                        // working folders and day journal still to be set up
    CValidateField clsValidator;
    STSALEMESSAGEBARCODE stSaleMessageBarcodes[SALE_MESSAGE_BARCODES];
    char szFirmwareVersion[9];                 // firmware version of the log banner
    bool bFirmwareBanner;                      // the banner is still to be written
    char szModel[MODEL_NAME_SIZE];             // model name, trimmed
    bool bItemInfoChecked;                     // the item query found an open receipt
    char szBuildText[BUILD_TEXT_SIZE];         // firmware build as three characters
    bool bDSKey;                               // the printer answered the signature-key query
    int iBoardType;                            // 1, 2 or 3; 0 until read
    bool bFirstCall;                           // the first-call work is still due
    int iCRZCeiling;                           // Z-counter ceiling; 0 until the board type is read
    int iBlankLineCount;                       // blank lines in a row of the non-fiscal text
    bool bDecimalsKnown;                       // the decimal places may be used without asking
    bool bEAD;                                 // EAD signing of generated files
    bool bAgentMode;
    bool bLMFFirmwareBug;                      // journal-dump work-around flag, read by clsSelector
    int iSerialPort;                           // the port opened last is a numbered serial port
    int iNonFiscalSubtotal;
    char szPrinterFolder[ZAVRO_PATH_SIZE];     // "./", the serial number, "/"
    int iFirmwareBuild;                        // -1 until read and after every port close
    STSINTEGRADATA stSintegraData;
    bool bCupomManiaMessage;
    STPAFECFDATA stPAFECFData;
    bool bCAT52Auto;                           // the automatic file modes
    bool bPAFECFAuto;
    bool bSintegraAuto;
    bool bRJSSER16Auto;
    C_COTEPE_MFD_IND clsDayJournal;

private:
    // Port handling.
    int dwOpenLine(int speed, short port, const char* device, short dataBits, short parity, short stopBits);
    bool bPrinterAnswersOn(int speed, short port);
    int dwSearchPrinter(PortSearch order, int* speed, short* port);
    int dwSearchPrinter(PortSearch order, unsigned char* speedOut, unsigned char* portOut);
    // What the first-call work came to: done, stopped by the printer (its
    // answer is in the status record), or stopped by a working folder or the
    // day journal that could not be made.
    enum class FirstCall { Done, PrinterFailed, FilesNotCreated };
    FirstCall eFirstCallWork();
    FirstCall eSetUpWorkingFiles();
    // Table queries.
    int dwBuildVatText(int vatOption, int accumulatorOption, char* text, size_t size);
    int dwGetTotalizerTable(int option, char* out, size_t size);
    int dwGetTableFromMem(char* cache, size_t cacheSize, int (CZavroInterface::*query)(unsigned char*),
                          unsigned char* out);
    int dwSumVatRows(char letter, unsigned char* out);
    // Working paths.
    void vSetPrinterFolder(const char* text);
    // Writes to the call log that the folder or file cannot be created.
    void vLogUncreatable(const char* path) const;
    void vRemoveAgentCaches() const;
    bool bReadAgentFile(FILE* file, time_t now);
    void vWriteAgentFile(FILE* file, time_t now, bool withFolder) const;
    // Printer identification.
    int dwGetStatusWords(STCOMMAND_REPLY& reply);
    int dwGetFlag(STZAVROCOMMAND command, bool* on);
    int dwReadBuild();
    bool bReadDecimalsFile();
    void vWriteDecimalsFile();
    void vFormatDecimalPlaces(unsigned char* out) const;
    // Memory readings: one part of the fiscal-memory reading (3/3) with its
    // outcome recorded, returning the transport code; the printed reading
    // recorded in the day journal.
    int iRunMFReadingPart(int option, const char* first, const char* last, STREPLY_MF_READING& reply);
    void vRecordPrintedReading();
    // Binary downloads: one reading of 3/4 with the option given, and the
    // record-stream file, plain or signed.
    int dwReadBinaryRecord(const char* index, int option, int* type, int* date, int* time, short* length,
                           unsigned char* data, size_t dataSize);
    int dwWriteMFFile(const char* path, bool signedReading);
    // Printer facts: one part of the reading they are taken from.
    int dwReadFactsPart(bool firstPart, bool needMore, STREPLY_MF_READING& reply);
    // The Z report and the opening of the day: the day journal before the
    // report, the printer's facts of the day's files, the last Z report's
    // data from the journal totals, the new day in the journal.
    int dwRecordComingReportZ(const lastreduction::ST_LAST_REDUCTION& record);
    void vGiveFactsToDayJournal();
    int dwRebuildLastReportZ(const char* currentCRZ, unsigned char* out);
    int dwStartDayJournal(C_COTEPE_MFD_IND& journal);
    // The data-file chain: the speed test that may choose the full dump, the
    // reference date of a reading by COO, the day's files of a day-journal
    // file, the range cut out of a dump, the fan-out started for a request,
    // and the signature of an output's complete temporary file (true when it
    // needs none), before any output of the job is placed.
    int dwChooseFullDump(ST_MF_MFD_INFO& request);
    int dwReferenceDate(char (&date)[DATE_OUTPUT_SIZE]);
    int dwParseDayJournalFile(ST_MF_MFD_INFO& request);
    int dwCutRangeFromDump(ST_MF_MFD_INFO& request, char (&cut)[ZAVRO_PATH_SIZE]);
    void vStartFanOut(DOCGEN& docgen, const ST_MF_MFD_INFO& request);
    bool bSignOutput(const ST_MF_MFD_INFO& request, int output, const char* path);
    // The day's files: the fiscal-memory increment brought up to date in the
    // printer's "Temp/" folder (its path into path, the printer's working
    // paths into pathsOut when given), then the files made from the day
    // journal with it.
    int dwUpdateMFIncrement(char (&path)[ZAVRO_PATH_SIZE], STZAVROPATHS* pathsOut = nullptr);
    void vGenerateDayFiles(const char* mfIncrement);
    int dwMakeDueDayFiles();
    // File identification: the day journal's serial number, the journal
    // pointed at the file until the next call.
    int dwIdentifyDayJournal(const char* path, STBINFILEINFO& info);
    // The request's checks of the caller's files and of its output names:
    // 0, or the validation word of the first fault.
    int iCheckRequestFiles(ST_MF_MFD_INFO& request);
    int iCheckOutputNames(ST_MF_MFD_INFO& request);
    // The date-to-COO conversion once the fiscal-memory queries point at the
    // increment's work files: the day numbers in, the COO texts out.
    int dwConvertWithWorkFiles(int firstDay, int lastDay, char* first, char* last);
};
