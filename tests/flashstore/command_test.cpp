// The module's numbered commands: the state byte, refusals, replies, the
// format of a blank flash and the index-block commands.
#include "flash_fixture.h"
#include "flashstore/SectorSpare.h"

using namespace flashtest;
using namespace flashstore;

namespace {

// Fixture that keeps the store in a unique_ptr, so a test can build it itself (before INIT, or on
// a blank image) or let started() do it, and can close and reopen its image.
class CommandTest : public FlashStoreTest {
protected:
    // Rewrites the image file with the formatted generation-3 content before storeIII opens it, so
    // every test starts from the same flash. INIT must reply 0 here, which leaves the state byte
    // at 0. The check is EXPECT rather than ASSERT, so a failed start still runs the test.
    CZavroBiosHIII& started(ImageMode mode = ImageMode::ReadOnly) {
        formattedImageIII().write(image);
        store = storeIII(mode);
        EXPECT_EQ(send(*store, CMD_INIT).reply, 0);
        return *store;
    }
    // Dereferences store, so it is only usable once started() or storeIII has set it.
    uint8_t state() const { return store->module().uchModuleState(); }
    std::unique_ptr<CZavroBiosHIII> store;
};

// One block number as a word request: CLRNDX takes one of these, CHKNDX takes two in a row.
std::string block16(uint16_t block) { return words({block}); }

}  // namespace

// Each unknown number answers with internal-error status and reply 0xFE, read here as "no reply".
// The state byte stays 0 and the read address from SETRDSECT 12 stays at 12 * SLOT, so nothing
// ran.
TEST_F(CommandTest, UnknownNumbersRunNothing) {
    started();
    send(*store, CMD_SETRDSECT, sector24(12));
    for (uint8_t number : {0, 18, 127, 125, 255}) {
        const Answer answer = send(*store, number);
        EXPECT_EQ(answer.status, JOURNAL_INTERNAL_ERROR) << int(number);
        EXPECT_EQ(answer.reply, 0xFE) << "no reply";
        EXPECT_EQ(state(), 0);
        EXPECT_EQ(store->module().dwAddress(), 12u * SLOT);
    }
}

// SETRDSECT sets the address to sector * SLOT. 0x0FFFFF is the highest sector taken; 4096 * 256 =
// 0x100000 is refused, the address is kept and the refusal code is left in the state byte.
TEST_F(CommandTest, ReadAddressesAndTheirRanges) {
    started();
    EXPECT_EQ(send(*store, CMD_SETRDSECT, sector24(0x0FFFFF)).reply, 0);
    EXPECT_EQ(store->module().dwAddress(), 0x0FFFFFu * SLOT);
    EXPECT_EQ(state(), 0);
    const Answer outside = send(*store, CMD_SETRDSECT, sector24(4096 * 256));
    EXPECT_EQ(outside.reply, REPLY_REFUSED);
    EXPECT_EQ(store->module().dwAddress(), 0x0FFFFFu * SLOT) << "unchanged";
    EXPECT_EQ(state(), REPLY_REFUSED);
    // SetRdHdr is taken only while the state byte is not 0 (here: after the refusal).
    EXPECT_EQ(send(*store, CMD_SETRDHDR, sector24(7)).reply, 0);
    // A header address lies 512 bytes into the slot, past the sector's data. The second call is
    // refused because the first one put the state byte back to 0.
    EXPECT_EQ(store->module().dwAddress(), 7u * SLOT + 512);
    EXPECT_EQ(send(*store, CMD_SETRDHDR, sector24(7)).reply, REPLY_REFUSED);
    // SETRDID takes an empty request and points at address 0.
    EXPECT_EQ(send(*store, CMD_SETRDID, "").reply, 0);
    EXPECT_EQ(store->module().dwAddress(), 0u);
    EXPECT_EQ(send(*store, CMD_SETRDTEMPHDR, bytesOf({3, 9})).reply, 0);
    // With request {3, 9} the address is slot 9's header inside block TEMP_TOP_III - 6. A first
    // byte of 4 is refused.
    EXPECT_EQ(store->module().dwAddress(), (TEMP_TOP_III - 6u) * BLOCK_BYTES + 9 * SLOT + 512);
    EXPECT_EQ(send(*store, CMD_SETRDTEMPHDR, bytesOf({4, 0})).reply, REPLY_REFUSED);
    EXPECT_EQ(send(*store, CMD_SETRDEND, "").reply, 0);
}

// VERSION and DLCODE answer status 0 and reply 0 for requests 0 and 1 without touching the state
// byte. The refusal set up first therefore stays visible.
TEST_F(CommandTest, VersionAndDlCodeStoreNoStatus) {
    started();
    send(*store, CMD_SETRDSECT, sector24(4096 * 256));
    ASSERT_EQ(state(), REPLY_REFUSED);
    for (uint8_t number : {CMD_VERSION, CMD_DLCODE}) {
        for (int request : {0, 1}) {
            const Answer answer = send(*store, number, bytesOf({request}));
            EXPECT_EQ(answer.status, 0);
            EXPECT_EQ(answer.reply, 0);
            EXPECT_EQ(state(), REPLY_REFUSED) << "left as it was";
        }
    }
}

// INIT does not clear a refusal held in the state byte: it is refused again each time. Only
// closing and reopening the image brings the module back to state 0.
TEST_F(CommandTest, InitRunsOnlyFromStateZeroAndAgainOnAReopenedImage) {
    started();
    EXPECT_EQ(send(*store, CMD_SETRDSECT, sector24(4096 * 256)).reply, REPLY_REFUSED);
    EXPECT_EQ(send(*store, CMD_INIT).reply, REPLY_REFUSED) << "the byte holds 67";
    EXPECT_EQ(send(*store, CMD_INIT).reply, REPLY_REFUSED);
    EXPECT_EQ(store->NAND_CloseMFDFile(), 0);
    store->NAND_SetMFDFile(image.c_str(), ImageMode::ReadOnly);
    EXPECT_EQ(send(*store, CMD_INIT).reply, 0) << "opening the image again starts from state 0";
}

// Before any INIT, every command in the list is refused, writing ones included.
TEST_F(CommandTest, CommandsThatNeedAStartedModuleAreRefusedBeforeInit) {
    formattedImageIII().write(image);
    store = storeIII(ImageMode::ReadOnly);
    const struct {
        uint8_t number;
        std::string request;
    } commands[] = {
        {CMD_SETRDSECT, sector24(1)},     {CMD_SETRDHDR, sector24(1)}, {CMD_SETRDTEMPSECT, bytesOf({0, 0})},
        {CMD_WRTMPSECT, tempSlot(40 * 256, 0, "x", 1, 0, 0)}, {CMD_REPAIR, sector24(40 * 256)},
        {CMD_CHKNDX, block16(5) + block16(5)}, {CMD_CLRNDX, block16(5)}, {CMD_COMPRESS, bytesOf({0})},
        {CMD_MIGRATE, ""}, {CMD_FLUSH, bytesOf({0})}, {CMD_FMT, formatHeaderSlot(100, 3, 27)},
    };
    for (const auto& c : commands) EXPECT_EQ(send(*store, c.number, c.request).reply, REPLY_REFUSED) << int(c.number);
    // The image still has its formatted length of 513 slots, so no refused command grew the file.
    EXPECT_EQ(zavrotest::readFile(image).size(), 513u * SLOT);
}

// Each command follows a successful SETRDSECT, which leaves state 0. Every one then replies 0 and
// leaves 0, except MIGRATE, whose reply and state byte are both 2.
TEST_F(CommandTest, MaintenanceCommandsRunAfterAnyOtherCommand) {
    started();
    const struct {
        uint8_t number;
        std::string request;
    } commands[] = {
        {CMD_COMPRESS, bytesOf({1})}, {CMD_MIGRATE, ""}, {CMD_FLUSH, bytesOf({1})},
        {CMD_CHKNDX, block16(5) + block16(5)}, {CMD_CLRNDX, block16(5)}, {CMD_REPAIR, sector24(5 * 256)},
    };
    for (const auto& c : commands) {
        send(*store, CMD_SETRDSECT, sector24(3));
        EXPECT_EQ(send(*store, c.number, c.request).reply, c.number == CMD_MIGRATE ? 2 : 0) << int(c.number);
        EXPECT_EQ(state(), c.number == CMD_MIGRATE ? 2 : 0);
    }
}

// WRTMPSECT refuses three requests: a slot whose descriptor carries COMMITTED, one with a single
// flipped bit that the code check could correct, and one with two flips. None of them raises
// primary entry 1's used count; only the intact slot does.
TEST_F(CommandTest, TempSectorsAreCheckedBeforeAnythingIsWritten) {
    started();
    std::string committed = slot(Sector{"c", 0xFF, 40 * 256 * 512, 0xFF, tempDescriptor(1, 0, 1) | COMMITTED});
    std::string corrected = tempSlot(40 * 256, 0, "abc", 1, 0, 0);
    corrected[1] ^= 0x04;
    std::string broken = tempSlot(40 * 256, 0, "abc", 1, 0, 0);
    broken[1] ^= 0x04;
    broken[2] ^= 0x10;
    for (const std::string& request : {committed, corrected, broken}) {
        EXPECT_EQ(send(*store, CMD_WRTMPSECT, request).reply, REPLY_REFUSED);
        EXPECT_EQ(store->module().primaryEntry(1).used, 0);
    }
    EXPECT_EQ(send(*store, CMD_WRTMPSECT, tempSlot(40 * 256, 0, "abc", 1, 0, 0)).reply, 0);
    EXPECT_EQ(store->module().primaryEntry(1).used, 1);
}

// On a blank image INIT asks for a format. FMT refuses a header the check would have to correct
// and answers a version mismatch for a "2.12" header. It accepts the exact header, stores it in
// slot 0 and maps primary block 0 to TEMP_TOP_III. Once formatted, the flash refuses a second FMT
// and slot 0 is left alone.
TEST_F(CommandTest, FormatOfABlankFlash) {
    store = storeIII();
    EXPECT_EQ(send(*store, CMD_INIT).reply, REPLY_FORMAT_NEEDED);
    const std::string header = formatHeaderSlot(FIRST192_III, FIRSTNDX, LASTNDX);
    std::string damaged = header;
    damaged[30] ^= 0x01;
    EXPECT_EQ(send(*store, CMD_FMT, damaged).reply, REPLY_REFUSED) << "a corrected request is refused";
    EXPECT_EQ(send(*store, CMD_FMT, formatHeaderSlot(FIRST192_III, FIRSTNDX, LASTNDX, "2.12")).reply,
              REPLY_VERSION_MISMATCH);
    EXPECT_EQ(send(*store, CMD_FMT, header).reply, 0);
    EXPECT_EQ(store->module().uchModuleState(), 0);
    EXPECT_EQ(fileBytes(image, 0, SLOT), header);
    EXPECT_EQ(store->module().wFirst192(), FIRST192_III);
    EXPECT_EQ(store->module().GetPrimaryBlock(0), TEMP_TOP_III) << "the temp layer started";
    EXPECT_EQ(send(*store, CMD_FMT, formatHeaderSlot(100, 3, 27)).reply, REPLY_REFUSED)
        << "a formatted flash is not formatted again";
    EXPECT_EQ(fileBytes(image, 0, SLOT), header);
    EXPECT_EQ(send(*store, CMD_SETRDSECT, sector24(0)).reply, 0);
    EXPECT_EQ(send(*store, CMD_INIT).reply, 0);
    EXPECT_EQ(fileSize(image), 513u * SLOT);
}

TEST_F(CommandTest, IndexBlocksAreWrittenAndErasedWhereTheyAreMapped) {
    started();
    const uint16_t ndx = 10;
    // Sector ndx * 256 + 4 is sector 4 of block 10, with 256 sectors to a block.
    const std::string section = dataSlot(ndx * 256 + 4, std::string(100, 'i'), 0);
    // WRNDX fails until CHKNDX has named the block twice. A pair naming two different blocks fails
    // as well.
    EXPECT_EQ(send(*store, CMD_WRNDX, section).reply, REPLY_WRNDX_FAILED) << "not announced";
    EXPECT_EQ(send(*store, CMD_CHKNDX, block16(ndx) + block16(11)).reply, REPLY_CHKNDX_FAILED);
    EXPECT_EQ(send(*store, CMD_CHKNDX, block16(ndx) + block16(ndx)).reply, 0);
    EXPECT_EQ(send(*store, CMD_WRNDX, section).reply, 0);
    const std::string written = readSlot(*store, ndx * 256 + 4);
    EXPECT_EQ(written.substr(0, 100), std::string(100, 'i'));
    // The header read back holds 0xC8000 with the 100-byte length OR'd into it.
    EXPECT_EQ(dwDescriptor(reinterpret_cast<const uint8_t*>(written.data())), 0xC8000u | 100);
    // CLRNDX of a block other than the announced one fails with its own reply. For the announced
    // block it erases the sector written above.
    EXPECT_EQ(send(*store, CMD_CLRNDX, block16(12)).reply, REPLY_CLRNDX_FAILED) << "another block";
    EXPECT_EQ(send(*store, CMD_CLRNDX, block16(ndx)).reply, 0);
    EXPECT_EQ(store->module().SECT_ReadHdr(ndx * 256 + 4), ERASED);
    // Blocks outside firstndx..lastndx are refused.
    EXPECT_EQ(send(*store, CMD_CHKNDX, block16(LASTNDX + 1) + block16(LASTNDX + 1)).reply, REPLY_REFUSED);
    EXPECT_EQ(send(*store, CMD_CLRNDX, block16(2)).reply, REPLY_REFUSED);
    EXPECT_EQ(send(*store, CMD_WRNDX, dataSlot(2 * 256, "x", 0)).reply, REPLY_REFUSED);
    EXPECT_EQ(send(*store, CMD_REPAIR, sector24(2 * 256)).reply, REPLY_REFUSED);
}

// Three sectors of block 20 are written after CHKNDX. REPAIR on sector 1 leaves all three byte for
// byte as they were, and sector 3 still erased. It also leaves the first and last sector of block
// TEMP_BOTTOM_III - 1 erased.
TEST_F(CommandTest, RepairRewritesABlockInPlace) {
    started();
    const uint16_t block = 20;
    send(*store, CMD_CHKNDX, block16(block) + block16(block));
    std::string expected;
    for (uint32_t k = 0; k < 3; ++k) {
        ASSERT_EQ(send(*store, CMD_WRNDX, dataSlot(block * 256 + k, std::string(50, static_cast<char>('r' + k)), 0)).reply, 0);
    }
    std::vector<std::string> before;
    for (uint32_t k = 0; k < 3; ++k) before.push_back(readSlot(*store, block * 256 + k));
    EXPECT_EQ(send(*store, CMD_REPAIR, sector24(block * 256 + 1)).reply, 0);
    for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(readSlot(*store, block * 256 + k), before[k]) << k;
    EXPECT_EQ(store->module().SECT_ReadHdr(block * 256 + 3), ERASED);
    EXPECT_EQ(store->module().SECT_ReadHdr(TEMP_BOTTOM_III * 256 - 256), ERASED) << "the repair copy was erased";
    EXPECT_EQ(store->module().SECT_ReadHdr((TEMP_BOTTOM_III - 1) * 256 + 255), ERASED);
}
