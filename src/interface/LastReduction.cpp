// The last Z report's record, its file text and the text rebuilt from the
// journal totals.
#include "interface/LastReduction.h"

#include <cstdio>
#include <cstring>

#include "interface/FiscalDocumentSteps.h"

namespace lastreduction {

namespace {

// Places in the counters text: fourteen counters of 6 digits, numbered from 1.
const char* pszCounter(const char* counters, int number) {
    // Counter n starts at (n - 1) * COUNTER_CHARS: counter 3 starts at 12. A text that ends before
    // that place gives "", which callers copy as an empty field.
    const size_t at = static_cast<size_t>(number - 1) * COUNTER_CHARS;
    return std::strlen(counters) >= at ? counters + at : "";
}

// A counter plus one, as six digits (999999 is followed by 000000).
void vCounterPlusOne(const char* counters, int number, char (&out)[COUNTER_CHARS + 1]) {
    constexpr unsigned COUNTER_MODULUS = 1000000;
    // iCounterAt gives 0 for a counter the text lacks, so a missing counter comes out as "000001".
    const unsigned value = static_cast<unsigned>(fiscalsteps::iCounterAt(counters, number)) + 1;
    // The modulus wraps the count to six digits: 999999 + 1 = 1000000 gives "000000".
    std::snprintf(out, sizeof out, "%06u", value % COUNTER_MODULUS);
}

// At most width characters are copied, and fewer when the output is smaller.
template <size_t N>
void vCopy(char (&out)[N], const char* text, size_t width) {
    std::snprintf(out, N, "%.*s", static_cast<int>(width), text);
}

// A text from a place on (counting from 0); empty past its end.
const char* pszAt(const char* text, size_t length, size_t at) { return at <= length ? text + at : ""; }

// ---- Rate rows ----

constexpr size_t VAT_ROW_CHARS = 23;
// A VAT row is 23 characters: its letter at 0, the rate in four characters from 2, and the
// 17-character total from 6.
constexpr size_t VAT_RATE_AT = 2;
constexpr size_t VAT_TOTAL_AT = 6;
constexpr size_t RATE_NAME_CHARS = 5;
constexpr size_t RATE_AMOUNT_CHARS = 17;
constexpr char BLANK_RATE_NAME[] = "     ";
constexpr char ZERO_AMOUNT[] = "00000000000000000";

// Only these letters begin a row. vSetRates steps over any other character one at a time.
bool bStartsRateRow(char c) { return c == 'T' || c == 'S' || c == 'F' || c == 'I' || c == 'N'; }

void vBlankRate(STRATEROW& row) {
    // A blank rate row has five blanks as its name and 17 zeros as its amount.
    vCopy(row.szName, BLANK_RATE_NAME, RATE_NAME_CHARS);
    vCopy(row.szAmount, ZERO_AMOUNT, RATE_AMOUNT_CHARS);
}

void vSetRate(STRATEROW& row, const char* text, size_t length, size_t at) {
    const char* rowText = text + at;
    // T and S rows are named by their letter and the four rate characters. Any other row keeps its
    // own first five characters as its name.
    if (rowText[0] == 'T' || rowText[0] == 'S')
        std::snprintf(row.szName, sizeof row.szName, "%c%.4s", rowText[0], pszAt(text, length, at + VAT_RATE_AT));
    else
        vCopy(row.szName, rowText, RATE_NAME_CHARS);
    // pszAt gives "" past the end of the text, so a truncated row leaves an empty amount rather
    // than reading beyond the text.
    vCopy(row.szAmount, pszAt(text, length, at + VAT_TOTAL_AT), RATE_AMOUNT_CHARS);
}

// ---- Non-fiscal totalizers ----

constexpr size_t NONFISCAL_ENTRY_CHARS = 34;
// Each 34-character entry holds its name from 2 (15 characters), its amount from 17 (13) and its
// counter from 30 (4).
constexpr size_t NONFISCAL_NAME_AT = 2;
constexpr size_t NONFISCAL_NAME_CHARS = 15;
constexpr size_t NONFISCAL_AMOUNT_AT = 17;
constexpr size_t NONFISCAL_AMOUNT_CHARS = 13;
constexpr size_t NONFISCAL_COUNTER_AT = 30;
constexpr size_t NONFISCAL_COUNTER_CHARS = 4;

// ---- Fixed-width text ----

// Fields written one after another, each at its width: cut, or filled with
// blanks after a shorter text.
class CFixedFields {
public:
    // The terminator is written at once, so out is a valid string even before any field is added.
    // The size must be at least 1.
    CFixedFields(char* out, size_t size) : pszOut(out), uSize(size) { pszOut[0] = '\0'; }
    void vField(const char* text, size_t width) {
        vPut(width, [&](size_t n) {
            // strnlen stops at n, so no more than the field's width is read from text. For
            // example, "AB" in a width of 5 gives "AB" and three blanks.
            const size_t given = strnlen(text, n);
            std::memcpy(pszOut + uUsed, text, given);
            std::memset(pszOut + uUsed + given, ' ', n - given);
        });
    }
    void vRepeat(char c, size_t count) {
        vPut(count, [&](size_t n) { std::memset(pszOut + uUsed, c, n); });
    }

private:
    template <typename Write>
    void vPut(size_t width, Write write) {
        // A field that would reach the end of the buffer is shortened to the room left before the
        // terminator. With size 10, 7 used and width 5, n becomes 2. Once the buffer is full,
        // later fields add nothing.
        const size_t n = uUsed + width < uSize ? width : uSize - 1 - uUsed;
        write(n);
        uUsed += n;
        // The string is terminated after each field, so it stays valid between calls.
        pszOut[uUsed] = '\0';
    }

    char* pszOut;
    size_t uSize;
    size_t uUsed = 0;
};

constexpr size_t DATE_CHARS = 8;
constexpr size_t TIME_CHARS = 6;
constexpr size_t GRAND_TOTAL_CHARS = 18;
constexpr size_t TOTAL_CHARS = 17;
constexpr size_t BLANKS_AFTER_NAMES = 6;
constexpr size_t BLANKS_AFTER_AMOUNTS = 26;
constexpr size_t RATE_COUNT_CHARS = 2;

// The rate rows: the names, blanks, the amounts, blanks.
void vRateRows(CFixedFields& line, const STRATEROW (&rows)[RATE_ROWS]) {
    // Every name comes first, then every amount; the two are not interleaved per row.
    for (const STRATEROW& row : rows) line.vField(row.szName, RATE_NAME_CHARS);
    line.vRepeat(' ', BLANKS_AFTER_NAMES);
    for (const STRATEROW& row : rows) line.vField(row.szAmount, RATE_AMOUNT_CHARS);
    line.vRepeat(' ', BLANKS_AFTER_AMOUNTS);
}

void vRateCount(CFixedFields& line, int count) {
    // The buffer has room for any int. The field then keeps only two characters, so 123 gives
    // "12".
    char text[16];
    std::snprintf(text, sizeof text, "%02d", count);
    line.vField(text, RATE_COUNT_CHARS);
}

// ---- The journal-total answer (counting from 0) ----

constexpr size_t TOTALS_COO_AT = 4;
constexpr size_t TOTALS_CRO_AT = 10;
// Partial total n starts at 30 + (n - 1) * 13: total 7 starts at 108.
constexpr size_t TOTALS_AMOUNTS_AT = 30;  // the partial totals, numbered from 1
constexpr size_t TOTALS_AMOUNT_CHARS = 13;
constexpr size_t TOTALS_DATE_AT = 264;
constexpr size_t TOTALS_TIME_AT = 272;
constexpr size_t TOTALS_GRAND_TOTAL_AT = 278;
// Rate entry e starts at 295 + e * 17, and entry 0 needs a text of at least 312 characters.
constexpr size_t TOTALS_RATES_AT = 295;  // rate (4) and amount (13) per entry
constexpr size_t TOTALS_RATE_CHARS = 4;
constexpr size_t TOTALS_ENTRY_CHARS = TOTALS_RATE_CHARS + TOTALS_AMOUNT_CHARS;
constexpr int TOTALS_RATE_ENTRIES = 18;
// The pseudo rates take partial totals 1 to 6; the voids, discounts and
// increases partial totals 7 to 15.
constexpr int FIRST_ADJUSTMENT_AMOUNT = 7;
constexpr int ADJUSTMENT_AMOUNTS = 9;
// These names take partial totals 1 to 6, in this order.
constexpr const char* PSEUDO_RATE_NAMES[PSEUDO_RATE_ROWS] = {"F", "I", "N", "FS", "IS", "NS"};
// The four zeros prepended to a 13-digit amount give the 17 characters of the file's fields.
constexpr char AMOUNT_PADDING[] = "0000";
// Fields the totals answers do not hold are filled with this mark.
constexpr char UNKNOWN = '?';
constexpr int UNKNOWN_COUNTERS = 8;

struct STTOTALS {
    const char* pszText;
    size_t uLength;
    const char* pszAt(size_t at) const { return lastreduction::pszAt(pszText, uLength, at); }
    const char* pszAmount(int number) const {
        return pszAt(TOTALS_AMOUNTS_AT + static_cast<size_t>(number - 1) * TOTALS_AMOUNT_CHARS);
    }
    bool bHasEntry(int entry) const {
        // An entry counts only when all its 17 characters are present, so a cut-off entry is not
        // taken.
        return uLength >= TOTALS_RATES_AT + static_cast<size_t>(entry + 1) * TOTALS_ENTRY_CHARS;
    }
};

STTOTALS stTotalsOf(const char* text) {
    // A null answer reads as empty, and every field taken from it then comes out as "".
    if (text == nullptr) text = "";
    return {text, std::strlen(text)};
}

// A 13-digit amount of the answer as a 17-character amount.
void vPaddedAmount(char (&out)[18], const char* amount) {
    // A shorter amount gives a shorter result, which vField later fills with blanks.
    std::snprintf(out, sizeof out, "%s%.13s", AMOUNT_PADDING, amount);
}

// The rate entries of one answer from the running index on, named by the letter.
void vTakeRateEntries(const STTOTALS& totals, char letter, STRATEROW (&rows)[RATE_ROWS], int& entry) {
    // The index is shared between calls, so the S entries continue after the T entries. Both
    // answers together give at most 18 entries, and each answer stops at its first missing entry.
    for (; entry < TOTALS_RATE_ENTRIES && totals.bHasEntry(entry); ++entry) {
        const size_t at = TOTALS_RATES_AT + static_cast<size_t>(entry) * TOTALS_ENTRY_CHARS;
        std::snprintf(rows[entry].szName, sizeof rows[entry].szName, "%c%.4s", letter, totals.pszAt(at));
        vPaddedAmount(rows[entry].szAmount, totals.pszAt(at + TOTALS_RATE_CHARS));
    }
}

}  // namespace

void vSetCounters(ST_LAST_REDUCTION& r, const char* counters) {
    // COO and CRZ are stored as the next number after the one read; the other counters are stored
    // as read.
    vCounterPlusOne(counters, 1, r.szCOO);
    vCounterPlusOne(counters, 2, r.szCRZ);
    struct {
        char* field;
        int number;
    } const kept[] = {{r.szCRO, 3},       {r.szGNF, 4},        {r.szCDC, 5},         {r.szCounter6, 6},
                      {r.szGRG, 7},       {r.szCCF, 8},        {r.szCounter9, 9},    {r.szCounter10, 10},
                      {r.szCounter12, 12}};
    // Counters 11, 13 and 14 are not stored. Each stored counter is copied with at most six
    // characters.
    for (const auto& counter : kept)
        std::snprintf(counter.field, COUNTER_CHARS + 1, "%.6s", pszCounter(counters, counter.number));
}

void vSetRates(ST_LAST_REDUCTION& record, const char* vatText) {
    const size_t length = std::strlen(vatText);
    int rows = 0;
    // A letter starts a 23-character row. The slot is blanked at each other character but keeps
    // its index, so a following row overwrites the blank.
    for (size_t at = 0; at < length && rows < RATE_ROWS;) {
        if (bStartsRateRow(vatText[at])) {
            vSetRate(record.astRates[rows++], vatText, length, at);
            at += VAT_ROW_CHARS;
        } else {
            vBlankRate(record.astRates[rows]);
            ++at;
        }
    }
    // The trailing pseudo rows are left out of the count: 3 T rows and 6 pseudo rows give 9 rows
    // and a count of 3.
    record.iRateCount = rows - PSEUDO_RATE_ROWS;
    for (int row = rows; row < RATE_ROWS; ++row) vBlankRate(record.astRates[row]);
}

void vSetNonFiscalTotalizers(ST_LAST_REDUCTION& record, const char* table) {
    const size_t length = std::strlen(table);
    for (int entry = 0; entry < NONFISCAL_ROWS; ++entry) {
        STNONFISCALROW& row = record.astNonFiscal[entry];
        const size_t at = static_cast<size_t>(entry) * NONFISCAL_ENTRY_CHARS;
        // An entry is used only when all 34 of its characters are there and its name does not
        // begin with a blank.
        const bool present = length >= at + NONFISCAL_ENTRY_CHARS && table[at + NONFISCAL_NAME_AT] != ' ';
        row.uchUsed = present ? 1 : 0;
        if (present) {
            vCopy(row.szName, table + at + NONFISCAL_NAME_AT, NONFISCAL_NAME_CHARS);
            vCopy(row.szAmount, table + at + NONFISCAL_AMOUNT_AT, NONFISCAL_AMOUNT_CHARS);
            vCopy(row.szCounter, table + at + NONFISCAL_COUNTER_AT, NONFISCAL_COUNTER_CHARS);
        } else {
            // Unused entries are written as 15 blanks, 13 zeros and 4 zeros, the same widths as
            // used ones.
            std::snprintf(row.szName, sizeof row.szName, "%15s", "");
            std::snprintf(row.szAmount, sizeof row.szAmount, "%013ld", 0L);
            std::snprintf(row.szCounter, sizeof row.szCounter, "%04d", 0);
        }
    }
}

void vFormatFile(const ST_LAST_REDUCTION& r, const char* serial, char (&out)[FILE_CHARS + 1]) {
    CFixedFields line(out, sizeof out);
    // Order of the file: date, time, twelve counters with the journal number first, grand total,
    // voids, discounts, increases, rate rows, each non-fiscal amount with its counter, rate count,
    // journal date, serial.
    line.vField(r.szZDate, DATE_CHARS);
    line.vField(r.szZTime, TIME_CHARS);
    for (const char* counter : {r.szJournalNumber, r.szCOO, r.szCRZ, r.szCRO, r.szGNF, r.szCDC, r.szCounter6,
                                r.szGRG, r.szCCF, r.szCounter9, r.szCounter10, r.szCounter12})
        line.vField(counter, COUNTER_CHARS);
    line.vField(r.szGrandTotal, GRAND_TOTAL_CHARS);
    for (const auto* totals : {&r.aszVoids, &r.aszDiscounts, &r.aszIncreases})
        for (const char* total : *totals) line.vField(total, TOTAL_CHARS);
    vRateRows(line, r.astRates);
    for (const STNONFISCALROW& row : r.astNonFiscal) {
        line.vField(row.szAmount, NONFISCAL_AMOUNT_CHARS);
        line.vField(row.szCounter, NONFISCAL_COUNTER_CHARS);
    }
    vRateCount(line, r.iRateCount);
    line.vField(r.szJournalDate, DATE_CHARS);
    line.vField(serial, SERIAL_CHARS);
}

bool bIsCurrentFile(const char* text, size_t length, const char* serial, int currentCRZ) {
    // The serial is compared only when the text is longer than the data part, so a text of the
    // data part alone passes this check.
    if (length > DATA_CHARS && std::strncmp(text + SERIAL_AT, serial, SERIAL_CHARS) != 0) return false;
    if (length < CRZ_AT + COUNTER_CHARS) return false;
    int crz = 0;
    for (size_t i = CRZ_AT; i < CRZ_AT + COUNTER_CHARS; ++i) {
        // The CRZ must be all digits: "000123" matches 123, while any other character refuses the
        // file.
        if (text[i] < '0' || text[i] > '9') return false;
        crz = crz * 10 + (text[i] - '0');
    }
    return crz == currentCRZ;
}

void vFormatRebuilt(const char* totalsT, const char* totalsS, const char* currentCRZ, char (&out)[DATA_CHARS + 1]) {
    const STTOTALS byT = stTotalsOf(totalsT);
    const STTOTALS byS = stTotalsOf(totalsS);
    CFixedFields line(out, sizeof out);
    line.vField(byT.pszAt(TOTALS_DATE_AT), DATE_CHARS);
    line.vField(byT.pszAt(TOTALS_TIME_AT), TIME_CHARS);
    // The journal number is not in the totals answer.
    line.vRepeat(UNKNOWN, COUNTER_CHARS);
    line.vField(byT.pszAt(TOTALS_COO_AT), COUNTER_CHARS);
    line.vField(currentCRZ, COUNTER_CHARS);
    line.vField(byT.pszAt(TOTALS_CRO_AT), COUNTER_CHARS);
    line.vRepeat(UNKNOWN, UNKNOWN_COUNTERS * COUNTER_CHARS);
    // A leading zero followed by the answer's 17 characters fills the 18-character grand-total
    // field.
    line.vRepeat('0', 1);
    line.vField(byT.pszAt(TOTALS_GRAND_TOTAL_AT), TOTAL_CHARS);
    char amount[18];
    // Partial totals 7 to 15 fill the void, discount and increase fields in file order.
    for (int n = FIRST_ADJUSTMENT_AMOUNT; n < FIRST_ADJUSTMENT_AMOUNT + ADJUSTMENT_AMOUNTS; ++n) {
        vPaddedAmount(amount, byT.pszAmount(n));
        line.vField(amount, TOTAL_CHARS);
    }

    STRATEROW rows[RATE_ROWS];
    int entry = 0;
    vTakeRateEntries(byT, 'T', rows, entry);
    // Entries are named T for the first answer and S for the second, and rateCount counts the
    // entries of both.
    if (totalsS != nullptr) vTakeRateEntries(byS, 'S', rows, entry);
    const int rateCount = entry;
    // The pseudo-rate amounts come from the S answer when there is one, and from the T answer
    // otherwise.
    const STTOTALS& last = totalsS != nullptr ? byS : byT;
    for (int pseudo = 0; pseudo < PSEUDO_RATE_ROWS; ++pseudo, ++entry) {
        vCopy(rows[entry].szName, PSEUDO_RATE_NAMES[pseudo], RATE_NAME_CHARS);
        vPaddedAmount(rows[entry].szAmount, last.pszAmount(pseudo + 1));
    }
    for (; entry < RATE_ROWS; ++entry) vBlankRate(rows[entry]);
    vRateRows(line, rows);
    // Non-fiscal amounts and counters cannot be rebuilt, so their whole width is filled with the
    // unknown mark.
    line.vRepeat(UNKNOWN, static_cast<size_t>(NONFISCAL_ROWS) * (NONFISCAL_AMOUNT_CHARS + NONFISCAL_COUNTER_CHARS));
    vRateCount(line, rateCount);
    line.vRepeat(UNKNOWN, DATE_CHARS);
}

}  // namespace lastreduction
