// The journal firmware's memory and text helpers and its empty hooks.
#include "journal/ejhelpers.h"

#include <cstring>

namespace ejfw {

void MEM_Set(void* destination, uint8_t fill, uint16_t length) { std::memset(destination, fill, length); }

void MEM_Copy(void* destination, const void* source, uint16_t length) { std::memmove(destination, source, length); }

uint16_t cstring_length(const char* text) { return text == nullptr ? 0 : static_cast<uint16_t>(std::strlen(text)); }

void cstring_copy(char* destination, const char* source) { std::strcpy(destination, source); }

int cstring_compare(const char* a, const char* b) { return std::strcmp(a, b) == 0 ? 0 : 1; }

void cstring_copy_bounded(char* destination, const char* source, uint16_t size) {
    if (size == 0) return;
    const size_t length = strnlen(source, size - 1u);
    std::memcpy(destination, source, length);
    destination[length] = '\0';
}

// The firmware's watchdog has nothing to guard on the host.
void bios_kick_the_dog() {}

// An internal inconsistency of the firmware: the reader carries on, as the printer does.
void on_internal_microcode_error() {}

void _shrink_microcode_error() { on_internal_microcode_error(); }

}  // namespace ejfw
