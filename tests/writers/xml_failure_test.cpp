// What the XML writer does when its output or the memory fails it: the
// failure is reported, nothing is put under the output name (a file already
// there stays as it was) and no temporary file is left; an output that does
// not open at the end is tried again, sleeping between tries.
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

#include "file_size_limit.h"
#include "sintegra_xml_fixture.h"
#include "writers/TableMemory.h"

using namespace offlinetest;

namespace {

constexpr char OLD_CONTENT[] = "<mfd>an earlier document</mfd>";

class XmlFailureTest : public OfflineFileTest {
protected:
    void TearDown() override {
        tablememory::vLimitAllocationsForTests(-1);
        OfflineFileTest::TearDown();
    }
    // Seventy coupons of three items and a payment each, enough for every
    // table and index to grow.
    static void feed(DOCXML& w) {
        STHEADERDATA h = {};
        std::snprintf(h.szCompanyName, sizeof h.szCompanyName, "PADARIA EXEMPLO LTDA");
        for (int coo = 1; coo <= 70; ++coo) {
            STCOUNTERS c = {};
            c.iCOO = coo;
            w.vPrintHeader(1, &h, nullptr, &c, DAY_2024_03_01, 0, false, "");
            for (int item = 1; item <= 3; ++item)
                w.vPrintFiscalItem(coo, item, "789100", "ARROZ", 1000, 3, "UN", 500, 2, "T1800", 500);
            w.vPrintPayment(coo, false, "Dinheiro", "", "", 1500);
        }
    }
    // Files other than the earlier document: temporary files of the writer.
    std::vector<std::string> leftOver() const {
        std::vector<std::string> found;
        for (const std::string& name : files())
            if (name != XML_FILE) found.push_back(name);
        return found;
    }
};

TEST_F(XmlFailureTest, OutputThatCannotBeCreatedIsReported) {
    const std::string longPath = std::string(1020, 'x') + "_.xml";
    for (const std::string& path : {std::string("missing/job_.xml"), longPath, std::string()}) {
        DOCXML w;
        EXPECT_EQ(w.iCreateNewFile(path.c_str()), 1) << path.size();
        EXPECT_TRUE(w.bFailed());
        feed(w);
        w.vFlushBuffer();
        EXPECT_TRUE(w.bFailed());
        EXPECT_TRUE(files().empty()) << files().front();
    }
}

// The output's folder goes away after the start: the end tries for the
// window given, asleep between tries, and gives up.
TEST_F(XmlFailureTest, OutputThatDoesNotOpenAtTheEndIsTriedAgainAsleep) {
    ASSERT_EQ(mkdir("out", 0777), 0);
    DOCXML w(400);
    ASSERT_EQ(w.iCreateNewFile("out/job_.xml"), 0);
    feed(w);
    ASSERT_EQ(rmdir("out"), 0);
    timespec wallStart;
    clock_gettime(CLOCK_MONOTONIC, &wallStart);
    const std::clock_t cpuStart = std::clock();
    w.vFlushBuffer();
    const double cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    timespec wallEnd;
    clock_gettime(CLOCK_MONOTONIC, &wallEnd);
    const double wallSeconds =
        static_cast<double>(wallEnd.tv_sec - wallStart.tv_sec) + (wallEnd.tv_nsec - wallStart.tv_nsec) / 1e9;
    EXPECT_TRUE(w.bFailed());
    EXPECT_GE(wallSeconds, 0.4);
    EXPECT_LT(wallSeconds, 5.0);
    EXPECT_LT(cpuSeconds, wallSeconds / 4) << "the tries must sleep, not spin";
    EXPECT_TRUE(files().empty());
}

TEST_F(XmlFailureTest, FullDiskLeavesTheEarlierDocument) {
    rlim_t size = 0;
    {
        DOCXML w;
        ASSERT_EQ(w.iCreateNewFile(XML_FILE), 0);
        feed(w);
        w.vFlushBuffer();
        size = zavrotest::readFile(XML_FILE).size();
        ASSERT_GT(size, 40000u) << "more than one buffer of the writer";
    }
    for (rlim_t limit : {rlim_t(0), rlim_t(100), size / 2, size - 1}) {
        zavrotest::writeFile(XML_FILE, OLD_CONTENT);
        DOCXML w;
        ASSERT_EQ(w.iCreateNewFile(XML_FILE), 0);
        feed(w);
        {
            FileSizeLimit full(limit);
            w.vFlushBuffer();
        }
        EXPECT_TRUE(w.bFailed()) << limit;
        EXPECT_EQ(zavrotest::readFile(XML_FILE), OLD_CONTENT) << limit;
        EXPECT_TRUE(leftOver().empty()) << limit << ": " << leftOver().front();
    }
}

// Every allocation of a job made to fail in turn: each failure is reported
// and writes nothing; once all allocations succeed the document is whole.
TEST_F(XmlFailureTest, MemoryThatCannotBeHadWritesNothing) {
    std::string whole;
    {
        DOCXML w;
        ASSERT_EQ(w.iCreateNewFile(XML_FILE), 0);
        feed(w);
        w.vFlushBuffer();
        ASSERT_FALSE(w.bFailed());
        whole = zavrotest::readFile(XML_FILE);
    }
    int failures = 0;
    for (long allowed = 0;; ++allowed) {
        ASSERT_LT(allowed, 100) << "the job never succeeded";
        zavrotest::writeFile(XML_FILE, OLD_CONTENT);
        DOCXML w;
        ASSERT_EQ(w.iCreateNewFile(XML_FILE), 0);
        tablememory::vLimitAllocationsForTests(allowed);
        feed(w);
        w.vFlushBuffer();
        tablememory::vLimitAllocationsForTests(-1);
        if (!w.bFailed()) {
            EXPECT_EQ(zavrotest::readFile(XML_FILE), whole) << allowed;
            break;
        }
        ++failures;
        EXPECT_EQ(zavrotest::readFile(XML_FILE), OLD_CONTENT) << allowed;
        EXPECT_TRUE(leftOver().empty()) << allowed;
    }
    EXPECT_GT(failures, 0);
}

}  // namespace
