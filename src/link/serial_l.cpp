/*
 * Carries every exchange with the printer over one serial or USB line, through the global
 * clsSerial_Host that the _iSerial_ and _vSerial_ free functions wrap. A request is built field by
 * field into uchTxBuffer, with escaped bytes and FS separators. iCSerial_Send_Message saves that
 * payload, then frames it with STX, a sequence byte, ETX and checksum, writes it up to three times
 * and reads the reply through CReplyParser. A failed read is answered with NAK, up to ten rounds;
 * an accepted reply is answered with ACK and stays in uchRxBuffer for the field readers until the
 * next send. The payload is purged only after a success, and the saved copy lets
 * ResendSerialMessage send it again.
 */
#include "link/serial_l.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "crypto/clock.h"
#include "link/ReplyParser.h"
#include "link/checksum.h"

CSerial clsSerial_Host;
// The sequence byte of the last frame. uchGetSequenceNumber raises it before use, so the first
// frame carries 0x82, and data frames stay between 0x81 and 0xFF, above the status-frame mark
// 0x80.
unsigned char uchSequenceNumber = 0x81;
const char szACK[2] = {static_cast<char>(wire::ACK), 0};
const char szNCK[2] = {static_cast<char>(wire::NAK), 0};

namespace {

// Used for both the retry wait and the per-byte time limit whenever the clock reports a negative
// value for them.
constexpr int DEFAULT_WAIT_MS = 2000;
constexpr int WRITE_ATTEMPTS = 3;
constexpr int NAK_ROUNDS = 10;
constexpr int PORT_NAME_SIZE = 256;

// Each format holds one "%d". Serial ports 1 to 8 fill it with 0 to 7 (port 1 is "/dev/ttyS0");
// the USB device always gets 0.
char gszSerialFormat[PORT_NAME_SIZE] = "/dev/ttyS%d";
char gszUsbFormat[PORT_NAME_SIZE] = "/dev/usblp%d";

// The protocol's waits, or those set through the clock (tests shorten them).
int iWaitOrDefault(int set) { return set < 0 ? DEFAULT_WAIT_MS : set; }
// A negative value from the clock means the wait was not set.
int iRetryWaitMs() { return iWaitOrDefault(CLK_Transport_Waits().iRetryWaitMs); }
int iByteTimeoutMs() { return iWaitOrDefault(CLK_Transport_Waits().iByteTimeoutMs); }

// A port name from a numbered-port format with its single "%d".
void vFormatPortName(char* out, const char* format, int number) {
    // Only the first "%d" is replaced, and the text after it is copied through "%s", so a later
    // "%" is not read as a format. Example: "/dev/ttyS%d" with 2 gives "/dev/ttyS2"; a format
    // without "%d" is used as the name unchanged.
    const char* mark = std::strstr(format, "%d");
    if (mark == nullptr) {
        std::snprintf(out, PORT_NAME_SIZE, "%s", format);
        return;
    }
    std::snprintf(out, PORT_NAME_SIZE, "%.*s%d%s", static_cast<int>(mark - format), format, number, mark + 2);
}

// The termios speed constant of a rate, or B0 for a rate the line does not take.
speed_t tSpeedOf(int rate) {
    // B0 marks an unsupported rate, since no accepted rate maps to it.
    switch (rate) {
        case 1200: return B1200;
        case 2400: return B2400;
        case 4800: return B4800;
        case 9600: return B9600;
        case 19200: return B19200;
        case 38400: return B38400;
        case 57600: return B57600;
        case 115200: return B115200;
        default: return B0;
    }
}

// Reads the line attributes, lets `change` edit them and writes them back.
// A device without terminal attributes (the USB printer device) answers
// ENOTTY; it keeps its settings and the step succeeds.
template <typename Change>
bool bEditAttributes(int fd, Change change) {
    struct termios tio;
    // Each edit is its own read and write of the attributes, so a failing step leaves the earlier
    // steps applied.
    if (tcgetattr(fd, &tio) != 0) return errno == ENOTTY;
    change(tio);
    if (tcsetattr(fd, TCSANOW, &tio) != 0) return errno == ENOTTY;
    return true;
}

// True when the byte at `pos` is preceded by an even run of ESC bytes that
// begins at or after `from`, i.e. the byte is not escaped.
bool bUnescapedAt(const unsigned char* bytes, int from, int pos) {
    // Example: ESC ESC ETX gives a run of 2, which is even, so the ETX is unescaped; ESC ETX gives
    // a run of 1, so the ETX is data. Bytes before `from` are not counted.
    int run = 0;
    for (int i = pos - 1; i >= from && bytes[i] == wire::ESC; --i) ++run;
    return (run % 2) == 0;
}

}  // namespace

void vSerial_Set_Port_Formats(const char* serialFormat, const char* usbFormat) {
    // A null format restores the default. Longer text is cut to 255 characters.
    std::snprintf(gszSerialFormat, sizeof gszSerialFormat, "%s", serialFormat ? serialFormat : "/dev/ttyS%d");
    std::snprintf(gszUsbFormat, sizeof gszUsbFormat, "%s", usbFormat ? usbFormat : "/dev/usblp%d");
}

unsigned char uchGetSequenceNumber() {
    // Wraps past 0xFF: 0xFF + 1 becomes 0x00, which is not above 0x80, so the next byte is 0x81.
    ++uchSequenceNumber;
    if (uchSequenceNumber <= 0x80) uchSequenceNumber = 0x81;
    return uchSequenceNumber;
}

void vSetSequenceNumber() {
    unsigned int seed = static_cast<unsigned int>(clock());
    unsigned char next;
    do {
        // 0x81 plus 0 to 126 covers 0x81 to 0xFF. The loop rejects the current byte, so the
        // sequence always moves to a new value, seeded from processor time.
        next = static_cast<unsigned char>(0x81 + rand_r(&seed) % 127);
    } while (next == uchSequenceNumber);
    uchSequenceNumber = next;
}

CSerial::CSerial()
    : iHandle(0), bUSB(false), uchTxBuffer{}, iTxLength(0), uchRxBuffer{}, iRxLength(0),
      uchSavedMessage{}, iSavedLength(0), uchLastFrame{}, iLastFrameLength(0), iSavedFieldKind(1),
      iFieldChars(0), iSavedFieldChars(0), iCommState(COMM_CLOSED), iLastFieldKind(1),
      iLastCommError(0), clsLogger(), chLogLevel(1), bMaskLoggedData(false), uchReadAhead{},
      iReadAheadPos(0), iReadAheadLength(0) {}

CSerial::~CSerial() {
    // Only an open line has a descriptor to close.
    if (iCommState != COMM_CLOSED) vCSerial_Close_Handle();
}

void CSerial::vCSerial_Set_Log(const char* folder, char level) {
    chLogLevel = level;
    if (folder != nullptr) clsLogger.SetPath(folder);
}

// ---------------------------------------------------------------------------
// Port set-up and close

int CSerial::iCSerial_Setup_Comm_Port(const STSERIAL_CONFIG* config) {
    // Checks run in a fixed order: null block, already open, port choice, open, then the line
    // attributes one by one.
    if (config == nullptr) return SERIAL_NULL_ARGUMENT;
    if (iCommState != COMM_CLOSED) return SERIAL_ALREADY_OPEN;

    char path[PORT_NAME_SIZE];
    // The device name is copied only up to the size of szDevice, even without a terminator. Port 0
    // without a name opens the USB format and sets bUSB, which later makes each frame go out in
    // one write.
    if (config->sPort == 0 && config->szDevice[0] != '\0') {
        std::snprintf(path, sizeof path, "%.*s", static_cast<int>(sizeof config->szDevice), config->szDevice);
    } else if (config->sPort == 0) {
        vFormatPortName(path, gszUsbFormat, 0);
        bUSB = true;
    } else if (config->sPort >= 1 && config->sPort <= 8) {
        vFormatPortName(path, gszSerialFormat, config->sPort - 1);
        bUSB = false;
    } else {
        return SERIAL_INVALID_PORT;
    }

    // Non-blocking, so neither read nor write can hang; every wait goes through poll with a time
    // limit.
    const int fd = open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return SERIAL_OPEN_FAILED;

    // Returns the first failing code, so the single close below covers every failed step.
    const int code = [&]() -> int {
        // Raw line: no flow control, no CR or LF translation, no line editing, echo or signals,
        // and no output processing, so frame bytes pass unchanged.
        const bool raw = bEditAttributes(fd, [](struct termios& tio) {
            tio.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
            tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | ICRNL | INLCR);
            tio.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHOE | ISIG);
            tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        });
        if (!raw) return SERIAL_OPEN_FAILED;

        tcflag_t parity;
        // 'p' and 'e' select even parity and 'i' and 'o' select odd, in either case; any other
        // letter fails.
        switch (config->sParity) {
            case 'n': case 'N': parity = 0; break;
            case 'p': case 'P': case 'e': case 'E': parity = PARENB; break;
            case 'i': case 'I': case 'o': case 'O': parity = PARENB | PARODD; break;
            default: return SERIAL_BAD_PARITY;
        }
        if (!bEditAttributes(fd, [parity](struct termios& tio) {
                tio.c_cflag &= ~static_cast<tcflag_t>(PARENB | PARODD);
                tio.c_cflag |= parity;
            }))
            return SERIAL_BAD_PARITY;

        if (config->sDataBits != 7 && config->sDataBits != 8) return SERIAL_BAD_DATA_BITS;
        const tcflag_t size = config->sDataBits == 7 ? CS7 : CS8;
        if (!bEditAttributes(fd, [size](struct termios& tio) {
                tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE);
                tio.c_cflag |= size;
            }))
            return SERIAL_BAD_DATA_BITS;

        if (config->sStopBits != 1 && config->sStopBits != 2) return SERIAL_BAD_STOP_BITS;
        const bool twoStops = config->sStopBits == 2;
        if (!bEditAttributes(fd, [twoStops](struct termios& tio) {
                if (twoStops)
                    tio.c_cflag |= CSTOPB;
                else
                    tio.c_cflag &= ~static_cast<tcflag_t>(CSTOPB);
            }))
            return SERIAL_BAD_STOP_BITS;

        const speed_t speed = tSpeedOf(config->iBaudRate);
        if (speed == B0) return SERIAL_INVALID_SPEED;
        if (!bEditAttributes(fd, [speed](struct termios& tio) {
                cfsetispeed(&tio, speed);
                cfsetospeed(&tio, speed);
            }))
            return SERIAL_INVALID_SPEED;
        return SERIAL_SUCCESS;
    }();

    // On failure the descriptor is closed, and the state and iHandle stay as they were.
    if (code != SERIAL_SUCCESS) {
        close(fd);
        return code;
    }
    iHandle = fd;
    // Bytes read ahead belong to no reply of the new line, so they are dropped.
    iReadAheadPos = iReadAheadLength = 0;
    iCommState = COMM_OPEN;
    return SERIAL_SUCCESS;
}

void CSerial::vCSerial_Close_Handle() {
    // Does not check the state; _iSerial_Close_Port does that before calling it.
    close(iHandle);
    iReadAheadPos = iReadAheadLength = 0;
    iCommState = COMM_CLOSED;
}

int CSerial::iCSerial_Get_Comm_Status() const {
    if (iCommState == COMM_CLOSED) return SERIAL_LINES_DOWN;
    int lines = 0;
    if (ioctl(iHandle, TIOCMGET, &lines) != 0) {
        // The USB printer device and pseudo-terminals have no modem lines.
        return (errno == ENOTTY || errno == EINVAL) ? SERIAL_SUCCESS : SERIAL_LINES_DOWN;
    }
    const int wanted = TIOCM_DTR | TIOCM_DSR | TIOCM_CTS;
    // Ready only when DTR, DSR and CTS are all up.
    return (lines & wanted) == wanted ? SERIAL_SUCCESS : SERIAL_LINES_DOWN;
}

// ---------------------------------------------------------------------------
// Message building

void CSerial::vCSerial_Purge_Message() {
    // Also switches off masking of the send log, so a masking request lasts until the next purge,
    // which a successful send performs.
    std::memset(uchTxBuffer, 0, sizeof uchTxBuffer);
    iTxLength = 0;
    iFieldChars = 0;
    iLastFieldKind = 1;
    bMaskLoggedData = false;
}

int CSerial::iCSerial_Add_FieldEx(const unsigned char* data, int length, unsigned int kind, bool separator) {
    // A zero length with null data is accepted and adds only the separator, when one is asked for.
    if (length < 0 || (data == nullptr && length > 0)) return SERIAL_NULL_ARGUMENT;
    // iFieldChars counts the caller's characters (hex digits, not bytes) over the whole message.
    if (length > SERIAL_MAX_FIELD_CHARS - iFieldChars) return SERIAL_OVERFLOW;
    if (kind != FIELD_HEX && kind != FIELD_RAW) return SERIAL_BAD_FIELD_KIND;
    if (kind == FIELD_HEX) {
        if (length % 2 != 0) return SERIAL_BAD_HEX;
        for (int i = 0; i < length; ++i)
            if (!bIs_Hexadecimal(data[i])) return SERIAL_BAD_HEX;
    }

    // Encode behind the current payload; the length moves only on success.
    int at = iTxLength;
    // Example: the hex text "1B41" gives two bytes, 0x1B and 0x41. 0x1B must be escaped, so three
    // bytes are stored: ESC, 0x1B, 0x41.
    const int count = kind == FIELD_HEX ? length / 2 : length;
    for (int i = 0; i < count; ++i) {
        const unsigned char byte =
            kind == FIELD_HEX ? static_cast<unsigned char>(sHexadecimal_Value(data[2 * i], data[2 * i + 1])) : data[i];
        const int need = bIs_Escaped_Char(byte) ? 2 : 1;
        // Bytes already written past iTxLength by a failing field are not part of the payload,
        // because iTxLength is left unchanged.
        if (at + need > SERIAL_BUFFER_SIZE) return SERIAL_OVERFLOW;
        if (need == 2) uchTxBuffer[at++] = wire::ESC;
        uchTxBuffer[at++] = byte;
    }
    if (separator) {
        if (at + 1 > SERIAL_BUFFER_SIZE) return SERIAL_OVERFLOW;
        uchTxBuffer[at++] = wire::FS;
    }
    iTxLength = at;
    iFieldChars += length;
    // Kind 2 keeps this field's separator when the message is framed.
    iLastFieldKind = 2;
    return SERIAL_SUCCESS;
}

int CSerial::iCSerial_Add_Field(const unsigned char* data, int length) {
    if (length < 0) return SERIAL_NULL_ARGUMENT;
    // Also leaves one byte of the buffer free beyond the field.
    if (length > SERIAL_BUFFER_SIZE - 1 - iTxLength) return SERIAL_OVERFLOW;
    const int code = iCSerial_Add_FieldEx(data, length, FIELD_RAW, true);
    // Kind 1 makes the framing drop this field's trailing FS. Example: "AB" and "CD" are stored as
    // AB FS CD FS and sent as AB FS CD.
    if (code == SERIAL_SUCCESS) iLastFieldKind = 1;
    return code;
}

void CSerial::vCSerial_Recover_Message() {
    // Restores the payload, field kind and character count saved by the last send.
    std::memcpy(uchTxBuffer, uchSavedMessage, sizeof uchTxBuffer);
    iTxLength = iSavedLength;
    iLastFieldKind = iSavedFieldKind;
    iFieldChars = iSavedFieldChars;
}

// Builds the frame of the current payload into uchLastFrame: STX, the next
// sequence byte, the payload (without the trailing FS of a raw last field),
// ETX and the checksum.
int CSerial::iCSerial_Prepare_Message() {
    int payload = iTxLength;
    // For kind 1 the last payload byte is the separator that iCSerial_Add_Field appended.
    if (iLastFieldKind == 1 && payload > 0) --payload;
    if (payload + 3 > SERIAL_BUFFER_SIZE - 1) return SERIAL_OVERFLOW;
    // The frame is STX, sequence byte, payload, ETX and four checksum characters: payload plus 7
    // bytes.
    if (payload + 3 + 4 > SERIAL_BUFFER_SIZE) return SERIAL_OVERFLOW;
    int length = 0;
    uchLastFrame[length++] = wire::STX;
    // Each preparation takes a new sequence byte, so a resent message carries a new one.
    uchLastFrame[length++] = uchGetSequenceNumber();
    std::memcpy(uchLastFrame + length, uchTxBuffer, static_cast<size_t>(payload));
    length += payload;
    uchLastFrame[length++] = wire::ETX;
    vCalculate_CheckSum(uchLastFrame, &length);
    iLastFrameLength = length;
    return SERIAL_SUCCESS;
}

// ---------------------------------------------------------------------------
// Writing

void CSerial::vCSerial_Log_Sent(const unsigned char* bytes, int count) {
    // A single control byte, a frame without STX, or an unmasked message is logged as it is.
    if (!bMaskLoggedData || count < 2 || bytes[0] != wire::STX) {
        clsLogger.LogData("LLO", bytes, count, chLogLevel);
        return;
    }
    // Keep the frame's shape (separators, ETX, checksum) and the first two
    // fields; every data byte after them shows as '*'.
    unsigned char masked[SERIAL_BUFFER_SIZE];
    std::memcpy(masked, bytes, static_cast<size_t>(count));
    int separators = 0;
    // Counting starts after STX and the sequence byte; an escaped FS or ETX counts as data.
    // Example: STX, seq, A, FS, B, FS, C, D, ETX logs C and D as '*'.
    for (int i = 2; i < count; ++i) {
        const bool unescaped = bUnescapedAt(masked, 2, i);
        if (masked[i] == wire::ETX && unescaped) break;
        if (masked[i] == wire::FS && unescaped) {
            ++separators;
            continue;
        }
        if (separators >= 2) masked[i] = '*';
    }
    clsLogger.LogData("LLO", masked, count, chLogLevel);
}

void CSerial::vCSerial_Flush_Input() {
    // Drops unread input in the driver and the read-ahead, so stale bytes are not parsed as part
    // of the new reply.
    tcflush(iHandle, TCIFLUSH);
    iReadAheadPos = iReadAheadLength = 0;
}

// Writes the bytes, as one write (oneWrite) or one byte per write. The line
// is non-blocking: a full output queue is waited on for the byte time limit.
bool CSerial::bCSerial_Write_Bytes(const unsigned char* bytes, int count, bool oneWrite) {
    // USB takes the whole frame in one write; a serial line gets one byte per write.
    const int chunk = oneWrite ? count : 1;
    for (int done = 0; done < count;) {
        const ssize_t n = write(iHandle, bytes + done, static_cast<size_t>(chunk));
        if (n == chunk) {
            done += chunk;
            continue;
        }
        if (n >= 0 && oneWrite) return false;  // the device must take the whole frame at once
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            struct pollfd p = {iHandle, POLLOUT, 0};
            if (poll(&p, 1, iByteTimeoutMs()) > 0 && (p.revents & POLLOUT)) continue;
        }
        return false;
    }
    return true;
}

int CSerial::iCSerial_Write_Frame() {
    // Each attempt logs the frame, flushes input and writes; a failed attempt waits the retry time
    // before the next, up to three attempts.
    for (int attempt = 0; attempt < WRITE_ATTEMPTS; ++attempt) {
        vCSerial_Log_Sent(uchLastFrame, iLastFrameLength);
        vCSerial_Flush_Input();
        if (bCSerial_Write_Bytes(uchLastFrame, iLastFrameLength, bUSB)) return SERIAL_SUCCESS;
        CLK_Sleep_Ms(iRetryWaitMs());
    }
    return SERIAL_WRITE_FAILED;
}

void CSerial::vCSerial_Write_Control(unsigned char byte) {
    vCSerial_Log_Sent(&byte, 1);
    (void)bCSerial_Write_Bytes(&byte, 1, true);
}

// ---------------------------------------------------------------------------
// Reading

// One reply byte within the byte time limit. The descriptor is waited on with
// poll, so the wait costs no processor time.
int CSerial::iCSerial_Receive_Buffer(unsigned char* byte) {
    // One read may bring several bytes; they are handed out one at a time before the line is
    // polled again.
    if (iReadAheadPos < iReadAheadLength) {
        *byte = uchReadAhead[iReadAheadPos++];
        return SERIAL_SUCCESS;
    }
    // The time limit applies to each byte, on the monotonic clock, so an interrupted poll resumes
    // with only the time that is left.
    const long long deadline = CLK_Monotonic_Ms() + iByteTimeoutMs();
    for (;;) {
        const long long left = deadline - CLK_Monotonic_Ms();
        if (left <= 0) break;
        struct pollfd p = {iHandle, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        if (!(p.revents & POLLIN)) break;  // hung up or in error: no byte will come
        const ssize_t n = read(iHandle, uchReadAhead, sizeof uchReadAhead);
        if (n > 0) {
            iReadAheadLength = static_cast<int>(n);
            iReadAheadPos = 1;
            *byte = uchReadAhead[0];
            return SERIAL_SUCCESS;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        break;
    }
    clsLogger.LogLine("ERROR_SERIAL_TIMEOUT_ERROR", chLogLevel);
    return SERIAL_TIMEOUT;
}

// The reply reader: pumps line bytes into the frame parser until the reply
// (acknowledge, any number of status frames, then the reply frame) is
// complete or failed. The reply rests in uchRxBuffer as sequence byte, fields,
// ETX and checksum; status frames are logged and dropped.
int CSerial::iCSerial_Parse_Answer() {
    // The parser stores what it accepts straight into uchRxBuffer, without the STX.
    CReplyParser parser(uchRxBuffer, SERIAL_BUFFER_SIZE);
    for (;;) {
        unsigned char byte;
        const int code = iCSerial_Receive_Buffer(&byte);
        if (code != SERIAL_SUCCESS) return code;
        switch (parser.eFeed(byte)) {
            case ReplyStep::NeedMore:
                break;
            case ReplyStep::StatusFrame:
                clsLogger.LogData("LLI", uchRxBuffer, parser.iStoredLength(), chLogLevel);
                break;
            case ReplyStep::Reply:
                iRxLength = parser.iStoredLength();
                clsLogger.LogData("LLI", uchRxBuffer, iRxLength, chLogLevel);
                return SERIAL_SUCCESS;
            case ReplyStep::Failed:
                return iCSerial_Reply_Failed(parser);
        }
    }
}

// A refused reply: the printer's NAK and a frame whose checksum failed are
// logged with what was stored.
int CSerial::iCSerial_Reply_Failed(const CReplyParser& parser) {
    const int code = parser.iFailureCode();
    // Other failures are returned without logging the stored bytes.
    if (code == SERIAL_NAK_RECEIVED || code == SERIAL_CHECKSUM_ERROR)
        clsLogger.LogData("LLI", uchRxBuffer, parser.iStoredLength(), chLogLevel);
    return code;
}

// ---------------------------------------------------------------------------
// The exchange

int CSerial::iCSerial_Exchange() {
    // A failure to frame or write the message returns at once, with no NAK rounds.
    int code = iCSerial_Prepare_Message();
    if (code != SERIAL_SUCCESS) return code;
    code = iCSerial_Write_Frame();
    if (code != SERIAL_SUCCESS) return code;

    code = iCSerial_Parse_Answer();
    // A reply too long for the buffer is not asked again: a line that is
    // still sending would only overflow again.
    for (int round = 0; code != SERIAL_SUCCESS && code != SERIAL_OVERFLOW && round < NAK_ROUNDS; ++round) {
        // Each round checks the modem lines, waits the retry time, sends NAK and reads again: at
        // most eleven reads. Dropped lines end the exchange at once.
        if (iCSerial_Get_Comm_Status() == SERIAL_LINES_DOWN) return SERIAL_LINES_DOWN;
        CLK_Sleep_Ms(iRetryWaitMs());
        vCSerial_Write_Control(wire::NAK);
        code = iCSerial_Parse_Answer();
    }
    // ACK goes out only for an accepted reply.
    if (code == SERIAL_SUCCESS) vCSerial_Write_Control(wire::ACK);
    return code;
}

int CSerial::iCSerial_Send_Message() {
    // The previous reply is gone from here on: until a reply is accepted
    // there are no fields to read and no received frame to copy.
    iRxLength = 0;
    // A closed line returns here, before iLastCommError is set.
    if (iCommState == COMM_CLOSED) return SERIAL_NOT_OPEN;
    iCommState = COMM_SENDING;
    // The payload is saved before the exchange, so a resend can restore it after a success purges
    // it.
    std::memcpy(uchSavedMessage, uchTxBuffer, sizeof uchSavedMessage);
    iSavedLength = iTxLength;
    iSavedFieldKind = iLastFieldKind;
    iSavedFieldChars = iFieldChars;

    const int code = iCSerial_Exchange();
    // Set after every exchange, so GetLastCommError gives the exact code that the limited exported
    // result hides.
    iLastCommError = code;
    iCommState = COMM_OPEN;
    // A failed payload is kept, so the caller can resend it or purge it.
    if (code == SERIAL_SUCCESS) vCSerial_Purge_Message();
    return code;
}

// ---------------------------------------------------------------------------
// Reply fields and frame copies

int CSerial::iCSerial_Get_Field_Counter() const { return iReplyFieldCount(uchRxBuffer, iRxLength); }

int CSerial::iCSerial_Get_FieldEx(void* destination, int* length, int index, int kind) {
    if (destination == nullptr || length == nullptr) return SERIAL_NULL_ARGUMENT;
    // After a failed send iRxLength is 0, so no reply fields remain to be read.
    return iReadReplyField(uchRxBuffer, iRxLength, destination, length, index, kind);
}

int CSerial::iCSerial_Get_Field(void* destination, int* length, int index) {
    return iCSerial_Get_FieldEx(destination, length, index, 8);
}

int CSerial::iCSerial_Get_Sent_Frame(unsigned char* destination, int* length) const {
    if (destination == nullptr || length == nullptr) return SERIAL_NULL_ARGUMENT;
    // destination must hold the last frame as sent, STX included.
    std::memcpy(destination, uchLastFrame, static_cast<size_t>(iLastFrameLength));
    *length = iLastFrameLength;
    return SERIAL_SUCCESS;
}

int CSerial::iCSerial_Get_Received_Frame(unsigned char* destination, int* length) const {
    if (destination == nullptr || length == nullptr) return SERIAL_NULL_ARGUMENT;
    // With no accepted reply, one zero byte is written and the length is 0.
    if (iRxLength == 0) {
        destination[0] = 0;
        *length = 0;
        return SERIAL_SUCCESS;
    }
    // The stored reply has no STX; it is put back so the copy is the frame as received.
    destination[0] = wire::STX;
    std::memcpy(destination + 1, uchRxBuffer, static_cast<size_t>(iRxLength));
    *length = iRxLength + 1;
    return SERIAL_SUCCESS;
}

// ---------------------------------------------------------------------------
// Free functions over the one transport

void _vSerial_Set_Log(const char* folder, char level) { clsSerial_Host.vCSerial_Set_Log(folder, level); }
void _vSerial_Mask_Logged_Data(bool mask) { clsSerial_Host.vCSerial_Mask_Logged_Data(mask); }
int _iSerial_Open_Port(const STSERIAL_CONFIG* config) { return clsSerial_Host.iCSerial_Setup_Comm_Port(config); }

int _iSerial_Close_Port() {
    // Closing a line that is already closed returns SERIAL_NOT_OPEN.
    if (clsSerial_Host.iCSerial_Get_Comm_State() == COMM_CLOSED) return SERIAL_NOT_OPEN;
    clsSerial_Host.vCSerial_Close_Handle();
    return SERIAL_SUCCESS;
}

void _vSerial_Purge_Message() { clsSerial_Host.vCSerial_Purge_Message(); }

int _iSerial_Add_FieldEx(const unsigned char* data, int length, unsigned int kind, bool separator) {
    return clsSerial_Host.iCSerial_Add_FieldEx(data, length, kind, separator);
}

int _iSerial_Add_Field(const unsigned char* data, int length) { return clsSerial_Host.iCSerial_Add_Field(data, length); }
int _iSerial_Send_Message() { return clsSerial_Host.iCSerial_Send_Message(); }

int _iSerial_Resend_Message() {
    // Sends the payload saved by the last send, under a new sequence byte.
    clsSerial_Host.vCSerial_Recover_Message();
    return clsSerial_Host.iCSerial_Send_Message();
}

void* _iSerial_Launch_Send_Thread(void*) {
    // Thread entry. Unlike a direct send, a failure here purges the payload, so the next message
    // starts empty.
    const int code = clsSerial_Host.iCSerial_Send_Message();
    if (code != SERIAL_SUCCESS) clsSerial_Host.vCSerial_Purge_Message();
    pthread_exit(nullptr);
}

int _iSerial_Get_Last_Comm_Error() { return clsSerial_Host.iCSerial_Get_Last_Comm_Error(); }
int _iSerial_Get_Comm_State() { return clsSerial_Host.iCSerial_Get_Comm_State(); }
int _iSerial_Get_Comm_Status() { return clsSerial_Host.iCSerial_Get_Comm_Status(); }
int _iSerial_Get_Field_Counter() { return clsSerial_Host.iCSerial_Get_Field_Counter(); }

int _iSerial_Get_FieldEx(void* destination, int* length, int index, int kind) {
    return clsSerial_Host.iCSerial_Get_FieldEx(destination, length, index, kind);
}

int _iSerial_Get_Field(void* destination, int* length, int index) {
    return clsSerial_Host.iCSerial_Get_Field(destination, length, index);
}

int _iSerial_Get_Sent_Frame(unsigned char* destination, int* length) {
    return clsSerial_Host.iCSerial_Get_Sent_Frame(destination, length);
}

int _iSerial_Get_Received_Frame(unsigned char* destination, int* length) {
    return clsSerial_Host.iCSerial_Get_Received_Frame(destination, length);
}
