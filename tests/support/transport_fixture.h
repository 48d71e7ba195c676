// A library test with an emulated printer on the line: the transport is open
// on the emulator's pseudo-terminal, with the protocol's waits shortened.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "library_test.h"
#include "printer_emulator.h"

namespace zavrotest {

// Shortened waits of the tests: the retry wait before a NAK or a write
// attempt, and the time limit for each reply byte.
constexpr int kTestRetryWaitMs = 10;
constexpr int kTestByteTimeoutMs = 300;

class TransportTest : public LibraryTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the emulator's device by path (port 0 with a device text).
    int openLine();
    // Purges, adds the command code and extension as hex text (no extension
    // when empty) and the texts as raw fields, and sends.
    int sendCommand(const std::string& code, const std::string& extension,
                    const std::vector<std::string>& texts = {});
    // The last frame the emulator received.
    ReceivedFrame lastFrame() const;

    PrinterEmulator printer;
};

std::vector<uint8_t> bytesOf(const std::string& s);
// The frame's checksum: four upper-case hex digits of the low 16 bits of the byte sum.
std::string checksumText(const std::vector<uint8_t>& stxToEtx);

}  // namespace zavrotest
