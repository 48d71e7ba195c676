// The journal index tree: node sections and summaries of the index log,
// search, insert with splits, the log's cleaning and its start-up.
#include "flashstore/JournalIndex.h"

#include <algorithm>
#include <cstring>

#include "flashstore/SectorSpare.h"

namespace flashstore {

namespace {

// Node section.
constexpr uint32_t NODE_NUMBER = 0;
// Node layout by byte offset: 16-bit number, flags, count, 16-bit parent, 24-bit stamp, then slots
// of five bytes from byte 9, each a 24-bit value and a 16-bit key; 9 + 100 × 5 = 509, where the
// 16-bit link begins.
constexpr uint32_t NODE_FLAGS = 2;
constexpr uint32_t NODE_COUNT = 3;
constexpr uint32_t NODE_PARENT = 4;
constexpr uint32_t NODE_STAMP = 6;
constexpr uint32_t NODE_SLOTS = 9;
constexpr uint32_t SLOT_BYTES = 5;
constexpr uint32_t NODE_LINK = 509;
constexpr uint32_t NODE_DESCRIPTOR = 0xC8200;  // committed, not under repair, stream 0, bit 15, 512 bytes
// Summary section.
constexpr uint32_t SUMMARY_BASE = 0;
// Summary layout: a 16-bit group base, then 127 entries of three bytes (16-bit node number, low
// byte of its position); 2 + 127 × 3 = 383, where the two 16-bit roots begin, and the 24-bit stamp
// at 387 ends the 390 bytes used.
constexpr uint32_t SUMMARY_ENTRIES = 2;
constexpr uint32_t ENTRY_BYTES = 3;
constexpr uint16_t SUMMARY_ENTRY_COUNT = 127;
constexpr uint32_t SUMMARY_ROOT0 = 383;
constexpr uint32_t SUMMARY_ROOT1 = 385;
constexpr uint32_t SUMMARY_STAMP = 387;
constexpr uint32_t SUMMARY_DESCRIPTOR = 0xC8186;  // as a node's, 390 bytes used

constexpr uint32_t STAMP_MASK = 0xFFFFFF;
// A node map entry holds the node's ring position in its low 15 bits and the rewrite mark in bit
// 15; all ones, as the memset leaves it, means the node has no section.
constexpr uint16_t MARKED = 0x8000;          // node map: marked for rewriting
constexpr uint16_t POSITION = 0x7FFF;
constexpr uint32_t NO_POSITION = 0xFFFFFFFF;
constexpr uint32_t MAX_RING = 0x8000;        // positions must leave bit 15 to the mark
// Leaf splits start at slot 50; an internal node of 101 keys splits into 50 keys on the left, key
// 50 moved up, and 50 keys on the right.
constexpr uint16_t SPLIT_POINT = 50;
// The summary sits at the group base plus GROUP_SECTIONS, after the group's node sections.
constexpr uint16_t GROUP_SECTIONS = INDEX_GROUP - 1;  // node sections of a group
constexpr uint32_t NO_VALUE = 0xFFFFFFFF;
constexpr uint32_t CHILD_HIGH = 0xFF0000;    // the unused third byte of a child's value field

// The low 16 bits go through vWriteU16, then bits 16 to 23 go into the third byte.
void vWriteU24(uint8_t* p, uint32_t v) {
    vWriteU16(p, v);
    p[2] = static_cast<uint8_t>(v >> 16);
}

// Fills every field with the value an erased section decodes to, so a node that is only partly
// filled in still encodes its unused parts as erased.
void vEraseNode(IndexNode* node) {
    node->number = NO_NODE;
    node->flags = 0xFF;
    node->count = 0xFF;
    node->parent = NO_NODE;
    node->stamp = STAMP_MASK;
    for (IndexSlot& slot : node->slots) slot = IndexSlot{STAMP_MASK, 0xFFFF};
    node->link = NO_NODE;
}

bool bLeaf(const IndexNode& node) { return (node.flags & NODE_LEAF) != 0; }
// A child number is the low 16 bits of a slot's value; vSetChild stores it with CHILD_HIGH above
// it.
uint16_t wChild(const IndexNode& node, uint16_t i) { return static_cast<uint16_t>(node.slots[i].value); }
void vSetChild(IndexNode* node, uint16_t i, uint16_t child) { node->slots[i].value = CHILD_HIGH | child; }
// A read that needed correction still counts as a good read for the index.
uint8_t uchCorrectedAsDone(uint8_t status) { return status == EJ_CORRECTED ? JOURNAL_DONE : status; }

}  // namespace

// Only the node map, the section buffer and the two work nodes are set here; ejindex_init or
// ejindex_erase builds the rest, and the calls that check bUsable refuse work until one of them
// succeeds.
CJournalIndex::CJournalIndex(CJournalSide& journal, uint8_t& errorDetail, uint32_t* highWater,
                             const JournalGeneration& generation)
    : j(journal), uchDetail(errorDetail), pHighWater(highWater), gen(generation) {
    std::memset(nodemap, 0xFF, sizeof nodemap);
    std::memset(auchSection, ERASED_BYTE, sizeof auchSection);
    vEraseNode(&curnode);
    vEraseNode(&worknode);
}

// ---------------------------------------------------------------------------
// Sections

uint32_t CJournalIndex::dwPositionAddress(uint32_t position) const {
    // The high bits of a position pick the index block, which wIndexBlock maps to a flash block,
    // and the low bits pick a 512-byte section in it. With secshift 8, position 300 is section 44
    // of index block 1, at byte 44 × 512 = 22528 of that block.
    const uint32_t block = j.wIndexBlock(static_cast<uint16_t>(position >> secshift));
    return block << j.wBlockShift() | ((position << 9) & j.dwBlockMask());
}

uint8_t CJournalIndex::uchReadSection(uint32_t position) {
    return uchCorrectedAsDone(j.ejflash_readsection(dwPositionAddress(position), auchSection));
}

// An erased section reads as all ones, so a node-number field equal to NO_NODE marks the section
// as unwritten.
bool CJournalIndex::bSectionWritten() const { return wReadU16(auchSection + NODE_NUMBER) != NO_NODE; }

uint16_t CJournalIndex::wSectionNode() const { return wReadU16(auchSection + NODE_NUMBER); }

// Node and summary sections keep their stamps at different offsets, so the caller says which kind
// the buffer holds.
uint32_t CJournalIndex::dwSectionStamp(bool summary) const {
    return dwReadU24(auchSection + (summary ? SUMMARY_STAMP : NODE_STAMP));
}

// A node as its section holds it; false when no sound log holds such a section.
bool CJournalIndex::bDecodeNode(IndexNode* node) const {
    const uint8_t* s = auchSection;
    vEraseNode(node);
    node->number = wReadU16(s + NODE_NUMBER);
    node->flags = s[NODE_FLAGS];
    node->count = s[NODE_COUNT];
    node->parent = wReadU16(s + NODE_PARENT);
    node->stamp = dwReadU24(s + NODE_STAMP);
    node->link = wReadU16(s + NODE_LINK);
    // The number and count are checked before the slots are used; the full marker's number also
    // fails this check.
    if (node->number >= INDEX_NODES || node->count > INDEX_SLOTS) return false;
    for (uint16_t i = 0; i < INDEX_SLOTS; ++i) {
        const uint8_t* slot = s + NODE_SLOTS + SLOT_BYTES * i;
        node->slots[i] = IndexSlot{dwReadU24(slot), wReadU16(slot + 3)};
    }
    // A full internal node has 101 children but only 100 slots on the flash, so the last child
    // comes back from the link field into the extra work slot.
    if (!bLeaf(*node) && node->count == INDEX_SLOTS) vSetChild(node, INDEX_SLOTS, node->link);
    return true;
}

void CJournalIndex::vSpare(uint32_t address, uint32_t descriptor) {
    // The spare area gets a good-block mark, the flash address as its tag, an erased sequence byte
    // and the given descriptor.
    auchSection[SPARE_BAD_MARK] = GOOD_BLOCK_MARK;
    vSetTag(auchSection, address);
    auchSection[SPARE_SEQUENCE] = ERASED_BYTE;
    vSetDescriptor(auchSection, descriptor);
}

// Slots in use as the node has them, 0xFF after them; an internal node of
// 100 keys keeps its last child in the link field.
void CJournalIndex::vEncodeNode(const IndexNode& node, uint32_t address) {
    std::memset(auchSection, ERASED_BYTE, sizeof auchSection);
    uint8_t* s = auchSection;
    vWriteU16(s + NODE_NUMBER, node.number);
    s[NODE_FLAGS] = node.flags;
    s[NODE_COUNT] = node.count;
    vWriteU16(s + NODE_PARENT, node.parent);
    vWriteU24(s + NODE_STAMP, node.stamp);
    const bool leaf = bLeaf(node);
    // An internal node uses one slot more than its key count, for its last child. A leaf of 30
    // keys writes 30 slots, an internal node of 30 keys writes 31, and a full internal node stops
    // at 100.
    const uint16_t used = std::min<uint16_t>(leaf ? node.count : node.count + 1, INDEX_SLOTS);
    for (uint16_t i = 0; i < used; ++i) {
        uint8_t* slot = s + NODE_SLOTS + SLOT_BYTES * i;
        vWriteU24(slot, node.slots[i].value);
        // The slot that holds an internal node's last child has no key, so its key is written as
        // erased.
        vWriteU16(slot + 3, !leaf && i == node.count ? 0xFFFF : node.slots[i].key);
    }
    // A full internal node's 101st child takes the link field; a leaf keeps its link to the next
    // leaf.
    const uint16_t link = !leaf && node.count == INDEX_SLOTS ? wChild(node, INDEX_SLOTS) : node.link;
    vWriteU16(s + NODE_LINK, leaf ? node.link : link);
    vSpare(address, NODE_DESCRIPTOR);
}

// Every node whose latest section lies in the group, in node order; the
// roots and the stamp.
void CJournalIndex::vEncodeSummary(uint32_t base, uint32_t address) {
    std::memset(auchSection, ERASED_BYTE, sizeof auchSection);
    vWriteU16(auchSection + SUMMARY_BASE, base);
    uint16_t entries = 0;
    // Scans the map in node order and keeps each node whose latest position rounds down to this
    // group's base.
    for (uint16_t n = 0; n < nodecount && entries < SUMMARY_ENTRY_COUNT; ++n) {
        if (nodemap[n] == NO_NODE) continue;
        const uint16_t position = nodemap[n] & POSITION;
        // position / INDEX_GROUP * INDEX_GROUP rounds down to the group start. With groups of 128,
        // position 300 belongs to base 256; the entry keeps only 300's low byte, 44, and
        // ejindex_addtolist rebuilds 256 | 44 = 300.
        if (position / INDEX_GROUP * INDEX_GROUP != base) continue;
        uint8_t* entry = auchSection + SUMMARY_ENTRIES + ENTRY_BYTES * entries++;
        vWriteU16(entry, n);
        entry[2] = static_cast<uint8_t>(position);
    }
    // Every summary carries the current roots and stamp, so start-up can take the roots from any
    // summary it applies.
    vWriteU16(auchSection + SUMMARY_ROOT0, root0);
    vWriteU16(auchSection + SUMMARY_ROOT1, root1);
    vWriteU24(auchSection + SUMMARY_STAMP, dwStamp());
    vSpare(address, SUMMARY_DESCRIPTOR);
}

// Records the detail and returns the internal-error status, so callers can pass it straight on.
uint8_t CJournalIndex::uchDamaged() {
    uchDetail = DETAIL_INDEX_DAMAGED;
    return JOURNAL_INTERNAL_ERROR;
}

// ---------------------------------------------------------------------------
// Positions and the node map

uint32_t CJournalIndex::dwNextPosition(uint32_t position) const {
    // Wraps at the ring's end: in a ring of 1024 sections, 1023 is followed by 0.
    return position + 1 >= dwRingSections() ? 0 : position + 1;
}

uint16_t CJournalIndex::wBlockOfPosition(uint16_t position) const {
    // Strips the mark bit before taking the block index.
    return static_cast<uint16_t>((position & POSITION) >> secshift);
}

// The node's latest section is now at the position: the block it left
// counts one live section less, its new block one more.
void CJournalIndex::vPlace(uint16_t node, uint32_t position) {
    // The old position is released first, so its block loses a live count and, if it was marked,
    // pendcount drops by one, before the new block gains one.
    vForget(nodemap[node]);
    nodemap[node] = static_cast<uint16_t>(position);
    ++blklive[wBlockOfPosition(nodemap[node])];
    // nodecount stays one past the highest node placed, so ejindex_allocnode hands out numbers
    // above every node on the flash.
    nodecount = std::max<uint16_t>(nodecount, static_cast<uint16_t>(node + 1));
}

void CJournalIndex::vForget(uint16_t position) {
    if (position == NO_NODE) return;
    uint8_t& live = blklive[wBlockOfPosition(position)];
    if (live != 0) --live;
    if ((position & MARKED) && pendcount != 0) --pendcount;
}

// Entering the oldest block while it still holds live sections would write
// over them; the cleaning keeps one free block ahead of the head, so only a
// log with no room left gets here.
bool CJournalIndex::bWouldOverwriteLive() const {
    // This only matters at a block's first section, the moment the head would enter the oldest
    // block.
    const uint16_t block = static_cast<uint16_t>(writepos >> secshift);
    return (writepos & secmask) == 0 && block == oldestblk && blklive[block] != 0;
}

// The stamp of a section written now.
uint32_t CJournalIndex::dwStamp() const {
    // A high-water value, when one is given, replaces the stream ends; either way the stamp is cut
    // to 24 bits.
    if (pHighWater != nullptr) return *pHighWater & STAMP_MASK;
    return std::max(j.dwStreamEnd(FILE_SHARED), j.dwStreamEnd(FILE_DATABLOCKS)) & STAMP_MASK;
}

// ---------------------------------------------------------------------------
// Reading and writing nodes

// A node never written reads as an empty leaf.
uint8_t CJournalIndex::ejindex_readnode(uint16_t node, IndexNode* buffer) {
    // Numbers at or above INDEX_NODES count as damage here, the full marker among them.
    if (node >= INDEX_NODES) return uchDamaged();
    if (nodemap[node] == NO_NODE) {
        vEraseNode(buffer);
        buffer->number = node;
        buffer->flags = NODE_LEAF;
        buffer->count = 0;
        buffer->parent = 0;
        buffer->stamp = dwStamp();
        // Reading an unwritten node still raises nodecount past it.
        nodecount = std::max<uint16_t>(nodecount, static_cast<uint16_t>(node + 1));
        return JOURNAL_DONE;
    }
    const uint8_t status = uchReadSection(nodemap[node] & POSITION);
    if (status != JOURNAL_DONE) return status;
    // A section that fails to decode, or holds another node, means the map and the log disagree.
    if (!bDecodeNode(buffer) || buffer->number != node) return uchDamaged();
    return JOURNAL_DONE;
}

// A node is never written on a summary's place: when a summary is owed
// (its write failed, or start-up found the group's nodes all written), it
// goes first. A failed section write moves nothing, so that the map never
// names a section the log does not hold.
uint8_t CJournalIndex::ejindex_writenode(IndexNode* node, uint8_t noCompaction) {
    // When the head is on a summary's place, the summary is tried first. If the head is still
    // there afterwards, the summary write failed, and its status is returned without writing the
    // node.
    if (bSummaryPosition(writepos)) {
        const uint8_t owed = ejindex_writesumm();
        if (bSummaryPosition(writepos)) return owed;
    }
    if (node->number >= INDEX_NODES && node->number != FULL_MARKER_NODE) return uchDamaged();
    // The head never writes over the oldest block while that block still holds live sections.
    if (bWouldOverwriteLive()) return uchDamaged();
    const uint32_t address = dwPositionAddress(writepos);
    // Each section write is preceded by ejflash_checkindex; a failure here leaves the head and the
    // map unchanged.
    uint8_t status = j.ejflash_checkindex(address);
    if (status != JOURNAL_DONE) return status;
    vEncodeNode(*node, address);
    status = j.ejflash_writeindex(auchSection);
    // The full marker is never placed in the map, and the head never passes it; JOURNAL_FULL is
    // returned whatever the write gave, and start-up stops at this section.
    if (node->number == FULL_MARKER_NODE) return JOURNAL_FULL;
    if (status != JOURNAL_DONE) return status;
    // Only a successful write moves the map and the head.
    newestblk = static_cast<uint16_t>(writepos >> secshift);
    vPlace(node->number, writepos);
    writepos = static_cast<uint16_t>(dwNextPosition(writepos));
    if (bSummaryPosition(writepos)) {
        const uint8_t summary = ejindex_writesumm();
        // When bSummaryFailuresTaken is false, a failed summary write goes unreported here; the
        // head stays on the summary's place, and the next node write tries the summary again
        // first.
        if (summary != JOURNAL_DONE && gen.bSummaryFailuresTaken) return summary;
    }
    // Entering a new block starts compaction. The cleaning passes noCompaction when it writes, so
    // compaction never starts itself again.
    if ((writepos >> secshift) != newestblk && !noCompaction) return uchCompactBeforeOldest();
    return status;
}

// While the block after the head's is the oldest, its live nodes move to
// the head and it is erased; a pass that frees nothing ends the loop.
uint8_t CJournalIndex::uchCompactBeforeOldest() {
    uint8_t status = JOURNAL_DONE;
    for (uint16_t pass = 0; pass < ndxcount; ++pass) {
        // Runs at most ndxcount passes. A pass runs only while the block after the head's is the
        // oldest one, and each pass moves all of that block's live nodes to the head and erases
        // the block.
        if (((writepos >> secshift) + 1u) % ndxcount != oldestblk) break;
        const uint16_t before = oldestblk;
        status = ejindex_garbagecompact(0xFFFF);
        // If the oldest block did not move on, the erase could not take place, and passing again
        // would do the same work.
        if (oldestblk == before) break;
    }
    return status;
}

// The head moves on only once the summary is on the flash.
uint8_t CJournalIndex::ejindex_writesumm() {
    const uint32_t address = dwPositionAddress(writepos);
    uint8_t status = j.ejflash_checkindex(address);
    if (status != JOURNAL_DONE) return status;
    // The group base lies GROUP_SECTIONS positions back, at the group's first node section.
    vEncodeSummary(writepos - GROUP_SECTIONS, address);
    status = j.ejflash_writeindex(auchSection);
    if (status == JOURNAL_DONE) writepos = static_cast<uint16_t>(dwNextPosition(writepos));
    return status;
}

uint16_t CJournalIndex::ejindex_allocnode() {
    // Numbers only grow and are never freed here; NO_NODE means all INDEX_NODES numbers are in
    // use.
    if (nodecount >= INDEX_NODES) return NO_NODE;
    return nodecount++;
}

uint8_t CJournalIndex::ejindex_markfull() {
    if (!bUsable) return uchDamaged();
    vEraseNode(&curnode);
    // The marker carries root0 as its parent and has no slots.
    curnode.number = FULL_MARKER_NODE;
    curnode.flags = 0;
    curnode.count = 0;
    curnode.parent = root0;
    curnode.stamp = dwStamp();
    return ejindex_writenode(&curnode, 0);
}

// ---------------------------------------------------------------------------
// Search

// The nodes of a group that start-up left open go out again as one closed group.
uint8_t CJournalIndex::uchRewriteMarked() {
    // Writing a marked node releases its marked position, so pendcount counts down. With three
    // marked nodes, the first two are written open (pendcount 3, then 2), and the third is written
    // closed at pendcount 1, which closes the group.
    for (uint16_t n = 0; n < nodecount && pendcount != 0; ++n) {
        if (nodemap[n] == NO_NODE || (nodemap[n] & MARKED) == 0) continue;
        const uint8_t read = ejindex_readnode(n, &curnode);
        if (read != JOURNAL_DONE) return read;
        curnode.stamp = dwStamp();
        curnode.flags = static_cast<uint8_t>(pendcount > 1 ? curnode.flags | NODE_GROUP_OPEN
                                                          : curnode.flags & ~NODE_GROUP_OPEN);
        const uint8_t written = ejindex_writenode(&curnode, 0);
        if (written != JOURNAL_DONE) return written;
    }
    pendcount = 0;
    return JOURNAL_DONE;
}

// From the root to the leaf where the key lies, keeping the path.
uint8_t CJournalIndex::uchDescend(uint16_t root, uint16_t key) {
    // ndxpath[d] is the node at depth d, and pathpos[d] is the child slot taken there; inserts use
    // both to climb back up.
    ndxdepth = 0;
    ndxpath[0] = root;
    uint8_t status = ejindex_readnode(root, &curnode);
    while (status == JOURNAL_DONE && !bLeaf(curnode)) {
        uint16_t i = 0;
        while (i < curnode.count && curnode.slots[i].key <= key) ++i;
        pathpos[ndxdepth] = i;
        const uint16_t child = wChild(curnode, i);
        // Depth beyond INDEX_DEPTH, or a child already on the path, means a damaged tree or a
        // cycle, and the descent stops instead of looping.
        if (ndxdepth + 1 >= INDEX_DEPTH) return uchDamaged();
        for (uint16_t level = 0; level <= ndxdepth; ++level)
            if (ndxpath[level] == child) return uchDamaged();
        ndxpath[++ndxdepth] = child;
        status = ejindex_readnode(child, &curnode);
    }
    return status;
}

uint8_t CJournalIndex::ejindex_search(uint16_t key, uint32_t* value, uint8_t indextype) {
    *value = NO_VALUE;
    if (!bUsable) return uchDamaged();
    // Nodes that start-up left marked are rewritten before any lookup.
    if (pendcount != 0) {
        const uint8_t rewritten = uchRewriteMarked();
        if (rewritten != JOURNAL_DONE) return rewritten;
    }
    ++dwSearchCount;
    if (indextype > 1) {
        uchDetail = DETAIL_INDEX_TREE;
        return JOURNAL_INTERNAL_ERROR;
    }
    // The tree is remembered, so a split of its root later sets the right root flag and root
    // field.
    uchTree = indextype;
    const uint8_t status = uchDescend(indextype == 0 ? root0 : root1, key);
    if (status != JOURNAL_DONE) return status;
    uint16_t i = 0;
    while (i < curnode.count && curnode.slots[i].key < key) ++i;
    foundnode = curnode.number;
    foundpos = pathpos[ndxdepth] = i;
    if (i == curnode.count || curnode.slots[i].key != key) return EJ_NO_KEY;
    *value = curnode.slots[i].value;
    return JOURNAL_DONE;
}

uint8_t CJournalIndex::ejindex_next(uint16_t key, uint32_t* value) {
    *value = NO_VALUE;
    if (!bLeaf(curnode) || curnode.count > INDEX_SLOTS) return EJ_NO_KEY;
    ++foundpos;
    // Only equal keys are returned. The split rule keeps equal keys in one leaf, so the walk never
    // needs the next leaf.
    if (foundpos >= curnode.count || curnode.slots[foundpos].key != key) return EJ_NO_KEY;
    *value = curnode.slots[foundpos].value;
    return JOURNAL_DONE;
}

// ---------------------------------------------------------------------------
// Insert

uint8_t CJournalIndex::ejindex_insert(uint16_t key, uint32_t value) {
    ++dwInsertCount;
    // Insert must follow a search that ended in a leaf. The new entry goes at foundpos, ahead of
    // any equal keys.
    if (!bUsable || !bLeaf(curnode) || curnode.count > INDEX_SLOTS || foundpos > curnode.count) return uchDamaged();
    curnode.stamp = dwStamp();
    // The slot array has room for one entry beyond INDEX_SLOTS, so a full leaf reaches 101 entries
    // here and is then split.
    for (uint16_t i = curnode.count; i > foundpos; --i) curnode.slots[i] = curnode.slots[i - 1];
    // A value keeps only 24 bits, the size of a slot's value field.
    curnode.slots[foundpos] = IndexSlot{value & STAMP_MASK, key};
    ++curnode.count;
    if (curnode.count <= INDEX_SLOTS) {
        // A node that fits is written as a closed group of one, and one step of background
        // cleaning follows.
        curnode.flags &= static_cast<uint8_t>(~NODE_GROUP_OPEN);
        const uint8_t status = ejindex_writenode(&curnode, 0);
        return status == JOURNAL_DONE ? ejindex_background(1) : status;
    }
    return uchSplitLeaf();
}

// Where a leaf of 101 entries splits: at 50, moved up past keys equal to
// the one before, or down when keys 50 to 100 are all equal; equal keys
// thus never straddle two leaves.
uint8_t CJournalIndex::uchSplitPoint(uint16_t* split) {
    const IndexSlot* s = curnode.slots;
    uint16_t at = SPLIT_POINT;
    // When keys 49 to 51 are all 7 and key 52 is 8, the upward search moves the split from 50 to
    // 52. The condition s[50] != s[100] makes sure the search stops by slot 100.
    if (s[SPLIT_POINT].key != s[INDEX_SLOTS].key) {
        while (s[at - 1].key == s[at].key) ++at;
    } else if (s[SPLIT_POINT].key == s[0].key) {
        uchDetail = DETAIL_EQUAL_KEYS;
        return JOURNAL_INTERNAL_ERROR;
    } else {
        while (s[at - 1].key == s[at].key) --at;
    }
    *split = at;
    return JOURNAL_DONE;
}

// A number for the new right node, and one for a new root when the node
// splitting is its tree's root.
uint8_t CJournalIndex::uchNewNumbers(bool root, uint16_t* right, uint16_t* newRoot) {
    *right = ejindex_allocnode();
    // A full node map stops the split before anything is written.
    if (*right == NO_NODE) return JOURNAL_FULL;
    *newRoot = root ? ejindex_allocnode() : NO_NODE;
    return root && *newRoot == NO_NODE ? JOURNAL_FULL : JOURNAL_DONE;
}

uint8_t CJournalIndex::uchSplitLeaf() {
    ++dwSplitCount;
    uint16_t split = 0;
    uint8_t status = uchSplitPoint(&split);
    if (status != JOURNAL_DONE) return status;
    const uint16_t separator = curnode.slots[split].key;
    // An empty path means the leaf is the root.
    const bool root = ndxdepth == 0;
    uint16_t right = NO_NODE, newRoot = NO_NODE;
    status = uchNewNumbers(root, &right, &newRoot);
    if (status != JOURNAL_DONE) return status;
    // The old root takes the new root as its parent before either is written.
    if (root) curnode.parent = newRoot;
    IndexNode& r = worknode;
    vEraseNode(&r);
    r.number = right;
    // The right half is written first, with the group open. The left half and the parents follow,
    // and only the last section of the chain closes the group, so start-up applies either all of
    // the sections or none.
    r.flags = NODE_LEAF | NODE_GROUP_OPEN;
    r.parent = curnode.parent;
    r.stamp = curnode.stamp;
    // The right leaf takes every slot from split on and inherits the old link, and the left one
    // now links to it, which keeps the leaves chained in key order.
    r.count = static_cast<uint8_t>(INDEX_WORK_SLOTS - split);
    for (uint16_t k = 0; k < r.count; ++k) r.slots[k] = curnode.slots[split + k];
    r.link = curnode.link;
    status = ejindex_writenode(&r, 0);
    if (status != JOURNAL_DONE) return status;
    curnode.flags |= NODE_GROUP_OPEN;
    for (uint16_t k = split; k <= INDEX_SLOTS; ++k) curnode.slots[k] = IndexSlot{STAMP_MASK, 0xFFFF};
    curnode.link = right;
    curnode.count = static_cast<uint8_t>(split);
    return root ? uchNewRoot(separator, right, newRoot) : uchPropagate(separator, right, NO_NODE);
}

// The separator and the new right node go into the parents, splitting
// each full one, up to a parent with room or a new root. Every section but
// the last is written with the group open.
uint8_t CJournalIndex::uchPropagate(uint16_t separator, uint16_t right, uint16_t newRoot) {
    // Every section of one insert carries the leaf's stamp.
    const uint32_t stamp = curnode.stamp;
    for (;;) {
        if (ndxdepth == 0) return uchDamaged();
        // Each pass first writes the node below, still open, and then loads its parent from the
        // saved path.
        uint8_t status = ejindex_writenode(&curnode, 0);
        if (status != JOURNAL_DONE) return status;
        --ndxdepth;
        status = ejindex_readnode(ndxpath[ndxdepth], &curnode);
        if (status != JOURNAL_DONE) return status;
        const uint16_t i = pathpos[ndxdepth];
        if (bLeaf(curnode) || i > curnode.count) return uchDamaged();
        // Shifting slots i to count moves child i up to slot i + 1 along with key i. Slot i keeps
        // its child (the left node) and takes the separator as its key, and slot i + 1 takes the
        // right node, so the order is left, separator, right, old key i.
        for (uint16_t k = static_cast<uint16_t>(curnode.count + 1); k > i; --k) curnode.slots[k] = curnode.slots[k - 1];
        curnode.slots[i].key = separator;
        vSetChild(&curnode, static_cast<uint16_t>(i + 1), right);
        ++curnode.count;
        curnode.stamp = stamp;
        if (curnode.count <= INDEX_SLOTS) {
            curnode.flags &= static_cast<uint8_t>(~NODE_GROUP_OPEN);
            return ejindex_writenode(&curnode, 0);
        }
        ++dwSplitCount;
        const bool root = ndxdepth == 0;
        status = uchNewNumbers(root, &right, &newRoot);
        if (status != JOURNAL_DONE) return status;
        if (root) curnode.parent = newRoot;
        // A full internal node has 101 keys: keys 0 to 49 stay on the left with children 0 to 50,
        // key 50 goes up, and keys 51 to 100 go right with children 51 to 101.
        separator = curnode.slots[SPLIT_POINT].key;
        IndexNode& r = worknode;
        vEraseNode(&r);
        r.number = right;
        r.flags = NODE_GROUP_OPEN;
        r.parent = curnode.parent;
        r.stamp = stamp;
        r.count = SPLIT_POINT;
        for (uint16_t k = 0; k <= SPLIT_POINT; ++k) r.slots[k] = curnode.slots[SPLIT_POINT + 1 + k];
        r.slots[SPLIT_POINT].key = 0xFFFF;
        status = ejindex_writenode(&r, 0);
        if (status != JOURNAL_DONE) return status;
        curnode.flags |= NODE_GROUP_OPEN;
        curnode.slots[SPLIT_POINT].key = 0xFFFF;
        for (uint16_t k = SPLIT_POINT + 1; k <= INDEX_WORK_SLOTS; ++k) curnode.slots[k] = IndexSlot{STAMP_MASK, 0xFFFF};
        curnode.count = SPLIT_POINT;
        // A split below the root loops, and the next pass writes this left half and inserts into
        // its parent.
        if (root) return uchNewRoot(separator, right, newRoot);
    }
}

// The old root (in curnode) and the new right node under a new root of one
// key; the tree takes the new root once it is on the flash.
uint8_t CJournalIndex::uchNewRoot(uint16_t separator, uint16_t right, uint16_t newRoot) {
    const uint8_t rootBit = uchTree == 0 ? NODE_ROOT0 : NODE_ROOT1;
    // The old root loses its root flag; the new root takes the flag of the tree that was searched.
    curnode.flags &= static_cast<uint8_t>(~(NODE_ROOT0 | NODE_ROOT1));
    IndexNode& top = worknode;
    vEraseNode(&top);
    // A root is its own parent, just as uchStartFresh makes roots 0 and 1.
    top.number = top.parent = newRoot;
    top.flags = rootBit;
    top.stamp = curnode.stamp;
    top.count = 1;
    vSetChild(&top, 0, curnode.number);
    top.slots[0].key = separator;
    vSetChild(&top, 1, right);
    // The old root is written open and the new root closes the group; the tree's root field
    // changes only after that write succeeds.
    uint8_t status = ejindex_writenode(&curnode, 0);
    if (status != JOURNAL_DONE) return status;
    status = ejindex_writenode(&top, 0);
    if (status == JOURNAL_DONE) (uchTree == 0 ? root0 : root1) = newRoot;
    return status;
}

// ---------------------------------------------------------------------------
// Cleaning the log

// Announces the index block and erases it.
uint8_t CJournalIndex::uchEraseBlock(uint16_t index) {
    const uint16_t block = j.wIndexBlock(index);
    // The block's first address is checked before the block is erased.
    const uint8_t status = j.ejflash_checkindex(static_cast<uint32_t>(block) << j.wBlockShift());
    return status == JOURNAL_DONE ? j.ejflash_eraseindex(block) : status;
}

uint8_t CJournalIndex::ejindex_garbageclear(uint16_t n) {
    uint8_t last = JOURNAL_DONE;
    // Erases up to n leading blocks while the oldest has no live section and is not the head's
    // block.
    for (uint16_t k = 0; k < n && blklive[oldestblk] == 0 && oldestblk != (writepos >> secshift); ++k) {
        const uint8_t status = uchEraseBlock(oldestblk);
        if (status != JOURNAL_DONE) last = status;
        // The oldest block moves on even when its erase failed; the failure is only reported.
        oldestblk = static_cast<uint16_t>((oldestblk + 1) % ndxcount);
    }
    return last;
}

uint8_t CJournalIndex::ejindex_garbagecompact(uint16_t n) {
    // Every moved node takes one new stamp.
    const uint32_t stamp = dwStamp();
    uint8_t last = JOURNAL_DONE;
    uint16_t moved = 0;
    for (uint16_t i = 0; i < nodecount; ++i) {
        if (nodemap[i] == NO_NODE || wBlockOfPosition(nodemap[i]) != oldestblk) continue;
        uint8_t status = ejindex_readnode(i, &worknode);
        if (status == JOURNAL_DONE) {
            worknode.stamp = stamp;
            worknode.flags &= static_cast<uint8_t>(~NODE_GROUP_OPEN);
            // Moved nodes are written closed and with noCompaction, so moving them cannot start a
            // new compaction.
            status = ejindex_writenode(&worknode, 1);
        }
        if (status != JOURNAL_DONE) last = status;
        // n limits the moves per call; stopping early leaves the block uncleared.
        if (++moved == n) return last;
    }
    // Once the scan finishes, the block has no live nodes left, and one erase frees it.
    const uint8_t cleared = ejindex_garbageclear(1);
    return cleared != JOURNAL_DONE ? cleared : last;
}

uint8_t CJournalIndex::ejindex_background(uint8_t flag) {
    if (!bUsable) return uchDamaged();
    // With the oldest block empty, one or two blocks are erased and nothing is moved.
    if (blklive[oldestblk] == 0) return ejindex_garbageclear(flag ? 1 : 2);
    const uint32_t ring = dwRingSections();
    // free counts the sections from the head to the start of the oldest block, and used counts
    // those from the oldest block to the head. With four blocks of 256 sections, oldestblk 1 and
    // writepos 700, free = (1280 − 700) % 1024 = 580 and used = (700 + 768) % 1024 = 444.
    const uint32_t free = ((static_cast<uint32_t>(oldestblk + ndxcount) << secshift) - writepos) % ring;
    const uint32_t used = (writepos + (static_cast<uint32_t>(ndxcount - oldestblk) << secshift)) % ring;
    // Sections in use beyond one per node are taken as stale. With 100 nodes, slack is 344, and
    // because free 580 is above it, nothing is moved.
    const uint16_t slack = static_cast<uint16_t>(used - nodecount);
    if (free > slack) return JOURNAL_DONE;
    return ejindex_garbagecompact(flag ? 2 : 4);
}

// ---------------------------------------------------------------------------
// Start-up

void CJournalIndex::vClear() {
    bUsable = false;
    std::memset(nodemap, 0xFF, sizeof nodemap);
    std::memset(blklive, 0, sizeof blklive);
    dwSearchCount = dwInsertCount = dwSplitCount = 0;
    root0 = root1 = oldestblk = newestblk = NO_NODE;
    nodecount = pendcount = 0;
    writepos = 0;
    foundnode = NO_NODE;
    foundpos = ndxdepth = 0;
    vEraseNode(&curnode);
    // Sections are 512 bytes, so secshift is log2 of the sections per block; a block shift of 17
    // gives 8, or 256 sections.
    secshift = static_cast<uint16_t>(j.wBlockShift() - 9);
    secmask = static_cast<uint16_t>(j.dwBlockMask() >> 9);
    ndxcount = j.wHeaderField(FORMAT_NDXCOUNT);
    dwOldestPos = dwNewestPos = NO_POSITION;
}

uint8_t CJournalIndex::ejindex_addtolist(uint8_t keepPositions) {
    const uint32_t base = wReadU16(auchSection + SUMMARY_BASE);
    for (uint16_t e = 0; e < SUMMARY_ENTRY_COUNT; ++e) {
        const uint8_t* entry = auchSection + SUMMARY_ENTRIES + ENTRY_BYTES * e;
        const uint16_t node = wReadU16(entry);
        if (node == NO_NODE) break;
        // The entry's low byte is joined to the group base to rebuild the full position.
        const uint32_t position = base | entry[2];
        if (node >= INDEX_NODES || position / INDEX_GROUP * INDEX_GROUP != base || bSummaryPosition(position))
            return uchDamaged();
        nodecount = std::max<uint16_t>(nodecount, static_cast<uint16_t>(node + 1));
        // With keepPositions set, a position is taken only by a node still unplaced, so positions
        // found earlier in the same scan win.
        if (!keepPositions || nodemap[node] == NO_NODE) vPlace(node, position);
    }
    const uint16_t roots[2] = {wReadU16(auchSection + SUMMARY_ROOT0), wReadU16(auchSection + SUMMARY_ROOT1)};
    if (roots[0] >= INDEX_NODES || roots[1] >= INDEX_NODES) return uchDamaged();
    // Keeps the higher of the known root number and the summary's.
    if (root0 == NO_NODE || root0 < roots[0]) root0 = roots[0];
    if (root1 == NO_NODE || root1 < roots[1]) root1 = roots[1];
    return JOURNAL_DONE;
}

// Reads the section at a summary's place; one written there that is not
// the summary of its group is damage.
uint8_t CJournalIndex::uchReadSummary(uint32_t position, bool* written) {
    const uint8_t status = uchReadSection(position);
    if (status != JOURNAL_DONE) return status;
    *written = bSectionWritten();
    // The summary at a group's last section must name that group's base.
    if (*written && wReadU16(auchSection + SUMMARY_BASE) != position - GROUP_SECTIONS) return uchDamaged();
    return JOURNAL_DONE;
}

uint8_t CJournalIndex::uchFirstSummary(uint32_t* firstStamp, bool* found) {
    const uint8_t status = uchReadSummary(GROUP_SECTIONS, found);
    if (status != JOURNAL_DONE || !*found) return status;
    *firstStamp = dwSectionStamp(true);
    if (pHighWater != nullptr) *pHighWater = *firstStamp;
    const uint8_t applied = ejindex_addtolist(0);
    // The first group is taken as the oldest until the backward scan finds older groups.
    dwOldestPos = 0;
    return applied;
}

// Sections of the first group before the lowest one its summary names go
// to nodes that have no position yet.
uint8_t CJournalIndex::uchRecoverFirstGroup() {
    uint32_t lowest = GROUP_SECTIONS;
    for (uint16_t e = 0; e + 1 < SUMMARY_ENTRY_COUNT; ++e) {
        const uint8_t* entry = auchSection + SUMMARY_ENTRIES + ENTRY_BYTES * e;
        if (wReadU16(entry) == NO_NODE) break;
        // The lowest position the summary records for any node in the first group.
        lowest = std::min<uint32_t>(lowest, entry[2]);
    }
    if (lowest == GROUP_SECTIONS) return JOURNAL_DONE;
    // Scans downward from just below that position, so the first section met for a node is its
    // highest, and lower ones are ignored because the node is already placed.
    for (uint32_t p = lowest; p-- > 0;) {
        const uint8_t status = uchReadSection(p);
        if (status != JOURNAL_DONE) return status;
        const uint16_t node = wSectionNode();
        if (node == NO_NODE || node == FULL_MARKER_NODE) continue;
        if (node >= INDEX_NODES) return uchDamaged();
        if (nodemap[node] == NO_NODE) vPlace(node, p);
    }
    return JOURNAL_DONE;
}

// Summaries from the end of the ring backward while they are of the
// previous lap (stamps not above the first summary's).
uint8_t CJournalIndex::uchSummariesBackward(uint32_t firstStamp) {
    const uint32_t ring = dwRingSections();
    // Steps back one group at a time from the ring's last summary; the first group's summary is
    // not read again.
    for (uint32_t p = ring - 1; p > GROUP_SECTIONS; p -= INDEX_GROUP) {
        bool written = false;
        const uint8_t status = uchReadSummary(p, &written);
        if (status != JOURNAL_DONE) return status;
        if (!written) break;
        if (dwSectionStamp(true) > firstStamp) {
            // A group stamped above the first summary's marks where the previous lap ends, and the
            // head is placed at the start of the group after it, wrapping to 0 at the ring's end.
            dwNewestPos = p == ring - 1 ? 0 : p + 1;
            break;
        }
        const uint8_t applied = ejindex_addtolist(1);
        if (applied != JOURNAL_DONE) return applied;
        // Each group applied from the previous lap moves the oldest position back to that group's
        // base.
        dwOldestPos = p - GROUP_SECTIONS;
    }
    return JOURNAL_DONE;
}

uint8_t CJournalIndex::uchSummariesForward() {
    const uint32_t ring = dwRingSections();
    uint32_t p = 2 * INDEX_GROUP - 1;
    // Reads forward from the second group's summary, stopping at the head when one is known.
    for (; p < ring && (dwNewestPos == NO_POSITION || p <= dwNewestPos); p += INDEX_GROUP) {
        bool written = false;
        const uint8_t status = uchReadSummary(p, &written);
        if (status != JOURNAL_DONE) return status;
        if (!written) {
            // Unwritten summaries before any known oldest group are skipped.
            if (dwOldestPos == NO_POSITION) continue;
            // The first unwritten summary after written ones makes its group the head's group.
            dwNewestPos = p - GROUP_SECTIONS;
            return JOURNAL_DONE;
        }
        if (pHighWater != nullptr) *pHighWater = dwSectionStamp(true);
        // Later groups overwrite positions, since they are newer than earlier ones on this lap.
        const uint8_t applied = ejindex_addtolist(0);
        if (applied != JOURNAL_DONE) return applied;
        if (dwOldestPos == NO_POSITION) dwOldestPos = p - GROUP_SECTIONS;
    }
    // When every summary to the ring's end is written, the head has wrapped back to position 0.
    if (p >= ring && dwNewestPos == NO_POSITION && dwOldestPos != NO_POSITION) dwNewestPos = 0;
    return JOURNAL_DONE;
}

// Without any summary the head's group starts at the first written block head.
uint8_t CJournalIndex::uchFindHead(bool* fresh) {
    *fresh = false;
    for (uint32_t k = 0; k < ndxcount; ++k) {
        // Only the first section of each block is read.
        const uint8_t status = uchReadSection(k << secshift);
        if (status != JOURNAL_DONE) return status;
        if (!bSectionWritten()) continue;
        dwNewestPos = k << secshift;
        return JOURNAL_DONE;
    }
    *fresh = true;
    return JOURNAL_DONE;
}

// Two empty roots: node 0 of tree 0 and node 1 of tree 1.
uint8_t CJournalIndex::uchStartFresh(uint32_t stamp) {
    writepos = 0;
    nodecount = 2;
    root0 = 0;
    root1 = 1;
    oldestblk = 0;
    // The head starts in block 0, and newestblk names the block before it in the ring.
    newestblk = static_cast<uint16_t>(ndxcount - 1);
    const uint8_t flags[2] = {NODE_LEAF | NODE_ROOT0, NODE_LEAF | NODE_ROOT1};
    for (uint16_t n = 0; n < 2; ++n) {
        vEraseNode(&curnode);
        curnode.number = curnode.parent = n;
        curnode.flags = flags[n];
        curnode.count = 0;
        curnode.stamp = stamp & STAMP_MASK;
        const uint8_t status = ejindex_writenode(&curnode, 0);
        if (status != JOURNAL_DONE) return status;
    }
    return JOURNAL_DONE;
}

uint8_t CJournalIndex::uchApplySection(uint32_t position, bool closesGroup) {
    const uint16_t node = wSectionNode();
    vPlace(node, position);
    // Root flags are taken only from a section that closes its group.
    if (!closesGroup) return JOURNAL_DONE;
    const uint8_t flags = auchSection[NODE_FLAGS];
    if (flags & NODE_ROOT0) root0 = node;
    if (flags & NODE_ROOT1) root1 = node;
    return JOURNAL_DONE;
}

// The sections of the head's group up to the first unwritten one. A group
// that its last section closes is applied from its first section; one still
// open at the end stays unapplied, its earlier nodes marked for rewriting.
uint8_t CJournalIndex::uchReplayGroup() {
    const uint32_t sectorsPerBlock = 1u << secshift;
    uint32_t group = NO_POSITION;
    bool closing = false;
    uint32_t p = dwNewestPos;
    // Walks from the head's group start until an unwritten section, a summary's place or the
    // ring's end.
    for (; p < dwRingSections() && !bSummaryPosition(p); ++p) {
        const uint8_t status = uchReadSection(p);
        if (status != JOURNAL_DONE) return status;
        if (!bSectionWritten()) break;
        if (pHighWater != nullptr) *pHighWater = dwSectionStamp(false);
        const uint16_t node = wSectionNode();
        // The full marker ends the replay there, with the head on the marker.
        if (node == FULL_MARKER_NODE) {
            writepos = static_cast<uint16_t>(p);
            dwNewestPos = p;
            return JOURNAL_FULL;
        }
        if (node >= INDEX_NODES || auchSection[NODE_COUNT] > INDEX_SLOTS) return uchDamaged();
        // When the walk reaches the oldest position, the head has begun writing over the oldest
        // block, so the oldest moves on one block. This is skipped on the second pass over a
        // closing group.
        if (!closing && p == dwOldestPos) dwOldestPos = (dwOldestPos + sectorsPerBlock) % dwRingSections();
        if (dwOldestPos == NO_POSITION) dwOldestPos = p;
        const bool open = (auchSection[NODE_FLAGS] & NODE_GROUP_OPEN) != 0;
        if (open && !closing) {
            if (group == NO_POSITION) group = p;
            // A node already known from an earlier section keeps that position but is marked; a
            // closing section replaces it, and otherwise uchRewriteMarked rewrites it.
            if (nodemap[node] != NO_NODE && (nodemap[node] & MARKED) == 0) {
                nodemap[node] |= MARKED;
                ++pendcount;
            }
            continue;
        }
        // A closing section after open ones sends the walk back to the group's first section; the
        // loop's ++ turns group − 1 into group. On that pass each section is applied. For example,
        // open sections at 10 and 11 and a closed one at 12 are applied as 10, 11, 12, and the
        // roots are taken from 12.
        if (!open && group != NO_POSITION && !closing) {
            closing = true;
            pendcount = 0;
            p = group - 1;
            continue;
        }
        uchApplySection(p, !open);
        if (!open) {
            group = NO_POSITION;
            closing = false;
        }
    }
    // Running past the ring's end wraps the head to position 0.
    writepos = static_cast<uint16_t>(p % dwRingSections());
    // A stop on a summary's place leaves writepos there, so the next node write writes that
    // summary first; dwNewestPos steps back to the group's last node section.
    dwNewestPos = bSummaryPosition(p) ? p - 1 : p;
    return JOURNAL_DONE;
}

// The first index block from the oldest position on that holds a section.
uint8_t CJournalIndex::uchFindOldest() {
    if (dwOldestPos == NO_POSITION) dwOldestPos = dwNewestPos;
    const uint32_t sectorsPerBlock = 1u << secshift;
    // Checks the first section of each block within one group's span of the oldest position.
    for (uint32_t step = 0; step < INDEX_GROUP; step += sectorsPerBlock) {
        const uint32_t p = (dwOldestPos + step) % dwRingSections();
        const uint8_t status = uchReadSection(p);
        if (status != JOURNAL_DONE) return status;
        if (!bSectionWritten()) continue;
        dwOldestPos = p;
        break;
    }
    return JOURNAL_DONE;
}

// A ring the node map can address: whole groups, positions below 2^15.
bool CJournalIndex::bRingSound() const {
    const uint32_t ring = dwRingSections();
    // The ring must be a whole number of groups and fit in the map's 15-bit positions, so at most
    // 32768 sections.
    return ndxcount != 0 && ndxcount <= MAX_INDEX_BLOCKS && ring % INDEX_GROUP == 0 && ring <= MAX_RING;
}

uint8_t CJournalIndex::ejindex_init() {
    vClear();
    const uint8_t status = bRingSound() ? uchRebuild() : uchDamaged();
    // A log that ends in the full marker can still be searched, so JOURNAL_FULL also leaves the
    // index usable.
    bUsable = status == JOURNAL_DONE || status == JOURNAL_FULL;
    return status;
}

uint8_t CJournalIndex::uchRebuild() {
    uint32_t firstStamp = 0;
    bool summary = false;
    uint8_t status = uchFirstSummary(&firstStamp, &summary);
    // The first group's summary gives the stamp that separates laps, the backward scan adds the
    // previous lap, and the forward scan adds this lap and finds the head's group.
    if (status == JOURNAL_DONE && summary && gen.bFirstGroupRecovered) status = uchRecoverFirstGroup();
    if (status == JOURNAL_DONE && summary) status = uchSummariesBackward(firstStamp);
    if (status == JOURNAL_DONE) status = uchSummariesForward();
    if (status != JOURNAL_DONE) return status;
    // No summary anywhere: the head is the first written block, and a wholly unwritten log starts
    // fresh at the stream end.
    if (dwOldestPos == NO_POSITION && dwNewestPos == NO_POSITION) {
        bool fresh = false;
        status = uchFindHead(&fresh);
        if (status != JOURNAL_DONE) return status;
        if (fresh) {
            const uint32_t stamp = std::max(j.dwStreamEnd(FILE_SHARED), j.dwStreamEnd(FILE_DATABLOCKS));
            if (pHighWater != nullptr) *pHighWater = stamp & STAMP_MASK;
            return uchStartFresh(stamp);
        }
    }
    status = uchReplayGroup();
    if (status == JOURNAL_DONE) status = uchFindOldest();
    // A log with no oldest position found takes the head as its oldest.
    if (dwOldestPos == NO_POSITION) dwOldestPos = dwNewestPos;
    oldestblk = static_cast<uint16_t>(dwOldestPos >> secshift);
    newestblk = static_cast<uint16_t>(dwNewestPos >> secshift);
    return status;
}

// ---------------------------------------------------------------------------
// Erasing the log and its statistics

uint8_t CJournalIndex::ejindex_erase() {
    vClear();
    if (!bRingSound()) return uchDamaged();
    // Stops at the first block that fails to erase, with the index left unusable.
    for (uint16_t k = 0; k < ndxcount; ++k) {
        const uint8_t status = uchEraseBlock(k);
        if (status != JOURNAL_DONE) return status;
    }
    const uint8_t status = uchStartFresh(dwStamp());
    bUsable = status == JOURNAL_DONE;
    return status;
}

uint8_t CJournalIndex::ejindex_writestats(uint16_t stats[6], uint16_t node) {
    if (!bUsable) return uchDamaged();
    if (node != NO_NODE) {
        const uint16_t position = wNodePosition(node);
        // stats[0] is the flash sector, the address over 512, of the node's latest section, and it
        // is written only when a node is given.
        stats[0] = position == NO_NODE ? NO_NODE
                                       : static_cast<uint16_t>(dwPositionAddress(position & POSITION) >> 9);
    }
    // Index block numbers are turned into flash block numbers.
    stats[1] = j.wIndexBlock(oldestblk);
    stats[2] = j.wIndexBlock(newestblk);
    stats[3] = root0;
    stats[4] = root1;
    stats[5] = nodecount;
    return JOURNAL_DONE;
}

}  // namespace flashstore
