// What the Sintegra writer does when a file, the memory or a table fails
// it: a file or memory failure ends the writer with nothing under the output
// name and no item file left; an item beyond a full table is left out of a
// file that is otherwise whole. Every failure is reported.
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "file_size_limit.h"
#include "sintegra_xml_fixture.h"
#include "writers/TableMemory.h"

using namespace offlinetest;
using regtest::records;

namespace {

// Counts the records whose first characters equal kind: 75 counts every record of that type, 60D
// only that sub-type.
size_t countOf(const std::string& file, const std::string& kind) {
    size_t n = 0;
    for (const std::string& r : records(file)) n += r.compare(0, kind.size(), kind) == 0 ? 1 : 0;
    return n;
}

class SintegraFailureTest : public OfflineFileTest {
protected:
    // Lifts the allocation limit with -1 even when an assertion ended the test early, so no later
    // test runs under a limit.
    void TearDown() override {
        tablememory::vLimitAllocationsForTests(-1);
        OfflineFileTest::TearDown();
    }

    // Two days of items of 150 products, enough for every table and index
    // to grow, with the Z reductions.
    static void feedDays(DOCSIN& w) {
        // Records 10 and 11 come first, then two days of items, each day closed after its 60M and
        // 60A.
        w.vSave10();
        w.vSave11();
        char code[16];
        for (int day : {DAY_2024_03_31, DAY_2024_04_01}) {
            for (int i = 0; i < 150; ++i) {
                // Codes run from 789000 to 789149, distinct within a day and repeated on the
                // second day; every fourth item (i % 4 == 3) carries the rate F instead of 1800.
                std::snprintf(code, sizeof code, "789%03d", i);
                w.iAddItem(day, 100 + i, 0, 1, code, 1000, "PRODUTO", "UN", 500, 500, i % 4 == 3 ? "F" : "1800", 90);
            }
            // The 60M covers the item numbers 100 to 249 that the loop used (100 + 149 = 249).
            w.vSave60M(day, 100, 249, 15, 2, 75000, 100000);
            w.vSave60A(day, "1800", 1500);
            closeDay(w);
        }
    }
    // The files left in the test's directory that a Sintegra job makes.
    std::vector<std::string> sintegraFiles() const {
        std::vector<std::string> found;
        // A name counts when it contains _SIN.txt, which covers both the output and the item file.
        for (const std::string& name : files())
            if (name.find("_SIN.txt") != std::string::npos) found.push_back(name);
        return found;
    }
};

TEST_F(SintegraFailureTest, OutputThatCannotBeMadeEndsTheWriter) {
    // 1020 characters plus _SIN.txt make 1028, beyond the 1023 the case names.
    const std::string longPath = std::string(1020, 'x') + "_SIN.txt";
    const struct {
        const char* what;
        std::function<void()> arrange;
        std::string path;
    } cases[] = {
        {"a missing folder", [] {}, "missing/job_SIN.txt"},
        {"a path of more than 1023 characters", [] {}, longPath},
        {"a folder where the item file goes", [] { ASSERT_EQ(mkdir(ITEM_FILE, 0777), 0); }, SIN_FILE},
        {"a symbolic link where the item file goes",
         [] { ASSERT_EQ(symlink("elsewhere.txt", ITEM_FILE), 0); }, SIN_FILE},
    };
    // Each case starts the writer on a path it cannot use, then still feeds and ends it, to show
    // that later calls neither clear the failure nor make the output.
    for (const auto& c : cases) {
        c.arrange();
        DOCSIN w;
        w.vStartSINTEGRA(c.path.c_str());
        EXPECT_TRUE(w.bFailed()) << c.what;
        setEstablishment(w);
        w.iSetECFid(regtest::SERIAL, "1", CNPJ, IE);
        feedDays(w);
        endSintegra(w);
        EXPECT_TRUE(w.bFailed()) << c.what;
        EXPECT_FALSE(zavrotest::fileExists(SIN_FILE)) << c.what;
        // The link's target must not have been created through the link.
        EXPECT_FALSE(zavrotest::fileExists("elsewhere.txt")) << c.what;
        for (const std::string& name : sintegraFiles())
            EXPECT_EQ(name, ITEM_FILE) << c.what << ": only the folder or link the test made stays";
        // Only one of these applies in each case: rmdir removes the folder, unlink the link, and
        // the other call fails without effect.
        rmdir(ITEM_FILE);
        unlink(ITEM_FILE);
    }
}

TEST_F(SintegraFailureTest, FullDiskEndsTheWriter) {
    // A first run with no limit measures the whole file, so each limit below is known to be too
    // small for it.
    rlim_t size = 0;
    {
        auto w = startSintegra();
        feedDays(*w);
        size = endSintegra(*w).size();
        // Over 70000 bytes, so the limits size / 2 and size - 1 still let a large part of the file
        // be written before the limit is hit.
        ASSERT_GT(size, 70000u) << "more than one buffer of the writer";
        std::remove(SIN_FILE);
    }
    // The item file of a day (150 lines) fits the second limit, not the file.
    for (rlim_t limit : {rlim_t(0), rlim_t(300), rlim_t(20000), size / 2, size - 1}) {
        auto w = startSintegra();
        {
            FileSizeLimit full(limit);
            feedDays(*w);
            endSintegra(*w);
        }
        EXPECT_TRUE(w->bFailed()) << limit;
        // gtest evaluates the message only when the expectation fails, so front() is read only
        // when the list is not empty.
        EXPECT_TRUE(sintegraFiles().empty()) << limit << ": " << sintegraFiles().front();
    }
}

TEST_F(SintegraFailureTest, WriterDestroyedBeforeTheEndLeavesNoFiles) {
    {
        auto w = startSintegra();
        feedDays(*w);
        // One more item after both days were closed, so an item file is open when the writer is
        // destroyed without endSintegra.
        w->iAddItem(DAY_2024_04_01, 300, 0, 1, "789100", 1000, "PRODUTO", "UN", 500, 500, "1800", 90);
        ASSERT_TRUE(zavrotest::fileExists(ITEM_FILE));
    }
    EXPECT_TRUE(files().empty()) << files().front();
}

// Every allocation of a job made to fail in turn: each failure is reported
// with nothing left behind; once all allocations succeed the file is whole.
TEST_F(SintegraFailureTest, MemoryThatCannotBeHadEndsTheWriter) {
    // The reference run with no limit; the first later run that succeeds must give exactly these
    // bytes.
    std::string whole;
    {
        auto w = startSintegra();
        feedDays(*w);
        whole = endSintegra(*w);
        ASSERT_FALSE(w->bFailed());
        std::remove(SIN_FILE);
    }
    int failures = 0;
    // The allowed allocations grow from 0 until a run succeeds, so each smaller count makes some
    // allocation of the job fail; the cap of 100 stops the loop if success never comes.
    for (long allowed = 0;; ++allowed) {
        ASSERT_LT(allowed, 100) << "the job never succeeded";
        auto w = startSintegra();
        tablememory::vLimitAllocationsForTests(allowed);
        feedDays(*w);
        const std::string file = endSintegra(*w);
        // The limit is lifted before the checks, so the assertions and the next startSintegra
        // allocate freely.
        tablememory::vLimitAllocationsForTests(-1);
        if (!w->bFailed()) {
            EXPECT_EQ(file, whole) << allowed;
            break;
        }
        ++failures;
        EXPECT_TRUE(sintegraFiles().empty()) << allowed << ": " << sintegraFiles().front();
    }
    // At least one failing count shows that the job allocates through the limited memory at all.
    EXPECT_GT(failures, 0);
}

TEST_F(SintegraFailureTest, ItemsBeyondAFullTableAreLeftOut) {
    // Every sale uses item number 10 and differs only in day, code and rate.
    const auto sell = [](DOCSIN& w, int day, const char* code, const char* rate) {
        w.iAddItem(day, 10, 0, 1, code, 1000, "PRODUTO", "UN", 500, 500, rate, 90);
    };
    // The cases show the three capacities in order: the products, the codes of a day and the codes
    // of the months.
    const struct {
        const char* what;
        sintegra::Tables::Capacities capacities;
        std::function<void(DOCSIN&)> feed;
        size_t products;
        size_t dayEntries;
        size_t monthEntries;
        size_t items;
        bool failed;
    } cases[] = {
        {"a third product", {2, 10, 10},
         [&](DOCSIN& w) {
             for (const char* code : {"A", "B", "C", "A"}) sell(w, DAY_2024_03_01, code, "1800");
         },
         2, 2, 2, 3, true},
        {"a third code of the day", {10, 2, 10},
         [&](DOCSIN& w) {
             for (const char* code : {"A", "B", "C", "B"}) sell(w, DAY_2024_03_01, code, "1800");
         },
         2, 2, 2, 3, true},
        {"a cancellation needs no day entry", {10, 2, 10},
         [&](DOCSIN& w) {
             for (const char* code : {"A", "B"}) sell(w, DAY_2024_03_01, code, "1800");
             sell(w, DAY_2024_03_01, "C", "CANC");
         },
         3, 2, 2, 3, false},
        {"a third code of the months", {10, 10, 2},
         [&](DOCSIN& w) {
             sell(w, DAY_2024_03_31, "A", "1800");
             closeDay(w);
             sell(w, DAY_2024_04_01, "A", "1800");
             sell(w, DAY_2024_04_01, "B", "1800");
         },
         1, 2, 2, 2, true},
    };
    // With room for two products, C is refused and appears in no record, while the second A needs
    // no new entry; with room for two codes a day, C is also left out of the products; a cancelled
    // sale takes no day entry, so C fits and nothing fails.
    for (const auto& c : cases) {
        auto w = startSintegra(c.capacities);
        // In the months case the entries are by code and month: A in March, A in April, then B in
        // April is the third and is left out along with its product and item.
        c.feed(*w);
        closeDay(*w);
        const std::string file = endSintegra(*w);
        EXPECT_EQ(w->bFailed(), c.failed) << c.what;
        EXPECT_EQ(countOf(file, "75"), c.products) << c.what;
        EXPECT_EQ(countOf(file, "60D"), c.dayEntries) << c.what;
        EXPECT_EQ(countOf(file, "60R"), c.monthEntries) << c.what;
        EXPECT_EQ(countOf(file, "60I"), c.items) << c.what;
        // Whatever is left out, the file must still pass the layout checker as a whole file, and
        // no item file may remain.
        const auto problems = sintegracheck::problemsOf(file);
        EXPECT_TRUE(problems.empty()) << c.what << ": " << layoutcheck::describe(problems);
        EXPECT_FALSE(zavrotest::fileExists(ITEM_FILE)) << c.what;
    }
}

// The day table of the standard size holds 49,999 product codes.
TEST_F(SintegraFailureTest, StandardDayTableHoldsItsEntries) {
    auto w = startSintegra();
    char code[16];
    // 50000 distinct six-digit codes on one day: the first 49999 must not fail the writer, and the
    // last one must.
    for (int i = 1; i <= 50000; ++i) {
        std::snprintf(code, sizeof code, "%06d", i);
        w->iAddItem(DAY_2024_03_01, i, 0, 1, code, 1000, "PRODUTO", "UN", 500, 500, "1800", 90);
        if (i == 49999) {
            EXPECT_FALSE(w->bFailed());
        }
    }
    closeDay(*w);
    const std::string file = endSintegra(*w, false, false);
    EXPECT_TRUE(w->bFailed());
    // The 50000th code is left out of both the 60D and the 60I records.
    EXPECT_EQ(countOf(file, "60D"), 49999u);
    EXPECT_EQ(countOf(file, "60I"), 49999u);
}

}  // namespace
