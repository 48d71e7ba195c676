// The transport: the library's only road to the printer. One global CSerial
// owns the line (a serial port, the USB printer device or a device path),
// builds one message at a time from fields, frames and writes it, reads and
// checks the printer's reply (acknowledge, status frames, NAK rounds) and hands
// the reply's fields to its callers. Every function returns a transport code.
#pragma once

#include <cstdint>

#include "link/LogUtils.h"
#include "link/ReplyFields.h"

// Transport codes.
enum : int {
    SERIAL_SUCCESS = 0,
    SERIAL_ALREADY_OPEN = 1,
    SERIAL_NOT_OPEN = 3,
    SERIAL_INVALID_PORT = 4,
    SERIAL_INVALID_SPEED = 5,
    SERIAL_TIMEOUT = 6,
    SERIAL_WRITE_FAILED = 7,
    SERIAL_LINES_DOWN = 8,
    SERIAL_OVERFLOW = 9,
    SERIAL_BAD_HEX = 10,
    SERIAL_BAD_FIELD_INDEX = 11,
    SERIAL_FIELD_ABSENT = 12,
    SERIAL_BAD_FIELD_KIND = 13,
    SERIAL_NULL_ARGUMENT = 14,
    SERIAL_OPEN_FAILED = 15,
    SERIAL_BAD_PARITY = 17,
    SERIAL_BAD_DATA_BITS = 18,
    SERIAL_BAD_STOP_BITS = 19,
    SERIAL_NAK_RECEIVED = 24,
    SERIAL_CHECKSUM_ERROR = 27,
};

// Communication states.
enum : int { COMM_CLOSED = 0, COMM_OPEN = 1, COMM_SENDING = 2 };

constexpr int SERIAL_BUFFER_SIZE = 8192;
constexpr int SERIAL_MAX_FIELD_CHARS = 4096;

// The port request.
struct STSERIAL_CONFIG {
    short sPort;        // 1..8: "/dev/ttyS%d" with sPort - 1; 0: szDevice, or "/dev/usblp%d" with 0
    int iBaudRate;      // 1200 .. 115200
    short sParity;      // 'n'/'N' none, 'p'/'P'/'e'/'E' even, 'i'/'I'/'o'/'O' odd
    short sDataBits;    // 7 or 8
    short sStopBits;    // 1 or 2
    char szDevice[256];
};

class CReplyParser;

// Kinds of a field added to the message (iCSerial_Add_FieldEx): hexadecimal
// text, two digits a byte, sent as the bytes it spells; or raw bytes.
constexpr unsigned int FIELD_HEX = 1;
constexpr unsigned int FIELD_RAW = 2;

class CSerial {
public:
    CSerial();
    ~CSerial();
    CSerial(const CSerial&) = delete;
    CSerial& operator=(const CSerial&) = delete;

    int iCSerial_Setup_Comm_Port(const STSERIAL_CONFIG* config);
    void vCSerial_Close_Handle();
    void vCSerial_Purge_Message();
    int iCSerial_Add_FieldEx(const unsigned char* data, int length, unsigned int kind, bool separator);
    int iCSerial_Add_Field(const unsigned char* data, int length);
    int iCSerial_Send_Message();
    void vCSerial_Recover_Message();
    int iCSerial_Get_FieldEx(void* destination, int* length, int index, int kind);
    int iCSerial_Get_Field(void* destination, int* length, int index);
    int iCSerial_Get_Field_Counter() const;
    int iCSerial_Get_Comm_Status() const;
    int iCSerial_Get_Comm_State() const { return iCommState; }
    void vCSerial_Set_Comm_State(int state) { iCommState = state; }
    int iCSerial_Get_Last_Comm_Error() const { return iLastCommError; }
    void vCSerial_Set_Last_Comm_Error(int code) { iLastCommError = code; }
    int iCSerial_Get_Sent_Frame(unsigned char* destination, int* length) const;
    int iCSerial_Get_Received_Frame(unsigned char* destination, int* length) const;

    void vCSerial_Set_Log(const char* folder, char level);
    // While set, the "LLO" dumps show the data fields of the message (every
    // field after the command code and the extension) as '*'. Cleared by a purge.
    void vCSerial_Mask_Logged_Data(bool mask) { bMaskLoggedData = mask; }
    Logger& logger() { return clsLogger; }

private:
    int iCSerial_Exchange();
    int iCSerial_Prepare_Message();
    int iCSerial_Write_Frame();
    bool bCSerial_Write_Bytes(const unsigned char* bytes, int count, bool oneWrite);
    void vCSerial_Write_Control(unsigned char byte);
    void vCSerial_Log_Sent(const unsigned char* bytes, int count);
    void vCSerial_Flush_Input();
    int iCSerial_Receive_Buffer(unsigned char* byte);
    int iCSerial_Parse_Answer();
    int iCSerial_Reply_Failed(const CReplyParser& parser);

    int iHandle;
    bool bUSB;
    unsigned char uchTxBuffer[SERIAL_BUFFER_SIZE];
    int iTxLength;
    unsigned char uchRxBuffer[SERIAL_BUFFER_SIZE];
    int iRxLength;
    unsigned char uchSavedMessage[SERIAL_BUFFER_SIZE];
    int iSavedLength;
    unsigned char uchLastFrame[SERIAL_BUFFER_SIZE];
    int iLastFrameLength;
    int iSavedFieldKind;
    int iFieldChars;
    int iSavedFieldChars;
    int iCommState;
    int iLastFieldKind;
    int iLastCommError;
    Logger clsLogger;
    char chLogLevel;
    bool bMaskLoggedData;
    // Bytes read from the line but not yet handed to the reply reader; room
    // for what a pseudo-terminal or USB line hands over in one read, so that
    // a long reply (a journal-dump block) costs few reads.
    unsigned char uchReadAhead[4096];
    int iReadAheadPos;
    int iReadAheadLength;
};

extern CSerial clsSerial_Host;
extern unsigned char uchSequenceNumber;
extern const char szACK[2];
extern const char szNCK[2];

unsigned char uchGetSequenceNumber();
void vSetSequenceNumber();

// Free functions over clsSerial_Host.
void _vSerial_Set_Log(const char* folder, char level);
void _vSerial_Mask_Logged_Data(bool mask);
int _iSerial_Open_Port(const STSERIAL_CONFIG* config);
int _iSerial_Close_Port();
void _vSerial_Purge_Message();
int _iSerial_Add_FieldEx(const unsigned char* data, int length, unsigned int kind, bool separator);
int _iSerial_Add_Field(const unsigned char* data, int length);
int _iSerial_Send_Message();
int _iSerial_Resend_Message();
void* _iSerial_Launch_Send_Thread(void* unused);
int _iSerial_Get_Last_Comm_Error();
int _iSerial_Get_Comm_State();
int _iSerial_Get_Comm_Status();
int _iSerial_Get_Field_Counter();
int _iSerial_Get_FieldEx(void* destination, int* length, int index, int kind);
int _iSerial_Get_Field(void* destination, int* length, int index);
int _iSerial_Get_Sent_Frame(unsigned char* destination, int* length);
int _iSerial_Get_Received_Frame(unsigned char* destination, int* length);

// The names of numbered ports: "/dev/ttyS%d" and "/dev/usblp%d" unless set.
// Tests point them at pseudo-terminals; a null format keeps the default. The
// protocol's waits (2000 ms after a failed write and before every NAK, 2000
// ms for each reply byte) are set through the library's clock.
void vSerial_Set_Port_Formats(const char* serialFormat, const char* usbFormat);
