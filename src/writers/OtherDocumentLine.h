// The line of a document other than a coupon (register E16, and R06, which
// has no CRZ field): counters, denomination and the date and time it ended.
#pragma once

#include "writers/FixedWidthLine.h"

struct OtherDocumentValues {
    const char* serial;
    char letter;  // the character at position 24
    const char* model;
    const char* user;
    int coo;
    int gnf;
    int grg;
    int cdc;
    const int* crz;  // null: the layout has no CRZ field
    const char* denomination;
    const char* date;
    const char* time;
};

// Prefix, user, COO, GNF, GRG, CDC (4 digits), the CRZ when given,
// denomination (right-aligned in 2), date and time.
void vFormatOtherDocument(FixedWidthLine& line, const char* code, const OtherDocumentValues& values);
