// Command type 9: the printer's test commands; the library sends the reset only.
#pragma once

#include "link/CommandTable.h"

class CPrinterTest : public CCommandGroup {
public:
    CPrinterTest();
};
