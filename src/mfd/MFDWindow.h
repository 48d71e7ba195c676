// The read window of an MFD image: the image is read a window at a time
// (30,720 bytes), the cursor walks the window, and the window moves on when
// a code is read past the refill threshold (27,648), so that images of any
// size are read with one fixed buffer.
//
// Every read is bounded by the bytes the image really holds. A code read
// where no byte remains is 0, the end of the data. A lone last byte read as
// a code, or a field, text or skip that the end of the data cuts short, cuts
// the window: it remembers the first place where that happened and every
// later read gives 0 or nothing, so a reader may read on and its caller
// looks at bCut() once. A field that would pass the bytes loaded moves the
// window to the field first, so the results never depend on the window's
// length.
#pragma once

#include <cstdio>

class cMFDWindow {
public:
    static constexpr int WINDOW_SIZE = 30720;
    // A window is refilled when a code is read with the cursor past
    // length - length / REFILL_PART (27,648 of 30,720).
    static constexpr int REFILL_PART = 10;
    static constexpr int MIN_LENGTH = 64;
    // The widest number field.
    static constexpr int MAX_FIELD = 8;

    // A window of `length` bytes (MIN_LENGTH to WINDOW_SIZE; other values
    // give WINDOW_SIZE) over an image opened for reading; it loads nothing
    // before its first read.
    explicit cMFDWindow(FILE* image, int length = WINDOW_SIZE);
    cMFDWindow(const cMFDWindow&) = delete;
    cMFDWindow& operator=(const cMFDWindow&) = delete;

    // The next template code (u16, low byte first), the cursor moved past
    // it; 0 at the end of the data.
    int iReadCode();
    // The next n (1 to MAX_FIELD) bytes, the cursor moved past them; zeros
    // when they are not all there.
    const char* pTake(int n);
    // Consumes a NUL-terminated text whole and copies at most size - 1 of
    // its characters and a terminator into out (nothing when out is null or
    // size is 0); the number of characters copied.
    int iTakeText(char* out, int size);
    void vSkip(long long n);
    // Puts the cursor on a file offset (backwards too).
    void vGoTo(long long offset);
    void vStepBack(int n) { vGoTo(llOffset() - n); }
    // Copies up to n bytes at the cursor without moving it; the count copied.
    int iPeek(char* out, int n);
    // The same whatever the window's length: fewer than n bytes are copied
    // only where the image ends.
    int iPeekAhead(char* out, int n);
    // Whether n bytes remain at the cursor.
    bool bHas(int n);

    // File offset of the cursor.
    long long llOffset() const { return llStart + iCursor; }
    long long llImageSize() const { return llSize; }
    // The bytes loaded: the file offset of the first, and how many.
    long long llWindowStart() const { return llStart; }
    int iLoaded() const { return iValid; }
    const unsigned char* pLoaded() const { return aBuffer; }
    // Whether the end of the data cut a read short, and where that read began.
    bool bCut() const { return bCutSeen; }
    long long llCutOffset() const { return llCutAt; }

private:
    void vLoadFirst();
    void vRefill(long long at);
    void vMarkCut(long long at);
    // Loads the window at the cursor when fewer than n bytes are loaded there.
    void vMakeRoom(int n);

    FILE* pImage;
    long long llSize;
    int iLength;
    int iThreshold;
    long long llStart = 0;
    int iCursor = 0;
    int iValid = 0;
    bool bFirstRead = true;
    bool bEndSeen = false;
    bool bCutSeen = false;
    long long llCutAt = 0;
    unsigned char aBuffer[WINDOW_SIZE];
};
