// The code-page translation on any text: the length never changes, only the
// terminator becomes 0, and the translations of the two directions agree on
// every character both codes show.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_check.h"
#include "link/CodeConversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<unsigned char> text(data, data + size);
    text.push_back(0);
    const size_t length = std::strlen(reinterpret_cast<const char*>(text.data()));

    CCodeConversion toPrinter(CCodeConversion::CODE_HOST, CCodeConversion::CODE_PRINTER);
    CCodeConversion toHost(CCodeConversion::CODE_PRINTER, CCodeConversion::CODE_HOST);
    std::vector<unsigned char> converted = text;
    toPrinter.vConvertString(converted.data());
    FUZZ_CHECK(std::strlen(reinterpret_cast<const char*>(converted.data())) == length);
    for (size_t i = 0; i < length; ++i) {
        const unsigned char host = text[i];
        const unsigned char printer = converted[i];
        // A character that goes to the printer and comes back is itself,
        // unless the printer has no such character and shows a blank.
        const unsigned char back = toHost.uchTranslate(printer);
        FUZZ_CHECK(back == toHost.uchTranslate(toPrinter.uchTranslate(host)));
        if (printer != ' ') FUZZ_CHECK(toPrinter.uchTranslate(back) == printer);
    }
    toHost.vConvertString(converted.data());
    FUZZ_CHECK(std::strlen(reinterpret_cast<const char*>(converted.data())) == length);
    return 0;
}
