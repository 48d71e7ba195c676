// One direction of the link between the fiscal side and the journal
// controller: a bounded first-in first-out queue of bytes.
#pragma once

#include <array>
#include <cstdint>

class CLinkQueue {
public:
    // Room for the largest write: command, argument, two length bytes and a
    // record of 16,383 bytes with its two-byte trailer.
    static constexpr uint32_t CAPACITY = 16400;

    // False when the queue is full (the byte is dropped).
    bool bPush(uint8_t byte);
    // False when the queue is empty (byte is then 0).
    bool bPop(uint8_t& byte);
    void vClear() { uiHead = uiCount = 0; }
    uint32_t uiSize() const { return uiCount; }

private:
    std::array<uint8_t, CAPACITY> aBytes{};
    uint32_t uiHead = 0;
    uint32_t uiCount = 0;
};
