// The journal firmware's two generations: the third-generation reader and the
// older reader of first- and second-generation boards carry the same
// primitives, which differ only where this policy says.
#pragma once

#include <cstdint>

namespace ejfw {

enum class EJGeneration : uint8_t {
    III,  // rounds half to even; packs barcode texts; leaves room for every thousands group
    Old,  // rounds half up; packs no barcode text; leaves room for one thousands separator
};

}  // namespace ejfw
