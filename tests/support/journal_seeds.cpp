// Writes the seeds of the fuzz target of the journal's records: journals of
// both generations built from recipes through the store's write side, each
// as the target reads its input (a 4-byte head: the generation bit and a
// document key; then every slot the journal holds, a u32 slot number and
// the 528 bytes).
//   zavro_journal_seeds <folder>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "crypto/clock.h"
#include "flashstore/ZavroBios.h"
#include "journal_builder.h"

namespace {

using journaltest::JournalRecipe;

time_t tFormatClock() { return 1718447400; }  // the format's creation time, for seeds that do not change

// Templates of every kind; documents of a start, an item, a serial and a note.
JournalRecipe recipe(uint8_t generation, uint32_t documents, uint32_t blocks) {
    JournalRecipe r;
    std::string error;
    const std::string text = "generation " + std::to_string(generation) + R"(
template 0 100 6:0:3 5:0:12
template 1 200 0:0:16 4:0:2 7:0:4
template 2 300 6:0:4
template 3 400 5:0:20
template 4 500 7:0:2
template 5 600 6:0:1
)";
    if (!journaltest::parseRecipe(text, &r, &error)) std::abort();
    static const char* const products[] = {"PAO", "LEITE", "CAFE"};
    for (uint32_t i = 0; i < documents; ++i) {
        const std::string n{static_cast<char>(i), static_cast<char>(i >> 8), 0, 0};
        journaltest::RecipeDocument d;
        d.records = {{0, 100, {journaltest::documentKey(0, 10 * (i + 1)), "DOC " + std::to_string(i)}},
                     {1, 200, {products[i % 3], std::string(1, static_cast<char>(i % 2)), n}},
                     {2, 300, {n}},
                     {3, 400, {"nota " + std::to_string(i)}}};
        r.documents.push_back(d);
    }
    for (uint32_t i = 0; i < blocks; ++i) r.blocks.push_back("bloco de texto " + std::to_string(i));
    return r;
}

void vPutU32(std::string* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>(v >> (8 * i)));
}

template <class Store>
bool bSeed(const std::string& path, const JournalRecipe& r, const std::string& base) {
    auto store = std::make_unique<Store>();
    store->NAND_SetMFDFile(base.c_str(), flashstore::ImageMode::ReadOnly);
    if (store->ejmain_init() != 0 || !journaltest::buildJournal(*store, r).empty()) return false;
    const std::string key = r.documents.empty() ? std::string(3, '\0') : r.documents[0].records[0].values[0];
    std::string seed(1, static_cast<char>(r.generation == 2 ? 1 : 0));
    seed += key;
    flashstore::CJournalImage& image = store->module().image();
    for (uint32_t slot : image.overlaySlots()) {
        uint8_t bytes[flashstore::SLOT_SIZE];
        if (!image.bRead(slot * flashstore::SLOT_SIZE, bytes, flashstore::SLOT_SIZE)) return false;
        vPutU32(&seed, slot);
        seed.append(reinterpret_cast<const char*>(bytes), flashstore::SLOT_SIZE);
    }
    std::ofstream out(path, std::ios::binary);
    out << seed;
    std::printf("%s: %zu bytes\n", path.c_str(), seed.size());
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zavro_journal_seeds <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    CLK_Set_Now(tFormatClock);
    char base[] = "/tmp/zavro_journal_seeds.XXXXXX";
    const int fd = mkstemp(base);
    if (fd < 0) return 1;
    close(fd);
    const struct {
        const char* name;
        uint32_t documents, blocks;
    } journals[] = {{"templates_only", 0, 0}, {"three_documents", 3, 2}, {"sixty_documents", 60, 12}};
    bool ok = true;
    for (const auto& j : journals) {
        ok = bSeed<CZavroBiosHIII>(folder + "/iii_" + j.name, recipe(3, j.documents, j.blocks), base) && ok;
        ok = bSeed<CZavroBiosHII>(folder + "/ii_" + j.name, recipe(2, j.documents, j.blocks), base) && ok;
    }
    std::remove(base);
    return ok ? 0 : 1;
}
