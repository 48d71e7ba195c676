// The fiscal-memory register reader of the third-generation printers: the
// work files "mf01.tmp" to "mf13.tmp" into the registers, the reading mirror
// and the queries (the shared code is MFCORE.h's).
#pragma once

#include "mfreaders/MFCORE.h"

using MFCORE_III = MFCoreOf<true>;
