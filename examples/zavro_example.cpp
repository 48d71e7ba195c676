// A point-of-sale program's first steps with the library, run against the
// emulated printer on a pseudo-terminal: open the line, ask the printer for
// its status, and show every frame that went over the line.
#include <cstdio>

#include "printer_emulator.h"
#include "link/serial_l.h"
#include "zavrofiscal.h"

namespace {

void showFrame(const char* title, const char* bytes, int length) {
    std::printf("%-9s", title);
    for (int i = 0; i < length; ++i) std::printf(" %02X", static_cast<unsigned char>(bytes[i]));
    std::printf("\n");
}

int sendCommand(const char* code, const char* extension) {
    PurgeMessage();
    AddMessageFieldEx(const_cast<char*>(code), 4, 1, true);
    AddMessageFieldEx(const_cast<char*>(extension), 4, 1, false);
    const int result = SendSerialMessage();

    char frame[8200];
    int length = 0;
    GetSentFrame(frame, &length);
    showFrame("sent", frame, length);
    if (result != 0) {
        std::printf("send failed: transport code %d\n", GetLastCommError());
        return result;
    }
    GetReceivedFrame(frame, &length);
    showFrame("received", frame, length);

    unsigned short printerStatus = 0, fiscalStatus = 0, returnCode = 0;
    GetMessageFieldEx(&printerStatus, &length, 1, 2);
    GetMessageFieldEx(&fiscalStatus, &length, 2, 2);
    GetMessageFieldEx(&returnCode, &length, 4, 2);
    std::printf("printer status %04X, fiscal status %04X, return code %04X, %d fields\n", printerStatus,
                fiscalStatus, returnCode, GetFieldCounter());
    for (int field = 6; field <= GetFieldCounter(); ++field) {
        char text[8200];
        if (GetMessageField(text, &length, field) == 0) std::printf("field %d: \"%s\"\n", field, text);
    }
    return 0;
}

}  // namespace

int main() {
    zavrotest::PrinterEmulator printer;
    zavrotest::ReplySpec status;
    status.data = {"0001", "ZA0123456789"};
    status.statusFrames = 1;
    printer.script("0001", "0000", status);

    // Port 0 with the pseudo-terminal as device path: the library opens it
    // like a serial port. (The exported open by device path joins the API
    // with the port functions; until then the transport is opened directly.)
    std::printf("printer line: %s\n", printer.devicePath().c_str());
    STSERIAL_CONFIG line = {};
    line.sPort = 0;
    line.iBaudRate = 115200;
    line.sParity = 'n';
    line.sDataBits = 8;
    line.sStopBits = 1;
    std::snprintf(line.szDevice, sizeof line.szDevice, "%s", printer.devicePath().c_str());
    if (_iSerial_Open_Port(&line) != 0) {
        std::printf("cannot open %s\n", line.szDevice);
        return 1;
    }
    const int result = sendCommand("0001", "0000");
    CloseSerialPort();
    return result;
}
