// The journal index tree: two B+-trees over 16-bit keys with 24-bit stream
// addresses as values (tree 0 finds shared structures, tree 1 data blocks),
// kept copy-on-write in the ring of index-log sections: every change writes
// a node's whole new image at the head of the ring, an in-memory node map
// gives each node's latest section, every 128th section summarises the map
// so that start-up reads little, and the oldest erase block is compacted and
// erased before the head comes round to it. An update of several sections
// (a split) is one group that its last section closes; start-up leaves an
// unclosed group unapplied and the first search writes its nodes again.
//
// Every node read from the log is checked (node number, count, depth, no
// node twice on one path): a damaged log answers 138 with `error detail` 82,
// never a loop. Statuses: 0, 2 (full), 247 (no value under the key), 138
// with `error detail` 80, 81 or 82, or a flash failure of the link.
#pragma once

#include <cstdint>

#include "flashstore/FlashStatus.h"
#include "flashstore/JournalSide.h"

namespace flashstore {

constexpr uint16_t INDEX_NODES = 5000;      // node numbers 0..4999
constexpr uint16_t INDEX_SLOTS = 100;       // slots of a node section
constexpr uint16_t INDEX_WORK_SLOTS = 101;  // an insert's slots before the split
constexpr uint16_t INDEX_DEPTH = 5;         // levels of a tree at most
constexpr uint16_t INDEX_GROUP = 128;       // sections per group; the last is the summary
constexpr uint16_t NO_NODE = 0xFFFF;        // also: no position, no root
constexpr uint16_t FULL_MARKER_NODE = 0xFFFE;

// Node flags.
constexpr uint8_t NODE_LEAF = 0x01;
constexpr uint8_t NODE_ROOT0 = 0x02;
constexpr uint8_t NODE_ROOT1 = 0x04;
constexpr uint8_t NODE_GROUP_OPEN = 0x08;

// One slot: a leaf's entry {value, key}, or an internal node's child i (the
// low two bytes of the value) with key i.
struct IndexSlot {
    uint32_t value;  // 24 bits
    uint16_t key;
};

// A node as search and insert work on it. It has room for the 101st slot of
// an insert and the 102nd child of an internal insert, so that a full node
// is split in memory and only ever written as two halves of at most 100.
struct IndexNode {
    uint16_t number;
    uint8_t flags;
    uint8_t count;    // leaf: entries; internal node: keys
    uint16_t parent;
    uint32_t stamp;   // 24 bits
    IndexSlot slots[INDEX_WORK_SLOTS + 1];
    uint16_t link;    // leaf: the next leaf to the right
};

class CJournalIndex {
public:
    // highWater: the store's `data high-water address`, or null for a
    // generation that stamps sections with the ends of streams 128 and 64.
    CJournalIndex(CJournalSide& journal, uint8_t& errorDetail, uint32_t* highWater,
                  const JournalGeneration& generation);
    CJournalIndex(const CJournalIndex&) = delete;
    CJournalIndex& operator=(const CJournalIndex&) = delete;

    uint8_t ejindex_init();
    uint8_t ejindex_search(uint16_t key, uint32_t* value, uint8_t indextype);
    uint8_t ejindex_next(uint16_t key, uint32_t* value);
    uint8_t ejindex_insert(uint16_t key, uint32_t value);
    uint8_t ejindex_markfull();
    uint8_t ejindex_background(uint8_t flag);
    uint8_t ejindex_erase();
    uint8_t ejindex_writestats(uint16_t stats[6], uint16_t node);

    // Inner steps.
    uint8_t ejindex_readnode(uint16_t node, IndexNode* buffer);
    uint8_t ejindex_writenode(IndexNode* node, uint8_t noCompaction);
    uint8_t ejindex_writesumm();
    uint16_t ejindex_allocnode();
    // Applies the summary just read: keepPositions 0 overrides the positions
    // the map holds, 1 gives positions only to nodes without one.
    uint8_t ejindex_addtolist(uint8_t keepPositions);
    uint8_t ejindex_garbageclear(uint16_t n);
    uint8_t ejindex_garbagecompact(uint16_t n);

    // ----- state, as the later layers and the tests read it
    const IndexNode& currentNode() const { return curnode; }
    uint16_t wFoundNode() const { return foundnode; }
    uint16_t wFoundPos() const { return foundpos; }
    uint16_t wDepth() const { return ndxdepth; }
    uint16_t wPathNode(uint16_t level) const { return ndxpath[level]; }
    uint16_t wRoot(uint8_t tree) const { return tree == 0 ? root0 : root1; }
    uint16_t wNodeCount() const { return nodecount; }
    uint16_t wWritePos() const { return writepos; }
    uint16_t wOldestBlock() const { return oldestblk; }
    uint16_t wNewestBlock() const { return newestblk; }
    uint16_t wPendCount() const { return pendcount; }
    // The position of a node's latest section (bit 15: marked for rewriting), or NO_NODE.
    uint16_t wNodePosition(uint16_t node) const { return node < INDEX_NODES ? nodemap[node] : NO_NODE; }
    uint8_t uchLiveSections(uint16_t block) const { return block < MAX_INDEX_BLOCKS ? blklive[block] : 0; }
    uint32_t dwSearches() const { return dwSearchCount; }
    uint32_t dwInserts() const { return dwInsertCount; }
    uint32_t dwSplits() const { return dwSplitCount; }
    // Sections of the ring, and the flash address of a position.
    uint32_t dwRingSections() const { return static_cast<uint32_t>(ndxcount) << secshift; }
    uint32_t dwPositionAddress(uint32_t position) const;

private:
    // sections
    uint8_t uchReadSection(uint32_t position);
    bool bSectionWritten() const;
    uint16_t wSectionNode() const;
    uint32_t dwSectionStamp(bool summary) const;
    bool bDecodeNode(IndexNode* node) const;
    void vEncodeNode(const IndexNode& node, uint32_t address);
    void vEncodeSummary(uint32_t base, uint32_t address);
    void vSpare(uint32_t address, uint32_t descriptor);
    uint8_t uchDamaged();
    // positions and the map
    bool bSummaryPosition(uint32_t position) const { return position % INDEX_GROUP == INDEX_GROUP - 1; }
    uint32_t dwNextPosition(uint32_t position) const;
    uint16_t wBlockOfPosition(uint16_t position) const;
    void vPlace(uint16_t node, uint32_t position);
    void vForget(uint16_t position);
    bool bWouldOverwriteLive() const;
    uint32_t dwStamp() const;
    // search and insert
    uint8_t uchRewriteMarked();
    uint8_t uchDescend(uint16_t root, uint16_t key);
    uint8_t uchSplitPoint(uint16_t* split);
    uint8_t uchNewNumbers(bool root, uint16_t* right, uint16_t* newRoot);
    uint8_t uchSplitLeaf();
    uint8_t uchPropagate(uint16_t separator, uint16_t right, uint16_t newRoot);
    uint8_t uchNewRoot(uint16_t separator, uint16_t right, uint16_t newRoot);
    uint8_t uchCompactBeforeOldest();
    uint8_t uchEraseBlock(uint16_t index);
    // start-up
    void vClear();
    bool bRingSound() const;
    uint8_t uchRebuild();
    uint8_t uchReadSummary(uint32_t position, bool* written);
    uint8_t uchFirstSummary(uint32_t* firstStamp, bool* found);
    uint8_t uchRecoverFirstGroup();
    uint8_t uchSummariesBackward(uint32_t firstStamp);
    uint8_t uchSummariesForward();
    uint8_t uchFindHead(bool* fresh);
    uint8_t uchStartFresh(uint32_t stamp);
    uint8_t uchReplayGroup();
    uint8_t uchApplySection(uint32_t position, bool closesGroup);
    uint8_t uchFindOldest();

    CJournalSide& j;
    uint8_t& uchDetail;
    uint32_t* pHighWater;
    const JournalGeneration& gen;

    // search path
    uint16_t ndxpath[INDEX_DEPTH] = {};
    uint16_t pathpos[INDEX_DEPTH] = {};
    uint16_t ndxdepth = 0;
    uint16_t foundnode = NO_NODE;
    uint16_t foundpos = 0;
    uint8_t uchTree = 0;  // tree of the last search
    bool bUsable = false; // the log was read (or made fresh) since the last start
    // current node and the work node of compaction and rewrites
    IndexNode curnode = {};
    IndexNode worknode = {};
    // node map and live counts
    uint16_t nodemap[INDEX_NODES];
    uint8_t blklive[MAX_INDEX_BLOCKS] = {};
    // tree state
    uint16_t root0 = NO_NODE;
    uint16_t root1 = NO_NODE;
    uint16_t nodecount = 0;
    uint16_t writepos = 0;
    uint16_t oldestblk = NO_NODE;
    uint16_t newestblk = NO_NODE;
    uint16_t secshift = 8;
    uint16_t secmask = 0xFF;
    uint16_t ndxcount = 0;
    uint16_t pendcount = 0;
    uint32_t dwSearchCount = 0;
    uint32_t dwInsertCount = 0;
    uint32_t dwSplitCount = 0;
    // start-up scan: oldest and newest as positions (NO_POSITION: unset)
    uint32_t dwOldestPos = 0;
    uint32_t dwNewestPos = 0;
    // the section read or written last
    uint8_t auchSection[SLOT_SIZE];
};

}  // namespace flashstore
