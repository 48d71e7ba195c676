// Start-up of the journal controller: the card's checks, the link entries
// it rewrites, the transaction front it finds and the state of the last
// receipt; the caller's image stays as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "board1_fixture.h"

namespace board1test {
namespace {

class StartupTest : public BoardTest {
protected:
    // Sectors 2 to 7 as the fiscal side reads them, one line of 16 bytes at a time.
    std::string hexdumpOfSectors2To7() {
        std::string out;
        char line[80];
        for (uint32_t s = 2; s <= 7; ++s) {
            out += "sector " + std::to_string(s) + "\n";
            const Sector bytes = sectorAt(s);
            for (size_t at = 0; at < bytes.size(); at += 16) {
                std::snprintf(line, sizeof line, "%03zx:", at);
                out += line;
                for (size_t i = at; i < at + 16; ++i) {
                    std::snprintf(line, sizeof line, " %02x", bytes[i]);
                    out += line;
                }
                out += "\n";
            }
        }
        return out;
    }

    std::vector<uint8_t> sectorBytes(uint32_t s) {
        const Sector bytes = sectorAt(s);
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }
};

// A fresh card: no format sector (error 8, and the start-up goes on),
// sectors 2 to 7 written afresh (entries 10..179, 180..273, chain front 274,
// transaction front 0), the configuration sector left blank, and the
// caller's file as it was.
TEST_F(StartupTest, FreshImageGetsItsLinkEntrySectors) {
    const cfimage::ImageBuilder image(300);
    ASSERT_TRUE(image.save(IMAGE));
    const std::string before = sha256Of(IMAGE);
    board->NAND_SetMFDFile_H1(IMAGE);
    board->cop8_main();
    EXPECT_EQ(board->controller_error(), 8);
    EXPECT_EQ(hexdumpOfSectors2To7(), zavrotest::readFile(std::string(ZAVRO_TEST_SOURCE_DIR) + "/golden/fresh_sectors_2_to_7.hex"));
    EXPECT_EQ(board->chain_front(), 274u);
    EXPECT_EQ(board->transaction_front(), 0u);
    EXPECT_EQ(board->area_start(), 0u);
    Sector blank;
    blank.fill(0xFF);
    EXPECT_EQ(sectorAt(0), blank);
    EXPECT_EQ(sha256Of(IMAGE), before);

    // A second start-up finds the same card.
    board->cop8_main();
    EXPECT_EQ(hexdumpOfSectors2To7(), zavrotest::readFile(std::string(ZAVRO_TEST_SOURCE_DIR) + "/golden/fresh_sectors_2_to_7.hex"));
    EXPECT_EQ(sha256Of(IMAGE), before);
}

TEST_F(StartupTest, FormatAndConfigurationChecks) {
    struct Case {
        const char* name;
        std::function<void(cfimage::ImageBuilder&)> damage;
        uint8_t error;
    };
    const Case cases[] = {
        {"good", [](cfimage::ImageBuilder&) {}, 0},
        {"configuration with a wrong CRC", [](cfimage::ImageBuilder& i) { i.sector(0)[511] ^= 0x01; }, 9},
        {"configuration changed after its CRC", [](cfimage::ImageBuilder& i) { i.sector(0)[100] = 0x00; }, 9},
        {"configuration neither C_ nor blank", [](cfimage::ImageBuilder& i) { i.sector(0)[0] = 'X'; i.sealWithCrc(0); }, 9},
        {"blank start, written byte 15", [](cfimage::ImageBuilder& i) {
             std::fill(i.sector(0), i.sector(0) + 512, 0xFF);
             i.sector(0)[15] = 0x00;
         }, 9},
        {"format with a wrong CRC", [](cfimage::ImageBuilder& i) { i.sector(1)[510] ^= 0x80; }, 8},
        {"format missing", [](cfimage::ImageBuilder& i) { std::fill(i.sector(1), i.sector(1) + 512, 0xFF); }, 8},
        {"format mark wrong", [](cfimage::ImageBuilder& i) { i.sector(1)[1] = 'J'; i.sealWithCrc(1); }, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cfimage::ImageBuilder image = configuredImage(400, 390);
        image.linkToContent();
        c.damage(image);
        start(image);
        EXPECT_EQ(board->controller_error(), c.error);
    }
}

// A CRC whose high byte is 0xFF is stored as 0xFF and verifies.
TEST_F(StartupTest, CrcWithHighByteFF) {
    cfimage::ImageBuilder image = configuredImage(400, 390);
    image.linkToContent();
    uint8_t* format = image.sector(1);
    uint16_t filler = 0;
    do {
        format[2] = static_cast<uint8_t>(filler);
        format[3] = static_cast<uint8_t>(filler >> 8);
        image.sealWithCrc(1);
        ++filler;
    } while (format[511] != 0xFF);
    start(image);
    EXPECT_EQ(board->controller_error(), 0);
}

TEST_F(StartupTest, ConfigurationGivesCardSizeAndAreaStart) {
    cfimage::ImageBuilder image = configuredImage(2000, 1990);
    image.linkToContent();
    start(image);
    EXPECT_EQ(board->card_last_sector(), 1999u);
    EXPECT_EQ(board->area_start(), 1990u);
    EXPECT_EQ(board->transaction_front(), 1990u);
}

// Chains that grew beyond their recorded entries: the start-up moves the
// entries to the chain ends, the chain front past the highest sector
// reached, and rewrites both link-entry sectors safely.
TEST_F(StartupTest, LinkEntriesFollowGrownChains) {
    cfimage::ImageBuilder content = configuredImage(600, 590);
    for (int i = 0; i < 5; ++i) content.appendFileRecord(5, std::vector<uint8_t>(250, 0x55));  // 3 sectors
    for (int i = 0; i < 3; ++i) content.appendFileRecord(200, std::vector<uint8_t>(250, 0x20));  // 2 sectors
    content.appendFileRecord(258, std::vector<uint8_t>(1500, 0x58));   // two-byte lengths
    content.appendFileRecord(5, std::vector<uint8_t>(30, 0x56));
    ASSERT_EQ(content.chainFront(), 279u);
    cfimage::ImageBuilder stale = content;
    stale.setLinkEntries(cfimage::ImageBuilder::headEntries(), cfimage::FIRST_FREE, 590);
    content.linkToContent();   // what the sectors should hold afterwards

    start(stale);
    ASSERT_EQ(board->controller_error(), 0);
    EXPECT_EQ(board->chain_front(), content.chainFront());
    for (uint32_t s : {2u, 3u}) {
        SCOPED_TRACE(s);
        const std::vector<uint8_t> expected(content.sector(s), content.sector(s) + 512);
        EXPECT_EQ(sectorBytes(s), expected);
        const uint32_t copy = s == 2 ? 4 : 6;   // the working copy, then its status sector
        EXPECT_EQ(sectorBytes(copy), expected);
        const std::vector<uint8_t> status = sectorBytes(copy + 1);
        const uint16_t crc = cfimage::crc16Modbus(expected.data(), 512);
        EXPECT_EQ(status[0], 0xA0);
        EXPECT_EQ(status[4], s);
        EXPECT_EQ(status[7], copy);
        EXPECT_EQ(status[32], crc & 0xFF);
        EXPECT_EQ(status[33], crc >> 8);
        const uint16_t statusCrc = cfimage::crc16Modbus(status.data(), 128);
        EXPECT_EQ(status[510], statusCrc & 0xFF);
        EXPECT_EQ(status[511], statusCrc >> 8);
    }
}

// A chain that links back on itself: the start-up ends.
TEST_F(StartupTest, CyclicChainEnds) {
    cfimage::ImageBuilder image = configuredImage(400, 390);
    image.linkToContent();
    image.sector(10)[0] = 0x01;   // head of file 0 -> 274 -> 275 -> 274 ...
    image.sector(10)[1] = 0x12;
    image.sector(274)[0] = 0x01;
    image.sector(274)[1] = 0x13;
    image.sector(275)[0] = 0x01;
    image.sector(275)[1] = 0x12;
    start(image);
    EXPECT_EQ(board->controller_error(), 0);
    EXPECT_LT(board->chain_front(), 400u);
    // A record for that file finds no last sector: received, not written.
    EXPECT_EQ(run({82, 0, 3, 'a', 'b', 'c'}), std::vector<uint8_t>({RECEIVED}));
    EXPECT_EQ(sectorAt(274)[3], 0xFF);
    EXPECT_EQ(sectorAt(275)[3], 0xFF);
}

// The front recorded in sector 3 moves down to the newest written sector,
// and up by two when the sector found is no committed partial sector (a
// status sector two below the newest is what a write leaves).
TEST_F(StartupTest, TransactionFrontIsFound) {
    struct Case {
        const char* name;
        uint32_t receiptBytes;     // with trailers: receipts of 100 bytes, the last one longer
        bool statusBelow;          // a write's status sector two below the newest
        int recordedOffset;        // recorded front relative to the area start
    };
    const Case cases[] = {
        {"empty area", 0, false, 0},
        {"one sector", 300, false, 0},
        {"newest partial, 47 sectors down", 47 * 510 - 200, false, 0},
        {"newest full with a status sector below", 21 * 510, true, 0},
        {"recorded front already exact", 33 * 510 - 100, false, -32},
        {"recorded front part of the way", 90 * 510 - 300, false, -41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t areaStart = 1990;
        cfimage::ImageBuilder image = configuredImage(2000, areaStart);
        for (uint32_t left = c.receiptBytes; left > 0;) {
            const uint32_t n = left >= 204 ? 100 : left - 2;
            image.appendReceipt(std::vector<uint8_t>(n, static_cast<uint8_t>(left)));
            left -= n + 2;
        }
        const uint32_t newest = image.transactionFront();
        if (c.statusBelow) image.setStatusSector(newest - 2);
        image.linkToContent();
        image.setLinkEntries(cfimage::ImageBuilder::headEntries(), cfimage::FIRST_FREE,
                             static_cast<uint32_t>(static_cast<int>(areaStart) + c.recordedOffset));
        start(image);
        EXPECT_EQ(board->transaction_front(), newest);
        EXPECT_EQ(lmh({sectorAt(3)[289], sectorAt(3)[288], sectorAt(3)[287]}, 0), newest);
    }
}

// A full newest sector with nothing written below it: the front moves up by two.
TEST_F(StartupTest, FullNewestSectorAloneMovesUpByTwo) {
    cfimage::ImageBuilder image = configuredImage(2000, 1990);
    image.appendReceipt(std::vector<uint8_t>(508, 0x41));   // exactly one sector
    ASSERT_EQ(image.sector(1990)[0], 0x02);
    image.linkToContent();
    start(image);
    EXPECT_EQ(board->transaction_front(), 1992u);
}

// A lone newest sector: its header byte 0 decides whether the front moves
// up by two (below 0x80 other than 3, or above 0x8F) or stays.
TEST_F(StartupTest, LoneNewestSectorHeaderByteDecidesTheCorrection) {
    const struct {
        uint8_t header;
        uint32_t front;
    } cases[] = {
        {0x80, 1990}, {0x8F, 1990}, {0x90, 1992}, {0x03, 1990}, {0x04, 1992}, {0x7F, 1992},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.header));
        cfimage::ImageBuilder image = configuredImage(2000, 1990);
        image.appendReceipt(std::vector<uint8_t>(40, 0x41));
        image.linkToContent();
        image.sector(1990)[0] = c.header;
        start(image);
        EXPECT_EQ(board->transaction_front(), c.front);
    }
}

// The last receipt: closed or open, where it began, and a trailer split
// over two sectors.
TEST_F(StartupTest, LastReceiptState) {
    struct Case {
        const char* name;
        std::vector<std::pair<uint32_t, bool>> receipts;  // length, open
        bool open;
        uint16_t length;
        bool marked;
        uint16_t offset;
        bool full;
    };
    const Case cases[] = {
        {"empty area", {}, false, 0, false, 0, false},
        {"closed, began in the newest sector", {{100, false}, {50, false}}, false, 0, true, 154, false},
        {"closed, began in an older sector", {{600, false}}, false, 0, false, 0, false},
        {"open, began in the newest sector", {{100, false}, {60, true}}, true, 60, true, 102, false},
        {"open, began in an older sector", {{700, true}}, true, 700, false, 0, false},
        {"open, trailer split over two sectors", {{509, true}}, true, 509, false, 0, false},
        {"open, newest sector full", {{100, false}, {406, true}}, true, 406, true, 102, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cfimage::ImageBuilder image = configuredImage(2000, 1990);
        for (const auto& r : c.receipts) image.appendReceipt(std::vector<uint8_t>(r.first, 0x33), r.second);
        const uint32_t newest = image.transactionFront();
        if (c.full) image.setStatusSector(newest - 2);
        image.linkToContent();
        start(image);
        ASSERT_EQ(board->transaction_front(), newest);
        EXPECT_EQ(board->receipt_open(), c.open);
        EXPECT_EQ(board->receipt_length(), c.length);
        EXPECT_EQ((board->receive_flags() & 0x02) != 0, c.marked);
        if (c.marked) {
            EXPECT_EQ(board->receipt_offset(), c.offset);
        }
        EXPECT_EQ(board->full_sector(), c.full);
    }
}

}  // namespace
}  // namespace board1test
