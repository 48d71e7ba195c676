// The older journal's records (first- and second-generation boards) as the
// older reader replays them: the record navigation under its firmware names
// and the older record decoders, which read the older record layouts, write
// their fields (never the template number) into the 2,048-byte chunk while
// the older output flag is on, and hand the values to the older rebuilders;
// with the footer walkers, which find and decode a document's closing
// record, and the footer writers of made-up closings.
//
// Older headers and footers of the early templates (headers up to 20,
// footers up to 1168) carry no date: the journal period's opening date,
// moved one or two days on by flag bits, stands for it. Records are read as
// in the generation-III decoders: each into a cleared buffer of its size,
// fields only inside it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "journal/ejhndlr.h"
#include "journal/ejlimits.h"
#include "journal/ejmemory_old.h"
#include "journal/ejrecords.h"
#include "journal/ejrtvrcd.h"
#include "journal/ejstorage.h"

namespace ejfw {

namespace rtv {

constexpr uint16_t OLD_HEADER01_BYTES = 8, OLD_HEADER02_BYTES = 8, OLD_HEADER03_BYTES = 13, OLD_HEADER04_BYTES = 9,
                   OLD_HEADER05_BYTES = 10;
constexpr uint16_t OLD_LAST_UNDATED_HEADER = 20, OLD_LAST_UNDATED_FOOTER = 1168;
constexpr uint16_t OLD_FISCALIZATION_BYTES = 19;
constexpr uint16_t OLD_ITEM_VALUES_BOARD1 = 255;
constexpr uint16_t OLD_VOID_NUMBER_WIDE = 1924;
constexpr uint16_t OLD_ITEM_NUMBER_WIDE = 510;

static_assert(dwWidestField(PartialVoidTable_OLD, [](const auto& r) { return r.dwDigits; }) + 2 <=
                  PARTIAL_VOID_BYTES,
              "older partial void record");
static_assert(dwWidestField(IncreaseDiscountTable, BYTES) + 1 <= PART_AMOUNT_BYTES, "older increase record");

// Days that flag bits add to a period date: one for the low bit of the pair, two for the high one.
inline uint16_t wDaysOn(uint8_t flags, uint8_t low) {
    if ((flags & (low | low << 1)) == low) return 1;
    return (flags & (low | low << 1)) == (low << 1) ? 2 : 0;
}

}  // namespace rtv

template <class Reader, class Storage>
class CEJJournal : public CEJRecordNavigation<Reader, Storage, EJGeneration::Old> {
    using Navigation = CEJRecordNavigation<Reader, Storage, EJGeneration::Old>;
    using Navigation::clsRecords;

public:
    // The base's navigation that the decoders below call.
    using Navigation::fEJ_GetNextRecordType;
    using Navigation::fEJ_RetrieveNextRecord;
    using Navigation::fEJ_SkipRecord;

    CEJJournal(Reader& reader, Storage& storage) : Navigation(reader, storage), rReader(reader) {}

    // ----- record navigation of this generation only (ejhndlr); the rest is the base's
    bool fEJ_ScanToPreviousTransaction() { return clsRecords.fEJ_ScanToPreviousTransaction(); }

    // ----- document-opening records; 1 when a write found the chunk full
    int fEJ_RetrieveHeader01(uint8_t, uint32_t*, uint16_t* date, uint32_t* time, uint8_t* flags, uint8_t* kind,
                             uint8_t* = nullptr) {
        uint8_t record[rtv::OLD_HEADER01_BYTES];
        const uint16_t number = rtv::wRetrieve(clsRecords, record);
        uint16_t day = 0;
        uint32_t seconds = 0;
        if (bDatedRecord(record, number, {3, 4, 6, rtv::OLD_LAST_UNDATED_HEADER}, &day, &seconds)) return 1;
        rtv::vSet(date, day);
        rtv::vSet(time, seconds);
        rtv::vSet(flags, record[3]);
        if (bStopEarly()) return 0;
        if (kind != nullptr) rtv::vDocumentKind(record[3], kind);
        if ((number == 10 || number == 30) && !rReader.StatusFlag(OLD_FLAG_2))
            rReader.journal_period_set_date_time(day, seconds);
        _fEJ_RetrieveAdjustDateTime(&day, &seconds);
        return 0;
    }

    int fEJ_RetrieveHeader02(uint8_t, uint32_t*, uint16_t* date, uint32_t* time, uint8_t* flags, uint32_t* = nullptr) {
        uint8_t record[rtv::OLD_HEADER02_BYTES];
        const uint16_t number = rtv::wRetrieve(clsRecords, record);
        uint16_t day = wField(record + 4);
        uint32_t seconds = dwHalfDayTime(wField(record + 6), record[3] & 0x80);
        rtv::vSet(date, day);
        rtv::vSet(flags, record[3]);
        rtv::vSet(time, seconds);
        if (bStopEarly()) return 0;
        const bool setsPeriod = number == 8 || (number == 11 && !rReader.StatusFlag(OLD_FLAG_2) &&
                                                !rReader.StatusFlag(OLD_FLAG_4));
        if (!rReader.StatusFlag(OLD_FLAG_STATE_FROZEN) && setsPeriod) rReader.journal_period_set_date_time(day, seconds);
        _fEJ_RetrieveAdjustDateTime(&day, &seconds);
        return 0;
    }

    int fEJ_RetrieveHeader03(uint8_t, uint32_t* coo, uint16_t* date, uint32_t* time, uint8_t* flags,
                             uint8_t* reportKind, uint16_t* word, uint8_t* byteValue, uint32_t* firstCoo) {
        uint8_t record[rtv::OLD_HEADER03_BYTES];
        const uint16_t number = rtv::wRetrieve(clsRecords, record);
        const bool dated = number > rtv::OLD_LAST_UNDATED_HEADER;
        if (bDateTimeUnits(record, 3, 4, 11, dated)) return 1;
        // A dated slip gives the date it carries, the one its units wrote,
        // so that a made-up closing of the slip carries the slip's own day.
        uint16_t day = dated ? wField(record + 11) : wPeriodDate(record[3], 0x20);
        uint32_t seconds = dwHalfDayTime(wField(record + 4), record[3] & 0x80);
        rtv::vSet(date, day);
        rtv::vSet(time, seconds);
        if (bStopEarly()) return 0;
        static constexpr uint8_t KINDS[5] = {0, 4, 2, 3, 1};
        if (reportKind != nullptr && (record[3] & 0x07) < 5) *reportKind = KINDS[record[3] & 0x07];
        rtv::vSet(flags, record[3]);
        rtv::vSet(word, wField(record + 6));
        rtv::vSet(byteValue, record[8]);
        const uint16_t distance = wField(record + 9);
        const uint32_t first = (coo != nullptr ? *coo : 0) - distance;
        rtv::vSet(firstCoo, first);
        rReader.counters_set_value(COUNTER_OLD_FIRST_COO, distance != 0 ? first : 0);
        if (bWrite(record + 6, 2) || bWrite(record + 8, 1) || ((record[3] & 0x07) == 4 && bWrite(record + 9, 2)))
            return 1;
        _fEJ_RetrieveAdjustDateTime(&day, &seconds);
        return 0;
    }

    int fEJ_RetrieveHeader04(uint8_t, uint32_t*, uint16_t* date, uint32_t* time, uint8_t* flags, uint8_t* byteValue,
                             tHNFRPrintOperation* operation) {
        uint8_t record[rtv::OLD_HEADER04_BYTES];
        const uint16_t number = rtv::wRetrieve(clsRecords, record);
        const bool dated = number > rtv::OLD_LAST_UNDATED_HEADER;
        uint16_t day = dated ? wField(record + 7) : wPeriodDate(record[3], 0x20);
        uint32_t seconds = dwHalfDayTime(wField(record + 4), record[3] & 0x80);
        rtv::vSet(date, day);
        rtv::vSet(time, seconds);
        if (bStopEarly()) return 0;
        rtv::vSet(flags, record[3]);
        rtv::vSet(byteValue, record[6]);
        rtv::vSet(operation, record[3] & 0x01 ? PRINT_OPERATION_FLAGGED : PRINT_OPERATION_PLAIN);
        if (bDateTimeUnits(record, 3, 4, 7, dated) || bWrite(record + 6, 1)) return 1;
        _fEJ_RetrieveAdjustDateTime(&day, &seconds);
        return 0;
    }

    int fEJ_RetrieveHeader05(uint8_t, uint32_t* coo, uint16_t* date, uint32_t* time, uint8_t* flags,
                             uint32_t* firstCoo1, uint32_t* = nullptr) {
        uint8_t record[rtv::OLD_HEADER05_BYTES];
        const uint16_t number = rtv::wRetrieve(clsRecords, record);
        uint16_t day = 0;
        uint32_t seconds = 0;
        if (bDatedRecord(record, number, {3, 4, 8, rtv::OLD_LAST_UNDATED_HEADER}, &day, &seconds)) return 1;
        rtv::vSet(date, day);
        rtv::vSet(time, seconds);
        rtv::vSet(flags, record[3]);
        if (bStopEarly()) return 0;
        const uint32_t value = coo != nullptr ? *coo : 0;
        const uint16_t distance = wField(record + 6);
        rtv::vSet(firstCoo1, distance < value ? value - distance + 1 : value);
        rReader.StatusFlag(OLD_FLAG_HEADER_BIT_4) = (record[3] & 0x10) != 0;
        _fEJ_RetrieveAdjustDateTime(&day, &seconds);
        return 0;
    }

    // The emulated clock follows the journal while the older recovery flag
    // is on and the mirror off: never set back to an earlier day.
    bool _fEJ_RetrieveAdjustDateTime(uint16_t* date, uint32_t* time) {
        if (!rReader.StatusFlag(OLD_FLAG_RECOVERY) || rReader.StatusFlag(OLD_FLAG_MIRROR)) return false;
        uint16_t day = *date;
        uint32_t seconds = *time;
        if (rReader.clock_get_summer_clock()) CAL_CalendarDecrement(&day, &seconds, 0, 0, 0, 1, 0, 0);
        uint16_t today = 0;
        CAL_GetTodayDate(&today);
        if (day < today) return false;
        CAL_SetTodayDate(day);
        CAL_SetTodayTime(seconds);
        return true;
    }

    // ----- document-closing records; 1 when a write found the chunk full
    int fEJ_RetrieveFooter(uint16_t* date, uint32_t* time, bool* bit0, uint8_t* flags) {
        uint8_t record[rtv::FOOTER_BYTES];
        const uint16_t number = rtv::wRetrieve(clsRecords, record);
        uint16_t day = 0;
        uint32_t seconds = 0;
        if (bDatedRecord(record, number, {0, 1, 3, rtv::OLD_LAST_UNDATED_FOOTER}, &day, &seconds)) return 1;
        rtv::vSet(date, day);
        rtv::vSet(time, seconds);
        rtv::vSet(bit0, (record[0] & 0x01) != 0);
        rtv::vSet(flags, record[0]);
        rReader.recovery_set_document_footer_date_time(day, seconds);
        if (!bStopEarly()) _fEJ_RetrieveAdjustDateTime(&day, &seconds);
        return 0;
    }

    int fEJ_RetrieveFooter02(uint16_t* date, uint32_t* time, uint32_t* value1, uint32_t* value2, uint16_t* number1,
                             uint16_t* number2, uint8_t* flags) {
        uint8_t record[rtv::FOOTER02_BYTES];
        const uint16_t number = rtv::wRetrieve(clsRecords, record);
        const bool dated = number > rtv::OLD_LAST_UNDATED_FOOTER;
        if (bWrite(record, 1) || (dated && bWrite(record + 15, 2)) || bWrite(record + 3, 4) || bWrite(record + 7, 4) ||
            bWrite(record + 11, 2) || bWrite(record + 13, 2) || bWrite(record + 1, 2))
            return 1;
        const uint16_t day = dated ? wField(record + 15) : wFooterPeriodDate(record[0], 0x20);
        const uint32_t seconds = dwHalfDayTime(wField(record + 1), record[0] & 0x80);
        rtv::vSet(date, day);
        rtv::vSet(time, seconds);
        rtv::vSet(value1, dwField(record + 3));
        rtv::vSet(value2, dwField(record + 7));
        if (number1 != nullptr) rtv::vPackedWord(record + 11, number1);
        if (number2 != nullptr) rtv::vPackedWord(record + 13, number2);
        rtv::vSet(flags, record[0]);
        if (date != nullptr && time != nullptr) rReader.recovery_set_document_footer_date_time(day, seconds);
        return 0;
    }

    int fEJ_RetrieveFooter03(uint16_t* date1, uint32_t* time1, uint16_t* date2, uint32_t* time2, uint8_t* kind,
                             uint8_t* flags) {
        uint8_t record[rtv::FOOTER03_BYTES];
        const uint16_t number = rtv::wRetrieve(clsRecords, record);
        const bool dated = number > rtv::OLD_LAST_UNDATED_FOOTER;
        if (bWrite(record, 5) || (dated && (bWrite(record + 5, 2) || bWrite(record + 7, 2)))) return 1;
        const uint8_t flagByte = record[0];
        uint16_t firstDay = wField(record + 5), secondDay = wField(record + 7);
        if (!dated) {
            firstDay = wFooterPeriodDate(flagByte, 0x20);
            secondDay = wFooterPeriodDate(flagByte, 0x04);
        }
        if (kind != nullptr && !bStopEarly()) {
            static constexpr int8_t KINDS[4] = {3, 4, 2, -1};
            if (KINDS[flagByte & 0x03] >= 0) *kind = static_cast<uint8_t>(KINDS[flagByte & 0x03]);
        }
        const uint32_t firstTime = dwHalfDayTime(wField(record + 1), flagByte & 0x80);
        uint32_t secondTime = dwHalfDayTime(wField(record + 3), flagByte & 0x10);
        rtv::vSet(date1, firstDay);
        rtv::vSet(time1, firstTime);
        rtv::vSet(date2, secondDay);
        rtv::vSet(time2, secondTime);
        rtv::vSet(flags, flagByte);
        rReader.recovery_set_document_footer_date_time(secondDay, secondTime);
        if (!bStopEarly()) _fEJ_RetrieveAdjustDateTime(&secondDay, &secondTime);
        return 0;
    }

    // ----- footer walkers: find and decode the closing record of the
    // document at the walk position. 1 when a skip failed or the journal
    // ended while skipping, else 0; found when the closing was decoded.
    int fEJ_RetrieveFFooter01(uint8_t* flags, uint16_t* date, uint32_t* time, bool* bit0, bool* found) {
        // 1181 is the dated closing of the journal data, serialization and
        // fiscalization documents (as 1169 is the dated 1149).
        static constexpr uint16_t TEMPLATES[] = {1149, 1150, 1152, 1154, 1155, 1157, 1161,
                                                 1162, 1169, 1170, 1172, 1174, 1175, 1177, 1181};
        return iFindFooter(TEMPLATES, found, [&] { fEJ_RetrieveFooter(date, time, bit0, flags); });
    }
    int fEJ_RetrieveFFooter02(uint8_t* flags, uint16_t* date, uint32_t* time, uint32_t* value1, uint32_t* value2,
                              uint16_t* number1, uint16_t* number2, bool* found) {
        static constexpr uint16_t TEMPLATES[] = {1151, 1153, 1156, 1158, 1159, 1171, 1173, 1176, 1178, 1179};
        return iFindFooter(TEMPLATES, found,
                           [&] { fEJ_RetrieveFooter02(date, time, value1, value2, number1, number2, flags); });
    }
    int fEJ_RetrieveFFooter03(uint8_t* flags, uint16_t* date1, uint32_t* time1, uint16_t* date2, uint32_t* time2,
                              uint8_t* kind, bool* found) {
        static constexpr uint16_t TEMPLATES[] = {1160, 1180};
        return iFindFooter(TEMPLATES, found, [&] { fEJ_RetrieveFooter03(date1, time1, date2, time2, kind, flags); });
    }

    // ----- footer writers of made-up closings (flags with bits 2 and 3 set);
    // 1 when a write found the chunk full. A made-up closing has the layout
    // of a real one as the decoders copy it: each time in two bytes, its
    // afternoon half marked by a flag bit (bit 7; the second time of a
    // reprint closing by bit 4), so that the image reads the same either way.
    int _ej_write_footer01_on_buffer(uint16_t number, uint8_t flags, uint16_t date, uint32_t time) {
        const uint8_t marked = byHalfDayFlags(flags, time, FOOTER_PM);
        return bWriteWord(number) || bWriteFooterFlags(marked) || bWriteWord(date) || bWriteHalfDayTime(time) ? 1 : 0;
    }
    int _ej_write_footer02_on_buffer(uint16_t number, uint8_t flags, uint16_t date, uint32_t time, uint32_t value1,
                                     uint32_t value2, uint16_t number1, uint16_t number2) {
        const uint8_t marked = byHalfDayFlags(flags, time, FOOTER_PM);
        return bWriteWord(number) || bWriteFooterFlags(marked) || bWriteWord(date) || bWriteDword(value1) ||
                       bWriteDword(value2) || bWriteWord(number1) || bWriteWord(number2) || bWriteHalfDayTime(time)
                   ? 1
                   : 0;
    }
    int _ej_write_footer03_on_buffer(uint16_t number, uint8_t flags, uint16_t date1, uint32_t time1, uint16_t date2,
                                     uint32_t time2) {
        const uint8_t marked = byHalfDayFlags(byHalfDayFlags(flags, time1, FOOTER_PM), time2, FOOTER_SECOND_PM);
        return bWriteWord(number) || bWriteFooterFlags(marked) || bWriteHalfDayTime(time1) ||
                       bWriteHalfDayTime(time2) || bWriteWord(date1) || bWriteWord(date2)
                   ? 1
                   : 0;
    }

    // ----- body records written while decoded; 1 when a write found the chunk full
    int fEJ_RetrieveVoidType03(uint16_t* item, tBinary_OLD* quantity, uint16_t number) {
        uint16_t length = 0, digits = 0;
        select_partial_void_limits_OLD(number, &length, &digits);
        length = rtv::wClamp(length, rtv::PARTIAL_VOID_BYTES - 2);
        uint8_t record[rtv::PARTIAL_VOID_BYTES] = {};
        bool end = false;
        fEJ_RetrieveNextRecord(record, static_cast<uint16_t>(length + 2), &end);
        if (number >= 1884 && number <= 1887)
            *item = record[0];
        else if (number >= 1888 && number <= 1891)
            *item = static_cast<uint16_t>(record[0] + 255);
        else
            *item = static_cast<uint16_t>(record[0] << 8 | record[1]);
        const uint16_t k = *item <= rtv::OLD_ITEM_NUMBER_WIDE ? 1 : 2;
        const uint16_t shorter = number == 1886 || number == 1890 || number == 1922   ? 2
                                 : number == 1887 || number == 1891 || number == 1923 ? 3
                                                                                      : 0;
        const uint16_t written = static_cast<uint16_t>(length > shorter ? length - shorter : 0);
        if (bWrite(record, k) || bWrite(record + k, written)) return 1;
        BIN_InitFullLength(quantity);
        return static_cast<int>(
            BIN_Decompress(quantity, record + k, rtv::AMOUNT_AREA, digits, rReader.fiscalize_get_quantity_decimal_digits()));
    }

    int fEJ_RetrieveVoidType02(uint16_t* voided, uint16_t number) {
        auto units = Units();
        return rtv::iVoidNumber(clsRecords, units, voided, number, rtv::OLD_VOID_NUMBER_WIDE);
    }

    int fEJ_RetrieveVoidType01(uint8_t* voidKind) {
        uint8_t record[1] = {};
        bool end = false;
        fEJ_RetrieveNextRecord(record, sizeof record, &end);
        if (bWrite(record, 1)) return 1;
        if (end) return 0;
        rtv::vVoidKind(record[0], voidKind);
        return 0;
    }

    int fEJ_RetrievePayment(tBinary_OLD* amount, uint8_t* payment, uint16_t* number) {
        auto units = Units();
        return rtv::iPayment(clsRecords, units, amount, payment, number);
    }

    int fEJ_RetrieveIncrDesc(bool* bit5, uint8_t* kind, tBinary_OLD* amount, uint16_t number) {
        auto units = Units();
        return rtv::iIncrDesc(clsRecords, units, bit5, kind, amount, number);
    }

    int fEJ_RetrieveNonFiscalItem(uint16_t number, uint8_t* index, tBinary_OLD* amount) {
        auto units = Units();
        return rtv::iNonFiscalItem(clsRecords, units, number, index, amount);
    }

    // 1 when a write found the chunk full, else the flag.
    int fEJ_RetrieveCustomerData(tString_OLD* text2, tString_OLD* text1, tString_OLD* text3, tString_OLD* text4,
                                 bool* flag) {
        auto units = Units();
        if (rtv::iCustomerData(clsRecords, units, 0, false, text2, text1, text3, text4, flag)) return 1;
        return *flag ? 1 : 0;
    }

    // The item record: its text first, then its names decoded and its unit
    // price and quantity (from byte 254, or 255 on the first-generation
    // board) written and unpacked. 1 at the end of the journal (the end mark set), else 0.
    int fEJ_RetrieveItems(tLowLevelPrintItem_OLD* item, uint16_t number) {
        uint8_t record[rtv::ITEM_RECORD] = {};
        bool end = false;
        fEJ_RetrieveNextRecord(record, sizeof record, &end);
        if (end) {
            rReader.EndMark() = true;
            return 1;
        }
        const uint16_t values =
            rReader.iBoardType() == EJ_BOARD_FIRST_GENERATION ? rtv::OLD_ITEM_VALUES_BOARD1 : rtv::ITEM_VALUES;
        if (bWriteText(record, values)) return 0;
        rtv::vDecodeItemNames(item, record, values);
        uint8_t priceBytes = 0, priceDigits = 0, quantityBytes = 0, quantityDigits = 0;
        rReader.select_item_template_limits(number, &priceBytes, &priceDigits, item->pQuantity, &quantityBytes,
                                            &quantityDigits);
        const uint8_t* price = record + values;
        if (bWrite(price, priceBytes)) return 0;
        rtv::dwUnpack(item->pUnitPrice, price, priceBytes, priceDigits, rReader.fiscalize_get_unitprice_decimal_digits());
        if (quantityBytes == 0) return 0;
        rtv::dwUnpack(item->pQuantity, price + priceBytes, quantityBytes, quantityDigits,
                      rReader.fiscalize_get_quantity_decimal_digits());
        bWrite(price + priceBytes, quantityBytes);
        return 0;
    }

    // ----- records copied whole, or split into values
    bool fEJ_RetrieveReportZData(stReportZData* z) { return rtv::bRetrieveWhole(clsRecords, z->abRecord); }
    bool fEJ_RetrieveReportZCounters(stReportZCounters_OLD* c) { return rtv::bRetrieveWhole(clsRecords, c->abRecord); }
    bool fEJ_RetrieveReportZVatTable(stReportZVatTable_OLD* t) { return rtv::bRetrieveWhole(clsRecords, t->abRecord); }
    bool fEJ_RetrieveSerializationData(stSerializationData* s) {
        return rtv::bRetrieveWhole(clsRecords, s->abRecord);
    }
    bool fEJ_RetrieveFullTables(uint16_t* value) { return rtv::bRetrieveFullTables(clsRecords, value); }
    bool fEJ_RetrieveVoidPaymentMembers(uint8_t* first, uint8_t* second) {
        return rtv::bRetrieveVoidPaymentMembers(clsRecords, first, second);
    }
    bool fEJ_RetrieveCurrencySymbol(tFiscalData_OLD* data, uint16_t* date, uint32_t* time) {
        return rtv::bRetrieveCurrencySymbol(clsRecords, data, date, time);
    }
    bool fEJ_RetrieveSoftwareVersion(uint8_t* major, uint8_t* minor, uint8_t* release, uint16_t* date,
                                     uint32_t* time) {
        return rtv::bRetrieveSoftwareVersion(clsRecords, major, minor, release, date, time);
    }
    bool fEJ_RetrieveNewMFD(uint8_t* text23, uint16_t* date, uint32_t* time) {
        return rtv::bRetrieveNewMFD(clsRecords, text23, date, time);
    }
    bool fEJ_RetrieveMFDReading() {
        uint8_t record[rtv::MFD_READING_BYTES];
        return rtv::bRetrieveWhole(clsRecords, record);
    }
    bool fEJ_RetrieveCRO(uint16_t* value) {
        uint8_t record[2];
        const bool done = rtv::bRetrieveWhole(clsRecords, record);
        *value = wField(record);
        return done;
    }

    // 1 when a write found the chunk full.
    int fEJ_RetrieveOperator(tString_OLD* name) {
        uint8_t record[rtv::OPERATOR_BYTES];
        rtv::bRetrieveWhole(clsRecords, record);
        if (bWriteText(record, sizeof record)) return 1;
        rtv::vOperatorName(record, name);
        return 0;
    }
    int fEJ_Retrieve_Power_Fail_Message(uint16_t* date, uint32_t* time, bool* flag) {
        uint8_t record[rtv::POWER_FAIL_BYTES];
        rtv::bRetrieveWhole(clsRecords, record);
        if (bWrite(record, 2) || bWrite(record + 2, 4) || bWrite(record + 6, 1)) return 1;
        rtv::vPowerFail(record, date, time, flag);
        return 0;
    }
    int fEJ_RetrieveHardwareBlockMessage(tHardwareBlockCause* cause, uint32_t* value1, tString_OLD* text,
                                         uint32_t* value2) {
        uint8_t record[rtv::HARDWARE_BLOCK_BYTES];
        rtv::bRetrieveWhole(clsRecords, record);
        if (bWrite(record, 1) || bWrite(record + 1, 4) || bWrite(record + 5, 4) || bWrite(record + 9, 4)) return 1;
        rtv::vHardwareBlock(record, cause, value1, text, value2);
        return 0;
    }
    int fEJ_RetrieveWorkMemoryRecoverMessage(uint8_t* value) {
        uint8_t record[1];
        rtv::bRetrieveWhole(clsRecords, record);
        if (bWrite(record, 1)) return 1;
        *value = record[0];
        return 0;
    }

    // ----- records that point to a data block of NUL-separated texts
    // Texts 1 to 3 go to buffers of textSize bytes; the result is the low nibble.
    uint8_t fEJ_RetrieveFiscalizationData(uint8_t* text1, uint8_t* text2, uint8_t* text3, uint16_t textSize,
                                          uint8_t* ten, uint8_t* lowNibble, uint8_t* highNibble) {
        uint8_t record[rtv::OLD_FISCALIZATION_BYTES];
        rtv::bRetrieveWhole(clsRecords, record);
        uint8_t* const texts[3] = {text1, text2, text3};
        rtv::vFiscalizationFields(clsRecords, record, texts, textSize, ten, lowNibble, highNibble);
        return *lowNibble;
    }

    // The new-user record and the four attribute records after it; each text
    // of the block is written as its NUL is reached. 1 when a write found the chunk full.
    int fEJ_RetrieveNewUser(tFiscalData_OLD* data) {
        uint8_t record[rtv::NEW_USER_BYTES];
        rtv::bRetrieveWhole(clsRecords, record);
        uint8_t block[rtv::NEW_USER_BLOCK + 1] = {};
        const uint16_t n = rtv::wReadBlock(clsRecords, wField(record + 9), block, rtv::NEW_USER_BLOCK);
        bool full = false;
        rtv::vBlockTexts(block, n, 5, [&](int i, uint16_t start, uint16_t length) {
            if (full) return;
            if (i < 4) {
                full = bWrite(block + start, static_cast<uint16_t>(length + 1));
                STR_InitFullWidth(&data->astrOwnerLines[i]);
                rtv::vSetText(&data->astrOwnerLines[i], block + start, length);
            } else {
                full = bWrite(block + start, 1);
                data->uchIMPresent = block[start] == 1;
            }
        });
        if (full || bWriteText(record + 5, 4) || bWriteText(record, 5)) return 1;
        cstring_copy_bounded(data->szPDVNumber, reinterpret_cast<const char*>(record + 5), sizeof data->szPDVNumber);
        cstring_copy_bounded(data->szSecondShortText, reinterpret_cast<const char*>(record),
                             sizeof data->szSecondShortText);
        for (int line : {1, 0, 2, 3}) {
            uint8_t attributes[rtv::ATTRIBUTE_RECORD];
            rtv::wRetrieve(clsRecords, attributes);
            std::memcpy(data->astrOwnerLines[line].attributes, attributes, sizeof attributes);
        }
        return 0;
    }

private:


    bool bStopEarly() { return rReader.StatusFlag(OLD_FLAG_STORED_DATE); }

    struct tDatedLayout {
        uint16_t flagsAt, timeAt, dateAt, lastUndated;
    };
    // The units of an older header or footer (flag byte, date when the record
    // carries one, time), then its date and time; true when the chunk is full.
    bool bDatedRecord(const uint8_t* record, uint16_t number, const tDatedLayout& layout, uint16_t* day,
                      uint32_t* seconds) {
        const bool dated = number > layout.lastUndated;
        if (bDateTimeUnits(record, layout.flagsAt, layout.timeAt, layout.dateAt, dated)) return true;
        const uint8_t flags = record[layout.flagsAt];
        const bool footer = layout.lastUndated == rtv::OLD_LAST_UNDATED_FOOTER;
        *day = dated ? wField(record + layout.dateAt) : footer ? wFooterPeriodDate(flags, 0x20) : wPeriodDate(flags, 0x20);
        *seconds = dwHalfDayTime(wField(record + layout.timeAt), flags & 0x80);
        return false;
    }

    // The units of an older header's or footer's flag byte, date (when the
    // record carries one) and time; true when the chunk is full.
    bool bDateTimeUnits(const uint8_t* record, uint16_t flagsAt, uint16_t timeAt, uint16_t dateAt, bool dated) {
        return bWrite(record + flagsAt, 1) || (dated && bWrite(record + dateAt, 2)) || bWrite(record + timeAt, 2);
    }

    bool bWrite(const uint8_t* data, uint16_t length) { return rReader._ej_check_and_write_on_buffer(data, length); }
    auto Units() {
        return rtv::Units([this](const uint8_t* data, uint16_t length) { return bWrite(data, length); }, false);
    }
    bool bWriteWord(uint16_t value) { return Units().bWord(value); }
    bool bWriteDword(uint32_t value) { return Units().bDword(value); }
    bool bWriteText(const uint8_t* text, uint16_t size) { return Units().bText(text, size); }


    // The flag bit that marks a time of the afternoon half, set or cleared
    // for the time; the time as stored, in two bytes within its half.
    static constexpr uint8_t FOOTER_PM = 0x80, FOOTER_SECOND_PM = 0x10;
    static uint8_t byHalfDayFlags(uint8_t flags, uint32_t time, uint8_t bit) {
        return static_cast<uint8_t>(time >= HALF_DAY ? flags | bit : flags & ~bit);
    }
    bool bWriteHalfDayTime(uint32_t time) {
        return bWriteWord(static_cast<uint16_t>(time >= HALF_DAY ? time - HALF_DAY : time));
    }
    bool bWriteFooterFlags(uint8_t flags) {
        const uint8_t marked = static_cast<uint8_t>(flags | 0x0C);
        return bWrite(&marked, 1);
    }


    // The journal period's opening date, moved on by the flag-bit pair from `low`.
    uint16_t wPeriodDate(uint8_t flags, uint8_t low) {
        uint16_t day = rReader.journal_period_get_opening_date();
        const uint16_t days = rtv::wDaysOn(flags, low);
        if (days != 0) CAL_IncrementDate(&day, days, 0, 0);
        return day;
    }
    // A footer's period date is not moved while the older stored-date flag is on.
    uint16_t wFooterPeriodDate(uint8_t flags, uint8_t low) {
        return bStopEarly() ? rReader.journal_period_get_opening_date() : wPeriodDate(flags, low);
    }




    // The closing-record walk of the footer walkers.
    template <size_t N, class Decode>
    int iFindFooter(const uint16_t (&templates)[N], bool* found, Decode decode) {
        uint16_t number = 0;
        tEJTemplateType_OLD type = 0;
        bool end = false;
        fEJ_GetNextRecordType(&number, &type, &end);
        *found = false;
        while (!end) {
            if (type == EJ_TYPE_OPENING) return 0;
            if (type != EJ_TYPE_CLOSING) {
                if (!fEJ_SkipRecord()) return 1;
                fEJ_GetNextRecordType(&number, &type, &end);
                if (end) return 1;
                continue;
            }
            if (std::find(templates, templates + N, number) == templates + N) return 0;
            if (rReader.StatusFlag(OLD_FLAG_OUTPUT) && bWriteWord(number)) return 0;
            decode();
            *found = true;
            return 0;
        }
        return 0;
    }

    Reader& rReader;
};

}  // namespace ejfw
