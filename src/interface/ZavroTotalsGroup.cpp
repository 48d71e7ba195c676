// The printer's tables, totals and counters, each turned into one
// fixed-layout text: the owner's data, the tax-rate table and its taxes, the
// day's accumulators, the grand total, the journal totals of a day or month,
// the payment-means, non-fiscal totalizer and managerial-report tables (two
// of them cached), the journal and clock dates, print statistics, the
// operator, the printer's command log and the state of the open document.
//
// Most are one query each: the output checked, the command run and recorded,
// the reply written into the output within its documented width.
#include <cstdio>
#include <cstring>

#include "interface/FirmwareBuilds.h"
#include "interface/OutputText.h"
#include "interface/ReplyNumbers.h"
#include "interface/ZavroInterface.h"
#include "link/utils.h"

namespace {

using namespace zavrocmd;

// Row of the tax-rate text: code (2), rate (4 digits), total (17 digits).
constexpr size_t VAT_ROW = 23;
constexpr size_t VAT_RATE_AT = 2;
constexpr size_t VAT_RATE_DIGITS = 4;
constexpr size_t VAT_TOTAL_AT = 6;
constexpr size_t VAT_TOTAL_DIGITS = 17;
// A rate is given in hundredths of a percent.
constexpr int64_t RATE_SCALE = 10000;
// The pseudo rates after the table's own, with their accumulator fields 21 to 26.
constexpr const char* PSEUDO_RATES[] = {"F", "I", "N", "FS", "IS", "NS"};
constexpr int FIRST_PSEUDO_RATE_FIELD = 21;

// Options of the tax-rate (6/1) and accumulator (6/15) queries: the day's
// values, or the current transaction's. The day's accumulators are asked
// with option 0 by some queries and 1 by others; both send the same request.
constexpr int DAY_VAT_TABLE = 1;
constexpr int DAY_ACCUMULATORS = 0;
constexpr int DAY_TOTALS = 1;
constexpr int TRANSACTION_VALUES = 2;

// Totalizer tables (6/14): entries 1 to 20, the option naming the table.
constexpr int TOTALIZER_ENTRIES = 20;
constexpr int PAYMENT_TABLE = 1;
constexpr int NONFISCAL_TABLE = 2;
constexpr int MANAGER_REPORT_TABLE = 3;

// Ticket status: the kind of document open (low four bits of the fiscal
// status word) and the bit of the printer status word under which some
// firmware builds refuse the query.
constexpr int DOCUMENT_KIND_MASK = 0x0F;
constexpr int FISCAL_COUPON_OPEN = 1;
constexpr int NONFISCAL_DOCUMENT_OPEN = 8;
// The states written for them.
constexpr int FISCAL_COUPON_STATE = 1;
constexpr int NONFISCAL_DOCUMENT_STATE = 5;
constexpr int REFUSING_STATUS_BIT = 0x200;
constexpr int RETURN_CODE_REFUSED_STATE = 258;
// Item information: the document must be in its item phase.
constexpr int RETURN_CODE_NO_ITEMS = 257;
constexpr size_t ITEM_PHASE_AT = 54;

template <size_t N>
int32_t iNumber(const char (&field)[N]) {
    return iReplyNumber32(field);
}

template <size_t N>
long long llNumber(const char (&field)[N]) {
    return static_cast<long long>(llReplyNumber64(field));
}

// Reply fields by their number on the wire.
const char* pszAccumulator(const STREPLY_ACCUMULATORS& reply, int field) {
    if (field == 26) return reply.szField26;
    return field >= 6 && field <= 25 ? reply.aszFields6To25[field - 6] : "";
}

const char* pszInternalData(const STREPLY_INTERNAL_DATA& reply, int field) {
    if (field >= 6 && field <= 13) return reply.aszFields6To13[field - 6];
    if (field == 14) return reply.szField14;
    return field >= 15 && field <= 20 ? reply.aszFields15To20[field - 15] : "";
}

// The query pattern with one output: the output checked, the command run and
// recorded, then `write` fills the output from the reply (which it may change).
template <typename Reply, typename Write>
int iQueryInto(CZavroInterface& zavro, STZAVROCOMMAND command, int option, unsigned char* out, Write write) {
    Reply reply;
    if (zavro.dwCheckOutputs({out}) != 0 || zavro.dwQuery(command, reply, option) != 0) return 1;
    write(reply, pszOf(out));
    return 0;
}

// Accumulator fields (6/15) one after another, 17 digits each.
int iWriteAccumulators(CZavroInterface& zavro, int option, std::initializer_list<int> fields, size_t size,
                       unsigned char* out) {
    return iQueryInto<STREPLY_ACCUMULATORS>(
        zavro, ACCUMULATORS, option, out, [&](const STREPLY_ACCUMULATORS& reply, char* text) {
            COutputText written(text, size);
            for (int field : fields)
                written.vAdd("%017lld", static_cast<long long>(llReplyNumber64(pszAccumulator(reply, field))));
        });
}

// One accumulator field (6/15) as a net sale of 13 digits.
int iWriteLiquidSale(CZavroInterface& zavro, int field, unsigned char* out) {
    return iQueryInto<STREPLY_ACCUMULATORS>(
        zavro, ACCUMULATORS, DAY_ACCUMULATORS, out, [field](const STREPLY_ACCUMULATORS& reply, char* text) {
            COutputText(text, LIQUID_SALE_SIZE)
                .vAdd("%.13lld", static_cast<long long>(llReplyNumber64(pszAccumulator(reply, field))));
        });
}

// Print statistics (6/24): counts of 9 digits, one after another.
int iWriteStatistics(CZavroInterface& zavro, std::initializer_list<int> fields, unsigned char* out) {
    const size_t size = fields.size() * (COUNT_TEXT_SIZE - 1) + 1;
    return iQueryInto<STREPLY_INTERNAL_DATA>(
        zavro, INTERNAL_DATA, 0, out, [fields, size](const STREPLY_INTERNAL_DATA& reply, char* text) {
            COutputText written(text, size);
            for (int field : fields) written.vAdd("%09d", iReplyNumber32(pszInternalData(reply, field)));
        });
}

// A number of field 6 as three digits.
int iWriteThreeDigits(CZavroInterface& zavro, STZAVROCOMMAND command, unsigned char* out) {
    return iQueryInto<STREPLY_TEXT>(zavro, command, 0, out, [](const STREPLY_TEXT& reply, char* text) {
        COutputText(text, THREE_DIGITS_SIZE).vAdd("%03d", iNumber(reply.szText));
    });
}

// A field of 6/15 as the printer sends it, cut to the output.
int iCopyAccumulator(CZavroInterface& zavro, int field, size_t size, unsigned char* out) {
    return iQueryInto<STREPLY_ACCUMULATORS>(zavro, ACCUMULATORS, DAY_TOTALS, out,
                                            [&](const STREPLY_ACCUMULATORS& reply, char* text) {
                                                COutputText(text, size).vAdd("%s", pszAccumulator(reply, field));
                                            });
}

// Every blank of the field taken out.
template <size_t N>
void vRemoveBlanks(char (&field)[N]) {
    vFillData(reinterpret_cast<unsigned char*>(field), ' ', static_cast<int>(N));
}

// total x rate / 10000, truncated towards zero, without passing 64 bits on
// the way for any total the row can carry.
long long llRowTax(long long total, long long rate) {
    return total / RATE_SCALE * rate + total % RATE_SCALE * rate / RATE_SCALE;
}

// A number of the given digits of a tax-rate row.
long long llRowNumber(const char* row, size_t at, size_t digits) {
    char text[VAT_ROW + 1];
    COutputText(text, sizeof text).vAdd("%.*s", static_cast<int>(digits), row + at);
    return static_cast<long long>(llReplyNumber64(text));
}

// One entry of a totalizer table, by table.
void vAddTotalizerEntry(COutputText& text, int option, int entry, const void* reply) {
    if (option == NONFISCAL_TABLE) {
        const auto& values = *static_cast<const STREPLY_NONFISCAL_TOTALIZER*>(reply);
        text.vAdd("%02d%-15.15s%013lld%04d", entry, values.szField6, llNumber(values.szField7),
                  iNumber(values.szField8));
    } else if (option == MANAGER_REPORT_TABLE) {
        const auto& values = *static_cast<const STREPLY_REPORT_TOTALIZER*>(reply);
        text.vAdd("%02d%-15.15s%04d", entry, values.szField6, iNumber(values.szField7));
    } else {
        const auto& values = *static_cast<const STREPLY_PAYMENT_TOTALIZER*>(reply);
        text.vAdd("%02d%-15.15s%013lld%013lld%c", entry, values.szField6, llNumber(values.szField7),
                  llNumber(values.szField8), values.szField9[0] == '0' ? 'N' : 'S');
    }
}

// Room for the reply of every totalizer table (the payment means' is the largest).
union TotalizerReply {
    STREPLY_PAYMENT_TOTALIZER stPayment;
    STREPLY_NONFISCAL_TOTALIZER stNonFiscal;
    STREPLY_REPORT_TOTALIZER stReport;
};

// The open document's information (1/19 or 2/19); its status words are
// recorded with return code 0, whatever the printer answered.
template <typename Reply>
bool bReadOpenDocument(CZavroInterface& zavro, STZAVROCOMMAND command, Reply& reply) {
    if (zavro.iExchange(command, reply) != 0) return false;
    zavro.vSetInternalState(0, reply.stStatus.usPrinterStatus, reply.stStatus.usFiscalStatus, 0);
    return true;
}

// The state of an open document, then its counter, amounts and counts.
void vWriteOpenDocument(unsigned char* out, int state, const int32_t (&values)[11]) {
    COutputText(out, TICKET_STATUS_SIZE)
        .vAdd("%02d%06ld%013ld%013ld%04d%04d%04d%02d%02d%02d%02d%02d", state, static_cast<long>(values[0]),
              static_cast<long>(values[1]), static_cast<long>(values[2]), values[3], values[4], values[5], values[6],
              values[7], values[8], values[9], values[10]);
}

}  // namespace

// ---------------------------------------------------------------------------
// Owner data (6/2)

int CZavroInterface::dwGetUserData(unsigned char* out) {
    return iQueryInto<STREPLY_FISCALIZATION_TABLE>(
        *this, FISCALIZATION_TABLE, 1, out, [](STREPLY_FISCALIZATION_TABLE& reply, char* text) {
            vRemoveBlanks(reply.szField11);
            vRemoveBlanks(reply.szField12);
            vRemoveBlanks(reply.szField13);
            COutputText(text, USER_DATA_SIZE)
                .vAdd("%18.18s%15.15s%15.15s", reply.szField11, reply.szField12, reply.szField13);
        });
}

int CZavroInterface::dwGetUserNumber(unsigned char* out) {
    return iQueryInto<STREPLY_FISCALIZATION_TABLE>(
        *this, FISCALIZATION_TABLE, 1, out, [](const STREPLY_FISCALIZATION_TABLE& reply, char* text) {
            COutputText(text, USER_NUMBER_SIZE).vAdd("%1.1s", reply.szField17);
        });
}

// The store number takes at least 4 characters and the whole field.
int CZavroInterface::dwGetECFStoreNumber(unsigned char* out) {
    return iQueryInto<STREPLY_FISCALIZATION_TABLE>(
        *this, FISCALIZATION_TABLE, 1, out, [](const STREPLY_FISCALIZATION_TABLE& reply, char* text) {
            COutputText(text, ECF_STORE_NUMBER_SIZE).vAdd("%3.3s%4.43s", reply.szField14, reply.szField15);
        });
}

// ---------------------------------------------------------------------------
// Tax rates (6/1) and the pseudo rates' totals (6/15)

// The rate rows, then the six pseudo-rate rows. 1 when a query failed; the
// rate rows stay when only the second one did.
int CZavroInterface::dwBuildVatText(int vatOption, int accumulatorOption, char* text, size_t size) {
    STREPLY_VAT_TABLE rates;
    STREPLY_ACCUMULATORS totals;
    if (dwQuery(VAT_TABLE, rates, vatOption) != 0) return 1;
    // A row too wide for its 23 characters ends the rows.
    iConvertVat(&rates, sizeof rates, text, size, CONVENTION_ZAVRO, 0);
    if (dwQuery(ACCUMULATORS, totals, accumulatorOption) != 0) return 1;
    COutputText rows(text + std::strlen(text), size - std::strlen(text));
    int field = FIRST_PSEUDO_RATE_FIELD;
    for (const char* name : PSEUDO_RATES)
        rows.vAdd("%-6s%017lld", name, static_cast<long long>(llReplyNumber64(pszAccumulator(totals, field++))));
    return 0;
}

int CZavroInterface::dwGetVatTable(unsigned char* out) {
    if (dwCheckOutputs({out}) != 0) return 1;
    return dwBuildVatText(DAY_VAT_TABLE, DAY_ACCUMULATORS, pszOf(out), VAT_TABLE_TEXT_SIZE);
}

int CZavroInterface::dwGetTransactionVatTable(unsigned char* table, unsigned char* icmsTax, unsigned char* issTax) {
    char text[VAT_TABLE_TEXT_SIZE];
    if (dwBuildVatText(TRANSACTION_VALUES, TRANSACTION_VALUES, text, sizeof text) != 0) return 1;
    if (table != nullptr) COutputText(pszOf(table), TRANSACTION_VAT_TABLE_SIZE).vAdd("%s", text);

    long long icms = 0;
    long long iss = 0;
    const size_t length = std::strlen(text);
    for (size_t at = 0; at + VAT_ROW <= length; at += VAT_ROW) {
        const char* row = text + at;
        if (row[0] != 'T' && row[0] != 'S') continue;
        const long long tax =
            llRowTax(llRowNumber(row, VAT_TOTAL_AT, VAT_TOTAL_DIGITS), llRowNumber(row, VAT_RATE_AT, VAT_RATE_DIGITS));
        (row[0] == 'T' ? icms : iss) += tax;
    }
    if (icmsTax != nullptr) COutputText(pszOf(icmsTax), TAX_SUM_SIZE).vAdd("%017lld", icms);
    if (issTax != nullptr) COutputText(pszOf(issTax), TAX_SUM_SIZE).vAdd("%017lld", iss);
    return 0;
}

// The sum of the day's totals of the rates whose code begins with the letter.
int CZavroInterface::dwSumVatRows(char letter, unsigned char* out) {
    return iQueryInto<STREPLY_VAT_TABLE>(*this, VAT_TABLE, DAY_VAT_TABLE, out,
                                         [letter](const STREPLY_VAT_TABLE& reply, char* text) {
                                             long long sum = 0;
                                             for (const STVATROW& row : reply.astRows)
                                                 if (row.szCode[0] == letter) sum += llNumber(row.szValue);
                                             COutputText(text, LIQUID_SALE_SIZE).vAdd("%.13lld", sum);
                                         });
}

int CZavroInterface::dwGetICMSTotal(unsigned char* out) { return dwSumVatRows('T', out); }

int CZavroInterface::dwGetISSQNTotal(unsigned char* out) { return dwSumVatRows('S', out); }

int CZavroInterface::dwGetICMSLiquidSale(unsigned char* out) { return iWriteLiquidSale(*this, 13, out); }

int CZavroInterface::dwGetISSQNLiquidSale(unsigned char* out) { return iWriteLiquidSale(*this, 10, out); }

// The table is kept once read; in agent mode it is also kept in
// "vat_table.dat" of the printer folder, where short-lived processes find it.
int CZavroInterface::dwGetVatTableFromMem(unsigned char* out) {
    if (dwCheckOutputs({out}) != 0) return 1;
    char path[ZAVRO_PATH_SIZE + sizeof VAT_TABLE_CACHE];
    const bool agentFile = bAgentMode && bPrinterFolderFile(path, sizeof path, VAT_TABLE_CACHE);
    if (szVatTable[0] == CACHE_UNREAD && agentFile) {
        if (FILE* file = std::fopen(path, "r+b")) {
            std::memset(szVatTable, 0, sizeof szVatTable);
            if (std::fread(szVatTable, 1, sizeof szVatTable, file) == 0) szVatTable[0] = CACHE_UNREAD;
            szVatTable[sizeof szVatTable - 1] = '\0';
            std::fclose(file);
        }
    }
    if (szVatTable[0] == CACHE_UNREAD) {
        if (dwGetVatTable(reinterpret_cast<unsigned char*>(szVatTable)) != 0) {
            COutputText(szVatTable, sizeof szVatTable).vAdd("%c", CACHE_UNREAD);
            return 1;
        }
        FILE* file = agentFile ? std::fopen(path, "wb") : nullptr;
        if (file != nullptr) {
            std::fwrite(szVatTable, 1, sizeof szVatTable, file);
            std::fclose(file);
        }
    }
    COutputText(pszOf(out), VAT_TABLE_TEXT_SIZE).vAdd("%s", szVatTable);
    return 0;
}

// ---------------------------------------------------------------------------
// Day's totals (6/15)

int CZavroInterface::dwGetVoidTotal(unsigned char* out) {
    return iWriteAccumulators(*this, DAY_ACCUMULATORS, {8, 11, 17}, THREE_TOTALS_SIZE, out);
}

int CZavroInterface::dwGetVatTotal(unsigned char* out) {
    return iWriteAccumulators(*this, DAY_TOTALS, {13, 10, 16}, THREE_TOTALS_SIZE, out);
}

int CZavroInterface::dwGetGrossAmount(unsigned char* out) {
    return iWriteAccumulators(*this, DAY_TOTALS, {7}, ONE_TOTAL_SIZE, out);
}

int CZavroInterface::dwGetDiscountTotal(unsigned char* out) {
    return iWriteAccumulators(*this, DAY_TOTALS, {9, 12, 18}, THREE_TOTALS_SIZE, out);
}

int CZavroInterface::dwGetIncreaseTotal(unsigned char* out) {
    return iWriteAccumulators(*this, DAY_TOTALS, {14, 15, 19}, THREE_TOTALS_SIZE, out);
}

int CZavroInterface::dwGetGrandTotal(unsigned char* out) {
    return iQueryInto<STREPLY_ACCUMULATORS>(
        *this, ACCUMULATORS, DAY_TOTALS, out, [](const STREPLY_ACCUMULATORS& reply, char* text) {
            COutputText(text, GRAND_TOTAL_SIZE).vAdd("%018lld", llNumber(reply.aszFields6To25[0]));
        });
}

int CZavroInterface::dwGetBrutAmount(unsigned char* out) { return iCopyAccumulator(*this, 7, BRUT_AMOUNT_SIZE, out); }

int CZavroInterface::dwGetChange(unsigned char* out) { return iCopyAccumulator(*this, 20, CHANGE_SIZE, out); }

int CZavroInterface::dwGetBrutAmountFromPrinter(unsigned char* gross, unsigned char* lastGross,
                                                unsigned char* subtotal) {
    return iQueryInto<STREPLY_BRUT_AMOUNT>(
        *this, BRUT_AMOUNT, 1, gross, [&](const STREPLY_BRUT_AMOUNT& reply, char* text) {
            COutputText(text, GROSS_FIELD_SIZE).vAdd("%s", reply.szField6);
            if (lastGross != nullptr) COutputText(pszOf(lastGross), GROSS_FIELD_SIZE).vAdd("%s", reply.szField7);
            if (subtotal != nullptr) COutputText(pszOf(subtotal), SUBTOTAL_FIELD_SIZE).vAdd("%s", reply.szField8);
        });
}

// ---------------------------------------------------------------------------
// Journal totals of a day or month (6/33)

// The kind letter chooses the variant ('T', or any other), when names the day or month.
int CZavroInterface::dwGetJournalTotal(char kind, unsigned char* when, unsigned char* out) {
    if (dwCheckArguments({{2, when, RULE_NOT_EMPTY}, {3, out, RULE_PRESENT}}) != 0) return 1;
    STREPLY_JOURNAL_TOTAL reply;
    if (dwQuery(JOURNAL_TOTAL, reply, static_cast<unsigned char>(kind), pszOf(when)) != 0) return 1;
    COutputText text(out, JOURNAL_TOTAL_SIZE);
    text.vAdd("%04d%06d%06d%014lld", iNumber(reply.szField6), iNumber(reply.szField7), iNumber(reply.szField8),
              llNumber(reply.szField9));
    for (const auto& partial : reply.aszFields10To27) text.vAdd("%013lld", llNumber(partial));
    text.vAdd("%08d%06d%017lld", iNumber(reply.szField28), iNumber(reply.szField29), llNumber(reply.szField30));
    for (int pair = 0; pair < JOURNAL_TOTAL_PAIRS && reply.aszPairRates[pair][0] != '\0'; ++pair)
        text.vAdd("%04d%013lld", iNumber(reply.aszPairRates[pair]), llNumber(reply.aszPairAmounts[pair]));
    return 0;
}

// ---------------------------------------------------------------------------
// Totalizer tables (6/14)

// Entries 1 to 20. Only the first entry's query is recorded and can fail the
// table; a later entry whose query fails is left out and the next ones move
// up. Nothing is written before the first entry was read.
int CZavroInterface::dwGetTotalizerTable(int option, char* out, size_t size) {
    if (dwCheckOutputs({out}) != 0) return 1;
    char table[PAYMENT_TABLE_SIZE];
    COutputText text(table, sizeof table);
    for (int entry = 1; entry <= TOTALIZER_ENTRIES; ++entry) {
        TotalizerReply reply;
        char number[4];
        COutputText(number, sizeof number).vAdd("%d", entry);
        if (entry == 1) {
            if (dwRunQuery(TOTALIZER_VALUES, &reply, sizeof reply, option, number) != 0) return 1;
        } else if (iExchange(TOTALIZER_VALUES, &reply, sizeof reply, option, number) != 0 ||
                   reply.stPayment.stStatus.usReturnCode != 0) {
            continue;
        }
        vAddTotalizerEntry(text, option, entry, &reply);
    }
    vConvertFromPrinter(table);
    COutputText(out, size).vAdd("%s", table);
    return 0;
}

int CZavroInterface::dwGetPaymentTable(unsigned char* out) {
    return dwGetTotalizerTable(PAYMENT_TABLE, pszOf(out), PAYMENT_TABLE_SIZE);
}

int CZavroInterface::dwGetNonFiscalTable(unsigned char* out) {
    return dwGetTotalizerTable(NONFISCAL_TABLE, pszOf(out), NONFISCAL_TABLE_SIZE);
}

int CZavroInterface::dwGetManagerReportTable(unsigned char* out) {
    return dwGetTotalizerTable(MANAGER_REPORT_TABLE, pszOf(out), MANAGER_REPORT_TABLE_SIZE);
}

// A cached table is read once; a failed reading leaves the cache unread.
int CZavroInterface::dwGetTableFromMem(char* cache, size_t cacheSize, int (CZavroInterface::*query)(unsigned char*),
                                       unsigned char* out) {
    if (dwCheckOutputs({out}) != 0) return 1;
    if (cache[0] == CACHE_UNREAD && (this->*query)(reinterpret_cast<unsigned char*>(cache)) != 0) return 1;
    COutputText(pszOf(out), cacheSize).vAdd("%s", cache);
    return 0;
}

int CZavroInterface::dwGetPaymentTableFromMem(unsigned char* out) {
    return dwGetTableFromMem(szPaymentTable, sizeof szPaymentTable, &CZavroInterface::dwGetPaymentTable, out);
}

int CZavroInterface::dwGetNonFiscalTableFromMem(unsigned char* out) {
    return dwGetTableFromMem(szNonFiscalTable, sizeof szNonFiscalTable, &CZavroInterface::dwGetNonFiscalTable, out);
}

// ---------------------------------------------------------------------------
// Journal and clock (6/3, 6/5)

int CZavroInterface::dwGetJournalDateTime(unsigned char* out) {
    return iQueryInto<STREPLY_JOURNAL_TABLE>(
        *this, JOURNAL_TABLE, 1, out, [](const STREPLY_JOURNAL_TABLE& reply, char* text) {
            COutputText(text, CLOCK_TEXT_SIZE).vAdd("%8.8s%6.6s", reply.szField6, reply.szField7);
        });
}

// Two dates and times, six counters and three flags ('1' when the printer's
// field began with "S").
int CZavroInterface::dwGetJournalData(unsigned char* out) {
    return iQueryInto<STREPLY_JOURNAL_TABLE>(
        *this, JOURNAL_TABLE, 0, out, [](const STREPLY_JOURNAL_TABLE& reply, char* text) {
            const auto& counter = reply.aszFields9To15;
            const auto& flag = reply.auchFlags16To18;
            COutputText(text, JOURNAL_DATA_SIZE)
                .vAdd("%8.8s%6.6s%8.8s%6.6s%06d%06d%06d%06d%06d%06d%c%c%c", reply.szField6, reply.szField7,
                      reply.szField8, counter[0], iNumber(counter[1]), iNumber(counter[2]), iNumber(counter[3]),
                      iNumber(counter[4]), iNumber(counter[5]), iNumber(counter[6]), flag[0] != 0 ? '1' : '0',
                      flag[1] != 0 ? '1' : '0', flag[2] != 0 ? '1' : '0');
        });
}

int CZavroInterface::dwGetRealTimeClock(unsigned char* out) {
    return iQueryInto<STREPLY_CLOCK>(*this, REAL_TIME_CLOCK, 0, out, [](const STREPLY_CLOCK& reply, char* text) {
        COutputText(text, CLOCK_TEXT_SIZE).vAdd("%8.8s%6.6s", reply.szDate, reply.szTime);
    });
}

// The clock text is always 14 characters: DDMMYYYY then HHMMSS.
int CZavroInterface::dwGetRealDateTime(unsigned char* date, unsigned char* time) {
    unsigned char clock[CLOCK_TEXT_SIZE];
    if (dwGetRealTimeClock(clock) != 0) return 1;
    const char* text = pszOf(clock);
    if (date != nullptr) COutputText(pszOf(date), DATE_OUTPUT_SIZE).vAdd("%4.4s%2.2s%2.2s", text + 4, text + 2, text);
    if (time != nullptr) COutputText(pszOf(time), TIME_OUTPUT_SIZE).vAdd("%6.6s", text + 8);
    return 0;
}

// ---------------------------------------------------------------------------
// Single fields

int CZavroInterface::dwGetCurrencySymbol(unsigned char* out) {
    return iQueryInto<STREPLY_TEXT>(*this, CURRENCY_SYMBOL, 0, out, [](const STREPLY_TEXT& reply, char* text) {
        COutputText(text, CURRENCY_SYMBOL_SIZE).vAdd("%4.4s", reply.szText);
    });
}

int CZavroInterface::dwGetIssDiscount(unsigned char* out) {
    return iQueryInto<STREPLY_TEXT>(*this, ISS_DISCOUNT, 0, out, [](const STREPLY_TEXT& reply, char* text) {
        COutputText(text, ISS_DISCOUNT_SIZE).vAdd("%1.1s", reply.szText);
    });
}

int CZavroInterface::dwGetCharsPerLine(unsigned char* out) { return iWriteThreeDigits(*this, CHARS_PER_LINE, out); }

int CZavroInterface::dwGetLastItemNumber(unsigned char* out) { return iWriteThreeDigits(*this, LAST_ITEM, out); }

int CZavroInterface::dwGetOperator(unsigned char* out) {
    STREPLY_TEXT reply;
    if (dwCheckOutputs({out}) != 0 || dwQuery(OPERATOR, reply) != 0) return 1;
    vConvertFromPrinter(reply.szText);
    COutputText(pszOf(out), OPERATOR_SIZE).vAdd("%.20s", reply.szText);
    return 0;
}

int CZavroInterface::dwGetCommandLog(unsigned char* log, unsigned char* size) {
    return iQueryInto<STREPLY_COMMAND_LOG>(
        *this, COMMAND_LOG, 0, log, [size](const STREPLY_COMMAND_LOG& reply, char* text) {
            COutputText(text, COMMAND_LOG_SIZE).vAdd("%s", reply.szLog);
            if (size != nullptr) COutputText(pszOf(size), COMMAND_LOG_LENGTH_SIZE).vAdd("%.4s", reply.szLength);
        });
}

// ---------------------------------------------------------------------------
// Print statistics (6/24)

int CZavroInterface::dwGetLinesPrinted(unsigned char* out) { return iWriteStatistics(*this, {6}, out); }

int CZavroInterface::dwGetSaleMessagesPrinted(unsigned char* out) { return iWriteStatistics(*this, {7}, out); }

int CZavroInterface::dwGetMRLinesPrinted(unsigned char* out) { return iWriteStatistics(*this, {8}, out); }

int CZavroInterface::dwGetCCDLinesPrinted(unsigned char* out) { return iWriteStatistics(*this, {9}, out); }

int CZavroInterface::dwGetPaymentMessagesPrinted(unsigned char* out) { return iWriteStatistics(*this, {10}, out); }

int CZavroInterface::dwGetTotalItemsSold(unsigned char* out) { return iWriteStatistics(*this, {13}, out); }

int CZavroInterface::dwGetReportXPrinted(unsigned char* out) { return iWriteStatistics(*this, {14}, out); }

int CZavroInterface::dwGetFiscalMemoryStats(unsigned char* out) { return iWriteStatistics(*this, {16, 17}, out); }

int CZavroInterface::dwGetEJStats(unsigned char* out) { return iWriteStatistics(*this, {19, 20}, out); }

int CZavroInterface::dwGetDipswitchState(unsigned char* out) {
    STREPLY_INTERNAL_DATA reply;
    if (dwCheckOutputs({out}) != 0 || dwQuery(INTERNAL_DATA, reply) != 0) return 1;
    out[0] = reply.uchField22;
    return 0;
}

// ---------------------------------------------------------------------------
// The open document

int CZavroInterface::dwGetTicketStatus(unsigned char* out) {
    if (dwCheckOutputs({out}) != 0 || dwCheckBuild() != 0) return 1;
    STCOMMAND_REPLY status;
    if (iExchange(PRINTER_STATUS, status) != 0) return 1;
    if (dwRecordOutcome(0, &status) != 0) return 1;
    if (firmware::bRefusesTicketStatusWhileBit9(iFirmwareBuild) &&
        (status.usPrinterStatus & REFUSING_STATUS_BIT) != 0) {
        vSetInternalState(0, status.usPrinterStatus, status.usFiscalStatus, RETURN_CODE_REFUSED_STATE);
        return 1;
    }
    const int kind = status.usFiscalStatus & DOCUMENT_KIND_MASK;
    if (kind == FISCAL_COUPON_OPEN) {
        STREPLY_TICKET_INFORMATION ticket;
        if (!bReadOpenDocument(*this, TICKET_INFORMATION, ticket)) return 1;
        vWriteOpenDocument(
            out, FISCAL_COUPON_STATE,
            {iNumber(ticket.szField6), iNumber(ticket.szField7), iNumber(ticket.szField8), iNumber(ticket.szField9),
             iNumber(ticket.szField10), iNumber(ticket.szField11), iNumber(ticket.szField12), iNumber(ticket.szField13),
             iNumber(ticket.szField14), iNumber(ticket.szField15), iNumber(ticket.szField16)});
    } else if (kind == NONFISCAL_DOCUMENT_OPEN) {
        // The non-fiscal document has no counterpart of the coupon's fields 12 and 13.
        STREPLY_NONFISCAL_INFORMATION document;
        if (!bReadOpenDocument(*this, NONFISCAL_INFORMATION, document)) return 1;
        vWriteOpenDocument(out, NONFISCAL_DOCUMENT_STATE,
                           {iNumber(document.szField6), iNumber(document.szField7), iNumber(document.szField8),
                            iNumber(document.szField9), iNumber(document.szField10), iNumber(document.szField11), 0, 0,
                            iNumber(document.szField12), iNumber(document.szField13), iNumber(document.szField14)});
    } else {
        // 2, 3 and 4 name their document; no document is open otherwise.
        COutputText(pszOf(out), TICKET_STATUS_SIZE).vAdd("%02d", kind >= 2 && kind <= 4 ? kind : 0);
    }
    return 0;
}

// Unless an earlier call of the same document passed the check, the document
// must be a fiscal coupon in its item phase or a non-fiscal document.
int CZavroInterface::dwGetItemInformation(unsigned char* item, unsigned char* out) {
    if (dwCheckArguments({{1, item, RULE_PRESENT}, {2, out, RULE_PRESENT}}) != 0) return 1;
    if (!bItemInfoChecked) {
        unsigned char state[TICKET_STATUS_SIZE];
        const int result = dwGetTicketStatus(state);
        if (result != 0) return result;
        const char* text = pszOf(state);
        const bool itemPhase = std::strncmp(text, "01", 2) == 0 && std::strlen(text) > ITEM_PHASE_AT &&
                               iReplyNumber32(text + ITEM_PHASE_AT) == 1;
        if (!itemPhase && std::strncmp(text, "05", 2) != 0) {
            vSetInternalState(RETURN_CODE_NO_ITEMS);
            return 1;
        }
        bItemInfoChecked = true;
    }
    STREPLY_ITEM_VALUES reply;
    if (dwQuery(ITEM_VALUES, reply, 0, pszOf(item)) != 0) return 1;
    COutputText(pszOf(out), ITEM_INFORMATION_SIZE)
        .vAdd("%14.14s%08d%3.3s%012d%2.2s%012d%012d%012d", reply.szField6, iNumber(reply.szField7), reply.szField8,
              iNumber(reply.szField9), reply.szField10, iNumber(reply.szField11), iNumber(reply.szField12),
              iNumber(reply.szField13));
    return 0;
}

// ---------------------------------------------------------------------------
// Gross amount of the last Z report

namespace {

// Older builds give it only in the fiscal-memory reading of that Z report:
// the line that begins with its CRZ ends in the amount, 12 characters, the
// decimal separator and 2 more.
constexpr size_t CRZ_TEXT_CHARS = 4;
constexpr size_t LONG_CRZ_CHARS = 6;
constexpr size_t READING_TEXT_SIZE = 6144;
constexpr char UNUSED_READING_FILE[] = "x.txt";
constexpr size_t AMOUNT_UNITS_BEFORE_END = 15;
constexpr size_t AMOUNT_UNITS_CHARS = 12;
constexpr size_t AMOUNT_CENTS_CHARS = 2;

// The amount of a line: its 12 characters before the separator and the 2
// after it as one number; false when the line is too short or those
// characters are not blanks followed by digits.
bool bLineAmount(const char* line, size_t length, long long& amount) {
    if (length < AMOUNT_UNITS_BEFORE_END) return false;
    char digits[AMOUNT_UNITS_CHARS + AMOUNT_CENTS_CHARS + 1];
    std::memcpy(digits, line + length - AMOUNT_UNITS_BEFORE_END, AMOUNT_UNITS_CHARS);
    std::memcpy(digits + AMOUNT_UNITS_CHARS, line + length - AMOUNT_CENTS_CHARS, AMOUNT_CENTS_CHARS);
    digits[sizeof digits - 1] = '\0';
    const char* at = digits;
    while (*at == ' ') ++at;
    if (*at == '\0') return false;
    amount = 0;
    for (; *at != '\0'; ++at) {
        if (!bIsAsciiDigit(static_cast<unsigned char>(*at))) return false;
        amount = amount * 10 + (*at - '0');
    }
    return true;
}

// The first line of the text that begins with the CRZ; false when none does.
bool bFindCRZLine(const char* text, const char* crz, const char*& line, size_t& length) {
    const size_t crzLength = std::strlen(crz);
    for (const char* at = text; *at != '\0';) {
        const char* end = std::strchr(at, '\n');
        const size_t n = end != nullptr ? static_cast<size_t>(end - at) : std::strlen(at);
        if (n >= crzLength && std::strncmp(at, crz, crzLength) == 0) {
            line = at;
            length = n;
            return true;
        }
        at += n + (end != nullptr ? 1 : 0);
    }
    return false;
}

}  // namespace

int CZavroInterface::dwGetLastBrutAmount(unsigned char* out) {
    if (dwCheckOutputs({out}) != 0 || dwCheckBuild() != 0) return 1;
    if (firmware::bHasGrossAmountsQuery(iFirmwareBuild)) {
        unsigned char gross[GROSS_FIELD_SIZE];
        return dwGetBrutAmountFromPrinter(gross, out, nullptr);
    }
    STREPLY_COUNTERS counters;
    if (dwQuery(COUNTERS, counters) != 0) return 1;
    const char* field7 = counters.aszFields6To18[1];
    char crz[LONG_CRZ_CHARS + 1];
    const size_t crzLength = strnlen(field7, sizeof counters.aszFields6To18[1]);
    std::snprintf(crz, sizeof crz, "%.6s",
                  crzLength == LONG_CRZ_CHARS ? field7 + LONG_CRZ_CHARS - CRZ_TEXT_CHARS : field7);
    char first[LONG_CRZ_CHARS + 1];
    char last[LONG_CRZ_CHARS + 1];
    std::memcpy(first, crz, sizeof crz);
    std::memcpy(last, crz, sizeof crz);
    char text[READING_TEXT_SIZE + 1] = "";
    char file[sizeof UNUSED_READING_FILE];
    std::memcpy(file, UNUSED_READING_FILE, sizeof file);
    int length = 0;
    const int result = dwPrintFiscalMemoryReport(reinterpret_cast<unsigned char*>(first),
                                                 reinterpret_cast<unsigned char*>(last), MF_TO_BUFFER,
                                                 reinterpret_cast<unsigned char*>(text),
                                                 reinterpret_cast<unsigned char*>(file), &length,
                                                 static_cast<int>(READING_TEXT_SIZE));
    if (result != 0) return result;
    text[length] = '\0';
    const char* line = nullptr;
    size_t lineLength = 0;
    long long amount = 0;
    if (!bFindCRZLine(text, crz, line, lineLength) || !bLineAmount(line, lineLength, amount)) return 1;
    COutputText(out, LAST_GROSS_SIZE).vAdd("%lld", amount);
    return 0;
}
