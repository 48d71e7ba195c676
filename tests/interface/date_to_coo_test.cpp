// The date range turned into a COO range: the Z reductions around the two
// dates come from the fiscal-memory increment, and the journal read by COO
// after each of them tells on which day the next fiscal day opened.
#include <string>
#include <vector>

#include "interface_fixture.h"
#include "link/utils.h"
#include "mf_files.h"
#include "segmented_journal.h"
#include "test_files.h"

namespace {

using namespace interfacetest;

const std::string SERIAL = "ZA010000000000012345";
const std::string INCREMENT = "./" + SERIAL + "/Temp/temp_mf_inc.bin";

// Days: 4402 is 20/01/2012.
struct Reduction {
    uint32_t crz, coo, day;
};
const std::vector<Reduction> MEMORY = {{1, 10, 4402}, {2, 20, 4403}, {3, 30, 4405}, {4, 40, 4407}};

std::string increment(const std::vector<Reduction>& reductions) {
    mftest::MFStream stream(false);
    stream.record(mftest::SERIALIZATION, 4400, 100,
                  mftest::serializationPayload(std::string(88, '1'), std::string(31, '2'), SERIAL, 1, "QR-P31 GXII",
                                               "ECF-IF", "ZAVRO"));
    for (const Reduction& r : reductions) {
        mftest::ZReduction z;
        z.crz = r.crz;
        z.coo = r.coo;
        stream.record(mftest::Z_REDUCTION, r.day, 79200, mftest::zPayload(z));
    }
    return stream.bytes();
}

std::string u16(uint16_t value) { return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}; }

// One search of the journal after a Z reduction: the first part (a text
// header and the reduction itself), then the opening of the next fiscal day
// on the day given; a day of 0 gives an empty part in its place.
zavrotest::ReplySpec firstPart() {
    return zavrotest::readingPart(std::string(21, 'H') + u16(2) + std::string(30, '\x01'), true);
}
zavrotest::ReplySpec openingPart(uint16_t openingDay) {
    return zavrotest::readingPart(openingDay == 0 ? "" : u16(8) + u16(openingDay) + std::string(10, '\x02'), true);
}

class DateToCOO : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        scriptPrinterData(SERIAL);
        scriptBuild("280");
        // The memory holds nothing after the increment's records.
        printer.script(MF_READING_BINARY.pszCode, "*", reply({"0", "0", "0", "0", ""}));
        ASSERT_EQ(iCreatePath(("./" + SERIAL + "/Temp/").c_str()), 0);
    }
    // The searches in order, the openings found in their second parts: the
    // first parts answer the reading's first option, the further parts its second.
    void searches(const std::vector<uint16_t>& openingDays) {
        std::vector<zavrotest::ReplySpec> further;
        for (uint16_t day : openingDays) further.push_back(openingPart(day));
        printer.script(MFD_READING.pszCode, "0002", firstPart());
        printer.scriptSequence(MFD_READING.pszCode, "0003", further);
    }
    // The COO range each search read.
    std::vector<std::string> searchedFrom() const {
        std::vector<std::string> from;
        for (const zavrotest::ReceivedFrame& frame : printer.frames())
            if (frame.commandCode() == MFD_READING.pszCode && frame.extension() == "0002")
                from.push_back(frame.fields[2] + "-" + frame.fields[3]);
        return from;
    }
    int convert(const std::string& from, const std::string& to) {
        std::snprintf(first, sizeof first, "%s", from.c_str());
        std::snprintf(last, sizeof last, "%s", to.c_str());
        return zavro.dwConvertDateToCOO(first, last);
    }

    char first[RANGE_COO_TEXT_SIZE];
    char last[RANGE_COO_TEXT_SIZE];
};

TEST_F(DateToCOO, RangesOfFiscalDays) {
    const struct {
        const char* name;
        std::string from, to;
        std::vector<uint16_t> openingDays;  // after the Z before the range, after the last Z of the range
        std::string firstCOO, lastCOO;
        std::vector<std::string> searchedFrom;
    } rows[] = {
        // Z1 (20/01) is before the range; the day after it opened on 21/01,
        // within it: from COO 11. The last Z of the range is Z3 (23/01); the
        // day after it opened on 24/01, after the range: to COO 30.
        {"days opened within the range", "21012012", "23012012", {4403, 4406}, "11", "30", {"10-999999", "30-999999"}},
        // The day after Z1 opened on 20/01, before the range: it is left out.
        {"first day opened before the range", "21012012", "23012012", {4402, 4406}, "21", "30",
         {"10-999999", "30-999999"}},
        // The day after Z3 opened on 24/01, within the range: to Z4's COO.
        {"last day opened within the range", "21012012", "24012012", {4403, 4406}, "11", "40",
         {"10-999999", "30-999999"}},
        // After the last Z the memory holds: a day not yet reduced.
        {"last day not reduced yet", "21012012", "30012012", {4403, 4408}, "11", "999999",
         {"10-999999", "40-999999"}},
        // Nothing found after the last Z: the range ends there.
        {"no opening after the last Z", "21012012", "23012012", {4403, 0}, "11", "30", {"10-999999", "30-999999"}},
        // Before the first Z: from COO 1.
        {"range from the first day", "01012012", "21012012", {4402, 4404}, "1", "20", {"1-999999", "20-999999"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        zavrotest::writeFile(INCREMENT, increment(MEMORY));
        printer.clearLog();
        searches(row.openingDays);
        ASSERT_EQ(convert(row.from, row.to), 0);
        EXPECT_STREQ(first, row.firstCOO.c_str());
        EXPECT_STREQ(last, row.lastCOO.c_str());
        EXPECT_EQ(searchedFrom(), row.searchedFrom);
        EXPECT_EQ(zavrotest::listDir("./" + SERIAL + "/Temp/"), std::vector<std::string>{"temp_mf_inc.bin"})
            << "the work files are removed";
    }
}

TEST_F(DateToCOO, NoFiscalDayInTheRange) {
    zavrotest::writeFile(INCREMENT, increment(MEMORY));
    // Z3 (23/01) is the last before 24/01; the day after it opened on 23/01
    // too, before the range, so the range would begin after Z4, and Z3 is
    // also the last Z on or before 24/01.
    searches({4405});
    EXPECT_EQ(convert("24012012", "24012012"), 1);
    EXPECT_EQ(zavrotest::listDir("./" + SERIAL + "/Temp/"), std::vector<std::string>{"temp_mf_inc.bin"});
}

TEST_F(DateToCOO, AMemoryWithoutReductions) {
    searches({4402, 4402});
    ASSERT_EQ(convert("20012012", "20012012"), 0);
    EXPECT_STREQ(first, "1");
    EXPECT_STREQ(last, "999999");
}

// A range file by date on a build that cannot read its journal by date is
// the reading by COO of the fiscal days found, under the COO header with
// the COOs right-aligned in six characters.
TEST_F(DateToCOO, ARangeFileByDateIsReadByTheCOOsOfItsDays) {
    zavrotest::writeFile(INCREMENT, increment(MEMORY));
    // The two searches (the openings on 21/01 and 24/01), then the
    // reading's own parts.
    printer.script(MFD_READING.pszCode, "0002", firstPart());
    printer.scriptSequence(MFD_READING.pszCode, "0003",
                           {openingPart(4403), openingPart(4406),
                            zavrotest::readingPart(std::string("\xFF\xFF") + "doc2", false)});
    printer.script(MFD_READING.pszCode, "0001", zavrotest::readingPart("doc1", true));
    ASSERT_EQ(zavro.dwGenerateMFDbinFile("21012012", "23012012", 'D', nullptr, "", "range.bin", "./", nullptr, 0,
                                         nullptr, nullptr),
              0);
    EXPECT_EQ(zavrotest::readFile("range.bin"), "MFD000COO    11    30" "doc1" "doc2");
    std::vector<std::string> reading;
    for (const zavrotest::ReceivedFrame& frame : printer.frames())
        if (frame.commandCode() == MFD_READING.pszCode && frame.extension() == "0001")
            reading.push_back(frame.fields[2] + "-" + frame.fields[3]);
    EXPECT_EQ(reading, std::vector<std::string>{"11-30"});
}

TEST_F(DateToCOO, RefusedDatesAskNothing) {
    EXPECT_EQ(convert("32012012", "20012012"), 1);
    EXPECT_EQ(statusText(), "02010000000000000000");
    EXPECT_EQ(convert("20012012", "2001201"), 1);
    EXPECT_EQ(statusText(), "02020000000000000000");
    EXPECT_TRUE(printer.frames().empty());
}

}  // namespace
