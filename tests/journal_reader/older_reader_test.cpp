// The older reader object: its counters and their wraps, the live and
// mirror memories, the message table, the journal's last COO, the period
// date, and the storages it starts and closes by board type.
#include <gtest/gtest.h>

#include <string>

#include "journal_fixture.h"
#include "test_files.h"

using namespace ejfw;
using ejtest::Octets;
using ejtest::ScriptedStore;

namespace {

class OlderReader : public ejtest::JournalOld {};

TEST_F(OlderReader, CountersWrapByClass) {
    struct Case {
        tCounter_OLD id;
        uint32_t before, after;  // after one increment
    } cases[] = {
        {32, 999999, 0},  {39, 999999, 0},   {18, 999999, 0},       {26, 999999, 0},   {1, 9999, 0},
        {4, 9999, 0},     {7, 9999, 0},      {13, 9999, 0},         {51, 999999, 1000000},
        {42, 4294967294u, 4294967295u},      {32, 41, 42},
    };
    for (const Case& c : cases) {
        reader->counters_set_value(c.id, c.before);
        reader->counters_inc(c.id);
        EXPECT_EQ(reader->counters_get_value(c.id), c.after) << int(c.id) << " from " << c.before;
    }
    // Ids without a slot hold nothing and disturb no other counter.
    for (tCounter_OLD id : {0, 5, 6, 14, 15, 16, 17, 40, 41, 52, 200}) {
        reader->counters_set_value(id, 77);
        uint32_t out = 5;
        EXPECT_EQ(reader->counters_get_value(id, &out), 0u) << int(id);
        EXPECT_EQ(out, 0u);
    }
    EXPECT_EQ(reader->counters_get_value(32), 42u);
    // Every id from 1 to 51 with a slot has its own.
    for (tCounter_OLD id = 1; id <= 51; ++id) reader->counters_set_value(id, id);
    for (tCounter_OLD id = 1; id <= 51; ++id)
        EXPECT_EQ(reader->counters_get_value(id), CZavroEJInterface::_counters_get_address(id) < 0 ? 0u : id);
}

TEST_F(OlderReader, MirrorFlagChoosesTheMemory) {
    reader->counters_set_value(32, 10);
    reader->journal_period_set_date_time(100, 200);
    reader->StatusFlag(OLD_FLAG_MIRROR) = true;
    EXPECT_EQ(reader->counters_get_value(32), 0u);
    reader->counters_set_value(32, 20);
    reader->journal_period_set_date_time(300, 400);
    EXPECT_EQ(reader->journal_period_get_opening_date(), 300);
    reader->StatusFlag(OLD_FLAG_MIRROR) = false;
    EXPECT_EQ(reader->counters_get_value(32), 10u);
    EXPECT_EQ(reader->journal_period_get_opening_date(), 100);
    EXPECT_EQ(reader->journal_period_get_opening_time(), 200u);
    reader->vBeginReading();
    EXPECT_EQ(reader->journal_period_get_opening_date(), 0);
    // The footer date is kept only while its flag, which nothing sets, is on.
    reader->recovery_set_document_footer_date_time(5, 6);
    EXPECT_FALSE(reader->StatusFlag(OLD_FLAG_FOOTER_STORED));
}

TEST_F(OlderReader, Messages) {
    struct Case {
        uint16_t m;
        std::string text;
    } cases[] = {
        {76, "FALTA DE ENERGIA - RETORNO: "},
        {28, "RAZ\xC3\x87O SOCIAL N\xC3\x87O DEFINIDA"},  // code page 850 0xC7 as the UTF-8 of Latin-1 0xC7
        {0, ""},
        {454, ""},
    };
    for (const Case& c : cases) {
        tString_OLD text;
        STR_InitFullWidth(&text);
        reader->message_get(c.m, &text);
        EXPECT_EQ(ejtest::Chars(text), c.text) << c.m;
    }
    tString_OLD number;
    STR_InitFullWidth(&number);
    CZavroEJInterface::_cotepe_get_dword_string(120, 6, &number);
    EXPECT_EQ(ejtest::Chars(number), "000120");
}

TEST_F(OlderReader, LastCooOfTheJournal) {
    Octets user(19, 0);
    user[18] = 1;
    store.add(13, 0, ejtest::Join({ScriptedStore::key(1, 0), Octets(5, 0)}))
        .add(1876, 3, user)
        .add(1, 0, Octets{0x81, 0x02, 0x03, 0, 0, 0, 0, 0})
        .add(1169, 2, Octets(5, 0));
    reader->counters_set_value(COUNTER_OLD_COO, 65);
    uint32_t counter = 0, last = 0;
    reader->get_COO(journal, &counter, &last);
    EXPECT_EQ(counter, 65u);
    EXPECT_EQ(last, 66051u);
    // A journal without a user number has no last COO.
    ScriptedStore bare;
    bare.add(1, 0, Octets{0x81, 0x02, 0x03, 0, 0, 0, 0, 0});
    CEJJournal<CZavroEJInterface, ScriptedStore> other(*reader, bare);
    reader->get_COO(other, &counter, &last);
    EXPECT_EQ(last, 0u);
}

TEST_F(OlderReader, ItemLimitsTakeTheReplayedDecimals) {
    tBinary_OLD quantity;
    uint8_t priceBytes = 0, priceDigits = 0, quantityBytes = 0, quantityDigits = 0;
    // The older item limits take the replayed fiscalization record's decimals while the output is on.
    reader->UnitPriceDecimalsByte() = 3;
    reader->select_item_template_limits(671, &priceBytes, &priceDigits, &quantity, &quantityBytes, &quantityDigits);
    EXPECT_EQ(priceBytes, 2);
    reader->StatusFlag(OLD_FLAG_OUTPUT) = false;
    reader->select_item_template_limits(671, &priceBytes, &priceDigits, &quantity, &quantityBytes, &quantityDigits);
    EXPECT_EQ(priceBytes, 0);  // the fiscalization data's decimals are not 3: no row 671
}

TEST_F(OlderReader, SecondGenerationStoreStartsAndCloses) {
    zavrotest::writeFile("blank.img", "");
    EXPECT_EQ(reader->NAND_SetMFDFile("blank.img"), 0);
    EXPECT_EQ(reader->vSetBoardType(2), 0);  // a blank image comes up formatted, in memory
    EXPECT_EQ(reader->iBoardType(), 2);
    EXPECT_EQ(reader->NAND_CloseMFDFile(), 0);
    EXPECT_EQ(reader->NAND_CloseMFDFile(), 1);  // nothing left open
    EXPECT_EQ(zavrotest::readFile("blank.img"), "");
}

}  // namespace
