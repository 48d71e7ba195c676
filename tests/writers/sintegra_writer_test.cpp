// The Sintegra writer: a whole job byte for byte, the records' fields at
// their official positions, the tables that group items into 60D, 60R and
// 75 records, and record 90's totals.
#include <functional>
#include <map>

#include "sintegra_xml_fixture.h"

using namespace offlinetest;
using regtest::field;
using regtest::golden;
using regtest::records;

namespace {

// Pads expected fields to their width; for example, blanks(15) fills the 35-character name field
// of record 10 after the 20 characters of "PADARIA EXEMPLO LTDA".
std::string blanks(size_t n) { return std::string(n, ' '); }

// The records of one kind ("10", "60D", "75" ...).
std::vector<std::string> recordsOf(const std::string& file, const std::string& kind) {
    std::vector<std::string> out;
    // Matching is by prefix and keeps the order of records(), so a kind of "60" would take in 60M,
    // 60A, 60D, 60I and 60R alike.
    for (const std::string& r : records(file))
        if (r.compare(0, kind.size(), kind) == 0) out.push_back(r);
    return out;
}

// Through OfflineFileTest, TearDown also checks every file left in the work directory, against the
// Sintegra layout or for XML well-formedness.
class SintegraWriterTest : public OfflineFileTest {
protected:
    // One item; the base is the value and the tax 18 % for a rate of digits.
    static void sell(DOCSIN& w, int day, int coo, int item, const char* code, long long quantity,
                     const char* description, const char* unit, long long value, const char* rate) {
        // A rate starting with a digit, such as "1800" or "0700", is taxed; "F", "N" and "CANC"
        // get base and tax 0. The tax divides in integers, so a value of 1500 gives 270 and a
        // value of 10 gives 1.
        const bool taxed = rate[0] >= '0' && rate[0] <= '9';
        w.iAddItem(day, coo, 0, item, code, quantity, description, unit, value, taxed ? value : 0, rate,
                   taxed ? value * 18 / 100 : 0);
    }
};

// Two fiscal days, the last of March and the first of April: sales under a
// rate, under substitution ("F", with an own-production description) and
// not taxed ("N"), a cancelled item, the Z reductions with their totals.
TEST_F(SintegraWriterTest, JobOfTwoDaysOverTwoMonths) {
    // startSintegra opens SIN_FILE as a framed job and gives it the fixture's establishment and
    // ECF identity.
    auto w = startSintegra();
    w->vSave10();
    w->vSave11();
    sell(*w, DAY_2024_03_31, 120, 1, "7891000100101", 1000, "CAFE TORRADO 500G", "UN", 1500, "1800");
    sell(*w, DAY_2024_03_31, 120, 2, "7891000200202", 2000, "PAO DE FORMA", "UN", 1000, "1800");
    // The description ends in 0x7F, which the table test shows is left out of record 75.
    sell(*w, DAY_2024_03_31, 121, 1, "2000000000017", 1500, "BOLO CASEIRO\x7F", "KG", 2250, "F");
    // Cancels coffee under COO 121 with the code already sold under COO 120 on the same day.
    sell(*w, DAY_2024_03_31, 121, 2, "7891000100101", 1000, "CAFE TORRADO 500G", "UN", 1500, "CANC");
    w->vSave60M(DAY_2024_03_31, 120, 121, 15, 2, 5250, 1000000);
    // The per-rate totals follow the sales above: "1800" is 1500 + 1000.
    w->vSave60A(DAY_2024_03_31, "1800", 2500);
    w->vSave60A(DAY_2024_03_31, "F", 2250);
    w->vSave60A(DAY_2024_03_31, "CANC", 1500);
    closeDay(*w);
    sell(*w, DAY_2024_04_01, 122, 1, "7891000100101", 2000, "CAFE TORRADO 500G", "UN", 3000, "1800");
    sell(*w, DAY_2024_04_01, 122, 2, "2000000000017", 500, "BOLO CASEIRO\x7F", "KG", 750, "F");
    sell(*w, DAY_2024_04_01, 122, 3, "SAC1", 1000, "SACOLA", "UN", 10, "N");
    // 3760 is the day's three sales, 3000 + 750 + 10, and the last argument rises by that much
    // from the previous day's 1000000.
    w->vSave60M(DAY_2024_04_01, 122, 122, 16, 2, 3760, 1003760);
    w->vSave60A(DAY_2024_04_01, "1800", 3000);
    w->vSave60A(DAY_2024_04_01, "F", 750);
    w->vSave60A(DAY_2024_04_01, "N", 10);
    closeDay(*w);
    // No flags are passed here, unlike the totals test, which picks 60R and 75 through them.
    const std::string file = endSintegra(*w);
    EXPECT_FALSE(w->bFailed());
    const std::string expected = golden("sintegra_job.txt");
    // Without this check, an empty golden would let an empty output pass.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(file, expected);
    // The item work file is expected to be gone once the job has ended.
    EXPECT_FALSE(zavrotest::fileExists(ITEM_FILE));
}

// Records 10 and 11 of the fixture's establishment and identity, field by
// field from their layouts.
const std::string RECORD_10 = "10" "12345678000195" "110042490114  " "PADARIA EXEMPLO LTDA" + blanks(15) +
                              "SAO PAULO" + blanks(21) + "SP" "1133334444" "20240301" "20240331" "331";
// Each record adds up to 126 characters. Numbers are right-aligned with zeros (100 becomes 00100,
// and 11999998888 becomes 011999998888). Record 10 writes the fixture's dates 01032024 and
// 31032024 year first.
const std::string RECORD_11 = "11" "RUA DAS FLORES" + blanks(20) + "00100" "LOJA 2" + blanks(16) + "CENTRO" +
                              blanks(9) + "01001000" "MARIA DA SILVA" + blanks(14) + "011999998888";

TEST_F(SintegraWriterTest, EstablishmentRecordsAndTotalsAlone) {
    auto w = startSintegra();
    w->vSave10();
    w->vSave11();
    // Here 90 is asked for directly, not through endSintegra.
    w->vSave90();
    w->vEndSINTEGRA();
    const std::string file = zavrotest::readFile(SIN_FILE);
    // Each record is 126 characters plus CR LF, so three records make 384 bytes.
    EXPECT_EQ(file.size(), 3 * 128u) << "three records and nothing after the last CR LF";
    const auto lines = records(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], RECORD_10);
    EXPECT_EQ(lines[1], RECORD_11);
    // The 99 pair counts 10, 11 and 90 itself. The last character is the number of 90 lines in the
    // file.
    EXPECT_EQ(lines[2], "90" "12345678000195" "110042490114  " "99" "00000003" + blanks(85) + "1");
}

// A framed job begins with record 10 and then record 11, once each, whatever
// its callers give first and however often they ask for them: a day whose
// opening the journal does not hold comes before them, or nothing comes but
// the end of the job.
TEST_F(SintegraWriterTest, AFramedJobBeginsWith10And11WhateverComesFirst) {
    const struct {
        const char* what;
        std::function<void(DOCSIN&)> feed;
        // The count of each kind other than 10 and 11 that the file must hold; the sum of these
        // counts also fixes the file's length.
        std::map<std::string, size_t> counts;
    } cases[] = {
        {"a day's Z reduction first, 10 and 11 asked for after it",
         [](DOCSIN& w) {
             sell(w, DAY_2024_03_01, 10, 1, "789100", 1000, "ARROZ", "UN", 500, "1800");
             w.vSave60M(DAY_2024_03_01, 10, 10, 15, 2, 500, 1000000);
             w.vSave60A(DAY_2024_03_01, "1800", 500);
             closeDay(w);
             w.vSave10();
             w.vSave11();
         },
         {{"60M", 1}, {"60A", 1}, {"60D", 1}, {"60I", 1}, {"60R", 1}, {"75", 1}, {"90", 1}}},
        {"a day's item lines first",
         [](DOCSIN& w) {
             sell(w, DAY_2024_03_01, 10, 1, "789100", 1000, "ARROZ", "UN", 500, "1800");
             // Only 60I is written for the day, so no 60D appears in this case's counts.
             w.vSave60I();
             w.vClear60DI();
         },
         {{"60I", 1}, {"60R", 1}, {"75", 1}, {"90", 1}}},
        {"nothing but the end of the job", [](DOCSIN&) {}, {{"90", 1}}},
        {"10 and 11 asked for twice",
         [](DOCSIN& w) {
             for (int twice = 0; twice < 2; ++twice) {
                 w.vSave10();
                 w.vSave11();
             }
         },
         {{"90", 1}}},
        {"11 asked for before 10", [](DOCSIN& w) { w.vSave11(); w.vSave10(); }, {{"90", 1}}},
    };
    for (const auto& c : cases) {
        auto w = startSintegra();
        c.feed(*w);
        const std::string file = endSintegra(*w);
        EXPECT_FALSE(w->bFailed()) << c.what;
        const auto lines = records(file);
        // At least 10, 11 and 90, so that indexing the first two lines is in range.
        ASSERT_GE(lines.size(), 3u) << c.what;
        EXPECT_EQ(lines[0], RECORD_10) << c.what;
        EXPECT_EQ(lines[1], RECORD_11) << c.what;
        // These counts catch a 10 or 11 written again later in the file, not only at its head.
        EXPECT_EQ(recordsOf(file, "10").size(), 1u) << c.what;
        EXPECT_EQ(recordsOf(file, "11").size(), 1u) << c.what;
        size_t others = 0;
        for (const auto& count : c.counts) {
            EXPECT_EQ(recordsOf(file, count.first).size(), count.second) << c.what << ": " << count.first;
            others += count.second;
        }
        // No record outside 10, 11 and the listed kinds may appear.
        EXPECT_EQ(lines.size(), 2 + others) << c.what;
        const auto problems = sintegracheck::problemsOf(file);
        EXPECT_TRUE(problems.empty()) << c.what << ": " << layoutcheck::describe(problems);
    }
}

// A job that is not framed (the day's 60 records alone) writes records 10
// and 11 only when asked, and each once.
TEST_F(SintegraWriterTest, AJobNotFramedWrites10And11OnlyWhenAsked) {
    // A file of its own, opened without the second argument that startSintegra passes to
    // vStartSINTEGRA.
    constexpr char DAY_FILE[] = "day_records.txt";
    for (const bool asked : {false, true}) {
        DOCSIN w;
        w.vStartSINTEGRA(DAY_FILE);
        setEstablishment(w);
        // The identity is set by hand here, as startSintegra would, because this writer is not
        // made by it.
        w.iSetECFid(regtest::SERIAL, "1", CNPJ, IE);
        sell(w, DAY_2024_03_01, 10, 1, "789100", 1000, "ARROZ", "UN", 500, "1800");
        w.vSave60M(DAY_2024_03_01, 10, 10, 15, 2, 500, 1000000);
        // Each record is asked for twice, yet the expected kinds below hold 10 and 11 once.
        if (asked) {
            w.vSave10();
            w.vSave11();
            w.vSave10();
            w.vSave11();
        }
        closeDay(w);
        w.vEndSINTEGRA();
        const std::string file = zavrotest::readFile(DAY_FILE);
        const auto lines = records(file);
        std::vector<std::string> kinds;
        // 60 records are told apart by their third character; every other kind takes two.
        for (const std::string& line : lines) kinds.push_back(line.substr(0, line.compare(0, 2, "60") == 0 ? 3 : 2));
        const std::vector<std::string> expected =
            asked ? std::vector<std::string>{"60M", "10", "11", "60D", "60I"} : std::vector<std::string>{"60M", "60D", "60I"};
        EXPECT_EQ(kinds, expected);
        if (!asked) {
            // Only the file without 10 and 11 is checked, against the layout for a file without
            // the frame.
            const auto problems = sintegracheck::problemsOf(file, sintegracheck::Frame::Without);
            EXPECT_TRUE(problems.empty()) << layoutcheck::describe(problems);
        }
    }
}

TEST_F(SintegraWriterTest, TextsAreCutAndNumbersReadFromTheirTexts) {
    auto w = std::make_unique<DOCSIN>();
    w->vStartSINTEGRA(SIN_FILE);
    // The name of more than 35 characters is cut, the tab in the city becomes a blank, and "SPX"
    // keeps two letters. The number "12A", the CEP and the phone " 42" are read as numbers; empty
    // texts become zeros.
    w->vSaveSintegraData("A NAME OF MORE THAN THIRTY-FIVE CHARACTERS", "STREET", "12A", "", "", "CITY\tTAB", "SPX",
                         "01001-000", "", " 42", "", "01032024", "");
    // The serial has 24 characters, and 60M keeps the first 20.
    w->iSetECFid("ZA0100000000000123456789", "0027", "12.345.678/0001-95", "ISENTO");
    w->vSave10();
    w->vSave11();
    w->vSave60M(DAY_2024_03_01, 1, 2, 3, 4, 5, 6);
    w->vSave90();
    w->vEndSINTEGRA();
    const std::string file = zavrotest::readFile(SIN_FILE);
    const std::string r10 = recordsOf(file, "10").at(0);
    const std::string r11 = recordsOf(file, "11").at(0);
    const std::string r60 = recordsOf(file, "60M").at(0);
    const struct {
        // The cases hold references to r10, r11 and r60, which outlive the loop below.
        const std::string& record;
        int from;
        int to;
        std::string expected;
    } cases[] = {
        {r10, 3, 16, "00000000000012"},  // a CNPJ read as a number stops at its first dot
        {r10, 17, 30, "ISENTO        "},
        {r10, 31, 65, "A NAME OF MORE THAN THIRTY-FIVE CHA"},
        {r10, 66, 95, "CITY TAB" + blanks(22)},  // a tab written as a blank
        {r10, 96, 97, "SP"},
        {r10, 98, 107, "0000000000"},
        {r10, 116, 123, "00000000"},  // an absent date
        {r11, 37, 41, "00012"},
        {r11, 79, 86, "00001001"},  // "01001-00": read up to the hyphen
        {r11, 115, 126, "000000000042"},
        {r60, 12, 31, "ZA010000000000012345"},
        {r60, 32, 34, "002"},  // "002" of "0027"
    };
    // field takes 1-based inclusive positions, so 31 to 65 is the 35-character name field of
    // record 10.
    for (const auto& c : cases)
        EXPECT_EQ(field(c.record, c.from, c.to), c.expected) << c.record.substr(0, 3) << " " << c.from;
}

// Each case feeds one job; the counts of some kinds of record and fields of
// given records are checked.
TEST_F(SintegraWriterTest, TablesGroupItemsIntoTheirRecords) {
    struct Expect {
        const char* kind;
        // Position among the file's records of that kind, in file order.
        size_t index;
        int from;
        int to;
        std::string value;
    };
    const struct {
        const char* what;
        std::function<void(DOCSIN&)> feed;
        std::map<std::string, size_t> counts;
        std::vector<Expect> fields;
    } cases[] = {
        {"two units of one code: two products, one code in the day and the month",
         [](DOCSIN& w) {
             sell(w, DAY_2024_03_01, 10, 1, "789100", 1000, "ARROZ", "UN", 500, "1800");
             // The same code under a second unit makes a second product (75), while 60D and 60R
             // add both: quantity 1000 + 2500 = 3500 and value 500 + 1250 = 1750.
             sell(w, DAY_2024_03_01, 10, 2, "789100", 2500, "ARROZ", "KG", 1250, "1800");
         },
         {{"75", 2}, {"60D", 1}, {"60R", 1}, {"60I", 2}},
         {{"60D", 0, 46, 58, "0000000003500"}, {"60D", 0, 59, 74, "0000000000001750"},
          {"60R", 0, 24, 36, "0000000003500"}, {"75", 0, 94, 99, "UN    "}, {"75", 1, 94, 99, "KG    "}}},
        {"a cancellation first, taken over by the next sale's rate and day",
         [](DOCSIN& w) {
             sell(w, DAY_2024_03_01, 10, 1, "789100", 1000, "ARROZ", "UN", 500, "CANC");
             // The cancelled day writes no 60D of its own, so the only 60D is the next day's with
             // quantity 1000. The 75 takes its period and rate 1800 from the later sale.
             closeDay(w);
             sell(w, DAY_2024_03_02, 11, 1, "789100", 1000, "ARROZ", "UN", 500, "1800");
         },
         {{"75", 1}, {"60D", 1}, {"60I", 2}},
         {{"75", 0, 3, 18, "2024030220240302"}, {"75", 0, 105, 108, "1800"}, {"60I", 0, 95, 98, "CANC"},
          {"60D", 0, 46, 58, "0000000001000"}}},
        {"a cancellation after the sale keeps the product and its sums",
         [](DOCSIN& w) {
             sell(w, DAY_2024_03_01, 10, 1, "789100", 1000, "ARROZ", "UN", 500, "1800");
             closeDay(w);
             // The cancellation widens the 75 period to the next day but leaves 60R's value of 500
             // in place.
             sell(w, DAY_2024_03_02, 10, 1, "789100", 1000, "ARROZ", "UN", 500, "CANC");
         },
         {{"75", 1}, {"60D", 1}, {"60R", 1}},
         {{"75", 0, 3, 18, "2024030120240302"}, {"75", 0, 105, 108, "1800"}, {"60R", 0, 37, 52, "0000000000000500"}}},
        {"substitution accumulates every sale, not a cancelled one",
         [](DOCSIN& w) {
             sell(w, DAY_2024_03_01, 10, 1, "200001", 1000, "BOLO", "KG", 100, "F");
             sell(w, DAY_2024_03_01, 10, 2, "200001", 1000, "BOLO", "KG", 250, "F");
             // The 75 at 114-126 holds 100 + 250 = 350, so the cancelled 250 is not added. Its
             // rate field is "0000", and 60D has no base.
             sell(w, DAY_2024_03_01, 10, 2, "200001", 1000, "BOLO", "KG", 250, "CANC");
         },
         {{"75", 1}, {"60I", 3}},
         {{"75", 0, 105, 108, "0000"}, {"75", 0, 114, 126, "0000000000350"}, {"60D", 0, 75, 90, "0000000000000000"},
          {"60D", 0, 59, 74, "0000000000000350"}}},
        {"N: the value as base in 60R, none in 60D",
         [](DOCSIN& w) { sell(w, DAY_2024_03_01, 10, 1, "SAC1", 1000, "SACOLA", "UN", 10, "N"); },
         {{"60R", 1}, {"60D", 1}},
         {{"60R", 0, 53, 68, "0000000000000010"}, {"60R", 0, 69, 72, "N   "}, {"60D", 0, 75, 90, "0000000000000000"},
          {"75", 0, 114, 126, "0000000000000"}}},
        {"a rate of digits: the value as base in 60D and 60R",
         [](DOCSIN& w) { sell(w, DAY_2024_03_01, 10, 1, "789100", 1000, "ARROZ", "UN", 500, "0700"); },
         {{"60R", 1}},
         {{"60R", 0, 53, 68, "0000000000000500"}, {"60D", 0, 75, 90, "0000000000000500"},
          {"75", 0, 105, 108, "0700"}}},
        {"one code over two months: one 60R for each month",
         [](DOCSIN& w) {
             // No closeDay comes between the two days, only the one after feed, yet 60R splits by
             // month. April's quantity is 2000 + 3000 = 5000 and its value 1000 + 1500 = 2500.
             sell(w, DAY_2024_03_31, 10, 1, "789100", 1000, "ARROZ", "UN", 500, "1800");
             sell(w, DAY_2024_04_01, 11, 1, "789100", 2000, "ARROZ", "UN", 1000, "1800");
             sell(w, DAY_2024_04_01, 11, 2, "789100", 3000, "ARROZ", "UN", 1500, "1800");
         },
         {{"60R", 2}, {"75", 1}},
         {{"60R", 0, 4, 36, "032024" "789100        " "0000000001000"}, {"60R", 0, 37, 52, "0000000000000500"},
          {"60R", 1, 4, 36, "042024" "789100        " "0000000005000"}, {"60R", 1, 37, 52, "0000000000002500"},
          {"75", 0, 3, 18, "2024033120240401"}}},
        {"a description over 53 characters or ending in 0x7F makes one product",
         [](DOCSIN& w) {
             // 63 characters, of which 75 keeps the first 53. Each code, sold twice, still gives
             // one 75.
             const char* longText = "BISCOITO RECHEADO SABOR CHOCOLATE COM AVELA PACOTE 140G UNIDADE";
             for (int i = 1; i <= 2; ++i) {
                 sell(w, DAY_2024_03_01, 10, i, "789300", 1000, longText, "UN", 300, "1800");
                 sell(w, DAY_2024_03_01, 11, i, "789400", 1000, "PAO CASEIRO\x7F", "UN", 300, "1800");
             }
         },
         {{"75", 2}},
         {{"75", 0, 41, 93, "BISCOITO RECHEADO SABOR CHOCOLATE COM AVELA PACOTE 14"},
          {"75", 1, 41, 93, "PAO CASEIRO" + blanks(42)}}},
        {"leading blanks and control characters of a description",
         [](DOCSIN& w) { sell(w, DAY_2024_03_01, 10, 1, "789100", 1000, "  PAO\r\nDOCE", "UN", 300, "1800"); },
         {{"75", 1}},
         {{"75", 0, 41, 93, "PAO  DOCE" + blanks(44)}}},
        {"75 in ascending code, equal codes in the order they first came",
         [](DOCSIN& w) {
             // 75 sorts by byte order, so "A10" comes before "A2". The two "A" sales, with
             // different descriptions, make two 75s in the order they came. 60D, one per code,
             // keeps arrival order and starts with "B".
             sell(w, DAY_2024_03_01, 10, 1, "B", 1000, "ONE", "UN", 1, "1800");
             sell(w, DAY_2024_03_01, 10, 2, "A2", 1000, "TWO", "UN", 1, "1800");
             sell(w, DAY_2024_03_01, 10, 3, "A", 1000, "THREE", "UN", 1, "1800");
             sell(w, DAY_2024_03_01, 10, 4, "A10", 1000, "FOUR", "UN", 1, "1800");
             sell(w, DAY_2024_03_01, 10, 5, "A", 1000, "FIVE", "UN", 1, "1800");
         },
         {{"75", 5}, {"60D", 4}},
         {{"75", 0, 19, 45, "A" + blanks(21) + "THREE"}, {"75", 1, 19, 44, "A" + blanks(21) + "FIVE"},
          {"75", 2, 19, 22, "A10 "}, {"75", 3, 19, 22, "A2  "}, {"75", 4, 19, 22, "B   "},
          {"60D", 0, 32, 45, "B" + blanks(13)}}},
        {"days past 2089 keep their dates",
         [](DOCSIN& w) { sell(w, 40000, 10, 1, "789100", 1000, "ARROZ", "UN", 500, "1800"); },
         {{"75", 1}},
         {{"75", 0, 3, 18, "2109070821090708"}, {"60I", 0, 4, 11, "21090708"}, {"60D", 0, 4, 11, "21090708"},
          {"60R", 0, 4, 9, "072109"}}},
        {"the 60I line of an item",
         [](DOCSIN& w) {
             // The base 2000 and tax 340 differ from what sell would pass, so each field of the
             // full 126-character line can be told apart.
             w.iAddItem(DAY_2024_03_01, 123456, 0, 7, "7891000100101", 1500, "CAFE", "UN", 2250, 2000, "1700", 340);
         },
         {{"60I", 1}},
         {{"60I", 0, 1, 126, "60I" "20240301" "ZA010000000000012345" "2D" "123456" "007" "7891000100101 "
                            "0000000001500" "0000000002250" "000000002000" "1700" "000000000340" + blanks(16)}}},
    };
    for (const auto& c : cases) {
        auto w = startSintegra();
        c.feed(*w);
        // Every case closes its last day here, so feed calls closeDay only between days.
        closeDay(*w);
        const std::string file = endSintegra(*w);
        EXPECT_FALSE(w->bFailed()) << c.what;
        for (const auto& count : c.counts) EXPECT_EQ(recordsOf(file, count.first).size(), count.second) << c.what;
        for (const Expect& e : c.fields) {
            const auto found = recordsOf(file, e.kind);
            // The index is checked first, so a missing record fails the case instead of reading
            // past the vector.
            ASSERT_LT(e.index, found.size()) << c.what << ": " << e.kind;
            EXPECT_EQ(field(found[e.index], e.from, e.to), e.value) << c.what << ": " << e.kind << " " << e.index;
        }
        const auto problems = sintegracheck::problemsOf(file);
        EXPECT_TRUE(problems.empty()) << c.what << ": " << layoutcheck::describe(problems);
    }
}

// Record 90 totals the types present and every record of the file.
TEST_F(SintegraWriterTest, TotalsCountTheRecordsOfTheFile) {
    const struct {
        const char* what;
        bool establishment;
        bool items;
        bool copyItems;
        bool monthly;
        bool products;
        // The expected type and count pairs of record 90, from position 31 on. In the first case,
        // 60 counts 3 60D, 4 60I and 3 60R; 99 is 10 + 4 plus 10, 11 and 90.
        std::string pairs;
    } cases[] = {
        {"60 and 75 with 10 and 11", true, true, true, true, true, "60" "00000010" "75" "00000004" "99" "00000017"},
        {"60 and 75, 10 and 11 left to the writer", false, true, true, true, true,
         "60" "00000010" "75" "00000004" "99" "00000017"},
        {"item lines not copied are not counted", true, true, false, true, true,
         "60" "00000006" "75" "00000004" "99" "00000013"},
        {"75 alone, 10 and 11 left to the writer", false, true, false, false, true, "75" "00000004" "99" "00000007"},
        {"no records but 10, 11 and 90", false, false, false, true, true, "99" "00000003"},
    };
    for (const auto& c : cases) {
        auto w = startSintegra();
        if (c.establishment) {
            w->vSave10();
            w->vSave11();
        }
        if (c.items) {
            // 4 products of 3 codes: 3 entries of the day and of the month, 4 items.
            sell(*w, DAY_2024_03_01, 10, 1, "789100", 1000, "ARROZ", "UN", 500, "1800");
            sell(*w, DAY_2024_03_01, 10, 2, "789100", 1000, "ARROZ", "KG", 500, "1800");
            sell(*w, DAY_2024_03_01, 10, 3, "789200", 1000, "FEIJAO", "UN", 500, "1800");
            sell(*w, DAY_2024_03_01, 10, 4, "789300", 1000, "SAL", "UN", 500, "F");
        }
        if (c.copyItems) {
            // closeDay writes 60D and 60I. The other branch writes 60D alone, and only for a
            // monthly case, so the 60I lines are never written or counted.
            closeDay(*w);
        } else if (c.items && c.monthly) {
            w->vSave60D();
            w->vClear60DI();
        }
        // 60R is asked for only when there are items to group, so the last case ends with 10, 11
        // and 90 alone.
        const std::string file = endSintegra(*w, c.monthly && c.items, c.products);
        const auto totals = recordsOf(file, "90");
        ASSERT_EQ(totals.size(), 1u) << c.what;
        // The pairs start right after the 30-character head of "90", the CNPJ and the IE.
        EXPECT_EQ(field(totals[0], 31, 30 + c.pairs.size()), c.pairs) << c.what;
        // Everything from the end of the pairs up to position 125 is blank; position 126 counts
        // the 90 lines.
        EXPECT_EQ(field(totals[0], 31 + c.pairs.size(), 125), blanks(95 - c.pairs.size())) << c.what;
        EXPECT_EQ(field(totals[0], 126, 126), "1") << c.what;
        const auto problems = sintegracheck::problemsOf(file);
        EXPECT_TRUE(problems.empty()) << c.what << ": " << layoutcheck::describe(problems);
    }
}

// More types than one 90 line holds: the pairs go on over more 90 lines.
TEST(SintegraTotalsTest, PairsBeyondNineGoOnTheNextLine) {
    // Only the CNPJ and the IE show up in the lines checked here.
    sintegra::EcfIdentity ecf = {"", "", "99999999000100", "111222333444"};
    const std::string head = "90" "99999999000100" "111222333444  ";
    // The fourth argument of vFormatTotals, 1007, rather than the sum of these counts, sets the 99
    // total, which adds the number of 90 lines: 1008 with one line and 1009 with two.
    const sintegra::TypeCount nine[] = {{"50", 200}, {"51", 1}, {"53", 2}, {"54", 400}, {"55", 3},
                                        {"60", 7},   {"61", 4}, {"70", 5}, {"75", 405}};
    const struct {
        size_t types;
        std::vector<std::string> lines;
    } cases[] = {
        {4, {head + "50" "00000200" "51" "00000001" "53" "00000002" "54" "00000400" "99" "00001008" + blanks(45) + "1"}},
        {8, {head + "50" "00000200" "51" "00000001" "53" "00000002" "54" "00000400" "55" "00000003" "60" "00000007"
                    "61" "00000004" "70" "00000005" "99" "00001008" + blanks(5) + "1"}},
        {9, {head + "50" "00000200" "51" "00000001" "53" "00000002" "54" "00000400" "55" "00000003" "60" "00000007"
                    "61" "00000004" "70" "00000005" "75" "00000405" + blanks(5) + "2",
             head + "99" "00001009" + blanks(85) + "2"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines;
        // The callback gets each finished line in turn; its data is copied at once.
        sintegra::vFormatTotals(ecf, nine, c.types, 1007, [&](const FixedWidthLine& line) {
            lines.emplace_back(line.pszData(), line.uSize());
        });
        ASSERT_EQ(lines.size(), c.lines.size()) << c.types;
        // Each formatted line carries its own CR LF.
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], c.lines[i] + "\r\n") << c.types << " " << i;
    }
}

}  // namespace
