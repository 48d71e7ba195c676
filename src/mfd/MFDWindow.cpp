// The read window of an MFD image.
#include "mfd/MFDWindow.h"

#include <sys/stat.h>

#include <climits>
#include <cstring>

namespace {

// pTake returns this when it cannot hand out a whole field, so a caller can always read up to
// MAX_FIELD bytes from the result and gets zeros rather than a pointer into loaded bytes that are
// out of date.
const char ZERO_FIELD[cMFDWindow::MAX_FIELD] = {};

// Gives LLONG_MAX for a null image or a failed fstat, so the `> llSize` checks in vSkip and vGoTo
// never cut on an unknown size; reads on such an image end only through bEndSeen.
long long llSizeOf(FILE* image) {
    struct stat st;
    if (image == nullptr || fstat(fileno(image), &st) != 0) return LLONG_MAX;
    return static_cast<long long>(st.st_size);
}

}  // namespace

cMFDWindow::cMFDWindow(FILE* image, int length)
    : pImage(image),
      llSize(llSizeOf(image)),
      iLength(length >= MIN_LENGTH && length <= WINDOW_SIZE ? length : WINDOW_SIZE),
      iThreshold(iLength - iLength / REFILL_PART) {}

// Loads the window from an absolute offset. A null image, a negative offset or a failed seek
// leaves got at 0, which empties the window and sets bEndSeen. Any short read also sets bEndSeen,
// and that stops every later refill.
void cMFDWindow::vRefill(long long at) {
    size_t got = 0;
    if (pImage != nullptr && at >= 0 && fseeko(pImage, static_cast<off_t>(at), SEEK_SET) == 0)
        got = fread(aBuffer, 1, static_cast<size_t>(iLength), pImage);
    llStart = at;
    iCursor = 0;
    iValid = static_cast<int>(got);
    bEndSeen = iValid < iLength;
}

void cMFDWindow::vLoadFirst() {
    if (!bFirstRead) return;
    bFirstRead = false;
    vRefill(0);
}

void cMFDWindow::vMarkCut(long long at) {
    // Only the first cut's offset is kept. Moving the cursor to iValid leaves no loaded byte, so a
    // later read finds nothing.
    if (!bCutSeen) llCutAt = at;
    bCutSeen = true;
    iCursor = iValid;
}

void cMFDWindow::vMakeRoom(int n) {
    vLoadFirst();
    // Refilling at the cursor's own offset puts the wanted bytes at the start of the buffer, so n
    // bytes fit whenever n is at most iLength and the image holds them.
    if (iCursor + n > iValid && !bEndSeen) vRefill(llOffset());
}

int cMFDWindow::iReadCode() {
    if (bFirstRead)
        vLoadFirst();
    else if (iCursor > iThreshold && !bEndSeen)
        vRefill(llOffset());
    if (bCutSeen) return 0;
    vMakeRoom(2);
    if (iCursor + 2 <= iValid) {
        // Low byte first: the bytes 0x34 0x12 give 0x1234.
        const int code = aBuffer[iCursor] | aBuffer[iCursor + 1] << 8;
        iCursor += 2;
        return code;
    }
    // With no byte left, 0 is the end of the data, and the window is not cut.
    if (iCursor >= iValid) return 0;
    // One byte is left: no whole code can be read.
    const int lone = aBuffer[iCursor];
    // The offset is taken before vMarkCut moves the cursor, so the cut is recorded at the lone
    // byte itself.
    vMarkCut(llOffset());
    return lone;
}

const char* cMFDWindow::pTake(int n) {
    // An n outside 1 to MAX_FIELD gives zeros but does not cut the window.
    if (n < 1 || n > MAX_FIELD || bCutSeen) return ZERO_FIELD;
    vMakeRoom(n);
    if (iCursor + n > iValid) {
        vMarkCut(llOffset());
        return ZERO_FIELD;
    }
    const char* field = reinterpret_cast<const char*>(aBuffer + iCursor);
    iCursor += n;
    return field;
}

// Copies each run up to a NUL, or up to the end of the loaded bytes, across as many refills as the
// text needs. Example: size 4 and the text "ABCDE" give a room of 3, so "ABC" is stored, 3 is
// returned, and the cursor moves past all 6 bytes.
int cMFDWindow::iTakeText(char* out, int size) {
    const long long start = llOffset();
    int stored = 0;
    vLoadFirst();
    while (!bCutSeen) {
        const unsigned char* from = aBuffer + iCursor;
        const int available = iValid - iCursor;
        const void* nul = std::memchr(from, 0, static_cast<size_t>(available));
        const int run = nul != nullptr ? static_cast<int>(static_cast<const unsigned char*>(nul) - from) : available;
        // One byte of out is always kept for the terminator, and room shrinks by what earlier runs
        // already stored.
        const int room = out != nullptr && size > 0 ? size - 1 - stored : 0;
        const int copied = run < room ? run : room;
        if (copied > 0) std::memcpy(out + stored, from, static_cast<size_t>(copied));
        stored += copied;
        if (nul != nullptr) {
            // The +1 consumes the NUL itself.
            iCursor += run + 1;
            break;
        }
        iCursor = iValid;
        // If the image ends with no NUL, the cut is recorded where the text began, which was
        // captured before any load.
        if (bEndSeen)
            vMarkCut(start);
        else
            vRefill(llOffset());
    }
    if (out != nullptr && size > 0) out[stored] = '\0';
    return stored;
}

void cMFDWindow::vSkip(long long n) {
    if (bCutSeen) return;
    vLoadFirst();
    const long long target = llOffset() + n;
    // A target equal to llStart + iValid still goes to vGoTo and leaves the cursor at the end of
    // the loaded bytes. Forward skips beyond that cut the window only past the known size or an
    // end already seen.
    if (n < 0 || target <= llStart + iValid)
        vGoTo(target);
    else if (bEndSeen || target > llSize)
        vMarkCut(llOffset());
    else
        vRefill(target);
}

void cMFDWindow::vGoTo(long long offset) {
    if (bCutSeen) return;
    vLoadFirst();
    // Negative offsets are clamped to 0. An offset inside the loaded bytes, including one just
    // past them, only moves the cursor. An offset beyond the image's size cuts the window at the
    // current offset.
    if (offset < 0) offset = 0;
    if (offset >= llStart && offset <= llStart + iValid)
        iCursor = static_cast<int>(offset - llStart);
    else if (offset > llSize)
        vMarkCut(llOffset());
    else
        vRefill(offset);
}

int cMFDWindow::iPeek(char* out, int n) {
    if (bCutSeen || n <= 0) return 0;
    vMakeRoom(n);
    // Fewer than n bytes are copied when the window or the image ends first.
    const int available = iValid - iCursor < n ? iValid - iCursor : n;
    std::memcpy(out, aBuffer + iCursor, static_cast<size_t>(available));
    return available;
}

int cMFDWindow::iPeekAhead(char* out, int n) {
    if (bCutSeen || n <= 0) return 0;
    vLoadFirst();
    if (iCursor + n <= iValid) {
        std::memcpy(out, aBuffer + iCursor, static_cast<size_t>(n));
        return n;
    }
    // Past the bytes loaded: read them from the image itself; the window's
    // refills seek on their own, so its file position does not matter.
    if (pImage == nullptr || fseeko(pImage, static_cast<off_t>(llOffset()), SEEK_SET) != 0) return 0;
    return static_cast<int>(fread(out, 1, static_cast<size_t>(n), pImage));
}

bool cMFDWindow::bHas(int n) {
    if (bCutSeen) return false;
    vMakeRoom(n);
    // vMakeRoom may refill first, so this can move the window but never the cursor's file offset.
    return iCursor + n <= iValid;
}
