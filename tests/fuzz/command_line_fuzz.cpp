// A command written as a text line, from any bytes: the line is checked,
// split and built into a message with and without its empty fields, its data
// as written and as hexadecimal text. No port is open, so a line that would
// go out stops at the send. Properties: the result is 0 (a comment), 14 (a
// line refused) or the closed port's code; the caller's line is not changed.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "link/PrinterFunctions.h"
#include "link/serial_l.h"

namespace {

constexpr int COMMAND_LINE = 3;
constexpr int COMMAND_LINE_WITH_REPLY = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    const std::string given = line;
    static CPrinterFunctions functions;
    for (int description : {COMMAND_LINE, COMMAND_LINE_WITH_REPLY}) {
        for (int option : {0, 1}) {
            STCOMMAND_INPUT input = {};
            input.iOption = option;
            input.pszText[0] = line.c_str();
            char text[32] = "";
            STREPLY_COMMAND_LINE withReply = {text, sizeof text, {}};
            STCOMMAND_REPLY words = {};
            void* reply = description == COMMAND_LINE ? static_cast<void*>(&words) : static_cast<void*>(&withReply);
            const int code = functions.iSelect_Function(description, &input, reply);
            FUZZ_CHECK(code == SERIAL_SUCCESS || code == SERIAL_NULL_ARGUMENT || code == SERIAL_NOT_OPEN);
            FUZZ_CHECK(std::memcmp(line.data(), given.data(), size) == 0);
        }
    }
    return 0;
}
