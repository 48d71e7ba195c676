// The Ato COTEPE register writer: its records, tables and lines E01 to E21.
#include "writers/DOCCTP.h"

#include <cstdio>
#include <cstring>

#include "writers/CotepePlaceholders.h"
#include "writers/OtherDocumentLine.h"
#include "writers/RegisterText.h"

using regtext::vKeepIfGiven;
using regtext::vSetSlot;

namespace {

// The library version and the act version that E01 declares.
constexpr int LIBRARY_VERSION[3] = {3, 1, 0};
// Written into E01's 15-character field after the library version.
constexpr char ACT_VERSION[] = "AC1704 01.00.00";
// Eighteen zeros fill E02's 18-digit grand total. vSetRegisterE02 replaces them only with a total
// that reads above zero.
constexpr char ZERO_GRAND_TOTAL[] = "000000000000000000";

// Each constant equals its register number, which is also the index of its file in the file set.
constexpr int E01 = 1, E02 = 2, E03 = 3, E04 = 4, E05 = 5, E06 = 6, E07 = 7, E08 = 8, E09 = 9, E10 = 10, E11 = 11,
              E12 = 12, E13 = 13, E14 = 14, E15 = 15, E16 = 16, E17 = 17, E18 = 18, E19 = 19, E20 = 20, E21 = 21;

// The letter at position 24 as the lines are formatted: the file set writes
// the printer's additional-MF letter there (RegisterFileSet::vAppendLine).
constexpr char NO_LETTER = ' ';

// The fields after the prefix of the lines written at once from texts.
// D: a date or time, zeros when absent.
constexpr TextField::Kind L = TextField::Text, R = TextField::Right, N = TextField::Digits, C = TextField::Char,
                          D = TextField::Date;
// Each table's length is the N of vSaveTextLine. A call therefore passes exactly one text per
// field, and a wrong count does not compile.
constexpr TextField E03_FIELDS[] = {{N, 2}, {D, 8}, {D, 6}, {R, 14}, {R, 14}, {R, 18}};
constexpr TextField E04_FIELDS[] = {{N, 2}, {D, 8}, {D, 6}, {N, 14}, {L, 14}, {N, 6}, {N, 18}};
constexpr TextField E05_FIELDS[] = {{N, 14}, {D, 8}, {D, 6}, {R, 10}};
constexpr TextField E06_FIELDS[] = {{N, 14}, {D, 8}, {D, 6}, {L, 4}};
constexpr TextField E07_FIELDS[] = {{L, 10}, {D, 8}};
constexpr TextField E08_FIELDS[] = {{N, 14}, {L, 20}};
constexpr TextField E09_FIELDS[] = {{N, 6}, {D, 8}, {D, 6}, {C, 1}};
constexpr TextField E10_FIELDS[] = {{N, 6}, {D, 8}, {N, 6}, {N, 6}, {N, 14}};
constexpr TextField E11_FIELDS[] = {{N, 6}, {N, 6}, {N, 6}, {N, 6}, {N, 6},  {N, 6}, {N, 6},
                                    {N, 6}, {N, 6}, {N, 6}, {N, 18}, {D, 8}, {D, 6}};
// E17 and E18: user number, CRZ, name, value.
constexpr TextField DETAIL_FIELDS[] = {{N, 2}, {N, 6}, {L, 15}, {N, 13}};

// The command whose placeholders a mode letter asks for: 'F' the fiscal
// memory's part ("MF "), 'M' the detail memory's ("MFD"), 'T' the whole file
// ("TDM"), 'Z' the Z-reduction source ("RZ "); null for any other letter.
const char* pszPlaceholderCommand(char mode) {
    // Any letter other than these four gives null. vCheckRegisterExistence then writes no
    // placeholder, though it still clears the written marks.
    switch (mode) {
        case 'F': return "MF ";
        case 'M': return "MFD";
        case 'T': return "TDM";
        case 'Z': return "RZ ";
        default: return nullptr;
    }
}

}  // namespace

// Both tables are allocated here and may fail. bFailed and vSetFile check them before anything is
// written.
DOCCTP::DOCCTP(int ceiling) : files("ctp_tmp_", REGISTERS), zReductions(ceiling) {}

bool DOCCTP::bFailed() const {
    // Reports a set call that found no row or slot, a file failure, or either table failing to
    // allocate. leftOut is never cleared in this writer, so one rejected call marks every later
    // file as failed.
    return leftOut || files.bFailed() || !zReductions.bReady() || !couponItems.bReady();
}

void DOCCTP::vFlagLeftOut(bool stored) {
    // Only a false result sets the flag; a true one never clears it.
    if (!stored) leftOut = true;
}

// ---- Lifecycle and files ----

void DOCCTP::vInitializeInterface(int, int, int) {
    // Resets the per-file records. szUserNumber, the printer identity and the stored Z reductions
    // survive from the previous file.
    ecf.vClear();
    szCommand[0] = '\0';
    szFirstDate[0] = '\0';
    szLastDate[0] = '\0';
    iFirstCRZ = 0;
    iLastCRZ = 0;
    user = UserRecord{};
    // The grand total restarts at zeros, so an E02 without a positive total writes zeros.
    vSetSlot(user.szGrandTotal, ZERO_GRAND_TOTAL);
    coupon.vClear();
    nonFiscal.vClear();
    nonFiscalItems.vClear();
    payments.vClear();
    // Coupon rows are only unmarked, not emptied. Their data stays until vSetRegisterE15Clear.
    couponItems.vDropPending();
}

void DOCCTP::vSetFile(const char* output, const char* tempFolder) {
    // No file is opened when either table failed to allocate.
    if (!zReductions.bReady() || !couponItems.bReady()) return;
    files.bOpen(output, tempFolder);
}

void DOCCTP::vWriteBuffer(const char* line, int reg) {
    if (line != nullptr) files.vAppend(reg, line, std::strlen(line));
}

void DOCCTP::vCheckRegisterExistence(char mode) {
    const char* command = pszPlaceholderCommand(mode);
    // For each register the command requires but nothing wrote, one placeholder line is written.
    // With mode 'Z' and only E02 and E15 written, E14, E16, E17, E18 and E21 get placeholders.
    for (int reg = cotepeplaceholder::FIRST_REGISTER; command != nullptr && reg <= cotepeplaceholder::LAST_REGISTER;
         ++reg)
        if (cotepeplaceholder::bRequired(command, reg) && !files.bWritten(reg)) vWritePlaceholder(reg);
    // The written marks are cleared after every check, so the next file starts with none marked.
    files.vClearWritten();
}

// Named by the printer identity (E11 by the E01 record, as its lines are);
// the additional-MF letter is left blank for the join to fill.
void DOCCTP::vWritePlaceholder(int reg) {
    // E11 lines are named by the E01 record, as in vSaveRegisterE11, and its placeholder must
    // match them. Every other register takes the printer identity.
    const bool e01Record = reg == E11;
    FixedWidthLine line;
    cotepeplaceholder::vFormat(line, reg, e01Record ? ecf.szSerial : identity.szSerial, NO_LETTER,
                               e01Record ? ecf.szModel : identity.szModel, szUserNumber);
    files.vAppendLine(reg, line);
}

// Joins the per-register temporary files into the output file.
void DOCCTP::vCloseFile() { files.bJoin(); }

// ---- Identity ----

void DOCCTP::vSetUserNumber(const char* number) { vSetSlot(szUserNumber, number); }

void DOCCTP::vSetPrinterData(const char* serial, char mfAdditional, const char* model) {
    identity.vSet(serial, mfAdditional, model);
    // The file set receives the new name at once, so later appended lines carry it.
    identity.vNameIn(files);
}

void DOCCTP::vSetFiscalMemoryPrinter(char mfAdditional, const char* type, const char* brand, const char* model) {
    ecf.vSetFromFiscalMemory(type, brand, model);
    identity.vSetFromFiscalMemory(mfAdditional, model);
    identity.vNameIn(files);
}

// ---- E01 and E02 ----

void DOCCTP::vSetRegisterE01Range(const char* date, int crz) {
    if (!regtext::bIsEmpty(date)) {
        // The first date is kept from the first call with a date; the last date follows every such
        // call.
        regtext::vFillIfEmpty(szFirstDate, date);
        vSetSlot(szLastDate, date);
    }
    // A CRZ of 0 is ignored. Calls with 5, 0 and 7 leave the first CRZ 5 and the last 7.
    if (crz != 0) {
        if (iFirstCRZ == 0) iFirstCRZ = crz;
        iLastCRZ = crz;
    }
}

void DOCCTP::vSetRangeOfDateE01Clear() {
    // Only the date range is cleared; the CRZ range stays.
    szFirstDate[0] = '\0';
    szLastDate[0] = '\0';
}

void DOCCTP::vSetRegisterE01(const char* serial, char mfAdditional, const char* type, const char* brand,
                             const char* model, const char* firmwareVersion, const char* firmwareDate,
                             const char* firmwareTime, const char* ecfNumber, const char* cnpj, const char* command) {
    ecf.vSet(serial, type, brand, model, firmwareVersion, firmwareDate, firmwareTime, ecfNumber, cnpj);
    if (!regtext::bIsEmpty(command)) {
        char given[sizeof szCommand];
        // The given command is stored the same way as szCommand, so the comparison sees both in
        // their stored form.
        vSetSlot(given, command);
        // The first command is kept and a repeat of it changes nothing. A different one, such as
        // "MF " followed by "MFD", turns the command into "TDM".
        if (szCommand[0] == '\0')
            vSetSlot(szCommand, given);
        else if (std::strcmp(szCommand, given) != 0)
            vSetSlot(szCommand, "TDM");
    }
    // E01's serial, letter and model also become the printer identity and name the files.
    identity.vSet(serial, mfAdditional, model);
    identity.vNameIn(files);
}

void DOCCTP::vSaveRegisterE01() {
    char libraryVersion[16];
    // "%02d.%02d.%02d" of 3, 1, 0 gives "03.01.00", exactly the 8 characters of its field.
    std::snprintf(libraryVersion, sizeof libraryVersion, "%02d.%02d.%02d", LIBRARY_VERSION[0], LIBRARY_VERSION[1],
                  LIBRARY_VERSION[2]);
    FixedWidthLine line;
    // The E01 prefix comes from the record, followed by the command, the CRZ range, the date range
    // and the two versions.
    ecf.vFormat(line, "E01", NO_LETTER);
    line.vText(szCommand, 3);
    line.vNumber(iFirstCRZ, 6);
    line.vNumber(iLastCRZ, 6);
    line.vDate(szFirstDate, 8);
    line.vDate(szLastDate, 8);
    line.vText(libraryVersion, 8);
    line.vText(ACT_VERSION, 15);
    line.vEnd();
    files.vAppendLine(E01, line);
}

void DOCCTP::vSetRegisterE02(const char* serial, char, const char* model, const char* cnpj, const char* ie,
                             const char* name, const char* address, const char* date, const char* time,
                             const char* cro, const char* grandTotal, const char* number) {
    vKeepIfGiven(user.szSerial, serial);
    vKeepIfGiven(user.szModel, model);
    // A CNPJ or IE that names nobody (empty, or zeros) leaves the user known.
    if (regtext::bNamesRegistration(cnpj)) vSetSlot(user.szCNPJ, cnpj);
    // The IE is cleaned into user.szIE rather than copied as given.
    if (regtext::bNamesRegistration(ie)) regtext::vCleanStateRegistration(ie, "", user.szIE);
    vKeepIfGiven(user.szName, name);
    vKeepIfGiven(user.szAddress, address);
    vKeepIfGiven(user.szDate, date);
    vKeepIfGiven(user.szTime, time);
    vKeepIfGiven(user.szCRO, cro);
    // A total reading 0, empty or not a number leaves the stored total, which is zeros after
    // vInitializeInterface.
    if (regtext::llReadNumber(grandTotal) > 0) vSetSlot(user.szGrandTotal, grandTotal);
    // An empty number takes the one set by vSetUserNumber. That call must come first for the
    // fallback to hold a value.
    vSetSlot(user.szUser, regtext::bIsEmpty(number) ? szUserNumber : number);
}

void DOCCTP::vFillUserIfUnnamed(const char* name, const char* address) {
    // Fills only an empty name or address, so values from vSetRegisterE02 win.
    regtext::vFillIfEmpty(user.szName, name);
    regtext::vFillIfEmpty(user.szAddress, address);
}

void DOCCTP::vSaveRegisterE02() {
    FixedWidthLine line;
    // E02 uses its own stored serial and model, not the printer identity.
    line.vPrefix("E02", user.szSerial, NO_LETTER, user.szModel);
    line.vDigits(user.szCNPJ, 14);
    line.vText(user.szIE, 14);
    line.vText(user.szName, 40);
    line.vText(user.szAddress, 120);
    line.vDate(user.szDate, 8);
    line.vDate(user.szTime, 6);
    line.vDigits(user.szCRO, 6);
    line.vDigits(user.szGrandTotal, 18);
    line.vDigits(user.szUser, 2);
    line.vEnd();
    files.vAppendLine(E02, line);
}

// ---- E03 to E11 ----

template <size_t N>
void DOCCTP::vSaveTextLine(int reg, const char* serial, const char* model, const TextField (&fields)[N],
                           const char* const (&texts)[N]) {
    // Builds the register code from its number: 3 gives "E03" and 11 gives "E11".
    const char code[] = {'E', static_cast<char>('0' + reg / 10), static_cast<char>('0' + reg % 10), '\0'};
    FixedWidthLine line;
    line.vPrefix(code, serial, NO_LETTER, model);
    line.vTextFields(fields, texts);
    line.vEnd();
    files.vAppendLine(reg, line);
}

void DOCCTP::vSaveRegisterE03(const char* serial, char, const char* model, const char* number, const char* f1,
                              const char* f2, const char* f3, const char* f4, const char* f5) {
    vSaveTextLine(E03, serial, model, E03_FIELDS, {number, f1, f2, f3, f4, f5});
}

void DOCCTP::vSaveRegisterE04(const char* serial, char, const char* model, const char* number, const char* f1,
                              const char* f2, const char* f3, const char* f4, const char* f5, const char* f6) {
    vSaveTextLine(E04, serial, model, E04_FIELDS, {number, f1, f2, f3, f4, f5, f6});
}

void DOCCTP::vSaveRegisterE05(const char* serial, char, const char* model, const char* f1, const char* f2,
                              const char* f3, const char* f4) {
    vSaveTextLine(E05, serial, model, E05_FIELDS, {f1, f2, f3, f4});
}

void DOCCTP::vSaveRegisterE06(const char* serial, char, const char* model, const char* f1, const char* f2,
                              const char* f3, const char* f4) {
    vSaveTextLine(E06, serial, model, E06_FIELDS, {f1, f2, f3, f4});
}

void DOCCTP::vSaveRegisterE07(const char* serial, char, const char* model, const char* f1, const char* f2) {
    vSaveTextLine(E07, serial, model, E07_FIELDS, {f1, f2});
}

void DOCCTP::vSaveRegisterE08(const char* serial, char, const char* model, const char* f1, const char* f2) {
    vSaveTextLine(E08, serial, model, E08_FIELDS, {f1, f2});
}

void DOCCTP::vSaveRegisterE09(const char* serial, char, const char* model, const char* f1, const char* f2,
                              const char* f3, char f4) {
    // The single character becomes a one-character text for the text field table.
    const char mark[] = {f4, '\0'};
    vSaveTextLine(E09, serial, model, E09_FIELDS, {f1, f2, f3, mark});
}

void DOCCTP::vSaveRegisterE10(const char* serial, char, const char* model, const char* f1, const char* f2,
                              const char* f3, const char* f4, const char* f5) {
    vSaveTextLine(E10, serial, model, E10_FIELDS, {f1, f2, f3, f4, f5});
}

void DOCCTP::vSaveRegisterE11(const char* f1, const char* f2, const char* f3, const char* f4, const char* f5,
                              const char* f6, const char* f7, const char* f8, const char* f9, const char* f10,
                              const char* f11, const char* f12, const char* f13) {
    // E11 carries no serial or model arguments and is named by the E01 record.
    vSaveTextLine(E11, ecf.szSerial, ecf.szModel, E11_FIELDS,
                  {f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13});
}

// ---- E12 and E13 ----

void DOCCTP::vSetRegisterE12(const char* serial, char mfAdditional, const char* model, const char* number,
                             const char* crz, const char* coo, const char* cro, const char* movementDate,
                             const char* emissionDate, const char* emissionTime, const char* grossSale, char flag) {
    // A merge the table rejects marks the writer as failed.
    vFlagLeftOut(zReductions.bMerge(serial, mfAdditional, model, number, crz, coo, cro, movementDate, emissionDate,
                                    emissionTime, grossSale, flag));
}

bool DOCCTP::bZReductionSelected(const ZReductionSlot& slot) const {
    // A command starting "MF" covers both "MF " and "MFD" and selects slots with a COO. "TDM"
    // selects slots with a movement date. "RZ " or no command selects none.
    if (std::strncmp(szCommand, "MF", 2) == 0) return slot.bHasCOO();
    return std::strcmp(szCommand, "TDM") == 0 && slot.bHasMovementDate();
}

void DOCCTP::vSaveAllRegisterE12() {
    zReductions.iWriteSlots(files, E12, "E12", false, [this](const ZReductionSlot& slot) {
        // A slot without a serial gets no E12 line. E13 below applies no such check.
        return slot.szSerial[0] != '\0' && bZReductionSelected(slot);
    });
}

void DOCCTP::vSaveRegisterE12(const char* serial, char mfAdditional, const char* model, const char* number,
                              const char* crz, const char* coo, const char* cro, const char* movementDate,
                              const char* emissionDate, const char* emissionTime, const char* grossSale, char flag) {
    // A direct save formats one local slot and writes it at once. Nothing is stored in the
    // Z-reduction table.
    ZReductionSlot slot;
    slot.vMerge(serial, mfAdditional, model, number, crz, coo, cro, movementDate, emissionDate, emissionTime,
                grossSale, flag);
    FixedWidthLine line;
    slot.vFormat(line, "E12", NO_LETTER);
    files.vAppendLine(E12, line);
}

void DOCCTP::vSetRegisterE13(const char* crz, const char* code, const char* value) {
    // The CRZ text is read as a number to find the slot; a rejected totalizer marks the writer as
    // failed.
    vFlagLeftOut(zReductions.bAddTotalizer(regtext::iReadNumber(crz), code, value));
}

void DOCCTP::vSaveAllRegisterE13() {
    zReductions.iWriteTotalizers(files, E13, "E13", false,
                                 [this](const ZReductionSlot& slot) { return bZReductionSelected(slot); });
}

void DOCCTP::vSaveRegisterE13(const char* serial, char mfAdditional, const char* model, const char* number,
                              const char* crz, const char* code, const char* value) {
    ZReductionSlot slot;
    // E13 carries no COO, CRO, dates, gross sale or flag, so those are passed empty.
    slot.vMerge(serial, mfAdditional, model, number, crz, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    FixedWidthLine line;
    slot.vFormatTotalizer(line, "E13", NO_LETTER, code, value);
    files.vAppendLine(E13, line);
}

// ---- Open fiscal coupon ----

void DOCCTP::vAddRegisterE14(const char* serial, char mfAdditional, const char* model, int ccf, int coo,
                             const char* date, long long subtotal, long long discount, char discountType,
                             long long increase, char increaseType, long long netTotal, char cancelled,
                             long long cancelledIncrease, char order, const char* name, const char* buyerDocument) {
    coupon.vFill(OpenDocumentValues{serial, mfAdditional, model, ccf, coo, date, subtotal, discount, discountType,
                                    increase, increaseType, netTotal, cancelled, cancelledIncrease, order, name,
                                    buyerDocument},
                 identity);
}

void DOCCTP::vSetRegisterE14Void() { coupon.vSetCancelled(); }

void DOCCTP::vSaveRegisterE14() {
    // "V" is written as the type letter when the discount or increase is zero. The coupon record
    // is released after writing.
    coupon.bWrite(files, E14, "E14", false, szUserNumber, OpenDocument::TypeLetters::ValueWhenZero);
    coupon.vRelease();
}

void DOCCTP::vAddRegisterE15(const char* serial, char mfAdditional, const char* model, const char* coo,
                             const char* ccf, const char* item, const char* code, const char* description,
                             long long quantity, const char* unit, long long unitPrice, long long discount,
                             long long increase, long long netTotal, const char* totalizer, char cancelled,
                             const char* cancelledQuantity, const char* cancelledValue,
                             const char* cancelledIncrease, bool rounding, char quantityDecimals,
                             char priceDecimals) {
    // The bool rounding flag becomes the stored letter: true 'A', false 'T'.
    vFlagLeftOut(couponItems.bAdd(
        CouponItemValues{serial, mfAdditional, model, coo, ccf, item, code, description, quantity, unit, unitPrice,
                         discount, increase, netTotal, totalizer, cancelled, cancelledQuantity, cancelledValue,
                         cancelledIncrease, rounding ? 'A' : 'T', quantityDecimals, priceDecimals},
        identity));
}

void DOCCTP::vSetRegisterE15Increase(long long amount, int item) {
    vFlagLeftOut(couponItems.bSetIncrease(amount, item));
}

void DOCCTP::vSetRegisterE15Discount(long long amount, int item) {
    vFlagLeftOut(couponItems.bSetDiscount(amount, item));
}

void DOCCTP::vSetRegisterE15Void(char kind, int quantity, long long value, int item) {
    vFlagLeftOut(couponItems.bSetVoid(kind, quantity, value, item));
}

// Every item up to the first empty row is marked 'S'; vSetRegisterE15Blank marks the same items
// blank.
void DOCCTP::vSetRegisterE15AllVoid() { couponItems.vSetCancellationUpToFirstEmpty('S'); }

void DOCCTP::vSetRegisterE15Blank() { couponItems.vSetCancellationUpToFirstEmpty(' '); }

void DOCCTP::vSetRegisterE15Clear() { couponItems.vClearRows(); }

void DOCCTP::vSaveRegisterE15() {
    // The letter position is left blank because the file set writes the printer's letter there.
    couponItems.iWritePending(files, E15, "E15", CouponItemTable::Layout::Cotepe, false, szUserNumber);
}

void DOCCTP::vAddRegisterE21(const char* serial, char mfAdditional, const char* model, int coo, int ccf, int gnf,
                             const char* method, long long paid, char reversal, long long reversed) {
    vFlagLeftOut(payments.bAdd(PaymentValues{serial, mfAdditional, model, coo, ccf, gnf, method, paid, reversal,
                                             reversed}));
    // E21 is marked written on every add, even one the table rejects. The existence check then
    // adds no E21 placeholder.
    files.vMarkWritten(E21);
}

void DOCCTP::vSetRegisterE21Void(char kind, const char* method, long long amount) {
    payments.vReverse(kind, method, amount);
}

// Drops the recorded reversals of the stored payments.
void DOCCTP::vSetRegisterE21AllVoid() { payments.vClearReversals(); }

void DOCCTP::vSaveRegisterE21() {
    payments.iWriteAll(files, E21, "E21", false, szUserNumber);
}

// ---- Open non-fiscal document ----

void DOCCTP::vAddRegisterE19(const char* serial, char mfAdditional, const char* model, int gnf, int coo,
                             const char* date, long long subtotal, long long discount, char discountType,
                             long long increase, char increaseType, long long netTotal, char cancelled,
                             long long cancelledIncrease, char order, const char* name, const char* buyerDocument) {
    nonFiscal.vFill(OpenDocumentValues{serial, mfAdditional, model, coo, gnf, date, subtotal, discount, discountType,
                                       increase, increaseType, netTotal, cancelled, cancelledIncrease, order, name,
                                       buyerDocument},
                    identity);
}

void DOCCTP::vSetRegisterE19Void() { nonFiscal.vSetCancelled(); }

void DOCCTP::vSaveRegisterE19() {
    // Unlike E14, the non-fiscal record is not released after writing.
    nonFiscal.bWrite(files, E19, "E19", false, szUserNumber, OpenDocument::TypeLetters::ValueWhenZero);
}

void DOCCTP::vAddRegisterE20(const char* serial, char mfAdditional, const char* model, const char* coo,
                             const char* gnf, const char* item, const char* denomination, long long value,
                             long long discount, long long increase, long long netTotal, char cancelled,
                             long long cancelledIncrease) {
    // An add the item table rejects marks the writer as failed, as for E15.
    vFlagLeftOut(nonFiscalItems.bAdd(NonFiscalItemValues{serial, mfAdditional, model, coo, gnf, item, denomination,
                                                         value, discount, increase, netTotal, cancelled,
                                                         cancelledIncrease},
                                     identity));
}

void DOCCTP::vSetRegisterE20Increase(long long amount, int item) {
    vFlagLeftOut(nonFiscalItems.bSetIncrease(amount, item));
}

void DOCCTP::vSetRegisterE20Discount(long long amount, int item) {
    vFlagLeftOut(nonFiscalItems.bSetDiscount(amount, item));
}

void DOCCTP::vSetRegisterE20Void(int item) { vFlagLeftOut(nonFiscalItems.bSetVoid(item)); }

void DOCCTP::vSetRegisterE20AllVoid() { nonFiscalItems.vSetAllVoid(); }

void DOCCTP::vSaveRegisterE20() {
    nonFiscalItems.iWritePending(files, E20, szUserNumber);
}

// ---- Other documents and Z-reduction details ----

void DOCCTP::vSaveRegisterE16(const char* serial, char, const char* model, int coo, int gnf, int grg, int cdc,
                              int crz, const char* denomination, const char* date, const char* time) {
    FixedWidthLine line;
    // A null serial or model takes the printer identity's. The CRZ is passed by its address.
    vFormatOtherDocument(line, "E16",
                         OtherDocumentValues{serial != nullptr ? serial : identity.szSerial, NO_LETTER,
                                             model != nullptr ? model : identity.szModel, szUserNumber, coo, gnf,
                                             grg, cdc, &crz, denomination, date, time});
    files.vAppendLine(E16, line);
}

void DOCCTP::vSaveRegisterE17(const char* serial, char, const char* model, const char* crz, const char* name,
                              const char* value) {
    // The user number leads, matching DETAIL_FIELDS: user, CRZ, name, value.
    vSaveTextLine(E17, serial, model, DETAIL_FIELDS, {szUserNumber, crz, name, value});
}

void DOCCTP::vSaveRegisterE18(const char* serial, char, const char* model, const char* crz, const char* name,
                              const char* value) {
    vSaveTextLine(E18, serial, model, DETAIL_FIELDS, {szUserNumber, crz, name, value});
}
