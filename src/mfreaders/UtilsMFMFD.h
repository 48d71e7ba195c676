// Byte helpers for the raw data of the printer's memories: numbers stored as
// bytes, and the CRC-8 that guards document codes.
#pragma once

#include <cstdint>

// The n bytes at data as an unsigned big-endian number in 32 bits; n of 0 or
// less gives 0. Returns 1.
int HexToDecimal(const char* data, int n, int* value);
// The n bytes at data as an unsigned little-endian number in 64 bits. Returns 1.
int HexToDecimal64(const char* data, int n, long long* value);
// CRC-8/MAXIM (Dallas 1-Wire) of the bytes, returned as a signed 8-bit value
// widened to int (callers compare its low byte); a length of 0 or less gives 0.
int CRC_ComputeCRC8(const unsigned char* data, short length);
