// The link-time DOCGEN double of the analyser's tests (see docgen_double.h).
#include "docgen_double.h"

#include <cstdint>
#include <string>

#include "writers/DOCCTP.h"
#include "writers/DOCGEN.h"
#include "writers/DOCPAF.h"
#include "writers/OutputRecords.h"

namespace {

// One switch and one log serve every DOCGEN object in the process. Two doubles used in the same
// test therefore append to a single log, in the order their methods are called.
bool recording = false;
// Hands out the single log. The vector is a function-local static, so it is constructed on the
// first call, and code that reaches it early, even while another file is still being initialised,
// finds it ready.
std::vector<std::string>& log() {
    static std::vector<std::string> lines;
    return lines;
}

// A record of a call, shown by its fields only when the call is recorded:
// the null fan-out builds no text.
struct Shown {
    // Turns the stored record into text. It receives the record pointer and the flag kept next to
    // it, and only sArg calls it, so it runs only while a line is being built.
    std::string (*render)(const void* record, bool third);
    // Holds the caller's pointer, not a copy of the record. The record must still be alive when
    // vRecord renders it inside the same call, and a null pointer is harmless only while recording
    // is off.
    const void* record;
    // Picks which record layout the renderer casts to. Renderers that have a single layout receive
    // it but ignore it.
    bool third;
};

// Each sArg overload gives its argument type a distinct spelling, so an expected line shows which
// overload a value reached. For example, 5 prints as 5 and 5LL as 5LL, true as true, 'A' as 'A', a
// null string as null and "ab" as "ab" with its quotes.
std::string sArg(int v) { return std::to_string(v); }
// The LL suffix tells 64-bit amounts apart from int counters in expected lines. A long argument
// would match the int, long long, bool and char overloads equally well and fail to compile, which
// is why the report renderer casts its amounts.
std::string sArg(long long v) { return std::to_string(v) + "LL"; }
// Prints words rather than 1 or 0, so a bool argument cannot be mistaken for an int in the
// recorded text.
std::string sArg(bool v) { return v ? "true" : "false"; }
// A zero char is spelled as the escape '\0', so a blank char argument still leaves a visible
// token. Any other char is printed between single quotes as it is, with no escaping.
std::string sArg(char v) { return v == '\0' ? "'\\0'" : std::string("'") + v + "'"; }
// Keeps null and the empty string apart: null prints as the bare word null, while an empty string
// prints as two double quotes. A non-null pointer must point at terminated text, because the whole
// string is copied into the line without escaping.
std::string sArg(const char* v) { return v == nullptr ? "null" : std::string("\"") + v + "\""; }
// Delegates to the renderer stored in the Shown value. This is the only place a record pointer
// passed to a DOCGEN method is ever dereferenced.
std::string sArg(const Shown& v) { return v.render(v.record, v.third); }

// Builds one log line of the form name(a, b, ...) from the arguments in signature order, then
// appends " [held]" when held is true. For example, held false, the name vESPPrintTotal and the
// arguments 3, 7, 1, true and 150LL give the line vESPPrintTotal(3, 7, 1, true, 150LL).
template <class... Args>
void vRecord(bool held, const char* name, const Args&... args) {
    // Returning before any sArg call means an unrecorded call formats nothing and never touches
    // its record pointers. This lets the double run with null records while recording is off.
    if (!recording) return;
    std::string line = std::string(name) + "(";
    bool first = true;
    // The braced list evaluates each sArg call from left to right, which the language guarantees
    // for braced initialisers, so the text follows the parameter order. With no arguments the list
    // is empty and the line is just name().
    for (const std::string& arg : std::vector<std::string>{sArg(args)...}) {
        // The first flag puts the ", " separator only between arguments, so a single argument gets
        // no leading comma.
        line += (first ? "" : ", ") + arg;
        first = false;
    }
    // The held marker is part of the stored text. An expected line must therefore end in " [held]"
    // exactly when printOnlyAfterOpenDay was true at the time of the call.
    log().push_back(line + ")" + (held ? " [held]" : ""));
}

// Shared by both header layouts, which use the same field names. It leaves the brace open so that
// sHeader can add the layout-specific part before closing it.
template <class Header>
std::string sHeaderFields(const Header* h) {
    // Text fields go through sArg(const char*) and print quoted. The first and last COO are joined
    // by a dash, so 12 and 15 show as COO 12-15.
    return "{" + sArg(h->szCompanyName) + " " + sArg(h->szLine2) + " " + sArg(h->szAddress) + " " +
           sArg(h->szLine4) + " CNPJ " + sArg(h->szCNPJ) + " IE " + sArg(h->szIE) + " IM " + sArg(h->szIM) +
           " ECF " + sArg(h->szECFNumber) + " LJ " + sArg(h->szStoreNumber) + " COO " + sArg(h->iFirstCOO) + "-" +
           sArg(h->iLastCOO);
}

// Casts by the flag: the record must be an STHEADERDATA_III when third is true and an STHEADERDATA
// otherwise. Only the third layout adds the iSeparateLines value after the word layout.
std::string sHeader(const void* record, bool third) {
    if (third) {
        const auto* h = static_cast<const STHEADERDATA_III*>(record);
        return sHeaderFields(h) + " layout " + sArg(h->iSeparateLines) + "}";
    }
    return sHeaderFields(static_cast<const STHEADERDATA*>(record)) + "}";
}
// Only packs the pointer and the flag; the header is not read until the line is rendered.
Shown showHeader(const void* record, bool third) { return {sHeader, record, third}; }

// Customer records have a single layout, so the flag is ignored. The four text fields print
// quoted, separated by spaces.
std::string sCustomer(const void* record, bool) {
    const auto* c = static_cast<const STCUSTOMERDATA*>(record);
    return "{" + sArg(c->szDocument) + " " + sArg(c->szName) + " " + sArg(c->szAddress1) + " " +
           sArg(c->szAddress2) + "}";
}
// Always passes false, since sCustomer reads only one layout.
Shown showCustomer(const void* record) { return {sCustomer, record, false}; }

// One template serves both counter layouts. Entries 20 and 21 of aiFurther print under the labels
// first and last, and no other aiFurther entry appears in the text.
template <class Counters>
std::string sCounterFields(const Counters* c) {
    return "{COO " + sArg(c->iCOO) + " CRZ " + sArg(c->iCRZ) + " CRO " + sArg(c->iCRO) + " GNF " + sArg(c->iGNF) +
           " CCF " + sArg(c->iCCF) + " GRG " + sArg(c->iGRG) + " CDC " + sArg(c->iCDC) + " NFC " + sArg(c->iNFC) +
           " CFC " + sArg(c->iCFC) + " CER " + sArg(c->iCER) + " first " + sArg(c->aiFurther[20]) + " last " +
           sArg(c->aiFurther[21]) + "}";
}

// As in sHeader, third chooses between STCOUNTERS_III and STCOUNTERS. Both produce text of the
// same shape, so expected lines do not show which layout was read.
std::string sCounters(const void* record, bool third) {
    if (third) return sCounterFields(static_cast<const STCOUNTERS_III*>(record));
    return sCounterFields(static_cast<const STCOUNTERS*>(record));
}
// Packs the counters pointer and the layout flag for rendering at record time.
Shown showCounters(const void* record, bool third) { return {sCounters, record, third}; }

// The three firmware chars are cast to int so they print as numbers joined by dots. For example,
// 1, 2 and 3 give v1.2.3 rather than three quoted characters.
std::string sFooter(const void* record, bool) {
    const auto* f = static_cast<const STFOOTERDATA*>(record);
    return "{" + sArg(f->szModel) + " " + sArg(f->szBrand) + " " + sArg(f->szType) + " ECF " +
           sArg(f->szECFNumber) + " LJ " + sArg(f->szStoreNumber) + " FAB " + sArg(f->szSerial) + " v" +
           sArg(static_cast<int>(f->chFirmware1)) + "." + sArg(static_cast<int>(f->chFirmware2)) + "." +
           sArg(static_cast<int>(f->chFirmware3)) + "}";
}
// The footer has a single layout, so the flag stored with it is always false.
Shown showFooter(const void* record) { return {sFooter, record, false}; }

// Rate entries print raw, without the quotes that sArg would add, separated by single spaces
// inside braces.
std::string sVats(const void* record, bool) {
    const auto* v = static_cast<const STVATS*>(record);
    std::string text = "{";
    // The loop stops at VAT_LIST_SIZE or at the first entry whose first char is zero. Entries "A",
    // "B", "" give {A B}, and anything after the empty entry is never shown. strnlen bounds each
    // entry by its array size, so an entry without a terminator prints at its full width.
    for (int i = 0; i < VAT_LIST_SIZE && v->aszVat[i][0] != '\0'; ++i)
        text += (i ? " " : "") + std::string(v->aszVat[i], strnlen(v->aszVat[i], sizeof v->aszVat[i]));
    // An empty first entry gives just {}.
    return text + "}";
}
// Wraps the rate list for sVats, which reads one layout only.
Shown showVats(const void* record) { return {sVats, record, false}; }

// The report record: counters, movement day, amounts, the rates in use,
// the named entries of the lists, the closing figures and the serial.
template <class Report>
std::string sReportFields(const Report* r) {
    // Each amount is cast to long long so it goes through the long long overload and carries the
    // LL suffix, whatever the field's declared type. The two flags are appended with no separator,
    // so 1 and 0 show as 10.
    std::string text = sCounterFields(&r->stCounters) + " day " + sArg(static_cast<int>(r->uiMovementDay)) +
                       " GT " + sArg(static_cast<long long>(r->llGrandTotal)) + " gross " +
                       sArg(static_cast<long long>(r->llGrossSale)) + " net " +
                       sArg(static_cast<long long>(r->llNetSale)) + " ICMS canc/desc/acre " +
                       sArg(static_cast<long long>(r->llICMSCancellations)) + "/" +
                       sArg(static_cast<long long>(r->llICMSDiscounts)) + "/" +
                       sArg(static_cast<long long>(r->llICMSIncreases)) + " ISS total/canc/desc/acre " +
                       sArg(static_cast<long long>(r->llISSQNTotal)) + "/" +
                       sArg(static_cast<long long>(r->llISSQNCancellations)) + "/" +
                       sArg(static_cast<long long>(r->llISSQNDiscounts)) + "/" +
                       sArg(static_cast<long long>(r->llISSQNIncreases)) + " flags " +
                       sArg(static_cast<int>(r->uchISSQNDiscountFlag)) + sArg(static_cast<int>(r->uchISSQNFlag));
    // Each rate list stops at REPORT_TOTALIZERS or at the first zero rate, so a zero rate hides
    // every later slot. Each slot that is kept prints as rate:base:tax, for example
    // 1800:500LL:90LL.
    text += " ICMS";
    for (int i = 0; i < REPORT_TOTALIZERS && r->aiICMSRates[i] != 0; ++i)
        text += " " + sArg(r->aiICMSRates[i]) + ":" + sArg(static_cast<long long>(r->allICMSBase[i])) + ":" +
                sArg(static_cast<long long>(r->allICMSTax[i]));
    text += " ISS";
    // The same stop rule applies to the ISSQN slots. They are walked separately from the ICMS
    // slots, so one list can end early while the other continues.
    for (int i = 0; i < REPORT_TOTALIZERS && r->aiISSQNRates[i] != 0; ++i)
        text += " " + sArg(r->aiISSQNRates[i]) + ":" + sArg(static_cast<long long>(r->allISSQNBase[i])) + ":" +
                sArg(static_cast<long long>(r->allISSQNTax[i]));
    text += " fixed";
    // The braced list copies the six fixed totals as long long and prints them in the listed
    // order. Reordering the list changes every expected report line.
    for (long long v : {r->llF1, r->llI1, r->llN1, r->llFS1, r->llIS1, r->llNS1})
        text += " " + sArg(static_cast<long long>(v));
    text += " NF";
    // Non-fiscal entries stop at the first zero number. Each prints as number:"name":CON:amount,
    // with the name quoted because the char array reaches sArg as a const char*.
    for (int i = 0; i < REPORT_LIST_SIZE && r->aiNonFiscalNumbers[i] != 0; ++i)
        text += " " + sArg(r->aiNonFiscalNumbers[i]) + ":" + sArg(r->aszNonFiscalNames[i]) + ":" +
                sArg(r->aiNonFiscalCON[i]) + ":" + sArg(static_cast<long long>(r->allNonFiscalAmounts[i]));
    // The three non-fiscal adjustments follow the list in a fixed order, joined by slashes.
    text += " NF acre/desc/canc " + sArg(static_cast<long long>(r->llNonFiscalIncreases)) + "/" +
            sArg(static_cast<long long>(r->llNonFiscalDiscounts)) + "/" +
            sArg(static_cast<long long>(r->llNonFiscalCancellations));
    text += " RG";
    // Report entries print as number:"name":CER and stop at the first zero number.
    for (int i = 0; i < REPORT_LIST_SIZE && r->aiReportNumbers[i] != 0; ++i)
        text += " " + sArg(r->aiReportNumbers[i]) + ":" + sArg(r->aszReportNames[i]) + ":" + sArg(r->aiReportCER[i]);
    text += " means";
    // Payment means print as number:"name":linked slip:amount and stop at the first zero number,
    // like the other lists.
    for (int i = 0; i < REPORT_LIST_SIZE && r->aiPaymentNumbers[i] != 0; ++i)
        text += " " + sArg(r->aiPaymentNumbers[i]) + ":" + sArg(r->aszPaymentNames[i]) + ":" +
                sArg(r->aiPaymentLinkedSlip[i]) + ":" + sArg(static_cast<long long>(r->allPaymentAmounts[i]));
    // Closes with the change, four counts joined by slashes and the first MFD serial only. Serials
    // after index 0 never appear in the text.
    return text + " change " + sArg(static_cast<long long>(r->llChange)) + " times " + sArg(r->iNotIssued) + "/" +
           sArg(r->iIssuingSeconds) + "/" + sArg(r->iOperationalSeconds) + "/" + sArg(r->iRemainingZ) + " MFD " +
           sArg(r->aszMFDSerials[0]) + "}";
}

// Chooses STREPORTXZ_III or STREPORTXZ by the flag. Both layouts share sReportFields, so their
// text has the same shape.
std::string sReport(const void* record, bool third) {
    if (third) return sReportFields(static_cast<const STREPORTXZ_III*>(record));
    return sReportFields(static_cast<const STREPORTXZ*>(record));
}
// Packs the report pointer. It is read only when the line is built, and then through the layout
// picked here.
Shown showReport(const void* record, bool third) { return {sReport, record, third}; }

}  // namespace

namespace docgendouble {

// Clearing before switching on means each recording starts from an empty log, even if an earlier
// test left lines behind.
void vStartRecording() {
    log().clear();
    recording = true;
}

// Leaves the log intact so the test can inspect it after stopping. Calls made after this point
// leave no lines.
void vStopRecording() { recording = false; }

// Returns the live log by reference. A later vStartRecording empties what the caller holds, and
// later recorded calls append to it.
const std::vector<std::string>& calls() { return log(); }

// Keeps, in recorded order, the lines whose text starts with prefix. Because every line starts
// with the method name, the prefix vESPPrintVoidFiscalItem also matches
// vESPPrintVoidFiscalItem_III lines, and an empty prefix returns the whole log. A prefix longer
// than a line never matches, since compare stops at the line's end.
std::vector<std::string> callsNamed(const std::string& prefix) {
    std::vector<std::string> named;
    for (const std::string& line : log())
        if (line.compare(0, prefix.size(), prefix) == 0) named.push_back(line);
    // Returns copies, so the result stays fixed however the log changes afterwards.
    return named;
}

}  // namespace docgendouble

// Stores only the printer model. The other members are left as their declarations set them.
DOCGEN::DOCGEN(int model) : printerModel(model) {}

DOCGEN::~DOCGEN() = default;

// Stores the range as given, without comparing first with last, and always returns 0. iGetRange
// hands the same three values back.
int DOCGEN::iSetRange(int first, int last, int type) {
    rangeFirst = first;
    rangeLast = last;
    rangeType = type;
    return 0;
}

// All three pointers are written without a null check, so each must point at a writable int.
int DOCGEN::iGetRange(int* first, int* last, int* type) const {
    *first = rangeFirst;
    *last = rangeLast;
    *type = rangeType;
    return 0;
}

// Returns the corrupt member as it stands; no method in this file writes it.
bool DOCGEN::bFailed() const { return corrupt; }

// This method, like every CTP, PAF, SIN, ESP and XML method below it, only records its name and
// arguments in signature order, using printOnlyAfterOpenDay as the held marker. Apart from
// returning 0 where the return type is int, none of them has any other effect.
void DOCGEN::vCTPSetRegisterE01(const char* serial, char mfAdditional, const char* type, const char* brand,
                                const char* model, const char* firmwareVersion, const char* firmwareDate,
                                const char* firmwareTime, const char* ecfNumber, const char* cnpj, const char* source) {
    vRecord(printOnlyAfterOpenDay, "vCTPSetRegisterE01", serial, mfAdditional, type, brand, model, firmwareVersion,
            firmwareDate, firmwareTime, ecfNumber, cnpj, source);
}

// The char mfAdditional prints quoted, or as '\0' when zero, while each text argument prints in
// double quotes or as null. An E02 line therefore lists twelve values.
void DOCGEN::vCTPSetRegisterE02(const char* serial, char mfAdditional, const char* model, const char* cnpj,
                                const char* ie, const char* name, const char* address, const char* date,
                                const char* time, const char* cro, const char* grandTotal, const char* user) {
    vRecord(printOnlyAfterOpenDay, "vCTPSetRegisterE02", serial, mfAdditional, model, cnpj, ie, name, address, date,
            time, cro, grandTotal, user);
}

// Only the name and address are recorded; no earlier E02 line is changed by this call.
void DOCGEN::vCTPFillRegisterE02User(const char* name, const char* address) {
    vRecord(printOnlyAfterOpenDay, "vCTPFillRegisterE02User", name, address);
}

// The save methods take no arguments, so their lines are bare, such as vCTPSaveRegisterE14() or
// vCTPSaveRegisterE14() [held].
void DOCGEN::vCTPSaveRegisterE14() { vRecord(printOnlyAfterOpenDay, "vCTPSaveRegisterE14"); }
void DOCGEN::vCTPSaveRegisterE15() { vRecord(printOnlyAfterOpenDay, "vCTPSaveRegisterE15"); }
void DOCGEN::vCTPSaveRegisterE19() { vRecord(printOnlyAfterOpenDay, "vCTPSaveRegisterE19"); }
void DOCGEN::vCTPSaveRegisterE20() { vRecord(printOnlyAfterOpenDay, "vCTPSaveRegisterE20"); }
void DOCGEN::vCTPSaveRegisterE21() { vRecord(printOnlyAfterOpenDay, "vCTPSaveRegisterE21"); }
void DOCGEN::vPAFSaveRegisterR04() { vRecord(printOnlyAfterOpenDay, "vPAFSaveRegisterR04"); }
void DOCGEN::vPAFSaveRegisterR05() { vRecord(printOnlyAfterOpenDay, "vPAFSaveRegisterR05"); }
void DOCGEN::vPAFSaveRegisterR07() { vRecord(printOnlyAfterOpenDay, "vPAFSaveRegisterR07"); }

// The ten trailing parameters are recorded as well, so an expected R01 line lists 21 values, each
// null one printed as null.
void DOCGEN::vPAFSetRegisterR01(const char* serial, char mfAdditional, const char* type, const char* brand,
                                const char* model, const char* firmwareVersion, const char* firmwareDate,
                                const char* firmwareTime, const char* ecfNumber, const char* cnpj, const char* ie,
                                const char* unused1, const char* unused2, const char* unused3, const char* unused4,
                                const char* unused5, const char* unused6, const char* unused7, const char* unused8,
                                const char* unused9, const char* unused10) {
    vRecord(printOnlyAfterOpenDay, "vPAFSetRegisterR01", serial, mfAdditional, type, brand, model, firmwareVersion,
            firmwareDate, firmwareTime, ecfNumber, cnpj, ie, unused1, unused2, unused3, unused4, unused5, unused6,
            unused7, unused8, unused9, unused10);
}

// Header, customer and counters are wrapped in Shown values and rendered only when recording.
// Header and counters take their layout from bThird() at the time of the call; the customer has
// one layout. While recording, all three pointers must point at live records.
void DOCGEN::vESPPrintHeader(int date, int counter, int docType, int type, const void* header, const void* customer,
                             const void* counters, int documentDate, int time, bool summerTime, const char* message) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintHeader", date, counter, docType, type, showHeader(header, bThird()),
            showCustomer(customer), showCounters(counters, bThird()), documentDate, time, summerTime, message);
}

// Records the same values as vESPPrintHeader, so the two lines differ only in the method name.
void DOCGEN::vXMLPrintHeader(int date, int counter, int docType, int type, const void* header, const void* customer,
                             const void* counters, int documentDate, int time, bool summerTime, const char* message) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintHeader", date, counter, docType, type, showHeader(header, bThird()),
            showCustomer(customer), showCounters(counters, bThird()), documentDate, time, summerTime, message);
}

// The footer and customer renderers each read a single layout, so bThird() is not consulted here.
void DOCGEN::vESPPrintFooter(int date, int counter, int docType, int type, const void* footer, const void* customer,
                             int documentDate, int time, bool summerTime, const char* operatorName,
                             const char* authentication, const char* codedGT) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintFooter", date, counter, docType, type, showFooter(footer),
            showCustomer(customer), documentDate, time, summerTime, operatorName, authentication, codedGT);
}

// The XML footer records the same values as the ESP footer; only the name differs.
void DOCGEN::vXMLPrintFooter(int date, int counter, int docType, int type, const void* footer, const void* customer,
                             int documentDate, int time, bool summerTime, const char* operatorName,
                             const char* authentication, const char* codedGT) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintFooter", date, counter, docType, type, showFooter(footer),
            showCustomer(customer), documentDate, time, summerTime, operatorName, authentication, codedGT);
}

// Five ints are recorded, with the return date and time last.
void DOCGEN::vESPPrintPowerFail(int date, int counter, int docType, int returnDate, int returnTime) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintPowerFail", date, counter, docType, returnDate, returnTime);
}

void DOCGEN::vXMLPrintPowerFail(int date, int counter, int docType, int returnDate, int returnTime) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintPowerFail", date, counter, docType, returnDate, returnTime);
}

// started prints as true or false after the three ints.
void DOCGEN::vESPPrintMemoryRecover(int date, int counter, int docType, bool started) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintMemoryRecover", date, counter, docType, started);
}

void DOCGEN::vXMLPrintMemoryRecover(int date, int counter, int docType, bool started) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintMemoryRecover", date, counter, docType, started);
}

// The text prints quoted, and number follows it as a plain int.
void DOCGEN::vESPPrintHardwareBlock(int date, int counter, int docType, int kind, int code, const char* text,
                                   int number) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintHardwareBlock", date, counter, docType, kind, code, text, number);
}

// Takes the same arguments as vESPPrintHardwareBlock, so only the recorded name tells the two
// lines apart.
void DOCGEN::vESPPrintHardwareBlock_III(int date, int counter, int docType, int kind, int code, const char* text,
                                       int number) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintHardwareBlock_III", date, counter, docType, kind, code, text, number);
}

// The XML form records the same seven values as the ESP form.
void DOCGEN::vXMLPrintHardwareBlock(int date, int counter, int docType, int kind, int code, const char* text,
                                   int number) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintHardwareBlock", date, counter, docType, kind, code, text, number);
}

// The list is rendered by sVats, so its entries appear unquoted inside braces.
void DOCGEN::vESPPrintVatList(int date, int counter, int docType, const void* list) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintVatList", date, counter, docType, showVats(list));
}

// Records the same values as vESPPrintVatList under the XML name.
void DOCGEN::vXMLPrintVatList(int date, int counter, int docType, const void* list) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintVatList", date, counter, docType, showVats(list));
}

// The two memory flags print as true or false, fiscal first.
void DOCGEN::vESPPrintMemoryFull(int date, int counter, int docType, bool fiscalMemory, bool detailMemory) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintMemoryFull", date, counter, docType, fiscalMemory, detailMemory);
}

void DOCGEN::vXMLPrintMemoryFull(int date, int counter, int docType, bool fiscalMemory, bool detailMemory) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintMemoryFull", date, counter, docType, fiscalMemory, detailMemory);
}

// ---- Fiscal coupon ----

void DOCGEN::vCTPAddRegisterE14(int date, int counter, const char* serial, char mfAdditional, const char* model,
                                int ccf, int coo, const char* documentDate, long long subtotal, long long discount,
                                char discountType, long long increase, char increaseType, long long netTotal,
                                char cancelled, long long cancelledIncrease, char order, const char* name,
                                const char* buyerDocument) {
    // Arguments are recorded in signature order, so ccf comes before coo here. The chars
    // discountType, increaseType, cancelled and order print quoted, and all amounts carry LL.
    vRecord(printOnlyAfterOpenDay, "vCTPAddRegisterE14", date, counter, serial, mfAdditional, model, ccf, coo, documentDate, subtotal, discount,
           discountType, increase, increaseType, netTotal, cancelled, cancelledIncrease, order, name, buyerDocument);
}

void DOCGEN::vPAFAddRegisterR04(int date, int counter, const char* serial, char mfAdditional, const char* model,
                                int ccf, int coo, const char* documentDate, long long subtotal, long long discount,
                                char discountType, long long increase, char increaseType, long long netTotal,
                                char cancelled, long long cancelledIncrease, char order, const char* name,
                                const char* buyerDocument) {
    // Takes the same argument list as E14, so an R04 line differs from its E14 twin only in the
    // name.
    vRecord(printOnlyAfterOpenDay, "vPAFAddRegisterR04", date, counter, serial, mfAdditional, model, ccf, coo, documentDate, subtotal, discount,
           discountType, increase, increaseType, netTotal, cancelled, cancelledIncrease, order, name, buyerDocument);
}

// Records a bare line; no earlier E14 line is altered.
void DOCGEN::vCTPSetRegisterE14Void() { vRecord(printOnlyAfterOpenDay, "vCTPSetRegisterE14Void"); }
void DOCGEN::vPAFSetRegisterR04Void() { vRecord(printOnlyAfterOpenDay, "vPAFSetRegisterR04Void"); }

void DOCGEN::vCTPAddRegisterE15(int date, int counter, const char* serial, char mfAdditional, const char* model,
                                const char* coo, const char* ccf, const char* item, const char* code,
                                const char* description, long long quantity, const char* unit, long long unitPrice,
                                long long discount, long long increase, long long netTotal, const char* totalizer,
                                char cancelled, const char* cancelledQuantity, const char* cancelledValue,
                                const char* cancelledIncrease, bool rounding, char quantityDecimals,
                                char priceDecimals) {
    // rounding is a bool here, printed as true or false, and it comes just before the two decimal
    // chars.
    vRecord(printOnlyAfterOpenDay, "vCTPAddRegisterE15", date, counter, serial, mfAdditional, model, coo, ccf, item, code, description,
           quantity, unit, unitPrice, discount, increase, netTotal, totalizer, cancelled, cancelledQuantity,
           cancelledValue, cancelledIncrease, rounding, quantityDecimals, priceDecimals);
}

void DOCGEN::vPAFAddRegisterR05(int date, int counter, const char* serial, char mfAdditional, const char* model,
                                const char* coo, const char* ccf, const char* item, const char* code,
                                const char* description, long long quantity, const char* unit, long long unitPrice,
                                long long discount, long long increase, long long netTotal, const char* totalizer,
                                char cancelled, const char* cancelledQuantity, const char* cancelledValue,
                                char rounding, const char* cancelledIncrease, char quantityDecimals,
                                char priceDecimals) {
    // Here rounding is a char placed before cancelledIncrease. It prints quoted and sits in a
    // different position than in an E15 line built from the same values.
    vRecord(printOnlyAfterOpenDay, "vPAFAddRegisterR05", date, counter, serial, mfAdditional, model, coo, ccf, item, code, description,
           quantity, unit, unitPrice, discount, increase, netTotal, totalizer, cancelled, cancelledQuantity,
           cancelledValue, rounding, cancelledIncrease, quantityDecimals, priceDecimals);
}

// The amount carries LL and the item prints as a plain int.
void DOCGEN::vCTPSetRegisterE15Increase(int date, int counter, long long amount, int item) {
    vRecord(printOnlyAfterOpenDay, "vCTPSetRegisterE15Increase", date, counter, amount, item);
}
void DOCGEN::vCTPSetRegisterE15Discount(int date, int counter, long long amount, int item) {
    vRecord(printOnlyAfterOpenDay, "vCTPSetRegisterE15Discount", date, counter, amount, item);
}
// quantity is an int and prints without a suffix, while value carries LL.
void DOCGEN::vCTPSetRegisterE15Void(char kind, int quantity, long long value, int item) {
    vRecord(printOnlyAfterOpenDay, "vCTPSetRegisterE15Void", kind, quantity, value, item);
}
// Records the same four values as vCTPSetRegisterE15Increase under the PAF name.
void DOCGEN::vPAFSetRegisterR05Increase(int date, int counter, long long amount, int item) {
    vRecord(printOnlyAfterOpenDay, "vPAFSetRegisterR05Increase", date, counter, amount, item);
}
void DOCGEN::vPAFSetRegisterR05Discount(int date, int counter, long long amount, int item) {
    vRecord(printOnlyAfterOpenDay, "vPAFSetRegisterR05Discount", date, counter, amount, item);
}
void DOCGEN::vPAFSetRegisterR05Void(char kind, int quantity, long long value, int item) {
    vRecord(printOnlyAfterOpenDay, "vPAFSetRegisterR05Void", kind, quantity, value, item);
}

// method prints quoted, reversal as a quoted char, and both amounts carry LL.
void DOCGEN::vCTPAddRegisterE21(int date, int counter, const char* serial, char mfAdditional, const char* model,
                                int coo, int ccf, int gnf, const char* method, long long paid, char reversal,
                                long long reversed) {
    vRecord(printOnlyAfterOpenDay, "vCTPAddRegisterE21", date, counter, serial, mfAdditional, model, coo, ccf, gnf, method, paid, reversal,
           reversed);
}
// Same arguments as E21, so only the name differs between the two lines.
void DOCGEN::vPAFAddRegisterR07(int date, int counter, const char* serial, char mfAdditional, const char* model,
                                int coo, int ccf, int gnf, const char* method, long long paid, char reversal,
                                long long reversed) {
    vRecord(printOnlyAfterOpenDay, "vPAFAddRegisterR07", date, counter, serial, mfAdditional, model, coo, ccf, gnf, method, paid, reversal,
           reversed);
}
// Records a bare line with no arguments.
void DOCGEN::vCTPSetRegisterE21AllVoid() { vRecord(printOnlyAfterOpenDay, "vCTPSetRegisterE21AllVoid"); }
void DOCGEN::vPAFSetRegisterR07AllVoid() { vRecord(printOnlyAfterOpenDay, "vPAFSetRegisterR07AllVoid"); }

// Recording keeps the signature order, so coo is recorded before counter, unlike the date, counter
// order of most other methods. The method always returns 0.
int DOCGEN::iSINAddItem(int date, int coo, int counter, int item, const char* code, long long quantity,
                        const char* description, const char* unit, long long value, long long base, const char* rate,
                        long long tax) {
    vRecord(printOnlyAfterOpenDay, "iSINAddItem", date, coo, counter, item, code, quantity, description, unit, value, base, rate, tax);
    return 0;
}

// quantityDecimals and priceDecimals are ints here, unlike the char decimals of the register
// methods, so they print as plain numbers.
void DOCGEN::vESPPrintFiscalItem(int date, int counter, int docType, int lineMode, int item, const char* code,
                                 const char* description, long long quantity, int quantityDecimals, const char* unit,
                                 long long unitPrice, int priceDecimals, const char* taxCode, long long total) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintFiscalItem", date, counter, docType, lineMode, item, code, description, quantity,
           quantityDecimals, unit, unitPrice, priceDecimals, taxCode, total);
}
// The _III form adds rounding just before total. Tests tell it apart from the plain form by its
// name and by that extra value.
void DOCGEN::vESPPrintFiscalItem_III(int date, int counter, int docType, int lineMode, int item, const char* code,
                                     const char* description, long long quantity, int quantityDecimals,
                                     const char* unit, long long unitPrice, int priceDecimals, const char* taxCode,
                                     bool rounding, long long total) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintFiscalItem_III", date, counter, docType, lineMode, item, code, description, quantity,
           quantityDecimals, unit, unitPrice, priceDecimals, taxCode, rounding, total);
}
// Here key follows date, so an expected line starts with the date.
void DOCGEN::vXMLPrintFiscalItem(int date, int key, int counter, int docType, int lineMode, int item,
                                 const char* code, const char* description, long long quantity,
                                 int quantityDecimals, const char* unit, long long unitPrice, int priceDecimals,
                                 const char* taxCode, long long total) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintFiscalItem", date, key, counter, docType, lineMode, item, code, description, quantity,
           quantityDecimals, unit, unitPrice, priceDecimals, taxCode, total);
}
// Like the ESP _III form, it adds rounding before total and keeps date before key.
void DOCGEN::vXMLPrintFiscalItem_III(int date, int key, int counter, int docType, int lineMode, int item,
                                     const char* code, const char* description, long long quantity,
                                     int quantityDecimals, const char* unit, long long unitPrice, int priceDecimals,
                                     const char* taxCode, bool rounding, long long total) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintFiscalItem_III", date, key, counter, docType, lineMode, item, code, description, quantity,
           quantityDecimals, unit, unitPrice, priceDecimals, taxCode, rounding, total);
}

// partial prints as true or false right after the item number.
void DOCGEN::vESPPrintVoidFiscalItem(int date, int counter, int docType, int item, bool partial, const char* code,
                                     long long quantity, int quantityDecimals, const char* unit, long long unitPrice,
                                     int priceDecimals, const char* taxCode, long long amount) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintVoidFiscalItem", date, counter, docType, item, partial, code, quantity, quantityDecimals, unit,
           unitPrice, priceDecimals, taxCode, amount);
}
void DOCGEN::vESPPrintVoidFiscalItem_III(int date, int counter, int docType, int item, bool partial,
                                         const char* code, long long quantity, int quantityDecimals,
                                         const char* unit, long long unitPrice, int priceDecimals,
                                         const char* taxCode, bool rounding, long long amount) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintVoidFiscalItem_III", date, counter, docType, item, partial, code, quantity, quantityDecimals,
           unit, unitPrice, priceDecimals, taxCode, rounding, amount);
}
// Here key comes first, before date, the reverse of vXMLPrintFiscalItem.
void DOCGEN::vXMLPrintVoidFiscalItem(int key, int date, int counter, int docType, int item, bool partial,
                                     const char* code, long long quantity, int quantityDecimals, const char* unit,
                                     long long unitPrice, int priceDecimals, const char* taxCode, long long amount) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintVoidFiscalItem", key, date, counter, docType, item, partial, code, quantity, quantityDecimals,
           unit, unitPrice, priceDecimals, taxCode, amount);
}
// Keeps key first and adds rounding before the amount.
void DOCGEN::vXMLPrintVoidFiscalItem_III(int key, int date, int counter, int docType, int item, bool partial,
                                         const char* code, long long quantity, int quantityDecimals,
                                         const char* unit, long long unitPrice, int priceDecimals,
                                         const char* taxCode, bool rounding, long long amount) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintVoidFiscalItem_III", key, date, counter, docType, item, partial, code, quantity,
           quantityDecimals, unit, unitPrice, priceDecimals, taxCode, rounding, amount);
}

// percentage is an int and amount a long long, so the line ends with the amount's LL.
void DOCGEN::vESPPrintDiscountFiscalItem(int date, int counter, int docType, int item, int percentage,
                                         long long amount) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintDiscountFiscalItem", date, counter, docType, item, percentage, amount);
}
void DOCGEN::vESPPrintIncreaseFiscalItem(int date, int counter, int docType, int item, int percentage,
                                         long long amount) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintIncreaseFiscalItem", date, counter, docType, item, percentage, amount);
}
// Voids take no percentage, so the line ends with item and amount.
void DOCGEN::vESPPrintVoidDiscountFiscalItem(int date, int counter, int docType, int item, long long amount) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintVoidDiscountFiscalItem", date, counter, docType, item, amount);
}
void DOCGEN::vESPPrintVoidIncreaseFiscalItem(int date, int counter, int docType, int item, long long amount) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintVoidIncreaseFiscalItem", date, counter, docType, item, amount);
}
// The XML discount puts key before date.
void DOCGEN::vXMLPrintDiscountFiscalItem(int key, int date, int counter, int docType, int item, int percentage,
                                         long long amount) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintDiscountFiscalItem", key, date, counter, docType, item, percentage, amount);
}
void DOCGEN::vXMLPrintIncreaseFiscalItem(int key, int date, int counter, int docType, int item, int percentage,
                                         long long amount) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintIncreaseFiscalItem", key, date, counter, docType, item, percentage, amount);
}
// The XML void discount also puts key first.
void DOCGEN::vXMLPrintVoidDiscountFiscalItem(int key, int date, int counter, int docType, int item,
                                             long long amount) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintVoidDiscountFiscalItem", key, date, counter, docType, item, amount);
}
void DOCGEN::vXMLPrintVoidIncreaseFiscalItem(int key, int date, int counter, int docType, int item,
                                             long long amount) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintVoidIncreaseFiscalItem", key, date, counter, docType, item, amount);
}

// Records only the three ints.
void DOCGEN::vESPPrintVoidTicket(int date, int counter, int docType) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintVoidTicket", date, counter, docType);
}
// The XML form adds key before date.
void DOCGEN::vXMLPrintVoidTicket(int key, int date, int counter, int docType) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintVoidTicket", key, date, counter, docType);
}

// Header, counters and footer are rendered at record time. Header and counters follow bThird(),
// while the footer has one layout.
void DOCGEN::vESPPrintAdditional(int date, int counter, int docType, const void* header, const void* counters,
                                 int documentDate, int time, bool summerTime, const void* footer) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintAdditional", date, counter, docType, showHeader(header, bThird()),
           showCounters(counters, bThird()), documentDate, time, summerTime, showFooter(footer));
}
// Records the same values as vESPPrintAdditional under the XML name.
void DOCGEN::vXMLPrintAdditional(int date, int counter, int docType, const void* header, const void* counters,
                                 int documentDate, int time, bool summerTime, const void* footer) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintAdditional", date, counter, docType, showHeader(header, bThird()),
           showCounters(counters, bThird()), documentDate, time, summerTime, showFooter(footer));
}

// fiscal prints as true or false before the amount.
void DOCGEN::vESPPrintTotal(int date, int counter, int docType, bool fiscal, long long amount) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintTotal", date, counter, docType, fiscal, amount);
}
void DOCGEN::vESPPrintSubTotal(int date, int counter, int docType, bool fiscal, long long amount) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintSubTotal", date, counter, docType, fiscal, amount);
}
void DOCGEN::vESPPrintChange(int date, int counter, int docType, bool fiscal, long long amount) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintChange", date, counter, docType, fiscal, amount);
}
void DOCGEN::vESPPrintSum(int date, int counter, int docType, bool fiscal, long long amount) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintSum", date, counter, docType, fiscal, amount);
}
// The XML total puts key first.
void DOCGEN::vXMLPrintTotal(int key, int date, int counter, int docType, bool fiscal, long long amount) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintTotal", key, date, counter, docType, fiscal, amount);
}
void DOCGEN::vXMLPrintSubTotal(int key, int date, int counter, int docType, bool fiscal, long long amount) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintSubTotal", key, date, counter, docType, fiscal, amount);
}
void DOCGEN::vXMLPrintChange(int key, int date, int counter, int docType, bool fiscal, long long amount) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintChange", key, date, counter, docType, fiscal, amount);
}
// Unlike vXMLPrintTotal, SubTotal and Change, this XML method takes no key, so its line starts
// with the date.
void DOCGEN::vXMLPrintSum(int date, int counter, int docType, bool fiscal, long long amount) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintSum", date, counter, docType, fiscal, amount);
}

// The name and both texts print quoted, or as null.
void DOCGEN::vESPPrintPayment(int date, int counter, int docType, bool fiscal, const char* name, const char* text1,
                              const char* text2, long long amount) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintPayment", date, counter, docType, fiscal, name, text1, text2, amount);
}
void DOCGEN::vXMLPrintPayment(int key, int date, int counter, int docType, bool fiscal, const char* name,
                              const char* text1, const char* text2, long long amount) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintPayment", key, date, counter, docType, fiscal, name, text1, text2, amount);
}

// All eight text lines are recorded, a null one as null, so an expected line always lists eleven
// values.
void DOCGEN::vESPPrintPromotionalLines(int date, int counter, int docType, const char* text1, const char* text2,
                                       const char* text3, const char* text4, const char* text5, const char* text6,
                                       const char* text7, const char* text8) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintPromotionalLines", date, counter, docType, text1, text2, text3, text4, text5, text6, text7,
           text8);
}
void DOCGEN::vXMLPrintPromotionalLines(int key, int date, int counter, int docType, const char* text1,
                                       const char* text2, const char* text3, const char* text4, const char* text5,
                                       const char* text6, const char* text7, const char* text8) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintPromotionalLines", key, date, counter, docType, text1, text2, text3, text4, text5, text6, text7,
           text8);
}
// The two texts follow the three ints.
void DOCGEN::vESPPrintApplicationLines(int date, int counter, int docType, const char* text1, const char* text2) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintApplicationLines", date, counter, docType, text1, text2);
}
void DOCGEN::vXMLPrintApplicationLines(int date, int counter, int docType, const char* text1, const char* text2) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintApplicationLines", date, counter, docType, text1, text2);
}

// The icms flag follows fiscal, and both print as true or false.
void DOCGEN::vESPPrintDiscountSubtotal(int date, int counter, int docType, bool fiscal, bool icms, int percentage,
                                       long long amount) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintDiscountSubtotal", date, counter, docType, fiscal, icms, percentage, amount);
}
void DOCGEN::vXMLPrintDiscountSubtotal(int key, int date, int counter, int docType, bool fiscal, bool icms,
                                       int percentage, long long amount) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintDiscountSubtotal", key, date, counter, docType, fiscal, icms, percentage, amount);
}
// Increases take no icms flag, so this line has one value fewer than the discount line.
void DOCGEN::vESPPrintIncreaseSubtotal(int date, int counter, int docType, bool fiscal, int percentage,
                                       long long amount) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintIncreaseSubtotal", date, counter, docType, fiscal, percentage, amount);
}
void DOCGEN::vXMLPrintIncreaseSubtotal(int key, int date, int counter, int docType, bool fiscal, int percentage,
                                       long long amount) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintIncreaseSubtotal", key, date, counter, docType, fiscal, percentage, amount);
}
// Only the fiscal flag and the amount follow the three ints.
void DOCGEN::vESPPrintVoidDiscountSubtotal(int date, int counter, int docType, bool fiscal, long long amount) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintVoidDiscountSubtotal", date, counter, docType, fiscal, amount);
}
void DOCGEN::vXMLPrintVoidDiscountSubtotal(int key, int date, int counter, int docType, bool fiscal,
                                           long long amount) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintVoidDiscountSubtotal", key, date, counter, docType, fiscal, amount);
}
void DOCGEN::vESPPrintVoidIncreaseSubtotal(int date, int counter, int docType, bool fiscal, long long amount) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintVoidIncreaseSubtotal", date, counter, docType, fiscal, amount);
}
void DOCGEN::vXMLPrintVoidIncreaseSubtotal(int key, int date, int counter, int docType, bool fiscal,
                                           long long amount) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintVoidIncreaseSubtotal", key, date, counter, docType, fiscal, amount);
}

// ---- Reports and day events ----

void DOCGEN::vESPPrintLX(int date, int counter, int docType, const void* report) {
    // The report is rendered with bThird() choosing between STREPORTXZ_III and STREPORTXZ, so
    // while recording the pointer must point at the matching layout.
    vRecord(printOnlyAfterOpenDay, "vESPPrintLX", date, counter, docType, showReport(report, bThird()));
}
void DOCGEN::vESPPrintRZ(int date, int counter, int docType, const void* report) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintRZ", date, counter, docType, showReport(report, bThird()));
}
void DOCGEN::vXMLPrintLX(int date, int counter, int docType, const void* report) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintLX", date, counter, docType, showReport(report, bThird()));
}
void DOCGEN::vXMLPrintRZ(int date, int counter, int docType, const void* report) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintRZ", date, counter, docType, showReport(report, bThird()));
}

// The counters are recorded as ints in the order coo, gnf, grg, cdc, crz, followed by three quoted
// texts.
void DOCGEN::vCTPSaveRegisterE16(int date, int counter, const char* serial, char mfAdditional, const char* model,
                                 int coo, int gnf, int grg, int cdc, int crz, const char* denomination,
                                 const char* documentDate, const char* time) {
    vRecord(printOnlyAfterOpenDay, "vCTPSaveRegisterE16", date, counter, serial, mfAdditional, model, coo, gnf, grg,
            cdc, crz, denomination, documentDate, time);
}
// crz, name and value are texts here and print quoted.
void DOCGEN::vCTPSaveRegisterE17(int date, int counter, const char* serial, char mfAdditional, const char* model,
                                 const char* crz, const char* name, const char* value) {
    vRecord(printOnlyAfterOpenDay, "vCTPSaveRegisterE17", date, counter, serial, mfAdditional, model, crz, name, value);
}
// Same arguments as E17; only the recorded name differs.
void DOCGEN::vCTPSaveRegisterE18(int date, int counter, const char* serial, char mfAdditional, const char* model,
                                 const char* crz, const char* name, const char* value) {
    vRecord(printOnlyAfterOpenDay, "vCTPSaveRegisterE18", date, counter, serial, mfAdditional, model, crz, name, value);
}
// Records the work date as quoted text after the counter texts.
void DOCGEN::vCTPSetRegisterE12_WorkDate(int date, int counter, const char* crz, const char* workDate) {
    vRecord(printOnlyAfterOpenDay, "vCTPSetRegisterE12_WorkDate", date, counter, crz, workDate);
}
void DOCGEN::vPAFSetRegisterR02_WorkDate(int date, int counter, const char* crz, const char* workDate) {
    vRecord(printOnlyAfterOpenDay, "vPAFSetRegisterR02_WorkDate", date, counter, crz, workDate);
}
// Unlike E16, R06 takes no crz, so its line has one value fewer.
void DOCGEN::vPAFSaveRegisterR06(int date, int counter, const char* serial, char mfAdditional, const char* model,
                                 int coo, int gnf, int grg, int cdc, const char* denomination,
                                 const char* documentDate, const char* time) {
    vRecord(printOnlyAfterOpenDay, "vPAFSaveRegisterR06", date, counter, serial, mfAdditional, model, coo, gnf, grg,
            cdc, denomination, documentDate, time);
}

// ---- Non-fiscal receipts, manager reports, slips and voids ----

void DOCGEN::vCTPAddRegisterE19(int date, int counter, const char* serial, char mfAdditional, const char* model,
                                int gnf, int coo, const char* documentDate, long long subtotal, long long discount,
                                char discountType, long long increase, char increaseType, long long netTotal,
                                char cancelled, long long cancelledIncrease, char order, const char* name,
                                const char* buyerDocument) {
    // Here gnf comes before coo, in signature order, and the chars print quoted.
    vRecord(printOnlyAfterOpenDay, "vCTPAddRegisterE19", date, counter, serial, mfAdditional, model, gnf, coo,
            documentDate, subtotal, discount, discountType, increase, increaseType, netTotal, cancelled,
            cancelledIncrease, order, name, buyerDocument);
}
// Records a bare line with no arguments.
void DOCGEN::vCTPSetRegisterE19Void() { vRecord(printOnlyAfterOpenDay, "vCTPSetRegisterE19Void"); }
// coo, gnf and item arrive as text here and print quoted, unlike the int counters of E19.
void DOCGEN::vCTPAddRegisterE20(int date, int counter, const char* serial, char mfAdditional, const char* model,
                                const char* coo, const char* gnf, const char* item, const char* denomination,
                                long long value, long long discount, long long increase, long long netTotal,
                                char cancelled, long long cancelledIncrease) {
    vRecord(printOnlyAfterOpenDay, "vCTPAddRegisterE20", date, counter, serial, mfAdditional, model, coo, gnf, item,
            denomination, value, discount, increase, netTotal, cancelled, cancelledIncrease);
}
void DOCGEN::vCTPSetRegisterE20Increase(int date, int counter, long long amount, int item) {
    vRecord(printOnlyAfterOpenDay, "vCTPSetRegisterE20Increase", date, counter, amount, item);
}
void DOCGEN::vCTPSetRegisterE20Discount(int date, int counter, long long amount, int item) {
    vRecord(printOnlyAfterOpenDay, "vCTPSetRegisterE20Discount", date, counter, amount, item);
}
// Only the item number is recorded.
void DOCGEN::vCTPSetRegisterE20Void(int item) { vRecord(printOnlyAfterOpenDay, "vCTPSetRegisterE20Void", item); }
// kind prints as a quoted char and method as quoted text, followed by the amount with LL.
void DOCGEN::vCTPSetRegisterE21Void(char kind, const char* method, long long amount) {
    vRecord(printOnlyAfterOpenDay, "vCTPSetRegisterE21Void", kind, method, amount);
}
void DOCGEN::vPAFSetRegisterR07Void(char kind, const char* method, long long amount) {
    vRecord(printOnlyAfterOpenDay, "vPAFSetRegisterR07Void", kind, method, amount);
}
// The totalizer prints quoted and con as a plain int.
void DOCGEN::vESPPrintNonFiscalItem(int date, int counter, int docType, int item, const char* totalizer, int con,
                                    long long amount) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintNonFiscalItem", date, counter, docType, item, totalizer, con, amount);
}
void DOCGEN::vXMLPrintNonFiscalItem(int date, int counter, int docType, int item, const char* totalizer, int con,
                                    long long amount) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintNonFiscalItem", date, counter, docType, item, totalizer, con, amount);
}
void DOCGEN::vESPPrintVoidNonFiscalItem(int date, int counter, int docType, int item, const char* totalizer,
                                        long long amount) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintVoidNonFiscalItem", date, counter, docType, item, totalizer, amount);
}
void DOCGEN::vXMLPrintVoidNonFiscalItem(int date, int counter, int docType, int item, const char* totalizer,
                                        long long amount) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintVoidNonFiscalItem", date, counter, docType, item, totalizer, amount);
}
void DOCGEN::vESPPrintDiscountNonFiscalItem(int date, int counter, int docType, int item, int percentage,
                                            long long amount) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintDiscountNonFiscalItem", date, counter, docType, item, percentage, amount);
}
void DOCGEN::vXMLPrintDiscountNonFiscalItem(int date, int counter, int docType, int item, int percentage,
                                            long long amount) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintDiscountNonFiscalItem", date, counter, docType, item, percentage, amount);
}
void DOCGEN::vESPPrintIncreaseNonFiscalItem(int date, int counter, int docType, int item, int percentage,
                                            long long amount) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintIncreaseNonFiscalItem", date, counter, docType, item, percentage, amount);
}
void DOCGEN::vXMLPrintIncreaseNonFiscalItem(int date, int counter, int docType, int item, int percentage,
                                            long long amount) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintIncreaseNonFiscalItem", date, counter, docType, item, percentage, amount);
}
void DOCGEN::vESPPrintVoidDiscountNonFiscalItem(int date, int counter, int docType, int item, long long amount) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintVoidDiscountNonFiscalItem", date, counter, docType, item, amount);
}
void DOCGEN::vXMLPrintVoidDiscountNonFiscalItem(int date, int counter, int docType, int item, long long amount) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintVoidDiscountNonFiscalItem", date, counter, docType, item, amount);
}
void DOCGEN::vESPPrintVoidIncreaseNonFiscalItem(int date, int counter, int docType, int item, long long amount) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintVoidIncreaseNonFiscalItem", date, counter, docType, item, amount);
}
void DOCGEN::vXMLPrintVoidIncreaseNonFiscalItem(int date, int counter, int docType, int item, long long amount) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintVoidIncreaseNonFiscalItem", date, counter, docType, item, amount);
}
// This overload and the one below record the same name and differ only in how many values they
// list, three here and eight below. callsNamed therefore cannot separate them by prefix.
void DOCGEN::vESPPrintVoidNonFiscalTicket(int date, int counter, int docType) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintVoidNonFiscalTicket", date, counter, docType);
}
// The ccd count prints as a plain int after the two amounts.
void DOCGEN::vESPPrintVoidNonFiscalTicket(int date, int counter, int docType, int coo, int gnf, long long total,
                                          long long discount, int cancelledCCD) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintVoidNonFiscalTicket", date, counter, docType, coo, gnf, total, discount,
            cancelledCCD);
}
// The three-value XML overload, recorded under the same name as the eight-value one below.
void DOCGEN::vXMLPrintVoidNonFiscalTicket(int date, int counter, int docType) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintVoidNonFiscalTicket", date, counter, docType);
}
void DOCGEN::vXMLPrintVoidNonFiscalTicket(int date, int counter, int docType, int coo, int gnf, long long total,
                                          long long discount, int cancelledCCD) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintVoidNonFiscalTicket", date, counter, docType, coo, gnf, total, discount,
            cancelledCCD);
}
// ccf takes the place that gnf holds in the non-fiscal void.
void DOCGEN::vESPPrintVoidFiscalTicket(int date, int counter, int docType, int coo, int ccf, long long total,
                                       long long discount, int cancelledCCD) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintVoidFiscalTicket", date, counter, docType, coo, ccf, total, discount,
            cancelledCCD);
}
void DOCGEN::vXMLPrintVoidFiscalTicket(int date, int counter, int docType, int coo, int ccf, long long total,
                                       long long discount, int cancelledCCD) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintVoidFiscalTicket", date, counter, docType, coo, ccf, total, discount,
            cancelledCCD);
}
// Both means print quoted, each followed by its amount with LL.
void DOCGEN::vESPPrintPaymentVoid(int date, int counter, int docType, int coo, const char* reversedMeans,
                                  long long reversedAmount, const char* effectiveMeans, long long effectiveAmount) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintPaymentVoid", date, counter, docType, coo, reversedMeans, reversedAmount,
            effectiveMeans, effectiveAmount);
}
void DOCGEN::vXMLPrintPaymentVoid(int date, int counter, int docType, int coo, const char* reversedMeans,
                                  long long reversedAmount, const char* effectiveMeans, long long effectiveAmount) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintPaymentVoid", date, counter, docType, coo, reversedMeans, reversedAmount,
            effectiveMeans, effectiveAmount);
}
// reversal and reprint print as true or false, and instalments comes last as an int.
void DOCGEN::vESPPrintCCD(int date, int counter, int docType, bool reversal, bool reprint, int copy, int coo,
                          long long purchase, long long payment, int instalments) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintCCD", date, counter, docType, reversal, reprint, copy, coo, purchase,
            payment, instalments);
}
void DOCGEN::vXMLPrintCCD(int date, int counter, int docType, bool reversal, bool reprint, int copy, int coo,
                          long long purchase, long long payment, int instalments) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintCCD", date, counter, docType, reversal, reprint, copy, coo, purchase,
            payment, instalments);
}
// centred prints as true or false after the quoted text.
void DOCGEN::vESPPrintText(int date, int counter, int docType, const char* text, bool centred) {
    vRecord(printOnlyAfterOpenDay, "vESPPrintText", date, counter, docType, text, centred);
}
void DOCGEN::vXMLPrintText(int date, int counter, int docType, const char* text, bool centred) {
    vRecord(printOnlyAfterOpenDay, "vXMLPrintText", date, counter, docType, text, centred);
}
// The date is recorded both as an int and as quoted text, followed by crz.
void DOCGEN::vCTPSetRegisterE01Range(int date, const char* dateText, int crz) {
    vRecord(printOnlyAfterOpenDay, "vCTPSetRegisterE01Range", date, dateText, crz);
}

// Always returns 0, whatever the four texts are.
int DOCGEN::iSINSetECFid(const char* serial, const char* number, const char* cnpj, const char* ie) {
    vRecord(printOnlyAfterOpenDay, "iSINSetECFid", serial, number, cnpj, ie);
    return 0;
}
// The SIN save methods record bare lines.
void DOCGEN::vSINSave10() { vRecord(printOnlyAfterOpenDay, "vSINSave10"); }
void DOCGEN::vSINSave11() { vRecord(printOnlyAfterOpenDay, "vSINSave11"); }
// grossSales and grandTotal carry LL, and the COO bounds are plain ints.
void DOCGEN::vSINSave60M(int date, int cooFirst, int cooLast, int counter, int cro, long long grossSales,
                         long long grandTotal) {
    vRecord(printOnlyAfterOpenDay, "vSINSave60M", date, cooFirst, cooLast, counter, cro, grossSales, grandTotal);
}
// rate prints quoted and value carries LL.
void DOCGEN::vSINSave60A(int date, int counter, const char* rate, long long value) {
    vRecord(printOnlyAfterOpenDay, "vSINSave60A", date, counter, rate, value);
}
// Records a bare line with no arguments.
void DOCGEN::vSINSave60D() { vRecord(printOnlyAfterOpenDay, "vSINSave60D"); }
void DOCGEN::vSINSave60I() { vRecord(printOnlyAfterOpenDay, "vSINSave60I"); }
// The clear method also records a bare line and changes no recorded lines.
void DOCGEN::vSINClear60DI() { vRecord(printOnlyAfterOpenDay, "vSINClear60DI"); }
