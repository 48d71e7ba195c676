// The Ato COTEPE/ICMS 17/04 register writer of one generation job: registers
// E01 to E21, one fixed-width line per entry (ending in CR LF), each
// register's lines in a temporary file of its own ("ctp_tmp_01.tmp" to
// "ctp_tmp_21.tmp" in the job's temporary folder), joined in register order
// into the output file at the end of the job.
//
// E03 to E11 and E16 to E18 are written at once; E01 and E02 are kept and
// written at the end; E12 and E13 are kept per CRZ and written in CRZ order
// at the end; the open coupon (E14, its items E15, its payments E21) and the
// open non-fiscal document (E19, E20, E21) are kept while the caller changes
// them and written when it flushes them. Registers the mode requires that got
// no line get one placeholder line each.
//
// Failures: an entry outside a table (a CRZ outside 0 to the ceiling, a 41st
// totalizer of one CRZ, an item number outside 1 to 999 or 1 to 200, a 52nd
// payment) is ignored and recorded. A temporary file or the output that
// cannot be created or written, a path that does not fit 1023 characters,
// tables that could not be allocated, or a line holding a number its field
// cannot hold (negative, or too wide) end the writer: it removes its
// temporary files, writes nothing more and nothing under the output name.
// bFailed() tells the job either kind; iFailure() the code of a refused line.
#pragma once

#include "writers/CouponItemTable.h"
#include "writers/EcfIdentification.h"
#include "writers/NonFiscalItemTable.h"
#include "writers/OpenDocument.h"
#include "writers/PaymentTable.h"
#include "writers/RegisterFileSet.h"
#include "writers/ZReductionTable.h"

class DOCCTP {
public:
    static constexpr int REGISTERS = 21;

    // ceiling: the highest CRZ of the job's tables (3500 for third-generation
    // printers, 3000 otherwise).
    explicit DOCCTP(int ceiling);
    DOCCTP(const DOCCTP&) = delete;
    DOCCTP& operator=(const DOCCTP&) = delete;

    // ---- Lifecycle and files ----

    // Starts a job's records (the range arguments are not used): empties E01,
    // E02 (its grand total zeros), the open documents with their non-fiscal
    // items and payments, and the pending coupon items; keeps the CRZ tables,
    // the coupon item rows, the printer identity, the user number and the
    // written-flags.
    void vInitializeInterface(int first, int last, int type);
    // Keeps the output path and creates the 21 temporary files in the folder
    // (a prefix of their names).
    void vSetFile(const char* output, const char* tempFolder);
    // Appends the text to the temporary file of register reg (1 to 21).
    void vWriteBuffer(const char* line, int reg);
    // A placeholder line (CotepePlaceholders) for each register that the
    // command of the mode letter requires and that had no line: 'F' "MF "
    // (E03 to E13), 'M' "MFD" (E14 to E21), 'T' "TDM" (E03 to E21), 'Z' "RZ "
    // (E14 to E18 and E21); E02 too when its record was not written. Any
    // other letter writes none. Then clears the written-flags.
    void vCheckRegisterExistence(char mode);
    // Joins the temporary files into the output file and removes them.
    void vCloseFile();
    // Something failed or was left out (see above).
    bool bFailed() const;
    int iFailure() const { return files.iFailure(); }

    // ---- Identity ----

    void vSetUserNumber(const char* user);
    // Serial and model of the placeholders and of open documents given none.
    void vSetPrinterData(const char* serial, char mfAdditional, const char* model);
    // The fiscal memory's printer, which wins over every other reader's.
    void vSetFiscalMemoryPrinter(char mfAdditional, const char* type, const char* brand, const char* model);

    // ---- E01 and E02 (kept, written at the end) ----

    // A non-empty date becomes the first date while none is set and always
    // the last; a non-zero CRZ likewise.
    void vSetRegisterE01Range(const char* date, int crz);
    void vSetRangeOfDateE01Clear();
    // Non-empty texts replace their fields (the firmware ones only while
    // empty); the command is taken while empty and becomes "TDM" when another
    // one comes. Also sets the printer identity to serial and model.
    void vSetRegisterE01(const char* serial, char mfAdditional, const char* type, const char* brand,
                         const char* model, const char* firmwareVersion, const char* firmwareDate,
                         const char* firmwareTime, const char* ecfNumber, const char* cnpj, const char* command);
    void vSaveRegisterE01();
    // Non-empty texts replace their fields, except a CNPJ or IE of zeros,
    // which names nobody; the IE is cleaned; the grand total is taken when it
    // reads above zero; the user number is the given one or the current one.
    void vSetRegisterE02(const char* serial, char mfAdditional, const char* model, const char* cnpj, const char* ie,
                         const char* name, const char* address, const char* date, const char* time, const char* cro,
                         const char* grandTotal, const char* user);
    // The user's company name and address, each only while its field is
    // empty: the texts that stand for a user nobody named.
    void vFillUserIfUnnamed(const char* name, const char* address);
    void vSaveRegisterE02();

    // ---- E03 to E11 (written at once) ----

    void vSaveRegisterE03(const char* serial, char mfAdditional, const char* model, const char* user, const char* f1,
                          const char* f2, const char* f3, const char* f4, const char* f5);
    // f4, the state registration, is written whole.
    void vSaveRegisterE04(const char* serial, char mfAdditional, const char* model, const char* user, const char* f1,
                          const char* f2, const char* f3, const char* f4, const char* f5, const char* f6);
    void vSaveRegisterE05(const char* serial, char mfAdditional, const char* model, const char* f1, const char* f2,
                          const char* f3, const char* f4);
    void vSaveRegisterE06(const char* serial, char mfAdditional, const char* model, const char* f1, const char* f2,
                          const char* f3, const char* f4);
    void vSaveRegisterE07(const char* serial, char mfAdditional, const char* model, const char* f1, const char* f2);
    void vSaveRegisterE08(const char* serial, char mfAdditional, const char* model, const char* f1, const char* f2);
    void vSaveRegisterE09(const char* serial, char mfAdditional, const char* model, const char* f1, const char* f2,
                          const char* f3, char f4);
    void vSaveRegisterE10(const char* serial, char mfAdditional, const char* model, const char* f1, const char* f2,
                          const char* f3, const char* f4, const char* f5);
    // Serial and model from the E01 record.
    void vSaveRegisterE11(const char* f1, const char* f2, const char* f3, const char* f4, const char* f5,
                          const char* f6, const char* f7, const char* f8, const char* f9, const char* f10,
                          const char* f11, const char* f12, const char* f13);

    // ---- E12 and E13 (kept per CRZ, written at the end) ----

    void vSetRegisterE12(const char* serial, char mfAdditional, const char* model, const char* user, const char* crz,
                         const char* coo, const char* cro, const char* movementDate, const char* emissionDate,
                         const char* emissionTime, const char* grossSale, char flag);
    // Slots 0 to the ceiling in order; a slot is written when it has a serial
    // and the command begins with "MF" and it has a COO, or the command is
    // "TDM" and it has a date of movement.
    void vSaveAllRegisterE12();
    void vSaveRegisterE12(const char* serial, char mfAdditional, const char* model, const char* user, const char* crz,
                          const char* coo, const char* cro, const char* movementDate, const char* emissionDate,
                          const char* emissionTime, const char* grossSale, char flag);
    void vSetRegisterE13(const char* crz, const char* code, const char* value);
    // The entries of the slots meeting the E12 condition (serial not
    // needed), in arrival order up to the first empty code.
    void vSaveAllRegisterE13();
    void vSaveRegisterE13(const char* serial, char mfAdditional, const char* model, const char* user,
                          const char* crz, const char* code, const char* value);

    // ---- Open fiscal coupon (E14, E15, E21) ----

    void vAddRegisterE14(const char* serial, char mfAdditional, const char* model, int ccf, int coo, const char* date,
                         long long subtotal, long long discount, char discountType, long long increase,
                         char increaseType, long long netTotal, char cancelled, long long cancelledIncrease,
                         char order, const char* name, const char* buyerDocument);
    void vSetRegisterE14Void();
    // Writes the coupon (when one is held) and empties it.
    void vSaveRegisterE14();
    void vAddRegisterE15(const char* serial, char mfAdditional, const char* model, const char* coo, const char* ccf,
                         const char* item, const char* code, const char* description, long long quantity,
                         const char* unit, long long unitPrice, long long discount, long long increase,
                         long long netTotal, const char* totalizer, char cancelled, const char* cancelledQuantity,
                         const char* cancelledValue, const char* cancelledIncrease, bool rounding,
                         char quantityDecimals, char priceDecimals);
    void vSetRegisterE15Increase(long long amount, int item);
    void vSetRegisterE15Discount(long long amount, int item);
    void vSetRegisterE15Void(char kind, int quantity, long long value, int item);
    void vSetRegisterE15AllVoid();
    void vSetRegisterE15Blank();
    void vSetRegisterE15Clear();
    void vSaveRegisterE15();
    void vAddRegisterE21(const char* serial, char mfAdditional, const char* model, int coo, int ccf, int gnf,
                         const char* method, long long paid, char reversal, long long reversed);
    void vSetRegisterE21Void(char kind, const char* method, long long amount);
    void vSetRegisterE21AllVoid();
    void vSaveRegisterE21();

    // ---- Open non-fiscal document (E19, E20, E21) ----

    // The first counter is the GNF, the second the COO (the line carries the
    // COO first).
    void vAddRegisterE19(const char* serial, char mfAdditional, const char* model, int gnf, int coo, const char* date,
                         long long subtotal, long long discount, char discountType, long long increase,
                         char increaseType, long long netTotal, char cancelled, long long cancelledIncrease,
                         char order, const char* name, const char* buyerDocument);
    void vSetRegisterE19Void();
    // Writes the document (when one is held) and keeps it.
    void vSaveRegisterE19();
    void vAddRegisterE20(const char* serial, char mfAdditional, const char* model, const char* coo, const char* gnf,
                         const char* item, const char* denomination, long long value, long long discount,
                         long long increase, long long netTotal, char cancelled, long long cancelledIncrease);
    void vSetRegisterE20Increase(long long amount, int item);
    void vSetRegisterE20Discount(long long amount, int item);
    void vSetRegisterE20Void(int item);
    void vSetRegisterE20AllVoid();
    void vSaveRegisterE20();

    // ---- Other documents and Z-reduction details (written at once) ----

    // A null serial or model takes the printer identity's.
    void vSaveRegisterE16(const char* serial, char mfAdditional, const char* model, int coo, int gnf, int grg,
                          int cdc, int crz, const char* denomination, const char* date, const char* time);
    void vSaveRegisterE17(const char* serial, char mfAdditional, const char* model, const char* crz,
                          const char* name, const char* value);
    void vSaveRegisterE18(const char* serial, char mfAdditional, const char* model, const char* crz,
                          const char* name, const char* value);

private:
    struct UserRecord {
        char szSerial[21] = {};
        char szModel[21] = {};
        char szCNPJ[15] = {};
        char szIE[15] = {};
        char szName[41] = {};
        char szAddress[121] = {};
        char szDate[9] = {};
        char szTime[7] = {};
        char szCRO[7] = {};
        char szGrandTotal[19] = {};
        char szUser[3] = {};
    };

    // A line of texts in a table of fields, after the prefix of register reg.
    template <size_t N>
    void vSaveTextLine(int reg, const char* serial, const char* model, const TextField (&fields)[N],
                       const char* const (&texts)[N]);
    void vFlagLeftOut(bool stored);
    bool bZReductionSelected(const ZReductionSlot& slot) const;
    void vWritePlaceholder(int reg);

    RegisterFileSet files;
    ZReductionTable zReductions;
    CouponItemTable couponItems;
    NonFiscalItemTable nonFiscalItems;
    PaymentTable payments;
    OpenDocument coupon;
    OpenDocument nonFiscal;
    PrinterIdentity identity;
    EcfIdentification ecf;
    char szCommand[4] = {};
    char szFirstDate[9] = {};
    char szLastDate[9] = {};
    int iFirstCRZ = 0;
    int iLastCRZ = 0;
    UserRecord user;
    char szUserNumber[3] = "01";
    bool leftOut = false;
};
