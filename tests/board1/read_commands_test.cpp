// Read and information commands of the journal controller: where they
// position, what they send back and what they leave alone.
#include <gtest/gtest.h>

#include "board1_fixture.h"

namespace board1test {
namespace {

class ReadCommandsTest : public BoardTest {
protected:
    static constexpr uint32_t AREA_START = 1990;

    // File 256 holds a record; three sectors of receipts below the area start.
    cfimage::ImageBuilder commandImage() {
        cfimage::ImageBuilder image = configuredImage(2000, AREA_START);
        image.appendFileRecord(256, {1, 2, 3});
        image.appendReceipt(std::vector<uint8_t>(600, 0x31));
        image.appendReceipt(std::vector<uint8_t>(500, 0x32));
        image.linkToContent();
        return image;
    }
};

TEST_F(ReadCommandsTest, FileHeadsArePositioned) {
    start(commandImage());
    struct Case {
        std::vector<uint8_t> command;
        uint32_t sector;
        std::vector<uint8_t> back;   // data bytes, then the reply
    };
    const Case cases[] = {
        {{3}, 266, {0x0A, 0x01, READY_END}},
        {{4}, 267, {READY_END}},
        {{8}, 271, {READY_END}},
        {{9}, 272, {READY_END}},
        {{2, 250}, 260, {0x04, 0x01, READY_END}},
        {{2, 0}, 10, {0x0A, 0x00, READY_END}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sector);
        EXPECT_EQ(run(c.command), c.back);
        EXPECT_EQ(board->current_sector(), c.sector);
    }
    // The fiscal side then reads the head itself.
    run({3});
    Sector head{};
    ASSERT_EQ(board->read_sector(head.data()), 0);
    EXPECT_EQ(head[0], 0x80);
    EXPECT_EQ(head[1], 5);   // fill offset: two length bytes and three data bytes
    EXPECT_EQ(head[2], 3);
    EXPECT_EQ(head[4], 1);
}

// End reached at a last sector (bit 7 of the header, or a header of zeros).
TEST_F(ReadCommandsTest, ReplyTellsAChainEnd) {
    cfimage::ImageBuilder image = commandImage();
    const std::pair<uint8_t, uint8_t> headers[] = {{0x80, 0x20}, {0x01, 0x12}, {0x00, 0x00}, {0x81, 0xFE}, {0xFF, 0xFF}};
    const uint8_t replies[] = {READY_END, READY, READY_END, READY_END, READY_END};
    for (int i = 0; i < 5; ++i) {
        image.sector(11 + i)[0] = headers[i].first;
        image.sector(11 + i)[1] = headers[i].second;
    }
    start(image);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(run({2, static_cast<uint8_t>(1 + i)}), std::vector<uint8_t>({static_cast<uint8_t>(11 + i), 0, replies[i]}));
    }
}

// Newest and oldest are sent low byte first before the reply; every
// transaction read ends on the sector it read, which becomes the
// continuation sector.
TEST_F(ReadCommandsTest, TransactionReads) {
    start(commandImage());
    ASSERT_EQ(board->transaction_front(), 1988u);
    std::vector<uint8_t> back = run({13});
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(lmh(back, 0), AREA_START);
    EXPECT_EQ(back[3], READY);
    EXPECT_EQ(board->current_sector(), AREA_START);
    EXPECT_EQ(board->continuation_sector(), AREA_START);

    back = run({11});
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(lmh(back, 0), 1988u);
    EXPECT_EQ(back[3], READY);
    EXPECT_EQ(board->current_sector(), 1988u);
    Sector newest{};
    ASSERT_EQ(board->read_sector(newest.data()), 0);
    EXPECT_EQ(newest[0] & 0x80, 0x80);

    // Step forward ends at the transaction front, step back at the area start.
    EXPECT_EQ(run({15}), std::vector<uint8_t>({READY_END}));
    EXPECT_EQ(run({14}), std::vector<uint8_t>({READY}));
    EXPECT_EQ(board->continuation_sector(), 1988u);
    run({13});
    EXPECT_EQ(run({14}), std::vector<uint8_t>({READY_END}));
    EXPECT_EQ(run({15}), std::vector<uint8_t>({READY}));

    // A random sector at or above the chain front reads as a step back.
    board->set_random_sector(1989);
    EXPECT_EQ(run({1}), std::vector<uint8_t>({READY}));
    EXPECT_EQ(board->current_sector(), 1989u);
    EXPECT_EQ(board->continuation_sector(), 1989u);
    board->set_random_sector(AREA_START);
    EXPECT_EQ(run({1}), std::vector<uint8_t>({READY_END}));
    // Below it, as a file sector by its header.
    board->set_random_sector(266);
    EXPECT_EQ(run({1}), std::vector<uint8_t>({READY_END}));
    EXPECT_EQ(board->current_sector(), 266u);
}

TEST_F(ReadCommandsTest, EmptyAreaEndsAtOnce) {
    cfimage::ImageBuilder image = configuredImage(2000, AREA_START);
    image.linkToContent();
    start(image);
    std::vector<uint8_t> back = run({13});
    EXPECT_EQ(lmh(back, 0), AREA_START);
    EXPECT_EQ(back.at(3), READY_END);
    back = run({11});
    EXPECT_EQ(lmh(back, 0), AREA_START);
    EXPECT_EQ(back.at(3), READY_END);
}

TEST_F(ReadCommandsTest, Version) {
    start(commandImage());
    EXPECT_EQ(run({35}), std::vector<uint8_t>({'0', '0', '.', '1'}));
}

// Free sectors: from the chain front to the transaction front, less 40;
// none when fewer than 41 are left. Then the card's size.
TEST_F(ReadCommandsTest, SpaceReport) {
    struct Case {
        uint32_t chainFront;
        uint32_t tranFront;
        uint32_t free;
    };
    const Case cases[] = {{300, 1000, 660}, {300, 340, 0}, {300, 341, 1}, {1000, 300, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tranFront);
        cfimage::ImageBuilder image = configuredImage(1010, 1005);
        image.sector(c.tranFront)[0] = 0x80;   // a written partial sector
        image.sector(c.tranFront)[1] = 0x10;
        image.setLinkEntries(cfimage::ImageBuilder::headEntries(), c.chainFront, c.tranFront);
        start(image);
        ASSERT_EQ(board->chain_front(), c.chainFront);
        ASSERT_EQ(board->transaction_front(), c.tranFront);
        const std::vector<uint8_t> back = run({32});
        ASSERT_EQ(back.size(), 6u);
        EXPECT_EQ(lmh(back, 0), c.free);
        EXPECT_EQ(lmh(back, 3), 1010u);
    }
}

// The card gives no serial number: no data, controller error 6, and no
// read replies until the next start-up.
TEST_F(ReadCommandsTest, CardSerialNumberFails) {
    start(commandImage());
    EXPECT_TRUE(run({36}).empty());
    EXPECT_EQ(board->controller_error(), 6);
    EXPECT_EQ(run({4}), std::vector<uint8_t>());
    board->cop8_main();
    EXPECT_EQ(run({4}), std::vector<uint8_t>({READY_END}));
}

// Codes that are no command change nothing but the per-command flags.
TEST_F(ReadCommandsTest, UnlistedCodesDoNothing) {
    start(commandImage());
    std::vector<Sector> before;
    for (uint32_t s = 0; s < 12; ++s) before.push_back(sectorAt(s));
    board->set_random_sector(1234);
    for (uint8_t code : {0, 10, 12, 16, 31, 33, 34, 37, 77, 80, 90, 93, 95, 200, 255}) {
        SCOPED_TRACE(static_cast<int>(code));
        board->set_random_sector(1234);
        EXPECT_TRUE(run({code, 5, 0, 1, 2}).empty());
        EXPECT_EQ(board->current_sector(), 1234u);
        EXPECT_EQ(board->command_flags(), 0);
        EXPECT_EQ(board->transaction_front(), 1988u);
        EXPECT_EQ(board->controller_error(), 0);
    }
    for (uint32_t s = 0; s < 12; ++s) EXPECT_EQ(sectorAt(s), before[s]) << s;
    // The bytes a command did not take do not run as the next command.
    EXPECT_EQ(run({4}), std::vector<uint8_t>({READY_END}));
}

// A command whose argument byte never came: receive error, nothing read.
TEST_F(ReadCommandsTest, MissingArgument) {
    start(commandImage());
    board->set_random_sector(77);
    EXPECT_EQ(run({2}), std::vector<uint8_t>({18}));
    EXPECT_EQ(board->current_sector(), 77u);
}

}  // namespace
}  // namespace board1test
