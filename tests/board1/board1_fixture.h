// Fixture of the journal-board tests: a card image built in the test's own
// folder, the board bound to it, and the fiscal side's half of the link.
#pragma once

#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "board1/bios_H1.h"
#include "board1_image.h"
#include "library_test.h"

namespace board1test {

constexpr char IMAGE[] = "card.img";
using Sector = std::array<uint8_t, cfimage::SECTOR>;

// Reply bytes and command codes, stated here as the controller's table gives them.
constexpr uint8_t READY = 129;
constexpr uint8_t READY_END = 130;
constexpr uint8_t DONE = 132;
constexpr uint8_t RECEIVED = 134;
constexpr uint8_t DONE_FULL = 136;

// SHA-256 of a file in hex; empty when it cannot be read.
inline std::string sha256Of(const std::string& path) {
    const std::string bytes = zavrotest::readFile(path);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr) != 1) return "";
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

// A 3-byte sector number as the link sends it, low byte first.
inline uint32_t lmh(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes.at(at) | (bytes.at(at + 1) << 8) | (static_cast<uint32_t>(bytes.at(at + 2)) << 16);
}

class BoardTest : public zavrotest::LibraryTest {
protected:
    std::unique_ptr<CZavroBiosHI> board = std::make_unique<CZavroBiosHI>();

    // An image of the given size with a good format sector and a
    // configuration naming the card's size and the transaction area start.
    static cfimage::ImageBuilder configuredImage(uint32_t sectors, uint32_t areaStart) {
        cfimage::ImageBuilder image(sectors);
        image.setFormat();
        image.setConfiguration(sectors, areaStart);
        image.startTransactionArea(areaStart);
        return image;
    }

    // Saves the image, binds the board to it and starts the controller.
    void start(const cfimage::ImageBuilder& image) {
        ASSERT_TRUE(image.save(IMAGE));
        board->NAND_SetMFDFile_H1(IMAGE);
        board->cop8_main();
    }

    // Sends the bytes, runs the command and takes every byte that came back.
    std::vector<uint8_t> run(std::initializer_list<uint8_t> bytes) { return run(std::vector<uint8_t>(bytes)); }
    std::vector<uint8_t> run(const std::vector<uint8_t>& bytes) {
        for (uint8_t b : bytes) EXPECT_TRUE(board->put_fisc_to_ej(b));
        board->normal_proc();
        std::vector<uint8_t> back;
        for (uint8_t b = 0; board->get_ej_to_fisc(b);) back.push_back(b);
        return back;
    }

    // A sector as the fiscal side reads it (0 when read).
    uint8_t readSector(uint32_t sector, Sector& out) {
        board->set_random_sector(sector);
        return board->read_sector(out.data());
    }
    Sector sectorAt(uint32_t sector) {
        Sector out{};
        EXPECT_EQ(readSector(sector, out), 0) << "sector " << sector;
        return out;
    }
};

}  // namespace board1test
