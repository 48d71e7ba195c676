// Property test of the index tree: random inserts into both trees, with
// equal keys and whole restarts of the store in between, answer every search
// as a multimap of the same inserts does: every value under a key, in the
// order inserted, and nothing under a key never inserted.
#include <map>
#include <random>
#include <set>

#include "journal_fixture.h"

using namespace flashtest;
using namespace flashstore;

namespace {

using Model = std::multimap<uint16_t, uint32_t>;

// Every key the model holds, and keys it does not hold, searched in the index.
void expectLikeModel(CJournalIndex& index, const Model (&model)[2], uint16_t keySpace, const std::string& when) {
    std::set<uint32_t> keys;
    for (uint32_t key = 0; key < 512 && key < keySpace + 8u; ++key) keys.insert(key);
    for (uint32_t key = keySpace; key < keySpace + 8u; ++key) keys.insert(key);
    for (const Model& m : model)
        for (const auto& entry : m) keys.insert(entry.first);
    for (uint8_t tree : {0, 1}) {
        for (uint32_t key : keys) {
            const auto range = model[tree].equal_range(static_cast<uint16_t>(key));
            std::vector<uint32_t> expected;
            for (auto it = range.first; it != range.second; ++it) expected.push_back(it->second);
            uint8_t last = 0;
            const std::vector<uint32_t> values = indexValues(index, tree, static_cast<uint16_t>(key), &last);
            ASSERT_EQ(last, EJ_NO_KEY) << when << " tree " << int(tree) << " key " << key;
            ASSERT_EQ(values, expected) << when << " tree " << int(tree) << " key " << key;
        }
    }
}

class IndexPropertyTest : public JournalTest {
protected:
    template <class Store>
    void run(uint32_t seed, uint16_t keySpace, uint32_t inserts, uint32_t restarts) {
        auto store = startedBlank<Store>();
        std::mt19937 random(seed);
        Model model[2];
        const std::string run = "seed " + std::to_string(seed);
        for (uint32_t i = 0; i < inserts; ++i) {
            const uint8_t tree = random() % 2;
            const uint16_t key = static_cast<uint16_t>(random() % keySpace);
            if (model[tree].count(key) >= 100) continue;  // a leaf holds at most 100 equal keys
            const uint32_t value = (random() & 0xFFFF00) | (i & 0xFF);
            ASSERT_EQ(indexAdd(store->index(), tree, key, value), 0) << run << " insert " << i;
            model[tree].emplace(key, value);
            if ((i + 1) % (inserts / restarts) == 0) {
                expectLikeModel(store->index(), model, keySpace, run + " before restart");
                ASSERT_EQ(startAll(*store), 0) << run;
                expectLikeModel(store->index(), model, keySpace, run + " after restart");
            }
        }
    }
};

}  // namespace

TEST_F(IndexPropertyTest, RandomInsertsAnswerLikeAMultimapAcrossRestarts) {
    const struct {
        uint32_t seed;
        uint16_t keySpace;  // few keys: many equal ones
        uint32_t inserts;
        uint32_t restarts;
    } runs[] = {
        {1, 40, 1500, 3}, {2, 400, 4000, 4}, {3, 5000, 4000, 2}, {4, 60000, 3000, 3},
    };
    for (const auto& r : runs) {
        run<CZavroBiosHIII>(r.seed, r.keySpace, r.inserts, r.restarts);
        run<CZavroBiosHII>(r.seed + 100, r.keySpace, r.inserts, r.restarts);
    }
}
