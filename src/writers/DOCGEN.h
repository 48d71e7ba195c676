// The output fan-out of one generation job: the one object through which the
// readers and the day journal write a job's legal files. It holds the five
// writers (Ato COTEPE, PAF-ECF, Sintegra, text mirror, XML), the job's
// choices (range, COTEPE mode, PAF-ECF switch, mirror and XML document masks,
// Sintegra record mask, printer model) and two flags, and hands every call
// that its admission rule lets through, arguments unchanged, to the writer
// of its family: vCTP.. to DOCCTP, vPAF.. to DOCPAF, vSIN../iSIN.. to DOCSIN,
// vESP.. to DOCESP and vXML.. to DOCXML. A call that is not admitted does
// nothing.
//
// Files: iStartGeneration(base, work folder) makes, for each output that is
// on, a temporary file beside its final name ("%s_CTP.txt", "%s_PAF.txt",
// "%s_ESP.txt", "%s_.xml", "%s_SIN.txt" of the base) and starts its writer
// on it; the COTEPE and PAF-ECF writers keep their register files in the
// work folder. iEndGeneration completes the outputs the start opened, hands
// each complete temporary file to the job's finisher (the owner's EAD
// signature, vSetOutputFinisher) and, when the job succeeded, renames them
// all over their final names as one set. A failed job leaves no temporary
// file and the files of its final names as it found them; files of other
// names are never touched. A job fails before anything is created when the
// base name makes an output name the job cannot take
// (GenerationFiles::bFinalNameFits): a path longer than 1012 characters
// (its temporary name must fit 1023), or a file name whose longest name
// made beside it (the name without its extension and 41 characters more)
// is over 255 bytes, or over its folder's limit on a file name where that
// is lower. A job also fails when an input was marked corrupt
// (vSetMFDasCorrupted), when a reader marked an entry it had to leave out
// (vSetEntryLeftOut), when a writer reports a file, memory or table failure
// or a line it could not write as its layout demands (iFailure gives that
// line's code, WriterFailure.h), or when the finisher refuses a file. iEndGeneration returns 0 either way,
// as callers expect; bFailed() tells the job's owner.
//
// Records passed as untyped pointers are those of OutputRecords.h: the _III
// twins for model 3, the base records for any other model; every pointer
// stays the caller's and is read during the call only. A DOCGEN serves one
// job on its owner's thread.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "writers/DOCESP.h"
#include "writers/DOCSIN.h"
#include "writers/DOCXML.h"
#include "writers/GenerationFiles.h"
#include "writers/WriterFailure.h"

class DOCCTP;
class DOCPAF;

class DOCGEN {
public:
    // Range types: day numbers since 01/01/2000, CRZ, COO.
    enum RangeType { RANGE_DATE = 0, RANGE_CRZ = 1, RANGE_COO = 2 };
    // Document-type bits of the mirror and XML masks.
    enum DocumentBit {
        DOC_FISCAL_COUPON = 1,
        DOC_Z_REDUCTION = 2,
        DOC_MEMORY_READING = 4,
        DOC_X_REPORT = 8,
        DOC_MANAGERIAL_REPORT = 16,
        DOC_CREDIT_DEBIT_SLIP = 32,
        DOC_NON_FISCAL_RECEIPT = 64,
        DOC_CANCELLATION = 128,
    };
    // Ato COTEPE modes: none, the fiscal-memory part ("MF"), the
    // detail-memory part ("MFD"), the whole file, the Z-reduction source ("RZ ").
    enum CotepeMode { COTEPE_NONE = 0, COTEPE_MF = 1, COTEPE_MFD = 2, COTEPE_WHOLE = 3, COTEPE_Z = 4 };
    // Sintegra record bits.
    enum SintegraBit {
        SIN_60M = 1,
        SIN_60A = 2,
        SIN_60D = 4,
        SIN_60I = 8,
        SIN_60R = 16,
        SIN_75 = 32,
        SIN_10_11_90 = 64,
    };
    // Model 3 (third-generation printers) and its Z-reduction slots; any
    // other model gets the base slots.
    static constexpr int THIRD_GENERATION = 3;
    static constexpr int THIRD_GENERATION_SLOTS = 3500;
    static constexpr int BASE_SLOTS = 3000;

    // Every output off, both flags clear, range 0 to 0 of type 0.
    explicit DOCGEN(int model);
    DOCGEN(const DOCGEN&) = delete;
    DOCGEN& operator=(const DOCGEN&) = delete;
    // A job started and never ended leaves no temporary file.
    ~DOCGEN();

    // The ECF serial number of the last serialization record read by the
    // fiscal-memory register reader of generations 1 and 2, for the
    // detail-memory analyser; the fan-out itself never reads it.
    char szMFSerialNumber[21] = {};

    // ---- Configuration (each returns 0) ----

    // For a date range the COTEPE and PAF-ECF writers get the two days as
    // YYYYMMDD numbers; other types pass unchanged.
    int iSetRange(int first, int last, int type);
    int iGetRange(int* first, int* last, int* type) const;
    int iSetCotepeGenerator(int mode);
    int iSetPAFGenerator(int on);
    // Mirror mask: the request word without bits 8 to 15.
    int iSetDocumentGenerator(int word);
    static int iMirrorMaskOf(int word);
    // XML mask: 0 for 0xFFFF, 0xFFFF for 0x8000, else bits 8 to 15 of the word.
    int iSetXMLGenerator(int word);
    static int iXMLMaskOf(int word);
    int iSetSintegraGenerator(int mask);
    void vSetPrintOnlyAfterOpenDay() { printOnlyAfterOpenDay = true; }
    void vUnSetPrintOnlyAfterOpenDay() { printOnlyAfterOpenDay = false; }
    // The detail-memory input is corrupt: the job fails.
    void vSetMFDasCorrupted() { corrupt = true; }
    // A reader left an entry out (beyond one of its tables): the job fails.
    void vSetEntryLeftOut() { entryLeftOut = true; }

    // ---- The job ----

    // Clears the corrupt and left-out marks and opens the outputs that are on.
    int iStartGeneration(const char* base, const char* tempFolder);
    // Completes the outputs the start opened, gives each to the finisher,
    // then puts them all under their final names or, for a failed job,
    // removes them. The names are those of the start. Returns 0.
    int iEndGeneration(const char* base);
    // Work on an output's complete file, under its temporary name, before
    // any output is placed; false fails the job.
    using OutputFinisher = std::function<bool(GenerationFiles::Output output, const char* temporaryPath)>;
    void vSetOutputFinisher(OutputFinisher finisher) { outputFinisher = std::move(finisher); }
    // Whether the job failed (see the file's opening comment).
    bool bFailed() const;
    // The writers' failure code of the line that failed the job, else
    // WRITER_NO_FAILURE.
    int iFailure() const { return failure; }

    // ---- Admission rules (1 admitted, 0 not) ----

    int iCTPCheckRange(int date, int counter) const;
    int iPAFCheckRange(int date, int counter) const;
    int iESPCheckRange(int date, int counter, int docType) const;
    int iXMLCheckRange(int date, int counter, int docType) const;
    int iSINCheckRange(int date, int counter) const;
    int iSINCheckDoc(int bits) const;

    // A day number as the YYYYMMDD date of that day ("%04d%02d%02d", 9 bytes).
    static void vDwordToCotepeDate(int day, char* out);

    // ---- Ato COTEPE ----

    void vCTPSetUserNumber(const char* user);
    // The printer of the fiscal memory's serialization, for the COTEPE and
    // PAF-ECF writers alike: its additional-MF number, type, brand and model
    // stand in every register, whatever the detail memory names; what it
    // leaves empty (0) the other readers fill in.
    void vSetFiscalMemoryPrinter(char mfAdditional, const char* type, const char* brand, const char* model);
    void vCTPSetPrinterData(const char* serial, char mfAdditional, const char* model);
    void vCTPSetRegisterE01(const char* serial, char mfAdditional, const char* type, const char* brand,
                            const char* model, const char* firmwareVersion, const char* firmwareDate,
                            const char* firmwareTime, const char* ecfNumber, const char* cnpj, const char* source);
    void vCTPSetRegisterE01Range(int date, const char* dateText, int crz);
    void vCTPRangeofDateE01Clear();
    void vCTPSetRegisterE02(const char* serial, char mfAdditional, const char* model, const char* cnpj,
                            const char* ie, const char* name, const char* address, const char* date,
                            const char* time, const char* cro, const char* grandTotal, const char* user);
    // E02's company name and address, each only where no call named them.
    void vCTPFillRegisterE02User(const char* name, const char* address);
    void vCTPSaveRegisterE03(const char* serial, char mfAdditional, const char* model, const char* user,
                             const char* f1, const char* f2, const char* f3, const char* f4, const char* f5);
    void vCTPSaveRegisterE04(const char* serial, char mfAdditional, const char* model, const char* user,
                             const char* f1, const char* f2, const char* f3, const char* f4, const char* f5,
                             const char* f6);
    void vCTPSaveRegisterE05(const char* serial, char mfAdditional, const char* model, const char* f1,
                             const char* f2, const char* f3, const char* f4);
    void vCTPSaveRegisterE06(const char* serial, char mfAdditional, const char* model, const char* f1,
                             const char* f2, const char* f3, const char* f4);
    void vCTPSaveRegisterE07(const char* serial, char mfAdditional, const char* model, const char* f1,
                             const char* f2);
    void vCTPSaveRegisterE08(const char* serial, char mfAdditional, const char* model, const char* f1,
                             const char* f2);
    void vCTPSaveRegisterE09(const char* serial, char mfAdditional, const char* model, const char* f1,
                             const char* f2, const char* f3, char f4);
    void vCTPSaveRegisterE10(const char* serial, char mfAdditional, const char* model, const char* f1,
                             const char* f2, const char* f3, const char* f4, const char* f5);
    void vCTPSaveRegisterE11(const char* f1, const char* f2, const char* f3, const char* f4, const char* f5,
                             const char* f6, const char* f7, const char* f8, const char* f9, const char* f10,
                             const char* f11, const char* f12, const char* f13);
    void vCTPSetRegisterE12(int date, int counter, const char* serial, char mfAdditional, const char* model,
                            const char* user, const char* crz, const char* coo, const char* cro,
                            const char* movementDate, const char* emissionDate, const char* emissionTime,
                            const char* grossSale, char flag);
    void vCTPSetRegisterE12_WorkDate(int date, int counter, const char* crz, const char* workDate);
    void vCTPSetRegisterE13(const char* crz, const char* code, const char* value);
    void vCTPAddRegisterE14(int date, int counter, const char* serial, char mfAdditional, const char* model, int ccf,
                            int coo, const char* documentDate, long long subtotal, long long discount,
                            char discountType, long long increase, char increaseType, long long netTotal,
                            char cancelled, long long cancelledIncrease, char order, const char* name,
                            const char* buyerDocument);
    void vCTPSaveRegisterE14();
    void vCTPSetRegisterE14Void();
    void vCTPAddRegisterE15(int date, int counter, const char* serial, char mfAdditional, const char* model,
                            const char* coo, const char* ccf, const char* item, const char* code,
                            const char* description, long long quantity, const char* unit, long long unitPrice,
                            long long discount, long long increase, long long netTotal, const char* totalizer,
                            char cancelled, const char* cancelledQuantity, const char* cancelledValue,
                            const char* cancelledIncrease, bool rounding, char quantityDecimals,
                            char priceDecimals);
    void vCTPSetRegisterE15Increase(int date, int counter, long long amount, int item);
    void vCTPSetRegisterE15Discount(int date, int counter, long long amount, int item);
    void vCTPSetRegisterE15Void(char kind, int quantity, long long value, int item);
    void vCTPSetRegisterE15AllVoid();
    void vCTPSetRegisterE15Clear();
    void vCTPSetRegisterE15Blank();
    void vCTPSaveRegisterE15();
    void vCTPSaveRegisterE16(int date, int counter, const char* serial, char mfAdditional, const char* model,
                             int coo, int gnf, int grg, int cdc, int crz, const char* denomination,
                             const char* documentDate, const char* time);
    void vCTPSaveRegisterE17(int date, int counter, const char* serial, char mfAdditional, const char* model,
                             const char* crz, const char* name, const char* value);
    void vCTPSaveRegisterE18(int date, int counter, const char* serial, char mfAdditional, const char* model,
                             const char* crz, const char* name, const char* value);
    void vCTPAddRegisterE19(int date, int counter, const char* serial, char mfAdditional, const char* model, int gnf,
                            int coo, const char* documentDate, long long subtotal, long long discount,
                            char discountType, long long increase, char increaseType, long long netTotal,
                            char cancelled, long long cancelledIncrease, char order, const char* name,
                            const char* buyerDocument);
    void vCTPSaveRegisterE19();
    void vCTPSetRegisterE19Void();
    void vCTPAddRegisterE20(int date, int counter, const char* serial, char mfAdditional, const char* model,
                            const char* coo, const char* gnf, const char* item, const char* denomination,
                            long long value, long long discount, long long increase, long long netTotal,
                            char cancelled, long long cancelledIncrease);
    void vCTPSetRegisterE20Increase(int date, int counter, long long amount, int item);
    void vCTPSetRegisterE20Discount(int date, int counter, long long amount, int item);
    void vCTPSetRegisterE20Void(int item);
    void vCTPSetRegisterE20AllVoid();
    void vCTPSaveRegisterE20();
    void vCTPAddRegisterE21(int date, int counter, const char* serial, char mfAdditional, const char* model, int coo,
                            int ccf, int gnf, const char* method, long long paid, char reversal, long long reversed);
    void vCTPSetRegisterE21Void(char kind, const char* method, long long amount);
    void vCTPSetRegisterE21AllVoid();
    void vCTPSaveRegisterE21();
    void vCTPCheckRegisterExistence(char mode);
    void vCTPInitializeInterface(int first, int last, int type);

    // ---- PAF-ECF ----

    void vPAFSetPrinterData(const char* serial, char mfAdditional, const char* model);
    void vPAFSetRegisterR01(const char* serial, char mfAdditional, const char* type, const char* brand,
                            const char* model, const char* firmwareVersion, const char* firmwareDate,
                            const char* firmwareTime, const char* ecfNumber, const char* cnpj, const char* ie,
                            const char* unused1, const char* unused2, const char* unused3, const char* unused4,
                            const char* unused5, const char* unused6, const char* unused7, const char* unused8,
                            const char* unused9, const char* unused10);
    void vPAFSetPAFECFDataR01(const char* cnpj, const char* ie, const char* im, const char* name,
                              const char* application, const char* version, const char* md5,
                              const char* erVersion);
    void vPAFSetRegisterR02(int date, int counter, const char* serial, char mfAdditional, const char* model,
                            const char* user, const char* crz, const char* coo, const char* cro,
                            const char* movementDate, const char* emissionDate, const char* emissionTime,
                            const char* grossSale, char flag);
    void vPAFSetRegisterR02_WorkDate(int date, int counter, const char* crz, const char* workDate);
    void vPAFSetRegisterR03(const char* crz, const char* code, const char* value);
    void vPAFAddRegisterR04(int date, int counter, const char* serial, char mfAdditional, const char* model, int ccf,
                            int coo, const char* documentDate, long long subtotal, long long discount,
                            char discountType, long long increase, char increaseType, long long netTotal,
                            char cancelled, long long cancelledIncrease, char order, const char* name,
                            const char* buyerDocument);
    void vPAFSaveRegisterR04();
    void vPAFSetRegisterR04Void();
    void vPAFAddRegisterR05(int date, int counter, const char* serial, char mfAdditional, const char* model,
                            const char* coo, const char* ccf, const char* item, const char* code,
                            const char* description, long long quantity, const char* unit, long long unitPrice,
                            long long discount, long long increase, long long netTotal, const char* totalizer,
                            char cancelled, const char* cancelledQuantity, const char* cancelledValue,
                            char rounding, const char* cancelledIncrease, char quantityDecimals,
                            char priceDecimals);
    void vPAFSetRegisterR05Increase(int date, int counter, long long amount, int item);
    void vPAFSetRegisterR05Discount(int date, int counter, long long amount, int item);
    void vPAFSetRegisterR05Void(char kind, int quantity, long long value, int item);
    void vPAFSetRegisterR05AllVoid();
    void vPAFSetRegisterR05Clear();
    void vPAFSetRegisterR05Blank();
    void vPAFSaveRegisterR05();
    // The writer gets the date as the day number of the document.
    void vPAFSaveRegisterR06(int date, int counter, const char* serial, char mfAdditional, const char* model,
                             int coo, int gnf, int grg, int cdc, const char* denomination, const char* documentDate,
                             const char* time);
    void vPAFAddRegisterR07(int date, int counter, const char* serial, char mfAdditional, const char* model, int coo,
                            int ccf, int gnf, const char* method, long long paid, char reversal, long long reversed);
    void vPAFSetRegisterR07Void(char kind, const char* method, long long amount);
    void vPAFSetRegisterR07AllVoid();
    void vPAFSaveRegisterR07();
    void vPAFCheckRegisterExistence(char mode);
    void vPAFSetUserNumber(const char* user);
    void vPAFInitializeInterface(int first, int last, int type);

    // ---- Sintegra ----

    void vSINSaveSintegraData(const char* name, const char* street, const char* number, const char* complement,
                              const char* district, const char* city, const char* uf, const char* cep,
                              const char* fax, const char* phone, const char* contact, const char* firstDate,
                              const char* lastDate);
    // The CNPJ and IE reach the writer with only their ASCII letters and
    // digits, at most 14 of each.
    int iSINSetECFid(const char* serial, const char* number, const char* cnpj, const char* ie);
    int iSINAddItem(int date, int coo, int counter, int item, const char* code, long long quantity,
                    const char* description, const char* unit, long long value, long long base, const char* rate,
                    long long tax);
    void vSINSave60M(int date, int cooFirst, int cooLast, int counter, int cro, long long grossSales,
                     long long grandTotal);
    void vSINSave60A(int date, int counter, const char* rate, long long value);
    void vSINSave60D();
    void vSINSave60I();
    void vSINSave60R();
    void vSINSave75();
    void vSINSave10();
    void vSINSave11();
    void vSINSave90();
    void vSINClear60DI();
    void vSINClear60R();
    void vSINClear75();

    // ---- Text mirror (date, counter, docType, then the writer's arguments) ----

    void vESPPrintHeader(int date, int counter, int docType, int type, const void* header, const void* customer,
                         const void* counters, int documentDate, int time, bool summerTime, const char* message);
    void vESPPrintFooter(int date, int counter, int docType, int type, const void* footer, const void* customer,
                         int documentDate, int time, bool summerTime, const char* operatorName,
                         const char* authentication, const char* codedGT);
    void vESPPrintPowerFail(int date, int counter, int docType, int returnDate, int returnTime);
    void vESPPrintMemoryRecover(int date, int counter, int docType, bool started);
    void vESPPrintHardwareBlock(int date, int counter, int docType, int kind, int code, const char* text,
                                int number);
    void vESPPrintHardwareBlock_III(int date, int counter, int docType, int kind, int code, const char* text,
                                    int number);
    void vESPPrintFiscalItem(int date, int counter, int docType, int lineMode, int item, const char* code,
                             const char* description, long long quantity, int quantityDecimals, const char* unit,
                             long long unitPrice, int priceDecimals, const char* taxCode, long long total);
    void vESPPrintFiscalItem_III(int date, int counter, int docType, int lineMode, int item, const char* code,
                                 const char* description, long long quantity, int quantityDecimals,
                                 const char* unit, long long unitPrice, int priceDecimals, const char* taxCode,
                                 bool rounding, long long total);
    void vESPPrintVoidFiscalItem(int date, int counter, int docType, int item, bool partial, const char* code,
                                 long long quantity, int quantityDecimals, const char* unit, long long unitPrice,
                                 int priceDecimals, const char* taxCode, long long amount);
    void vESPPrintVoidFiscalItem_III(int date, int counter, int docType, int item, bool partial, const char* code,
                                     long long quantity, int quantityDecimals, const char* unit,
                                     long long unitPrice, int priceDecimals, const char* taxCode, bool rounding,
                                     long long amount);
    void vESPPrintDiscountFiscalItem(int date, int counter, int docType, int item, int percentage, long long amount);
    void vESPPrintIncreaseFiscalItem(int date, int counter, int docType, int item, int percentage, long long amount);
    void vESPPrintVoidDiscountFiscalItem(int date, int counter, int docType, int item, long long amount);
    void vESPPrintVoidIncreaseFiscalItem(int date, int counter, int docType, int item, long long amount);
    void vESPPrintVoidTicket(int date, int counter, int docType);
    void vESPPrintVatList(int date, int counter, int docType, const void* vats);
    void vESPPrintAdditional(int date, int counter, int docType, const void* header, const void* counters,
                             int documentDate, int time, bool summerTime, const void* footer);
    void vESPPrintNonFiscalItem(int date, int counter, int docType, int item, const char* totalizer, int con,
                                long long amount);
    void vESPPrintVoidNonFiscalItem(int date, int counter, int docType, int item, const char* totalizer,
                                    long long amount);
    void vESPPrintDiscountNonFiscalItem(int date, int counter, int docType, int item, int percentage,
                                        long long amount);
    void vESPPrintIncreaseNonFiscalItem(int date, int counter, int docType, int item, int percentage,
                                        long long amount);
    void vESPPrintVoidDiscountNonFiscalItem(int date, int counter, int docType, int item, long long amount);
    void vESPPrintVoidIncreaseNonFiscalItem(int date, int counter, int docType, int item, long long amount);
    void vESPPrintVoidNonFiscalTicket(int date, int counter, int docType);
    void vESPPrintVoidNonFiscalTicket(int date, int counter, int docType, int coo, int gnf, long long total,
                                      long long discount, int cancelledCCD);
    void vESPPrintTotal(int date, int counter, int docType, bool fiscal, long long amount);
    void vESPPrintSubTotal(int date, int counter, int docType, bool fiscal, long long amount);
    void vESPPrintChange(int date, int counter, int docType, bool fiscal, long long amount);
    void vESPPrintSum(int date, int counter, int docType, bool fiscal, long long amount);
    void vESPPrintPayment(int date, int counter, int docType, bool fiscal, const char* name, const char* text1,
                          const char* text2, long long amount);
    void vESPPrintPromotionalLines(int date, int counter, int docType, const char* text1, const char* text2,
                                   const char* text3, const char* text4, const char* text5, const char* text6,
                                   const char* text7, const char* text8);
    void vESPPrintApplicationLines(int date, int counter, int docType, const char* text1, const char* text2);
    void vESPPrintDiscountSubtotal(int date, int counter, int docType, bool fiscal, bool icms, int percentage,
                                   long long amount);
    void vESPPrintIncreaseSubtotal(int date, int counter, int docType, bool fiscal, int percentage,
                                   long long amount);
    void vESPPrintVoidDiscountSubtotal(int date, int counter, int docType, bool fiscal, long long amount);
    void vESPPrintVoidIncreaseSubtotal(int date, int counter, int docType, bool fiscal, long long amount);
    void vESPPrintVoidFiscalTicket(int date, int counter, int docType, int coo, int ccf, long long total,
                                   long long discount, int cancelledCCD);
    void vESPPrintPaymentVoid(int date, int counter, int docType, int coo, const char* reversedMeans,
                              long long reversedAmount, const char* effectiveMeans, long long effectiveAmount);
    void vESPPrintCCD(int date, int counter, int docType, bool reversal, bool reprint, int copy, int coo,
                      long long purchase, long long payment, int instalments);
    void vESPPrintText(int date, int counter, int docType, const char* text, bool centred);
    void vESPPrintLX(int date, int counter, int docType, const void* report);
    void vESPPrintRZ(int date, int counter, int docType, const void* report);
    void vESPPrintMemoryFull(int date, int counter, int docType, bool fiscalMemory, bool detailMemory);
    // Admitted for docType 4 alone; the writer gets the job's range around
    // the fourth to eighth arguments (the second and third are not used).
    void vESPPrintLMFinit(int docType, int unused1, int unused2, int gnf, int crz, int cro, int cfd, int option);
    void vESPPrintLMFrestart(int docType, const void* restarts);
    void vESPPrintLMFejreading(int docType, const void* readings);
    void vESPPrintLMFusers(int docType, const void* users);
    void vESPPrintLMFjournalHeader(int user, bool titlePrinted);
    void vESPPrintLMFjournalday(int date, int counter, int docType, const void* day);
    // The writer puts the rate slots of the month and total records in order in place.
    void vESPPrintLMFjournalmonth(int date, int counter, int docType, void* month);
    void vESPPrintLMFjournaltotal(int docType, void* total);
    void vESPPrintLMFgeneralinfo(int docType, const void* general);

    // ---- XML (the fiscal coupons; other documents are forwarded to
    // operations that write nothing) ----

    void vXMLPrintHeader(int date, int counter, int docType, int type, const void* header, const void* customer,
                         const void* counters, int documentDate, int time, bool summerTime, const char* message);
    void vXMLPrintFooter(int date, int counter, int docType, int type, const void* footer, const void* customer,
                         int documentDate, int time, bool summerTime, const char* operatorName,
                         const char* authentication, const char* codedGT);
    void vXMLPrintPowerFail(int date, int counter, int docType, int returnDate, int returnTime);
    void vXMLPrintMemoryRecover(int date, int counter, int docType, bool started);
    void vXMLPrintHardwareBlock(int date, int counter, int docType, int kind, int code, const char* text,
                                int number);
    // The coupon's key (its COO) is the second argument; the fifth is not used.
    void vXMLPrintFiscalItem(int date, int key, int counter, int docType, int lineMode, int item, const char* code,
                             const char* description, long long quantity, int quantityDecimals, const char* unit,
                             long long unitPrice, int priceDecimals, const char* taxCode, long long total);
    void vXMLPrintFiscalItem_III(int date, int key, int counter, int docType, int lineMode, int item,
                                 const char* code, const char* description, long long quantity,
                                 int quantityDecimals, const char* unit, long long unitPrice, int priceDecimals,
                                 const char* taxCode, bool rounding, long long total);
    // From here on the key comes first.
    void vXMLPrintVoidFiscalItem(int key, int date, int counter, int docType, int item, bool partial,
                                 const char* code, long long quantity, int quantityDecimals, const char* unit,
                                 long long unitPrice, int priceDecimals, const char* taxCode, long long amount);
    void vXMLPrintVoidFiscalItem_III(int key, int date, int counter, int docType, int item, bool partial,
                                     const char* code, long long quantity, int quantityDecimals, const char* unit,
                                     long long unitPrice, int priceDecimals, const char* taxCode, bool rounding,
                                     long long amount);
    void vXMLPrintDiscountFiscalItem(int key, int date, int counter, int docType, int item, int percentage,
                                     long long amount);
    void vXMLPrintIncreaseFiscalItem(int key, int date, int counter, int docType, int item, int percentage,
                                     long long amount);
    void vXMLPrintVoidDiscountFiscalItem(int key, int date, int counter, int docType, int item, long long amount);
    void vXMLPrintVoidIncreaseFiscalItem(int key, int date, int counter, int docType, int item, long long amount);
    void vXMLPrintVoidTicket(int key, int date, int counter, int docType);
    void vXMLPrintVatList(int date, int counter, int docType, const void* vats);
    void vXMLPrintAdditional(int date, int counter, int docType, const void* header, const void* counters,
                             int documentDate, int time, bool summerTime, const void* footer);
    void vXMLPrintNonFiscalItem(int date, int counter, int docType, int item, const char* totalizer, int con,
                                long long amount);
    void vXMLPrintVoidNonFiscalItem(int date, int counter, int docType, int item, const char* totalizer,
                                    long long amount);
    void vXMLPrintDiscountNonFiscalItem(int date, int counter, int docType, int item, int percentage,
                                        long long amount);
    void vXMLPrintIncreaseNonFiscalItem(int date, int counter, int docType, int item, int percentage,
                                        long long amount);
    void vXMLPrintVoidDiscountNonFiscalItem(int date, int counter, int docType, int item, long long amount);
    void vXMLPrintVoidIncreaseNonFiscalItem(int date, int counter, int docType, int item, long long amount);
    void vXMLPrintVoidNonFiscalTicket(int date, int counter, int docType);
    void vXMLPrintVoidNonFiscalTicket(int date, int counter, int docType, int coo, int gnf, long long total,
                                      long long discount, int cancelledCCD);
    void vXMLPrintTotal(int key, int date, int counter, int docType, bool fiscal, long long amount);
    void vXMLPrintSubTotal(int key, int date, int counter, int docType, bool fiscal, long long amount);
    void vXMLPrintChange(int key, int date, int counter, int docType, bool fiscal, long long amount);
    void vXMLPrintSum(int date, int counter, int docType, bool fiscal, long long amount);
    void vXMLPrintPayment(int key, int date, int counter, int docType, bool fiscal, const char* name,
                          const char* text1, const char* text2, long long amount);
    void vXMLPrintPromotionalLines(int key, int date, int counter, int docType, const char* text1, const char* text2,
                                   const char* text3, const char* text4, const char* text5, const char* text6,
                                   const char* text7, const char* text8);
    void vXMLPrintApplicationLines(int date, int counter, int docType, const char* text1, const char* text2);
    void vXMLPrintDiscountSubtotal(int key, int date, int counter, int docType, bool fiscal, bool icms,
                                   int percentage, long long amount);
    void vXMLPrintIncreaseSubtotal(int key, int date, int counter, int docType, bool fiscal, int percentage,
                                   long long amount);
    void vXMLPrintVoidDiscountSubtotal(int key, int date, int counter, int docType, bool fiscal, long long amount);
    void vXMLPrintVoidIncreaseSubtotal(int key, int date, int counter, int docType, bool fiscal, long long amount);
    // The fourth argument is the coupon's key.
    void vXMLPrintVoidFiscalTicket(int date, int counter, int docType, int coo, int ccf, long long total,
                                   long long discount, int cancelledCCD);
    void vXMLPrintPaymentVoid(int date, int counter, int docType, int coo, const char* reversedMeans,
                              long long reversedAmount, const char* effectiveMeans, long long effectiveAmount);
    void vXMLPrintCCD(int date, int counter, int docType, bool reversal, bool reprint, int copy, int coo,
                      long long purchase, long long payment, int instalments);
    void vXMLPrintText(int date, int counter, int docType, const char* text, bool centred);
    void vXMLPrintLX(int date, int counter, int docType, const void* report);
    void vXMLPrintRZ(int date, int counter, int docType, const void* report);
    void vXMLPrintMemoryFull(int date, int counter, int docType, bool fiscalMemory, bool detailMemory);
    void vXMLPrintLMFinit(int docType, int unused1, int unused2, int gnf, int crz, int cro, int cfd, int option);
    void vXMLPrintLMFrestart(int docType, const void* restarts);
    void vXMLPrintLMFejreading(int docType, const void* readings);
    void vXMLPrintLMFusers(int docType, const void* users);
    void vXMLPrintLMFjournalHeader(int user, bool titlePrinted);
    void vXMLPrintLMFjournalday(int date, int counter, int docType, const void* day);
    void vXMLPrintLMFjournalmonth(int date, int counter, int docType, void* month);
    void vXMLPrintLMFjournaltotal(int docType, void* total);
    void vXMLPrintLMFgeneralinfo(int docType, const void* general);

private:
    // The document type that admits the fiscal-memory reading sections.
    static constexpr int READING_DOCUMENT = DOC_MEMORY_READING;

    bool bThird() const { return printerModel == THIRD_GENERATION; }
    bool bInRange(int value) const { return value >= rangeFirst && value <= rangeLast; }
    // The mirror and XML rule with the given mask.
    int iDocumentCheckRange(int date, int counter, int docType, int mask) const;
    // COTEPE mode gates.
    bool bCotepeOn() const { return cotepeMode != COTEPE_NONE; }
    bool bMFSide() const { return cotepeMode != COTEPE_NONE && cotepeMode != COTEPE_MFD; }
    bool bMFDSide() const { return cotepeMode != COTEPE_MF; }
    bool bDetailAdmitted(int date, int counter) const { return bMFDSide() && iCTPCheckRange(date, counter); }
    bool bSourceAdmitted(const char* source) const;
    char chPlaceholderLetter() const;
    bool bPafOn() const { return pafSwitch != 0; }
    bool bOutputOn(GenerationFiles::Output output) const;

    // The writers of the outputs, when they could be made.
    template <class Call>
    void vToCotepe(bool admitted, Call call) {
        if (admitted && cotepe) call(*cotepe);
    }
    template <class Call>
    void vToPaf(bool admitted, Call call) {
        if (admitted && paf) call(*paf);
    }

    void vStartOutput(GenerationFiles::Output output, const char* tempFolder);
    void vEndOutput(GenerationFiles::Output output);
    void vEndCotepe();
    void vEndPaf();
    void vEndSintegra();
    bool bStartedWriterFailed() const;
    int iStartedWriterFailure() const;

    DOCESP mirror;
    std::unique_ptr<DOCCTP> cotepe;
    DOCSIN sintegra;
    std::unique_ptr<DOCPAF> paf;
    DOCXML xml;
    int rangeFirst = 0;
    int rangeLast = 0;
    int rangeType = RANGE_DATE;
    int mirrorMask = 0;
    int cotepeMode = 0;
    int sintegraMask = 0;
    int xmlMask = 0;
    int printerModel;
    int pafSwitch = 0;
    bool corrupt = false;
    bool printOnlyAfterOpenDay = false;

    GenerationFiles files;
    OutputFinisher outputFinisher;
    bool outputStarted[GenerationFiles::OUTPUTS] = {};
    // The outputs could not be named, opened, written, finished or put in place.
    bool outputsFailed = false;
    int failure = WRITER_NO_FAILURE;
    bool entryLeftOut = false;
};
