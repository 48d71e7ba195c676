// The output fan-out: its configuration, admission rules, the job's start
// and end, and the Sintegra family.
#include "writers/DOCGEN.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "link/utils.h"
#include "writers/DOCCTP.h"
#include "writers/DOCPAF.h"

namespace {

// A day number passed to vDwordToCotepeDate is shifted by this many days before vCivilFromDays
// converts it.
constexpr int64_t DAYS_1970_TO_2000 = 10957;
constexpr int64_t YEAR_DIGITS = 10000;
constexpr int ALL_DOCUMENTS = 0xFFFF;
constexpr int NO_XML_WORD = 0xFFFF;
constexpr int ALL_XML_WORD = 0x8000;
constexpr int XML_SHIFT = 8;
constexpr int LOW_BYTE = 0xFF;
// Sintegra bits(any): any record of the mask.
constexpr int ANY_SINTEGRA_RECORD = 0xFFFF;
// Characters of the CNPJ and IE handed to the Sintegra writer.
constexpr size_t REGISTRATION_CHARACTERS = 14;

// The YYYYMMDD number of a day number.
int iCotepeDateNumber(int day) {
    char text[9];
    // The text is 8 digits plus a terminator, so atoi returns the YYYYMMDD value as a number.
    DOCGEN::vDwordToCotepeDate(day, text);
    return std::atoi(text);
}

// The ASCII letters and digits of a text, at most 14, into 15 bytes.
void vKeepLettersAndDigits(const char* text, char (&out)[REGISTRATION_CHARACTERS + 1]) {
    std::memset(out, 0, sizeof out);
    size_t kept = 0;
    // A null text gives an empty result. Only letters and digits are kept, up to 14, and the rest
    // of the buffer stays zero, so it is always terminated; for example, "AB-12.3" becomes
    // "AB123".
    for (const char* at = text; at != nullptr && *at != '\0' && kept < REGISTRATION_CHARACTERS; ++at) {
        const auto ch = static_cast<unsigned char>(*at);
        if (bIsAsciiLetter(ch) || bIsAsciiDigit(ch)) out[kept++] = *at;
    }
}

}  // namespace

DOCGEN::DOCGEN(int generation)
    : cotepe(new (std::nothrow) DOCCTP(generation == THIRD_GENERATION ? THIRD_GENERATION_SLOTS : BASE_SLOTS)),
      paf(new (std::nothrow) DOCPAF(generation == THIRD_GENERATION ? THIRD_GENERATION_SLOTS : BASE_SLOTS)),
      printerModel(generation) {}

DOCGEN::~DOCGEN() = default;

// ---- Configuration ----

int DOCGEN::iSetRange(int first, int last, int type) {
    rangeFirst = first;
    rangeLast = last;
    rangeType = type;
    const bool dates = type == RANGE_DATE;
    // The raw range is kept for the admission checks, while for date ranges the writers receive
    // each bound as a YYYYMMDD number.
    const int writerFirst = dates ? iCotepeDateNumber(first) : first;
    const int writerLast = dates ? iCotepeDateNumber(last) : last;
    if (cotepe) cotepe->vInitializeInterface(writerFirst, writerLast, type);
    if (paf) paf->vInitializeInterface(writerFirst, writerLast, type);
    return 0;
}

int DOCGEN::iGetRange(int* first, int* last, int* type) const {
    if (first != nullptr) *first = rangeFirst;
    if (last != nullptr) *last = rangeLast;
    if (type != nullptr) *type = rangeType;
    return 0;
}

int DOCGEN::iSetCotepeGenerator(int mode) {
    cotepeMode = mode;
    return 0;
}

int DOCGEN::iSetPAFGenerator(int on) {
    pafSwitch = on;
    return 0;
}

// Clears bits 8 to 15 and keeps the rest; for example, 0x0312 gives 0x0012, and 0xFFFF gives
// 0x00FF.
int DOCGEN::iMirrorMaskOf(int word) { return word & ~(LOW_BYTE << XML_SHIFT); }

int DOCGEN::iSetDocumentGenerator(int word) {
    mirrorMask = iMirrorMaskOf(word);
    return 0;
}

// 0xFFFF turns XML off, and 0x8000 selects all documents. Any other word keeps bits 8 and up,
// shifted down, so 0x0312 gives 0x03.
int DOCGEN::iXMLMaskOf(int word) {
    if (word == NO_XML_WORD) return 0;
    if (word == ALL_XML_WORD) return ALL_DOCUMENTS;
    return (word & ~LOW_BYTE) >> XML_SHIFT;
}

int DOCGEN::iSetXMLGenerator(int word) {
    xmlMask = iXMLMaskOf(word);
    return 0;
}

int DOCGEN::iSetSintegraGenerator(int mask) {
    sintegraMask = mask;
    return 0;
}

void DOCGEN::vDwordToCotepeDate(int day, char* out) {
    int64_t year = 0;
    int month = 0;
    int dayOfMonth = 0;
    vCivilFromDays(DAYS_1970_TO_2000 + day, &year, &month, &dayOfMonth);
    // Days far outside the range keep the last four digits of their year,
    // so that the text is always 8 digits.
    const int64_t lastDigits = (year % YEAR_DIGITS + YEAR_DIGITS) % YEAR_DIGITS;
    std::snprintf(out, 9, "%04d%02d%02d", static_cast<int>(lastDigits), month, dayOfMonth);
}

// ---- Admission rules ----

int DOCGEN::iCTPCheckRange(int date, int) const {
    // printOnlyAfterOpenDay blocks every output except Sintegra. For the COTEPE output, a CRZ or
    // COO range admits every entry, and only date ranges are checked.
    if (cotepeMode == COTEPE_NONE || printOnlyAfterOpenDay) return 0;
    switch (rangeType) {
        case RANGE_DATE: return bInRange(date);
        case RANGE_CRZ:
        case RANGE_COO: return 1;
        default: return 0;
    }
}

int DOCGEN::iPAFCheckRange(int date, int counter) const {
    if (printOnlyAfterOpenDay || pafSwitch == 0) return 0;
    switch (rangeType) {
        case RANGE_DATE: return bInRange(date);
        // For the PAF output, CRZ ranges are checked against the counter, while a COO range admits
        // nothing.
        case RANGE_CRZ: return bInRange(counter);
        default: return 0;
    }
}

int DOCGEN::iDocumentCheckRange(int date, int counter, int docType, int mask) const {
    // The mirror and XML outputs use this rule: the document type must share a bit with the
    // output's mask, and the counter is checked for both CRZ and COO ranges.
    if ((docType & mask) == 0 || printOnlyAfterOpenDay) return 0;
    switch (rangeType) {
        case RANGE_DATE: return bInRange(date);
        case RANGE_CRZ:
        case RANGE_COO: return bInRange(counter);
        default: return 0;
    }
}

int DOCGEN::iESPCheckRange(int date, int counter, int docType) const {
    return iDocumentCheckRange(date, counter, docType, mirrorMask);
}

int DOCGEN::iXMLCheckRange(int date, int counter, int docType) const {
    return iDocumentCheckRange(date, counter, docType, xmlMask);
}

// Sintegra checks neither printOnlyAfterOpenDay nor a document mask here. A COO range admits
// nothing.
int DOCGEN::iSINCheckRange(int date, int counter) const {
    switch (rangeType) {
        case RANGE_DATE: return bInRange(date);
        case RANGE_CRZ: return bInRange(counter);
        default: return 0;
    }
}

int DOCGEN::iSINCheckDoc(int bits) const { return (bits & sintegraMask) != 0; }

bool DOCGEN::bSourceAdmitted(const char* source) const {
    // In whole mode every source is admitted, including null. Other modes need an exact match, and
    // the Z source is three characters with a trailing space.
    if (cotepeMode == COTEPE_WHOLE) return true;
    if (source == nullptr) return false;
    return (cotepeMode == COTEPE_MF && std::strcmp(source, "MF") == 0) ||
           (cotepeMode == COTEPE_MFD && std::strcmp(source, "MFD") == 0) ||
           (cotepeMode == COTEPE_Z && std::strcmp(source, "RZ ") == 0);
}

char DOCGEN::chPlaceholderLetter() const {
    switch (cotepeMode) {
        case COTEPE_MF: return 'F';
        case COTEPE_MFD: return 'M';
        case COTEPE_WHOLE: return 'T';
        case COTEPE_Z: return 'Z';
        default: return '\0';
    }
}

// ---- The job ----

bool DOCGEN::bOutputOn(GenerationFiles::Output output) const {
    switch (output) {
        case GenerationFiles::COTEPE: return cotepeMode != 0;
        case GenerationFiles::PAF_ECF: return pafSwitch != 0;
        case GenerationFiles::MIRROR: return mirrorMask != 0;
        case GenerationFiles::XML: return xmlMask != 0;
        case GenerationFiles::SINTEGRA: return sintegraMask != 0;
        default: return false;
    }
}

int DOCGEN::iStartGeneration(const char* base, const char* tempFolder) {
    corrupt = false;
    entryLeftOut = false;
    outputsFailed = false;
    failure = WRITER_NO_FAILURE;
    bool wanted[GenerationFiles::OUTPUTS] = {};
    for (int o = 0; o < GenerationFiles::OUTPUTS; ++o) {
        outputStarted[o] = false;
        wanted[o] = bOutputOn(static_cast<GenerationFiles::Output>(o));
    }
    // Names that do not fit fail the job before anything is created.
    outputsFailed = !files.bName(base, wanted);
    // Starting stops at the first output that fails, so the later outputs are never started.
    for (int o = 0; o < GenerationFiles::OUTPUTS && !outputsFailed; ++o)
        if (wanted[o]) vStartOutput(static_cast<GenerationFiles::Output>(o), tempFolder);
    return 0;
}

// An output that cannot be opened fails the job; the outputs already
// started go on to their end, where the failed job removes them.
void DOCGEN::vStartOutput(GenerationFiles::Output output, const char* tempFolder) {
    const bool writerMade =
        (output != GenerationFiles::COTEPE || cotepe) && (output != GenerationFiles::PAF_ECF || paf);
    if (!writerMade || !files.bReserve(output)) {
        outputsFailed = true;
        return;
    }
    // The output is marked started only once its file is reserved, so iEndGeneration ends and
    // checks only the outputs that really opened.
    outputStarted[output] = true;
    const char* name = files.pszTemporary(output);
    switch (output) {
        case GenerationFiles::COTEPE: cotepe->vSetFile(name, tempFolder); break;
        case GenerationFiles::PAF_ECF: paf->vSetFile(name, tempFolder); break;
        case GenerationFiles::MIRROR: mirror.iCreateNewFile(name); break;
        case GenerationFiles::XML: xml.iCreateNewFile(name); break;
        // The Sintegra writer is told at start whether records 10, 11 and 90 are selected.
        case GenerationFiles::SINTEGRA: sintegra.vStartSINTEGRA(name, iSINCheckDoc(SIN_10_11_90) != 0); break;
        default: break;
    }
}

int DOCGEN::iEndGeneration(const char*) {
    for (int o = 0; o < GenerationFiles::OUTPUTS; ++o)
        if (outputStarted[o]) vEndOutput(static_cast<GenerationFiles::Output>(o));
    // Writer failures must be folded into outputsFailed before outputStarted is cleared below,
    // because after that bStartedWriterFailed sees no started outputs and would report nothing.
    outputsFailed = outputsFailed || bStartedWriterFailed();
    // failure takes the first code set among the COTEPE, PAF and Sintegra writers, in that order.
    // The mirror and XML writers affect only bFailed.
    failure = iStartedWriterFailure();
    // The finisher runs on each started output's temporary file only while the job has not failed,
    // and the loop stops after the first refusal.
    for (int o = 0; o < GenerationFiles::OUTPUTS && !bFailed() && outputFinisher; ++o)
        if (outputStarted[o] && !outputFinisher(static_cast<GenerationFiles::Output>(o),
                                                files.pszTemporary(static_cast<GenerationFiles::Output>(o))))
            outputsFailed = true;
    for (bool& s : outputStarted) s = false;
    // A failed job discards every reserved file. Otherwise all files are placed, and a placement
    // failure still marks the job failed.
    if (bFailed())
        files.vDiscard();
    else if (!files.bPlaceAll())
        outputsFailed = true;
    return 0;
}

void DOCGEN::vEndOutput(GenerationFiles::Output output) {
    switch (output) {
        case GenerationFiles::COTEPE: return vEndCotepe();
        case GenerationFiles::PAF_ECF: return vEndPaf();
        case GenerationFiles::MIRROR: return mirror.vFlushBuffer();
        case GenerationFiles::XML: return xml.vFlushBuffer();
        case GenerationFiles::SINTEGRA: return vEndSintegra();
        default: return;
    }
}

void DOCGEN::vEndCotepe() {
    cotepe->vSaveRegisterE01();
    cotepe->vSaveRegisterE02();
    // In MFD mode the E12 and E13 registers are not written. The placeholder check runs only when
    // the mode maps to a letter.
    if (cotepeMode != COTEPE_MFD) {
        cotepe->vSaveAllRegisterE12();
        cotepe->vSaveAllRegisterE13();
    }
    const char letter = chPlaceholderLetter();
    if (letter != '\0') cotepe->vCheckRegisterExistence(letter);
    cotepe->vCloseFile();
}

void DOCGEN::vEndPaf() {
    paf->vSaveRegisterR01();
    paf->vSaveAllRegisterR02();
    paf->vSaveAllRegisterR03();
    paf->vCheckRegisterExistence('F');
    paf->vCloseFile();
    // The R06 and RZ check runs after the file is closed, following the R01, R02 and R03 registers
    // and the placeholder check.
    paf->vVerifyR06RZRegisterExist();
}

void DOCGEN::vEndSintegra() {
    // Each closing record is written only if its bit is in sintegraMask, and vEndSINTEGRA runs
    // last in every case.
    vSINSave60R();
    vSINSave75();
    vSINSave90();
    sintegra.vEndSINTEGRA();
}

bool DOCGEN::bStartedWriterFailed() const {
    return (outputStarted[GenerationFiles::COTEPE] && cotepe->bFailed()) ||
           (outputStarted[GenerationFiles::PAF_ECF] && paf->bFailed()) ||
           (outputStarted[GenerationFiles::MIRROR] && mirror.bFailed()) ||
           (outputStarted[GenerationFiles::XML] && xml.bFailed()) ||
           (outputStarted[GenerationFiles::SINTEGRA] && sintegra.bFailed());
}

int DOCGEN::iStartedWriterFailure() const {
    // The entries are in priority order for iEndGeneration's failure code, and a writer that never
    // started counts as having no failure.
    const int codes[] = {outputStarted[GenerationFiles::COTEPE] ? cotepe->iFailure() : WRITER_NO_FAILURE,
                         outputStarted[GenerationFiles::PAF_ECF] ? paf->iFailure() : WRITER_NO_FAILURE,
                         outputStarted[GenerationFiles::SINTEGRA] ? sintegra.iFailure() : WRITER_NO_FAILURE};
    for (int code : codes)
        if (code != WRITER_NO_FAILURE) return code;
    return WRITER_NO_FAILURE;
}

bool DOCGEN::bFailed() const { return outputsFailed || corrupt || entryLeftOut || bStartedWriterFailed(); }

// ---- Sintegra ----

void DOCGEN::vSINSaveSintegraData(const char* name, const char* street, const char* number, const char* complement,
                                  const char* district, const char* city, const char* uf, const char* cep,
                                  const char* fax, const char* phone, const char* contact, const char* firstDate,
                                  const char* lastDate) {
    sintegra.vSaveSintegraData(name, street, number, complement, district, city, uf, cep, fax, phone, contact,
                               firstDate, lastDate);
}

int DOCGEN::iSINSetECFid(const char* serial, const char* number, const char* cnpj, const char* ie) {
    char cleanCNPJ[REGISTRATION_CHARACTERS + 1];
    char cleanIE[REGISTRATION_CHARACTERS + 1];
    vKeepLettersAndDigits(cnpj, cleanCNPJ);
    vKeepLettersAndDigits(ie, cleanIE);
    return sintegra.iSetECFid(serial, number, cleanCNPJ, cleanIE);
}

int DOCGEN::iSINAddItem(int date, int coo, int counter, int item, const char* code, long long quantity,
                        const char* description, const char* unit, long long value, long long base,
                        const char* rate, long long tax) {
    // An item needs both an admitted date or counter and at least one Sintegra bit in the mask.
    // Otherwise it is dropped and 0 is returned.
    if (!iSINCheckRange(date, counter) || !iSINCheckDoc(ANY_SINTEGRA_RECORD)) return 0;
    return sintegra.iAddItem(date, coo, counter, item, code, quantity, description, unit, value, base, rate, tax);
}

void DOCGEN::vSINSave60M(int date, int cooFirst, int cooLast, int counter, int cro, long long grossSales,
                         long long grandTotal) {
    if (iSINCheckDoc(SIN_60M) && iSINCheckRange(date, counter))
        sintegra.vSave60M(date, cooFirst, cooLast, counter, cro, grossSales, grandTotal);
}

void DOCGEN::vSINSave60A(int date, int counter, const char* rate, long long value) {
    if (iSINCheckDoc(SIN_60A) && iSINCheckRange(date, counter)) sintegra.vSave60A(date, rate, value);
}

// Records 60D and 60I are gated only by their mask bit, with no range check.
void DOCGEN::vSINSave60D() {
    if (iSINCheckDoc(SIN_60D)) sintegra.vSave60D();
}

void DOCGEN::vSINSave60I() {
    if (iSINCheckDoc(SIN_60I)) sintegra.vSave60I();
}

void DOCGEN::vSINSave60R() {
    if (iSINCheckDoc(SIN_60R)) sintegra.vSave60R();
}

void DOCGEN::vSINSave75() {
    if (iSINCheckDoc(SIN_75)) sintegra.vSave75();
}

void DOCGEN::vSINSave10() {
    if (iSINCheckDoc(SIN_10_11_90)) sintegra.vSave10();
}

void DOCGEN::vSINSave11() {
    if (iSINCheckDoc(SIN_10_11_90)) sintegra.vSave11();
}

void DOCGEN::vSINSave90() {
    if (iSINCheckDoc(SIN_10_11_90)) sintegra.vSave90();
}

void DOCGEN::vSINClear60DI() {
    if (iSINCheckDoc(ANY_SINTEGRA_RECORD)) sintegra.vClear60DI();
}

// Clearing 60R and 75 does not depend on the mask, unlike clearing 60D and 60I.
void DOCGEN::vSINClear60R() { sintegra.vClear60R(); }

void DOCGEN::vSINClear75() { sintegra.vClear75(); }
