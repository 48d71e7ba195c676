// The older reader's manager reports (first- and second-generation boards)
// rebuilt into its 2,048-byte chunk. The read driver writes the document
// type; the older header decoder writes the opening's fields and the report
// index. A report then holds either one change record (payment, non-fiscal
// or report title, VAT rate, operator, summer time, header bitmap switch)
// followed by its closing, or a text body: free lines, each finished line
// written as its template number, its line-end count and its text, with
// the software identification, line attributes, key-reference records
// (read for the keys bitmap, never written) and special messages between
// them, then its closing.
//
// Closings are found by the footer walker, which writes them; a report
// whose closing cannot be reached before the next document gets the
// made-up closing 1175 with the opening's flag byte, date and time.
//
// The walk always moves on: a free line without a layout is passed over,
// and a navigation that gave up counts as the end of the journal. Every
// value set here is set, never added to, so a report run again leaves the
// same state.
#pragma once

#include <cstdint>
#include <cstring>

#include "journal/ejfreeline.h"
#include "journal/ejhndlr.h"
#include "journal/ejmemory_old.h"
#include "journal/ejreading.h"
#include "journal/ejrecords.h"
#include "journal/ejreports.h"
#include "journal/ejrtvrcd.h"
#include "journal/ejspecialmessages_old.h"
#include "journal/fstring.h"

namespace ejfw {

namespace manager_old {

constexpr uint16_t MADE_UP_CLOSING = 1175;
constexpr uint16_t PAYMENT_CHANGE = 1723, VAT_CHANGE = 1724, SUMMER_TIME = 1725, NONFISCAL_CHANGE = 1727,
                   REPORT_TITLE_CHANGE = 1729, HEADER_BITMAP_SWITCH = 1901;
// Change records: payment and non-fiscal names (18 bytes: byte 0, the name
// in bytes 1 to 16, byte 17), report titles (17 bytes), VAT rates (3), the
// header bitmap switch (2); names hold at most 16 characters, written with a NUL.
constexpr uint16_t NAMED_CHANGE_BYTES = 18, TITLE_CHANGE_BYTES = 17, VAT_CHANGE_BYTES = 3, SWITCH_BYTES = 2;
constexpr uint16_t CHANGE_NAME_AT = 1, CHANGE_NAME = 16;

constexpr bool bChangeRecord(uint16_t n) {
    return n == PAYMENT_CHANGE || n == VAT_CHANGE || n == SUMMER_TIME || n == NONFISCAL_CHANGE ||
           n == REPORT_TITLE_CHANGE || n == TEMPLATE_OPERATOR || n == HEADER_BITMAP_SWITCH;
}

}  // namespace manager_old

template <class Reader, class Journal>
class CEJManagerReport_OLD {
public:
    CEJManagerReport_OLD(Reader& reader, Journal& journal)
        : r(reader), j(journal), clsLines(reader, journal), clsMessages(reader, journal) {}
    CEJManagerReport_OLD(const CEJManagerReport_OLD&) = delete;
    CEJManagerReport_OLD& operator=(const CEJManagerReport_OLD&) = delete;

    // 0 the report is written (counted when whole in the chunk) or the chunk
    // filled; 1 the journal ended.
    int recover_manager_report(uint8_t user, uint32_t coo) {
        dwFailuresAtStart = j.records().dwFailures();
        r.StatusFlag(OLD_FLAG_KEYS_REFERENCE_PENDING) = false;
        tWalk p;
        if (bPeekEnd(p)) return 1;
        tHeader h;
        uint8_t index = 0;
        tHNFRPrintOperation operation = 0;
        if (j.fEJ_RetrieveHeader04(user, &coo, &h.date, &h.time, &h.flags, &index, &operation) != 0 || bFull())
            return 0;
        if (bPeekEnd(p)) return 1;
        const int body = p.type == EJ_TYPE_INSIDE && manager_old::bChangeRecord(p.number) ? iChangeReport(p, h)
                                                                                            : iTextBody(p, h);
        if (body != 0) return body;
        if (r.StatusFlag(OLD_FLAG_OUTPUT) && !bFull()) vDocumentComplete(r.ReadingState());
        return 0;
    }

    // The report's closing found and written by the footer walker, or the
    // made-up closing 1175 (the opening's flag byte, date and time) when the
    // walk meets the next document first; *end when the journal ended.
    void _recover_manager_report_footer(uint16_t, tEJTemplateType_OLD, uint16_t date, uint32_t time, uint8_t flags,
                                        uint16_t* footerDate, uint32_t* footerTime, bool* end) {
        uint8_t footerFlags = 0;
        bool bit0 = false, found = false;
        if (j.fEJ_RetrieveFFooter01(&footerFlags, footerDate, footerTime, &bit0, &found) != 0 || bGaveUp()) {
            *end = true;
            return;
        }
        if (found || bFull()) return;
        j._ej_write_footer01_on_buffer(manager_old::MADE_UP_CLOSING, flags, date, time);
        *footerDate = date;
        *footerTime = time;
    }

    // ----- the change writers: 1 when the chunk is full; nothing is written with the output off.

    // Payment and non-fiscal changes: the number, byte a, byte b, the name (at most 16 characters) and a NUL.
    int _ej_write_payment_changes(uint16_t number, uint8_t a, uint8_t b, const uint8_t* text) {
        return bWord(number) || bByte(a) || bByte(b) || bText(text, manager_old::CHANGE_NAME + 1) ? 1 : 0;
    }
    int _ej_write_nonfiscal_changes(uint16_t number, uint8_t a, uint8_t b, const uint8_t* text) {
        return _ej_write_payment_changes(number, a, b, text);
    }
    // A report title: the number, byte a, the title (at most 16 characters) and a NUL.
    int _ej_write_manager_report_changes(uint16_t number, uint8_t a, const uint8_t* text) {
        return bWord(number) || bByte(a) || bText(text, manager_old::CHANGE_NAME + 1) ? 1 : 0;
    }
    // An operator: the number, the name (at most 20 characters) and its NUL.
    int _ej_write_operator_changes(uint16_t number, const uint8_t* text) {
        return bWord(number) || bText(text, rtv::OPERATOR_BYTES) ? 1 : 0;
    }
    // A VAT rate: the number, byte a, the 16-bit value b.
    int _ej_write_vat_changes(uint16_t number, uint8_t a, uint16_t b) {
        return bWord(number) || bByte(a) || bWord(b) ? 1 : 0;
    }

    // ----- key records

    // A key-reference record (2146, 2147): read, never written, and the next
    // record peeked into the caller's number and type. A 2147 read with the
    // output off while the mirror is on outside a reading by COO starts the
    // bitmap over.
    bool _ej_recover_keys_bitmap_reference(uint16_t* number, tEJTemplateType_OLD* type) {
        if (*number != rpt::KEYS_REFERENCE && *number != rpt::KEYS_ID) return false;
        bool& pending = r.StatusFlag(OLD_FLAG_KEYS_REFERENCE_PENDING);
        vReadKeysReference(j, r.ReportWork(), pending);
        if (*number == rpt::KEYS_ID && !r.StatusFlag(OLD_FLAG_OUTPUT) && r.StatusFlag(OLD_FLAG_MIRROR) &&
            !r.StatusFlag(OLD_FLAG_READING_BY_COO))
            vClearKeysBitmap(r.ReportWork(), pending);
        bool end = false;
        j.fEJ_GetNextRecordType(number, type, &end);
        return true;
    }

    // A finished line read for the keys reference pending: a date, a time or hexadecimal bitmap bytes.
    void _ej_recover_keys_free_line_text(const uint8_t* line) {
        vKeysFreeLineText(r.ReportWork(), r.StatusFlag(OLD_FLAG_KEYS_REFERENCE_PENDING), line);
    }

    // ----- special messages and the attribute copy

    bool _ej_start_special_messages_recover(uint16_t* number, tEJTemplateType_OLD* type, bool skip) {
        return clsMessages._ej_start_special_messages_recover(number, type, skip);
    }

    // The line's attribute bytes from a 60-byte attribute record (a leading 0x80 makes the text a barcode).
    static void _recover_attributes(const uint8_t* source, tString_OLD* text) { vCopyLineAttributes(source, text); }

private:
    struct tWalk {
        uint16_t number = 0;
        tEJTemplateType_OLD type = 0;
        bool end = false;
    };
    struct tHeader {
        uint16_t date = 0;
        uint32_t time = 0;
        uint8_t flags = 0;
    };

    // ----- walking

    bool bGaveUp() { return j.records().dwFailures() != dwFailuresAtStart; }
    // The record at the walk; true at the end of the journal (or after a navigation gave up).
    bool bPeekEnd(tWalk& p) {
        const bool done = j.fEJ_GetNextRecordType(&p.number, &p.type, &p.end);
        if (!done || bGaveUp()) p.end = true;
        return p.end;
    }
    bool bFull() { return r.ej_serial_buffer_is_full(); }

    // ----- writing

    auto Units() {
        return rtv::Units([this](const uint8_t* data, uint16_t length) { return r._ej_check_and_write_on_buffer(data, length); },
                          false);
    }
    bool bWord(uint16_t value) { return Units().bWord(value); }
    bool bByte(uint8_t value) { return r._ej_check_and_write_on_buffer(&value, 1); }
    // The text (at most size - 1 characters) and its NUL.
    bool bText(const uint8_t* text, uint16_t size) { return Units().bText(text, size); }

    // ----- a change record and the closing after it

    int iChangeReport(tWalk& p, const tHeader& h) {
        if (bChange(p.number)) return 0;
        if (bPeekEnd(p)) return 1;
        uint16_t footerDate = 0;
        uint32_t footerTime = 0;
        bool end = false;
        _recover_manager_report_footer(p.number, p.type, h.date, h.time, h.flags, &footerDate, &footerTime, &end);
        return end ? 1 : 0;
    }

    // The change record at the walk read and written; true when the chunk is full.
    bool bChange(uint16_t number) {
        using namespace manager_old;
        switch (number) {
            case PAYMENT_CHANGE:
            case NONFISCAL_CHANGE: {
                uint8_t record[NAMED_CHANGE_BYTES];
                wReadRecord(j, record);
                return number == PAYMENT_CHANGE
                           ? _ej_write_payment_changes(number, record[17], record[0], record + CHANGE_NAME_AT) != 0
                           : _ej_write_nonfiscal_changes(number, record[17], record[0], record + CHANGE_NAME_AT) != 0;
            }
            case REPORT_TITLE_CHANGE: {
                uint8_t record[TITLE_CHANGE_BYTES];
                wReadRecord(j, record);
                return _ej_write_manager_report_changes(number, record[0], record + CHANGE_NAME_AT) != 0;
            }
            case VAT_CHANGE: {
                uint8_t record[VAT_CHANGE_BYTES];
                wReadRecord(j, record);
                return _ej_write_vat_changes(number, record[0], wField(record + 1)) != 0;
            }
            case TEMPLATE_OPERATOR: {
                uint8_t record[rtv::OPERATOR_BYTES];
                wReadRecord(j, record);
                return _ej_write_operator_changes(number, record) != 0;
            }
            case SUMMER_TIME: {
                uint8_t record[1];
                wReadRecord(j, record);
                return bWord(number) || bByte(record[0]);
            }
            default: return bHeaderBitmapSwitch();
        }
    }

    // The header bitmap switch (two bytes read): its number and its first
    // byte, then a header bitmap that follows read and not written.
    bool bHeaderBitmapSwitch() {
        uint8_t record[manager_old::SWITCH_BYTES];
        wReadRecord(j, record);
        if (bWord(manager_old::HEADER_BITMAP_SWITCH) || bByte(record[0])) return true;
        tWalk p;
        if (!bPeekEnd(p) && p.number == rpt::HEADER_BITMAP) vReadHeaderBitmap(j);
        return false;
    }

    // ----- the text body

    int iTextBody(tWalk& p, const tHeader& h) {
        tReportWorkArea& w = r.ReportWork();
        std::memset(w.abKeysBitmap, 0, sizeof w.abKeysBitmap);
        w.uchReferenceKind = KEYS_IDLE;
        w.wKeysBitmapFill = 0;
        uint8_t line[EJ_MANAGER_LINE] = {};
        if (bMessages(p)) return 1;
        if (bFull()) return 0;
        while (p.type == EJ_TYPE_FREE_LINE || (p.type == EJ_TYPE_INSIDE && p.number == rpt::SOFTWARE_ID)) {
            bios_kick_the_dog();
            if (_ej_recover_keys_bitmap_reference(&p.number, &p.type)) {
                if (bPeekEnd(p)) return 1;
                continue;
            }
            const int step = iTextRecords(p, line);
            if (step >= 0) return step;
            if (bMessages(p)) return 1;
            if (bFull()) return 0;
        }
        uint16_t footerDate = 0;
        uint32_t footerTime = 0;
        bool end = false;
        _recover_manager_report_footer(p.number, p.type, h.date, h.time, h.flags, &footerDate, &footerTime, &end);
        if (end) return 1;
        if (!bFull() && !bPeekEnd(p)) bMessages(p);
        return 0;
    }

    // The software identification, the line attributes and the free-line
    // record of one pass; -1 to go on with the walk on the next record,
    // else the result (0 the chunk filled, 1 the journal ended).
    int iTextRecords(tWalk& p, uint8_t* line) {
        if (p.number == rpt::SOFTWARE_ID && p.type == EJ_TYPE_INSIDE) {
            uint8_t record[1];
            wReadRecord(j, record);
            if (bWord(rpt::SOFTWARE_ID) || bByte(record[0])) return 0;
            if (bPeekEnd(p)) return 1;
        }
        if (p.number == TEMPLATE_LINE_ATTRIBUTES) {
            uint8_t attributes[EJ_ATTRIBUTE_BUFFER];
            wReadRecord(j, attributes);
            if (bPeekEnd(p)) return 1;
        }
        if (bLine(p, line)) return 0;
        return bPeekEnd(p) ? 1 : -1;
    }

    // The free-line record at the walk placed into the line (one without a
    // layout passed over); a finished line written (number, line-end count,
    // text and its NUL), then read for the keys. True when the chunk is full.
    bool bLine(const tWalk& p, uint8_t* line) {
        if (p.type != EJ_TYPE_FREE_LINE || p.number == rpt::KEYS_REFERENCE || p.number == rpt::KEYS_ID) return false;
        freeline::tLayout layout{};
        if (!freeline::bLayoutOld(p.number, &layout)) {
            j.fEJ_SkipRecord();
            return false;
        }
        bool ended = false;
        uint8_t count = 0;
        clsLines.recover_free_line_text(p.number, line, &ended, &count, 0, EJ_MANAGER_LINE);
        line[EJ_MANAGER_LINE - 1] = 0;
        if (ended && (bWord(p.number) || bByte(count) || bText(line, EJ_MANAGER_LINE))) return true;
        if (count > 1 && !r.StatusFlag(OLD_FLAG_OUTPUT)) std::memset(line, 0, EJ_MANAGER_LINE);
        if (ended) {
            _ej_recover_keys_free_line_text(line);
            std::memset(line, 0, EJ_MANAGER_LINE);
        }
        return false;
    }

    // The run of special messages at the walk rebuilt; true when the journal ended.
    bool bMessages(tWalk& p) {
        p.end = _ej_start_special_messages_recover(&p.number, &p.type, false) || bGaveUp();
        return p.end;
    }

    Reader& r;
    Journal& j;
    CEJFreeLineText<Reader, Journal> clsLines;
    CEJSpecialMessages_OLD<Reader, Journal> clsMessages;
    uint32_t dwFailuresAtStart = 0;
};

}  // namespace ejfw
