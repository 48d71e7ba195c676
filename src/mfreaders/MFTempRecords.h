// The records of the fiscal-memory work files, built from the payload of one
// fiscal-memory record (from a record stream or a raw image), with the counts
// that run across the file: restarts, users, detail-memory readings, and the
// Z-reduction counter from which a reduction's COO is stored without prefix.
// Every field is written in little-endian order, whatever the host.
#pragma once

#include <cstddef>
#include <cstdint>

class CMFWorkFiles;

// What differs between the printer generations.
struct MFGeneration {
    bool bThird;                 // generation 3; else generations 1 and 2
    int iWorkFiles;              // "mf01.tmp" to "mf13.tmp", or to "mf11.tmp"
    uint32_t uStreamHeader;      // bytes of reading header before a stream's records
    size_t uInterventionRecord;  // size of an intervention-exit record
};
extern const MFGeneration MF_GENERATION_III;
extern const MFGeneration MF_GENERATION_I_II;

// Where the payloads come from: a record stream, or the decoded data of raw
// image entries (whose Z reductions carry more than the time in the time's
// top byte, and whose MFD serial record has its state byte at a fixed place).
enum class MFSource { Stream, RawImage };

namespace mfrecord {

// Fiscal-memory record types.
constexpr uint32_t SERIALIZATION = 23;
constexpr uint32_t FIRMWARE_VERSION = 24;
constexpr uint32_t MFD_READING = 26;
constexpr uint32_t INTERVENTION_EXIT = 27;
constexpr uint32_t FISCALIZATION = 28;
constexpr uint32_t Z_REDUCTION = 29;
constexpr uint32_t GT = 30;
constexpr uint32_t CURRENCY_SYMBOL = 31;
constexpr uint32_t MFD_SERIAL = 32;
constexpr uint32_t NEW_FISCAL_MEMORY = 33;
constexpr uint32_t COO_OVERFLOW = 36;
constexpr uint32_t CONFIGURATION = 39;
constexpr uint32_t MUNICIPAL = 40;

// Record sizes of the work files (the intervention-exit size is the generation's).
constexpr size_t SERIALIZATION_SIZE = 212;
constexpr size_t FIRMWARE_VERSION_SIZE = 12;
constexpr size_t MFD_READING_SIZE = 48;
constexpr size_t FISCALIZATION_SIZE = 88;
constexpr size_t Z_REDUCTION_SIZE = 292;
constexpr size_t GT_SIZE = 16;
constexpr size_t CURRENCY_SYMBOL_SIZE = 12;
constexpr size_t MFD_SERIAL_SIZE = 28;
constexpr size_t NEW_FISCAL_MEMORY_SIZE = 16;
constexpr size_t CFD_COUNT_SIZE = 4;
constexpr size_t CONFIGURATION_SIZE = 12;
constexpr size_t MUNICIPAL_SIZE = 22;

// Rate totalizers a Z reduction holds at most.
constexpr int MAX_RATE_TOTALIZERS = 20;
// COO-overflow threshold in force at the start of every file.
constexpr int32_t DEFAULT_COO_OVERFLOW = 9999;

}  // namespace mfrecord

// The payload of one record; bytes past its length read as zero, so no field
// is ever taken from beyond it.
struct MFPayload {
    const uint8_t* bytes;
    size_t length;
    uint8_t at(size_t i) const { return i < length ? bytes[i] : 0; }
};

// Whether the generation reads records of the type (a COO-overflow record is
// read by both and makes no record of its own).
bool bDecodesType(const MFGeneration& generation, uint32_t type);

// Length of the amount whose first byte is at p (1, 3, 4, 5 or 6); clears
// its length bits there.
int GetBinaryLength(char* p);
// Reverses the n bytes at p.
void FlipString(char* p, int n);

class CMFTempRecords {
public:
    CMFTempRecords(const MFGeneration& generation, MFSource source, CMFWorkFiles& files);

    // Builds the work-file record of one fiscal-memory record and appends it
    // to its file, counting as it goes. Types the generation does not know are
    // skipped; a COO-overflow record sets the threshold for the Z reductions
    // that follow.
    void vDispatch(uint32_t type, const MFPayload& payload, uint32_t date, uint32_t time);
    // Appends the count of MFD readings since the last user registration to
    // "mf11.tmp".
    void vSaveCFDCount();
    // A Z reduction with more rate totalizers than a record holds was met, or
    // a work file could not take its record.
    bool bFailed() const;

private:
    void vSaveSerialization(const MFPayload& payload, uint32_t date, uint32_t time);
    void vSaveFirmwareVersion(const MFPayload& payload, uint32_t date, uint32_t time);
    void vSaveMFDReading(const MFPayload& payload, uint32_t date, uint32_t time);
    void vSaveInterventionExit(const MFPayload& payload, uint32_t date, uint32_t time);
    void vSaveFiscalization(const MFPayload& payload, uint32_t date, uint32_t time);
    void vSaveFiscalJournal(const MFPayload& payload, uint32_t date, uint32_t time);
    void vSaveGT(const MFPayload& payload, uint32_t date, uint32_t time);
    void vSaveCurrencySymbol(const MFPayload& payload, uint32_t date, uint32_t time);
    void vSaveMFDSerial(const MFPayload& payload, uint32_t date, uint32_t time);
    void vSaveNewFiscalMemory(const MFPayload& payload, uint32_t date, uint32_t time);
    void vSaveConfiguration(const MFPayload& payload, uint32_t date, uint32_t time);
    void vSaveMunicipal(const MFPayload& payload);
    void vSetRZCOOOverFlow(const MFPayload& payload);
    void vAppend(int fileNumber, const uint8_t* record, size_t size);

    const MFGeneration& generation;
    MFSource source;
    CMFWorkFiles& files;
    int32_t interventionExits = 0;
    int32_t fiscalizations = 0;
    int32_t cfdCount = 0;
    int32_t cooOverflow = mfrecord::DEFAULT_COO_OVERFLOW;
    bool failed = false;
};
