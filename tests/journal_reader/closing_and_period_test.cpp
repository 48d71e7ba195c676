// Two walks of the generation-III reader that no reading uses: the date and
// time of a document's closing record by its template, and the journal
// period set from the day opening of a COO's day.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "journal/ZavroEJInterface.h"
#include "reading_fixture.h"

using namespace ejfw;
using journaltest::ReadingDocument;

namespace closing_and_period_test {

constexpr uint16_t DAY_ONE = 9100, DAY_TWO = 9101;

ReadingDocument DocumentAt(uint32_t coo, uint16_t type, uint16_t date, uint16_t firstLink = 0) {
    ReadingDocument d;
    d.coo = coo;
    d.type = type;
    d.date = date;
    d.firstLink = firstLink;
    d.bodyRecords = static_cast<uint8_t>(coo % 3);
    return d;
}

// Day one opened at 200 (tickets 201 and 202), day two opened at 203
// (tickets 204 to 206); ticket 205 closed in the afternoon.
std::vector<ReadingDocument> TwoDays() {
    std::vector<ReadingDocument> d = {DocumentAt(200, 8, DAY_ONE, 200), DocumentAt(201, 1, DAY_ONE),
                                      DocumentAt(202, 1, DAY_ONE), DocumentAt(203, 8, DAY_TWO, 3),
                                      DocumentAt(204, 1, DAY_TWO), DocumentAt(205, 1, DAY_TWO),
                                      DocumentAt(206, 1, DAY_TWO)};
    d[5].footerFlags = 0x81;  // bit 7: an afternoon time; bit 0
    d[5].footerTime = 3600;
    return d;
}

// Walks a reader's journal to the closing record of the document at a COO;
// its template, or 0 when there is none.
template <class Journal>
uint16_t ClosingOf(Journal& journal, uint8_t user, uint32_t coo) {
    uint16_t number = 0;
    tEJTemplateType kind = 0;
    bool end = false;
    if (!journal.fEJ_GetRecordAndType(user, coo, &number, &kind, &end)) return 0;
    while (journal.fEJ_GetNextRecordType(&number, &kind, &end) && !end && kind != EJ_TYPE_CLOSING)
        if (!journal.fEJ_SkipRecord()) return 0;
    return kind == EJ_TYPE_CLOSING ? number : 0;
}

class ClosingAndPeriod : public ejtest::ReadingTest {};

TEST_F(ClosingAndPeriod, TheClosingDateAndTimeByTheClosingsTemplate) {
    Open(TwoDays());
    ASSERT_EQ(ClosingOf(reader->journal(), USER, 205), 1149);
    // A template that is not a closing decodes nothing.
    uint16_t day = 7;
    uint32_t time = 7;
    uint8_t flags = 7;
    reader->get_footer_date(1161, &day, &time, &flags);
    EXPECT_EQ(day, 7);
    EXPECT_EQ(time, 7u);
    EXPECT_EQ(flags, 7);
    // The short closing: its date, its time with the afternoon's 43,200
    // seconds added, its flag byte.
    reader->get_footer_date(1149, &day, &time, &flags);
    EXPECT_EQ(day, DAY_TWO);
    EXPECT_EQ(time, 3600u + 43200u);
    EXPECT_EQ(flags, 0x81);
}

TEST_F(ClosingAndPeriod, TheJournalPeriodFromTheDayOpeningOfACoosDay) {
    Open(TwoDays());
    struct Case {
        uint32_t coo;
        uint16_t date;      // the period's opening date after the walk
        bool reachedFirst;  // no day opening on the way down
    };
    const Case cases[] = {{206, DAY_TWO, false}, {203, DAY_TWO, false}, {202, DAY_ONE, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coo);
        reader->journal_period_set_date_time(1, 4000);
        EXPECT_EQ(reader->recover_fiscal_date(c.coo, USER), c.reachedFirst);
        EXPECT_EQ(reader->journal_period_get_opening_date(), c.date);
        EXPECT_EQ(reader->journal_period_get_opening_time(), 0u);
    }
    // Tickets 1 to 4 of day two with no day opening: the walk ends at COO 1
    // with that ticket's date.
    Open({DocumentAt(1, 1, DAY_ONE), DocumentAt(2, 1, DAY_TWO), DocumentAt(3, 1, DAY_TWO), DocumentAt(4, 1, DAY_TWO)});
    reader->journal_period_set_date_time(1, 4000);
    EXPECT_TRUE(reader->recover_fiscal_date(4, USER));
    EXPECT_EQ(reader->journal_period_get_opening_date(), DAY_ONE);
    EXPECT_EQ(reader->journal_period_get_opening_time(), 0u);
}

}  // namespace closing_and_period_test

namespace closing_and_period_test {

// The search for the last technical intervention out, from the journal's
// last COO down.
TEST_F(ClosingAndPeriod, TheLastTechnicalInterventionOut) {
    struct Case {
        const char* name;
        std::vector<ReadingDocument> documents;
        bool found;
        uint32_t coo;
    };
    const Case cases[] = {
        // Down over the tickets; the day opening at 305 is not followed by an
        // intervention in, so the walk goes on down and meets the out at 304.
        {"straight down",
         {DocumentAt(300, 8, DAY_ONE, 300), DocumentAt(301, 1, DAY_ONE), DocumentAt(302, 3, DAY_ONE, 2),
          DocumentAt(303, 10, DAY_ONE, 1), DocumentAt(304, 11, DAY_ONE, 1), DocumentAt(305, 8, DAY_TWO, 1),
          DocumentAt(306, 1, DAY_TWO), DocumentAt(307, 1, DAY_TWO)},
         true, 304},
        // The Z report at 404 names the day opening 400: the walk goes on
        // from 401 (402 holds no intervention in) one down to 400, whose
        // next COO is an intervention in: two up, to the out at 402.
        {"up after a day opening",
         {DocumentAt(400, 8, DAY_ONE, 400), DocumentAt(401, 10, DAY_ONE, 1), DocumentAt(402, 11, DAY_ONE, 1),
          DocumentAt(403, 1, DAY_ONE), DocumentAt(404, 3, DAY_ONE, 4), DocumentAt(405, 8, DAY_TWO, 1)},
         true, 402},
        // The Z report at 504 names the day opening 500; after it, 502 holds
        // an intervention in: the walk goes two up from 501, to 503.
        {"up after a Z report",
         {DocumentAt(500, 8, DAY_ONE, 500), DocumentAt(501, 1, DAY_ONE), DocumentAt(502, 10, DAY_ONE, 2),
          DocumentAt(503, 11, DAY_ONE, 1), DocumentAt(504, 3, DAY_ONE, 4)},
         true, 503},
        // No intervention out: the walk ends below the first COO, which is given.
        {"none",
         {DocumentAt(600, 8, DAY_ONE, 600), DocumentAt(601, 1, DAY_ONE), DocumentAt(602, 3, DAY_ONE, 2)},
         false, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.documents);
        uint8_t user = 0;
        uint32_t coo = 0;
        EXPECT_EQ(reader->recover_search_techinical_out(&user, &coo), c.found);
        EXPECT_EQ(user, USER);
        EXPECT_EQ(coo, c.coo);
    }
}

}  // namespace closing_and_period_test

namespace closing_and_period_test {

// The older reader's closings (on a second-generation journal): an undated short closing (1149) takes the
// journal period's date (flag bits 5 and 6 clear: no days added) and its
// time from bytes 1 and 2; the dated templates 1169 to 1180 choose the same
// decoders as 1149 to 1160.
TEST_F(ClosingAndPeriod, TheOlderReadersClosingDateAndTime) {
    constexpr uint8_t OLDER_USER = 3;
    std::vector<ReadingDocument> documents = journaltest::ReadingTickets(80, 82, 0);
    documents[1].footerTime = 3600;  // bytes 1 and 2 of the closing record
    documents[1].footerFlags = 0x80;
    ASSERT_EQ(journaltest::writeJournalImage("journal2.img", journaltest::ReadingRecipe(2, OLDER_USER, documents)), "");
    auto older = std::make_unique<CZavroEJInterface>();
    ASSERT_EQ(older->NAND_SetMFDFile("journal2.img"), 0);
    older->vSetBoardType(2);
    for (uint16_t asked : {1149, 1169}) {
        SCOPED_TRACE(asked);
        ASSERT_EQ(ClosingOf(older->journal(), OLDER_USER, 81), 1149);
        older->journal_period_set_date_time(DAY_ONE, 0);
        uint16_t day = 7;
        uint32_t time = 7;
        uint8_t flags = 7;
        older->get_footer_date(1181, &day, &time, &flags);
        EXPECT_EQ(day, 7);
        EXPECT_EQ(time, 7u);
        older->get_footer_date(asked, &day, &time, &flags);
        EXPECT_EQ(day, DAY_ONE);
        EXPECT_EQ(time, 3600u + 43200u);
        EXPECT_EQ(flags, 0x80);
    }
    older->NAND_CloseMFDFile();
}

}  // namespace closing_and_period_test

namespace closing_and_period_test {

// The older reader's search on a second-generation journal: the Z report at
// 504 names the day opening 500 (its distance field 5); 502 holds an
// intervention in, so the walk turns up from 501 to the out at 503.
TEST_F(ClosingAndPeriod, TheOlderReadersLastTechnicalInterventionOut) {
    constexpr uint8_t OLDER_USER = 3;
    std::vector<ReadingDocument> documents = {DocumentAt(500, 8, 0, 1), DocumentAt(501, 1, 0),
                                              DocumentAt(502, 10, 0, 2), DocumentAt(503, 11, 0, 1),
                                              DocumentAt(504, 3, 0)};
    documents[4].time = 5;
    ASSERT_EQ(journaltest::writeJournalImage("journal2.img", journaltest::ReadingRecipe(2, OLDER_USER, documents)), "");
    auto older = std::make_unique<CZavroEJInterface>();
    ASSERT_EQ(older->NAND_SetMFDFile("journal2.img"), 0);
    older->vSetBoardType(2);
    uint8_t user = 0;
    uint32_t coo = 0;
    EXPECT_TRUE(older->recover_search_techinical_out(&user, &coo));
    EXPECT_EQ(user, OLDER_USER);
    EXPECT_EQ(coo, 503u);
    older->NAND_CloseMFDFile();
}

}  // namespace closing_and_period_test

namespace closing_and_period_test {

// A closing template's record and what get_footer_date gives for it: the
// first date, the first time and the flag byte, or nothing (the outputs keep
// their 7s) for a template it does not decode.
struct ClosingCase {
    uint16_t number;     // the closing record's template
    uint16_t asked;      // the template named to get_footer_date
    uint8_t flags;       // the record's flag byte
    uint16_t timeField;  // its (first) time field
    bool decoded;
    uint16_t day;        // expected outputs
    uint32_t time;
};

// One ticket a case from COO 701 up, its date DAY_TWO + its place, its
// closing of the case's template. The fields that the first date and time
// must not be taken from hold other values: a long closing's 32-bit values,
// a reprint closing's second date and time.
std::vector<ReadingDocument> ClosingTickets(const std::vector<ClosingCase>& cases) {
    std::vector<ReadingDocument> documents;
    for (size_t i = 0; i < cases.size(); ++i) {
        ReadingDocument d = DocumentAt(static_cast<uint32_t>(701 + i), 1, static_cast<uint16_t>(DAY_TWO + i));
        d.footerTemplate = cases[i].number;
        d.footerFlags = cases[i].flags;
        d.footerTime = cases[i].timeField;
        d.footerValues[0] = 0x00050006;
        d.footerValues[1] = 0x00070008;
        d.footerSecondDate = 9500;
        d.footerSecondTime = 20000;
        documents.push_back(d);
    }
    return documents;
}

template <class Reader>
void CheckClosings(Reader& reader, uint8_t user, const std::vector<ClosingCase>& cases, uint16_t periodDate) {
    for (size_t i = 0; i < cases.size(); ++i) {
        const ClosingCase& c = cases[i];
        SCOPED_TRACE(testing::Message() << "record " << c.number << ", asked " << c.asked);
        ASSERT_EQ(ClosingOf(reader.journal(), user, static_cast<uint32_t>(701 + i)), c.number);
        reader.journal_period_set_date_time(periodDate, 0);
        uint16_t day = 7;
        uint32_t time = 7;
        uint8_t flags = 7;
        reader.get_footer_date(c.asked, &day, &time, &flags);
        EXPECT_EQ(day, c.decoded ? c.day : 7);
        EXPECT_EQ(time, c.decoded ? c.time : 7u);
        EXPECT_EQ(flags, c.decoded ? c.flags : 7);
    }
}

constexpr uint32_t HALF_DAY = 43200, HOUR = 3600;

// The third-generation reader decodes the closings 1149 to 1160, each by its
// layout: the date in bytes 1 and 2, the time in bytes 3 and 4, half a day
// added by flag bit 7 (short and reprint closings), an hour by the summer
// bit 1; 1161 and the dated templates of the older journals give nothing.
TEST_F(ClosingAndPeriod, EveryClosingTemplateGivesItsDateAndTime) {
    const uint16_t d = DAY_TWO;
    const std::vector<ClosingCase> cases = {
        {1149, 1149, 0x81, 3600, true, d, 3600 + HALF_DAY},
        {1150, 1150, 0x00, 100, true, d + 1, 100},
        {1151, 1151, 0x01, 200, true, d + 2, 200},
        {1152, 1152, 0x02, 1000, true, d + 3, 1000 + HOUR},
        {1153, 1153, 0x00, 300, true, d + 4, 300},
        {1154, 1154, 0x80, 400, true, d + 5, 400 + HALF_DAY},
        {1155, 1155, 0x00, 500, true, d + 6, 500},
        {1156, 1156, 0x00, 600, true, d + 7, 600},
        {1157, 1157, 0x80, 700, true, d + 8, 700 + HALF_DAY},
        {1158, 1158, 0x00, 800, true, d + 9, 800},
        {1159, 1159, 0x02, 900, true, d + 10, 900 + HOUR},
        {1160, 1160, 0x90, 1000, true, d + 11, 1000 + HALF_DAY},
        {1161, 1161, 0x00, 1100, false, 0, 0},
        {1149, 1169, 0x00, 1200, false, 0, 0},
    };
    Open(ClosingTickets(cases));
    CheckClosings(*reader, USER, cases, DAY_ONE);
}

// The older reader (on a second-generation journal) decodes the undated
// closings 1149 to 1160 and their dated forms 1169 to 1180 by the same
// three layouts: an undated closing takes the journal period's date, one
// day on for flag bit 5 and two for bit 6; a dated one its date from the
// record (short: bytes 3 and 4; long: 15 and 16; reprint: 5 and 6); the
// time is in bytes 1 and 2, half a day on by flag bit 7 (short and reprint
// closings). 1161 and 1181 give nothing.
TEST_F(ClosingAndPeriod, EveryOlderClosingTemplateGivesItsDateAndTime) {
    constexpr uint8_t OLDER_USER = 3;
    const uint16_t p = DAY_ONE, d = DAY_TWO;
    const std::vector<ClosingCase> cases = {
        {1149, 1149, 0x80, 3600, true, p, 3600 + HALF_DAY},
        {1150, 1150, 0x20, 100, true, p + 1, 100},
        {1151, 1151, 0x40, 200, true, p + 2, 200},
        {1152, 1152, 0x00, 300, true, p, 300},
        {1153, 1153, 0x20, 400, true, p + 1, 400},
        {1154, 1154, 0xC0, 500, true, p + 2, 500 + HALF_DAY},
        {1155, 1155, 0x01, 600, true, p, 600},
        {1156, 1156, 0x00, 700, true, p, 700},
        {1157, 1157, 0xA0, 800, true, p + 1, 800 + HALF_DAY},
        {1158, 1158, 0x40, 900, true, p + 2, 900},
        {1159, 1159, 0x00, 1000, true, p, 1000},
        {1160, 1160, 0xA0, 1100, true, p + 1, 1100 + HALF_DAY},
        {1169, 1169, 0x80, 3600, true, d + 12, 3600 + HALF_DAY},
        {1170, 1170, 0x20, 100, true, d + 13, 100},
        {1171, 1171, 0x40, 200, true, d + 14, 200},
        {1172, 1172, 0x00, 300, true, d + 15, 300},
        {1173, 1173, 0x20, 400, true, d + 16, 400},
        {1174, 1174, 0xC0, 500, true, d + 17, 500 + HALF_DAY},
        {1175, 1175, 0x01, 600, true, d + 18, 600},
        {1176, 1176, 0x00, 700, true, d + 19, 700},
        {1177, 1177, 0xA0, 800, true, d + 20, 800 + HALF_DAY},
        {1178, 1178, 0x40, 900, true, d + 21, 900},
        {1179, 1179, 0x00, 1000, true, d + 22, 1000},
        {1180, 1180, 0xA0, 1100, true, d + 23, 1100 + HALF_DAY},
        {1161, 1161, 0x00, 1200, false, 0, 0},
        {1169, 1181, 0x00, 1300, false, 0, 0},
    };
    ASSERT_EQ(journaltest::writeJournalImage("journal2.img",
                                             journaltest::ReadingRecipe(2, OLDER_USER, ClosingTickets(cases))),
              "");
    auto older = std::make_unique<CZavroEJInterface>();
    ASSERT_EQ(older->NAND_SetMFDFile("journal2.img"), 0);
    older->vSetBoardType(2);
    CheckClosings(*older, OLDER_USER, cases, p);
    older->NAND_CloseMFDFile();
}

}  // namespace closing_and_period_test
