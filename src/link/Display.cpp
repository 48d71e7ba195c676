// The table of the customer display's commands (type 11).
#include "link/Display.h"

#include "link/PrinterCommands.h"

namespace {

using namespace zavrocmd;

// Each row sends its code with the input texts its wire plan names: "0" sends the first text, "01"
// the first two in that order, "" none. Every reply layout is nullptr, so a run reads only the
// three status words.
constexpr CommandRow DISPLAY_COMMANDS[] = {
    {{DISPLAY_SEND_TEXT.iDescription}, "iDisplay_SendText", DISPLAY_SEND_TEXT.pszCode, EXTENSION_ALWAYS_0000, "0",
     nullptr},
    {{DISPLAY_CURSOR.iDescription}, "iDisplay_Cursor", DISPLAY_CURSOR.pszCode, DISPLAY_CURSOR_EXTENSIONS, "01",
     nullptr},
    {{DISPLAY_CLEAR.iDescription}, "iDisplay_Clear", DISPLAY_CLEAR.pszCode, EXTENSION_0001_FOR_1, "", nullptr},
    {{DISPLAY_CONFIG.iDescription}, "iDisplay_Config", DISPLAY_CONFIG.pszCode, EXTENSION_0001_FOR_1_0002_FOR_2, "0",
     nullptr},
    {{DISPLAY_START.iDescription}, "iDisplay_Start", DISPLAY_START.pszCode, DISPLAY_START_EXTENSIONS, "", nullptr},
};

// A description that no row lists makes a run return 0 without sending anything.
constexpr CommandTable DISPLAY = {DISPLAY_COMMANDS, 0};

}  // namespace

CDisplay::CDisplay() : CCommandGroup(DISPLAY) {}
