// The command selector: runs the stored command in the group of its type,
// with the journal-dump work-around.
#include "link/selector.h"

#include "link/PrinterCommands.h"

namespace {

constexpr int NO_GROUP_RESULT = 1;

// The two steps of the journal dump that the work-around sends: the restart
// of the dump (option 3, empty position), then the read of position "0"
// (option 1).
struct DumpStep {
    int iOption;
    const char* pszPosition;
};
constexpr DumpStep DUMP_FOLLOW_UPS[] = {{3, ""}, {1, "0"}};

}  // namespace

CFunctionSelector::CFunctionSelector()
    : iCommandType(0), iCommandDescription(0), pInputData(nullptr), pOutputData(nullptr),
      pbLMFFirmwareBug(nullptr), stDumpInput(), stDumpReply() {}

int CFunctionSelector::iAddCommandType(int type) {
    iCommandType = type;
    return 0;
}

int CFunctionSelector::iAddCommandDescription(int description) {
    iCommandDescription = description;
    return 0;
}

int CFunctionSelector::iAddInputData(void* input) {
    pInputData = input;
    return 0;
}

int CFunctionSelector::iAddOutputData(void* reply) {
    pOutputData = reply;
    return 0;
}

void CFunctionSelector::vSetLMFFirmwareBug(bool* flag) { pbLMFFirmwareBug = flag; }

int CFunctionSelector::iRun_Group(int type, int description, void* input, void* reply) {
    switch (type) {
        case TYPE_FISCAL_DOCUMENTS:
            return clsFiscalDocuments.iSelect_Function(description, input, reply);
        case TYPE_NONFISCAL_DOCUMENTS:
        case TYPE_NONFISCAL_DOCUMENTS_TOO:
            return clsNonFiscalDocuments.iSelect_Function(description, input, reply);
        case TYPE_FISCAL_REPORTS:
            return clsFiscalReports.iSelect_Function(description, input, reply);
        case TYPE_PRINTER_INFORMATION:
            return clsPrinterInformation.iSelect_Function(description, input, reply);
        case TYPE_SLIP_STATION:
            return clsSlip.iSelect_Function(description, input, reply);
        case TYPE_CUSTOMER_DISPLAY:
            return clsDisplay.iSelect_Function(description, input, reply);
        case TYPE_PRINTER_SETUP:
            return clsPrinterSetup.iSelect_Function(description, input, reply);
        case TYPE_PRINTER_TEST:
            return clsPrinterTest.iSelect_Function(description, input, reply);
        case TYPE_PRINTER_FUNCTIONS:
            return clsPrinterFunctions.iSelect_Function(description, input, reply);
        default:
            return NO_GROUP_RESULT;
    }
}

bool CFunctionSelector::bWork_Around_Needed() const {
    const bool isDump =
        iCommandType == zavrocmd::DUMP_MFD.iType && iCommandDescription == zavrocmd::DUMP_MFD.iDescription;
    return pbLMFFirmwareBug != nullptr && *pbLMFFirmwareBug && !isDump;
}

// Some journal firmware needs the dump restarted after every other command.
// The steps run as the stored command, which they stay afterwards.
void CFunctionSelector::vSend_Journal_Dump_Follow_Ups() {
    iAddCommandType(zavrocmd::DUMP_MFD.iType);
    iAddCommandDescription(zavrocmd::DUMP_MFD.iDescription);
    iAddInputData(&stDumpInput);
    iAddOutputData(&stDumpReply);
    for (const DumpStep& step : DUMP_FOLLOW_UPS) {
        stDumpInput.iOption = step.iOption;
        stDumpInput.pszText[0] = step.pszPosition;
        iRun_Group(iCommandType, iCommandDescription, pInputData, pOutputData);
    }
}

int CFunctionSelector::iStartProcess() {
    const int result = iRun_Group(iCommandType, iCommandDescription, pInputData, pOutputData);
    if (bWork_Around_Needed()) vSend_Journal_Dump_Follow_Ups();
    return result;
}
