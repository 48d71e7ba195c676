// The PAF-ECF register writer: its records, tables and lines R01 to R07.
#include "writers/DOCPAF.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "link/ReplacingFile.h"
#include "link/utils.h"
#include "writers/OtherDocumentLine.h"
#include "writers/RegisterText.h"

using regtext::chMFAdditionalLetter;
using regtext::vKeepIfGiven;
using regtext::vSetSlot;

// Latin-1: the a with tilde is the byte 0xE3.
const char DOCPAF::NO_REDUCTION_NOTICE[] = "N\xE3" "o existe jornada fiscal no intervalo solicitado.";

namespace {

// These numbers serve as register indices into files. Placeholders, appends and written marks all
// address a register by them.
constexpr int R01 = 1, R02 = 2, R03 = 3, R04 = 4, R05 = 5, R06 = 6, R07 = 7;
// The highest MF-additional number an R06 call may set.
constexpr unsigned char R06_LETTER_LIMIT = 15;

}  // namespace

// The file set gets the "paf_tmp_" prefix and REGISTERS slots. The ceiling given is handed to the
// Z-reduction table.
DOCPAF::DOCPAF(int ceiling) : files("paf_tmp_", REGISTERS), zReductions(ceiling) {}

bool DOCPAF::bFailed() const {
    // Failure is reported if any store was dropped, the files failed, or either table never became
    // ready.
    return leftOut || files.bFailed() || !zReductions.bReady() || !couponItems.bReady();
}

void DOCPAF::vFlagLeftOut(bool stored) {
    // This is a sticky flag: a true result leaves leftOut as it was, so one failed store makes
    // bFailed report failure.
    if (!stored) leftOut = true;
}

// ---- Lifecycle and files ----

void DOCPAF::vInitializeInterface(int first, int last, int type) {
    // This clears per-job data so one job's ECF, coupon, payments and Z dates don't leak into the
    // next. Identity and the user number are left as set.
    ecf.vClear();
    chR01MFAdditional = 0;
    application = ApplicationRecord{};
    bZDatesSet = false;
    iFirstZDay = 0;
    iLastZDay = 0;
    coupon.vClear();
    payments.vClear();
    // Only pending coupon items are dropped; the item table itself stays usable.
    couponItems.vDropPending();
    // aiRange keeps the requested first, last and type in that order.
    aiRange[0] = first;
    aiRange[1] = last;
    aiRange[2] = type;
}

void DOCPAF::vSetFile(const char* output, const char* tempFolder) {
    // If either table is not ready, no file is opened and bJoined keeps its value.
    if (!zReductions.bReady() || !couponItems.bReady()) return;
    // bJoined is reset before opening so the R06 check acts only on this job's join.
    bJoined = false;
    files.bOpen(output, tempFolder);
}

void DOCPAF::vWriteBuffer(const char* line, int reg) {
    // A null line is skipped. The length comes from strlen, so the terminator is not appended.
    if (line != nullptr) files.vAppend(reg, line, std::strlen(line));
}

// The char argument is ignored. Each of R02 to R07 that nothing was written to gets one
// placeholder line; R01 is not checked.
void DOCPAF::vCheckRegisterExistence(char) {
    for (int reg = R02; reg <= R07; ++reg)
        if (!files.bWritten(reg)) vWritePlaceholder(reg);
    // Clearing the marks afterwards makes the next check start from nothing written.
    files.vClearWritten();
}

void DOCPAF::vWritePlaceholder(int reg) {
    // The slot holds only serial, MF additional and model; every other field is null or zero.
    ZReductionSlot slot;
    slot.vMerge(identity.szSerial, identity.chMFAdditional, identity.szModel, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr, nullptr, nullptr, 0);
    const char letter = chMFAdditionalLetter(identity.chMFAdditional);
    FixedWidthLine line;
    switch (reg) {
        case R02: slot.vFormat(line, "R02", letter); break;
        case R03: slot.vFormatTotalizer(line, "R03", letter, "", ""); break;
        case R04:
            OpenDocument::vFormatPlaceholder(line, "R04", true, szUserNumber, OpenDocument::TypeLetters::AsStored,
                                             identity);
            break;
        case R05:
            CouponItemTable::vFormatPlaceholder(line, "R05", CouponItemTable::Layout::PafEcf, true, szUserNumber,
                                                identity);
            break;
        case R06:
            vFormatOtherDocument(line, "R06",
                                 OtherDocumentValues{identity.szSerial, letter, identity.szModel, szUserNumber, 0, 0,
                                                     0, 0, nullptr, "  ", "", ""});
            break;
        case R07: {
            PaymentRow row;
            row.vSet(PaymentValues{identity.szSerial, identity.chMFAdditional, identity.szModel, 0, 0, 0, " ", 0,
                                   'N', 0});
            row.vFormat(line, "R07", true, szUserNumber);
            break;
        }
        // Any register outside R02 to R07 appends nothing.
        default: return;
    }
    files.vAppendLine(reg, line);
}

// The join result is kept for vVerifyR06RZRegisterExist, which acts only after a successful join.
void DOCPAF::vCloseFile() { bJoined = files.bJoin(); }

void DOCPAF::vVerifyR06RZRegisterExist() {
    // Nothing happens unless the join succeeded and no RZ passed through vSaveRegisterR06 during
    // the job.
    if (!bJoined || bZReduction) return;
    const char* output = files.pszOutput();
    // The output is the job's temporary file, which its placing syncs.
    if (!ReplacingFile::bReplace(output, NO_REDUCTION_NOTICE, std::strlen(NO_REDUCTION_NOTICE), false)) {
        // If replacing fails, the output is removed and the job is flagged as left out, so bFailed
        // reports it.
        std::remove(output);
        leftOut = true;
    }
}

// ---- Identity ----

void DOCPAF::vSetUserNumber(const char* number) { vSetSlot(szUserNumber, number); }

void DOCPAF::vSetPrinterData(const char* serial, char mfAdditional, const char* model) {
    // Identity must be set before vNameIn so the files are named from the new serial, letter and
    // model.
    identity.vSet(serial, mfAdditional, model);
    identity.vNameIn(files);
}

void DOCPAF::vSetFiscalMemoryPrinter(char mfAdditional, const char* type, const char* brand, const char* model) {
    ecf.vSetFromFiscalMemory(type, brand, model);
    identity.vSetFromFiscalMemory(mfAdditional, model);
    identity.vNameIn(files);
}

// ---- R01 ----

void DOCPAF::vSetRegisterR01(const char* serial, char mfAdditional, const char* type, const char* brand,
                             const char* model, const char* firmwareVersion, const char* firmwareDate,
                             const char* firmwareTime, const char* ecfNumber, const char* cnpj, const char* ie,
                             const char*, const char*, const char*, const char*, const char*, const char*,
                             const char*, const char*, const char*, const char*) {
    ecf.vSet(serial, type, brand, model, firmwareVersion, firmwareDate, firmwareTime, ecfNumber, cnpj);
    // An empty IE leaves szUserIE as it was. Otherwise szUserIE is rebuilt from ie, with ".-/"
    // handed to the cleaner.
    if (!regtext::bIsEmpty(ie)) regtext::vCleanStateRegistration(ie, ".-/", application.szUserIE);
    // The R01 letter is kept apart from identity's and the R06 letter, so later calls to the other
    // setters don't change it.
    chR01MFAdditional = mfAdditional;
    identity.vSet(serial, mfAdditional, model);
    identity.vNameIn(files);
}

void DOCPAF::vSetPAFECFDataR01(const char* cnpj, const char* ie, const char* im, const char* name,
                               const char* applicationName, const char* version, const char* md5,
                               const char* erVersion) {
    vKeepIfGiven(application.szDeveloperCNPJ, cnpj);
    vKeepIfGiven(application.szDeveloperIE, ie);
    vKeepIfGiven(application.szDeveloperIM, im);
    vKeepIfGiven(application.szDeveloperName, name);
    vKeepIfGiven(application.szApplication, applicationName);
    vKeepIfGiven(application.szVersion, version);
    vKeepIfGiven(application.szMD5, md5);
    vKeepIfGiven(application.szERVersion, erVersion);
}

void DOCPAF::vSaveRegisterR01() {
    char firstDate[9];
    char lastDate[9];
    // Before any RZ both dates use day 0. That gives 0 + 946684800 seconds, which is 10957 days
    // handed to vCivilFromDays.
    vJulianDateToStr(bZDatesSet ? iFirstZDay : 0, firstDate);
    vJulianDateToStr(bZDatesSet ? iLastZDay : 0, lastDate);
    FixedWidthLine line;
    // The R01 body follows the ECF part as fixed widths: 14 ×4, 40 ×2, 10, 32, 8 ×2 and 4. The
    // CNPJ goes through vDigits while the rest go through vText.
    ecf.vFormat(line, "R01", chMFAdditionalLetter(chR01MFAdditional));
    line.vText(application.szUserIE, 14);
    line.vDigits(application.szDeveloperCNPJ, 14);
    line.vText(application.szDeveloperIE, 14);
    line.vText(application.szDeveloperIM, 14);
    line.vText(application.szDeveloperName, 40);
    line.vText(application.szApplication, 40);
    line.vText(application.szVersion, 10);
    line.vText(application.szMD5, 32);
    line.vText(firstDate, 8);
    line.vText(lastDate, 8);
    line.vText(application.szERVersion, 4);
    line.vEnd();
    files.vAppendLine(R01, line);
}

// ---- R02 and R03 ----

void DOCPAF::vSetRegisterR02(const char* serial, char mfAdditional, const char* model, const char* number,
                             const char* crz, const char* coo, const char* cro, const char* movementDate,
                             const char* emissionDate, const char* emissionTime, const char* grossSale, char flag) {
    // A merge the table cannot hold sets leftOut, not an error return.
    vFlagLeftOut(zReductions.bMerge(serial, mfAdditional, model, number, crz, coo, cro, movementDate, emissionDate,
                                    emissionTime, grossSale, flag));
}

// A slot counts as a real Z reduction only if it has a COO or a movement date, so merged slots
// that have neither are skipped.
bool DOCPAF::bZReductionSelected(const ZReductionSlot& slot) { return slot.bHasCOO() || slot.bHasMovementDate(); }

void DOCPAF::vSaveAllRegisterR02() { zReductions.iWriteSlots(files, R02, "R02", true, bZReductionSelected); }

// Unlike vSetRegisterR02, this writes one line at once and stores nothing in zReductions.
void DOCPAF::vSaveRegisterR02(const char* serial, char mfAdditional, const char* model, const char* number,
                              const char* crz, const char* coo, const char* cro, const char* movementDate,
                              const char* emissionDate, const char* emissionTime, const char* grossSale, char flag) {
    ZReductionSlot slot;
    slot.vMerge(serial, mfAdditional, model, number, crz, coo, cro, movementDate, emissionDate, emissionTime,
                grossSale, flag);
    FixedWidthLine line;
    slot.vFormat(line, "R02", chMFAdditionalLetter(mfAdditional));
    files.vAppendLine(R02, line);
}

void DOCPAF::vSetRegisterR03(const char* crz, const char* code, const char* value) {
    // The CRZ text is parsed to a number, which is the key the totalizer is attached under.
    vFlagLeftOut(zReductions.bAddTotalizer(regtext::iReadNumber(crz), code, value));
}

void DOCPAF::vSaveAllRegisterR03() { zReductions.iWriteTotalizers(files, R03, "R03", true, bZReductionSelected); }

void DOCPAF::vSaveRegisterR03(const char* serial, char mfAdditional, const char* model, const char* number,
                              const char* crz, const char* code, const char* value) {
    ZReductionSlot slot;
    // The totalizer slot gets only the identity fields, number and CRZ; everything else is null or
    // zero.
    slot.vMerge(serial, mfAdditional, model, number, crz, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    FixedWidthLine line;
    slot.vFormatTotalizer(line, "R03", chMFAdditionalLetter(mfAdditional), code, value);
    files.vAppendLine(R03, line);
}

// ---- Fiscal coupon ----

void DOCPAF::vAddRegisterR04(const char* serial, char mfAdditional, const char* model, int ccf, int coo,
                             const char* date, long long subtotal, long long discount, char discountType,
                             long long increase, char increaseType, long long netTotal, char cancelled,
                             long long cancelledIncrease, char order, const char* name, const char* buyerDocument) {
    // The coupon's values are filled against identity, which is passed along with them.
    coupon.vFill(OpenDocumentValues{serial, mfAdditional, model, ccf, coo, date, subtotal, discount, discountType,
                                    increase, increaseType, netTotal, cancelled, cancelledIncrease, order, name,
                                    buyerDocument},
                 identity);
}

void DOCPAF::vSetRegisterR04Void() { coupon.vSetCancelled(); }

void DOCPAF::vSaveRegisterR04() {
    // The write comes before the release, so release must not be moved above it.
    coupon.bWrite(files, R04, "R04", true, szUserNumber, OpenDocument::TypeLetters::AsStored);
    coupon.vRelease();
}

void DOCPAF::vAddRegisterR05(const char* serial, char mfAdditional, const char* model, const char* coo,
                             const char* ccf, const char* item, const char* code, const char* description,
                             long long quantity, const char* unit, long long unitPrice, long long discount,
                             long long increase, long long netTotal, const char* totalizer, char cancelled,
                             const char* cancelledQuantity, const char* cancelledValue, char rounding,
                             const char* cancelledIncrease, char quantityDecimals, char priceDecimals) {
    vFlagLeftOut(couponItems.bAdd(
        CouponItemValues{serial, mfAdditional, model, coo, ccf, item, code, description, quantity, unit, unitPrice,
                         discount, increase, netTotal, totalizer, cancelled, cancelledQuantity, cancelledValue,
                         cancelledIncrease, rounding, quantityDecimals, priceDecimals},
        identity));
}

void DOCPAF::vSetRegisterR05Increase(long long amount, int item) {
    vFlagLeftOut(couponItems.bSetIncrease(amount, item));
}

void DOCPAF::vSetRegisterR05Discount(long long amount, int item) {
    vFlagLeftOut(couponItems.bSetDiscount(amount, item));
}

void DOCPAF::vSetRegisterR05Void(char kind, int quantity, long long value, int item) {
    vFlagLeftOut(couponItems.bSetVoid(kind, quantity, value, item));
}

// "All void" marks every row up to the first empty one with 'S'; vSetRegisterR05Blank does the
// same with ' '.
void DOCPAF::vSetRegisterR05AllVoid() { couponItems.vSetCancellationUpToFirstEmpty('S'); }

void DOCPAF::vSetRegisterR05Clear() { couponItems.vClearRows(); }

void DOCPAF::vSetRegisterR05Blank() { couponItems.vSetCancellationUpToFirstEmpty(' '); }

void DOCPAF::vSaveRegisterR05() {
    // Only pending items are written, under the PAF-ECF layout, with the user number.
    couponItems.iWritePending(files, R05, "R05", CouponItemTable::Layout::PafEcf, true, szUserNumber);
}

void DOCPAF::vAddRegisterR07(const char* serial, char mfAdditional, const char* model, int coo, int ccf, int gnf,
                             const char* method, long long paid, char reversal, long long reversed) {
    vFlagLeftOut(payments.bAdd(PaymentValues{serial, mfAdditional, model, coo, ccf, gnf, method, paid, reversal,
                                             reversed}));
    // R07 is marked written even when the add failed, so the existence check never adds an R07
    // placeholder after any add.
    files.vMarkWritten(R07);
}

void DOCPAF::vSetRegisterR07Void(char kind, const char* method, long long amount) {
    // A reversal names a kind, a means and an amount; the payment table matches it.
    payments.vReverse(kind, method, amount);
}

// This clears the reversals recorded so far for the held payments.
void DOCPAF::vSetRegisterR07AllVoid() { payments.vClearReversals(); }

void DOCPAF::vSaveRegisterR07() {
    payments.iWriteAll(files, R07, "R07", true, szUserNumber);
}

// ---- Other documents ----

void DOCPAF::vSaveRegisterR06(const char* serial, char mfAdditional, const char* model, int coo, int gnf, int grg,
                              int cdc, const char* denomination, const char* date, const char* time,
                              int dayNumber) {
    // A letter is kept only when its unsigned value is at most 15. For example, 3 replaces
    // chR06MFAdditional, while 'A' (65) leaves the previous one.
    if (static_cast<unsigned char>(mfAdditional) <= R06_LETTER_LIMIT) chR06MFAdditional = mfAdditional;
    const char* kind = denomination == nullptr ? "" : denomination;
    // An "RZ" denomination writes no line: it records the day for R01 and sets bZReduction, which
    // stops the notice in vVerifyR06RZRegisterExist.
    if (std::strncmp(kind, "RZ", 2) == 0) {
        vSetDOCPAFInitialAndFinalDate(dayNumber);
        bZReduction = true;
        return;
    }
    // LX and MF documents are skipped without a line.
    if (std::strncmp(kind, "LX", 2) == 0 || std::strncmp(kind, "MF", 2) == 0) return;
    FixedWidthLine line;
    vFormatOtherDocument(line, "R06",
                         OtherDocumentValues{serial != nullptr ? serial : identity.szSerial,
                                             chMFAdditionalLetter(chR06MFAdditional),
                                             model != nullptr ? model : identity.szModel, szUserNumber, coo, gnf, grg,
                                             cdc, nullptr, denomination, date, time});
    files.vAppendLine(R06, line);
}

// ---- Z dates ----

void DOCPAF::vJulianDateToStr(int dayNumber, char* out) {
    constexpr int64_t SECONDS_PER_DAY = 86400;
    constexpr int64_t EPOCH_2000 = 946684800;  // 01/01/2000 00:00:00 UTC
    // The day count starts at 2000-01-01. The int64 constant widens the product, so large day
    // numbers don't overflow int. For example, day 1 gives 946771200, which is 10958 days.
    int64_t instant = dayNumber * SECONDS_PER_DAY + EPOCH_2000;
    // A negative instant is mirrored to positive before conversion: day -20000 gives -781315200,
    // which becomes 781315200.
    if (instant < 0) instant = -instant;
    int64_t year = 0;
    int month = 0;
    int day = 0;
    vCivilFromDays(instant / SECONDS_PER_DAY, &year, &month, &day);
    char text[32];
    std::snprintf(text, sizeof text, "%04lld%02d%02d", static_cast<long long>(year), month, day);
    // vSetSlot bounds the copy to 9 bytes, room for the eight-digit YYYYMMDD text.
    vSetSlot(out, 9, text);
}

void DOCPAF::vSetDOCPAFInitialAndFinalDate(int dayNumber) {
    // The first RZ of the job fixes the first day and each later one moves the last, so call order
    // sets them, not min or max: days 10 then 8 give first 10 and last 8.
    if (!bZDatesSet) iFirstZDay = dayNumber;
    iLastZDay = dayNumber;
    bZDatesSet = true;
}
