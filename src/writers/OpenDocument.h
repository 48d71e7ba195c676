// The open document of a register writer: the fiscal coupon of E14 and R04
// or the non-fiscal document of E19, replaced whole by each add call,
// changed while the document is read and written when the caller flushes it.
#pragma once

#include "writers/EcfIdentification.h"
#include "writers/FixedWidthLine.h"
#include "writers/RegisterFileSet.h"

// The values of one add call, in the order of the call.
struct OpenDocumentValues {
    const char* serial;  // null takes the printer identity's
    char mfAdditional;
    const char* model;   // null takes the printer identity's
    int firstCounter;    // positions 47-52: CCF of a coupon, COO of a non-fiscal document
    int secondCounter;   // positions 53-58: COO of a coupon, GNF of a non-fiscal document
    const char* date;    // null gives "00000000"
    long long subtotal;
    long long discount;
    char discountType;
    long long increase;
    char increaseType;
    long long netTotal;
    char cancelled;
    long long cancelledIncrease;
    char order;
    const char* name;
    const char* buyerDocument;
};

class OpenDocument {
public:
    // How the discount and increase type letters are written.
    enum class TypeLetters {
        ValueWhenZero,  // a zero amount makes its type 'V' (E14, E19)
        AsStored,       // written as stored (R04)
    };

    void vClear() { *this = OpenDocument{}; }
    void vFill(const OpenDocumentValues& values, const PrinterIdentity& identity);
    void vSetCancelled() { chCancelled = 'S'; }
    bool bHeld() const { return held; }
    void vRelease() { held = false; }

    // The line: prefix, user, the two counters, date, subtotal, discount and
    // its type, increase and its type, net total, cancellation, cancelled
    // increase, order, buyer's name and document.
    void vFormat(FixedWidthLine& line, const char* code, bool withLetter, const char* user,
                 TypeLetters letters) const;
    // The line of a register that has no document: the printer identity's
    // serial and model, counters, date and amounts zero, the type letters
    // as `letters` writes zero amounts, the other letters and the name blank,
    // the buyer's document zeros.
    static void vFormatPlaceholder(FixedWidthLine& line, const char* code, bool withLetter, const char* user,
                                   TypeLetters letters, const PrinterIdentity& identity);
    // Writes the line of a held document to register reg; false when none is held.
    bool bWrite(RegisterFileSet& files, int reg, const char* code, bool withLetter, const char* user,
                TypeLetters letters) const;

private:
    bool held = false;
    char szSerial[21] = {};
    char szModel[21] = {};
    int iFirstCounter = 0;
    int iSecondCounter = 0;
    char szDate[9] = {};
    long long llSubtotal = 0;
    long long llDiscount = 0;
    char chDiscountType = 0;
    long long llIncrease = 0;
    char chIncreaseType = 0;
    long long llNetTotal = 0;
    char chCancelled = 0;
    long long llCancelledIncrease = 0;
    char chOrder = 0;
    char szName[31] = {};
    char szBuyerDocument[15] = {};
    char chMFAdditional = 0;
};
