// Command type 13: the paper feed and cut, and printer commands written as
// text lines (their input and reply blocks in CommandLines.h).
#pragma once

#include "link/CommandLines.h"
#include "link/CommandTable.h"

class CPrinterFunctions : public CCommandGroup {
public:
    CPrinterFunctions();
};
