// Expansion of compressed journal dumps on any bytes, into a sink that only
// counts. Properties: the image is whole units of 528 bytes and never larger
// than the memory of its form; a refusal comes only with an index past the
// memory or a file that ends inside its lead or a record.
#include <cstdint>
#include <cstdio>

#include "fuzz_check.h"
#include "journal/dumpexpand.h"

using namespace ejfw;

namespace {

class CountingSink : public DumpSink {
public:
    bool bWrite(const uint8_t*, size_t n) override {
        bytes += n;
        return true;
    }
    uint64_t bytes = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    FILE* dump = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (dump == nullptr) return 0;
    CountingSink sink;
    const DumpExpansion result = eExpandDump(dump, size, sink);
    std::fclose(dump);
    const bool formIII = eDumpForm(data, size) == DumpForm::GenerationIII;
    const uint64_t memory = formIII ? uint64_t{DUMP_LAST_PAGE + 1} * DUMP_PAGE_BYTES
                                    : uint64_t{DUMP_LAST_SECTOR + 1} * DUMP_SECTOR_BYTES;
    FUZZ_CHECK(result == DumpExpansion::Done || result == DumpExpansion::IndexPastMemory ||
               result == DumpExpansion::DumpCut);
    FUZZ_CHECK(sink.bytes % DUMP_SECTOR_BYTES == 0);
    FUZZ_CHECK(sink.bytes <= memory);
    return 0;
}
