// The journal firmware's small memory and text helpers and its two hooks
// that do nothing on the host: the watchdog kick and the internal-error hook.
#pragma once

#include <cstdint>

namespace ejfw {

void MEM_Set(void* destination, uint8_t fill, uint16_t length);
// Copies length bytes; the areas may overlap.
void MEM_Copy(void* destination, const void* source, uint16_t length);
// Length of a NUL-terminated text, 0 for a null pointer.
uint16_t cstring_length(const char* text);
// Copies a NUL-terminated text with its NUL.
void cstring_copy(char* destination, const char* source);
// 0 when both texts have the same length and bytes, else 1.
int cstring_compare(const char* a, const char* b);
// Copies a text into a field of size bytes, cut and NUL-terminated.
void cstring_copy_bounded(char* destination, const char* source, uint16_t size);

void bios_kick_the_dog();
void on_internal_microcode_error();
void _shrink_microcode_error();

}  // namespace ejfw
