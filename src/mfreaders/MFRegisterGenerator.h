// The fiscal-memory registers of the legal files, read from the open work
// files of one folder and handed to a job's fan-out one line at a time: the
// Ato COTEPE registers E01, E02, E04 to E10, E12 and E13, the PAF-ECF
// registers R01 to R03 and, when armed for one Z reduction, that reduction's
// Sintegra 60A records.
#pragma once

#include <cstddef>
#include <cstdint>

#include "mfreaders/MFWorkFileReader.h"

class DOCGEN;

// A day number as its date YYYYMMDD (into 9 bytes).
void vDayToCotepeDate(int day, char* out);
// Seconds since midnight as HHMMSS (into 7 bytes; a value outside the day
// keeps the first six characters of its text).
constexpr size_t COTEPE_TIME_SIZE = 7;
void vSecondsToCotepeTime(int seconds, char* out);

// The Z reduction whose Sintegra 60A records go out, and the day they carry.
struct MFArming {
    bool bArmed = false;
    int32_t iDay = 0;
    int32_t iCRZ = 0;
};

// The MFD serial numbers for which an E08 line was written.
class MFSerialTable {
public:
    static constexpr int CAPACITY = 20;
    static constexpr int SERIAL_SIZE = 21;

    // 1 when the serial is not in the table, which then keeps it while it
    // has room (a full table still answers 1); 0 when it is there.
    int bCheckSerial(const char* serial);

private:
    char serials[CAPACITY][SERIAL_SIZE] = {};
    int count = 0;
};

class MFRegisterGenerator {
public:
    MFRegisterGenerator(const MFWorkFileReader& reader, DOCGEN& fanOut, const MFArming& arming,
                        MFSerialTable& serials);

    // The generators in their fixed order: E01, E02, E04 to E10, E12, E13, R01 to R03.
    void vGenerateAll();
    // A Z reduction held more rate totalizers than a record can: the
    // totalizers past the record's capacity were left out.
    bool bLeftOut() const { return leftOut; }

    void vGenerateRegisterE01();
    void vGenerateRegisterE02();
    void vGenerateRegisterE04();
    void vGenerateRegisterE05();
    void vGenerateRegisterE06();
    void vGenerateRegisterE07();
    void vGenerateRegisterE08();
    void vGenerateRegisterE09();
    void vGenerateRegisterE10();
    void vGenerateRegisterE12();
    void vGenerateRegisterE13();
    void vGenerateRegisterR01();
    void vGenerateRegisterR02();
    void vGenerateRegisterR03();

private:
    // The last record of a type (zeros when there is none).
    MFRecordBuffer last(int type) const;
    // The E12 and R02 line of one reduction through the given forwarder.
    template <class Forward>
    void vEachReductionLine(Forward forward);
    // The 60A records of a reduction go out.
    bool bArmedFor(const MFRecordBuffer& reduction) const;
    // The reduction's rate totalizers that a record can hold.
    int iRateTotalizers(const MFRecordBuffer& reduction);

    const MFWorkFileReader& reader;
    DOCGEN& fanOut;
    const MFArming& arming;
    MFSerialTable& serials;
    bool leftOut = false;
};

// The whole register generation on a reader whose folder is set: 0; 1 with
// nothing handed to the fan-out and the files left as they are when they
// cannot be opened (or there is no fan-out); 1 too, with the job marked
// failed, when an entry had to be left out. The work files are closed and
// deleted afterwards.
int iParseMFRegisters(MFWorkFileReader& reader, DOCGEN* fanOut, const MFArming& arming, MFSerialTable& serials);
