// Writes the seed corpora of the journal-board fuzz targets: card images
// built from the layout, in the fuzz input's form; the controller's target
// gets cards of files and receipts, the walk's target journals of
// templates, documents, shared parts and data blocks.
//   zavro_board1_seeds <controller folder> [<walk folder>]
#include <cstdio>
#include <string>
#include <vector>

#include "board1_image.h"

namespace {

using cfimage::ImageBuilder;

// Format is written before configuration, both sealed; the configuration gives the slot count as
// the card size and the same area start the transaction area uses.
ImageBuilder configured(uint32_t sectors, uint32_t areaStart) {
    ImageBuilder image(sectors);
    image.setFormat();
    image.setConfiguration(sectors, areaStart);
    image.startTransactionArea(areaStart);
    return image;
}

// Byte i is seed + i, wrapping at 256, so each seed gives different contents.
std::vector<uint8_t> filled(size_t n, uint8_t seed) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(seed + i);
    return bytes;
}

// Files of both record forms, and receipts closed and open.
ImageBuilder journal() {
    // File 3 fills head sector 13 with its first two records (201 and 255 stored bytes) and its
    // third overflows into 274; file 256's 902 bytes overflow head 266 into 275, so the chain
    // front ends at 276 and, after the receipts, the transaction front at 588.
    ImageBuilder image = configured(600, 590);
    image.appendFileRecord(3, filled(200, 1));
    image.appendFileRecord(3, filled(254, 2));
    image.appendFileRecord(3, filled(100, 3));
    image.appendFileRecord(256, filled(900, 4));
    image.appendFileRecord(258, filled(40, 5));
    image.appendFileRecord(200, filled(60, 6));
    image.appendReceipt(filled(300, 7));
    image.appendReceipt(filled(700, 8));
    image.appendReceipt(filled(120, 9), true);
    image.linkToContent();
    return image;
}

using Bytes = std::vector<uint8_t>;
using cfimage::JournalBuilder;

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// A text with its NUL, as a record stores a text shorter than its width.
Bytes text0(const std::string& s) {
    Bytes out(s.begin(), s.end());
    out.push_back(0);
    return out;
}

Bytes key(uint32_t coo) { return {static_cast<uint8_t>(coo >> 16), static_cast<uint8_t>(coo >> 8), static_cast<uint8_t>(coo)}; }

// A journal's templates: opening (key, text, number), item (shared text and
// amount, a number), closing (text, number), inside (text, number).
struct Journal {
    ImageBuilder image;
    JournalBuilder content{image};
    uint16_t opening = 0, item = 0, closing = 0, inside = 0;

    Journal(uint32_t sectors, uint32_t areaStart) : image(configured(sectors, areaStart)) {
        // Each type gets one template, so every ordinal is 1 and the record prefixes are the
        // single bytes 64, 0, 128 and 192; the templates go to files 258, 260, 262 and 259.
        opening = content.addTemplate(0, 1001, {{6, 0, 3}, {5, 1, 20}, {7, 1, 4}});
        item = content.addTemplate(1, 1002, {{0, 0, 20}, {4, 0, 8}, {6, 0, 2}});
        closing = content.addTemplate(2, 1003, {{5, 1, 10}, {7, 0, 4}});
        inside = content.addTemplate(3, 3001, {{5, 0, 12}, {7, 0, 255}});
    }

    std::vector<Bytes> document(uint32_t coo, size_t items, uint8_t map = 0) {
        // Opening record: prefix, map byte, 3-byte key, "doc" with its NUL and four bytes, 13
        // bytes in all; the closing one is 12.
        std::vector<Bytes> records{JournalBuilder::record(0, opening, {map}, concat({key(coo), text0("doc"), {1, 2, 3, 4}}))};
        for (size_t i = 0; i < items; ++i) {
            // The shared part ends in the item's index, so item i of one document equals item i of
            // any other and storeShared hands back its first reference.
            const Bytes shared = concat({text0("item " + std::to_string(i % 3)), {0, 0, 0, 0, 0, 0, 1, static_cast<uint8_t>(i)}});
            records.push_back(JournalBuilder::record(1, item, content.storeShared(shared), {static_cast<uint8_t>(i), 0}));
        }
        records.push_back(JournalBuilder::record(2, closing, {map}, concat({text0("total"), {9, 9, 9, 9}})));
        return records;
    }
};

// Documents with items, one that goes on in a second receipt, an inside
// record, data blocks and an open last receipt.
ImageBuilder walkJournal() {
    Journal j(600, 590);
    for (uint32_t coo = 1; coo <= 8; ++coo) j.content.addReceipt(j.document(coo, coo % 4));
    std::vector<Bytes> split = j.document(9, 3);
    // Document 9's five records are split after its first item, so its second receipt opens on an
    // item record.
    j.content.addReceipt({split[0], split[1]});
    j.content.addReceipt({split[2], split[3], JournalBuilder::record(3, j.inside, {0}, concat({text0("in"), filled(255, 3)})), split[4]});
    // The 600-byte block and its 2-byte length run past head sector 266 into a chain sector.
    j.content.addDataBlock(filled(600, 1));
    j.content.addDataBlock(filled(40, 2));
    j.content.addReceipt(j.document(10, 1), true);
    j.image.linkToContent();
    return j.image;
}

ImageBuilder repeatJournal() {
    Journal j(600, 590);
    j.content.addReceipt(j.document(1, 1));
    j.content.addReceipt(j.document(2, 1, 0x03));
    j.content.addReceipt(j.document(3, 2, 0x02));
    j.image.linkToContent();
    return j.image;
}

// An area of more than 50 sectors, so that searches halve it.
ImageBuilder wideJournal() {
    // 1200 documents of 27 bytes each plus 6 per item, 1200 items in all, take 39600 bytes: 78
    // sectors, from 990 down to 913.
    Journal j(1000, 990);
    for (uint32_t coo = 1; coo <= 1200; ++coo) j.content.addReceipt(j.document(coo * 2, coo % 3));
    j.image.linkToContent();
    return j.image;
}

ImageBuilder longReceiptJournal() {
    Journal j(600, 590);
    j.content.addReceipt(j.document(1, 1));
    std::vector<Bytes> records = j.document(2, 0);
    // Twenty 262-byte inside records go before the closing one, so the 5267-byte receipt runs
    // through full sectors that hold no receipt start.
    for (uint8_t r = 0; r < 20; ++r) records.insert(records.end() - 1, JournalBuilder::record(3, j.inside, {0}, concat({text0("long"), filled(255, r)})));
    j.content.addReceipt(records);
    j.content.addReceipt(j.document(3, 1));
    j.image.linkToContent();
    return j.image;
}

bool save(const std::string& path, const std::vector<uint8_t>& input) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(input.data(), 1, input.size(), file) == input.size();
    return std::fclose(file) == 0 && written;
}

using Seeds = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

Seeds walkSeeds() {
    Seeds seeds;
    // No link entries are set, so sectors 2 and 3 stay blank and are left out of the input.
    seeds.emplace_back("empty", cfimage::fuzzInputFromImage(configured(600, 590), cfimage::FUZZ_SEAL));
    seeds.emplace_back("journal", cfimage::fuzzInputFromImage(walkJournal(), cfimage::FUZZ_SEAL));
    seeds.emplace_back("repeats", cfimage::fuzzInputFromImage(repeatJournal(), cfimage::FUZZ_SEAL));
    seeds.emplace_back("wide", cfimage::fuzzInputFromImage(wideJournal(), cfimage::FUZZ_SEAL));
    seeds.emplace_back("long_receipt", cfimage::fuzzInputFromImage(longReceiptJournal(), cfimage::FUZZ_SEAL));
    ImageBuilder damaged = wideJournal();
    // With the front at 913 this blanks sector 951, inside the area.
    const uint32_t middle = damaged.transactionFront() + (990 - damaged.transactionFront()) / 2;
    std::fill(damaged.sector(middle), damaged.sector(middle) + cfimage::SECTOR, 0xFF);
    damaged.sector(990)[10] = 'x';   // the first text loses its NUL
    seeds.emplace_back("damaged", cfimage::fuzzInputFromImage(damaged, cfimage::FUZZ_SEAL));
    return seeds;
}

bool saveAll(const std::string& folder, const Seeds& seeds) {
    for (const auto& seed : seeds) {
        if (!save(folder + "/" + seed.first, seed.second)) {
            std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), seed.first.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <controller folder> [<walk folder>]\n", argv[0]);
        return 2;
    }
    Seeds seeds;

    // An all-0xFF image: its input is the flag byte and sector 299 alone, kept so the image keeps
    // its size.
    seeds.emplace_back("fresh", cfimage::fuzzInputFromImage(ImageBuilder(300), 0));
    seeds.emplace_back("journal", cfimage::fuzzInputFromImage(journal(), cfimage::FUZZ_SEAL));

    ImageBuilder stale = journal();
    // The link entries describe an empty card while the chains and receipts are still there.
    stale.setLinkEntries(ImageBuilder::headEntries(), cfimage::FIRST_FREE, 590);
    seeds.emplace_back("stale_entries", cfimage::fuzzInputFromImage(stale, cfimage::FUZZ_SEAL));

    ImageBuilder cyclic = journal();
    // 274 is file 3's first chain sector and 275 file 256's; pointing each at the other (0x0112 =
    // 274, 0x0113 = 275) makes a loop.
    cyclic.sector(274)[0] = 0x01;   // file 3 goes on 274 -> 275 -> 274 ...
    cyclic.sector(274)[1] = 0x13;
    cyclic.sector(275)[0] = 0x01;
    cyclic.sector(275)[1] = 0x12;
    seeds.emplace_back("cyclic_chain", cfimage::fuzzInputFromImage(cyclic, cfimage::FUZZ_SEAL));

    ImageBuilder split = configured(600, 590);
    // 509 bytes and the trailer's low byte fill sector 590, and the trailer's high byte, 0x41,
    // opens sector 589.
    split.appendReceipt(filled(509, 1), true);   // trailer over two sectors
    split.setStatusSector(587);
    split.linkToContent();
    seeds.emplace_back("split_trailer", cfimage::fuzzInputFromImage(split, cfimage::FUZZ_SEAL));

    ImageBuilder badCrc = journal();
    badCrc.sector(0)[511] ^= 0x40;
    seeds.emplace_back("bad_configuration_crc", cfimage::fuzzInputFromImage(badCrc, 0));

    seeds.emplace_back("cut_short", cfimage::fuzzInputFromImage(journal(), cfimage::FUZZ_SEAL | cfimage::FUZZ_CUT));

    if (!saveAll(argv[1], seeds)) return 1;
    // Exits 1 when any write fails; the walk seeds are written only when a second folder is given.
    return argc == 3 && !saveAll(argv[2], walkSeeds()) ? 1 : 0;
}
