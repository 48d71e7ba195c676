// The items of the open non-fiscal document (register E20): one row per item
// number 1 to 200, written in item order when the caller flushes the document.
#pragma once

#include "writers/EcfIdentification.h"
#include "writers/FixedWidthLine.h"
#include "writers/ItemAmounts.h"
#include "writers/RegisterFileSet.h"

// The values of one add call.
struct NonFiscalItemValues {
    const char* serial;  // null takes the printer identity's
    char mfAdditional;
    const char* model;   // null takes the printer identity's
    const char* coo;
    const char* gnf;
    const char* item;
    const char* denomination;
    long long value;
    long long discount;
    long long increase;
    long long netTotal;
    char cancelled;
    long long cancelledIncrease;
};

// One stored item.
struct NonFiscalItemRow {
    bool bUsed = false;
    bool bPending = false;
    char szSerial[21] = {};
    char szModel[21] = {};
    int iCOO = 0;
    int iGNF = 0;
    char szDenomination[16] = {};
    long long llValue = 0;
    ItemAmounts amounts;
    char chCancelled = 0;
};

class NonFiscalItemTable {
public:
    static constexpr int MAX_ITEM = 200;

    // Stores the row of the item number the item text reads as; false, with
    // nothing stored, when it is not 1 to 200.
    bool bAdd(const NonFiscalItemValues& values, const PrinterIdentity& identity);
    // Each is false, changing nothing, for an item number outside 1 to 200.
    bool bSetIncrease(long long amount, int item);
    bool bSetDiscount(long long amount, int item);
    bool bSetVoid(int item);
    // Items from 1 up to the first row never filled become cancelled.
    void vSetAllVoid();
    void vClear() { *this = NonFiscalItemTable{}; }

    // Writes the rows added since the last write, items 1 to the last item
    // added in item order; the last item added becomes 0. Returns how many
    // lines were written.
    int iWritePending(RegisterFileSet& files, int reg, const char* user);

private:
    NonFiscalItemRow* pRow(int item);
    static void vFormatRow(FixedWidthLine& line, const char* user, int item, const NonFiscalItemRow& row);

    NonFiscalItemRow rows[MAX_ITEM + 1];  // index = item number
    int lastItem = 0;
};
