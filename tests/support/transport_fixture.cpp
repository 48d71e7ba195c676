/*
 * Sets up and tears down the transport around each test, and builds command frames through the
 * serial layer. SetUp runs the base fixture before it shortens the waits. TearDown closes a port
 * left open and clears the port formats before the base fixture ends. sendCommand starts from a
 * purged message, so fields of an earlier command are not sent with the new one.
 */
#include "transport_fixture.h"

#include <cstdio>

#include "link/serial_l.h"

namespace zavrotest {

void TransportTest::SetUp() {
    LibraryTest::SetUp();
    CLK_Set_Transport_Waits(kTestRetryWaitMs, kTestByteTimeoutMs);
}

void TransportTest::TearDown() {
    if (_iSerial_Get_Comm_State() != COMM_CLOSED) _iSerial_Close_Port();
    vSerial_Set_Port_Formats(nullptr, nullptr);
    LibraryTest::TearDown();
}

int TransportTest::openLine() {
    STSERIAL_CONFIG config = {};
    config.sPort = 0;
    config.iBaudRate = 9600;
    config.sParity = 'n';
    config.sDataBits = 8;
    config.sStopBits = 1;
    std::snprintf(config.szDevice, sizeof config.szDevice, "%s", printer.devicePath().c_str());
    return _iSerial_Open_Port(&config);
}

int TransportTest::sendCommand(const std::string& code, const std::string& extension,
                               const std::vector<std::string>& texts) {
    _vSerial_Purge_Message();
    // Each field carries a separator flag that is true while another field follows. For example,
    // code "00" with no extension and texts {"a","b"} adds "00" (kind 1, true), "a" (kind 2, true)
    // and "b" (kind 2, false). The first nonzero status from adding a field is returned without
    // sending.
    auto add = [](const std::string& field, unsigned kind, bool separator) {
        return _iSerial_Add_FieldEx(reinterpret_cast<const unsigned char*>(field.data()),
                                    static_cast<int>(field.size()), kind, separator);
    };
    const bool more = !extension.empty() || texts.size() > 0;
    if (int rc = add(code, 1, more)) return rc;
    if (!extension.empty()) {
        if (int rc = add(extension, 1, texts.size() > 0)) return rc;
    }
    size_t i = 0;
    for (const std::string& text : texts)
        if (int rc = add(text, 2, ++i < texts.size())) return rc;
    return _iSerial_Send_Message();
}

ReceivedFrame TransportTest::lastFrame() const {
    const std::vector<ReceivedFrame> all = printer.frames();
    return all.empty() ? ReceivedFrame{} : all.back();
}

std::vector<uint8_t> bytesOf(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::string checksumText(const std::vector<uint8_t>& stxToEtx) {
    unsigned sum = 0;
    for (uint8_t b : stxToEtx) sum += b;
    char text[5];
    // Only the low 16 bits of the sum count: a sum of 0x10005 gives "0005".
    std::snprintf(text, sizeof text, "%04X", sum & 0xFFFFu);
    return text;
}

}  // namespace zavrotest
