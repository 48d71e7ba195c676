// The settings block of a generation-III reading: records 1923 to 1924 that
// state the firmware's configuration and running totals as they stand before
// the reading's first document, built from the reader's state and written as
// units through the reader's unit writer (_ej_write_on_buffer).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "journal/binary.h"
#include "journal/ejlimits.h"
#include "journal/ejmemory.h"
#include "journal/fstring.h"

namespace ejfw {

// The record codes of the block, in the order written.
enum : uint16_t {
    SETTINGS_START = 1923,
    SETTINGS_PAYMENT_NAMES = 1722,
    SETTINGS_PAYMENT_VALUES = 1920,
    SETTINGS_NONFISCAL_NAMES = 1726,
    SETTINGS_NONFISCAL_VALUES = 1921,
    SETTINGS_MANAGER_NAMES = 1728,
    SETTINGS_MANAGER_COUNTERS = 1922,
    SETTINGS_Z_DATA = 1861,
    SETTINGS_COUNTERS = 1862,
    SETTINGS_TOTALIZERS = 1919,
    SETTINGS_VAT_TABLE = 1863,
    SETTINGS_MUNICIPAL_REGISTRATION = 1948,
    SETTINGS_JOURNAL_DATE = 1949,
    SETTINGS_OPERATOR = 1883,
    SETTINGS_SUMMER_CLOCK = 1725,
    SETTINGS_CURRENCY_SYMBOL = 1878,
    SETTINGS_SOFTWARE_VERSION = 1877,
    SETTINGS_NEW_USER = 1882,
    SETTINGS_NEW_FISCAL_MEMORY = 1894,
    SETTINGS_HEADER_BITMAP = 1901,
    SETTINGS_ITEM_CONFIGURATION = 1947,
    SETTINGS_DIP_SWITCH = 1897,
    SETTINGS_END = 1924,
};

// Each name, value and counter table walks entries 1 to 20; the payment flag bits cover types 2 to
// 20.
constexpr uint8_t SETTINGS_TABLE_ENTRIES = 20;
// A name keeps at most 15 characters and then its NUL, so each one takes 1 to 16 bytes.
constexpr uint16_t SETTINGS_NAME_CHARS = 15;
// The new-user unit is cut to 256 bytes, and its last two texts are fitted into whatever room is
// left.
constexpr uint16_t SETTINGS_USER_BYTES = 256;
// The operator text is capped at 20 characters, so with its NUL it takes at most 21 bytes.
constexpr uint16_t SETTINGS_OPERATOR_BYTES = 21;

// A record body gathered before it is written as one unit.
class SettingsRecord {
public:
    // Bytes past 1024 are dropped without notice. The payment names take at most 3 + 20 × 16 = 323
    // bytes.
    static constexpr uint16_t CAPACITY = 1024;
    // Once the record is full, further bytes are ignored and the length stays at CAPACITY.
    void vByte(uint8_t b) {
        if (length < CAPACITY) bytes[length++] = b;
    }
    // The low byte comes first. For example, 0x0783 is written as 0x83 and then 0x07.
    void vWord(uint16_t w) {
        vByte(static_cast<uint8_t>(w));
        vByte(static_cast<uint8_t>(w >> 8));
    }
    // The low word comes first, so 0x12345678 becomes 78 56 34 12.
    void vDword(uint32_t d) {
        vWord(static_cast<uint16_t>(d));
        vWord(static_cast<uint16_t>(d >> 16));
    }
    void vBytes(const uint8_t* b, uint16_t n) {
        for (uint16_t i = 0; i < n; ++i) vByte(b[i]);
    }
    // A packed number of `size` bytes; zeros when the number does not pack.
    void vPacked(const tBinary* x, uint16_t size, uint16_t digits, uint16_t decimals) {
        uint8_t field[8] = {};
        if (BIN_Compress(field, size, x, digits, decimals) != 0) std::memset(field, 0, sizeof field);
        vBytes(field, size);
    }
    // Packs a plain count as a number with no decimals.
    void vPackedValue(uint32_t v, uint16_t size, uint16_t digits) {
        tBinary x;
        BIN_InitFullLength(&x);
        BIN_FromDword(&x, v);
        vPacked(&x, size, digits, 0);
    }
    // The text with its NUL, at most `chars` characters of it.
    void vText(const tString* s, uint16_t chars) {
        // n is the smaller of the text's length and `chars`. A NUL is always appended, so the text
        // takes n + 1 bytes.
        const uint16_t n = STR_Length(s) < chars ? STR_Length(s) : chars;
        vBytes(s->chars, n);
        vByte(0);
    }
    // Copies up to the first NUL or `chars` characters, whichever comes first, and then appends a
    // NUL.
    void vCText(const char* text, uint16_t chars) {
        uint16_t n = 0;
        while (n < chars && text[n] != '\0') ++n;
        vBytes(reinterpret_cast<const uint8_t*>(text), n);
        vByte(0);
    }
    // Only ever shortens the record; an `n` at or above the current length changes nothing.
    void vCut(uint16_t n) {
        if (length > n) length = n;
    }
    uint8_t* Bytes() { return bytes; }
    uint16_t wLength() const { return length; }

private:
    uint8_t bytes[CAPACITY] = {};
    uint16_t length = 0;
};

// The block's emitters over a reader that offers the state accessors and the
// unit writer. Each takes the dry-run flag (gather, write nothing) and gives
// the chunk-full flag: 1 when a unit did not fit, which ends the block there.
template <class Reader>
class CEJSettingsBlock {
public:
    // Holds only a reference, so the reader must outlive this object.
    explicit CEJSettingsBlock(Reader& reader) : r(reader) {}

    // The version bytes, install day and time that record 1877 states.
    struct tSoftwareVersion {
        uint8_t abVersion[3];
        uint16_t wDay;
        uint32_t dwTime;
    };

    // The records are emitted in a fixed order, and `||` stops at the first one that finds the
    // chunk full. True means the block ended early.
    bool fEJ_WriteSettings(bool dryRun, const tSoftwareVersion& version) {
        if (bCode(SETTINGS_START, dryRun)) return true;
        if (fEJ_WritePaymentTable(dryRun) || fEJ_WriteNonFiscalTable(dryRun) || fEJ_WriteManagerReportTable(dryRun) ||
            fEJ_WriteReportZ(dryRun) || fEJ_WriteMunicipalRegister(dryRun) || fEJ_WriteJournalDate(dryRun) ||
            fEJ_WriteOperator(dryRun))
            return true;
        // Cleared in dry runs as well. It is reached only once every record through the operator
        // record has fit.
        r.StatusFlag(FLAG_SETTINGS_BLOCK) = false;
        if (fEJ_WriteSummerClock(dryRun) || fEJ_WriteCurrencySymbol(dryRun) ||
            fEJ_WriteSoftwareVersion(version, dryRun) || fEJ_WriteNewUser(dryRun) ||
            fEJ_WriteNewFiscalMemory(dryRun) || fEJ_WriteSwitchHeaderBitmap(dryRun) ||
            fEJ_WriteItemConfigurationData(dryRun) || fEJ_WriteDipState(dryRun))
            return true;
        // The end code is the last unit, and its result is the block's result.
        return bCode(SETTINGS_END, dryRun);
    }

    // Writes two records: the flag bytes and 20 names, then 20 daily values of 6 bytes each (120
    // bytes).
    bool fEJ_WritePaymentTable(bool dryRun) {
        SettingsRecord names;
        uint8_t flags[3] = {};
        for (uint8_t type = 2; type <= SETTINGS_TABLE_ENTRIES; ++type) {
            if (!r.payments_types_is_ccd(type)) continue;
            // Type 9 gives bit 7, which is 0x01 in byte 0. Type 10 gives 0x80 in byte 1. Type 20
            // gives bit 18, which is 0x20 in byte 2.
            const uint8_t bit = static_cast<uint8_t>(type - 2);  // bit 7 of byte 0 is type 2
            flags[bit / 8] |= static_cast<uint8_t>(0x80 >> (bit % 8));
        }
        // Types 18 to 20 use bits 7 to 5 of byte 2. The count is masked to 0–31 and fills bits 4
        // to 0, so the two never overlap.
        flags[2] |= static_cast<uint8_t>(r.payments_types_get_number() & 0x1F);
        names.vBytes(flags, sizeof flags);
        for (uint8_t type = 1; type <= SETTINGS_TABLE_ENTRIES; ++type) {
            tString description;
            STR_InitFullWidth(&description);
            // A description that cannot be read is written as an empty text. Each type still adds
            // its NUL, so all 20 positions stay in order.
            if (!r.payments_types_get_desc(type, &description)) STR_Reset(&description);
            names.vText(&description, SETTINGS_NAME_CHARS);
        }
        SettingsRecord values;
        for (uint8_t type = 1; type <= SETTINGS_TABLE_ENTRIES; ++type) {
            tBinary value;
            BIN_InitFullLength(&value);
            // A value that cannot be read is written as zero rather than ending the table.
            if (r.payments_get_daily_values(type, &value) != 0) BIN_AssignZero(&value);
            values.vPacked(&value, 6, 11, 2);
        }
        // The values record is written only if the names record fit.
        return bRecord(SETTINGS_PAYMENT_NAMES, names, dryRun) || bRecord(SETTINGS_PAYMENT_VALUES, values, dryRun);
    }

    bool fEJ_WriteNonFiscalTable(bool dryRun) {
        // Each of the 20 registers takes 2 bits, giving 40 bits in 5 bytes.
        uint8_t kinds[5] = {};
        SettingsRecord nameTexts, counts, amounts;
        for (uint8_t reg = 1; reg <= SETTINGS_TABLE_ENTRIES; ++reg) {
            NfrDocumentInfo info{};
            info.uchRegister = reg;
            STR_InitFullWidth(&info.strName);
            BIN_InitFullLength(&info.firstAmount);
            // A return of 0 means the register was found. For any other result, the name, count
            // and amount are cleared and the kind is 0.
            const bool known = r.nfr_get_not_fiscal_doc(&info, true) == 0;
            if (!known) {
                STR_Reset(&info.strName);
                info.wCount = 0;
                BIN_AssignZero(&info.firstAmount);
            }
            const uint8_t kind = known ? static_cast<uint8_t>(info.dwKind & 3) : 0;
            const uint8_t slot = static_cast<uint8_t>(reg - 1);
            // Register 1 (slot 0) shifts by 6 into bits 7–6 of byte 0. Register 20 (slot 19)
            // shifts by 0 into bits 1–0 of byte 4.
            kinds[slot / 4] |= static_cast<uint8_t>(kind << (6 - 2 * (slot % 4)));
            nameTexts.vText(&info.strName, STR_MaxLength(&info.strName));
            counts.vPackedValue(info.wCount, 2, 4);
            amounts.vPacked(&info.firstAmount, 6, 11, 2);
        }
        // The three fields are gathered separately and then joined. Names are the 5 kind bytes
        // followed by all texts; values are all 20 two-byte counts followed by all 20 six-byte
        // amounts.
        SettingsRecord names;
        names.vBytes(kinds, sizeof kinds);
        names.vBytes(nameTexts.Bytes(), nameTexts.wLength());
        SettingsRecord values;
        values.vBytes(counts.Bytes(), counts.wLength());
        values.vBytes(amounts.Bytes(), amounts.wLength());
        return bRecord(SETTINGS_NONFISCAL_NAMES, names, dryRun) || bRecord(SETTINGS_NONFISCAL_VALUES, values, dryRun);
    }

    // The counter is read as decimal text and repacked into 2 bytes of 4 digits.
    bool fEJ_WriteManagerReportTable(bool dryRun) {
        SettingsRecord names, counters;
        for (uint8_t report = 1; report <= SETTINGS_TABLE_ENTRIES; ++report) {
            tString name, count;
            STR_InitFullWidth(&name);
            STR_InitFullWidth(&count);
            uint32_t counter = 0;
            if (r.nfr_get_gerencial_doc(report, &name, &count) == 0) {
                char digits[16] = {};
                STR_ToCString(&count, digits, sizeof digits);
                // strtoul stops at the first character that is not a digit, and an empty text
                // gives 0.
                counter = static_cast<uint32_t>(std::strtoul(digits, nullptr, 10));
            } else {
                // When the report cannot be read, its name is emptied and its counter stays 0.
                STR_Reset(&name);
            }
            names.vText(&name, SETTINGS_NAME_CHARS);
            counters.vPackedValue(counter, 2, 4);
        }
        return bRecord(SETTINGS_MANAGER_NAMES, names, dryRun) || bRecord(SETTINGS_MANAGER_COUNTERS, counters, dryRun);
    }

    // Writes the lead word and an 8-byte, 17-digit grand total. It then chains the counters,
    // totalizers and VAT records; each is written only if the ones before it fit.
    bool fEJ_WriteReportZ(bool dryRun) {
        SettingsRecord z;
        z.vWord(r.CurrentMemory().wZReportLeadWord);
        tBinary grandTotal;
        BIN_InitFullLength(&grandTotal);
        r.accumulators_get_value(ACCUMULATOR_GRAND_TOTAL, &grandTotal);
        z.vPacked(&grandTotal, 8, 17, 2);
        return bRecord(SETTINGS_Z_DATA, z, dryRun) || fEJ_WriteAccumulators(dryRun) || fEJ_WriteTotalizers(dryRun) ||
               fEJ_WriteVatTable(dryRun);
    }

    bool fEJ_WriteAccumulators(bool dryRun) {
        struct Field {
            tCounter id;
            uint8_t bytes, digits;
        };
        // Each entry is a counter id, its packed width in bytes and its digit count. The entries
        // are written in table order, not id order, for 26 bytes in all.
        static const Field fields[] = {{25, 3, 7}, {18, 3, 6}, {33, 2, 3}, {23, 3, 6}, {21, 3, 6},
                                       {34, 3, 6}, {35, 3, 6}, {8, 2, 4},  {9, 2, 4},  {10, 2, 4}};
        SettingsRecord counters;
        for (const Field& f : fields) counters.vPackedValue(r.counters_get_value(f.id), f.bytes, f.digits);
        return bRecord(SETTINGS_COUNTERS, counters, dryRun);
    }

    bool fEJ_WriteTotalizers(bool dryRun) {
        // 18 totalizers of 6 bytes each, 108 bytes in all. Ids 28 and 36 pack with 12 digits; the
        // rest use 11.
        static const tAccumulator ids[] = {28, 34, 32, 33, 36, 39, 37, 38, 49, 47, 48, 41, 40, 42, 44, 43, 45, 29};
        SettingsRecord totals;
        for (tAccumulator id : ids) {
            tBinary value;
            BIN_InitFullLength(&value);
            r.accumulators_get_value(id, &value);
            totals.vPacked(&value, 6, id == 28 || id == 36 ? 12 : 11, 2);
        }
        return bRecord(SETTINGS_TOTALIZERS, totals, dryRun);
    }

    bool fEJ_WriteVatTable(bool dryRun) {
        // The layout is 20 symbol bytes at offset 0, 20 two-byte rates at 20–59 and 20 six-byte
        // bases at 60–179. Rate 3, for example, uses byte 2, offset 24 and offset 72.
        uint8_t table[180] = {};
        uint16_t total = r.vats_rate_total_number();
        // Rates past 20 are not written. Slots for rates that cannot be read stay zero.
        if (total > SETTINGS_TABLE_ENTRIES) total = SETTINGS_TABLE_ENTRIES;
        for (uint16_t n = 1; n <= total; ++n) {
            tVatInfo info{};
            BIN_InitFullLength(&info.rate);
            BIN_InitFullLength(&info.base);
            if (!r.vats_get_rate(n, &info, VAT_INFO_DAILY)) continue;
            const uint8_t first = STR_GetChar(&info.strSymbol, 1);
            const uint8_t second = STR_GetChar(&info.strSymbol, 2);
            // Stores the symbol's second character, uppercased unless the first character is 'T'.
            table[n - 1] = first == 'T' ? second : STR_CharToUppercase(second);
            BIN_Compress(table + 20 + 2 * (n - 1), 2, &info.rate, 2, 2);
            BIN_Compress(table + 60 + 6 * (n - 1), 6, &info.base, 11, 2);
        }
        SettingsRecord vats;
        vats.vBytes(table, sizeof table);
        return bRecord(SETTINGS_VAT_TABLE, vats, dryRun);
    }

    bool fEJ_WriteMunicipalRegister(bool dryRun) {
        // Without the municipal registration flag, nothing is written and false is returned, so
        // the block goes on.
        if (!r.StatusFlag(FLAG_MUNICIPAL_REGISTRATION)) return false;
        const tFiscalizationData& data = r.CurrentMemory().fiscalization;
        SettingsRecord registration;
        // Keeps at most one character fewer than the field's size, then adds a NUL.
        registration.vCText(data.szIM, sizeof data.szIM - 1);
        return bRecord(SETTINGS_MUNICIPAL_REGISTRATION, registration, dryRun);
    }

    bool fEJ_WriteJournalDate(bool dryRun) {
        SettingsRecord date;
        // A word date followed by a dword time, 6 bytes in all.
        date.vWord(r.journal_period_get_opening_date());
        date.vDword(r.journal_period_get_opening_time());
        return bRecord(SETTINGS_JOURNAL_DATE, date, dryRun);
    }

    bool fEJ_WriteOperator(bool dryRun) {
        tString text;
        STR_InitFullWidth(&text);
        r.user_trailer_get_operator(&text);
        SettingsRecord op;
        // Keeps up to 20 characters plus the NUL, matching SETTINGS_OPERATOR_BYTES.
        op.vText(&text, SETTINGS_OPERATOR_BYTES - 1);
        return bRecord(SETTINGS_OPERATOR, op, dryRun);
    }

    bool fEJ_WriteSummerClock(bool dryRun) { return bByteRecord(SETTINGS_SUMMER_CLOCK, r.clock_get_summer_clock(), dryRun); }

    bool fEJ_WriteCurrencySymbol(bool dryRun) {
        uint8_t symbol[sizeof tFiscalizationData::szCurrencySymbol] = {};
        r.fiscalize_get_money_symbol(symbol);
        SettingsRecord currency;
        // Exactly four bytes are written, whatever the symbol's length.
        currency.vBytes(symbol, 4);
        return bRecord(SETTINGS_CURRENCY_SYMBOL, currency, dryRun);
    }

    // The body is 3 version bytes, a 2-byte day and a 4-byte time, 9 bytes in all.
    bool fEJ_WriteSoftwareVersion(const tSoftwareVersion& version, bool dryRun) {
        SettingsRecord software;
        software.vBytes(version.abVersion, sizeof version.abVersion);
        software.vWord(version.wDay);
        software.vDword(version.dwTime);
        return bRecord(SETTINGS_SOFTWARE_VERSION, software, dryRun);
    }

    // Unlike the other records, this one writes three units: the code, the user texts and the GT
    // codification.
    bool fEJ_WriteNewUser(bool dryRun) {
        tFiscalizationPrintingLines lines;
        for (tString& line : lines.astrLines) STR_InitFullWidth(&line);
        r.fiscalize_get_printing_lines(&lines);
        SettingsRecord user;
        // Each of the first four lines keeps its full width plus a NUL, followed by the IM-present
        // byte.
        for (int i = 0; i < 4; ++i) user.vText(&lines.astrLines[i], STR_MaxLength(&lines.astrLines[i]));
        user.vByte(lines.uchIMPresent);
        user.vCut(SETTINGS_USER_BYTES);
        // The last two texts take the room left, each cut so that it still
        // ends in its NUL; a unit already full ends at 256 bytes.
        for (int i = EJ_PRINTING_LINES - 2; i < EJ_PRINTING_LINES; ++i) {
            if (user.wLength() >= SETTINGS_USER_BYTES) break;
            // With 200 bytes used, for example, room is 55: the text keeps up to 55 characters and
            // its NUL brings the unit to exactly 256.
            const uint16_t room = static_cast<uint16_t>(SETTINGS_USER_BYTES - user.wLength() - 1);
            user.vText(&lines.astrLines[i], room);
        }
        uint8_t gt[sizeof tFiscalizationData::szGTCodification] = {};
        r.fiscalize_get_gt_codification(gt);
        SettingsRecord codification;
        // Keeps at most one character fewer than the field's size, then adds a NUL.
        codification.vCText(reinterpret_cast<const char*>(gt), sizeof gt - 1);
        return bCode(SETTINGS_NEW_USER, dryRun) || bUnit(user, dryRun) || bUnit(codification, dryRun);
    }

    bool fEJ_WriteNewFiscalMemory(bool dryRun) {
        tSerializationData data;
        STR_InitFullWidth(&data.strSerialNumber);
        r.serialize_get_data(&data);
        // Of the serialization data, only the new-fiscal-memory byte is written.
        return bByteRecord(SETTINGS_NEW_FISCAL_MEMORY, data.uchNewFiscalMemory, dryRun);
    }

    // Always writes a single 0 byte.
    bool fEJ_WriteSwitchHeaderBitmap(bool dryRun) { return bByteRecord(SETTINGS_HEADER_BITMAP, 0, dryRun); }

    // The item configuration byte of the active fiscalization data.
    bool fEJ_WriteItemConfigurationData(bool dryRun) {
        uint8_t config = 0;
        // Combines the two decimal-digit counts and the rounding and owner statuses into one byte.
        items_set_config_data(r.fiscalize_get_quantity_decimal_digits(), r.fiscalize_get_unitprice_decimal_digits(),
                              r.fiscalize_is_round_status() != 0, r.fiscalize_is_owner_status() != 0, &config);
        return bByteRecord(SETTINGS_ITEM_CONFIGURATION, config, dryRun);
    }

    bool fEJ_WriteDipState(bool dryRun) {
        return bByteRecord(SETTINGS_DIP_SWITCH, r.status_get_dip_switch_state(), dryRun);
    }

private:
    // A dry run writes nothing and returns false, so it never ends the block early. Otherwise,
    // true from the writer means the chunk was full.
    bool bUnit(SettingsRecord& record, bool dryRun) {
        return !dryRun && r._ej_write_on_buffer(record.Bytes(), record.wLength(), 1);
    }
    // The code is sent as its own 2-byte little-endian unit.
    bool bCode(uint16_t code, bool dryRun) {
        SettingsRecord c;
        c.vWord(code);
        return bUnit(c, dryRun);
    }
    // The code and the body are separate units, and the body is skipped if the code filled the
    // chunk.
    bool bRecord(uint16_t code, SettingsRecord& body, bool dryRun) { return bCode(code, dryRun) || bUnit(body, dryRun); }
    bool bByteRecord(uint16_t code, uint8_t value, bool dryRun) {
        SettingsRecord body;
        body.vByte(value);
        return bRecord(code, body, dryRun);
    }

    Reader& r;
};

}  // namespace ejfw
