// Raw MF image reader of the first- and second-generation printers: the image's
// directory and record data into the work files "mf01.tmp" to "mf11.tmp".
#pragma once

#include "mfreaders/MFTempGeneration.h"

using CGenMFtempsFromBin = CGenMFtempsFromBinOf<false>;
