// Rebuilding of the generation-III ticket-like documents from the journal
// into the MFD image: fiscal tickets, non-fiscal receipts, credit/debit
// slips (CCD) with their reprints, and voids of a document.
//
// Each rebuilder starts with the walk on the document's opening record,
// hands the body records to their decoders (which write their own units),
// writes the opening, closing and free-line records itself and counts the
// document as complete once it went into the image whole. A full chunk
// ends the run at once (result 0); the next call runs the document again
// from its opening and the writer skips the units already delivered.
//
// The walk always moves on: a body record with no rule is passed over, a
// document opening inside a body ends the document, a free-line record
// without a layout is passed over, and a navigation that gave up counts as
// the end of the journal. With the output off, the state a run changes is
// only set, never counted, so a document run again is not counted twice.
#pragma once

#include <cstdint>
#include <cstring>

#include "journal/ejfreeline.h"
#include "journal/ejhndlr.h"
#include "journal/ejmemory.h"
#include "journal/ejreading.h"
#include "journal/ejrecords.h"
#include "journal/ejspecialmessages.h"

namespace ejfw {

namespace ticket {

constexpr uint16_t FISCAL_TICKET = 1, NONFISCAL_RECEIPT = 2, CCD = 6, VOID_TICKET = 9;
constexpr uint16_t CLOSING_FISCAL_TICKET = 1149, CLOSING_CCD = 1154, CLOSING_CCD_REPRINT = 1160;
constexpr uint16_t ITEM_CONFIGURATION = 1947;
constexpr uint8_t MADE_UP = 0x40;  // flag byte of a closing the journal does not hold
constexpr uint16_t FISCAL_LINES_PER_RUN = 10;

constexpr bool bIn(uint16_t n, uint16_t first, uint16_t last) { return n >= first && n <= last; }
constexpr bool bPayment(uint16_t n) { return bIn(n, 1736, 1855); }
constexpr bool bIncreaseDiscount(uint16_t n) { return bIn(n, 1730, 1735); }
constexpr bool bEarlierItem(uint16_t n) { return bIn(n, 1906, 1917); }
constexpr bool bVoidTotal(uint16_t n) { return bIn(n, 1925, 1936); }
constexpr bool bVoidPart(uint16_t n) { return bIn(n, 1937, 1942); }
constexpr bool bVoidEarlierItem(uint16_t n) { return bIn(n, 1884, 1887); }
constexpr bool bVoidNode(uint16_t n) { return bIn(n, 1888, 1891); }
constexpr bool bRepeatLastItem(uint16_t n) { return bIn(n, 1943, 1946); }
constexpr bool bNonFiscalItem(uint16_t n) { return bIn(n, 1867, 1872); }
constexpr bool bNonFiscalItemVoid(uint16_t n) { return n == 1859 || n == 1860 || n == 1918; }
constexpr uint16_t VOID_ITEM = 1858;

// The record at the walk position, as the last peek gave it.
struct tWalk {
    uint16_t number = 0;
    tEJTemplateType type = 0;
    bool end = false;
};

// The item a ticket decodes into, with its buffers; the generations differ
// only in their number, text and print-item types.
template <class Binary, class String, class PrintItem>
struct tItemBuffers {
    char code[ITEM_CODE_BUFFER] = {};
    char description[ITEM_DESCRIPTION_BUFFER] = {};
    Binary quantity, unitPrice, amount;
    String vat, unit;
    PrintItem item{0, code, description, &quantity, &unitPrice, &amount, nullptr, nullptr, &vat, &unit, 0};

    tItemBuffers() {
        BIN_InitFullLength(&quantity);
        BIN_InitFullLength(&unitPrice);
        BIN_InitFullLength(&amount);
        STR_InitFullWidth(&vat);
        STR_InitFullWidth(&unit);
    }
    tItemBuffers(const tItemBuffers&) = delete;
    tItemBuffers& operator=(const tItemBuffers&) = delete;
};

// The item a fiscal ticket decodes into.
using tTicketItem = tItemBuffers<tBinary, tString, tLowLevelPrintItem>;

// The header fields every opening record starts with.
struct tOpening {
    uint16_t number = 0, date = 0;
    uint32_t time = 0;
    uint8_t flags = 0;
};

}  // namespace ticket

template <class Reader, class Journal>
class CEJTicketRecovery_III {
public:
    CEJTicketRecovery_III(Reader& reader, Journal& journal)
        : rReader(reader), rJournal(journal), clsLines(reader, journal), clsMessages(reader, journal) {}

    CEJFreeLineText_III<Reader, Journal>& freeLines() { return clsLines; }
    CEJSpecialMessages_III<Reader, Journal>& messages() { return clsMessages; }

    // ----- the four rebuilders: 0 written (or the chunk filled), 1 the
    // journal ended or the body ended on a record that is not a closing.

    int recover_fiscal_ticket(uint8_t user, uint32_t coo) {
        vBegin();
        ticket::tTicketItem item;
        ticket::tWalk walk;
        ticket::tOpening opening;
        vPeek(walk);
        if (walk.end) return 1;
        if (bOpening01(user, coo, walk.number, &opening, nullptr)) return 0;
        vPeek(walk);
        if (walk.end) return iForceOpening(opening);
        if (walk.number == TEMPLATE_OPERATOR) {
            if (rJournal.recover_new_operator(TEMPLATE_OPERATOR) || bFull()) return 0;
            vPeek(walk);
            if (walk.end) return iForceOpening(opening);
        }
        if (walk.type == EJ_TYPE_INSIDE && walk.number == TEMPLATE_CONSUMER) {
            if (_ej_recover_set_consumer_data(TEMPLATE_CONSUMER)) return 0;
            rReader.user_save_last_consumer_data(1);
            vPeek(walk);
            if (walk.end) return iForceOpening(opening);
        }
        _ej_recover_fiscal_ticket_data(&walk, &item.item);
        if (bFull()) return 0;
        if (walk.end || walk.type != EJ_TYPE_CLOSING) return 1;
        uint16_t date = 0;
        uint32_t time = 0;
        bool bit0 = false;
        uint8_t flags = 0;
        rJournal.fEJ_RetrieveFooter(&date, &time, &bit0, &flags);
        const uint8_t bit = bit0 ? 1 : 0;
        if (bClosing(walk.number, flags, date, time) || bBytes(&bit, 1)) return 0;
        return iEndDocument();
    }

    int recover_nonfiscal_ticket(uint8_t user, uint32_t coo) {
        vBegin();
        ticket::tWalk walk;
        ticket::tOpening opening;
        vPeek(walk);
        if (walk.end) return 1;
        if (bOpening01(user, coo, walk.number, &opening, nullptr)) return 0;
        vPeek(walk);
        if (walk.end) return 1;
        if (walk.number == TEMPLATE_OPERATOR && (rJournal.recover_new_operator(TEMPLATE_OPERATOR) || bFull()))
            return 0;
        vPeek(walk);
        if (walk.end) return 1;
        if (walk.type == EJ_TYPE_INSIDE && walk.number == TEMPLATE_CONSUMER) {
            if (_ej_recover_set_consumer_data(TEMPLATE_CONSUMER)) return 0;
            vPeek(walk);
            if (walk.end) return 1;
        }
        const int body = iNonFiscalBody(walk);
        if (body >= 0) return body;
        if (walk.type != EJ_TYPE_CLOSING) return 1;
        return iPlainClosing(walk.number);
    }

    int recover_ccd(uint8_t user, uint32_t coo) {
        vBegin();
        ticket::tWalk walk;
        vPeek(walk);
        if (walk.end) return 1;
        ticket::tOpening opening;
        opening.number = walk.number;
        uint8_t kind = 0, byteValue = 0;
        uint16_t payment = 0;
        uint32_t documentCoo = 0, keyCoo = coo;
        rJournal.fEJ_RetrieveHeader03(user, &keyCoo, &opening.date, &opening.time, &opening.flags, &kind, &payment,
                                      &byteValue, &documentCoo);
        if (bOpeningFields(opening) || bBytes(&kind, 1) || bWord(payment) || bBytes(&byteValue, 1) ||
            bDword(documentCoo))
            return 0;
        vPeek(walk);
        if (walk.end) return 1;
        if (const int lines = _ej_recover_ccd_data(kind)) return lines;
        if (bFull()) return 0;
        vPeek(walk);
        if (walk.end) return 1;
        // The flag byte, date and time held for made-up reprint closings: the opening's.
        ticket::tOpening held = opening;
        if (walk.number == ticket::CLOSING_CCD) {
            uint16_t date2 = 0;
            uint32_t time2 = 0;
            bool bit0 = false;
            uint8_t flags = 0;
            rJournal.fEJ_RetrieveFooter(&date2, &time2, &bit0, &flags);
            if (bClosing(ticket::CLOSING_CCD, flags, date2, time2)) return 0;
        } else {
            held.flags |= ticket::MADE_UP;
            if (bClosing(ticket::CLOSING_CCD, held.flags, opening.date, opening.time)) return 0;
        }
        clsMessages.recover_special_messages_off();
        if (bFull()) return 0;
        return iCcdReprints(kind, held);
    }

    int recover_void_ticket(uint8_t user, uint32_t coo) {
        vBegin();
        ticket::tWalk walk;
        ticket::tOpening opening;
        uint8_t kind = 0;
        vPeek(walk);
        if (walk.end) return 1;
        if (bOpening01(user, coo, walk.number, &opening, &kind)) return 0;
        vPeek(walk);
        if (walk.end) return 1;
        if (walk.number == TEMPLATE_OPERATOR && (rJournal.recover_new_operator(TEMPLATE_OPERATOR) || bFull()))
            return 0;
        vPeek(walk);
        if (walk.end) return 1;
        if (bSpecialMessage(walk.number)) {
            rJournal.fEJ_SkipRecord();
            vPeek(walk);
        }
        if (walk.end) return 1;
        if (kind == 4) {
            if (walk.type == EJ_TYPE_OPENING) return 1;
            const int payment = iVoidPayment(walk);
            if (payment >= 0) return payment;
        } else if (kind != 1 && kind != 2) {
            vCompleteDocument();
            return 0;
        }
        if (walk.type != EJ_TYPE_CLOSING) return 1;
        return iPlainClosing(walk.number);
    }

    // ----- the bodies

    // A fiscal ticket's body up to its closing (type 2), the end of the
    // journal, a document opening or a full chunk; the walk holds the record
    // that stopped it.
    void _ej_recover_fiscal_ticket_data(ticket::tWalk* walk, tLowLevelPrintItem* item) {
        vPeek(*walk);
        while (!walk->end && walk->type != EJ_TYPE_CLOSING && walk->type != EJ_TYPE_OPENING) {
            bios_kick_the_dog();
            bool handled = true;
            if (walk->type == EJ_TYPE_INSIDE) {
                handled = bFiscalInside(*walk, item);
            } else if (walk->type == EJ_TYPE_ITEM) {
                bool configFollows = false;
                if (rJournal.fEJ_RetrieveItems(item, walk->number, &configFollows) == 1) {
                    walk->end = true;
                    return;
                }
                rReader.StatusFlag(FLAG_FAR_DISCOUNT) = false;
            } else if (walk->type == EJ_TYPE_FREE_LINE) {
                if (bFiscalFreeLines(*walk)) return;
            } else {
                handled = false;
            }
            if (!handled && !bPassOver(*walk)) return;
            if (bFull()) return;
            vPeek(*walk);
        }
    }

    // The lines of one part of a CCD up to its closing; 0 done (or the
    // chunk filled), 1 the journal ended. The CCD kind chose which parts
    // the printer kept in its document buffer; the image needs none of them.
    int _ej_recover_ccd_data(uint8_t) {
        ticket::tWalk walk;
        vPeek(walk);
        if (walk.end) return 1;
        if (walk.number == ticket::CLOSING_CCD_REPRINT) return 0;
        while (walk.type != EJ_TYPE_CLOSING && walk.type != EJ_TYPE_OPENING) {
            bios_kick_the_dog();
            bool handled = false;
            if (walk.type == EJ_TYPE_INSIDE && walk.number == TEMPLATE_OPERATOR) {
                if (rJournal.recover_new_operator(TEMPLATE_OPERATOR) || bFull()) return 0;
                if (bPeekEnd(walk)) return 1;
                handled = true;
            }
            if (walk.type == EJ_TYPE_INSIDE && walk.number == TEMPLATE_CONSUMER) {
                if (_ej_recover_set_consumer_data(TEMPLATE_CONSUMER)) return 0;
                if (bPeekEnd(walk)) return 1;
                handled = true;
            }
            handled = bSpecialMessage(walk.number) || handled;
            clsMessages._ej_start_special_messages_recover(false);
            if (bFull()) return 0;
            if (bPeekEnd(walk)) return 1;
            const int lines = iCcdLines(walk, &handled);
            if (lines >= 0) return lines;
            if (!handled && !bPassOver(walk)) return 1;
            if (bPeekEnd(walk)) return 1;
        }
        return 0;
    }

    // Consumer data (1857) decoded and written; the chunk-full state.
    bool _ej_recover_set_consumer_data(uint16_t number) {
        tString texts[4];
        for (tString& text : texts) STR_InitFullWidth(&text);
        bool flag = false;
        rJournal.fEJ_RetrieveCustomerData(number, &texts[1], &texts[0], &texts[2], &texts[3], &flag);
        return bFull();
    }

private:
    // ----- walking

    void vBegin() { dwFailuresAtStart = rJournal.records().dwFailures(); }

    // The record at the walk position; a navigation that gave up since the
    // document began counts as the end of the journal.
    void vPeek(ticket::tWalk& walk) {
        const bool done = rJournal.fEJ_GetNextRecordType(&walk.number, &walk.type, &walk.end);
        if (!done || rJournal.records().dwFailures() != dwFailuresAtStart) walk.end = true;
    }
    bool bPeekEnd(ticket::tWalk& walk) {
        vPeek(walk);
        return walk.end;
    }
    // Passes over a record no rule reads; false when the walk cannot move.
    bool bPassOver(ticket::tWalk& walk) {
        if (rJournal.fEJ_SkipRecord()) return true;
        walk.end = true;
        return false;
    }
    bool bFull() { return rReader.ej_serial_buffer_is_full(); }

    // ----- writing

    auto Units() { return ImageUnits(rReader); }
    bool bBytes(const uint8_t* data, uint16_t length) { return Units().bBytes(data, length); }
    bool bWord(uint16_t value) { return Units().bWord(value); }
    bool bDword(uint32_t value) { return Units().bDword(value); }
    bool bText(const uint8_t* text, uint16_t size) { return Units().bText(text, size); }

    // Template number, flag byte, date and time: an opening's or a closing's first fields.
    bool bClosing(uint16_t number, uint8_t flags, uint16_t date, uint32_t time) {
        return bWord(number) || bBytes(&flags, 1) || bWord(date) || bDword(time);
    }
    bool bOpeningFields(const ticket::tOpening& o) { return bClosing(o.number, o.flags, o.date, o.time); }

    // The opening record of a ticket, receipt or void, decoded and written; true when the chunk filled.
    bool bOpening01(uint8_t user, uint32_t coo, uint16_t number, ticket::tOpening* opening, uint8_t* kind) {
        opening->number = number;
        uint32_t keyCoo = coo;
        uint8_t documentKind = 0;
        rJournal.fEJ_RetrieveHeader01(user, &keyCoo, &opening->date, &opening->time, &opening->flags, &documentKind);
        if (kind != nullptr) *kind = documentKind;
        return bOpeningFields(*opening);
    }

    int iForceOpening(const ticket::tOpening& opening) {
        rReader.document_force_doc_open_datetime(opening.date, opening.time);
        return 1;
    }

    // The document went into the image whole: the next COO, when the output is on and the chunk not full.
    void vCompleteDocument() {
        if (rReader.StatusFlag(FLAG_OUTPUT) && !bFull()) vDocumentComplete(rReader.ReadingState());
    }
    // The messages after a closing, then the document complete; always 0.
    int iEndDocument() {
        clsMessages.recover_special_messages_off();
        if (!bFull()) vCompleteDocument();
        return 0;
    }
    // A 9-byte closing (receipt, void) read from the journal, then the document's end.
    int iPlainClosing(uint16_t number) {
        uint16_t date = 0;
        uint32_t time = 0;
        bool bit0 = false;
        uint8_t flags = 0;
        rJournal.fEJ_RetrieveFooter(&date, &time, &bit0, &flags);
        if (bClosing(number, flags, date, time)) return 0;
        return iEndDocument();
    }

    // ----- free lines

    void vClearLine() { std::memset(rReader.LineBuffer(), 0, EJ_LINE_BUFFER); }
    void vClearAttributes() { std::memset(rReader.AttributeBuffer(), 0, EJ_ATTRIBUTE_BUFFER); }

    // A 2145 record at the walk read into the attribute buffer; the walk peeked again.
    void vAttributes(ticket::tWalk& walk) {
        bool end = false;
        rJournal.fEJ_RetrieveNextRecord(rReader.AttributeBuffer(), EJ_ATTRIBUTE_BUFFER, &end);
        vPeek(walk);
    }

    // The free-line record at the walk decoded into the line (one without a
    // layout passed over); true when it ended the line.
    bool bDecodeLine(ticket::tWalk& walk, uint8_t* count) {
        bool ended = false;
        *count = 0;
        if (!clsLines.bDecodeRouted(walk.number, rReader.LineBuffer(), EJ_LINE_BUFFER, &ended, count)) {
            bPassOver(walk);
            return false;
        }
        return ended;
    }

    // One step of a run of free lines: an attribute record, then the
    // free-line record after it. A finished line is handed to emit(number,
    // count). False when the walk ended; emit answers true to stop.
    template <class Emit>
    int iFreeLineStep(ticket::tWalk& walk, Emit emit) {
        vClearAttributes();
        if (walk.number == TEMPLATE_LINE_ATTRIBUTES) {
            vAttributes(walk);
            if (walk.end) return 1;
            if (walk.type != EJ_TYPE_FREE_LINE || walk.number == TEMPLATE_LINE_ATTRIBUTES) return 0;
        }
        uint8_t count = 0;
        const uint16_t number = walk.number;
        if (bDecodeLine(walk, &count)) {
            rReader.free_text_reset_compact_column();
            if (emit(number, count)) return -1;
        }
        return 0;
    }

    // The line's record: template number and text with its NUL.
    bool bLineRecord(uint16_t number) {
        return bWord(number) || bText(rReader.LineBuffer(), EJ_LINE_BUFFER);
    }

    // A run of free lines in a fiscal ticket: at most 10 lines written (the
    // others decoded and dropped), then the record after the run. True when
    // the body stops.
    bool bFiscalFreeLines(ticket::tWalk& walk) {
        uint16_t written = 0;
        vClearLine();
        while (walk.type == EJ_TYPE_FREE_LINE && !walk.end) {
            bios_kick_the_dog();
            const int step = iFreeLineStep(walk, [&](uint16_t number, uint8_t) {
                if (written >= ticket::FISCAL_LINES_PER_RUN) return false;
                if (bLineRecord(number)) return true;
                vClearLine();
                ++written;
                return false;
            });
            if (step != 0) return true;
            vPeek(walk);
        }
        if (walk.end) return true;
        return bAfterFiscalRun(walk);
    }

    // The record after a fiscal ticket's free-line run: an event of another
    // type rebuilt, a payment read; true when the body stops.
    bool bAfterFiscalRun(ticket::tWalk& walk) {
        if (walk.type == EJ_TYPE_CLOSING) return false;
        if (walk.type == EJ_TYPE_INSIDE &&
            (walk.number == TEMPLATE_CONSUMER || walk.number == ticket::VOID_ITEM || bSpecialMessage(walk.number)))
            return false;
        if (bSpecialMessage(walk.number)) {
            clsMessages._ej_recover_user01_registers(walk.number, false);
        } else if (ticket::bPayment(walk.number)) {
            if (iPayment(walk.number)) return true;
        } else {
            return false;
        }
        vPeek(walk);
        return walk.end;
    }

    // The lines of a CCD part: number, line-end count less 1, text. -1 when
    // the run went on to its end, else the caller's result.
    int iCcdLines(ticket::tWalk& walk, bool* handled) {
        vClearAttributes();
        vClearLine();
        while (walk.type == EJ_TYPE_FREE_LINE) {
            bios_kick_the_dog();
            *handled = true;
            const int step = iFreeLineStep(walk, [&](uint16_t number, uint8_t count) {
                const uint8_t ends = static_cast<uint8_t>(count - 1);
                if (bWord(number) || bBytes(&ends, 1) || bText(rReader.LineBuffer(), EJ_LINE_BUFFER)) return true;
                vClearAttributes();
                vClearLine();
                return false;
            });
            if (step > 0) return 1;
            if (step < 0) return 0;
            if (bPeekEnd(walk)) return 1;
            clsMessages._ej_start_special_messages_recover(false);
            if (bFull()) return 0;
            if (bPeekEnd(walk)) return 1;
        }
        return -1;
    }

    // ----- body records

    int iPayment(uint16_t number) {
        tBinary value;
        BIN_InitFullLength(&value);
        uint8_t paymentNumber = 0;
        return rJournal.fEJ_RetrievePayment(&value, &paymentNumber, &number, true);
    }

    // An increase or discount, with the record on an earlier item that may follow it.
    int iIncreaseDiscount(ticket::tWalk& walk) {
        tBinary value;
        bool bit5 = false;
        uint8_t kind = 0;
        if (rJournal.fEJ_RetrieveIncrDesc(&bit5, &kind, &value, walk.number, true)) return 1;
        if (kind != 2 && kind != 3) return 0;
        vPeek(walk);
        if (walk.end || !ticket::bEarlierItem(walk.number)) return 0;
        uint16_t itemNumber = 0;
        tString text;
        STR_InitFullWidth(&text);
        if (rJournal.fEJ_RetrieveFarData(&itemNumber, &text, &value, walk.number, true)) return 1;
        rReader.StatusFlag(FLAG_FAR_DISCOUNT) = true;
        return 0;
    }

    // A void (1858), with the voided total and the voided parts that follow it.
    int iVoid(ticket::tWalk& walk) {
        uint8_t voidKind = 0, raw = 0;
        if (rJournal.fEJ_RetrieveVoidType01(&voidKind, walk.number, &raw, true) || bFull()) return 1;
        tBinary value;
        tString text;
        STR_InitFullWidth(&text);
        vPeek(walk);
        if (!walk.end && ticket::bVoidTotal(walk.number)) {
            uint16_t itemNumber = 0;
            if (rJournal.fEJ_RetrieveVoidTypeTotal(&itemNumber, &text, &value, walk.number, true)) return 1;
            vPeek(walk);
        }
        while (!walk.end && ticket::bVoidPart(walk.number)) {
            bios_kick_the_dog();
            uint8_t partKind = 0;
            if (rJournal.fEJ_RetrieveVoidTypeIncrDescPart(&partKind, &text, &value, walk.number, true)) return 1;
            vPeek(walk);
        }
        return 0;
    }

    // A void of an earlier item, with its node record.
    int iVoidEarlierItem(ticket::tWalk& walk, tLowLevelPrintItem* item) {
        uint16_t itemReference = 0, nodeNumber = 0;
        uint8_t configuration = 0;
        tBinary value;
        if (rJournal.fEJ_RetrieveVoidType03(&itemReference, &value, &nodeNumber, &configuration, walk.number))
            return 1;
        item->uchConfiguration = configuration;
        rReader.TicketWork().uchItemConfiguration = configuration;
        vPeek(walk);
        if (walk.end || !ticket::bVoidNode(walk.number)) return 0;
        uint32_t node = 0;
        if (rJournal.fEJ_RetrieveVoidNode(&node, &value, nodeNumber, walk.number)) return 1;
        BIN_Equal(item->pUnitPrice, &value);
        return 0;
    }

    // A repetition of the last item, with its item configuration record.
    int iRepeatLastItem(ticket::tWalk& walk, tLowLevelPrintItem* item) {
        if (rJournal.fEJ_RetrieveRepeatLastItem(item, walk.number)) return 1;
        ticket::tWalk next;
        vPeek(next);
        if (next.end || next.number != ticket::ITEM_CONFIGURATION) return 0;
        uint8_t configuration = 0;
        rJournal.recover_item_configuration_data(false, &configuration);
        if (bFull()) return 1;
        return bWord(ticket::ITEM_CONFIGURATION) || bBytes(&configuration, 1) ? 1 : 0;
    }

    // A record inside a fiscal ticket's body; false when no rule reads it.
    // Each test looks at the record last peeked.
    bool bFiscalInside(ticket::tWalk& walk, tLowLevelPrintItem* item) {
        const uint16_t number = walk.number;
        bool handled = bSpecialMessage(number);
        clsMessages._ej_recover_user01_registers(number, false);
        if (bFull()) return true;
        int full = 0;
        if (number == TEMPLATE_CONSUMER) {
            if (_ej_recover_set_consumer_data(number)) return true;
            rReader.user_save_last_consumer_data(2);
            handled = true;
        } else if (ticket::bPayment(number)) {
            full = iPayment(number);
            handled = true;
        } else if (ticket::bIncreaseDiscount(number)) {
            full = iIncreaseDiscount(walk);
            handled = true;
        } else if (number == ticket::VOID_ITEM) {
            full = iVoid(walk);
            handled = true;
        } else if (ticket::bVoidEarlierItem(number)) {
            full = iVoidEarlierItem(walk, item);
            handled = true;
        } else if (ticket::bRepeatLastItem(number)) {
            full = iRepeatLastItem(walk, item);
            handled = true;
        }
        if (full || bFull()) return true;
        return bPassStrayFollower(walk) || handled;
    }

    // A follower record (earlier item, voided total or part, void node, item
    // configuration) left standing without its lead is passed over.
    bool bPassStrayFollower(ticket::tWalk& walk) {
        vPeek(walk);
        if (walk.end) return true;
        const uint16_t n = walk.number;
        if (!ticket::bEarlierItem(n) && !ticket::bVoidTotal(n) && !ticket::bVoidPart(n) && !ticket::bVoidNode(n) &&
            n != ticket::ITEM_CONFIGURATION)
            return false;
        return bPassOver(walk);
    }

    // ----- non-fiscal receipt

    // The receipt's body up to a closing (type 2), template 1149, a document
    // opening or the end. -1 when it reached its closing record, else the result.
    int iNonFiscalBody(ticket::tWalk& walk) {
        while (!walk.end && walk.type != EJ_TYPE_CLOSING && walk.number != ticket::CLOSING_FISCAL_TICKET &&
               walk.type != EJ_TYPE_OPENING) {
            bios_kick_the_dog();
            const int pass = iNonFiscalPass(walk);
            if (pass >= 0) return pass;
        }
        if (walk.end || walk.type == EJ_TYPE_OPENING) return 1;
        return -1;
    }

    // One pass over the receipt's body rules; -1 to go on, else the result.
    int iNonFiscalPass(ticket::tWalk& walk) {
        bool handled = false;
        if (ticket::bNonFiscalItem(walk.number)) {
            uint8_t index = 0;
            tBinary value;
            if (rJournal.fEJ_RetrieveNonFiscalItem(walk.number, &index, &value) || bFull()) return 0;
            rReader.StatusFlag(FLAG_FAR_DISCOUNT) = false;
            handled = true;
        }
        if (walk.type == EJ_TYPE_FREE_LINE) {
            const int run = iNonFiscalFreeLines(walk);
            if (run >= 0) return run;
            handled = true;
        }
        const bool inside = walk.type == EJ_TYPE_INSIDE;
        const uint16_t number = walk.number;
        if (inside && ticket::bPayment(number)) {
            if (iPayment(number) || bFull()) return 0;
            handled = true;
        }
        if (inside && bSpecialMessage(number)) {
            if (clsMessages._ej_recover_user01_registers(number, false) || bFull()) return 0;
            handled = true;
        }
        if (inside && number == ticket::VOID_ITEM) {
            if (iVoid(walk) || bFull()) return 0;
            handled = true;
        }
        if (inside && ticket::bIncreaseDiscount(number)) {
            if (iIncreaseDiscount(walk) || bFull()) return 0;
            handled = true;
        }
        if (inside && ticket::bNonFiscalItemVoid(number)) {
            uint16_t voided = 0;
            if (rJournal.fEJ_RetrieveVoidType02(&voided, number, false) || bFull()) return 0;
            handled = true;
        }
        vPeek(walk);
        if (!walk.end && walk.type == EJ_TYPE_INSIDE &&
            (ticket::bEarlierItem(walk.number) || ticket::bVoidTotal(walk.number) || ticket::bVoidPart(walk.number))) {
            bPassOver(walk);
            handled = true;
        }
        if (!handled && !walk.end && walk.type != EJ_TYPE_CLOSING && walk.type != EJ_TYPE_OPENING &&
            walk.number != ticket::CLOSING_FISCAL_TICKET)
            bPassOver(walk);
        return bPeekEnd(walk) ? 1 : -1;
    }

    // A run of free lines in a receipt: every line written, an event mark
    // after a line that an event follows, then a payment after the run.
    // -1 to go on, else the result.
    int iNonFiscalFreeLines(ticket::tWalk& walk) {
        vClearLine();
        while (walk.type == EJ_TYPE_FREE_LINE && !walk.end) {
            bios_kick_the_dog();
            const int step = iFreeLineStep(walk, [&](uint16_t number, uint8_t) {
                if (bLineRecord(number)) return true;
                rReader.free_text_reset_compact_column();
                vPeek(walk);
                if (!walk.end && bSpecialMessage(walk.number) && bWord(walk.number)) return true;
                vClearLine();
                return false;
            });
            if (step > 0) return 1;
            if (step < 0) return 0;
            if (bPeekEnd(walk)) return 1;
        }
        const bool keep = walk.type == EJ_TYPE_CLOSING ||
                          (walk.type == EJ_TYPE_INSIDE && walk.number == ticket::VOID_ITEM) ||
                          bSpecialMessage(walk.number);
        if (!keep && ticket::bPayment(walk.number)) {
            if (iPayment(walk.number) || bFull()) return 0;
            if (bPeekEnd(walk)) return 1;
        }
        return -1;
    }

    // ----- CCD reprints and voids

    // The reprints after a CCD's closing, each a part of lines and its 1160
    // closing (made up when the journal has none).
    int iCcdReprints(uint8_t kind, ticket::tOpening held) {
        ticket::tWalk walk;
        vPeek(walk);
        for (;;) {
            bios_kick_the_dog();
            if (walk.end || walk.type == EJ_TYPE_OPENING) {
                vCompleteDocument();
                return 0;
            }
            if (const int lines = _ej_recover_ccd_data(kind)) return lines;
            vPeek(walk);
            if (walk.end) {
                vCompleteDocument();
                return 0;
            }
            if (bFull()) return 0;
            if (bCcdReprintClosing(walk, &kind, &held)) return 0;
            clsMessages.recover_special_messages_off();
            if (bFull()) return 0;
            vPeek(walk);
        }
    }

    // A reprint's closing: the 1160 record read, or one made up with bit 6.
    // A closing of another kind standing here is passed over so that the
    // walk moves on. True when the chunk filled.
    bool bCcdReprintClosing(ticket::tWalk& walk, uint8_t* kind, ticket::tOpening* held) {
        if (walk.number == ticket::CLOSING_CCD_REPRINT) {
            uint16_t date2 = 0;
            uint32_t time2 = 0;
            rJournal.fEJ_RetrieveFooter03(&held->date, &held->time, &date2, &time2, kind, &held->flags);
            return bClosing(ticket::CLOSING_CCD_REPRINT, held->flags, held->date, held->time) || bWord(date2) ||
                   bDword(time2) || bBytes(kind, 1);
        }
        held->flags |= ticket::MADE_UP;
        if (bClosing(ticket::CLOSING_CCD_REPRINT, held->flags, held->date, held->time) || bWord(held->date) ||
            bDword(held->time) || bBytes(kind, 1))
            return true;
        if (walk.type == EJ_TYPE_CLOSING) bPassOver(walk);
        return false;
    }

    // The void of a receipt's payment (kind 4) and the non-fiscal item after
    // it. -1 to go on to the closing, else the result.
    int iVoidPayment(ticket::tWalk& walk) {
        uint8_t first = 0, second = 0;
        const uint16_t number = walk.number;
        rJournal.fEJ_RetrieveVoidPaymentMembers(&first, &second);
        if (bWord(number) || bBytes(&first, 1) || bBytes(&second, 1)) return 0;
        if (bPeekEnd(walk)) return 1;
        if (ticket::bNonFiscalItem(walk.number)) {
            uint8_t index = 0;
            tBinary value;
            if (rJournal.fEJ_RetrieveNonFiscalItem(walk.number, &index, &value) || bFull()) return 0;
            if (bPeekEnd(walk)) return 1;
        }
        return -1;
    }

    Reader& rReader;
    Journal& rJournal;
    CEJFreeLineText_III<Reader, Journal> clsLines;
    CEJSpecialMessages_III<Reader, Journal> clsMessages;
    uint32_t dwFailuresAtStart = 0;
};

}  // namespace ejfw
