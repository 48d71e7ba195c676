// The generation-III rebuilders of fiscal tickets, non-fiscal receipts,
// credit/debit slips and voids over scripted journals: the records each
// writes into the image, byte for byte, with the decoders' records between
// them; the counting of complete documents; the walk moving past records no
// rule reads; a document cut by full chunks coming out whole and counted
// once; and a silent run repeated leaving the same state.
#include <gtest/gtest.h>

#include <string>

#include "journal_fixture.h"
#include "journal_records.h"

using namespace ejfw;
using ejfixtures::AtColumn;
using ejfixtures::TextData;
using ejtest::Dword;
using ejtest::Field;
using ejtest::Fields;
using ejtest::Join;
using ejtest::Octets;
using ejtest::ScriptedRecord;
using ejtest::ScriptedStore;
using ejtest::Text;
using ejtest::Word;

namespace {

// Drives the generation-III ticket rebuilder over scripted journal records and compares the bytes
// it writes into the chunk with images built from Word, Dword, Text and Fields. Opening, Closing
// and Line build the records, and each record constant below is paired with the *_UNITS octets the
// rebuilder is expected to write for it. RunOnce loads the records, limits the chunk to 4000 and
// dispatches on the first record's template number. After each run the tests read the return code,
// the image, the COO counter and the walk position, and they also check state left after repeated
// silent runs.
constexpr uint32_t COO = 4321;

// Builds a type-0 opening: the store key for document 1 at COO, then the flags byte and the date
// and time as words, then any extra octets, such as a slip's fields. Its template number is what
// Rebuild dispatches on.
ScriptedRecord Opening(uint16_t number, uint8_t flags, uint16_t date, uint16_t time, const Octets& rest = {}) {
    return {number, 0, Join({ScriptedStore::key(1, COO), {flags}, Word(date), Word(time), rest})};
}
// A type-2 closing holds only the flags, date and time, with no key. The caller picks its template
// number, and the rebuilders take different ones.
ScriptedRecord Closing(uint16_t number, uint8_t flags, uint16_t date, uint16_t time) {
    return {number, 2, Join({{flags}, Word(date), Word(time)})};
}
// A type-4 free line with template 1994, placed at the given column. The tests end every text with
// \r, and the images carry the text without it.
ScriptedRecord Line(const std::string& text, uint8_t column = 0) { return {1994, 4, AtColumn(column, TextData(text))}; }

// Each record constant is followed by its *_UNITS octets, the bytes the rebuilder writes for that
// record, which start with its template number as a word.
const ScriptedRecord OPERATOR = {1883, 3, Field("ANA", 21)};
const Octets OPERATOR_UNITS = Join({Word(1883), Text("ANA")});
const ScriptedRecord CONSUMER = {1857, 3, Join({{1}, Field("A", 41), Field("B", 41), Field("", 82)})};
// The consumer record's leading byte 1 is written last in its units, and its empty 82-byte field
// comes out as two empty texts.
const Octets CONSUMER_UNITS = Join({Word(1857), Text("A"), Text("B"), Text(""), Text(""), {1}});
const ScriptedRecord ITEM = {664, 1, ejfixtures::ItemRecord(254)};
// The item's units put the word 0xFFFF right after its template number, ahead of the fixture's
// item names and the trailing bytes.
const Octets ITEM_UNITS = Join({Word(664), Word(0xFFFF), ejfixtures::ItemNames(), {0x2B, 0x01}, {0x88, 0x13, 0x00}});
const ScriptedRecord PAYMENT = {1737, 3, {0x10, 0x27}};
const Octets PAYMENT_UNITS = Join({Word(1737), {1}, {0x10, 0x27}});
const ScriptedRecord POWER_FAIL = {1902, 3, Join({Word(9001), Dword(7200), {1}, Octets(9, 0)})};
// The event's units drop the nine zero bytes that end the record.
const Octets POWER_FAIL_UNITS = Join({Word(1902), Word(9001), Dword(7200), {1}});
// Opening of the document keyed COO + 1. The slip walk needs it to know its document has ended,
// and the walk is expected to stop on it.
const ScriptedRecord NEXT_DOCUMENT = {1, 0, Join({ScriptedStore::key(1, COO + 1), Octets(5, 0)})};

// Fixture sharing one reader, journal and store across every run of a test, so state that one run
// leaves is seen by the next unless a test resets it.
class Tickets : public ejtest::JournalIII {
protected:
    // Built over the fixture's reader and journal, so the state each rebuild sets is the state the
    // tests read back through reader.
    CEJTicketRecovery_III<CZavroEJInterface_III, CEJJournal_III<CZavroEJInterface_III, ScriptedStore>> tickets{
        *reader, journal};

    // Dispatches on the opening's template number: 1, 2 and 6 go to their rebuilders, and any
    // other number, 9 in these tests, goes to the void rebuilder. Every call names document 1 at
    // COO.
    int Rebuild(uint16_t document) {
        switch (document) {
            case 1: return tickets.recover_fiscal_ticket(1, COO);
            case 2: return tickets.recover_nonfiscal_ticket(1, COO);
            case 6: return tickets.recover_ccd(1, COO);
            default: return tickets.recover_void_ticket(1, COO);
        }
    }
    // One run over the records with room in the chunk; its result.
    int RunOnce(const std::vector<ScriptedRecord>& records) {
        Script(records);
        LimitChunk(4000);
        // front() makes a non-empty list with the opening first a precondition of every RunOnce
        // call.
        return Rebuild(records.front().templateNumber);
    }
    // A completed document advances this counter by one, while an unfinished or silent one leaves
    // it where it was.
    uint32_t Coo() { return reader->ReadingState().dwCurrentCoo; }
    int ConsumerState() { return reader->CurrentMemory().userLines.iConsumerState; }
};

TEST_F(Tickets, AFiscalTicketEndingAfterItsOpeningForcesItsOpeningTime) {
    // A lone opening returns 1, because no closing completes the ticket. The image still holds the
    // opening's fields, and the COO stays 0.
    EXPECT_EQ(RunOnce({Opening(1, 0x04, 9000, 3600)}), 1);
    EXPECT_EQ(Chunk(), Fields(1, 0x04, 9000, 3600));
    uint16_t date = 0;
    uint32_t time = 0;
    reader->document_get_doc_open_datetime(&date, &time);
    EXPECT_EQ(date, 9000);
    EXPECT_EQ(time, 3600u);
    EXPECT_EQ(Coo(), 0u);
}

TEST_F(Tickets, FiscalTicketsWriteTheirRecordsInJournalOrder) {
    const Octets opening = Fields(1, 0x00, 9000, 3600);
    // A fiscal ticket's closing carries one more byte after its fields: 1 here with flags 1, and 0
    // in the later tests with flags 0.
    const Octets closing = Join({Fields(1149, 0x01, 9000, 3700), {1}});
    struct Case {
        const char* name;
        std::vector<ScriptedRecord> records;
        Octets image;
        // Expected iConsumerState: 1 with the consumer record before the first item, 2 with it
        // after an item, 0 with no consumer record.
        int consumerState;
        bool byCoo;
    } cases[] = {
        {"operator and consumer before the body",
         {Opening(1, 0, 9000, 3600), OPERATOR, CONSUMER, ITEM, Line("THANKS\r"), PAYMENT, Closing(1149, 1, 9000, 3700)},
         Join({opening, OPERATOR_UNITS, CONSUMER_UNITS, ITEM_UNITS, Word(1994), Text("THANKS"), PAYMENT_UNITS,
               closing}),
         1, false},
        {"consumer inside the body",
         {Opening(1, 0, 9000, 3600), ITEM, CONSUMER, PAYMENT, Closing(1149, 1, 9000, 3700)},
         Join({opening, ITEM_UNITS, CONSUMER_UNITS, PAYMENT_UNITS, closing}), 2, false},
        {"an event after the closing, in a reading by COO",
         {Opening(1, 0, 9000, 3600), ITEM, Closing(1149, 1, 9000, 3700), POWER_FAIL, NEXT_DOCUMENT},
         Join({opening, ITEM_UNITS, closing, POWER_FAIL_UNITS}), 0, true},
    };
    for (const Case& c : cases) {
        // The cases share the fixture's reader, so the consumer state is cleared to keep one
        // case's value from carrying into the next.
        reader->CurrentMemory().userLines.iConsumerState = 0;
        // Only the third case reads by COO. There the event after the closing is still written,
        // and the walk ends on NEXT_DOCUMENT.
        reader->StatusFlag(FLAG_READING_BY_COO) = c.byCoo;
        // The COO grows across cases, so each case checks a rise of one from the value taken
        // before its run.
        const uint32_t coo = Coo();
        EXPECT_EQ(RunOnce(c.records), 0) << c.name;
        EXPECT_EQ(Chunk(), c.image) << c.name;
        EXPECT_EQ(ConsumerState(), c.consumerState) << c.name;
        EXPECT_EQ(Coo(), coo + 1) << c.name;
        EXPECT_EQ(reader->ReadingState().dwUnitsDelivered, 0u) << c.name;
    }
}

TEST_F(Tickets, AFiscalTicketWritesTenLinesOfARunAReceiptAllOfThem) {
    struct Case {
        uint16_t document;
        size_t written;
    } cases[] = {{1, 10}, {2, 12}};
    for (const Case& c : cases) {
        std::vector<ScriptedRecord> records = {Opening(c.document, 0, 9000, 10)};
        Octets image = Fields(c.document, 0, 9000, 10);
        for (int i = 1; i <= 12; ++i) {
            const std::string text = "L" + std::to_string(i);
            records.push_back(Line(text + "\r"));
            // Lines past c.written are scripted but left out of the expected image.
            if (static_cast<size_t>(i) <= c.written) image = Join({image, Word(1994), Text(text)});
        }
        records.push_back(Closing(1149, 0, 9000, 20));
        // Only the fiscal ticket's closing gets the trailing byte, 0 here because the closing's
        // flags are 0.
        image = Join({image, Fields(1149, 0, 9000, 20), c.document == 1 ? Octets{0} : Octets{}});
        EXPECT_EQ(RunOnce(records), 0) << c.document;
        EXPECT_EQ(Chunk(), image) << c.document;
    }
}

TEST_F(Tickets, AReceiptLineFollowedByAnEventCarriesTheEventsMark) {
    EXPECT_EQ(RunOnce({Opening(2, 0, 9000, 10), Line("NOTE\r"), POWER_FAIL, Closing(1149, 0, 9000, 20)}), 0);
    // The event's template number appears twice: once right after the line's text, as its mark,
    // and again at the head of the event's own units.
    EXPECT_EQ(Chunk(), Join({Fields(2, 0, 9000, 10), Word(1994), Text("NOTE"), Word(1902), POWER_FAIL_UNITS,
                             Fields(1149, 0, 9000, 20)}));
}

TEST_F(Tickets, CreditDebitSlipsGetMadeUpClosingsWithBitSix) {
    // Opening: payment method 3, byte 7, distance 5 to the COO of its document.
    const ScriptedRecord opening = Opening(6, 0x00, 9100, 100, Join({Word(3), {7}, Word(5)}));
    // The opening's distance is written as a COO. With COO 4321 and distance 5, the image holds
    // Dword(4316), after a zero byte and the method and byte copied from the opening.
    const Octets openingUnits = Join({Fields(6, 0x00, 9100, 100), {0}, Word(3), {7}, Dword(COO - 5)});
    // Inside a slip, a line gets one byte after its template number: 1 for a text ending \r\r, and
    // 0 for the single \r in the later test.
    const Octets line = Join({Word(1994), {1}, Text("SLIP")});
    struct Case {
        const char* name;
        std::vector<ScriptedRecord> records;
        Octets image;
    } cases[] = {
        {"no 1154: made up with the opening's date and time; the reprint's 1160 read",
         {opening, Line("SLIP\r\r"), {1160, 2, Join({{0x00}, Word(9101), Word(200), Word(9102), Word(300)})},
          NEXT_DOCUMENT},
         Join({openingUnits, line, Fields(1154, 0x40, 9100, 100),
               Join({Fields(1160, 0x00, 9101, 200), Word(9102), Dword(300), {3}})})},
        {"1154 read; the reprint without 1160: both date and time pairs those held",
         {opening, Line("SLIP\r\r"), Closing(1154, 0x01, 9100, 150), Line("SLIP\r\r"), NEXT_DOCUMENT},
         Join({openingUnits, line, Fields(1154, 0x01, 9100, 150), line,
               Join({Fields(1160, 0x40, 9100, 100), Word(9100), Dword(100), {0}})})},
    };
    // First case: with no 1154, one is written with flag 0x40 and the opening's date and time, and
    // the read 1160 keeps its own values with trailing byte 3. Second case: the missing 1160 is
    // made up with 0x40, both of its date and time pairs come from the opening, and its trailing
    // byte is 0.
    for (const Case& c : cases) {
        const uint32_t coo = Coo();
        EXPECT_EQ(RunOnce(c.records), 0) << c.name;
        EXPECT_EQ(Chunk(), c.image) << c.name;
        EXPECT_EQ(Coo(), coo + 1) << c.name;
        // The walk is left on NEXT_DOCUMENT, the last scripted record, so the next rebuild starts
        // on that document's opening.
        EXPECT_EQ(store.position(), c.records.size() - 1) << c.name << ": the walk on the next document";
    }
}

TEST_F(Tickets, VoidsByKind) {
    const ScriptedRecord closing = Closing(1150, 0x00, 9200, 60);
    const Octets closingUnits = Fields(1150, 0x00, 9200, 60);
    struct Case {
        const char* name;
        uint8_t flags;
        std::vector<ScriptedRecord> body;
        Octets image;
    } cases[] = {
        {"kind 3: the opening only", 0x10, {closing}, {}},
        {"kind 1: opening and closing", 0x00, {closing}, closingUnits},
        {"kind 2, an event skipped", 0x08, {POWER_FAIL, closing}, closingUnits},
        {"kind 4: the void payment and its non-fiscal item", 0x18,
         {{1861, 3, {0x21, 0x22, 0, 0}}, {1867, 3, {0x05, 0x09}}, closing},
         Join({Word(1861), {0x21}, {0x22}, Word(1867), {0x05, 0x09}, closingUnits})},
    };
    // The opening's flags byte picks the void's kind. With 0x10 nothing after the opening is
    // written, not even the 1150 closing. With 0x08 the power-failure event is passed over. Only
    // 0x18 writes the 1861 and 1867 records, and the 1861 record loses its two zero bytes.
    for (const Case& c : cases) {
        std::vector<ScriptedRecord> records = {Opening(9, c.flags, 9200, 50)};
        records.insert(records.end(), c.body.begin(), c.body.end());
        const uint32_t coo = Coo();
        EXPECT_EQ(RunOnce(records), 0) << c.name;
        // Every void image starts with the opening's own fields, whatever the kind.
        EXPECT_EQ(Chunk(), Join({Fields(9, c.flags, 9200, 50), c.image})) << c.name;
        EXPECT_EQ(Coo(), coo + 1) << c.name;
    }
}

TEST_F(Tickets, RecordsWithoutARuleArePassedOver) {
    // Inside a fiscal ticket: an unlisted type-3 record, a type-5 record, a
    // free line without a layout and a void node without its void.
    EXPECT_EQ(RunOnce({Opening(1, 0, 9000, 1), {9999, 3, {1}}, {3000, 5, {1, 2}}, {2025, 4, Octets(64, 0x41)},
                       {1888, 3, Octets(9, 0)}, PAYMENT, Closing(1149, 0, 9000, 2)}),
              0);
    // None of the four records leaves a byte: only the payment and the closing, with its trailing
    // 0, follow the opening.
    EXPECT_EQ(Chunk(), Join({Fields(1, 0, 9000, 1), PAYMENT_UNITS, Fields(1149, 0, 9000, 2), {0}}));
    // Inside a receipt and a slip: an item record and an unlisted record.
    EXPECT_EQ(RunOnce({Opening(2, 0, 9000, 1), ITEM, {9999, 3, {1}}, Closing(1149, 0, 9000, 2)}), 0);
    // A receipt writes neither the item nor the unlisted record.
    EXPECT_EQ(Chunk(), Join({Fields(2, 0, 9000, 1), Fields(1149, 0, 9000, 2)}));
    EXPECT_EQ(RunOnce({Opening(6, 0, 9000, 1, Octets(5, 0)), ITEM, {9999, 3, {1}}, Line("X\r"),
                       Closing(1154, 0, 9000, 2), NEXT_DOCUMENT}),
              0);
    // Five zero bytes in the slip's opening give method 0 and distance 0, so the COO written is
    // COO itself, 4321 - 0. The single-\r line carries 0.
    EXPECT_EQ(Chunk(), Join({Fields(6, 0, 9000, 1), {0}, Word(0), {0}, Dword(COO), Word(1994), {0}, Text("X"),
                             Fields(1154, 0, 9000, 2)}));
}

TEST_F(Tickets, ADocumentEndsAtTheNextOpeningOrAFailedNavigation) {
    for (uint16_t document : {1, 2}) {
        // An opening, a payment and the next opening give 1, an unfinished document. Because the
        // walk stops on the next opening, position 2, that document can still be read.
        EXPECT_EQ(RunOnce({Opening(document, 0, 9000, 1), PAYMENT, NEXT_DOCUMENT}), 1) << document;
        EXPECT_EQ(store.position(), 2u) << document << ": the walk stays on the next opening";
        EXPECT_EQ(Coo(), 0u);
    }
    // A payment record longer than its template: its read gives up, which ends the ticket.
    EXPECT_EQ(RunOnce({Opening(1, 0, 9000, 1), {1737, 3, {0x10, 0x27, 0x99}}, Closing(1149, 0, 9000, 2)}), 1);
    EXPECT_EQ(Coo(), 0u);
}

// The documents of the chunk tests: every ticket-like type with lines, events and reprints.
std::vector<std::vector<ScriptedRecord>> Documents() {
    // Twelve lines, more than the 10 a fiscal ticket writes, so cutting the chunk must also
    // respect the line limit.
    std::vector<ScriptedRecord> fiscal = {Opening(1, 0, 9000, 3600), OPERATOR, CONSUMER, ITEM};
    for (int i = 0; i < 12; ++i) fiscal.push_back(Line("LINE " + std::to_string(i) + "\r"));
    fiscal.insert(fiscal.end(), {POWER_FAIL, PAYMENT, Closing(1149, 1, 9000, 3700)});
    return {fiscal,
            {Opening(2, 0, 9000, 10), OPERATOR, CONSUMER, Line("NOTE\r"), POWER_FAIL, Line("MORE\r"), PAYMENT,
             Closing(1149, 0, 9000, 20)},
            {Opening(6, 0, 9100, 100, Octets(5, 0)), Line("SLIP 1\r\r"), Line("SLIP 2\r"), Closing(1154, 1, 9100, 150),
             Line("COPY\r"), NEXT_DOCUMENT},
            {Opening(9, 0x18, 9200, 50), {1861, 3, {1, 2, 0, 0}}, {1867, 3, {5, 9}}, Closing(1150, 0, 9200, 60)}};
}

TEST_F(Tickets, ADocumentCutByFullChunksComesOutWholeAndCountedOnce) {
    for (const auto& records : Documents()) {
        // A run with 4000 bytes of room gives the whole image and the result that every cut run
        // must end with.
        const int result = RunOnce(records);
        const Octets whole = Chunk();
        const uint16_t number = records.front().templateNumber;
        // Room of 19 and 24 must force at least one cut. With 41 a document may fit in one call.
        for (uint16_t room : {19, 24, 41}) {
            auto& state = reader->ReadingState();
            // dwUnitsDelivered carries over between the calls of one cut run. It is cleared only
            // here, before the first call.
            state.dwUnitsDelivered = 0;
            const uint32_t coo = Coo();
            Octets joined;
            int calls = 0;
            // Calls repeat while the chunk comes back full, capped at 200, so a rebuild that never
            // finishes fails the test instead of looping forever.
            for (bool full = true; full && calls < 200; ++calls) {
                // Each call re-scripts the journal from its start. To join into the whole image
                // without repeats, the rebuilder must skip the units it has already delivered.
                Script(records);
                // The chunk is preset to the limit minus room, so only room bytes are free. wStart
                // marks that point, so the chunk read back holds just this call's output.
                state.wChunkLength = static_cast<uint16_t>(EJ_CHUNK_LIMIT - room);
                wStart = state.wChunkLength;
                state.uchChunkFull = 0;
                state.dwUnitsSeen = 0;
                const int r = Rebuild(number);
                Octets chunk = Chunk();
                // Each call after the first starts its chunk with 0xFF 0xFF, which is checked and
                // stripped before joining.
                if (calls > 0) {
                    ASSERT_GE(chunk.size(), 2u) << number << " room " << room;
                    EXPECT_EQ(Octets(chunk.begin(), chunk.begin() + 2), Octets({0xFF, 0xFF})) << number;
                    chunk.erase(chunk.begin(), chunk.begin() + 2);
                }
                joined.insert(joined.end(), chunk.begin(), chunk.end());
                full = ChunkFull();
                // Only the last call, whose chunk is not full, must return the whole run's result.
                if (!full) {
                    EXPECT_EQ(r, result) << number << " room " << room;
                }
            }
            if (room < 25) {
                EXPECT_GT(calls, 1) << number << " room " << room;
            }
            EXPECT_EQ(joined, whole) << number << " room " << room;
            // However many calls the document took, the COO advances once.
            EXPECT_EQ(Coo(), coo + 1) << number << " room " << room;
        }
    }
}

TEST_F(Tickets, ASilentRunRepeatedLeavesTheSameState) {
    // State-changing records: consumer data before and inside the body, the
    // item configuration of a void of an earlier item, an increase on an
    // earlier item, an item with its configuration record, the slip's opening.
    const std::vector<std::vector<ScriptedRecord>> documents = {
        {Opening(1, 0, 9000, 3600), CONSUMER, ITEM, {1947, 3, {0x03}}, CONSUMER, {1884, 3, {0x31, 0x01, 0x05, 0, 0}},
         {1888, 3, {0, 0, 1, 0x05}}, {1732, 3, {0x00, 0x10, 0x00}}, {1907, 3, {1, 'a', 0x10, 0x00}}, PAYMENT,
         Closing(1149, 1, 9000, 3700)},
        {Opening(1, 0, 9000, 3600), ITEM},
        Documents()[1],
        Documents()[2],
        Documents()[3],
    };
    // With output off, a run writes nothing to the chunk and leaves the COO at 0, even for a
    // complete document.
    reader->StatusFlag(FLAG_OUTPUT) = false;
    for (const auto& records : documents) {
        RunOnce(records);
        // Snapshot after the first run of every part of the state the second run could change:
        // live memory, the ticket work area, each status flag and the open date and time.
        const tFirmwareMemory first = reader->LiveMemory();
        const tTicketWorkArea work = reader->TicketWork();
        bool flags[EJ_STATUS_FLAGS];
        for (int f = 0; f < EJ_STATUS_FLAGS; ++f) flags[f] = reader->StatusFlag(static_cast<tEJStatusFlag>(f));
        uint16_t date = 0;
        uint32_t time = 0;
        reader->document_get_doc_open_datetime(&date, &time);

        RunOnce(records);
        // memcmp compares whole structures, padding included, so any byte the second run changes
        // fails the test.
        EXPECT_EQ(std::memcmp(&first, &reader->LiveMemory(), sizeof first), 0) << records.front().templateNumber;
        EXPECT_EQ(std::memcmp(&work, &reader->TicketWork(), sizeof work), 0) << records.front().templateNumber;
        for (int f = 0; f < EJ_STATUS_FLAGS; ++f)
            EXPECT_EQ(flags[f], reader->StatusFlag(static_cast<tEJStatusFlag>(f))) << f;
        uint16_t date2 = 0;
        uint32_t time2 = 0;
        reader->document_get_doc_open_datetime(&date2, &time2);
        EXPECT_EQ(date, date2);
        EXPECT_EQ(time, time2);
        EXPECT_TRUE(Chunk().empty());
        EXPECT_EQ(Coo(), 0u);
    }
    // The expected 2 is the value for a consumer inside the body, as in the fiscal cases above.
    EXPECT_EQ(reader->CurrentMemory().userLines.iConsumerState, 2) << "the fiscal ticket's consumer inside the body";
}

}  // namespace
