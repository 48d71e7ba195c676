// The printer's reply as a frame parser with no I/O (see ReplyParser.h).
#include "link/ReplyParser.h"

#include "link/checksum.h"
#include "link/serial_l.h"

namespace {
constexpr int CHECKSUM_CHARACTERS = 4;
}  // namespace

CReplyParser::CReplyParser(unsigned char* buffer, int capacity)
    : puchBuffer(buffer), iCapacity(capacity), iCount(0), eState(State::Start), iTrailer(0), iEscRun(0),
      bAfterStx(false), bStatusFrame(false), bDropPending(false), iFailure(0) {}

ReplyStep CReplyParser::eFeed(unsigned char byte) {
    if (eState == State::Done) return iFailure == 0 ? ReplyStep::Reply : ReplyStep::Failed;
    if (bDropPending) {
        iCount = 0;
        bDropPending = false;
    }
    switch (eState) {
        case State::Start: return eStart(byte);
        case State::AfterAck: return eAfterAck(byte);
        case State::InFrame: return eInFrame(byte);
        case State::Trailer: return eTrailer(byte);
        case State::Done: break;
    }
    return ReplyStep::Failed;
}

// Stores the byte; a byte that does not fit before the place kept for the
// zero byte fails the reply with 9.
ReplyStep CReplyParser::eStore(unsigned char byte) {
    if (iCount >= iCapacity - 1) return eFail(SERIAL_OVERFLOW);
    puchBuffer[iCount++] = byte;
    return ReplyStep::NeedMore;
}

ReplyStep CReplyParser::eFail(int code) {
    iFailure = code;
    eState = State::Done;
    return ReplyStep::Failed;
}

ReplyStep CReplyParser::eBeginFrame(unsigned char stx) {
    bStatusFrame = false;
    iTrailer = 0;
    iEscRun = 0;
    bAfterStx = true;
    eState = State::InFrame;
    return eStore(stx);
}

ReplyStep CReplyParser::eStart(unsigned char byte) {
    switch (byte) {
        case wire::STX: return eBeginFrame(byte);
        case wire::ACK:
            eState = State::AfterAck;
            return eStore(byte);
        case wire::NAK:
            return eStore(byte) == ReplyStep::Failed ? ReplyStep::Failed : eFail(SERIAL_NAK_RECEIVED);
        default: return eFail(SERIAL_TIMEOUT);
    }
}

ReplyStep CReplyParser::eAfterAck(unsigned char byte) {
    return byte == wire::STX ? eBeginFrame(byte) : eFail(SERIAL_TIMEOUT);
}

// The three checks of a byte inside a frame, in this order: an unescaped ETX
// ends the fields; the byte after an unescaped STX is the sequence byte (the
// status mark marks a status frame, any other value starts the frame anew
// from this byte); the byte is stored.
ReplyStep CReplyParser::eInFrame(unsigned char byte) {
    const bool unescaped = iEscRun % 2 == 0;
    if (byte == wire::ETX && unescaped) eState = State::Trailer;
    if (bAfterStx) {
        if (byte == wire::STATUS_MARK)
            bStatusFrame = true;
        else
            iCount = 0;
    }
    bAfterStx = byte == wire::STX && unescaped;
    iEscRun = byte == wire::ESC ? iEscRun + 1 : 0;
    return eStore(byte);
}

ReplyStep CReplyParser::eTrailer(unsigned char byte) {
    if (eStore(byte) == ReplyStep::Failed) return ReplyStep::Failed;
    if (++iTrailer < CHECKSUM_CHARACTERS) return ReplyStep::NeedMore;
    if (bStatusFrame) {
        eState = State::AfterAck;
        bDropPending = true;
        return ReplyStep::StatusFrame;
    }
    if (!bVerify_CheckSum(puchBuffer, iCount)) return eFail(SERIAL_CHECKSUM_ERROR);
    puchBuffer[iCount] = 0;
    eState = State::Done;
    return ReplyStep::Reply;
}
