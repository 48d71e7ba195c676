// The items of the open fiscal coupon (registers E15 and R05): one row per
// item number 1 to 999, filled by the add calls, changed by increases,
// discounts and cancellations, and written in item order when the caller
// flushes the coupon.
#pragma once

#include <memory>

#include "writers/EcfIdentification.h"
#include "writers/FixedWidthLine.h"
#include "writers/ItemAmounts.h"
#include "writers/RegisterFileSet.h"

// The values of one add call.
struct CouponItemValues {
    const char* serial;  // null takes the printer identity's
    char mfAdditional;
    const char* model;   // null takes the printer identity's
    const char* coo;
    const char* ccf;
    const char* item;
    const char* code;
    const char* description;
    long long quantity;
    const char* unit;
    long long unitPrice;
    long long discount;
    long long increase;
    long long netTotal;
    const char* totalizer;
    char cancelled;
    const char* cancelledQuantity;
    const char* cancelledValue;
    const char* cancelledIncrease;
    char rounding;  // 'A' rounding or 'T' truncation
    char quantityDecimals;
    char priceDecimals;
};

// One stored item.
struct CouponItemRow {
    bool bUsed = false;
    bool bPending = false;
    char szSerial[21] = {};
    char szModel[21] = {};
    int iCOO = 0;
    int iCCF = 0;
    char szCode[15] = {};
    char szDescription[101] = {};
    long long llQuantity = 0;
    char szUnit[4] = {};
    long long llUnitPrice = 0;
    ItemAmounts amounts;
    char szTotalizer[8] = {};
    char chCancelled = 0;
    long long llCancelledQuantity = 0;
    long long llCancelledValue = 0;
    char chRounding = 'T';
    char chOwnProduction = 'T';
    char chQuantityDecimals = 0;
    char chPriceDecimals = 0;
    char chMFAdditional = 0;
};

class CouponItemTable {
public:
    static constexpr int MAX_ITEM = 999;

    // The two line layouts: E15 ends with rounding and the two decimals
    // letters; R05 puts the own-production letter between them.
    enum class Layout { Cotepe, PafEcf };

    CouponItemTable();
    bool bReady() const { return rows != nullptr; }

    // Stores the row of the item number the item text reads as; false, with
    // nothing stored, when it is not 1 to 999.
    bool bAdd(const CouponItemValues& values, const PrinterIdentity& identity);
    // Each is false, changing nothing, for an item number outside 1 to 999.
    bool bSetIncrease(long long amount, int item);
    bool bSetDiscount(long long amount, int item);
    // The cancellation letter becomes kind; a partial cancellation 'P' also
    // records quantity and value and takes the value off the net total.
    bool bSetVoid(char kind, int quantity, long long value, int item);
    // Items from 1 up to the first row never filled get the letter.
    void vSetCancellationUpToFirstEmpty(char letter);
    // Empties every row.
    void vClearRows();
    // Forgets the rows not written yet (they stay stored) and the last item.
    void vDropPending();

    // Writes the rows added since the last write, items 1 to the last item
    // added in item order, to register reg; the last item added becomes 0.
    // Returns how many lines were written.
    int iWritePending(RegisterFileSet& files, int reg, const char* code, Layout layout, bool withLetter,
                      const char* user);
    // The line of one row.
    static void vFormatRow(FixedWidthLine& line, const char* code, Layout layout, bool withLetter, const char* user,
                           int item, const CouponItemRow& row);
    // The line of a register that has no item: the printer identity's serial
    // and model, counters, amounts and decimals zero, texts and letters
    // blank (an R05 line keeps its rounding and own-production letters 'T').
    static void vFormatPlaceholder(FixedWidthLine& line, const char* code, Layout layout, bool withLetter,
                                   const char* user, const PrinterIdentity& identity);
    // The row an add call would store, without storing it.
    static void vMakeRow(const CouponItemValues& values, const PrinterIdentity& identity, CouponItemRow& row);

private:
    CouponItemRow* pRow(int item);

    std::unique_ptr<CouponItemRow[]> rows;  // index = item number
    int lastItem = 0;
};
