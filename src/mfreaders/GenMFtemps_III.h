// Work-file generator of the third-generation printers: an MF record stream
// or a raw MF image into the work files "mf01.tmp" to "mf13.tmp".
#pragma once

#include "mfreaders/MFTempGeneration.h"

using CGenMFtemps_III = CGenMFtempsOf<true>;
