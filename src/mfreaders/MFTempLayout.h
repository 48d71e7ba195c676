// Where the fields of the fiscal-memory work-file records lie: the number NN
// of each record type's work file "mfNN.tmp" and the offset of every field
// that the generators write and the readers read. Every record but the CFD
// count and the municipal record begins with the time (u32 at 0) and the
// low 16 bits of the day number (at 4).
#pragma once

#include <cstddef>

namespace mflayout {

// Number NN of the work file "mfNN.tmp" of each record type.
constexpr int SERIALIZATION_FILE = 1;
constexpr int FIRMWARE_VERSION_FILE = 2;
constexpr int MFD_READING_FILE = 3;
constexpr int INTERVENTION_EXIT_FILE = 4;
constexpr int FISCALIZATION_FILE = 5;
constexpr int Z_REDUCTION_FILE = 6;
constexpr int GT_FILE = 7;
constexpr int CURRENCY_SYMBOL_FILE = 8;
constexpr int MFD_SERIAL_FILE = 9;
constexpr int NEW_FISCAL_MEMORY_FILE = 10;
constexpr int CFD_COUNT_FILE = 11;
constexpr int CONFIGURATION_FILE = 12;
constexpr int MUNICIPAL_FILE = 13;

constexpr size_t TIME = 0;
constexpr size_t DATE = 4;
// Width of the text fields of the serialization, fiscalization and MFD
// serial records: at most one less character, then zeros.
constexpr size_t TEXT_FIELD = 21;
// An amount slot: the amount's bytes, little-endian.
constexpr size_t AMOUNT_SLOT = 6;

namespace serialization {
constexpr size_t FIRST_BLOCK = 6;
constexpr size_t SECOND_BLOCK = 95;
constexpr size_t SERIAL = 127;
constexpr size_t MF_ADDITIONAL = 148;
constexpr size_t MODEL = 149;
constexpr size_t ECF_TYPE = 170;
constexpr size_t BRAND = 191;
}  // namespace serialization

namespace firmware {
constexpr size_t SUMMER_TIME = 6;
constexpr size_t VERSION = 7;  // three signed bytes
}  // namespace firmware

namespace mfdreading {
constexpr size_t CFD = 8;
constexpr size_t SUMMER_TIME = 12;
constexpr size_t FIRST_COO = 16;
constexpr size_t LAST_COO = 20;
constexpr size_t CNPJ = 24;
constexpr size_t CNPJ_FIELD = 24;
}  // namespace mfdreading

namespace restart {
constexpr size_t SUMMER_TIME = 6;
constexpr size_t MARK = 7;
constexpr size_t CRO = 8;
}  // namespace restart

namespace fiscalization {
constexpr size_t CNPJ = 6;
constexpr size_t IE = 27;
constexpr size_t IM = 48;
constexpr size_t GT_CODING = 69;
constexpr size_t GT_CODING_LETTERS = 10;
constexpr size_t DECIMALS = 79;
constexpr size_t SUMMER_TIME = 80;
constexpr size_t CRO = 84;
}  // namespace fiscalization

namespace z {
constexpr size_t SUMMER_TIME = 6;  // 16 bits
constexpr size_t CRZ = 8;
constexpr size_t COO = 12;
constexpr size_t CRO = 16;
constexpr size_t GROSS_SALE = 20;
constexpr size_t RATE_COUNT = 26;
constexpr size_t RATE_CODES = 27;  // two bytes each
constexpr size_t RATE_TOTALS = 67;
constexpr size_t PRESENCE_MASK = 188;
constexpr size_t SPECIAL_TOTALS = 190;
// The special-totalizer slots the readers take.
constexpr size_t F1 = 190;
constexpr size_t I1 = 196;
constexpr size_t N1 = 202;
constexpr size_t FS1 = 208;
constexpr size_t IS1 = 214;
constexpr size_t NS1 = 220;
constexpr size_t ICMS_CANCELLATIONS = 226;
constexpr size_t ISS_CANCELLATIONS = 232;
constexpr size_t ICMS_INCREASES = 244;
constexpr size_t ISS_INCREASES = 250;
constexpr size_t ICMS_DISCOUNTS = 262;
constexpr size_t ISS_DISCOUNTS = 268;
constexpr size_t NON_FISCAL = 280;
constexpr size_t USER_INDEX = 288;
}  // namespace z

namespace gt {
constexpr size_t GT = 6;  // 8 bytes
}  // namespace gt

namespace currency {
constexpr size_t SYMBOL = 6;
constexpr size_t SYMBOL_FIELD = 6;
}  // namespace currency

namespace mfdserial {
constexpr size_t SERIAL = 6;
constexpr size_t STATE = 27;
}  // namespace mfdserial

namespace configuration {
constexpr size_t DECIMAL_FLAGS = 8;
}  // namespace configuration

namespace municipal {
constexpr size_t IM = 0;
}  // namespace municipal

}  // namespace mflayout
