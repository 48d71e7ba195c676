// The exported raw-protocol functions over the emulated printer.
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "link/serial_l.h"
#include "transport_fixture.h"
#include "zavrofiscal.h"

using namespace zavrotest;

class RawProtocolTest : public TransportTest {
protected:
    void SetUp() override {
        TransportTest::SetUp();
        vSerial_Set_Port_Formats((workDir() + "ttyS%d").c_str(), (workDir() + "usblp%d").c_str());
        ASSERT_EQ(symlink(printer.devicePath().c_str(), (workDir() + "ttyS2").c_str()), 0);
    }
    // One command built the way a point-of-sale program builds it.
    int statusQuery() {
        PurgeMessage();
        EXPECT_EQ(AddMessageFieldEx(const_cast<char*>("0A0A"), 4, 1, true), 0);
        EXPECT_EQ(AddMessageFieldEx(const_cast<char*>("0000"), 4, 1, false), 0);
        return SendSerialMessage();
    }
};

TEST_F(RawProtocolTest, PortNumbersAndLimitedCodes) {
    EXPECT_EQ(OpenSerialPort(9, 9600), 4);
    EXPECT_EQ(OpenSerialPort(0, 9600), 15);  // no USB printer device here
    EXPECT_EQ(OpenSerialPort(3, 9601), 5);
    EXPECT_EQ(GetCommunicationState(), 0);
    EXPECT_EQ(CloseSerialPort(), 3);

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

    EXPECT_EQ(GetFieldCounter(), 7);
    unsigned short word = 0;
    int length = 0;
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
    EXPECT_EQ(GetMessageField(text, &length, 8), 11);

    char frame[SERIAL_BUFFER_SIZE + 1];
    EXPECT_EQ(GetSentFrame(frame, &length), 0);
    EXPECT_EQ(std::string(frame, static_cast<size_t>(length)),
              std::string(reinterpret_cast<const char*>(lastFrame().raw.data()), lastFrame().raw.size()));
    EXPECT_EQ(GetReceivedFrame(frame, &length), 0);
    EXPECT_EQ(frame[0], 0x02);
    EXPECT_EQ(GetReceivedFrame(frame, nullptr), 14);
    EXPECT_EQ(GetSentFrame(nullptr, &length), 14);
}

TEST_F(RawProtocolTest, FailedSendsAndResend) {
    ASSERT_EQ(OpenSerialPort(3, 9600), 0);
    ReplySpec reply;
    reply.fault = Fault::BadChecksum;
    printer.script("0A0A", "0000", reply);
    EXPECT_EQ(statusQuery(), 15);
    EXPECT_EQ(GetLastCommError(), 27);

    reply.fault = Fault::Silence;
    printer.script("0A0A", "0000", reply);
    EXPECT_EQ(statusQuery(), 6);
    EXPECT_EQ(GetLastCommError(), 6);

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
    EXPECT_EQ(AddMessageFieldEx(const_cast<char*>("0A0"), 3, 1, true), 10);
    EXPECT_EQ(AddMessageFieldEx(const_cast<char*>("0A"), 2, 7, true), 13);
    EXPECT_EQ(AddMessageField(const_cast<char*>("\x0A\x0A"), 2), 0);
    EXPECT_EQ(AddMessageField(const_cast<char*>("text"), 4), 0);
    EXPECT_EQ(SendSerialMessage(), 0);
    EXPECT_EQ(lastFrame().fields, (std::vector<std::string>{"\x0A\x0A", "text"}));
}
