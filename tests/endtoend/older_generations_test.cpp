// A journal of the older generations from its dump to the legal files: the
// initial documents and the fiscalization, a receipt of the day before, a
// day opening, tickets with an increase, payments and a void of an earlier
// item (which the older reader replays), a voided ticket, a credit/debit
// slip, a manager report with free lines, an X and a Z report;
// built through the flash store (second generation, also compressed) and as
// a card image (first generation); read by journal date, whole by document
// date and by COO through the dump bridge. Each reading's MFD image equals
// its golden dump (and the compressed dump's), leaves the dumps unchanged,
// and the older analyser turns it into the legal files without a derail.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "crypto/clock.h"

#include "endtoend_fixture.h"
#include "endtoend_journals.h"

namespace {

class OlderGenerations : public e2etest::EndToEndTest {
protected:
    // Nine documents: the receipt, the day opening, two tickets (the second
    // also named by its void), the void, the slip, the manager report, the
    // X and the Z report; three non-fiscal documents (receipt, slip,
    // manager report); the fiscalization's CNPJ.
    static void vCheckDocuments(const e2etest::Reading&, const gentest::JobFiles& files) {
        const std::string& mirror = files.mirror();
        for (int coo = 1; coo <= 9; ++coo)
            EXPECT_EQ(1u, e2etest::occurrences(mirror, "COO:00000" + std::to_string(coo))) << coo;
        EXPECT_EQ(1u, e2etest::occurrences(mirror, "CCF:000001"));
        EXPECT_EQ(2u, e2etest::occurrences(mirror, "CCF:000002"));
        EXPECT_EQ(3u, e2etest::occurrences(mirror, "GNF:0000"));
        EXPECT_NE(std::string::npos, mirror.find("CNPJ:      11222333000144"));
    }
    // The day's COOs are 2 to 9; as no Z report closes an earlier day, the
    // reading by its date starts at the journal's first COO.
    static std::vector<e2etest::Reading> Readings() {
        const char* files = "older";
        return {
            {"by_journal_date", DUMP_RANGE_DATES, "22082024", "22082024", files, {2, 9}},
            {"whole", DUMP_RANGE_ALL, "", "", files, {}},
            {"by_coo", DUMP_RANGE_COO, "1", "9", files, {}},
        };
    }
};

TEST_F(OlderGenerations, EveryReadingOfASecondGenerationDumpBecomesTheGoldenImageAndTheLegalFiles) {
    ASSERT_EQ(journaltest::writeJournalImage("flat.img", e2etest::OlderJournal(false, false)), "");
    checkEveryReading<MFDCORE>("older", 2, Readings(), vCheckDocuments);
}

// The card holds the same documents as the store's journal: the readings
// give the same images and files.
TEST_F(OlderGenerations, EveryReadingOfAFirstGenerationCardBecomesTheGoldenImageAndTheLegalFiles) {
    ASSERT_TRUE(e2etest::writeCardImage("flat.img", e2etest::OlderJournal(true, false)));
    checkEveryReading<MFDCORE>("older", 1, Readings(), vCheckDocuments);
}

// A dump is read offline, long after its day: the reading by journal date
// finds the day's COOs and gives the golden image whatever the reading
// machine's clock says, the first reading of the process included.
TEST_F(OlderGenerations, AReadingByJournalDateOfAnOldDumpDoesNotDependOnTheClock) {
    ASSERT_EQ(journaltest::writeJournalImage("flat.img", e2etest::OlderJournal(false, false)), "");
    ASSERT_TRUE(e2etest::writeCompressed("flat.img", 2, "dump.cmp"));
    ASSERT_TRUE(e2etest::writeCardImage("card.img", e2etest::OlderJournal(true, false)));
    const e2etest::Reading reading = Readings()[0];
    const struct {
        const char* path;
        int generation;
        bool compressed;
    } dumps[] = {{"flat.img", 2, false}, {"dump.cmp", 2, true}, {"card.img", 1, false}};
    const struct {
        const char* name;
        int year;  // 0: the clock unpinned
    } clocks[] = {{"unpinned", 0}, {"two years on", 2026}, {"late on the day", 2024}};
    for (const auto& clock : clocks) {
        for (const auto& dump : dumps) {
            SCOPED_TRACE(std::string(clock.name) + " " + dump.path);
            CLK_Reset();
            if (clock.year == 2026) ejtest::PinLocalClock(2026, 12, 13, 9, 30, 0);
            if (clock.year == 2024) ejtest::PinLocalClock(2024, 8, 22, 23, 59, 0);
            unsigned int found[2] = {};
            int failed = -1;
            const e2etest::Image image =
                e2etest::readDump(dump.path, dump.generation, dump.compressed, reading, &failed, found);
            ASSERT_EQ(0, failed);
            EXPECT_EQ(2u, found[0]);
            EXPECT_EQ(9u, found[1]);
            e2etest::expectGolden("older_by_journal_date.hex", e2etest::hexDump(image));
        }
    }
    CLK_Reset();
}

// Documents cut before their closing get made-up closings in the layout of
// the real ones (times in two bytes), so the analyser reads every document
// that follows in step; a dated closing 1181 is copied as it stands.
class OlderCutDocuments : public e2etest::EndToEndTest {
protected:
    void vCheckCutJournal(int generation) {
        for (const e2etest::Reading& reading :
             {e2etest::Reading{"whole", DUMP_RANGE_ALL, "", "", "", {}},
              e2etest::Reading{"by_coo", DUMP_RANGE_COO, "1", "10", "", {}}}) {
            SCOPED_TRACE(reading.name);
            ejtest::PinLocalClock(2024, 8, 23, 9, 30, 0);
            int failed = -1;
            const e2etest::Image image = e2etest::readDump("flat.img", generation, false, reading, &failed);
            ASSERT_EQ(0, failed);
            const std::string text(image.begin(), image.end());
            // The real dated closing of journal document 0 as stored (code,
            // flags, date, time), then the serialization's date and time;
            // the made-up closing of that document (flags with bits 2 and 3
            // set, the opening's date, its time 120 in two bytes), then the
            // code of the next closing, 1161.
            EXPECT_NE(std::string::npos, text.find(std::string("\x9D\x04\x80", 3) + e2etest::Le16(8998) +
                                                   e2etest::Le16(200) + e2etest::Le16(0) + e2etest::Le32(120)));
            const size_t madeUp = text.find(std::string("\x9D\x04\x0C", 3));
            ASSERT_NE(std::string::npos, madeUp);
            EXPECT_EQ(e2etest::Le16(120) + e2etest::Le16(1161), text.substr(madeUp + 5, 4));
            // The made-up closings of the receipt, the ticket, the manager
            // report, the X and the Z report (flags 0 with bits 2 and 3).
            for (uint16_t closing : {1170, 1169, 1175, 1173, 1171})
                EXPECT_NE(std::string::npos, text.find(e2etest::Le16(closing) + "\x0C")) << closing;

            std::remove("dump_mfd.txt");
            const gentest::JobFiles files = runImage<MFDCORE>(text);
            EXPECT_EQ(lastResult, MFDCORE::RUN_READ);
            EXPECT_FALSE(files.failed);
            if (zavrotest::fileExists("dump_mfd.txt"))
                ADD_FAILURE() << "derailed:\n" << zavrotest::readFile("dump_mfd.txt");
            const std::string& mirror = files.mirror();
            for (int coo = 1; coo <= 10; ++coo) {
                char number[16];
                std::snprintf(number, sizeof number, "COO:%06d", coo);
                EXPECT_EQ(1u, e2etest::occurrences(mirror, number)) << coo;
            }
            EXPECT_NE(std::string::npos, mirror.find("CNPJ:      11222333000144"));
        }
    }
};

TEST_F(OlderCutDocuments, MadeUpClosingsOfASecondGenerationDumpKeepTheAnalyserInStep) {
    ASSERT_EQ(journaltest::writeJournalImage("flat.img", e2etest::OlderCutJournal(false)), "");
    vCheckCutJournal(2);
}

TEST_F(OlderCutDocuments, MadeUpClosingsOfAFirstGenerationCardKeepTheAnalyserInStep) {
    ASSERT_TRUE(e2etest::writeCardImage("flat.img", e2etest::OlderCutJournal(true)));
    vCheckCutJournal(1);
}

}  // namespace
