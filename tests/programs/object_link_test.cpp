// A point-of-sale program linked with the relocatable object drives the
// emulated printer through the raw-protocol functions.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "link/serial_l.h"
#include "printer_emulator.h"
#include "zavrofiscal.h"

// Scripts the emulator to answer command "0A0A" with extension "0000" by return code 0 and one
// data field, "ZA0042".
TEST(ObjectLink, StatusQueryThroughRawFunctions) {
    zavrotest::PrinterEmulator printer;
    zavrotest::ReplySpec reply;
    reply.returnCode = 0x0000;
    reply.data = {"ZA0042"};
    printer.script("0A0A", "0000", reply);

    char dir[] = "/tmp/zavro_objlink.XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string link = std::string(dir) + "/ttyS0";
    ASSERT_EQ(symlink(printer.devicePath().c_str(), link.c_str()), 0);
    // Only the serial format is set, to the temporary folder, so port 1 can only open through the
    // ttyS0 link to the emulator's device.
    vSerial_Set_Port_Formats((std::string(dir) + "/ttyS%d").c_str(), nullptr);

    ASSERT_EQ(OpenSerialPort(1, 115200), 0);
    PurgeMessage();
    // The command code and extension go in as the first two fields, matching the scripted pair.
    ASSERT_EQ(AddMessageFieldEx(const_cast<char*>("0A0A"), 4, 1, true), 0);
    ASSERT_EQ(AddMessageFieldEx(const_cast<char*>("0000"), 4, 1, false), 0);
    ASSERT_EQ(SendSerialMessage(), 0);
    char text[64];
    int length = 0;
    // Field 6 holds the reply's first data field.
    EXPECT_EQ(GetMessageField(text, &length, 6), 0);
    EXPECT_STREQ(text, "ZA0042");
    EXPECT_EQ(CloseSerialPort(), 0);

    unlink(link.c_str());
    rmdir(dir);
}
