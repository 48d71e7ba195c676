// The transport over the emulated printer: frames on the wire, the reply
// reader with its status frames and NAK rounds, field reads and port set-up.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "link/checksum.h"
#include "link/serial_l.h"
#include "transport_fixture.h"

using namespace zavrotest;

namespace {

// Appends the four checksum characters of the bytes from STX to ETX, giving a whole frame. For {02
// 82 03} the sum is 0x87, so "0087" is appended, as KnownChecksums expects.
std::vector<uint8_t> withChecksum(std::vector<uint8_t> frame) {
    const std::string sum = checksumText(frame);
    frame.insert(frame.end(), sum.begin(), sum.end());
    return frame;
}

// The next search starts one byte after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
int countOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The single ACK the host sends for a good reply. Status frames before the reply add no control
// bytes.
const std::vector<uint8_t> kAckOnly = {0x06};

}  // namespace

// The global starts at 0x81 and each call increments before returning. From 0xFE the calls give
// 0xFF and then wrap to 0x81, so 0x80 and the bytes below it never come out.
TEST(SequenceNumber, StartsAfterLoadAt0x81AndSkips0x80OnWrap) {
    EXPECT_EQ(uchSequenceNumber, 0x81);
    EXPECT_EQ(uchGetSequenceNumber(), 0x82);
    uchSequenceNumber = 0xFE;
    EXPECT_EQ(uchGetSequenceNumber(), 0xFF);
    EXPECT_EQ(uchGetSequenceNumber(), 0x81);
    // The cycle 0x81 to 0xFF is 127 values long, so 300 calls go round it more than twice and
    // cross the wrap each time.
    for (int i = 0; i < 300; ++i) EXPECT_NE(uchGetSequenceNumber(), 0x80);
}

// Reads exactly the given number of characters. A non-digit gives 13 and a value of 0, and zero
// characters give 0 with a value of 0.
TEST(FieldNumber, ReadsExactlyNDecimalCharacters) {
    int value = -1;
    EXPECT_EQ(iField_Numeric_Value(reinterpret_cast<const unsigned char*>("42"), 2, &value), 0);
    EXPECT_EQ(value, 42);
    // The blank fails the read, and the value is set to 0 rather than left at 42 from the call
    // before.
    EXPECT_EQ(iField_Numeric_Value(reinterpret_cast<const unsigned char*>("4 "), 2, &value), 13);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(iField_Numeric_Value(reinterpret_cast<const unsigned char*>(""), 0, &value), 0);
    EXPECT_EQ(value, 0);
}

// All 256 byte values are checked. Exactly eight are escaped: STX, ETX and 0x1A to 0x1F, a range
// that includes ESC (0x1B) and FS (0x1C).
TEST(EscapedBytes, AreExactlyTheEightFramingBytes) {
    std::vector<int> escaped;
    for (int b = 0; b < 256; ++b)
        if (bIs_Escaped_Char(static_cast<unsigned char>(b))) escaped.push_back(b);
    EXPECT_EQ(escaped, (std::vector<int>{0x02, 0x03, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F}));
}

// The sequence number is reset to 0x81 for each test, so every test's first frame carries 0x82 and
// the expected bytes below do not depend on test order.
class FrameTest : public TransportTest {
protected:
    void SetUp() override {
        TransportTest::SetUp();
        uchSequenceNumber = 0x81;  // as after load
        ASSERT_EQ(openLine(), 0);
    }
};

TEST_F(FrameTest, FramesOnTheWire) {
    struct Case {
        const char* name;
        std::string code, extension;
        std::vector<std::string> texts;
        std::vector<uint8_t> stxToEtx;  // expected frame before its checksum
    };
    // Sequence bytes run 0x82, 0x83, ... from the state after load.
    const std::vector<Case> cases = {
        {"command and extension", "0A0A", "0000", {}, {0x02, 0x82, 0x0A, 0x0A, 0x1C, 0x00, 0x00, 0x03}},
        {"escaped command byte", "0A02", "", {}, {0x02, 0x83, 0x0A, 0x1B, 0x02, 0x03}},
        {"text with ESC and ETX", "0A02", "0001", {std::string("a\x1b" "b\x03", 4)},
         {0x02, 0x84, 0x0A, 0x1B, 0x02, 0x1C, 0x00, 0x01, 0x1C, 'a', 0x1B, 0x1B, 'b', 0x1B, 0x03, 0x03}},
        {"two texts", "0B01", "", {"AB", "C"}, {0x02, 0x85, 0x0B, 0x01, 0x1C, 'A', 'B', 0x1C, 'C', 0x03}},
    };
    // Hex code "0A02" becomes bytes 0A and 02, and 02 is STX, so it goes out as 1B 02. An empty
    // extension adds no field and no FS. The text "a ESC b ETX" becomes 'a' 1B 1B 'b' 1B 03.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The emulated printer records each frame as it arrives. lastFrame is that record, and
        // checksumOk is the printer's own check of the four characters.
        ASSERT_EQ(sendCommand(c.code, c.extension, c.texts), 0);
        const ReceivedFrame frame = lastFrame();
        EXPECT_EQ(frame.raw, withChecksum(c.stxToEtx));
        EXPECT_TRUE(frame.checksumOk);

        // The copy of the sent frame kept by the transport must match, byte for byte, what reached
        // the wire.
        unsigned char sent[SERIAL_BUFFER_SIZE + 1];
        int length = 0;
        ASSERT_EQ(_iSerial_Get_Sent_Frame(sent, &length), 0);
        EXPECT_EQ(std::vector<uint8_t>(sent, sent + length), frame.raw);
    }
}

// An empty message is STX, the sequence byte and ETX: 0x02 + 0x82 + 0x03 = 0x87, so "0087". With
// 0A 0A FS 00 00 added, the sum rises to 0xB7.
TEST_F(FrameTest, KnownChecksums) {
    _vSerial_Purge_Message();
    ASSERT_EQ(_iSerial_Send_Message(), 0);
    EXPECT_EQ(lastFrame().raw, bytesOf("\x02\x82\x03" "0087"));

    // The first send used 0x82, so the counter goes back to 0x81 for the second frame to carry
    // 0x82 as well.
    uchSequenceNumber = 0x81;
    ASSERT_EQ(sendCommand("0A0A", "0000"), 0);
    EXPECT_EQ(lastFrame().raw, bytesOf(std::string("\x02\x82\x0A\x0A\x1C\x00\x00\x03" "00B7", 12)));
}

// Each raw field brings a separator, and the one after the last field is removed at the send. The
// frame holds exactly two fields, not a trailing empty third.
TEST_F(FrameTest, RawFieldsDropTheLastSeparatorAtTheSend) {
    _vSerial_Purge_Message();
    ASSERT_EQ(_iSerial_Add_Field(reinterpret_cast<const unsigned char*>("AB"), 2), 0);
    ASSERT_EQ(_iSerial_Add_Field(reinterpret_cast<const unsigned char*>("C"), 1), 0);
    ASSERT_EQ(_iSerial_Send_Message(), 0);
    EXPECT_EQ(lastFrame().fields, (std::vector<std::string>{"AB", "C"}));
}

TEST_F(FrameTest, SequenceWrapsFrom0xFFTo0x81) {
    uchSequenceNumber = 0xFE;
    ASSERT_EQ(sendCommand("0A0A", "0000"), 0);
    ASSERT_EQ(sendCommand("0A0A", "0000"), 0);
    const std::vector<ReceivedFrame> frames = printer.frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].sequence, 0xFF);
    EXPECT_EQ(frames[1].sequence, 0x81);
}

// Each refused field returns its code and adds nothing. After four refusals the frame holds only
// the two accepted fields: kind 1 turns "0A0A" into bytes 0A 0A and "0000" into two zero bytes.
TEST_F(FrameTest, RefusedFieldsLeaveTheMessageUnchanged) {
    _vSerial_Purge_Message();
    ASSERT_EQ(_iSerial_Add_FieldEx(reinterpret_cast<const unsigned char*>("0A0A"), 4, 1, true), 0);
    struct Refusal {
        const char* name;
        std::string data;
        unsigned kind;
        int code;
    };
    // Odd or non-hex digits give 10, an unknown kind gives 13, and 4097 characters of kind 2 give
    // 9.
    const std::vector<Refusal> refusals = {
        {"odd hex digits", "0A0", 1, 10},
        {"non-hex digit", "0G", 1, 10},
        {"unknown kind", "AB", 3, 13},
        {"more than 4096 input characters", std::string(4097, 'x'), 2, 9},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(_iSerial_Add_FieldEx(reinterpret_cast<const unsigned char*>(r.data.data()),
                                       static_cast<int>(r.data.size()), r.kind, true),
                  r.code);
    }
    ASSERT_EQ(_iSerial_Add_FieldEx(reinterpret_cast<const unsigned char*>("0000"), 4, 1, false), 0);
    ASSERT_EQ(_iSerial_Send_Message(), 0);
    EXPECT_EQ(lastFrame().fields, (std::vector<std::string>{std::string("\x0A\x0A", 2), std::string(2, '\0')}));
}

// The size limit counts input characters, so 4096 ESC bytes are accepted as a field. Escaped, they
// double to 8192 bytes, which leaves no room for the framing, so the send fails with 9.
TEST_F(FrameTest, PayloadLimits) {
    _vSerial_Purge_Message();
    const std::string escapes(4096, '\x1B');  // 4096 input characters, 8192 bytes escaped
    EXPECT_EQ(_iSerial_Add_FieldEx(reinterpret_cast<const unsigned char*>(escapes.data()), 4096, 2, false), 0);
    // The payload fills the buffer: the frame cannot be built.
    EXPECT_EQ(_iSerial_Send_Message(), 9);
    // The failed build is recorded as the last error, and the line stays open.
    EXPECT_EQ(_iSerial_Get_Last_Comm_Error(), 9);
    EXPECT_EQ(_iSerial_Get_Comm_State(), COMM_OPEN);

    _vSerial_Purge_Message();
    const std::string text(4000, 'x');
    EXPECT_EQ(_iSerial_Add_Field(reinterpret_cast<const unsigned char*>(text.data()), 4000), 0);
    const std::string more(200, 'y');
    // Each of these fields is under 4096 characters on its own, yet adding 200 after 4000 is
    // refused with 9.
    EXPECT_EQ(_iSerial_Add_Field(reinterpret_cast<const unsigned char*>(more.data()), 200), 9);
}

// After a silent printer gives 6, the resend goes out with the same fields but takes the next
// sequence byte, 0x83, not the first frame's 0x82.
TEST_F(FrameTest, ResendTakesANewSequenceByteForTheSamePayload) {
    ReplySpec silent;
    silent.fault = Fault::Silence;
    printer.script("0A0A", "0000", silent);
    EXPECT_EQ(sendCommand("0A0A", "0000", {"abc"}), 6);

    // Only the resend is answered, by the printer's default reply.
    printer.script("0A0A", "0000", ReplySpec{});
    ASSERT_EQ(_iSerial_Resend_Message(), 0);
    const std::vector<ReceivedFrame> frames = printer.frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].fields, frames[1].fields);
    EXPECT_EQ(frames[0].sequence, 0x82);
    EXPECT_EQ(frames[1].sequence, 0x83);
}

// ---------------------------------------------------------------------------
// The reply reader

class ReplyTest : public TransportTest {
protected:
    // The line is opened and logging is turned on into the work directory. log() then joins every
    // file there whose name begins with "zalog_".
    void SetUp() override {
        TransportTest::SetUp();
        ASSERT_EQ(openLine(), 0);
        _vSerial_Set_Log(workDir().c_str(), 1);
    }
    std::string log() const {
        std::string all;
        // rfind with start 0 matches only at the front, so this is a prefix test.
        for (const std::string& name : listDir(workDir()))
            if (name.rfind("zalog_", 0) == 0) all += readFile(workDir() + name);
        return all;
    }
    // Reply field `index` read as text; the transport code when the read fails.
    static std::string textField(int index) {
        // A failed read returns "code N" instead of text, so the expectation's message shows the
        // transport's code.
        std::vector<char> text(SERIAL_BUFFER_SIZE);
        int length = 0;
        const int code = _iSerial_Get_Field(text.data(), &length, index);
        if (code != 0) return "code " + std::to_string(code);
        return std::string(text.data(), static_cast<size_t>(length));
    }
};

// Three status frames come before the reply, and the host acknowledges only the reply, with one
// ACK. The log has four "LLI" entries, one for each received frame, status frames included.
TEST_F(ReplyTest, StatusFramesBeforeTheReplyAreLoggedAndNotAcknowledged) {
    ReplySpec reply;
    reply.statusFrames = 3;
    reply.data = {"OK"};
    printer.script("0A0A", "0000", reply);
    ASSERT_EQ(sendCommand("0A0A", "0000"), 0);
    // The printer runs on its own and receives bytes after sendCommand returns, so the test waits
    // up to 2000 ms for the ACK to arrive.
    ASSERT_TRUE(printer.waitForControlBytes(1, 2000));
    EXPECT_EQ(printer.controlBytes(), kAckOnly);
    EXPECT_EQ(countOf(log(), "LLI"), 4);
    EXPECT_EQ(textField(6), "OK");
}

TEST_F(ReplyTest, OutcomesOfFaultyAnswers) {
    struct Case {
        const char* name;
        Fault fault;
        int faultCount;
        int code;
        std::vector<uint8_t> hostBytes;  // ACK and NAK bytes the printer received
    };
    // Every row whose fault never stops ends after ten NAK rounds. Silence and a cut-off frame
    // also lead to ten NAKs, but with code 6 instead of 27 or 24.
    const std::vector<uint8_t> tenNaks(10, 0x15);
    const std::vector<Case> cases = {
        {"reply without ACK is accepted", Fault::NoAck, -1, 0, {0x06}},
        {"restart at an unescaped STX", Fault::StxMidFrame, -1, 0, {0x06}},
        {"one lower-case checksum, then a good reply", Fault::LowerCaseChecksum, 1, 0, {0x15, 0x06}},
        {"garbage first byte, then a good reply", Fault::GarbageFirstByte, 1, 0, {0x15, 0x06}},
        {"one NAK, then a good reply", Fault::Nak, 1, 0, {0x15, 0x06}},
        {"lower-case checksums forever", Fault::LowerCaseChecksum, -1, 27, tenNaks},
        {"bad checksums forever", Fault::BadChecksum, -1, 27, tenNaks},
        {"NAK forever", Fault::Nak, -1, 24, tenNaks},
        {"silence", Fault::Silence, -1, 6, tenNaks},
        {"a partial frame, then silence", Fault::PartialFrame, -1, 6, tenNaks},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        printer.clearLog();
        ReplySpec reply;
        reply.data = {"1234"};
        reply.fault = c.fault;
        // A faultCount of -1 keeps the fault on every answer. A count of 1 spoils only the first
        // answer, so one NAK and then an ACK.
        reply.faultCount = c.faultCount;
        printer.script("0A0A", "0000", reply);
        EXPECT_EQ(sendCommand("0A0A", "0000"), c.code);
        EXPECT_EQ(_iSerial_Get_Last_Comm_Error(), c.code);
        EXPECT_EQ(_iSerial_Get_Comm_State(), COMM_OPEN);
        // The wait is not asserted, so a short count shows up in the comparison on the next line
        // instead.
        printer.waitForControlBytes(c.hostBytes.size(), 1000);
        EXPECT_EQ(printer.controlBytes(), c.hostBytes);
        // NAK rounds only ask for the reply again; the request frame itself goes out once.
        EXPECT_EQ(printer.frames().size(), 1u);  // NAK rounds do not resend the request
        if (c.code == 0) {
            int value = 0, length = 0;
            // Kind 4 reads field 6, "1234", as the number 1234.
            EXPECT_EQ(_iSerial_Get_FieldEx(&value, &length, 6, 4), 0);
            EXPECT_EQ(value, 1234);
        }
    }
}

// A printer that sends STX and then bytes for ever: the reply fails with 9
// once the receive buffer is full, at once, with neither NAK nor ACK.
TEST_F(ReplyTest, EndlessReplyEndsWith9WithoutNakRounds) {
    ReplySpec endless;
    endless.fault = Fault::EndlessFrame;
    printer.script("0A0A", "0000", endless);
    // The limit of one second shows the failure comes from the full buffer, not from any of the
    // protocol's waits.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(sendCommand("0A0A", "0000"), 9);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 1.0);  // a buffer's worth of bytes, no wait of the protocol
    EXPECT_EQ(_iSerial_Get_Last_Comm_Error(), 9);
    EXPECT_EQ(_iSerial_Get_Comm_State(), COMM_OPEN);
    // A reply that failed leaves no fields to read.
    EXPECT_EQ(_iSerial_Get_Field_Counter(), 0);

    ASSERT_TRUE(printer.waitForStreamEnd(3000));  // the printer sees that nobody reads
    EXPECT_TRUE(printer.controlBytes().empty());
    EXPECT_EQ(printer.frames().size(), 1u);
    // One "LLO" entry: the request frame. No NAK or ACK was sent for the endless stream.
    EXPECT_EQ(countOf(log(), "LLO"), 1);  // the frame only

    // The line still holds the stream's bytes: they are flushed before the next frame.
    ReplySpec good;
    good.data = {"OK"};
    printer.script("0A0A", "0000", good);
    ASSERT_EQ(sendCommand("0A0A", "0000"), 0);
    EXPECT_EQ(textField(6), "OK");
}

// The reply is stored from its sequence byte to its last checksum character
// with a zero byte after it, in 8192 bytes. The default reply's fields 1 to 5
// take 11 bytes, so 17 bytes besides the data.
TEST_F(ReplyTest, LargestReplyFitsTheBufferAndOneByteMoreFailsWith9) {
    struct Case {
        int dataBytes;
        int code;
        std::vector<uint8_t> hostBytes;
    };
    // 8174 data bytes plus 17 make 8191 stored bytes, and the zero byte after them fills the 8192.
    // One byte more fails with 9 and gets no ACK.
    const Case cases[] = {
        {8174, 0, {0x06}},
        {8175, 9, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataBytes);
        printer.clearLog();
        ReplySpec reply;
        reply.data = {std::string(static_cast<size_t>(c.dataBytes), 'd')};
        printer.script("0A0A", "0000", reply);
        EXPECT_EQ(sendCommand("0A0A", "0000"), c.code);
        printer.waitForControlBytes(c.hostBytes.size(), 1000);
        EXPECT_EQ(printer.controlBytes(), c.hostBytes);
        if (c.code != 0) continue;
        EXPECT_EQ(textField(6), reply.data[0]);
        std::vector<unsigned char> frame(SERIAL_BUFFER_SIZE + 1);
        int length = 0;
        // The copy includes the STX, so it is one byte longer than the stored bytes.
        EXPECT_EQ(_iSerial_Get_Received_Frame(frame.data(), &length), 0);
        EXPECT_EQ(length, SERIAL_BUFFER_SIZE);  // STX and the 8191 stored bytes
    }
}

// Eleven timeouts and eleven "LLO" entries: the reply wait runs out once after the frame and once
// after each of the ten NAKs.
TEST_F(ReplyTest, TimeoutIsLogged) {
    ReplySpec silent;
    silent.fault = Fault::Silence;
    printer.script("0A0A", "0000", silent);
    EXPECT_EQ(sendCommand("0A0A", "0000"), 6);
    EXPECT_EQ(countOf(log(), "ERROR_SERIAL_TIMEOUT_ERROR"), 11);
    EXPECT_EQ(countOf(log(), "LLO"), 11);  // the frame and ten NAKs
}

// The fields are built by hand and the mask is set before the send. The wire still carries the
// real text, but the log holds neither the text nor its hex bytes.
TEST_F(ReplyTest, MaskedSendKeepsDataOutOfTheLog) {
    _vSerial_Purge_Message();
    ASSERT_EQ(_iSerial_Add_FieldEx(reinterpret_cast<const unsigned char*>("0E01"), 4, 1, true), 0);
    ASSERT_EQ(_iSerial_Add_FieldEx(reinterpret_cast<const unsigned char*>("0000"), 4, 1, true), 0);
    ASSERT_EQ(_iSerial_Add_FieldEx(reinterpret_cast<const unsigned char*>("SECRETKEY"), 9, 2, false), 0);
    _vSerial_Mask_Logged_Data(true);
    ASSERT_EQ(_iSerial_Send_Message(), 0);
    EXPECT_EQ(lastFrame().fields.back(), "SECRETKEY");
    EXPECT_EQ(log().find("SECRETKEY"), std::string::npos);
    EXPECT_EQ(log().find("53 45 43 52"), std::string::npos);  // "SECR" in the hex columns
    // Nine 0x2A bytes in the hex columns, one for each of the nine characters, replace the data.
    EXPECT_EQ(countOf(log(), "2A "), 9);                      // nine '*' bytes instead

    // The mask ends with the message: the next send logs its data.
    ASSERT_EQ(sendCommand("0A0A", "0000", {"VISIBLE"}), 0);
    EXPECT_NE(log().find("VISIBLE"), std::string::npos);
}

TEST_F(ReplyTest, RealWaitsOfTheProtocol) {
    CLK_Set_Transport_Waits(-1, -1);  // 2 s before a NAK, 2 s for each reply byte
    ReplySpec reply;
    reply.fault = Fault::Silence;
    reply.faultCount = 1;
    printer.script("0A0A", "0000", reply);
    const auto start = std::chrono::steady_clock::now();
    // A silent first answer costs a byte wait of 2 s and then 2 s before the NAK, and the answer
    // to the NAK succeeds. That puts the time just over 4 s.
    EXPECT_EQ(sendCommand("0A0A", "0000"), 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(seconds, 3.9);  // a byte wait of 2 s, then 2 s before the NAK
    EXPECT_LT(seconds, 6.0);
}

// ---------------------------------------------------------------------------
// Reply fields

class FieldTest : public ReplyTest {
protected:
    // Fields 1 to 5 carry the status words and the return code, and data fields start at 6. Field
    // 7 holds an FS and field 8 holds ESC FS, both as data.
    void SetUp() override {
        ReplyTest::SetUp();
        ReplySpec reply;
        reply.printerStatus = 0x0102;
        reply.fiscalStatus = 0x8000;
        reply.returnCode = 0x1234;
        reply.data = {"0123", std::string("a\x1c" "b", 3), std::string("\x1b\x1c", 2), "4 "};
        printer.script("0A0A", "0000", reply);
        ASSERT_EQ(sendCommand("0A0A", "0000"), 0);
    }
};

TEST_F(FieldTest, CountAndTextFields) {
    // Nine fields: the five status fields and the four data fields. Field 0, the sequence byte, is
    // not counted.
    EXPECT_EQ(_iSerial_Get_Field_Counter(), 9);
    char text[SERIAL_BUFFER_SIZE];
    int length = 0;
    struct Case {
        int index;
        int code;
        std::string text;
    };
    const std::vector<Case> cases = {
        {6, 0, "0123"},
        {7, 0, std::string("a\x1c" "b", 3)},   // an escaped FS is data, not a boundary
        {8, 0, std::string("\x1b\x1c", 2)},    // ESC ESC ESC FS reads as ESC FS
        {9, 0, "4 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(_iSerial_Get_Field(text, &length, c.index), c.code);
        EXPECT_EQ(std::string(text, static_cast<size_t>(length)), c.text);
        EXPECT_EQ(text[length], '\0');
    }
    // An index past the last field, or a negative one, gives 11 and a length of 0.
    EXPECT_EQ(_iSerial_Get_Field(text, &length, 10), 11);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(_iSerial_Get_Field(text, &length, -1), 11);

    // Field 0 is the reply's sequence byte, one byte long. It equals the sequence byte of the
    // frame that was sent.
    ASSERT_EQ(_iSerial_Get_Field(text, &length, 0), 0);
    EXPECT_EQ(length, 1);
    EXPECT_EQ(static_cast<unsigned char>(text[0]), lastFrame().sequence);
}

// The kind decides how many bytes are written and what length is reported. Status fields store
// 2-byte words; decimal kinds on data fields store 4 bytes. Kind 0 stores the first byte, and a
// non-zero kind on field 0 reads field 1.
TEST_F(FieldTest, NumericKinds) {
    struct Case {
        int index, kind;
        int code;
        uint32_t value;
        int width;  // bytes stored
        int length;
    };
    const std::vector<Case> cases = {
        {1, 2, 0, 0x0102, 2, 2},   // printer status word
        {2, 3, 0, 0x8000, 2, 2},   // fiscal status word
        {4, 2, 0, 0x1234, 2, 2},   // return code
        {6, 2, 0, 123, 4, 2},      // decimal digits from field 6 on
        {6, 4, 0, 123, 4, 4},
        {6, 7, 0, 123, 4, 4},
        {9, 5, 13, 0, 4, 0},       // a blank is not a digit
        {6, 0, 0, '0', 1, 1},      // first byte
        {0, 2, 0, 0x0102, 2, 2},   // field 0 with another kind reads field 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "field " << c.index << " kind " << c.kind);
        unsigned char dest[8];
        // The destination is filled with 0xEE, so any byte written beyond the kind's width shows
        // up in the check at the end of the loop.
        std::memset(dest, 0xEE, sizeof dest);
        int length = -1;
        EXPECT_EQ(_iSerial_Get_FieldEx(dest, &length, c.index, c.kind), c.code);
        EXPECT_EQ(length, c.length);
        uint32_t value = 0;
        std::memcpy(&value, dest, static_cast<size_t>(c.width));
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(dest[c.width], 0xEE) << "wrote past the kind's width";
    }
    int value = 0, length = 0;
    // Kinds 9 and -1 are refused with 13.
    EXPECT_EQ(_iSerial_Get_FieldEx(&value, &length, 6, 9), 13);
    EXPECT_EQ(_iSerial_Get_FieldEx(&value, &length, 6, -1), 13);
}

TEST_F(FieldTest, FrameCopies) {
    unsigned char frame[SERIAL_BUFFER_SIZE + 1];
    int length = 0;
    // The copy runs from the STX to the last checksum character. ETX sits five bytes from the end,
    // followed by the checksum of every byte before it.
    ASSERT_EQ(_iSerial_Get_Received_Frame(frame, &length), 0);
    ASSERT_GT(length, 5);
    EXPECT_EQ(frame[0], 0x02);
    EXPECT_EQ(frame[length - 5], 0x03);
    const std::string tail(reinterpret_cast<char*>(frame) + length - 4, 4);
    EXPECT_EQ(tail, checksumText(std::vector<uint8_t>(frame, frame + length - 4)));

    // A null destination or a null length pointer gives 14, for both the received and the sent
    // frame copies.
    EXPECT_EQ(_iSerial_Get_Received_Frame(nullptr, &length), 14);
    EXPECT_EQ(_iSerial_Get_Received_Frame(frame, nullptr), 14);
    EXPECT_EQ(_iSerial_Get_Sent_Frame(nullptr, &length), 14);
}

// ---------------------------------------------------------------------------
// Port set-up

class PortTest : public TransportTest {};

TEST_F(PortTest, SetUpErrorsLeaveThePortClosed) {
    struct Case {
        const char* name;
        short port;
        int speed;
        short parity, dataBits, stopBits;
        bool device;
        int code;
    };
    // Ports 9 and -1 fail with 4 and bad speeds with 5. Bad parity, data bits and stop bits give
    // 17, 18 and 19. Port 0 with no device name tries usblp0 in the work directory, which is
    // absent, so 15.
    const std::vector<Case> cases = {
        {"port 9", 9, 9600, 'n', 8, 1, false, 4},
        {"port -1", -1, 9600, 'n', 8, 1, false, 4},
        {"speed outside the eight rates", 0, 9601, 'n', 8, 1, true, 5},
        {"parity x", 0, 9600, 'x', 8, 1, true, 17},
        {"6 data bits", 0, 9600, 'n', 6, 1, true, 18},
        {"3 stop bits", 0, 9600, 'n', 8, 3, true, 19},
        {"no such device", 0, 9600, 'n', 8, 1, false, 15},
    };
    // The port-name formats point into the work directory, so numbered ports resolve only to files
    // the test creates there.
    vSerial_Set_Port_Formats((workDir() + "ttyS%d").c_str(), (workDir() + "usblp%d").c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        STSERIAL_CONFIG config = {};
        config.sPort = c.port;
        config.iBaudRate = c.speed;
        config.sParity = c.parity;
        config.sDataBits = c.dataBits;
        config.sStopBits = c.stopBits;
        // Rows that set a device name use the working pseudo-terminal, so only the bad setting
        // listed in that row can fail the open.
        if (c.device) std::snprintf(config.szDevice, sizeof config.szDevice, "%s", printer.devicePath().c_str());
        EXPECT_EQ(_iSerial_Open_Port(&config), c.code);
        EXPECT_EQ(_iSerial_Get_Comm_State(), COMM_CLOSED);
    }
}

// A pseudo-terminal refuses parity and 7 data bits, so only the line the
// library itself asks for (no parity, 8 data bits, 1 stop bit) is opened here.
TEST_F(PortTest, EverySpeedOpens) {
    // Both 'n' and 'N' are accepted for no parity.
    for (short parity : {'n', 'N'})
        for (int speed : {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200}) {
            STSERIAL_CONFIG config = {};
            config.iBaudRate = speed;
            config.sParity = parity;
            config.sDataBits = 8;
            config.sStopBits = 1;
            std::snprintf(config.szDevice, sizeof config.szDevice, "%s", printer.devicePath().c_str());
            ASSERT_EQ(_iSerial_Open_Port(&config), 0) << static_cast<char>(parity) << " " << speed;
            // Each open is closed before the next; otherwise a second open returns 1, as the next
            // test shows.
            ASSERT_EQ(_iSerial_Close_Port(), 0);
        }
}

TEST_F(PortTest, OpenCloseStatesAndModemLines) {
    // With no line open, the status read gives 8, and close and send give 3 without reaching the
    // printer.
    EXPECT_EQ(_iSerial_Get_Comm_Status(), 8);  // no line open
    EXPECT_EQ(_iSerial_Close_Port(), 3);
    EXPECT_EQ(_iSerial_Send_Message(), 3);
    EXPECT_EQ(_iSerial_Get_Comm_State(), COMM_CLOSED);
    EXPECT_TRUE(printer.frames().empty());

    ASSERT_EQ(openLine(), 0);
    EXPECT_EQ(_iSerial_Get_Comm_State(), COMM_OPEN);
    // Opening again while open returns 1 and leaves the line open.
    EXPECT_EQ(openLine(), 1);
    EXPECT_EQ(_iSerial_Get_Comm_Status(), 0);  // a pseudo-terminal has no modem lines to read
    EXPECT_EQ(_iSerial_Close_Port(), 0);
    EXPECT_EQ(_iSerial_Get_Comm_State(), COMM_CLOSED);
}

TEST_F(PortTest, NumberedPortsUseTheirDeviceNames) {
    vSerial_Set_Port_Formats((workDir() + "ttyS%d").c_str(), (workDir() + "usblp%d").c_str());
    // The two links let port 3 open ttyS2 and port 0 open usblp0, so the frames reaching the
    // printer show which name each port number resolves to.
    ASSERT_EQ(symlink(printer.devicePath().c_str(), (workDir() + "ttyS2").c_str()), 0);
    ASSERT_EQ(symlink(printer.devicePath().c_str(), (workDir() + "usblp0").c_str()), 0);
    for (short port : {3, 0}) {
        SCOPED_TRACE(port);
        STSERIAL_CONFIG config = {};
        config.sPort = port;
        config.iBaudRate = 115200;
        config.sParity = 'n';
        config.sDataBits = 8;
        config.sStopBits = 1;
        ASSERT_EQ(_iSerial_Open_Port(&config), 0);
        EXPECT_EQ(sendCommand("0A0A", "0000", {"via port"}), 0);
        EXPECT_EQ(lastFrame().fields.back(), "via port");
        ASSERT_EQ(_iSerial_Close_Port(), 0);
    }
    STSERIAL_CONFIG other = {};
    other.sPort = 2;  // ttyS1: no such device here
    other.iBaudRate = 9600;
    other.sParity = 'n';
    other.sDataBits = 8;
    other.sStopBits = 1;
    EXPECT_EQ(_iSerial_Open_Port(&other), 15);
}
