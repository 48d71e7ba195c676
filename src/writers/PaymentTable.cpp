// Payments of the open document, their reversals and their E21 and R07 lines.
#include "writers/PaymentTable.h"

#include <cstring>

#include "writers/ItemAmounts.h"
#include "writers/RegisterText.h"

using regtext::vSetSlot;

void PaymentRow::vSet(const PaymentValues& v) {
    vSetSlot(szSerial, v.serial);
    vSetSlot(szModel, v.model);
    iCOO = v.coo;
    iCCF = v.ccf;
    iGNF = v.gnf;
    vSetSlot(szMethod, v.method);
    llPaid = v.paid;
    chReversal = v.reversal;
    llReversed = v.reversed;
    chMFAdditional = v.mfAdditional;
}

void PaymentRow::vFormat(FixedWidthLine& line, const char* code, bool withLetter, const char* user) const {
    line.vPrefix(code, szSerial, withLetter ? regtext::chMFAdditionalLetter(chMFAdditional) : ' ', szModel);
    line.vDigits(user, 2);
    line.vNumber(iCOO, 6);
    line.vNumber(iCCF, 6);
    line.vNumber(iGNF, 6);
    line.vText(szMethod, 15);
    line.vNumber(llPaid, 13);
    line.vChar(chReversal, 'N');
    line.vNumber(llReversed, 13);
    line.vEnd();
}

// count never exceeds MAX_ROWS, so rows[count] stays inside the array.
bool PaymentTable::bAdd(const PaymentValues& values) {
    if (count >= MAX_ROWS) return false;
    rows[count++].vSet(values);
    return true;
}

// For example, method A has rows paid 100 and 50, nothing reversed, and 120 is reversed with kind
// 'P'. The first row takes 100 and gets 'S', leaving 20. The second takes 20 and gets 'P', since
// 20 is short of its 50.
void PaymentTable::vReverse(char kind, const char* method, long long amount) {
    char name[sizeof rows[0].szMethod];
    vSetSlot(name, method);  // the rows hold the method as far as it fits
    long long remaining = amount;
    for (int i = 0; i < count; ++i) {
        PaymentRow& row = rows[i];
        // Comparing against the slot-sized copy lets a method text longer than the slot still
        // match the truncated names in the rows.
        if (std::strcmp(row.szMethod, name) != 0) continue;
        const long long open = llSubtractAmounts(row.llPaid, row.llReversed);
        if (open >= remaining) {
            row.llReversed = llAddAmounts(row.llReversed, remaining);
            row.chReversal = row.llReversed == row.llPaid ? 'S' : kind;
            return;
        }
        // Rows already reversed in full have nothing open and are passed over unchanged.
        if (open > 0) {
            remaining -= open;
            row.llReversed = row.llPaid;
            row.chReversal = 'S';
        }
    }
}

void PaymentTable::vClearReversals() {
    for (int i = 0; i < count; ++i) {
        rows[i].chReversal = 'N';
        rows[i].llReversed = 0;
    }
}

// Emptying only resets count. Old rows stay in the array until later adds overwrite them.
int PaymentTable::iWriteAll(RegisterFileSet& files, int reg, const char* code, bool withLetter, const char* user) {
    FixedWidthLine line;
    for (int i = 0; i < count; ++i) {
        rows[i].vFormat(line, code, withLetter, user);
        files.vAppendLine(reg, line);
    }
    const int written = count;
    count = 0;
    return written;
}
