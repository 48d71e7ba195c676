// The generation-III reader object's firmware state: counter wraps and the
// million skip, accumulator stores, the live and mirror memories, the
// defaults of the serialization and fiscalization data and their reset at
// each new dump, the clock (never in summer time), the firmware messages and
// the searches over a scripted journal (replay start, last COO, serial number).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "crypto/clock.h"
#include "journal/ZavroEJInterface_III.h"
#include "journal_text_helpers.h"
#include "library_test.h"
#include "scripted_journal.h"

using namespace ejfw;
using ejtest::Chars;
using ejtest::ScriptedDocument;
using ejtest::ScriptedJournal;

namespace {

// Each test gets a new fixture, so every test works on its own freshly constructed reader;
// TearDown then calls CLK_Reset so clock state set by a test, such as the pinned local time in
// TheSummerHourIsNeverAdded, does not reach the next test.
class JournalReader : public ::testing::Test {
protected:
    void TearDown() override { CLK_Reset(); }

    // A reader as a reading leaves it before its silent replay: a new dump
    // bound, recovery mode and the mirror on, the mirror initialised.
    void vStartReplay() {
        // The order of these four calls is the one the replay searches below expect.
        // EachReadingKeepsItsOwnSerialNumber runs this sequence a second time and relies on it
        // bringing the mirror's serialization, fiscalization, user number and journal period back
        // to their defaults.
        reader->vBeginReading();
        reader->recovery_set_mode(true);
        reader->recovery_switch_memory(true);
        reader->global_memory_mirror(false);
    }

    std::unique_ptr<CZavroEJInterface_III> reader = std::make_unique<CZavroEJInterface_III>();
};

// Table-driven: each row sets one counter, increments it once and checks the result. Ids 1, 4, 7
// and 13 wrap from 9999 to 0. Ids 18, 24, 33 and 40 wrap from 999999 to 1. Ids 25, 26 and 32 jump
// from 999999 to 1000001, while 52 goes to 1000000. Id 43 reaches 4294967295 without wrapping. The
// rows 26 from 1500000 and 1 from 41 just add one.
TEST_F(JournalReader, CountersWrapByClass) {
    struct Case {
        tCounter id;
        uint32_t before;
        uint32_t after;  // after one increment
    } cases[] = {
        {1, 9999, 0},   {4, 9999, 0},           {7, 9999, 0},           {13, 9999, 0},     {18, 999999, 1},
        {24, 999999, 1}, {33, 999999, 1},       {40, 999999, 1},        {25, 999999, 1000001}, {26, 999999, 1000001},
        {32, 999999, 1000001}, {26, 1500000, 1500001}, {43, 4294967294u, 4294967295u}, {52, 999999, 1000000},
        {1, 41, 42},
    };
    for (const Case& c : cases) {
        reader->counters_set_value(c.id, c.before);
        reader->counters_inc(c.id);
        // The message prints the id and the start value so that a failing row can be told apart
        // from the others.
        EXPECT_EQ(reader->counters_get_value(c.id), c.after) << "counter " << int(c.id) << " from " << c.before;
    }
}

TEST_F(JournalReader, TheMillionSkipOfTheDocumentCounters) {
    reader->counters_set_value(COUNTER_COO, 2000001);
    // Writing 2000000 right after 2000001 reads back 1999999, while 8000000 is kept as written and
    // 8000005 reads back 8000000.
    reader->counters_set_value(COUNTER_COO, 2000000);
    EXPECT_EQ(reader->counters_get_value(COUNTER_COO), 1999999u);
    reader->counters_set_value(COUNTER_COO, 8000000);
    EXPECT_EQ(reader->counters_get_value(COUNTER_COO), 8000000u);
    reader->counters_set_value(COUNTER_COO, 8000005);
    EXPECT_EQ(reader->counters_get_value(COUNTER_COO), 8000000u);
    reader->counters_set_value(30, 0);
    EXPECT_EQ(reader->counters_get_value(30), 0u);
    // Ids without a slot hold nothing and disturb no other counter.
    for (const tCounter id : {0, 5, 6, 14, 17, 41, 42, 53, 255}) {
        // Each slotless id is written with 77. The out-parameter is preset to 5, so the check
        // shows that the getter overwrites it with 0 rather than leaving it as it was.
        reader->counters_set_value(id, 77);
        uint32_t out = 5;
        EXPECT_EQ(reader->counters_get_value(id, &out), 0u) << int(id);
        EXPECT_EQ(out, 0u);
    }
    uint32_t out = 0;
    // COO still holds 8000000 after those writes, so none of the slotless ids aliased it. The
    // getter returns the value and also writes it through the pointer.
    EXPECT_EQ(reader->counters_get_value(COUNTER_COO, &out), 8000000u);
    reader->counters_initialization();
    EXPECT_EQ(reader->counters_get_value(COUNTER_COO), 0u);
}

TEST_F(JournalReader, AnAccumulatorThatDoesNotTakeAValueStaysRefusing) {
    reader->accumulators_initialization();
    tBinary sixteenDigits = ejtest::Raw(1000000000000000ull * 10000);  // 10^15 has 16 digits
    tBinary small = ejtest::Raw(5 * 10000);
    // The 16-digit value is refused first, and then the small value 5 is refused as well for ids
    // 1, 25, 28 and 50. Only the accumulators_initialization near the end lets id 1 take the small
    // value again.
    for (const tAccumulator id : {1, 25, 28, 50}) {
        EXPECT_EQ(reader->accumulators_set_value(id, &sixteenDigits), EJ_VALUE_DOES_NOT_FIT) << int(id);
        EXPECT_EQ(reader->accumulators_set_value(id, &small), EJ_VALUE_DOES_NOT_FIT) << int(id);
    }
    // The grand total takes 17 integer digits.
    EXPECT_EQ(reader->accumulators_set_value(ACCUMULATOR_GRAND_TOTAL, &sixteenDigits), EJ_OK);
    tBinary out;
    reader->accumulators_get_value(ACCUMULATOR_GRAND_TOTAL, &out);
    EXPECT_EQ(BIN_Compare(&out, &sixteenDigits), 0);
    // BIN_Compare finds the stored value equal to the input, yet it reports 17 integer digits: the
    // width of the grand total slot, not of the value.
    EXPECT_EQ(BIN_GetIntegerDigits(&out), 17);
    // Accumulator 2 was never set. It reads as zero with 15 integer digits, two fewer than the
    // grand total.
    reader->accumulators_get_value(2, &out);
    EXPECT_EQ(BIN_GetIntegerDigits(&out), 15);
    EXPECT_TRUE(BIN_IsZero(&out));
    // A value in error is stored as an operand error and answers 0.
    tBinary broken = small;
    broken.error = BIN_ERR_NEGATIVE;
    // The store succeeds even though the operand is in error. Its error is then read back as
    // BIN_ERR_OPERAND rather than the BIN_ERR_NEGATIVE that was passed in.
    EXPECT_EQ(reader->accumulators_set_value(3, &broken), EJ_OK);
    reader->accumulators_get_value(3, &out);
    EXPECT_EQ(BIN_GetError(&out), BIN_ERR_OPERAND);
    reader->accumulators_initialization();
    EXPECT_EQ(reader->accumulators_set_value(1, &small), EJ_OK);
}

TEST_F(JournalReader, MessagesInCodePage850) {
    struct Case {
        tMessage m;
        const char* text;
    } cases[] = {{0, ""},
                 {1, ""},
                 {11, "%"},
                 {24, "00.000.000/0000-00"},
                 {28, "RAZ\xC7O SOCIAL N\xC7O DEFINIDA"},
                 {29, "VERS\xC7O:"},
                 {76, "FALTA DE ENERGIA - RETORNO: "},
                 {265, "NAO DEFINIDO"},
                 {457, ""}};
    // Ids 0, 1 and 457 answer the empty string, while id 265 answers the same default text that
    // the serialization fields use.
    for (const Case& c : cases) {
        // Each case fills a fresh full-width string, so text from the previous message cannot
        // remain. message_get returns a pointer to the string it filled, which is dereferenced for
        // the check.
        tString text;
        STR_InitFullWidth(&text);
        EXPECT_EQ(Chars(*reader->message_get(c.m, &text)), c.text) << c.m;
    }
}

TEST_F(JournalReader, TheSummerHourIsNeverAdded) {
    ejtest::PinLocalClock(2024, 3, 5, 9, 5, 7);
    // Turning the summer clock on raises both status flags, yet clock_get_summer_clock stays false
    // and the calendar still reads 09:05:07: no hour is added.
    reader->clock_set_summer_clock(true);
    EXPECT_TRUE(reader->StatusFlag(FLAG_SUMMER_CLOCK_LIVE));
    EXPECT_TRUE(reader->StatusFlag(FLAG_SUMMER_CLOCK));
    EXPECT_FALSE(reader->clock_get_summer_clock());
    uint16_t day = 0;
    uint32_t time = 0;
    reader->clock_get_today_calendar(&day, &time);
    EXPECT_EQ(day, 8830);
    EXPECT_EQ(time, 9 * 3600u + 5 * 60 + 7);
    tString text;
    STR_InitFullWidth(&text);
    // With its last argument true, the formatter appends a V after the time. With false, the same
    // day and time print without it.
    reader->clock_calendar_to_string(day, time, &text, true);
    EXPECT_EQ(Chars(text), "05/03/2024 09:05:07V");
    reader->clock_calendar_to_string(day, time, &text, false);
    EXPECT_EQ(Chars(text), "05/03/2024 09:05:07");
    // With the mirror on only the summer flag follows.
    reader->recovery_switch_memory(true);
    EXPECT_FALSE(reader->StatusFlag(FLAG_SUMMER_CLOCK));
    // After the mirror switch FLAG_SUMMER_CLOCK reads false, and clearing the summer clock leaves
    // FLAG_SUMMER_CLOCK_LIVE set.
    reader->clock_set_summer_clock(false);
    EXPECT_TRUE(reader->StatusFlag(FLAG_SUMMER_CLOCK_LIVE));
}

TEST_F(JournalReader, TheMirrorIsASeparateMemory) {
    reader->global_memory_mirror(true);
    // These writes happen before recovery mode, so they land in the live memory. The 500 is read
    // back at the end, after the mirror is left.
    reader->counters_set_value(COUNTER_COO, 500);
    reader->LiveMemory().secondStatus = tSecondStatusRecord{1, 2, 3, 4, 0x5A};
    tString operatorText = ejtest::Text_("  Ana  ");
    STR_Duplicate(&reader->LiveMemory().userLines.strOperator, &operatorText);

    reader->recovery_set_mode(true);
    reader->recovery_switch_memory(true);
    EXPECT_EQ(reader->MirrorMemory().uchMirrorInUse, 1);
    EXPECT_TRUE(reader->StatusFlag(FLAG_RECOVERY_MODE));
    EXPECT_EQ(&reader->CurrentMemory(), &reader->MirrorMemory());
    EXPECT_EQ(&reader->NonFiscal(), &reader->MirrorMemory().nonFiscal);
    // The status record is copied with its time pairs cleared.
    EXPECT_EQ(reader->status_get_dip_switch_state(), 0x5A);
    EXPECT_EQ(reader->MirrorMemory().secondStatus.dwFiscalDocumentTime, 0u);
    EXPECT_EQ(reader->MirrorMemory().secondStatus.dwOperationalStart, 0u);
    // Setting the fiscal document time writes only the mirror. The live record keeps the 4 it was
    // given above.
    reader->status_fisdoc_time_set(77);
    EXPECT_EQ(reader->LiveMemory().secondStatus.dwFiscalDocumentTime, 4u);

    reader->global_memory_mirror(false);
    // With the mirror current, COO 9 is stored in the mirror. The 500 read after
    // recovery_set_mode(false) shows the live value was untouched.
    reader->counters_set_value(COUNTER_COO, 9);
    EXPECT_EQ(reader->counters_get_value(COUNTER_COO), 9u);
    // The mirror's item list is its own.
    const tNonFiscalItem before = reader->LiveMemory().nonFiscal.aItems[0];
    reader->MirrorMemory().nonFiscal.aItems[0].uchByte = 0x77;
    EXPECT_EQ(reader->LiveMemory().nonFiscal.aItems[0].uchByte, before.uchByte);

    // Leaving recovery mode drops FLAG_MIRROR and routes the counters and Vats back to live
    // memory.
    reader->recovery_set_mode(false);
    EXPECT_FALSE(reader->StatusFlag(FLAG_MIRROR));
    EXPECT_EQ(reader->counters_get_value(COUNTER_COO), 500u);
    EXPECT_EQ(&reader->Vats(), &reader->LiveMemory().vats);
    tString out = ejtest::Text_("old");
    // The output string is overwritten rather than appended to, and the operator stored as "  Ana
    // " comes back without its surrounding spaces.
    reader->user_trailer_get_operator(&out);
    EXPECT_EQ(Chars(out), "Ana");
}

TEST_F(JournalReader, SerializationAndFiscalizationDefaults) {
    vStartReplay();
    const tSerializationData& serial = reader->CurrentMemory().serialization;
    EXPECT_EQ(Chars(serial.strSerialNumber), "NAO DEFINIDO");
    EXPECT_EQ(Chars(serial.strVersion), "VERS\xC7O:01.00.01");
    EXPECT_EQ(Chars(serial.strModel), "Solvira");
    EXPECT_EQ(serial.wModelCode, 99);
    EXPECT_EQ(Chars(serial.astrIdentification[2]), "NAO DEFINIDO");
    EXPECT_EQ(CZavroEJInterface_III::version_get_build_number(), 310);
    // Each part of the microcode version is written as two digits: 2, 13 and 7 become 02.13.07.
    reader->serialize_recover_microcode_version(2, 13, 7);
    EXPECT_EQ(Chars(reader->CurrentMemory().serialization.strVersion), "VERS\xC7O:02.13.07");

    // Both decimal digit counts read 255 by default, not 0.
    EXPECT_EQ(reader->fiscalize_get_quantity_decimal_digits(), 255);
    EXPECT_EQ(reader->fiscalize_get_unitprice_decimal_digits(), 255);
    // The symbol buffer is prefilled with 9 so the check shows that the call writes 0 into the
    // first byte.
    uint8_t symbol[5] = {9, 9, 9, 9, 9};
    reader->fiscalize_get_money_symbol(symbol);
    EXPECT_EQ(symbol[0], 0);
    tFiscalizationPrintingLines lines;
    STR_InitFullWidth(&lines.astrLines[10]);
    reader->fiscalize_get_printing_lines(&lines);
    const char* expected[] = {"RAZ\xC7O SOCIAL N\xC7O DEFINIDA", "NAO DEFINIDO", "NAO DEFINIDO", "NAO DEFINIDO", "",
                              "00.000.000/0000-00", "000.000.000.000", "000.000.000.000", "001", ""};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Chars(lines.astrLines[i]), expected[i]) << i;
        EXPECT_EQ(lines.astrLines[i].capacity, EJ_PRINTING_WIDTH);
        EXPECT_TRUE(STR_IsForPrinting(&lines.astrLines[i]));
    }
    EXPECT_EQ(lines.astrLines[10].capacity, 60);
    EXPECT_EQ(lines.uchIMPresent, 1);
}

TEST_F(JournalReader, EachReadingKeepsItsOwnSerialNumber) {
    // First dump: its serialization and fiscalization records set the mirror.
    vStartReplay();
    tFirmwareMemory& mirror = reader->MirrorMemory();
    tString serial = ejtest::Text_("ZV0101000000000001");
    STR_Duplicate(&mirror.serialization.strSerialNumber, &serial);
    cstring_copy_bounded(mirror.fiscalization.szCNPJ, "11.111.111/0001-11", sizeof mirror.fiscalization.szCNPJ);
    mirror.uchUserNumber = 3;
    // This date and time become the journal period's opening. The second dump below must clear
    // them back to 0.
    reader->journal_period_set_date_time(8830, 3600);
    // A later silent replay of the same reading keeps them.
    reader->global_memory_mirror(false);
    EXPECT_EQ(Chars(mirror.serialization.strSerialNumber), "ZV0101000000000001");
    reader->recovery_set_mode(false);

    // Second dump, without those records: nothing of the first printer remains.
    vStartReplay();
    EXPECT_EQ(Chars(mirror.serialization.strSerialNumber), "NAO DEFINIDO");
    EXPECT_STREQ(mirror.fiscalization.szCNPJ, "00.000.000/0000-00");
    EXPECT_EQ(reader->fiscalize_get_user_number(), 0);
    EXPECT_EQ(reader->journal_period_get_opening_date(), 0);
    // The reset after the new dump bound reaches the live memory too, not only the mirror.
    EXPECT_EQ(Chars(reader->LiveMemory().serialization.strSerialNumber), "NAO DEFINIDO");
}

TEST_F(JournalReader, UserLinesAndSmallTexts) {
    reader->user_lines_initialization();
    tUserLines& lines = reader->CurrentMemory().userLines;
    tString consumer = ejtest::Text_("CPF 123");
    STR_Duplicate(&lines.astrConsumer[1], &consumer);
    // Saving with state 2 stores the state and copies the consumer lines into the last-consumer
    // lines at printing width.
    reader->user_save_last_consumer_data(2);
    EXPECT_EQ(lines.iConsumerState, 2);
    EXPECT_EQ(Chars(lines.astrLastConsumer[1]), "CPF 123");
    EXPECT_EQ(lines.astrLastConsumer[1].capacity, EJ_PRINTING_WIDTH);
    tString text;
    STR_InitFullWidth(&text);
    // The number is left-padded with zeros to the given width: 42 at width 6 gives 000042. A
    // number longer than the width, 1234567 at width 3, keeps all seven digits.
    reader->_cotepe_get_dword_string(42, 6, &text);
    EXPECT_EQ(Chars(text), "000042");
    reader->_cotepe_get_dword_string(1234567, 3, &text);
    EXPECT_EQ(Chars(text), "1234567");
    reader->document_force_doc_open_datetime(100, 200);
    // The phase is stored in the current memory's ticket record.
    reader->_ticket_set_phase(3);
    EXPECT_EQ(reader->CurrentMemory().ticket.iPhase, 3);
}

TEST_F(JournalReader, ImagePaths) {
    // A 600-character path is refused with 1. A short name is accepted with 0 even though no such
    // file exists: existence is checked only at CEJInit_III, as the image test below shows.
    const std::string tooLong(600, 'x');
    EXPECT_EQ(reader->NAND_SetMFDFile(tooLong.c_str()), 1);
    EXPECT_EQ(reader->NAND_SetMFDFile("temp_dmp.dat"), 0);
    EXPECT_EQ(reader->NAND_CloseMFDFile(), 1);  // nothing was open
}

// ----- searches over a scripted journal

// A journal of two fiscal days: fiscalization, day opening 2 (first Z 6),
// day opening 7 and Z 10; tickets between them.
ScriptedJournal TwoDays() {
    // Keys are COOs. Each document's first value is its type as the comment above names them: 13
    // the fiscalization, 8 a day opening, 3 a Z report and 1 a ticket. The day openings carry the
    // dates 8800 and 8801 that the period checks read back.
    ScriptedJournal journal;
    journal.documents = {
        {1, {13}},
        {2, {8, 1, 0, 8800, 100}},
        {3, {1}},
        {4, {1}},
        {5, {1}},
        {6, {3, 2, 2, 8800, 900}},
        {7, {8, 6, 0, 8801, 200}},
        {8, {1}},
        {9, {1}},
        {10, {3, 7, 6, 8801, 950}},
        {11, {1}},
    };
    return journal;
}

TEST_F(JournalReader, ReplayStartsAtTheLastZReportWhoseDayOpeningIsFound) {
    vStartReplay();
    ScriptedJournal journal = TwoDays();
    uint32_t start = 777;
    // The search walks down from COO 11: 11 is a ticket, and 10 is a Z report whose day opening 7
    // exists. So 10 becomes the start and fills both Z report counters, and day opening 7 supplies
    // the period date 8801 and time 200.
    reader->recovery_ej_last_xz_coo(journal, 1, &start, nullptr, 1, 11);
    EXPECT_EQ(start, 10u);
    EXPECT_EQ(reader->counters_get_value(COUNTER_Z_REPORT_COO_1), 10u);
    EXPECT_EQ(reader->counters_get_value(COUNTER_Z_REPORT_COO_2), 10u);
    EXPECT_EQ(reader->journal_period_get_opening_date(), 8801);
    EXPECT_EQ(reader->journal_period_get_opening_time(), 200u);
}

TEST_F(JournalReader, ReplayStartUnderALimitSkipsToTheEarlierDay) {
    vStartReplay();
    ScriptedJournal journal = TwoDays();
    uint32_t start = 777;
    const uint32_t limit = 8;
    reader->recovery_ej_last_xz_coo(journal, 1, &start, &limit, 1, 11);
    // With the limit at 8, the start falls back to Z 6, and the period comes from day opening 2
    // with date 8800.
    EXPECT_EQ(start, 6u);
    EXPECT_EQ(reader->journal_period_get_opening_date(), 8800);
    // The Z report beyond the limit sent the search straight to its second first COO.
    EXPECT_EQ(journal.lookups, std::vector<uint32_t>({11, 10, 6, 6, 2}));
}

TEST_F(JournalReader, ReplayStartAtATechnicalInterventionOut) {
    vStartReplay();
    ScriptedJournal journal = TwoDays();
    // Documents 12 and 13 have types 10 and 11. The search stops its start at 13, the intervention
    // out, and stores that COO in COUNTER_TECHNICAL_OUT_COO.
    journal.documents[12] = {10, 11};
    journal.documents[13] = {11, 12};
    journal.documents[14] = {1};
    uint32_t start = 777;
    reader->recovery_ej_last_xz_coo(journal, 1, &start, nullptr, 1, 14);
    EXPECT_EQ(start, 13u);
    EXPECT_EQ(reader->counters_get_value(COUNTER_TECHNICAL_OUT_COO), 13u);
    // The search went on to the Z report for the journal period.
    EXPECT_EQ(reader->journal_period_get_opening_date(), 8801);
}

TEST_F(JournalReader, ReplayStartMeetingTheFiscalizationIsOne) {
    vStartReplay();
    ScriptedJournal journal;
    journal.documents = {{1, {13}}, {2, {1}}, {3, {5, 2}}, {4, {1}}};
    // The flag is raised beforehand so the check can show that the search clears it when it ends
    // at the fiscalization.
    reader->StatusFlag(FLAG_DOCUMENT_STATE_A) = true;
    uint32_t start = 777;
    reader->recovery_ej_last_xz_coo(journal, 1, &start, nullptr, 1, 4);
    EXPECT_EQ(start, 1u);
    EXPECT_FALSE(reader->StatusFlag(FLAG_DOCUMENT_STATE_A));
}

TEST_F(JournalReader, ReplayStartStopsWhereTheJournalHasNoDocument) {
    vStartReplay();
    ScriptedJournal journal = TwoDays();
    uint32_t start = 777;
    // COO 20 is not in the script. After that single lookup the search gives up and leaves the
    // start value untouched.
    reader->recovery_ej_last_xz_coo(journal, 1, &start, nullptr, 1, 20);
    EXPECT_EQ(start, 777u);
    EXPECT_EQ(journal.lookups.size(), 1u);
    // Down to COO 0 without a marker: the search ends there.
    ScriptedJournal tickets;
    tickets.documents = {{0, {1}}, {1, {1}}, {2, {1}}};
    // With a lower bound of 0 and only tickets, the search looks up 2, 1 and 0, then ends without
    // changing the start.
    reader->recovery_ej_last_xz_coo(tickets, 1, &start, nullptr, 0, 2);
    EXPECT_EQ(start, 777u);
    EXPECT_EQ(tickets.lookups, std::vector<uint32_t>({2, 1, 0}));
}

TEST_F(JournalReader, DayOpeningFoundBelowAZReport) {
    vStartReplay();
    ScriptedJournal journal = TwoDays();
    journal.documents[10].firstCoo = 9;  // not a day opening: the search walks down to 7
    // Starting at Z 10 and walking down past ticket 9 and ticket 8, the search reaches day opening
    // 7, which sets the period date to 8801.
    EXPECT_TRUE(reader->_recovery_set_last_open_journal(journal, 1, 10));
    EXPECT_EQ(reader->journal_period_get_opening_date(), 8801);
    uint32_t found = 0;
    // From COO 6 the search finds day opening 2.
    EXPECT_TRUE(reader->_recovery_get_ej_last_open_journal(journal, 1, 6, &found));
    EXPECT_EQ(found, 2u);
    found = 0;
    EXPECT_FALSE(reader->_recovery_get_ej_last_open_journal(journal, 1, 2, &found));  // only the fiscalization below
    EXPECT_FALSE(reader->_recovery_get_ej_last_open_journal(journal, 1, 0, &found));
    EXPECT_EQ(found, 0u);
    journal.documents.erase(7);
    // With day opening 7 removed, the walk down from 10 meets Z 6 first. It stops there and
    // returns false, yet reports 6 through found.
    EXPECT_FALSE(reader->_recovery_get_ej_last_open_journal(journal, 1, 10, &found));
    EXPECT_EQ(found, 6u);  // the Z report below ends the search
    EXPECT_FALSE(reader->_recovery_set_last_open_journal(journal, 1, 9));
}

TEST_F(JournalReader, LastCooAndSerialNumberOfTheJournal) {
    vStartReplay();
    ScriptedJournal journal;
    journal.lastRecord = {0x81, 0x02, 0x03, 0x44};
    reader->counters_set_value(COUNTER_COO, 41);
    uint32_t counter = 0, last = 9;
    // The counter comes from COUNTER_COO, and the last COO comes from the journal's last record.
    // With the journal's user number set to 0 on the next call, the last COO reads 0.
    reader->get_COO(journal, &counter, &last);
    EXPECT_EQ(counter, 41u);
    EXPECT_EQ(last, 66051u);
    journal.userNumber = 0;
    reader->get_COO(journal, &counter, &last);
    EXPECT_EQ(last, 0u);

    EXPECT_FALSE(reader->serialize_check_serialnumber(journal, false));
    journal.serialNumber = "ZV0101000000000001";
    EXPECT_TRUE(reader->serialize_check_serialnumber(journal, false));
    EXPECT_FALSE(reader->serialize_check_serialnumber(journal, true));
    tString serial = ejtest::Text_("ZV0101000000000001");
    STR_Duplicate(&reader->CurrentMemory().serialization.strSerialNumber, &serial);
    EXPECT_TRUE(reader->serialize_check_serialnumber(journal, true));
}

// ----- the journal storage over dump images in a working folder

class JournalReaderImage : public zavrotest::LibraryTest {
protected:
    std::unique_ptr<CZavroEJInterface_III> reader = std::make_unique<CZavroEJInterface_III>();
};

TEST_F(JournalReaderImage, TheDumpImageIsNeverChangedNorCreated) {
    // A missing image does not come up and is not created.
    ASSERT_EQ(reader->NAND_SetMFDFile("temp_dmp.dat"), 0);
    // Binding a missing image succeeds, but CEJInit_III fails and does not create the file.
    EXPECT_NE(reader->CEJInit_III(), 0);
    EXPECT_FALSE(zavrotest::fileExists("temp_dmp.dat"));
    reader->NAND_CloseMFDFile();
    // An empty image is formatted in the store's memory only.
    { std::ofstream empty("blank.dat"); }
    ASSERT_EQ(reader->NAND_SetMFDFile("blank.dat"), 0);
    // A zero-length image initialises, closes with 0 and is left empty on disk.
    EXPECT_EQ(reader->CEJInit_III(), 0);
    EXPECT_EQ(reader->NAND_CloseMFDFile(), 0);
    EXPECT_EQ(zavrotest::readFile("blank.dat"), "");
}

}  // namespace
