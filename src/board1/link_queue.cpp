// The link's byte queue.
#include "board1/link_queue.h"

bool CLinkQueue::bPush(uint8_t byte) {
    if (uiCount == CAPACITY) return false;
    // The free slot sits uiCount bytes past the head, wrapping at CAPACITY, so stored bytes never
    // move.
    aBytes[(uiHead + uiCount) % CAPACITY] = byte;
    ++uiCount;
    return true;
}

bool CLinkQueue::bPop(uint8_t& byte) {
    byte = 0;
    if (uiCount == 0) return false;
    byte = aBytes[uiHead];
    uiHead = (uiHead + 1) % CAPACITY;
    --uiCount;
    return true;
}
