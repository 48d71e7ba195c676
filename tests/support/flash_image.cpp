// Journal image builder: every code bit is a parity taken straight from its
// definition in the layout.
#include "flash_image.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sys/stat.h>

namespace flashtest {

namespace {

// Stored inverted: a parity of 0 reads as bit 1.
uint8_t inverted(int parity) { return static_cast<uint8_t>(parity ^ 1); }

// Writes the low 16 bits of v little-endian at at and at + 1 and ignores higher bits; for example,
// 0x1234 gives 0x34 then 0x12.
void putU16(std::string& s, size_t at, uint32_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// Three bytes little-endian: the low half through putU16, then bits 16..23 at at + 2. Bits above
// 23 are dropped.
void putU24(std::string& s, size_t at, uint32_t v) {
    putU16(s, at, v);
    s[at + 2] = static_cast<char>((v >> 16) & 0xFF);
}

// Four bytes little-endian, built as two putU16 calls: the low half at at, the high half at at +
// 2.
void putU32(std::string& s, size_t at, uint32_t v) {
    putU16(s, at, v);
    putU16(s, at + 2, v >> 16);
}

// Parities of a run of bytes as the code defines them: line parity
// lp[k][v] over all bits of the bytes whose index has bit k equal to v
// (k below indexBits), column parity cp[m][v] over bit b of every byte where
// bit m of b equals v.
struct Parities {
    // lp[k][v] and cp[m][v] start at 0. Each set data bit toggles them, so each entry ends as the
    // XOR over the matching set bits.
    int lp[8][2] = {};
    int cp[3][2] = {};
};

// For every set bit, toggles one line parity per index bit and one column parity per bit-position
// bit. For example, byte 5 holding 0x01 flips lp[0][1], lp[1][0], lp[2][1] and cp[0..2][0]. Line
// parities for k at or above indexBits stay 0, so indexBits may not exceed 8.
Parities paritiesOf(const uint8_t* bytes, uint32_t count, uint32_t indexBits) {
    Parities p;
    for (uint32_t i = 0; i < count; ++i) {
        for (uint32_t b = 0; b < 8; ++b) {
            if (((bytes[i] >> b) & 1) == 0) continue;
            for (uint32_t k = 0; k < indexBits; ++k) p.lp[k][(i >> k) & 1] ^= 1;
            for (uint32_t m = 0; m < 3; ++m) p.cp[m][(b >> m) & 1] ^= 1;
        }
    }
    return p;
}

// The inverted pair (v = 0 in the lower bit) of a parity, shifted into place.
uint32_t pairBits(const int parity[2], uint32_t shift) {
    // Each half of the pair is inverted on its own. Parity {0, 1} becomes bits {1, 0}: bit shift
    // is set and bit shift + 1 is clear.
    return static_cast<uint32_t>(inverted(parity[0])) << shift | static_cast<uint32_t>(inverted(parity[1])) << (shift + 1);
}

}  // namespace

// The fields are ORed in unmasked: bytes in the low bits, toCome from bit 10, stream from bit 16.
// For example, stream 1, toCome 0 and 512 bytes give 0x98200.
uint32_t tempDescriptor(uint32_t stream, uint32_t toCome, uint32_t bytes) {
    return TEMP_DESCRIPTOR | stream << 16 | toCome << 10 | bytes;
}

// c0: line pairs of index bits 0..3, c1: of bits 4..7, c2: column pairs in
// bits 2..7 and bits 0, 1 set.
std::vector<uint8_t> sectionCode(const uint8_t* data) {
    // 256 bytes need all 8 index bits, so every lp[k] for k = 0..7 takes part.
    const Parities p = paritiesOf(data, 256, 8);
    // c2 starts at 0x03 so that its bits 0 and 1 stay set. Only bits 2..7 carry parities.
    uint32_t c0 = 0, c1 = 0, c2 = 0x03;
    for (uint32_t k = 0; k < 4; ++k) {
        // Index bits 0..3 fill c0 and index bits 4..7 fill c1, two bits per index bit.
        c0 |= pairBits(p.lp[k], 2 * k);
        c1 |= pairBits(p.lp[k + 4], 2 * k);
    }
    for (uint32_t m = 0; m < 3; ++m) c2 |= pairBits(p.cp[m], 2 + 2 * m);
    return {static_cast<uint8_t>(c0), static_cast<uint8_t>(c1), static_cast<uint8_t>(c2)};
}

// Over the tag bytes (spare 1..4) and the descriptor bytes (spare 6, 7 and 8
// with its high nibble set): line pairs of the byte numbers 0..6 in bits
// 10..15, column pairs in bits 4..9, the descriptor's nibble in bits 0..3.
uint16_t headerWord(const uint8_t* spare) {
    // The bad mark (spare 0), the sequence (spare 5) and spare 9 are left out. The high nibble of
    // spare 8 is forced to ones because the word's own code bits will overwrite it, so its prior
    // content must not feed the parity.
    const uint8_t covered[7] = {spare[1], spare[2], spare[3], spare[4], spare[6], spare[7],
                                static_cast<uint8_t>(spare[8] | 0xF0)};
    // Seven bytes are numbered 0..6, so three index bits cover them.
    const Parities p = paritiesOf(covered, 7, 3);
    // The low nibble of the word keeps descriptor bits 16..19. Everything above it is code.
    uint32_t word = spare[8] & 0x0F;
    for (uint32_t k = 0; k < 3; ++k) word |= pairBits(p.lp[k], 10 + 2 * k);
    for (uint32_t m = 0; m < 3; ++m) word |= pairBits(p.cp[m], 4 + 2 * m);
    return static_cast<uint16_t>(word);
}

// Layout of the 528 bytes: data at 0..511, bad mark at 512, tag at 513..516, sequence at 517,
// descriptor at 518..520, header word at 520..521, and the codes of the two data halves at
// 522..527. Any byte not written stays 0xFF.
std::string slot(const Sector& sector) {
    std::string s(SLOT, '\xFF');
    s.replace(0, sector.data.size(), sector.data);
    s[512] = static_cast<char>(sector.badMark);
    putU32(s, 513, sector.tag);
    s[517] = static_cast<char>(sector.sequence);
    putU32(s, 518, sector.descriptor | 0xFFF00000u);  // bytes 518..520 low nibble; 520 high and 521 set
    // The pointer is taken after the fields are in place, because headerWord reads spare bytes
    // 513..520 from it. The later single-byte stores do not resize s, so the pointer stays valid.
    const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
    // This overwrites 520..521 last. The low nibble of 520 is carried into the word, so the
    // descriptor bits survive.
    putU16(s, 520, headerWord(bytes + 512));
    for (uint32_t half = 0; half < 2; ++half) {
        // Half 0 codes data bytes 0..255 into 522..524, and half 1 codes 256..511 into 525..527.
        // Only the data area feeds these codes.
        const std::vector<uint8_t> code = sectionCode(bytes + 256 * half);
        for (uint32_t k = 0; k < 3; ++k) s[522 + 3 * half + k] = static_cast<char>(code[k]);
    }
    return s;
}

// Two bytes per value, little-endian; for example, {0x0102} gives 0x02, 0x01.
std::string words(const std::vector<uint16_t>& values) {
    std::string s(2 * values.size(), '\0');
    for (size_t i = 0; i < values.size(); ++i) putU16(s, 2 * i, values[i]);
    return s;
}

// Only the version and the four u16 at 80..87 are written. The offsets hold for a four-character
// version, since replace swaps the first four bytes for the whole string. ndxcount is derived:
// firstndx 3 and lastndx 27 give 25.
std::string formatHeaderSlot(uint16_t first192, uint16_t firstndx, uint16_t lastndx, const std::string& version) {
    std::string data(88, '\xFF');
    data.replace(0, 4, version);
    putU16(data, 80, first192);
    putU16(data, 82, firstndx);
    putU16(data, 84, lastndx);
    putU16(data, 86, static_cast<uint32_t>(lastndx - firstndx + 1));
    return slot(Sector{data, 0xFF, 0, 0xFF, FORMAT_DESCRIPTOR});
}

// Each address is a block number times blocksize. first192 sits just below the lowest spare: 4096
// blocks with 40 spares gives 4096 - 40 - 1 = 4055, and 1024 blocks with 10 spares gives 1013.
FormatHeader formatLayout(uint32_t blocks, uint32_t spares) {
    FormatHeader h;
    h.blocks = blocks;
    h.badbaddr = 1 * h.blocksize;
    h.rmapaddr = 2 * h.blocksize;
    h.firstndx = FIRSTNDX;
    h.lastndx = LASTNDX;
    h.ndxcount = LASTNDX - FIRSTNDX + 1;
    h.start0 = START0_BLOCK * h.blocksize;
    h.start64 = START64_BLOCK * h.blocksize;
    h.start128 = START128_BLOCK * h.blocksize;
    h.first192 = static_cast<uint16_t>(blocks - spares - 1);
    h.start192 = h.first192 * h.blocksize;
    return h;
}

// Byte map: version at 0..3, subsidiary at 4..19, created from 20, module id at 28..43, then nine
// u32 at 44..79 in the fields order below (start128 comes before start64), then the four u16 at
// 80..87.
std::string formatHeaderSlot(const FormatHeader& h) {
    std::string data(88, '\xFF');
    data.replace(0, 4, h.version);
    data.replace(4, 16, h.subsidiary);
    for (size_t k = 0; k < h.created.size(); ++k) data[20 + k] = static_cast<char>(h.created[k]);
    data.replace(28, 16, h.moduleId);
    const uint32_t fields[] = {h.pagesize, h.blocksize, h.blocks, h.badbaddr, h.rmapaddr,
                               h.start128, h.start64,   h.start0, h.start192};
    for (size_t k = 0; k < 9; ++k) putU32(data, 44 + 4 * k, fields[k]);
    putU16(data, 80, h.first192);
    putU16(data, 82, h.firstndx);
    putU16(data, 84, h.lastndx);
    putU16(data, 86, h.ndxcount);
    return slot(Sector{data, 0xFF, 0, 0xFF, FORMAT_DESCRIPTOR});
}

// Reads the data, bad mark, tag, sequence and the 20 descriptor bits back out of the slot and
// rebuilds it with slot(). Header word and section codes are therefore recomputed, while the other
// bytes keep their values.
std::string recoded(std::string s) {
    Sector fields;
    fields.data = s.substr(0, DATA);
    fields.badMark = static_cast<uint8_t>(s[512]);
    fields.tag = 0;
    // Walks from byte 516 down to 513, so the tag is rebuilt little-endian.
    for (int k = 3; k >= 0; --k) fields.tag = fields.tag << 8 | static_cast<uint8_t>(s[513 + k]);
    fields.sequence = static_cast<uint8_t>(s[517]);
    fields.descriptor = static_cast<uint8_t>(s[518]) | static_cast<uint8_t>(s[519]) << 8 |
                        (static_cast<uint32_t>(static_cast<uint8_t>(s[520])) & 0x0F) << 16;
    return slot(fields);
}

// The tag is the table's byte address, and the descriptor carries the used byte count. For
// example, 40 remap pairs give 80 words, which is 160 bytes, giving 0xF80A0. An empty table has
// count 0.
std::string tableSlot(uint32_t sector, const std::vector<uint16_t>& values) {
    const std::string data = words(values);
    return slot(Sector{data, 0xFF, sector * DATA, 0xFF, TABLE_DESCRIPTOR | static_cast<uint32_t>(data.size())});
}

// The tag points at a byte offset within the target sector. The sequence byte is stored as given.
std::string tempSlot(uint32_t targetSector, uint32_t offset, const std::string& bytes, uint32_t stream, uint32_t toCome,
                     uint8_t sequence) {
    return slot(Sector{bytes, 0xFF, targetSector * DATA + offset, sequence,
                       tempDescriptor(stream, toCome, static_cast<uint32_t>(bytes.size()))});
}

// Sets the committed bit with a zero to-come count and the default 0xFF sequence.
std::string dataSlot(uint32_t targetSector, const std::string& bytes, uint32_t stream) {
    return slot(Sector{bytes, 0xFF, targetSector * DATA, 0xFF,
                       TEMP_DESCRIPTOR | COMMITTED | stream << 16 | static_cast<uint32_t>(bytes.size())});
}

// Every field is left at its default except the bad mark 0xF0. The data is empty, so the whole
// data area stays erased.
std::string badBlockSlot() {
    Sector sector;
    sector.badMark = 0xF0;
    return slot(sector);
}

// The file is the larger of minimumBytes and the end of the highest slot. The map is ordered by
// sector, so slots are written in ascending order and each gap is filled with 0xFF.
void Image::write(const std::string& path, uint64_t minimumBytes) const {
    uint64_t size = minimumBytes;
    // rbegin is the highest sector. For example, a highest sector of 512 needs 513 × 528 = 270,864
    // bytes.
    if (!slots_.empty()) size = std::max<uint64_t>(size, (static_cast<uint64_t>(slots_.rbegin()->first) + 1) * SLOT);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // A single 1 MiB erased buffer is reused, so a gap of any size is written in pieces of at most
    // that length.
    const std::string erased(1 << 20, '\xFF');
    uint64_t at = 0;
    auto fillTo = [&](uint64_t end) {
        while (at < end) {
            const uint64_t piece = std::min<uint64_t>(erased.size(), end - at);
            out.write(erased.data(), static_cast<std::streamsize>(piece));
            at += piece;
        }
    };
    for (const auto& [sector, bytes] : slots_) {
        fillTo(static_cast<uint64_t>(sector) * SLOT);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // at advances by the slot's real length, so the next fillTo pads from wherever this slot
        // ended.
        at += bytes.size();
    }
    fillTo(size);
}

namespace {

// Format header, an empty bad-block table in block 1 and the remap table in
// block 2 listing the top `spares` blocks, each still free.
Image formattedImage(uint32_t blocks, uint32_t spares) {
    Image image;
    image.put(0, formatHeaderSlot(formatLayout(blocks, spares)));
    image.put(1 * SECTORS_PER_BLOCK, tableSlot(1 * SECTORS_PER_BLOCK, {}));
    std::vector<uint16_t> remap;
    // Pairs {spare block, 0xFFFF} run from the top block down. For 4096 blocks and 40 spares they
    // are 4095..4056.
    for (uint32_t k = 1; k <= spares; ++k) {
        remap.push_back(static_cast<uint16_t>(blocks - k));
        remap.push_back(0xFFFF);
    }
    image.put(2 * SECTORS_PER_BLOCK, tableSlot(2 * SECTORS_PER_BLOCK, remap));
    return image;
}

}  // namespace

// Integer division gives 40 spares for 4096 blocks and 10 for 1024.
Image formattedImageIII() { return formattedImage(BLOCKS_III, BLOCKS_III / 100); }

Image formattedImageII() { return formattedImage(BLOCKS_II, BLOCKS_II / 100); }

// For example, position 300 lies in block 3 + 1 = 4, giving sector 4 × 256 + 44 = 1068.
uint32_t indexSector(uint32_t position) { return (FIRSTNDX + position / SECTORS_PER_BLOCK) * SECTORS_PER_BLOCK + position % SECTORS_PER_BLOCK; }

NodeSection leafNode(uint16_t number, uint8_t flags, uint16_t parent, uint32_t stamp, const std::vector<NodeEntry>& entries,
                     uint16_t link) {
    NodeSection node;
    node.number = number;
    node.flags = flags;
    // count is the number of entries, truncated to eight bits.
    node.count = static_cast<uint8_t>(entries.size());
    node.parent = parent;
    node.stamp = stamp;
    node.slots = entries;
    node.link = link;
    return node;
}

NodeSection internalNode(uint16_t number, uint8_t flags, uint16_t parent, uint32_t stamp,
                         const std::vector<uint16_t>& children, const std::vector<uint16_t>& keys) {
    NodeSection node;
    node.number = number;
    node.flags = flags;
    node.count = static_cast<uint8_t>(keys.size());
    node.parent = parent;
    node.stamp = stamp;
    for (size_t i = 0; i < children.size(); ++i) {
        // The child goes into the low two bytes, and the 0xFF in the top byte fills the third.
        // Children past the last key get key 0xFFFF. Child 100 goes into the link instead of a
        // slot, so at most 100 slots are made.
        const uint32_t value = 0xFF0000u | children[i];
        if (i == 100) node.link = children[i];
        else node.slots.push_back(NodeEntry{value, i < keys.size() ? keys[i] : static_cast<uint16_t>(0xFFFF)});
    }
    return node;
}

// number, flags, count, parent, 24-bit stamp, 100 slots of {24-bit value,
// u16 key} from byte 9, the link at 509, byte 511 0xFF.
std::string indexNodeSlot(uint32_t position, const NodeSection& node) {
    std::string data(DATA, '\xFF');
    putU16(data, 0, node.number);
    data[2] = static_cast<char>(node.flags);
    data[3] = static_cast<char>(node.count);
    putU16(data, 4, node.parent);
    putU24(data, 6, node.stamp);
    // Slot i occupies 9 + 5i .. 13 + 5i, so 100 slots end at byte 508. Slots past 100 are not
    // written.
    for (size_t i = 0; i < node.slots.size() && i < 100; ++i) {
        const size_t at = 9 + 5 * i;
        putU24(data, at, node.slots[i].value);
        putU16(data, at + 3, node.slots[i].key);
    }
    putU16(data, 509, node.link);
    // The tag is the byte address of the ring position's sector.
    const uint32_t sector = indexSector(position);
    return slot(Sector{data, 0xFF, sector * DATA, 0xFF, INDEX_NODE_DESCRIPTOR});
}

// group base, 127 entries of 3 bytes from byte 2, roots at 383 and 385, the
// 24-bit stamp at 387.
std::string indexSummarySlot(uint32_t position, uint16_t base, const std::vector<SummaryEntry>& entries, uint16_t root0,
                             uint16_t root1, uint32_t stamp) {
    std::string data(DATA, '\xFF');
    putU16(data, 0, base);
    // Entry e holds its node at 2 + 3e and its low byte at 4 + 3e. 127 entries end at 382, and the
    // roots follow at 383.
    for (size_t e = 0; e < entries.size(); ++e) {
        putU16(data, 2 + 3 * e, entries[e].node);
        data[4 + 3 * e] = static_cast<char>(entries[e].low);
    }
    putU16(data, 383, root0);
    putU16(data, 385, root1);
    // The stamp fills 387..389, so 390 bytes are used, matching the summary descriptor's count.
    putU24(data, 387, stamp);
    const uint32_t sector = indexSector(position);
    return slot(Sector{data, 0xFF, sector * DATA, 0xFF, INDEX_SUMMARY_DESCRIPTOR});
}

std::string fileBytes(const std::string& path, uint64_t offset, uint64_t count) {
    std::ifstream in(path, std::ios::binary);
    // A missing file or an offset past the end leaves the stream failed. gcount is then 0 and the
    // result is empty.
    in.seekg(static_cast<std::streamoff>(offset));
    std::string out(count, '\0');
    in.read(&out[0], static_cast<std::streamsize>(count));
    // Trims the buffer to what was actually read, so a read that ends at the file's end returns
    // the shorter tail.
    out.resize(static_cast<size_t>(in.gcount()));
    return out;
}

uint64_t fileSize(const std::string& path) {
    struct stat st;
    // A failed stat gives 0, so a missing file and an empty file read the same.
    return ::stat(path.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

}  // namespace flashtest
