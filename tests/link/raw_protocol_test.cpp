// The exported raw-protocol functions over the emulated printer.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "link/serial_l.h"
#include "transport_fixture.h"
#include "zavrofiscal.h"

using namespace zavrotest;

class RawProtocolTest : public TransportTest {
protected:
    void SetUp() override {
        TransportTest::SetUp();
        // Port device names are built from these formats in the test folder; port 3 reaches ttyS2
        // and port 0 usblp0 in the tests below, and ttyS2 is a link to the emulated printer.
        vSerial_Set_Port_Formats((workDir() + "ttyS%d").c_str(), (workDir() + "usblp%d").c_str());
        ASSERT_EQ(symlink(printer.devicePath().c_str(), (workDir() + "ttyS2").c_str()), 0);
    }
    // One command built the way a point-of-sale program builds it.
    int statusQuery() {
        // The message is emptied first so no field from an earlier call goes out; each field's
        // four hex digits become two bytes ("0A0A" goes out as 0A 0A), the command code first and
        // then the extension, and the result is SendSerialMessage's code.
        PurgeMessage();
        EXPECT_EQ(AddMessageFieldEx(const_cast<char*>("0A0A"), 4, 1, true), 0);
        EXPECT_EQ(AddMessageFieldEx(const_cast<char*>("0000"), 4, 1, false), 0);
        return SendSerialMessage();
    }
};

TEST_F(RawProtocolTest, PortNumbersAndLimitedCodes) {
    // Port 9 is refused with 4 and speed 9601 with 5; with no usblp0 link port 0 fails with 15,
    // and closing when nothing is open gives 3.
    EXPECT_EQ(OpenSerialPort(9, 9600), 4);
    EXPECT_EQ(OpenSerialPort(0, 9600), 15);  // no USB printer device here
    EXPECT_EQ(OpenSerialPort(3, 9601), 5);
    EXPECT_EQ(GetCommunicationState(), 0);
    EXPECT_EQ(CloseSerialPort(), 3);

    // Once usblp0 exists port 0 opens; a second open while a port is open gives 1, and
    // GetCommunicationState is 1 only while one is open.
    ASSERT_EQ(symlink(printer.devicePath().c_str(), (workDir() + "usblp0").c_str()), 0);
    EXPECT_EQ(OpenSerialPort(0, 9600), 0);
    EXPECT_EQ(OpenSerialPort(3, 9600), 1);
    EXPECT_EQ(CloseSerialPort(), 0);
    EXPECT_EQ(OpenSerialPort(3, 9600), 0);  // "/dev/ttyS%d" with 2
    EXPECT_EQ(GetCommunicationState(), 1);
}

TEST_F(RawProtocolTest, CommandRoundTrip) {
    ReplySpec reply;
    reply.printerStatus = 0x0040;
    reply.returnCode = 0x0002;  // travels escaped
    reply.data = {"ZA0001", "42"};
    printer.script("0A0A", "0000", reply);
    ASSERT_EQ(OpenSerialPort(3, 115200), 0);
    ASSERT_EQ(statusQuery(), 0);

    // The reply's two data fields are fields 6 and 7, so the count is 7; field 1 holds the printer
    // status and field 4 the return code.
    EXPECT_EQ(GetFieldCounter(), 7);
    unsigned short word = 0;
    int length = 0;
    // Kind 2 reads a two-byte word; kind 4 reads field 7's digits "42" as the number 42.
    EXPECT_EQ(GetMessageFieldEx(&word, &length, 1, 2), 0);
    EXPECT_EQ(word, 0x0040);
    EXPECT_EQ(GetMessageFieldEx(&word, &length, 4, 2), 0);
    EXPECT_EQ(word, 0x0002);
    int number = 0;
    EXPECT_EQ(GetMessageFieldEx(&number, &length, 7, 4), 0);
    EXPECT_EQ(number, 42);
    char text[64];
    EXPECT_EQ(GetMessageField(text, &length, 6), 0);
    EXPECT_STREQ(text, "ZA0001");
    // Field 8 is past the count, so the read gives 11.
    EXPECT_EQ(GetMessageField(text, &length, 8), 11);

    char frame[SERIAL_BUFFER_SIZE + 1];
    EXPECT_EQ(GetSentFrame(frame, &length), 0);
    // The sent frame matches byte for byte what the emulator received.
    EXPECT_EQ(std::string(frame, static_cast<size_t>(length)),
              std::string(reinterpret_cast<const char*>(lastFrame().raw.data()), lastFrame().raw.size()));
    EXPECT_EQ(GetReceivedFrame(frame, &length), 0);
    // The received frame starts with the STX byte.
    EXPECT_EQ(frame[0], 0x02);
    // A null destination or a null length is refused with 14.
    EXPECT_EQ(GetReceivedFrame(frame, nullptr), 14);
    EXPECT_EQ(GetSentFrame(nullptr, &length), 14);
}

TEST_F(RawProtocolTest, FailedSendsAndResend) {
    ASSERT_EQ(OpenSerialPort(3, 9600), 0);
    ReplySpec reply;
    reply.fault = Fault::BadChecksum;
    printer.script("0A0A", "0000", reply);
    // A reply with a bad checksum gives 27, seen only through GetLastCommError; the send itself
    // returns 15.
    EXPECT_EQ(statusQuery(), 15);
    EXPECT_EQ(GetLastCommError(), 27);

    reply.fault = Fault::Silence;
    printer.script("0A0A", "0000", reply);
    // Silence gives 6 both ways, being below 15.
    EXPECT_EQ(statusQuery(), 6);
    EXPECT_EQ(GetLastCommError(), 6);

    // ResendSerialMessage sends the message built by the last statusQuery again, this time to a
    // good reply; clearing the log first shows exactly one frame goes out.
    printer.script("0A0A", "0000", ReplySpec{});
    printer.clearLog();
    EXPECT_EQ(ResendSerialMessage(), 0);
    ASSERT_EQ(printer.frames().size(), 1u);
    EXPECT_EQ(printer.frames()[0].commandCode(), "0A0A");
    EXPECT_EQ(printer.frames()[0].extension(), "0000");
}

TEST_F(RawProtocolTest, RawFieldsAndRefusals) {
    ASSERT_EQ(OpenSerialPort(3, 9600), 0);
    PurgeMessage();
    // An odd count of hex digits gives 10 and kind 7 gives 13, and neither refused field enters
    // the message.
    EXPECT_EQ(AddMessageFieldEx(const_cast<char*>("0A0"), 3, 1, true), 10);
    EXPECT_EQ(AddMessageFieldEx(const_cast<char*>("0A"), 2, 7, true), 13);
    // AddMessageField adds its bytes as given, with no hex conversion.
    EXPECT_EQ(AddMessageField(const_cast<char*>("\x0A\x0A"), 2), 0);
    EXPECT_EQ(AddMessageField(const_cast<char*>("text"), 4), 0);
    EXPECT_EQ(SendSerialMessage(), 0);
    EXPECT_EQ(lastFrame().fields, (std::vector<std::string>{"\x0A\x0A", "text"}));
}

// The limited functions return codes above 14 as 15; GetLastCommError,
// GetSentFrame, GetReceivedFrame, GetFieldCounter and GetCommunicationState
// give theirs as they are. OpenSerialPort always asks for no parity, 8 data
// bits and 1 stop bit, so 17, 18 and 19 cannot arise through it.
TEST_F(RawProtocolTest, CodesAbove14ReachTheProgramAs15FromTheLimitedFunctions) {
    // Each call scripts the same command with a new fault for the next send.
    auto scriptFault = [this](Fault fault) {
        ReplySpec reply;
        reply.fault = fault;
        printer.script("0A0A", "0000", reply);
    };
    ReplySpec twentyFields;
    twentyFields.data = std::vector<std::string>(15, "1");  // fields 6 to 20
    char frame[SERIAL_BUFFER_SIZE + 1];
    int length = 0;
    char text[16];
    struct Step {
        const char* name;
        std::function<int()> call;
        int expected;
    };
    // The steps share the open port and the last message and run in order: the first open precedes
    // "already open", each GetLastCommError reads the send just before it, and the resend repeats
    // the NAKed message; the steps after the endless reply run only once the emulator stops
    // streaming.
    const std::vector<Step> steps = {
        {"OpenSerialPort, no such device (15)", [] { return OpenSerialPort(2, 9600); }, 15},
        {"OpenSerialPort, port 9 (4)", [] { return OpenSerialPort(9, 9600); }, 4},
        {"OpenSerialPort, speed 9601 (5)", [] { return OpenSerialPort(3, 9601); }, 5},
        {"CloseSerialPort, nothing open (3)", [] { return CloseSerialPort(); }, 3},
        {"SendSerialMessage, nothing open (3)", [] { return SendSerialMessage(); }, 3},
        {"OpenSerialPort", [] { return OpenSerialPort(3, 9600); }, 0},
        {"OpenSerialPort, already open (1)", [] { return OpenSerialPort(3, 9600); }, 1},
        {"GetCommunicationState", [] { return GetCommunicationState(); }, 1},
        {"send, bad checksum (27)", [&] { scriptFault(Fault::BadChecksum); return statusQuery(); }, 15},
        {"GetLastCommError", [] { return GetLastCommError(); }, 27},
        {"send, printer NAKs (24)", [&] { scriptFault(Fault::Nak); return statusQuery(); }, 15},
        {"GetLastCommError", [] { return GetLastCommError(); }, 24},
        {"ResendSerialMessage, printer NAKs (24)", [] { return ResendSerialMessage(); }, 15},
        {"GetLastCommError", [] { return GetLastCommError(); }, 24},
        {"send, timeout (6)", [&] { scriptFault(Fault::Silence); return statusQuery(); }, 6},
        {"GetLastCommError", [] { return GetLastCommError(); }, 6},
        {"send, endless reply (9)", [&] { scriptFault(Fault::EndlessFrame); return statusQuery(); }, 9},
        {"GetLastCommError", [] { return GetLastCommError(); }, 9},
        {"wait for the endless reply to stop", [&] { return printer.waitForStreamEnd(3000) ? 0 : -1; }, 0},
        {"AddMessageFieldEx, odd hex digits (10)", [] { return AddMessageFieldEx(const_cast<char*>("0A0"), 3, 1, true); }, 10},
        {"AddMessageFieldEx, kind 3 (13)", [] { return AddMessageFieldEx(const_cast<char*>("0A"), 2, 3, true); }, 13},
        {"send, twenty reply fields", [&] { printer.script("0A0A", "0000", twentyFields); return statusQuery(); }, 0},
        {"GetFieldCounter", [] { return GetFieldCounter(); }, 20},
        {"GetMessageField, field 21 (11)", [&] { return GetMessageField(text, &length, 21); }, 11},
        {"GetMessageFieldEx, kind 9 (13)", [&] { return GetMessageFieldEx(text, &length, 6, 9); }, 13},
        {"GetSentFrame, null length (14)", [&] { return GetSentFrame(frame, nullptr); }, 14},
        {"GetReceivedFrame, null destination (14)", [&] { return GetReceivedFrame(nullptr, &length); }, 14},
        {"CloseSerialPort", [] { return CloseSerialPort(); }, 0},
        {"GetCommunicationState", [] { return GetCommunicationState(); }, 0},
    };
    // Each step's name labels a failure, so the first wrong code shows which call gave it.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(step.call(), step.expected);
    }
}

// After a failed send no field of the previous reply can be read: the reads
// give 11 with length 0 and leave the destination alone, the field count is
// 0 and the received frame is empty, until a reply is accepted again.
TEST_F(RawProtocolTest, AFailedSendLeavesNoReplyToRead) {
    ASSERT_EQ(OpenSerialPort(3, 9600), 0);
    ReplySpec good;
    good.printerStatus = 0x0040;
    good.data = {"ZA0001", "42"};
    printer.script("0A0A", "0000", good);
    ASSERT_EQ(statusQuery(), 0);
    // A good reply is read first, so the reads below show what the failed send cleared.
    ASSERT_EQ(GetFieldCounter(), 7);

    ReplySpec silent;
    silent.fault = Fault::Silence;
    printer.script("0A0A", "0000", silent);
    ASSERT_EQ(statusQuery(), 6);

    // The count drops from 7 to 0.
    EXPECT_EQ(GetFieldCounter(), 0);
    struct Read {
        const char* name;
        std::function<int(unsigned char*, int*)> call;
    };
    const Read reads[] = {
        {"text field 6", [](unsigned char* d, int* n) { return GetMessageField(reinterpret_cast<char*>(d), n, 6); }},
        {"text field 0", [](unsigned char* d, int* n) { return GetMessageField(reinterpret_cast<char*>(d), n, 0); }},
        {"status word", [](unsigned char* d, int* n) { return GetMessageFieldEx(d, n, 1, 2); }},
        {"sequence byte", [](unsigned char* d, int* n) { return GetMessageFieldEx(d, n, 0, 0); }},
        {"number", [](unsigned char* d, int* n) { return GetMessageFieldEx(d, n, 7, 4); }},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(r.name);
        unsigned char dest[16];
        // The 0xEE fill shows the destination is left alone, and the length of -1 shows the read
        // sets it to 0.
        std::memset(dest, 0xEE, sizeof dest);
        int length = -1;
        EXPECT_EQ(r.call(dest, &length), 11);
        EXPECT_EQ(length, 0);
        EXPECT_EQ(dest[0], 0xEE);
    }
    char frame[SERIAL_BUFFER_SIZE + 1];
    int length = -1;
    // The received frame read still returns 0, but the frame is empty: length 0 and a zero first
    // byte.
    EXPECT_EQ(GetReceivedFrame(frame, &length), 0);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(frame[0], '\0');

    printer.script("0A0A", "0000", good);
    // A resend that gets a good reply makes the fields readable again.
    ASSERT_EQ(ResendSerialMessage(), 0);
    EXPECT_EQ(GetFieldCounter(), 7);
    char text[16];
    EXPECT_EQ(GetMessageField(text, &length, 6), 0);
    EXPECT_STREQ(text, "ZA0001");
}

// A length near INT_MAX after a first field: refused with 9 before any data
// byte is read (the caller's text is 3 bytes), and the message is unchanged.
TEST_F(RawProtocolTest, HugeLengthsAfterAFirstFieldAreRefused) {
    ASSERT_EQ(OpenSerialPort(3, 9600), 0);
    PurgeMessage();
    // A first field is already in the message, so each refusal is checked against a message that
    // is not empty.
    ASSERT_EQ(AddMessageFieldEx(const_cast<char*>("0A0A"), 4, 1, true), 0);
    char raw[] = "ab";
    char hex[] = "0A";
    struct Case {
        const char* name;
        std::function<int()> call;
    };
    const Case cases[] = {
        {"AddMessageField, INT_MAX", [&] { return AddMessageField(raw, INT_MAX); }},
        {"AddMessageField, INT_MAX - 2", [&] { return AddMessageField(raw, INT_MAX - 2); }},
        {"AddMessageFieldEx raw, INT_MAX - 3", [&] { return AddMessageFieldEx(raw, INT_MAX - 3, 2, true); }},
        {"AddMessageFieldEx hex, INT_MAX - 1", [&] { return AddMessageFieldEx(hex, INT_MAX - 1, 1, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All four give 9, raw or hex, kind 1 or kind 2.
        EXPECT_EQ(c.call(), 9);
    }
    // The message holds only the first field and this one: "0000" goes out as two zero bytes, and
    // none of the refused data is there.
    ASSERT_EQ(AddMessageFieldEx(const_cast<char*>("0000"), 4, 1, false), 0);
    ASSERT_EQ(SendSerialMessage(), 0);
    EXPECT_EQ(lastFrame().fields, (std::vector<std::string>{"\x0A\x0A", std::string(2, '\0')}));
}

// A text read writes the field and a zero byte; field 0, the sequence byte,
// is one byte with no zero byte after it.
TEST_F(RawProtocolTest, TextReadsAndTheirWidths) {
    ReplySpec reply;
    reply.data = {"ZA0001"};
    printer.script("0A0A", "0000", reply);
    ASSERT_EQ(OpenSerialPort(3, 9600), 0);
    ASSERT_EQ(statusQuery(), 0);
    struct Case {
        int index;
        std::string written;
    };
    // For field 6 the expected bytes include the terminating zero, seven in all, while the length
    // reported is 6; field 0 is the single sequence byte the emulator's frame carried.
    const Case cases[] = {
        {6, std::string("ZA0001", 7)},
        {0, std::string(1, static_cast<char>(lastFrame().sequence))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        char dest[16];
        // The '#' fill shows that the byte just past what should be written is left alone.
        std::memset(dest, '#', sizeof dest);
        int length = 0;
        EXPECT_EQ(GetMessageField(dest, &length, c.index), 0);
        EXPECT_EQ(std::string(dest, c.written.size()), c.written);
        EXPECT_EQ(dest[c.written.size()], '#') << "wrote past the field";
        EXPECT_EQ(length, c.index == 0 ? 1 : 6);
    }
}
