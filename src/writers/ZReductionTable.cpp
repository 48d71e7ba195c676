// Z-reduction slots and their totalizer entries, indexed by CRZ.
#include "writers/ZReductionTable.h"

#include <new>

using regtext::vKeepIfGiven;

// Empty texts and zero characters keep what the slot holds, so several calls for one CRZ can each
// bring part of the reduction, a later value overwriting an earlier one.
void ZReductionSlot::vMerge(const char* serial, char mfAdditional, const char* model, const char* user,
                            const char* crz, const char* coo, const char* cro, const char* movementDate,
                            const char* emissionDate, const char* emissionTime, const char* grossSale, char flag) {
    vKeepIfGiven(szSerial, serial);
    vKeepIfGiven(szModel, model);
    vKeepIfGiven(szUser, user);
    vKeepIfGiven(szCRZ, crz);
    vKeepIfGiven(szCOO, coo);
    vKeepIfGiven(szCRO, cro);
    vKeepIfGiven(szMovementDate, movementDate);
    vKeepIfGiven(szEmissionDate, emissionDate);
    vKeepIfGiven(szEmissionTime, emissionTime);
    vKeepIfGiven(szGrossSale, grossSale);
    if (flag != '\0') chFlag = flag;
    if (mfAdditional != '\0') chMFAdditional = mfAdditional;
}

// The fields go on in this order; each digit field's width is one less than its slot keeps, so an
// over-wide number reaches the line whole.
void ZReductionSlot::vFormat(FixedWidthLine& line, const char* code, char letter) const {
    line.vPrefix(code, szSerial, letter, szModel);
    line.vDigits(szUser, 2);
    line.vDigits(szCRZ, 6);
    line.vDigits(szCOO, 6);
    line.vDigits(szCRO, 6);
    line.vDate(szMovementDate, 8);
    line.vDate(szEmissionDate, 8);
    line.vDate(szEmissionTime, 6);
    line.vDigits(szGrossSale, 14);
    line.vChar(chFlag, ' ');
    line.vEnd();
}

void ZReductionSlot::vFormatTotalizer(FixedWidthLine& line, const char* code, char letter, const char* totalizer,
                                      const char* value) const {
    line.vPrefix(code, szSerial, letter, szModel);
    line.vDigits(szUser, 2);
    line.vDigits(szCRZ, 6);
    line.vText(totalizer, 7);
    line.vDigits(value, 13);
    line.vEnd();
}

// The ceiling is held to 0..3500 before the arrays are sized: a request of 5000 gives 3501 slots,
// one of -3 a single slot. With nothrow a failed array stays null, which bReady reports; only
// counts start at zero.
ZReductionTable::ZReductionTable(int requested)
    : ceiling(requested < 0 ? 0 : requested > MAX_CEILING ? MAX_CEILING : requested),
      slots(new (std::nothrow) ZReductionSlot[ceiling + 1]),
      // Entries are read only below their CRZ's count, so they need no clearing.
      totalizers(new (std::nothrow) TotalizerEntry[(ceiling + 1) * TOTALIZERS_PER_CRZ]),
      counts(new (std::nothrow) int[ceiling + 1]()) {}

bool ZReductionTable::bMerge(const char* serial, char mfAdditional, const char* model, const char* user,
                             const char* crz, const char* coo, const char* cro, const char* movementDate,
                             const char* emissionDate, const char* emissionTime, const char* grossSale, char flag) {
    // The CRZ is read from the text itself; a number outside the table, or tables that could not
    // be allocated, store nothing.
    const int number = regtext::iReadNumber(crz);
    if (!bInTable(number)) return false;
    slots[number].vMerge(serial, mfAdditional, model, user, crz, coo, cro, movementDate, emissionDate, emissionTime,
                         grossSale, flag);
    return true;
}

bool ZReductionTable::bAddTotalizer(int crz, const char* code, const char* value) {
    if (!bInTable(crz)) return false;
    // A CRZ met again after another one starts over: calls for CRZ 7, 7, 8, 7 leave CRZ 7 with
    // only its last entry.
    if (crz != previousCRZ) counts[crz] = 0;
    previousCRZ = crz;
    if (counts[crz] >= TOTALIZERS_PER_CRZ) return false;
    // Each CRZ owns 40 consecutive entries: the third entry of CRZ 2 lands at 2 * 40 + 2 = 82.
    TotalizerEntry& entry = totalizers[crz * TOTALIZERS_PER_CRZ + counts[crz]++];
    regtext::vSetSlot(entry.szCode, code);
    regtext::vSetSlot(entry.szValue, value);
    return true;
}
