// Memory of the writers' growing tables, taken through one pair of functions
// so that a test can make an allocation fail and see the writer report it.
#pragma once

#include <cstddef>

namespace tablememory {

// Memory for the given number of bytes, or null when none can be had.
void* pAllocate(size_t bytes);
void vRelease(void* memory);

// For tests: the next `count` allocations succeed and every later one fails;
// a negative count lifts the limit again.
void vLimitAllocationsForTests(long count);

}  // namespace tablememory
