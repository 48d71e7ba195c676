// An emulated fiscal printer on a pseudo-terminal, written from the printer's
// wire protocol. The library opens devicePath() like a real serial port; the
// emulator unframes every request, records it, and answers from a script.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <condition_variable>
#include <deque>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace zavrotest {

enum class Fault {
    None,
    Nak,                // answer a single NAK byte instead of ACK + reply
    BadChecksum,        // reply frame whose checksum digits are wrong
    LowerCaseChecksum,  // reply frame whose checksum uses lower-case hex digits
    Silence,            // answer nothing at all
    GarbageFirstByte,   // a stray byte (0x41) before the ACK
    StxMidFrame,        // ACK, STX, a sequence byte and some bytes, then the real frame
                        // starting again with an unescaped STX
    NoAck,              // the reply frame without a leading ACK
    PartialFrame,       // ACK, then a frame cut short after a few bytes, then silence
    EndlessFrame,       // ACK, STX, the sequence byte, then data bytes ('x') for as long as
                        // the host reads them: the stream ends when the host writes a
                        // byte or leaves the line full for kStreamStallMs
};

// How long a full line (the host no longer reads) ends an endless frame.
constexpr int kStreamStallMs = 100;

struct ReplySpec {
    uint16_t printerStatus = 0;     // field 1, two bytes, most significant first
    uint16_t fiscalStatus = 0;      // field 2
    std::string field3;             // field 3 (not read by the library)
    uint16_t returnCode = 0;        // field 4, two bytes
    std::string field5;             // field 5 (not read by the library)
    std::vector<std::string> data;  // fields 6 onward, raw bytes (escaped on the wire)
    int statusFrames = 0;           // status frames (sequence 0x80) sent before the reply
    int delayMs = 0;                // wait before the first byte of the answer
    Fault fault = Fault::None;
    int faultCount = -1;            // answers that carry the fault; -1: every answer
};

// One frame as the emulator received it from the host.
struct ReceivedFrame {
    uint8_t sequence = 0;
    std::vector<std::string> fields;  // unescaped, split on unescaped FS
    std::vector<uint8_t> raw;         // STX .. last checksum character, as received
    bool checksumOk = false;          // four upper-case hex digits of the byte sum

    std::string commandCode() const;  // field 0 as four upper-case hex digits ("0A02")
    std::string extension() const;    // field 1 as four upper-case hex digits, "" when absent
};

class PrinterEmulator {
public:
    PrinterEmulator();
    ~PrinterEmulator();
    PrinterEmulator(const PrinterEmulator&) = delete;
    PrinterEmulator& operator=(const PrinterEmulator&) = delete;

    // The pseudo-terminal's slave device path ("/dev/pts/N").
    const std::string& devicePath() const { return path_; }

    // Reply for a command code ("0A0A") with an extension ("0000"); an empty
    // extension matches a frame without one, "*" matches any extension.
    void script(const std::string& code, const std::string& extension, const ReplySpec& reply);
    // Replies for the next requests of that code and extension, one each in
    // order (a host NAK repeats the current one); the last stays in force.
    void scriptSequence(const std::string& code, const std::string& extension,
                        const std::vector<ReplySpec>& replies);
    // Reply for every request no script matches (status 0, return code 0, no data by default).
    void setDefaultReply(const ReplySpec& reply);

    std::vector<ReceivedFrame> frames() const;
    // Single ACK (0x06) and NAK (0x15) bytes the host sent outside frames, in order.
    std::vector<uint8_t> controlBytes() const;
    // Waits until at least n frames / n control bytes were received.
    bool waitForFrames(size_t n, int timeoutMs) const;
    bool waitForControlBytes(size_t n, int timeoutMs) const;
    // Waits until no endless frame is being sent.
    bool waitForStreamEnd(int timeoutMs) const;
    // Forgets frames and control bytes received so far.
    void clearLog();

private:
    enum class ParseState { Idle, Sequence, Fields, Trailer };

    void run();
    // Host byte stream, one byte at a time (emulator thread only).
    void feed(uint8_t byte);
    void startFrame();
    void finishFrame();
    void controlByte(uint8_t byte);
    // One answer to the request `last_`; faults are counted per script entry.
    void answer();
    // A new request takes the next reply of its sequence, if one is queued.
    void advanceSequence(const ReceivedFrame& request);
    // Writes all bytes in one write() (repeated only after a partial write);
    // false when the emulator is shutting down or the master failed.
    bool send(const std::vector<uint8_t>& bytes);
    // Sleeps, but returns false at once when the emulator is shutting down.
    bool pause(int ms);
    // The endless frame's data: started by an answer, fed whenever the line
    // takes more, ended by a host byte or a line that stays full.
    bool isStreaming() const;
    void startStream();
    void streamMore();
    void endStream();
    void closeAll();

    std::string path_;
    int master_ = -1;
    int slave_ = -1;     // kept open so the master never reads EIO between host opens
    int wakePipe_[2] = {-1, -1};
    std::thread thread_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<std::string, ReplySpec> scripts_;
    std::map<std::string, std::deque<ReplySpec>> queued_;  // later replies of a sequence
    std::set<std::string> sequenceStarted_;                 // sequences whose first reply went out
    ReplySpec default_;
    std::map<std::string, int> faultsUsed_;
    std::vector<ReceivedFrame> frames_;
    std::vector<uint8_t> control_;
    bool streaming_ = false;  // an endless frame is being sent

    // Emulator thread only: the frame being received and the exchange state.
    ParseState state_ = ParseState::Idle;
    ReceivedFrame current_;
    std::string field_;
    bool escape_ = false;
    size_t etxAt_ = 0;
    ReceivedFrame last_;       // the last request answered
    bool awaiting_ = false;    // an answer went out; a host NAK asks for it again
    bool lastWasNak_ = false;  // the last request had a bad checksum: answer NAK again
};

}  // namespace zavrotest
