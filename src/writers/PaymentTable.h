// The payments of the open document (registers E21 and R07): up to 51 rows in
// arrival order, reversals spread over the rows of their payment method, all
// written in arrival order when the caller flushes the document.
#pragma once

#include "writers/FixedWidthLine.h"
#include "writers/RegisterFileSet.h"

// The values of one add call.
struct PaymentValues {
    const char* serial;
    char mfAdditional;
    const char* model;
    int coo;
    int ccf;
    int gnf;
    const char* method;
    long long paid;
    char reversal;
    long long reversed;
};

// One stored payment.
struct PaymentRow {
    char szSerial[21] = {};
    char szModel[21] = {};
    int iCOO = 0;
    int iCCF = 0;
    int iGNF = 0;
    char szMethod[16] = {};
    long long llPaid = 0;
    char chReversal = 0;
    long long llReversed = 0;
    char chMFAdditional = 0;

    void vSet(const PaymentValues& values);
    // The line: prefix, user, COO, CCF, GNF, method, paid, reversal letter,
    // reversed.
    void vFormat(FixedWidthLine& line, const char* code, bool withLetter, const char* user) const;
};

class PaymentTable {
public:
    static constexpr int MAX_ROWS = 51;

    // Appends a row; false, with nothing stored, when the document already
    // holds 51 payments.
    bool bAdd(const PaymentValues& values);
    // Spreads a reversal over the payments of the method in arrival order:
    // each takes what is still open of it until the amount is used up; a row
    // reversed in full gets 'S', the row where the amount ends gets kind
    // unless that reverses it in full. What is left after the last row of the
    // method is dropped.
    void vReverse(char kind, const char* method, long long amount);
    // Every row: letter 'N', nothing reversed.
    void vClearReversals();
    void vClear() { count = 0; }

    // Writes one line per row in arrival order and empties the table;
    // returns how many lines were written.
    int iWriteAll(RegisterFileSet& files, int reg, const char* code, bool withLetter, const char* user);

private:
    PaymentRow rows[MAX_ROWS];
    int count = 0;
};
