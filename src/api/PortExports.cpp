// The port exports: they open, close or inspect the printer port themselves,
// so they run their steps between the log lines without the frame's
// preparation and closing query. And the interface version.
#include <cstdio>

#include "api/ExportFrame.h"
#include "link/Versions.h"

using namespace zavroapi;

namespace {

// Every open of the port exports: 8 data bits, no parity, 1 stop bit.
constexpr short DATA_BITS = 8;
constexpr short PARITY_NONE = 'n';
constexpr short STOP_BITS = 1;

// The exported interface's version as "%02d.%02d.%02d" and its terminator.
constexpr size_t API_VERSION_SIZE = ZAVRO_API_VERSION_WIDTH + 1;

// A search that leaves the port found open, then the firmware settings.
int iSearchExport(const char* name, char* speedOut, char* portOut,
                  int (CZavroInterface::*search)(unsigned char*, unsigned char*)) {
    vClearOutputs({speedOut, portOut});
    vLogName(name);
    int result = (clsZavroInterface.*search)(uchOf(speedOut), uchOf(portOut));
    if (result == 0) result = clsZavroInterface.dwReadFirmwareSettings();
    vLogLine("HLO { \"%d\", \"%s\", \"%s\" }", result, pszShown(speedOut), pszShown(portOut));
    return iEndCall(result);
}

}  // namespace

int ZAVRO_Serial_Abrir_Porta(int speed, short port) {
    vLogName(__func__);
    vLogLine("HLI {\"%d\",\"%d\"}", speed, port);
    return iSimpleExport(
        [&] {
            // The close only reaches the status record.
            clsZavroInterface.dwCloseSerialPort();
            int result = clsZavroInterface.dwOpenSerialPort(speed, port, DATA_BITS, PARITY_NONE, STOP_BITS);
            unsigned char status[STATUS_TEXT_SIZE];
            if (result == 0) result = clsZavroInterface.dwGetPrinterStatus(status);
            if (result == 0) result = clsZavroInterface.dwReadFirmwareSettings();
            return result;
        },
        Frame::None);
}

int ZAVRO_Serial_Abrir_Fechar_Porta_CMD(int speed, short port) {
    vLogName(__func__);
    vLogLine("HLI {\"%d\",\"%d\"}", speed, port);
    return iSimpleExport(
        [&] {
            clsZavroInterface.dwCloseSerialPort();
            return clsZavroInterface.dwOpenCloseSerialPortCMD(speed, port);
        },
        Frame::None);
}

int ZAVRO_Serial_Abrir_PortaAD(char* speedOut, char* portOut) {
    return iSearchExport(__func__, speedOut, portOut, &CZavroInterface::dwOpenSerialPort);
}

int ZAVRO_Serial_Abrir_PortaADEX(char* speedOut, char* portOut) {
    return iSearchExport(__func__, speedOut, portOut, &CZavroInterface::dwOpenSerialPortEX);
}

// The device text keeps at most 255 characters.
int ZAVRO_Serial_Abrir_Porta_Full_Add(int speed, char* device) {
    CCallerText path(device, DEVICE_TEXT_CHARS);
    vLogName(__func__);
    vLogLine("HLI {\"%d\",\"%.*s\"}", speed, ZAVRO_TEXT(path));
    return iSimpleExport(
        [&] { return clsZavroInterface.dwOpenSerialPortFullAdd(speed, path.psz(), DATA_BITS, PARITY_NONE, STOP_BITS); },
        Frame::None);
}

int ZAVRO_Serial_Abrir_PortaEx() { return iPortExport(__func__, &CZavroInterface::dwOpenSerialPort); }

int ZAVRO_Serial_Abrir_PortaEX() { return iPortExport(__func__, &CZavroInterface::dwOpenSerialPort); }

int ZAVRO_Serial_Fechar_Porta() { return iPortExport(__func__, &CZavroInterface::dwCloseSerialPort); }

// 0 or the transport code 8 (modem lines down, or no port open).
int ZAVRO_Serial_Obter_Estado_Com() { return iPortExport(__func__, &CZavroInterface::dwGetCommStatus); }

// Logs nothing and touches neither the port nor the status record; a null
// output gets nothing and the count written is 0.
int GetApiVersion(char* out) {
    if (out == nullptr) return 0;
    return std::snprintf(out, API_VERSION_SIZE, "%02d.%02d.%02d", API_VERSION.iMajor, API_VERSION.iMinor,
                         API_VERSION.iPatch);
}

// No alias: ZAVRO_Serial_Abrir_PortaADEX. CZAVRO_Serial_Abrir_PortaEX is the
// alias of ZAVRO_Serial_Abrir_PortaEx.
ZAVRO_ALIAS(CZAVRO_Serial_Abrir_Porta, ZAVRO_Serial_Abrir_Porta);
ZAVRO_ALIAS(CZAVRO_Serial_Abrir_Fechar_Porta_CMD, ZAVRO_Serial_Abrir_Fechar_Porta_CMD);
ZAVRO_ALIAS(CZAVRO_Serial_Abrir_PortaAD, ZAVRO_Serial_Abrir_PortaAD);
ZAVRO_ALIAS(CZAVRO_Serial_Abrir_Porta_Full_Add, ZAVRO_Serial_Abrir_Porta_Full_Add);
ZAVRO_ALIAS(CZAVRO_Serial_Abrir_PortaEx, ZAVRO_Serial_Abrir_PortaEx);
ZAVRO_ALIAS(CZAVRO_Serial_Abrir_PortaEX, ZAVRO_Serial_Abrir_PortaEx);
ZAVRO_ALIAS(CZAVRO_Serial_Fechar_Porta, ZAVRO_Serial_Fechar_Porta);
ZAVRO_ALIAS(CZAVRO_Serial_Obter_Estado_Com, ZAVRO_Serial_Obter_Estado_Com);
