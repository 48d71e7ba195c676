// The journal image file: opening modes, checked positioned I/O, the erased
// tail past the end of the file, the read-only overlay and the read windows.
#include "flashstore/JournalImage.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace flashstore {

namespace {

constexpr uint64_t ERASE_CHUNK = 1u << 20;  // bytes of 0xFF handed to one fwrite

// Opens a path for reading and writing, creating it when it is missing;
// never truncates an existing file.
FILE* openCreating(const char* path) {
    const int fd = ::open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    FILE* file = fdopen(fd, "rb+");
    if (file == nullptr) ::close(fd);
    return file;
}

FILE* openInMode(const char* path, ImageMode mode) {
    switch (mode) {
        case ImageMode::CreateIfMissing: return openCreating(path);
        case ImageMode::ExistingOnly: return std::fopen(path, "rb+");
        case ImageMode::ReadOnly: return std::fopen(path, "rb");
    }
    return nullptr;
}

}  // namespace

CJournalImage::CJournalImage() { szImagePath[0] = '\0'; }

CJournalImage::~CJournalImage() { iClose(); }

bool CJournalImage::bSetPath(const char* path, ImageMode mode) {
    std::memset(szImagePath, 0, sizeof szImagePath);
    eMode = mode;
    const size_t length = path == nullptr ? 0 : std::strlen(path);
    bPathRefused = path == nullptr || length > PATH_LIMIT;
    if (!bPathRefused) std::memcpy(szImagePath, path, length);
    return !bPathRefused;
}

bool CJournalImage::bOpen(bool* opened) {
    *opened = false;
    if (pFile != nullptr) return true;
    if (bPathRefused || szImagePath[0] == '\0') return false;
    FILE* file = openInMode(szImagePath, eMode);
    if (file == nullptr) return false;
    struct stat st;
    if (fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(file);
        return false;
    }
    // Every access is positioned and windowed here; the stream's own buffer
    // would only be discarded at each seek.
    setvbuf(file, nullptr, _IONBF, 0);
    pFile = file;
    eOpenMode = eMode;
    qwFileSize = static_cast<uint64_t>(st.st_size);
    stCounters = ImageCounters();
    uchWindows = 0;
    uchLast = NO_WINDOW;
    for (Window& w : aWindows) w.dwStart = w.dwEnd = 0;
    *opened = true;
    return true;
}

int CJournalImage::iClose() {
    for (Window& w : aWindows) w.pBytes.reset();
    uchWindows = 0;
    uchLast = NO_WINDOW;
    mapOverlay.clear();
    if (pFile == nullptr) return 1;
    FILE* file = pFile;
    pFile = nullptr;
    bUnflushed = false;
    return std::fclose(file) == 0 ? 0 : 1;
}

bool CJournalImage::bFail() {
    bHostFailure = true;
    return false;
}

uint64_t CJournalImage::qwLogicalSize() const {
    if (mapOverlay.empty()) return qwFileSize;
    return std::max<uint64_t>(qwFileSize, (static_cast<uint64_t>(mapOverlay.rbegin()->first) + 1) * SLOT_SIZE);
}

std::vector<uint32_t> CJournalImage::overlaySlots() const {
    std::vector<uint32_t> slots;
    slots.reserve(mapOverlay.size());
    for (const auto& entry : mapOverlay) slots.push_back(entry.first);
    return slots;
}

// ---------------------------------------------------------------------------
// Reading

// A read is served by the first window in use whose start <= offset <= end.
// Otherwise it goes to the file directly when it reads a spare alone, starts
// past the end of the image, starts within the first 1,800 slots (the format
// header and the two tables lie there) or is larger than a slot; any other
// read fills the next window round robin.
bool CJournalImage::bRead(uint32_t offset, uint8_t* destination, uint32_t count) {
    if (pFile == nullptr) return bFail();
    const int serving = iServingWindow(offset, count);
    if (serving >= 0) {
        const Window& w = aWindows[serving];
        std::memcpy(destination, w.pBytes.get() + (offset - w.dwStart), count);
        return true;
    }
    if (count <= SECTOR_SPARE || count > SLOT_SIZE || offset <= DIRECT_LIMIT || offset >= qwLogicalSize())
        return bReadThrough(offset, destination, count);
    uint8_t* bytes = nullptr;
    uint32_t start = 0;
    if (!bFillWindow(offset, &bytes, &start)) return false;
    if (bytes == nullptr) return bReadThrough(offset, destination, count);  // no memory for a window
    std::memcpy(destination, bytes + (offset - start), count);
    return true;
}

int CJournalImage::iServingWindow(uint32_t offset, uint32_t count) const {
    for (uint8_t i = 0; i < uchWindows; ++i) {
        const Window& w = aWindows[i];
        if (w.pBytes && w.dwStart <= offset && offset <= w.dwEnd &&
            static_cast<uint64_t>(offset) + count <= static_cast<uint64_t>(w.dwStart) + WINDOW_BYTES)
            return i;
    }
    return -1;
}

// Fills the next window around offset: 1,000 slots back and about 1,000
// ahead, or above 16,000,000 bytes 1,800 back and 200 ahead.
bool CJournalImage::bFillWindow(uint32_t offset, uint8_t** bytes, uint32_t* start) {
    const uint8_t next = (uchLast == NO_WINDOW || uchLast + 1u >= WINDOWS) ? 0 : static_cast<uint8_t>(uchLast + 1);
    Window& w = aWindows[next];
    if (!w.pBytes) {
        w.pBytes.reset(new (std::nothrow) uint8_t[WINDOW_BYTES]);
        if (!w.pBytes) return true;
    }
    if (uchWindows < WINDOWS) ++uchWindows;
    uchLast = next;
    const bool near = offset <= NEAR_LIMIT;
    w.dwStart = offset - (near ? NEAR_BACK : FAR_BACK);
    w.dwEnd = offset + (near ? NEAR_BACK : FAR_AHEAD);
    ++stCounters.dwWindowFills;
    *bytes = w.pBytes.get();
    *start = w.dwStart;
    return bReadThrough(w.dwStart, w.pBytes.get(), WINDOW_BYTES);
}

// The bytes as the image holds them: the file's, 0xFF past its end, then
// what the overlay holds.
bool CJournalImage::bReadThrough(uint64_t offset, uint8_t* destination, uint64_t count) {
    const uint64_t fromFile = offset < qwFileSize ? std::min(count, qwFileSize - offset) : 0;
    std::memset(destination + fromFile, ERASED_BYTE, count - fromFile);
    if (fromFile > 0 && !bReadFile(offset, destination, fromFile)) {
        std::memset(destination, ERASED_BYTE, count);
        return false;
    }
    vApplyOverlay(offset, destination, count);
    return true;
}

bool CJournalImage::bReadFile(uint64_t offset, uint8_t* destination, uint64_t count) {
    if (fseeko(pFile, static_cast<off_t>(offset), SEEK_SET) != 0) return bFail();
    const size_t got = std::fread(destination, 1, count, pFile);
    ++stCounters.dwFileReads;
    stCounters.qwBytesRead += got;
    if (got < count) {
        if (std::ferror(pFile)) {
            std::clearerr(pFile);
            return bFail();
        }
        std::clearerr(pFile);  // the file became shorter: the rest reads as erased
        std::memset(destination + got, ERASED_BYTE, count - got);
    }
    return true;
}

void CJournalImage::vApplyOverlay(uint64_t offset, uint8_t* destination, uint64_t count) const {
    if (mapOverlay.empty()) return;
    const uint64_t end = offset + count;
    for (auto it = mapOverlay.lower_bound(static_cast<uint32_t>(offset / SLOT_SIZE));
         it != mapOverlay.end() && static_cast<uint64_t>(it->first) * SLOT_SIZE < end; ++it) {
        const uint64_t slotStart = static_cast<uint64_t>(it->first) * SLOT_SIZE;
        const uint64_t lo = std::max(offset, slotStart), hi = std::min(end, slotStart + SLOT_SIZE);
        std::memcpy(destination + (lo - offset), it->second->data() + (lo - slotStart), hi - lo);
    }
}

// ---------------------------------------------------------------------------
// Writing

bool CJournalImage::bWrite(uint32_t offset, const uint8_t* source, uint32_t count) {
    if (pFile == nullptr) return bFail();
    const bool written =
        eOpenMode == ImageMode::ReadOnly ? bWriteOverlay(offset, source, count) : bWriteFile(offset, source, count);
    vUpdateWindows(offset, source, count);
    return written;
}

bool CJournalImage::bErase(uint32_t offset, uint32_t count) {
    if (pFile == nullptr) return bFail();
    bool written = true;
    if (eOpenMode == ImageMode::ReadOnly)
        written = bWriteOverlay(offset, nullptr, count);
    else if (offset < qwFileSize)  // past the end the bytes read as erased already
        written = bWriteErasedFile(offset, std::min<uint64_t>(count, qwFileSize - offset));
    vUpdateWindows(offset, nullptr, count);
    return written;
}

bool CJournalImage::bFlush() {
    if (pFile == nullptr || !bUnflushed) return true;
    bUnflushed = false;
    return std::fflush(pFile) == 0 ? true : bFail();
}

bool CJournalImage::bWriteFile(uint64_t offset, const uint8_t* source, uint64_t count) {
    if (offset > qwFileSize && !bWriteErasedFile(qwFileSize, offset - qwFileSize)) return false;
    if (fseeko(pFile, static_cast<off_t>(offset), SEEK_SET) != 0) return bFail();
    bUnflushed = true;
    const size_t put = std::fwrite(source, 1, count, pFile);
    stCounters.qwBytesWritten += put;
    qwFileSize = std::max(qwFileSize, offset + put);
    return put == count ? true : bFail();
}

// Writes count bytes of 0xFF from offset (which lies within or at the end of the file).
bool CJournalImage::bWriteErasedFile(uint64_t offset, uint64_t count) {
    if (count == 0) return true;
    if (fseeko(pFile, static_cast<off_t>(offset), SEEK_SET) != 0) return bFail();
    bUnflushed = true;
    const std::vector<uint8_t> erased(std::min(count, ERASE_CHUNK), ERASED_BYTE);
    for (uint64_t done = 0; done < count;) {
        const size_t piece = static_cast<size_t>(std::min<uint64_t>(erased.size(), count - done));
        const size_t put = std::fwrite(erased.data(), 1, piece, pFile);
        stCounters.qwBytesWritten += put;
        done += put;
        qwFileSize = std::max(qwFileSize, offset + done);
        if (put != piece) return bFail();
    }
    return true;
}

// Writes into the overlay slot by slot (source null: 0xFF). A slot is taken
// into the overlay with the bytes it reads as; erasing a slot that lies past
// the file and is not in the overlay changes nothing.
bool CJournalImage::bWriteOverlay(uint64_t offset, const uint8_t* source, uint64_t count) {
    bool ok = true;
    for (uint64_t done = 0; done < count;) {
        const uint64_t at = offset + done;
        const uint32_t slot = static_cast<uint32_t>(at / SLOT_SIZE);
        const uint64_t inSlot = at % SLOT_SIZE;
        const uint64_t piece = std::min<uint64_t>(SLOT_SIZE - inSlot, count - done);
        auto it = mapOverlay.find(slot);
        if (it == mapOverlay.end() && !(source == nullptr && static_cast<uint64_t>(slot) * SLOT_SIZE >= qwFileSize)) {
            std::unique_ptr<Slot> bytes(new Slot);
            ok = bReadThrough(static_cast<uint64_t>(slot) * SLOT_SIZE, bytes->data(), SLOT_SIZE) && ok;
            it = mapOverlay.emplace(slot, std::move(bytes)).first;
        }
        if (it != mapOverlay.end()) {
            if (source != nullptr)
                std::memcpy(it->second->data() + inSlot, source + done, piece);
            else
                std::memset(it->second->data() + inSlot, ERASED_BYTE, piece);
        }
        done += piece;
    }
    return ok;
}

// A write changes the windows it overlaps in place, so that they stay exact.
void CJournalImage::vUpdateWindows(uint64_t offset, const uint8_t* source, uint64_t count) {
    const uint64_t end = offset + count;
    for (uint8_t i = 0; i < uchWindows; ++i) {
        Window& w = aWindows[i];
        if (!w.pBytes) continue;
        const uint64_t lo = std::max<uint64_t>(offset, w.dwStart);
        const uint64_t hi = std::min<uint64_t>(end, static_cast<uint64_t>(w.dwStart) + WINDOW_BYTES);
        if (lo >= hi) continue;
        uint8_t* into = w.pBytes.get() + (lo - w.dwStart);
        if (source != nullptr)
            std::memcpy(into, source + (lo - offset), hi - lo);
        else
            std::memset(into, ERASED_BYTE, hi - lo);
    }
}

}  // namespace flashstore
