// Byte-level helpers of the printer's frame: escaping, hex digits and the
// four-character checksum that closes every frame.
#pragma once

#include <cstdint>

namespace wire {
constexpr unsigned char STX = 0x02;
constexpr unsigned char ETX = 0x03;
constexpr unsigned char ACK = 0x06;
constexpr unsigned char NAK = 0x15;
constexpr unsigned char ESC = 0x1B;
constexpr unsigned char FS = 0x1C;
constexpr unsigned char STATUS_MARK = 0x80;  // sequence byte of a status frame
}  // namespace wire

// True for the bytes that travel as ESC + byte inside fields: 0x02, 0x03, 0x1A..0x1F.
bool bIs_Escaped_Char(unsigned char byte);
bool bIs_Hexadecimal(unsigned char ch);
// Value of one hex digit (0 for a non-hex character).
int iHex_Digit_Value(unsigned char ch);
// The byte of two hex digits, high digit first.
short sHexadecimal_Value(unsigned char high, unsigned char low);
// Writes the low 16 bits of the byte sum as four upper-case hex characters.
void vChecksum_To_Text(uint32_t sum, unsigned char out[4]);
// Appends the four checksum characters of frame[0..*length) and adds 4 to *length.
void vCalculate_CheckSum(unsigned char* frame, int* length);
// A stored reply (sequence byte .. ETX and four checksum characters, without
// its STX): true when the characters match the sum of STX and the bytes up to ETX.
bool bVerify_CheckSum(const unsigned char* reply, int length);
// Reads exactly n characters as a decimal number; 13 and value 0 on a non-digit.
int iField_Numeric_Value(const unsigned char* text, int n, int* value);
