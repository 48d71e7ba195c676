// Writes the seed corpus of the journal-board fuzz target: card images
// built from the layout, in the fuzz input's form.
//   zavro_board1_seeds <folder>
#include <cstdio>
#include <string>
#include <vector>

#include "board1_image.h"

namespace {

using cfimage::ImageBuilder;

ImageBuilder configured(uint32_t sectors, uint32_t areaStart) {
    ImageBuilder image(sectors);
    image.setFormat();
    image.setConfiguration(sectors, areaStart);
    image.startTransactionArea(areaStart);
    return image;
}

std::vector<uint8_t> filled(size_t n, uint8_t seed) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(seed + i);
    return bytes;
}

// Files of both record forms, and receipts closed and open.
ImageBuilder journal() {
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

bool save(const std::string& path, const std::vector<uint8_t>& input) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(input.data(), 1, input.size(), file) == input.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;

    seeds.emplace_back("fresh", cfimage::fuzzInputFromImage(ImageBuilder(300), 0));
    seeds.emplace_back("journal", cfimage::fuzzInputFromImage(journal(), cfimage::FUZZ_SEAL));

    ImageBuilder stale = journal();
    stale.setLinkEntries(ImageBuilder::headEntries(), cfimage::FIRST_FREE, 590);
    seeds.emplace_back("stale_entries", cfimage::fuzzInputFromImage(stale, cfimage::FUZZ_SEAL));

    ImageBuilder cyclic = journal();
    cyclic.sector(274)[0] = 0x01;   // file 3 goes on 274 -> 275 -> 274 ...
    cyclic.sector(274)[1] = 0x13;
    cyclic.sector(275)[0] = 0x01;
    cyclic.sector(275)[1] = 0x12;
    seeds.emplace_back("cyclic_chain", cfimage::fuzzInputFromImage(cyclic, cfimage::FUZZ_SEAL));

    ImageBuilder split = configured(600, 590);
    split.appendReceipt(filled(509, 1), true);   // trailer over two sectors
    split.setStatusSector(587);
    split.linkToContent();
    seeds.emplace_back("split_trailer", cfimage::fuzzInputFromImage(split, cfimage::FUZZ_SEAL));

    ImageBuilder badCrc = journal();
    badCrc.sector(0)[511] ^= 0x40;
    seeds.emplace_back("bad_configuration_crc", cfimage::fuzzInputFromImage(badCrc, 0));

    seeds.emplace_back("cut_short", cfimage::fuzzInputFromImage(journal(), cfimage::FUZZ_SEAL | cfimage::FUZZ_CUT));

    for (const auto& seed : seeds) {
        if (!save(folder + seed.first, seed.second)) {
            std::fprintf(stderr, "cannot write %s%s\n", folder.c_str(), seed.first.c_str());
            return 1;
        }
    }
    return 0;
}
