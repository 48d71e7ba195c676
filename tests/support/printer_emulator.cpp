/*
 * Emulates a fiscal printer on a pseudo-terminal. The constructor opens the master side
 * non-blocking, sets the slave raw and starts a thread running run(), which stops once the
 * destructor writes to the wake pipe. Host bytes go through feed(), a state machine that unescapes
 * fields and collects the four checksum characters. finishFrame() logs each frame, then either
 * NAKs it or lets advanceSequence() and answer() pick a reply from scripts_, queued_ or default_.
 * Maps and logs are shared with test threads under mutex_, with changed_ waking the waitFor
 * methods; the parser fields belong to the emulator thread alone.
 */
#include "printer_emulator.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace zavrotest {

namespace {

constexpr uint8_t kStx = 0x02;
constexpr uint8_t kEtx = 0x03;
constexpr uint8_t kAck = 0x06;
constexpr uint8_t kNak = 0x15;
constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kFs = 0x1C;
// Status frames before a reply use this sequence byte; a reply reuses the request's sequence only
// when it is above this value, otherwise 0x81.
constexpr uint8_t kStatusSequence = 0x80;
constexpr uint8_t kStrayByte = 0x41;
constexpr uint8_t kStreamByte = 'x';

// Bytes that never appear bare inside a field: STX, ETX and 0x1A..0x1F
// (ESC and FS among them).
bool mustEscape(uint8_t b) {
    // Example: a field byte 0x1C goes out as 1B 1C, while 0x19 and 0x20 go out bare.
    return b == kStx || b == kEtx || (b >= 0x1A && b <= 0x1F);
}

// Two upper-case digits per byte, high nibble first: the bytes 0x0A 0x02 give "0A02", the form
// script keys use.
std::string hexText(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 0x0F];
    }
    return out;
}

// Low 16 bits of the byte sum, four upper-case hex digits.
std::string checksumText(uint32_t sum) {
    char text[8];
    // Example: a sum of 0x1ABCD keeps 0xABCD and gives "ABCD"; a sum of 0xC7 gives "00C7".
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(sum & 0xFFFFu));
    return text;
}

std::string word(uint16_t value) {
    return std::string{static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
}

// Wrong adds 1 to the sum before formatting; LowerCase turns the A-F digits of the true checksum
// into a-f.
enum class ChecksumForm { Right, Wrong, LowerCase };

// STX, sequence byte, escaped fields separated by FS, ETX, four checksum
// characters over everything from STX to ETX as sent.
std::vector<uint8_t> buildFrame(uint8_t sequence, const std::vector<std::string>& fields,
                                ChecksumForm form) {
    std::vector<uint8_t> frame{kStx, sequence};
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) frame.push_back(kFs);
        for (unsigned char c : fields[i]) {
            if (mustEscape(c)) frame.push_back(kEsc);
            frame.push_back(c);
        }
    }
    frame.push_back(kEtx);
    uint32_t sum = 0;
    // The sum covers STX, the sequence byte, every inserted ESC and FS, and ETX. Example: sequence
    // 0x81 and one field "A" give 0x02+0x81+0x41+0x03 = 0xC7, so the trailer is "00C7".
    for (uint8_t b : frame) sum += b;
    if (form == ChecksumForm::Wrong) sum += 1;
    std::string text = checksumText(sum);
    if (form == ChecksumForm::LowerCase) {
        for (char& c : text) {
            if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
        }
    }
    frame.insert(frame.end(), text.begin(), text.end());
    return frame;
}

// A reply frame cut short after its first field and one byte of the second.
std::vector<uint8_t> cutShortFrame(uint8_t sequence) { return {kStx, sequence, 0x00, 0x00, kFs, 0x00}; }

// Fields 1 to 5 always come first in this order, then the data fields; buildFrame() escapes them
// all.
std::vector<std::string> replyFields(const ReplySpec& scripted) {
    std::vector<std::string> fields{word(scripted.printerStatus), word(scripted.fiscalStatus), scripted.field3,
                                    word(scripted.returnCode), scripted.field5};
    fields.insert(fields.end(), scripted.data.begin(), scripted.data.end());
    return fields;
}

bool hasHexLetter(const std::vector<uint8_t>& frame) {
    for (size_t i = frame.size() - 4; i < frame.size(); ++i) {
        if (frame[i] >= 'A' && frame[i] <= 'F') return true;
    }
    return false;
}

// Key of scripts_, queued_, sequenceStarted_ and faultsUsed_: "0A0A" with "0000" gives
// "0A0A/0000"; an absent extension gives "0A0A/".
std::string scriptKey(const std::string& code, const std::string& extension) {
    return code + "/" + extension;
}

// Key of the default reply's fault counter; no command code contains a space.
const char* const kDefaultKey = " default";

[[noreturn]] void fail(const char* what) {
    throw std::runtime_error(std::string("printer emulator: ") + what + ": " + std::strerror(errno));
}

}  // namespace

std::string ReceivedFrame::commandCode() const {
    return fields.empty() ? std::string() : hexText(fields[0]);
}

std::string ReceivedFrame::extension() const {
    return fields.size() < 2 ? std::string() : hexText(fields[1]);
}

// Each step throws through fail() on error, and the catch closes whatever was opened, because the
// destructor never runs after a throwing constructor.
PrinterEmulator::PrinterEmulator() {
    try {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0) fail("posix_openpt");
        if (fcntl(master_, F_SETFD, FD_CLOEXEC) != 0) fail("fcntl");
        if (grantpt(master_) != 0) fail("grantpt");
        if (unlockpt(master_) != 0) fail("unlockpt");
        char name[128];
        if (ptsname_r(master_, name, sizeof name) != 0) fail("ptsname");
        path_ = name;
        // The slave stays open for the emulator's lifetime, and raw mode on it passes bytes with
        // no line editing or translation.
        slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (slave_ < 0) fail("open slave");
        termios tio{};
        if (tcgetattr(slave_, &tio) != 0) fail("tcgetattr");
        cfmakeraw(&tio);
        if (tcsetattr(slave_, TCSANOW, &tio) != 0) fail("tcsetattr");
        int flags = fcntl(master_, F_GETFL);
        // Non-blocking, so run() and send() wait in poll() rather than inside read() or write().
        if (flags < 0 || fcntl(master_, F_SETFL, flags | O_NONBLOCK) != 0) fail("fcntl");
        // run(), send() and pause() poll this pipe's read end and stop once the destructor's byte
        // arrives.
        if (pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) fail("pipe");
        thread_ = std::thread(&PrinterEmulator::run, this);
    } catch (...) {
        closeAll();
        throw;
    }
}

PrinterEmulator::~PrinterEmulator() {
    const uint8_t stop = 1;
    while (write(wakePipe_[1], &stop, 1) < 0 && errno == EINTR) {
    }
    if (thread_.joinable()) thread_.join();
    closeAll();
}

void PrinterEmulator::closeAll() {
    // Each descriptor is reset to -1 after closing, so unopened ones are skipped and a repeat call
    // does nothing.
    for (int* fd : {&master_, &slave_, &wakePipe_[0], &wakePipe_[1]}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
}

void PrinterEmulator::script(const std::string& code, const std::string& extension,
                             const ReplySpec& reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string key = scriptKey(code, extension);
    // A plain script also drops any sequence on the same key and restarts its fault count.
    scripts_[key] = reply;
    queued_.erase(key);
    sequenceStarted_.erase(key);
    faultsUsed_.erase(key);
}

void PrinterEmulator::scriptSequence(const std::string& code, const std::string& extension,
                                     const std::vector<ReplySpec>& replies) {
    if (replies.empty()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string key = scriptKey(code, extension);
    // The first reply takes effect at once and the rest wait in queued_. Example: replies A, B, C
    // answer requests with A, B, C, then C for every later request.
    queued_[key] = std::deque<ReplySpec>(replies.begin() + 1, replies.end());
    scripts_[key] = replies.front();
    faultsUsed_.erase(key);
    sequenceStarted_.erase(key);
}

void PrinterEmulator::advanceSequence(const ReceivedFrame& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    // This is the same lookup order as answer(): the exact extension first, then "*". Only the
    // first key that has a script advances, and a request no script matches changes nothing.
    for (const std::string& key : {scriptKey(request.commandCode(), request.extension()),
                                   scriptKey(request.commandCode(), "*")}) {
        if (scripts_.count(key) == 0) continue;
        // The first request of a sequence takes its first reply.
        auto queue = queued_.find(key);
        // insert() succeeds only on the key's first request, which keeps the reply set by
        // scriptSequence(). Each later request pops the next reply and restarts the fault count.
        if (queue != queued_.end() && !queue->second.empty() && !sequenceStarted_.insert(key).second) {
            scripts_[key] = queue->second.front();
            queue->second.pop_front();
            faultsUsed_.erase(key);
        }
        return;
    }
}

void PrinterEmulator::setDefaultReply(const ReplySpec& reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    default_ = reply;
    faultsUsed_.erase(kDefaultKey);
}

std::vector<ReceivedFrame> PrinterEmulator::frames() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return frames_;
}

std::vector<uint8_t> PrinterEmulator::controlBytes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return control_;
}

bool PrinterEmulator::waitForFrames(size_t n, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // finishFrame() notifies after each logged frame, so false means the timeout passed with fewer
    // than n frames.
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return frames_.size() >= n; });
}

bool PrinterEmulator::waitForControlBytes(size_t n, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return control_.size() >= n; });
}

bool PrinterEmulator::waitForStreamEnd(int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !streaming_; });
}

void PrinterEmulator::clearLog() {
    std::lock_guard<std::mutex> lock(mutex_);
    frames_.clear();
    control_.clear();
}

void PrinterEmulator::run() {
    uint8_t buffer[512];
    for (;;) {
        // While streaming, poll also waits for room to write and times out after kStreamStallMs;
        // otherwise it waits without a timeout for host bytes or the wake pipe.
        const bool streaming = isStreaming();
        pollfd fds[2] = {{master_, static_cast<short>(streaming ? POLLIN | POLLOUT : POLLIN), 0},
                         {wakePipe_[0], POLLIN, 0}};
        int ready = poll(fds, 2, streaming ? kStreamStallMs : -1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (ready == 0) {  // the host left the line full: the stream is over
            endStream();
            continue;
        }
        // Shutdown takes priority over host bytes reported by the same poll.
        if (fds[1].revents != 0) return;
        if (fds[0].revents & POLLIN) {
            ssize_t n = read(master_, buffer, sizeof buffer);
            if (n > 0) {
                endStream();  // the host speaks: a stream stops before its bytes are taken
                for (ssize_t i = 0; i < n; ++i) feed(buffer[i]);
                continue;
            }
            // A zero-byte read or any other error falls through, to streamMore() when streaming
            // and otherwise to the sleep below.
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        }
        if (streaming && (fds[0].revents & POLLOUT)) {
            streamMore();
            continue;
        }
        // Hang-up or error on the master: the slave we hold open should prevent
        // this, but never spin on it; look again after a short sleep.
        if (!pause(10)) return;
    }
}

bool PrinterEmulator::isStreaming() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return streaming_;
}

void PrinterEmulator::startStream() {
    std::lock_guard<std::mutex> lock(mutex_);
    streaming_ = true;
}

void PrinterEmulator::streamMore() {
    static const std::vector<uint8_t> chunk(512, kStreamByte);
    // Whatever the line takes now; the rest when poll says it has room.
    while (write(master_, chunk.data(), chunk.size()) < 0 && errno == EINTR) {
    }
}

void PrinterEmulator::endStream() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!streaming_) return;
        streaming_ = false;
    }
    changed_.notify_all();
}

void PrinterEmulator::startFrame() {
    // raw keeps the opening STX at index 0, so raw indices match the range the checksum covers.
    current_ = ReceivedFrame();
    current_.raw.push_back(kStx);
    field_.clear();
    escape_ = false;
    etxAt_ = 0;
    state_ = ParseState::Sequence;
}

void PrinterEmulator::feed(uint8_t byte) {
    switch (state_) {
    case ParseState::Idle:
        if (byte == kStx) {
            startFrame();
        } else if (byte == kAck || byte == kNak) {
            controlByte(byte);
        }
        // Anything else between frames is line noise and is dropped.
        return;
    case ParseState::Sequence:
        // In every state after Idle, a bare STX drops the partial frame unlogged and starts again;
        // only in Fields can a preceding ESC make it data.
        if (byte == kStx) {
            startFrame();
            return;
        }
        current_.raw.push_back(byte);
        current_.sequence = byte;
        state_ = ParseState::Fields;
        return;
    case ParseState::Fields:
        // The escaped byte goes into field_, while the ESC itself stays only in raw, where the
        // checksum counts it.
        if (escape_) {
            current_.raw.push_back(byte);
            field_ += static_cast<char>(byte);
            escape_ = false;
            return;
        }
        if (byte == kStx) {  // a bare STX starts the frame anew
            startFrame();
            return;
        }
        current_.raw.push_back(byte);
        if (byte == kEsc) {
            escape_ = true;
        } else if (byte == kFs) {
            current_.fields.push_back(field_);
            field_.clear();
        } else if (byte == kEtx) {
            // An empty payload carries no field at all.
            if (current_.raw.size() > 3) current_.fields.push_back(field_);
            field_.clear();
            // Example: STX, sequence, "A", ETX leaves raw at 4 bytes with etxAt_ 3, so the frame
            // finishes when raw reaches 8 bytes.
            etxAt_ = current_.raw.size() - 1;
            state_ = ParseState::Trailer;
        } else {
            field_ += static_cast<char>(byte);
        }
        return;
    case ParseState::Trailer:
        if (byte == kStx) {
            startFrame();
            return;
        }
        current_.raw.push_back(byte);
        if (current_.raw.size() == etxAt_ + 5) finishFrame();
        return;
    }
}

void PrinterEmulator::finishFrame() {
    state_ = ParseState::Idle;
    uint32_t sum = 0;
    for (size_t i = 0; i <= etxAt_; ++i) sum += current_.raw[i];
    const std::string expected = checksumText(sum);
    current_.checksumOk =
        std::equal(expected.begin(), expected.end(), current_.raw.begin() + etxAt_ + 1);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The frame is logged before any answer, even with a bad checksum.
        frames_.push_back(current_);
    }
    changed_.notify_all();

    awaiting_ = true;
    // A bad frame leaves last_ on the previous request; the flag makes a later host NAK get NAK
    // again rather than that older answer.
    if (!current_.checksumOk) {
        lastWasNak_ = true;
        send({kNak});
        return;
    }
    lastWasNak_ = false;
    last_ = current_;
    // The sequence advances once per well-formed request; host NAKs call answer() directly and so
    // repeat the same reply.
    advanceSequence(last_);
    answer();
}

void PrinterEmulator::controlByte(uint8_t byte) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        control_.push_back(byte);
    }
    changed_.notify_all();
    if (!awaiting_) return;
    if (byte == kAck) {
        awaiting_ = false;
    } else if (lastWasNak_) {
        send({kNak});
    } else {
        answer();  // the host did not take our reply: answer the same request again
    }
}

void PrinterEmulator::answer() {
    ReplySpec scripted;
    Fault fault = Fault::None;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const std::string code = last_.commandCode();
        std::string key = scriptKey(code, last_.extension());
        auto it = scripts_.find(key);
        if (it == scripts_.end()) {
            key = scriptKey(code, "*");
            it = scripts_.find(key);
        }
        if (it != scripts_.end()) {
            scripted = it->second;
        } else {
            key = kDefaultKey;
            scripted = default_;
        }
        // Every answer on the key counts, resends after a host NAK included. Example: faultCount 2
        // puts the fault on the first two answers and on none after; -1 puts it on every answer.
        int& used = faultsUsed_[key];
        if (scripted.faultCount < 0 || used < scripted.faultCount) fault = scripted.fault;
        ++used;
    }

    // The delay applies to every answer, faulty or not; shutdown during it ends the answer with
    // nothing sent.
    if (scripted.delayMs > 0 && !pause(scripted.delayMs)) return;

    switch (fault) {
    case Fault::Silence:
        return;
    case Fault::Nak:
        send({kNak});
        return;
    case Fault::GarbageFirstByte:
        if (!send({kStrayByte})) return;
        break;
    default:
        break;
    }

    // NoAck skips only this byte; the status frames and the reply still follow.
    if (fault != Fault::NoAck && !send({kAck})) return;

    for (int i = 0; i < scripted.statusFrames; ++i) {
        const std::vector<std::string> status{word(scripted.printerStatus), word(scripted.fiscalStatus)};
        if (!send(buildFrame(kStatusSequence, status, ChecksumForm::Right))) return;
    }

    // Example: request sequence 0x85 gives reply sequence 0x85, while 0x20 or 0x80 gives 0x81.
    const uint8_t sequence = last_.sequence > kStatusSequence ? last_.sequence : 0x81;
    if (fault == Fault::PartialFrame) {
        send(cutShortFrame(sequence));
        return;
    }
    if (fault == Fault::EndlessFrame) {
        // The stream starts only once STX and the sequence byte are out; run() then feeds 'x'
        // bytes until a stall or a host byte.
        if (send({kStx, sequence})) startStream();
        return;
    }
    std::vector<uint8_t> reply;
    if (fault == Fault::LowerCaseChecksum) {
        // Lower-case digits must differ from the right ones: pad the unused
        // field 5 until the checksum shows a hex letter.
        while (!hasHexLetter(buildFrame(sequence, replyFields(scripted), ChecksumForm::Right))) {
            // 0x01 is sent bare and raises the sum by 1, so the low checksum digit reaches A
            // within ten pads.
            scripted.field5 += '\x01';
        }
        reply = buildFrame(sequence, replyFields(scripted), ChecksumForm::LowerCase);
    } else {
        reply = buildFrame(sequence, replyFields(scripted),
                           fault == Fault::BadChecksum ? ChecksumForm::Wrong : ChecksumForm::Right);
    }
    if (fault == Fault::StxMidFrame) {
        // A frame cut short after a few bytes, then the real one from its STX.
        const std::vector<uint8_t> cut = cutShortFrame(sequence);
        // The cut frame goes first, so the real reply follows its partial bytes with an unescaped
        // STX.
        reply.insert(reply.begin(), cut.begin(), cut.end());
    }
    send(reply);
}

bool PrinterEmulator::send(const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return false;
        // The terminal's queue is full: wait until the host reads, or shutdown.
        pollfd fds[2] = {{master_, POLLOUT, 0}, {wakePipe_[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR) return false;
        if (fds[1].revents != 0) return false;
    }
    return true;
}

bool PrinterEmulator::pause(int ms) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        // Rounding up keeps a remainder under a millisecond at 1 instead of 0, so the deadline is
        // never taken as reached early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) return true;
        pollfd wake{wakePipe_[0], POLLIN, 0};
        int ready = poll(&wake, 1, static_cast<int>(left));
        if (ready > 0) return false;
        if (ready < 0 && errno != EINTR) return false;
    }
}

}  // namespace zavrotest
