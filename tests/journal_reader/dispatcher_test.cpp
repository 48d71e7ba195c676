// The document dispatcher: each document type reaches the rebuilder its
// table names, with the user, the COO and the three table cursors; the older
// reader folds its document numbers 21 to 30 onto types 1 to 10 except 28;
// a type without a rebuilder reaches nothing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "journal/ZavroEJInterface.h"
#include "journal/ZavroEJInterface_III.h"

using namespace ejfw;

namespace {

struct Call {
    int rebuilder;
    uint8_t user;
    uint32_t coo;
    bool cursors;
};
std::vector<Call> calls;

template <class Reader, int N>
int Record(Reader&, uint8_t user, uint32_t coo, uint16_t* a, uint16_t* b, uint16_t* c) {
    calls.push_back({N, user, coo, a && b && c && *a == 0 && *b == 0 && *c == 0});
    return 0;
}

// A table whose rebuilder of type t records the number t.
template <class Reader>
void FillTable(tEJRebuilders<Reader>& table) {
    table = tEJRebuilders<Reader>{};
    table.apDocument[1] = Record<Reader, 1>;
    table.apDocument[3] = Record<Reader, 3>;
    table.apDocument[7] = Record<Reader, 7>;
    table.apDocument[10] = Record<Reader, 10>;
    table.apDocument[11] = Record<Reader, 11>;
}

struct Case {
    uint16_t type;
    int expectedIII;  // 0: no rebuilder
    int expectedOlder;
};

// Types 2, 4, 5, 6, 8, 9 have no entry in the test table; 12 and 13 are
// initial documents only; 28 is not a folded number.
const Case CASES[] = {{0, 0, 0},   {1, 1, 1},   {2, 0, 0},   {3, 3, 3},   {7, 7, 7},   {10, 10, 10},
                      {11, 11, 11}, {12, 0, 0}, {13, 0, 0},  {21, 0, 1},  {23, 0, 3},  {27, 0, 7},
                      {28, 0, 0},  {30, 0, 10}, {31, 0, 0},  {20, 0, 0},  {0xFFFF, 0, 0}};

}  // namespace

TEST(DocumentDispatcher, EachTypeReachesItsRebuilder) {
    auto reader3 = std::make_unique<CZavroEJInterface_III>();
    auto reader = std::make_unique<CZavroEJInterface>();
    FillTable(reader3->Rebuilders());
    FillTable(reader->Rebuilders());
    for (const Case& c : CASES) {
        calls.clear();
        EXPECT_EQ(c.expectedIII != 0, reader3->_recover_select_template(c.type, 4, 1234));
        EXPECT_EQ(c.expectedOlder != 0, reader->_recover_select_template(c.type, 4, 1234));
        std::vector<int> reached;
        for (const Call& call : calls) {
            reached.push_back(call.rebuilder);
            EXPECT_EQ(4, call.user);
            EXPECT_EQ(1234u, call.coo);
            EXPECT_TRUE(call.cursors) << "cursors start at 0";
        }
        std::vector<int> expected;
        if (c.expectedIII) expected.push_back(c.expectedIII);
        if (c.expectedOlder) expected.push_back(c.expectedOlder);
        EXPECT_EQ(expected, reached) << "type " << c.type;
    }
}

TEST(DocumentDispatcher, TheCallersCursorsReachTheRebuilder) {
    auto reader3 = std::make_unique<CZavroEJInterface_III>();
    static uint16_t* seen[3];
    reader3->Rebuilders().apDocument[DOCUMENT_REPORT_Z] = [](CZavroEJInterface_III&, uint8_t, uint32_t, uint16_t* a,
                                                             uint16_t* b, uint16_t* c) {
        seen[0] = a;
        seen[1] = b;
        seen[2] = c;
        ++*a;
        return 0;
    };
    uint16_t payments = 5, nonFiscal = 6, managers = 7;
    EXPECT_TRUE(reader3->_recover_select_template(DOCUMENT_REPORT_Z, 1, 2, &payments, &nonFiscal, &managers));
    EXPECT_EQ(&payments, seen[0]);
    EXPECT_EQ(&nonFiscal, seen[1]);
    EXPECT_EQ(&managers, seen[2]);
    EXPECT_EQ(6, payments);
}
