// Work-file generator of the first- and second-generation printers: an MF record stream
// or a raw MF image into the work files "mf01.tmp" to "mf11.tmp".
#pragma once

#include "mfreaders/MFTempGeneration.h"

using CGenMFtemps = CGenMFtempsOf<false>;
