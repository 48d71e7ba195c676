// The PAF-ECF register writer of one generation job: registers R01 to R07,
// one fixed-width line per entry (ending in CR LF), kept in temporary files
// "paf_tmp_01.tmp" to "paf_tmp_07.tmp" and joined in register order at the
// end, as the Ato COTEPE writer does with the same records and tables: R01
// is the identification of the printer, the user and the PAF-ECF
// application, R02 and R03 the Z reductions and their totalizers, R04 with
// R05 and R07 the fiscal coupon with its items and payments, R06 the other
// documents. Every line carries the MF-additional letter at position 24.
//
// A job that saw no Z reduction ends with a file holding only the notice
// "Não existe jornada fiscal no intervalo solicitado." (Latin-1, no line end).
// Failures are handled and reported as the Ato COTEPE writer does.
#pragma once

#include "writers/CouponItemTable.h"
#include "writers/EcfIdentification.h"
#include "writers/OpenDocument.h"
#include "writers/PaymentTable.h"
#include "writers/RegisterFileSet.h"
#include "writers/ZReductionTable.h"

class DOCPAF {
public:
    static constexpr int REGISTERS = 7;
    // The notice that replaces the file of a job without Z reduction.
    static const char NO_REDUCTION_NOTICE[];

    explicit DOCPAF(int ceiling);
    DOCPAF(const DOCPAF&) = delete;
    DOCPAF& operator=(const DOCPAF&) = delete;

    // ---- Lifecycle and files ----

    // Empties R01 (the PAF-ECF data and the Z dates included, the letter a
    // blank), the open coupon, the payments and the pending items; the three
    // range values are kept and not used.
    void vInitializeInterface(int first, int last, int type);
    void vSetFile(const char* output, const char* tempFolder);
    void vWriteBuffer(const char* line, int reg);
    // Placeholder lines for R02 to R07, each only when its register had no
    // line (the mode letter is not read); then clears the written-flags.
    void vCheckRegisterExistence(char mode);
    void vCloseFile();
    // After the join: a job without Z reduction gets the notice in place of
    // its registers; when that cannot be written the output is removed.
    void vVerifyR06RZRegisterExist();
    bool bFailed() const;
    int iFailure() const { return files.iFailure(); }

    // ---- Identity ----

    void vSetUserNumber(const char* user);
    void vSetPrinterData(const char* serial, char mfAdditional, const char* model);
    // The fiscal memory's printer, which wins over every other reader's.
    void vSetFiscalMemoryPrinter(char mfAdditional, const char* type, const char* brand, const char* model);

    // ---- R01 ----

    // As E01 of the Ato COTEPE writer, with the user's IE (cleaned, keeping
    // '.', '-' and '/'); the ten trailing texts are not used.
    void vSetRegisterR01(const char* serial, char mfAdditional, const char* type, const char* brand, const char* model,
                         const char* firmwareVersion, const char* firmwareDate, const char* firmwareTime,
                         const char* ecfNumber, const char* cnpj, const char* ie, const char* unused1,
                         const char* unused2, const char* unused3, const char* unused4, const char* unused5,
                         const char* unused6, const char* unused7, const char* unused8, const char* unused9,
                         const char* unused10);
    // The developer's CNPJ, IE and IM, its name, the application's name,
    // version and MD5 digest, and the version of the requirements; each
    // non-empty text replaces its field.
    void vSetPAFECFDataR01(const char* cnpj, const char* ie, const char* im, const char* name,
                           const char* application, const char* version, const char* md5, const char* erVersion);
    void vSaveRegisterR01();

    // ---- R02 and R03 ----

    void vSetRegisterR02(const char* serial, char mfAdditional, const char* model, const char* user, const char* crz,
                         const char* coo, const char* cro, const char* movementDate, const char* emissionDate,
                         const char* emissionTime, const char* grossSale, char flag);
    // Slots 0 to the ceiling in order that have a COO or a date of movement.
    void vSaveAllRegisterR02();
    void vSaveRegisterR02(const char* serial, char mfAdditional, const char* model, const char* user, const char* crz,
                          const char* coo, const char* cro, const char* movementDate, const char* emissionDate,
                          const char* emissionTime, const char* grossSale, char flag);
    void vSetRegisterR03(const char* crz, const char* code, const char* value);
    void vSaveAllRegisterR03();
    void vSaveRegisterR03(const char* serial, char mfAdditional, const char* model, const char* user,
                          const char* crz, const char* code, const char* value);

    // ---- Fiscal coupon (R04, R05, R07) ----

    void vAddRegisterR04(const char* serial, char mfAdditional, const char* model, int ccf, int coo, const char* date,
                         long long subtotal, long long discount, char discountType, long long increase,
                         char increaseType, long long netTotal, char cancelled, long long cancelledIncrease,
                         char order, const char* name, const char* buyerDocument);
    void vSetRegisterR04Void();
    void vSaveRegisterR04();
    // rounding: 'A' or 'T' as the caller gives it, 'T' for anything else.
    void vAddRegisterR05(const char* serial, char mfAdditional, const char* model, const char* coo, const char* ccf,
                         const char* item, const char* code, const char* description, long long quantity,
                         const char* unit, long long unitPrice, long long discount, long long increase,
                         long long netTotal, const char* totalizer, char cancelled, const char* cancelledQuantity,
                         const char* cancelledValue, char rounding, const char* cancelledIncrease,
                         char quantityDecimals, char priceDecimals);
    void vSetRegisterR05Increase(long long amount, int item);
    void vSetRegisterR05Discount(long long amount, int item);
    void vSetRegisterR05Void(char kind, int quantity, long long value, int item);
    void vSetRegisterR05AllVoid();
    void vSetRegisterR05Clear();
    void vSetRegisterR05Blank();
    void vSaveRegisterR05();
    void vAddRegisterR07(const char* serial, char mfAdditional, const char* model, int coo, int ccf, int gnf,
                         const char* method, long long paid, char reversal, long long reversed);
    void vSetRegisterR07Void(char kind, const char* method, long long amount);
    void vSetRegisterR07AllVoid();
    void vSaveRegisterR07();

    // ---- Other documents (R06) ----

    // A Z reduction ("RZ...") writes no line: its day becomes the last Z date
    // (and the first while none is set). An X report ("LX") or fiscal-memory
    // reading ("MF") writes nothing. Any other document writes its line; a
    // null serial or model takes the printer identity's.
    void vSaveRegisterR06(const char* serial, char mfAdditional, const char* model, int coo, int gnf, int grg,
                          int cdc, const char* denomination, const char* date, const char* time, int dayNumber);

    // ---- Z dates ----

    // The calendar date (UTC) of the day number as YYYYMMDD into 9 bytes.
    static void vJulianDateToStr(int dayNumber, char* out);
    void vSetDOCPAFInitialAndFinalDate(int dayNumber);

private:
    struct ApplicationRecord {
        char szUserIE[15] = {};
        char szDeveloperCNPJ[15] = {};
        char szDeveloperIE[15] = {};
        char szDeveloperIM[15] = {};
        char szDeveloperName[41] = {};
        char szApplication[41] = {};
        char szVersion[11] = {};
        char szMD5[41] = {};
        char szERVersion[5] = {};
    };

    // R02 and R03 take the slots with a COO or a date of movement.
    static bool bZReductionSelected(const ZReductionSlot& slot);
    void vFlagLeftOut(bool stored);
    void vWritePlaceholder(int reg);

    RegisterFileSet files;
    ZReductionTable zReductions;
    CouponItemTable couponItems;
    PaymentTable payments;
    OpenDocument coupon;
    PrinterIdentity identity;
    EcfIdentification ecf;
    char chR01MFAdditional = 0;
    ApplicationRecord application;
    bool bZDatesSet = false;
    int iFirstZDay = 0;
    int iLastZDay = 0;
    bool bZReduction = false;
    bool bJoined = false;
    char chR06MFAdditional = 0;
    int aiRange[3] = {};
    char szUserNumber[3] = "01";
    bool leftOut = false;
};
