// The writers' growing table with a spill file: every entry comes back as
// it was last written however far it went from memory, and a table whose
// spill file cannot be made keeps its entries in memory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "library_test.h"
#include "writers/GrowingTable.h"

namespace {

struct Entry {
    uint32_t uNumber;
    char szText[120];
};

constexpr uint32_t ENTRIES = 20000;  // a few hundred blocks

std::string text(uint32_t n) { return "entry " + std::to_string(n); }

void fill(GrowingTable<Entry>& table) {
    for (uint32_t n = 0; n < ENTRIES; ++n) {
        Entry* entry = table.pAppend();
        ASSERT_NE(entry, nullptr) << n;
        entry->uNumber = n;
        std::snprintf(entry->szText, sizeof entry->szText, "%s", text(n).c_str());
    }
}

// Every entry as fill() wrote it, those with a number divisible by 7
// changed after all were added, from the first.
void changeAndCheck(GrowingTable<Entry>& table) {
    for (uint32_t n = 0; n < ENTRIES; n += 7) table[n].uNumber = n + 1000000;
    for (uint32_t n = 0; n < ENTRIES; ++n) {
        const Entry& entry = static_cast<const GrowingTable<Entry>&>(table)[n];
        ASSERT_EQ(entry.uNumber, n % 7 == 0 ? n + 1000000 : n) << n;
        ASSERT_EQ(std::string(entry.szText), text(n)) << n;
    }
}

class GrowingTableTest : public zavrotest::LibraryTest {};

TEST_F(GrowingTableTest, SpilledEntriesComeBackAsLastWritten) {
    GrowingTable<Entry> table(UINT32_MAX);
    ASSERT_TRUE(table.bSpillTo("table.spill"));
    EXPECT_NE(access("table.spill", F_OK), 0) << "the spill file leaves its name at once";
    fill(table);
    changeAndCheck(table);
    // Emptied, the table fills again over its spilled blocks.
    table.vClear();
    fill(table);
    changeAndCheck(table);
    EXPECT_FALSE(table.bSpillFailed());
}

TEST_F(GrowingTableTest, TableWithoutSpillFileKeepsEntriesInMemory) {
    GrowingTable<Entry> missingFolder(UINT32_MAX);
    EXPECT_FALSE(missingFolder.bSpillTo("missing/table.spill"));
    fill(missingFolder);
    changeAndCheck(missingFolder);

    GrowingTable<Entry> filled(UINT32_MAX);
    ASSERT_NE(filled.pAppend(), nullptr);
    EXPECT_FALSE(filled.bSpillTo("table.spill")) << "a table with entries does not start spilling";
    EXPECT_NE(access("table.spill", F_OK), 0);
}

}  // namespace
