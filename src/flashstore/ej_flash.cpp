// The flash link: the journal side's numbered module commands, the chip
// identification, sector reads with remapping, code check and repair
// requests, temp-sector reads, stream and index writes and the housekeeping
// requests, each reply read through the link's tables.
#include "flashstore/JournalSide.h"

#include <cstring>

#include "flashstore/SectorSpare.h"
#include "flashstore/ej_ecc.h"

namespace flashstore {

namespace {

constexpr uint8_t REPLY_CHANGED = 'I';     // the module changed its block tables
constexpr uint8_t REPLY_RESEND = 'O';      // the write failed: send it again
constexpr uint8_t REPLY_FULL = 'K';        // no free block
constexpr uint8_t INIT_NO_FLASH = 'G';
constexpr uint8_t INIT_UNFORMATTED = 'E';
constexpr uint8_t INIT_OTHER_VERSION = 'Q';
constexpr uint8_t NO_REPLY = 0xFE;         // Init's reply byte before the module answers
constexpr uint16_t START_WORD_FORCED = 0xDEAD;
constexpr uint32_t RESEND_LIMIT = 64;      // a module that keeps asking to resend is not waited on for ever

// Link states.
constexpr uint8_t LINK_NO_FLASH = 1;
constexpr uint8_t LINK_UNUSABLE = 2;
constexpr uint8_t LINK_FULL = 3;
constexpr uint8_t LINK_READY = 4;

// Time-limit word of each command (nothing in the module reads it).
uint32_t dwTimeLimit(uint8_t command) {
    switch (command) {
        case CMD_INIT: return 799999992;
        case CMD_REPAIR: return 99999999;
        case CMD_FMT: case CMD_WRTMPSECT: case CMD_WRNDX: case CMD_CLRNDX:
        case CMD_COMPRESS: case CMD_MIGRATE: case CMD_FLUSH: return 160000;
        default: return 20000;
    }
}

// The chip table of the identification.
struct LinkChip {
    uint8_t uchDevice;
    uint32_t dwPageBytes;
    uint32_t dwBlockBytes;
    uint32_t dwBlocks;
    uint16_t wTableBlocks;
    bool bLargePage;
};

const LinkChip kChips[] = {
    {0x42, 512, 16384, 500, 1, false},     {0x73, 512, 16384, 1024, 1, false},
    {0x75, 512, 16384, 2048, 1, false},    {0x76, 512, 16384, 4096, 2, false},
    {0x79, 512, 16384, 8192, 3, false},    {0xF1, 2048, 131072, 1024, 1, true},
    {0xDA, 2048, 131072, 2048, 1, true},   {0xDC, 2048, 131072, 4096, 1, true},
    {0xD3, 2048, 131072, 8192, 1, true},   {0xD5, 2048, 131072, 16384, 1, true},
};
const uint8_t kMakers[] = {0x98, 0x20, 0x2C, 0xAD, 0xEC};

// The identification taken when the module has identified no chip.
constexpr uint8_t DEFAULT_MAKER = 0xEC;
constexpr uint8_t DEFAULT_DEVICE = 0xF1;

const LinkChip* pFindChip(uint8_t maker, uint8_t device) {
    bool knownMaker = false;
    for (uint8_t m : kMakers) knownMaker = knownMaker || m == maker;
    if (!knownMaker) return nullptr;
    for (const LinkChip& chip : kChips)
        if (chip.uchDevice == device) return &chip;
    return nullptr;
}

void vSector24(uint8_t request[3], uint32_t sector) {
    request[0] = static_cast<uint8_t>(sector);
    request[1] = static_cast<uint8_t>(sector >> 8);
    request[2] = static_cast<uint8_t>(sector >> 16);
}

}  // namespace

// What each housekeeping request makes of the replies 'I', 'O' and 'K'; any
// other non-zero reply is a link error with the row's detail.
enum class Outcome : uint8_t {
    Reread,          // reread the block tables; their status is the result
    RereadThenFail,  // reread; a failed reread is the result, else a link error
    Fail,            // link error
    Full,            // 243
};

struct CJournalSide::RequestRow {
    uint8_t uchCommand;
    uint8_t uchDetail;
    bool bForgetsIndexBlock;
    Outcome eOnChanged;
    Outcome eOnResend;
    Outcome eOnFull;
};

CJournalSide::CJournalSide(CFlashModule& module, uint8_t& errorDetail, uint8_t* hashtab,
                           const JournalGeneration& generation)
    : clsModule(module), uchDetail(errorDetail), pHashtab(hashtab), gen(generation) {
    std::memset(fmthdr, ERASED_BYTE, sizeof fmthdr);
    std::memset(badblist, ERASED_BYTE, sizeof badblist);
    std::memset(rmaplist, ERASED_BYTE, sizeof rmaplist);
    vResetStreams();
}

// ---------------------------------------------------------------------------
// The one call into the module

uint8_t CJournalSide::ejflash_command(uint8_t number, const uint8_t* request, uint16_t length, uint32_t /*timelimit*/,
                                      uint8_t* reply) {
    clsModule.vLoadRequest(number, request, length);
    if (!clsModule.bRunCommand(number, reply)) return JOURNAL_INTERNAL_ERROR;
    if (!clsModule.bHostFailed()) return JOURNAL_DONE;
    uchDetail = DETAIL_HOST_IO;
    return JOURNAL_INTERNAL_ERROR;
}

uint8_t CJournalSide::ejflash_readdatafast(uint8_t* destination, uint16_t length) {
    clsModule.NAND_GetBytesLocal(destination, length);
    return JOURNAL_DONE;
}

uint8_t CJournalSide::uchSend(uint8_t command, const uint8_t* request, uint16_t length, uint8_t* reply) {
    *reply = 0;
    return ejflash_command(command, request, length, dwTimeLimit(command), reply);
}

uint8_t CJournalSide::uchSendSector(uint8_t command, uint32_t sector, uint8_t* reply) {
    uint8_t request[3];
    vSector24(request, sector);
    return uchSend(command, request, sizeof request, reply);
}

// ---------------------------------------------------------------------------
// Sector code

uint8_t CJournalSide::ejflash_eccwrite(uint8_t* sector) {
    ejecc_section2(sector, sector + SPARE_CODE_TOP);
    ejecc_section2(sector + HALF_SECTOR, sector + SPARE_CODE_BOTTOM);
    ejecc_tags(sector + SECTOR_DATA);
    return JOURNAL_DONE;
}

// Every one of the three codes is checked (and corrected where it can be).
uint8_t CJournalSide::ejflash_ecccheck(uint8_t* sector) {
    const uint8_t verdicts[] = {ejecc_tagscheck(sector + SECTOR_DATA),
                                ejecc_sectioncheck(sector, sector + SPARE_CODE_TOP),
                                ejecc_sectioncheck(sector + HALF_SECTOR, sector + SPARE_CODE_BOTTOM)};
    uint8_t status = EJ_OK;
    for (uint8_t v : verdicts) {
        if (v == EJ_UNCORRECTABLE) return EJ_UNCORRECTABLE;
        if (v == EJ_CORRECTED) status = EJ_CORRECTED;
    }
    return status;
}

// ---------------------------------------------------------------------------
// Start and identification

uint8_t CJournalSide::uchInitOutcome(uint8_t reply, uint8_t* state) {
    switch (reply) {
        case INIT_NO_FLASH: *state = LINK_NO_FLASH; return JOURNAL_FLASH_MISSING;
        case INIT_UNFORMATTED: *state = LINK_UNUSABLE; return JOURNAL_UNFORMATTED;
        case INIT_OTHER_VERSION: *state = LINK_UNUSABLE; return JOURNAL_VERSION_MISMATCH;
        case REPLY_FULL: *state = LINK_FULL; return EJ_MODULE_FULL;
        case MODULE_OK: *state = LINK_READY; return JOURNAL_DONE;
        default: *state = LINK_UNUSABLE; return JOURNAL_NOT_READY;
    }
}

uint8_t CJournalSide::ejflash_init(uint16_t startword) {
    eccon = true;
    largepage = false;
    linkstate = 0;
    ndxblock = 0;
    std::memset(timelimits, 0, sizeof timelimits);
    const uint8_t request = startword == START_WORD_FORCED ? 1 : 0;
    uint8_t reply = NO_REPLY;
    const uint8_t status = ejflash_command(CMD_INIT, &request, 1, dwTimeLimit(CMD_INIT), &reply);
    if (status != JOURNAL_DONE) return status;
    return uchInitOutcome(reply, &linkstate);
}

// The chip the module identified, as its two identification bytes.
bool CJournalSide::bModuleChip(uint8_t id[2]) const {
    const ChipRow* chip = clsModule.pChip();
    if (chip == nullptr || chip->uchMaker == CHIP_TABLE_END) return false;
    id[0] = chip->uchMaker;
    id[1] = chip->uchDevice;
    return true;
}

// The two bytes fetched after SetRdId are not an identification (the
// emulated chip reads them from the image); they are replaced by the chip
// the module identified, so that the geometry is the flash's own.
uint8_t CJournalSide::ejflash_readid(uint16_t* id, uint32_t* pagebytes, uint32_t* blockbytes, uint32_t* blocks,
                                     uint16_t* tableblocks) {
    *id = 0;
    *pagebytes = *blockbytes = *blocks = 0;
    *tableblocks = 0;
    uint8_t reply = 0;
    const uint8_t status = uchSend(CMD_SETRDID, nullptr, 0, &reply);
    if (status != JOURNAL_DONE) return uchEndRead(status);
    if (reply != 0) return JOURNAL_FLASH_MISSING;
    uint8_t bytes[2];
    ejflash_readdatafast(bytes, sizeof bytes);
    if (!bModuleChip(bytes)) {
        bytes[0] = DEFAULT_MAKER;
        bytes[1] = DEFAULT_DEVICE;
    }
    *id = static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
    const LinkChip* chip = pFindChip(bytes[0], bytes[1]);
    if (chip == nullptr) return uchEndRead(JOURNAL_FLASH_MISSING);
    *pagebytes = chip->dwPageBytes;
    *blockbytes = chip->dwBlockBytes;
    *blocks = chip->dwBlocks;
    *tableblocks = chip->wTableBlocks;
    largepage = chip->bLargePage;
    return uchEndRead(JOURNAL_DONE);
}

// A format the module refuses, whatever its reply, leaves the flash unformatted.
uint8_t CJournalSide::ejflash_format(uint8_t* header) {
    ejflash_eccwrite(header);
    uint8_t reply = 0;
    const uint8_t status = uchSend(CMD_FMT, header, SLOT_SIZE, &reply);
    if (status != JOURNAL_DONE) return status;
    return reply == 0 ? JOURNAL_DONE : JOURNAL_UNFORMATTED;
}

// ---------------------------------------------------------------------------
// Reads

// Closes a read bracket: SetRdEnd counts only when everything before succeeded.
uint8_t CJournalSide::uchEndRead(uint8_t status) {
    uint8_t reply = 0;
    const uint8_t end = uchSend(CMD_SETRDEND, nullptr, 0, &reply);
    return status != JOURNAL_DONE ? status : end;
}

uint8_t CJournalSide::uchFetchSector(uint8_t* buffer) {
    if (!largepage) return ejflash_readdatafast(buffer, SLOT_SIZE);
    ejflash_readdatafast(buffer, SECTOR_DATA);
    return ejflash_readdatafast(buffer + SECTOR_DATA, SECTOR_SPARE);
}

// The code verdict of a read, and the repair request for a corrected sector
// when the module did not start ready. The module repairs no block below the
// first index block (format header and block tables), so no request is sent
// for those: its refusal would turn a good read into a link error.
uint8_t CJournalSide::uchCheckedRead(uint8_t status, uint8_t verdict, uint32_t address) {
    if (status != JOURNAL_DONE) return status;
    if (verdict != EJ_CORRECTED || linkstate == LINK_READY) return verdict;
    if ((address >> blockshift) < wHeaderField(FORMAT_FIRSTNDX)) return verdict;
    const uint8_t repair = ejflash_repair(address);
    return repair != JOURNAL_DONE && gen.bRepairResultTaken ? repair : verdict;
}

uint8_t CJournalSide::ejflash_readsection(uint32_t address, uint8_t* buffer) {
    ++dwSectorReadCount;
    uint8_t reply = 0;
    uint8_t status = uchSendSector(CMD_SETRDSECT, ejblock_remapped(address) >> 9, &reply);
    if (status == JOURNAL_DONE && reply != 0) {
        uchDetail = DETAIL_SETRDSECT;
        status = JOURNAL_INTERNAL_ERROR;
    }
    if (status == JOURNAL_DONE) uchFetchSector(buffer);
    status = uchEndRead(status);
    if (status != JOURNAL_DONE || !eccon) return status;
    return uchCheckedRead(status, ejflash_ecccheck(buffer), address);
}

uint8_t CJournalSide::ejflash_readheader(uint32_t address, uint8_t* spare) {
    uint8_t reply = 0;
    uint8_t status = uchSendSector(CMD_SETRDHDR, ejblock_remapped(address) >> 9, &reply);
    if (status == JOURNAL_DONE && reply != 0) {
        uchDetail = DETAIL_SETRDHDR;
        status = JOURNAL_INTERNAL_ERROR;
    }
    if (status == JOURNAL_DONE) ejflash_readdatafast(spare, SECTOR_SPARE);
    status = uchEndRead(status);
    if (status != JOURNAL_DONE || !eccon) return status;
    return uchCheckedRead(status, ejecc_tagscheck(spare), address);
}

uint8_t CJournalSide::ejflash_readsection_large(uint32_t address, uint8_t* buffer, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t status = ejflash_readsection(address + SECTOR_DATA * i, buffer + SLOT_SIZE * i);
        if (status != JOURNAL_DONE) return status;
    }
    return JOURNAL_DONE;
}

// Batches of count sectors; a batch all erased (spares included) moves on to
// the next, until the end of the flash that the format header describes.
uint8_t CJournalSide::ejflash_readsection_skip(uint32_t address, uint8_t* buffer, uint32_t count, uint32_t* start) {
    const uint64_t end = static_cast<uint64_t>(dwHeaderField(FORMAT_BLOCKSIZE)) * dwHeaderField(FORMAT_BLOCKS);
    for (;;) {
        *start = address;
        const uint8_t status = ejflash_readsection_large(address, buffer, count);
        if (status != JOURNAL_DONE) return status;
        address += SECTOR_DATA * count;
        if (address >= end || count == 0) return JOURNAL_DONE;
        for (uint32_t i = 0; i < count * SLOT_SIZE; ++i)
            if (buffer[i] != ERASED_BYTE) return JOURNAL_DONE;
    }
}

uint8_t CJournalSide::ejflash_readtempsect(uint8_t stream, uint8_t sector, uint8_t* buffer) {
    const uint8_t request[3] = {stream, sector, 0};
    uint8_t reply = 0;
    uint8_t status = uchSend(CMD_SETRDTEMPSECT, request, 2, &reply);
    if (status != JOURNAL_DONE) return uchEndRead(status);
    if (reply != 0) {
        uchDetail = DETAIL_SETRDTEMPSECT;
        return uchEndRead(JOURNAL_INTERNAL_ERROR);
    }
    if (!largepage) {
        ejflash_readdatafast(buffer, SLOT_SIZE);
    } else {
        ejflash_readdatafast(buffer, SECTOR_DATA);
        status = uchSend(CMD_SETRDTEMPHDR, request, sizeof request, &reply);
        if (status == JOURNAL_DONE && reply != 0) {
            uchDetail = DETAIL_SETRDTEMPHDR;
            status = JOURNAL_INTERNAL_ERROR;
        }
        if (status == JOURNAL_DONE) ejflash_readdatafast(buffer + SECTOR_DATA, SECTOR_SPARE);
    }
    status = uchEndRead(status);
    if (status != JOURNAL_DONE || !eccon) return status;
    const uint8_t verdict = ejflash_ecccheck(buffer);
    return verdict == EJ_CORRECTED ? JOURNAL_DONE : verdict;
}

uint8_t CJournalSide::ejflash_readtempheader(uint8_t stream, uint8_t sector, uint8_t* spare) {
    const uint8_t request[2] = {stream, sector};
    uint8_t reply = 0;
    uint8_t status = uchSend(CMD_SETRDTEMPHDR, request, sizeof request, &reply);
    if (status == JOURNAL_DONE && reply != 0) {
        uchDetail = DETAIL_SETRDTEMPHDR;
        status = JOURNAL_INTERNAL_ERROR;
    }
    if (status == JOURNAL_DONE) ejflash_readdatafast(spare, SECTOR_SPARE);
    status = uchEndRead(status);
    if (status != JOURNAL_DONE || !eccon) return status;
    const uint8_t verdict = ejecc_tagscheck(spare);
    return verdict == EJ_CORRECTED ? JOURNAL_DONE : verdict;
}

// ---------------------------------------------------------------------------
// Writes

// One stream sector (WrTmpSect) or index section (WrNdx): sent again while
// the module asks for it, the block tables reread when the module changed them.
uint8_t CJournalSide::uchWriteSector(uint8_t command, uint8_t detail, uint8_t* sector) {
    const bool index = command == CMD_WRNDX;
    ejflash_eccwrite(sector);
    for (uint32_t attempt = 0; attempt < RESEND_LIMIT; ++attempt) {
        uint8_t reply = 0;
        const uint8_t status = uchSend(command, sector, SLOT_SIZE, &reply);
        uint8_t reread = JOURNAL_DONE;
        if (reply == REPLY_CHANGED || reply == REPLY_RESEND) {
            reread = ejblock_reread();
            if (index) {
                if (reread != JOURNAL_DONE) return reread;
                ndxblock = 0;
                const uint8_t announced = ejflash_checkindex(dwTag(sector));
                if (announced != JOURNAL_DONE) return announced;
            }
        }
        if (status != JOURNAL_DONE) return status;
        if (reread != JOURNAL_DONE) return reread;
        if (reply == REPLY_RESEND) continue;
        if (reply == REPLY_FULL) return EJ_MODULE_FULL;
        if (reply == REPLY_CHANGED || reply == 0) return JOURNAL_DONE;
        break;
    }
    uchDetail = detail;
    return JOURNAL_INTERNAL_ERROR;
}

uint8_t CJournalSide::ejflash_writedata(uint8_t* sector) { return uchWriteSector(CMD_WRTMPSECT, DETAIL_WRTMPSECT, sector); }

uint8_t CJournalSide::ejflash_writeindex(uint8_t* sector) { return uchWriteSector(CMD_WRNDX, DETAIL_WRNDX, sector); }

uint8_t CJournalSide::ejflash_checkindex(uint32_t address) {
    const uint16_t block = wBlockOf(address);
    if (block == ndxblock) return JOURNAL_DONE;
    ndxblock = block;
    uint8_t request[4];
    vWriteU16(request, block);
    vWriteU16(request + 2, wBlockOf(ejblock_remapped(address)));
    uint8_t reply = 0;
    const uint8_t status = uchSend(CMD_CHKNDX, request, sizeof request, &reply);
    if (status != JOURNAL_DONE) return status;
    if (reply == 0) return JOURNAL_DONE;
    uchDetail = DETAIL_CHKNDX;
    return JOURNAL_INTERNAL_ERROR;
}

// ---------------------------------------------------------------------------
// Housekeeping requests

uint8_t CJournalSide::uchRequest(const RequestRow& row, const uint8_t* request, uint16_t length) {
    uint8_t reply = 0;
    const uint8_t status = uchSend(row.uchCommand, request, length, &reply);
    if (status != JOURNAL_DONE) return status;
    if (reply == 0) return JOURNAL_DONE;
    Outcome outcome = Outcome::Fail;
    if (reply == REPLY_CHANGED) outcome = row.eOnChanged;
    if (reply == REPLY_RESEND) outcome = row.eOnResend;
    if (reply == REPLY_FULL) outcome = row.eOnFull;
    if (outcome == Outcome::Full) return EJ_MODULE_FULL;
    if (outcome == Outcome::Reread || outcome == Outcome::RereadThenFail) {
        const uint8_t reread = ejblock_reread();
        if (row.bForgetsIndexBlock) ndxblock = 0;
        if (outcome == Outcome::Reread || reread != JOURNAL_DONE) return reread;
    }
    uchDetail = row.uchDetail;
    return JOURNAL_INTERNAL_ERROR;
}

namespace {

const Outcome REREAD = Outcome::Reread;
const Outcome FAIL = Outcome::Fail;

}  // namespace

uint8_t CJournalSide::ejflash_eraseindex(uint16_t block) {
    static const RequestRow row = {CMD_CLRNDX, DETAIL_CLRNDX, true, REREAD, Outcome::RereadThenFail, FAIL};
    uint8_t request[2];
    vWriteU16(request, block);
    return uchRequest(row, request, sizeof request);
}

uint8_t CJournalSide::ejflash_repair(uint32_t address) {
    static const RequestRow row = {CMD_REPAIR, DETAIL_REPAIR, false, REREAD, REREAD, FAIL};
    uint8_t request[3];
    vSector24(request, ejblock_remapped(address) >> 9);
    return uchRequest(row, request, sizeof request);
}

uint8_t CJournalSide::ejflash_sugg_compress(uint8_t stream) {
    static const RequestRow row = {CMD_COMPRESS, DETAIL_COMPRESS, false, REREAD, FAIL, FAIL};
    return uchRequest(row, &stream, 1);
}

uint8_t CJournalSide::ejflash_sugg_flush(uint8_t stream) {
    static const RequestRow row = {CMD_FLUSH, DETAIL_FLUSH, false, REREAD, FAIL, Outcome::Full};
    return uchRequest(row, &stream, 1);
}

// The module answers twice the mask of the streams whose temp block moved.
uint8_t CJournalSide::ejflash_sugg_migrate(uint8_t* streams) {
    *streams = 0;
    uint8_t reply = 0;
    const uint8_t status = uchSend(CMD_MIGRATE, nullptr, 0, &reply);
    if (status != JOURNAL_DONE) return status;
    const uint8_t reread = ejblock_reread();
    if (reread != JOURNAL_DONE) return reread;
    if (reply == REPLY_FULL) return EJ_MODULE_FULL;
    if (reply % 2 != 0) {
        uchDetail = DETAIL_MIGRATE;
        return JOURNAL_INTERNAL_ERROR;
    }
    *streams = static_cast<uint8_t>(reply / 2);
    return JOURNAL_DONE;
}

// ---------------------------------------------------------------------------
// Module version and code memory

uint8_t CJournalSide::ejflash_version(char text[5]) {
    uint8_t first = 0, second = 0;
    const uint8_t one = 1, zero = 0;
    uint8_t status = uchSend(CMD_VERSION, &one, 1, &first);
    if (status == JOURNAL_DONE) status = uchSend(CMD_VERSION, &zero, 1, &second);
    if (status != JOURNAL_DONE) {
        std::memcpy(text, "N/A\0", 5);
        return status;
    }
    text[0] = static_cast<char>('0' + (first & 0x0F));
    text[1] = '.';
    text[2] = static_cast<char>('0' + (second >> 4));
    text[3] = static_cast<char>('0' + (second & 0x0F));
    text[4] = '\0';
    return JOURNAL_DONE;
}

uint8_t CJournalSide::ejflash_romstart(uint32_t* size) {
    *size = 0xFFFFFFFF;
    const uint8_t request = 0;
    uint8_t reply = 0;
    const uint8_t status = uchSend(CMD_DLCODE, &request, 1, &reply);
    if (status != JOURNAL_DONE) return status;
    if (reply > 17) {
        uchDetail = DETAIL_DLCODE_SIZE;
        return JOURNAL_INTERNAL_ERROR;
    }
    *size = 1u << reply;
    return JOURNAL_DONE;
}

uint8_t CJournalSide::ejflash_romread(uint8_t* byte) {
    const uint8_t request = 1;
    return uchSend(CMD_DLCODE, &request, 1, byte);
}

}  // namespace flashstore
