// The journal reader's field readers on any bytes: packed decimal fields,
// packed text fields and date and time texts. The first byte picks the
// reader, the next bytes its parameters, the rest is the field (given on
// the heap at exactly its length, so a read past it is caught).
// Properties: a packed number is accepted only within the table of field
// lengths and, when it fits its digits, packs back to the same bytes; a
// packed text is accepted only with a sound header and packs back whole;
// a parsed date or time is valid or the no-date/no-time value, and a valid
// one written in the same layout reads back the same.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_check.h"
#include "journal/binary.h"
#include "journal/calendar.h"
#include "journal/fstring.h"

using namespace ejfw;

namespace {

// The parameters in front of the field, and the field itself.
struct Input {
    const uint8_t* data;
    size_t size;
    uint8_t Take() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
    std::vector<uint8_t> Rest(size_t most) const { return std::vector<uint8_t>(data, data + (size < most ? size : most)); }
};

void vPackedNumber(Input in) {
    const uint16_t digits = in.Take() % 20;
    const uint16_t k = in.Take() % 32;
    const std::vector<uint8_t> field = in.Rest(in.Take() % 16);
    tBinary x;
    BIN_Init(&x, 5);
    const uint32_t code = BIN_Decompress(&x, field.data(), static_cast<uint16_t>(field.size()), digits, k);
    const bool fits = digits <= 17 && digits + k <= 28 && field.size() * 1230 / 512 >= digits + k &&
                      field.size() >= BIN_PackedBytes(static_cast<uint16_t>(digits + k));
    FUZZ_CHECK(code == (fits ? BIN_OK : BIN_ERR_DECOMPRESS));
    if (code != BIN_OK) return;
    FUZZ_CHECK(BIN_GetIntegerDigits(&x) == digits);
    FUZZ_CHECK(BIN_GetError(&x) == BIN_OK || BIN_GetError(&x) == BIN_ERR_OVERFLOW);
    if (k > 4 || BIN_IsOnError(&x)) return;
    const uint16_t nb = BIN_PackedBytes(static_cast<uint16_t>(digits + k));
    std::vector<uint8_t> back(nb);
    FUZZ_CHECK(BIN_Compress(back.data(), nb, &x, digits, k) == BIN_OK);
    FUZZ_CHECK(std::memcmp(back.data(), field.data(), nb) == 0);
    if (digits == 0) return;  // no room for an integer digit in the text
    tString text;
    STR_InitFullWidth(&text);
    BIN_ToString(&x, &text, 0, ',', 2, 0);
    FUZZ_CHECK(text.length >= 4 && text.chars[text.length - 3] == ',');
}

void vPackedText(Input in) {
    const uint16_t n = in.Take() % 64;
    const std::vector<uint8_t> field = in.Rest(2 * 60 + 10);
    tString text;
    STR_Init(&text, 7);
    if (!STR_Decompress(&text, field.data(), static_cast<uint16_t>(field.size()), n)) return;
    FUZZ_CHECK(n >= 1 && n <= 60 && field.size() >= 2u * n + 10);
    FUZZ_CHECK(text.capacity >= 1 && text.capacity <= 60 && text.length <= text.capacity);
    std::vector<uint8_t> back(2u * n + 10);
    FUZZ_CHECK(STR_Compress(back.data(), static_cast<uint16_t>(back.size()), &text, n));
    // Texts the operations below may change: every result stays within its capacity.
    uint8_t bytes[60];
    STR_HexaToBuffer(&text, bytes, sizeof bytes);
    STR_Trim(&text);
    STR_ToDword(&text);
    STR_Extend(&text, 60);
    FUZZ_CHECK(text.length <= text.capacity && STR_EffectiveLength(&text) >= text.length);
}

// A valid date or time written in its layout reads back the same (unless
// the separator is a digit, which the reading removes with the digits).
template <class Value, class Write, class Read>
void vCheckReadsBack(Value value, Value none, uint8_t separator, Write write, Read read) {
    if (value == none || (separator >= '0' && separator <= '9')) return;
    tString written;
    STR_InitFullWidth(&written);
    FUZZ_CHECK(write(&written, value));
    Value again = 0;
    read(&again, &written);
    FUZZ_CHECK(again == value);
}

void vDateAndTimeTexts(Input in) {
    const tDateFormat dateFormat = in.Take() % 11;
    const tTimeFormat timeFormat = in.Take() % 3;
    const uint8_t dateSeparator = in.Take(), timeSeparator = in.Take();
    const uint16_t gap = in.Take() % 4;
    const bool timeFirst = in.Take() & 1;
    const std::vector<uint8_t> chars = in.Rest(60);
    tString text;
    STR_InitFullWidth(&text);
    STR_FromBuffer(&text, chars.data(), static_cast<uint16_t>(chars.size()));

    uint16_t date = 0;
    CAL_DateFromString(&date, &text, dateFormat, dateSeparator);
    FUZZ_CHECK(date <= CAL_LAST_DATE || date == CAL_NO_DATE);
    vCheckReadsBack(date, CAL_NO_DATE, dateSeparator, [&](tStr* written, uint16_t value) {
        return CAL_DateToString(written, value, dateFormat, dateSeparator);
    }, [&](uint16_t* value, const tStr* written) { CAL_DateFromString(value, written, dateFormat, dateSeparator); });
    uint32_t time = 0;
    CAL_TimeFromString(&time, &text, timeFormat, timeSeparator);
    FUZZ_CHECK(time <= CAL_LAST_TIME || time == CAL_NO_TIME);
    vCheckReadsBack(time, CAL_NO_TIME, timeSeparator, [&](tStr* written, uint32_t value) {
        return CAL_TimeToString(written, value, timeFormat, timeSeparator);
    }, [&](uint32_t* value, const tStr* written) { CAL_TimeFromString(value, written, timeFormat, timeSeparator); });
    uint16_t joinedDate = 7;
    uint32_t joinedTime = 7;
    if (CAL_CalendarFromString(&joinedDate, &joinedTime, &text, dateFormat, timeFormat, dateSeparator, timeSeparator,
                               timeFirst, gap))
        FUZZ_CHECK(joinedDate <= CAL_LAST_DATE && joinedTime <= CAL_LAST_TIME);
    else
        FUZZ_CHECK(joinedDate == 7 && joinedTime == 7);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in{data, size};
    switch (in.Take() % 3) {
        case 0: vPackedNumber(in); break;
        case 1: vPackedText(in); break;
        default: vDateAndTimeTexts(in); break;
    }
    return 0;
}
