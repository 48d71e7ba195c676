// The older reader's rebuilders of reports and events (first- and
// second-generation journals): Z and X reports, fiscal-memory readings, day
// openings, technical interventions and the initial documents of a reading
// (journal data, serialization, fiscalization), written into the 2,048-byte
// chunk.
//
// The read driver writes each document's type before the rebuilder runs,
// the older decoders write the fields of the records they read, and the
// footer walkers find a closing record and write it. A report whose journal
// holds another closing than its own gets a made-up one (flag byte with bits
// 2 and 3 set, the opening's date and time): 1171 Z, 1172 fiscal-memory
// reading, 1173 X report, 1176 day opening, 1178 and 1179 interventions,
// 1181 the initial documents.
//
// As in the other rebuilders, a write that finds the chunk full ends the
// document at once, state changes only set values (a document run again
// leaves the same state), a navigation that gave up counts as the end of the
// journal and the next document's opening ends a report's body.
#pragma once

#include <cstdint>

#include "journal/ejhndlr.h"
#include "journal/ejmemory_old.h"
#include "journal/ejreading.h"
#include "journal/ejreports.h"
#include "journal/ejreports_old.h"
#include "journal/ejrtvrcd.h"
#include "journal/ejspecialmessages.h"

namespace ejfw {

namespace events_old {

constexpr uint16_t MADE_UP_Z = 1171, MADE_UP_MF = 1172, MADE_UP_X = 1173, MADE_UP_DAY = 1176,
                   MADE_UP_TECHNICAL_IN = 1178, MADE_UP_TECHNICAL_OUT = 1179, MADE_UP_INITIAL = 1181;
constexpr uint16_t KEYS_ID = 2147, SOFTWARE_ID = 1900, Z_DATA_FIELDS_1 = 1898, Z_DATA_FIELDS_2 = 1899;
constexpr uint16_t SKIPPED_AFTER_OPERATOR = 2148, USER_CRO = 1879;
constexpr uint16_t Z_DATA_FIELDS_BYTES = 281;
// The counter that takes the COO of the last Z report.
constexpr tCounter_OLD COUNTER_Z_REPORT_COO = 30;

}  // namespace events_old

template <class Reader, class Journal>
class CEJEvents_OLD : public tXReportKinds<CEJEvents_OLD<Reader, Journal>> {
public:
    CEJEvents_OLD(Reader& reader, Journal& journal) : r(reader), j(journal), clsSettings(reader, journal) {}
    CEJEvents_OLD(const CEJEvents_OLD&) = delete;
    CEJEvents_OLD& operator=(const CEJEvents_OLD&) = delete;

    // ===== documents of the fiscal day

    // The Z report: its opening; the operator, keys, software and Z-fields
    // records that may follow, in that order; its closing. The keys byte and
    // status flag 10 are cleared, counter 30 takes the COO.
    int recover_report_Z(uint8_t user, uint32_t coo, uint16_t*, uint16_t*, uint16_t*) {
        vBegin();
        r.KeysByte() = 0;
        r.StatusFlag(OLD_FLAG_10) = false;
        tHeader h;
        uint32_t headerCoo = coo;
        if (j.fEJ_RetrieveHeader05(user, &headerCoo, &h.date, &h.time, &h.flags, nullptr) != 0 || bFull() ||
            r.StatusFlag(OLD_FLAG_STATE_FROZEN))
            return 0;
        tPeek p = Peek();
        if (p.end) return 0;
        if (p.number == TEMPLATE_OPERATOR && (bOperator() || (p = Peek()).end)) return 0;
        if (p.number == events_old::KEYS_ID) {
            uint8_t record[1] = {};
            wReadRecord(j, record);
            r.KeysByte() = record[0] != 0 ? 1 : 0;
            if ((p = Peek()).end) return 0;
        }
        if (p.number == events_old::SOFTWARE_ID && (bCodeAndByte() || (p = Peek()).end)) return 0;
        if (p.number == events_old::Z_DATA_FIELDS_1 || p.number == events_old::Z_DATA_FIELDS_2) {
            uint8_t record[events_old::Z_DATA_FIELDS_BYTES];
            wReadRecord(j, record);
            if (Peek().end) return 0;
        }
        if (eClosing(true, events_old::MADE_UP_Z, h) != Closing::Written) return 0;
        r.counters_set_value(events_old::COUNTER_Z_REPORT_COO, coo);
        vEndDocument();
        return 0;
    }

    // The fiscal-memory reading: its opening, an operator record, its
    // closing. A journal ending before the closing still completes it.
    int recover_report_MF(uint8_t user, uint32_t coo) {
        vBegin();
        tHeader h;
        if (bHeader01(user, coo, &h)) return 0;
        const tPeek p = Peek();
        if (p.end || (p.number == TEMPLATE_OPERATOR && bOperator())) return 0;
        if (eClosing(false, events_old::MADE_UP_MF, h) == Closing::Stop) return 0;
        vEndDocument();
        return 0;
    }

    // The X report and the interventions: the opening (an intervention out
    // writes its date and time itself), for the X report and an intervention
    // in an operator record and a 2148 passed over, the body, the closing. A
    // journal ending inside the body completes the document without a
    // closing; in an intervention out it clears status flag 7.
    int recover_special_x_reports(uint8_t user, uint32_t coo, tXReportPrintType kind) {
        vBegin();
        tHeader h;
        if (kind == TECHNICAL_OUT) {
            j.fEJ_RetrieveHeader02(user, &coo, &h.date, &h.time, &h.flags, nullptr);
            vInterventionPeriod(h);
            if (bWord(h.date) || bDword(h.time)) return 0;
        } else {
            if (bHeader01(user, coo, &h)) return 0;
            if (kind == TECHNICAL_IN) vInterventionPeriod(h);
        }
        tPeek p = Peek();
        if (!p.end && kind != TECHNICAL_OUT) {
            if (p.number == TEMPLATE_OPERATOR && (bOperator() || (p = Peek()).end)) return 0;
            if (p.number == events_old::SKIPPED_AFTER_OPERATOR) {
                j.fEJ_SkipRecord();
                p = Peek();
            }
        }
        if (p.end) {
            vBodyEnded(kind == TECHNICAL_OUT);
            return 0;
        }
        uint16_t payments = 0, nonfiscal = 0, manager = 0;
        tCursors cursors{&payments, &nonfiscal, &manager};
        const uint16_t madeUp = kind == X_REPORT       ? events_old::MADE_UP_X
                                : kind == TECHNICAL_IN ? events_old::MADE_UP_TECHNICAL_IN
                                                       : events_old::MADE_UP_TECHNICAL_OUT;
        if (!bBodyAndClosing(p, h, madeUp, cursors, kind == TECHNICAL_OUT)) return 0;
        vEndDocument();
        return 0;
    }

    // The day opening: status flag 10 set, the journal period from its
    // opening, its date and time, the body with the caller's table cursors,
    // the closing. A journal ending inside the body completes it without a
    // closing and clears status flag 7.
    int recover_open_day(uint8_t user, uint32_t coo, uint16_t* payments, uint16_t* nonfiscal, uint16_t* manager) {
        vBegin();
        r.StatusFlag(OLD_FLAG_10) = true;
        tHeader h;
        j.fEJ_RetrieveHeader02(user, &coo, &h.date, &h.time, &h.flags, nullptr);
        r.journal_period_set_date_time(h.date, h.time);
        if (bWord(h.date) || bDword(h.time)) return 0;
        const tPeek p = Peek();
        if (p.end) return 0;
        tCursors cursors{payments, nonfiscal, manager};
        if (bBodyAndClosing(p, h, events_old::MADE_UP_DAY, cursors, true)) vEndDocument();
        return 0;
    }

    // ===== initial documents of a reading

    // Journal document 0 of user 0: its type, the module text and byte,
    // its closing. Its opening writes nothing.
    bool recover_ej_data() {
        vBegin();
        if (!bInitialDocumentFound(j, 0)) return false;
        if (bWord(12)) return true;
        tHeader h;
        vQuietHeader01(&h);
        uint8_t module[rtv::NEW_MFD_TEXT + 1] = {};
        uint8_t completing = 0;
        if (!bReadModuleRecords(j, module, &completing)) return false;
        auto units = Units();
        if (units.bText(module, rtv::NEW_MFD_TEXT + 1) || bByte(completing)) return true;
        if (Peek().end) return false;
        eInitialClosing(h);
        return true;
    }

    // Journal documents 1 (date, time and the serialization record's
    // texts) and 2 (a module record read, not written) of user 0, each with
    // its closing. Their openings write nothing.
    bool recover_serialization_data() {
        for (uint32_t document : {1u, 2u}) {
            vBegin();
            if (!bInitialDocumentFound(j, document)) return false;
            tHeader h;
            vQuietHeader01(&h);
            if (Peek().end) return false;
            if (document == 1 && (bWord(h.date) || bDword(h.time))) return true;
            auto units = Units();
            const InitialBody body = eSerializationBody(j, units, document);
            if (body != InitialBody::Done) return body == InitialBody::Full;
            if (Peek().end) return false;
            eInitialClosing(h);
            if (bFull()) return true;
        }
        return true;
    }

    // The fiscalization document at the walk: date and time, the three texts
    // of its data block, its ten-character field, the split byte's low and
    // high halves, the restart count of a following 1879 record (1 without
    // one), its closing. The low half is the unit-price decimals the item
    // records of the reading are read with. With write false nothing is written.
    void recover_fiscalization_data(uint16_t* date, uint32_t* time, bool write) {
        bool& output = r.StatusFlag(OLD_FLAG_OUTPUT);
        const bool outputWas = output;
        if (!write) output = false;
        vFiscalization(date, time);
        output = outputWas;
    }

    // ===== the messages after a document

    // During a reading by COO (or with the mirror on): the power-failure,
    // hardware-block and work-memory records after the document rebuilt,
    // other records passed over, up to the next opening, a reprint closing,
    // a consumer or operator record, or the end.
    void recover_special_messages_off() {
        if (!r.StatusFlag(OLD_FLAG_READING_BY_COO) && !r.StatusFlag(OLD_FLAG_MIRROR)) return;
        for (;;) {
            const tPeek p = Peek();
            if (p.end || p.type == EJ_TYPE_OPENING || p.number == TEMPLATE_CCD_REPRINT_CLOSING ||
                p.number == TEMPLATE_CONSUMER || p.number == TEMPLATE_OPERATOR)
                return;
            if (bSpecialMessage(p.number)) {
                if (bWord(p.number) || j.iRetrieveMessage(p.number) != 0 || bFull()) return;
            } else if (!j.fEJ_SkipRecord()) {
                return;
            }
        }
    }

private:
    using tPeek = rpt::tPeek;
    using tHeader = rpt::tHeader;
    // The payment, non-fiscal and manager-report table positions the settings records advance.
    struct tCursors {
        uint16_t* payments;
        uint16_t* nonfiscal;
        uint16_t* manager;
    };
    // The closing search: the closing written (found, or made up), the
    // journal ended before it, or the document stops (chunk full, next document).
    enum class Closing { Written, Ended, Stop };

    // ----- walking

    void vBegin() { dwFailuresAtStart = j.records().dwFailures(); }
    // A navigation that gave up since the document began counts as the end of the journal.
    bool bGaveUp() { return j.records().dwFailures() != dwFailuresAtStart; }
    tPeek Peek() {
        tPeek p{0, 0, false};
        if (!j.fEJ_GetNextRecordType(&p.number, &p.type, &p.end) || bGaveUp()) p.end = true;
        return p;
    }
    bool bFull() { return r.ej_serial_buffer_is_full(); }

    // ----- writing

    auto Units() {
        return rtv::Units(
            [this](const uint8_t* data, uint16_t length) { return r._ej_check_and_write_on_buffer(data, length); },
            true);
    }
    bool bByte(uint8_t value) { return Units().bBytes(&value, 1); }
    bool bWord(uint16_t value) { return Units().bWord(value); }
    bool bDword(uint32_t value) { return Units().bDword(value); }

    // The document went into the chunk whole: the messages after it, then the next COO.
    void vEndDocument() {
        recover_special_messages_off();
        if (r.StatusFlag(OLD_FLAG_OUTPUT) && !bFull()) vDocumentComplete(r.ReadingState());
    }

    // ----- openings and the records after them

    // Header form 01, its fields written by the decoder; true when the chunk filled.
    bool bHeader01(uint8_t user, uint32_t coo, tHeader* h) {
        uint8_t kind = 0;
        return j.fEJ_RetrieveHeader01(user, &coo, &h->date, &h->time, &h->flags, &kind) != 0 || bFull();
    }
    // Header form 01 of an initial document, decoded without its units.
    void vQuietHeader01(tHeader* h) {
        bool& output = r.StatusFlag(OLD_FLAG_OUTPUT);
        const bool outputWas = output;
        output = false;
        uint32_t coo = 0;
        uint8_t kind = 0;
        j.fEJ_RetrieveHeader01(0, &coo, &h->date, &h->time, &h->flags, &kind);
        output = outputWas;
    }
    // An intervention's opening sets the journal period unless a day opening set flag 10.
    void vInterventionPeriod(const tHeader& h) {
        if (!r.StatusFlag(OLD_FLAG_10)) r.journal_period_set_date_time(h.date, h.time);
    }
    void vBodyEnded(bool clearsDocumentState) {
        if (clearsDocumentState) r.StatusFlag(OLD_FLAG_DOCUMENT_STATE) = false;
    }

    // The operator record: its number, its name; true when the chunk filled.
    bool bOperator() { return clsSettings.recover_new_operator(TEMPLATE_OPERATOR) != 0 || bFull(); }
    // A one-byte record written after its number; true when the chunk filled.
    bool bCodeAndByte() {
        uint8_t record[1] = {};
        const uint16_t number = wReadRecord(j, record);
        return bWord(number) || bByte(record[0]);
    }

    // ----- bodies and closings

    // The body of an X report, an intervention or a day opening, one record
    // a pass (1900 written with its number, a power-failure, hardware-block
    // or work-memory record passed over, any other through the settings
    // records), then its closing. False when the document stops there
    // (chunk full, next opening, a closing that could not be written).
    bool bBodyAndClosing(tPeek p, const tHeader& h, uint16_t madeUp, const tCursors& cursors, bool clearsDocumentState) {
        while (p.type != EJ_TYPE_CLOSING) {
            if (p.number == events_old::SOFTWARE_ID) {
                if (bCodeAndByte()) return false;
            } else if (bSpecialMessage(p.number)) {
                j.fEJ_SkipRecord();
            } else {
                clsSettings.recover_settings(p.number, cursors.payments, cursors.nonfiscal, cursors.manager);
            }
            if (bFull()) return false;
            if ((p = Peek()).end) {
                vBodyEnded(clearsDocumentState);
                return true;
            }
            if (p.type == EJ_TYPE_OPENING) return false;
        }
        return eClosing(true, madeUp, h) != Closing::Stop;
    }

    // The document's closing found by the footer walker of its form (long:
    // 02, short: 01) and written, or, when the walk met another closing,
    // the made-up one; the next document's opening stops the document
    // unless madeUpAtOpening.
    Closing eClosing(bool longForm, uint16_t madeUp, const tHeader& h, bool madeUpAtOpening = false) {
        uint8_t flags = 0;
        uint16_t date = 0, number1 = 0, number2 = 0;
        uint32_t time = 0, value1 = 0, value2 = 0;
        bool bit0 = false, found = false;
        const int walked = longForm ? j.fEJ_RetrieveFFooter02(&flags, &date, &time, &value1, &value2, &number1,
                                                              &number2, &found)
                                    : j.fEJ_RetrieveFFooter01(&flags, &date, &time, &bit0, &found);
        if (bFull()) return Closing::Stop;
        if (walked != 0) return Closing::Ended;
        if (found) return Closing::Written;
        const tPeek p = Peek();
        if (p.end) return Closing::Ended;
        if (p.type == EJ_TYPE_OPENING && !madeUpAtOpening) return Closing::Stop;
        const int full = longForm ? j._ej_write_footer02_on_buffer(madeUp, h.flags, h.date, h.time, 0, 0, 0, 0)
                                  : j._ej_write_footer01_on_buffer(madeUp, h.flags, h.date, h.time);
        return full != 0 ? Closing::Stop : Closing::Written;
    }
    // An initial document's closing, made up whenever its own is missing.
    Closing eInitialClosing(const tHeader& h) { return eClosing(false, events_old::MADE_UP_INITIAL, h, true); }

    void vFiscalization(uint16_t* date, uint32_t* time) {
        vBegin();
        tHeader h;
        uint32_t coo = 0;
        j.fEJ_RetrieveHeader02(0, &coo, &h.date, &h.time, &h.flags, nullptr);
        *date = h.date;
        *time = h.time;
        if (Peek().end) return;
        uint8_t texts[3][rtv::FISCALIZATION_BLOCK + 1] = {};
        uint8_t ten[11] = {};
        uint8_t low = 0, high = 0;
        r.UnitPriceDecimalsByte() = j.fEJ_RetrieveFiscalizationData(texts[0], texts[1], texts[2],
                                                                     rtv::FISCALIZATION_BLOCK + 1, ten, &low, &high);
        uint16_t restarts = 1;
        const tPeek p = Peek();
        if (!p.end && p.number == events_old::USER_CRO) j.fEJ_RetrieveCRO(&restarts);
        auto units = Units();
        if (bWord(h.date) || bDword(h.time)) return;
        for (const auto& text : texts)
            if (units.bText(text, rtv::FISCALIZATION_BLOCK + 1)) return;
        if (units.bText(ten, sizeof ten) || bByte(low) || bByte(high) || bWord(restarts)) return;
        if (Peek().end) return;
        eInitialClosing(h);
    }

    Reader& r;
    Journal& j;
    CEJReports<Reader, Journal> clsSettings;  // the settings records of report bodies
    uint32_t dwFailuresAtStart = 0;
};

}  // namespace ejfw
