// The table of the paper and command-line commands (type 13).
#include "link/PrinterFunctions.h"

#include "link/PrinterCommands.h"

namespace {

using namespace zavrocmd;

// An unknown description sends nothing and gives 1.
constexpr int UNKNOWN_FUNCTION = 1;

constexpr CommandRow PRINTER_FUNCTIONS_COMMANDS[] = {
    {{PAPER_FEED.iDescription}, "iPrinter_Functions_Feed_Paper", PAPER_FEED.pszCode, EXTENSION_ALWAYS_0000, "0",
     nullptr},
    {{PAPER_CUT.iDescription}, "iPrinter_Functions_Cut_Paper", PAPER_CUT.pszCode, EXTENSION_ALWAYS_0000, "",
     nullptr},
    // Code, extension and fields come from the line itself.
    row::input(InputKind::CommandLine, {{COMMAND_LINE.iDescription}, "iPrinter_Functions_Send_From_File",
                                        COMMAND_LINE.pszCode, EXTENSION_ALWAYS_0000, "0", nullptr}),
    row::input(InputKind::CommandLineWithReply,
               {{COMMAND_LINE_WITH_REPLY.iDescription}, "iPrinter_Functions_Send_From_FileEX",
                COMMAND_LINE_WITH_REPLY.pszCode, EXTENSION_ALWAYS_0000, "0", nullptr}),
};

constexpr CommandTable PRINTER_FUNCTIONS = {PRINTER_FUNCTIONS_COMMANDS, UNKNOWN_FUNCTION};

}  // namespace

CPrinterFunctions::CPrinterFunctions() : CCommandGroup(PRINTER_FUNCTIONS) {}
