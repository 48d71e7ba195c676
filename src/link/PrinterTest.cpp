// The table of the printer's test commands (type 9): the reset.
#include "link/PrinterTest.h"

#include "link/PrinterCommands.h"

namespace {

using namespace zavrocmd;

// An unknown description sends nothing and gives 1.
constexpr int UNKNOWN_TEST = 1;

constexpr CommandRow PRINTER_TEST_COMMANDS[] = {
    {{PRINTER_RESET.iDescription}, "iPrinter_Test_Printer_Reset", PRINTER_RESET.pszCode, EXTENSION_ALWAYS_0000, "",
     nullptr},
};

constexpr CommandTable PRINTER_TEST = {PRINTER_TEST_COMMANDS, UNKNOWN_TEST};

}  // namespace

CPrinterTest::CPrinterTest() : CCommandGroup(PRINTER_TEST) {}
