// The fiscal side of the first-generation journal board over a card image
// from the fuzz input (the input's form is in tests/support/board1_image.h):
// the board starts as the journal reader starts it, the walk goes from the
// oldest and from the newest document to its end, keys are searched in both
// key modes and the walk taken on from where they place it, the walk steps
// back over documents, and data blocks are read by number. Properties: every
// operation ends; a walk hands out fewer records than the image has bytes;
// the searching flag is clear after every search; no output passes the size
// it was given; the caller's image is never changed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "board1/bios_H1.h"
#include "board1_image.h"
#include "board1_fuzz_image.h"
#include "fuzz_check.h"

namespace {

constexpr uint8_t GUARD = 0xA5;
constexpr size_t GUARD_BYTES = 64;

// A buffer of the given size followed by guard bytes that must stay.
struct GuardedBuffer {
    std::vector<uint8_t> bytes;
    size_t size;
    explicit GuardedBuffer(size_t n) : bytes(n + GUARD_BYTES, GUARD), size(n) {}
    uint8_t* data() { return bytes.data(); }
    bool intact() const {
        for (size_t i = size; i < bytes.size(); ++i)
            if (bytes[i] != GUARD) return false;
        return true;
    }
};

// Walks from where the walk stands to its end; the first record's first
// bytes (a document key) are kept for the searches.
void vWalkToEnd(CZavroBiosHI& board, size_t limit, uint16_t size, std::vector<std::vector<uint8_t>>& keys) {
    for (size_t n = 0;; ++n) {
        FUZZ_CHECK(n <= limit);
        uint16_t id = 0;
        uint8_t type = 0;
        const uint8_t query = board.get_next_record_type_H1(id, type);
        if (query == 1 || query == 2 || query >= 128) return;
        if (query != 0) continue;
        GuardedBuffer buffer(size);
        const uint8_t taken = n % 3 == 2 ? board.goto_next_record_H1() : board.retrieve_next_record_H1(buffer.data(), size);
        FUZZ_CHECK(buffer.intact());
        if (taken == 3) {
            FUZZ_CHECK(board.goto_next_record_H1() != 3);
        } else if (taken == 0 && type == 0 && keys.size() < 4 && n % 3 != 2) {
            keys.emplace_back(buffer.data(), buffer.data() + 3);
        }
    }
}

void vSearch(CZavroBiosHI& board, const std::vector<uint8_t>& key, uint16_t mode, size_t limit) {
    std::vector<uint8_t> padded(key);
    padded.resize(32, 0);
    const uint8_t found = board.search_for_record_config_H1(padded.data(), mode);
    FUZZ_CHECK(board.record_walk().uchSearching == 0);
    std::vector<std::vector<uint8_t>> ignored;
    if (found == 0 || found == 1) vWalkToEnd(board, limit, 2048, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> image = cfimage::imageFromFuzzInput(data, size);
    const std::string path = board1fuzz::sWriteImage(image, "journal.img");
    const size_t limit = image.size() + 1;
    const uint8_t tail = size > 1 ? data[size - 1] : 0;

    auto board = std::make_unique<CZavroBiosHI>();
    board->NAND_SetMFDFile_H1(path.c_str());
    board->journal_erase_H1();

    std::vector<std::vector<uint8_t>> keys;
    board->reset_to_first_record_H1();
    vWalkToEnd(*board, limit, 2048, keys);
    board->reset_to_last_record_H1();
    vWalkToEnd(*board, limit, static_cast<uint16_t>(tail % 64), keys);

    keys.push_back({tail, static_cast<uint8_t>(tail * 7), static_cast<uint8_t>(tail * 13)});
    keys.push_back({0, 0, 0});
    keys.push_back({0xFF, 0xFF, 0xFF});
    for (const std::vector<uint8_t>& key : keys) {
        vSearch(*board, key, 0, limit);
        vSearch(*board, key, 1, limit);
    }

    board->reset_to_last_record_H1();
    for (int back = 0; back < 8; ++back) {
        const uint8_t scanned = board->scan_to_prev_transaction();
        if (scanned != 0) break;
        std::vector<std::vector<uint8_t>> ignored;
        vWalkToEnd(*board, limit, 2048, ignored);
    }

    for (uint16_t number : {uint16_t{1}, uint16_t{2}, static_cast<uint16_t>(tail)}) {
        GuardedBuffer buffer(tail);
        uint16_t length = 0;
        board->decompress_data_block_H1(number, buffer.data(), static_cast<uint16_t>(buffer.size), length);
        FUZZ_CHECK(buffer.intact());
    }
    uint32_t total = 0;
    uint32_t free = 0;
    board->journal_size_H1(total, free);
    board->journal_erase_H1();

    FUZZ_CHECK(board1fuzz::vReadAll(path) == image);
    return 0;
}
