// Allocation of the writers' growing tables, with the test limit.
#include "writers/TableMemory.h"

#include <atomic>
#include <cstdlib>

namespace tablememory {

namespace {

// Allocations still allowed; negative when there is no limit.
std::atomic<long> gAllowed{-1};

bool bAllowedNow() {
    long allowed = gAllowed.load();
    while (allowed >= 0) {
        if (allowed == 0) return false;
        if (gAllowed.compare_exchange_weak(allowed, allowed - 1)) return true;
    }
    return true;
}

}  // namespace

void* pAllocate(size_t bytes) { return bAllowedNow() ? std::malloc(bytes == 0 ? 1 : bytes) : nullptr; }

void vRelease(void* memory) { std::free(memory); }

void vLimitAllocationsForTests(long count) { gAllowed.store(count < 0 ? -1 : count); }

}  // namespace tablememory
