// The printer's reply from any bytes: the frame parser fed byte by byte, and,
// when a reply is complete, every field read with every kind. Properties: the
// parser never stores past its buffer and keeps the zero byte after a reply;
// a field read never reports more than the reply holds.
#include <cstdint>
#include <vector>

#include "fuzz_check.h"
#include "link/ReplyFields.h"
#include "link/ReplyParser.h"
#include "link/serial_l.h"

namespace {

void vReadEveryField(const unsigned char* reply, int length) {
    const int count = iReplyFieldCount(reply, length);
    FUZZ_CHECK(count >= 0 && count <= length);
    std::vector<unsigned char> destination(SERIAL_BUFFER_SIZE);
    for (int index = -1; index <= count + 1; ++index) {
        for (int kind = -1; kind <= 9; ++kind) {
            int fieldLength = -1;
            const int code = iReadReplyField(reply, length, destination.data(), &fieldLength, index, kind);
            FUZZ_CHECK(fieldLength >= 0 && fieldLength < length);
            if (code == SERIAL_SUCCESS && kind == FIELD_KIND_TEXT_8 && index > 0)
                FUZZ_CHECK(destination[static_cast<size_t>(fieldLength)] == 0);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<unsigned char> buffer(SERIAL_BUFFER_SIZE);
    CReplyParser parser(buffer.data(), SERIAL_BUFFER_SIZE);
    ReplyStep step = ReplyStep::NeedMore;
    for (size_t i = 0; i < size && step != ReplyStep::Reply && step != ReplyStep::Failed; ++i) {
        step = parser.eFeed(data[i]);
        FUZZ_CHECK(parser.iStoredLength() >= 0 && parser.iStoredLength() < SERIAL_BUFFER_SIZE);
    }
    if (step == ReplyStep::Failed) FUZZ_CHECK(parser.iFailureCode() != 0);
    if (step != ReplyStep::Reply) return 0;
    const int length = parser.iStoredLength();
    FUZZ_CHECK(buffer[static_cast<size_t>(length)] == 0);
    vReadEveryField(buffer.data(), length);
    return 0;
}
