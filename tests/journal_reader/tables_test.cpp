// The journal firmware's record arrays and record tables: the array's change
// log and its refusal rule, table set-up, and the linear and binary
// searches with their tie-breaks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "journal/ejtables.h"

using namespace ejfw;

namespace {

// Compares only the first byte of the key and the record, so ties fall on the number alone. A
// negative result means the key sorts before the record and 0 means a match. Example: key 4
// against record 7 gives -3.
int iFirstByteDifference(const uint8_t* key, const uint8_t* record) { return key[0] - record[0]; }

TEST(JournalTables, ArrayChangeLogRefusesBeyondItsDepthUntilACommit) {
    // Four 3-byte records take bytes 0..11 and the two log slots take bytes 12..17, so a depth of
    // 2 needs (4 + 2) * 3 bytes.
    uint8_t data[(4 + 2) * 3] = {};
    tArray array;
    ARR_ArrayInit(&array, data, 3, 4, 2);
    const uint8_t a[3] = {1, 1, 1}, b[3] = {2, 2, 2}, c[3] = {3, 3, 3};
    EXPECT_EQ(ARR_RecSet(&array, 2, a, 3), EJ_OK);
    EXPECT_EQ(ARR_RecSet(&array, 2, b, 3), EJ_OK);
    // Both log slots already hold a change, so a third change is refused until a commit empties
    // the log.
    EXPECT_EQ(ARR_RecSet(&array, 3, c, 3), EJ_REFUSED);
    // The log slots after the records hold the images the changes replaced.
    EXPECT_EQ(std::vector<uint8_t>(data + 12, data + 18), std::vector<uint8_t>({0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(array.awLoggedRecords[0], 2);
    EXPECT_EQ(array.awLoggedRecords[1], 2);
    ARR_TransactionCommit(&array);
    // Record numbers start at 1: record 2 reads back b, the last value written to it.
    EXPECT_EQ(ARR_RecSet(&array, 3, c, 3), EJ_OK);
    uint8_t out[3] = {};
    EXPECT_EQ(ARR_RecGet(&array, 2, out, 3), EJ_OK);
    EXPECT_EQ(out[0], 2);

    uint8_t plain[4 * 3] = {};
    ARR_ArrayInit(&array, plain, 3, 4, 0);
    // With a depth of 0 nothing is logged, so changes are never refused for a full log.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(ARR_RecSet(&array, 1, a, 3), EJ_OK);
    // A requested depth of 7 over this buffer is held as 3.
    ARR_ArrayInit(&array, data, 3, 4, 7);
    EXPECT_EQ(array.wLogDepth, 3);
}

TEST(JournalTables, ArrayBounds) {
    uint8_t data[4 * 3] = {};
    tArray array;
    ARR_ArrayInit(&array, data, 3, 4, 0);
    uint8_t out[3];
    struct Case {
        uint16_t n, size;
        // Numbers 1..4 are valid. 0 and 5 are refused, and so is a size of 2, which is shorter
        // than the 3-byte record.
        tError result;
    } cases[] = {{0, 3, EJ_REFUSED}, {5, 3, EJ_REFUSED}, {1, 2, EJ_REFUSED}, {4, 3, EJ_OK}};
    for (const Case& c : cases) {
        EXPECT_EQ(ARR_RecGet(&array, c.n, out, c.size), c.result) << c.n;
        EXPECT_EQ(ARR_RecSet(&array, c.n, out, c.size), c.result) << c.n;
    }
    EXPECT_EQ(ARR_RecGoto(&array, 4), EJ_OK);
    // Going to record 4 leaves wCurrent at 3, an index from 0.
    EXPECT_EQ(array.wCurrent, 3);
    EXPECT_EQ(ARR_RecGoto(&array, 5), EJ_REFUSED);
    EXPECT_EQ(ARR_RecFirst(&array), EJ_OK);
    EXPECT_EQ(array.wCurrent, 0);
    EXPECT_EQ(ARR_GetRecordsNumber(&array), 4);
}

TEST(JournalTables, ForEachRecordStopsAtTheFirstFailure) {
    uint8_t data[5] = {};
    tArray array;
    ARR_ArrayInit(&array, data, 1, 5, 0);
    // The callback gets each record and its number from 1. The walk ends at the first result that
    // is not EJ_OK and returns that code, so records 4 and 5 stay 0.
    EXPECT_EQ(ARR_DoForEachRec(&array, [](uint8_t* record, uint16_t n) -> tError {
                  *record = static_cast<uint8_t>(n);
                  return n == 3 ? 42 : EJ_OK;
              }),
              42u);
    EXPECT_EQ(std::vector<uint8_t>(data, data + 5), std::vector<uint8_t>({1, 2, 3, 0, 0}));
}

TEST(JournalTables, TableSetUp) {
    uint8_t data[10], key[2];
    tTable table;
    // Filling the table with 0xAB shows which fields a refused set-up still writes.
    std::memset(&table, 0xAB, sizeof table);
    EXPECT_EQ(EDB_TableInit(&table, 0, data, 0, 5, key, nullptr, 0), EJ_BAD_ARGUMENT);
    EXPECT_EQ(table.wCount, 0xABAB);  // nothing stored
    EXPECT_EQ(EDB_TableInit(&table, EDB_SORTED, data, 2, 5, key, nullptr, 0), EJ_BAD_ARGUMENT);
    // Refused, yet wCount and uchFlags are already written. The flags keep only EDB_LOGGED.
    EXPECT_EQ(EDB_TableInit(&table, EDB_FLAG_3 | EDB_LOGGED, data, 2, 5, key, nullptr, 26), EJ_BAD_ARGUMENT);
    EXPECT_EQ(table.wCount, 0);
    EXPECT_EQ(table.uchFlags, EDB_LOGGED);
    // The logged flag follows the log capacity and not the flags argument. 25 sets it even with
    // flags 0, and a capacity of 0 clears it even when EDB_LOGGED is passed.
    EXPECT_EQ(EDB_TableInit(&table, 0, data, 2, 5, key, nullptr, 25), EJ_OK);
    EXPECT_EQ(table.uchFlags, EDB_LOGGED);
    EXPECT_EQ(table.wLogCapacity, 25);
    EXPECT_EQ(EDB_TableInit(&table, EDB_LOGGED, data, 2, 5, key, nullptr, 0), EJ_OK);
    EXPECT_EQ(table.uchFlags, 0);
    EXPECT_EQ(EDB_Locate(&table, iFirstByteDifference, 0), EJ_TABLE_EMPTY);
    EXPECT_EQ(EDB_RecGet(&table), EJ_TABLE_EMPTY);
    table.wCount = 1;
    // With one record counted but no current record chosen, the read is refused.
    EXPECT_EQ(EDB_RecGet(&table), EJ_REFUSED);
    EXPECT_EQ(EDB_RecGoTo(&table, 0), EJ_BAD_ARGUMENT);
    EXPECT_EQ(EDB_RecGoTo(&table, 2), EJ_BAD_ARGUMENT);
    // Neither an argument nor the table gives a comparison, so the search has nothing to order by.
    EXPECT_EQ(EDB_Locate(&table, nullptr, 0), EJ_BAD_ARGUMENT);
}

// Payment-like entries of 3 bytes: number, then a value.
struct Entries {
    uint8_t data[8 * 3] = {};
    uint8_t key[3] = {};
    tTable table{};
    Entries(std::initializer_list<std::pair<int, int>> rows, uint8_t flags) {
        EDB_TableInit(&table, flags, data, 3, 8, key, iFirstByteDifference, 0);
        for (const auto& row : rows) {
            // Rows are written straight into the buffer and counted through wCount, leaving each
            // third byte 0.
            uint8_t* record = data + 3 * table.wCount++;
            record[0] = static_cast<uint8_t>(row.first);
            record[1] = static_cast<uint8_t>(row.second);
        }
    }
    tError Find(int number, tSearchMode mode = 0) {
        key[0] = static_cast<uint8_t>(number);
        // Clears the value byte, so a value seen after a search can only come from the record it
        // found.
        key[1] = 0;
        // The null comparison lets the table's own iFirstByteDifference decide.
        return EDB_Locate(&table, nullptr, mode);
    }
};

TEST(JournalTables, BinarySearch) {
    Entries entries({{2, 20}, {5, 50}, {9, 90}}, EDB_SORTED);
    EXPECT_EQ(entries.Find(9), EJ_OK);
    EXPECT_EQ(entries.key[1], 90);  // the found record came out in the buffer
    // After finding the third record, wCurrent reads 3.
    EXPECT_EQ(entries.table.wCurrent, 3);
    EXPECT_EQ(entries.Find(6), EJ_NOT_FOUND);
    for (int number : {2, 5}) EXPECT_EQ(entries.Find(number), EJ_OK) << number;
    // These cover a miss below the first number, between numbers and above the last one.
    for (int number : {0, 1, 3, 10}) EXPECT_EQ(entries.Find(number), EJ_NOT_FOUND) << number;
}

TEST(JournalTables, LinearSearchTieBreaks) {
    Entries entries({{4, 1}, {7, 2}, {4, 3}}, 0);
    // Mode 0 stops at the first of the two records numbered 4 (value 1), and mode 1 takes the last
    // one (value 3).
    EXPECT_EQ(entries.Find(4, 0), EJ_OK);
    EXPECT_EQ(entries.key[1], 1);
    EXPECT_EQ(entries.Find(4, 1), EJ_OK);
    EXPECT_EQ(entries.key[1], 3);
    EXPECT_EQ(entries.Find(8), EJ_NOT_FOUND);
}

}  // namespace
