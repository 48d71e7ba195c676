// The printer identity and the ECF identification block of E01 and R01.
#include "writers/EcfIdentification.h"

#include "writers/RegisterText.h"

using regtext::vFillIfEmpty;
using regtext::vKeepIfGiven;

// The job's values are stored first, and vApplyFiscalMemory then writes back whatever the fiscal
// memory named. So the memory's model and number win in either call order: after
// vSetFromFiscalMemory(0, "M1"), a vSet naming model "X" still leaves szModel "M1".
void PrinterIdentity::vSet(const char* serial, char mfAdditional, const char* model) {
    vKeepIfGiven(szSerial, serial);
    vKeepIfGiven(szModel, model);
    if (mfAdditional != 0) chMFAdditional = mfAdditional;
    vApplyFiscalMemory();
}

void PrinterIdentity::vSetFromFiscalMemory(char mfAdditional, const char* model) {
    vKeepIfGiven(szMemoryModel, model);
    if (mfAdditional != 0) chMemoryAdditional = mfAdditional;
    vApplyFiscalMemory();
}

void PrinterIdentity::vApplyFiscalMemory() {
    vKeepIfGiven(szModel, szMemoryModel);
    // Zero means the fiscal memory named no number, so the job's number stays.
    if (chMemoryAdditional != 0) chMFAdditional = chMemoryAdditional;
}

void PrinterIdentity::vNameIn(RegisterFileSet& files) const {
    files.vSetPrinter(szSerial, regtext::chMFAdditionalLetter(chMFAdditional), szModel);
    // A blank goes in place of the letter while the fiscal memory has named no number.
    files.vHoldPrinter(chMemoryAdditional != 0 ? regtext::chMFAdditionalLetter(chMemoryAdditional) : ' ',
                       szMemoryModel);
}

// Assigning a fresh value also empties the private fiscal-memory fields, so the next reader's
// type, brand and model are no longer overridden.
void EcfIdentification::vClear() { *this = EcfIdentification{}; }

void EcfIdentification::vSet(const char* serial, const char* type, const char* brand, const char* model,
                             const char* firmwareVersion, const char* firmwareDate, const char* firmwareTime,
                             const char* ecfNumber, const char* cnpj) {
    vKeepIfGiven(szSerial, serial);
    vKeepIfGiven(szType, type);
    vKeepIfGiven(szBrand, brand);
    vKeepIfGiven(szModel, model);
    vFillIfEmpty(szFirmwareVersion, firmwareVersion);
    vFillIfEmpty(szFirmwareDate, firmwareDate);
    vFillIfEmpty(szFirmwareTime, firmwareTime);
    vKeepIfGiven(szECFNumber, ecfNumber);
    vKeepIfGiven(szCNPJ, cnpj);
    // This runs last, so the fiscal memory's type, brand and model replace what this call has just
    // stored.
    vApplyFiscalMemory();
}

void EcfIdentification::vSetFromFiscalMemory(const char* type, const char* brand, const char* model) {
    vKeepIfGiven(szMemoryType, type);
    vKeepIfGiven(szMemoryBrand, brand);
    vKeepIfGiven(szMemoryModel, model);
    vApplyFiscalMemory();
}

void EcfIdentification::vApplyFiscalMemory() {
    vKeepIfGiven(szType, szMemoryType);
    vKeepIfGiven(szBrand, szMemoryBrand);
    vKeepIfGiven(szModel, szMemoryModel);
}

void EcfIdentification::vFormat(FixedWidthLine& line, const char* code, char letter) const {
    char version[11];
    regtext::vDottedVersion(szFirmwareVersion, version);
    // With a three-character code the widths add up to 112: the serial ends at 23, the letter is
    // at 24 and the CNPJ takes 99-112.
    line.vStart(code);
    line.vText(szSerial, 20);
    line.vChar(letter, ' ');
    line.vText(szType, 7);
    line.vText(szBrand, 20);
    line.vText(szModel, 20);
    line.vText(version, 10);
    line.vDate(szFirmwareDate, 8);
    line.vDate(szFirmwareTime, 6);
    line.vDigits(szECFNumber, 3);
    line.vDigits(szCNPJ, 14);
}
