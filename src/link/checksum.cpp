#include "link/checksum.h"

#include <cstring>

bool bIs_Escaped_Char(unsigned char byte) {
    return byte == 0x02 || byte == 0x03 || (byte >= 0x1A && byte <= 0x1F);
}

bool bIs_Hexadecimal(unsigned char ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

int iHex_Digit_Value(unsigned char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return 0;
}

short sHexadecimal_Value(unsigned char high, unsigned char low) {
    return static_cast<short>(iHex_Digit_Value(high) * 16 + iHex_Digit_Value(low));
}

void vChecksum_To_Text(uint32_t sum, unsigned char out[4]) {
    static const char digits[] = "0123456789ABCDEF";
    const uint32_t low16 = sum & 0xFFFFu;
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(digits[(low16 >> (12 - 4 * i)) & 0xFu]);
}

void vCalculate_CheckSum(unsigned char* frame, int* length) {
    uint32_t sum = 0;
    for (int i = 0; i < *length; ++i) sum += frame[i];
    vChecksum_To_Text(sum, frame + *length);
    *length += 4;
}

bool bVerify_CheckSum(const unsigned char* reply, int length) {
    if (length < 5) return false;
    uint32_t sum = 0x02;  // the STX, which the stored reply does not hold
    for (int i = 0; i < length - 4; ++i) sum += reply[i];
    unsigned char expected[4];
    vChecksum_To_Text(sum, expected);
    return std::memcmp(expected, reply + length - 4, 4) == 0;
}

int iField_Numeric_Value(const unsigned char* text, int n, int* value) {
    uint32_t acc = 0;
    for (int i = 0; i < n; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            *value = 0;
            return 13;
        }
        acc = acc * 10u + static_cast<uint32_t>(text[i] - '0');
    }
    *value = static_cast<int>(acc);
    return 0;
}
