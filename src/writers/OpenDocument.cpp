// The open coupon or non-fiscal document and its line.
#include "writers/OpenDocument.h"

#include "writers/RegisterText.h"

using regtext::vSetSlot;

namespace {

// Only ValueWhenZero overrides the stored letter, and only for a zero amount. A discount of 0
// stored as 'P' writes 'V'; with AsStored, or a non-zero amount, the stored letter is written.
char chTypeLetter(char stored, long long amount, OpenDocument::TypeLetters letters) {
    if (letters == OpenDocument::TypeLetters::ValueWhenZero && amount == 0) return 'V';
    return stored;
}

}  // namespace

// This overwrites every field from one add and marks the document held. A null serial or model
// takes the printer identity's, and a null date becomes eight zeros.
void OpenDocument::vFill(const OpenDocumentValues& v, const PrinterIdentity& identity) {
    held = true;
    vSetSlot(szSerial, v.serial != nullptr ? v.serial : identity.szSerial);
    vSetSlot(szModel, v.model != nullptr ? v.model : identity.szModel);
    iFirstCounter = v.firstCounter;
    iSecondCounter = v.secondCounter;
    vSetSlot(szDate, v.date != nullptr ? v.date : "00000000");
    llSubtotal = v.subtotal;
    llDiscount = v.discount;
    chDiscountType = v.discountType;
    llIncrease = v.increase;
    chIncreaseType = v.increaseType;
    llNetTotal = v.netTotal;
    chCancelled = v.cancelled;
    llCancelledIncrease = v.cancelledIncrease;
    chOrder = v.order;
    vSetSlot(szName, v.name);
    regtext::vBuyerDocumentDigits(v.buyerDocument, szBuyerDocument);
    chMFAdditional = v.mfAdditional;
}

// The prefix carries the MF-additional letter only when withLetter is set, otherwise a blank.
// Discount and increase letters pass through chTypeLetter with their own amounts.
void OpenDocument::vFormat(FixedWidthLine& line, const char* code, bool withLetter, const char* user,
                           TypeLetters letters) const {
    line.vPrefix(code, szSerial, withLetter ? regtext::chMFAdditionalLetter(chMFAdditional) : ' ', szModel);
    line.vDigits(user, 2);
    line.vNumber(iFirstCounter, 6);
    line.vNumber(iSecondCounter, 6);
    line.vDate(szDate, 8);
    line.vNumber(llSubtotal, 14);
    line.vNumber(llDiscount, 13);
    line.vChar(chTypeLetter(chDiscountType, llDiscount, letters), ' ');
    line.vNumber(llIncrease, 13);
    line.vChar(chTypeLetter(chIncreaseType, llIncrease, letters), ' ');
    line.vNumber(llNetTotal, 14);
    line.vChar(chCancelled, 'N');
    line.vNumber(llCancelledIncrease, 13);
    line.vChar(chOrder, ' ');
    line.vText(szName, 40);
    line.vDigits(szBuyerDocument, 14);
    line.vEnd();
}

// A temporary document is filled with null serial, model and date, so the identity and eight zeros
// fill them in. Its stored type letters are 'V' with zero amounts, so both TypeLetters modes write
// 'V'.
void OpenDocument::vFormatPlaceholder(FixedWidthLine& line, const char* code, bool withLetter, const char* user,
                                      TypeLetters letters, const PrinterIdentity& identity) {
    OpenDocument empty;
    empty.vFill(OpenDocumentValues{nullptr, identity.chMFAdditional, nullptr, 0, 0, nullptr, 0, 0, 'V', 0, 'V', 0,
                                   ' ', 0, ' ', "", ""},
                identity);
    empty.vFormat(line, code, withLetter, user, letters);
}

// Writing does not release the document. bHeld stays true until vRelease or vClear, so a second
// call writes the same line again.
bool OpenDocument::bWrite(RegisterFileSet& files, int reg, const char* code, bool withLetter, const char* user,
                          TypeLetters letters) const {
    if (!held) return false;
    FixedWidthLine line;
    vFormat(line, code, withLetter, user, letters);
    files.vAppendLine(reg, line);
    return true;
}
