// The module's temp streams: every journal-side write arrives as a temp
// sector in the primary temp block of its stream; Flush moves the
// secondary's runs into the data area, Compress packs the primary's run into
// a fresh block, Migrate moves the temp area out of stream 192's way, and
// start-up rebuilds the streams and finishes what a power loss interrupted.
#include "flashstore/FlashModule.h"

#include "flashstore/SectorSpare.h"

namespace flashstore {

namespace {

// Which of a stream's two blocks is primary at start-up, from the sequence of
// A (row) and of B (column), values above 3 (free) taken as 4: 0 A, 1 B,
// 2 inconsistent. The block whose sequence is one more (modulo 4) is newer.
constexpr uint8_t primTbl[5][5] = {
    {2, 1, 2, 0, 0},
    {0, 2, 1, 2, 0},
    {2, 0, 2, 1, 0},
    {1, 2, 0, 2, 0},
    {1, 1, 1, 1, 0},
};
constexpr uint8_t FREE_SEQUENCE = 4;
constexpr uint32_t MIGRATE_ROUNDS = 64;

uint8_t tableSequence(uint8_t sequence) { return sequence > 3 ? FREE_SEQUENCE : sequence; }

}  // namespace

// ---------------------------------------------------------------------------
// The two blocks of a stream

TLST_Block_t& CFlashModule::primary(uint8_t s) {
    const TempStream& ts = aTempStreams[s];
    return aBlockList[(ts.flags & TEMP_PRIMARY_IS_B) ? ts.indexB : ts.indexA];
}

TLST_Block_t& CFlashModule::secondary(uint8_t s) {
    const TempStream& ts = aTempStreams[s];
    return aBlockList[(ts.flags & TEMP_PRIMARY_IS_B) ? ts.indexA : ts.indexB];
}

const TLST_Block_t& CFlashModule::primaryEntry(uint8_t s) const {
    return const_cast<CFlashModule*>(this)->primary(s);
}
const TLST_Block_t& CFlashModule::secondaryEntry(uint8_t s) const {
    return const_cast<CFlashModule*>(this)->secondary(s);
}

uint16_t CFlashModule::GetPrimaryBlock(uint8_t s) const { return primaryEntry(s).block; }
uint16_t CFlashModule::GetSecondaryBlock(uint8_t s) const { return secondaryEntry(s).block; }
void CFlashModule::SwitchPrimaryBlock(uint8_t s) { aTempStreams[s].flags ^= TEMP_PRIMARY_IS_B; }

uint8_t CFlashModule::uchSequence(uint8_t s) const {
    return static_cast<uint8_t>((aTempStreams[s].flags & TEMP_SEQUENCE) >> TEMP_SEQUENCE_SHIFT);
}

void CFlashModule::vSetSequence(uint8_t s, uint8_t sequence) {
    TempStream& ts = aTempStreams[s];
    ts.flags = static_cast<uint8_t>((ts.flags & ~TEMP_SEQUENCE) | ((sequence & 3) << TEMP_SEQUENCE_SHIFT));
}

// ---------------------------------------------------------------------------
// Writing and reading back

// Writes the buffer as the next temp sector of its stream. The last sector of
// a write that completed a target sector opens a new primary (sequence one
// higher) and leaves the old one as secondary for the Flush.
uint8_t CFlashModule::TEMP_WriteSect() {
    uint8_t* b = buffer();
    const uint8_t s = uchStreamCode(b);
    TempStream& ts = aTempStreams[s];
    if (dwTagOffset(b) + dwBytesUsed(b) > SECTOR_DATA - 1) ts.flags |= TEMP_SECTOR_COMPLETED;
    if (dwSectorsToCome(b) == 0 && (ts.flags & TEMP_SECTOR_COMPLETED) && !(ts.flags & TEMP_SECONDARY_PENDING)) {
        SwitchPrimaryBlock(s);
        primary(s).used = 0;
        vSetSequence(s, static_cast<uint8_t>(uchSequence(s) + 1));
        ts.flags |= TEMP_SECONDARY_PENDING;
    }
    b[SPARE_SEQUENCE] = uchSequence(s);
    TLST_Block_t& p = primary(s);
    if (p.used >= dwSectorsPerBlock()) return FAILED;
    const uint8_t written = SECT_WriteFull(p.block * dwSectorsPerBlock() + p.used);
    if (written == MODULE_OK) {
        ++p.used;
        return MODULE_OK;
    }
    if (written != WRITE_FAILED) return written;
    // The block failed: its run goes into a fresh block and it is retired;
    // the journal side sends the sector again.
    const uint16_t failed = p.block;
    const uint8_t packed = CompressPrimaryBlock(s);
    if (packed != MODULE_OK && packed != ERASED && packed != WRITE_FAILED) return packed;
    const uint8_t replaced = ReplaceBlock(failed);
    return replaced == MODULE_OK ? WRITE_FAILED : replaced;
}

uint8_t CFlashModule::TEMP_SetReadHdr(uint8_t s, uint8_t sector) {
    return NAND_CfgRdHdr(GetPrimaryBlock(s) * dwSectorsPerBlock() + sector);
}

uint8_t CFlashModule::TEMP_SetReadSect(uint8_t s, uint8_t sector) {
    PWR_Check4Failure();
    return NAND_CfgRdFull(GetPrimaryBlock(s) * dwSectorsPerBlock() + sector);
}

// ---------------------------------------------------------------------------
// Compress

// Packs the primary's run into the secondary, which becomes the primary. A
// secondary that still holds data for the data area is flushed first: the
// pack never writes over it.
uint8_t CFlashModule::TEMP_Compress(uint8_t s) {
    bool failedWrite = false;
    if (secondary(s).used > 0) {
        const uint8_t flushed = TEMP_Flush(s);
        if (flushed != MODULE_OK && flushed != WRITE_FAILED) return flushed;
        failedWrite = flushed == WRITE_FAILED;
    }
    vSetSequence(s, static_cast<uint8_t>(uchSequence(s) + 1));
    const uint8_t packed = CompressPrimaryBlock(s);
    if (packed == ERASED) return failedWrite ? WRITE_FAILED : MODULE_OK;
    if (packed != MODULE_OK && packed != WRITE_FAILED) return packed;
    const uint8_t erased = EraseSecondaryBlock(s);
    if (erased != MODULE_OK && erased != WRITE_FAILED) return erased;
    return failedWrite || packed == WRITE_FAILED || erased == WRITE_FAILED ? WRITE_FAILED : MODULE_OK;
}

// Merges the primary's first run into one sector in the secondary's first
// place and makes that block the primary. A failed write retires the block,
// merges again and writes into the new one. A secondary that still holds
// sectors for the data area is not written over (68).
uint8_t CFlashModule::CompressPrimaryBlock(uint8_t s) {
    bool failedWrite = false;
    for (uint32_t round = 0; round < MIGRATE_ROUNDS; ++round) {
        const uint8_t merged = UTIL_LoadTempFragment(primary(s).block, primary(s).used);
        if (merged != MODULE_OK) return merged;
        if (secondary(s).used > 0) return NO_FREE_BLOCK;  // never written over data not yet flushed
        buffer()[SPARE_SEQUENCE] = uchSequence(s);
        const uint8_t written = SECT_WriteFull(secondary(s).block * dwSectorsPerBlock());
        if (written == MODULE_OK) {
            secondary(s).used = 1;
            SwitchPrimaryBlock(s);
            return failedWrite ? WRITE_FAILED : MODULE_OK;
        }
        if (written != WRITE_FAILED) return FAILED;
        const uint8_t replaced = ReplaceBlock(secondary(s).block);
        if (replaced != MODULE_OK) return replaced;
        failedWrite = true;
    }
    return FAILED;
}

// ---------------------------------------------------------------------------
// Flush

// Writes the secondary's runs into the data area and erases it. When a run's
// target lies in the temp area (68) nothing is erased: the secondary keeps
// its data and the next Flush resumes at that run.
uint8_t CFlashModule::TEMP_Flush(uint8_t s) {
    const uint8_t flushed = FlushSecondaryBlock(s);
    if (flushed == NO_FREE_BLOCK) return NO_FREE_BLOCK;
    if (flushed != MODULE_OK && flushed != ERASED && flushed != WRITE_FAILED) return flushed;
    const uint8_t erased = EraseSecondaryBlock(s);
    if (erased != MODULE_OK && erased != WRITE_FAILED) return erased;
    aTempStreams[s].flags &= static_cast<uint8_t>(~(TEMP_SECTOR_COMPLETED | TEMP_SECONDARY_PENDING));
    awFlushResume[s] = 0;
    return flushed == WRITE_FAILED || erased == WRITE_FAILED ? WRITE_FAILED : MODULE_OK;
}

// Writes each run of the secondary into its target sector. A run that start-up
// finds flushed before is passed over; 70 when the block held nothing.
uint8_t CFlashModule::FlushSecondaryBlock(uint8_t s) {
    uint16_t position = awFlushResume[s];
    uint8_t result = MODULE_OK;
    while (position < dwSectorsPerBlock()) {
        const uint16_t runStart = position;
        uint32_t target = 0;
        const uint8_t loaded = UTIL_LoadDataFragment(secondary(s).block, &position, &target);
        if (loaded == ERASED) {
            if (position > runStart) continue;  // flushed before
            return position == 0 && result == MODULE_OK ? ERASED : result;
        }
        if (loaded != MODULE_OK) return loaded;
        if (TLST_GetBlockPtr(static_cast<uint16_t>(target / dwSectorsPerBlock())) != nullptr) {
            awFlushResume[s] = runStart;
            return NO_FREE_BLOCK;
        }
        const uint8_t written = UTIL_WriteDataSect(target);
        if (written == WRITE_FAILED) {
            result = WRITE_FAILED;
            position = runStart;
        } else if (written != MODULE_OK) {
            return FAILED;
        }
    }
    return result;
}

// Empties the secondary; one whose erase fails is retired and replaced by a new block.
uint8_t CFlashModule::EraseSecondaryBlock(uint8_t s) {
    TLST_Block_t& entry = secondary(s);
    entry.used = 0;
    const uint8_t erased = UTIL_EraseTempBlock(entry.block);
    if (erased != WRITE_FAILED) return erased;
    uint16_t fresh = 0;
    const uint8_t found = TLST_GetNewBlock(&fresh);
    if (found == ERASED) {
        entry.block = fresh;
        return WRITE_FAILED;
    }
    return found == NO_FREE_BLOCK ? NO_FREE_BLOCK : FAILED;
}

// Retires a temp block and gives its entry a new, erased block.
uint8_t CFlashModule::ReplaceBlock(uint16_t block) {
    const uint8_t retired = BADB_Add(block);
    if (retired != MODULE_OK) return retired;
    uint16_t fresh = 0;
    const uint8_t found = TLST_GetNewBlock(&fresh);
    if (found == MODULE_OK) return FAILED;
    if (found != ERASED) return found;
    TLST_Block_t* entry = TLST_GetBlockPtr(block);
    if (entry == nullptr) return FAILED;
    entry->block = fresh;
    entry->used = 0;
    return MODULE_OK;
}

// ---------------------------------------------------------------------------
// Migrate

// Moves the highest temp block to a new block below the lowest; mask out has
// bit (stream code) set for each stream whose primary moved. An erase of the
// old block that fails retires it and moves the next highest as well.
uint8_t CFlashModule::TEMP_Migrate(uint8_t* mask) {
    *mask = 0;
    for (uint32_t round = 0; round < MIGRATE_ROUNDS; ++round) {
        TLST_Block_t* entry = TLST_GetStartPtr();
        const uint16_t old = entry->block;
        if (entry->stream < STREAM_CODES && &primary(entry->stream) == entry)
            *mask = static_cast<uint8_t>(*mask | 1u << entry->stream);
        const uint8_t moved = DuplicateBlock(entry);
        if (moved != MODULE_OK && moved != ERASED) return moved;
        const uint8_t erased = UTIL_EraseTempBlock(old);
        if (erased == MODULE_OK) return MODULE_OK;
        if (erased != WRITE_FAILED) return FAILED;
    }
    return FAILED;
}

// Moves one temp block: its first run, merged into one sector, goes into the
// first sector of a new block below the temp area. The entry takes the new
// block only once it holds the run (or at once for an empty block), so a
// failure leaves the entry on its data.
uint8_t CFlashModule::DuplicateBlock(TLST_Block_t* entry) {
    for (uint32_t round = 0; round < MIGRATE_ROUNDS; ++round) {
        uint16_t fresh = 0;
        const uint8_t found = TLST_GetNewBlock(&fresh);
        if (found == NO_FREE_BLOCK) return NO_FREE_BLOCK;
        if (found != ERASED) return FAILED;
        const uint8_t merged = UTIL_LoadTempFragment(entry->block, entry->used);
        if (merged == ERASED) {
            entry->block = fresh;
            return ERASED;
        }
        if (merged != MODULE_OK) return merged;
        const uint8_t written = SECT_WriteFull(fresh * dwSectorsPerBlock());
        if (written == MODULE_OK) {
            entry->block = fresh;
            entry->used = 1;
            return MODULE_OK;
        }
        if (written != WRITE_FAILED || BADB_Add(fresh) != MODULE_OK) return FAILED;
    }
    return FAILED;
}

// ---------------------------------------------------------------------------
// Start-up

uint8_t CFlashModule::TEMP_Initialize() {
    bTempReady = false;
    const uint8_t listed = TLST_Initialize();
    if (listed != MODULE_OK) return listed == NO_FREE_BLOCK ? NO_FREE_BLOCK : FAILED;
    if (AssignDataBlocks() != MODULE_OK || AssignEmptyBlocks() != MODULE_OK || AssignPrimaryBlocks() != MODULE_OK)
        return FAILED;
    bTempReady = true;
    return Recover();
}

// Each written list entry becomes the A (or else the B) block of its stream.
uint8_t CFlashModule::AssignDataBlocks() {
    for (uint8_t s = 0; s < STREAM_CODES; ++s) {
        aTempStreams[s] = TempStream{NO_ENTRY, NO_ENTRY, 0};
        awFlushResume[s] = 0;
    }
    for (uint8_t i = 0; i < TEMP_BLOCKS; ++i) {
        const uint8_t s = aBlockList[i].stream;
        if (s == FREE_STREAM) continue;
        TempStream& ts = aTempStreams[s];
        if (ts.indexA == NO_ENTRY)
            ts.indexA = i;
        else if (ts.indexB == NO_ENTRY)
            ts.indexB = i;
        else
            return FAILED;
    }
    return MODULE_OK;
}

// A stream without its A or B block takes the first free entry.
uint8_t CFlashModule::AssignEmptyBlocks() {
    for (uint8_t s = 0; s < STREAM_CODES; ++s) {
        for (uint8_t* index : {&aTempStreams[s].indexA, &aTempStreams[s].indexB}) {
            if (*index != NO_ENTRY) continue;
            if (TLST_GetEmptyBlock(index) != MODULE_OK) return FAILED;
            aBlockList[*index].stream = s;
        }
    }
    return MODULE_OK;
}

uint8_t CFlashModule::AssignPrimaryBlocks() {
    for (uint8_t s = 0; s < STREAM_CODES; ++s) {
        TempStream& ts = aTempStreams[s];
        const uint8_t a = tableSequence(aBlockList[ts.indexA].sequence);
        const uint8_t b = tableSequence(aBlockList[ts.indexB].sequence);
        const uint8_t choice = primTbl[a][b];
        if (choice == 2) return FAILED;
        if (choice == 1) ts.flags |= TEMP_PRIMARY_IS_B;
        const uint8_t sequence = choice == 0 ? a : b;
        vSetSequence(s, sequence == FREE_SEQUENCE ? 0 : sequence);
    }
    return MODULE_OK;
}

// Finishes what a power loss interrupted: a repair or a migrate copy left
// below the temp area, and each stream's pending Compress or Flush.
uint8_t CFlashModule::Recover() {
    uint16_t below = 0;
    const uint8_t found = TLST_GetNewBlock(&below);
    if (found == MODULE_OK) {
        const uint8_t leftover = uchRecoverLeftover(below);
        if (leftover != MODULE_OK) return leftover;
    } else if (found != ERASED && found != NO_FREE_BLOCK) {
        return FAILED;
    }
    bool migrate = false;
    for (uint8_t s = 0; s < STREAM_CODES; ++s) {
        const uint8_t status = uchRecoverStream(s, &migrate);
        if (status != MODULE_OK && status != WRITE_FAILED) return status;
    }
    if (!migrate) return MODULE_OK;
    uint8_t mask = 0;
    const uint8_t migrated = TEMP_Migrate(&mask);
    return migrated == FAILED || migrated == NO_FREE_BLOCK ? migrated : MODULE_OK;
}

// The block below the temp area is written: a repair copy (not-under-repair
// bit 0) is finished or undone; otherwise it is a temp block that an
// interrupted Migrate copied, which replaces the highest entry's block.
uint8_t CFlashModule::uchRecoverLeftover(uint16_t block) {
    if (!bDescriptorHas(buffer(), DESC_NOT_IN_REPAIR)) return FIX_Recover(block);
    TLST_Block_t* highest = TLST_GetStartPtr();
    const uint8_t erased = UTIL_EraseTempBlock(highest->block);
    highest->block = block;
    uint16_t completed = 0, used = 0;
    if (BLK_FindSectInfo(block, &completed, &used) != MODULE_OK) return FAILED;
    highest->used = completed;
    if (erased == WRITE_FAILED) {
        uint8_t mask = 0;
        const uint8_t migrated = TEMP_Migrate(&mask);
        return migrated == FAILED || migrated == NO_FREE_BLOCK ? migrated : MODULE_OK;
    }
    return erased;
}

// A primary of several sectors with an empty secondary is compressed; a
// secondary with sectors is flushed, or erased when it is the copy of an
// interrupted Compress (same address as the primary).
uint8_t CFlashModule::uchRecoverStream(uint8_t s, bool* migrate) {
    const TLST_Block_t& p = primary(s);
    const TLST_Block_t& q = secondary(s);
    if (p.used == 0) return MODULE_OK;
    if (q.used == 0) return p.used > 1 ? TEMP_Compress(s) : MODULE_OK;
    if (p.address == q.address) return EraseSecondaryBlock(s);
    const uint32_t secondaryAddress = q.address;
    const uint8_t flushed = TEMP_Flush(s);
    if (s == STREAM_192 && secondaryAddress % dwSectorsPerBlock() == dwSectorsPerBlock() - 1) *migrate = true;
    return flushed;
}

}  // namespace flashstore
