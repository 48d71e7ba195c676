// The Z-reduction queries of the date-to-COO conversion.
#include "mfreaders/MFReductionQueries.h"

#include "mfreaders/MFTempLayout.h"

namespace {

// The newest reduction that matches, walking back from the last one; false
// when none does. The files are opened before and closed after the walk.
template <class Match>
int iFindNewest(MFWorkFileReader& reader, Match match, bool* found, MFRecordBuffer& reduction) {
    if (reader.iOpen() != 0) return 1;
    *found = false;
    for (int i = reader.iCount(mfrecord::Z_REDUCTION) - 1; i >= 0 && !*found; --i)
        *found = reader.bRead(mfrecord::Z_REDUCTION, i, reduction) && match(reduction);
    reader.vClose();
    return 0;
}

// COO and CRZ of the newest reduction that matches, or the answers for none.
template <class Match>
int iCountersOfNewest(MFWorkFileReader& reader, Match match, int* coo, int* crz) {
    if (coo == nullptr || crz == nullptr) return 1;
    MFRecordBuffer reduction;
    bool found = false;
    if (iFindNewest(reader, match, &found, reduction) != 0) return 1;
    *coo = found ? reduction.i32(mflayout::z::COO) : NO_REDUCTION_COO;
    *crz = found ? reduction.i32(mflayout::z::CRZ) : NO_REDUCTION_CRZ;
    return 0;
}

}  // namespace

int iRZbeforeDate(MFWorkFileReader& reader, int day, int* coo, int* crz) {
    return iCountersOfNewest(reader, [day](const MFRecordBuffer& z) { return z.iDay() < day; }, coo, crz);
}

int iLastRZforaDate(MFWorkFileReader& reader, int day, int* coo, int* crz) {
    return iCountersOfNewest(reader, [day](const MFRecordBuffer& z) { return z.iDay() <= day; }, coo, crz);
}

int iRZCOO(MFWorkFileReader& reader, int crz, int* coo) {
    if (coo == nullptr) return 1;
    MFRecordBuffer reduction;
    bool found = false;
    const auto match = [crz](const MFRecordBuffer& z) { return z.i32(mflayout::z::CRZ) == crz; };
    if (iFindNewest(reader, match, &found, reduction) != 0) return 1;
    *coo = found ? reduction.i32(mflayout::z::COO) : NO_REDUCTION_WITH_CRZ_COO;
    return 0;
}
