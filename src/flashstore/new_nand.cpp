// The NAND chip of the flash module, emulated on the journal image: opening,
// identification against the chip table, the current address and the byte
// reads, writes, padding and erases at it.
#include "flashstore/FlashModule.h"

#include <cstring>

namespace flashstore {

namespace {

constexpr uint8_t REPORTED_MAKER = 0xEC;
constexpr uint8_t DEVICE_EC_DC = 0xDC;
constexpr uint8_t DEVICE_EC_DA = 0xDA;
constexpr uint8_t DEVICE_EC_F1 = 0xF1;

}  // namespace

CFlashModule::CFlashModule(const ModuleGeneration& generation) : gen(generation) {
    std::memset(auchFrame, ERASED_BYTE, sizeof auchFrame);
    vPowerOn();
}

// The module as it comes up at power-on: nothing known about the image.
void CFlashModule::vPowerOn() {
    uchState = STATE_NONE;
    dwDownloadPosition = 0;
    pChipRow = nullptr;
    first192 = firstndx = lastndx = 0;
    dwBadbSector = dwRmapSector = 0;
    uchBadbSectors = uchRmapSectors = 0;
    rlast = nlast = BlockPair{0, 0};
    std::memset(aBlockList, 0xFF, sizeof aBlockList);
    for (TempStream& ts : aTempStreams) ts = TempStream{NO_ENTRY, NO_ENTRY, 0};
    for (uint16_t& resume : awFlushResume) resume = 0;
    bTablesReady = bTempReady = false;
    PWR_Initialize();
}

bool CFlashModule::NAND_SetMFDFile(const char* path, ImageMode mode) { return clsImage.bSetPath(path, mode); }

int CFlashModule::NAND_OpenMFDFile() {
    if (clsImage.bIsOpen()) return 1;
    if (gen.bSelectFlags) {
        bSelectECDC = true;
        bSelectECDA = false;
    }
    bool opened = false;
    if (!clsImage.bOpen(&opened)) return 0;
    if (opened) vPowerOn();
    return 1;
}

int CFlashModule::NAND_CloseMFDFile() {
    const int closed = clsImage.iClose();
    vPowerOn();
    return closed;
}

uint8_t CFlashModule::NAND_Initialize() {
    if (!NAND_OpenMFDFile()) return CHIP_NOT_IDENTIFIED;
    NAND_CfgRdDevId();
    uint8_t id[2];
    NAND_GetBytesLocal(id, sizeof id);
    // The emulated chip reports its own identification whatever the image holds.
    id[0] = REPORTED_MAKER;
    id[1] = !gen.bSelectFlags ? DEVICE_EC_F1 : bSelectECDC ? DEVICE_EC_DC : bSelectECDA ? DEVICE_EC_DA : DEVICE_EC_F1;
    for (const ChipRow* row = gen.pInfo; row->uchMaker != CHIP_TABLE_END; ++row) {
        if (row->uchMaker == id[0] && row->uchDevice == id[1]) {
            pChipRow = row;
            return MODULE_OK;
        }
    }
    pChipRow = nullptr;
    return CHIP_NOT_IDENTIFIED;
}

uint32_t CFlashModule::dwSectorsPerPage() const { return pChipRow ? pChipRow->wPageSize / SECTOR_DATA : 0; }
uint32_t CFlashModule::dwSectorsPerBlock() const {
    return pChipRow ? dwSectorsPerPage() * pChipRow->wPagesPerBlock : 0;
}
uint16_t CFlashModule::wBlocks() const { return pChipRow ? pChipRow->wBlocks : 0; }

uint64_t CFlashModule::qwFullImageSize() const {
    if (!pChipRow) return 0;
    return static_cast<uint64_t>(pChipRow->wBlocks) * pChipRow->wPagesPerBlock *
           (pChipRow->wPageSize + pChipRow->wSpareSize);
}

// The chip's address of a sector (with a 64-byte spare: the slot's offset,
// sent as five bytes) is the image offset itself.
uint8_t CFlashModule::NAND_CfgRdFull(uint32_t sector) {
    dwCurrentAddress = dwSlot(sector);
    return MODULE_OK;
}
uint8_t CFlashModule::NAND_CfgWrFull(uint32_t sector) { return NAND_CfgRdFull(sector); }
uint8_t CFlashModule::NAND_CfgRdHdr(uint32_t sector) {
    dwCurrentAddress = dwSlot(sector) + SECTOR_DATA;
    return MODULE_OK;
}
uint8_t CFlashModule::NAND_CfgWrHdr(uint32_t sector) { return NAND_CfgRdHdr(sector); }
uint8_t CFlashModule::NAND_CfgRdDevId() {
    dwCurrentAddress = 0;
    return MODULE_OK;
}
uint8_t CFlashModule::NAND_CfgWrEnd() { return MODULE_OK; }

bool CFlashModule::bImageOk() {
    if (clsImage.bFailed()) bHostFailure = true;
    return !bHostFailure;
}

void CFlashModule::NAND_GetBytesLocal(uint8_t* destination, uint16_t count) {
    if (!NAND_OpenMFDFile()) return;
    clsImage.bRead(dwCurrentAddress, destination, count);
    bImageOk();
    dwCurrentAddress += count;
}

uint8_t CFlashModule::NAND_PutBytesLocal(const uint8_t* source, uint16_t count) {
    const bool written = NAND_OpenMFDFile() && clsImage.bWrite(dwCurrentAddress, source, count);
    dwCurrentAddress += count;
    if (!written) bHostFailure = true;
    return bImageOk() ? MODULE_OK : HOST_FAILED;
}

uint8_t CFlashModule::NAND_PadBytesLocal(uint16_t count) {
    if (!NAND_OpenMFDFile() || !clsImage.bErase(dwCurrentAddress, count)) bHostFailure = true;
    return bImageOk() ? MODULE_OK : HOST_FAILED;
}

bool CFlashModule::bChipFailure(uint32_t* counter) {
    if (*counter == 0) return false;
    --*counter;
    return true;
}

// Writes 0xFF over every slot of the block; the current address stays. On a
// closed image nothing happens and the erase fails as a host failure.
uint8_t CFlashModule::NAND_EraseBlock(uint16_t block) {
    if (!clsImage.bIsOpen()) {
        bHostFailure = true;
        return HOST_FAILED;
    }
    if (block >= wBlocks()) return FAILED;
    if (bChipFailure(&dwFailErases)) return WRITE_FAILED;
    const uint32_t bytes = static_cast<uint32_t>(pChipRow->wPageSize + pChipRow->wSpareSize) * pChipRow->wPagesPerBlock;
    if (!clsImage.bErase(dwSlot(block * dwSectorsPerBlock()), bytes)) bHostFailure = true;
    return bImageOk() ? MODULE_OK : HOST_FAILED;
}

}  // namespace flashstore
