// The older reader's special messages and manager reports over scripted
// older journals: the message runs with their numbers before the older
// decoders' fields, the change records (equal to generation III's where
// the layouts say so), the text body with its key records, footers found
// or made up, and a report cut by full chunks coming out whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journal/ejspecialmessages_old.h"
#include "journal_fixture.h"

using namespace ejfw;
using ejtest::Dword;
using ejtest::Join;
using ejtest::Octets;
using ejtest::ScriptedRecord;
using ejtest::ScriptedStore;
using ejtest::Word;

namespace {

const ScriptedRecord POWER_FAIL = {1902, 3, Join({Word(9001), Dword(4000), {1}, Octets(9, 0)})};
const Octets POWER_FAIL_UNITS[] = {Word(1902), Word(9001), Dword(4000), {1}};
// A hardware block whose text has two characters.
const ScriptedRecord HARDWARE_BLOCK = {1903, 3, Join({{7}, Dword(0x01020304), {'A', 'B', 0, 0}, Dword(55)})};
const Octets HARDWARE_BLOCK_UNITS[] = {Word(1903), {7}, Dword(0x01020304), {'A', 'B', 0, 0}, Dword(55)};
const ScriptedRecord WORK_MEMORY = {1904, 3, {9}};
const Octets WORK_MEMORY_UNITS[] = {Word(1904), {9}};
const ScriptedRecord LINE = {1994, 4, Octets(61, 0)};

class OlderSpecialMessages : public ejtest::JournalOld {
protected:
    CEJSpecialMessages_OLD<CZavroEJInterface, CEJJournal<CZavroEJInterface, ScriptedStore>> messages{*reader,
                                                                                                     journal};
    uint16_t number = 0;
    tEJTemplateType_OLD type = 0;

    // The run from the record at the walk, as a caller that peeked it; 1 when the journal ended.
    int Run(bool skip) {
        bool end = false;
        journal.fEJ_GetNextRecordType(&number, &type, &end);
        return messages._ej_start_special_messages_recover(&number, &type, skip) ? 1 : 0;
    }
};

TEST_F(OlderSpecialMessages, ARunOfEachKindIsWrittenUnitByUnitAndStopsWhenTheChunkFills) {
    std::vector<Octets> units(std::begin(POWER_FAIL_UNITS), std::end(POWER_FAIL_UNITS));
    units.insert(units.end(), std::begin(HARDWARE_BLOCK_UNITS), std::end(HARDWARE_BLOCK_UNITS));
    units.insert(units.end(), std::begin(WORK_MEMORY_UNITS), std::end(WORK_MEMORY_UNITS));
    CheckUnits({"power failure, hardware block, work memory",
                {POWER_FAIL, HARDWARE_BLOCK, WORK_MEMORY, LINE},
                [&] { return Run(false); },
                units,
                0});
    // The record after the run is handed back, the walk standing on it.
    EXPECT_EQ(number, 1994);
    EXPECT_EQ(type, EJ_TYPE_FREE_LINE);
    EXPECT_EQ(store.position(), 3u);
}

TEST_F(OlderSpecialMessages, TheRunEndsAtTheJournalsEndOrPassesOverWhenSkipping) {
    struct Case {
        const char* name;
        std::vector<ScriptedRecord> records;
        bool skip;
        int result;
        Octets chunk;
        size_t position;
    } cases[] = {
        {"journal ends after the run", {WORK_MEMORY, POWER_FAIL}, false, 1,
         Join({WORK_MEMORY_UNITS[0], WORK_MEMORY_UNITS[1], POWER_FAIL_UNITS[0], POWER_FAIL_UNITS[1],
               POWER_FAIL_UNITS[2], POWER_FAIL_UNITS[3]}),
         2},
        {"skipped", {POWER_FAIL, HARDWARE_BLOCK, LINE}, true, 0, {}, 2},
        {"skipped to the journal's end", {HARDWARE_BLOCK}, true, 1, {}, 1},
        {"no message at the walk", {LINE, POWER_FAIL}, false, 0, {}, 0},
    };
    for (const Case& c : cases) {
        Script(c.records);
        LimitChunk(500);
        EXPECT_EQ(Run(c.skip), c.result) << c.name;
        EXPECT_EQ(Chunk(), c.chunk) << c.name;
        EXPECT_EQ(store.position(), c.position) << c.name;
    }
}

TEST_F(OlderSpecialMessages, ANavigationThatGivesUpEndsTheRun) {
    Script({POWER_FAIL, WORK_MEMORY, LINE});
    LimitChunk(500);
    bool end = false;
    journal.fEJ_GetNextRecordType(&number, &type, &end);
    store.failStatus = 9;
    store.failures = -1;
    EXPECT_TRUE(messages._ej_start_special_messages_recover(&number, &type, true));
    EXPECT_TRUE(Chunk().empty());
}

TEST_F(OlderSpecialMessages, NothingIsWrittenWithTheOutputOff) {
    reader->StatusFlag(OLD_FLAG_OUTPUT) = false;
    Script({POWER_FAIL, HARDWARE_BLOCK, WORK_MEMORY, LINE});
    LimitChunk(500);
    EXPECT_EQ(Run(false), 0);
    EXPECT_TRUE(Chunk().empty());
    EXPECT_EQ(number, 1994);
    EXPECT_EQ(store.position(), 3u);
}

}  // namespace
