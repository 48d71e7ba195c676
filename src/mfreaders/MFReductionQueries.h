// The date and counter queries over the Z reductions of a work folder, as
// the date-to-COO conversion asks them: each opens the work files, walks the
// reductions from the newest back, closes the files and leaves them on disk.
#pragma once

#include "mfreaders/MFWorkFileReader.h"

// The answers when no reduction matches; callers rely on them.
constexpr int NO_REDUCTION_COO = 1;
constexpr int NO_REDUCTION_CRZ = 0;
constexpr int NO_REDUCTION_WITH_CRZ_COO = 999999;

// COO and CRZ of the newest reduction dated before the day (a day number);
// COO 1 and CRZ 0 when there is none. 0, or 1 with the outputs untouched
// when the work files cannot be opened.
int iRZbeforeDate(MFWorkFileReader& reader, int day, int* coo, int* crz);
// The same for the newest reduction dated on or before the day.
int iLastRZforaDate(MFWorkFileReader& reader, int day, int* coo, int* crz);
// COO of the newest reduction with the CRZ; 999999 when there is none.
int iRZCOO(MFWorkFileReader& reader, int crz, int* coo);
