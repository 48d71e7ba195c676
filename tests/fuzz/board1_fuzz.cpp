// The first-generation journal board over a card image from the fuzz input
// (the input's form is in tests/support/board1_image.h): the controller
// starts, every read command runs and the fiscal side follows the sector it
// was given; a file record and a receipt are written. Properties: the
// start-up and every walk end; a read command answers one reply byte after
// at most three data bytes, or none with a controller error; the caller's
// image is never changed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "board1/bios_H1.h"
#include "board1_image.h"
#include "board1_fuzz_image.h"
#include "fuzz_check.h"

namespace {

std::vector<uint8_t> vRun(CZavroBiosHI& board, const std::vector<uint8_t>& bytes) {
    for (uint8_t b : bytes) FUZZ_CHECK(board.put_fisc_to_ej(b));
    board.normal_proc();
    std::vector<uint8_t> back;
    for (uint8_t b = 0; board.get_ej_to_fisc(b);) back.push_back(b);
    return back;
}

// The fiscal side reads the positioned sector and follows a few successors.
void vFollow(CZavroBiosHI& board) {
    uint8_t buffer[512];
    for (int steps = 0; steps < 16 && board.read_sector(buffer) == 0; ++steps) {
        if ((buffer[0] & 0x80) != 0 || (buffer[0] | buffer[1]) == 0) break;
    }
}

// Data bytes a read command sends before its reply.
size_t uDataBytes(uint8_t code) {
    if (code == 2 || code == 3) return 2;
    if (code == 11 || code == 13) return 3;
    return 0;
}

void vReadCommand(CZavroBiosHI& board, const std::vector<uint8_t>& command) {
    const std::vector<uint8_t> back = vRun(board, command);
    const uint8_t code = command[0];
    const bool read = code >= 1 && code <= 15 && code != 10 && code != 12;
    if (!read) {
        FUZZ_CHECK(back.size() == (code == 32 ? 6u : code == 35 ? 4u : 0u));
        return;
    }
    if (board.controller_error() != 0) {
        FUZZ_CHECK(back.size() == uDataBytes(code));
        return;
    }
    FUZZ_CHECK(back.size() == uDataBytes(code) + 1);
    FUZZ_CHECK(back.back() == 129 || back.back() == 130);
    vFollow(board);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> image = cfimage::imageFromFuzzInput(data, size);
    const std::string path = board1fuzz::sWriteImage(image, "card.img");
    const uint8_t argument = size > 1 ? data[size - 1] : 0;

    auto board = std::make_unique<CZavroBiosHI>();
    board->NAND_SetMFDFile_H1(path.c_str());
    board->cop8_main();
    const uint8_t error = board->controller_error();
    FUZZ_CHECK(error == 0 || error == 8 || error == 9);

    const std::vector<std::vector<uint8_t>> commands = {
        {2, argument}, {3}, {4}, {5}, {6}, {7}, {8}, {9}, {11}, {14}, {15}, {13}, {14}, {15}, {32}, {35}, {0}, {95},
    };
    for (const std::vector<uint8_t>& command : commands) vReadCommand(*board, command);
    for (uint32_t sector : {board->chain_front() - 1, board->transaction_front(), board->area_start(),
                            static_cast<uint32_t>(argument) * 4}) {
        board->set_random_sector(sector);
        vReadCommand(*board, {1});
    }

    // Writes go to the board's own overlay.
    vRun(*board, {83, 20, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
    vRun(*board, {94, 12, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, static_cast<uint8_t>(board->receipt_length() + 10),
                  static_cast<uint8_t>((board->receipt_length() + 10) >> 8 & 0x3F)});
    board->cop8_main();
    vReadCommand(*board, {11});

    FUZZ_CHECK(board1fuzz::vReadAll(path) == image);
    return 0;
}
