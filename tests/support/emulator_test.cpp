// The emulated printer checked from the host side of its pseudo-terminal with
// hand-written wire bytes: every request and every expected answer below is
// spelled out byte by byte, checksums included.
#include "printer_emulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace zavrotest {
namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

// The one-byte control answers. Every answer the emulator sends to a request starts with ACK or
// NAK, unless a fault below removes or displaces it, and the host sends one of them back after
// each reply.
constexpr uint8_t ACK = 0x06;
constexpr uint8_t NAK = 0x15;

// Takes `a` by value and appends `b`, so expected answers can be written as `Bytes{ACK} + frame`
// without naming a temporary.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The host's end: the emulator's device opened the way a serial port is.
class HostPort {
public:
    // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal. cfmakeraw
    // turns off canonical mode, echo, signal keys and newline translation, so bytes such as 0x03
    // and 0x0A pass through unchanged. If open fails, fd_ stays negative, the attributes are left
    // alone and isOpen reports false.
    explicit HostPort(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_NOCTTY)) {
        termios tio{};
        if (fd_ >= 0 && tcgetattr(fd_, &tio) == 0) {
            cfmakeraw(&tio);
            tcsetattr(fd_, TCSANOW, &tio);
        }
    }
    ~HostPort() {
        if (fd_ >= 0) close(fd_);
    }
    // Copying is deleted so that two objects never close the same descriptor.
    HostPort(const HostPort&) = delete;
    HostPort& operator=(const HostPort&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    // One byte per write, as a serial host writes.
    void send(const Bytes& bytes) {
        // An ASSERT inside a helper returns only from send, so the test goes on after a failed
        // write with the failure recorded.
        for (uint8_t b : bytes) ASSERT_EQ(write(fd_, &b, 1), 1);
    }

    // Milliseconds from `start` until an answer byte is readable (-1: none in 2 s).
    long long msUntilReadable(Clock::time_point start) {
        // Times out after 2000 ms. The count includes the time spent sending, so callers that take
        // `start` before sending get an upper bound on the emulator's delay.
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, 2000) <= 0) return -1;
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    }

    // Reads until `want` bytes came or 2 s passed, and no more.
    Bytes receiveExactly(size_t want) {
        // Reads at most `want - got.size()` bytes per call, so bytes after the wanted ones stay
        // queued. The endless-frame test depends on this.
        Bytes got;
        const auto deadline = Clock::now() + std::chrono::milliseconds(2000);
        while (got.size() < want) {
            // The ceiling keeps a remaining fraction of a millisecond from rounding to 0 and
            // ending the wait early. The loop also stops as soon as one poll times out or the read
            // fails.
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0 || !readSome(got, static_cast<int>(left), want - got.size())) break;
        }
        return got;
    }

    // Reads until `want` bytes came or 2 s passed, then on until the line is
    // quiet for 150 ms, so surplus bytes show up in the comparison.
    Bytes receive(size_t want) {
        // With `want` 0 this only listens for 150 ms, which is how the tests check that nothing
        // follows an ACK.
        Bytes got = receiveExactly(want);
        // The empty loop keeps reading chunks of up to 256 bytes while each one arrives within 150
        // ms of the last.
        while (readSome(got, 150)) {
        }
        return got;
    }

private:
    // Returns false on a poll timeout, a poll error, or a read of zero or fewer bytes. Otherwise
    // it appends up to min(most, 256) bytes.
    bool readSome(Bytes& into, int timeoutMs, size_t most = 256) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return false;
        uint8_t buffer[256];
        ssize_t n = read(fd_, buffer, std::min(most, sizeof buffer));
        if (n <= 0) return false;
        into.insert(into.end(), buffer, buffer + n);
        return true;
    }

    int fd_;
};

// Command 0A0A, extension 0000, sequence byte 0x82.
const Bytes kRequest0A0A = {0x02, 0x82, 0x0A, 0x0A, 0x1C, 0x00, 0x00, 0x03, '0', '0', 'B', '7'};
// The default reply (both status words 0, return code 0, no data) to sequence 0x82.
const Bytes kDefaultReply82 = {0x02, 0x82, 0x00, 0x00, 0x1C, 0x00, 0x00, 0x1C, 0x1C,
                               0x00, 0x00, 0x1C, 0x03, '0',  '0',  'F',  '7'};

struct HostFrameCase {
    const char* name;
    Bytes sent;
    // Whether the emulator judged the checksum good. It also picks the byte the host sends back
    // (ACK or NAK) at the end of the case.
    bool checksumOk;
    uint8_t sequence;
    // The fields after unescaping. 0x1B 0x02 in the wire bytes becomes a plain 0x02 here.
    std::vector<std::string> fields;
    // The command code and extension as hex text of the first two fields' bytes, e.g. bytes 0x1B
    // 0x03 give "1B03".
    std::string code;
    std::string extension;
    Bytes raw;  // what the emulator must record: from the (last) STX to the checksum
    Bytes answer;
};

// The raw log keeps escape bytes and starts at the last STX. The frame cut short after its first
// separator is therefore dropped, and noise before or after a frame is neither logged nor
// answered.
TEST(PrinterEmulator, UnframesHostFramesAndAnswersThem) {
    const Bytes escapedRequest = {0x02, 0x83, 0x0A, 0x1B, 0x02, 0x1C, 0x1B, 0x1B,
                                  0x1B, 0x03, 0x03, '0',  '1',  '1',  'F'};
    const Bytes reply83 = {0x02, 0x83, 0x00, 0x00, 0x1C, 0x00, 0x00, 0x1C, 0x1C,
                           0x00, 0x00,     0x1C, 0x03, '0',  '0',  'F',  '8'};
    const Bytes lowerCase = {0x02, 0x82, 0x0A, 0x0A, 0x1C, 0x00, 0x00, 0x03, '0', '0', 'b', '7'};
    const Bytes wrongDigits = {0x02, 0x82, 0x0A, 0x0A, 0x1C, 0x00, 0x00, 0x03, '0', '0', 'B', '8'};
    const Bytes cutShort = {0x02, 0x82, 0x0A, 0x0A, 0x1C};
    const Bytes noise = {'x', 0x1A, 0x00, 0x41};
    const std::string code0A0A{'\x0A', '\x0A'};
    const std::string ext0000(2, '\0');

    const HostFrameCase cases[] = {
        {"empty frame", {0x02, 0x82, 0x03, '0', '0', '8', '7'}, true, 0x82, {}, "", "",
         {0x02, 0x82, 0x03, '0', '0', '8', '7'}, Bytes{ACK} + kDefaultReply82},
        {"command and extension", kRequest0A0A, true, 0x82, {code0A0A, ext0000}, "0A0A", "0000",
         kRequest0A0A, Bytes{ACK} + kDefaultReply82},
        {"escaped field bytes", escapedRequest, true, 0x83,
         {std::string{'\x0A', '\x02'}, std::string{'\x1B', '\x03'}}, "0A02", "1B03",
         escapedRequest, Bytes{ACK} + reply83},
        {"lower-case checksum", lowerCase, false, 0x82, {code0A0A, ext0000}, "0A0A", "0000",
         lowerCase, Bytes{NAK}},
        {"wrong checksum", wrongDigits, false, 0x82, {code0A0A, ext0000}, "0A0A", "0000",
         wrongDigits, Bytes{NAK}},
        {"bare STX restarts the frame", cutShort + kRequest0A0A, true, 0x82, {code0A0A, ext0000},
         "0A0A", "0000", kRequest0A0A, Bytes{ACK} + kDefaultReply82},
        {"noise between frames", noise + kRequest0A0A + noise, true, 0x82, {code0A0A, ext0000},
         "0A0A", "0000", kRequest0A0A, Bytes{ACK} + kDefaultReply82},
    };

    // One emulator serves all cases. clearLog makes frames() hold only the current case's frame.
    PrinterEmulator emulator;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        emulator.clearLog();
        // Destroyed at the end of each iteration, so each case opens and closes the device once.
        HostPort host(emulator.devicePath());  // a fresh open per case, as programs do
        ASSERT_TRUE(host.isOpen());
        host.send(c.sent);
        // receive keeps listening for 150 ms after the expected count, so a duplicated or longer
        // answer fails this comparison.
        EXPECT_EQ(host.receive(c.answer.size()), c.answer);

        ASSERT_TRUE(emulator.waitForFrames(1, 2000));
        const auto frames = emulator.frames();
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].checksumOk, c.checksumOk);
        EXPECT_EQ(frames[0].sequence, c.sequence);
        EXPECT_EQ(frames[0].fields, c.fields);
        EXPECT_EQ(frames[0].commandCode(), c.code);
        EXPECT_EQ(frames[0].extension(), c.extension);
        EXPECT_EQ(frames[0].raw, c.raw);

        // A good reply is acknowledged; a NAK is answered with NAK, and the
        // printer repeats its NAK.
        const uint8_t hostByte = c.checksumOk ? ACK : NAK;
        // A host NAK on a bad-checksum case must draw exactly one more NAK. After a host ACK, the
        // 150 ms listen must come back empty.
        host.send({hostByte});
        ASSERT_TRUE(emulator.waitForControlBytes(1, 2000));
        EXPECT_EQ(emulator.controlBytes(), Bytes{hostByte});
        EXPECT_EQ(host.receive(c.checksumOk ? 0 : 1), c.checksumOk ? Bytes{} : Bytes{NAK});
    }
}

struct LookupCase {
    const char* name;
    Bytes request;
    Bytes reply;  // without the leading ACK
};

// The default reply applies only where no scripted entry matches. Status words and the return code
// go out high byte first, and 0x02, 0x03, 0x1A and 0x1B are each escaped with 0x1B. For example,
// printerStatus 0x0003 goes out as 00 1B 03 and fiscalStatus 0x1A80 as 1B 1A 80.
TEST(PrinterEmulator, ScriptLookupAndReplyEscaping) {
    PrinterEmulator emulator;
    ReplySpec anyExtension;
    anyExtension.printerStatus = 0x0003;
    anyExtension.fiscalStatus = 0x1A80;
    anyExtension.returnCode = 0x0002;
    anyExtension.data = {"12", "A\x1BZ"};
    // "*" matches any extension of 0A02, including a request with no extension field.
    emulator.script("0A02", "*", anyExtension);
    ReplySpec exact;
    exact.returnCode = 0x0101;
    // The exact "0001" entry takes precedence over the "*" entry for the same command.
    emulator.script("0A02", "0001", exact);
    ReplySpec noExtension;
    noExtension.data = {"X"};
    // An empty extension matches only a request that has no extension field. 0E01/0000 therefore
    // falls through to the default reply.
    emulator.script("0E01", "", noExtension);
    ReplySpec fallback;
    fallback.returnCode = 0x0110;
    emulator.setDefaultReply(fallback);

    const LookupCase cases[] = {
        {"0A02/0000 takes the * entry, every escapable byte escaped",
         {0x02, 0x84, 0x0A, 0x1B, 0x02, 0x1C, 0x00, 0x00, 0x03, '0', '0', 'C', 'C'},
         {0x02, 0x84, 0x00, 0x1B, 0x03, 0x1C, 0x1B, 0x1A, 0x80, 0x1C, 0x1C, 0x00, 0x1B, 0x02,
          0x1C, 0x1C, '1', '2', 0x1C, 'A', 0x1B, 0x1B, 'Z', 0x03, '0', '3', '5', '5'}},
        {"0A02/0001 takes its exact entry",
         {0x02, 0x85, 0x0A, 0x1B, 0x02, 0x1C, 0x00, 0x01, 0x03, '0', '0', 'C', 'E'},
         {0x02, 0x85, 0x00, 0x00, 0x1C, 0x00, 0x00, 0x1C, 0x1C, 0x01, 0x01, 0x1C, 0x03,
          '0', '0', 'F', 'C'}},
        {"0A02 without extension takes the * entry",
         {0x02, 0x86, 0x0A, 0x1B, 0x02, 0x03, '0', '0', 'B', '2'},
         {0x02, 0x86, 0x00, 0x1B, 0x03, 0x1C, 0x1B, 0x1A, 0x80, 0x1C, 0x1C, 0x00, 0x1B, 0x02,
          0x1C, 0x1C, '1', '2', 0x1C, 'A', 0x1B, 0x1B, 'Z', 0x03, '0', '3', '5', '7'}},
        {"0E01 without extension takes the empty-extension entry",
         {0x02, 0x87, 0x0E, 0x01, 0x03, '0', '0', '9', 'B'},
         {0x02, 0x87, 0x00, 0x00, 0x1C, 0x00, 0x00, 0x1C, 0x1C, 0x00, 0x00, 0x1C, 0x1C, 'X',
          0x03, '0', '1', '7', '0'}},
        {"0E01/0000 has no entry: default reply",
         {0x02, 0x88, 0x0E, 0x01, 0x1C, 0x00, 0x00, 0x03, '0', '0', 'B', '8'},
         {0x02, 0x88, 0x00, 0x00, 0x1C, 0x00, 0x00, 0x1C, 0x1C, 0x01, 0x10, 0x1C, 0x03,
          '0', '1', '0', 'E'}},
    };

    // A single port serves every case. Each reply is ACKed so the emulator accepts the next
    // request, and control bytes accumulate because clearLog is never called, hence five ACKs at
    // the end.
    HostPort host(emulator.devicePath());
    ASSERT_TRUE(host.isOpen());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.send(c.request);
        const Bytes expected = Bytes{ACK} + c.reply;
        EXPECT_EQ(host.receive(expected.size()), expected);
        host.send({ACK});
    }
    ASSERT_TRUE(emulator.waitForControlBytes(std::size(cases), 2000));
    EXPECT_EQ(emulator.controlBytes(), Bytes(std::size(cases), ACK));
}

struct FaultCase {
    const char* name;
    std::string field3;
    Fault fault;
    // -1 means the fault never ends: no round counts as normal and the host never ACKs.
    int faultCount;
    Bytes faulty;  // the whole answer while the fault lasts
    Bytes normal;  // the whole answer afterwards
    // The host never resends the request. Each NAK alone must produce a new answer, which is why
    // only one frame is logged.
    int rounds;    // answers read; the host NAKs each one but the last
};

// Worked example for "NAK twice": rounds 0 and 1 expect a NAK and the host NAKs each one; round 2
// expects the normal answer, which the host ACKs. The control bytes are then NAK NAK ACK. "NAK
// always" ends with NAK NAK and no ACK.
TEST(PrinterEmulator, FaultsLastFaultCountAnswersAndHostNakGetsAnotherAnswer) {
    const Bytes normal = Bytes{ACK} + kDefaultReply82;
    // The default reply with its checksum 00F7 off by one, and in lower case.
    const Bytes badSum = {0x02, 0x82, 0x00, 0x00, 0x1C, 0x00, 0x00, 0x1C, 0x1C,
                          0x00, 0x00, 0x1C, 0x03, '0',  '0',  'F',  '8'};
    const Bytes lowerSum = {0x02, 0x82, 0x00, 0x00, 0x1C, 0x00, 0x00, 0x1C, 0x1C,
                            0x00, 0x00, 0x1C, 0x03, '0',  '0',  'f',  '7'};
    // Field 3 holding 0x10 makes the checksum 0107: no letter to lower-case,
    // so the emulator pads field 5 until there is one (0x01 x3 -> 010a).
    const Bytes digitsOnly = {ACK,  0x02, 0x82, 0x00, 0x00, 0x1C, 0x00, 0x00, 0x1C, 0x10,
                              0x1C, 0x00, 0x00, 0x1C, 0x03, '0',  '1',  '0',  '7'};
    const Bytes padded = {ACK,  0x02, 0x82, 0x00, 0x00, 0x1C, 0x00, 0x00, 0x1C, 0x10, 0x1C,
                          0x00, 0x00, 0x1C, 0x01, 0x01, 0x01, 0x03, '0',  '1',  '0',  'a'};
    const Bytes cut = {0x02, 0x82, 0x00, 0x00, 0x1C, 0x00};

    const FaultCase cases[] = {
        {"NAK twice", "", Fault::Nak, 2, {NAK}, normal, 3},
        {"NAK always", "", Fault::Nak, -1, {NAK}, normal, 3},
        {"bad checksum", "", Fault::BadChecksum, 1, Bytes{ACK} + badSum, normal, 2},
        {"lower-case checksum", "", Fault::LowerCaseChecksum, 1, Bytes{ACK} + lowerSum, normal, 2},
        {"lower-case checksum, padded", std::string(1, '\x10'), Fault::LowerCaseChecksum, 1,
         padded, digitsOnly, 2},
        {"silence", "", Fault::Silence, 1, {}, normal, 2},
        {"stray first byte", "", Fault::GarbageFirstByte, 1, Bytes{0x41} + normal, normal, 2},
        {"STX mid-frame", "", Fault::StxMidFrame, 1, Bytes{ACK} + cut + kDefaultReply82, normal, 2},
        {"no ACK", "", Fault::NoAck, 1, kDefaultReply82, normal, 2},
        {"partial frame, then silence", "", Fault::PartialFrame, 1, Bytes{ACK} + cut, normal, 2},
    };

    PrinterEmulator emulator;
    HostPort host(emulator.devicePath());
    ASSERT_TRUE(host.isOpen());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReplySpec scripted;
        scripted.field3 = c.field3;
        scripted.fault = c.fault;
        scripted.faultCount = c.faultCount;
        // Re-scripted per case, with the log cleared after scripting, so frames() and
        // controlBytes() start empty for each case.
        emulator.script("0A0A", "0000", scripted);
        emulator.clearLog();

        host.send(kRequest0A0A);
        Bytes expectedControl;
        bool lastNormal = false;
        for (int round = 0; round < c.rounds; ++round) {
            SCOPED_TRACE("answer " + std::to_string(round + 1));
            // A round is normal once its index reaches faultCount. With faultCount 1, only round 0
            // shows the fault.
            lastNormal = c.faultCount >= 0 && round >= c.faultCount;
            const Bytes& expected = lastNormal ? c.normal : c.faulty;
            EXPECT_EQ(host.receive(expected.size()), expected);
            if (round + 1 < c.rounds) {
                host.send({NAK});
                expectedControl.push_back(NAK);
            }
        }
        if (lastNormal) {
            host.send({ACK});
            expectedControl.push_back(ACK);
        }
        ASSERT_TRUE(emulator.waitForControlBytes(expectedControl.size(), 2000));
        EXPECT_EQ(emulator.controlBytes(), expectedControl);
        EXPECT_EQ(emulator.frames().size(), 1u);
    }
}

// The two status frames use sequence 0x80 and carry only the two status words. The ACK itself
// waits out the 300 ms delay, since the first readable byte is timed.
TEST(PrinterEmulator, StatusFramesComeAfterTheDelayAndBeforeTheReply) {
    PrinterEmulator emulator;
    ReplySpec scripted;
    scripted.printerStatus = 0x0001;
    scripted.fiscalStatus = 0x0003;
    scripted.statusFrames = 2;
    scripted.delayMs = 300;
    emulator.setDefaultReply(scripted);

    const Bytes status = {0x02, 0x80, 0x00, 0x01, 0x1C, 0x00, 0x1B, 0x03, 0x03, '0', '0', 'C', '0'};
    // The reply echoes the request's sequence 0x82. Its fiscal status 0x0003 is escaped as 00 1B
    // 03, just as in the status frames.
    const Bytes reply = {0x02, 0x82, 0x00, 0x01, 0x1C, 0x00, 0x1B, 0x03, 0x1C, 0x1C,
                         0x00, 0x00, 0x1C, 0x03, '0',  '1',  '1',  '6'};
    const Bytes expected = Bytes{ACK} + status + status + reply;

    HostPort host(emulator.devicePath());
    ASSERT_TRUE(host.isOpen());
    const auto sent = Clock::now();
    host.send(kRequest0A0A);
    EXPECT_GE(host.msUntilReadable(sent), 300);
    EXPECT_EQ(host.receive(expected.size()), expected);
}

}  // namespace
}  // namespace zavrotest

namespace zavrotest {
namespace {

// The endless frame goes on far past any reply buffer while the host reads,
// stops when the host leaves the line full, and starts again on a host NAK.
TEST(PrinterEmulator, EndlessFrameRunsWhileTheHostReads) {
    PrinterEmulator emulator;
    ReplySpec scripted;
    scripted.fault = Fault::EndlessFrame;
    emulator.script("0A0A", "0000", scripted);
    HostPort host(emulator.devicePath());
    ASSERT_TRUE(host.isOpen());
    host.send(kRequest0A0A);

    // 32768 bytes, read with receiveExactly so the test never reads past them while the stream is
    // still running.
    const size_t many = 4 * 8192;
    const Bytes got = host.receiveExactly(many);
    ASSERT_EQ(got.size(), many);
    EXPECT_EQ(Bytes(got.begin(), got.begin() + 3), (Bytes{ACK, 0x02, 0x82}));
    // The first three bytes are ACK, STX and the sequence; every byte after them must be 'x'. The
    // cast matches the signed type that std::count returns.
    EXPECT_EQ(std::count(got.begin() + 3, got.end(), 'x'), static_cast<long>(many - 3));

    // The host stops reading: the line fills and the stream ends.
    EXPECT_TRUE(emulator.waitForStreamEnd(2000 + kStreamStallMs));
    // The host has sent nothing since the request, so the stream ended on its own rather than on a
    // control byte.
    EXPECT_TRUE(emulator.controlBytes().empty());

    // Discards the old stream's unread bytes so that the next read starts at the restarted
    // answer's ACK.
    tcflush(host.fd(), TCIFLUSH);
    host.send({NAK});
    ASSERT_TRUE(emulator.waitForControlBytes(1, 2000));
    EXPECT_EQ(emulator.controlBytes(), Bytes{NAK});
    // Only 8 bytes are read, leaving the line to fill again so that the second stream also stalls
    // and ends.
    const Bytes again = host.receiveExactly(8);
    EXPECT_EQ(again, (Bytes{ACK, 0x02, 0x82, 'x', 'x', 'x', 'x', 'x'}));
    EXPECT_TRUE(emulator.waitForStreamEnd(2000 + kStreamStallMs));
}

}  // namespace
}  // namespace zavrotest
