// Lines of the documents other than coupons (E16, R06).
#include "writers/OtherDocumentLine.h"

void vFormatOtherDocument(FixedWidthLine& line, const char* code, const OtherDocumentValues& v) {
    line.vPrefix(code, v.serial, v.letter, v.model);
    line.vDigits(v.user, 2);
    line.vNumber(v.coo, 6);
    line.vNumber(v.gnf, 6);
    line.vNumber(v.grg, 6);
    line.vNumber(v.cdc, 4);
    // A null crz drops the six-digit field altogether. That is how the same function produces the
    // shorter R06 layout.
    if (v.crz != nullptr) line.vNumber(*v.crz, 6);
    line.vRightText(v.denomination, 2);
    line.vDate(v.date, 8);
    line.vDate(v.time, 6);
    line.vEnd();
}
