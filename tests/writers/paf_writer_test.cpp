// The PAF-ECF writer: R01 with the application's data and the Z dates, the
// R02/R03 selection, the coupon registers with the MF-additional letter, the
// R06 rules and the no-reduction notice.
#include "register_file_fixture.h"

using namespace regtest;

namespace {

// Tests drive a DOCPAF writer through its register calls and read back the finished file, checking
// each record at fixed 1-based positions through the fixture's field and recordsOf. SetUp gives
// each test a fresh writer from startPaf, and endPaf ends it and returns the file text. A Z
// reduction saved as an R06 of type "RZ" must be present for any record to be written; without one
// the output is only the no-reduction notice. Helpers add such a Z reduction for a given day
// number, add one item with fixed values, and fetch the single record of a code while flagging any
// count other than one.
class PafWriterTest : public RegisterFileTest {
protected:
    void SetUp() override {
        // The base fixture is set up before startPaf makes the writer, so the writer is created in
        // the state the fixture prepares.
        RegisterFileTest::SetUp();
        writer = startPaf();
    }

    void zReductionOn(int dayNumber) {
        // COO 130 and type "RZ" make this the Z reduction the file needs; the last argument is the
        // day number the writer turns into a Z date for R01, e.g. 366 gives 20010101.
        writer->vSaveRegisterR06(nullptr, 0, nullptr, 130, 0, 0, 0, "RZ", "20240302", "220500", dayNumber);
    }
    void addItem(const char* item, const char* description, char rounding = 'T', char mfAdditional = 0) {
        // Quantity 1000, unit price 1500 and total 1500 on totalizer 01T1800; only the item
        // number, description, rounding letter and MF-additional number vary, with rounding 'T'
        // and number 0 unless given.
        writer->vAddRegisterR05(SERIAL, mfAdditional, MODEL, "000121", "000101", item, "7891000100101", description,
                                1000, "UN", 1500, 0, 0, 1500, "01T1800", 'N', nullptr, nullptr, rounding, nullptr,
                                '3', '2');
    }
    std::string onlyRecord(const std::string& file, const char* code) {
        // EXPECT rather than ASSERT lets the test go on; a missing record yields an empty string
        // so later field checks fail instead of reading past an empty vector, and with duplicates
        // the first is used.
        const auto found = recordsOf(file, code);
        EXPECT_EQ(found.size(), 1u) << code;
        return found.empty() ? std::string() : found.front();
    }

    // Replaced by a second startPaf where a test needs another job after endPaf has ended the
    // first.
    std::unique_ptr<DOCPAF> writer;
};

TEST_F(PafWriterTest, R01CarriesTheApplicationAndTheZDates) {
    writer->vSetRegisterR01(SERIAL, 1, "ECF-IF", "ZAVRO", MODEL, "010203", "20230115", "101500", "1",
                            "12345678000195", "110.042.490.114", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j");
    writer->vSetPAFECFDataR01("98765432000110", "ISENTO", "IM12345", "SOFTWARE HOUSE EXEMPLO LTDA", "CAIXA FACIL",
                              "2.1.0", "0123456789ABCDEF0123456789ABCDEF01234567", "0109");
    // A call with every text empty leaves the first call's values in place, as the expectations
    // below show.
    writer->vSetPAFECFDataR01("", "", "", "", "", "", "", "");
    // Two Z reductions: R01 gets the date of the first and of the last.
    zReductionOn(366);
    zReductionOn(400);
    const std::string r01 = onlyRecord(endPaf(*writer), "R01");
    // Number 1 as the MF-additional argument is written as the letter A after the serial.
    EXPECT_EQ(field(r01, 1, 24), std::string("R01") + SERIAL + "A");
    // The firmware "010203" comes out dotted as 01.02.03 in a 10-wide field, "1" as 001, and brand
    // and model are padded to 20.
    EXPECT_EQ(field(r01, 25, 112), "ECF-IF " "ZAVRO               " "ZAVRO FS-700        " "01.02.03  " "20230115"
                                   "101500" "001" "12345678000195");
    // The dots of the registration number are dropped and the 12 digits padded to 14.
    EXPECT_EQ(field(r01, 113, 126), "110042490114  ");
    EXPECT_EQ(field(r01, 127, 168), "98765432000110" "ISENTO        " "IM12345       ");
    EXPECT_EQ(field(r01, 169, 258), "SOFTWARE HOUSE EXEMPLO LTDA             " "CAIXA FACIL" + std::string(29, ' ') +
                                        "2.1.0     ");
    EXPECT_EQ(field(r01, 259, 290), "0123456789ABCDEF0123456789ABCDEF") << "32 of the digest's 40 characters";
    // The last argument of vSetPAFECFDataR01 follows the two dates.
    EXPECT_EQ(field(r01, 291, 310), "20010101" "20010204" "0109") << "days 366 and 400";
}

TEST_F(PafWriterTest, ZDatesFromDayNumbers) {
    // Day 0 is 2000-01-01, so 59 lands on the leap day 2000-02-29 and 366 on 2001-01-01.
    const struct {
        int day;
        const char* date;
    } cases[] = {
        {0, "20000101"},    {59, "20000229"},  {366, "20010101"}, {400, "20010204"},
        {13880, "20380101"}, {-1, "19991231"}, {-10958, "19700102"},  // a negative instant counts by its size
    };
    for (const auto& c : cases) {
        // Eight digits in yyyymmdd form plus the terminator.
        char text[9];
        DOCPAF::vJulianDateToStr(c.day, text);
        EXPECT_STREQ(text, c.date) << c.day;
    }
}

// Day 0 counts as a real first Z date rather than an absent one: 0 and 5 give 20000101 and
// 20000106.
TEST_F(PafWriterTest, ZDatesOfAJobStartingOnDayZero) {
    zReductionOn(0);
    zReductionOn(5);
    EXPECT_EQ(field(onlyRecord(endPaf(*writer), "R01"), 291, 306), "20000101" "20000106");
}

TEST_F(PafWriterTest, OtherDocumentsAndWhatCountsAsAZReduction) {
    // An "RG" document, an "LX" X report and an "MF" memory reading, none of them an "RZ".
    writer->vSaveRegisterR06(nullptr, 0, nullptr, 125, 12, 3, 4, "RG", "20240302", "101010", 0);
    writer->vSaveRegisterR06(nullptr, 0, nullptr, 126, 0, 0, 0, "LX", "20240302", "101500", 0);
    writer->vSaveRegisterR06(nullptr, 0, nullptr, 127, 0, 0, 0, "MF", "20240302", "102000", 0);
    const std::string withoutZ = endPaf(*writer);
    EXPECT_EQ(withoutZ, DOCPAF::NO_REDUCTION_NOTICE) << "an X report and a memory reading are no Z reduction";
    // The whole file is the 50-byte notice and nothing else.
    EXPECT_EQ(withoutZ.size(), 50u);

    writer = startPaf();
    // MF-additional 2 comes out as the letter B, and the call's own serial and model replace the
    // job's.
    writer->vSaveRegisterR06("ZA010000000000099999", 2, "ZAVRO FS-900", 125, 12, 3, 4, "RG", "20240302", "101010", 0);
    writer->vSaveRegisterR06(nullptr, 0, nullptr, 126, 0, 0, 0, "LX", "20240302", "101500", 0);
    zReductionOn(800);
    // 'Z' as the MF-additional number lies above 15.
    writer->vSaveRegisterR06(nullptr, 'Z', nullptr, 129, 0, 0, 0, "CN", "20240302", "102000", 0);
    const auto r06 = recordsOf(endPaf(*writer), "R06");
    // Four of these calls are R06 lines, yet only two R06 records come out, the RG and the LX
    // ones.
    ASSERT_EQ(r06.size(), 2u);
    // COO 125, 12 and 3 are padded to six digits and 4 to four, then type, date and time.
    EXPECT_EQ(r06[0], "R06ZA010000000000099999BZAVRO FS-900        01" "000125" "000012" "000003" "0004" "RG"
                      "20240302" "101010");
    EXPECT_EQ(field(r06[1], 24, 24), " ") << "the LX call's 0 stands; a value above 15 changes nothing";
}

TEST_F(PafWriterTest, NewJobRecordsForgetTheApplicationAndTheZDates) {
    writer->vSetRegisterR01(SERIAL, 1, "ECF-IF", "ZAVRO", MODEL, "010203", "", "", "", "", "", "", "", "", "", "",
                            "", "", "", "", "");
    writer->vSetPAFECFDataR01("98765432000110", "ISENTO", "IM12345", "SOFTWARE HOUSE", "CAIXA", "2.1.0", "", "0109");
    zReductionOn(400);
    // A new job begins: the application data and the day-400 Z reduction saved before it are
    // forgotten.
    writer->vInitializeInterface(1, 2, 1);
    zReductionOn(366);
    const std::string r01 = onlyRecord(endPaf(*writer), "R01");
    // The printer stays from one job to the next: the emptied R01 names it
    // (serial, letter A of number 1, model at 52-71); its absent dates are zeros.
    EXPECT_EQ(field(r01, 1, 126), std::string("R01") + SERIAL + "A" + std::string(27, ' ') +
                                      (std::string(MODEL) + std::string(20, ' ')).substr(0, 20) +
                                      std::string(10, ' ') + std::string(31, '0') + std::string(14, ' '));
    // Only the day-366 reduction stays, so it is both first and last Z date, and the four
    // characters after them are blank instead of 0109.
    EXPECT_EQ(field(r01, 127, 310), std::string(14, '0') + std::string(150, ' ') + "2001010120010101    ");
}

TEST_F(PafWriterTest, ZReductionsAreChosenByCOOOrDateOfMovement) {
    // 5: COO only; 6: date of movement only, as the analyser fills it; 7: a
    // serial and nothing else; 8: totalizers only.
    writer->vSetRegisterR02(SERIAL, 1, MODEL, "01", "000005", "000120", "000002", "", "20240301", "220000",
                            "00000000123456", 'N');
    // No serial, model or user: this line takes the job's serial and model, and its letter stays
    // blank.
    writer->vSetRegisterR02("", 0, "", "", "000006", "", "", "20240302", "", "", "", 0);
    writer->vSetRegisterR02(SERIAL, 0, MODEL, "01", "000007", "", "", " 2024030", "", "", "", 'N');
    // CRZ 8 gets totalizers but no R02 line.
    for (const char* crz : {"000005", "000006", "000007", "000008"})
        writer->vSetRegisterR03(crz, "F1", "0000000000100");
    zReductionOn(800);
    const std::string file = endPaf(*writer);
    const auto r02 = recordsOf(file, "R02");
    const auto r03 = recordsOf(file, "R03");
    // Of CRZs 5 to 8 only 5 and 6 come out, in R02 and R03 alike.
    ASSERT_EQ(r02.size(), 2u);
    ASSERT_EQ(r03.size(), 2u);
    // CRZ 5's empty date of movement is written as eight zeros ahead of its other date.
    EXPECT_EQ(field(r02[0], 1, 101), std::string("R02") + SERIAL + "AZAVRO FS-700        01" "000005" "000120"
                                         "000002" "00000000" "20240301" "220000" "00000000123456" "N");
    // A line that names no printer names the job's (whose letter is none).
    EXPECT_EQ(field(r02[1], 4, 72), std::string(SERIAL) + " ZAVRO FS-700        00" "000006" "000000" "000000"
                                        "20240302");
    // The R03 line of CRZ 5 takes the letter, model and user 01 of that CRZ's R02 line; totalizer
    // F1 is padded to seven.
    EXPECT_EQ(field(r03[0], 24, 72), "AZAVRO FS-700        01000005F1     0000000000100");
    EXPECT_EQ(field(r03[1], 47, 52), "000006");
}

TEST_F(PafWriterTest, CouponKeepsItsTypeLettersAndCarriesTheLetter) {
    writer->vAddRegisterR04(nullptr, 1, nullptr, 101, 121, "20240301", 3000, 0, 'P', 0, 0, 3000, 0, 0, 0, "", "");
    writer->vSaveRegisterR04();
    writer->vAddRegisterR07(SERIAL, 1, MODEL, 121, 101, 0, "Dinheiro", 3000, 0, 0);
    writer->vSaveRegisterR07();
    zReductionOn(800);
    const std::string file = endPaf(*writer);
    const std::string r04 = onlyRecord(file, "R04");
    EXPECT_EQ(field(r04, 24, 24), "A");
    // Position 94 holds the discount type given as 'P', although the discount amount is 0.
    EXPECT_EQ(field(r04, 94, 94), "P") << "a zero discount keeps its type letter";
    EXPECT_EQ(field(r04, 108, 108), " ") << "a zero letter is a blank";
    EXPECT_EQ(field(r04, 123, 123), "N");
    EXPECT_EQ(field(r04, 137, 137), " ");
    // Dinheiro is padded to 15 and 3000 to 13 digits; the first zero after the amount comes out as
    // N.
    EXPECT_EQ(field(onlyRecord(file, "R07"), 24, 106), "AZAVRO FS-700        01000121000101000000Dinheiro       "
                                                       "0000000003000N0000000000000");
}

TEST_F(PafWriterTest, ItemIndicatorsAndDescriptions) {
    const struct {
        const char* description;
        char rounding;
        const char* stored;
        const char* indicators;  // 265 rounding, 266 own production
    } cases[] = {
        {"PAO FRANCES\x7F", 'T', "PAO FRANCES ", "TP"},
        {"PAO FRANCES", 'A', "PAO FRANCES", "AT"},
        {"LEITE\r\nINTEGRAL", 0, "LEITE INTEGRAL", "TT"},
        {"QUEIJO", 'X', "QUEIJO", "TT"},
    };
    int item = 0;
    // Items are numbered 1 to 4, each with MF-additional 1, hence letter A.
    for (const auto& c : cases) addItem(std::to_string(++item).c_str(), c.description, c.rounding, 1);
    writer->vSaveRegisterR05();
    zReductionOn(800);
    const auto r05 = recordsOf(endPaf(*writer), "R05");
    ASSERT_EQ(r05.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::string stored = cases[i].stored;
        // The description field is 100 wide and blank-padded.
        stored.resize(100, ' ');
        EXPECT_EQ(field(r05[i], 76, 175), stored) << i;
        // Positions 267 and 268 are addItem's fixed '3' and '2'.
        EXPECT_EQ(field(r05[i], 265, 268), std::string(cases[i].indicators) + "32") << i;
        EXPECT_EQ(field(r05[i], 24, 24), "A") << i;
    }
}

TEST_F(PafWriterTest, ItemChangesAsInTheCotepeFile) {
    addItem("1", "ARROZ");
    // Each change names its item by the last argument; item 1 is the one added above.
    writer->vSetRegisterR05Increase(200, 1);
    writer->vSetRegisterR05Increase(0, 1);
    writer->vSetRegisterR05Discount(100, 1);
    writer->vSetRegisterR05Void('P', 2, 150, 1);
    // Item 1000 is outside the table: the change is dropped and the failure recorded.
    writer->vSetRegisterR05Increase(5, 1000);
    writer->vSaveRegisterR05();
    zReductionOn(800);
    const std::string r05 = onlyRecord(endPaf(*writer), "R05");
    EXPECT_EQ(field(r05, 194, 264), "00000100" "00000000" "00000000001250" "01T1800" "P" "0000002" "0000000000150"
                                    "0000000000200");
    EXPECT_TRUE(writer->bFailed()) << "an item number outside the table";
}

// A control character in a buyer's name, an item description or a payment
// method is written as a blank: every record stays one line of its width.
TEST_F(PafWriterTest, ControlCharactersInTextsAreWrittenAsBlanks) {
    // CR LF in the buyer's name becomes two blanks, whereas in the item description test above CR
    // LF became one.
    writer->vAddRegisterR04(nullptr, 0, nullptr, 101, 121, "20240301", 3000, 0, 'V', 0, 'V', 3000, 'N', 0, 0,
                            "JOAO\r\nDA SILVA", "");
    writer->vSaveRegisterR04();
    addItem("1", "CAFE\nTORRADO");
    writer->vSaveRegisterR05();
    writer->vAddRegisterR07(SERIAL, 0, MODEL, 121, 101, 0, "Cart\rao", 3000, 0, 0);
    writer->vSaveRegisterR07();
    zReductionOn(800);
    const std::string file = endPaf(*writer);
    // The buyer's name field is 40 wide.
    EXPECT_EQ(field(onlyRecord(file, "R04"), 138, 177), "JOAO  DA SILVA" + std::string(26, ' '));
    EXPECT_EQ(field(onlyRecord(file, "R05"), 76, 87), "CAFE TORRADO");
    EXPECT_EQ(field(onlyRecord(file, "R07"), 65, 79), "Cart ao        ");
}

TEST_F(PafWriterTest, PlaceholdersForEveryRegisterButR01) {
    // Only the printer is named: R01 takes the letter A from number 1, and R02 to R07 each get one
    // placeholder line.
    writer->vSetPrinterData(SERIAL, 1, MODEL);
    zReductionOn(800);
    const std::string file = endPaf(*writer);
    // R01 to R07 in that order, each exactly once.
    EXPECT_EQ(codesOf(file), (std::vector<std::string>{"R01", "R02", "R03", "R04", "R05", "R06", "R07"}));
    const std::string r05 = onlyRecord(file, "R05");
    EXPECT_EQ(field(r05, 59, 61), "000");
    EXPECT_EQ(field(r05, 231, 231), " ");
    EXPECT_EQ(field(r05, 24, 24), "A");
    // Absent dates and times are zeros.
    EXPECT_EQ(field(onlyRecord(file, "R02"), 65, 86), std::string(22, '0'));
    EXPECT_EQ(field(onlyRecord(file, "R04"), 59, 66), std::string(8, '0'));
    // Absent date and time of the R06 placeholder, 14 zeros.
    EXPECT_EQ(field(onlyRecord(file, "R06"), 71, 84), std::string(14, '0'));
}

}  // namespace
