// The older rebuilders of fiscal tickets, non-fiscal receipts, credit/debit
// slips and voids over scripted older journals: the template numbers they
// write before each decoder's units, the made-up closings, the line caps,
// the silent replay of a ticket for a void of an earlier item, a document
// cut by full chunks coming out whole, and silent runs repeated.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "journal/ejticket_old.h"
#include "journal_fixture.h"
#include "journal_records.h"

using namespace ejfw;
using ejfixtures::AtColumn;
using ejfixtures::TextData;
using ejtest::Dword;
using ejtest::Field;
using ejtest::Join;
using ejtest::OlderMadeUpClosing;
using ejtest::Octets;
using ejtest::ScriptedRecord;
using ejtest::ScriptedStore;
using ejtest::Word;

namespace {

constexpr uint32_t COO = 4321;
constexpr uint16_t DATE = 9000;
constexpr uint16_t PERIOD = 8830;

// An older dated opening (numbers above 20): key, flag byte, time, date.
ScriptedRecord Opening(uint16_t number, uint8_t flags, uint16_t time) {
    return {number, 0, Join({ScriptedStore::key(1, COO), {flags}, Word(time), Word(DATE)})};
}
// Its units: flag byte, date, time.
Octets OpeningUnits(uint8_t flags, uint16_t time) { return Join({{flags}, Word(DATE), Word(time)}); }
// An older undated closing (numbers up to 1168): flag byte and time; its
// units are the number the footer walker writes, the flag byte and the time.
ScriptedRecord Closing(uint16_t number, uint8_t flags, uint16_t time) {
    return {number, 2, Join({{flags}, Word(time), Word(0)})};
}
Octets ClosingUnits(uint16_t number, uint8_t flags, uint16_t time) { return Join({Word(number), {flags}, Word(time)}); }
// A made-up closing: number, flag byte with bits 2 and 3, the opening's date and time.
Octets MadeUp(uint16_t number, uint8_t flags, uint32_t time) {
    return OlderMadeUpClosing(number, flags, DATE, time, false);
}
ScriptedRecord Line(const std::string& text) { return {1993, 4, AtColumn(0, TextData(text))}; }
Octets LineUnits(uint16_t number, const std::string& text) {
    return Join({Word(number), Octets(text.begin(), text.end()), {0}});
}

const ScriptedRecord NEXT_DOCUMENT = {21, 0, Join({ScriptedStore::key(1, COO + 1), Octets(5, 0)})};
const ScriptedRecord ITEM = {664, 1, ejfixtures::ItemRecord(254)};
const Octets ITEM_UNITS = Join({Word(664), ejfixtures::ItemNames(), {0x2B, 0x01}, {0x88, 0x13, 0x00}});
const ScriptedRecord PAYMENT = {1855, 3, {1, 2, 3, 4, 5, 6}};
const Octets PAYMENT_UNITS = Join({Word(1855), {20}, {1, 2, 3, 4, 5, 6}});
const ScriptedRecord INCREASE = {1731, 3, {0xC0, 0x10, 0x27}};
const Octets INCREASE_UNITS = Join({Word(1731), {0xC0, 0x10, 0x27}});
const ScriptedRecord OPERATOR = {1883, 3, Field("MARIA", 21)};
const Octets OPERATOR_UNITS = Join({Word(1883), Field("MARIA", 6)});
// A void of earlier item 1 (1886: item byte, quantity 1,000).
const ScriptedRecord ITEM_VOID = {1886, 3, {0x01, 0xE8, 0x03, 0x00, 0x55, 0x66, 0x77}};
const Octets ITEM_VOID_UNITS = Join({Word(1886), {0x01}, {0xE8, 0x03, 0x00}});
const ScriptedRecord POWER_FAIL = {1902, 3, Join({Word(9001), Dword(4000), {1}, Octets(9, 0)})};
const Octets POWER_FAIL_UNITS = Join({Word(1902), Word(9001), Dword(4000), {1}});

class OlderTickets : public ejtest::JournalOld {
protected:
    CEJTicketRecovery_OLD<CZavroEJInterface, CEJJournal<CZavroEJInterface, ScriptedStore>> tickets{*reader, journal};

    void SetUp() override {
        ejtest::JournalOld::SetUp();
        reader->journal_period_set_date_time(PERIOD, 0);
        reader->CurrentMemory().fiscalization.uchUnitPriceDecimals = 2;
        reader->CurrentMemory().fiscalization.uchQuantityDecimals = 2;
        reader->UnitPriceDecimalsByte() = 2;
        reader->vSetBoardType(2);
        reader->ReadingState().dwCurrentCoo = COO;
    }
    int Rebuild(uint16_t document) {
        switch (document) {
            case 21: return tickets.recover_fiscal_ticket(1, COO);
            case 22: return tickets.recover_nonfiscal_ticket(1, COO);
            case 6:
            case 26: return tickets.recover_ccd(1, COO);
            default: return tickets.recover_void_ticket(1, COO);
        }
    }
    int RunOnce(const std::vector<ScriptedRecord>& records) {
        Script(records);
        LimitChunk(2000);
        return Rebuild(records.front().templateNumber);
    }
    uint32_t Coo() { return reader->ReadingState().dwCurrentCoo; }
};

// A ticket with an operator, two items, an increase, a void of the first
// item, a payment after it and its closing.
const std::vector<ScriptedRecord> VOIDED_TICKET = {Opening(21, 0x00, 600), OPERATOR, ITEM, INCREASE, ITEM,
                                                   ITEM_VOID, PAYMENT, Closing(1149, 0x01, 700)};
const Octets VOIDED_TICKET_UNITS = Join({OpeningUnits(0x00, 600), OPERATOR_UNITS, ITEM_UNITS, INCREASE_UNITS,
                                         ITEM_UNITS, ITEM_VOID_UNITS, PAYMENT_UNITS, ClosingUnits(1149, 0x01, 700)});

TEST_F(OlderTickets, EachDocumentWritesItsRecordsWithTheirNumbers) {
    struct Case {
        const char* name;
        std::vector<ScriptedRecord> records;
        Octets units;
    } cases[] = {
        {"fiscal ticket, voided item replayed", VOIDED_TICKET, VOIDED_TICKET_UNITS},
        {"receipt with an event after a line", {Opening(22, 0x00, 600), OPERATOR, {1867, 3, {4, 0x63}}, Line("HI\r"),
          POWER_FAIL, PAYMENT, Closing(1150, 0x00, 650)},
         Join({OpeningUnits(0x00, 600), OPERATOR_UNITS, Word(1867), {4, 0x63}, LineUnits(1993, "HI"), POWER_FAIL_UNITS,
               PAYMENT_UNITS, ClosingUnits(1150, 0x00, 650)})},
        {"void kind 1", {Opening(29, 0x00, 600), Closing(1150, 0x00, 610)},
         Join({OpeningUnits(0x00, 600), ClosingUnits(1150, 0x00, 610)})},
        {"void kind 4: the payment void and its item",
         {Opening(29, 0x18, 600), {1861, 3, {1, 2}}, {1867, 3, {5, 9}}, Closing(1150, 0x00, 610)},
         Join({OpeningUnits(0x18, 600), Word(1861), {1, 2}, Word(1867), {5, 9}, ClosingUnits(1150, 0x00, 610)})},
    };
    for (const Case& c : cases) {
        const uint32_t coo = Coo();
        EXPECT_EQ(RunOnce(c.records), 0) << c.name;
        EXPECT_EQ(Chunk(), c.units) << c.name;
        EXPECT_EQ(Coo(), coo + 1) << c.name << ": counted complete";
    }
    EXPECT_EQ(tickets.Replays(), 1u);
    EXPECT_TRUE(reader->StatusFlag(OLD_FLAG_OUTPUT));
    EXPECT_FALSE(reader->StatusFlag(OLD_FLAG_STATE_FROZEN));
}

TEST_F(OlderTickets, DocumentsWithoutAClosingGetAMadeUpOne) {
    struct Case {
        uint16_t opening;
        uint8_t flags;
        uint16_t madeUp;
    } cases[] = {{21, 0x80, 1169}, {22, 0x00, 1170}, {29, 0x00, 1177}};
    for (const Case& c : cases) {
        const uint32_t coo = Coo();
        EXPECT_EQ(RunOnce({Opening(c.opening, c.flags, 600), NEXT_DOCUMENT}), 0) << c.opening;
        const uint32_t time = c.flags & 0x80 ? 600 + 43200 : 600;
        EXPECT_EQ(Chunk(), Join({OpeningUnits(c.flags, 600), MadeUp(c.madeUp, c.flags, time)})) << c.opening;
        EXPECT_EQ(Coo(), coo + 1) << c.opening;
    }
    // A void of kind 3 writes its opening and is not counted complete.
    const uint32_t coo = Coo();
    EXPECT_EQ(RunOnce({Opening(29, 0x10, 600), Closing(1150, 0, 610)}), 0);
    EXPECT_EQ(Chunk(), OpeningUnits(0x10, 600));
    EXPECT_EQ(Coo(), coo);
}

TEST_F(OlderTickets, AJournalEndingInsideAnItemLeavesTheFillerAndCountsTheTicket) {
    // The filler: ten zero bytes, the closing number 1149, three zero bytes.
    const Octets filler = Join({Octets(10, 0), {0x7D, 0x04}, Octets(3, 0)});
    for (bool afterAnItem : {false, true}) {
        std::vector<ScriptedRecord> records = {Opening(21, 0x00, 600), OPERATOR};
        Octets units = Join({OpeningUnits(0x00, 600), OPERATOR_UNITS});
        if (afterAnItem) {
            records.push_back(ITEM);
            units = Join({units, ITEM_UNITS});
        }
        records.push_back(ITEM);
        records.push_back(Closing(1149, 0x01, 700));
        Script(records);
        store.endsInside = records.size() - 2;
        LimitChunk(2000);
        const uint32_t coo = Coo();
        EXPECT_EQ(tickets.recover_fiscal_ticket(1, COO), 0) << afterAnItem;
        EXPECT_EQ(Chunk(), Join({units, Word(664), filler})) << afterAnItem;
        EXPECT_TRUE(reader->EndMark()) << afterAnItem;
        EXPECT_EQ(Coo(), coo + 1) << afterAnItem << ": counted complete";
        reader->EndMark() = false;
    }
}

TEST_F(OlderTickets, AFiscalTicketWritesTenLinesOfARunAReceiptAllOfThem) {
    for (uint16_t opening : {21, 22}) {
        std::vector<ScriptedRecord> records = {Opening(opening, 0, 600)};
        Octets units = OpeningUnits(0, 600);
        for (int i = 0; i < 12; ++i) {
            const std::string text = "L" + std::to_string(i);
            records.push_back(Line(text + "\r"));
            if (opening == 22 || i < 10) units = Join({units, LineUnits(1993, text)});
        }
        records.push_back(Closing(1149, 0, 700));
        units = Join({units, ClosingUnits(1149, 0, 700)});
        EXPECT_EQ(RunOnce(records), 0) << opening;
        EXPECT_EQ(Chunk(), units) << opening;
    }
}

TEST_F(OlderTickets, ACreditSlipWithoutAClosingGetsAMadeUpOne) {
    // Undated opening 6: flag byte, time, payment method, byte, distance;
    // its units the flag byte, the time, the payment method and the byte.
    const ScriptedRecord opening = {6, 0, Join({ScriptedStore::key(1, COO), {0x01}, Word(600), Word(3), {7},
                                                Word(0), Word(0)})};
    const uint32_t coo = Coo();
    EXPECT_EQ(RunOnce({opening, Line("AB\r"), NEXT_DOCUMENT}), 0);
    // The line: number, line-end count less 1, text; the made-up 1174 with the
    // journal period's date standing for the undated opening's.
    EXPECT_EQ(Chunk(), Join({{0x01}, Word(600), Word(3), {7}, Word(1993), {0}, Octets{'A', 'B', 0},
                             OlderMadeUpClosing(1174, 0x01, PERIOD, 600, false)}));
    EXPECT_EQ(Coo(), coo + 1);

    // A dated slip (26, its date after the distance): the made-up 1174
    // carries the slip's own date, the one its opening wrote.
    const ScriptedRecord dated = {26, 0, Join({ScriptedStore::key(1, COO), {0x01}, Word(600), Word(3), {7},
                                               Word(0), Word(DATE)})};
    EXPECT_EQ(RunOnce({dated, Line("AB\r"), NEXT_DOCUMENT}), 0);
    EXPECT_EQ(Chunk(), Join({{0x01}, Word(DATE), Word(600), Word(3), {7}, Word(1993), {0}, Octets{'A', 'B', 0},
                             OlderMadeUpClosing(1174, 0x01, DATE, 600, false)}));
}

// A slip with its 1154 closing and a reprint of kind 2 with its 1160 closing
// (undated: flag byte, two times).
const std::vector<ScriptedRecord> REPRINTED_SLIP = {
    {6, 0, Join({ScriptedStore::key(1, COO), {0x01}, Word(600), Word(3), {7}, Word(0), Word(0)})},
    Line("AB\r"),
    Closing(1154, 0x00, 610),
    OPERATOR,
    {1160, 2, Join({{0x02}, Word(620), Word(630), Word(0), Word(0)})},
    NEXT_DOCUMENT};

TEST_F(OlderTickets, ASlipIsCountedWithItsReprintsOfKindTwo) {
    const uint32_t coo = Coo();
    EXPECT_EQ(RunOnce(REPRINTED_SLIP), 0);
    EXPECT_EQ(Chunk(), Join({{0x01}, Word(600), Word(3), {7}, Word(1993), {0}, Octets{'A', 'B', 0},
                             ClosingUnits(1154, 0x00, 610), OPERATOR_UNITS, Word(1160), {0x02}, Word(620),
                             Word(630)}));
    EXPECT_EQ(Coo(), coo + 2);
}

TEST_F(OlderTickets, ADocumentCutByFullChunksComesOutWholeAndCountedOnce) {
    const std::vector<std::vector<ScriptedRecord>> documents = {
        VOIDED_TICKET, REPRINTED_SLIP,
        {Opening(22, 0x00, 600), {1867, 3, {4, 0x63}}, Line("HI\r"), POWER_FAIL, PAYMENT, Closing(1150, 0x00, 650)}};
    for (const auto& records : documents) {
        RunOnce(records);
        const Octets whole = Chunk();
        const uint16_t number = records.front().templateNumber;
        for (uint16_t room : {20, 29, 45}) {
            const uint32_t coo = Coo();
            int calls = 0;
            const Octets joined = RebuiltAcrossChunks(records, room, [&] { Rebuild(number); }, &calls);
            if (room < whole.size()) {
                EXPECT_GT(calls, 1) << number << " room " << room;
            }
            EXPECT_EQ(joined, whole) << number << " room " << room;
            EXPECT_EQ(Coo(), coo + (number == 6 ? 2 : 1)) << number << " room " << room;
        }
    }
}

TEST_F(OlderTickets, ASilentRunRepeatedLeavesTheSameState) {
    // The slip searched again for its reprints, the ticket replayed for its
    // void: both end where a run with the output on ends.
    const std::vector<std::vector<ScriptedRecord>> documents = {
        VOIDED_TICKET, REPRINTED_SLIP, {Opening(22, 0x00, 600), OPERATOR, PAYMENT, Closing(1150, 0x00, 650)}};
    for (const auto& records : documents) {
        reader->StatusFlag(OLD_FLAG_OUTPUT) = true;
        RunOnce(records);
        const size_t loudPosition = store.position();
        reader->StatusFlag(OLD_FLAG_OUTPUT) = false;
        RunOnce(records);
        const tFirmwareMemory_OLD first = reader->LiveMemory();
        const uint32_t coo = Coo();
        EXPECT_EQ(store.position(), loudPosition) << records.front().templateNumber;
        RunOnce(records);
        EXPECT_EQ(std::memcmp(&first, &reader->LiveMemory(), sizeof first), 0) << records.front().templateNumber;
        EXPECT_EQ(Coo(), coo);
        EXPECT_EQ(store.position(), loudPosition);
        EXPECT_TRUE(Chunk().empty());
    }
    EXPECT_GE(tickets.Replays(), 4u);  // the ticket's void and the slip's reprint, twice silent
    // The receipt set the COO counter to its COO less 1.
    EXPECT_EQ(reader->counters_get_value(COUNTER_OLD_COO), COO - 1);
}

}  // namespace
