// The exported raw-protocol functions: each wraps one transport function over
// the library's one transport object.
#include "zavrofiscal.h"

#include "link/serial_l.h"

namespace {

// Codes above 14 reach the program as 15 (the exact code stays readable
// through GetLastCommError).
int iLimited(int code) { return code > SERIAL_NULL_ARGUMENT ? SERIAL_OPEN_FAILED : code; }

const unsigned char* bytes(const char* data) { return reinterpret_cast<const unsigned char*>(data); }

}  // namespace

int OpenSerialPort(short port, int speed) {
    STSERIAL_CONFIG config = {};
    config.sPort = port;
    config.iBaudRate = speed;
    config.sParity = 'n';
    config.sDataBits = 8;
    config.sStopBits = 1;
    return iLimited(_iSerial_Open_Port(&config));
}

int CloseSerialPort() { return iLimited(_iSerial_Close_Port()); }

void PurgeMessage() { _vSerial_Purge_Message(); }

int AddMessageField(char* data, int length) { return iLimited(_iSerial_Add_Field(bytes(data), length)); }

int AddMessageFieldEx(char* data, int length, int kind, bool separator) {
    return iLimited(_iSerial_Add_FieldEx(bytes(data), length, static_cast<unsigned int>(kind), separator));
}

int SendSerialMessage() { return iLimited(_iSerial_Send_Message()); }

int ResendSerialMessage() { return iLimited(_iSerial_Resend_Message()); }

int GetFieldCounter() { return _iSerial_Get_Field_Counter(); }

int GetMessageField(char* destination, int* length, int index) {
    return iLimited(_iSerial_Get_Field(destination, length, index));
}

int GetMessageFieldEx(void* destination, int* length, int index, int kind) {
    return iLimited(_iSerial_Get_FieldEx(destination, length, index, kind));
}

int GetCommunicationState() { return _iSerial_Get_Comm_State(); }

int GetLastCommError() { return _iSerial_Get_Last_Comm_Error(); }

int GetSentFrame(char* destination, int* length) {
    return _iSerial_Get_Sent_Frame(reinterpret_cast<unsigned char*>(destination), length);
}

int GetReceivedFrame(char* destination, int* length) {
    return _iSerial_Get_Received_Frame(reinterpret_cast<unsigned char*>(destination), length);
}
