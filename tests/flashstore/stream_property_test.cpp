// Property of the journal streams: random record sequences on all four
// streams of a generation-2 image read back equal after the store is
// started again by a new store object on the same image file.
#include <random>

#include "journal_fixture.h"

using namespace flashtest;
using namespace flashstore;

namespace {

struct Written {
    uint32_t stream;  // 192, 128, 64, or a sub-file of stream 0
    uint32_t type;    // stream 192: the record type
    std::string data;
};

// One random record: a stream (192 twice as often, so that it runs over
// more than one erase block), a type or sub-file its header can carry, and
// data of a length up to what that header carries.
Written randomRecord(std::mt19937& rng) {
    static const uint32_t types[] = {4, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    static const uint32_t subFiles[] = {4, 6, 8, 9, 10, 11, 12, 13, 14};
    Written w{0, 0, ""};
    size_t longest = 0;
    switch (rng() % 5) {
        case 0:
        case 1:
            w.stream = FILE_RECORDS;
            w.type = types[rng() % 10];
            longest = w.type == 15 ? 255 : 511;
            break;
        case 2: w.stream = FILE_SHARED; longest = 254; break;
        case 3: w.stream = FILE_DATABLOCKS; longest = 3000; break;
        default: w.stream = subFiles[rng() % 9]; longest = 254; break;
    }
    w.data.resize(rng() % (longest + 1));
    for (char& c : w.data) c = static_cast<char>(rng());
    return w;
}

class StreamProperty : public JournalTest {
protected:
    // A new store object on the image file, started.
    std::unique_ptr<CZavroBiosHII> restarted() {
        auto store = storeII(ImageMode::ExistingOnly);
        EXPECT_EQ(start(*store), 0);
        return store;
    }
    void writeRandom(CJournalSide& j, std::mt19937& rng, int count) {
        for (int k = 0; k < count; ++k) {
            Written w = randomRecord(rng);
            ASSERT_EQ(writeRecord(j, w.stream, w.type, w.data, rng() % 3 == 0), 0)
                << "record " << written.size() << " detail " << int(detail());
            written.push_back(std::move(w));
        }
    }
    // Every stream read back equals what was written to it, in order.
    void expectReadBack(CJournalSide& j) {
        for (uint32_t stream : {uint32_t{FILE_RECORDS}, uint32_t{FILE_SHARED}, uint32_t{FILE_DATABLOCKS}, 0u}) {
            std::vector<const Written*> expected;
            for (const Written& w : written)
                if ((w.stream & 0xC0) == stream) expected.push_back(&w);
            uint8_t last = 0;
            const std::vector<Item> records = recordsOf(readAll(j, stream, &last));
            EXPECT_EQ(last, EJ_END_OF_STREAM) << stream;
            ASSERT_EQ(records.size(), expected.size()) << stream;
            for (size_t i = 0; i < records.size(); ++i) {
                EXPECT_EQ(records[i].type, stream == 0 ? expected[i]->stream : expected[i]->type) << stream << "/" << i;
                ASSERT_EQ(records[i].data, expected[i]->data) << stream << "/" << i;
            }
        }
        uint16_t dataBlocks = 0;
        for (const Written& w : written) dataBlocks = static_cast<uint16_t>(dataBlocks + (w.stream == FILE_DATABLOCKS));
        EXPECT_EQ(j.ejfile_gettotrec(FILE_DATABLOCKS), dataBlocks);
    }
    uint8_t detail() const { return current ? current->uchErrorDetail() : 0; }

    std::vector<Written> written;
    CZavroBiosHII* current = nullptr;
};

}  // namespace

TEST_F(StreamProperty, RandomRecordsReadBackEqualAfterARestart) {
    for (unsigned seed : {7u, 1234u, 99991u}) {
        written.clear();
        std::remove(image.c_str());
        std::mt19937 rng(seed);
        {
            auto store = storeII(ImageMode::CreateIfMissing);
            current = store.get();
            ASSERT_EQ(start(*store), 0);
            writeRandom(store->journal(), rng, 1200);
            store->NAND_CloseMFDFile();
        }
        auto again = restarted();
        current = again.get();
        expectReadBack(again->journal());
        writeRandom(again->journal(), rng, 600);
        again->NAND_CloseMFDFile();
        auto third = restarted();
        current = third.get();
        expectReadBack(third->journal());
        EXPECT_LT(third->journal().ejfile_open(FILE_RECORDS)->endaddr, FIRST192_II * 131072u)
            << "stream 192 went on below its first erase block";
        current = nullptr;
    }
}
