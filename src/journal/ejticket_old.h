// Rebuilding of the older journal's ticket-like documents (first- and
// second-generation boards) into the reading's 2,048-byte chunk: fiscal
// tickets, non-fiscal receipts, credit/debit slips (CCD) with their
// reprints, and voids of a document.
//
// The read driver writes an opening record's template number before it
// dispatches the document and the older decoders write their fields but
// never a template number, so the rebuilders write the number of every
// record they hand to a decoder. Closings are found by the footer walkers;
// a document whose journal holds none gets a made-up closing (1169 ticket,
// 1170 receipt, 1174 CCD, 1180 CCD reprint, 1177 void).
//
// A fiscal ticket counts its body records. A void of an earlier item makes
// the ticket replay silently from its opening up to the voided item, work
// out that item's amount with its increases and discounts, and walk on
// until its count agrees again, so that the walk stands after the void.
//
// A credit/debit slip is counted with its reprints once all of them went
// into the chunk, one COO more for each reprint of kind 2.
//
// The walk always moves on: a record no rule reads is passed over, a
// free-line record without a layout is passed over, and a navigation that
// gave up counts as the end of the journal.
#pragma once

#include <cstdint>
#include <cstring>

#include "journal/binary.h"
#include "journal/ejfreeline.h"
#include "journal/ejhndlr.h"
#include "journal/ejlimits.h"
#include "journal/ejmemory_old.h"
#include "journal/ejreading.h"
#include "journal/ejrecords.h"
#include "journal/ejspecialmessages_old.h"
#include "journal/ejticket.h"
#include "journal/fstring.h"

namespace ejfw {

namespace ticket_old {

constexpr uint16_t MADE_UP_FISCAL = 1169, MADE_UP_NONFISCAL = 1170, MADE_UP_CCD = 1174, MADE_UP_VOID = 1177,
                   MADE_UP_REPRINT = 1180;
constexpr uint16_t CLOSING_FISCAL_TICKET = 1149, CLOSING_CCD_REPRINT = 1160;
constexpr uint16_t FISCAL_LINES_PER_RUN = 10;
constexpr uint16_t LINE_BUFFER = 65;
constexpr uint16_t ITEM_NUMBER_ADDED_FOR_1860 = 255;
constexpr uint8_t KIND_INCREASE = 3, KIND_DISCOUNT = 2;

// The filler written when the journal ends inside an item record: ten
// zeros, the closing number 1149, three zeros.
constexpr uint8_t BUG_AUX[15] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x7D, 0x04, 0, 0, 0};

using ticket::bIn;
constexpr bool bEvent(uint16_t n) { return bIn(n, 1902, 1904); }
// Voids of an item by its number (in a receipt, of a non-fiscal item).
constexpr bool bItemVoid02(uint16_t n) { return n == 1859 || n == 1860 || n == 1924; }
constexpr bool bItemVoid03(uint16_t n) { return bIn(n, 1884, 1891) || bIn(n, 1920, 1923); }

// The item an older ticket decodes into, with its buffers.
using tItem = ticket::tItemBuffers<tBinary_OLD, tString_OLD, tLowLevelPrintItem_OLD>;

// The voided item a replay looks for: its number and, for a type-03 void,
// the quantity voided.
struct tItemVoid {
    uint16_t item = 0;
    bool partial = false;
    tBinary_OLD quantity;
};

}  // namespace ticket_old

template <class Reader, class Journal>
class CEJTicketRecovery_OLD {
public:
    CEJTicketRecovery_OLD(Reader& reader, Journal& journal)
        : rReader(reader), rJournal(journal), clsLines(reader, journal), clsMessages(reader, journal) {}

    // The body records the last fiscal ticket counted.
    uint16_t RecordCount() const { return wRecords; }
    // The silent walks again (a ticket replayed for a void of an earlier
    // item, a slip searched again for a reprint) since the object was made.
    uint32_t Replays() const { return dwReplays; }

    // ----- the four rebuilders: 0 written (or the chunk filled), 1 the journal ended.

    int recover_fiscal_ticket(uint8_t user, uint32_t coo) {
        vBegin();
        ticket::tWalk walk;
        tHeader opening;
        if (bPeekEnd(walk)) return 1;
        if (bHeader01(user, coo, &opening)) return 0;
        wRecords = 0;
        if (bPeekEnd(walk)) return 1;
        if (walk.number == TEMPLATE_OPERATOR) {
            if (bOperator()) return 0;
            ++wRecords;
            if (bPeekEnd(walk)) return 1;
        }
        if (walk.type == EJ_TYPE_INSIDE && walk.number == TEMPLATE_CONSUMER) {
            if (bConsumer()) return 0;
            ++wRecords;
            if (bPeekEnd(walk)) return 1;
        }
        const int body = iFiscalBody(user, coo, walk);
        if (body >= 0) return body;
        return iClosing(ticket_old::MADE_UP_FISCAL, opening);
    }

    int recover_nonfiscal_ticket(uint8_t user, uint32_t coo) {
        ticket::tWalk walk;
        tHeader opening;
        const int start = iOpeningAndOperator(user, coo, walk, &opening);
        if (start >= 0) return start;
        rReader.counters_set_value(COUNTER_OLD_COO, coo - 1);
        if (walk.type == EJ_TYPE_INSIDE && walk.number == TEMPLATE_CONSUMER) {
            if (bConsumer()) return 0;
            if (bPeekEnd(walk)) return 1;
        }
        const int body = iNonFiscalBody(walk);
        if (body >= 0) return body;
        return iClosing(ticket_old::MADE_UP_NONFISCAL, opening);
    }

    int recover_ccd(uint8_t user, uint32_t coo) {
        vBegin();
        ticket::tWalk walk;
        if (bPeekEnd(walk)) return 1;
        tHeader opening;
        uint8_t kind = 0, byteValue = 0;
        uint16_t payment = 0;
        uint32_t documentCoo = 0, keyCoo = coo;
        if (rJournal.fEJ_RetrieveHeader03(user, &keyCoo, &opening.date, &opening.time, &opening.flags, &kind,
                                          &payment, &byteValue, &documentCoo) ||
            bFull())
            return 0;
        uint16_t walked = 1;  // records from the opening, for the silent re-search of a reprint
        const int lines = iCcdPart(&walked);
        if (lines >= 0) return lines;
        if (bPeekEnd(walk)) return 1;
        const int closing = iClosing(ticket_old::MADE_UP_CCD, opening, false, &walked);
        if (bFull() || closing != 0) return closing;
        opening.kind = kind;
        return iCcdReprints(user, coo, opening, walked);
    }

    int recover_void_ticket(uint8_t user, uint32_t coo) {
        ticket::tWalk walk;
        tHeader opening;
        const int start = iOpeningAndOperator(user, coo, walk, &opening);
        if (start >= 0) return start;
        if (ticket_old::bEvent(walk.number)) {
            if (bEventRecord(walk.number)) return 0;
            if (bPeekEnd(walk)) return 1;
        }
        if (opening.kind == 4) {
            const int payment = iVoidPayment(walk);
            if (payment >= 0) return payment;
        } else if (opening.kind != 1 && opening.kind != 2) {
            return 0;
        }
        return iClosing(ticket_old::MADE_UP_VOID, opening);
    }

private:
    // The opening's values a made-up closing takes.
    struct tHeader {
        uint16_t date = 0;
        uint32_t time = 0;
        uint8_t flags = 0, kind = 0;
    };

    // ----- walking

    void vBegin() {
        dwFailuresAtStart = rJournal.records().dwFailures();
    }
    // The record at the walk position; a navigation that gave up since the
    // document began counts as the end of the journal. True at the end.
    bool bPeekEnd(ticket::tWalk& walk) {
        const bool done = rJournal.fEJ_GetNextRecordType(&walk.number, &walk.type, &walk.end);
        if (!done || rJournal.records().dwFailures() != dwFailuresAtStart) walk.end = true;
        return walk.end;
    }
    // Passes over a record no rule reads; false when the walk cannot move.
    bool bPassOver() { return rJournal.fEJ_SkipRecord(); }
    bool bFull() { return rReader.ej_serial_buffer_is_full(); }
    bool bOutput() { return rReader.StatusFlag(OLD_FLAG_OUTPUT); }

    // ----- writing

    bool bWrite(const uint8_t* data, uint16_t length) { return rReader._ej_check_and_write_on_buffer(data, length); }
    bool bWord(uint16_t value) {
        const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
        return bWrite(bytes, 2);
    }
    // The line's text with its NUL.
    bool bLineText() {
        abLine[ticket_old::LINE_BUFFER - 1] = 0;
        const size_t length = std::strlen(reinterpret_cast<const char*>(abLine));
        return bWrite(abLine, static_cast<uint16_t>(length + 1));
    }

    // The document went into the chunk whole: the next COO, when the output is on and the chunk not full.
    void vCompleteDocument() {
        if (bOutput() && !bFull()) vDocumentComplete(rReader.ReadingState());
    }

    // ----- openings, closings and the records every document may hold

    bool bHeader01(uint8_t user, uint32_t coo, tHeader* opening) {
        uint32_t keyCoo = coo;
        return rJournal.fEJ_RetrieveHeader01(user, &keyCoo, &opening->date, &opening->time, &opening->flags,
                                             &opening->kind) != 0 ||
               bFull();
    }

    // The closing found by the footer walker, or one made up with the
    // opening's flag byte, date and time; then the messages after it and,
    // unless the caller completes it later, the document complete. The
    // records read are added to *consumed when asked.
    int iClosing(uint16_t madeUp, const tHeader& opening, bool complete = true, uint16_t* consumed = nullptr) {
        uint8_t flags = 0;
        uint16_t date = 0;
        uint32_t time = 0;
        bool bit0 = false, found = false;
        if (const int walked = rJournal.fEJ_RetrieveFFooter01(&flags, &date, &time, &bit0, &found)) return walked;
        if (bFull()) return 0;
        if (!found && rJournal._ej_write_footer01_on_buffer(madeUp, opening.flags, opening.date, opening.time))
            return 0;
        const uint16_t events = wMessagesAfterClosing();
        if (consumed != nullptr) *consumed = static_cast<uint16_t>(*consumed + events + (found ? 1 : 0));
        if (complete && !bFull()) vCompleteDocument();
        return 0;
    }

    // The events standing right after a closing are rebuilt; how many.
    uint16_t wMessagesAfterClosing() {
        ticket::tWalk walk;
        uint16_t events = 0;
        while (!bFull() && !bPeekEnd(walk) && walk.type == EJ_TYPE_INSIDE && ticket_old::bEvent(walk.number)) {
            bios_kick_the_dog();
            ++events;
            if (bEventRecord(walk.number)) break;
        }
        return events;
    }

    // The start of a receipt or a void: the opening (header form 01) and the
    // operator record when one follows it. 0 when the chunk filled, 1 when
    // the journal ended, -1 with the walk on the next record to go on.
    int iOpeningAndOperator(uint8_t user, uint32_t coo, ticket::tWalk& walk, tHeader* opening) {
        vBegin();
        if (bPeekEnd(walk)) return 1;
        if (bHeader01(user, coo, opening)) return 0;
        if (bPeekEnd(walk)) return 1;
        if (walk.number == TEMPLATE_OPERATOR) {
            if (bOperator()) return 0;
            if (bPeekEnd(walk)) return 1;
        }
        return -1;
    }

    // The operator record (1883): its number, then its name.
    bool bOperator() {
        tString_OLD name;
        STR_InitFullWidth(&name);
        return bWord(TEMPLATE_OPERATOR) || rJournal.fEJ_RetrieveOperator(&name) != 0 || bFull();
    }

    // Consumer data (1857): its number, then its texts; the chunk-full state.
    bool _ej_recover_set_consumer_data(uint16_t number) {
        if (bWord(number)) return true;
        tString_OLD texts[4];
        for (tString_OLD& text : texts) STR_InitFullWidth(&text);
        bool flag = false;
        rJournal.fEJ_RetrieveCustomerData(&texts[1], &texts[0], &texts[2], &texts[3], &flag);
        return bFull();
    }
    bool bConsumer() { return _ej_recover_set_consumer_data(TEMPLATE_CONSUMER); }

    // A power-failure, hardware-block or work-memory record: its number, then its fields.
    bool bEventRecord(uint16_t number) { return clsMessages.bMessage(number); }

    bool bPayment(uint16_t number) {
        if (bWord(number)) return true;
        tBinary_OLD value;
        BIN_InitFullLength(&value);
        uint8_t paymentNumber = 0;
        uint16_t n = number;
        return rJournal.fEJ_RetrievePayment(&value, &paymentNumber, &n) != 0 || bFull();
    }

    // An increase or discount: its number, then its fields.
    bool bIncreaseDiscountRecord(uint16_t number) {
        bool bit5 = false;
        uint8_t kind = 0;
        tBinary_OLD value;
        BIN_InitFullLength(&value);
        return bWord(number) || rJournal.fEJ_RetrieveIncrDesc(&bit5, &kind, &value, number) != 0 || bFull();
    }

    // A void (1858): its number unless it went out already, then its byte.
    bool bVoidRecord(bool lead) {
        uint8_t voidKind = 0;
        return (lead && bWord(ticket::VOID_ITEM)) || rJournal.fEJ_RetrieveVoidType01(&voidKind) != 0 || bFull();
    }

    bool bNonFiscalItem(uint16_t number) {
        if (bWord(number)) return true;
        uint8_t index = 0;
        tBinary_OLD value;
        BIN_InitFullLength(&value);
        return rJournal.fEJ_RetrieveNonFiscalItem(number, &index, &value) != 0 || bFull();
    }

    // ----- free lines

    void vClearLine() { std::memset(abLine, 0, sizeof abLine); }

    // The free-line record at the walk decoded into the line (one without a
    // layout passed over); true when it ended the line.
    bool bDecodeLine(uint16_t number, uint8_t* count) {
        freeline::tLayout layout{};
        if (!freeline::bLayoutOld(number, &layout)) {
            bPassOver();
            return false;
        }
        bool ended = false;
        *count = 0;
        clsLines.recover_free_line_text(number, abLine, &ended, count, 0, ticket_old::LINE_BUFFER);
        return ended;
    }

    // ----- fiscal ticket

    // The body up to a closing, a document opening or the end, one record a
    // pass, each counted. -1 when the closing is to be found, else the result.
    int iFiscalBody(uint8_t user, uint32_t coo, ticket::tWalk& walk) {
        uint16_t lines = 0;
        bool lineStarted = false;
        ticket_old::tItem item;
        while (walk.type != EJ_TYPE_CLOSING && walk.type != EJ_TYPE_OPENING) {
            bios_kick_the_dog();
            const uint16_t number = walk.number;
            ++wRecords;
            if (walk.type == EJ_TYPE_FREE_LINE) {
                if (!lineStarted) {
                    if (lines < ticket_old::FISCAL_LINES_PER_RUN && bWord(number)) return 0;
                    vClearLine();
                    lineStarted = true;
                }
                uint8_t count = 0;
                if (bDecodeLine(number, &count)) {
                    lineStarted = false;
                    if (lines < ticket_old::FISCAL_LINES_PER_RUN && bLineText()) return 0;
                    ++lines;
                }
            } else {
                lines = 0;
                lineStarted = false;
                const int record = iFiscalRecord(user, coo, walk, &item);
                if (record >= 0) return record;
            }
            if (bFull()) return 0;
            if (bPeekEnd(walk)) return 1;
        }
        return -1;
    }

    // One record of a fiscal ticket's body other than a free line: its
    // number, then its decoder. -1 to go on, else the result.
    int iFiscalRecord(uint8_t user, uint32_t coo, const ticket::tWalk& walk, ticket_old::tItem* item) {
        const uint16_t number = walk.number;
        if (walk.type == EJ_TYPE_ITEM) {
            if (bWord(number)) return 0;
            if (rJournal.fEJ_RetrieveItems(&item->item, number) == 1) {
                bWrite(ticket_old::BUG_AUX, sizeof ticket_old::BUG_AUX);
                vCompleteDocument();
                return 0;
            }
            return -1;
        }
        if (walk.type != EJ_TYPE_INSIDE) return bPassOver() ? -1 : 1;
        if (number == TEMPLATE_CONSUMER) return bConsumer() ? 0 : -1;
        if (ticket_old::bEvent(number)) return bEventRecord(number) ? 0 : -1;
        if (ticket::bPayment(number)) return bPayment(number) ? 0 : -1;
        if (ticket::bIncreaseDiscount(number)) return bIncreaseDiscountRecord(number) ? 0 : -1;
        if (number == ticket::VOID_ITEM) return bVoidRecord(true) ? 0 : -1;
        ticket_old::tItemVoid voided;
        if (ticket_old::bItemVoid02(number)) {
            if (bWord(number) || rJournal.fEJ_RetrieveVoidType02(&voided.item, number) != 0) return 0;
            if (number == 1860) voided.item = static_cast<uint16_t>(voided.item + ticket_old::ITEM_NUMBER_ADDED_FOR_1860);
        } else if (ticket_old::bItemVoid03(number)) {
            if (bWord(number) || rJournal.fEJ_RetrieveVoidType03(&voided.item, &voided.quantity, number) != 0)
                return 0;
            voided.partial = true;
        } else {
            return bPassOver() ? -1 : 1;
        }
        if (bFull()) return 0;
        return bReplayForItemVoid(user, coo, voided) ? -1 : 1;
    }

    // ----- the replay of a ticket for a void of an earlier item

    // Runs the ticket again from its opening with the output and the
    // state-frozen flag off: the items up to the voided one (mode 1), the
    // voided item's increases and discounts up to the next item or the void
    // (mode 2), its amount worked out, then on to the record the ticket had
    // counted (mode 3), so that the walk stands after the void again. False
    // when the journal could not be walked back to that record.
    bool bReplayForItemVoid(uint8_t user, uint32_t coo, ticket_old::tItemVoid& voided) {
        ++dwReplays;
        bool& output = rReader.StatusFlag(OLD_FLAG_OUTPUT);
        bool& frozen = rReader.StatusFlag(OLD_FLAG_STATE_FROZEN);
        const bool outputWas = output, frozenWas = frozen;
        output = false;
        frozen = false;
        const bool done = bReplay(user, coo, voided);
        output = outputWas;
        frozen = frozenWas;
        return done;
    }

    bool bReplay(uint8_t user, uint32_t coo, ticket_old::tItemVoid& voided) {
        uint16_t number = 0;
        tEJTemplateType_OLD type = 0;
        bool end = false;
        if (!rJournal.fEJ_GetRecordAndType(user, coo, &number, &type, &end) || end) return false;
        tHeader opening;
        bHeader01(user, coo, &opening);
        ticket_old::tItem item;
        tReplayValues values;
        uint16_t counted = 0, items = 0;
        enum class Mode { UpToItem, AfterItem, Forward } mode = Mode::UpToItem;
        ticket::tWalk walk;
        while (counted < wRecords) {
            bios_kick_the_dog();
            if (bPeekEnd(walk)) return false;
            ++counted;
            const bool last = counted == wRecords;  // the void record itself
            if (walk.type == EJ_TYPE_ITEM && !last) {
                if (mode == Mode::AfterItem) {
                    vVoidedItemAmount(&item, voided, values);
                    mode = Mode::Forward;
                }
                if (mode == Mode::UpToItem) {
                    if (rJournal.fEJ_RetrieveItems(&item.item, walk.number) == 1) return false;
                    values = tReplayValues{};
                    if (++items == voided.item) mode = Mode::AfterItem;
                    continue;
                }
            } else if (mode == Mode::AfterItem && walk.type == EJ_TYPE_INSIDE) {
                if (last) {
                    vVoidedItemAmount(&item, voided, values);
                    mode = Mode::Forward;
                } else if (ticket::bIncreaseDiscount(walk.number)) {
                    if (!bCollectIncreaseDiscount(walk.number, &values)) return false;
                    continue;
                } else if (walk.number == ticket::VOID_ITEM) {
                    values = tReplayValues{};
                }
            }
            if (!bPassOver()) return false;
        }
        return true;
    }

    // The increase and discount of the voided item, as its records give them.
    struct tReplayValues {
        bool increase = false, discount = false, discountFirst = false;
        tBinary_OLD increaseValue, discountValue;
        tReplayValues() {
            BIN_InitFullLength(&increaseValue);
            BIN_InitFullLength(&discountValue);
        }
    };

    bool bCollectIncreaseDiscount(uint16_t number, tReplayValues* values) {
        bool bit5 = false;
        uint8_t kind = 0;
        tBinary_OLD value;
        BIN_InitFullLength(&value);
        if (rJournal.fEJ_RetrieveIncrDesc(&bit5, &kind, &value, number) != 0) return false;
        if (kind == ticket_old::KIND_INCREASE) {
            values->increase = true;
            BIN_Equal(&values->increaseValue, &value);
        } else if (kind == ticket_old::KIND_DISCOUNT) {
            values->discountFirst = !values->increase;
            values->discount = true;
            BIN_Equal(&values->discountValue, &value);
        }
        return true;
    }

    // The voided item's amount: its quantity less the voided quantity of a
    // partial void, times its unit price, with its discount and increase.
    void vVoidedItemAmount(ticket_old::tItem* item, ticket_old::tItemVoid& voided, tReplayValues& values) {
        if (voided.partial) BIN_Sub(item->item.pQuantity, &voided.quantity);
        _ej_recover_changed_data(&item->item, values);
    }

    void _ej_recover_changed_data(tLowLevelPrintItem_OLD* item, tReplayValues& values) {
        items_calculates_amount(item->pQuantity, item->pUnitPrice, item->pAmount);
        auto discount = [&] {
            tBinary_OLD part;
            BIN_InitFullLength(&part);
            rReader.ticket_discount_calculate_amount(&values.discountValue, item->pAmount, &part);
            BIN_Equal(&values.discountValue, &part);
            BIN_Sub(item->pAmount, &part);
        };
        if (values.discountFirst && values.discount) discount();
        if (values.increase) {
            tBinary_OLD part;
            BIN_InitFullLength(&part);
            rReader.ticket_discount_calculate_amount(&values.increaseValue, item->pAmount, &part);
            BIN_Equal(&values.increaseValue, &part);
            BIN_Add(item->pAmount, &part);
        }
        if (!values.discountFirst && values.discount) discount();
    }

    // ----- non-fiscal receipt

    // The body up to a closing, template 1149 or 1169, a document opening
    // or the end. -1 when the closing is to be found, else the result.
    int iNonFiscalBody(ticket::tWalk& walk) {
        bool numberWritten = false, afterLines = false, lineStarted = false;
        while (walk.type != EJ_TYPE_CLOSING && walk.type != EJ_TYPE_OPENING &&
               walk.number != ticket_old::CLOSING_FISCAL_TICKET && walk.number != ticket_old::MADE_UP_FISCAL) {
            bios_kick_the_dog();
            const uint16_t number = walk.number;
            const bool written = numberWritten;
            numberWritten = false;
            if (walk.type == EJ_TYPE_FREE_LINE) {
                if (!lineStarted) {
                    if (!written && bWord(number)) return 0;
                    vClearLine();
                    lineStarted = true;
                }
                uint8_t count = 0;
                if (bDecodeLine(number, &count)) {
                    lineStarted = false;
                    if (bLineText()) return 0;
                    if (bPeekEnd(walk)) return 1;
                    if (walk.type == EJ_TYPE_FREE_LINE || walk.number == ticket::VOID_ITEM ||
                        ticket_old::bEvent(walk.number)) {
                        if (bWord(walk.number)) return 0;
                        numberWritten = true;
                    }
                    afterLines = walk.type != EJ_TYPE_FREE_LINE;
                    continue;
                }
            } else {
                const bool payment = afterLines;
                afterLines = false;
                const int record = iNonFiscalRecord(walk, written, payment);
                if (record >= 0) return record;
            }
            if (bFull()) return 0;
            if (bPeekEnd(walk)) return 1;
        }
        return -1;
    }

    // One record of a receipt's body other than a free line; its number was
    // written already when written is set; one after a run of lines is a
    // payment unless it is a 1858 or an event. -1 to go on, else the result.
    int iNonFiscalRecord(const ticket::tWalk& walk, bool written, bool afterLines) {
        const uint16_t number = walk.number;
        if (ticket::bNonFiscalItem(number)) return bNonFiscalItem(number) ? 0 : -1;
        if (walk.type != EJ_TYPE_INSIDE) return bPassOver() ? -1 : 1;
        if (number == ticket::VOID_ITEM) return bVoidRecord(!written) ? 0 : -1;
        if (ticket_old::bEvent(number)) {
            if (written) return bEventRecordAfterNumber(number) ? 0 : -1;
            return bEventRecord(number) ? 0 : -1;
        }
        if (ticket::bPayment(number) || afterLines) return bPayment(number) ? 0 : -1;
        if (number == TEMPLATE_CONSUMER) return bConsumer() ? 0 : -1;
        if (ticket::bIncreaseDiscount(number)) return bIncreaseDiscountRecord(number) ? 0 : -1;
        if (ticket_old::bItemVoid02(number)) {
            uint16_t voided = 0;
            return bWord(number) || rJournal.fEJ_RetrieveVoidType02(&voided, number) != 0 ? 0 : -1;
        }
        return bPassOver() ? -1 : 1;
    }

    // The fields of a power-failure, hardware-block or work-memory record
    // whose number is already in the chunk.
    bool bEventRecordAfterNumber(uint16_t number) { return clsMessages.bMessageFields(number); }

    // ----- CCD

    // The lines of one part of a CCD (operator and consumer records
    // inside it written with their numbers; other records passed over) up to
    // a closing or a document opening. -1 to go on, else the result.
    int iCcdPart(uint16_t* walked) {
        ticket::tWalk walk;
        bool lineStarted = false;
        uint16_t lineNumber = 0;
        while (!bPeekEnd(walk) && walk.type != EJ_TYPE_CLOSING && walk.type != EJ_TYPE_OPENING) {
            bios_kick_the_dog();
            ++*walked;
            if (walk.type == EJ_TYPE_FREE_LINE) {
                if (!lineStarted) {
                    vClearLine();
                    lineNumber = walk.number;
                    lineStarted = true;
                }
                uint8_t count = 0;
                if (bDecodeLine(walk.number, &count)) {
                    lineStarted = false;
                    const uint8_t ends = static_cast<uint8_t>(count - 1);
                    if (bWord(lineNumber) || bWrite(&ends, 1) || bLineText()) return 0;
                }
            } else if (walk.number == TEMPLATE_OPERATOR) {
                if (bOperator()) return 0;
            } else if (walk.type == EJ_TYPE_INSIDE && walk.number == TEMPLATE_CONSUMER) {
                if (bConsumer()) return 0;
            } else if (walk.type == EJ_TYPE_INSIDE && ticket_old::bEvent(walk.number)) {
                if (bEventRecord(walk.number)) return 0;
            } else if (!bPassOver()) {
                return 1;
            }
            if (bFull()) return 0;
        }
        return walk.end ? 1 : -1;
    }

    // The reprints after a CCD's first closing: operator records rebuilt,
    // consumer records passed over, each reprint closing read or made up.
    // The slip and its reprints are counted once all of them went into the
    // chunk (the slip, and one COO more for each reprint of kind 2), so that
    // a chunk filling among the reprints leaves the whole slip to the next
    // call instead of dropping the reprints left.
    int iCcdReprints(uint8_t user, uint32_t coo, tHeader held, uint16_t walked) {
        ticket::tWalk walk;
        uint32_t numbered = 0;
        while (!bPeekEnd(walk) && walk.type != EJ_TYPE_OPENING &&
               (walk.number == ticket_old::CLOSING_CCD_REPRINT || walk.number == ticket_old::MADE_UP_REPRINT ||
                walk.number == TEMPLATE_CONSUMER || walk.number == TEMPLATE_OPERATOR)) {
            bios_kick_the_dog();
            if (walk.number == TEMPLATE_CONSUMER) {
                if (!bPassOver()) return 1;
            } else if (walk.number == TEMPLATE_OPERATOR) {
                if (bOperator()) return 0;
            } else {
                if (!bOutput() && !bSearchCcdAgain(user, coo, walked)) return 1;
                if (bReprintClosing(walk, &held)) return 0;
                if ((held.kind & 0x03) == 2) ++numbered;
            }
            ++walked;
        }
        if (bFull() || !bOutput()) return 0;
        vCompleteDocument();
        rReader.ReadingState().dwCurrentCoo += numbered;
        return 0;
    }

    // A reprint's closing read, or a made-up 1180 with the flag byte, date
    // and time held (a 1160 or 1180 record that is no closing passed over,
    // so that the reprint is one record); true when the chunk filled.
    bool bReprintClosing(const ticket::tWalk& walk, tHeader* held) {
        if (walk.type != EJ_TYPE_CLOSING) {
            bPassOver();
            return rJournal._ej_write_footer03_on_buffer(ticket_old::MADE_UP_REPRINT, held->flags, held->date,
                                                         held->time, held->date, held->time) != 0;
        }
        uint8_t flags = held->flags, kind = held->kind;
        uint16_t date1 = held->date, date2 = held->date;
        uint32_t time1 = held->time, time2 = held->time;
        bool found = false;
        if (rJournal.fEJ_RetrieveFFooter03(&flags, &date1, &time1, &date2, &time2, &kind, &found) != 0) return true;
        if (bFull()) return true;
        if (found) {
            held->flags = flags;
            held->date = date1;
            held->time = time1;
            held->kind = kind;
            return false;
        }
        if (rJournal._ej_write_footer03_on_buffer(ticket_old::MADE_UP_REPRINT, held->flags, held->date, held->time,
                                                  held->date, held->time))
            return true;
        return false;
    }

    // In a silent replay a reprint searches its CCD again, re-reads the
    // opening and walks forward over the records read since (walked counts
    // the opening too) to the reprint it came from. False when the CCD
    // cannot be found or walked again.
    bool bSearchCcdAgain(uint8_t user, uint32_t coo, uint16_t walked) {
        ++dwReplays;
        bool found = false;
        if (!rJournal.fEJ_SearchForRecord(user, coo, &found) || !found) return false;
        tHeader opening;
        uint8_t kind = 0, byteValue = 0;
        uint16_t payment = 0;
        uint32_t documentCoo = 0, keyCoo = coo;
        rJournal.fEJ_RetrieveHeader03(user, &keyCoo, &opening.date, &opening.time, &opening.flags, &kind, &payment,
                                      &byteValue, &documentCoo);
        for (uint16_t n = 1; n < walked; ++n) {
            bios_kick_the_dog();
            if (!bPassOver()) return false;
        }
        return true;
    }

    // ----- void

    // Kind 4: the void of a receipt's payment (its number and two bytes)
    // and the non-fiscal item after it. -1 to go on to the closing, else the result.
    int iVoidPayment(ticket::tWalk& walk) {
        if (walk.type == EJ_TYPE_OPENING || walk.type == EJ_TYPE_CLOSING) return -1;
        uint8_t first = 0, second = 0;
        const uint16_t number = walk.number;
        rJournal.fEJ_RetrieveVoidPaymentMembers(&first, &second);
        if (bWord(number) || bWrite(&first, 1) || bWrite(&second, 1)) return 0;
        if (bPeekEnd(walk)) return 1;
        if (ticket::bNonFiscalItem(walk.number)) {
            if (bNonFiscalItem(walk.number)) return 0;
            if (bPeekEnd(walk)) return 1;
        }
        return -1;
    }

    Reader& rReader;
    Journal& rJournal;
    CEJFreeLineText<Reader, Journal> clsLines;
    CEJSpecialMessages_OLD<Reader, Journal> clsMessages;
    uint8_t abLine[ticket_old::LINE_BUFFER] = {};
    uint16_t wRecords = 0;
    uint32_t dwReplays = 0;
    uint32_t dwFailuresAtStart = 0;
};

}  // namespace ejfw
