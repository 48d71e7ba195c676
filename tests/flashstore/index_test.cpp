// The index tree in the index log: the two empty roots of a fresh log,
// inserts up to a full leaf and its split into right node, left node and new
// root, the split point among equal keys, the summary of a group, a start
// inside an unclosed group, node numbers running out, a ring written round
// more than once, and logs whose nodes no sound log holds.
#include <map>
#include <random>

#include "journal_fixture.h"
#include "flashstore/SectorSpare.h"

using namespace flashtest;
using namespace flashstore;

namespace {

constexpr uint32_t STREAM_BLOCK = SECTORS_PER_BLOCK * DATA;
// What a fresh start stamps on the roots: the end of stream 128, the higher
// of the two fresh upward streams (its start plus the back link).
constexpr uint32_t FRESH_STAMP = START128_BLOCK * STREAM_BLOCK + 2;
constexpr uint32_t NOT_FOUND = 0xFFFFFFFF;

std::vector<NodeEntry> entriesOf(const std::vector<uint16_t>& keys, uint32_t (*value)(uint16_t)) {
    std::vector<NodeEntry> entries;
    for (uint16_t k : keys) entries.push_back({value(k), k});
    return entries;
}

std::vector<uint16_t> keyRange(uint16_t from, uint16_t to) {
    std::vector<uint16_t> keys;
    for (uint32_t k = from; k <= to; ++k) keys.push_back(static_cast<uint16_t>(k));
    return keys;
}

uint32_t valueOfKey(uint16_t key) { return 0x100000u + key * 3u; }

class IndexTest : public JournalTest {
protected:
    // The section of a position of the ring as the image holds it.
    template <class Store>
    std::string section(Store& store, uint32_t position) {
        return slotOf(store.module(), indexSector(position));
    }
    // A generation-3 store on a formatted image whose index log holds the
    // given slots (by position), brought up whole.
    std::unique_ptr<CZavroBiosHIII> withLog(const std::map<uint32_t, std::string>& slots, uint8_t expected = 0) {
        Image built = formattedImageIII();
        for (const auto& [position, bytes] : slots) built.put(indexSector(position), bytes);
        auto store = on<CZavroBiosHIII>(built);
        EXPECT_EQ(startAll(*store), expected);
        return store;
    }
};

}  // namespace

TEST_F(IndexTest, AFreshLogGetsTwoEmptyRoots) {
    auto third = startedBlank<CZavroBiosHIII>();
    auto second = startedBlank<CZavroBiosHII>();
    for (auto* index : {&third->index(), &second->index()}) {
        EXPECT_EQ(index->wRoot(0), 0);
        EXPECT_EQ(index->wRoot(1), 1);
        EXPECT_EQ(index->wNodeCount(), 2);
        EXPECT_EQ(index->wWritePos(), 2);
        for (uint8_t tree : {0, 1}) {
            uint32_t value = 0;
            EXPECT_EQ(index->ejindex_search(0x1234, &value, tree), EJ_NO_KEY);
            EXPECT_EQ(value, NOT_FOUND);
            EXPECT_EQ(index->wFoundPos(), 0) << "the insert position";
            EXPECT_EQ(index->wFoundNode(), tree);
        }
    }
    // Node 0 (leaf, root of tree 0) at position 0 and node 1 (leaf, root of
    // tree 1, its own parent) at position 1, both stamped with the higher
    // end of streams 128 and 64; the next position untouched.
    EXPECT_EQ(section(*third, 0), indexNodeSlot(0, leafNode(0, SECTION_LEAF | SECTION_ROOT0, 0, FRESH_STAMP, {})));
    EXPECT_EQ(section(*third, 1), indexNodeSlot(1, leafNode(1, SECTION_LEAF | SECTION_ROOT1, 1, FRESH_STAMP, {})));
    EXPECT_EQ(section(*third, 2), std::string(SLOT, '\xFF'));
    EXPECT_EQ(third->dwDataHighWater(), FRESH_STAMP);
    EXPECT_EQ(section(*second, 0), indexNodeSlot(0, leafNode(0, SECTION_LEAF | SECTION_ROOT0, 0, FRESH_STAMP, {})));
    EXPECT_EQ(section(*second, 1), indexNodeSlot(1, leafNode(1, SECTION_LEAF | SECTION_ROOT1, 1, FRESH_STAMP, {})));
}

TEST_F(IndexTest, AHundredInsertsKeepOneLeafAndTheNextSplitsIt) {
    auto store = startedBlank<CZavroBiosHIII>();
    CJournalIndex& index = store->index();
    // Keys 100 down to 1 first: each goes in front of the others.
    for (uint16_t k = 100; k >= 1; --k) ASSERT_EQ(indexAdd(index, 0, k, valueOfKey(k)), 0) << k;
    EXPECT_EQ(index.wNodeCount(), 2);
    EXPECT_EQ(index.wWritePos(), 102);
    EXPECT_EQ(index.wNodePosition(0), 101);
    EXPECT_EQ(section(*store, 101),
              indexNodeSlot(101, leafNode(0, SECTION_LEAF | SECTION_ROOT0, 0, FRESH_STAMP,
                                          entriesOf(keyRange(1, 100), valueOfKey))));
    // The 101st: keys 0..49 stay, 50..100 go to the new node 2, node 3 is
    // the new root; right node, left node, root, only the root closing.
    ASSERT_EQ(indexAdd(index, 0, 0, valueOfKey(0)), 0);
    EXPECT_EQ(index.wNodeCount(), 4);
    EXPECT_EQ(index.wRoot(0), 3);
    EXPECT_EQ(index.wRoot(1), 1);
    EXPECT_EQ(index.dwSplits(), 1u);
    EXPECT_EQ(section(*store, 102), indexNodeSlot(102, leafNode(2, SECTION_LEAF | SECTION_OPEN, 3, FRESH_STAMP,
                                                                entriesOf(keyRange(50, 100), valueOfKey))));
    EXPECT_EQ(section(*store, 103), indexNodeSlot(103, leafNode(0, SECTION_LEAF | SECTION_OPEN, 3, FRESH_STAMP,
                                                                entriesOf(keyRange(0, 49), valueOfKey), 2)));
    EXPECT_EQ(section(*store, 104), indexNodeSlot(104, internalNode(3, SECTION_ROOT0, 3, FRESH_STAMP, {0, 2}, {50})));
    EXPECT_EQ(section(*store, 105), std::string(SLOT, '\xFF'));
    for (uint16_t k = 0; k <= 100; ++k) EXPECT_EQ(indexValues(index, 0, k), std::vector<uint32_t>{valueOfKey(k)}) << k;
    uint32_t value = 0;
    EXPECT_EQ(index.ejindex_search(101, &value, 0), EJ_NO_KEY);
    EXPECT_EQ(index.wFoundNode(), 2);
    EXPECT_EQ(index.wFoundPos(), 51);
    EXPECT_EQ(index.wDepth(), 1);
    // The same tree after a restart.
    ASSERT_EQ(startAll(*store), 0);
    EXPECT_EQ(index.wRoot(0), 3);
    EXPECT_EQ(index.wNodeCount(), 4);
    for (uint16_t k = 0; k <= 100; ++k) EXPECT_EQ(indexValues(index, 0, k), std::vector<uint32_t>{valueOfKey(k)}) << k;
}

TEST_F(IndexTest, EqualKeysMoveTheSplitPoint) {
    // The 101 keys of a full leaf, as runs of {key, copies}; the left half
    // that the split keeps.
    const struct {
        std::vector<std::pair<uint16_t, int>> runs;
        uint8_t left;
    } cases[] = {
        {{{10, 45}, {20, 11}, {30, 45}}, 56},  // keys 45..55 equal: up past the run
        {{{10, 50}, {20, 51}}, 50},            // keys 50..100 equal, 49 differs: stays at 50
        {{{10, 40}, {20, 61}}, 40},            // keys 40..100 equal: down to the run's start
        {{{10, 49}, {20, 2}, {30, 50}}, 51},   // keys 49 and 50 equal
        {{{10, 50}, {20, 1}, {30, 50}}, 50},   // key 50 alone
    };
    for (const auto& c : cases) {
        auto store = startedBlank<CZavroBiosHIII>();
        CJournalIndex& index = store->index();
        std::map<uint16_t, std::vector<uint32_t>> inserted;
        uint32_t value = 0x10;
        for (const auto& [key, copies] : c.runs)
            for (int i = 0; i < copies; ++i) {
                ASSERT_EQ(indexAdd(index, 1, key, value), 0);
                inserted[key].push_back(value++);
            }
        ASSERT_EQ(index.wNodeCount(), 4u) << "one split";
        const uint16_t right = 2, root = 3;
        EXPECT_EQ(index.wRoot(1), root);
        // The leaves as the log holds them: counts and the separator.
        const std::string left = section(*store, index.wNodePosition(1));
        const std::string rightNode = section(*store, index.wNodePosition(right));
        const std::string top = section(*store, index.wNodePosition(root));
        EXPECT_EQ(static_cast<uint8_t>(left[3]), c.left);
        EXPECT_EQ(static_cast<uint8_t>(rightNode[3]), 101 - c.left);
        EXPECT_EQ(wReadU16(bytesOfString(top) + 9 + 3), wReadU16(bytesOfString(rightNode) + 9 + 3))
            << "the separator is the right node's first key";
        for (const auto& [key, values] : inserted) EXPECT_EQ(indexValues(index, 1, key), values) << key;
    }
}

TEST_F(IndexTest, AHundredAndOneEqualKeysCannotBeSplit) {
    auto store = startedBlank<CZavroBiosHIII>();
    for (uint32_t i = 0; i < 100; ++i) ASSERT_EQ(indexAdd(store->index(), 0, 7, i), 0);
    const uint16_t head = store->index().wWritePos();
    EXPECT_EQ(indexAdd(store->index(), 0, 7, 100), JOURNAL_INTERNAL_ERROR);
    EXPECT_EQ(store->uchErrorDetail(), 81);
    EXPECT_EQ(store->index().wWritePos(), head) << "nothing written";
    EXPECT_EQ(indexValues(store->index(), 0, 7).size(), 100u);
}

TEST_F(IndexTest, ASearchInTreeTwoIsRefused) {
    auto store = startedBlank<CZavroBiosHII>();
    uint32_t value = 0;
    EXPECT_EQ(store->index().ejindex_search(1, &value, 2), JOURNAL_INTERNAL_ERROR);
    EXPECT_EQ(store->uchErrorDetail(), 80);
}

TEST_F(IndexTest, NextAfterTheLastEntryOfALeafFindsNothing) {
    auto store = startedBlank<CZavroBiosHIII>();
    CJournalIndex& index = store->index();
    for (uint16_t k = 1; k <= 3; ++k) ASSERT_EQ(indexAdd(index, 0, k, k), 0);
    uint32_t value = 0;
    ASSERT_EQ(index.ejindex_search(3, &value, 0), 0);
    EXPECT_EQ(index.ejindex_next(3, &value), EJ_NO_KEY);
    EXPECT_EQ(value, NOT_FOUND);
    ASSERT_EQ(index.ejindex_search(1, &value, 0), 0);
    EXPECT_EQ(index.ejindex_next(1, &value), EJ_NO_KEY) << "the next entry holds another key";
}

TEST_F(IndexTest, TheSummaryFollowsPosition126) {
    auto store = startedBlank<CZavroBiosHIII>();
    CJournalIndex& index = store->index();
    // 125 inserts, the trees taking turns: positions 2..126, the last
    // section of tree 0 at 126 and of tree 1 at 125.
    for (uint16_t k = 0; k < 125; ++k) ASSERT_EQ(indexAdd(index, k % 2, k, k), 0);
    EXPECT_EQ(section(*store, 127), indexSummarySlot(127, 0, {{0, 126}, {1, 125}}, 0, 1, FRESH_STAMP));
    EXPECT_EQ(index.wWritePos(), 128);
    ASSERT_EQ(indexAdd(index, 0, 1000, 1000), 0);
    EXPECT_EQ(index.wNodePosition(0), 128) << "the next section goes after the summary";
    // A start reads the summary and the group after it.
    ASSERT_EQ(startAll(*store), 0);
    EXPECT_EQ(index.wNodePosition(0), 128);
    EXPECT_EQ(index.wNodePosition(1), 125);
    EXPECT_EQ(index.wWritePos(), 129);
    EXPECT_EQ(indexValues(index, 1, 123), std::vector<uint32_t>{123});
}

TEST_F(IndexTest, AStartInsideAnOpenGroupRewritesItsNodesAtTheFirstSearch) {
    const uint32_t stamp = 0x3C1000;
    const std::vector<NodeEntry> first = {{0x10, 5}, {0x11, 9}};
    const std::vector<NodeEntry> second = {{0x20, 6}};
    const struct {
        const char* name;
        std::map<uint32_t, std::string> log;
        std::vector<NodeSection> rewritten;  // from position 4 on, in this order
        uint16_t unplaced;                   // a node the open group created
    } cases[] = {
        {"a split cut before its root",
         {{0, indexNodeSlot(0, leafNode(0, SECTION_LEAF | SECTION_ROOT0, 0, stamp, first))},
          {1, indexNodeSlot(1, leafNode(1, SECTION_LEAF | SECTION_ROOT1, 1, stamp, second))},
          {2, indexNodeSlot(2, leafNode(2, SECTION_LEAF | SECTION_OPEN, 3, stamp, {{0x12, 9}}))},
          {3, indexNodeSlot(3, leafNode(0, SECTION_LEAF | SECTION_OPEN, 3, stamp, {{0x10, 5}}, 2))}},
         {leafNode(0, SECTION_LEAF | SECTION_ROOT0, 0, stamp, first)},
         2},
        {"two nodes marked",
         {{0, indexNodeSlot(0, leafNode(0, SECTION_LEAF | SECTION_ROOT0, 0, stamp, first))},
          {1, indexNodeSlot(1, leafNode(1, SECTION_LEAF | SECTION_ROOT1, 1, stamp, second))},
          {2, indexNodeSlot(2, leafNode(1, SECTION_LEAF | SECTION_OPEN, 1, stamp, {}))},
          {3, indexNodeSlot(3, leafNode(0, SECTION_LEAF | SECTION_OPEN, 0, stamp, {}))}},
         {leafNode(0, SECTION_LEAF | SECTION_ROOT0 | SECTION_OPEN, 0, stamp, first),
          leafNode(1, SECTION_LEAF | SECTION_ROOT1, 1, stamp, second)},
         0xFFFF},
    };
    for (const auto& c : cases) {
        auto store = withLog(c.log);
        CJournalIndex& index = store->index();
        EXPECT_EQ(index.wPendCount(), c.rewritten.size()) << c.name;
        EXPECT_EQ(index.wWritePos(), 4) << c.name;
        uint32_t value = 0;
        EXPECT_EQ(index.ejindex_search(9, &value, 0), 0) << c.name;
        EXPECT_EQ(value, 0x11u) << c.name << ": the node as it was before the group";
        for (size_t i = 0; i < c.rewritten.size(); ++i)
            EXPECT_EQ(section(*store, 4 + i), indexNodeSlot(4 + i, c.rewritten[i])) << c.name << " " << i;
        EXPECT_EQ(index.wPendCount(), 0) << c.name;
        EXPECT_EQ(index.wWritePos(), 4 + c.rewritten.size()) << c.name;
        if (c.unplaced != 0xFFFF) {
            EXPECT_EQ(index.wNodePosition(c.unplaced), 0xFFFF) << c.name;
        }
        EXPECT_EQ(indexValues(index, 1, 6), std::vector<uint32_t>{0x20}) << c.name;
    }
}

TEST_F(IndexTest, NodeNumbersRunOut) {
    // Node 0, the root of tree 0, holds 100 keys; the log names node 4,999
    // (all numbers in use) or 4,998 (one left, but a root split needs two).
    std::vector<NodeEntry> full;
    for (uint16_t k = 0; k < 100; ++k) full.push_back({k, static_cast<uint16_t>(2 * k)});
    for (uint16_t highest : {4999, 4998}) {
        auto store = withLog({{0, indexNodeSlot(0, leafNode(highest, SECTION_LEAF, 7, 0, {{1, 1}}))},
                              {1, indexNodeSlot(1, leafNode(0, SECTION_LEAF | SECTION_ROOT0, 0, 0, full))},
                              {2, indexNodeSlot(2, leafNode(1, SECTION_LEAF | SECTION_ROOT1, 1, 0, {}))}});
        CJournalIndex& index = store->index();
        EXPECT_EQ(index.wNodeCount(), highest + 1);
        EXPECT_EQ(indexAdd(index, 0, 201, 1), JOURNAL_FULL) << highest;
        EXPECT_EQ(index.wWritePos(), 3) << "nothing written";
        EXPECT_EQ(indexValues(index, 0, 2), std::vector<uint32_t>{1});
    }
}

TEST_F(IndexTest, KeysStayFoundWhenTheRingComesRoundAgain) {
    auto store = startedBlank<CZavroBiosHIII>();
    CJournalIndex& index = store->index();
    std::mt19937 random(33);
    std::map<uint16_t, uint32_t> model[2];
    uint32_t written = 0;
    // Every insert writes at least one section: more inserts than the ring
    // has sections bring the head round past its start.
    while (written < INDEX_RING + 600) {
        const uint8_t tree = random() % 2;
        const uint16_t key = static_cast<uint16_t>(random());
        if (model[tree].count(key)) continue;
        const uint32_t value = written & 0xFFFFFF;
        ASSERT_EQ(indexAdd(index, tree, key, value), 0) << written;
        model[tree][key] = value;
        ++written;
        if (written % 500 == 0) store->vRaiseDataHighWater(FRESH_STAMP + written);
    }
    EXPECT_LT(index.wWritePos(), 2000) << "the head came round";
    // The block after the head's was erased before the head comes to it.
    const uint16_t head = index.wWritePos() / SECTORS_PER_BLOCK;
    const uint32_t ahead = (head + 1u) % (LASTNDX - FIRSTNDX + 1u) * SECTORS_PER_BLOCK;
    EXPECT_EQ(section(*store, ahead), std::string(SLOT, '\xFF'));
    for (int restart = 0; restart < 2; ++restart) {
        for (uint8_t tree : {0, 1})
            for (const auto& [key, value] : model[tree])
                ASSERT_EQ(indexValues(index, tree, key), std::vector<uint32_t>{value}) << int(tree) << " " << key;
        ASSERT_EQ(startAll(*store), 0);
    }
}

TEST_F(IndexTest, NodesThatNoSoundLogHoldsAreRefused) {
    // Nodes in group 0 named by its summary (the start reads none of them);
    // the search through tree 0 then meets the damage.
    const auto leaf = [](uint16_t n, uint8_t flags) { return leafNode(n, flags, n, 0, {{1, 1}}); };
    NodeSection count101 = leaf(0, SECTION_LEAF | SECTION_ROOT0);
    count101.count = 101;
    const struct {
        const char* name;
        std::vector<NodeSection> nodes;  // at positions 0, 1, ...
    } cases[] = {
        {"a count of 101", {count101, leaf(1, SECTION_LEAF | SECTION_ROOT1)}},
        {"a root that is its own child",
         {internalNode(0, SECTION_ROOT0, 0, 0, {0, 0}, {5}), leaf(1, SECTION_LEAF | SECTION_ROOT1)}},
        {"two nodes that name each other",
         {internalNode(0, SECTION_ROOT0, 0, 0, {2, 2}, {5}), leaf(1, SECTION_LEAF | SECTION_ROOT1),
          internalNode(2, 0, 0, 0, {0, 0}, {5})}},
        {"six levels",
         {internalNode(0, SECTION_ROOT0, 0, 0, {2}, {}), leaf(1, SECTION_LEAF | SECTION_ROOT1),
          internalNode(2, 0, 0, 0, {3}, {}), internalNode(3, 0, 2, 0, {4}, {}), internalNode(4, 0, 3, 0, {5}, {}),
          internalNode(5, 0, 4, 0, {6}, {}), leaf(6, SECTION_LEAF)}},
        {"a child number past 4,999",
         {internalNode(0, SECTION_ROOT0, 0, 0, {2, 5000}, {5}), leaf(1, SECTION_LEAF | SECTION_ROOT1),
          leaf(2, SECTION_LEAF)}},
    };
    for (const auto& c : cases) {
        std::map<uint32_t, std::string> log;
        std::vector<SummaryEntry> entries;
        for (size_t p = 0; p < c.nodes.size(); ++p) {
            log[p] = indexNodeSlot(p, c.nodes[p]);
            entries.push_back({c.nodes[p].number, static_cast<uint8_t>(p)});
        }
        log[127] = indexSummarySlot(127, 0, entries, 0, 1, 0);
        auto store = withLog(log);
        uint32_t value = 0;
        EXPECT_EQ(store->index().ejindex_search(5, &value, 0), JOURNAL_INTERNAL_ERROR) << c.name;
        EXPECT_EQ(store->uchErrorDetail(), 82) << c.name;
        EXPECT_EQ(store->index().ejindex_search(1, &value, 1), 0) << c.name << ": tree 1 is sound";
    }
}

TEST_F(IndexTest, AStartThatReadsADamagedSectionFails) {
    // A section at the head whose count is 101, and a summary naming node 6,000.
    NodeSection count101 = leafNode(0, SECTION_LEAF | SECTION_ROOT0, 0, 0, {});
    count101.count = 101;
    const std::map<uint32_t, std::string> logs[] = {
        {{0, indexNodeSlot(0, count101)}},
        {{0, indexNodeSlot(0, leafNode(0, SECTION_LEAF | SECTION_ROOT0, 0, 0, {}))},
         {127, indexSummarySlot(127, 0, {{0, 0}, {6000, 1}}, 0, 1, 0)}},
    };
    for (const auto& log : logs) {
        auto store = withLog(log, JOURNAL_INTERNAL_ERROR);
        EXPECT_EQ(store->uchErrorDetail(), 82);
        EXPECT_EQ(store->recordCursor(), nullptr);
    }
}

TEST_F(IndexTest, AnErasedLogHoldsTwoEmptyRootsAgain) {
    auto store = startedBlank<CZavroBiosHIII>();
    CJournalIndex& index = store->index();
    for (uint16_t k = 0; k < 300; ++k) ASSERT_EQ(indexAdd(index, k % 2, k, k), 0);
    store->vRaiseDataHighWater(FRESH_STAMP + 0x1000);
    ASSERT_EQ(store->ejindex_erase(), 0);
    EXPECT_EQ(index.wNodeCount(), 2);
    EXPECT_EQ(index.wWritePos(), 2);
    const uint32_t stamp = FRESH_STAMP + 0x1000;
    EXPECT_EQ(section(*store, 0), indexNodeSlot(0, leafNode(0, SECTION_LEAF | SECTION_ROOT0, 0, stamp, {})));
    EXPECT_EQ(section(*store, 1), indexNodeSlot(1, leafNode(1, SECTION_LEAF | SECTION_ROOT1, 1, stamp, {})));
    for (uint32_t p : {2u, 127u, 300u}) EXPECT_EQ(section(*store, p), std::string(SLOT, '\xFF')) << p;
    ASSERT_EQ(startAll(*store), 0);
    EXPECT_EQ(index.wNodeCount(), 2);
    EXPECT_TRUE(indexValues(index, 0, 10).empty());
    EXPECT_TRUE(indexValues(index, 1, 11).empty());
}
