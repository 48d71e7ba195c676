// The journal image file under the emulated NAND chip: a flat file of
// 528-byte sector slots read and written at byte offsets, with the 24 read
// windows that turn sector-by-sector walks into large reads.
//
// Bytes past the end of the file read as erased (0xFF). A write past the end
// first fills the gap with 0xFF. In read-only mode the file is never changed:
// writes land in a private overlay of whole slots that reads see, which is
// dropped at close. Every seek, read, write and flush is checked; a failure
// is remembered (bFailed) until the owner clears it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "flashstore/FlashStatus.h"

namespace flashstore {

enum class ImageMode : uint8_t {
    CreateIfMissing,  // opened for reading and writing; a missing file is created empty
    ExistingOnly,     // opened for reading and writing; a missing file is not created
    ReadOnly,         // opened for reading; writes go to a private overlay
};

// What the image has cost so far (since the last open).
struct ImageCounters {
    uint64_t qwBytesRead = 0;     // bytes read from the file
    uint32_t dwFileReads = 0;     // reads issued to the file
    uint32_t dwWindowFills = 0;   // windows filled
    uint64_t qwBytesWritten = 0;  // bytes written to the file (gap fills included)
};

class CJournalImage {
public:
    static constexpr size_t PATH_LIMIT = 520;
    static constexpr uint32_t WINDOWS = 24;
    static constexpr uint32_t WINDOW_BYTES = 2001 * SLOT_SIZE;     // 1,056,528
    static constexpr uint32_t DIRECT_LIMIT = 1800 * SLOT_SIZE;     // 950,400: read without a window up to here
    static constexpr uint32_t NEAR_LIMIT = 16000000;
    static constexpr uint32_t NEAR_BACK = 1000 * SLOT_SIZE;        // 528,000
    static constexpr uint32_t FAR_BACK = 1800 * SLOT_SIZE;         // 950,400
    static constexpr uint32_t FAR_AHEAD = 200 * SLOT_SIZE;         // 105,600
    static constexpr uint8_t NO_WINDOW = 255;

    CJournalImage();
    ~CJournalImage();
    CJournalImage(const CJournalImage&) = delete;
    CJournalImage& operator=(const CJournalImage&) = delete;

    // Sets the path used by the next open. A path of more than 520
    // characters is refused: no image can be opened until another is set.
    bool bSetPath(const char* path, ImageMode mode);
    const char* szPath() const { return szImagePath; }

    // Opens the image unless it is open; *opened tells whether it was opened now.
    bool bOpen(bool* opened);
    bool bIsOpen() const { return pFile != nullptr; }
    // 0 when an open image was closed, 1 when nothing was open or closing failed.
    int iClose();

    // Reads count bytes at offset, through the windows (see the .cpp).
    bool bRead(uint32_t offset, uint8_t* destination, uint32_t count);
    bool bWrite(uint32_t offset, const uint8_t* source, uint32_t count);
    // Sets count bytes at offset to 0xFF.
    bool bErase(uint32_t offset, uint32_t count);
    // Pushes written bytes to the file.
    bool bFlush();

    bool bFailed() const { return bHostFailure; }
    void vClearFailure() { bHostFailure = false; }

    const ImageCounters& counters() const { return stCounters; }
    uint8_t uchWindowCount() const { return uchWindows; }
    uint8_t uchLastWindow() const { return uchLast; }
    uint32_t dwWindowStart(uint8_t i) const { return aWindows[i].dwStart; }
    uint32_t dwWindowEnd(uint8_t i) const { return aWindows[i].dwEnd; }
    // Bytes the image reads as written: the file and what the overlay adds past it.
    uint64_t qwLogicalSize() const;
    // The slots the overlay of a read-only image holds, in order.
    std::vector<uint32_t> overlaySlots() const;

private:
    struct Window {
        std::unique_ptr<uint8_t[]> pBytes;  // allocated at its first fill
        uint32_t dwStart = 0;
        uint32_t dwEnd = 0;
    };
    using Slot = std::array<uint8_t, SLOT_SIZE>;

    bool bFail();
    int iServingWindow(uint32_t offset, uint32_t count) const;
    bool bFillWindow(uint32_t offset, uint8_t** bytes, uint32_t* start);
    bool bReadThrough(uint64_t offset, uint8_t* destination, uint64_t count);
    bool bReadFile(uint64_t offset, uint8_t* destination, uint64_t count);
    void vApplyOverlay(uint64_t offset, uint8_t* destination, uint64_t count) const;
    bool bWriteFile(uint64_t offset, const uint8_t* source, uint64_t count);
    bool bWriteErasedFile(uint64_t offset, uint64_t count);
    bool bWriteOverlay(uint64_t offset, const uint8_t* source, uint64_t count);
    void vUpdateWindows(uint64_t offset, const uint8_t* source, uint64_t count);

    char szImagePath[PATH_LIMIT + 1];
    bool bPathRefused = false;
    ImageMode eMode = ImageMode::CreateIfMissing;      // for the next open
    ImageMode eOpenMode = ImageMode::CreateIfMissing;  // of the open image
    FILE* pFile = nullptr;
    uint64_t qwFileSize = 0;
    bool bHostFailure = false;
    bool bUnflushed = false;
    Window aWindows[WINDOWS];
    uint8_t uchWindows = 0;
    uint8_t uchLast = NO_WINDOW;
    std::map<uint32_t, std::unique_ptr<Slot>> mapOverlay;  // slot number -> its bytes
    ImageCounters stCounters;
};

}  // namespace flashstore
