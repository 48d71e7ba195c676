// The printer's reply as a frame parser with no I/O: fed one byte at a time, it
// says whether it needs more, a status frame or the reply is complete, or the
// reply failed. Its state is a few integers over a buffer of fixed size.
#pragma once

// What one byte did to the reply.
enum class ReplyStep {
    NeedMore,     // the reply goes on
    StatusFrame,  // a status frame is complete: its bytes are stored until the next byte
    Reply,        // the reply is complete, checked and followed by a zero byte
    Failed,       // the reply failed: iFailureCode() tells why
};

class CReplyParser {
public:
    // Bytes are stored into buffer[0 .. capacity - 1): the last place is kept
    // for the zero byte that follows a complete reply.
    CReplyParser(unsigned char* buffer, int capacity);

    // One reply byte. Once Reply or Failed was answered, every later byte
    // answers the same and changes nothing.
    ReplyStep eFeed(unsigned char byte);

    // 6 an unexpected byte, 9 a frame longer than the buffer, 24 the printer
    // answered NAK, 27 checksum characters that differ; 0 while not failed.
    int iFailureCode() const { return iFailure; }

    // Bytes stored: the status frame just completed (ACK and STX included),
    // the reply (sequence byte to the last checksum character), or what a
    // failed reply left (the NAK; the frame whose checksum failed).
    int iStoredLength() const { return iCount; }

private:
    enum class State { Start, AfterAck, InFrame, Trailer, Done };

    ReplyStep eStart(unsigned char byte);
    ReplyStep eAfterAck(unsigned char byte);
    ReplyStep eInFrame(unsigned char byte);
    ReplyStep eTrailer(unsigned char byte);
    ReplyStep eBeginFrame(unsigned char stx);
    ReplyStep eFail(int code);
    ReplyStep eStore(unsigned char byte);

    unsigned char* puchBuffer;
    int iCapacity;
    int iCount;         // bytes stored
    State eState;
    int iTrailer;       // checksum characters read
    int iEscRun;        // ESC bytes standing right before the current byte
    bool bAfterStx;     // the previous byte was a stored, unescaped STX
    bool bStatusFrame;  // the frame's sequence byte was the status mark
    bool bDropPending;  // a status frame was handed out: empty the buffer first
    int iFailure;
};
