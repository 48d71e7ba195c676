// Pseudo-random byte buffers from the C library generator, seeded from the
// clock through SHA-1.
#pragma once

#include <cstdint>

// Fills n bytes. Two buffers of the same length made within the same second
// of the clock are equal; n = 0 writes nothing.
void RND_RandomGenerateBuffer(uint8_t* buf, uint16_t n);

// Seeds the C library generator with the program's fixed constant.
void RND_RandomInitialize();
