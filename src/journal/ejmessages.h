// The journal firmware's message table: message m (0 to 456) is the m-th text
// of the firmware's texts in code page 850; 0 and 1 are the empty text.
#pragma once

#include <cstdint>

namespace ejfw {

constexpr uint16_t EJ_MESSAGES = 457;

// The NUL-terminated text of a message; the empty text for a row the reader
// never requests and for a number outside the table.
const char* message_text(uint16_t m);

}  // namespace ejfw
