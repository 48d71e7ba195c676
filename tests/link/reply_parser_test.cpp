// The reply's frame parser on its own: wire bytes in, one step per byte out.
// Every frame below is built from the wire layout (STX, sequence byte, fields,
// ETX, four upper-case hex characters of the byte sum from STX to ETX).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "link/ReplyParser.h"
#include "transport_fixture.h"

using namespace zavrotest;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t STX = 0x02, ETX = 0x03, ACK = 0x06, NAK = 0x15, ESC = 0x1B, FS = 0x1C;
constexpr int kBufferSize = 8192;

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// STX, the sequence byte, the payload as it goes on the wire, ETX, checksum.
Bytes frame(uint8_t sequence, const Bytes& wirePayload) {
    Bytes f = Bytes{STX, sequence} + wirePayload;
    f.push_back(ETX);
    const std::string sum = checksumText(f);
    f.insert(f.end(), sum.begin(), sum.end());
    return f;
}

// What the parser keeps of a reply: everything after the STX.
Bytes stored(const Bytes& wireFrame) { return Bytes(wireFrame.begin() + 1, wireFrame.end()); }

const Bytes kFields = {0x00, 0x00, FS, 0x00, 0x00, FS, FS, 0x00, 0x00, FS};
const Bytes kStatus = frame(0x80, {0x00, 0x01, FS, 0x00, 0x00});

struct Outcome {
    ReplyStep last = ReplyStep::NeedMore;
    int failure = 0;
    int statusFrames = 0;
    size_t endsAt = 0;    // index of the byte that gave the last step
    Bytes keptBytes;      // stored bytes after the last step
    Bytes statusStored;   // the bytes stored when the first status frame completed
};

// Feeds the bytes until the reply is complete or failed.
Outcome run(const Bytes& wire, unsigned char* buffer = nullptr, int capacity = kBufferSize) {
    std::vector<unsigned char> own(static_cast<size_t>(kBufferSize));
    if (buffer == nullptr) buffer = own.data();
    CReplyParser parser(buffer, capacity);
    Outcome out;
    for (size_t i = 0; i < wire.size(); ++i) {
        out.last = parser.eFeed(wire[i]);
        out.endsAt = i;
        if (out.last == ReplyStep::StatusFrame && out.statusFrames++ == 0)
            out.statusStored.assign(buffer, buffer + parser.iStoredLength());
        if (out.last == ReplyStep::Reply || out.last == ReplyStep::Failed) break;
    }
    out.failure = parser.iFailureCode();
    out.keptBytes.assign(buffer, buffer + parser.iStoredLength());
    return out;
}

}  // namespace

TEST(ReplyParser, StatesOfTheReply) {
    const Bytes reply = frame(0x82, kFields);
    struct Case {
        const char* name;
        Bytes wire;
        ReplyStep last;
        int failure;
        int statusFrames;
        Bytes kept;
    };
    const Case cases[] = {
        {"ACK, then the reply", Bytes{ACK} + reply, ReplyStep::Reply, 0, 0, stored(reply)},
        {"reply without ACK", reply, ReplyStep::Reply, 0, 0, stored(reply)},
        {"three status frames, then the reply", Bytes{ACK} + kStatus + kStatus + kStatus + reply, ReplyStep::Reply, 0, 3,
         stored(reply)},
        {"status frames are not checked", Bytes{ACK, STX, 0x80, 0x00, ETX, '0', '0', '0', '0'} + reply,
         ReplyStep::Reply, 0, 1, stored(reply)},
        {"NAK", {NAK}, ReplyStep::Failed, 24, 0, {NAK}},
        {"a stray first byte", {0x41}, ReplyStep::Failed, 6, 0, {}},
        {"ACK, then not STX", {ACK, 0x41}, ReplyStep::Failed, 6, 0, {ACK}},
        {"ACK, then NAK", {ACK, NAK}, ReplyStep::Failed, 6, 0, {ACK}},
        {"status frame, then not STX", Bytes{ACK} + kStatus + Bytes{ACK}, ReplyStep::Failed, 6, 1, {}},
        // STX 0x82 ETX sums to 0x0087; with two ESC bytes to 0x00BD.
        {"checksum one off", Bytes{ACK, STX, 0x82, ETX, '0', '0', '8', '8'}, ReplyStep::Failed, 27, 0,
         {0x82, ETX, '0', '0', '8', '8'}},
        {"lower-case checksum", {STX, 0x82, 0x1B, 0x1B, ETX, '0', '0', 'b', 'd'}, ReplyStep::Failed, 27, 0,
         {0x82, 0x1B, 0x1B, ETX, '0', '0', 'b', 'd'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome out = run(c.wire);
        EXPECT_EQ(out.last, c.last);
        EXPECT_EQ(out.failure, c.failure);
        EXPECT_EQ(out.statusFrames, c.statusFrames);
        EXPECT_EQ(out.endsAt, c.wire.size() - 1) << "ended before its last byte";
        EXPECT_EQ(out.keptBytes, c.kept);
    }
}

TEST(ReplyParser, EscapesRestartsAndTheStatusMark) {
    const Bytes reply = frame(0x82, kFields);
    const Bytes restarted = frame(0x83, kFields);
    const Bytes innerStatus = frame(0x81, {'b'});
    struct Case {
        const char* name;
        Bytes wire;
        int statusFrames;
        Bytes kept;         // the reply as stored
        Bytes firstStatus;  // the first status frame as stored (logged)
    };
    const Bytes escapedEtx = frame(0x82, {'a', ESC, ETX, 'b'});
    const Bytes escapedEscBeforeEtx = frame(0x82, {'a', ESC, ESC});
    const Bytes threeEscThenEtx = frame(0x82, {ESC, ESC, ESC, ETX});
    const Bytes escapedStx = frame(0x82, {'a', ESC, STX, 0x81, 'b'});
    const Case cases[] = {
        {"an escaped ETX is data", escapedEtx, 0, stored(escapedEtx), {}},
        {"ESC ESC before ETX: the ETX ends the fields", escapedEscBeforeEtx, 0, stored(escapedEscBeforeEtx), {}},
        {"ESC ESC ESC before ETX: data", threeEscThenEtx, 0, stored(threeEscThenEtx), {}},
        {"an escaped STX and the byte after it are data", escapedStx, 0, stored(escapedStx), {}},
        {"an unescaped STX starts the frame anew", Bytes{ACK, STX, 0x81, 'x', FS} + restarted, 0, stored(restarted), {}},
        {"STX after ESC ESC is unescaped", Bytes{STX, 0x82, ESC, ESC} + restarted, 0, stored(restarted), {}},
        {"a status frame is stored with its ACK and STX", Bytes{ACK} + kStatus + reply, 1, stored(reply),
         Bytes{ACK} + kStatus},
        // The mark is cleared only by an STX that starts a frame, so a frame
        // restarted inside a status frame is still a status frame.
        {"the status mark outlives a restart", Bytes{ACK, STX, 0x80, 'a'} + innerStatus + reply, 1, stored(reply),
         stored(innerStatus)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome out = run(c.wire);
        EXPECT_EQ(out.last, ReplyStep::Reply);
        EXPECT_EQ(out.failure, 0);
        EXPECT_EQ(out.endsAt, c.wire.size() - 1);
        EXPECT_EQ(out.statusFrames, c.statusFrames);
        EXPECT_EQ(out.keptBytes, c.kept);
        EXPECT_EQ(out.statusStored, c.firstStatus);
    }
}

// The buffer holds 8191 stored bytes and the zero byte after them: a frame
// that does not fit fails with 9 on its first byte past them, however long
// the line goes on sending.
TEST(ReplyParser, FramesLongerThanTheBufferFailAtOnce) {
    const Bytes endless(20000, 'x');
    struct Case {
        const char* name;
        Bytes wire;
        ReplyStep last;
        int failure;
        size_t endsAt;
    };
    // A reply's stored bytes: sequence byte, payload, ETX, four characters.
    const Case cases[] = {
        {"the largest reply", frame(0x82, Bytes(8185, 'x')), ReplyStep::Reply, 0, 8191},
        {"one byte more", frame(0x82, Bytes(8186, 'x')), ReplyStep::Failed, 9, 8192},
        {"STX, then bytes for ever", Bytes{STX, 0x82} + endless, ReplyStep::Failed, 9, 8192},
        {"ACK, STX, then bytes for ever", Bytes{ACK, STX, 0x82} + endless, ReplyStep::Failed, 9, 8193},
        {"a status frame that never ends", Bytes{ACK, STX, 0x80} + endless, ReplyStep::Failed, 9, 8191},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> buffer(kBufferSize + 64, 0xEE);
        const Outcome out = run(c.wire, buffer.data(), kBufferSize);
        EXPECT_EQ(out.last, c.last);
        EXPECT_EQ(out.failure, c.failure);
        EXPECT_EQ(out.endsAt, c.endsAt);
        if (c.last == ReplyStep::Reply) {
            EXPECT_EQ(out.keptBytes, stored(c.wire));
            EXPECT_EQ(buffer[kBufferSize - 1], 0) << "no zero byte after the reply";
        } else {
            EXPECT_EQ(out.keptBytes.size(), static_cast<size_t>(kBufferSize - 1));
        }
        EXPECT_EQ(buffer[kBufferSize], 0xEE) << "stored past the buffer";
    }

    // A smaller buffer bounds the frame the same way.
    std::vector<unsigned char> small(32, 0xEE);
    const Outcome out = run(Bytes{STX, 0x82} + endless, small.data(), 16);
    EXPECT_EQ(out.failure, 9);
    EXPECT_EQ(out.endsAt, 16u);
    EXPECT_EQ(small[16], 0xEE);
}

TEST(ReplyParser, StatusFramesAreUnboundedInNumber) {
    Bytes wire{ACK};
    const int statusFrames = 10000;  // well over the buffer's worth of bytes
    for (int i = 0; i < statusFrames; ++i) wire.insert(wire.end(), kStatus.begin(), kStatus.end());
    const Bytes reply = frame(0x82, kFields);
    const Outcome out = run(wire + reply);
    EXPECT_EQ(out.last, ReplyStep::Reply);
    EXPECT_EQ(out.statusFrames, statusFrames);
    EXPECT_EQ(out.keptBytes, stored(reply));
}

TEST(ReplyParser, AnEndedReplyIgnoresLaterBytes) {
    std::vector<unsigned char> buffer(kBufferSize);
    const Bytes reply = frame(0x82, kFields);
    CReplyParser done(buffer.data(), kBufferSize);
    ReplyStep step = ReplyStep::NeedMore;
    for (uint8_t b : reply) step = done.eFeed(b);
    ASSERT_EQ(step, ReplyStep::Reply);
    for (uint8_t b : Bytes{STX, 0x83, NAK, 0x41}) EXPECT_EQ(done.eFeed(b), ReplyStep::Reply);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + done.iStoredLength()), stored(reply));

    CReplyParser refused(buffer.data(), kBufferSize);
    ASSERT_EQ(refused.eFeed(NAK), ReplyStep::Failed);
    for (uint8_t b : reply) EXPECT_EQ(refused.eFeed(b), ReplyStep::Failed);
    EXPECT_EQ(refused.iFailureCode(), 24);
    EXPECT_EQ(refused.iStoredLength(), 1);
}
