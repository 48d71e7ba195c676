// Building the fiscal-memory work-file records from record payloads.
#include "mfreaders/MFTempRecords.h"

#include <array>
#include <cstring>

#include "mfreaders/MFTempLayout.h"
#include "mfreaders/MFWorkFiles.h"
#include "mfreaders/UtilsMFMFD.h"
#include "writers/JournalLayout.h"

// Generation III has 13 work files, a 108-byte stream header and 16-byte intervention records;
// I/II have 11 files, no header and 12-byte intervention records.
const MFGeneration MF_GENERATION_III = {true, 13, 108, 16};
const MFGeneration MF_GENERATION_I_II = {false, 11, 0, 12};

using namespace mfrecord;
using namespace mflayout;

namespace {

// Sixteen 6-byte slots fill offsets 190 to 285, so slot 15 lands at 280, the offset named
// NON_FISCAL, and the last slot ends before USER_INDEX at 288.
constexpr size_t SPECIAL_TOTALIZERS = 16;
// COOs are kept below this bound.
constexpr uint32_t COO_MODULUS = 1000000;
// Where the MFD state byte stands in the data of a raw image entry.
constexpr size_t RAW_MFD_STATE = 21;

// Presence bits of the special totalizers in the order their amounts follow
// in a Z reduction; slot k of the record takes the k-th of them.
constexpr std::array<int, SPECIAL_TOTALIZERS> SPECIAL_ORDER = {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 14, 9, 10, 11, 15};

// Time at offset 0 and the low 16 bits of the day number at offset 4.
void vPutTimeAndDate(uint8_t* record, uint32_t time, uint32_t date) {
    journal::vPutU32(record + TIME, time);
    // Only the low 16 bits of the day survive, e.g. date 0x12345 is stored as 0x45, 0x23.
    record[DATE] = static_cast<uint8_t>(date);
    record[DATE + 1] = static_cast<uint8_t>(date >> 8);
}

void vCopyBytes(const MFPayload& payload, size_t from, uint8_t* to, size_t n) {
    // Bytes past the payload's end come back as zero, so a short payload leaves the field zeroed
    // instead of failing.
    for (size_t i = 0; i < n; ++i) to[i] = payload.at(from + i);
}

// Copies the text at p into a field of the given width (at most width - 1
// characters, the rest zero) and returns where the next field starts: after
// the text's terminator, or past the payload when it has none.
size_t uCopyText(const MFPayload& payload, size_t p, uint8_t* field, size_t width) {
    size_t n = 0;
    // Every byte up to the terminator is consumed, but only width - 1 are stored; the record is
    // zeroed beforehand, so the field always ends in a zero.
    for (; p + n < payload.length && payload.bytes[p + n] != 0; ++n)
        if (n + 1 < width) field[n] = payload.bytes[p + n];
    // E.g. "ABC" at 119 followed by a zero returns 123; with no terminator the result lies past
    // the payload, and every later field reads as zeros.
    return p + n + 1;
}

// The prefixed counter at p (its length in the top two bits of its first
// byte, 0 to 3 bytes); p moves past it.
uint32_t uReadCounter(const MFPayload& payload, size_t& p) {
    char bytes[3];
    for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<char>(payload.at(p + i));
    // The top two bits give the byte count n; with n = 0 nothing is consumed and p stays put.
    const int n = static_cast<uint8_t>(bytes[0]) >> 6;
    bytes[0] = static_cast<char>(bytes[0] & 0x3F);
    int value = 0;
    HexToDecimal(bytes, n, &value);
    p += static_cast<size_t>(n);
    return static_cast<uint32_t>(value);
}

// The amount at p into a 6-byte slot, little-endian with its length bits
// cleared; p moves past it.
void vReadAmount(const MFPayload& payload, size_t& p, uint8_t* slot) {
    char bytes[AMOUNT_SLOT];
    for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<char>(payload.at(p + i));
    // GetBinaryLength both sizes the amount and strips its length bits from the first byte before
    // the bytes are reversed.
    const int length = GetBinaryLength(bytes);
    FlipString(bytes, length);
    // Only the amount's own bytes are written; the rest of the 6-byte slot keeps the zeros of the
    // fresh record.
    std::memcpy(slot, bytes, static_cast<size_t>(length));
    p += static_cast<size_t>(length);
}

}  // namespace

// Both generations read the core types; NEW_FISCAL_MEMORY belongs to I/II only, CONFIGURATION and
// MUNICIPAL to III only, and every other type is refused.
bool bDecodesType(const MFGeneration& generation, uint32_t type) {
    switch (type) {
        case SERIALIZATION:
        case FIRMWARE_VERSION:
        case MFD_READING:
        case INTERVENTION_EXIT:
        case FISCALIZATION:
        case Z_REDUCTION:
        case GT:
        case CURRENCY_SYMBOL:
        case MFD_SERIAL:
        case COO_OVERFLOW:
            return true;
        case NEW_FISCAL_MEMORY:
            return !generation.bThird;
        case CONFIGURATION:
        case MUNICIPAL:
            return generation.bThird;
        default:
            return false;
    }
}

int GetBinaryLength(char* p) {
    const uint8_t first = static_cast<uint8_t>(*p);
    // With the top bit set, the amount is 6 bytes and only that bit is cleared, keeping 7 value
    // bits.
    if (first & 0x80) {
        *p = static_cast<char>(first & 0x7F);
        return 6;
    }
    static constexpr int LENGTHS[4] = {1, 3, 4, 5};
    *p = static_cast<char>(first & 0x1F);
    // Otherwise bits 6–5 pick the length and the low 5 bits stay, e.g. 0x45 gives index 2, length
    // 4, and the byte becomes 0x05.
    return LENGTHS[(first >> 5) & 0x03];
}

void FlipString(char* p, int n) {
    // With n of 0 or 1 the loop does not run.
    for (int i = 0, j = n - 1; i < j; ++i, --j) {
        const char byte = p[i];
        p[i] = p[j];
        p[j] = byte;
    }
}

CMFTempRecords::CMFTempRecords(const MFGeneration& gen, MFSource from, CMFWorkFiles& workFiles)
    : generation(gen), source(from), files(workFiles) {}

bool CMFTempRecords::bFailed() const { return failed || files.bFailed(); }

void CMFTempRecords::vAppend(int fileNumber, const uint8_t* record, size_t size) {
    files.vAppend(fileNumber, record, size);
}

void CMFTempRecords::vDispatch(uint32_t type, const MFPayload& payload, uint32_t date, uint32_t time) {
    // Types the generation refuses are dropped here, so the counters below only move for types it
    // reads.
    if (!bDecodesType(generation, type)) return;
    switch (type) {
        case SERIALIZATION: vSaveSerialization(payload, date, time); break;
        case FIRMWARE_VERSION: vSaveFirmwareVersion(payload, date, time); break;
        case MFD_READING:
            vSaveMFDReading(payload, date, time);
            // The count restarts at each fiscalization, so vSaveCFDCount writes the readings since
            // the latest one.
            ++cfdCount;
            break;
        case INTERVENTION_EXIT:
            vSaveInterventionExit(payload, date, time);
            // The CRO of each later fiscalization record comes from this count.
            ++interventionExits;
            break;
        case FISCALIZATION:
            vSaveFiscalization(payload, date, time);
            // Each later Z reduction stores this count as its user index.
            ++fiscalizations;
            cfdCount = 0;
            break;
        case Z_REDUCTION: vSaveFiscalJournal(payload, date, time); break;
        case GT: vSaveGT(payload, date, time); break;
        case CURRENCY_SYMBOL: vSaveCurrencySymbol(payload, date, time); break;
        case MFD_SERIAL: vSaveMFDSerial(payload, date, time); break;
        case NEW_FISCAL_MEMORY: vSaveNewFiscalMemory(payload, date, time); break;
        // The threshold only affects Z reductions dispatched after this record, so the order of
        // dispatch matters.
        case COO_OVERFLOW: vSetRZCOOOverFlow(payload); break;
        case CONFIGURATION: vSaveConfiguration(payload, date, time); break;
        case MUNICIPAL: vSaveMunicipal(payload); break;
        default: break;
    }
}

void CMFTempRecords::vSaveSerialization(const MFPayload& payload, uint32_t date, uint32_t time) {
    uint8_t record[SERIALIZATION_SIZE] = {};
    vPutTimeAndDate(record, time, date);
    // Payload bytes 0–87 go to 6–93 and 88–118 to 95–125; record bytes 94 and 126 stay zero.
    vCopyBytes(payload, 0, record + serialization::FIRST_BLOCK, 88);
    vCopyBytes(payload, 88, record + serialization::SECOND_BLOCK, 31);
    size_t p = uCopyText(payload, 119, record + serialization::SERIAL, TEXT_FIELD);
    // The single MF-additional byte follows the serial text's terminator.
    record[serialization::MF_ADDITIONAL] = payload.at(p++);
    p = uCopyText(payload, p, record + serialization::MODEL, TEXT_FIELD);
    p = uCopyText(payload, p, record + serialization::ECF_TYPE, TEXT_FIELD);
    uCopyText(payload, p, record + serialization::BRAND, TEXT_FIELD);
    vAppend(SERIALIZATION_FILE, record, sizeof record);
}

void CMFTempRecords::vSaveFirmwareVersion(const MFPayload& payload, uint32_t date, uint32_t time) {
    uint8_t record[FIRMWARE_VERSION_SIZE] = {};
    vPutTimeAndDate(record, time, date);
    vCopyBytes(payload, 0, record + firmware::SUMMER_TIME, 4);  // summer-time flag, then the three version parts
    vAppend(FIRMWARE_VERSION_FILE, record, sizeof record);
}

void CMFTempRecords::vSaveMFDReading(const MFPayload& payload, uint32_t date, uint32_t time) {
    uint8_t record[MFD_READING_SIZE] = {};
    vPutTimeAndDate(record, time, date);
    vCopyBytes(payload, 0, record + mfdreading::CFD, 4);
    record[mfdreading::SUMMER_TIME] = payload.at(4);
    vCopyBytes(payload, 5, record + mfdreading::FIRST_COO, 4);
    vCopyBytes(payload, 9, record + mfdreading::LAST_COO, 4);
    // A 24-byte field at 24 ends the 48-byte record exactly and holds at most 23 characters.
    uCopyText(payload, 13, record + mfdreading::CNPJ, mfdreading::CNPJ_FIELD);
    vAppend(MFD_READING_FILE, record, sizeof record);
}

void CMFTempRecords::vSaveInterventionExit(const MFPayload& payload, uint32_t date, uint32_t time) {
    uint8_t record[16] = {};
    vPutTimeAndDate(record, time, date);
    vCopyBytes(payload, 0, record + restart::SUMMER_TIME, 4);  // summer-time flag, restart mark, CRO in the low two bytes
    // The buffer holds 16 bytes, but only the generation's record size is appended: 12 for I/II,
    // which still covers the four bytes copied at 6.
    vAppend(INTERVENTION_EXIT_FILE, record, generation.uInterventionRecord);
}

void CMFTempRecords::vSaveFiscalization(const MFPayload& payload, uint32_t date, uint32_t time) {
    uint8_t record[FISCALIZATION_SIZE] = {};
    vPutTimeAndDate(record, time, date);
    size_t p = uCopyText(payload, 0, record + fiscalization::CNPJ, TEXT_FIELD);
    p = uCopyText(payload, p, record + fiscalization::IE, TEXT_FIELD);
    p = uCopyText(payload, p, record + fiscalization::IM, TEXT_FIELD);
    vCopyBytes(payload, p, record + fiscalization::GT_CODING, fiscalization::GT_CODING_LETTERS);
    // The decimals byte and summer-time byte follow the ten GT-coding letters; summer time is
    // stored as 0 or 1 whatever nonzero value the payload holds.
    record[fiscalization::DECIMALS] = payload.at(p + 10);
    record[fiscalization::SUMMER_TIME] = payload.at(p + 11) != 0 ? 1 : 0;
    // The CRO is not taken from the payload but is one more than the intervention exits seen so
    // far, e.g. 3 after two exits.
    journal::vPutU32(record + fiscalization::CRO, static_cast<uint32_t>(interventionExits + 1));
    vAppend(FISCALIZATION_FILE, record, sizeof record);
}

void CMFTempRecords::vSaveFiscalJournal(const MFPayload& payload, uint32_t date, uint32_t time) {
    uint8_t record[Z_REDUCTION_SIZE] = {};
    // A raw image entry keeps other bits in the time's top byte.
    vPutTimeAndDate(record, source == MFSource::RawImage ? time & 0x00FFFFFF : time, date);
    // The user index is the number of fiscalizations dispatched before this reduction.
    journal::vPutU32(record + z::USER_INDEX, static_cast<uint32_t>(fiscalizations));

    size_t p = 0;
    const uint32_t crz = uReadCounter(payload, p);
    uint32_t coo = 0;
    // Below the threshold the COO carries a length prefix; from it on (CRZ 9999 with the default)
    // the COO is three plain bytes.
    if (static_cast<int32_t>(crz) < cooOverflow) {
        coo = uReadCounter(payload, p);
    } else {
        const char plain[3] = {static_cast<char>(payload.at(p)), static_cast<char>(payload.at(p + 1)),
                               static_cast<char>(payload.at(p + 2))};
        int value = 0;
        HexToDecimal(plain, 3, &value);
        coo = static_cast<uint32_t>(value);
        p += 3;
    }
    const uint32_t cro = uReadCounter(payload, p);
    journal::vPutU32(record + z::CRZ, crz);
    // Only the last six digits are kept, e.g. 1234567 is stored as 234567.
    journal::vPutU32(record + z::COO, coo % COO_MODULUS);
    journal::vPutU32(record + z::CRO, cro);
    vReadAmount(payload, p, record + z::GROSS_SALE);

    const uint8_t flagAndCount = payload.at(p++);
    const int rates = flagAndCount & 0x7F;
    // Twenty rates fill codes 27–66 and totals 67–186; one more would run into the presence mask
    // at 188, so the record is dropped and the failure flagged.
    if (rates > MAX_RATE_TOTALIZERS) {
        failed = true;
        return;
    }
    // The top bit of the count byte marks summer time, stored as 0xFFFF for generation III only.
    if ((flagAndCount & 0x80) && generation.bThird) record[z::SUMMER_TIME] = record[z::SUMMER_TIME + 1] = 0xFF;
    record[z::RATE_COUNT] = static_cast<uint8_t>(rates);
    for (size_t k = 0; k < static_cast<size_t>(rates); ++k) {
        vCopyBytes(payload, p, record + z::RATE_CODES + 2 * k, 2);
        p += 2;
        vReadAmount(payload, p, record + z::RATE_TOTALS + AMOUNT_SLOT * k);
    }

    vCopyBytes(payload, p, record + z::PRESENCE_MASK, 2);
    const uint32_t mask = payload.at(p) | (static_cast<uint32_t>(payload.at(p + 1)) << 8);
    p += 2;
    for (size_t slot = 0; slot < SPECIAL_TOTALIZERS; ++slot) {
        // A slot is read only when its presence bit is set, e.g. bit 12 alone fills slot 9 at 244
        // (ICMS_INCREASES); absent totalizers take no payload bytes and stay zero.
        if (mask & (1u << SPECIAL_ORDER[slot])) vReadAmount(payload, p, record + z::SPECIAL_TOTALS + AMOUNT_SLOT * slot);
    }
    vAppend(Z_REDUCTION_FILE, record, sizeof record);
}

void CMFTempRecords::vSaveGT(const MFPayload& payload, uint32_t date, uint32_t time) {
    uint8_t record[GT_SIZE] = {};
    vPutTimeAndDate(record, time, date);
    // The eight GT bytes are copied as they stand, with no length decoding.
    vCopyBytes(payload, 0, record + gt::GT, 8);
    vAppend(GT_FILE, record, sizeof record);
}

void CMFTempRecords::vSaveCurrencySymbol(const MFPayload& payload, uint32_t date, uint32_t time) {
    uint8_t record[CURRENCY_SYMBOL_SIZE] = {};
    vPutTimeAndDate(record, time, date);
    // The symbol text starts at payload byte 1, and a 6-byte field at 6 holds at most 5
    // characters, ending the 12-byte record.
    uCopyText(payload, 1, record + currency::SYMBOL, currency::SYMBOL_FIELD);
    vAppend(CURRENCY_SYMBOL_FILE, record, sizeof record);
}

void CMFTempRecords::vSaveMFDSerial(const MFPayload& payload, uint32_t date, uint32_t time) {
    uint8_t record[MFD_SERIAL_SIZE] = {};
    vPutTimeAndDate(record, time, date);
    const size_t afterText = uCopyText(payload, 0, record + mfdserial::SERIAL, TEXT_FIELD);
    // In a stream the state byte follows the serial's terminator; in a raw image entry it sits at
    // a fixed place.
    record[mfdserial::STATE] = payload.at(source == MFSource::RawImage ? RAW_MFD_STATE : afterText);
    vAppend(MFD_SERIAL_FILE, record, sizeof record);
}

void CMFTempRecords::vSaveNewFiscalMemory(const MFPayload& payload, uint32_t date, uint32_t time) {
    uint8_t record[NEW_FISCAL_MEMORY_SIZE] = {};
    vPutTimeAndDate(record, time, date);
    // Each counter's bytes as they stand, prefix bits kept.
    size_t p = 0;
    for (size_t field : {size_t{8}, size_t{12}}) {
        // The prefix's top two bits give the counter's length; with 0 nothing is copied and that
        // field stays zero.
        const size_t n = payload.at(p) >> 6;
        vCopyBytes(payload, p, record + field, n);
        p += n;
    }
    vAppend(NEW_FISCAL_MEMORY_FILE, record, sizeof record);
}

void CMFTempRecords::vSaveConfiguration(const MFPayload& payload, uint32_t date, uint32_t time) {
    uint8_t record[CONFIGURATION_SIZE] = {};
    vPutTimeAndDate(record, time, date);
    // The byte is sign-extended, e.g. 0xFF is stored as -1.
    journal::vPutI32(record + configuration::DECIMAL_FLAGS, static_cast<int8_t>(payload.at(0)));
    vAppend(CONFIGURATION_FILE, record, sizeof record);
}

void CMFTempRecords::vSaveMunicipal(const MFPayload& payload) {
    uint8_t record[MUNICIPAL_SIZE] = {};
    // This record has no time or date; the text starts at offset 0 and holds at most 21
    // characters.
    uCopyText(payload, 0, record, MUNICIPAL_SIZE);
    vAppend(MUNICIPAL_FILE, record, sizeof record);
}

void CMFTempRecords::vSetRZCOOOverFlow(const MFPayload& payload) {
    // The payload as a little-endian number of at most four bytes.
    char bytes[4] = {};
    // Only the first four payload bytes count; longer payloads are cut.
    const int n = payload.length < sizeof bytes ? static_cast<int>(payload.length) : static_cast<int>(sizeof bytes);
    vCopyBytes(payload, 0, reinterpret_cast<uint8_t*>(bytes), static_cast<size_t>(n));
    FlipString(bytes, n);
    int value = 0;
    HexToDecimal(bytes, n, &value);
    cooOverflow = value;
}

void CMFTempRecords::vSaveCFDCount() {
    uint8_t record[CFD_COUNT_SIZE];
    // cfdCount holds the MFD readings since the latest fiscalization, or since the start when
    // there was none.
    journal::vPutI32(record, cfdCount);
    vAppend(CFD_COUNT_FILE, record, sizeof record);
}
