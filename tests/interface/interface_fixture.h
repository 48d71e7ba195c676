// Helpers of the interface-object tests: the library's one interface object
// talking to the emulated printer, answers to script for the queries the
// object makes, and the frames it sent, by command code.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "interface/ZavroInterface.h"
#include "link/serial_l.h"
#include "transport_fixture.h"

namespace interfacetest {

inline zavrotest::ReplySpec reply(std::vector<std::string> data, uint16_t returnCode = 0,
                                  uint16_t printerStatus = 0, uint16_t fiscalStatus = 0) {
    zavrotest::ReplySpec scripted;
    scripted.data = std::move(data);
    scripted.returnCode = returnCode;
    scripted.printerStatus = printerStatus;
    scripted.fiscalStatus = fiscalStatus;
    return scripted;
}

// The printer's commands by the names of the catalogue.
using namespace zavrocmd;

// The text of an output buffer, up to its first zero byte.
template <size_t N>
std::string textOf(const unsigned char (&buffer)[N]) {
    return std::string(reinterpret_cast<const char*>(buffer), strnlen(reinterpret_cast<const char*>(buffer), N));
}

class InterfaceTest : public zavrotest::TransportTest {
protected:
    void SetUp() override {
        TransportTest::SetUp();
        ASSERT_EQ(openLine(), 0);
    }

    // The serialization table: fields 6 to 10 (serial number first, model
    // fourth), the firmware version (11), then fields 12 to 14.
    void scriptPrinterData(const std::string& serial, const std::string& model = "QR-P31 GXII",
                           const std::string& firmware = "01.02.03") {
        printer.script(SERIALIZATION_TABLE.pszCode, "*",
                       reply({serial, "ZAVRO", "ECF-IF", model, "MFD", firmware, "1", "2", "3"}));
    }
    // The internal data with the build in field 23, and the signature-key query.
    void scriptBuild(const std::string& build, uint16_t keyReturnCode = 0) {
        std::vector<std::string> data(17, "0");
        data.push_back(build);
        printer.script(INTERNAL_DATA.pszCode, "*", reply(data));
        printer.script(DS_KEY.pszCode, "*", reply({"K", "key"}, keyReturnCode));
    }

    // How many frames with this command code the printer received.
    size_t sent(const std::string& code) const {
        size_t n = 0;
        for (const zavrotest::ReceivedFrame& frame : printer.frames()) n += frame.commandCode() == code ? 1 : 0;
        return n;
    }
    // The command codes of every frame received, in order.
    std::vector<std::string> sentCodes() const {
        std::vector<std::string> codes;
        for (const zavrotest::ReceivedFrame& frame : printer.frames()) codes.push_back(frame.commandCode());
        return codes;
    }
    std::string statusText() {
        char text[STATUS_TEXT_SIZE];
        zavro.vFormatStatusRecord(text, sizeof text);
        return text;
    }

    CZavroInterface& zavro = clsZavroInterface;
};

}  // namespace interfacetest
