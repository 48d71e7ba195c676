// The generation-III rebuilders of reports and events, settings and change
// records: Z and X reports, fiscal-memory readings, day openings, manager
// reports, technical interventions, the journal data, serialization and
// fiscalization documents, the special messages that may follow a document,
// the settings records inside reports, the change records and text lines of
// manager reports, and the by-COO range adjustment.
//
// Every value goes into the reading's chunk as one unit through the reader's
// _ej_write_on_buffer; a unit that finds the chunk full ends the operation
// at once, so that the document is run again in the next chunk, where the
// units already delivered are skipped. State changes set values and never
// add to them, so that a document run again leaves the same state.
//
// The walk always advances: a navigation that fails counts as the end of the
// journal, a record that no rule handles is passed over, and a document's
// body ends at the next document's opening record.
//
// The reader (firmware state and chunk) and the journal (record access and
// decoders) are type parameters, so that the same rebuilders run over the
// flash store and over scripted journals in tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "journal/binary.h"
#include "journal/calendar.h"
#include "journal/ejfreeline.h"
#include "journal/ejhndlr.h"
#include "journal/ejlookup.h"
#include "journal/ejmemory.h"
#include "journal/ejreading.h"
#include "journal/ejrecords.h"
#include "journal/ejrtvrcd.h"
#include "journal/ejspecialmessages.h"
#include "journal/fstring.h"

namespace ejfw {

// The rebuilders' part of the reader's memory.
constexpr uint16_t EJ_KEYS_BITMAP = 264;
constexpr uint16_t EJ_MANAGER_LINE = 101;

enum tKeysReferenceKind : uint8_t { KEYS_DATE_LINE = 0, KEYS_TIME_LINE = 1, KEYS_BITMAP_LINE = 2, KEYS_IDLE = 3 };

struct tReportWorkArea {
    uint8_t uchSoftwareId;
    uint8_t uchReferenceKind;
    uint8_t abKeysBitmap[EJ_KEYS_BITMAP];
    uint16_t wKeysBitmapFill;
    uint16_t wKeysDay;
    uint32_t dwKeysTime;
};

// tXReportPrintType
enum tXReportPrintType : uint8_t { X_REPORT = 0, TECHNICAL_IN = 1, TECHNICAL_OUT = 2 };

// The X report and the two interventions as kinds of one rebuilder, the
// derived class's recover_special_x_reports.
template <class Derived>
struct tXReportKinds {
    int recover_report_X(uint8_t user, uint32_t coo) { return Run(user, coo, X_REPORT); }
    int recover_techinical_in(uint8_t user, uint32_t coo) { return Run(user, coo, TECHNICAL_IN); }
    int recover_techinical_out(uint8_t user, uint32_t coo) { return Run(user, coo, TECHNICAL_OUT); }

private:
    int Run(uint8_t user, uint32_t coo, tXReportPrintType kind) {
        return static_cast<Derived*>(this)->recover_special_x_reports(user, coo, kind);
    }
};

namespace rpt {

constexpr uint16_t SUBSTITUTE_Z = 1151, SUBSTITUTE_MF = 1152, SUBSTITUTE_MANAGER = 1155, SUBSTITUTE_DAY = 1156;
constexpr uint8_t SUBSTITUTE_FLAG = 0x40;
constexpr uint16_t SOFTWARE_ID = 1900, HEADER_BITMAP = 1896, WORK_MEMORY_FAILURE = 1893;
constexpr uint16_t KEYS_REFERENCE = 2146, KEYS_ID = 2147;
constexpr uint16_t TABLE_BLOCK = 1024, MUNICIPAL_BLOCK = 21, MUNICIPAL_TEXT = 20;
constexpr uint16_t HEADER_BITMAP_AREA = 2520, HEADER_BITMAP_SLICE = 360;
constexpr uint16_t OPEN_DAY_BYTES = 63;
constexpr uint32_t MILLION = 1000000;

// A record peeked at the walk: template number, kind, journal end.
struct tPeek {
    uint16_t number;
    tEJTemplateType type;
    bool end;
};
// A report opening's values that its made-up closing repeats.
struct tHeader {
    uint16_t date = 0;
    uint32_t time = 0;
    uint8_t flags = 0;
};

// Bytes of a text up to its NUL, at most size.
inline uint16_t wLength(const uint8_t* text, uint16_t size) {
    uint16_t n = 0;
    while (n < size && text[n] != 0) ++n;
    return n;
}

}  // namespace rpt

// Peeks the record at the walk and reads it into the cleared buffer; its template number.
template <class Journal, size_t N>
uint16_t wReadRecord(Journal& j, uint8_t (&record)[N]) {
    uint16_t number = 0;
    tEJTemplateType type = 0;
    bool end = false;
    j.fEJ_GetNextRecordType(&number, &type, &end);
    std::memset(record, 0, N);
    j.fEJ_RetrieveNextRecord(record, N, &end);
    return number;
}

// The day opening's date and time record (2005): byte 31 is a zero mask
// (bit 0x80 >> i clears byte i of the date, i < 2, and byte 32 + i of the
// time, i < 4); the date in bytes 0..1, the time in bytes 32..35.
inline void vOpenDayDateTime(uint8_t* record, uint16_t* date, uint32_t* time) {
    const uint8_t mask = record[31];
    for (int i = 0; i < 2; ++i)
        if (mask & (0x80 >> i)) record[i] = 0;
    for (int i = 0; i < 4; ++i)
        if (mask & (0x80 >> i)) record[32 + i] = 0;
    *date = wField(record);
    *time = dwField(record + 32);
}

// The day opening's date and time record read at the walk: the journal period takes them.
template <class Reader, class Journal>
void vRecoverOpenDayDateAndTime(Reader& r, Journal& j) {
    uint8_t record[rpt::OPEN_DAY_BYTES] = {};
    wReadRecord(j, record);
    uint16_t date = 0;
    uint32_t time = 0;
    vOpenDayDateTime(record, &date, &time);
    r.journal_period_set_date_time(date, time);
}

// The header bitmap (1896, peeked): its data block, and when that holds at
// most one slice, six more slices from the records that follow (never an
// opening or a closing); read and not kept.
template <class Journal>
void vReadHeaderBitmap(Journal& j) {
    uint8_t area[rpt::HEADER_BITMAP_AREA] = {};
    const auto slice = [&](uint8_t* at, uint16_t size) {
        uint8_t reference[2] = {};
        bool end = false;
        j.fEJ_RetrieveNextRecord(reference, sizeof reference, &end);
        uint16_t length = 0;
        bool done = false;
        j.fEJ_DecompressDataBlock(wField(reference), at, size, &length, &done);
        return length;
    };
    if (slice(area, rpt::HEADER_BITMAP_AREA) > rpt::HEADER_BITMAP_SLICE) return;
    for (uint16_t n = 1; n <= 6; ++n) {
        uint16_t number = 0;
        tEJTemplateType type = 0;
        bool end = false;
        if (!j.fEJ_GetNextRecordType(&number, &type, &end) || end || type == EJ_TYPE_OPENING ||
            type == EJ_TYPE_CLOSING)
            return;
        slice(area + n * rpt::HEADER_BITMAP_SLICE, rpt::HEADER_BITMAP_SLICE);
    }
}

// ----- the initial documents of both readers

namespace rpt {
// The serialization record's texts in the order they are written (the
// printer's serial number first): offset and most characters.
struct tTextField {
    uint8_t offset, chars;
};
constexpr tTextField SERIALIZATION_TEXTS[4] = {{4, 20}, {25, 20}, {67, 25}, {46, 20}};
}  // namespace rpt

// True when the record at the walk cannot be peeked or the journal ended there.
template <class Journal>
bool bPeekEnded(Journal& j) {
    uint16_t number = 0;
    tEJTemplateType type = 0;
    bool end = false;
    return !j.fEJ_GetNextRecordType(&number, &type, &end) || end;
}

// Journal document `document` of user 0 found, with the walk on its opening
// record, and of the serialization type.
template <class Journal>
bool bInitialDocumentFound(Journal& j, uint32_t document) {
    uint16_t type = 0;
    tEJTemplateType kind = 0;
    bool end = true;
    return j.fEJ_GetRecordAndType(0, document, &type, &kind, &end) && !end && type == 12;
}

// The module record (its text of up to 23 characters) and the one byte of
// the record after it; false when the journal ends before either.
template <class Journal>
bool bReadModuleRecords(Journal& j, uint8_t* module, uint8_t* completing) {
    if (bPeekEnded(j)) return false;
    uint16_t date = 0;
    uint32_t time = 0;
    j.fEJ_RetrieveNewMFD(module, &date, &time);
    if (bPeekEnded(j)) return false;
    uint8_t record[1] = {};
    bool end = false;
    j.fEJ_RetrieveNextRecord(record, sizeof record, &end);
    *completing = record[0];
    return true;
}

// The serialization record's four texts with their NULs, three zero bytes
// and the two reserved values (zeros); true when the chunk is full.
template <class Units>
bool bSerializationUnits(Units& units, const uint8_t* record) {
    for (const rpt::tTextField& text : rpt::SERIALIZATION_TEXTS)
        if (units.bText(record + text.offset, static_cast<uint16_t>(text.chars + 1))) return true;
    const uint8_t zeros[3] = {};
    return units.bBytes(zeros, sizeof zeros) || units.bWord(0) || units.bDword(0);
}

// The body of serialization document 1 (its record's units) or 2 (its
// module records, read and not written).
enum class InitialBody { Done, Full, Ended };
template <class Journal, class Units>
InitialBody eSerializationBody(Journal& j, Units& units, uint32_t document) {
    if (document == 1) {
        stSerializationData s{};
        j.fEJ_RetrieveSerializationData(&s);
        return bSerializationUnits(units, s.abRecord) ? InitialBody::Full : InitialBody::Done;
    }
    uint8_t module[rtv::NEW_MFD_TEXT + 1] = {};
    uint8_t completing = 0;
    return bReadModuleRecords(j, module, &completing) ? InitialBody::Done : InitialBody::Ended;
}

// ----- the keys work area of manager reports and the line helpers, shared
// by both readers

// A bitmap line: its hexadecimal digits (spaces dropped) into the room left of the bitmap.
inline void vKeysBitmapLine(tReportWorkArea& w, const uint8_t* line, uint16_t length) {
    uint8_t digits[EJ_MANAGER_LINE] = {};
    uint16_t n = 0;
    for (uint16_t i = 0; i < length && i < EJ_MANAGER_LINE; ++i)
        if (line[i] != ' ') digits[n++] = line[i];
    tString text;
    STR_InitFullWidth(&text);
    STR_FromBuffer(&text, digits, std::min<uint16_t>(n, STR_MAX_CAPACITY));
    const uint16_t room = static_cast<uint16_t>(EJ_KEYS_BITMAP - std::min(w.wKeysBitmapFill, EJ_KEYS_BITMAP));
    const uint16_t grown = static_cast<uint16_t>(STR_Length(&text) / 2);
    STR_HexaToBuffer(&text, w.abKeysBitmap + std::min(w.wKeysBitmapFill, EJ_KEYS_BITMAP), room);
    w.wKeysBitmapFill = static_cast<uint16_t>(std::min<uint32_t>(w.wKeysBitmapFill + grown, EJ_KEYS_BITMAP));
}

// A finished line of a manager report (at most EJ_MANAGER_LINE bytes) read
// for the keys reference pending: a date or a time from byte 6, or
// hexadecimal bitmap bytes; a date or time ends the pending reference.
inline void vKeysFreeLineText(tReportWorkArea& w, bool& pending, const uint8_t* line) {
    if (!pending || w.uchReferenceKind == KEYS_IDLE) return;
    const uint16_t length = rpt::wLength(line, EJ_MANAGER_LINE - 1);
    tString text;
    STR_InitFullWidth(&text);
    switch (w.uchReferenceKind) {
        case KEYS_DATE_LINE:
            if (length > 6) STR_FromBuffer(&text, line + 6, static_cast<uint16_t>(length - 6));
            CAL_DateFromString(&w.wKeysDay, &text, DATE_DDMMYYYY, '/');
            pending = false;
            break;
        case KEYS_TIME_LINE:
            if (length > 6) STR_FromBuffer(&text, line + 6, static_cast<uint16_t>(length - 6));
            STR_DeleteCharOccurences(&text, 'V');
            STR_DeleteCharOccurences(&text, 'v');
            CAL_TimeFromString(&w.dwKeysTime, &text, TIME_HHMMSS, ':');
            pending = false;
            break;
        case KEYS_BITMAP_LINE: vKeysBitmapLine(w, line, length); break;
        default: break;
    }
}

// A key-reference record (2146, 2147) at the walk: the reference pending and its kind byte read.
template <class Journal>
void vReadKeysReference(Journal& j, tReportWorkArea& w, bool& pending) {
    pending = true;
    uint8_t record[1] = {};
    wReadRecord(j, record);
    w.uchReferenceKind = record[0];
}

// The keys bitmap starts over: empty, nothing pending.
inline void vClearKeysBitmap(tReportWorkArea& w, bool& pending) {
    std::memset(w.abKeysBitmap, 0, sizeof w.abKeysBitmap);
    w.wKeysBitmapFill = 0;
    pending = false;
}

// The text (at most 75 characters) without its leading '0' characters, the
// size bytes cleared behind it; a text of zeros only becomes empty.
inline void vRemoveLeadingZeroes(uint8_t* text, uint16_t size) {
    char copy[76] = {};
    const uint16_t length = rpt::wLength(text, std::min<uint16_t>(size, 75));
    std::memcpy(copy, text, length);
    std::memset(text, 0, size);
    uint16_t first = 0;
    while (first < length && copy[first] == '0') ++first;
    std::memcpy(text, copy + first, std::min<uint16_t>(static_cast<uint16_t>(length - first), size));
}

// The line's attribute bytes from a 60-byte attribute record; a record
// that opens with 0x80 makes the text a barcode and holds 59 bytes after the mark.
inline void vCopyLineAttributes(const uint8_t* source, tStringRecord* text) {
    uint16_t from = 0;
    if (source[0] == 0x80) {
        text->barcode = 1;
        if (text->length < STR_MAX_CAPACITY) text->chars[text->length] = 0;
        from = 1;
    }
    std::memset(text->attributes, 0, sizeof text->attributes);
    std::memcpy(text->attributes, source + from, EJ_ATTRIBUTE_BUFFER - from);
}

template <class Reader, class Journal>
class CEJReports_III : public tXReportKinds<CEJReports_III<Reader, Journal>> {
public:
    CEJReports_III(Reader& reader, Journal& journal)
        : r(reader), j(journal), clsLines(reader, journal), clsMessages(reader, journal) {}
    CEJReports_III(const CEJReports_III&) = delete;
    CEJReports_III& operator=(const CEJReports_III&) = delete;

    // ===== documents of the fiscal day

    int recover_report_Z(uint8_t user, uint32_t coo, uint16_t* payments, uint16_t* nonfiscal, uint16_t* manager) {
        r.StatusFlag(FLAG_DAY_OPEN) = false;
        r.StatusFlag(FLAG_KEYS_ID) = false;
        Work().uchSoftwareId = 0;
        tPeek p = Peek();
        tHeader h;
        uint32_t headerCoo = coo;
        j.fEJ_RetrieveHeader05(user, &headerCoo, &h.date, &h.time, &h.flags, nullptr, nullptr);
        if (bReportHeader(p.number, h) || r.StatusFlag(FLAG_STATE_FROZEN)) return 0;
        if ((p = Peek()).end) return 0;
        while (p.type != EJ_TYPE_CLOSING && p.number != rpt::SUBSTITUTE_Z) {
            const uint32_t before = Failures();
            recover_settings(p.number, payments, nonfiscal, manager);
            if (bFull()) return 0;
            if ((p = PeekAfter(before)).end) {
                r.StatusFlag(FLAG_DOCUMENT_STATE_C) = false;
                break;
            }
            if (p.type == EJ_TYPE_OPENING) return 0;
        }
        if (p.end) return 0;
        tLongFooter f{};
        if (bLongClosing(p, rpt::SUBSTITUTE_Z, h, &f)) return 0;
        if (!r.StatusFlag(FLAG_KEEP_NEW_FISCAL_MEMORY)) {
            r.status_fisdoc_time_set(f.fiscal);
            r.status_operational_time_set(f.operational);
            r.counters_set_value(COUNTER_Z_FIRST_COUNT, f.first);
        }
        r.counters_set_value(COUNTER_Z_REPORT_COO_2, coo);
        vEndDocument();
        return 0;
    }

    int recover_report_MF(uint8_t user, uint32_t coo) {
        tPeek p = Peek();
        tHeader h;
        uint8_t kind = 0;
        j.fEJ_RetrieveHeader01(user, &coo, &h.date, &h.time, &h.flags, &kind);
        if (bReportHeader(p.number, h)) return 0;
        if ((p = Peek()).end) return 0;
        if (p.number == TEMPLATE_OPERATOR && (recover_new_operator(TEMPLATE_OPERATOR), bFull())) return 0;
        if ((p = Peek()).end) return 0;
        if (p.number == rpt::SOFTWARE_ID && (recover_software_id(), bFull())) return 0;
        if ((p = Peek()).end) return 0;
        while (bSpecialMessage(p.number)) {
            if (!j.fEJ_SkipRecord()) break;
            if ((p = Peek()).end) break;
        }
        if (!p.end) {
            if (p.type == EJ_TYPE_OPENING) return 0;
            if (p.type == EJ_TYPE_CLOSING ? bShortFooterRecord(p.number)
                                          : bSubstituteFooter(rpt::SUBSTITUTE_MF, h, false))
                return 0;
        }
        vEndDocument();
        return 0;
    }

    int recover_special_x_reports(uint8_t user, uint32_t coo, tXReportPrintType kind) {
        Work().uchSoftwareId = 0;
        tPeek p = Peek();
        tHeader h;
        j.fEJ_RetrieveHeader02(user, &coo, &h.date, &h.time, &h.flags, nullptr);
        if (bReportHeader(p.number, h)) return 0;
        if ((p = Peek()).end) {
            vInterventionEnded(kind);
            return 0;
        }
        uint16_t payments = 0, nonfiscal = 0, manager = 0;
        while (p.type != EJ_TYPE_CLOSING) {
            const uint32_t before = Failures();
            recover_settings(p.number, &payments, &nonfiscal, &manager);
            if (bFull()) return 0;
            if ((p = PeekAfter(before)).end) {
                vInterventionEnded(kind);
                break;
            }
            if (p.type == EJ_TYPE_OPENING) return 0;
        }
        tLongFooter f{};
        if (!p.end && bLongClosing(p, 0, h, &f)) return 0;
        vEndDocument();
        return 0;
    }

    int recover_open_day(uint8_t user, uint32_t coo, uint16_t*, uint16_t*, uint16_t*) {
        r.StatusFlag(FLAG_DAY_OPEN) = true;
        tPeek p = Peek();
        tHeader h;
        j.fEJ_RetrieveHeader02(user, &coo, &h.date, &h.time, &h.flags, nullptr);
        r.journal_period_set_date_time(h.date, h.time);
        if (bReportHeader(p.number, h)) return 0;
        if ((p = Peek()).end) return 0;
        while (p.type != EJ_TYPE_CLOSING && p.number != rpt::SUBSTITUTE_DAY) {
            const uint32_t before = Failures();
            if (p.number == rpt::SOFTWARE_ID && (recover_software_id(), bFull())) return 0;
            j.fEJ_RetrieveFiscalMemoryChanges();
            if ((p = Peek()).end) return 0;
            if (bDayOpeningPassesOver(p)) j.fEJ_SkipRecord();
            if ((p = PeekAfter(before)).end) {
                r.StatusFlag(FLAG_DOCUMENT_STATE_C) = false;
                break;
            }
            if (p.type == EJ_TYPE_OPENING) return 0;
        }
        tLongFooter f{};
        if (!p.end && bLongClosing(p, rpt::SUBSTITUTE_DAY, h, &f)) return 0;
        vEndDocument();
        return 0;
    }

    int recover_manager_report(uint8_t user, uint32_t coo) {
        r.StatusFlag(FLAG_KEYS_REFERENCE_PENDING) = false;
        tPeek p = Peek();
        tHeader h;
        uint8_t index = 0;
        tHNFRPrintOperation operation = 0;
        j.fEJ_RetrieveHeader04(user, &coo, &h.date, &h.time, &h.flags, &index, &operation);
        if (bReportHeader(p.number, h) || bByte(index)) return 0;
        if ((p = Peek()).end) return 0;
        if (p.number == TEMPLATE_OPERATOR && operation != PRINT_OPERATION_FLAGGED &&
            (recover_new_operator(TEMPLATE_OPERATOR), bFull()))
            return 0;
        if ((p = Peek()).end) return 0;
        if (p.number == TEMPLATE_POWER_FAIL) {
            j.fEJ_SkipRecord();
            if ((p = Peek()).end) return 0;
        }
        const int ended = iManagerReportBody(p, h);
        if (ended != 0) return ended;
        if (r.StatusFlag(FLAG_OUTPUT) && !bFull()) vDocumentComplete(r.ReadingState());
        return 0;
    }

    // Passes over the records up to the report's closing and writes it, or
    // the made-up closing 1155 when it cannot be reached (a record that
    // cannot be passed over, or the next document's opening).
    void _recover_manager_report_footer(uint16_t number, tEJTemplateType type, uint16_t date, uint32_t time,
                                        uint8_t flags, uint16_t* footerDate, uint32_t* footerTime, bool* end) {
        tPeek p{number, type, *end};
        while (p.type != EJ_TYPE_CLOSING) {
            if (p.type == EJ_TYPE_OPENING || !j.fEJ_SkipRecord()) break;
            if ((p = Peek()).end) break;
        }
        *end = p.end;
        if (p.end) return;
        if (p.type == EJ_TYPE_CLOSING) {
            uint8_t footerFlags = 0;
            j.fEJ_RetrieveFooter(footerDate, footerTime, nullptr, &footerFlags);
            bShort(p.number, footerFlags, *footerDate, *footerTime);
            return;
        }
        bShort(rpt::SUBSTITUTE_MANAGER, static_cast<uint8_t>(flags | rpt::SUBSTITUTE_FLAG), date, time);
        *footerDate = date;
        *footerTime = time;
    }

    // ===== initial documents of a reading

    bool recover_ej_data() {
        if (!bInitialDocumentFound(j, 0)) return false;
        tHeader h;
        uint32_t coo = 0;
        uint8_t kind = 0;
        j.fEJ_RetrieveHeader01(0, &coo, &h.date, &h.time, &h.flags, &kind);
        if (bWord(12) || bWord(h.date) || bDword(h.time)) return true;
        uint8_t module[rtv::NEW_MFD_TEXT + 1] = {};
        uint8_t completing = 0;
        if (!bReadModuleRecords(j, module, &completing)) return false;
        if (bText(module, rtv::NEW_MFD_TEXT) || bByte(completing)) return true;
        return bSkipRestOfDocument();
    }

    bool recover_serialization_data() {
        for (uint32_t document : {1u, 2u}) {
            if (!bInitialDocumentFound(j, document)) return false;
            uint32_t coo = 0, time = 0;
            uint16_t date = 0;
            uint8_t flags = 0, kind = 0;
            j.fEJ_RetrieveHeader01(0, &coo, &date, &time, &flags, &kind);
            if (Peek().end) return false;
            auto units = Units();
            const InitialBody body = eSerializationBody(j, units, document);
            if (body != InitialBody::Done) return body == InitialBody::Full;
            if (!bSkipRestOfDocument()) return false;
        }
        return true;
    }

    void recover_fiscalization_data(uint16_t* date, uint32_t* time, bool write) {
        uint32_t coo = 0;
        uint8_t flags = 0, kind = 0;
        j.fEJ_RetrieveHeader01(0, &coo, date, time, &flags, &kind);
        if (Peek().end) return;
        uint8_t texts[3][rtv::FISCALIZATION_BLOCK + 1] = {};
        uint8_t ten[11] = {};
        uint8_t low = 0, high = 0;
        uint16_t word = 0;
        j.fEJ_RetrieveFiscalizationData(texts[0], texts[1], texts[2], rtv::FISCALIZATION_BLOCK + 1, ten, &low, &high,
                                        &word);
        if (write) {
            if (bWord(*date) || bDword(*time)) return;
            for (const auto& text : texts)
                if (bText(text, rtv::FISCALIZATION_BLOCK)) return;
            if (bText(ten, 10) || bByte(low) || bByte(high) || bWord(word)) return;
        }
        bSkipRestOfDocument();
    }

    // ===== body records of reports

    int recover_settings(uint16_t number, uint16_t* payments, uint16_t* nonfiscal, uint16_t* manager) {
        uint8_t configuration = 0;
        switch (number) {
            case 1722: recover_payment_table(payments); break;
            case 1725: recover_summer_time(number); break;
            case 1726: recover_nonfiscal_table(nonfiscal); break;
            case 1728: recover_manager_report_table(manager); break;
            case 1861: recover_report_z_data(); break;
            case 1862: j.recover_report_z_counters(); break;
            case 1863: recover_report_z_vat_table(); break;
            case 1877: recover_new_firmware(number); break;
            case 1878: recover_currency_symbol(number); break;
            case 1880: recover_new_mfd(number); break;
            case 1881: j.fEJ_RetrieveMFDReading(); break;
            case 1882: recover_new_user_configuration(number); break;
            case 1883: recover_new_operator(number); break;
            case 1893: recover_work_memory_fail(); break;
            case 1894: recover_new_fiscal_memory(); break;
            case 1896: recover_header_bitmap(); break;
            case 1897: recover_dip_switch_state(); break;
            case 1898:
            case 1899: recover_reportz_data_fields(); break;
            case 1900: recover_software_id(); break;
            case 1901: recover_switch_header_bitmap(); break;
            case 1919: recover_report_z_totalizers(); break;
            case 1920: recover_payment_values(); break;
            case 1921: recover_nonfiscal_values(); break;
            case 1922: recover_manager_report_counters(); break;
            case 1947: j.recover_item_configuration_data(true, &configuration); break;
            case 1948: recover_municipal_register(); break;
            case 1949: recover_journal_date(); break;
            case 2005: recover_open_day_date_and_time(); break;
            case 2147: recover_keys_id(); break;
            default: j.fEJ_SkipRecord(); break;
        }
        return 0;
    }

    int recover_report_z_data() {
        uint8_t record[10] = {};
        const uint16_t number = wRead(record);
        if (bWord(number) || bBytes(record, sizeof record)) return 1;
        if (bSilentAndLive()) {
            tBinary total;
            BIN_InitFullLength(&total);
            BIN_Decompress(&total, record + 2, 8, 17, 2);
            r.accumulators_set_value(ACCUMULATOR_GRAND_TOTAL, &total);
            r.CurrentMemory().wZReportLeadWord = wField(record);
        }
        return 0;
    }

    int recover_report_z_vat_table() { return iCopy<180>(); }
    int recover_manager_report_counters() { return iCopy<40>(); }

    int recover_report_z_totalizers() {
        uint8_t record[108] = {};
        const uint16_t number = wRead(record);
        if (bWord(number) || bBytes(record, sizeof record)) return 1;
        if (!bSilentAndLive()) return 0;
        static constexpr tAccumulator TARGETS[18] = {28, 34, 32, 33, 36, 39, 37, 38, 49,
                                                     47, 48, 41, 40, 42, 44, 43, 45, 29};
        tBinary kept;
        r.accumulators_get_value(ACCUMULATOR_KEPT, &kept);
        r._accumulators_init_daily();
        for (int i = 0; i < 18; ++i) {
            tBinary amount;
            BIN_InitFullLength(&amount);
            if (BIN_Decompress(&amount, record + 6 * i, 6, i == 0 || i == 4 ? 12 : 11, 2) != 0)
                BIN_InitFullLength(&amount);
            r.accumulators_set_value(TARGETS[i], &amount);
        }
        r.accumulators_set_value(ACCUMULATOR_KEPT, &kept);
        return 0;
    }

    int recover_dip_switch_state() { return iByteRecord(); }
    int recover_switch_header_bitmap() { return iByteRecord(); }

    int recover_software_id() {
        if (iByteRecord() != 0) return 1;
        Work().uchSoftwareId = 1;
        return 0;
    }

    int recover_keys_id() {
        uint8_t record[1] = {};
        const uint16_t number = wRead(record);
        r.StatusFlag(FLAG_KEYS_ID) = record[0] != 0;
        const uint8_t stored = r.StatusFlag(FLAG_KEYS_ID) ? 1 : 0;
        return bWord(number) || bByte(stored) ? 1 : 0;
    }

    int recover_new_fiscal_memory() {
        uint8_t record[4] = {};
        const uint16_t number = wRead(record);
        return bWord(number) || bByte(record[0]) ? 1 : 0;
    }

    int recover_work_memory_fail() {
        uint8_t record[5] = {};
        wRead(record);
        return 0;
    }

    int recover_reportz_data_fields() {
        uint8_t record[281] = {};
        wRead(record);
        return 0;
    }

    int recover_open_day_date_and_time() {
        vRecoverOpenDayDateAndTime(r, j);
        return 0;
    }

    int recover_header_bitmap() {
        vReadHeaderBitmap(j);
        return 0;
    }

    // ===== settings records

    int recover_payment_table(uint16_t*) { return iTable(); }
    int recover_nonfiscal_table(uint16_t*) { return iTable(); }
    int recover_manager_report_table(uint16_t*) { return iTable(); }

    int recover_payment_values() {
        if (iCopy<120>() != 0) return 1;
        return r.StatusFlag(FLAG_STATE_FROZEN) || r.StatusFlag(FLAG_OUTPUT) ? 1 : 0;
    }

    void recover_nonfiscal_values() {
        if (iCopy<160>() != 0) return;
        if (r.StatusFlag(FLAG_STATE_FROZEN) || r.StatusFlag(FLAG_OUTPUT)) return;
        tBinary zero;
        BIN_InitFullLength(&zero);
        r.accumulators_set_value(ACCUMULATOR_KEPT, &zero);
    }

    int recover_new_user_configuration(uint16_t number) {
        tFiscalizationData data{};
        for (tString& line : data.astrOwnerLines) STR_InitFullWidth(&line);
        j.fEJ_RetrieveNewUser(&data);
        if (bWord(number)) return 1;
        char text[57] = {};
        for (int i = 0; i < 4; ++i) {
            std::memset(text, 0, sizeof text);
            STR_ToCString(&data.astrOwnerLines[i], text, sizeof text);
            if (bCText(text, sizeof text - 1)) return 1;
        }
        if (bByte(data.uchIMPresent) || bCText(data.szPDVNumber, sizeof data.szPDVNumber - 1) ||
            bCText(data.szSecondShortText, sizeof data.szSecondShortText - 1))
            return 1;
        std::memset(text, 0, sizeof text);
        r.fiscalize_get_gt_codification(reinterpret_cast<uint8_t*>(text));
        return bCText(text, sizeof tFiscalizationData::szGTCodification - 1) ? 1 : 0;
    }

    int recover_currency_symbol(uint16_t number) {
        tFiscalizationData data{};
        uint16_t date = 0;
        uint32_t time = 0;
        j.fEJ_RetrieveCurrencySymbol(&data, &date, &time);
        uint8_t symbol[4] = {};
        std::memcpy(symbol, data.szCurrencySymbol,
                    rpt::wLength(reinterpret_cast<const uint8_t*>(data.szCurrencySymbol), 4));
        if (!bWord(number)) bBytes(symbol, sizeof symbol);
        return 0;
    }

    int recover_new_firmware(uint16_t number) {
        uint8_t version[3] = {};
        uint16_t date = 0;
        uint32_t time = 0;
        j.fEJ_RetrieveSoftwareVersion(&version[0], &version[1], &version[2], &date, &time);
        return bWord(number) || bByte(version[0]) || bByte(version[1]) || bByte(version[2]) || bWord(date) ||
                       bDword(time)
                   ? 1
                   : 0;
    }

    int recover_summer_time(uint16_t number) {
        uint8_t record[1] = {};
        Peek();
        bRetrieve(record);
        return bWord(number) || bByte(record[0]) ? 1 : 0;
    }

    int recover_new_operator(uint16_t number) { return j.recover_new_operator(number); }

    int recover_new_mfd(uint16_t number) {
        uint8_t text[rtv::NEW_MFD_TEXT + 1] = {};
        uint16_t date = 0;
        uint32_t time = 0;
        j.fEJ_RetrieveNewMFD(text, &date, &time);
        return bWord(number) || bText(text, rtv::NEW_MFD_TEXT) ? 1 : 0;
    }

    int recover_item_configuration_data(bool write, uint8_t* configuration) {
        return j.recover_item_configuration_data(write, configuration);
    }

    int recover_municipal_register() {
        tFiscalizationData& data = r.CurrentMemory().fiscalization;
        uint8_t block[rpt::MUNICIPAL_BLOCK + 1] = {};
        const uint16_t number = Peek().number;
        uint8_t reference[2] = {};
        bRetrieve(reference);
        uint16_t length = 0;
        bool done = false;
        j.fEJ_DecompressDataBlock(wField(reference), block, rpt::MUNICIPAL_BLOCK, &length, &done);
        length = std::min(length, rpt::MUNICIPAL_TEXT);
        block[length] = 0;
        std::memcpy(data.szIM, block, sizeof data.szIM);
        data.szIM[sizeof data.szIM - 1] = 0;
        r.StatusFlag(FLAG_MUNICIPAL_REGISTRATION) = true;
        data.uchIMPresent = data.szIM[0] != 0 ? 1 : 0;
        return bWord(number) || bBytes(block, static_cast<uint16_t>(length + 1)) ? 1 : 0;
    }

    int recover_journal_date() {
        uint8_t record[4] = {};
        const uint16_t number = wRead(record);
        const uint16_t date = wField(record);
        const uint32_t time = wField(record + 2);
        r.journal_period_set_date_time(date, time);
        return bWord(number) || bWord(date) || bDword(time) ? 1 : 0;
    }

    // ===== change records of manager reports

    int recover_mr_payment_change(uint16_t date, uint32_t time, uint8_t flags) {
        return iNamedChange<18>(date, time, flags);
    }
    int recover_mr_nonfiscal_change(uint16_t date, uint32_t time, uint8_t flags) {
        return iNamedChange<18>(date, time, flags);
    }
    int recover_mr_manager_report_change(uint16_t date, uint32_t time, uint8_t flags) {
        return iNamedChange<17>(date, time, flags);
    }

    int recover_mr_vat_change(uint16_t date, uint32_t time, uint8_t flags) {
        uint8_t record[3] = {};
        const uint16_t number = wRead(record);
        if (bWord(number) || bByte(record[0]) || bWord(wField(record + 1))) return 0;
        return iChangeFooter(date, time, flags);
    }

    int recover_mr_summer_time(uint16_t date, uint32_t time, uint8_t flags) {
        if (recover_summer_time(1725) != 0) return 0;
        return iChangeFooter(date, time, flags);
    }

    int recover_mr_new_operator(uint16_t date, uint32_t time, uint8_t flags) {
        uint8_t record[rtv::OPERATOR_BYTES] = {};
        const uint16_t number = wRead(record);
        if (bWord(number) || bText(record, rtv::OPERATOR_BYTES)) return 0;
        return iChangeFooter(date, time, flags);
    }

    int recover_mr_header_bitmap_state(uint16_t date, uint32_t time, uint8_t flags) {
        if (iByteRecord() != 0) return 0;
        if (Peek().number == rpt::HEADER_BITMAP) {
            recover_header_bitmap();
            if (bFull()) return 0;
        }
        return iChangeFooter(date, time, flags);
    }

    // The text lines of a manager report, with their key records and
    // special messages, then its closing.
    int recover_mr_default(uint16_t, uint32_t, bool, uint8_t) {
        tReportWorkArea& w = Work();
        uint8_t line[EJ_MANAGER_LINE] = {};
        std::memset(w.abKeysBitmap, 0, sizeof w.abKeysBitmap);
        w.uchReferenceKind = KEYS_IDLE;
        w.wKeysBitmapFill = 0;
        _ej_start_special_messages_recover(false);
        if (bFull()) return 0;
        tPeek p = Peek();
        if (p.end) return 1;
        while (p.type == EJ_TYPE_FREE_LINE || (p.type == EJ_TYPE_INSIDE && p.number == rpt::SOFTWARE_ID)) {
            const uint32_t before = Failures();
            if (_ej_recover_keys_bitmap_reference(&p.number, &p.type)) {
                if (Failures() != before) return 1;
                continue;
            }
            if (p.number == rpt::SOFTWARE_ID) {
                uint8_t record[1] = {};
                bRetrieve(record);
                if (bWord(rpt::SOFTWARE_ID) || bByte(record[0])) return 0;
                if ((p = Peek()).end) return 1;
            }
            uint8_t* attributes = r.AttributeBuffer();
            std::memset(attributes, 0, EJ_ATTRIBUTE_BUFFER);
            if (p.number == TEMPLATE_LINE_ATTRIBUTES) {
                bool end = false;
                j.fEJ_RetrieveNextRecord(attributes, EJ_ATTRIBUTE_BUFFER, &end);
                if ((p = Peek()).end) return 1;
            }
            if (iManagerLine(p, line) != 0) return 0;
            _ej_start_special_messages_recover(false);
            if (bFull()) return 0;
            if ((p = PeekAfter(before)).end) return 1;
        }
        while (p.type != EJ_TYPE_CLOSING) {
            if (p.type == EJ_TYPE_OPENING || !j.fEJ_SkipRecord()) return 1;
            if ((p = Peek()).end) return 1;
        }
        uint16_t footerDate = 0;
        uint32_t footerTime = 0;
        uint8_t footerFlags = 0;
        j.fEJ_RetrieveFooter(&footerDate, &footerTime, nullptr, &footerFlags);
        if (bShort(p.number, footerFlags, footerDate, footerTime)) return 0;
        recover_special_messages_off();
        return 0;
    }

    // A key-reference record (2146, 2147): consumed, never written; the next record peeked.
    bool _ej_recover_keys_bitmap_reference(uint16_t* number, tEJTemplateType* type) {
        if (*number != rpt::KEYS_REFERENCE && *number != rpt::KEYS_ID) return false;
        bool& pending = r.StatusFlag(FLAG_KEYS_REFERENCE_PENDING);
        vReadKeysReference(j, Work(), pending);
        if (*number == rpt::KEYS_ID && !r.StatusFlag(FLAG_OUTPUT) && r.StatusFlag(FLAG_MIRROR) &&
            !r.StatusFlag(FLAG_READING_BY_COO) && !r.StatusFlag(FLAG_STATE_FROZEN))
            vClearKeysBitmap(Work(), pending);
        const tPeek p = Peek();
        *number = p.number;
        *type = p.end ? EJ_TYPE_CLOSING : p.type;
        return true;
    }

    // A finished line read for the keys reference pending: a date, a time or hexadecimal bitmap bytes.
    void _ej_recover_keys_free_line_text(const uint8_t* line) {
        vKeysFreeLineText(Work(), r.StatusFlag(FLAG_KEYS_REFERENCE_PENDING), line);
    }

    static void _recover_remove_leading_zeroes(uint8_t* text, uint16_t size) { vRemoveLeadingZeroes(text, size); }

    bool _ej_read_coo_adjust(uint8_t user, uint32_t* firstCoo, uint32_t* lastCoo, uint16_t date, uint8_t mode) {
        if (mode != 2) return true;
        for (uint32_t k = 0; k < 8; ++k) {
            uint16_t type = 0;
            tEJTemplateType kind = 0;
            bool end = true;
            if (!j.fEJ_GetRecordAndType(user, *firstCoo + k * rpt::MILLION, &type, &kind, &end)) return false;
            uint16_t documentDate = 0;
            vHeaderDate(j, eHeaderFormOf(type), user == 0 ? r.fiscalize_get_user_number() : user, 0, &documentDate,
                        nullptr);
            if (CAL_CompareDates(documentDate, date) >= 0) {
                *firstCoo += k * rpt::MILLION;
                *lastCoo += k * rpt::MILLION;
                return true;
            }
        }
        return false;
    }

    // ===== special messages (the messages' own rebuilders over this journal)

    int _ej_recover_user01_registers(uint16_t number, bool skip) {
        return clsMessages._ej_recover_user01_registers(number, skip);
    }
    void _ej_start_special_messages_recover(bool skip) { clsMessages._ej_start_special_messages_recover(skip); }
    void recover_special_messages_off() { clsMessages.recover_special_messages_off(); }

    // ===== attribute copy

    // The line's attribute bytes from a 60-byte attribute record (a leading 0x80 makes the text a barcode).
    static void _recover_attributes(const uint8_t* source, tString* text) { vCopyLineAttributes(source, text); }

private:
    static constexpr tCounter COUNTER_Z_FIRST_COUNT = 11;
    static constexpr tAccumulator ACCUMULATOR_KEPT = 46;

    using tPeek = rpt::tPeek;
    using tHeader = rpt::tHeader;
    struct tLongFooter {
        uint16_t date;
        uint32_t time;
        uint32_t operational;
        uint32_t fiscal;
        uint16_t first;
        uint16_t second;
        uint8_t flags;
    };

    tReportWorkArea& Work() { return r.ReportWork(); }

    // The record at the walk position; a navigation that fails is the end of the journal.
    tPeek Peek() {
        tPeek p{0, 0, false};
        if (!j.fEJ_GetNextRecordType(&p.number, &p.type, &p.end)) p.end = true;
        return p;
    }
    uint32_t Failures() { return j.records().dwFailures(); }
    // The next record after a handler: a handler whose navigation failed
    // (since the count of failures before it) also ends the journal.
    tPeek PeekAfter(uint32_t before) {
        tPeek p = Peek();
        if (Failures() != before) p.end = true;
        return p;
    }

    bool bFull() { return r.ej_serial_buffer_is_full(); }
    bool bSilentAndLive() { return !r.StatusFlag(FLAG_OUTPUT) && !r.StatusFlag(FLAG_STATE_FROZEN); }

    // ----- units
    auto Units() {
        return rtv::Units(
            [this](const uint8_t* data, uint16_t length) { return r._ej_write_on_buffer(data, length, rtv::UNIT); },
            true);
    }
    bool bBytes(const uint8_t* data, uint16_t length) { return Units().bBytes(data, length); }
    bool bByte(uint8_t value) { return bBytes(&value, 1); }
    bool bWord(uint16_t value) { return Units().bWord(value); }
    bool bDword(uint32_t value) { return Units().bDword(value); }
    // A text of at most chars characters, with its NUL.
    bool bText(const uint8_t* text, uint16_t chars) {
        uint8_t copy[EJ_FREE_TEXT_WORK + 1] = {};
        const uint16_t length = rpt::wLength(text, std::min<uint16_t>(chars, EJ_FREE_TEXT_WORK));
        std::memcpy(copy, text, length);
        return bBytes(copy, static_cast<uint16_t>(length + 1));
    }
    bool bCText(const char* text, uint16_t chars) { return bText(reinterpret_cast<const uint8_t*>(text), chars); }

    bool bReportHeader(uint16_t number, const tHeader& h) {
        return bWord(number) || bByte(h.flags) || bWord(h.date) || bDword(h.time);
    }
    bool bShort(uint16_t number, uint8_t flags, uint16_t date, uint32_t time) {
        return bWord(number) || bByte(flags) || bWord(date) || bDword(time);
    }
    bool bLongFooter(uint16_t number, const tLongFooter& f) {
        return bShort(number, f.flags, f.date, f.time) || bDword(f.operational) || bDword(f.fiscal) || bWord(f.first) ||
               bWord(f.second);
    }
    // The closing record decoded and written, or (not at a closing) the long
    // substitute closing; the footer's values (zeros for the substitute). The chunk-full flag.
    bool bLongClosing(const tPeek& p, uint16_t substitute, const tHeader& h, tLongFooter* f) {
        if (p.type != EJ_TYPE_CLOSING) return bSubstituteFooter(substitute, h, true);
        j.fEJ_RetrieveFooter02(&f->date, &f->time, &f->operational, &f->fiscal, &f->first, &f->second, &f->flags);
        return bLongFooter(p.number, *f);
    }
    bool bShortFooterRecord(uint16_t number) {
        uint16_t date = 0;
        uint32_t time = 0;
        uint8_t flags = 0;
        j.fEJ_RetrieveFooter(&date, &time, nullptr, &flags);
        return bShort(number, flags, date, time);
    }
    bool bSubstituteFooter(uint16_t code, const tHeader& h, bool longForm) {
        if (bShort(code, static_cast<uint8_t>(h.flags | rpt::SUBSTITUTE_FLAG), h.date, h.time)) return true;
        return longForm && (bDword(0) || bDword(0) || bWord(0) || bWord(0));
    }

    // The document went out whole: the special messages after it, then the next COO.
    void vEndDocument() {
        recover_special_messages_off();
        if (r.StatusFlag(FLAG_OUTPUT) && !bFull()) vDocumentComplete(r.ReadingState());
    }

    void vInterventionEnded(tXReportPrintType kind) {
        if (kind == TECHNICAL_IN) r.StatusFlag(FLAG_DOCUMENT_STATE_C) = false;
        if (kind == TECHNICAL_OUT) r.StatusFlag(FLAG_DOCUMENT_STATE_C) = true;
    }

    // Records of a day opening's body that no step handles, and the special messages, are passed over.
    static bool bDayOpeningPassesOver(const tPeek& p) {
        if (p.type == EJ_TYPE_OPENING || p.type == EJ_TYPE_CLOSING || p.number == rpt::SUBSTITUTE_DAY) return false;
        switch (p.number) {
            case rpt::SOFTWARE_ID:
            case 1862:
            case 1877:
            case 1878:
            case 1881: return false;
            default: return true;
        }
    }

    // ----- reading records
    template <size_t N>
    bool bRetrieve(uint8_t (&record)[N]) {
        bool end = false;
        return j.fEJ_RetrieveNextRecord(record, N, &end);
    }
    // Peeks and reads the record into the cleared buffer; its template number.
    template <size_t N>
    uint16_t wRead(uint8_t (&record)[N]) {
        return wReadRecord(j, record);
    }
    // A record written whole after its template number.
    template <size_t N>
    int iCopy() {
        uint8_t record[N] = {};
        const uint16_t number = wRead(record);
        return bWord(number) || bBytes(record, N) ? 1 : 0;
    }
    int iByteRecord() {
        uint8_t record[1] = {};
        const uint16_t number = wRead(record);
        return bWord(number) || bByte(record[0]) ? 1 : 0;
    }
    // A table record: the template number and the data block it points to, at most 1,024 bytes.
    int iTable() {
        const uint16_t number = Peek().number;
        uint8_t block[rpt::TABLE_BLOCK] = {};
        uint16_t reference = 0;
        j.fEJ_RetrieveFullTables(&reference);
        uint16_t length = 0;
        bool done = false;
        j.fEJ_DecompressDataBlock(reference, block, rpt::TABLE_BLOCK, &length, &done);
        length = std::min(length, rpt::TABLE_BLOCK);
        if (bWord(number) || bBytes(block, length)) return 1;
        return r.StatusFlag(FLAG_STATE_FROZEN) || r.StatusFlag(FLAG_OUTPUT) ? 1 : 0;
    }
    // ----- initial documents
    // Walks to the document's closing (decoded, not written) or the next document; false at the journal's end.
    bool bSkipRestOfDocument() {
        tPeek p = Peek();
        if (p.end) return false;
        while (!p.end && p.type != EJ_TYPE_OPENING) {
            if (p.type == EJ_TYPE_CLOSING) {
                j.fEJ_RetrieveFooter(nullptr, nullptr, nullptr, nullptr);
                break;
            }
            if (!j.fEJ_SkipRecord()) break;
            p = Peek();
        }
        return true;
    }

    // ----- manager reports
    int iManagerReportBody(const tPeek& p, const tHeader& h) {
        if (p.type == EJ_TYPE_INSIDE) {
            switch (p.number) {
                case 1723: return recover_mr_payment_change(h.date, h.time, h.flags);
                case 1724: return recover_mr_vat_change(h.date, h.time, h.flags);
                case 1725: return recover_mr_summer_time(h.date, h.time, h.flags);
                case 1727: return recover_mr_nonfiscal_change(h.date, h.time, h.flags);
                case 1729: return recover_mr_manager_report_change(h.date, h.time, h.flags);
                case 1883: return recover_mr_new_operator(h.date, h.time, h.flags);
                case 1901: return recover_mr_header_bitmap_state(h.date, h.time, h.flags);
                default: break;
            }
        }
        return recover_mr_default(h.date, h.time, false, h.flags);
    }

    // Payment, non-fiscal and manager-report changes: byte 17 (where the record has it), byte 0, the name.
    template <size_t N>
    int iNamedChange(uint16_t date, uint32_t time, uint8_t flags) {
        uint8_t record[N] = {};
        const uint16_t number = wRead(record);
        if (bWord(number) || bTrailingByte(record) || bByte(record[0]) || bText(record + 1, 16)) return 0;
        return iChangeFooter(date, time, flags);
    }
    template <size_t N>
    bool bTrailingByte(const uint8_t (&record)[N]) {
        if constexpr (N > 17) return bByte(record[17]);
        return false;
    }

    int iChangeFooter(uint16_t date, uint32_t time, uint8_t flags) {
        const tPeek p = Peek();
        if (p.end) return 1;
        uint16_t footerDate = 0;
        uint32_t footerTime = 0;
        bool end = false;
        _recover_manager_report_footer(p.number, p.type, date, time, flags, &footerDate, &footerTime, &end);
        return 0;
    }

    // One free-line record of a manager report; a finished line is written
    // and read for the keys. 1 when the chunk is full.
    int iManagerLine(const tPeek& p, uint8_t* line) {
        if (p.type != EJ_TYPE_FREE_LINE) return 0;
        bool ended = false;
        uint8_t count = 0;
        if (!clsLines.bDecodeRouted(p.number, line, EJ_MANAGER_LINE, &ended, &count)) {
            j.fEJ_SkipRecord();
            return 0;
        }
        line[EJ_MANAGER_LINE - 1] = 0;
        if (ended) {
            r.free_text_reset_compact_column();
            if (bWord(p.number) || bByte(count) || bText(line, EJ_MANAGER_LINE - 1)) return 1;
        }
        if (count > 1 && !r.StatusFlag(FLAG_OUTPUT)) std::memset(line, 0, EJ_MANAGER_LINE);
        if (ended) {
            _ej_recover_keys_free_line_text(line);
            std::memset(line, 0, EJ_MANAGER_LINE);
        }
        return 0;
    }

    Reader& r;
    Journal& j;
    CEJFreeLineText_III<Reader, Journal> clsLines;
    CEJSpecialMessages_III<Reader, Journal> clsMessages;
};

}  // namespace ejfw
