// What the flash store's tests share: a store of each generation on an image
// in the test's own folder, and the module commands as the flash link sends
// them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "flash_image.h"
#include "flashstore/FlashStatus.h"
#include "flashstore/ZavroBios.h"
#include "library_test.h"

namespace flashtest {

// A store's answer to one module command: the link's status and the reply byte.
struct Answer {
    uint8_t status;
    uint8_t reply;
};

template <class Store>
Answer send(Store& store, uint8_t number, const std::string& request = std::string(1, '\0')) {
    Answer answer{0, 0xFE};
    answer.status = store.ejflash_command(number, reinterpret_cast<const uint8_t*>(request.data()),
                                          static_cast<uint16_t>(request.size()), 0, &answer.reply);
    return answer;
}

// A sector number as requests carry it: 3 bytes little-endian.
inline std::string sector24(uint32_t sector) {
    return std::string{static_cast<char>(sector & 0xFF), static_cast<char>((sector >> 8) & 0xFF),
                       static_cast<char>((sector >> 16) & 0xFF)};
}

// Reads count bytes at a sector's slot (spare: from its spare) through SetRdSect.
template <class Store>
std::string readSlot(Store& store, uint32_t sector, uint32_t count = SLOT) {
    send(store, flashstore::CMD_SETRDSECT, sector24(sector));
    std::string out(count, '\0');
    store.ejflash_readdatafast(reinterpret_cast<uint8_t*>(&out[0]), static_cast<uint16_t>(count));
    send(store, flashstore::CMD_SETRDEND);
    return out;
}

// A slot as the module reads it (through the image, overlay included).
inline std::string slotOf(flashstore::CFlashModule& m, uint32_t sector) {
    std::string out(SLOT, '\0');
    m.NAND_CfgRdFull(sector);
    m.NAND_GetBytesLocal(reinterpret_cast<uint8_t*>(&out[0]), SLOT);
    return out;
}

// Puts a slot into a store's image as raw bytes (into the overlay of a
// read-only image: a way to place sectors near the top of the chip without
// a file of that size).
template <class Store>
void placeSlot(Store& store, uint32_t sector, const std::string& bytes) {
    flashstore::CFlashModule& m = store.module();
    m.NAND_OpenMFDFile();
    m.NAND_CfgWrFull(sector);
    m.NAND_PutBytesLocal(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint16_t>(bytes.size()));
}

inline std::string bytesOf(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

class FlashStoreTest : public zavrotest::LibraryTest {
protected:
    const std::string image = "journal.img";

    // A generation-3 store on `image` (opened as `mode` by its first command).
    std::unique_ptr<CZavroBiosHIII> storeIII(flashstore::ImageMode mode = flashstore::ImageMode::CreateIfMissing) {
        auto store = std::make_unique<CZavroBiosHIII>();
        store->NAND_SetMFDFile(image.c_str(), mode);
        return store;
    }
    std::unique_ptr<CZavroBiosHII> storeII(flashstore::ImageMode mode = flashstore::ImageMode::CreateIfMissing) {
        auto store = std::make_unique<CZavroBiosHII>();
        store->NAND_SetMFDFile(image.c_str(), mode);
        return store;
    }
};

}  // namespace flashtest
