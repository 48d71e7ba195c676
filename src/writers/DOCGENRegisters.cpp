// The output fan-out's Ato COTEPE and PAF-ECF families: each member's
// admission rule, then the register writer's operation of the same name.
#include "writers/DOCCTP.h"
#include "writers/DOCGEN.h"
#include "writers/DOCPAF.h"

// ---- Ato COTEPE ----

void DOCGEN::vCTPSetUserNumber(const char* user) {
    // Every member here computes an admission value, then passes it with a lambda that calls the
    // writer operation of the same name. The lambda captures the arguments by reference, and
    // vToCotepe receives only the result of the admission test. The user number is admitted by
    // bCotepeOn().
    vToCotepe(bCotepeOn(), [&](DOCCTP& w) { w.vSetUserNumber(user); });
}

void DOCGEN::vSetFiscalMemoryPrinter(char mfAdditional, const char* type, const char* brand, const char* model) {
    // This is the only member that feeds both writers. Each call is admitted with true, COTEPE
    // first and then PAF.
    vToCotepe(true, [&](DOCCTP& w) { w.vSetFiscalMemoryPrinter(mfAdditional, type, brand, model); });
    vToPaf(true, [&](DOCPAF& w) { w.vSetFiscalMemoryPrinter(mfAdditional, type, brand, model); });
}

void DOCGEN::vCTPSetPrinterData(const char* serial, char mfAdditional, const char* model) {
    // Printer data is admitted unconditionally, with no mode test.
    vToCotepe(true, [&](DOCCTP& w) { w.vSetPrinterData(serial, mfAdditional, model); });
}

void DOCGEN::vCTPSetRegisterE01(const char* serial, char mfAdditional, const char* type, const char* brand,
                                const char* model, const char* firmwareVersion, const char* firmwareDate,
                                const char* firmwareTime, const char* ecfNumber, const char* cnpj,
                                const char* source) {
    // Admission depends on the source string through bSourceAdmitted(). The same source is then
    // forwarded into the record, so both uses must agree.
    vToCotepe(bSourceAdmitted(source), [&](DOCCTP& w) {
        w.vSetRegisterE01(serial, mfAdditional, type, brand, model, firmwareVersion, firmwareDate, firmwareTime,
                          ecfNumber, cnpj, source);
    });
}

void DOCGEN::vCTPSetRegisterE01Range(int date, const char* dateText, int crz) {
    // The range test receives date and crz, with crz in the counter position. The writer, however,
    // gets dateText rather than the integer date.
    vToCotepe(iCTPCheckRange(date, crz), [&](DOCCTP& w) { w.vSetRegisterE01Range(dateText, crz); });
}

void DOCGEN::vCTPRangeofDateE01Clear() {
    // Clearing the E01 date range is admitted unconditionally, so it runs whatever mode is set.
    vToCotepe(true, [](DOCCTP& w) { w.vSetRangeOfDateE01Clear(); });
}

void DOCGEN::vCTPSetRegisterE02(const char* serial, char mfAdditional, const char* model, const char* cnpj,
                                const char* ie, const char* name, const char* address, const char* date,
                                const char* time, const char* cro, const char* grandTotal, const char* user) {
    // E02 is admitted by bCotepeOn(), the same test as the user number and interface
    // initialisation.
    vToCotepe(bCotepeOn(), [&](DOCCTP& w) {
        w.vSetRegisterE02(serial, mfAdditional, model, cnpj, ie, name, address, date, time, cro, grandTotal, user);
    });
}

void DOCGEN::vCTPFillRegisterE02User(const char* name, const char* address) {
    // Filling the user is gated like E02. Only name and address are passed, so the rest of that
    // record is left to the writer.
    vToCotepe(bCotepeOn(), [&](DOCCTP& w) { w.vFillUserIfUnnamed(name, address); });
}

void DOCGEN::vCTPSaveRegisterE03(const char* serial, char mfAdditional, const char* model, const char* user,
                                 const char* f1, const char* f2, const char* f3, const char* f4, const char* f5) {
    // Registers E03 through E11 are gated by bMFSide() alone. They take no date or counter, so no
    // range limits them.
    vToCotepe(bMFSide(),
              [&](DOCCTP& w) { w.vSaveRegisterE03(serial, mfAdditional, model, user, f1, f2, f3, f4, f5); });
}

void DOCGEN::vCTPSaveRegisterE04(const char* serial, char mfAdditional, const char* model, const char* user,
                                 const char* f1, const char* f2, const char* f3, const char* f4, const char* f5,
                                 const char* f6) {
    vToCotepe(bMFSide(),
              [&](DOCCTP& w) { w.vSaveRegisterE04(serial, mfAdditional, model, user, f1, f2, f3, f4, f5, f6); });
}

void DOCGEN::vCTPSaveRegisterE05(const char* serial, char mfAdditional, const char* model, const char* f1,
                                 const char* f2, const char* f3, const char* f4) {
    vToCotepe(bMFSide(), [&](DOCCTP& w) { w.vSaveRegisterE05(serial, mfAdditional, model, f1, f2, f3, f4); });
}

void DOCGEN::vCTPSaveRegisterE06(const char* serial, char mfAdditional, const char* model, const char* f1,
                                 const char* f2, const char* f3, const char* f4) {
    vToCotepe(bMFSide(), [&](DOCCTP& w) { w.vSaveRegisterE06(serial, mfAdditional, model, f1, f2, f3, f4); });
}

void DOCGEN::vCTPSaveRegisterE07(const char* serial, char mfAdditional, const char* model, const char* f1,
                                 const char* f2) {
    vToCotepe(bMFSide(), [&](DOCCTP& w) { w.vSaveRegisterE07(serial, mfAdditional, model, f1, f2); });
}

void DOCGEN::vCTPSaveRegisterE08(const char* serial, char mfAdditional, const char* model, const char* f1,
                                 const char* f2) {
    vToCotepe(bMFSide(), [&](DOCCTP& w) { w.vSaveRegisterE08(serial, mfAdditional, model, f1, f2); });
}

void DOCGEN::vCTPSaveRegisterE09(const char* serial, char mfAdditional, const char* model, const char* f1,
                                 const char* f2, const char* f3, char f4) {
    vToCotepe(bMFSide(), [&](DOCCTP& w) { w.vSaveRegisterE09(serial, mfAdditional, model, f1, f2, f3, f4); });
}

void DOCGEN::vCTPSaveRegisterE10(const char* serial, char mfAdditional, const char* model, const char* f1,
                                 const char* f2, const char* f3, const char* f4, const char* f5) {
    vToCotepe(bMFSide(),
              [&](DOCCTP& w) { w.vSaveRegisterE10(serial, mfAdditional, model, f1, f2, f3, f4, f5); });
}

void DOCGEN::vCTPSaveRegisterE11(const char* f1, const char* f2, const char* f3, const char* f4, const char* f5,
                                 const char* f6, const char* f7, const char* f8, const char* f9, const char* f10,
                                 const char* f11, const char* f12, const char* f13) {
    // E11 alone carries no serial, mfAdditional or model. Its thirteen fields are forwarded
    // strictly by position.
    vToCotepe(bMFSide(),
              [&](DOCCTP& w) { w.vSaveRegisterE11(f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13); });
}

void DOCGEN::vCTPSetRegisterE12(int date, int counter, const char* serial, char mfAdditional, const char* model,
                                const char* user, const char* crz, const char* coo, const char* cro,
                                const char* movementDate, const char* emissionDate, const char* emissionTime,
                                const char* grossSale, char flag) {
    // The whole file takes every Z reduction, whatever the range and the flag.
    const bool admitted = iCTPCheckRange(date, counter) || cotepeMode == COTEPE_WHOLE;
    // admitted is computed once before the call, and vToCotepe sees only that boolean.
    vToCotepe(admitted, [&](DOCCTP& w) {
        w.vSetRegisterE12(serial, mfAdditional, model, user, crz, coo, cro, movementDate, emissionDate,
                          emissionTime, grossSale, flag);
    });
}

void DOCGEN::vCTPSetRegisterE12_WorkDate(int date, int counter, const char* crz, const char* workDate) {
    // The work-date variant uses the range test alone, without E12's COTEPE_WHOLE override, so in
    // that mode only in-range reductions receive a work date. It reuses vSetRegisterE12 with crz
    // and workDate in the crz and movement-date positions and empty or zero values elsewhere.
    vToCotepe(iCTPCheckRange(date, counter),
              [&](DOCCTP& w) { w.vSetRegisterE12("", 0, "", "", crz, "", "", workDate, "", "", "", 0); });
}

void DOCGEN::vCTPSetRegisterE13(const char* crz, const char* code, const char* value) {
    // E13 is admitted unconditionally, and crz, code and value are forwarded as strings.
    vToCotepe(true, [&](DOCCTP& w) { w.vSetRegisterE13(crz, code, value); });
}

void DOCGEN::vCTPAddRegisterE14(int date, int counter, const char* serial, char mfAdditional, const char* model,
                                int ccf, int coo, const char* documentDate, long long subtotal, long long discount,
                                char discountType, long long increase, char increaseType, long long netTotal,
                                char cancelled, long long cancelledIncrease, char order, const char* name,
                                const char* buyerDocument) {
    // The add and per-item members for E14, E15, E19, E20 and E21 are gated by
    // bDetailAdmitted(date, counter). The matching save and void members take no date and use
    // bMFDSide(), so the two gates are evaluated independently.
    vToCotepe(bDetailAdmitted(date, counter), [&](DOCCTP& w) {
        w.vAddRegisterE14(serial, mfAdditional, model, ccf, coo, documentDate, subtotal, discount, discountType,
                          increase, increaseType, netTotal, cancelled, cancelledIncrease, order, name,
                          buyerDocument);
    });
}

void DOCGEN::vCTPSaveRegisterE14() {
    // Saving E14 takes no arguments and uses bMFDSide(), regardless of how the preceding add was
    // admitted.
    vToCotepe(bMFDSide(), [](DOCCTP& w) { w.vSaveRegisterE14(); });
}

void DOCGEN::vCTPSetRegisterE14Void() {
    // Voiding E14 uses the same side test as its save.
    vToCotepe(bMFDSide(), [](DOCCTP& w) { w.vSetRegisterE14Void(); });
}

void DOCGEN::vCTPAddRegisterE15(int date, int counter, const char* serial, char mfAdditional, const char* model,
                                const char* coo, const char* ccf, const char* item, const char* code,
                                const char* description, long long quantity, const char* unit, long long unitPrice,
                                long long discount, long long increase, long long netTotal, const char* totalizer,
                                char cancelled, const char* cancelledQuantity, const char* cancelledValue,
                                const char* cancelledIncrease, bool rounding, char quantityDecimals,
                                char priceDecimals) {
    vToCotepe(bDetailAdmitted(date, counter), [&](DOCCTP& w) {
        // The E15 arguments keep the order received: the bool rounding follows cancelledIncrease,
        // and the two decimal counts end the list.
        w.vAddRegisterE15(serial, mfAdditional, model, coo, ccf, item, code, description, quantity, unit, unitPrice,
                          discount, increase, netTotal, totalizer, cancelled, cancelledQuantity, cancelledValue,
                          cancelledIncrease, rounding, quantityDecimals, priceDecimals);
    });
}

void DOCGEN::vCTPSetRegisterE15Increase(int date, int counter, long long amount, int item) {
    // A per-item increase or discount repeats the date and counter so it can be range-checked like
    // the add that created the item.
    vToCotepe(bDetailAdmitted(date, counter), [&](DOCCTP& w) { w.vSetRegisterE15Increase(amount, item); });
}

void DOCGEN::vCTPSetRegisterE15Discount(int date, int counter, long long amount, int item) {
    vToCotepe(bDetailAdmitted(date, counter), [&](DOCCTP& w) { w.vSetRegisterE15Discount(amount, item); });
}

void DOCGEN::vCTPSetRegisterE15Void(char kind, int quantity, long long value, int item) {
    // An E15 void carries a kind character and an integer quantity and is gated by bMFDSide()
    // without a date.
    vToCotepe(bMFDSide(), [&](DOCCTP& w) { w.vSetRegisterE15Void(kind, quantity, value, item); });
}

void DOCGEN::vCTPSetRegisterE15AllVoid() {
    // Voiding all items, clearing, blanking and saving E15 take no arguments and share the
    // bMFDSide() gate.
    vToCotepe(bMFDSide(), [](DOCCTP& w) { w.vSetRegisterE15AllVoid(); });
}

void DOCGEN::vCTPSetRegisterE15Clear() {
    vToCotepe(bMFDSide(), [](DOCCTP& w) { w.vSetRegisterE15Clear(); });
}

void DOCGEN::vCTPSetRegisterE15Blank() {
    vToCotepe(bMFDSide(), [](DOCCTP& w) { w.vSetRegisterE15Blank(); });
}

void DOCGEN::vCTPSaveRegisterE15() {
    vToCotepe(bMFDSide(), [](DOCCTP& w) { w.vSaveRegisterE15(); });
}

void DOCGEN::vCTPSaveRegisterE16(int date, int counter, const char* serial, char mfAdditional, const char* model,
                                 int coo, int gnf, int grg, int cdc, int crz, const char* denomination,
                                 const char* documentDate, const char* time) {
    // E16 is saved in a single call with no add/save split, under bDetailAdmitted(). It carries
    // crz, which its PAF counterpart R06 lacks.
    vToCotepe(bDetailAdmitted(date, counter), [&](DOCCTP& w) {
        w.vSaveRegisterE16(serial, mfAdditional, model, coo, gnf, grg, cdc, crz, denomination, documentDate, time);
    });
}

void DOCGEN::vCTPSaveRegisterE17(int date, int counter, const char* serial, char mfAdditional, const char* model,
                                 const char* crz, const char* name, const char* value) {
    // E17 and E18 have the same shape (crz, name, value) and the same detail gate, so they differ
    // only in the writer operation called.
    vToCotepe(bDetailAdmitted(date, counter),
              [&](DOCCTP& w) { w.vSaveRegisterE17(serial, mfAdditional, model, crz, name, value); });
}

void DOCGEN::vCTPSaveRegisterE18(int date, int counter, const char* serial, char mfAdditional, const char* model,
                                 const char* crz, const char* name, const char* value) {
    vToCotepe(bDetailAdmitted(date, counter),
              [&](DOCCTP& w) { w.vSaveRegisterE18(serial, mfAdditional, model, crz, name, value); });
}

void DOCGEN::vCTPAddRegisterE19(int date, int counter, const char* serial, char mfAdditional, const char* model,
                                int gnf, int coo, const char* documentDate, long long subtotal, long long discount,
                                char discountType, long long increase, char increaseType, long long netTotal,
                                char cancelled, long long cancelledIncrease, char order, const char* name,
                                const char* buyerDocument) {
    // E19 parallels E14 field for field, with gnf in place of ccf.
    vToCotepe(bDetailAdmitted(date, counter), [&](DOCCTP& w) {
        w.vAddRegisterE19(serial, mfAdditional, model, gnf, coo, documentDate, subtotal, discount, discountType,
                          increase, increaseType, netTotal, cancelled, cancelledIncrease, order, name,
                          buyerDocument);
    });
}

void DOCGEN::vCTPSaveRegisterE19() {
    // Saving and voiding E19 follow E14's pattern under bMFDSide().
    vToCotepe(bMFDSide(), [](DOCCTP& w) { w.vSaveRegisterE19(); });
}

void DOCGEN::vCTPSetRegisterE19Void() {
    vToCotepe(bMFDSide(), [](DOCCTP& w) { w.vSetRegisterE19Void(); });
}

void DOCGEN::vCTPAddRegisterE20(int date, int counter, const char* serial, char mfAdditional, const char* model,
                                const char* coo, const char* gnf, const char* item, const char* denomination,
                                long long value, long long discount, long long increase, long long netTotal,
                                char cancelled, long long cancelledIncrease) {
    // E20 takes numeric coo, gnf and item as strings and amounts as long long, and is gated like
    // the other adds.
    vToCotepe(bDetailAdmitted(date, counter), [&](DOCCTP& w) {
        w.vAddRegisterE20(serial, mfAdditional, model, coo, gnf, item, denomination, value, discount, increase,
                          netTotal, cancelled, cancelledIncrease);
    });
}

void DOCGEN::vCTPSetRegisterE20Increase(int date, int counter, long long amount, int item) {
    vToCotepe(bDetailAdmitted(date, counter), [&](DOCCTP& w) { w.vSetRegisterE20Increase(amount, item); });
}

void DOCGEN::vCTPSetRegisterE20Discount(int date, int counter, long long amount, int item) {
    vToCotepe(bDetailAdmitted(date, counter), [&](DOCCTP& w) { w.vSetRegisterE20Discount(amount, item); });
}

void DOCGEN::vCTPSetRegisterE20Void(int item) {
    // Voiding an E20 item takes only the item number and uses bMFDSide().
    vToCotepe(bMFDSide(), [&](DOCCTP& w) { w.vSetRegisterE20Void(item); });
}

void DOCGEN::vCTPSetRegisterE20AllVoid() {
    // Voiding all E20 items is admitted with true, unlike the E20 void and save, which use
    // bMFDSide().
    vToCotepe(true, [](DOCCTP& w) { w.vSetRegisterE20AllVoid(); });
}

void DOCGEN::vCTPSaveRegisterE20() {
    vToCotepe(bMFDSide(), [](DOCCTP& w) { w.vSaveRegisterE20(); });
}

void DOCGEN::vCTPAddRegisterE21(int date, int counter, const char* serial, char mfAdditional, const char* model,
                                int coo, int ccf, int gnf, const char* method, long long paid, char reversal,
                                long long reversed) {
    // E21 records a payment with its method, paid amount, reversal flag and reversed amount, under
    // the detail gate.
    vToCotepe(bDetailAdmitted(date, counter), [&](DOCCTP& w) {
        w.vAddRegisterE21(serial, mfAdditional, model, coo, ccf, gnf, method, paid, reversal, reversed);
    });
}

void DOCGEN::vCTPSetRegisterE21Void(char kind, const char* method, long long amount) {
    // The E21 void, void-all and save members take no date and use bMFDSide().
    vToCotepe(bMFDSide(), [&](DOCCTP& w) { w.vSetRegisterE21Void(kind, method, amount); });
}

void DOCGEN::vCTPSetRegisterE21AllVoid() {
    vToCotepe(bMFDSide(), [](DOCCTP& w) { w.vSetRegisterE21AllVoid(); });
}

void DOCGEN::vCTPSaveRegisterE21() {
    vToCotepe(bMFDSide(), [](DOCCTP& w) { w.vSaveRegisterE21(); });
}

void DOCGEN::vCTPCheckRegisterExistence(char mode) {
    // The COTEPE existence check is admitted unconditionally, while the PAF one below requires
    // bPafOn().
    vToCotepe(true, [&](DOCCTP& w) { w.vCheckRegisterExistence(mode); });
}

void DOCGEN::vCTPInitializeInterface(int first, int last, int type) {
    // first, last and type are forwarded unchanged under bCotepeOn().
    vToCotepe(bCotepeOn(), [&](DOCCTP& w) { w.vInitializeInterface(first, last, type); });
}

// ---- PAF-ECF ----

void DOCGEN::vPAFSetPrinterData(const char* serial, char mfAdditional, const char* model) {
    // The PAF family uses bPafOn() for members without a date and iPAFCheckRange(date, counter)
    // for those with one. There is no separate detail or side predicate as in the COTEPE family.
    vToPaf(bPafOn(), [&](DOCPAF& w) { w.vSetPrinterData(serial, mfAdditional, model); });
}

void DOCGEN::vPAFSetRegisterR01(const char* serial, char mfAdditional, const char* type, const char* brand,
                                const char* model, const char* firmwareVersion, const char* firmwareDate,
                                const char* firmwareTime, const char* ecfNumber, const char* cnpj, const char* ie,
                                const char* unused1, const char* unused2, const char* unused3, const char* unused4,
                                const char* unused5, const char* unused6, const char* unused7, const char* unused8,
                                const char* unused9, const char* unused10) {
    // The ten unused parameters are forwarded exactly as received, so their positions must match
    // the writer's signature.
    vToPaf(bPafOn(), [&](DOCPAF& w) {
        w.vSetRegisterR01(serial, mfAdditional, type, brand, model, firmwareVersion, firmwareDate, firmwareTime,
                          ecfNumber, cnpj, ie, unused1, unused2, unused3, unused4, unused5, unused6, unused7,
                          unused8, unused9, unused10);
    });
}

void DOCGEN::vPAFSetPAFECFDataR01(const char* cnpj, const char* ie, const char* im, const char* name,
                                  const char* application, const char* version, const char* md5,
                                  const char* erVersion) {
    // The PAF-ECF identity data for R01 is gated by bPafOn() like the printer record.
    vToPaf(bPafOn(), [&](DOCPAF& w) {
        w.vSetPAFECFDataR01(cnpj, ie, im, name, application, version, md5, erVersion);
    });
}

void DOCGEN::vPAFSetRegisterR02(int date, int counter, const char* serial, char mfAdditional, const char* model,
                                const char* user, const char* crz, const char* coo, const char* cro,
                                const char* movementDate, const char* emissionDate, const char* emissionTime,
                                const char* grossSale, char flag) {
    // R02 uses the range test only and has no whole-file override like E12.
    vToPaf(iPAFCheckRange(date, counter), [&](DOCPAF& w) {
        w.vSetRegisterR02(serial, mfAdditional, model, user, crz, coo, cro, movementDate, emissionDate,
                          emissionTime, grossSale, flag);
    });
}

void DOCGEN::vPAFSetRegisterR02_WorkDate(int date, int counter, const char* crz, const char* workDate) {
    // As with E12, the work-date variant reuses vSetRegisterR02 with crz and workDate and blanks
    // in every other position.
    vToPaf(iPAFCheckRange(date, counter),
           [&](DOCPAF& w) { w.vSetRegisterR02("", 0, "", "", crz, "", "", workDate, "", "", "", 0); });
}

void DOCGEN::vPAFSetRegisterR03(const char* crz, const char* code, const char* value) {
    // R03 requires bPafOn(), where E13 is admitted unconditionally.
    vToPaf(bPafOn(), [&](DOCPAF& w) { w.vSetRegisterR03(crz, code, value); });
}

void DOCGEN::vPAFAddRegisterR04(int date, int counter, const char* serial, char mfAdditional, const char* model,
                                int ccf, int coo, const char* documentDate, long long subtotal, long long discount,
                                char discountType, long long increase, char increaseType, long long netTotal,
                                char cancelled, long long cancelledIncrease, char order, const char* name,
                                const char* buyerDocument) {
    // R04 is admitted by the PAF range test, and its save and void below use bPafOn().
    vToPaf(iPAFCheckRange(date, counter), [&](DOCPAF& w) {
        w.vAddRegisterR04(serial, mfAdditional, model, ccf, coo, documentDate, subtotal, discount, discountType,
                          increase, increaseType, netTotal, cancelled, cancelledIncrease, order, name,
                          buyerDocument);
    });
}

void DOCGEN::vPAFSaveRegisterR04() {
    vToPaf(bPafOn(), [](DOCPAF& w) { w.vSaveRegisterR04(); });
}

void DOCGEN::vPAFSetRegisterR04Void() {
    vToPaf(bPafOn(), [](DOCPAF& w) { w.vSetRegisterR04Void(); });
}

void DOCGEN::vPAFAddRegisterR05(int date, int counter, const char* serial, char mfAdditional, const char* model,
                                const char* coo, const char* ccf, const char* item, const char* code,
                                const char* description, long long quantity, const char* unit, long long unitPrice,
                                long long discount, long long increase, long long netTotal, const char* totalizer,
                                char cancelled, const char* cancelledQuantity, const char* cancelledValue,
                                char rounding, const char* cancelledIncrease, char quantityDecimals,
                                char priceDecimals) {
    // Here rounding is a char placed before cancelledIncrease, the reverse of E15 where a bool
    // follows it, so the two calls cannot be swapped or copied between families.
    vToPaf(iPAFCheckRange(date, counter), [&](DOCPAF& w) {
        w.vAddRegisterR05(serial, mfAdditional, model, coo, ccf, item, code, description, quantity, unit, unitPrice,
                          discount, increase, netTotal, totalizer, cancelled, cancelledQuantity, cancelledValue,
                          rounding, cancelledIncrease, quantityDecimals, priceDecimals);
    });
}

void DOCGEN::vPAFSetRegisterR05Increase(int date, int counter, long long amount, int item) {
    // Per-item increases and discounts on R05 repeat the date and counter for the range test.
    vToPaf(iPAFCheckRange(date, counter), [&](DOCPAF& w) { w.vSetRegisterR05Increase(amount, item); });
}

void DOCGEN::vPAFSetRegisterR05Discount(int date, int counter, long long amount, int item) {
    vToPaf(iPAFCheckRange(date, counter), [&](DOCPAF& w) { w.vSetRegisterR05Discount(amount, item); });
}

void DOCGEN::vPAFSetRegisterR05Void(char kind, int quantity, long long value, int item) {
    // The R05 void, void-all, clear, blank and save members take no date and require only
    // bPafOn().
    vToPaf(bPafOn(), [&](DOCPAF& w) { w.vSetRegisterR05Void(kind, quantity, value, item); });
}

void DOCGEN::vPAFSetRegisterR05AllVoid() {
    vToPaf(bPafOn(), [](DOCPAF& w) { w.vSetRegisterR05AllVoid(); });
}

void DOCGEN::vPAFSetRegisterR05Clear() {
    vToPaf(bPafOn(), [](DOCPAF& w) { w.vSetRegisterR05Clear(); });
}

void DOCGEN::vPAFSetRegisterR05Blank() {
    vToPaf(bPafOn(), [](DOCPAF& w) { w.vSetRegisterR05Blank(); });
}

void DOCGEN::vPAFSaveRegisterR05() {
    vToPaf(bPafOn(), [](DOCPAF& w) { w.vSaveRegisterR05(); });
}

void DOCGEN::vPAFSaveRegisterR06(int date, int counter, const char* serial, char mfAdditional, const char* model,
                                 int coo, int gnf, int grg, int cdc, const char* denomination,
                                 const char* documentDate, const char* time) {
    vToPaf(iPAFCheckRange(date, counter), [&](DOCPAF& w) {
        // R06 forwards date a second time as its final argument. Unlike E16, it has no crz
        // parameter.
        w.vSaveRegisterR06(serial, mfAdditional, model, coo, gnf, grg, cdc, denomination, documentDate, time, date);
    });
}

void DOCGEN::vPAFAddRegisterR07(int date, int counter, const char* serial, char mfAdditional, const char* model,
                                int coo, int ccf, int gnf, const char* method, long long paid, char reversal,
                                long long reversed) {
    // R07 records a payment under the PAF range test, and its void and save members follow with
    // bPafOn().
    vToPaf(iPAFCheckRange(date, counter), [&](DOCPAF& w) {
        w.vAddRegisterR07(serial, mfAdditional, model, coo, ccf, gnf, method, paid, reversal, reversed);
    });
}

void DOCGEN::vPAFSetRegisterR07Void(char kind, const char* method, long long amount) {
    vToPaf(bPafOn(), [&](DOCPAF& w) { w.vSetRegisterR07Void(kind, method, amount); });
}

void DOCGEN::vPAFSetRegisterR07AllVoid() {
    vToPaf(bPafOn(), [](DOCPAF& w) { w.vSetRegisterR07AllVoid(); });
}

void DOCGEN::vPAFSaveRegisterR07() {
    vToPaf(bPafOn(), [](DOCPAF& w) { w.vSaveRegisterR07(); });
}

void DOCGEN::vPAFCheckRegisterExistence(char mode) {
    // Unlike the COTEPE existence check, this one runs only when bPafOn() holds.
    vToPaf(bPafOn(), [&](DOCPAF& w) { w.vCheckRegisterExistence(mode); });
}

void DOCGEN::vPAFSetUserNumber(const char* user) {
    vToPaf(bPafOn(), [&](DOCPAF& w) { w.vSetUserNumber(user); });
}

void DOCGEN::vPAFInitializeInterface(int first, int last, int type) {
    // first, last and type are forwarded unchanged, gated by bPafOn() to match the COTEPE
    // initialisation under bCotepeOn().
    vToPaf(bPafOn(), [&](DOCPAF& w) { w.vInitializeInterface(first, last, type); });
}
