// The port exports against the emulated printer: opening by device path, by
// number and by search, closing, the modem lines, per-call port handling,
// and the interface version.
#include <cstring>

#include "api_fixture.h"
#include "link/serial_l.h"

using namespace apitest;
using namespace zavrocmd;

namespace {

class PortExports : public ApiTest {};

zavrotest::ReplySpec silentReply() {
    zavrotest::ReplySpec scripted;
    scripted.fault = zavrotest::Fault::Silence;
    return scripted;
}

}  // namespace

TEST_F(PortExports, OpensByDevicePathAndCloses) {
    EXPECT_EQ(openByPath(), 0);
    EXPECT_EQ(_iSerial_Get_Comm_State(), COMM_OPEN);
    EXPECT_EQ(clsZavroInterface.iSerialPort, 0);
    // Opening by path sends nothing.
    EXPECT_TRUE(printer.frames().empty());
    EXPECT_EQ(ZAVRO_Serial_Fechar_Porta(), 0);
    EXPECT_EQ(_iSerial_Get_Comm_State(), COMM_CLOSED);
    EXPECT_EQ(statusRecord(), "00000000000000000000");
}

TEST_F(PortExports, ClosingWithoutAnOpenPortFails) {
    EXPECT_EQ(ZAVRO_Serial_Fechar_Porta(), 1);
    EXPECT_EQ(statusRecord(), "00000003000000000000");
}

TEST_F(PortExports, OpeningAMissingDeviceRecordsTheOpenFailure) {
    EXPECT_EQ(ZAVRO_Serial_Abrir_Porta_Full_Add(9600, const_cast<char*>((workDir() + "absent").c_str())), 1);
    EXPECT_EQ(statusRecord(), "0000000f000000000000");
    // A port that is open already is not opened twice.
    ASSERT_EQ(openByPath(), 0);
    EXPECT_EQ(openByPath(), 1);
    EXPECT_EQ(statusRecord(), "00000001000000000000");
}

TEST_F(PortExports, OpensANumberedPortAndReadsTheStatus) {
    pointNumberedPorts({2});
    ASSERT_EQ(openByPath(), 0);
    // The port open before is closed first.
    EXPECT_EQ(ZAVRO_Serial_Abrir_Porta(38400, 2), 0);
    EXPECT_EQ(_iSerial_Get_Comm_State(), COMM_OPEN);
    EXPECT_EQ(clsZavroInterface.iSerialPort, 1);
    EXPECT_EQ(framesOf(PRINTER_STATUS.pszCode, "0000"), 1u);
    EXPECT_EQ(ZAVRO_Serial_Fechar_Porta(), 0);
}

TEST_F(PortExports, RefusesPortsAndSpeedsTheLineDoesNotHave) {
    struct Case {
        int speed;
        short port;
        const char* status;
    };
    const Case cases[] = {{9600, 9, "00000004000000000000"}, {1234, 1, "00000005000000000000"}};
    pointNumberedPorts({1});
    for (const Case& c : cases) {
        EXPECT_EQ(ZAVRO_Serial_Abrir_Porta(c.speed, c.port), 1) << c.port;
        EXPECT_EQ(statusRecord(), c.status) << c.port;
    }
}

TEST_F(PortExports, ModemLinesAreUpOnAnOpenLineAndDownWithout) {
    EXPECT_EQ(ZAVRO_Serial_Obter_Estado_Com(), 8);
    ASSERT_EQ(openByPath(), 0);
    EXPECT_EQ(ZAVRO_Serial_Obter_Estado_Com(), 0);
}

// Both searches find the printer on the first pair that answers in their
// order. The printer is on ports 2 and 4 and keeps silent at the first probe.
TEST_F(PortExports, SearchOrdersFindTheFirstAnsweringPair) {
    struct Case {
        int (*search)(char*, char*);
        const char* speed;
        const char* port;
    };
    // Every speed over the ports: port 2 at 115200 is silent, port 4 at 115200 answers.
    // The first six ports at two speeds: port 2 at 115200 is silent, port 2 at 38400 answers.
    const Case cases[] = {{ZAVRO_Serial_Abrir_PortaAD, "115200", "4"}, {ZAVRO_Serial_Abrir_PortaADEX, "38400", "2"}};
    CLK_Set_Transport_Waits(1, 30);
    pointNumberedPorts({2, 4});
    for (const Case& c : cases) {
        printer.scriptSequence(PRINTER_STATUS.pszCode, "0000", {silentReply(), zavrotest::ReplySpec{}});
        char speed[8] = "x";
        char port[8] = "x";
        EXPECT_EQ(c.search(speed, port), 0);
        EXPECT_STREQ(speed, c.speed);
        EXPECT_STREQ(port, c.port);
        EXPECT_EQ(_iSerial_Get_Comm_State(), COMM_OPEN);
        ASSERT_EQ(ZAVRO_Serial_Fechar_Porta(), 0);
    }
}

TEST_F(PortExports, SearchWithNoPrinterLeavesBothOutputsEmpty) {
    pointNumberedPorts({});
    logAt(1);
    char speed[8] = "x";
    char port[8] = "x";
    EXPECT_EQ(ZAVRO_Serial_Abrir_PortaAD(speed, port), 1);
    EXPECT_STREQ(speed, "");
    EXPECT_STREQ(port, "");
    EXPECT_EQ(dayLogLines(), (std::vector<std::string>{"HLI ZAVRO_Serial_Abrir_PortaAD", "HLO { \"1\", \"\", \"\" }"}));
    EXPECT_EQ(ZAVRO_Serial_Abrir_PortaEx(), 1);
}

TEST_F(PortExports, SearchRefusesAMissingOutput) {
    pointNumberedPorts({1});
    char text[8];
    EXPECT_EQ(ZAVRO_Serial_Abrir_PortaADEX(nullptr, text), 1);
    EXPECT_EQ(statusRecord(), "09010000000000000000");
    EXPECT_EQ(ZAVRO_Serial_Abrir_PortaAD(text, nullptr), 1);
    EXPECT_EQ(statusRecord(), "09020000000000000000");
    EXPECT_EQ(_iSerial_Get_Comm_State(), COMM_CLOSED);
}

TEST_F(PortExports, SearchWithoutOutputsOpensThePrinterPort) {
    pointNumberedPorts({3});
    EXPECT_EQ(ZAVRO_Serial_Abrir_PortaEx(), 0);
    EXPECT_EQ(_iSerial_Get_Comm_State(), COMM_OPEN);
}

TEST_F(PortExports, PerCallHandlingOpensAndClosesAroundEveryCall) {
    pointNumberedPorts({2});
    ASSERT_EQ(ZAVRO_Serial_Abrir_Fechar_Porta_CMD(9600, 2), 0);
    EXPECT_TRUE(clsZavroInterface.bPerCallPort);
    EXPECT_EQ(_iSerial_Get_Comm_State(), COMM_CLOSED);
    printer.clearLog();

    char status[32];
    EXPECT_EQ(ZAVRO_Obter_Estado_Impressora(status), 0);
    EXPECT_STREQ(status, "00000000000000000000");
    EXPECT_EQ(_iSerial_Get_Comm_State(), COMM_CLOSED);
    // The operation's status query and the closing one.
    EXPECT_EQ(framesOf(PRINTER_STATUS.pszCode, "0000"), 2u);
}

TEST_F(PortExports, PerCallHandlingSavesThePairTheSearchFound) {
    pointNumberedPorts({5});
    ASSERT_EQ(ZAVRO_Serial_Abrir_Fechar_Porta_CMD(0, -1), 0);
    EXPECT_EQ(clsZavroInterface.sSavedPort, 5);
    EXPECT_EQ(clsZavroInterface.iSavedSpeed, 115200);
    EXPECT_EQ(_iSerial_Get_Comm_State(), COMM_CLOSED);
    char text[32];
    EXPECT_EQ(ZAVRO_Obter_Estado_Impressora(text), 0);
}

TEST_F(PortExports, PerCallHandlingIsSwitchedOffWhenThePrinterDoesNotAnswer) {
    pointNumberedPorts({});
    EXPECT_EQ(ZAVRO_Serial_Abrir_Fechar_Porta_CMD(9600, 4), 1);
    EXPECT_FALSE(clsZavroInterface.bPerCallPort);
}

TEST_F(PortExports, APortLeftOpenFailsThePreparationOfPerCallHandling) {
    pointNumberedPorts({2});
    ASSERT_EQ(ZAVRO_Serial_Abrir_Fechar_Porta_CMD(9600, 2), 0);
    ASSERT_EQ(ZAVRO_Serial_Abrir_Porta(9600, 2), 0);
    char status[32] = "x";
    EXPECT_EQ(ZAVRO_Obter_Estado_Impressora(status), 1);
    EXPECT_STREQ(status, "00000001000000000000") << "transport 1: the port is already open";
    EXPECT_EQ(statusRecord(), "00000001000000000000");
    ASSERT_EQ(ZAVRO_Serial_Fechar_Porta(), 0);
    EXPECT_EQ(ZAVRO_Obter_Estado_Impressora(status), 0);
}

// The first-call work that fails (no serial number) closes the port of
// per-call handling again, so that the next call can try once more.
TEST_F(PortExports, AFailedFirstCallLeavesThePerCallPortClosed) {
    pointNumberedPorts({2});
    ASSERT_EQ(ZAVRO_Serial_Abrir_Fechar_Porta_CMD(9600, 2), 0);
    printer.script(SERIALIZATION_TABLE.pszCode, "0000", reply({}, 0x0101));
    char status[32];
    EXPECT_EQ(ZAVRO_Obter_Estado_Impressora(status), 1);
    EXPECT_EQ(_iSerial_Get_Comm_State(), COMM_CLOSED);
    EXPECT_TRUE(clsZavroInterface.bFirstCall);

    printer.script(SERIALIZATION_TABLE.pszCode, "0000", serializationReply(SERIAL));
    EXPECT_EQ(ZAVRO_Obter_Estado_Impressora(status), 0);
    EXPECT_FALSE(clsZavroInterface.bFirstCall);
}

TEST_F(PortExports, ApiVersionWhateverThePort) {
    char version[16];
    EXPECT_EQ(GetApiVersion(version), 8);
    EXPECT_STREQ(version, "01.01.01");
    ASSERT_EQ(openByPath(), 0);
    std::memset(version, 'x', sizeof version);
    EXPECT_EQ(GetApiVersion(version), 8);
    EXPECT_STREQ(version, "01.01.01");
    EXPECT_EQ(GetApiVersion(nullptr), 0);
    EXPECT_TRUE(printer.frames().empty());
}
