// The command selector: the interface object names each printer request by
// a command type (the group) and a command description (the command inside
// the group), hands over an input block and a reply block, and runs it here.
// Including this header brings every block type of every group.
#pragma once

#include "link/CommandBlocks.h"
#include "link/FiscalDocuments.h"
#include "link/FiscalReports.h"
#include "link/NonFiscalDocuments.h"
#include "link/PrinterFunctions.h"
#include "link/PrinterInformation.h"
#include "link/Display.h"
#include "link/Slip.h"
#include "link/PrinterSetup.h"
#include "link/PrinterTest.h"

class CFunctionSelector {
public:
    CFunctionSelector();

    // Each stores its value and returns 0.
    int iAddCommandType(int type);
    int iAddCommandDescription(int description);
    int iAddInputData(void* input);
    int iAddOutputData(void* reply);

    // Runs the stored command and returns its transport code, or 1 for a
    // type without a command group (nothing is sent). While the owner's
    // journal-dump flag is set, every command but the journal dump itself is
    // followed by two journal-dump commands, whose results are discarded.
    int iStartProcess();

    // Binds the owner's journal-dump work-around flag (not owned).
    void vSetLMFFirmwareBug(bool* flag);

private:
    int iRun_Group(int type, int description, void* input, void* reply);
    bool bWork_Around_Needed() const;
    void vSend_Journal_Dump_Follow_Ups();

    int iCommandType;
    int iCommandDescription;
    void* pInputData;
    void* pOutputData;
    CFiscalDocuments clsFiscalDocuments;
    CFiscalReports clsFiscalReports;
    CNonFiscalDocuments clsNonFiscalDocuments;
    CPrinterInformation clsPrinterInformation;
    CSlip clsSlip;
    CDisplay clsDisplay;
    CPrinterSetup clsPrinterSetup;
    CPrinterTest clsPrinterTest;
    CPrinterFunctions clsPrinterFunctions;
    bool* pbLMFFirmwareBug;
    // The work-around's own blocks: the option and the position text, and a
    // reply block of the journal dump's full size.
    STCOMMAND_INPUT stDumpInput;
    STREPLY_DUMP_MFD stDumpReply;
};
