// Write commands of the journal controller: records appended to files and
// receipts written into the transaction area land where the card's layout
// puts them (the same bytes as the independent image builder lays out),
// read back through the read commands, survive a restart, and leave the
// caller's image as it was.
#include <gtest/gtest.h>

#include <algorithm>

#include "board1_fixture.h"

namespace board1test {
namespace {

constexpr uint8_t LENGTH_MISMATCH = 7;
constexpr uint8_t RECEIVE_ERROR = 18;

std::vector<uint8_t> bytesOf(size_t n, uint8_t seed) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 3);
    return bytes;
}

// The command of a file record: code (82 and 81 with the file as argument,
// 83..89 for files 256..262), its length (one byte for files 0..255, 259 and
// 260, else two) and its bytes.
std::vector<uint8_t> fileRecord(uint8_t code, int file, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out{code};
    if (code == 81 || code == 82) out.push_back(static_cast<uint8_t>(file));
    out.push_back(static_cast<uint8_t>(data.size()));
    if (!cfimage::oneByteLengths(static_cast<uint32_t>(file))) out.push_back(static_cast<uint8_t>(data.size() >> 8));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// The fiscal side of receipts: each record goes with the receipt's running
// length (low byte, then bits 8-13 with 0x40 while the receipt goes on).
class ReceiptSender {
public:
    std::vector<uint8_t> record(uint8_t code, const std::vector<uint8_t>& data, int statedError = 0) {
        if (code == 91) running_ = 0;
        running_ += static_cast<uint32_t>(data.size());
        const uint32_t stated = running_ + static_cast<uint32_t>(statedError);
        const uint32_t length = static_cast<uint32_t>(data.size()) + 2;
        std::vector<uint8_t> out{code, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8)};
        out.insert(out.end(), data.begin(), data.end());
        out.push_back(static_cast<uint8_t>(stated));
        out.push_back(static_cast<uint8_t>(((stated >> 8) & 0x3F) | (code == 94 ? 0 : 0x40)));
        if (code == 94) running_ = 0;
        if (statedError != 0) running_ -= static_cast<uint32_t>(data.size());
        return out;
    }

private:
    uint32_t running_ = 0;
};

class WriteCommandsTest : public BoardTest {
protected:
    static constexpr uint32_t SECTORS = 3000;
    static constexpr uint32_t AREA_START = 2990;

    cfimage::ImageBuilder freshCard() {
        cfimage::ImageBuilder image = configuredImage(SECTORS, AREA_START);
        image.linkToContent();
        return image;
    }

    void expectDone(const std::vector<uint8_t>& back) {
        EXPECT_EQ(back, std::vector<uint8_t>({RECEIVED, DONE}));
    }

    // Every sector from..to (inclusive) as the board has it equals the builder's.
    void expectSectorsAsBuilt(const cfimage::ImageBuilder& built, uint32_t from, uint32_t to) {
        for (uint32_t s = from; s <= to; ++s) {
            const Sector got = sectorAt(s);
            ASSERT_TRUE(std::equal(got.begin(), got.end(), built.sector(s))) << "sector " << s;
        }
    }

    // A file read through the read commands: its head, then each successor,
    // parsed into its records. The first failed read or a record that runs
    // past the bytes read ends the reading with a failure.
    std::vector<std::vector<uint8_t>> readFile(std::vector<uint8_t> headCommand, bool oneByte) {
        run(headCommand);
        std::vector<uint8_t> stream;
        for (int sectors = 0; sectors < 100; ++sectors) {
            Sector bytes{};
            if (board->read_sector(bytes.data()) != 0) {
                ADD_FAILURE() << "file sector " << sectors << " unreadable";
                return {};
            }
            if (bytes[0] == 0xFF && bytes[1] == 0xFF) break;
            const bool last = (bytes[0] & 0x80) != 0 || (bytes[0] | bytes[1]) == 0;
            const size_t end = (bytes[0] & 0x80) != 0 ? std::min<size_t>(2 + (((bytes[0] & 1) << 8) | bytes[1]), 512) : 512;
            stream.insert(stream.end(), bytes.begin() + 2, bytes.begin() + static_cast<long>(end));
            if (last) break;
        }
        std::vector<std::vector<uint8_t>> records;
        for (size_t at = 0; at < stream.size();) {
            if (at + (oneByte ? 1 : 2) > stream.size()) {
                ADD_FAILURE() << "length field cut at byte " << at;
                return {};
            }
            const size_t length = oneByte ? stream[at] : stream[at] | (stream[at + 1] << 8);
            at += oneByte ? 1 : 2;
            if (at + length > stream.size()) {
                ADD_FAILURE() << "record of " << length << " bytes runs past the file at byte " << at;
                return {};
            }
            records.emplace_back(stream.begin() + static_cast<long>(at), stream.begin() + static_cast<long>(at + length));
            at += length;
        }
        return records;
    }

    // The transaction area read sector by sector from its start (command
    // 13, then command 1 on each next sector) down to the front, at most
    // once per sector of the area, cut into receipts from the newest trailer
    // back. The first failed read or a trailer whose length runs past the
    // bytes read ends the reading with a failure.
    std::vector<std::vector<uint8_t>> readReceipts() {
        const std::vector<uint8_t> oldest = run({13});
        if (oldest.size() < 3) {
            ADD_FAILURE() << "command 13 sent " << oldest.size() << " bytes";
            return {};
        }
        uint32_t sector = lmh(oldest, 0);
        const uint32_t front = board->transaction_front();
        if (front > sector) {
            ADD_FAILURE() << "front " << front << " above the area start " << sector;
            return {};
        }
        std::vector<uint8_t> stream;
        for (uint32_t reads = sector - front + 1; reads > 0; --reads) {
            Sector bytes{};
            if (readSector(sector, bytes) != 0) {
                ADD_FAILURE() << "transaction sector " << sector << " unreadable";
                return {};
            }
            if (bytes[0] == 0xFF && bytes[1] == 0xFF) break;
            const bool partial = (bytes[0] & 0x80) != 0;
            const size_t fill = partial ? std::min<size_t>(((bytes[0] & 1) << 8) | bytes[1], 510) : 510;
            stream.insert(stream.end(), bytes.begin() + 2, bytes.begin() + 2 + static_cast<long>(fill));
            if (sector == front) break;
            board->set_random_sector(--sector);
            if (run({1}).size() != 1u) {
                ADD_FAILURE() << "command 1 on sector " << sector;
                return {};
            }
        }
        std::vector<std::vector<uint8_t>> receipts;
        for (size_t end = stream.size(); end >= 2;) {
            const size_t length = stream[end - 2] | ((stream[end - 1] & 0x3F) << 8);
            if (length + 2 > end) {
                ADD_FAILURE() << "trailer of " << length << " bytes at byte " << end - 2 << " runs past the area";
                return {};
            }
            receipts.insert(receipts.begin(), std::vector<uint8_t>(stream.begin() + static_cast<long>(end - 2 - length),
                                                                   stream.begin() + static_cast<long>(end - 2)));
            end -= length + 2;
        }
        return receipts;
    }
};

// A record of 128 bytes with its length field is written the short way, one
// of 129 the long way; both land as laid out.
TEST_F(WriteCommandsTest, ShortAndLongWrites) {
    struct Case {
        uint8_t code;
        int file;
        size_t data;     // the total adds the length field (none for a receipt)
        bool shortWrite;
    };
    const Case cases[] = {
        {83, 256, 126, true}, {83, 256, 127, false}, {82, 7, 127, true},
        {82, 7, 128, false},  {94, -1, 128, true},   {94, -1, 129, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + "/" + std::to_string(c.data));
        cfimage::ImageBuilder built = freshCard();
        start(built);
        const std::vector<uint8_t> data = bytesOf(c.data - (c.file < 0 ? 2 : 0), 0x40);
        ReceiptSender receipts;
        expectDone(run(c.file < 0 ? receipts.record(94, data) : fileRecord(c.code, c.file, data)));
        EXPECT_EQ((board->dispatch_state() & 0x08) != 0, c.shortWrite);
        if (c.file < 0) {
            built.appendReceipt(data);
            expectSectorsAsBuilt(built, AREA_START, AREA_START);
        } else {
            built.appendFileRecord(static_cast<uint32_t>(c.file), data);
            expectSectorsAsBuilt(built, 10 + static_cast<uint32_t>(c.file), 10 + static_cast<uint32_t>(c.file));
        }
    }
}

// A file whose last sector is blank: every sector flag, position 0. An empty
// transaction area: sector flag bit 3, position 0.
TEST_F(WriteCommandsTest, FirstWritesOfAFileAndOfTheArea) {
    cfimage::ImageBuilder built = freshCard();
    start(built);
    expectDone(run(fileRecord(82, 100, {'a', 'b', 'c'})));
    EXPECT_EQ(board->sector_flags(), 0xFF);
    EXPECT_EQ(board->write_position(), 0);
    built.appendFileRecord(100, {'a', 'b', 'c'});
    expectSectorsAsBuilt(built, 110, 110);

    ReceiptSender receipts;
    expectDone(run(receipts.record(91, {'h', 'i'})));
    EXPECT_EQ(board->sector_flags() & 0x08, 0x08);
    EXPECT_EQ(board->write_position(), 0);
    EXPECT_EQ(board->transaction_front(), AREA_START);
    EXPECT_TRUE(board->receipt_open());
    built.appendReceipt({'h', 'i'}, true);
    expectSectorsAsBuilt(built, AREA_START, AREA_START);
}

// Files and receipts of every shape, written through the controller: the
// committed sectors equal the builder's, the read commands give the records
// back, a restart finds the same fronts and receipt, and the caller's image
// is unchanged.
TEST_F(WriteCommandsTest, RecordsReadBackAndSurviveARestart) {
    cfimage::ImageBuilder built = freshCard();
    ASSERT_TRUE(built.save(IMAGE));
    const std::string before = sha256Of(IMAGE);
    start(built);

    // Files: two-byte lengths over several sectors, one-byte lengths, files
    // with entries in sector 2 and in sector 3.
    const std::vector<std::pair<std::vector<uint8_t>, int>> files = {
        {fileRecord(83, 256, bytesOf(100, 1)), 256}, {fileRecord(83, 256, bytesOf(600, 2)), 256},
        {fileRecord(82, 7, bytesOf(200, 3)), 7},     {fileRecord(83, 256, bytesOf(126, 4)), 256},
        {fileRecord(82, 7, bytesOf(254, 5)), 7},     {fileRecord(82, 7, bytesOf(254, 6)), 7},
        {fileRecord(86, 259, bytesOf(10, 7)), 259},  {fileRecord(82, 170, bytesOf(77, 8)), 170},
        {fileRecord(89, 262, bytesOf(3000, 9)), 262}, {fileRecord(83, 256, bytesOf(1200, 10)), 256},
    };
    for (const auto& f : files) {
        expectDone(run(f.first));
        const bool oneByte = cfimage::oneByteLengths(static_cast<uint32_t>(f.second));
        built.appendFileRecord(static_cast<uint32_t>(f.second),
                               std::vector<uint8_t>(f.first.begin() + (f.first[0] == 82 ? 2 : 1) + (oneByte ? 1 : 2),
                                                    f.first.end()));
    }
    EXPECT_EQ(board->chain_front(), built.chainFront());

    // Receipts. The sizes walk the newest sector through every state: empty
    // area, partial with the receipt closed and open, full with it open, a
    // trailer split over two sectors, full with it closed.
    ReceiptSender s;
    struct Step {
        uint8_t code;
        size_t size;
    };
    const Step steps[] = {
        {91, 50}, {92, 100}, {94, 30},               // 182 bytes in the first sector
        {94, 400},                                   // crosses into the second
        {91, 200}, {92, 1000}, {94, 300},            // long record in the middle
        {91, 462},                                   // the newest sector full, receipt open
        {92, 1},                                     // trailer split: 511 above, byte 2 below
        {92, 20},                                    // starts back at byte 511 of the sector above
        {94, 10},
        {94, 477},                                   // exactly fills the sector, receipt closed
        {91, 10}, {94, 5},                           // starts in the next sector
        {91, 40},                                    // left open
    };
    std::vector<std::vector<uint8_t>> receipts(1);
    uint8_t seed = 0x60;
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.code) + "/" + std::to_string(step.size));
        const std::vector<uint8_t> data = bytesOf(step.size, seed++);
        expectDone(run(s.record(step.code, data)));
        receipts.back().insert(receipts.back().end(), data.begin(), data.end());
        if (step.code == 94) receipts.emplace_back();
    }
    for (size_t i = 0; i < receipts.size(); ++i) built.appendReceipt(receipts[i], i + 1 == receipts.size());
    EXPECT_EQ(board->transaction_front(), built.transactionFront());
    EXPECT_TRUE(board->receipt_open());
    EXPECT_EQ(board->receipt_length(), 40);

    expectSectorsAsBuilt(built, 10, built.chainFront() - 1);
    expectSectorsAsBuilt(built, built.transactionFront(), AREA_START);
    EXPECT_EQ(readFile({3}, false), (std::vector<std::vector<uint8_t>>{bytesOf(100, 1), bytesOf(600, 2), bytesOf(126, 4),
                                                                       bytesOf(1200, 10)}));
    EXPECT_EQ(readFile({2, 7}, true), (std::vector<std::vector<uint8_t>>{bytesOf(200, 3), bytesOf(254, 5), bytesOf(254, 6)}));
    EXPECT_EQ(readFile({9}, false), (std::vector<std::vector<uint8_t>>{bytesOf(3000, 9)}));
    EXPECT_EQ(readReceipts(), receipts);

    // A restart finds the card as the writes left it; the link entries now
    // name the chain ends.
    const uint32_t chainFront = board->chain_front();
    const uint32_t tranFront = board->transaction_front();
    board->cop8_main();
    EXPECT_EQ(board->controller_error(), 0);
    EXPECT_EQ(board->chain_front(), chainFront);
    EXPECT_EQ(board->transaction_front(), tranFront);
    EXPECT_TRUE(board->receipt_open());
    EXPECT_EQ(board->receipt_length(), 40);
    built.linkToContent();
    expectSectorsAsBuilt(built, 2, 3);

    // The receipt goes on after the restart.
    ReceiptSender afterRestart;
    expectDone(run(afterRestart.record(92, bytesOf(9, 1))));
    const std::vector<uint8_t> more = bytesOf(9, 1);
    receipts.back().insert(receipts.back().end(), more.begin(), more.end());
    EXPECT_EQ(board->receipt_length(), 49);
    EXPECT_EQ(readReceipts(), receipts);

    EXPECT_EQ(sha256Of(IMAGE), before);
}

// Erasing leaves blank sectors: after a record that began in the sector
// above the front, and after a long record that never arrived whole, no
// temporary sector is left below the front, so a restart finds the front
// where the writes left it.
TEST_F(WriteCommandsTest, RestartFindsTheFrontAfterErasedTemporaries) {
    {
        SCOPED_TRACE("record begun above the front");
        start(freshCard());
        ReceiptSender s;
        expectDone(run(s.record(91, bytesOf(508, 1))));   // the sector full, the receipt open
        expectDone(run(s.record(92, bytesOf(1, 2))));     // trailer split over two sectors
        expectDone(run(s.record(92, bytesOf(600, 3))));   // begins at byte 511 of the sector above
        const uint32_t front = board->transaction_front();
        ASSERT_EQ(front, AREA_START - 2);
        board->cop8_main();
        EXPECT_EQ(board->transaction_front(), front);
        EXPECT_TRUE(board->receipt_open());
        EXPECT_EQ(board->receipt_length(), 1109);
    }
    {
        SCOPED_TRACE("long record cut short");
        start(freshCard());
        ReceiptSender s;
        expectDone(run(s.record(91, bytesOf(100, 1))));
        std::vector<uint8_t> cut = s.record(92, bytesOf(2000, 2));
        cut.resize(1700);
        EXPECT_EQ(run(cut), std::vector<uint8_t>({RECEIVE_ERROR}));
        board->cop8_main();
        EXPECT_EQ(board->transaction_front(), AREA_START);
        EXPECT_TRUE(board->receipt_open());
        EXPECT_EQ(board->receipt_length(), 100);
    }
}

// The fiscal side's running length must match the controller's sum: else
// error 7 and nothing is written; the next record with the right sum goes in.
TEST_F(WriteCommandsTest, RunningLengthMismatch) {
    for (size_t size : {20u, 300u}) {
        SCOPED_TRACE(size);
        cfimage::ImageBuilder built = freshCard();
        start(built);
        ReceiptSender s;
        expectDone(run(s.record(91, bytesOf(30, 1))));
        const Sector before = sectorAt(AREA_START);
        EXPECT_EQ(run(s.record(92, bytesOf(size, 2), 1)), std::vector<uint8_t>({LENGTH_MISMATCH}));
        EXPECT_EQ(sectorAt(AREA_START), before);
        EXPECT_EQ(board->receipt_length(), 30);
        expectDone(run(s.record(94, bytesOf(size, 3))));
        std::vector<uint8_t> receipt = bytesOf(30, 1);
        const std::vector<uint8_t> last = bytesOf(size, 3);
        receipt.insert(receipt.end(), last.begin(), last.end());
        built.appendReceipt(receipt);
        expectSectorsAsBuilt(built, built.transactionFront(), AREA_START);
    }
}

// Records that never arrive whole, and lengths no file can hold: receive
// error, nothing committed, the fronts as they were.
TEST_F(WriteCommandsTest, IncompleteAndRefusedRecords) {
    start(freshCard());
    std::vector<uint8_t> cut = fileRecord(83, 256, bytesOf(300, 1));
    cut.resize(100);
    std::vector<uint8_t> cutShort = fileRecord(83, 256, bytesOf(20, 1));
    cutShort.resize(10);
    ReceiptSender s;
    std::vector<uint8_t> cutReceipt = s.record(94, bytesOf(700, 1));
    cutReceipt.resize(400);
    const std::vector<uint8_t> cases[] = {
        cut, cutShort, cutReceipt,
        {82, 5, 255},           // one-byte length 0xFF reads as the end of the file
        {94, 1, 0, 0},          // a transaction record shorter than its trailer
        {83, 0x00, 0x40},       // a block longer than 16,383 bytes
        {83, 5},                // length cut
    };
    const Sector head = sectorAt(266);
    for (const std::vector<uint8_t>& c : cases) {
        SCOPED_TRACE(c.size());
        EXPECT_EQ(run(c), std::vector<uint8_t>({RECEIVE_ERROR}));
        EXPECT_EQ(board->chain_front(), 274u);
        EXPECT_EQ(board->transaction_front(), AREA_START);
    }
    EXPECT_EQ(sectorAt(266), head);
    EXPECT_EQ(sectorAt(AREA_START)[0], 0xFF);
    EXPECT_EQ(sectorAt(274)[0], 0xFF);
}

// Command 81 reports the chain front where the record began before its reply.
TEST_F(WriteCommandsTest, BoundaryWriteReportsTheChainFront) {
    cfimage::ImageBuilder built = freshCard();
    start(built);
    expectDone(run(fileRecord(82, 9, bytesOf(254, 1))));
    expectDone(run(fileRecord(82, 9, bytesOf(254, 2))));   // 510 bytes: the head is full
    EXPECT_EQ(run(fileRecord(81, 9, bytesOf(5, 3))), std::vector<uint8_t>({RECEIVED, 0x12, 0x01, DONE}));
    for (int i = 1; i <= 3; ++i) built.appendFileRecord(9, bytesOf(i == 3 ? 5 : 254, static_cast<uint8_t>(i)));
    expectSectorsAsBuilt(built, 19, 19);
    expectSectorsAsBuilt(built, 274, 274);
    EXPECT_EQ(board->chain_front(), 275u);
}

// Full: fewer than 41 sectors below 32,768 for the chains, or fewer than 41
// between the fronts while their high bytes are equal. A write that leaves
// the card full replies 136; a full card takes no more writes.
TEST_F(WriteCommandsTest, CardFull) {
    struct Case {
        uint32_t chainFront;
        uint32_t tranFront;
        bool full;
    };
    const Case cases[] = {{32728, 32800, true}, {32727, 32767, true}, {32727, 32768, false}, {300, 341, false},
                          {300, 340, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.chainFront) + " " + std::to_string(c.tranFront));
        cfimage::ImageBuilder image = configuredImage(32801, 32790);
        image.sector(c.tranFront)[0] = 0x80;
        image.sector(c.tranFront)[1] = 0x10;
        image.setLinkEntries(cfimage::ImageBuilder::headEntries(), c.chainFront, c.tranFront);
        start(image);
        ASSERT_EQ(board->chain_front(), c.chainFront);
        ASSERT_EQ(board->transaction_front(), c.tranFront);
        EXPECT_EQ(board->check_CF_full(), c.full ? 1 : 0);
        EXPECT_EQ(board->write_block(), c.full);
        const std::vector<uint8_t> back = run(fileRecord(83, 256, {1, 2, 3}));
        EXPECT_EQ(back, c.full ? std::vector<uint8_t>() : std::vector<uint8_t>({RECEIVED, DONE}));
        EXPECT_EQ(sectorAt(266)[0], c.full ? 0xFF : 0x80);
    }

    // A record that takes the last room.
    cfimage::ImageBuilder image = configuredImage(500, 490);
    image.sector(480)[0] = 0x80;
    image.sector(480)[1] = 0x10;
    image.setLinkEntries(cfimage::ImageBuilder::headEntries(), 439, 480);
    start(image);
    EXPECT_FALSE(board->write_block());
    EXPECT_EQ(run(fileRecord(83, 256, bytesOf(600, 1))), std::vector<uint8_t>({RECEIVED, DONE_FULL}));
    EXPECT_EQ(board->chain_front(), 440u);
    EXPECT_TRUE(board->write_block());
    EXPECT_TRUE(run(fileRecord(83, 256, {1})).empty());
}

// After more than 199 transaction sectors, the end of a receipt rewrites the
// link entries with the fronts.
TEST_F(WriteCommandsTest, LinkEntriesRefreshedAfter200Sectors) {
    start(freshCard());
    ReceiptSender s;
    auto recordedFront = [this] { return lmh({sectorAt(3)[289], sectorAt(3)[288], sectorAt(3)[287]}, 0); };
    for (int i = 0; i < 6; ++i) expectDone(run(s.record(94, bytesOf(16000, static_cast<uint8_t>(i)))));
    ASSERT_GT(AREA_START - board->transaction_front(), 180u);
    EXPECT_EQ(recordedFront(), AREA_START);
    expectDone(run(s.record(91, bytesOf(16000, 8))));
    EXPECT_EQ(recordedFront(), AREA_START);   // only when a receipt ends
    expectDone(run(s.record(94, bytesOf(100, 9))));
    ASSERT_GT(AREA_START - board->transaction_front(), 199u);
    EXPECT_EQ(recordedFront(), board->transaction_front());
}

}  // namespace
}  // namespace board1test
