// Argument validation and the date, time and number conversions on any text.
// The first input byte chooses the function and its mode; the rest is the
// caller's text, zero-terminated in a buffer of exactly its size.
//   Properties: nothing is read or written outside the text; a text is never
//   made longer; a date or time converted into a buffer validates again in
//   the asked form; a day number of this century (the day numbers count one
//   leap day in every fourth year from 2000) turns back into the same date.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_check.h"
#include "link/ValidateField.h"
#include "link/utils.h"

namespace {

size_t length(const std::vector<unsigned char>& text) { return std::strlen(reinterpret_cast<const char*>(text.data())); }

void vDates(std::vector<unsigned char>& text, int kind) {
    const size_t before = length(text);
    char out[DATE_TEXT_SIZE];
    if (iConvertDate(text.data(), kind, out, sizeof out) == 0) {
        int found = 0;
        FUZZ_CHECK(iCheckDateField(reinterpret_cast<const unsigned char*>(out), &found) == 0);
        FUZZ_CHECK(found == kind);
    }
    iConvertDate(text.data(), kind);
    FUZZ_CHECK(length(text) <= before);
}

void vTimes(std::vector<unsigned char>& text, int kind) {
    const size_t before = length(text);
    char out[TIME_TEXT_SIZE];
    if (iConvertTime(text.data(), kind, out, sizeof out) == 0) {
        int found = 0;
        FUZZ_CHECK(iCheckTimeField(reinterpret_cast<const unsigned char*>(out), &found) == 0);
    }
    iConvertTime(text.data(), kind);
    FUZZ_CHECK(length(text) <= before);
}

void vDayNumbers(std::vector<unsigned char>& text) {
    char normal[DATE_TEXT_SIZE];
    if (iConvertDate(text.data(), DATE_DDMMYYYY, normal, sizeof normal) != 0) return;
    if (std::strncmp(normal + 4, "20", 2) != 0) return;
    const int day = iStrToJulianDate(normal);
    char back[DATE_TEXT_SIZE] = {};
    vJulianDateToStr(day, back);
    FUZZ_CHECK(std::strcmp(back, normal) == 0);
}

void vFields(std::vector<unsigned char>& text, uint8_t mode) {
    const size_t before = length(text);
    CValidateField check;
    char normal[DATE_TEXT_SIZE];
    check.iValidateField(1 + mode % 9, text.data(), CONVENTION_ZAVRO, mode & 0x3F, 0, normal, sizeof normal);
    check.iValidateField(2, text.data(), CONVENTION_ZAVRO, mode & 0x3F, 0);
    FUZZ_CHECK(length(text) <= before);
    iValidateZavroVatField(text.data());
    iValidateAfracVatField(text.data());
    char code[3];
    iGetVatPosition(CONVENTION_AFRAC, text.data(), code);
    iGetVatPosition(CONVENTION_2, text.data(), code);
}

void vNumbers(std::vector<unsigned char>& text, uint8_t mode) {
    unsigned char out[32] = {};
    iConvertDecimalPlaces(text.data(), out, sizeof out, mode % 4, (mode / 4) % 4);
    FUZZ_CHECK(std::strlen(reinterpret_cast<char*>(out)) < sizeof out);
    char amount[24];
    vConvertConv2ToZavroMedia(reinterpret_cast<const char*>(text.data()), 2 + mode % 2, amount, sizeof amount);
    FUZZ_CHECK(std::strlen(amount) < sizeof amount);
    iCheckCPFCNPJ(text.data());
    std::vector<unsigned char> copy = text;
    bStringToFloat(copy.data(), copy.size(), mode & 1 ? ',' : '.');
    FUZZ_CHECK(length(copy) < copy.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    std::vector<unsigned char> text(data + 1, data + size);
    text.push_back(0);
    switch (mode % 5) {
        case 0: vDates(text, 1 + (mode / 5) % 4); break;
        case 1: vTimes(text, 1 + (mode / 5) % 2); break;
        case 2: vDayNumbers(text); break;
        case 3: vFields(text, static_cast<uint8_t>(mode / 5)); break;
        default: vNumbers(text, static_cast<uint8_t>(mode / 5)); break;
    }
    return 0;
}
