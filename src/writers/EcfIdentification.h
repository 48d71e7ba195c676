// The printer's identification as the register writers keep it: the
// identity that placeholders and open documents default to, and the
// identification block that opens the E01 and R01 lines (positions 1-112).
#pragma once

#include "writers/FixedWidthLine.h"
#include "writers/RegisterFileSet.h"

// Serial, model and MF-additional number of the printer, set by the job. A
// caller that names none (an empty text, number 0) leaves them as they are.
// The model and the number of the fiscal memory's serialization win over any
// other reader's, whichever comes first; the others fill in only what the
// fiscal memory leaves blank.
struct PrinterIdentity {
    char szSerial[21] = {};
    char szModel[21] = {};
    char chMFAdditional = 0;

    void vSet(const char* serial, char mfAdditional, const char* model);
    void vSetFromFiscalMemory(char mfAdditional, const char* model);
    // Makes the set's lines name this printer where their prefix does not,
    // and the fiscal memory's model and letter wherever it names them.
    void vNameIn(RegisterFileSet& files) const;

private:
    void vApplyFiscalMemory();

    char szMemoryModel[21] = {};
    char chMemoryAdditional = 0;
};

// The ECF identification of E01 and R01, completed by several calls.
struct EcfIdentification {
    char szSerial[21] = {};
    char szType[8] = {};
    char szBrand[21] = {};
    char szModel[21] = {};
    char szFirmwareVersion[11] = {};
    char szFirmwareDate[9] = {};
    char szFirmwareTime[7] = {};
    char szECFNumber[4] = {};
    char szCNPJ[15] = {};

    void vClear();
    // Each non-empty text replaces its field, except the firmware version,
    // date and time, which are taken only while their field is empty, and
    // the type, brand and model that the fiscal memory names.
    void vSet(const char* serial, const char* type, const char* brand, const char* model, const char* firmwareVersion,
              const char* firmwareDate, const char* firmwareTime, const char* ecfNumber, const char* cnpj);
    // The type, brand and model of the fiscal memory's serialization: each
    // one it names stands from now on, whatever other readers name.
    void vSetFromFiscalMemory(const char* type, const char* brand, const char* model);
    // Positions 1-112: code, serial, the character at 24, type, brand, model,
    // dotted firmware version, firmware date and time, ECF number and CNPJ.
    void vFormat(FixedWidthLine& line, const char* code, char letter) const;

private:
    void vApplyFiscalMemory();

    char szMemoryType[8] = {};
    char szMemoryBrand[21] = {};
    char szMemoryModel[21] = {};
};
