// The older reader's settings records (first- and second-generation
// journals): the records inside its reports routed by template number and
// written into the 2,048-byte chunk in their older layouts (the payment,
// non-fiscal and manager-report tables with their name counts, the seven
// Z counters shortened or set, the VAT table by tax letter, the manager
// report counters as digit characters). A record without a rule is passed
// over, so that the walk moves on.
//
// Every write goes through the older reader's unit writer, which writes only
// while its output flag is on; a write that finds the chunk full ends the
// handler at once.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "journal/ejlimits.h"
#include "journal/ejmemory_old.h"
#include "journal/ejreports.h"
#include "journal/ejrtvrcd_old.h"

namespace ejfw {

namespace rpt {

constexpr uint16_t OLD_PAYMENT_BLOCK = 812, OLD_PAYMENT_NAMES = 20, OLD_PAYMENT_NAMES_AT = 3;
constexpr uint16_t OLD_NONFISCAL_NAMES_AT = 5;
constexpr uint16_t OLD_MANAGER_COUNTERS_BYTES = 61, OLD_MANAGER_COUNTERS = 20;

// The names of a table block from a position: NUL-separated, empty pieces not counted, at most most.
inline uint16_t wNameCount(const uint8_t* block, uint16_t length, uint16_t from, uint16_t most) {
    uint16_t count = 0;
    bool inName = false;
    for (uint16_t i = from; i < length && count < most; ++i) {
        if (block[i] != 0 && !inName) ++count;
        inName = block[i] != 0;
    }
    return count;
}

// The flag text of the payment names: '0' for the first, then '1' for each
// name whose bitmap bit (bit 0 the high bit of byte 0) is set, else '0'; NULs after the names.
inline void vPaymentFlags(const uint8_t* bitmap, uint16_t names, uint8_t* flags) {
    std::memset(flags, 0, OLD_PAYMENT_NAMES);
    for (uint16_t k = 0; k < names && k < OLD_PAYMENT_NAMES; ++k) {
        const bool set = k >= 1 && (bitmap[(k - 1) / 8] & (0x80 >> ((k - 1) % 8))) != 0;
        flags[k] = set ? '1' : '0';
    }
}

}  // namespace rpt

template <class Reader, class Journal>
class CEJReports {
public:
    CEJReports(Reader& reader, Journal& journal) : r(reader), j(journal) {}
    CEJReports(const CEJReports&) = delete;
    CEJReports& operator=(const CEJReports&) = delete;

    int recover_settings(uint16_t number, uint16_t* payments, uint16_t* nonfiscal, uint16_t* manager) {
        switch (number) {
            case 1722: recover_payment_table(payments); break;
            case 1725: iCodeAndBytes<1>(); break;
            case 1726: recover_nonfiscal_table(nonfiscal); break;
            case 1728: recover_manager_report_table(manager); break;
            case 1861: recover_report_z_data(); break;
            case 1862: recover_report_z_counters(); break;
            case 1863: recover_report_z_vat_table(); break;
            case 1877: recover_new_firmware(number); break;
            case 1878: recover_currency_symbol(number); break;
            case 1880: recover_new_mfd(number); break;
            case 1881: j.fEJ_RetrieveMFDReading(); break;
            case 1882: recover_new_user_configuration(number); break;
            case 1883: recover_new_operator(number); break;
            case 1893: vRead<5>(); break;
            case 1894: recover_new_fiscal_memory(); break;
            case 1896: vReadHeaderBitmap(j); break;
            case 1897: iCodeAndBytes<1>(); break;
            case 1901: vRead<2>(); break;
            case 1994: recover_manager_report_counters(); break;
            case 2005: recover_open_day_date_and_time(); break;
            default: j.fEJ_SkipRecord(); break;
        }
        return 0;
    }

    // 1722: the name count (at most 20) through the argument, its low byte,
    // the 20 flag bytes and the names (the block from byte 3).
    int recover_payment_table(uint16_t* count) {
        uint8_t block[rpt::OLD_PAYMENT_BLOCK + 1] = {};
        const uint16_t length = wTableBlock(block, rpt::OLD_PAYMENT_BLOCK);
        const uint16_t names = rpt::wNameCount(block, length, rpt::OLD_PAYMENT_NAMES_AT, rpt::OLD_PAYMENT_NAMES);
        *count = names;
        uint8_t flags[rpt::OLD_PAYMENT_NAMES];
        rpt::vPaymentFlags(block, names, flags);
        const uint16_t tail = length > rpt::OLD_PAYMENT_NAMES_AT ? length - rpt::OLD_PAYMENT_NAMES_AT : 0;
        return bWord(1722) || bByte(static_cast<uint8_t>(names)) || bBytes(flags, sizeof flags) ||
                       bBytes(block + rpt::OLD_PAYMENT_NAMES_AT, tail)
                   ? 1
                   : 0;
    }

    // 1726 (names from byte 5) and 1728 (names from byte 0): the count byte and the whole block.
    int recover_nonfiscal_table(uint16_t* count) { return iNamedTable(1726, rpt::OLD_NONFISCAL_NAMES_AT, count); }
    int recover_manager_report_table(uint16_t* count) { return iNamedTable(1728, 0, count); }

    // 1861: the record's first word and its 8-byte total.
    int recover_report_z_data() {
        stReportZData z{};
        j.fEJ_RetrieveReportZData(&z);
        tBinary_OLD total;
        BIN_InitFullLength(&total);
        BIN_Decompress(&total, z.abRecord + 2, 8, 17, 2);
        return bWord(1861) || bBytes(z.abRecord, 2) || bBytes(z.abRecord + 2, 8) ? 1 : 0;
    }

    // 1862: seven counters; written shortened with the output on or the
    // state frozen, else set (the first less one), the lifetime counters kept.
    int recover_report_z_counters() {
        stReportZCounters_OLD c{};
        if (bWord(1862)) return 1;
        j.fEJ_RetrieveReportZCounters(&c);
        static constexpr struct {
            uint8_t offset, bytes, digits;
            tCounter_OLD counter;
        } FIELDS[] = {{0, 3, 6, 32},  {3, 3, 6, 18},  {6, 2, 3, 31}, {8, 3, 6, 23},
                      {11, 3, 6, 21}, {14, 3, 6, 33}, {17, 3, 6, 34}};
        const bool write = r.StatusFlag(OLD_FLAG_OUTPUT) || r.StatusFlag(OLD_FLAG_STATE_FROZEN);
        for (const auto& field : FIELDS) {
            tBinary_OLD value;
            rtv::dwUnpack(&value, c.abRecord + field.offset, field.bytes, field.digits, 0);
            uint32_t n = 0;
            BIN_ToDword(&value, &n);
            if (write) {
                uint8_t shrunk[4] = {};
                uint16_t length = 0;
                Reader::shrink_dword(n, shrunk, &length);
                if (bBytes(shrunk, std::min<uint16_t>(length, sizeof shrunk))) return 1;
            } else {
                r.counters_set_value(field.counter, field.counter == 32 ? n - 1 : n);
            }
        }
        return 0;
    }

    // 1863: each entry with a tax letter (letter, two-byte rate), then a zero byte.
    int recover_report_z_vat_table() {
        stReportZVatTable_OLD t{};
        if (bWord(1863)) return 1;
        j.fEJ_RetrieveReportZVatTable(&t);
        for (uint16_t at = 0; at + 3u <= sizeof t.abRecord; at = static_cast<uint16_t>(at + 3))
            if (t.abRecord[at] != 0 && (bBytes(t.abRecord + at, 1) || bBytes(t.abRecord + at + 1, 2))) return 1;
        return bByte(0) ? 1 : 0;
    }

    // 1994: twenty values of two bytes as four bytes each (a digit d stored
    // as 15 - d): the digit characters without their leading zeros, NULs after them.
    int recover_manager_report_counters() {
        uint8_t record[rpt::OLD_MANAGER_COUNTERS_BYTES] = {};
        vReadInto(record);
        if (bWord(1994)) return 1;
        for (uint16_t v = 0; v < rpt::OLD_MANAGER_COUNTERS; ++v) {
            const uint8_t* field = record + 2 * v;
            uint8_t digits[4] = {static_cast<uint8_t>('0' + (15 - (field[0] >> 4)) % 16),
                                 static_cast<uint8_t>('0' + (15 - (field[0] & 0x0F)) % 16),
                                 static_cast<uint8_t>('0' + (15 - (field[1] >> 4)) % 16),
                                 static_cast<uint8_t>('0' + (15 - (field[1] & 0x0F)) % 16)};
            vRemoveLeadingZeroes(digits, sizeof digits);
            if (bBytes(digits, sizeof digits)) return 1;
        }
        return 0;
    }

    int recover_new_firmware(uint16_t number) {
        if (bWord(number)) return 1;
        uint8_t version[3] = {};
        uint16_t date = 0;
        uint32_t time = 0;
        j.fEJ_RetrieveSoftwareVersion(&version[0], &version[1], &version[2], &date, &time);
        return bBytes(version, 1) || bBytes(version + 1, 1) || bBytes(version + 2, 1) || bWord(date) || bDword(time)
                   ? 1
                   : 0;
    }

    int recover_currency_symbol(uint16_t number) {
        tFiscalData_OLD data{};
        uint16_t date = 0;
        uint32_t time = 0;
        j.fEJ_RetrieveCurrencySymbol(&data, &date, &time);
        uint8_t symbol[4] = {};
        std::memcpy(symbol, data.szCurrencySymbol,
                    rpt::wLength(reinterpret_cast<const uint8_t*>(data.szCurrencySymbol), sizeof symbol));
        if (!bWord(number)) bBytes(symbol, sizeof symbol);
        return 0;
    }

    int recover_new_mfd(uint16_t number) {
        if (bWord(number)) return 1;
        uint8_t text[rtv::NEW_MFD_TEXT + 1] = {};
        uint16_t date = 0;
        uint32_t time = 0;
        j.fEJ_RetrieveNewMFD(text, &date, &time);
        const uint16_t length = rpt::wLength(text, rtv::NEW_MFD_TEXT);
        return bBytes(text, static_cast<uint16_t>(length + 1)) ? 1 : 0;
    }

    // 1882 and 1883: the template number here, the fields by the older decoders.
    int recover_new_user_configuration(uint16_t number) {
        if (bWord(number)) return 1;
        tFiscalData_OLD data{};
        for (tString& line : data.astrOwnerLines) STR_InitFullWidth(&line);
        return j.fEJ_RetrieveNewUser(&data);
    }
    int recover_new_operator(uint16_t number) {
        if (bWord(number)) return 1;
        tString_OLD name;
        STR_InitFullWidth(&name);
        return j.fEJ_RetrieveOperator(&name);
    }

    // 1894: the template number and the first of the record's four bytes.
    int recover_new_fiscal_memory() {
        uint8_t record[4] = {};
        vReadInto(record);
        return bWord(1894) || bByte(record[0]) ? 1 : 0;
    }

    int recover_open_day_date_and_time() {
        vRecoverOpenDayDateAndTime(r, j);
        return 0;
    }

private:
    auto Units() {
        return rtv::Units(
            [this](const uint8_t* data, uint16_t length) { return r._ej_check_and_write_on_buffer(data, length); },
            true);
    }
    bool bBytes(const uint8_t* data, uint16_t length) { return Units().bBytes(data, length); }
    bool bByte(uint8_t value) { return bBytes(&value, 1); }
    bool bWord(uint16_t value) { return Units().bWord(value); }
    bool bDword(uint32_t value) { return Units().bDword(value); }

    // Peeks and reads the record into the cleared buffer.
    template <size_t N>
    void vReadInto(uint8_t (&record)[N]) {
        wReadRecord(j, record);
    }
    template <size_t N>
    void vRead() {
        uint8_t record[N];
        vReadInto(record);
    }
    // The template number and the record's N bytes.
    template <size_t N>
    int iCodeAndBytes() {
        uint8_t record[N];
        const uint16_t number = wReadRecord(j, record);
        return bWord(number) || bBytes(record, N) ? 1 : 0;
    }

    // The data block of a table record, at most size bytes; its length.
    uint16_t wTableBlock(uint8_t* block, uint16_t size) {
        uint16_t reference = 0;
        j.fEJ_RetrieveFullTables(&reference);
        uint16_t length = 0;
        bool done = false;
        j.fEJ_DecompressDataBlock(reference, block, size, &length, &done);
        return std::min(length, size);
    }
    int iNamedTable(uint16_t number, uint16_t namesAt, uint16_t* count) {
        uint8_t block[rpt::TABLE_BLOCK + 1] = {};
        const uint16_t length = wTableBlock(block, rpt::TABLE_BLOCK);
        const uint16_t names = rpt::wNameCount(block, length, namesAt, 0xFF);
        *count = names;
        return bWord(number) || bByte(static_cast<uint8_t>(names)) || bBytes(block, length) ? 1 : 0;
    }

    Reader& r;
    Journal& j;
};

}  // namespace ejfw
