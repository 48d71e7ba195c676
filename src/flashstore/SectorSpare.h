// Fields of a 528-byte sector image (data bytes, then the spare): the
// little-endian numbers, the sector tag and the 20-bit sector descriptor.
#pragma once

#include <cstdint>

#include "flashstore/FlashStatus.h"

namespace flashstore {

inline uint16_t wReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline void vWriteU16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline uint32_t dwReadU24(const uint8_t* p) { return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16); }
inline uint32_t dwReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
inline void vWriteU32(uint8_t* p, uint32_t v) {
    vWriteU16(p, v);
    vWriteU16(p + 2, v >> 16);
}

// The sector tag: the byte address in the journal's space where the data belong.
inline uint32_t dwTag(const uint8_t* sector) { return dwReadU32(sector + SPARE_TAG); }
inline void vSetTag(uint8_t* sector, uint32_t tag) { vWriteU32(sector + SPARE_TAG, tag); }
inline uint32_t dwTagSector(const uint8_t* sector) { return dwTag(sector) >> TAG_SECTOR_SHIFT; }
inline uint32_t dwTagOffset(const uint8_t* sector) { return dwTag(sector) & TAG_OFFSET; }

// The descriptor; setting it keeps the header code in the high nibble of byte 520.
inline uint32_t dwDescriptor(const uint8_t* sector) {
    return static_cast<uint32_t>(sector[SPARE_DESCRIPTOR] | sector[SPARE_DESCRIPTOR + 1] << 8 |
                                 (sector[SPARE_DESCRIPTOR + 2] & 0x0F) << 16);
}
inline void vSetDescriptor(uint8_t* sector, uint32_t descriptor) {
    sector[SPARE_DESCRIPTOR] = static_cast<uint8_t>(descriptor);
    sector[SPARE_DESCRIPTOR + 1] = static_cast<uint8_t>(descriptor >> 8);
    sector[SPARE_DESCRIPTOR + 2] =
        static_cast<uint8_t>((sector[SPARE_DESCRIPTOR + 2] & 0xF0) | ((descriptor >> 16) & 0x0F));
}
inline uint32_t dwBytesUsed(const uint8_t* sector) { return dwDescriptor(sector) & DESC_BYTES_USED; }
inline uint32_t dwSectorsToCome(const uint8_t* sector) {
    return (dwDescriptor(sector) & DESC_TO_COME) >> DESC_TO_COME_SHIFT;
}
inline uint8_t uchStreamCode(const uint8_t* sector) {
    return static_cast<uint8_t>((dwDescriptor(sector) & DESC_STREAM) >> DESC_STREAM_SHIFT);
}
inline bool bDescriptorHas(const uint8_t* sector, uint32_t bits) { return (dwDescriptor(sector) & bits) == bits; }
inline void vSetDescriptorBits(uint8_t* sector, uint32_t bits, bool on) {
    const uint32_t d = dwDescriptor(sector);
    vSetDescriptor(sector, on ? d | bits : d & ~bits);
}

}  // namespace flashstore
