// The MF record stream: after the reading header of its generation, records
// of a u32 type, u32 date, u32 time, u16 payload length and the payload, up
// to the end of the file or to the four bytes "ZAMM" in the place of a type.
#pragma once

#include <cstdint>

#include "mfreaders/MFTempRecords.h"

class CMFInputFile;

namespace mfstream {
// Longest payload a record may have.
constexpr int MAX_PAYLOAD = 1024;
}  // namespace mfstream

// Hands every record of the stream to the records, and after the last one
// the CFD count. False for a stream cut short (in its header or in a record),
// a payload length outside 0 to 1024, or a record the records refuse.
bool bReadRecordStream(CMFInputFile& file, const MFGeneration& generation, CMFTempRecords& records);
// The records of the stream, of every type, a last one cut short by the end
// of the file included; a payload longer than 1024 bytes is passed over by
// its length, and counting stops after a record whose length is negative.
int iCountStreamRecords(CMFInputFile& file, const MFGeneration& generation);

// Where the whole records of a stream without reading header end: the count
// of records that are there in full and the offset after the last of them.
// The walk stops at the end of the file, at a record cut short and at a
// payload length out of bounds.
struct MFStreamExtent {
    int iRecords = 0;
    uint64_t ullEnd = 0;
};
MFStreamExtent stWholeStreamRecords(CMFInputFile& file);
