// Items of the open non-fiscal document and their E20 lines.
#include "writers/NonFiscalItemTable.h"

#include "writers/RegisterText.h"

using regtext::vSetSlot;

// Rows are indexed by item number, so slot 0 is never handed out. Items 0 and 201 both give null,
// and every public method treats null as "item out of range".
NonFiscalItemRow* NonFiscalItemTable::pRow(int item) {
    return item >= 1 && item <= MAX_ITEM ? &rows[item] : nullptr;
}

// The item number comes from the text in v.item and picks the row. The row is then rebuilt from
// scratch and marked pending. lastItem becomes this call's item, not the largest item seen, and it
// bounds the next iWritePending scan.
bool NonFiscalItemTable::bAdd(const NonFiscalItemValues& v, const PrinterIdentity& identity) {
    const int item = regtext::iReadNumber(v.item);
    NonFiscalItemRow* row = pRow(item);
    if (row == nullptr) return false;
    *row = NonFiscalItemRow{};
    row->bUsed = true;
    row->bPending = true;
    vSetSlot(row->szSerial, v.serial != nullptr ? v.serial : identity.szSerial);
    vSetSlot(row->szModel, v.model != nullptr ? v.model : identity.szModel);
    row->iCOO = regtext::iReadNumber(v.coo);
    row->iGNF = regtext::iReadNumber(v.gnf);
    vSetSlot(row->szDenomination, v.denomination);
    row->llValue = v.value;
    row->amounts.vSet(v.netTotal, v.discount, v.increase, v.cancelledIncrease, ItemAmounts::Range::Whole);
    row->chCancelled = v.cancelled;
    lastItem = item;
    return true;
}

// This changes the stored row whether or not it was added, and leaves bPending as it is. The
// change reaches a line only if the row is still waiting to be written.
bool NonFiscalItemTable::bSetIncrease(long long amount, int item) {
    NonFiscalItemRow* row = pRow(item);
    if (row != nullptr) row->amounts.vApplyIncrease(amount, ItemAmounts::Range::Whole);
    return row != nullptr;
}

bool NonFiscalItemTable::bSetDiscount(long long amount, int item) {
    NonFiscalItemRow* row = pRow(item);
    if (row != nullptr) row->amounts.vApplyDiscount(amount, ItemAmounts::Range::Whole);
    return row != nullptr;
}

// 'S' is the cancelled letter. As with the amount setters, a row already written stays written
// without it.
bool NonFiscalItemTable::bSetVoid(int item) {
    NonFiscalItemRow* row = pRow(item);
    if (row != nullptr) row->chCancelled = 'S';
    return row != nullptr;
}

void NonFiscalItemTable::vSetAllVoid() {
    // This stops at the first row never added. With items 1, 2 and 4 added, items 1 and 2 become
    // 'S' and item 4 keeps its letter.
    for (int item = 1; item <= MAX_ITEM && rows[item].bUsed; ++item) rows[item].chCancelled = 'S';
}

void NonFiscalItemTable::vFormatRow(FixedWidthLine& line, const char* user, int item, const NonFiscalItemRow& row) {
    line.vPrefix("E20", row.szSerial, ' ', row.szModel);
    line.vDigits(user, 2);
    line.vNumber(row.iCOO, 6);
    line.vNumber(row.iGNF, 6);
    // A row with value 0 writes item number 0 instead of its own. For example, item 7 with value 0
    // writes 000.
    line.vNumber(row.llValue == 0 ? 0 : item, 3);
    line.vText(row.szDenomination, 15);
    line.vNumber(row.llValue, 13);
    line.vNumber(row.amounts.llDiscount, 13);
    line.vNumber(row.amounts.llIncrease, 13);
    line.vNumber(row.amounts.llNetTotal, 13);
    line.vChar(row.chCancelled, 'N');
    line.vNumber(row.amounts.llCancelledIncrease, 13);
    line.vEnd();
}

// A row is written once: its pending flag is cleared as it goes out. Rows above lastItem are not
// scanned in this call. The rows themselves stay stored until vClear.
int NonFiscalItemTable::iWritePending(RegisterFileSet& files, int reg, const char* user) {
    int written = 0;
    FixedWidthLine line;
    for (int item = 1; item <= lastItem; ++item) {
        NonFiscalItemRow& row = rows[item];
        if (!row.bPending) continue;
        row.bPending = false;
        vFormatRow(line, user, item, row);
        files.vAppendLine(reg, line);
        ++written;
    }
    // With lastItem at 0, a second call writes nothing until another add.
    lastItem = 0;
    return written;
}
