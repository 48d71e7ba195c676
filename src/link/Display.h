// Command type 11: the customer display attached to the printer. Its
// commands read nothing beyond the three status words.
#pragma once

#include "link/CommandTable.h"

class CDisplay : public CCommandGroup {
public:
    CDisplay();
};
