// The flash module of the second- and third-generation journal boards, as
// one object: the NAND chip emulated on the journal image (new_nand), the
// sector code and sector layer (ecc, sect), the block tables (cfgb, tbl,
// badb, rmap, blk, ndx, fix), the temp streams (tlst, temp, utl) and the
// numbered command processor (sys). The journal side reaches it only through
// bRunCommand and reads data back at the current address.
//
// Statuses are module statuses (FlashStatus.h). The two generations differ
// only in the data of ModuleGeneration: the chip table, the identification
// and the "ERR_F_ABORT \n" line on standard output.
#pragma once

#include <cstddef>
#include <cstdint>

#include "flashstore/FlashStatus.h"
#include "flashstore/JournalImage.h"

namespace flashstore {

// One row of the chip table `info`.
struct ChipRow {
    uint8_t uchMaker;
    uint8_t uchDevice;
    uint16_t wPageSize;       // bytes
    uint16_t wSpareSize;      // bytes
    uint16_t wPagesPerBlock;
    uint16_t wBlocks;
};
constexpr uint8_t CHIP_TABLE_END = 0xFF;  // maker byte of the last row

// What the module side of one board generation is made of.
struct ModuleGeneration {
    const ChipRow* pInfo;  // the chip table, ending with a row of maker 0xFF
    bool bSelectFlags;     // identification follows select EC DC / select EC DA (else always 0xF1)
    bool bReportsAbort;    // prints "ERR_F_ABORT \n" when the end of stream 192 is not found
};

// One entry of the temp block list.
struct TLST_Block_t {
    uint8_t stream;     // stream code of its temp sectors; 0xFF: free
    uint8_t sequence;   // sequence byte of its first sector
    uint16_t block;
    uint16_t used;      // sectors written; the next temp sector goes there
    uint32_t address;   // tag sector number of its first sector
};
using TLST_Block_t_OLD = TLST_Block_t;

// One stream's pair of temp blocks: positions in the block list and flags.
struct TempStream {
    uint8_t indexA;
    uint8_t indexB;
    uint8_t flags;
};
constexpr uint8_t TEMP_PRIMARY_IS_B = 0x01;
constexpr uint8_t TEMP_SECTOR_COMPLETED = 0x02;
constexpr uint8_t TEMP_SECONDARY_PENDING = 0x04;
constexpr uint8_t TEMP_SEQUENCE_SHIFT = 4;
constexpr uint8_t TEMP_SEQUENCE = 0x30;

constexpr uint8_t TEMP_BLOCKS = 8;
constexpr uint8_t NO_ENTRY = 0xFF;
constexpr uint8_t FREE_STREAM = 0xFF;
constexpr uint16_t NO_BLOCK = 0xFFFF;

// A pair of block numbers: the remap cache (replaced, spare) and the index
// check pair (announced, mapped).
struct BlockPair {
    uint16_t wFirst;
    uint16_t wSecond;
};

class CFlashModule {
public:
    explicit CFlashModule(const ModuleGeneration& generation);

    // ----- journal image and emulated chip (new_nand, pwr)
    bool NAND_SetMFDFile(const char* path, ImageMode mode = ImageMode::CreateIfMissing);
    int NAND_OpenMFDFile();
    int NAND_CloseMFDFile();
    uint8_t NAND_Initialize();
    uint8_t NAND_CfgRdFull(uint32_t sector);
    uint8_t NAND_CfgWrFull(uint32_t sector);
    uint8_t NAND_CfgRdHdr(uint32_t sector);
    uint8_t NAND_CfgWrHdr(uint32_t sector);
    uint8_t NAND_CfgRdDevId();
    uint8_t NAND_CfgWrEnd();
    void NAND_GetBytesLocal(uint8_t* destination, uint16_t count);
    uint8_t NAND_PutBytesLocal(const uint8_t* source, uint16_t count);
    uint8_t NAND_PadBytesLocal(uint16_t count);
    uint8_t NAND_EraseBlock(uint16_t block);
    void PWR_Initialize();
    void PWR_Check4Failure();
    void PWR_FailIsr();

    // ----- sector code on the module buffer and the sector layer (ecc, sect)
    void ECC_CalcTop();
    void ECC_CalcBot();
    void ECC_CalcHdr();
    void ECC_CalcAll();
    uint8_t ECC_ChkTop();
    uint8_t ECC_ChkBot();
    uint8_t ECC_ChkHdr();
    uint8_t ECC_ChkAll();
    uint8_t SECT_ReadHdr(uint32_t sector);
    uint8_t SECT_ReadFull(uint32_t sector, uint32_t start);
    uint8_t SECT_WriteFull(uint32_t sector);
    uint8_t SECT_WriteHdr(uint32_t sector);
    uint8_t SECT_NextFwd(uint32_t* sector);

    // ----- block tables (cfgb, tbl, badb, rmap, blk, ndx, fix)
    uint8_t CFGB_Verify();
    uint8_t CFGB_Write();
    uint8_t Chk4Trns();
    uint8_t CFGB_FindTransFileEnd(uint16_t* block);
    uint8_t TBL_Write(uint32_t sector, uint16_t bytes);
    uint8_t TBL_Find(uint16_t start, uint16_t skip, uint32_t* sector, uint8_t* count);
    uint8_t BADB_Initialize();
    uint8_t BuildInitialTable();
    uint8_t BADB_Add(uint16_t block);
    uint8_t RMAP_Initialize();
    uint8_t BuildInitialTableRmap();
    uint8_t RecoverRmap();
    uint8_t RMAP_Add(uint16_t block);
    uint8_t RMAP_Get(uint16_t* spare);
    uint8_t RMAP_CheckBlock(uint16_t* block);
    uint8_t RMAP_CheckSection(uint32_t* sector);
    uint8_t BLK_MarkBad(uint16_t block);
    uint8_t BLK_FindRelative(uint16_t* block, uint16_t skip, uint8_t up);
    uint8_t BLK_FindLast(uint16_t* block, uint16_t count, uint8_t up);
    uint8_t BLK_FindSectInfo(uint16_t block, uint16_t* completed, uint16_t* used);
    uint8_t BLK_Copy(uint16_t destination, uint16_t source, uint16_t sectors, uint8_t repair);
    uint8_t NDX_Check(uint16_t block, uint16_t expected);
    uint8_t NDX_Write();
    uint8_t NDX_Erase(uint16_t block);
    uint8_t FIX_Block(uint16_t block);
    uint8_t FIX_Recover(uint16_t block);
    uint8_t CreateBlock(uint16_t* newBlock, uint16_t block);
    uint8_t ReplaceBlock(uint16_t block, uint16_t copy);

    // ----- temp streams (tlst, temp, utl)
    uint8_t TEMP_Initialize();
    uint8_t TEMP_WriteSect();
    uint8_t TEMP_SetReadHdr(uint8_t stream, uint8_t sector);
    uint8_t TEMP_SetReadSect(uint8_t stream, uint8_t sector);
    uint8_t TEMP_Compress(uint8_t stream);
    uint8_t TEMP_Flush(uint8_t stream);
    uint8_t TEMP_Migrate(uint8_t* mask);
    uint8_t Recover();
    uint16_t GetPrimaryBlock(uint8_t stream) const;
    uint16_t GetSecondaryBlock(uint8_t stream) const;
    void SwitchPrimaryBlock(uint8_t stream);
    uint8_t EraseSecondaryBlock(uint8_t stream);
    uint8_t CompressPrimaryBlock(uint8_t stream);
    uint8_t FlushSecondaryBlock(uint8_t stream);
    uint8_t DuplicateBlock(TLST_Block_t* entry);
    uint8_t ReplaceBlock(uint16_t block);
    uint8_t AssignDataBlocks();
    uint8_t AssignEmptyBlocks();
    uint8_t AssignPrimaryBlocks();
    uint8_t TLST_Initialize();
    uint8_t FindTempBlockStart(uint16_t from, uint16_t* start);
    uint8_t LoadBlockList(uint16_t block);
    TLST_Block_t* TLST_GetStartPtr();
    TLST_Block_t* TLST_GetBlockPtr(uint16_t block);
    uint8_t TLST_GetEmptyBlock(uint8_t* index);
    uint16_t GetEndBlock() const;
    uint8_t TLST_GetNewBlock(uint16_t* block);
    uint8_t ScanFragments(uint16_t block, uint16_t limit, uint16_t* position, uint16_t* count, uint32_t* target);
    uint8_t CompressFragment(uint32_t first, uint16_t count);
    uint8_t UTIL_LoadTempFragment(uint16_t block, uint16_t limit);
    uint8_t UTIL_LoadDataFragment(uint16_t block, uint16_t* position, uint32_t* target);
    uint8_t UTIL_WriteDataSect(uint32_t sector, uint8_t flag = 0);
    uint8_t UTIL_EraseDataBlock(uint16_t block, uint8_t flag = 0);
    uint8_t UTIL_EraseTempBlock(uint16_t block);
    uint8_t RecoverData(uint32_t sector);

    // ----- command processor (sys)
    // Stores the command number and copies the request (at most one sector)
    // into the module buffer.
    void vLoadRequest(uint8_t number, const uint8_t* request, uint16_t length);
    // Runs the command on the request in the module buffer and writes its
    // reply byte; false for a number that names no command (nothing runs).
    bool bRunCommand(uint8_t number, uint8_t* reply);
    // The last command met a failure of the image file on the host.
    bool bHostFailed() const { return bHostFailure; }
    void SYS_ReturnStatus(uint8_t status) { uchState = status; }
    uint8_t ProcInitCmd();
    uint8_t ProcFmtCmd();
    uint8_t ProcDlCodeCmd();
    uint8_t ProcSetRdIdCmd();
    uint8_t ProcSetRdHdrCmd();
    uint8_t ProcSetRdSectCmd();
    uint8_t ProcSetRdTempHdrCmd();
    uint8_t ProcSetRdTempSectCmd();
    uint8_t ProcSetRdEndCmd();
    uint8_t ProcWrTmpSectCmd();
    uint8_t ProcRepairCmd();
    uint8_t ProcChkNdxCmd();
    uint8_t ProcWrNdxCmd();
    uint8_t ProcClrNdxCmd();
    uint8_t ProcCompressCmd();
    uint8_t ProcMigrateCmd();
    uint8_t ProcFlushCmd();
    uint8_t ProcVersionCmd();

    // ----- what the rest of the store and the tests read
    uint8_t* buffer() { return auchFrame + 2; }
    uint8_t uchModuleState() const { return uchState; }
    uint32_t dwAddress() const { return dwCurrentAddress; }
    const ChipRow* pChip() const { return pChipRow; }
    uint32_t dwSectorsPerBlock() const;
    uint32_t dwSectorsPerPage() const;
    uint16_t wBlocks() const;
    uint32_t dwSectors() const { return dwSectorsPerBlock() * wBlocks(); }
    // Bytes of a complete image of the identified chip.
    uint64_t qwFullImageSize() const;
    uint16_t wFirst192() const { return first192; }
    uint16_t wFirstNdx() const { return firstndx; }
    uint16_t wLastNdx() const { return lastndx; }
    uint32_t dwBadBlockTableSector() const { return dwBadbSector; }
    uint8_t uchBadBlockTableSectors() const { return uchBadbSectors; }
    uint32_t dwRemapTableSector() const { return dwRmapSector; }
    uint8_t uchRemapTableSectors() const { return uchRmapSectors; }
    const TLST_Block_t& blockListEntry(uint8_t i) const { return aBlockList[i]; }
    const TempStream& tempStream(uint8_t stream) const { return aTempStreams[stream]; }
    uint8_t uchSequence(uint8_t stream) const;
    const TLST_Block_t& primaryEntry(uint8_t stream) const;
    const TLST_Block_t& secondaryEntry(uint8_t stream) const;
    CJournalImage& image() { return clsImage; }
    const CJournalImage& image() const { return clsImage; }

    // Fault seam: the next k sector programs (whole or spare) or block erases
    // fail as a chip failure (67) without changing the image.
    void vFailNextWrites(uint32_t k) { dwFailWrites = k; }
    void vFailNextErases(uint32_t k) { dwFailErases = k; }

private:
    enum class Needs : uint8_t { Nothing, Chip, Tables, TempLayer };
    struct CommandRow;
    static const CommandRow* pFindCommand(uint8_t number);
    bool bCommandMayRun(Needs needs) const;
    uint8_t uchCommandStatus(uint8_t status) const;

    void vPowerOn();
    bool bImageOk();
    bool bChipFailure(uint32_t* counter);
    bool bSectorInChip(uint32_t sector) const { return sector < dwSectors(); }
    uint32_t dwSlot(uint32_t sector) const { return sector * SLOT_SIZE; }
    void vFillFrame();
    bool bSectorErased(uint32_t sector);
    uint32_t dwTableEntries(uint32_t entrySize, uint32_t limit) const;
    uint16_t wBadBlockLimit() const { return static_cast<uint16_t>(wBlocks() / 50); }
    uint16_t wRemapEntries() const { return static_cast<uint16_t>(wBlocks() / 100); }
    uint8_t uchTableSectorLimit() const { return static_cast<uint8_t>(wBlocks() / 100 + 1); }
    uint8_t uchAppendTable(uint32_t* tableSector, uint8_t* tableSectors, uint16_t bytes);
    uint8_t uchFillEntryFromHeader(TLST_Block_t& entry, uint16_t block);
    uint8_t uchFillEighthEntry(uint16_t above);
    TLST_Block_t& primary(uint8_t s);
    TLST_Block_t& secondary(uint8_t s);
    void vSetSequence(uint8_t s, uint8_t sequence);
    uint8_t uchRecoverLeftover(uint16_t block);
    uint8_t uchRecoverStream(uint8_t s, bool* migrate);

    const ModuleGeneration& gen;
    CJournalImage clsImage;
    const CommandRow* pRunning = nullptr;  // the command being run
    uint32_t dwCurrentAddress = 0;
    const ChipRow* pChipRow = nullptr;
    bool bSelectECDC = false;
    bool bSelectECDA = false;
    uint8_t uchPowerFail = 0;

    uint32_t dwDownloadPosition = 0;
    uint8_t uchState = STATE_NONE;   // the module state byte
    uint8_t auchFrame[2 + SLOT_SIZE]; // command number in byte 1, then the module buffer

    uint16_t first192 = 0, firstndx = 0, lastndx = 0;
    uint32_t dwBadbSector = 0;
    uint8_t uchBadbSectors = 0;
    uint32_t dwRmapSector = 0;
    uint8_t uchRmapSectors = 0;
    BlockPair rlast = {0, 0};  // remap cache: replaced block, its spare
    BlockPair nlast = {0, 0};  // index check pair: announced block, its mapping

    TLST_Block_t aBlockList[TEMP_BLOCKS];
    TempStream aTempStreams[STREAM_CODES];
    // Where the next Flush of a stream's secondary starts: the first run that
    // a refused Flush left in it (0 when it holds nothing flushed).
    uint16_t awFlushResume[STREAM_CODES];

    bool bTablesReady = false;   // Init found or built both tables on this image
    bool bTempReady = false;     // the temp layer was started on this image
    bool bHostFailure = false;
    uint32_t dwFailWrites = 0;
    uint32_t dwFailErases = 0;
};

}  // namespace flashstore
