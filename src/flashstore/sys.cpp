// The module's command processor: the numbered commands as a table (the
// state each entry forces, whether the command stores a status, what the
// module must know of the image first, and the statuses a lower layer's 67,
// 68 or failure become), and the work of each command.
#include "flashstore/FlashModule.h"

#include <algorithm>
#include <cstring>

#include "flashstore/SectorSpare.h"

namespace flashstore {

namespace {

constexpr uint8_t KEEP_STATE = 0xFF;  // the entry leaves the state byte as it is
constexpr uint8_t STATUS_OF_68_IN_REPAIR = 0;  // Repair stores 75 for 68 and then replaces it by 0

}  // namespace

struct CFlashModule::CommandRow {
    uint8_t uchNumber;
    uint8_t uchStateOnEntry;
    bool bStoresStatus;
    Needs eNeeds;
    uint8_t (CFlashModule::*pfnProc)();
    uint8_t uchOnFailure;      // a lower layer's failure, and a failure of the image on the host
    uint8_t uchOnWriteFailed;  // what a lower layer's 67 becomes
    uint8_t uchOnNoFreeBlock;  // what a lower layer's 68 becomes
};

const CFlashModule::CommandRow* CFlashModule::pFindCommand(uint8_t number) {
    using M = CFlashModule;
    static const CommandRow rows[] = {
        {CMD_INIT, KEEP_STATE, true, Needs::Nothing, &M::ProcInitCmd,
         REPLY_INIT_FAILED, REPLY_INIT_FAILED, REPLY_NO_FREE_BLOCK},
        {CMD_FMT, STATE_FORMAT_NEEDED, true, Needs::Tables, &M::ProcFmtCmd,
         REPLY_FMT_FAILED, REPLY_FMT_FAILED, REPLY_FMT_FAILED},
        {CMD_DLCODE, KEEP_STATE, false, Needs::Nothing, &M::ProcDlCodeCmd,
         0, 0, 0},
        {CMD_SETRDID, KEEP_STATE, true, Needs::Nothing, &M::ProcSetRdIdCmd,
         REPLY_SETRDID_FAILED, REPLY_SETRDID_FAILED, REPLY_SETRDID_FAILED},
        {CMD_SETRDHDR, KEEP_STATE, true, Needs::Chip, &M::ProcSetRdHdrCmd,
         REPLY_SETRDHDR_FAILED, REPLY_SETRDHDR_FAILED, REPLY_SETRDHDR_FAILED},
        {CMD_SETRDSECT, STATE_FLASH_FOUND, true, Needs::Chip, &M::ProcSetRdSectCmd,
         REPLY_SETRDSECT_FAILED, REPLY_SETRDSECT_FAILED, REPLY_SETRDSECT_FAILED},
        {CMD_SETRDTEMPHDR, STATE_READY, true, Needs::TempLayer, &M::ProcSetRdTempHdrCmd,
         REPLY_SETRDTEMPHDR_FAILED, REPLY_SETRDTEMPHDR_FAILED, REPLY_SETRDTEMPHDR_FAILED},
        {CMD_SETRDTEMPSECT, STATE_READY, true, Needs::TempLayer, &M::ProcSetRdTempSectCmd,
         REPLY_SETRDTEMPSECT_FAILED, REPLY_SETRDTEMPSECT_FAILED, REPLY_SETRDTEMPSECT_FAILED},
        {CMD_SETRDEND, KEEP_STATE, true, Needs::Nothing, &M::ProcSetRdEndCmd,
         0, 0, 0},
        {CMD_WRTMPSECT, STATE_READY, true, Needs::TempLayer, &M::ProcWrTmpSectCmd,
         REPLY_WRTMPSECT_FAILED, REPLY_SEND_AGAIN, REPLY_NO_FREE_BLOCK},
        {CMD_REPAIR, STATE_READY, true, Needs::TempLayer, &M::ProcRepairCmd,
         REPLY_REPAIR_FAILED, REPLY_BLOCK_REPLACED, STATUS_OF_68_IN_REPAIR},
        {CMD_CHKNDX, STATE_READY, true, Needs::TempLayer, &M::ProcChkNdxCmd,
         REPLY_CHKNDX_FAILED, REPLY_CHKNDX_FAILED, REPLY_CHKNDX_FAILED},
        {CMD_WRNDX, STATE_READY, true, Needs::TempLayer, &M::ProcWrNdxCmd,
         REPLY_WRNDX_FAILED, REPLY_SEND_AGAIN, REPLY_WRNDX_FAILED},
        {CMD_CLRNDX, STATE_READY, true, Needs::TempLayer, &M::ProcClrNdxCmd,
         REPLY_CLRNDX_FAILED, REPLY_BLOCK_REPLACED, REPLY_CLRNDX_FAILED},
        {CMD_COMPRESS, STATE_READY, true, Needs::TempLayer, &M::ProcCompressCmd,
         REPLY_COMPRESS_FAILED, REPLY_BLOCK_REPLACED, REPLY_NO_FREE_BLOCK},
        {CMD_MIGRATE, STATE_READY, true, Needs::TempLayer, &M::ProcMigrateCmd,
         REPLY_MIGRATE_FAILED, REPLY_MIGRATE_FAILED, REPLY_NO_FREE_BLOCK},
        {CMD_FLUSH, STATE_READY, true, Needs::TempLayer, &M::ProcFlushCmd,
         REPLY_FLUSH_FAILED, REPLY_BLOCK_REPLACED, REPLY_NO_FREE_BLOCK},
        {CMD_VERSION, KEEP_STATE, false, Needs::Nothing, &M::ProcVersionCmd,
         0, 0, 0},
    };
    for (const CommandRow& row : rows)
        if (row.uchNumber == number) return &row;
    return nullptr;
}

// ---------------------------------------------------------------------------
// The entry common to all commands

void CFlashModule::vLoadRequest(uint8_t number, const uint8_t* request, uint16_t length) {
    auchFrame[1] = number;
    if (request != nullptr) std::memcpy(buffer(), request, std::min<uint32_t>(length, SLOT_SIZE));
}

// Sets the state the command's entry forces, runs the command unless the
// module lacks what it needs (67), stores its status unless it is DlCode or
// Version, and answers that status (0 for those two). A failure of the image
// file on the host turns the status into the command's failure status.
bool CFlashModule::bRunCommand(uint8_t number, uint8_t* reply) {
    const CommandRow* row = pFindCommand(number);
    if (row == nullptr) return false;
    bHostFailure = false;
    clsImage.vClearFailure();
    if (row->uchStateOnEntry != KEEP_STATE) uchState = row->uchStateOnEntry;
    pRunning = row;
    uint8_t status = bCommandMayRun(row->eNeeds) ? (this->*row->pfnProc)() : REPLY_REFUSED;
    pRunning = nullptr;
    if (!clsImage.bFlush()) bHostFailure = true;
    if (!bImageOk()) status = row->uchOnFailure;
    if (row->bStoresStatus) SYS_ReturnStatus(status);
    *reply = row->bStoresStatus ? status : 0;
    return true;
}

bool CFlashModule::bCommandMayRun(Needs needs) const {
    switch (needs) {
        case Needs::Nothing: return true;
        case Needs::Chip: return pChipRow != nullptr;
        case Needs::Tables: return bTablesReady;
        case Needs::TempLayer: return bTempReady;
    }
    return false;
}

// The status a command stores for its work's status.
uint8_t CFlashModule::uchCommandStatus(uint8_t status) const {
    if (status == MODULE_OK) return MODULE_OK;
    if (status == WRITE_FAILED) return pRunning->uchOnWriteFailed;
    if (status == NO_FREE_BLOCK) return pRunning->uchOnNoFreeBlock;
    return pRunning->uchOnFailure;
}

// ---------------------------------------------------------------------------
// The commands

// Identifies the chip, checks the format header, finds or builds the two
// tables and starts the temp layer; 69 on a blank flash once the tables exist.
uint8_t CFlashModule::ProcInitCmd() {
    if (uchState != STATE_NONE) return REPLY_REFUSED;
    if (NAND_Initialize() != MODULE_OK) return REPLY_NO_FLASH;
    uchState = STATE_FLASH_FOUND;
    const uint8_t header = CFGB_Verify();
    if (header == OTHER_FORMAT_VERSION) return REPLY_VERSION_MISMATCH;
    if (header == ERASED)
        uchState = STATE_FORMAT_NEEDED;
    else if (header != MODULE_OK)
        return REPLY_INIT_FAILED;
    if (BADB_Initialize() != MODULE_OK || RMAP_Initialize() != MODULE_OK) return REPLY_INIT_FAILED;
    bTablesReady = true;
    if (uchState == STATE_FORMAT_NEEDED) return REPLY_FORMAT_NEEDED;
    const uint8_t temp = TEMP_Initialize();
    if (temp == MODULE_OK) uchState = STATE_READY;
    return uchCommandStatus(temp);
}

// Writes the format header sector of the request into sector 0 of a blank
// flash and starts the temp layer. A flash whose sector 0 is written already
// is not formatted again (67).
uint8_t CFlashModule::ProcFmtCmd() {
    if (uchState != STATE_FORMAT_NEEDED || ECC_ChkAll() != MODULE_OK || !bSectorErased(0)) return REPLY_REFUSED;
    if (std::memcmp(buffer(), FORMAT_VERSION, FORMAT_VERSION_SIZE) != 0) return REPLY_VERSION_MISMATCH;
    if (CFGB_Write() != MODULE_OK || TEMP_Initialize() != MODULE_OK) return REPLY_FMT_FAILED;
    uchState = STATE_READY;
    return MODULE_OK;
}

// Whether the sector reads as erased; the module buffer is left as it was.
bool CFlashModule::bSectorErased(uint32_t sector) {
    uint8_t spare[SECTOR_SPARE];
    std::memcpy(spare, buffer() + SECTOR_DATA, SECTOR_SPARE);
    const bool erased = SECT_ReadHdr(sector) == ERASED;
    std::memcpy(buffer() + SECTOR_DATA, spare, SECTOR_SPARE);
    return erased;
}

// Nothing in this system lies in the module's code memory: the position only moves.
uint8_t CFlashModule::ProcDlCodeCmd() {
    dwDownloadPosition = buffer()[0] == 0 ? 0 : dwDownloadPosition + 1;
    return MODULE_OK;
}

uint8_t CFlashModule::ProcSetRdIdCmd() { return NAND_CfgRdDevId(); }

uint8_t CFlashModule::ProcSetRdHdrCmd() {
    const uint32_t sector = dwReadU24(buffer());
    if (uchState == STATE_NONE || !bSectorInChip(sector)) return REPLY_REFUSED;
    return NAND_CfgRdHdr(sector);
}

uint8_t CFlashModule::ProcSetRdSectCmd() {
    const uint32_t sector = dwReadU24(buffer());
    if (!bSectorInChip(sector)) return REPLY_REFUSED;
    return NAND_CfgRdFull(sector);
}

uint8_t CFlashModule::ProcSetRdTempHdrCmd() {
    const uint8_t s = buffer()[0], sector = buffer()[1];
    if (s >= STREAM_CODES || sector >= dwSectorsPerBlock()) return REPLY_REFUSED;
    return TEMP_SetReadHdr(s, sector);
}

uint8_t CFlashModule::ProcSetRdTempSectCmd() {
    const uint8_t s = buffer()[0], sector = buffer()[1];
    if (s >= STREAM_CODES || sector > dwSectorsPerBlock()) return REPLY_REFUSED;
    return TEMP_SetReadSect(s, sector);
}

uint8_t CFlashModule::ProcSetRdEndCmd() { return MODULE_OK; }

// A temp sector as the journal side sends it: not committed, codes intact.
uint8_t CFlashModule::ProcWrTmpSectCmd() {
    if (uchState != STATE_READY || bDescriptorHas(buffer(), DESC_COMMITTED) || ECC_ChkAll() != MODULE_OK)
        return REPLY_REFUSED;
    return uchCommandStatus(TEMP_WriteSect());
}

uint8_t CFlashModule::ProcRepairCmd() {
    const uint32_t sector = dwReadU24(buffer());
    if (uchState != STATE_READY || !bSectorInChip(sector) || sector / dwSectorsPerBlock() < firstndx)
        return REPLY_REFUSED;
    return uchCommandStatus(FIX_Block(static_cast<uint16_t>(sector / dwSectorsPerBlock())));
}

uint8_t CFlashModule::ProcChkNdxCmd() {
    const uint16_t block = wReadU16(buffer()), expected = wReadU16(buffer() + 2);
    if (block < firstndx || block > lastndx) return REPLY_REFUSED;
    return uchCommandStatus(NDX_Check(block, expected));
}

uint8_t CFlashModule::ProcWrNdxCmd() {
    const uint32_t block = dwTagSector(buffer()) / dwSectorsPerBlock();
    if (block < firstndx || block > lastndx || ECC_ChkAll() != MODULE_OK) return REPLY_REFUSED;
    return uchCommandStatus(NDX_Write());
}

uint8_t CFlashModule::ProcClrNdxCmd() {
    const uint16_t block = wReadU16(buffer());
    if (uchState != STATE_READY || block < firstndx || block > lastndx) return REPLY_REFUSED;
    return uchCommandStatus(NDX_Erase(block));
}

uint8_t CFlashModule::ProcCompressCmd() {
    const uint8_t s = buffer()[0];
    if (uchState != STATE_READY || s >= STREAM_CODES) return REPLY_REFUSED;
    return uchCommandStatus(TEMP_Compress(s));
}

// Answers twice the mask of streams whose primary moved.
uint8_t CFlashModule::ProcMigrateCmd() {
    if (uchState != STATE_READY) return REPLY_REFUSED;
    uint8_t mask = 0;
    const uint8_t status = TEMP_Migrate(&mask);
    return status == MODULE_OK ? static_cast<uint8_t>(2 * mask) : uchCommandStatus(status);
}

uint8_t CFlashModule::ProcFlushCmd() {
    const uint8_t s = buffer()[0];
    if (uchState != STATE_READY || s >= STREAM_CODES) return REPLY_REFUSED;
    return uchCommandStatus(TEMP_Flush(s));
}

uint8_t CFlashModule::ProcVersionCmd() { return MODULE_OK; }

}  // namespace flashstore
