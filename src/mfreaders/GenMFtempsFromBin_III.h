// Raw MF image reader of the third-generation printers: the image's
// directory and record data into the work files "mf01.tmp" to "mf13.tmp".
#pragma once

#include "mfreaders/MFTempGeneration.h"

using CGenMFtempsFromBin_III = CGenMFtempsFromBinOf<true>;
