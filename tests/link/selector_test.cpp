// The selector: dispatch by command type, the journal-dump work-around that
// follows every command while the owner's flag is set, and the wait for a
// send that runs elsewhere.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "command_fixture.h"
#include "link/serial_l.h"

using namespace commandtest;

namespace {

// The first frame sent after a command while the flag is set: command 090E with extension 0002 and
// one empty field.
const std::vector<std::string> DUMP_RESTART = {hexBytes("090E"), hexBytes("0002"), ""};
// The second frame after each command: 090E again, extension 0000, with the text "0".
const std::vector<std::string> DUMP_READ_FIRST = {hexBytes("090E"), hexBytes("0000"), "0"};

// The fixture hands the selector a pointer to journalDumpFlag in SetUp. Tests that set the flag
// afterwards still get the follow-up frames, so the selector reads the flag through the pointer at
// each command, not once at registration.
class FunctionSelectorTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        selector->vSetLMFFirmwareBug(&journalDumpFlag);
    }
    // It starts false, so tests that never touch it see one frame per command.
    bool journalDumpFlag = false;
};

// None of these types, -1 among them, is routed anywhere. The reply block keeps the fixture's fill
// bytes and no frame reaches the emulated printer.
TEST_F(FunctionSelectorTest, ATypeWithoutGroupReturnsOneAndSendsNothing) {
    for (int type : {0, 5, 8, 12, 14, -1}) {
        ReplyBuffer block = runInto<STREPLY_TEXT>(type, 1, Input(0, {"x"}), 1);
        EXPECT_TRUE(untouched(block, 0, block.size()));
    }
    EXPECT_TRUE(printer.frames().empty());
}

// Types 2 and 4 both send description 2 as command 0E02, with the input's text as the third field.
TEST_F(FunctionSelectorTest, TypesTwoAndFourRunTheSameNonFiscalCommands) {
    for (int type : {2, 4}) {
        printer.clearLog();
        Input input(0, {"line"});
        // A null reply block does not stop the command from being sent.
        ASSERT_EQ(run(type, 2, input.block(), nullptr), 0);
        EXPECT_EQ(sentFields(), (std::vector<std::vector<std::string>>{{hexBytes("0E02"), hexBytes("0000"), "line"}}));
    }
}

// A sale (0A02) is followed by DUMP_RESTART and then DUMP_READ_FIRST. The dump answer carries its
// own status words (0x0F0F, 0x0303), which lets the checks below show that the follow-ups do not
// write into the sale's reply block.
TEST_F(FunctionSelectorTest, WithTheFlagASaleIsFollowedByTwoJournalDumpCommands) {
    journalDumpFlag = true;
    zavrotest::ReplySpec sale = answer({"001"});
    // "*" is the extension given for both scripts here. The two dump frames go out with extensions
    // 0002 and 0000, and both get the dump answer.
    printer.script("0A02", "*", sale);
    zavrotest::ReplySpec dump = answer({"dump", "S", "000009"});
    dump.printerStatus = 0x0F0F;
    dump.returnCode = 0x0303;
    printer.script("090E", "*", dump);

    ReplyBuffer block = runInto<STREPLY_TEXT>(1, 2, Input(0, {"code", "item", "T01", "1000", "250", "0"}));

    EXPECT_EQ(sentFields(), (std::vector<std::vector<std::string>>{
                                {hexBytes("0A02"), hexBytes("0000"), "code", "item", "T01", "1000", "250", "0"},
                                DUMP_RESTART,
                                DUMP_READ_FIRST}));
    // The block still holds the sale's status words and its text field "001", not the dump reply's
    // values.
    const auto& reply = block.as<STREPLY_TEXT>();
    EXPECT_EQ(reply.stStatus.usPrinterStatus, PRINTER_STATUS);
    EXPECT_EQ(reply.stStatus.usReturnCode, RETURN_CODE);
    EXPECT_STREQ(reply.szText, "001");
}

// The follow-ups go out even when the command itself sent nothing. Type 5 has no group and returns
// 1; type 1 with description 23 returns 0 without a frame of its own.
TEST_F(FunctionSelectorTest, TheFollowUpsRunWhateverTheCommandGave) {
    journalDumpFlag = true;
    for (int type : {5, 1}) {
        printer.clearLog();
        Input input(0, {});
        const int description = type == 1 ? 23 : 1;  // no group; no such command
        EXPECT_EQ(run(type, description, input.block(), nullptr), type == 5 ? 1 : 0);
        EXPECT_EQ(sentFields(), (std::vector<std::vector<std::string>>{DUMP_RESTART, DUMP_READ_FIRST})) << type;
    }
}

// Type 6, description 34, is the journal dump itself (090E with extension 0001). Even with the
// flag set, nothing follows it.
TEST_F(FunctionSelectorTest, TheJournalDumpItselfHasNoFollowUp) {
    journalDumpFlag = true;
    runInto<STREPLY_DUMP_MFD>(6, 34, Input(2, {"000100"}));
    EXPECT_EQ(sentFields(),
              (std::vector<std::vector<std::string>>{{hexBytes("090E"), hexBytes("0001"), "000100"}}));
}

TEST_F(FunctionSelectorTest, WithoutTheFlagOneCommandIsOneFrame) {
    // A null pointer and a pointer to a false flag both give one frame per command.
    for (bool* flag : {static_cast<bool*>(nullptr), &journalDumpFlag}) {
        printer.clearLog();
        selector->vSetLMFFirmwareBug(flag);
        Input input(0, {});
        EXPECT_EQ(run(6, 11, input.block(), nullptr), 0);
        EXPECT_EQ(sentFields(), (std::vector<std::vector<std::string>>{{hexBytes("0001"), hexBytes("0000")}}));
    }
}

// After the two follow-ups, iStartProcess sends DUMP_READ_FIRST on its own. The selector therefore
// keeps the dump going from where the follow-ups left it, without another restart.
TEST_F(FunctionSelectorTest, AfterTheFollowUpsTheSelectorHoldsTheJournalDump) {
    journalDumpFlag = true;
    Input input(0, {});
    ASSERT_EQ(run(6, 11, input.block(), nullptr), 0);
    printer.clearLog();
    EXPECT_EQ(selector->iStartProcess(), 0);
    EXPECT_EQ(sentFields(), (std::vector<std::vector<std::string>>{DUMP_READ_FIRST}));
}

// With no reply block, command 0502 is still sent once and returns 0. Only reading its answer into
// the block is skipped.
TEST_F(FunctionSelectorTest, AMissingReplyBlockOnlySkipsTheReads) {
    printer.script("0502", "*", answer({"01012024", "120000"}));
    Input input(0, {});
    EXPECT_EQ(run(6, 5, input.block(), nullptr), 0);
    EXPECT_EQ(printer.frames().size(), 1u);
}

// The wait for a send on another thread sleeps between its looks and gives
// up at its limit.
class SendWaitTest : public CommandTest {};

// When no send is under way, the wait returns the last communication error at once, here the NAK
// code set just before.
TEST_F(SendWaitTest, EndsAtOnceWhenNothingIsBeingSent) {
    clsSerial_Host.vCSerial_Set_Last_Comm_Error(SERIAL_NAK_RECEIVED);
    EXPECT_EQ(iWait_While_Sending(1000), SERIAL_NAK_RECEIVED);
    // The error is reset so later tests do not start with it.
    clsSerial_Host.vCSerial_Set_Last_Comm_Error(SERIAL_SUCCESS);
}

// The state is held at COMM_SENDING for the whole wait, so it can only end at its 300 ms limit,
// with SERIAL_TIMEOUT.
TEST_F(SendWaitTest, SleepsAndGivesUpAtItsLimit) {
    clsSerial_Host.vCSerial_Set_Comm_State(COMM_SENDING);
    // std::clock counts the process's CPU time. A busy loop would use close to the full 300 ms,
    // while a sleeping wait uses little.
    const std::clock_t cpuBefore = std::clock();
    const auto before = std::chrono::steady_clock::now();
    const int code = iWait_While_Sending(300);
    const auto waited = std::chrono::steady_clock::now() - before;
    const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    // The state goes back to open before any check, so no later test begins with it left at
    // sending.
    clsSerial_Host.vCSerial_Set_Comm_State(COMM_OPEN);

    EXPECT_EQ(code, SERIAL_TIMEOUT);
    EXPECT_GE(waited, std::chrono::milliseconds(300));
    // The bound of 100 ms of CPU time over a wait of at least 300 ms tells sleeping apart from
    // spinning.
    EXPECT_LT(cpuMs, 100.0) << "the wait must sleep, not spin";
}

}  // namespace
